// The VPN orders controller against the fake node's file server: nothing asked without an
// address, the document stored right after it is announced, the substring rule for tokens,
// and replies over 1 MiB or from a failing service refused with the old document kept.
#include "app/ui/orders/zyr_vpn_orders_controller.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace {

// With no address, and again with a file: one, retryConnection emits connectionError before it
// returns, as both counts are checked without turning the event loop.
TEST(VPNOrdersController, UnsetAddressSendsNothing)
{
    ZyrVPNOrdersController controller;
    EXPECT_TRUE(controller.getOrdersModel().isEmpty());
    EXPECT_FALSE(controller.getIsError());
    // qOverload<> picks the form of the signal that takes no arguments.
    QSignalSpy errors(&controller, qOverload<>(&ZyrVPNOrdersController::connectionError));
    controller.retryConnection();
    EXPECT_EQ(errors.count(), 1);
    EXPECT_TRUE(controller.getIsError());
    EXPECT_EQ(controller.errorText(), "The VPN orders address is not set");
    // This address is set but is no HTTP one; the count going from 1 to 2 shows it is refused too,
    // and the document stays empty.
    controller.setOrdersUrl(QUrl("file:///etc/hostname"));
    controller.retryConnection();
    EXPECT_EQ(errors.count(), 2);
    EXPECT_TRUE(controller.getOrdersModel().isEmpty());
}

TEST(VPNOrdersController, DocumentStoredAfterItsSignalAndBounded)
{
    ZyrFakeNode node;
    const QByteArray doc = R"([{"Name":"Dunmoor-1","Price":"2.5","PriceUnits":"hours","PriceToken":"QAVX"}])";
    node.setFile("/vpn/orders", doc, "application/json");
    // Twice the 1 MiB limit, so the refusal does not hang on the exact bound.
    node.setFile("/vpn/big", QByteArray(2 * 1024 * 1024, 'a'), "application/json");
    node.setFile("/vpn/down", "busy", "text/plain", false, 503);
    const QString base = QString::fromStdString(node.url());

    ZyrVPNOrdersController controller;
    controller.setOrdersUrl(QUrl(base + "/vpn/orders"));
    // Starts non-empty, so the isEmpty check below passes only if the slot ran and read an empty
    // document.
    QByteArray seenDuringSignal = "unset";
    QObject::connect(&controller, &ZyrVPNOrdersController::vpnOrdersReceived, &controller,
                     [&](const QByteArray&) { seenDuringSignal = controller.getOrdersModel(); });
    QSignalSpy received(&controller, &ZyrVPNOrdersController::vpnOrdersReceived);
    controller.retryConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() == 1; }, zyr_test::scaled_ms(10000)));
    EXPECT_EQ(received.at(0).at(0).toByteArray(), doc);
    EXPECT_TRUE(seenDuringSignal.isEmpty()); // the previous (empty) document while delivered
    EXPECT_EQ(controller.getOrdersModel(), doc);
    EXPECT_TRUE(controller.isTokenInOrders("QAV")); // inside a longer word
    // The search is case-sensitive.
    EXPECT_FALSE(controller.isTokenInOrders("qav"));

    QSignalSpy errors(&controller, qOverload<>(&ZyrVPNOrdersController::connectionError));
    for (const char* path : {"/vpn/big", "/vpn/down"}) {
        SCOPED_TRACE(path);
        // Taken anew in each pass because the spy runs on: the big reply must bring the count from
        // 0 to 1, the 503 from 1 to 2.
        const int before = errors.count();
        controller.setOrdersUrl(QUrl(base + path));
        controller.retryConnection();
        ASSERT_TRUE(QTest::qWaitFor([&] { return errors.count() == before + 1; }, zyr_test::scaled_ms(10000)));
        EXPECT_TRUE(controller.getIsError());
        EXPECT_FALSE(controller.errorText().isEmpty());
        EXPECT_EQ(controller.getOrdersModel(), doc);
    }
    // Still the one from the good reply: neither refused reply was announced.
    EXPECT_EQ(received.count(), 1);
}

} // namespace
