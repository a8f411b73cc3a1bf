// The fee manager's walk over the networks: order, pauses, time-outs, node loss, which replies
// are taken, and the enrichment of queued writes from the records it keeps.
#include "tests/app/command_answer.h"
#include "app/commands/framework/wallet_table_enrichment_source.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_fee_manager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <functional>

namespace {

// Records every fee request and keeps its reply callback, so a test answers when it likes.
class HeldTransport {
public:
    // The transport is shared by all users of ZyrCommandClient and its callback captures this
    // object. The destructor therefore takes it out again, and copying is forbidden.
    HeldTransport()
    {
        ZyrCommandClient::setTransport([this](const QString& command, const QVariantMap& params,
                                              ZyrCommandClient::Session, std::function<void(const ZyrJsonValue&)> onReplyValue,
                                              std::function<void(int, const QString&)>) {
            // Wraps the callback, which expects a parsed value, so that tests can answer with
            // plain JSON text.
            auto onReply = zyrTextReply(std::move(onReplyValue));
            if (command != QLatin1String("ZyrGetFeeCommand"))
                return;
            // Both lists grow together: index i names the network that was asked and the callback
            // that answers it.
            asked << params.value("network").toString();
            replies << onReply;
        });
    }
    ~HeldTransport() { ZyrCommandClient::setTransport({}); }
    HeldTransport(const HeldTransport&) = delete;
    HeldTransport& operator=(const HeldTransport&) = delete;

    // The callback stays in the list after use, so a test can answer the same request twice or
    // long after it has lapsed.
    void answer(int index, const QByteArray& json) { replies.at(index)(QVariant(json)); }

    QStringList asked;
    QList<std::function<void(const QVariant&)>> replies;
};

// Tests change the median to get a record that differs from the stored one in a single value.
QByteArray feeReply(const QString& network, const QString& median = "50000000000000000")
{
    return QStringLiteral("{\"result\":{\"%1\":{\"network_fee\":{\"fee_coins\":\"0.01\",\"fee_mivanto\":"
                          "\"10000000000000000\",\"fee_ticker\":\"ZORB\",\"fee_addr\":\"addrA\"},"
                          "\"validator_fee\":{\"median_fee_coins\":\"0.05\",\"median_fee_mivanto\":\"%2\","
                          "\"fee_ticker\":\"ZORB\"}}}}")
        .arg(network, median)
        .toUtf8();
}

// The second pass handles events that were posted during the first.
void s_settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The member order matters: the transport is installed before the hub exists and removed after the
// hub is destroyed, so the hub's requests do not go past it.
struct FeeFixture {
    HeldTransport transport;
    ZyrDataManager hub;
    ZyrFeeManager* fees = nullptr;

    FeeFixture()
    {
        hub.configureManagers("remote", "/w", "/w/node", {});
        fees = hub.getFeeManager();
    }
};

}  // namespace

TEST(FeeManagerWalk, AsksEveryNetworkInOrderThenPausesAndStartsOver)
{
    FeeFixture f;
    f.hub.setNetworkList({"A", "B", "C"});
    s_settle();
    ASSERT_EQ(f.transport.asked, QStringList({"A"}));
    EXPECT_EQ(f.fees->replyTimerInterval(), ZyrFeeManager::kReplyTimeoutMs);

    // Taking a reply sends the next request within the same call, which is why answer(1) can
    // follow with no s_settle() between them.
    f.transport.answer(0, feeReply("A"));
    f.transport.answer(1, feeReply("B"));
    f.transport.answer(2, feeReply("C"));
    EXPECT_EQ(f.transport.asked, QStringList({"A", "B", "C"}));
    EXPECT_EQ(f.fees->cycleTimerInterval(), 60000) << "a minute's pause after the last network";
    // An interval of -1 means that the timer is not running.
    EXPECT_EQ(f.fees->replyTimerInterval(), -1);

    // A reply during the pause is ignored.
    QSignalSpy updated(f.fees, &ZyrFeeManager::feeUpdated);
    // The median "1" differs from the stored one, so if this reply were taken it would be
    // announced.
    f.transport.answer(0, feeReply("A", "1"));
    EXPECT_EQ(updated.count(), 0);

    f.fees->updateFee();  // the pause is over
    EXPECT_EQ(f.transport.asked, QStringList({"A", "B", "C", "A"}));
    EXPECT_FALSE(f.fees->isFeeNetEmpty("B"));
}

