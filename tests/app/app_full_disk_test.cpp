// Every writer of the wallet on a full disk: the old file stays byte for byte, no temporary is
// left beside it, and the call says it failed.
//
// The disk: a small tmpfs filled to the last page when the test runs as root and may mount
// one; otherwise (or with ZYR_TEST_FULL_DISK=inject) the failure is made at the file layer:
// the wallet's own writes fail with "no space" through the SDK's fault switch, and the
// toolkit's (the settings file) through a file-size limit of 0 bytes, which the kernel
// enforces on every write to a regular file. The same table of writers runs again with the
// sync or the close failing at the file layer, and on a file system that refuses modes.
#include "app/commands/console/zyr_console_commands.h"
#include "app/commands/console/zyr_console_files.h"
#include "app/commands/console/zyr_log_files.h"
#include "app/commands/framework/command_history_service.h"
#include "app/commands/framework/operation_context.h"
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/zyr_queue_transaction_chooser.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/commands/transactions/zyr_abstract_transaction_command.h"
#include "app/core/config_data_manager.h"
#include "app/core/zyr_private_files.h"
#include "app/core/zyr_random_file.h"
#include "app/core/zyr_storage_alerts.h"
#include "app/json/wallet_interface.h"
#include "app/node/zyr_config_file.h"
#include "app/shell/zyr_damaged_file_notices.h"
#include "app/ui/console/zyr_help_dictionary_builder.h"
#include "app/ui/qrcode/zyr_qr_code_quick_item.h"
#include "app/ui/srv_dex/zyr_dex_chart_bridge.h"
#include "app/ui/wallet/zyr_wallet_cache.h"
#include "app/ui/wallet/zyr_wallet_file_controller.h"
#include "app/web3/dapps/zyr_dapps_registry.h"
#include "app/web3/dapps/zyr_zip.h"
#include "app/web3/zyr_web3_secret_box.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "sdk/core/json/zyr_json.h"
#include "sdk/core/zyr_file_utils.h"
#include "sdk/core/zyr_file_write.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_sign.h"

#include "app_test_util.h"

#include <QProcess>
#include "tests/app/web3/dapps/zip_builder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <functional>
#include <map>
#include <string>

#include <atomic>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <unistd.h>

// A folder on a file system without hard links (exFAT, some network folders): link() and
// linkat() into or out of it fail as they do there, and every try is counted. Calls from this
// program and from the toolkit's library both come here.
namespace {
std::atomic<bool> s_linksRefused{false};
std::atomic<int> s_linkTries{0};
QByteArray s_noLinkFolder;

int s_refusedLink(const char* from, const char* to)
{
    const auto inFolder = [](const char* p) { return p && !s_noLinkFolder.isEmpty() && QByteArray(p).startsWith(s_noLinkFolder); };
    if (!s_linksRefused || !(inFolder(from) || inFolder(to)))
        return 0;
    ++s_linkTries;
    errno = EPERM;
    return -1;
}
}  // namespace

