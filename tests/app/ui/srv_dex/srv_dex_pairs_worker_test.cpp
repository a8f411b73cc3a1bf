// The DEX trading pairs worker: refusals of bad replies, the choice of the current pair on a
// refresh (kept, default, first row), selection by tokens and by row, and the token lists.
#include "app/ui/srv_dex/zyr_srv_dex_pairs_worker.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

QJsonObject s_pair(const QString& base, const QString& quote, const QString& fee = "0.1")
{
    return QJsonObject{{"base_token", base}, {"quote_token", quote},
                       {"fee", QJsonObject{{"value", fee}, {"ticker", base}, {"type", "percent"}}},
                       {"net_id_base", 17}, {"net_id_quote", 1.5}};
}

QByteArray s_reply(const QJsonObject& networks)
{
    QJsonObject result;
    for (auto it = networks.begin(); it != networks.end(); ++it)
        result.insert(it.key(), QJsonObject{{"pairs", it.value()}});
    return QJsonDocument(QJsonObject{{"result", result}}).toJson(QJsonDocument::Compact);
}

class SrvDexPairsWorkerTest : public ::testing::Test {
protected:
    ZyrSrvDexPairsWorker worker;
    QAbstractItemModelTester tester{worker.pairsModel(), QAbstractItemModelTester::FailureReportingMode::Warning};
    QSignalSpy indexChanged{&worker, &ZyrSrvDexPairsWorker::currentPairIndexChanged};
    QSignalSpy pairChanged{&worker, &ZyrSrvDexPairsWorker::currentPairChanged};
    QSignalSpy updated{&worker, &ZyrSrvDexPairsWorker::pairsUpdated};
};

TEST_F(SrvDexPairsWorkerTest, BadRepliesChangeNothing)
{
    worker.updateFromJson(s_reply({{"Dunmoor", QJsonArray{s_pair("ZORB", "USDC")}}}));
    ASSERT_EQ(worker.pairsCount(), 1);
    updated.clear();
    pairChanged.clear();
    for (const QByteArray& bad : {QByteArray("[1, 2]"), QByteArray("{not json"), QByteArray("{\"result\": {}}")}) {
        worker.updateFromJson(bad);
        EXPECT_EQ(worker.pairsCount(), 1) << bad.constData();
    }
    EXPECT_EQ(updated.size(), 0);
    EXPECT_EQ(pairChanged.size(), 0);
    EXPECT_EQ(worker.baseToken(), "ZORB");
}

TEST_F(SrvDexPairsWorkerTest, FieldsAndTypeMismatches)
{
    worker.updateFromJson(s_reply({{"Dunmoor", QJsonArray{s_pair("ZORB", "USDC"), 5}}}));
    ASSERT_EQ(worker.pairsCount(), 2);
    const ZyrSrvDexPairItem& pair = worker.pairsModel()->at(0);
    EXPECT_EQ(pair.displayText, "ZORB/USDC");
    EXPECT_EQ(pair.feeAmount, "0.1");
    EXPECT_EQ(pair.feeType, "percent");
    EXPECT_EQ(pair.netIdBase, 17);
    EXPECT_EQ(pair.netIdQuote, 0);
    EXPECT_EQ(worker.pairsModel()->at(1).displayText, "/");
}

TEST_F(SrvDexPairsWorkerTest, RefreshChoosesDefaultThenFirstRowAndKeepsAMovedPair)
{
    // The default pair listed in reverse order is still the default.
    worker.updateFromJson(s_reply({{"Alder", QJsonArray{s_pair("KELT", "QAV")}},
                                   {"Dunmoor", QJsonArray{s_pair("KELT", "ZORB"), s_pair("USDC", "ZORB")}}}));
    EXPECT_EQ(worker.currentPairIndex(), 2);
    EXPECT_EQ(worker.displayText(), "USDC/ZORB");
    EXPECT_EQ(indexChanged.size(), 0);

    // The current pair moves to row 0 with a new fee: the index follows silently.
    pairChanged.clear();
    worker.updateFromJson(s_reply({{"Dunmoor", QJsonArray{s_pair("USDC", "ZORB", "0.3"), s_pair("KELT", "ZORB")}}}));
    EXPECT_EQ(worker.currentPairIndex(), 0);
    EXPECT_EQ(worker.feeAmount(), "0.3");
    EXPECT_EQ(pairChanged.size(), 0);
    EXPECT_EQ(indexChanged.size(), 0);

    // The current pair gone: row 0, not the default.
    worker.updateFromJson(s_reply({{"Alder", QJsonArray{s_pair("KELT", "QAV")}},
                                   {"Dunmoor", QJsonArray{s_pair("ZORB", "USDC")}}}));
    EXPECT_EQ(worker.currentPairIndex(), 0);
    EXPECT_EQ(worker.baseToken(), "KELT");

    // Networks without pairs: empty list and pair, the index stays.
    pairChanged.clear();
    worker.updateFromJson(s_reply({{"Dunmoor", QJsonArray{}}}));
    EXPECT_EQ(worker.pairsCount(), 0);
    EXPECT_EQ(worker.baseToken(), "");
    EXPECT_EQ(worker.currentPairIndex(), 0);
    EXPECT_EQ(pairChanged.size(), 1);
}

TEST_F(SrvDexPairsWorkerTest, NoDefaultListedSelectsRowZero)
{
    worker.updateFromJson(s_reply({{"Pravon", QJsonArray{s_pair("ZORB", "USDC")}},
                                   {"Alder", QJsonArray{s_pair("KELT", "QAV")}}}));
    EXPECT_EQ(worker.currentPairIndex(), 0);
    EXPECT_EQ(worker.network(), "Alder");
}

TEST_F(SrvDexPairsWorkerTest, SelectionByTokensAndRow)
{
    worker.updateFromJson(s_reply({{"Alder", QJsonArray{s_pair("ZORB", "USDC")}},
                                   {"Dunmoor", QJsonArray{s_pair("KELT", "ZORB"), s_pair("ZORB", "USDC")}}}));
    ASSERT_EQ(worker.currentPairIndex(), 2);
    worker.setCurrentPairIndex(0);
    ASSERT_EQ(indexChanged.size(), 1);

    worker.setCurrentPair("USDC", "ZORB", "Dunmoor");
    EXPECT_EQ(worker.currentPairIndex(), 2);
    EXPECT_EQ(worker.baseToken(), "ZORB");
    EXPECT_EQ(worker.displayText(), "ZORB/USDC");
    EXPECT_EQ(indexChanged.size(), 2);

    worker.setCurrentPair("ZORB", "USDC", "Dunmoor"); // already current
    worker.setCurrentPair("zorb", "USDC", "Dunmoor"); // tickers are case-sensitive
    worker.setCurrentPairIndex(-1);
    worker.setCurrentPairIndex(worker.pairsCount());
    EXPECT_EQ(indexChanged.size(), 2);
    EXPECT_EQ(worker.currentPairIndex(), 2);

    EXPECT_EQ(worker.getAllTokens(), (QStringList{"KELT", "USDC", "ZORB"}));
    EXPECT_EQ(worker.getCompatibleTokens("ZORB"), (QStringList{"KELT", "USDC"}));
    EXPECT_TRUE(worker.getCompatibleTokens("QAV").isEmpty());

    worker.clearCurrentPair();
    EXPECT_EQ(worker.currentPairIndex(), -1);
    EXPECT_EQ(worker.pairsCount(), 3);
    worker.clear();
    EXPECT_EQ(worker.currentPairIndex(), 0);
    EXPECT_EQ(worker.pairsCount(), 0);
}

} // namespace
