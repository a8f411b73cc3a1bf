// The wallet cache file: load, merge and write, what counts as a change, and that no cached
// data is lost to a damaged, oversized or interrupted file.
#include "app/ui/wallet/zyr_wallet_cache.h"
#include "tests/app/app_test_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace {

CommonWallet::WalletNetworkInfo network(const QString& name, const QString& address, const QString& mivanto)
{
    CommonWallet::WalletNetworkInfo n;
    n.network = name;
    n.address = address;
    n.isLoad = true;
    n.lastUpdateMs = 1000;
    n.tokens = {CommonWallet::WalletTokensInfo{true, "ZORB", "1.0", mivanto, "ZORB", name, "", ""}};
    return n;
}

CommonWallet::WalletInfo wallet(const QString& name, const QString& status = QString())
{
    CommonWallet::WalletInfo w;
    w.walletName = name;
    w.status = status;
    w.path = "/wallets";
    w.networks.insert("Dunmoor", network("Dunmoor", "addr-" + name, "1000"));
    w.isLoad = true;
    return w;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class WalletCacheFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path() const { return dir.filePath("wallet_cache.json"); }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(WalletCacheFile, MergeWritesTheLiveWalletsAndLoadReadsThemBack)
{
    ZyrWalletCache cache(dir.path());
    EXPECT_EQ(cache.filePath(), path());
    EXPECT_FALSE(cache.hasCachedData());
    cache.merge({{"w1", wallet("w1", "Active")}, {"w2", wallet("w2")}});
    ASSERT_TRUE(QFile::exists(path()));
    const QJsonObject doc = QJsonDocument::fromJson(readAll(path())).object();
    EXPECT_EQ(doc.value("version").toInt(), 1);
    EXPECT_EQ(doc.value("wallets").toObject().value("w1").toObject().value("status").toString(), "non-Active");
    EXPECT_EQ(readAll(path()), ZyrWalletCache::documentText(cache.records())) << "the indented text, exactly";

    ZyrWalletCache again(dir.path());
    EXPECT_TRUE(again.hasCachedData());
    const ZyrWalletCache::Records loaded = again.load();
    ASSERT_EQ(loaded.keys(), (QStringList{"w1", "w2"}));
    EXPECT_EQ(loaded["w1"].status, "non-Active");
    EXPECT_EQ(loaded["w2"].networks["Dunmoor"].tokens.at(0).mivanto, "1000");
    EXPECT_EQ(loaded["w2"].networks["Dunmoor"].lastUpdateMs, 0);
}

TEST_F(WalletCacheFile, OnlyRealChangesRewriteTheFile)
{
    ZyrWalletCache cache(dir.path());
    ZyrWalletCache::Records live{{"w1", wallet("w1")}};
    cache.merge(live);
    // A marker in place of the file shows whether it is written again.
    writeAll(path(), "marker");

    live["w1"].networks["Dunmoor"].lastUpdateMs = 99999;
    cache.merge(live);
    cache.writeToDisk();
    EXPECT_EQ(readAll(path()), "marker") << "a newer stamp and the same text are no change";

    // An empty address never replaces a cached one; a new path-less wallet is not cached.
    live["w1"].networks["Dunmoor"].address.clear();
    CommonWallet::WalletInfo pathless = wallet("nodeonly");
    pathless.path.clear();
    live.insert("nodeonly", pathless);
    cache.merge(live);
    EXPECT_EQ(readAll(path()), "marker");
    EXPECT_EQ(cache.records()["w1"].networks["Dunmoor"].address, "addr-w1");
    EXPECT_FALSE(cache.records().contains("nodeonly"));

    live["w1"].networks["Dunmoor"] = network("Dunmoor", "addr-w1", "2000");
    cache.merge(live);
    EXPECT_NE(readAll(path()), "marker") << "a balance change is written";
    EXPECT_TRUE(readAll(path()).contains("2000"));
}

TEST_F(WalletCacheFile, RemovingTheLastWalletDeletesTheFile)
{
    ZyrWalletCache cache(dir.path());
    cache.merge({{"w1", wallet("w1")}});
    ASSERT_TRUE(QFile::exists(path()));
    MessageCapture log;
    cache.merge({});
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(log.contains("All wallets removed — cache file deleted"));
    cache.merge({{"w2", wallet("w2")}});
    EXPECT_TRUE(QFile::exists(path())) << "written again";
}

TEST_F(WalletCacheFile, ADamagedFileIsReportedAndKeptBesideTheNextWrite)
{
    for (const QByteArray& damaged : {QByteArray("{"), QByteArray("{\"version\":1,\"wallets\":{\"w1\":{\"walletName\":\"w")}) {
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(f));
        writeAll(path(), damaged);
        ZyrWalletCache cache(dir.path());
        MessageCapture log;
        EXPECT_TRUE(cache.load().isEmpty());
        EXPECT_TRUE(cache.isCorrupt());
        EXPECT_TRUE(log.contains("Cache file corrupted, ignoring:"));
        EXPECT_FALSE(cache.hasCachedData());
        EXPECT_EQ(readAll(path()), damaged) << "left in place by the read";

        cache.merge({{"w1", wallet("w1")}});
        const QStringList kept = QDir(dir.path()).entryList({"wallet_cache.json.damaged-*"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(readAll(dir.filePath(kept.first())), damaged);
        EXPECT_TRUE(log.contains("Damaged cache file kept as"));
        EXPECT_FALSE(QJsonDocument::fromJson(readAll(path())).isNull()) << "the new file is whole";
    }
}

TEST_F(WalletCacheFile, AnOversizedFileIsRefusedUnread)
{
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(ZyrWalletCache::kMaxFileBytes + 1));  // sparse: no real 64 MiB written
    }
    ZyrWalletCache cache(dir.path());
    MessageCapture log;
    EXPECT_TRUE(cache.load().isEmpty());
    EXPECT_TRUE(log.contains("Cache file too large, ignoring:"));
    cache.merge({{"w1", wallet("w1")}});
    EXPECT_EQ(QDir(dir.path()).entryList({"wallet_cache.json.damaged-*"}, QDir::Files).size(), 1)
        << "kept, not overwritten";
}