extern "C" int link(const char* from, const char* to) noexcept
{
    if (s_refusedLink(from, to))
        return -1;
    return static_cast<int>(::syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) noexcept
{
    if (s_refusedLink(from, to))
        return -1;
    return static_cast<int>(::syscall(SYS_linkat, fromDir, from, toDir, to, flags));
}

namespace {

std::map<QString, QByteArray> s_snapshot(const QString& folder)
{
    std::map<QString, QByteArray> out;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name != QLatin1String("filler"))
            out[name] = readBytes(folder + QLatin1Char('/') + name);
    return out;
}

// A folder on a disk that can be made full, by either of the two ways above.
class FullDisk {
public:
    explicit FullDisk(const QString& folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        const bool inject = qEnvironmentVariable("ZYR_TEST_FULL_DISK") == QLatin1String("inject");
        if (!inject && ::geteuid() == 0)
            m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                                "size=1m,mode=0700") == 0;
    }
    ~FullDisk()
    {
        release();
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

    void fill()
    {
        if (m_mounted) {
            const QByteArray filler = QFile::encodeName(m_folder + QStringLiteral("/filler"));
            const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ASSERT_GE(fd, 0);
            static const char block[65536] = {};
            for (size_t chunk : {sizeof block, size_t(4096), size_t(1)})
                while (::write(fd, block, chunk) == static_cast<ssize_t>(chunk)) {
                }
            ::close(fd);
            return;
        }
        zyr_file_fault_set(ENOSPC, 0);
        ::getrlimit(RLIMIT_FSIZE, &m_limit);
        m_oldXfsz = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_limit;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
        m_limited = true;
    }
    void release()
    {
        if (m_mounted) {
            QFile::remove(m_folder + QStringLiteral("/filler"));
            return;
        }
        zyr_file_fault_set(0, 0);
        if (m_limited) {
            ::setrlimit(RLIMIT_FSIZE, &m_limit);
            std::signal(SIGXFSZ, m_oldXfsz);
            m_limited = false;
        }
    }

private:
    QString m_folder;
    bool m_mounted = false;
    bool m_limited = false;
    rlimit m_limit{};
    void (*m_oldXfsz)(int) = SIG_DFL;
};

// One writer: `prepare` writes the file as it is before (disk not yet full) and returns its
// path; `save` tries a change on the full disk and returns whether it says it succeeded.
struct Writer {
    const char* name;
    std::function<QString(const QString& folder)> prepare;
    std::function<bool(const QString& folder)> save;
    bool toldByTheWallet = true;  // false: an SDK call, whose caller tells the user
    bool fileLayer = true;        // false: written by the toolkit, outside the file layer's switches
    bool creates = false;         // true: the file is made, never replaced (absent before)
};

CommandExecution::OperationContext s_operation(const std::string& hash)
{
    CommandExecution::OperationContext c;
    c.commandName = "ZyrTxCreateCommand";
    c.walletAddress = "mJUUJk6Yk2gBqQ";
    c.queueHash = hash;
    c.sessionId = CommandExecution::SessionRegistry::UI_SESSION_ID;
    c.createdAt = 1700000000;
    c.effectiveParams = {{"network", "Dunmoor"}, {"wallet", "w1"}, {"token_name", "ZORB"}, {"amount", "1.0"}};
    return c;
}

zyr_chain_wallet_t* s_makeWallet(const QString& folder, const char* name)
{
    const zyr_sign_type_t types[] = {ZYR_SIGN_TYPE_DILITHIUM};
    const uint8_t seed[32] = {7};
    return zyr_chain_wallet_create_with_seed_multi(name, QFile::encodeName(folder).constData(), types, 1, seed,
                                                   sizeof seed, nullptr);
}

// A transaction command whose steps write their files; no node, so nothing is sent.
class StepFilesCommand : public ZyrAbstractTransactionCommand {
public:
    explicit StepFilesCommand(const QString& folder) : ZyrAbstractTransactionCommand("ZyrTxStepFiles")
    {
        CommandExecution::OperationContext context;
        context.needsSign = false;
        context.dataPath = folder.toStdString();
        setOperationContext(context);
    }
    std::string preparationJson(const ZyrJsonObject&, std::string&) override { return tx; }
    void run()
    {
        ZyrJsonObject params;
        for (const char* key : {"network", "wallet", "fee", "fee_net_addr"})
            params.insert(key, "Dunmoor");
        executeCommand(params);
    }
    std::string tx;
};

// The node's configuration file: 60 lines, as an installed node has it.
QByteArray s_nodeConfig()
{
    QByteArray text = "# Vorteline node configuration\n[general]\n";
    for (int i = 0; text.count('\n') < 60; ++i)
        text += "option_" + QByteArray::number(i) + "=value of option number " + QByteArray::number(i) + "\n";
    return text;
}

// Which failure the table meets: a full disk, or a sync or close that fails.
bool s_fullDisk = true;

// What a screen says on the full disk; on any other failure, some text that says it failed.
void s_expectTold(const QString& error)
{
    if (s_fullDisk)
        EXPECT_EQ(error, "There is not enough space on the disk. Nothing was changed.") << error.toStdString();
    else
        EXPECT_FALSE(error.isEmpty());
}

// Whether a step's writer said it failed: the pipeline goes on (a step file is a record, not
// part of the transaction), so its one way of saying so is the notice.
bool s_noticeless() { return ZyrStorageAlerts::instance()->failedError() == 0; }

std::vector<Writer> s_writers(const QString& outside)
{
    using Queue = ZyrTransactionQueueController;
    return {
        {"queue",
         [](const QString& folder) {
             Queue::deleteTransactionController();
             Queue* queue = Queue::getTransactionController();
             queue->setPathToSaves(folder, true);
             for (const char* hash : {"q1", "q2", "q3", "q4", "q5"})
                 EXPECT_TRUE(queue->addOperation(s_operation(hash), false));
             return folder + "/ZyrTrQueue.bin";
         },
         [](const QString&) {
             // Larger than the file's last block, so that a full disk cannot take it there.
             CommandExecution::OperationContext context = s_operation("q6");
             context.effectiveParams["memo"] = std::string(20000, 'm');
             ZyrJsonValue answer;
             ZyrQueueTransactionChooser::toQueueManager(context, answer);
             // A caller not queued is told so, and why.
             const ZyrJsonObject result = answer.toObject().value("result").toObject();
             const bool queued = result.value("success").toBool(false);
             if (!queued) {
                 EXPECT_FALSE(result.value("error").toString().empty());
             }
             const bool ok = Queue::getTransactionController()->operations("mJUUJk6Yk2gBqQ").size() == 6;
             EXPECT_EQ(ok, queued) << "the answer says otherwise than the queue";
             Queue::deleteTransactionController();
             return ok;
         }},
        {"settings with digest",
         [](const QString& folder) {
             ConfigDataManger config(folder + "/config.conf", nullptr);
             config.settings->setValue(Zyr::SettingsKeys::NODE_MODE, 1);
             config.settings->setValue(Zyr::SettingsKeys::ADDRESS_BOOK,
                                       R"([{"name":"Ann","address":"mJUUJk6Yk2gB"},{"name":"Bo","address":"mQQ"}])");
             config.settings->setValue(Zyr::SettingsKeys::WEB3_SITES, QStringList{"a.example,true", "b.example,false"});
             config.settings->setValue(Zyr::SettingsKeys::WALLET_NAME, "w1");
             return folder + "/config.conf";
         },
         [](const QString& folder) {
             ConfigDataManger config(folder + "/config.conf", nullptr);
             config.settings->setValue(Zyr::SettingsKeys::NETWORK_NAME, QString(3000, QLatin1Char('n')));
             return config.sync();
         },
         true,
         true},
        {"session store (dApp sessions in the settings)",
         [](const QString& folder) {
             ConfigDataManger config(folder + "/sessions.conf", nullptr);
             config.settings->setValue(Zyr::SettingsKeys::WEB3_HTTP_SESSIONS, R"([{"id":"s1","site":"a.example"}])");
             return folder + "/sessions.conf";
         },
         [](const QString& folder) {
             ConfigDataManger config(folder + "/sessions.conf", nullptr);
             config.settings->setValue(Zyr::SettingsKeys::WEB3_HTTP_SESSIONS,
                                       R"([{"id":"s1","site":"a.example"},{"id":"s2","site":"b.example"}])");
             return config.sync();
         },
         true,
         true},
        {"dApps list",
         [](const QString& folder) {
             DApps::PluginManager registry(nullptr, nullptr, folder + "/config_dApps.ini");
             registry.addLocalPlugin("Pravon", "/opt/dapps/pravon");
             registry.addLocalPlugin("Dunmoor", "/opt/dapps/dunmoor");
             return folder + "/config_dApps.ini";
         },
         [](const QString& folder) {
             DApps::PluginManager registry(nullptr, nullptr, folder + "/config_dApps.ini");
             registry.changeActivation("Pravon", false);
             return registry.savePluginsToFile();
         }},
        {"command history",
         [](const QString& folder) {
             ZyrConsoleFiles::setPlaces({folder.toStdString(), "", ""});
             // Whole pages (128 lines of 64 bytes): on the full tmpfs an append needs a page
             // of its own, as it would on any disk once the last block is used.
             const QString path = folder + "/cmd_history.ini";
             QByteArray lines;
             for (int i = 0; i < 128; ++i)
                 lines += "[01.01.26 - 00:00:00] wallet list -net Dunmoor -xyzw " + QByteArray::number(1000000000 + i) + "\n";
             EXPECT_EQ(lines.size(), 8192);
             writeBytes(path, lines);
             return path;
         },
         [](const QString& folder) {
             ZyrJsonObject params;
             params.insert("commandKey", "net list");
             params.insert("filePath", (folder + "/cmd_history.ini").toStdString());
             const ZyrJsonValue answer =
                 ZyrSaveHistoryExecutedCmdCommand("ZyrSaveHistoryExecutedCmdCommand").executeCommand(params);
             ZyrConsoleFiles::resetPlaces();
             return !answer.isObject() || answer.toObject().value("success").toBool(true);
         }},
        {"wallet export over an earlier backup",
         [outside](const QString& folder) {
             zyr_chain_wallet_close(s_makeWallet(outside, "exported"));
             const QString backup = folder + "/backup.vwallet";
             writeBytes(backup, QByteArray(5000, 'B'));
             return backup;
         },
         [outside](const QString& folder) {
             ZWalletController controller(
                 [outside](const QString& name, CommonWallet::WalletInfo& info) {
                     info.walletName = name;
                     info.path = outside;
                     return true;
                 },
                 outside);
             const QVariantMap r = controller.exportWallet("exported", folder + "/backup.vwallet");
             s_expectTold(r.value("error").toString());
             return r.value("success").toBool();
         }},
        {"wallet import into a full wallet folder",
         [outside](const QString& folder) {
             zyr_chain_wallet_close(s_makeWallet(outside, "incoming"));
             zyr_chain_wallet_close(s_makeWallet(folder, "resident"));
             return folder + "/resident.vwallet";
         },
         [outside](const QString& folder) {
             ZWalletController controller([](const QString&, CommonWallet::WalletInfo&) { return false; }, folder);
             const QVariantMap r = controller.importWallet(outside + "/incoming.vwallet");
             EXPECT_FALSE(QFile::exists(folder + "/incoming.vwallet"));
             s_expectTold(r.value("error").toString());
             return r.value("success").toBool();
         }},
        {"wallet cache",
         [](const QString& folder) {
             ZyrWalletCache cache(folder);
             CommonWallet::WalletInfo info;
             info.walletName = "w1";
             cache.setRecords({{"w1", info}});
             EXPECT_TRUE(cache.writeToDisk());
             return cache.filePath();
         },
         [](const QString& folder) {
             ZyrWalletCache cache(folder);
             CommonWallet::WalletInfo one, two;
             one.walletName = "w1";
             two.walletName = "w2";
             cache.setRecords({{"w1", one}, {"w2", two}});
             return cache.writeToDisk();
         }},
        {"wallet file",
         [](const QString& folder) {
             zyr_chain_wallet_close(s_makeWallet(folder, "saved"));
             return folder + "/saved.vwallet";
         },
         [](const QString& folder) {
             return ZyrWalletInterface::addPasswordWallet(folder.toStdString(), "saved", "new-password");
         }},
        {"certificate file",
         [](const QString& folder) {
             zyr_cert_t* cert = zyr_cert_generate_mem("ca.saved", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
             EXPECT_EQ(zyr_cert_file_save(cert, QFile::encodeName(folder + "/ca.saved.vcert").constData()), 0);
             zyr_cert_delete(cert);
             return folder + "/ca.saved.vcert";
         },
         [](const QString& folder) {
             zyr_cert_t* cert = zyr_cert_generate_mem("ca.saved", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
             const int rc = zyr_cert_file_save(cert, QFile::encodeName(folder + "/ca.saved.vcert").constData());
             zyr_cert_delete(cert);
             return rc == 0;
         },
         false},
        {"node configuration editor (node.cfg)",
         [](const QString& folder) {
             writeBytes(folder + "/node.cfg", s_nodeConfig());
             return folder + "/node.cfg";
         },
         [](const QString& folder) {
             Zyr::ConfigFile config(folder + "/node.cfg");
             config.writeGroupValue("general", "auto_online", "true");
             return config.saveFile();
         }},
        {"transaction step files",
         [](const QString& folder) {
             StepFilesCommand c(folder);
             c.tx = R"({"items":[{"type":"out","value":"1"}]})";
             c.run();
             return folder + "/ZyrTxStepFiles_TxJson.json";
         },
         [](const QString& folder) {
             StepFilesCommand c(folder);
             c.tx = R"({"items":[{"type":"out","value":"2"},{"type":"out","value":"3"}]})";
             c.run();
             return s_noticeless();
         }},
        {"help dictionary",
         [](const QString& folder) {
             ZyrHelpDictionaryBuilder builder(folder + "/dictionary.bin", nullptr);
             builder.setNodeVersion("5.3-1", false);
             EXPECT_TRUE(builder.buildAndSave({{"wallet", "wallet list\nwallet info -w <name>"}}));
             return folder + "/dictionary.bin";
         },
         [](const QString& folder) {
             ZyrHelpDictionaryBuilder builder(folder + "/dictionary.bin", nullptr);
             builder.setNodeVersion("5.4-0", false);
             builder.buildAndSave({{"wallet", "wallet list\nwallet info -w <name>"}, {"net", "net list"}});
             return s_noticeless();
         }},
        {"QR image",
         [](const QString& folder) {
             writeBytes(folder + "/address.png", QByteArray(3000, 'Q'));
             return folder + "/address.png";
         },
         [](const QString& folder) {
             QrCodeQuickItem item;
             item.setData("mJUUJk6Yk2gBqQ");
             return item.saveToFile(QUrl::fromLocalFile(folder + "/address.png"), 300, 300);
         }},
        {"chart screenshot",
         [](const QString& folder) {
             writeBytes(folder + "/chart.png", QByteArray(3000, 'C'));
             return folder + "/chart.png";
         },
         [](const QString& folder) {
             QImage shot(400, 300, QImage::Format_RGB32);
             shot.fill(Qt::darkBlue);
             return ZyrDexChartBridge(nullptr, nullptr).saveImage(QVariant::fromValue(shot), folder + "/chart.png");
         }},
        {"dApp unpacking over an installed dApp",
         [outside](const QString& folder) {
             QDir().mkpath(folder + "/game");
             writeBytes(folder + "/game/index.html", "<p>old</p>");
             zyrtest::ZipEntrySpec page;
             page.name = "index.html";
             page.data = QByteArray(20000, 'n');
             writeBytes(outside + "/game.zip", zyrtest::buildZip({page}));
             return folder + "/game/index.html";
         },
         [outside](const QString& folder) {
             const bool ok = ZyrZip::fileDecompression(outside + "/game.zip", folder + "/game");
             EXPECT_EQ(QDir(folder + "/game").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                       QStringList{"index.html"})
                 << "a scratch folder was left";
             return ok;
         },
         false,
         false},
        {"Web3 key (made once)",
         [](const QString& folder) { return folder + "/web3_secrets.key"; },
         [](const QString& folder) { return Web3::ZyrWeb3SecretBox(folder + "/web3_secrets.key").isReady(); },
         false,
         true,
         true},
        {"certificate copy to a folder (made, never replaced)",
         [](const QString& folder) { return folder + "/ca.copy.vcert"; },
         [](const QString& folder) {
             return Zyr::PrivateFiles::writeNew(folder + "/ca.copy.vcert", QByteArray(3000, 'c')) == 0;
         },
         true,
         true,
         true},
        {"recovery file",
         [](const QString& folder) {
             EXPECT_TRUE(Zyr::RandomFile().saveDataToFile(folder + "/recovery.dat", QByteArray(1024, 'r')));
             return folder + "/recovery.dat";
         },
         [](const QString& folder) {
             return Zyr::RandomFile().saveDataToFile(folder + "/recovery.dat", QByteArray(1024, 's'));
         },
         false},
        {"exported log",
         [outside](const QString& folder) {
             writeBytes(outside + "/wallet.log", QByteArray(20000, 'L'));
             writeBytes(folder + "/exported.log", QByteArray(5000, 'E'));
             return folder + "/exported.log";
         },
         [outside](const QString& folder) {
             std::string error;
             return ZyrLogFiles::copyFile((outside + "/wallet.log").toStdString(),
                                          (folder + "/exported.log").toStdString(), error);
         },
         false},
        {"request history file",
         [](const QString& folder) {
             CommandExecution::CommandHistoryService history;
             history.recordStart("r1", "ZyrTxCreateCommand", ZyrJsonObject(), nullptr, nullptr);
             EXPECT_TRUE(history.saveToFile((folder + "/requests.json").toStdString()));
             return folder + "/requests.json";
         },
         [](const QString& folder) {
             CommandExecution::CommandHistoryService history;
             history.recordStart("r1", "ZyrTxCreateCommand", ZyrJsonObject(), nullptr, nullptr);
             history.recordStart("r2", "ZyrTxCreateCommand", ZyrJsonObject(), nullptr, nullptr);
             return history.saveToFile((folder + "/requests.json").toStdString());
         }},
        {"JSON file of the SDK",
         [](const QString& folder) {
             writeBytes(folder + "/state.json", R"({"height":1})");
             return folder + "/state.json";
         },
         [](const QString& folder) {
             zyr_json_t* json = zyr_json_parse_string(R"({"height":2,"tip":"0xAB"})");
             const int rc = zyr_json_to_file(QFile::encodeName(folder + "/state.json").constData(), json);
             zyr_json_object_free(json);
             return rc == 0;
         },
         false},
    };
}

}  // namespace

TEST(AppFullDiskTest, EveryWriterKeepsTheOldFileAndSaysItFailed)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString outside = home.filePath("outside");
    QDir().mkpath(outside);
    for (const Writer& w : s_writers(outside)) {
        SCOPED_TRACE(w.name);
        const QString folder = home.filePath(QString::fromLatin1(w.name).replace(' ', '_'));
        FullDisk disk(folder);
        const QString path = w.prepare(folder);
        const QByteArray before = readBytes(path);
        ASSERT_NE(before.isEmpty(), !w.creates) << path.toStdString();
        const std::map<QString, QByteArray> files = s_snapshot(folder);
        ZyrStorageAlerts::instance()->reset();

        disk.fill();
        const bool said = w.save(folder);
        disk.release();

        EXPECT_FALSE(said) << "a failed save reported as done";
        EXPECT_EQ(readBytes(path), before) << "the old file was not kept byte for byte";
        EXPECT_EQ(QFileInfo::exists(path), !w.creates) << "a file made on the full disk";
        EXPECT_EQ(s_snapshot(folder), files) << "a temporary or another file was left or changed";
        if (w.toldByTheWallet) {
            EXPECT_NE(ZyrStorageAlerts::instance()->failedError(), 0) << "the user is not told";
        }
        std::printf("%s: %s\n", w.name, disk.mounted() ? "full tmpfs" : "injected write failure");
    }
    ZyrStorageAlerts::instance()->reset();
}

// A sync to disk or a close that fails (a failing device, a network folder), injected at the
// file layer under every writer of the table: each answer is true to the disk. A writer that
// says it failed left the old file byte for byte (its "Nothing was changed" holds); one that
// says it succeeded has its change in the file.
TEST(AppFullDiskTest, ASyncOrCloseFailureNeverGetsAFalseAnswer)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString outside = home.filePath("outside");
    QDir().mkpath(outside);
    const struct {
        const char* name;
        int syncErr;
        int closeErr;
    } faults[] = {{"sync fails", EIO, 0}, {"close fails", 0, EIO}};
    s_fullDisk = false;
    for (const auto& fault : faults) {
        for (const Writer& w : s_writers(outside)) {
            SCOPED_TRACE(std::string(fault.name) + ": " + w.name);
            const QString folder =
                home.filePath(QString::fromLatin1(fault.name).replace(' ', '_') + "-" + QString::fromLatin1(w.name).replace(' ', '_'));
            QDir().mkpath(folder);
            const QString path = w.prepare(folder);
            const QByteArray before = readBytes(path);
            ASSERT_NE(before.isEmpty(), !w.creates) << path.toStdString();
            const std::map<QString, QByteArray> files = s_snapshot(folder);
            ZyrStorageAlerts::instance()->reset();

            zyr_file_fault_sync_set(fault.syncErr, fault.closeErr);
            const bool said = w.save(folder);
            zyr_file_fault_sync_set(0, 0);

            if (said) {
                EXPECT_NE(readBytes(path), before) << "success answered, the change is not in the file";
            } else {
                EXPECT_EQ(readBytes(path), before) << "failure answered, yet the file was changed";
                EXPECT_EQ(QFileInfo::exists(path), !w.creates) << "failure answered, yet the file was made";
                EXPECT_EQ(s_snapshot(folder), files) << "a temporary or another file was left or changed";
                if (w.toldByTheWallet) {
                    EXPECT_NE(ZyrStorageAlerts::instance()->failedError(), 0) << "the user is not told";
                }
            }
            // The sync is where the data reaches the disk: a writer of the file layer may never
            // say it is stored when that failed (the unpacked dApp files are written with checks
            // of their own).
            if (fault.syncErr && w.fileLayer) {
                EXPECT_FALSE(said) << "stored, said a writer whose sync failed";
            }
        }
    }
    s_fullDisk = true;
    ZyrStorageAlerts::instance()->reset();
}

