// The update-server check command, the wallet version check and the node installer
// locator against the fake update server, and the update server address setting.
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/core/config_data_manager.h"
#include "app/core/zyr_paths.h"
#include "app/commands/update/register_update_commands.h"
#include "app/commands/update/zyr_check_url_command.h"
#include "app/json/json_document.h"
#include "app/node/zyr_http_client.h"
#include "app/node/zyr_node_install_manager.h"
#include "app/node/zyr_update_server.h"
#include "app/ui/settings/zyr_version_controller.h"
#include "tests/fakenode/fakeupdate_client.h"
#include "update_test_util.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QSysInfo>
#include <QTest>
#include <QUrl>

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <future>
#include <memory>
#include <thread>

namespace {

// Drives the update code against a scripted server and compares both the answers given and the
// requests that server recorded. The server address, the command's wait, the installer's time
// limit and the trusted certificates outlive a single object, so tests that change them put them
// back at their end. The UpdateCheck tests share one fake server, while the node installer's
// network tests build their own, one with TLS and one without. Version controllers send their
// first command while being constructed, so a ZyrTestCommandRunner has to be in place before them.
const char kWalletPath[] = "/windows/vorteline-wallet/master/latest.amd64";

// The command's answer for domain and path, run directly as the task runner would.
QJsonObject s_check(const QString& domain, const QString& path)
{
    // Goes through the JSON text and parses it again with Qt, so the tests compare what a receiver
    // of the text would read. Text that is no JSON object gives an empty object here.
    ZyrCheckUrlWithHttpClient command(ZyrCheckUrlWithHttpClient::NAME);
    ZyrJsonObject params;
    params.insert("domain_name", ZyrJsonValue(domain.toStdString()));
    params.insert("filePath", ZyrJsonValue(path.toStdString()));
    const std::string text = ZyrJsonDocument(command.executeCommand(params)).toJson();
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// A successful answer has no error object, and the chain of missing values then yields an empty
// string, so comparing it with a message fails the test without a crash.
QString s_error(const QJsonObject& answer)
{
    return answer.value("error").toObject().value("message_key").toString();
}

// One server serves the whole suite, built before the first test and deleted after the last.
// Clearing it before each test drops earlier routes and records, on which the exact request counts
// below depend.
class UpdateCheck : public testing::Test {
protected:
    static void SetUpTestSuite() { s_server = new ZyrFakeUpdateServer; }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override { s_server->clear(); }
    // Static because the suite's set-up runs before any fixture object exists.
    static inline ZyrFakeUpdateServer* s_server = nullptr;
};

}  // namespace

TEST(UpdateServerAddress, SchemeAndPortChooseTheTarget)
{
    struct Case {
        const char* address;
        bool ok;
        const char* host;
        int port;
        bool tls;
    } cases[] = {
        {"https://update.example.org", true, "update.example.org", 443, true},
        {"http://update.example.org", true, "update.example.org", 80, false},
        {"update.example.org", true, "update.example.org", 80, false},
        {"http://127.0.0.1:8123/some/path", true, "127.0.0.1", 8123, false},
        {"https://127.0.0.1:8443", true, "127.0.0.1", 8443, true},
        {"https://", false, "", 0, true},
        {"http://host:notaport", false, "", 0, false},
    };
    for (const Case& c : cases) {
        Zyr::UpdateServer::Target t;
        EXPECT_EQ(Zyr::UpdateServer::parse(c.address, t), c.ok) << c.address;
        // For a refused address the remaining columns are fillers; the target's content is not
        // checked.
        if (!c.ok)
            continue;
        EXPECT_EQ(t.host, c.host) << c.address;
        EXPECT_EQ(t.port, c.port) << c.address;
        EXPECT_EQ(t.tls, c.tls) << c.address;
    }
    Zyr::UpdateServer::set("http://127.0.0.1:5");
    EXPECT_EQ(Zyr::UpdateServer::address(), "http://127.0.0.1:5");
    // An empty address removes the override instead of storing an empty one, which is how the
    // other tests restore the setting.
    Zyr::UpdateServer::set(QString());
    EXPECT_EQ(Zyr::UpdateServer::address(), "http://127.0.0.1:1") << "the test environment's setting";
}

// The telemetry and dApps fetches ask for their server from pool threads: the address stored
// in "config.conf" is read there too, as on the main thread (it once stopped the program).
TEST(UpdateServerAddress, StoredAddressReadsOnAnyThread)
{
    const QString key = QStringLiteral("test_worker_thread_server");
    {
        ConfigDataManger config;
        // The spaces around the value are deliberate: the reads below expect the address trimmed.
        config.settings->setValue(key, QStringLiteral(" http://127.0.0.1:7 "));
    }
    const QByteArray keyName = key.toUtf8();
    // Captures by reference, so the key's bytes must outlive every thread that runs this; each one
    // is joined or waited for before the test ends.
    const auto ask = [&] {
        return Zyr::UpdateServer::configured("ZYR_TEST_NO_SUCH_SERVER", keyName.constData(), "http://fallback");
    };
    EXPECT_EQ(ask(), "http://127.0.0.1:7");
    QString fromWorker;
    std::thread worker([&] { fromWorker = ask(); });
    worker.join();
    EXPECT_EQ(fromWorker, "http://127.0.0.1:7");
    // A worker never opens the file itself: with a FIFO standing where it is (which blocks
    // whoever opens it to read), the worker still answers what the main thread holds.
    const QString file = Zyr::WalletDefines::WalletStorage::DATA_PATH + QStringLiteral("/config.conf");
    const QString moved = file + QStringLiteral(".test-moved");
    // The settings file is moved aside, not copied, because the FIFO needs its exact name. It
    // comes back under that name further down.
    ASSERT_TRUE(QFile::rename(file, moved));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    // The explicit launch policy matters: a deferred task would not start during wait_for, and
    // would then run on the main thread inside get(), testing nothing about workers.
    std::future<QString> blocked = std::async(std::launch::async, ask);
    const bool answered =
        blocked.wait_for(std::chrono::milliseconds(zyr_test::scaled_ms(10000))) == std::future_status::ready;
    if (!answered) {  // let the stuck reader go before failing
        // A non-blocking open for writing succeeds on a FIFO just when a reader is there, and
        // otherwise fails at once instead of hanging the test. Closing it again gives the stuck
        // reader an end of file, so get() below can return.
        const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    const QString fromFifoTime = blocked.get();
    // The FIFO goes first because QFile::rename does not overwrite an existing file. The checks on
    // the answer come after this line, so a failed one still leaves the settings file restored.
    ASSERT_TRUE(QFile::remove(file) && QFile::rename(moved, file));
    EXPECT_TRUE(answered) << "a worker opened the settings file";
    EXPECT_EQ(fromFifoTime, "http://127.0.0.1:7");
    {
        ConfigDataManger config;
        // Removing the key on the main thread must show in the next worker's answer: a value
        // remembered from the earlier reads would give port 7 again instead of the fallback.
        config.settings->remove(key);
    }
    std::thread emptyWorker([&] { fromWorker = ask(); });
    emptyWorker.join();
    EXPECT_EQ(fromWorker, "http://fallback");
}

TEST_F(UpdateCheck, AnswersByStatusAndLocation)
{
    // A redirect's version is the last segment of its Location, so "/dl/tool_9.tar.gz" gives
    // "tool_9.tar.gz"; a 200 carries it as the body. The body must match as a whole, and the one
    // with a trailing newline is refused.
    struct Case {
        const char* path;
        int status;
        const char* location;
        const char* body;
        // Spelled in three ways across the rows, since the lookup of the header must ignore case.
        const char* headerName;
        const char* lastVersion;  // empty: an error is expected
        const char* error;
    } cases[] = {
        {"/a", 302, "/w/vorteline-wallet_4.7.71_amd64.exe", "", "Location", "vorteline-wallet_4.7.71_amd64.exe", ""},
        {"/b", 301, "https://cdn.example/x/app_1.2.3.ipa", "", "location", "app_1.2.3.ipa", ""},
        {"/c", 307, "/dl/tool_9.tar.gz", "", "LOCATION", "tool_9.tar.gz", ""},
        {"/d", 200, "", "vorteline-wallet_4.7.71_amd64.exe", "Location", "vorteline-wallet_4.7.71_amd64.exe", ""},
        {"/e", 200, "", "vorteline-wallet_4.7.71_amd64.exe\n", "Location", "", "Invalid version format in response body"},
        {"/f", 302, "/w/readme.txt", "", "Location", "", "Invalid version format in Location header"},
        {"/g", 304, "", "", "Location", "", "Redirect response but no Location header found"},
        {"/h", 500, "", "", "Location", "", "Unexpected status code: 500"},
        {"/missing", 0, "", "", "Location", "", "Unexpected status code: 404"},
    };
    for (const Case& c : cases) {
        // Status 0 leaves the path without a route, which the fake server answers with 404.
        if (c.status)
            s_server->setRoute(c.path, c.status, c.location, c.body, false, c.headerName);
        const QJsonObject answer = s_check(s_server->base(), c.path);
        if (*c.lastVersion)
            EXPECT_EQ(answer.value("result").toObject().value("last_version").toString(), c.lastVersion) << c.path;
        else
            EXPECT_EQ(s_error(answer), c.error) << c.path;
    }
    // One GET per check with the two headers, redirects not followed.
    const QJsonArray records = s_server->records();
    // Nine rows, nine requests. Following a relative redirect such as the one from "/a" would come
    // back to this server and raise the count. The assertion also guards the at(0) below.
    ASSERT_EQ(records.size(), 9);
    const QJsonObject first = records.at(0).toObject();
    EXPECT_EQ(first.value("method").toString(), "GET");
    EXPECT_EQ(first.value("path").toString(), "/a");
    EXPECT_EQ(first.value("headers").toObject().value("accept").toString(), "*/*");
    EXPECT_EQ(first.value("headers").toObject().value("user-agent").toString(), "VortelineWallet/1.0");
}

TEST_F(UpdateCheck, RefusesWithoutServerOrWhenStoppedAndBoundsTheWait)
{
    EXPECT_EQ(s_error(s_check("", "/a")), "The domain name is not specified");

    // Built by hand because s_check makes its own command, and the stop has to reach this very
    // object before it executes.
    ZyrCheckUrlWithHttpClient stopped(ZyrCheckUrlWithHttpClient::NAME);
    stopped.forceStopAllOperations();
    ZyrJsonObject params;
    params.insert("domain_name", ZyrJsonValue(s_server->base().toStdString()));
    params.insert("filePath", ZyrJsonValue(std::string("/a")));
    const std::string text = ZyrJsonDocument(stopped.executeCommand(params)).toJson();
    EXPECT_NE(text.find("Application is shutting down"), std::string::npos);
    EXPECT_EQ(s_server->records().size(), 0) << "a stopped command sends nothing";

    s_server->setHang("/slow");
    // The wait is static and so holds for the command s_check creates; it is set back to 30000
    // afterwards. The 5000 ms bound leaves slack over 500 ms yet stays well below the usual wait,
    // so an ignored setting would show.
    ZyrCheckUrlWithHttpClient::setWaitMs(500);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(s_error(s_check(s_server->base(), "/slow")), "Error occurred during request");
    EXPECT_LT(clock.elapsed(), zyr_test::scaled_ms(5000));
    ZyrCheckUrlWithHttpClient::setWaitMs(30000);

    // Nothing listens on the configured test address: a transport error.
    EXPECT_EQ(s_error(s_check("http://127.0.0.1:1", "/a")), "Error occurred during request");
}

TEST_F(UpdateCheck, CommandIsMadeByTheWorkerFactoryUnderItsName)
{
    registerUpdateCommands(ZyrWorkerFactory::instance());
    // The name is written out instead of taken from NAME, so renaming the constant's text fails
    // here; the version controller's request is checked against the same text. The pointer
    // returned is owned by the caller.
    std::unique_ptr<ZyrAbstractCommand> made(ZyrWorkerFactory::instance().createWorker("ZyrCheckUrlWithHttpClient"));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<ZyrCheckUrlWithHttpClient*>(made.get()), nullptr);
    EXPECT_EQ(made->commandName(), "ZyrCheckUrlWithHttpClient");
}

TEST_F(UpdateCheck, WalletVersionFromTheLatestEntry)
{
    registerUpdateCommands(ZyrWorkerFactory::instance());
    // With true, commands really run on the thread pool, so the factory must know them first. The
    // address and route also have to be set before the controller is constructed, as that already
    // sends the request.
    ZyrTestCommandRunner runner(true);
    Zyr::UpdateServer::set(s_server->base());
    s_server->setRoute(kWalletPath, 302, "/windows/vorteline-wallet/master/vorteline-wallet_4.7.71_amd64.exe");
    ZyrVersionController controller;
    // Attaching the spy after construction loses nothing: the runner queues each result to the
    // main thread, and it is delivered once wait() turns the event loop.
    QSignalSpy reports(&controller, &ZyrVersionController::sigVersionInfo);
    ASSERT_TRUE(reports.wait(10000));
    const QJsonObject report = QJsonObject::fromVariantMap(reports.at(0).at(0).toMap());
    // The part between the underscores, "4.7.71", is shown with a dash before its last number.
    EXPECT_EQ(report.value("lastVersion").toString(), "4.7-71");
    EXPECT_TRUE(report.value("hasUpdate").toBool());
    EXPECT_EQ(report.value("message").toString(), "Reply version");
    EXPECT_EQ(report.value("url").toString(),
              s_server->base() + "/windows/vorteline-wallet/master/vorteline-wallet_4.7.71_amd64.exe");
    EXPECT_TRUE(controller.isCheckVersionData());
    EXPECT_EQ(runner.commands(), QStringList{"ZyrCheckUrlWithHttpClient"});
    EXPECT_TRUE(runner.systemSessions().at(0));

    // A server error is reported and leaves the cached answer in place.
    s_server->clear();
    // With the routes cleared the server answers 404. The report then has no lastVersion, while
    // isCheckVersionData() stays true from the first answer.
    controller.checkActualVersion();
    ASSERT_TRUE(reports.wait(10000));
    const QJsonObject error = QJsonObject::fromVariantMap(reports.at(1).at(0).toMap());
    EXPECT_EQ(error.value("message").toString(), "Unexpected status code: 404");
    EXPECT_FALSE(error.value("hasUpdate").toBool());
    EXPECT_FALSE(error.contains("lastVersion"));
    EXPECT_TRUE(controller.isCheckVersionData());
    Zyr::UpdateServer::set(QString());
}

TEST(WalletVersion, ComparesTheReportedFileWithTheOwnVersion)
{
    ZyrTestCommandRunner runner;  // answers nothing until told
    ZyrVersionController controller;
    QSignalSpy reports(&controller, &ZyrVersionController::sigVersionInfo);
    // The rows are tied to the wallet's own version: 4.7.70 is not newer and 4.7.71 is, so they
    // must move along with it. Numbers compare from the left, which is why 4.6.99 is no update
    // despite its 99. A name already holding a dash displays alike but does not count as an
    // update.
    struct Case {
        const char* file;
        const char* lastVersion;
        bool hasUpdate;
    } cases[] = {
        {"vorteline-wallet_4.7.71_amd64.exe", "4.7-71", true}, {"vorteline-wallet_4.7.70_amd64.exe", "4.7-70", false},
        {"vorteline-wallet_4.6.99_amd64.exe", "4.6-99", false}, {"vorteline-wallet_5.0.0_amd64.exe", "5.0-0", true},
        {"vorteline-wallet_4.8.0_amd64.exe", "4.8-0", true},    {"vorteline-wallet_4.7-71_amd64.exe", "4.7-71", false},
    };
    for (const Case& c : cases) {
        // The runner keeps the callback of command 0, so one request can be answered once per row.
        // The call runs directly, and the report is there without waiting.
        runner.answer(0, QStringLiteral(R"({"result":{"last_version":"%1"}})").arg(c.file));
        const QJsonObject report = QJsonObject::fromVariantMap(reports.last().at(0).toMap());
        EXPECT_EQ(report.value("lastVersion").toString(), c.lastVersion) << c.file;
        EXPECT_EQ(report.value("hasUpdate").toBool(), c.hasUpdate) << c.file;
        EXPECT_TRUE(report.value("url").toString().endsWith(QStringLiteral("/master/") + c.file)) << c.file;
    }
    // No underscore: nothing read, no complete answer, hasUpdate false.
    ZyrVersionController fresh;
    QSignalSpy freshReports(&fresh, &ZyrVersionController::sigVersionInfo);
    // Index 1 is the request the second controller sent when constructed.
    runner.answer(1, R"({"result":{"last_version":"installer.exe"}})");
    ASSERT_EQ(freshReports.size(), 1);
    const QJsonObject report = QJsonObject::fromVariantMap(freshReports.at(0).at(0).toMap());
    EXPECT_EQ(report.value("lastVersion").toString(), "");
    EXPECT_FALSE(report.value("hasUpdate").toBool());
    EXPECT_FALSE(fresh.isCheckVersionData());
    // A result without the file name reports nothing.
    runner.answer(1, R"({"result":{}})");
    EXPECT_EQ(freshReports.size(), 1);
}

TEST(NodeInstaller, AddressesOfTheVersionedAndLatestInstallers)
{
    Zyr::UpdateServer::set("https://update.example.org");
    ZyrNodeInstallManager manager;
    EXPECT_EQ(manager.getUrl("5.7-35"),
              "https://update.example.org/windows/vorteline-node/master/vorteline-node-5.7-35-installer.exe");
    // The label depends on the processor of the machine running the test, so the expected value is
    // computed; the two fixed checks below pin the mapping itself.
    EXPECT_EQ(manager.getUrlForDownload(), "https://update.example.org/windows/vorteline-node/master/" +
                                               ZyrNodeInstallManager::latestLabel(QSysInfo::currentCpuArchitecture()));
    EXPECT_EQ(ZyrNodeInstallManager::latestLabel("x86_64"), "latest-amd64");
    EXPECT_EQ(ZyrNodeInstallManager::latestLabel("arm64"), "latest-arm64");
    Zyr::UpdateServer::set(QString());
}

TEST(NodeInstaller, HeadChecksOverTlsForHttpsAddresses)
{
    ZyrFakeUpdateServer server(true);
    // Without this the client has no reason to accept the test server's certificate, and every row
    // would end as not ready.
    ASSERT_TRUE(ZyrHttpClient::addTrustedCaCertificates(server.certPath().toStdString()));
    Zyr::UpdateServer::set(server.base());
    ZyrNodeInstallManager manager;
    QSignalSpy ready(&manager, &ZyrNodeInstallManager::singnalReadyUpdateToNode);
    const QString versioned = manager.getUrl("5.7-35");
    // Routes are keyed by path alone, so scheme, host and port are cut off.
    const QString versionedPath = QUrl(versioned).path();
    const QString latestPath = QUrl(manager.getUrlForDownload()).path();

    // For a 200 the file name comes from the address asked, for 301 and 308 from the Location's
    // last segment. A 302 is not accepted even with a proper installer name. The two 301 rows
    // without a location differ just in sendEmpty.
    struct Case {
        int status;
        const char* location;
        const char* header;
        bool sendEmpty;
        bool ready;
        const char* fileName;
    } cases[] = {
        {200, "", "Location", false, true, "vorteline-node-5.7-35-installer.exe"},
        {301, "/windows/vorteline-node/master/vorteline-node-5.8-1-installer.exe", "Location", false, true,
         "vorteline-node-5.8-1-installer.exe"},
        {308, "/x/vorteline-node-5.8-2-installer.exe", "LOCATION", false, true, "vorteline-node-5.8-2-installer.exe"},
        {302, "/x/vorteline-node-5.8-1-installer.exe", "Location", false, false, ""},
        {301, "", "Location", true, false, ""},
        {301, "", "Location", false, false, ""},
        {404, "", "Location", false, false, ""},
    };
    for (const Case& c : cases) {
        const bool latest = c.status != 200;
        server.setRoute(latest ? latestPath : versionedPath, c.status, c.location, QString(), c.sendEmpty, c.header);
        manager.checkUpdateNode(latest ? manager.getUrlForDownload() : versioned);
        // wait() sees signals emitted after it starts, so the result must arrive through the event
        // loop and not from inside checkUpdateNode().
        ASSERT_TRUE(ready.wait(15000)) << c.status;
        EXPECT_EQ(ready.last().at(0).toBool(), c.ready) << c.status << c.location;
        // The failing rows expect an empty name, so one found by an earlier row must not linger.
        EXPECT_EQ(manager.fileName(), c.fileName) << c.status << c.location;
    }
    for (const QJsonValue& r : server.records())
        EXPECT_EQ(r.toObject().value("method").toString(), "HEAD");

    // An address whose last segment is no installer, served: ready without a file name.
    server.setRoute("/windows/readme.txt", 200);
    manager.checkUpdateNode(server.base() + "/windows/readme.txt");
    ASSERT_TRUE(ready.wait(15000));
    EXPECT_TRUE(ready.last().at(0).toBool());
    EXPECT_EQ(manager.fileName(), "");

    // No answer within the limit: false; nothing arrives later.
    ZyrNodeInstallManager::setTimeoutMs(500);
    server.setHang("/slow.exe");
    manager.checkUpdateNode(server.base() + "/slow.exe");
    ASSERT_TRUE(ready.wait(15000));
    EXPECT_FALSE(ready.last().at(0).toBool());
    // Turning the event loop a little longer would let a late answer or a second signal raise this
    // count.
    const int count = ready.size();
    QTest::qWait(300);
    EXPECT_EQ(ready.size(), count);
    ZyrNodeInstallManager::setTimeoutMs(10000);
    ZyrHttpClient::clearTrustedCaCertificates();
    Zyr::UpdateServer::set(QString());
}

TEST(NodeInstaller, AnHttpsAddressIsNeverAskedInPlainText)
{
    ZyrFakeUpdateServer plain;
    Zyr::UpdateServer::set(plain.base());
    ZyrNodeInstallManager manager;
    QSignalSpy ready(&manager, &ZyrNodeInstallManager::singnalReadyUpdateToNode);
    const QString versioned = manager.getUrl("5.7-35");
    // The server's own address is plain http, yet the installer address built from it is https.
    ASSERT_TRUE(versioned.startsWith("https://"));
    // The route would answer 200 over plain HTTP, so a fallback to it would report ready. That
    // gives the expected false its meaning.
    plain.setRoute(QUrl(versioned).path(), 200);
    manager.checkUpdateNode(versioned);
    ASSERT_TRUE(ready.wait(15000));
    EXPECT_FALSE(ready.last().at(0).toBool());
    EXPECT_EQ(plain.records().size(), 0) << "no plain-text HEAD reached the server";
    Zyr::UpdateServer::set(QString());
}