TEST_F(WalletCacheFile, AFailedWriteIsLoggedAndRetriedOnTheNextChange)
{
    const QString folder = dir.path() + "/sub";
    writeAll(folder, "a plain file where the data folder should be");
    ZyrWalletCache cache(folder);
    MessageCapture log;
    cache.merge({{"w1", wallet("w1")}});
    EXPECT_TRUE(log.contains("Failed to create cache directory:"));
    ASSERT_TRUE(QFile::remove(folder));
    cache.merge({{"w1", wallet("w1")}, {"w2", wallet("w2")}});
    EXPECT_TRUE(readAll(folder + "/wallet_cache.json").contains("w2")) << "the next change writes";
}

TEST(WalletCacheText, TheDirectTextEqualsTheToolkitsSerialisation)
{
    // Names that sort differently by byte and by letter, quotes, backslashes, accents, a
    // character above the basic plane and a control character (the toolkit's own path), and
    // empty containers.
    ZyrWalletCache::Records records;
    for (const QString& name : {QStringLiteral("Zed"), QStringLiteral("alpha"), QStringLiteral("a\"q\\b"),
                                QStringLiteral("Ölwallet"), QStringLiteral("ключ"), QStringLiteral("z\u00ff\u4e2d")}) {
        CommonWallet::WalletInfo w = wallet(name, name.size() % 2 ? "Active" : "");
        w.networks.insert("Émber", network("Émber", "addr/" + name, "7"));
        w.networks.insert("bare", CommonWallet::WalletNetworkInfo{"bare", "", true, 0, {}});
        records.insert(name, w);
    }
    records.insert("empty", CommonWallet::WalletInfo{});
    const QByteArray expected = ZyrWalletCache::buildDocument(records).toJson(QJsonDocument::Indented);
    EXPECT_EQ(ZyrWalletCache::documentText(records), expected);
    EXPECT_EQ(ZyrWalletCache::documentText({}), ZyrWalletCache::buildDocument({}).toJson(QJsonDocument::Indented));

    for (const QString& odd : {QStringLiteral("tab\there"), QStringLiteral("smile \U0001F600")}) {
        ZyrWalletCache::Records withOdd = records;
        withOdd["alpha"].path = odd;
        EXPECT_EQ(ZyrWalletCache::documentText(withOdd),
                  ZyrWalletCache::buildDocument(withOdd).toJson(QJsonDocument::Indented));
    }
}