// The console history's append when the sync fails: cut back, and the answer says nothing was
// changed; when the close fails after the sync, the line is on disk and the answer is success.
TEST(AppFullDiskTest, TheHistoryAppendAnswersWhatTheFileHolds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ZyrConsoleFiles::setPlaces({dir.path().toStdString(), "", ""});
    const QString path = dir.filePath("cmd_history.ini");
    writeBytes(path, "[01.01.26 - 00:00:00] net list\n");
    auto save = [&](const char* line) {
        ZyrJsonObject params;
        params.insert("commandKey", line);
        params.insert("filePath", path.toStdString());
        return ZyrSaveHistoryExecutedCmdCommand("ZyrSaveHistoryExecutedCmdCommand").executeCommand(params);
    };
    zyr_file_fault_sync_set(EIO, 0);
    const ZyrJsonValue failed = save("wallet list");
    zyr_file_fault_sync_set(0, 0);
    ASSERT_TRUE(failed.isObject());
    EXPECT_FALSE(failed.toObject().value("success").toBool(true));
    EXPECT_NE(failed.toObject().value("error").toString().find("Nothing was changed"), std::string::npos);
    EXPECT_EQ(readBytes(path), "[01.01.26 - 00:00:00] net list\n");

    zyr_file_fault_sync_set(0, EIO);
    const ZyrJsonValue stored = save("wallet list");
    zyr_file_fault_sync_set(0, 0);
    EXPECT_FALSE(stored.isObject() && !stored.toObject().value("success").toBool(true));
    EXPECT_TRUE(readBytes(path).contains("] wallet list\n"));
    ZyrConsoleFiles::resetPlaces();
    ZyrStorageAlerts::instance()->reset();
}

