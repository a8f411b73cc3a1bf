// The site list: its stored form, name cleaning, blocking by name or host, model signals.
#include "app/core/config_data_manager.h"
#include "app/web3/zyr_web3_site_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <sys/stat.h>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

void storeSites(const QString& value)
{
    ConfigDataManger config;
    if (value.isNull())
        config.settings->remove(Zyr::SettingsKeys::WEB3_SITES);
    else
        config.settings->setValue(Zyr::SettingsKeys::WEB3_SITES, value);
}

QVariant storedSites()
{
    ConfigDataManger config;
    return config.settings->value(Zyr::SettingsKeys::WEB3_SITES);
}

QStringList sitesOf(const Web3::Web3SiteManager& m)
{
    QStringList out;
    for (const auto& e : m.entries())
        out << e.site + (e.enabled ? "=on" : "=off");
    return out;
}

class Web3SiteManagerTest : public ::testing::Test {
protected:
    void SetUp() override { storeSites(QString()); }
    void TearDown() override { storeSites(QString()); }
};

TEST_F(Web3SiteManagerTest, LoadsTheStoredFormLeniently)
{
    storeSites(" Halvern Market , true;Dunmoor Swap,FALSE;;no-comma;Zorb Pad,  ;Odd,yes,extra");
    Web3::Web3SiteManager m;
    EXPECT_EQ(sitesOf(m),
              QStringList({"Halvern Market=on", "Dunmoor Swap=off", "Zorb Pad=off", "Odd=on"}));
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.data(m.index(1), Web3::Web3SiteManager::SiteRole).toString(), "Dunmoor Swap");
    EXPECT_FALSE(m.data(m.index(1), Web3::Web3SiteManager::EnabledRole).toBool());
    EXPECT_FALSE(m.data(m.index(9), Web3::Web3SiteManager::SiteRole).isValid());
}

TEST_F(Web3SiteManagerTest, RegisterCleansNamesAndSkipsKnownOrEmptySites)
{
    Web3::Web3SiteManager m;
    QSignalSpy counted(&m, &Web3::Web3SiteManager::countChanged);
    m.registerSite("Halvern%20Market", "http://halvern.example");
    m.registerSite("halvern+MARKET", "http://other.example");  // same name, another origin: another site
    m.registerSite("New Name", "http://halvern.example");      // a new name of a known origin: that site
    m.registerSite("undefined", "https://zorb.example/app");
    m.registerSite("Pad", "https://zorb.example/app");          // equals a stored URL
    m.registerSite("null", "undefined");
    m.registerSite("", "");
    m.registerSite("Odd,Name;x", "");
    EXPECT_EQ(sitesOf(m), QStringList({"Halvern Market=on", "halvern MARKET=on", "https://zorb.example/app=on",
                                       "Odd Name x=on"}));
    EXPECT_EQ(counted.size(), 4);
    EXPECT_EQ(storedSites().toString(),
              "Halvern Market,true,http://halvern.example;halvern MARKET,true,http://other.example;"
              "https://zorb.example/app,true,https://zorb.example;Odd Name x,true");
    // The two origins of one name are marked as sharing it; the others are not.
    QList<bool> shares;
    for (int row = 0; row < m.count(); ++row)
        shares << m.data(m.index(row), Web3::Web3SiteManager::SharesNameRole).toBool();
    EXPECT_EQ(shares, QList<bool>({true, true, false, false}));
    EXPECT_EQ(m.data(m.index(1), Web3::Web3SiteManager::OriginRole).toString(), "http://other.example");
    EXPECT_EQ(m.findSite("HALVERN+market"), 0);
    EXPECT_EQ(m.findSite("null"), -1);
}

TEST_F(Web3SiteManagerTest, ABlockedSiteBlocksItsOriginUnderAnyName)
{
    storeSites("Halvern,false;Zorb Pad,true,https://zorb.example");
    {
        Web3::Web3SiteManager m;
        m.registerSite("Dunmoor Swap", "http://dunmoor.example:3000");
        m.registerSite("Halvern", "https://halvern.example");  // an older entry learns its origin
        m.registerSite("Zorb Pad", "https://elsewhere.example");  // another origin: another site
        m.setSiteEnabled(m.findSite("Dunmoor Swap"), false);
        EXPECT_EQ(storedSites().toString(), "Halvern,false,https://halvern.example;Zorb Pad,true,https://zorb.example;"
                                            "Dunmoor Swap,false,http://dunmoor.example:3000;"
                                            "Zorb Pad,true,https://elsewhere.example");
    }
    Web3::Web3SiteManager m;
    // The host under every spelling: any scheme and port, with or without the final dot.
    for (const char* origin : {"http://dunmoor.example:3000", "HTTP://Dunmoor.Example:3000", "http://dunmoor.example",
                               "https://dunmoor.example:3000", "http://dunmoor.example.:8080", "https://halvern.example",
                               "https://halvern.example:443", "http://HALVERN.example."})
        EXPECT_TRUE(m.isOriginBlocked(origin)) << origin;
    // A subdomain is a host of its own.
    for (const char* origin : {"http://www.dunmoor.example", "https://dunmoor.example.org", "https://zorb.example",
                               "127.0.0.1", "null", ""})
        EXPECT_FALSE(m.isOriginBlocked(origin)) << origin;
    EXPECT_EQ(Web3::Web3SiteManager::originOf("http://xn--dnmoor-3ya.example:80/app"), "http://xn--dnmoor-3ya.example");
    EXPECT_EQ(Web3::Web3SiteManager::originOf(QString::fromUtf8("http://d\xc3\xbcnmoor.example")),
              "http://xn--dnmoor-3ya.example");
}

