// The history cache against the fake node, through the command client, the dispatcher and
// the real wallet history command: pages by limit and offset, the fully-loaded rules, the
// watchdog, and replies for other wallets or of the wrong shape.
#include "app/ui/transactions/zyr_history_cache_manager.h"
#include "app/ui/transactions/zyr_history_reply_reader.h"
#include "tests/app/ui/transactions/history_test_util.h"
#include "tests/app/ui/wallet/caught_transport.h"
#include "tests/app/ui/wallet/wallets_fakenode_util.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTimer>

namespace {

using Cache = ZyrHistoryCacheManager;
using NetworksTest::waitFor;

QStringList s_historyLines(ZyrFakeNode& node)
{
    return WalletsFakeNode::commandsStartingWith(node, "tx_history");
}

QByteArray s_reply(const QString& wallet, const QString& addr, const QJsonArray& history)
{
    return QJsonDocument(QJsonObject{{"walletName", wallet}, {"networkName", "Dunmoor"}, {"walletAddr", addr},
                                     {"history", history}})
        .toJson(QJsonDocument::Compact);
}

QJsonObject s_record(const QString& hash, const QString& status = "Sent")
{
    return QJsonObject{{"tx_hash", hash}, {"tx_status", "ACCEPTED"}, {"network", "Dunmoor"}, {"date", "2025-06-15"},
                       {"date_to_secs", "1750000000"}, {"status", status}};
}

class HistoryCacheFakeNode : public ::testing::Test {
protected:
    void SetUp() override
    {
        node.allowUnknownCommands();  // the hub's own polls are not what this test is about
        hub = WalletsFakeNode::freshHub(node, "superLight");
        if (!hub)
            GTEST_SKIP() << "the process's router is not available";
        ZyrNodeMode::setRPCAddressRemote(node.url());
        node.setHistory("addrA", HistoryTest::nodeHistory("A", 20));
        node.setHistory("addrB", HistoryTest::nodeHistory("B", 3, 1750000000 - 1800));
        cache.setWalletAddresses("alpha", {{"alpha", "Dunmoor", "addrA"}, {"alpha", "Dunmoor", ""},
                                           {"alpha", "Dunmoor", "addrB"}});
    }
    void TearDown() override { WalletsFakeNode::quietHub(hub); }

    bool walkEnded() { return waitFor([&] { return !cache.isRequestInFlight() && cache.isUpdateTimerActive(); }); }