// A file system that cannot store modes (FAT, exFAT: the mode change is refused with EPERM or
// ENOSYS): every writer still writes, the queue still takes a transfer, and the user is told
// once per folder that its files are not private. A real failure of the mode change is still
// a failed write.
TEST(AppFullDiskTest, AFolderThatCannotKeepModesIsWrittenAndToldOnce)
{
    using Queue = ZyrTransactionQueueController;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString stick = home.filePath("stick");
    QDir().mkpath(stick);
    ZyrStorageAlerts::instance()->reset();
    ZyrDamagedFileNotices notices(nullptr, nullptr);
    while (!notices.takeNext().isEmpty()) {
    }
    QSignalSpy told(ZyrStorageAlerts::instance(), &ZyrStorageAlerts::modesRefused);

    for (int refusal : {EPERM, ENOSYS}) {
        SCOPED_TRACE(refusal);
        zyr_file_fault_chmod_set(refusal);
        EXPECT_EQ(Zyr::PrivateFiles::writeWhole(stick + "/backup.vwallet", "wallet " + QByteArray::number(refusal)), 0);
        EXPECT_EQ(readBytes(stick + "/backup.vwallet"), "wallet " + QByteArray::number(refusal));
        zyr_file_fault_chmod_set(0);
    }
    zyr_file_fault_chmod_set(EPERM);
    Queue::deleteTransactionController();
    Queue* queue = Queue::getTransactionController();
    queue->setPathToSaves(stick, true);
    CommandExecution::OperationContext context = s_operation("fat1");
    ZyrJsonValue answer;
    EXPECT_TRUE(ZyrQueueTransactionChooser::toQueueManager(context, answer));
    EXPECT_EQ(queue->operations("mJUUJk6Yk2gBqQ").size(), 1);
    EXPECT_TRUE(readBytes(stick + "/ZyrTrQueue.bin").contains("fat1"));
    Queue::deleteTransactionController();
    zyr_file_fault_chmod_set(0);

    // Tightening a file or the folder there has nothing to set: done, and no second notice.
    writeBytes(stick + "/loose.ini", "x");
    QFile::setPermissions(stick + "/loose.ini", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    zyr_file_fault_chmod_set(EPERM);
    EXPECT_TRUE(Zyr::PrivateFiles::tighten(stick + "/loose.ini"));
    zyr_file_fault_chmod_set(0);

    EXPECT_EQ(told.count(), 1) << "told once for the folder, not at every write";
    EXPECT_EQ(ZyrStorageAlerts::instance()->foldersNotPrivate(), QStringList{QFileInfo(stick).absoluteFilePath()});
    EXPECT_EQ(ZyrStorageAlerts::instance()->failedError(), 0) << "a refused mode is no failed write";
    const QVariantMap notice = notices.takeNext();
    EXPECT_EQ(notice.value("kind").toString(), "notPrivate");
    EXPECT_EQ(notice.value("keptAs").toString(), QFileInfo(stick).absoluteFilePath());
    EXPECT_TRUE(notices.takeNext().isEmpty());

    // Any other failure of the mode change fails the write and keeps the old file.
    zyr_file_fault_chmod_set(EIO);
    EXPECT_EQ(Zyr::PrivateFiles::writeWhole(stick + "/backup.vwallet", "other"), EIO);
    zyr_file_fault_chmod_set(0);
    EXPECT_EQ(readBytes(stick + "/backup.vwallet"), "wallet " + QByteArray::number(ENOSYS));
    ZyrStorageAlerts::instance()->reset();
}

// The injected failure also cuts a write midway (the first bytes written, then no space):
// still the old file, and no torn temporary.
TEST(AppFullDiskTest, AWriteCutMidwayLeavesTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("ZyrTrQueue.bin");
    ASSERT_EQ(Zyr::PrivateFiles::writeWhole(path, QByteArray(10000, 'a')), 0);
    for (size_t after : {size_t(0), size_t(1), size_t(4096), size_t(9999)}) {
        zyr_file_fault_set(ENOSPC, after);
        EXPECT_EQ(Zyr::PrivateFiles::writeWhole(path, QByteArray(10000, 'b')), ENOSPC) << after;
        zyr_file_fault_set(0, 0);
        EXPECT_EQ(readBytes(path), QByteArray(10000, 'a')) << after;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ZyrTrQueue.bin"}) << after;
    }
    ZyrStorageAlerts::instance()->reset();
}

// A data folder that cannot be written (a read-only mount as root, else a folder without
// write permission): the user is told once, a transfer is refused rather than queued in
// memory only, and the settings say their save failed.
TEST(AppFullDiskTest, AReadOnlyDataFolderRefusesWhatItCannotStoreAndTellsOnce)
{
    using Queue = ZyrTransactionQueueController;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath("data");
    QDir().mkpath(folder);
    const QByteArray name = QFile::encodeName(folder);
    const bool mounted = ::geteuid() == 0 && ::mount("tmpfs", name.constData(), "tmpfs", 0, "size=1m,mode=0700") == 0;
    {
        ConfigDataManger config(folder + "/config.conf", nullptr);
        config.settings->setValue(Zyr::SettingsKeys::WALLET_NAME, "w1");
    }
    const QByteArray settingsBefore = readBytes(folder + "/config.conf");
    if (mounted)
        ASSERT_EQ(::mount("tmpfs", name.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m,mode=0700"), 0);
    else
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    ZyrStorageAlerts::instance()->reset();
    QSignalSpy told(ZyrStorageAlerts::instance(), &ZyrStorageAlerts::writeFailed);

    Queue::deleteTransactionController();
    Queue* queue = Queue::getTransactionController();
    queue->setPathToSaves(folder, true);
    for (const char* hash : {"ro1", "ro2"}) {
        CommandExecution::OperationContext context = s_operation(hash);
        ZyrJsonValue answer;
        EXPECT_FALSE(ZyrQueueTransactionChooser::toQueueManager(context, answer)) << hash;
        const ZyrJsonObject result = answer.toObject().value("result").toObject();
        EXPECT_FALSE(result.value("success").toBool(true)) << hash;
        EXPECT_FALSE(result.value("toQueue").toBool(true)) << hash;
        EXPECT_EQ(result.value("error").toString(), "The folder cannot be written to. Nothing was changed.") << hash;
    }
    EXPECT_TRUE(queue->operations("mJUUJk6Yk2gBqQ").isEmpty()) << "held in memory only";
    Queue::deleteTransactionController();
    {
        ConfigDataManger config(folder + "/config.conf", nullptr);
        config.settings->setValue(Zyr::SettingsKeys::NETWORK_NAME, "Dunmoor");
        EXPECT_FALSE(config.sync());
    }
    EXPECT_EQ(readBytes(folder + "/config.conf"), settingsBefore);
    EXPECT_EQ(told.count(), 1) << "told once, not at every save";
    EXPECT_TRUE(ZyrStorageAlerts::instance()->failedError() == EROFS ||
                ZyrStorageAlerts::instance()->failedError() == EACCES);

    if (mounted)
        ::umount2(name.constData(), MNT_DETACH);
    else
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ZyrStorageAlerts::instance()->reset();
}

// One rule for every file that is a symbolic link: the save goes into the file it names, and
// the link stays a link (the program's own files, wallet files and certificates alike).
TEST(AppFullDiskTest, FilesThatAreLinksAreWrittenThroughTheirLinks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString targets = dir.filePath("targets");
    QDir().mkpath(targets);
    // The program's own file.
    writeBytes(targets + "/ZyrTrQueue.bin", "old");
    ASSERT_TRUE(QFile::link(targets + "/ZyrTrQueue.bin", dir.filePath("ZyrTrQueue.bin")));
    ASSERT_EQ(Zyr::PrivateFiles::writeWhole(dir.filePath("ZyrTrQueue.bin"), "new"), 0);
    EXPECT_TRUE(QFileInfo(dir.filePath("ZyrTrQueue.bin")).isSymLink());
    EXPECT_EQ(readBytes(targets + "/ZyrTrQueue.bin"), "new");
    // A wallet file.
    zyr_chain_wallet_close(s_makeWallet(targets, "linked"));
    const QByteArray walletBefore = readBytes(targets + "/linked.vwallet");
    ASSERT_TRUE(QFile::link(targets + "/linked.vwallet", dir.filePath("linked.vwallet")));
    ASSERT_TRUE(ZyrWalletInterface::addPasswordWallet(dir.path().toStdString(), "linked", "pass-1"));
    EXPECT_TRUE(QFileInfo(dir.filePath("linked.vwallet")).isSymLink());
    EXPECT_NE(readBytes(targets + "/linked.vwallet"), walletBefore);
    // A certificate.
    zyr_cert_t* cert = zyr_cert_generate_mem("ca.linked", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    ASSERT_EQ(zyr_cert_file_save(cert, QFile::encodeName(targets + "/ca.linked.vcert").constData()), 0);
    const QByteArray certBefore = readBytes(targets + "/ca.linked.vcert");
    ASSERT_TRUE(QFile::link(targets + "/ca.linked.vcert", dir.filePath("ca.linked.vcert")));
    zyr_cert_delete(cert);
    cert = zyr_cert_generate_mem("ca.linked", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    ASSERT_EQ(zyr_cert_file_save(cert, QFile::encodeName(dir.filePath("ca.linked.vcert")).constData()), 0);
    zyr_cert_delete(cert);
    EXPECT_TRUE(QFileInfo(dir.filePath("ca.linked.vcert")).isSymLink());
    EXPECT_NE(readBytes(targets + "/ca.linked.vcert"), certBefore);
}

// A save temporary dated in the future (the clock was set back since the killed save) is swept
// like an old one; a fresh one is left to its save.
TEST(AppFullDiskTest, TemporariesFromTheFutureAreSwept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("config_dApps.ini");
    for (const char* name : {".config_dApps.ini.zyrtmp.Ab12Cd", ".config_dApps.ini.zyrtmp.Fresh1"})
        writeBytes(dir.filePath(name), "left");
    QFile future(dir.filePath(".config_dApps.ini.zyrtmp.Ab12Cd"));
    ASSERT_TRUE(future.open(QIODevice::ReadWrite));
    ASSERT_TRUE(future.setFileTime(QDateTime::currentDateTimeUtc().addDays(30), QFileDevice::FileModificationTime));
    future.close();
    EXPECT_EQ(Zyr::PrivateFiles::sweepSaveTemporaries(file, 60), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath(".config_dApps.ini.zyrtmp.Ab12Cd")));
    EXPECT_TRUE(QFile::exists(dir.filePath(".config_dApps.ini.zyrtmp.Fresh1")));
}

// Working copies of the settings left beside the file (made when the runtime folder had no
// room) by a run that ended are removed when the file is next used, and only after the sweep has
// taken that run's lock: a run whose lock is held keeps its copies whatever its process id
// (another process-id namespace sees none), a copy without a lock file to take stays, and so do
// names that are not exactly such a copy, links, another user's file and a hard link named like
// a copy (the user's other name for a file).
TEST(AppFullDiskTest, WorkingCopiesBesideTheFileGoOnlyWithTheirRunsLock)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ended = "0123456789abcdef";
    const QString live = "fedcba9876543210";
    const QString unlocked = "00112233445566aa";  // copies of a run with no lock file at all
    const QString p = ".config.conf.settings-";
    writeBytes(dir.filePath(".config.conf.run-" + ended + ".lock"), "");
    writeBytes(dir.filePath(".config.conf.run-" + live + ".lock"), "");
    // The live run: another open file holds its lock, as a run's process does for its life.
    const int held = ::open(QFile::encodeName(dir.filePath(".config.conf.run-" + live + ".lock")).constData(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    // The last: the lock file of a run killed before it made a copy.
    const QStringList swept = {p + ended + "-3.ini", p + ended + "-0123456789abcdef-2.ini", p + ended + "-3.ini.lock",
                               ".config.conf.run-" + ended + ".lock", ".config.conf.run-aaaaaaaaaaaaaaaa.lock"};
    const QStringList kept = {p + live + "-1.ini",
                              p + live + "-1.ini.lock",
                              ".config.conf.run-" + live + ".lock",
                              p + unlocked + "-1.ini",
                              p + "4242-3.ini",  // an earlier version's copy named by a process id
                              p + ended + "-3.ini.bak",
                              p + ended.toUpper() + "-2.ini",
                              p + "-3.ini",
                              p + ended + ".ini",
                              ".other.conf.settings-" + ended + "-1.ini",
                              "config.conf.settings-" + ended + "-1.ini"};
    for (const QString& name : swept + kept)
        if (!QFile::exists(dir.filePath(name)))
            writeBytes(dir.filePath(name), "left");
    // Named as copies of the ended run, but no files the wallet made: links to a file of the
    // user's, a hard link (the user's other name for it) and, where the test may give a file
    // away, a file of another user.
    writeBytes(dir.filePath("target"), "the user's");
    QStringList notOurs = {p + ended + "-4.ini", p + ended + "-5.ini.lock"};
    ASSERT_TRUE(QFile::link(dir.filePath("target"), dir.filePath(notOurs[0])));
    ASSERT_TRUE(QFile::link(dir.filePath("target"), dir.filePath(notOurs[1])));
    writeBytes(dir.filePath("other-name"), "the user's second file");
    ASSERT_EQ(::link(QFile::encodeName(dir.filePath("other-name")).constData(),
                     QFile::encodeName(dir.filePath(p + ended + "-7.ini")).constData()),
              0);
    notOurs << p + ended + "-7.ini";
    const QString foreign = p + ended + "-6.ini";
    writeBytes(dir.filePath(foreign), "another user's");
    if (::geteuid() == 0 && ::chown(QFile::encodeName(dir.filePath(foreign)).constData(), 65534, 65534) == 0)
        notOurs << foreign;
    writeBytes(dir.filePath("config.conf"), "[General]\n");
    {
        ConfigDataManger config(dir.filePath("config.conf"), nullptr);
        (void)config.settings->allKeys();
    }
    ::close(held);
    for (const QString& name : swept)
        EXPECT_FALSE(QFile::exists(dir.filePath(name))) << qPrintable(name);
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(dir.filePath(name))) << qPrintable(name);
    for (const QString& name : notOurs)
        EXPECT_TRUE(QFileInfo(dir.filePath(name)).isSymLink() || QFileInfo::exists(dir.filePath(name)))
            << qPrintable(name);
    EXPECT_EQ(readBytes(dir.filePath("target")), "the user's");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("other-name")).constData(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2u) << "the user's other name for the file was removed";
}

// The settings object's working copy removed or cut under the running program (a cleaner of the
// runtime folder, the end of the login session, a second start's sweep): the next change saves
// everything the program held plus the change, never a file of that change alone.
TEST(AppFullDiskTest, AWorkingCopyThatVanishesOrShrinksIsWrittenAgainFromWhatTheProgramHolds)
{
    using namespace Zyr::SettingsKeys;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("config.conf");
    const QString book = R"([{"name":"Ann","address":"mJUUJk6Yk2gB"},{"name":"Bo","address":"mQQ"}])";
    {
        ConfigDataManger config(path, nullptr);
        config.settings->setValue(ADDRESS_BOOK, book);
        config.settings->setValue(WEB3_SITES, "a.example,true;b.example,false;c.example,true");
        config.settings->setValue(NODE_MODE, 1);
        config.settings->setValue(WALLET_NAME, "w1");
        ASSERT_TRUE(config.sync());
    }
    const auto expectAll = [&](const char* what, const QString& network) {
        QSettings file(path, QSettings::IniFormat);
        EXPECT_EQ(file.value(ADDRESS_BOOK).toString(), book) << what;
        EXPECT_EQ(file.value(WEB3_SITES).toString(), "a.example,true;b.example,false;c.example,true") << what;
        EXPECT_EQ(file.value(NODE_MODE).toInt(), 1) << what;
        EXPECT_EQ(file.value(WALLET_NAME).toString(), "w1") << what;
        EXPECT_EQ(file.value(NETWORK_NAME).toString(), network) << what;
    };
    struct Case {
        const char* what;
        bool whileOpen;   // the copy goes while a settings object is open on it
        bool shrink;      // cut to one key instead of removed
    } cases[] = {{"removed between uses", false, false}, {"removed while open", true, false},
                 {"shrunk between uses", false, true}, {"shrunk while open", true, true}};
    int n = 0;
    for (const Case& c : cases) {
        const QString network = QStringLiteral("Dunmoor%1").arg(++n);
        const auto damage = [&c](const QString& work) {
            if (c.shrink)
                writeBytes(work, "[General]\nnode_mode=1\n");
            else
                ASSERT_TRUE(QFile::remove(work));
        };
        if (c.whileOpen) {
            ConfigDataManger config(path, nullptr);
            (void)config.settings->allKeys();
            damage(config.settings->fileName());
            config.settings->setValue(NETWORK_NAME, network);
            EXPECT_TRUE(config.sync()) << c.what;
        } else {
            QString work;
            {
                ConfigDataManger config(path, nullptr);
                work = config.settings->fileName();
            }
            damage(work);
            ConfigDataManger config(path, nullptr);
            config.settings->setValue(NETWORK_NAME, network);
            EXPECT_TRUE(config.sync()) << c.what;
        }
        expectAll(c.what, network);
    }
}

// The data folder's disk goes away under the running program (a stick pulled): its folder is
// gone, or, as root with a tmpfs taken away, an empty mount point of the machine's own disk is
// left. Only the start makes the data folder: the settings, the wallet cache and a certificate
// save then fail (and the settings and cache tell), and nothing is written on the other disk.
TEST(AppFullDiskTest, SaversNeverMakeAVanishedDataFolderAgain)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    struct Way {
        const char* what;
        bool unmount;
    };
    for (const Way& way : {Way{"folder removed", false}, Way{"disk taken away", true}}) {
        const QString data = home.filePath(QStringLiteral("data-%1").arg(way.unmount));
        QDir().mkpath(data);
        const QByteArray name = QFile::encodeName(data);
        if (way.unmount && (::geteuid() != 0 || ::mount("tmpfs", name.constData(), "tmpfs", 0, "size=1m,mode=0700") != 0)) {
            std::printf("%s: skipped, no tmpfs can be mounted here (needs root)\n", way.what);
            continue;
        }
        zyr_data_folder_set(name.constData());
        {
            ConfigDataManger config(data + "/config.conf", nullptr);
            config.settings->setValue(Zyr::SettingsKeys::WALLET_NAME, "w1");
            ASSERT_TRUE(config.sync()) << way.what;
        }
        if (way.unmount) {
            ASSERT_EQ(::umount2(name.constData(), MNT_DETACH), 0);
        } else {
            ASSERT_TRUE(QDir(data).removeRecursively());
        }
        ZyrStorageAlerts::instance()->reset();
        QSignalSpy told(ZyrStorageAlerts::instance(), &ZyrStorageAlerts::writeFailed);
        {
            ConfigDataManger config(data + "/config.conf", nullptr);
            config.settings->setValue(Zyr::SettingsKeys::NETWORK_NAME, "Dunmoor");
            EXPECT_FALSE(config.sync()) << way.what;
        }
        {
            ZyrWalletCache cache(data);
            CommonWallet::WalletInfo info;
            info.walletName = "w1";
            cache.setRecords({{"w1", info}});
            EXPECT_FALSE(cache.writeToDisk()) << way.what;
        }
        zyr_cert_t* cert = zyr_cert_generate_mem("gone", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
        ASSERT_NE(cert, nullptr);
        EXPECT_NE(zyr_cert_file_save(cert, QFile::encodeName(data + "/ca/gone.vcert").constData()), 0) << way.what;
        zyr_cert_delete(cert);
        EXPECT_GE(told.count(), 1) << way.what << ": nothing told";
        // Nothing was made where the data folder was.
        const QStringList left = QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        EXPECT_TRUE(left.isEmpty()) << way.what << ": " << qPrintable(left.join(' '));
        zyr_data_folder_set(nullptr);
        ZyrStorageAlerts::instance()->reset();
    }
}

// The settings saved into a folder without hard links: with the disk full the file stays byte
// for byte (4 contacts and 3 sites, not a cut file with a matching digest) and the failure is
// told; with space, every save goes through and nothing is reported. No step tries a link.
TEST(AppFullDiskTest, SettingsSaveNeedsNoHardLinks)
{
    using namespace Zyr::SettingsKeys;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath("exfat");
    FullDisk disk(folder);
    s_noLinkFolder = QFile::encodeName(folder);
    s_linkTries = 0;
    s_linksRefused = true;
    ZyrStorageAlerts::instance()->reset();
    const QString path = folder + "/config.conf";
    {
        ConfigDataManger config(path, nullptr);
        config.settings->setValue(ADDRESS_BOOK, R"([{"name":"Ann","address":"mJUUJk6Yk2gB"},{"name":"Bo","address":"mQQ"},)"
                                                R"({"name":"Cy","address":"mRR"},{"name":"Di","address":"mSS"}])");
        config.settings->setValue(WEB3_SITES, "a.example,true;b.example,false;c.example,true");
        config.settings->setValue(NODE_MODE, 1);
        EXPECT_TRUE(config.sync());
    }
    for (int i = 0; i < 5; ++i) {
        ConfigDataManger config(path, nullptr);
        config.settings->setValue(CONSOLE_MODE, i);
        EXPECT_TRUE(config.sync()) << "a false failure where there is space, save " << i;
    }
    EXPECT_EQ(ZyrStorageAlerts::instance()->failedError(), 0) << "a save with space was reported as not stored";
    const QByteArray before = readBytes(path);
    const std::map<QString, QByteArray> files = s_snapshot(folder);
    ASSERT_TRUE(before.contains("c.example"));

    disk.fill();
    bool said = true;
    {
        ConfigDataManger config(path, nullptr);
        config.settings->setValue(NETWORK_NAME, QString(3000, QLatin1Char('n')));
        said = config.sync();
    }
    disk.release();
    EXPECT_FALSE(said) << "a failed save reported as done";
    EXPECT_NE(ZyrStorageAlerts::instance()->failedError(), 0) << "the user is not told";
    EXPECT_EQ(readBytes(path), before) << "the old file was not kept byte for byte";
    EXPECT_EQ(s_snapshot(folder), files) << "a temporary or another file was left or changed";

    // Space again: the change kept in the settings is written by the next save.
    ZyrStorageAlerts::instance()->reset();
    {
        ConfigDataManger config(path, nullptr);
        EXPECT_TRUE(config.sync());
    }
    EXPECT_EQ(ZyrStorageAlerts::instance()->failedError(), 0);
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(NETWORK_NAME).toString().size(), 3000);
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(WEB3_SITES).toString().count(';'), 2);
    EXPECT_EQ(s_linkTries, 0) << "a step of the save tried a hard link";
    s_linksRefused = false;
    ZyrStorageAlerts::instance()->reset();
}

