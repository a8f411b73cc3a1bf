// The settings file "config.conf": defaults, persistence, ini layout, native-store migration.
#include "app/core/config_data_manager.h"
#include "app/core/zyr_paths.h"
#include "app/core/zyr_storage_alerts.h"
#include "app/web3/walletconnect/zyr_wc_session.h"
#include "app/web3/zyr_http_protocol.h"
#include "app/web3/zyr_web3_secret_box.h"

#include "app_test_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class AppSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* brand : {"Vorteline-Dashboard", "Vorteline-Wallet"}) {
            QSettings native(QStringLiteral("Vorteline Network"), QString::fromLatin1(brand));
            native.clear();
            native.sync();
        }
    }
    QString file(const char* name = "config.conf") const { return m_dir.filePath(QString::fromLatin1(name)); }
    static void setNative(const char* brand, const char* key, const QVariant& value)
    {
        QSettings native(QStringLiteral("Vorteline Network"), QString::fromLatin1(brand));
        native.setValue(QString::fromLatin1(key), value);
    }
    QString rawText(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir m_dir;
};

}  // namespace

// The settings object works on a copy of its own; what it holds lands in the data folder's
// "config.conf" at each save.
TEST_F(AppSettingsTest, DefaultObjectUsesConfigFileInDataFolder)
{
    const QString path = Zyr::WalletDefines::WalletStorage::DATA_PATH + "/config.conf";
    {
        ConfigDataManger config;
        EXPECT_EQ(config.settings->format(), QSettings::IniFormat);
        EXPECT_NE(config.settings->fileName(), path);
        config.settings->setValue("probe_default_object", 7);
    }
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("probe_default_object").toInt(), 7);
    ConfigDataManger config;
    config.settings->remove("probe_default_object");
}

TEST_F(AppSettingsTest, FreshInstallWritesBothMarkersAndReadsDefaults)
{
    {
        ConfigDataManger config(file(), nullptr);
        config.migrateNativeToFile();
    }
    ConfigDataManger config(file(), nullptr);
    QSettings* s = config.settings;
    EXPECT_TRUE(s->contains("Vorteline-Dashboard-migrate"));
    EXPECT_TRUE(s->contains("Vorteline-Wallet-migrate"));
    EXPECT_EQ(s->value("Vorteline-Wallet-migrate").toString(), QString());
    // Readers' defaults on an otherwise empty file.
    using namespace Zyr::SettingsKeys;
    EXPECT_EQ(s->value(NODE_MODE, 2).toInt(), 2);
    EXPECT_EQ(s->value(CURRENT_LANGUAGE, "en").toString(), "en");
    EXPECT_EQ(s->value(WINDOW_SCALE, 0).toDouble(), 0.0);
    EXPECT_TRUE(s->value(NODE_ENABLE, true).toBool());
    EXPECT_FALSE(s->value(DONT_SHOW_NODE_MODE, false).toBool());
    EXPECT_FALSE(s->value(SEND_DATA).toBool());
    EXPECT_EQ(s->value(CONSOLE_MODE, 0).toInt(), 0);
    EXPECT_TRUE(s->value(GUI_MODE).toString().isEmpty());
}

TEST_F(AppSettingsTest, FormerProductWinsAndFileValuesAreKept)
{
    setNative("Vorteline-Dashboard", "node_mode", 0);
    setNative("Vorteline-Wallet", "node_mode", 1);
    setNative("Vorteline-Wallet", "walletName", "native-wallet");
    setNative("Vorteline-Wallet", "ip_address_history", QStringList{"10.0.0.1:8079", "10.0.0.2:8079"});
    {
        ConfigDataManger config(file(), nullptr);
        config.settings->setValue("walletName", "file-wallet");
        config.migrateNativeToFile();
    }
    ConfigDataManger config(file(), nullptr);
    EXPECT_EQ(config.settings->value("node_mode").toInt(), 0);
    EXPECT_EQ(config.settings->value("walletName").toString(), "file-wallet");
    EXPECT_EQ(config.settings->value("ip_address_history").toStringList(),
              (QStringList{"10.0.0.1:8079", "10.0.0.2:8079"}));
}

TEST_F(AppSettingsTest, MigrationRunsOncePerFile)
{
    {
        ConfigDataManger config(file(), nullptr);
        config.migrateNativeToFile();
    }
    setNative("Vorteline-Wallet", "node_mode", 1);
    {
        ConfigDataManger config(file(), nullptr);
        config.migrateNativeToFile();
    }
    ConfigDataManger config(file(), nullptr);
    EXPECT_FALSE(config.settings->contains("node_mode"));
}

TEST_F(AppSettingsTest, ValuesPersistInIniLayout)
{
    {
        ConfigDataManger config(file(), nullptr);
        config.settings->setValue("node_mode", 1);
        config.settings->setValue("gui_mode", "vertical");
        config.settings->setValue("window_scale", 1.25);
        config.settings->setValue("nodeEnable", false);
        config.settings->setValue("web3/sites", QStringList{"a.example,true", "b.example,false"});
    }
    // A restart reads the file anew: copy it to a name no settings object has cached.
    ASSERT_TRUE(QFile::copy(file(), file("restart.conf")));
    QSettings reread(file("restart.conf"), QSettings::IniFormat);
    EXPECT_EQ(reread.value("node_mode", 2).toInt(), 1);
    EXPECT_EQ(reread.value("gui_mode").toString(), "vertical");
    EXPECT_DOUBLE_EQ(reread.value("window_scale", 0).toDouble(), 1.25);
    EXPECT_FALSE(reread.value("nodeEnable", true).toBool());
    EXPECT_EQ(reread.value("web3/sites").toStringList(), (QStringList{"a.example,true", "b.example,false"}));

    const QString raw = rawText(file());
    EXPECT_TRUE(raw.contains("[General]"));
    EXPECT_TRUE(raw.contains("nodeEnable=false"));
    EXPECT_TRUE(raw.contains("[web3]"));
    EXPECT_TRUE(raw.contains("sites="));
}