TEST(FeeManagerWalk, EmptyListRetriesEverySecondAndSilenceRestartsAtTheFirstNetwork)
{
    FeeFixture f;
    f.fees->updateFee();
    EXPECT_TRUE(f.transport.asked.isEmpty());
    EXPECT_EQ(f.fees->cycleTimerInterval(), 1000);

    f.hub.setNetworkList({"A", "B"});
    s_settle();
    f.transport.answer(0, feeReply("A"));
    ASSERT_EQ(f.transport.asked, QStringList({"A", "B"}));
    // An error result or an empty object leaves the reply timer to restart the walk.
    f.transport.answer(1, R"({"result":"Error","error":"no node"})");
    EXPECT_EQ(f.fees->replyTimerInterval(), 30000);
    // Calls the time-out slot directly instead of waiting 30 seconds. B had no usable answer, yet
    // the walk goes back to A and does not ask B again.
    f.fees->slotRcvFeeTimeout();
    EXPECT_EQ(f.transport.asked, QStringList({"A", "B", "A"}));

    // The current network leaves the list: the next step goes to the first one.
    f.hub.setNetworkList({"C", "D"});
    s_settle();
    // Index 2 is the second request for A. A is not in {"C", "D"}, so there is no place to
    // continue from and C comes next.
    f.transport.answer(2, feeReply("A"));
    EXPECT_EQ(f.transport.asked.last(), "C");
}

TEST(FeeManagerWalk, NodeLossSuspendsAndReconnectionStartsOver)
{
    FeeFixture f;
    f.hub.setNetworkList({"A", "B"});
    s_settle();
    // Moves the walk on to B, so that starting over at A can be told from resuming.
    f.transport.answer(0, feeReply("A"));
    ASSERT_EQ(f.fees->currentNetwork(), "B");
    f.fees->onNodeConnectedChanged(false);
    EXPECT_FALSE(f.fees->isRequestPending());
    EXPECT_EQ(f.fees->cycleTimerInterval(), -1);
    EXPECT_EQ(f.fees->replyTimerInterval(), -1);
    QSignalSpy updated(f.fees, &ZyrFeeManager::feeUpdated);
    f.transport.answer(1, feeReply("B"));
    EXPECT_EQ(updated.count(), 0) << "a reply after the loss is ignored";

    f.fees->onNodeConnectedChanged(true);
    EXPECT_EQ(f.transport.asked.last(), "A");
}

TEST(FeeManagerRecords, StoresChangesOnlyAndTellsEmptyHalves)
{
    FeeFixture f;
    QSignalSpy updated(f.fees, &ZyrFeeManager::feeUpdated);
    f.hub.setNetworkList({"A"});
    s_settle();
    f.transport.answer(0, feeReply("A"));
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(f.fees->getFee("A").networkFee.value("fee_addr"), "addrA");

    // With one network, each reply ends the walk, and updateFee() starts the next one with one
    // more request. Indexes 0 to 3 are thus four successive walks.
    f.fees->updateFee();
    f.transport.answer(1, feeReply("A"));
    EXPECT_EQ(updated.count(), 1) << "an equal record is not announced";
    f.fees->updateFee();
    f.transport.answer(2, feeReply("A", "7"));
    EXPECT_EQ(updated.count(), 2);

    // Half a record is as good as none for one network; asking leaves an empty record.
    f.fees->updateFee();
    f.transport.answer(3, R"({"result":{"A":{"network_fee":{"fee_coins":"0.01","n":5}}}})");
    // The default "x" would come back if the key were missing, so the empty text shows that "n"
    // was stored.
    EXPECT_EQ(f.fees->getFee("A").networkFee.value("n", "x"), "") << "a value that is no text is stored empty";
    EXPECT_TRUE(f.fees->isFeeNetEmpty("A"));
    EXPECT_TRUE(f.fees->isFeeNetEmpty("Q"));
    // isFeeEmpty() asks whether there are any records at all, while isFeeNetEmpty() wants both
    // halves of one record. The half record for A therefore gives different answers.
    EXPECT_FALSE(f.fees->isFeeEmpty());
}

TEST(FeeManagerRecords, QueuedWritesTakeTheirNetworksMedianFee)
{
    FeeFixture f;
    CommonWallet::WalletInfo w;
    w.walletName = "w1";
    f.hub.getWalletManager()->setWalletsInfo({{"w1", w}});
    f.hub.setNetworkList({"A", "B"});
    s_settle();
    // Answers A and leaves the request for B open, so the source has a filled record and an empty
    // one to read.
    f.transport.answer(0, feeReply("A", "42"));

    ZyrWalletTableEnrichmentSource source(&f.hub);
    ASSERT_TRUE(source.ready());
    EXPECT_EQ(source.fee("A").validatorFee.value("median_fee_mivanto"), "42");
    EXPECT_EQ(source.fee("A").networkFee.value("fee_addr"), "addrA");
    EXPECT_TRUE(source.fee("B").validatorFee.isEmpty());
}
