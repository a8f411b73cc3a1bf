// Every writer of the wallet on a full disk: the old file stays byte for byte, no temporary is
// left beside it, and the call says it failed.
//
// The disk: a small tmpfs filled to the last page when the test runs as root and may mount
// one; otherwise (or with ZYR_TEST_FULL_DISK=inject) the failure is made at the file layer:
// the wallet's own writes fail with "no space" through the SDK's fault switch, and the
// toolkit's (the settings file) through a file-size limit of 0 bytes, which the kernel
// enforces on every write to a regular file.
#include "app/commands/console/zyr_console_commands.h"
#include "app/commands/console/zyr_console_files.h"
#include "app/commands/framework/operation_context.h"
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/zyr_queue_transaction_chooser.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/core/config_data_manager.h"
#include "app/core/zyr_private_files.h"
#include "app/core/zyr_storage_alerts.h"
#include "app/json/wallet_interface.h"
#include "app/ui/wallet/zyr_wallet_cache.h"
#include "app/ui/wallet/zyr_wallet_file_controller.h"
#include "app/web3/dapps/zyr_dapps_registry.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "sdk/core/zyr_file_write.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_sign.h"

#include "app_test_util.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <functional>
#include <map>
#include <string>

#include <atomic>

#include <fcntl.h>
#include <sys/mount.h>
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
             CommandExecution::OperationContext context = s_operation("q6");
             ZyrJsonValue answer;
             ZyrQueueTransactionChooser::toQueueManager(context, answer);
             // The chooser's caller is told it was not queued, and why.
             const ZyrJsonObject result = answer.toObject().value("result").toObject();
             EXPECT_FALSE(result.value("success").toBool(true));
             EXPECT_FALSE(result.value("error").toString().empty());
             const bool ok = Queue::getTransactionController()->operations("mJUUJk6Yk2gBqQ").size() == 6;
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
         }},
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
         }},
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
             EXPECT_EQ(r.value("error").toString(), "There is not enough space on the disk. Nothing was changed.")
                 << r.value("error").toString().toStdString();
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
             EXPECT_EQ(r.value("error").toString(), "There is not enough space on the disk. Nothing was changed.")
                 << r.value("error").toString().toStdString();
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
        ASSERT_FALSE(before.isEmpty()) << path.toStdString();
        const std::map<QString, QByteArray> files = s_snapshot(folder);
        ZyrStorageAlerts::instance()->reset();

        disk.fill();
        const bool said = w.save(folder);
        disk.release();

        EXPECT_FALSE(said) << "a failed save reported as done";
        EXPECT_EQ(readBytes(path), before) << "the old file was not kept byte for byte";
        EXPECT_EQ(s_snapshot(folder), files) << "a temporary or another file was left or changed";
        if (w.toldByTheWallet) {
            EXPECT_NE(ZyrStorageAlerts::instance()->failedError(), 0) << "the user is not told";
        }
        std::printf("%s: %s\n", w.name, disk.mounted() ? "full tmpfs" : "injected write failure");
    }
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