    ZyrFakeNode node;
    ZyrDataManager* hub = nullptr;
    Cache cache;
};

TEST_F(HistoryCacheFakeNode, RefreshThenLoadMoreByPages)
{
    QSignalSpy found(&cache, &Cache::newTransactionsFound);
    QSignalSpy changed(&cache, &Cache::historyDataChanged);
    QSignalSpy records(&cache, &Cache::historyRecordsChanged);
    QSignalSpy completed(&cache, &Cache::historyUpdateCompleted);
    cache.requestUpdate();
    EXPECT_TRUE(cache.isRequestInFlight());
    cache.requestUpdate();  // ignored while a request is out
    ASSERT_TRUE(walkEnded());
    EXPECT_EQ(completed.count(), 1);
    // One request per address (the empty one skipped), the newest 15 records from offset 0.
    EXPECT_EQ(s_historyLines(node), (QStringList{"tx_history -net Dunmoor -addr addrA -limit 15 -offset 0",
                                                 "tx_history -net Dunmoor -addr addrB -limit 15 -offset 0"}));
    const Cache::AddressCacheData a = cache.cache().value("addrA");
    EXPECT_EQ(a.totalCount, 15);
    EXPECT_EQ(a.nextOffset, 0);  // 15 of 15 new: the next load-more starts again from 0
    EXPECT_FALSE(a.isFullyLoaded);
    EXPECT_TRUE(cache.cache().value("addrB").isFullyLoaded);
    EXPECT_EQ(found.count(), 2);
    ASSERT_EQ(changed.count(), 2);
    const ZyrTxHistoryList all = changed.last().at(1).value<ZyrTxHistoryList>();
    ASSERT_EQ(all.size(), 18);
    EXPECT_EQ(all.first().tx_hash, "0xA000");  // newest first across both addresses
    EXPECT_EQ(all.at(1).tx_hash, "0xB000");
    EXPECT_EQ(all.first().wallet_name, "alpha");
    // Beside it, only the records each reply brought.
    ASSERT_EQ(records.count(), 2);
    EXPECT_EQ(records.at(0).at(1).value<ZyrTxHistoryList>().size(), 15);
    const ZyrTxHistoryList fromB = records.at(1).at(1).value<ZyrTxHistoryList>();
    ASSERT_EQ(fromB.size(), 3);
    EXPECT_EQ(fromB.first().tx_hash, "0xB000");
    EXPECT_TRUE(cache.hasMoreData("alpha"));

    node.clear();
    QSignalSpy more(&cache, &Cache::moreHistoryLoaded);
    cache.requestMoreHistory();
    ASSERT_TRUE(walkEnded());
    EXPECT_EQ(s_historyLines(node), QStringList{"tx_history -net Dunmoor -addr addrA -limit 50 -offset 0"});
    ASSERT_EQ(more.count(), 1);
    EXPECT_EQ(more.first().at(1).toInt(), 20);
    EXPECT_EQ(cache.cache().value("addrA").totalCount, 20);
    EXPECT_TRUE(cache.cache().value("addrA").isFullyLoaded);  // 20 < 50
    EXPECT_FALSE(cache.hasMoreData("alpha"));
    EXPECT_EQ(cache.getFullHistory("alpha").size(), 23);

    node.clear();
    QSignalSpy loaded(&cache, &Cache::dataLoadStateChanged);
    cache.requestMoreHistory();  // nothing left: no request, the refresh timer runs again
    EXPECT_TRUE(s_historyLines(node).isEmpty());
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_TRUE(cache.isUpdateTimerActive());
}

// Pages follow one another without overlap (each starts past the last record held, never on
// it), and a refresh of the newest records between them does not pull the place back.
TEST_F(HistoryCacheFakeNode, PagesStartPastTheRecordsHeldAndARefreshKeepsThePlace)
{
    node.setHistory("addrA", HistoryTest::nodeHistory("A", 120));
    cache.setWalletAddresses("alpha", {{"alpha", "Dunmoor", "addrA"}});
    cache.requestUpdate();
    ASSERT_TRUE(walkEnded());
    node.clear();
    cache.requestMoreHistory();
    ASSERT_TRUE(walkEnded());
    EXPECT_EQ(cache.cache().value("addrA").nextOffset, 50);
    cache.requestUpdate();  // the newest 15 again, all known
    ASSERT_TRUE(walkEnded());
    EXPECT_EQ(cache.cache().value("addrA").nextOffset, 50);
    for (int page = 0; page < 2; ++page) {
        cache.requestMoreHistory();
        ASSERT_TRUE(walkEnded());
    }
    EXPECT_EQ(s_historyLines(node), (QStringList{"tx_history -net Dunmoor -addr addrA -limit 50 -offset 0",
                                                 "tx_history -net Dunmoor -addr addrA -limit 15 -offset 0",
                                                 "tx_history -net Dunmoor -addr addrA -limit 50 -offset 50",
                                                 "tx_history -net Dunmoor -addr addrA -limit 50 -offset 100"}));
    const Cache::AddressCacheData a = cache.cache().value("addrA");
    EXPECT_EQ(a.totalCount, 120);
    EXPECT_EQ(a.nextOffset, 120);
    EXPECT_TRUE(a.isFullyLoaded);  // 20 < 50, not "only known records"
}

// A history belongs to its address: a wallet restored from the same words under another name
// shows the records the first wallet's walk brought, though its own walk finds nothing new.
TEST_F(HistoryCacheFakeNode, AWalletOfTheSameAddressShowsTheSameHistory)
{
    cache.requestUpdate();
    ASSERT_TRUE(walkEnded());
    ASSERT_EQ(cache.getFullHistory("alpha").size(), 18);

    cache.setWalletAddresses("alpha2", {{"alpha2", "Dunmoor", "addrB"}});
    QSignalSpy found(&cache, &Cache::newTransactionsFound);
    cache.requestUpdate();
    ASSERT_TRUE(walkEnded());
    EXPECT_EQ(found.count(), 0);  // nothing new for the address
    EXPECT_TRUE(cache.hasCachedData("alpha2"));
    const ZyrTxHistoryList shown = cache.getFullHistory("alpha2");
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.first().tx_hash, "0xB000");
    // The first wallet keeps both of its addresses.
    EXPECT_EQ(cache.getFullHistory("alpha").size(), 18);
    EXPECT_FALSE(cache.hasCachedData("somebody"));
}