// The file holds protected tokens: only its owner reads it, whether it is new,
// rewritten, or left readable by an older version.
TEST_F(AppSettingsTest, FileIsOwnerOnly)
{
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    {
        ConfigDataManger config(file(), nullptr);
        config.settings->setValue(Zyr::SettingsKeys::WEB3_HTTP_TOKENS, "secret");
    }
    EXPECT_EQ(QFile::permissions(file()) & (owner | others), owner);
    {
        ConfigDataManger config(file(), nullptr);
        config.settings->setValue("node_mode", 1);
    }
    EXPECT_EQ(QFile::permissions(file()) & (owner | others), owner) << "rewritten";

    ASSERT_TRUE(QFile::setPermissions(file(), owner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    {
        ConfigDataManger config(file(), nullptr);
        EXPECT_EQ(config.settings->value("node_mode").toInt(), 1);
    }
    EXPECT_EQ(QFile::permissions(file()) & (owner | others), owner) << "older file tightened";
}

namespace {
mode_t s_mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}
}  // namespace

// The native store, in the data folder (the test main sets ZYR_DOCUMENTS_DIR) and in the
// platform's place under a home of its own: 0600 in 0700 folders after saves, for a new store
// and for one an older version left readable by others, under a umask that would give 0644.
TEST_F(AppSettingsTest, NativeStoreIsOwnerOnlyAfterEverySave)
{
    // Put back the umask, the documents folder and the store's place, also when a check fails.
    struct Restore {
        mode_t umaskBefore = ::umask(022);
        QByteArray documents = qgetenv("ZYR_DOCUMENTS_DIR");
        ~Restore()
        {
            qputenv("ZYR_DOCUMENTS_DIR", documents);
            Zyr::WalletDefines::placeNativeSettings();
            ::umask(umaskBefore);
        }
    } restore;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString platformPlace = home.filePath(QStringLiteral(".config"));
    struct Case {
        const char* name;
        bool inDataFolder;
        bool olderLooseFile;
    };
    for (const Case& c : {Case{"data folder, new", true, false}, Case{"data folder, older", true, true},
                          Case{"home, new", false, false}, Case{"home, older", false, true}}) {
        SCOPED_TRACE(c.name);
        if (c.inDataFolder) {
            Zyr::WalletDefines::placeNativeSettings();
        } else {
            qunsetenv("ZYR_DOCUMENTS_DIR");
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, platformPlace);
        }
        const QString expected = (c.inDataFolder ? Zyr::WalletDefines::WalletStorage::DATA_PATH +
                                                       QStringLiteral("/native-settings")
                                                 : platformPlace) +
                                 QStringLiteral("/Vorteline Network/Vorteline-Wallet.conf");
        const QString folder = QFileInfo(expected).absolutePath();
        QFile::remove(expected);
        QDir(folder).removeRecursively();
        if (c.olderLooseFile) {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
            QFile older(expected);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("[General]\nip_address_history=10.0.0.1\n");
            older.close();
            ASSERT_EQ(::chmod(QFile::encodeName(expected).constData(), 0644), 0);
        }
        EXPECT_EQ(ConfigDataManger::keepNativeStorePrivate(), expected);
        for (int save = 0; save < 2; ++save) {
            {
                QSettings native(QStringLiteral("Vorteline Network"), QStringLiteral("Vorteline-Wallet"));
                ASSERT_EQ(native.fileName(), expected);
                native.setValue(Zyr::SettingsKeys::NOTIFICATIONS_SOUND, save == 0);
            }
            EXPECT_EQ(s_mode(expected), mode_t(0600)) << "save " << save;
            EXPECT_EQ(s_mode(folder), mode_t(0700)) << "save " << save;
            if (c.inDataFolder) {
                EXPECT_EQ(s_mode(QFileInfo(folder).absolutePath()), mode_t(0700)) << "save " << save;
            }
        }
        QSettings reread(QStringLiteral("Vorteline Network"), QStringLiteral("Vorteline-Wallet"));
        EXPECT_FALSE(reread.value(Zyr::SettingsKeys::NOTIFICATIONS_SOUND).toBool());
        if (c.olderLooseFile) {
            EXPECT_EQ(reread.value(Zyr::SettingsKeys::IP_ADDRESS_HISTORY).toString(), "10.0.0.1");
        }
    }
}

TEST_F(AppSettingsTest, UnconvertibleValueReadsAsEmpty)
{
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\nnode_mode=abc\n");
    }
    ConfigDataManger config(file(), nullptr);
    EXPECT_EQ(config.settings->value("node_mode", 2).toInt(), 0);
}

