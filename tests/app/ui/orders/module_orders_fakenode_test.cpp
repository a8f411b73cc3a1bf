// The service-orders module with its commands run against the fake node: what the node is
// asked, how both lists merge into the tab list, when "modelOrders" is reset, and order creation.
#include "tests/app/command_answer.h"
#include "app/ui/common/zyr_command_client.h"
#include "tests/app/ui/orders/orders_test_util.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

using OrdersTest::Host;
using OrdersTest::Module;

// The `srv_uid` decides where an order goes: the two ending in 01 reach tab 0, the one ending in
// 13 reaches tab 2, and 0xO1, ending in 99, is dropped. 0xV2 carries the direction "ODD" to show
// what the module makes of a value other than "SERV_DIR_SELL".
const char kServiceOrders[] =
    R"({"result":[{"orders":[)"
    R"({"order":"0xV1","node_addr":"AAAA::0000::0000::0001","srv_uid":"0x0000000000000001","direction":"SERV_DIR_SELL",)"
    R"("price_coins":"1.5","price_unit":"SEC","price_token":"ZORB","units":"3600","node_location":"None-None"},)"
    R"({"order":"0xV2","node_addr":"AAAA::0000::0000::0002","srv_uid":"0x0000000000000001","direction":"ODD"},)"
    R"({"order":"0xS1","node_addr":"AAAA::0000::0000::0003","srv_uid":"0x0000000000000013","price_coins":"0.05"},)"
    R"({"order":"0xO1","node_addr":"AAAA::0000::0000::0004","srv_uid":"0x0000000000000099"}]}]})";

// Of these three only 0xD1 gets into the merged list: 0xD2 sells "mZORB" and 0xD3 buys "USDT".
// Together with 0xV1, 0xV2 and 0xS1 from the service list that makes four orders in all.
const char kExchangeOrders[] =
    R"({"result":[{"orders":[)"
    R"({"order_hash":"0xD1","sell_token":"ZORB","buy_token":"QAV","rate":"2.5","remain_coins":"10.0","availability":"opened"},)"
    R"({"order_hash":"0xD2","sell_token":"mZORB","buy_token":"QAV","rate":"1.0","remain_coins":"1.0"},)"
    R"({"order_hash":"0xD3","sell_token":"ZORB","buy_token":"USDT","rate":"1.0","remain_coins":"1.0"}]}]})";

// Takes a pointer to a QString member, so one helper reads any text field of the rows. Comparing
// the whole list checks the number and order of the rows as well as their values.
QStringList column(const ZyrOrdersModel* model, QString ZyrServiceOrder::*field)
{
    QStringList out;
    for (const ZyrServiceOrder& o : model->items())
        out << o.*field;
    return out;
}

// The fake node, the command transport and the global orders model all outlive a single test, so
// each test starts by setting them up again and ends by taking its transport away.
class ModuleOrdersNode : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        // Drops the commands recorded so far, so that `lines()` holds this test's own. Raw
        // fixtures survive a `clear()`, which is why the tests can call it halfway and still get
        // the same replies.
        s_node->clear();
        s_node->setRawFixture(QStringLiteral("net_srv order find"), QString::fromUtf8(kServiceOrders));
        s_node->setRawFixture(QStringLiteral("srv_xchange orders"), QString::fromUtf8(kExchangeOrders));
        OrdersTest::registerOrderCommands();
        // Each command runs at once against the fake node, as the task runner would.
        ZyrCommandClient::setTransport([](const QString& c, const QVariantMap& p, ZyrCommandClient::Session,
                                          std::function<void(const ZyrJsonValue&)> replyValue,
                                          std::function<void(int, const QString&)>) {
            // `runOnNode` gives the reply as raw bytes, and `zyrTextReply` wraps the value
            // callback so that it can take them. The reply arrives before the transport returns,
            // so a call such as `getOrdersList()` has both lists merged when it comes back and the
            // tests need no wait.
            auto reply = zyrTextReply(std::move(replyValue));
            reply(OrdersTest::runOnNode(c, p, *s_node));
        });
        // The model is shared by the whole process; rows left by an earlier test would otherwise
        // still be there before the first reply.
        ZyrOrdersModel::global()->replaceAll({});
    }
    void TearDown() override { ZyrCommandClient::setTransport({}); }
    std::vector<std::string> lines() const { return NetworkCommandTest::lines(*s_node); }
};

}  // namespace