TEST_F(HistoryCacheFakeNode, SilentNodeMovesTheWalkOnAndLateRepliesStillMerge)
{
    cache.setIntervals(300, 60000);
    node.setSwitch("tx_history -net Dunmoor -addr addrA -limit 15 -offset 0", "delay", {{"seconds", 1.5}});
    cache.requestUpdate();
    // The watchdog gives up on addrA and asks for addrB; the walk ends with the refresh timer.
    ASSERT_TRUE(waitFor([&] { return cache.cache().contains("addrB"); }));
    ASSERT_TRUE(walkEnded());
    EXPECT_FALSE(cache.cache().contains("addrA"));
    // addrA's answer comes late: merged, but it moves nothing.
    ASSERT_TRUE(waitFor([&] { return cache.cache().contains("addrA"); }));
    EXPECT_EQ(cache.cache().value("addrA").totalCount, 15);
    EXPECT_FALSE(cache.isRequestInFlight());
    EXPECT_TRUE(cache.isUpdateTimerActive());
}

TEST_F(HistoryCacheFakeNode, ForeignOrMalformedRepliesGiveNoRowsAndTheWalkGoesOn)
{
    CaughtTransport transport;  // requests go nowhere; replies are fed by hand
    cache.requestUpdate();
    ASSERT_EQ(transport.sent.size(), 1);
    EXPECT_EQ(transport.sent.at(0).params.value("wallet_address").toString(), "addrA");

    QSignalSpy changed(&cache, &Cache::historyDataChanged);
    cache.processHistoryResponse(s_reply("beta", "addrA", {s_record("0xF1")}));  // another wallet
    ASSERT_EQ(transport.sent.size(), 2);  // ... dropped, and the walk went on to addrB
    EXPECT_EQ(transport.sent.at(1).params.value("wallet_address").toString(), "addrB");
    EXPECT_TRUE(cache.cache().isEmpty());

    // A page's odd elements are skipped alone: the records beside them are taken.
    QJsonObject badRecord = s_record("0xF2");
    badRecord["value"] = 5;  // a non-text member
    cache.processHistoryResponse(s_reply("alpha", "addrB", {s_record("0xF3"), badRecord}));
    ASSERT_EQ(cache.getHistoryForAddress("addrB").size(), 1);
    EXPECT_EQ(cache.getHistoryForAddress("addrB").value(0).tx_hash, "0xF3");
    EXPECT_TRUE(cache.isUpdateTimerActive());  // the walk ended
    changed.clear();

    cache.requestUpdate();
    QJsonObject missing = s_record("0xF4");
    missing.remove("tx_status");
    cache.processHistoryResponse(s_reply("alpha", "addrA", {missing}));
    EXPECT_TRUE(cache.getHistoryForAddress("addrA").isEmpty());  // nothing that read, nothing taken
    cache.processHistoryResponse(QByteArray("[[["));
    cache.processHistoryResponse(R"({"error":"refused","errorCode":7})");
    QByteArray huge = s_reply("alpha", "addrA", {s_record("0xF5")});
    huge.append(QByteArray(ZyrHistoryReplyReader::kMaxReplyBytes, ' '));
    cache.processHistoryResponse(huge);
    EXPECT_TRUE(cache.getHistoryForAddress("addrA").isEmpty());
    EXPECT_EQ(changed.count(), 0);

    // A good reply for the walked wallet is taken; a status change replaces the record.
    cache.requestUpdate();
    cache.processHistoryResponse(s_reply("alpha", "addrA", {s_record("0xG1")}));
    cache.processHistoryResponse(s_reply("alpha", "addrA", {s_record("0xG1", "Received")}));
    EXPECT_EQ(cache.getHistoryForAddress("addrA").value(0).status, "Received");
    EXPECT_EQ(changed.count(), 2);
}