TEST_F(AppSettingsTest, MigrationLogsKeyNamesButNeverValues)
{
    const QString secret = QStringLiteral("{\"privateKey\":\"5f1e2d3c4b5a69788796a5b4c3d2e1f0\"}");
    setNative("Vorteline-Wallet", "web3/wc_session", secret);
    MessageCapture capture;
    {
        ConfigDataManger config(file(), nullptr);
        config.migrateNativeToFile();
    }
    EXPECT_TRUE(capture.contains("web3/wc_session"));
    for (const QString& line : capture.lines())
        EXPECT_FALSE(line.contains("5f1e2d3c4b5a69788796a5b4c3d2e1f0")) << line.toStdString();
    ConfigDataManger config(file(), nullptr);
    EXPECT_EQ(config.settings->value("web3/wc_session").toString(), secret);
}

// --- damaged files ------------------------------------------------------------------------
// One bit flipped at every byte, and the file cut at every length: after the load and the
// next save, either every key the file held when found keeps its value (a file whose every
// key line reads is an edit, taken as it is), or the file as found is kept aside as
// "<name>.damaged-<UTC>" (never less written back silently). The dApp sessions live in
// the same file, so the sweep covers them too.
namespace {

QMap<QString, QString> allValues(const QString& path)
{
    QSettings s(path, QSettings::IniFormat);
    QMap<QString, QString> out;
    for (const QString& key : s.allKeys())
        out.insert(key, s.value(key).toStringList().join(QLatin1Char('\x1f')));
    return out;
}

}  // namespace

// A first start only reads before its first frame: the file its reads make stays empty and
// without a digest (no synced write), a later run takes it as it is, and the first save, also
// one that empties a file again, leaves the digest of what it wrote.
TEST_F(AppSettingsTest, ReadsOfANewFileWriteNoDigestAndSavesDo)
{
    ConfigDataManger::takeDamagedFiles();  // what earlier cases left
    {
        ConfigDataManger config(file("fresh.conf"), nullptr);
        EXPECT_EQ(config.settings->value(Zyr::SettingsKeys::NODE_MODE, 2).toInt(), 2);
    }
    EXPECT_TRUE(QFileInfo::exists(file("fresh.conf")));
    EXPECT_EQ(QFileInfo(file("fresh.conf")).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(file("fresh.digest")));
    ASSERT_TRUE(QFile::copy(file("fresh.conf"), file("later.conf")));  // the next run's first use
    { ConfigDataManger later(file("later.conf"), nullptr); }
    EXPECT_TRUE(ConfigDataManger::takeDamagedFiles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file("later.conf.before-upgrade")));

    {
        ConfigDataManger config(file("fresh.conf"), nullptr);
        config.settings->setValue(Zyr::SettingsKeys::NODE_MODE, 1);
    }
    const QByteArray written = readBytes(file("fresh.digest"));
    EXPECT_TRUE(written.startsWith("sha256 "));
    {
        ConfigDataManger config(file("fresh.conf"), nullptr);
        config.settings->clear();
    }
    EXPECT_EQ(QFileInfo(file("fresh.conf")).size(), 0);
    EXPECT_NE(readBytes(file("fresh.digest")), written) << "an emptied file keeps a digest of its emptiness";
}

// The settings started anew where the last run's file is gone tell of no damage: a file the
// user removed between runs (its digest left beside it), and a link that names nothing set
// aside at the first use — the settings made in its place are not judged by the digest of the
// file that stood there, and the kept link is the one copy told, also when a second use follows
// in the same second.
TEST_F(AppSettingsTest, SettingsMadeAnewWhereTheFileIsGoneTellOfNoDamage)
{
    {
        ConfigDataManger config(file("earlier.conf"), nullptr);
        config.settings->setValue(Zyr::SettingsKeys::NODE_MODE, 1);
        config.settings->setValue(Zyr::SettingsKeys::WALLET_NAME, QStringLiteral("Dunmoor savings"));
    }
    const QByteArray digest = readBytes(file("earlier.digest"));
    ASSERT_TRUE(digest.startsWith("sha256 "));
    struct Case {
        const char* name;
        bool link;  // a link that names nothing where the file was; else no file at all
    };
    for (const Case c : {Case{"removed", false}, Case{"dangling", true}}) {
        SCOPED_TRACE(c.name);
        (void)ConfigDataManger::takeDamagedFiles();
        const QString name = QString::fromLatin1(c.name);
        const QString path = m_dir.filePath(name + ".conf");
        writeBytes(m_dir.filePath(name + ".digest"), digest);  // the next run's first use
        if (c.link)
            ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("nowhere.conf")), path));
        for (int use = 0; use < 3; ++use) {
            ConfigDataManger config(path, nullptr);
            EXPECT_EQ(config.settings->value(Zyr::SettingsKeys::NODE_MODE, 2).toInt(), 2) << "use " << use;
        }
        const QStringList kept = QDir(m_dir.path()).entryList({name + ".conf.damaged-*"}, QDir::AllEntries | QDir::System);
        const QStringList told = ConfigDataManger::takeDamagedFiles();
        ASSERT_EQ(kept.size(), c.link ? 1 : 0) << kept.join(' ').toStdString();
        EXPECT_EQ(told.size(), kept.size()) << told.join(' ').toStdString();
        if (c.link) {
            EXPECT_TRUE(QFileInfo(m_dir.filePath(kept.first())).isSymLink()) << "the kept link was written over";
            EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("nowhere.conf"))));
        }
        {
            ConfigDataManger config(path, nullptr);
            config.settings->setValue(Zyr::SettingsKeys::NODE_MODE, 3);
        }
        {
            ConfigDataManger config(path, nullptr);
            EXPECT_EQ(config.settings->value(Zyr::SettingsKeys::NODE_MODE).toInt(), 3);
        }
        EXPECT_TRUE(ConfigDataManger::takeDamagedFiles().isEmpty());
    }
}

