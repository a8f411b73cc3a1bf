// The settings file "config.conf": defaults, persistence, ini layout, native-store migration.
#include "app/core/config_data_manager.h"
#include "app/core/zyr_paths.h"

#include "app_test_util.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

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

TEST_F(AppSettingsTest, DefaultObjectUsesConfigFileInDataFolder)
{
    ConfigDataManger config;
    EXPECT_EQ(config.settings->fileName(), Zyr::WalletDefines::WalletStorage::DATA_PATH + "/config.conf");
    EXPECT_EQ(config.settings->format(), QSettings::IniFormat);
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