namespace {

// What the toolkit's reading of the same bytes gives: the records (as their text, with the
// load flags), or nullopt for a damaged file.
std::optional<QByteArray> s_toolkitReading(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    const ZyrWalletCache::Records records = ZyrWalletCache::recordsFromDocument(doc);
    QByteArray flags;
    for (const CommonWallet::WalletInfo& w : records)
        flags += w.isLoad ? '1' : '0';
    return ZyrWalletCache::documentText(records) + flags;
}

}  // namespace

TEST_F(WalletCacheFile, TheLoaderReadsEveryFileAsTheToolkitDoes)
{
    ZyrWalletCache::Records rich;
    for (const QString& name : {QStringLiteral("Zed"), QStringLiteral("alpha"), QStringLiteral("a\"q\\b"),
                                QStringLiteral("Ölwallet")}) {
        CommonWallet::WalletInfo w = wallet(name, "Active");
        w.networks.insert("Émber", network("Émber", "addr/" + name, "7"));
        w.networks.insert("bare", CommonWallet::WalletNetworkInfo{"bare", "", true, 0, {}});
        rich.insert(name, w);
    }
    const QByteArray token = R"({"tokenName":"ZORB","value":"1.0","mivanto":"1000","ticker":"ZORB","network":"Dunmoor"})";
    const auto file = [&](const QByteArray& walletMembers) {
        return R"({"version": 1, "wallets": {"w1": {"walletName": "w1", "networks": {"Dunmoor": {"network": "Dunmoor", "address": "a1", "tokens": [)" +
               token + "]}}" + walletMembers + "}}}";
    };
    const QList<QByteArray> files = {
        ZyrWalletCache::documentText({{"w1", wallet("w1")}, {"w2", wallet("w2", "Active")}}),
        ZyrWalletCache::documentText(rich),
        ZyrWalletCache::buildDocument(rich).toJson(QJsonDocument::Compact),
        file(""),
        file(R"(, "status": "Active", "isMigrate": true, "path": "/p")"),
        file(R"(, "path": "esc \" \\ \/ \n \t \u00e9 \u4e2d")"),
        file(R"(, "path": "pair \ud83d\ude00")"),
        file(", \"path\": \"raw \xc3\x96l \xe4\xb8\xad\""),
        file(", \"path\": \"bad \xff\""),
        file(", \"path\": \"overlong \xc0\xaf\""),
        file(R"(, "path": "nul \u0000")"),
        file(R"(, "isMigrate": "true")"),
        file(R"(, "path": 5)"),
        file(R"(, "path": "/a", "path": "/b")"),
        file(R"(, "colour": "red")"),
        file(R"(, "tokens": [1])"),
        file(","),
        R"({"version": 1, "wallets": {"b": {"walletName": "same"}, "a": {"walletName": "same", "path": "/a"}}})",
        R"({"version": 1, "wallets": {"a": {"walletName": "same"}, "b": {"walletName": "same", "path": "/b"}}})",
        R"({"version": 1, "wallets": {"a": {"walletName": ""}, "b": {"networks": {"N": {"tokens": [{}, 7]}}}}})",
        R"({"version": 1, "wallets": {"w": {"walletName": "w"}, "w": {"walletName": "w", "path": "/2"}}})",
        R"({"version": 01, "wallets": {}})",
        R"({"version": 1.0, "wallets": {}})",
        R"({"version": "1", "wallets": []})",
        R"({"wallets": {}} x)",
        "\xef\xbb\xbf{\"version\": 1, \"wallets\": {}}",
        R"([{"version": 1}])",
        "",
        " \n ",
    };
    for (qsizetype i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        writeAll(path(), files.at(i));
        ZyrWalletCache cache(dir.path());
        const ZyrWalletCache::Records loaded = cache.load();
        const std::optional<QByteArray> expected = s_toolkitReading(files.at(i));
        EXPECT_EQ(cache.isCorrupt(), !expected.has_value());
        if (!expected)
            continue;
        QByteArray flags;
        for (const CommonWallet::WalletInfo& w : loaded) {
            flags += w.isLoad ? '1' : '0';
            for (const CommonWallet::WalletNetworkInfo& n : w.networks) {
                EXPECT_TRUE(n.isLoad);
                EXPECT_EQ(n.lastUpdateMs, 0);
                for (const CommonWallet::WalletTokensInfo& t : n.tokens)
                    EXPECT_TRUE(t.isLoad);
            }
        }
        EXPECT_EQ(ZyrWalletCache::documentText(loaded) + flags, *expected);
    }
}