TEST_F(AppSettingsTest, DamagedFileIsKeptAsideNeverOverwrittenWithLess)
{
    using namespace Zyr::SettingsKeys;
    {
        ConfigDataManger config(file("valid.conf"), nullptr);
        config.settings->setValue(NODE_MODE, 1);
        config.settings->setValue(ADDRESS_BOOK, R"([{"name":"Ann","address":"mJUUJk6Yk2gB"}])");
        config.settings->setValue(WEB3_HTTP_SESSIONS, R"([{"clientId":"zw1:AAAA","site":"a.example"}])");
        config.settings->setValue(WEB3_SITES, "a.example,true;b.example,false");
    }
    const QByteArray valid = readBytes(file("valid.conf"));
    const QByteArray digest = readBytes(file("valid.digest"));
    ASSERT_TRUE(digest.startsWith("sha256 "));
    QMap<QString, QString> expected = allValues(file("valid.conf"));
    ASSERT_EQ(expected.size(), 5);
    EXPECT_EQ(expected.take(FILE_FORMAT), QString::number(ConfigDataManger::kFormat));

    std::vector<QByteArray> cases;
    for (qsizetype i = 0; i < valid.size(); ++i) {
        QByteArray flipped = valid;
        flipped[i] = static_cast<char>(flipped[i] ^ (1 << (i % 8)));
        cases.push_back(flipped);
    }
    for (qsizetype n = 0; n < valid.size(); ++n)
        cases.push_back(valid.left(n));

    int keptAside = 0, edits = 0;
    for (size_t c = 0; c < cases.size(); ++c) {
        const QString name = QStringLiteral("c%1").arg(c);
        const QString path = m_dir.filePath(name + ".conf");
        writeBytes(m_dir.filePath(name + ".as-found.ini"), cases[c]);
        QMap<QString, QString> found = allValues(m_dir.filePath(name + ".as-found.ini"));
        writeBytes(path, cases[c]);
        writeBytes(m_dir.filePath(name + ".digest"), digest);
        {
            ConfigDataManger config(path, nullptr);
            config.settings->setValue("touched", true);  // the next save
        }
        const QStringList kept = QDir(m_dir.path()).entryList({name + ".conf.damaged-*"}, QDir::Files);
        if (!kept.isEmpty()) {
            ++keptAside;
            EXPECT_EQ(readBytes(m_dir.filePath(kept.first())), cases[c]) << "case " << c;
            continue;
        }
        // Not kept aside: every key line read, so the file is taken as found (an edit), and
        // nothing it held is lost at the save.
        // Each save states this version's format; a file that said a newer one is kept as it
        // was found.
        QMap<QString, QString> now = allValues(path);
        now.remove("touched");
        EXPECT_EQ(now.take(FILE_FORMAT), QString::number(ConfigDataManger::kFormat)) << "case " << c;
        const int foundFormat = found.value(FILE_FORMAT).toInt();
        if (foundFormat > ConfigDataManger::kFormat)
            EXPECT_EQ(readBytes(path + QStringLiteral(".format-%1").arg(foundFormat)), cases[c]) << "case " << c;
        found.remove(FILE_FORMAT);
        EXPECT_EQ(now, found) << "case " << c << " lost data without keeping the file";
        edits += now != expected;
    }
    EXPECT_GT(keptAside, 0);
    EXPECT_GT(edits, 0);
    EXPECT_EQ(ConfigDataManger::takeDamagedFiles().size(), keptAside) << "each one reported once";
    EXPECT_TRUE(ConfigDataManger::takeDamagedFiles().isEmpty());
    // A flip that made the format a newer one: that file was kept as found, and told once.
    const QStringList newer = QDir(m_dir.path()).entryList({"c*.conf.format-*"}, QDir::Files);
    const QStringList told = ZyrStorageAlerts::instance()->takeKeptBeforeUpgrade();
    EXPECT_EQ(told.size(), newer.size());
    for (const QString& copy : newer)
        EXPECT_TRUE(told.contains(m_dir.filePath(copy))) << copy.toStdString();
}