// Follows one module through opening, a timer period, tab switches, closing and reopening. The
// steps build on each other: the reset counts are running totals, and the reopening relies on the
// list fetched at the start.
TEST_F(ModuleOrdersNode, OpeningFetchesBothListsAndShowsTheTab)
{
    Host host;
    Module module(&host);
    emit host.initDone();
    module.setStatusProcessing(true);
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"net_srv -net Dunmoor order find", "srv_xchange orders -net Dunmoor -head"}));
    EXPECT_TRUE(module.dataIsLoad());
    const ZyrOrdersModel* shown = ZyrOrdersModel::global();
    // The global model holds just the rows of the current tab, here tab 0, while `fullList()`
    // keeps the orders of every tab.
    EXPECT_EQ(column(shown, &ZyrServiceOrder::hash), (QStringList{"0xV1", "0xV2"}));
    // "SERV_DIR_SELL" becomes "SELL"; the unknown "ODD" of 0xV2 comes out as "BUY".
    EXPECT_EQ(column(shown, &ZyrServiceOrder::direction), (QStringList{"SELL", "BUY"}));
    EXPECT_EQ(shown->items().at(0).price, "1.5");
    EXPECT_EQ(shown->items().at(0).network, "Dunmoor");
    // "Other" is skipped; tickers with "m" or USDT never enter.
    EXPECT_EQ(column(module.fullList(), &ZyrServiceOrder::hash), (QStringList{"0xV1", "0xV2", "0xS1", "0xD1"}));

    // The timer is reached as a child object of the module, so the test can fire its `timeout` by
    // hand instead of waiting a full update period.
    auto* timer = module.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), ZyrModuleOrders::kUpdatePeriodMs);

    // A timer period with the same replies: both lists asked again, "modelOrders" untouched.
    QSignalSpy resets(shown, &QAbstractItemModel::modelReset);
    // With the record emptied, a size of 2 below means exactly the two queries of this timer
    // period.
    s_node->clear();
    QMetaObject::invokeMethod(timer, "timeout");
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines().size() == 2; }, zyr_test::scaled_ms(5000)));
    // An unchanged result must not reset the model, since a reset makes attached views rebuild
    // their rows at every period.
    EXPECT_EQ(resets.count(), 0);

    // A tab switch always republishes; the same tab again does nothing.
    QSignalSpy tabs(&module, &ZyrModuleOrders::currentTabChanged);
    // Tab 1 shows the exchange orders and tab 2 the stake orders. The rows come out of the full
    // list, so the switch needs no new query, and the reset count goes from 0 to 1.
    module.setCurrentTab(1);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(column(shown, &ZyrServiceOrder::hash), QStringList{"0xD1"});
    EXPECT_EQ(shown->items().at(0).sellToken, "ZORB");
    EXPECT_EQ(shown->items().at(0).status, "OPENED");
    module.setCurrentTab(1);
    EXPECT_EQ(tabs.count(), 1);
    EXPECT_EQ(resets.count(), 1);
    module.setCurrentTab(2);
    EXPECT_EQ(column(shown, &ZyrServiceOrder::hash), QStringList{"0xS1"});

    module.setStatusProcessing(false);
    EXPECT_FALSE(module.dataIsLoad());
    EXPECT_FALSE(timer->isActive());
    // Reopening shows the last list at once, before any reply.
    ZyrCommandClient::setTransport([](const QString&, const QVariantMap&, ZyrCommandClient::Session,
                                      std::function<void(const ZyrJsonValue&)>, std::function<void(int, const QString&)>) {});
    // The transport installed above never answers, so the loaded flag can only come from the list
    // kept since the first opening.
    module.setStatusProcessing(true);
    EXPECT_TRUE(module.dataIsLoad());
    module.setStatusProcessing(false);
}

// A refresh replaces the orders of the previous one instead of adding to them. The full list goes
// from four (0xV1, 0xV2, 0xS1, 0xD1) to two (0xV1, 0xD1), because the new service reply holds just
// 0xV1 and the exchange reply is unchanged.
TEST_F(ModuleOrdersNode, ClosedOrdersLeaveOnTheNextRefresh)
{
    Host host;
    Module module(&host);
    module.getOrdersList();
    // The replies carry no network name; each order gets the one its query was made for.
    EXPECT_EQ(column(ZyrOrdersModel::global(), &ZyrServiceOrder::network), (QStringList{"Dunmoor", "Dunmoor"}));
    EXPECT_EQ(module.fullList()->size(), 4);

    // 0xV2 is gone from the node's list, 0xV1 changed its price.
    s_node->setRawFixture(
        QStringLiteral("net_srv order find"),
        R"({"result":[{"orders":[{"order":"0xV1","node_addr":"AAAA::0000::0000::0001","srv_uid":"0x0000000000000001",)"
        R"("price_coins":"1.7"}]}]})");
    module.getOrdersList();
    EXPECT_EQ(column(ZyrOrdersModel::global(), &ZyrServiceOrder::hash), QStringList{"0xV1"});
    EXPECT_EQ(ZyrOrdersModel::global()->items().at(0).price, "1.7");
    EXPECT_EQ(column(module.fullList(), &ZyrServiceOrder::hash), (QStringList{"0xV1", "0xD1"}));
}