TEST_F(WalletCacheFile, EveryWriteIsTheWholeTextOfTheRecordsAndOnlyChangesWrite)
{
    // A sentinel put in the file shows whether a merge wrote: it stays when nothing that is
    // written changed, and is replaced by the records' whole text when something did.
    const QByteArray sentinel = "left alone";
    ZyrWalletCache::Records live{{"w1", wallet("w1")}, {"w2", wallet("w2")}, {"w3", wallet("w3")}};
    ZyrWalletCache cache(dir.path());
    cache.merge(live);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool writes;
    };
    const Step steps[] = {
        {"a balance", [&] { live["w2"].networks["Dunmoor"].tokens[0].mivanto = "2000"; }, true},
        {"the age of a reply", [&] { live["w2"].networks["Dunmoor"].lastUpdateMs += 5; }, false},
        {"activation (cached locked)", [&] { live["w1"].status = "non-Active"; }, true},
        {"Active, stored as non-Active", [&] { live["w1"].status = "Active"; }, false},
        {"a new token list, same texts", [&] {
             CommonWallet::WalletNetworkInfo& n = live["w3"].networks["Dunmoor"];
             n.tokens = {CommonWallet::WalletTokensInfo(n.tokens[0])};
         }, false},
        {"a new network", [&] { live["w3"].networks.insert("Pravon", network("Pravon", "p3", "9")); }, true},
        {"a wallet removed", [&] { live.remove("w2"); }, true},
        {"a wallet added", [&] { live.insert("w0", wallet("w0")); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        writeAll(path(), sentinel);
        step.change();
        cache.merge(live);
        if (step.writes)
            EXPECT_EQ(readAll(path()), ZyrWalletCache::documentText(cache.records()));
        else
            EXPECT_EQ(readAll(path()), sentinel);
    }

    // Records set from outside, and a load followed by a merge of what the file holds.
    ZyrWalletCache::Records other = cache.records();
    other["w1"].path = "/elsewhere";
    cache.setRecords(other);
    cache.writeToDisk();
    EXPECT_EQ(readAll(path()), ZyrWalletCache::documentText(other));
    ZyrWalletCache reader(dir.path());
    reader.load();
    writeAll(path(), sentinel);
    reader.writeToDisk();
    EXPECT_EQ(readAll(path()), sentinel) << "the loaded text is what the file held";
    reader.merge(live);
    EXPECT_EQ(readAll(path()), ZyrWalletCache::documentText(reader.records()));
}