// A changed byte that leaves every line readable still is damage when a value then reads with
// another number of fields than its kind has (two sites run together: the first site would take
// the second's fields, the second would be gone) or when the file holds bytes that are not
// UTF-8: the file as found is kept aside and told, never taken as an edit.
TEST_F(AppSettingsTest, ValuesOfAnotherShapeOrNotUtf8DoNotRead)
{
    using namespace Zyr::SettingsKeys;
    const QByteArray sites = "one.example,true,https://one.example;two.example,false,https://two.example;"
                             "three.example,true,https://three.example";
    {
        ConfigDataManger config(file("shape.conf"), nullptr);
        config.settings->setValue(WEB3_SITES, QString::fromLatin1(sites));
        config.settings->setValue(WALLET_NAME, "w1");
        config.settings->setValue(NODE_MODE, 1);
    }
    const QByteArray valid = readBytes(file("shape.conf"));
    const QByteArray digest = readBytes(file("shape.digest"));
    const qsizetype separator = valid.indexOf("https://one.example;") + qsizetype(strlen("https://one.example"));
    ASSERT_GT(separator, 20);
    ASSERT_TRUE(valid.contains("=w1\n"));
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"separator to 0xBB", QByteArray(valid).replace(separator, 1, "\xBB")},
        {"separator to a comma", QByteArray(valid).replace(separator, 1, ",")},
        {"a byte that is not UTF-8 in a text", QByteArray(valid).replace("=w1\n", "=w\xC3(\n")},
    };
    (void)ConfigDataManger::takeDamagedFiles();
    int n = 0;
    for (const Case& c : cases) {
        const QString path = m_dir.filePath(QStringLiteral("shape%1.conf").arg(++n));
        writeBytes(path, c.bytes);
        writeBytes(m_dir.filePath(QStringLiteral("shape%1.digest").arg(n)), digest);
        {
            ConfigDataManger config(path, nullptr);
            config.settings->setValue("touched", true);
        }
        const QStringList told = ConfigDataManger::takeDamagedFiles();
        ASSERT_EQ(told.size(), 1) << c.what << ": taken in silence";
        EXPECT_EQ(readBytes(told.first()), c.bytes) << c.what;
    }
}

// Starts that each meet a cut file keep the first copy and the few latest distinct ones, never a
// copy byte-equal to one kept; and the cut last line is never taken as a value: every value the
// next save writes is one the file held whole.
TEST_F(AppSettingsTest, DamagedCopiesAreBoundedAndACutLastLineIsNotTaken)
{
    using namespace Zyr::SettingsKeys;
    const QString path = file("cut.conf");
    {
        ConfigDataManger config(path, nullptr);
        config.settings->setValue(WEB3_SITES, "one.example,true;two.example,false;three.example,true,https://sitethreeqx.example");
        config.settings->setValue(WALLET_NAME, "w1");
        config.settings->setValue(NODE_MODE, 1);
        config.settings->setValue(ADDRESS_BOOK, R"([{"name":"Ann","address":"mJUUJk6Yk2gB"}])");
    }
    const QByteArray valid = readBytes(path);
    const QByteArray digest = readBytes(file("cut.digest"));
    const QMap<QString, QString> whole = allValues(path);
    (void)ConfigDataManger::takeDamagedFiles();
    std::mt19937 random(7);
    QString first;
    for (int start = 0; start < 40; ++start) {
        // Twelve cut lengths, each met several times; no cut ends at a line break.
        qsizetype cut = valid.size() - 2 - qsizetype(random() % 12) * 7;
        while (valid.at(cut - 1) == '\n')
            --cut;
        writeBytes(path, valid.left(cut));
        writeBytes(file("cut.digest"), digest);
        { ConfigDataManger config(path, nullptr); (void)config.settings->allKeys(); }
        EXPECT_EQ(ConfigDataManger::takeDamagedFiles().size(), 1) << "start " << start << ": told";
        const QStringList copies = QDir(m_dir.path()).entryList({"cut.conf.damaged-*"}, QDir::Files, QDir::Name);
        ASSERT_FALSE(copies.isEmpty());
        if (first.isEmpty())
            first = copies.first();
        EXPECT_EQ(copies.first(), first) << "the first copy is kept";
        EXPECT_LE(copies.size(), 5) << "start " << start;
        QSet<QByteArray> distinct;
        for (const QString& name : copies)
            distinct.insert(readBytes(m_dir.filePath(name)));
        EXPECT_EQ(distinct.size(), copies.size()) << "a copy byte-equal to another was kept";
        const QMap<QString, QString> now = allValues(path);
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            EXPECT_EQ(it.value(), whole.value(it.key())) << "start " << start << ": " << qPrintable(it.key())
                                                         << " taken cut";
    }
}

// A file from before the digest (or written by another tool) is taken when every key line
// reads, and kept aside when the reader would drop one; either way it has a digest after.
TEST_F(AppSettingsTest, FileWithoutDigestMustReadEveryKeyLine)
{
    writeBytes(file("old.conf"), "[General]\nnode_mode=1\nwalletName=w1\n");
    writeBytes(file("bad.conf"), "[General]\nnode_mode=1\nthis line is no key\nwalletName=w1\n");
    for (const char* name : {"old.conf", "bad.conf"}) {
        ConfigDataManger config(file(name), nullptr);
        config.settings->setValue("touched", true);
    }
    const QStringList kept = ConfigDataManger::takeDamagedFiles();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept.first().startsWith(file("bad.conf.damaged-")));
    EXPECT_TRUE(readBytes(kept.first()).contains("this line is no key"));
    EXPECT_EQ(allValues(file("old.conf")).value("walletName"), "w1");
    EXPECT_TRUE(readBytes(file("old.digest")).startsWith("sha256 "));
}