// The walk's clocks as shipped: 30 s for an answer, the next walk 60 s after the last; a
// silent address is logged as an alarm and the walk goes on to the next one.
TEST(HistoryCacheParams, WatchdogAndRefreshIntervalsAndTheAlarmLine)
{
    CaughtTransport transport;  // requests go nowhere
    Cache cache;
    cache.setWalletAddresses("alpha", {{"alpha", "Dunmoor", "addrA"}, {"alpha", "Dunmoor", "addrB"}});
    const auto running = [&](int interval) {
        int n = 0;
        for (QTimer* t : cache.findChildren<QTimer*>())
            n += t->isActive() && t->interval() == interval;
        return n;
    };
    cache.requestUpdate();
    ASSERT_EQ(transport.sent.size(), 1);
    EXPECT_EQ(running(Cache::kAlarmMs), 1);
    EXPECT_EQ(Cache::kAlarmMs, 30000);
    cache.processHistoryResponse(s_reply("alpha", "addrA", {s_record("0xD1")}));
    ASSERT_EQ(transport.sent.size(), 2);
    cache.processHistoryResponse(s_reply("alpha", "addrB", {s_record("0xD2")}));
    EXPECT_EQ(running(Cache::kUpdateIntervalMs), 1);
    EXPECT_EQ(Cache::kUpdateIntervalMs, 60000);
    EXPECT_EQ(running(Cache::kAlarmMs), 0);

    const HistoryTest::CaughtLog log;
    cache.setIntervals(20, 60000);
    cache.requestUpdate();
    ASSERT_TRUE(waitFor([&] { return transport.sent.size() == 4; }));
    EXPECT_EQ(transport.sent.at(3).params.value("wallet_address").toString(), "addrB");
    EXPECT_TRUE(log.has("ALARM TIMEOUT"));
}

TEST(HistoryCacheParams, NodeModeTextAndEmptyState)
{
    CaughtTransport transport;
    Cache cache;
    QSignalSpy completed(&cache, &Cache::historyUpdateCompleted);
    cache.requestUpdate();  // no wallet: nothing sent, the owner still hears the end
    cache.setWalletAddresses("alpha", {});
    cache.requestUpdate();
    EXPECT_EQ(completed.count(), 2);
    EXPECT_TRUE(transport.sent.isEmpty());

    struct Case {
        ZyrNodeMode::NodeMode mode;
        const char* text;
    };
    for (const Case& c : {Case{ZyrNodeMode::LOCAL, "local"}, Case{ZyrNodeMode::REMOTE, "remote"},
                          Case{ZyrNodeMode::LIGHT, "remote"}}) {
        ZyrNodeMode::setNodeMode(c.mode);
        transport.sent.clear();
        cache.setWalletAddresses("alpha", {{"alpha", "Dunmoor", "addrA"}});
        cache.requestUpdate();
        ASSERT_EQ(transport.sent.size(), 1);
        const QVariantMap p = transport.sent.at(0).params;
        EXPECT_EQ(p.value("nodeMode").toString(), c.text);
        EXPECT_EQ(p.value("limit").toInt(), 15);
        EXPECT_EQ(p.value("offset").toInt(), 0);
        EXPECT_EQ(p.value("wallet").toString(), "alpha");
        EXPECT_EQ(p.value("network").toString(), "Dunmoor");
        EXPECT_EQ(p.value("nodeUrl").toString(), ZyrNodeMode::getNodeUrl());
    }
    ZyrNodeMode::resetNodeMode();
}

}  // namespace
