// The wallet records' cached form: round trip, identical bytes for equal records, activation
// never cached, lenient reading of hand-written files.
#include "app/ui/wallet/zyr_wallet_cache.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>
#include <QFile>

namespace {

CommonWallet::WalletInfo sampleWallet(const QString& name, const QString& status)
{
    CommonWallet::WalletTokensInfo t{true, "ZORB", "1.5", "1500000000000000000", "ZORB", "Dunmoor", "", ""};
    CommonWallet::WalletNetworkInfo n;
    n.network = "Dunmoor";
    n.address = "addrDunmoor1";
    n.isLoad = true;
    n.tokens = {t};
    CommonWallet::WalletInfo w;
    w.walletName = name;
    w.status = status;
    w.path = "/wallets";
    w.publicKeyHash = "0xABCD";
    w.walletSign = "sig_dil";
    w.isSignDeprecated = true;
    w.isNodeWallet = false;
    w.isMigrate = true;
    w.isLoad = true;
    w.networks.insert("Dunmoor", n);
    return w;
}

bool sameWallet(const CommonWallet::WalletInfo& a, const CommonWallet::WalletInfo& b)
{
    if (a.walletName != b.walletName || a.status != b.status || a.path != b.path || a.publicKeyHash != b.publicKeyHash ||
        a.walletSign != b.walletSign || a.isSignDeprecated != b.isSignDeprecated || a.isNodeWallet != b.isNodeWallet ||
        a.isMigrate != b.isMigrate || a.isLoad != b.isLoad || a.networks.keys() != b.networks.keys())
        return false;
    for (const QString& k : a.networks.keys()) {
        const auto &x = a.networks[k], &y = b.networks[k];
        if (x.network != y.network || x.address != y.address || x.isLoad != y.isLoad || x.tokens.size() != y.tokens.size())
            return false;
        for (int i = 0; i < x.tokens.size(); ++i) {
            const auto &p = x.tokens[i], &q = y.tokens[i];
            if (p.isLoad != q.isLoad || p.tokenName != q.tokenName || p.value != q.value || p.mivanto != q.mivanto ||
                p.ticker != q.ticker || p.network != q.network || p.availableMivanto != q.availableMivanto ||
                p.availableCoins != q.availableCoins)
                return false;
        }
    }
    return true;
}

}  // namespace

TEST(WalletCacheForm, RecordsGoToJsonAndBackUnchanged)
{
    ZyrWalletCache::Records records{{"main", sampleWallet("main", "non-Active")}, {"plain", sampleWallet("plain", "")}};
    records["plain"].networks.clear();
    records["plain"].isLoad = false;
    const QByteArray text = ZyrWalletCache::documentText(records);
    const ZyrWalletCache::Records back = ZyrWalletCache::recordsFromDocument(QJsonDocument::fromJson(text));
    ASSERT_EQ(back.keys(), records.keys());
    for (const QString& k : records.keys())
        EXPECT_TRUE(sameWallet(back[k], records[k])) << k.toStdString();
    EXPECT_EQ(back["main"].networks["Dunmoor"].lastUpdateMs, 0) << "restored entries count as never refreshed";
    EXPECT_EQ(ZyrWalletCache::documentText(back), text) << "equal records give identical bytes";
    EXPECT_FALSE(text.contains("isLoad")) << "flags of the live state are not written";
}

TEST(WalletCacheForm, ActiveIsCachedAndRestoredAsNonActive)
{
    const QJsonObject o = ZyrWalletCache::walletInfoToJson(sampleWallet("main", "Active"));
    EXPECT_EQ(o.value("status").toString(), "non-Active");
    QJsonObject hand{{"walletName", "main"}, {"status", "Active"}};
    EXPECT_EQ(ZyrWalletCache::walletInfoFromJson(hand).status, "non-Active");
    hand["status"] = "Invalid";
    EXPECT_EQ(ZyrWalletCache::walletInfoFromJson(hand).status, "Invalid");
}

TEST(WalletCacheForm, HandWrittenDocumentsReadLeniently)
{
    const QByteArray text = R"({"version": 7, "wallets": {
        "x": {"walletName": "main", "isNodeWallet": "yes",
              "networks": {"Dunmoor": {"network": "Dunmoor", "address": "a1", "tokens": [5, {"tokenName": 3}]}}},
        "y": {"walletName": ""},
        "z": {"status": "Active"},
        "w": {"walletName": "bare", "networks": []}}})";
    const ZyrWalletCache::Records r = ZyrWalletCache::recordsFromDocument(QJsonDocument::fromJson(text));
    ASSERT_EQ(r.keys(), (QStringList{"bare", "main"})) << "named by walletName; unnamed wallets dropped";
    const CommonWallet::WalletInfo& main = r["main"];
    EXPECT_FALSE(main.isNodeWallet) << "a non-boolean flag reads as false";
    EXPECT_TRUE(main.isLoad);
    const CommonWallet::WalletNetworkInfo& n = main.networks["Dunmoor"];
    EXPECT_TRUE(n.isLoad);
    ASSERT_EQ(n.tokens.size(), 2);
    for (const auto& t : n.tokens) {
        EXPECT_TRUE(t.isLoad);
        EXPECT_TRUE(t.tokenName.isEmpty() && t.value.isEmpty() && t.mivanto.isEmpty() && t.ticker.isEmpty());
    }
    EXPECT_FALSE(r["bare"].isLoad);
    EXPECT_TRUE(r["bare"].networks.isEmpty());

    EXPECT_TRUE(ZyrWalletCache::recordsFromDocument(QJsonDocument::fromJson(R"({"wallets": []})")).isEmpty());
    EXPECT_EQ(ZyrWalletCache::buildDocument({}).object().value("version").toInt(), 1);
}

TEST(WalletCacheForm, NetworkEntryValidity)
{
    CommonWallet::WalletNetworkInfo n{"Dunmoor", "a1", true, 0, {}};
    EXPECT_TRUE(ZyrWalletCache::isNetworkDataValid(n));
    for (int field = 0; field < 3; ++field) {
        CommonWallet::WalletNetworkInfo bad = n;
        if (field == 0) bad.network.clear();
        if (field == 1) bad.address.clear();
        if (field == 2) bad.isLoad = false;
        EXPECT_FALSE(ZyrWalletCache::isNetworkDataValid(bad)) << field;
    }
}

TEST(WalletCacheForm, HasCachedDataBeforeTheFirstReadWhenTheFileExists)
{
    QTemporaryDir dir;
    ZyrWalletCache cache(dir.path());
    EXPECT_FALSE(cache.hasCachedData());
    QFile f(cache.filePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{}");
    f.close();
    EXPECT_TRUE(cache.hasCachedData());
    cache.setRecords({{"main", sampleWallet("main", "")}});
    EXPECT_TRUE(cache.hasCachedData());
}