// A file of an earlier version carries no digest, so damage that still reads as key lines
// cannot be told: before anything writes to it, the file is kept once as found
// ("<name>.before-upgrade"), damaged or not, and a later run does not replace that copy.
TEST_F(AppSettingsTest, FileOfAnEarlierVersionIsKeptOnceBeforeTheFirstSave)
{
    const QByteArray old = "[General]\nnode_mode=1\nwalletName=w1\naddress_book=\"[{\\\"name\\\":\\\"Ann\\\"}]\"\n"
                           "[web3]\nhttp_sessions=\"[{\\\"id\\\":\\\"s1\\\"}]\"\n";
    std::vector<QByteArray> cases{old};
    for (qsizetype i = 0; i < old.size(); i += 3) {
        QByteArray flipped = old;
        flipped[i] = static_cast<char>(flipped[i] ^ (1 << (i % 8)));
        cases.push_back(flipped);
    }
    cases.push_back(old.left(old.size() / 2));
    for (size_t c = 0; c < cases.size(); ++c) {
        const QString path = m_dir.filePath(QStringLiteral("u%1.conf").arg(c));
        writeBytes(path, cases[c]);
        {
            ConfigDataManger config(path, nullptr);
            config.settings->setValue("touched", true);  // the next save
        }
        EXPECT_EQ(readBytes(path + ".before-upgrade"), cases[c]) << "case " << c;
        EXPECT_EQ(QFile(path + ".before-upgrade").permissions().toInt() & 0x0077, 0) << "case " << c;
    }
    (void)ConfigDataManger::takeDamagedFiles();
    // Only the cut file lost a key at its first save (its cut last line is not taken as a value),
    // and the user is told of its kept copy.
    const QString cut = m_dir.filePath(QStringLiteral("u%1.conf.before-upgrade").arg(cases.size() - 1));
    EXPECT_EQ(ZyrStorageAlerts::instance()->takeKeptBeforeUpgrade(), QStringList{cut}) << "nothing else was dropped";
    // The copy is made once: the file has its digest now, and the copy stays as it was.
    const QString first = m_dir.filePath(QStringLiteral("u0.conf"));
    ASSERT_TRUE(QFile::remove(m_dir.filePath(QStringLiteral("u0.digest"))));
    writeBytes(first, "[General]\nnode_mode=2\n");
    // A new path name for the same file, as a later run would see it.
    {
        ConfigDataManger config(m_dir.path() + "/./u0.conf", nullptr);
        config.settings->setValue("touched", false);
    }
    EXPECT_EQ(readBytes(first + ".before-upgrade"), old);
}

// The first save after an upgrade that drops keys of the earlier file: the user is told once
// of the kept copy, by its name; a first save that drops nothing tells nothing.
TEST_F(AppSettingsTest, FirstSaveThatDropsWhatAnEarlierVersionHeldTellsOfTheCopy)
{
    (void)ZyrStorageAlerts::instance()->takeKeptBeforeUpgrade();
    writeBytes(file("drops.conf"), "[General]\nnode_mode=1\nold_switch=true\n");
    writeBytes(file("keeps.conf"), "[General]\nnode_mode=1\nold_switch=true\n");
    {
        ConfigDataManger config(file("drops.conf"), nullptr);
        config.settings->remove("old_switch");
    }
    {
        ConfigDataManger config(file("keeps.conf"), nullptr);
        config.settings->setValue("node_mode", 2);
    }
    EXPECT_EQ(ZyrStorageAlerts::instance()->takeKeptBeforeUpgrade(), QStringList{file("drops.conf") + ".before-upgrade"});
    {
        ConfigDataManger config(file("drops.conf"), nullptr);
        config.settings->remove("node_mode");  // a later save: not the upgrade's any more
    }
    EXPECT_TRUE(ZyrStorageAlerts::instance()->takeKeptBeforeUpgrade().isEmpty());
    EXPECT_EQ(readBytes(file("drops.conf") + ".before-upgrade"), "[General]\nnode_mode=1\nold_switch=true\n");
}

// Saves killed at random moments (between the file's rename and its digest's among them):
// the next start never reports the settings as damaged, and the toolkit's lock files left
// by the killed saves are gone after it.
TEST_F(AppSettingsTest, KilledSavesGiveNoFalseDamageNotice)
{
    std::mt19937 random(142);
    int lockFilesLeft = 0, marksLeft = 0;
    for (int round = 0; round < 200; ++round) {
        const QString path = m_dir.filePath(QStringLiteral("k%1.conf").arg(round));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                ConfigDataManger config(path, nullptr);
                config.settings->setValue("n", i);
                config.settings->setValue(Zyr::SettingsKeys::ADDRESS_BOOK, QString(200 + i % 50, QLatin1Char('a')));
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        lockFilesLeft += QFile::exists(path + ".lock");
        if (QFile::exists(path + ".lock")) {
            EXPECT_EQ(QFile(path + ".lock").permissions() & 0x0077, 0) << "round " << round << ": a lock others can read";
        }
        marksLeft += QFile::exists(path + ".in-save");
        {
            ConfigDataManger config(path, nullptr);
            EXPECT_FALSE(QFile::exists(path + ".lock")) << "round " << round;
            config.settings->value("n");
        }
        EXPECT_EQ(ConfigDataManger::takeDamagedFiles(), QStringList()) << "round " << round;
        EXPECT_TRUE(QDir(m_dir.path()).entryList({QStringLiteral("k%1.conf.damaged-*").arg(round)}).isEmpty());
    }
    // What the kills left behind, for the log of a run.
    std::printf("lock files left by kills: %d, saves cut between the file and its digest or before: %d\n",
                lockFilesLeft, marksLeft);
}