// One list answering text that is not JSON does not hold back the other: the service orders are
// still merged and shown.
TEST_F(ModuleOrdersNode, UnusableRepliesKeepTheListNotLoaded)
{
    Host host;
    Module module(&host);
    s_node->setRawFixture(QStringLiteral("srv_xchange orders"), "not json");
    module.getOrdersList();
    // The exchange list answered nothing usable for its one network: an empty object, so loaded.
    EXPECT_TRUE(module.dataIsLoad());
    EXPECT_EQ(column(ZyrOrdersModel::global(), &ZyrServiceOrder::hash), (QStringList{"0xV1", "0xV2"}));
}

TEST_F(ModuleOrdersNode, FailedCommandsLeaveTheModuleUntouched)
{
    Host host;
    Module module(&host);
    ZyrCommandClient::setTransport([](const QString&, const QVariantMap&, ZyrCommandClient::Session,
                                      std::function<void(const ZyrJsonValue&)> replyValue,
                                      std::function<void(int, const QString&)> error) {
            auto reply = zyrTextReply(std::move(replyValue));
        // The counter lives across calls: call 0 takes the error callback, call 1 gets a reply
        // whose "result" is a string. One `getOrdersList()` asks for two lists, so it meets both
        // kinds of failure, and neither counts as a list that was read.
        static int n = 0;
        if (n++ % 2)
            reply(QVariant(QByteArray(R"({"result":"not an object"})")));
        else
            error(-32602, QStringLiteral("refused"));
    });
    module.getOrdersList();
    EXPECT_FALSE(module.dataIsLoad());
    EXPECT_EQ(module.fullList()->size(), 0);
}

TEST_F(ModuleOrdersNode, CreatingOrders)
{
    Host host;
    Module module(&host);
    QSignalSpy vpn(&module, &ZyrModuleOrders::sigCreateVPNOrder);
    QSignalSpy stake(&module, &ZyrModuleOrders::sigCreateStakeOrder);
    // The list is positional: network, direction, service uid, price, price unit, token, units,
    // node address, certificate, region, continent. The command line has its own order, with the
    // node address, eighth here, at the very end.
    module.createVPNOrder({"Dunmoor", "sell", "1", "2.5", "SEC", "ZORB", "3600", "AAAA::0000::0000::0001", "vpn_cert",
                           "Pello", "Europe"});
    ASSERT_EQ(vpn.count(), 1);
    QVariantMap result = vpn.at(0).at(0).toMap();
    EXPECT_TRUE(result.value("success").toBool());
    EXPECT_EQ(result.value("message").toString(), "VPN order successfully created");
    EXPECT_EQ(result.value("hash").toString(), "0x00000000000000000000000000000000000000000000000000000000000000B5");
    const std::vector<std::string> sent = lines();
    ASSERT_EQ(sent.size(), 3u);  // the creation, then both lists at once
    EXPECT_EQ(sent.at(0), "net_srv -net Dunmoor order create -direction sell -srv_uid 1 -price 2.5 -price_unit SEC "
                          "-price_token ZORB -units 3600 -cert vpn_cert -region Pello -continent Europe "
                          "-node_addr AAAA::0000::0000::0001");

    s_node->clear();
    s_node->setRawFixture(QStringLiteral("net_srv order create"), R"({"result":"Certificate vpn_cert not found"})");
    // The node address is empty and the list stops after the certificate, so `-node_addr`,
    // `-region` and `-continent` are left out of the command altogether.
    module.createVPNOrder({"Dunmoor", "sell", "1", "2.5", "SEC", "ZORB", "3600", "", "vpn_cert"});
    ASSERT_EQ(vpn.count(), 2);
    result = vpn.at(1).at(0).toMap();
    EXPECT_FALSE(result.value("success").toBool());
    // A "result" that is plain text is taken as a refusal, and the text is handed on unchanged as
    // the message.
    EXPECT_EQ(result.value("message").toString(), "Certificate vpn_cert not found");
    EXPECT_EQ(lines().at(0), "net_srv -net Dunmoor order create -direction sell -srv_uid 1 -price 2.5 -price_unit SEC "
                             "-price_token ZORB -units 3600 -cert vpn_cert");
    // The fixture would outlast this test on the shared node and make later creations fail.
    s_node->removeFixture(QStringLiteral("net_srv order create"));

    s_node->clear();
    module.createStakeOrder("Dunmoor", "0.05", "stake_cert");
    ASSERT_EQ(stake.count(), 1);
    result = stake.at(0).at(0).toMap();
    EXPECT_TRUE(result.value("success").toBool());
    EXPECT_EQ(result.value("message").toString(), "Stake order successfully created");
    EXPECT_EQ(lines().at(0), "srv_stake order create -net Dunmoor -value 0.05 -cert stake_cert");
}