// A site served from an IPv6 literal is its origin too: blocked, it stays blocked in a later
// run under another name and on another port, and its row shows the origin as pages send it.
TEST_F(Web3SiteManagerTest, AnIpv6LiteralSiteIsBlockedByItsOrigin)
{
    {
        Web3::Web3SiteManager m;
        m.registerSite("Six Swap", "http://[2001:DB8::1]:8080/app");
        m.setSiteEnabled(m.findSite("Six Swap"), false);
    }
    Web3::Web3SiteManager m;
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.data(m.index(0), Web3::Web3SiteManager::OriginRole).toString(), "http://[2001:db8::1]:8080");
    for (const char* origin : {"http://[2001:db8::1]:8080", "https://[2001:0db8:0:0:0:0:0:1]", "http://[2001:db8::1]"})
        EXPECT_TRUE(m.isPeerBlocked("Another Name", origin)) << origin;
    EXPECT_FALSE(m.isPeerBlocked("Another Name", "http://[2001:db8::2]:8080"));
    EXPECT_EQ(Web3::Web3SiteManager::originOf("https://[::1]:443"), "https://[::1]");
}

// A block an older version stored by name alone cannot learn its origin (a blocked site
// gets no session to register): it keeps blocking the name from any origin, and the list
// shows it as an older entry until it learns one.
TEST_F(Web3SiteManagerTest, ANameOnlyBlockOfAnOlderVersionHoldsAndShowsAsOlder)
{
    storeSites("Halvern,false;Zorb Pad,false,https://zorb.example");
    Web3::Web3SiteManager m;
    EXPECT_EQ(m.roleNames().value(Web3::Web3SiteManager::OlderEntryRole), "olderEntry");
    EXPECT_TRUE(m.data(m.index(0), Web3::Web3SiteManager::OlderEntryRole).toBool());
    EXPECT_FALSE(m.data(m.index(1), Web3::Web3SiteManager::OlderEntryRole).toBool());
    EXPECT_TRUE(m.isSiteBlocked("Halvern"));
    EXPECT_TRUE(m.isSiteBlocked("HALVERN"));
    EXPECT_FALSE(m.isOriginBlocked("https://halvern.example"));
    m.registerSite("Halvern", "https://halvern.example");
    EXPECT_FALSE(m.data(m.index(0), Web3::Web3SiteManager::OlderEntryRole).toBool());
    EXPECT_TRUE(m.isOriginBlocked("https://halvern.example"));
}

TEST_F(Web3SiteManagerTest, BlockedEntryMatchesItsNameOrHostInAnyCaseButNotPieces)
{
    storeSites("Halvern,false;https://zorb.example,false;Dunmoor,true");
    Web3::Web3SiteManager m;
    struct Case {
        const char* text;
        bool blocked;
    } cases[] = {
        {"halvern", true},
        {"HALVERN", true},
        {"http://Halvern/x", true},          // the host equals a blocked name
        {"https://zorb.example/app", true},  // same host as a blocked URL
        {"https://ZORB.example", true},
        {"Halvern Market", false},  // a longer text holding the word is another site
        {"alver", false},           // a piece of the word is not the site
        {"https://evil.example/?q=halvern", false},
        {"Dunmoor", false},  // allowed
        {"", false},
        {"undefined", false},
        {"null", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.isSiteBlocked(c.text), c.blocked) << c.text;
    m.setSiteEnabled(0, true);
    EXPECT_FALSE(m.isSiteBlocked("HALVERN"));
}

TEST_F(Web3SiteManagerTest, SetDataSignalsInOrderAndOnlyOnChange)
{
    storeSites("Halvern,true");
    Web3::Web3SiteManager m;
    QStringList order;
    QObject::connect(&m, &QAbstractItemModel::dataChanged, [&](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
        order << QStringLiteral("dataChanged:%1").arg(roles.value(0));
    });
    QObject::connect(&m, &Web3::Web3SiteManager::siteBlockedChanged,
            [&](const QString& site, bool blocked) { order << site + (blocked ? ":blocked" : ":allowed"); });
    EXPECT_FALSE(m.setData(m.index(0), false, Web3::Web3SiteManager::SiteRole));
    EXPECT_TRUE(m.setData(m.index(0), true, Web3::Web3SiteManager::EnabledRole));  // already so
    EXPECT_TRUE(order.isEmpty());
    m.setSiteEnabled(0, false);
    EXPECT_EQ(storedSites().toString(), "Halvern,false");
    m.setSiteEnabled(0, true);
    m.setSiteEnabled(5, false);
    EXPECT_EQ(order, QStringList({"dataChanged:258", "Halvern:blocked", "dataChanged:258", "Halvern:allowed"}));
}

TEST_F(Web3SiteManagerTest, RemovingTheLastSiteStoresEmptyTextAndNextStartLoadsNothing)
{
    storeSites("Halvern,true");
    {
        Web3::Web3SiteManager m;
        m.removeSite(3);
        EXPECT_EQ(m.count(), 1);
        m.removeSite(0);
        EXPECT_EQ(m.count(), 0);
        EXPECT_EQ(storedSites().toString(), "");
    }
    Web3::Web3SiteManager again;
    EXPECT_EQ(again.count(), 0);
}

// A save replaces "config.conf" whole: written under another name and renamed over it, so
// the file on disk is a new one and a crash mid-write leaves the old list intact.
TEST_F(Web3SiteManagerTest, SavingReplacesTheSettingsFileByRename)
{
    storeSites("Halvern,true");
    const QString file = ConfigDataManger().settings->fileName();
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
    Web3::Web3SiteManager m;
    m.setSiteEnabled(0, false);
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(storedSites().toString(), "Halvern,false");
    const QStringList leftovers = QDir(QFileInfo(file).path()).entryList({"config.conf?*"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(' ').toStdString();
}

}  // namespace