// The temporaries a killed save leaves (".<name>.zyrtmp.XXXXXX") go at the next use; names a
// person may give a file ("<name>.backup", six letters like a toolkit temporary) stay.
TEST_F(AppSettingsTest, SaveLeftoversAreSweptWhenTheFileIsNextUsed)
{
    writeBytes(file("left.conf"), "[General]\nnode_mode=1\n");
    writeBytes(file(".left.conf.zyrtmp.Ab12Cd"), "[General]\nnode_mode=1\n");
    for (const char* mine : {"left.conf.keep-me", "left.conf.backup", "left.conf.Ab12Cd"})
        writeBytes(file(mine), "not ours");
    {
        ConfigDataManger config(file("left.conf"), nullptr);
        EXPECT_EQ(config.settings->value("node_mode").toInt(), 1);
    }
    EXPECT_FALSE(QFile::exists(file(".left.conf.zyrtmp.Ab12Cd")));
    for (const char* mine : {"left.conf.keep-me", "left.conf.backup", "left.conf.Ab12Cd"})
        EXPECT_EQ(readBytes(file(mine)), "not ours") << mine;
}

namespace {

// The items the stores take from a settings file, counted as their readers count them: dApp
// sites ("site,enabled" parts joined by ';'), session records with their client id, session
// tokens, contacts.
struct StoredItems {
    int sites = 0, sessions = 0, tokens = 0, contacts = 0;
    bool operator==(const StoredItems&) const = default;
    bool coversAll(const StoredItems& o) const
    {
        return sites >= o.sites && sessions >= o.sessions && tokens >= o.tokens && contacts >= o.contacts;
    }
};

StoredItems storedItems(const QString& path)
{
    using namespace Zyr::SettingsKeys;
    QSettings s(path, QSettings::IniFormat);
    const Web3::ZyrWeb3SecretBox box;
    auto opens = [&](const QJsonValue& v, QString* token) {
        return v.isString() && box.unprotect(v.toString(), Web3::HttpProtocol::kTokenPurpose, token);
    };
    StoredItems n;
    for (const QString& part : s.value(WEB3_SITES).toString().split(';', Qt::SkipEmptyParts))
        n.sites += part.split(',').size() >= 2;
    QSet<QString> tokens;
    for (const QJsonValue& v : QJsonDocument::fromJson(s.value(WEB3_HTTP_TOKENS).toByteArray()).array()) {
        QString token;
        if (opens(v, &token)) {
            tokens.insert(token);
            ++n.tokens;
        }
    }
    // A session stays when its client id opens to a token of the list, as the reader has it.
    for (const QJsonValue& v : QJsonDocument::fromJson(s.value(WEB3_HTTP_SESSIONS).toByteArray()).array()) {
        QString token;
        n.sessions += opens(v.toObject().value("clientId"), &token) && tokens.contains(token);
    }
    for (const QJsonValue& v : QJsonDocument::fromJson(s.value(ADDRESS_BOOK).toByteArray()).array())
        n.contacts += v.isObject();
    return n;
}

}  // namespace

// A single flipped bit in every byte of a settings file holding dApp sites, sessions and
// contacts (so at every line: section heads, key names, quotes, separators, values): after the
// next start and save, either every item is still there, or the file as found was kept beside
// it and the notice names that copy. A flip that still reads whole is taken as a hand edit,
// kept once as found, with no damage notice.
TEST_F(AppSettingsTest, EveryFlippedBitKeepsEachItemOrTheFileAsFoundAndTellsOfIt)
{
    using namespace Zyr::SettingsKeys;
    (void)ConfigDataManger::takeDamagedFiles();
    Web3::HttpProtocol::registerStoredValueChecks();  // as the shell does before the first use
    const Web3::ZyrWeb3SecretBox box;
    ASSERT_TRUE(box.isReady());
    auto sealed = [&](char fill) {
        return box.protect("0x" + QString(64, QLatin1Char(fill)), Web3::HttpProtocol::kTokenPurpose);
    };
    {
        ConfigDataManger config(file("items.conf"), nullptr);
        config.settings->setValue(NODE_MODE, 1);
        config.settings->setValue(WALLET_NAME, "w1");
        config.settings->setValue(WEB3_SITES, "a.example,true;b.example,false;c.example,true,https://c.example");
        QJsonArray sessions, tokens, contacts;
        for (char c : {'a', 'b', 'c'}) {  // client ids are tokens, sealed
            sessions.append(QJsonObject{{"clientId", sealed(c)}, {"site", QString("%1.example").arg(c)}, {"expiry", 1900000000}});
            tokens.append(sealed(c));
        }
        for (const char* name : {"Ann", "Bob", "Cid", "Dee"})
            contacts.append(QJsonObject{{"id", QString("id-%1").arg(name)}, {"name", name}, {"address", "mJUUJk6Yk2gB"},
                                        {"network", "Dunmoor"}});
        config.settings->setValue(WEB3_HTTP_SESSIONS, QJsonDocument(sessions).toJson(QJsonDocument::Compact));
        config.settings->setValue(WEB3_HTTP_TOKENS, QJsonDocument(tokens).toJson(QJsonDocument::Compact));
        config.settings->setValue(ADDRESS_BOOK, QJsonDocument(contacts).toJson(QJsonDocument::Compact));
        config.settings->setValue(WEB3_WC_SESSION, QJsonDocument(QJsonObject{{"topic", "t1"},
                                                                             {"privateKey", box.protect("0a1b", Web3::WcSession::kKeyPurpose)}})
                                                       .toJson(QJsonDocument::Compact));
    }
    const QByteArray valid = readBytes(file("items.conf"));
    const QByteArray digest = readBytes(file("items.digest"));
    const StoredItems all = storedItems(file("items.conf"));
    ASSERT_EQ(all, (StoredItems{3, 3, 3, 4}));
    ASSERT_GE(valid.count('\n'), 8);

    // Each case in a folder of its own, as a settings file has one: the start looks through its
    // file's folder, and thousands of cases side by side made the sweep quadratic.
    const auto caseFile = [&](const QString& name, const char* suffix) {
        QDir(m_dir.path()).mkpath(name);
        return m_dir.filePath(name + QLatin1Char('/') + name + QLatin1String(suffix));
    };
    int keptAndTold = 0, takenAsEdits = 0, itemsGoneButKept = 0;
    for (qsizetype i = 0; i < valid.size(); ++i) {
        QByteArray flipped = valid;
        flipped[i] = static_cast<char>(flipped[i] ^ (1 << (i % 8)));
        const QString name = QStringLiteral("f%1").arg(i);
        const QString path = caseFile(name, ".conf");
        writeBytes(path, flipped);
        writeBytes(caseFile(name, ".digest"), digest);
        {
            ConfigDataManger config(path, nullptr);
            config.settings->setValue("touched", true);  // the next save
        }
        const QStringList told = ConfigDataManger::takeDamagedFiles();
        const StoredItems now = storedItems(path);
        SCOPED_TRACE(testing::Message() << "byte " << i << " ('" << valid.at(i) << "') bit " << (i % 8));
        if (!told.isEmpty()) {
            ++keptAndTold;
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told.first().startsWith(path + ".damaged-"));
            EXPECT_EQ(readBytes(told.first()), flipped) << "the notice names the file as found";
            itemsGoneButKept += !now.coversAll(all);
            continue;
        }
        EXPECT_TRUE(now.coversAll(all)) << "items dropped without a kept copy: " << now.sites << " sites, " << now.sessions
                                        << " sessions, " << now.tokens << " tokens, " << now.contacts << " contacts";
        EXPECT_EQ(readBytes(path + ".as-found"), flipped) << "a file changed outside is kept once as found";
        ++takenAsEdits;
    }
    EXPECT_GT(keptAndTold, 0);
    EXPECT_GT(itemsGoneButKept, 0);
    EXPECT_GT(takenAsEdits, 0);

    // A file cut short at any byte (a torn copy, a full disk of another program): every item is
    // there, or the file as found is kept and told. The start of a value, with its line cut
    // off, must not pass for the whole value.
    for (qsizetype cut = 1; cut < valid.size(); ++cut) {
        if (valid.at(cut - 1) == '\n')
            continue;  // whole lines left: what they hold reads or is refused as above
        const QString name = QStringLiteral("c%1").arg(cut);
        const QString path = caseFile(name, ".conf");
        writeBytes(path, valid.left(cut));
        writeBytes(caseFile(name, ".digest"), digest);
        {
            ConfigDataManger config(path, nullptr);
            config.settings->setValue("touched", true);
        }
        const QStringList told = ConfigDataManger::takeDamagedFiles();
        SCOPED_TRACE(testing::Message() << "cut at byte " << cut);
        ASSERT_EQ(told.size(), 1) << "a cut file was taken as a hand edit";
        EXPECT_EQ(readBytes(told.first()), valid.left(cut)) << "the notice names the file as found";
    }
}

// A hand edit that reads whole is taken as it is, with no damage notice, and the file as the
// user left it is kept once before the first save replaces it; a file the wallet wrote itself
// leaves no such copy.
TEST_F(AppSettingsTest, AHandEditIsTakenAndKeptAsFoundBeforeTheFirstSave)
{
    (void)ConfigDataManger::takeDamagedFiles();
    {
        ConfigDataManger config(file("edit.conf"), nullptr);
        config.settings->setValue(Zyr::SettingsKeys::NODE_MODE, 1);
        config.settings->setValue(Zyr::SettingsKeys::CURRENT_LANGUAGE, "en");
    }
    { ConfigDataManger again(file("edit.conf"), nullptr); again.settings->setValue("n", 1); }
    EXPECT_FALSE(QFile::exists(file("edit.conf.as-found")));
    QByteArray edited = readBytes(file("edit.conf"));
    edited.replace("currentLanguageName=en", "currentLanguageName=nl\n; picked by hand");
    writeBytes(file("edit.conf"), edited);
    {
        ConfigDataManger config(file("edit.conf"), nullptr);
        EXPECT_EQ(config.settings->value(Zyr::SettingsKeys::CURRENT_LANGUAGE).toString(), "nl");
        config.settings->setValue("n", 2);
    }
    EXPECT_TRUE(ConfigDataManger::takeDamagedFiles().isEmpty());
    EXPECT_EQ(readBytes(file("edit.conf.as-found")), edited);
    EXPECT_FALSE(readBytes(file("edit.conf")).contains("picked by hand")) << "the save replaced the edited file";
}
