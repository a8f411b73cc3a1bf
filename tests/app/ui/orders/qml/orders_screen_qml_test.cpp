// The Orders screen of both layouts, offscreen, over the real service-orders module whose
// commands run against the fake node: the loading view, the tabs and cards, the details,
// the creation form's checks and the outcome of a creation. With ZYR_ORDERS_SCREENSHOTS set
// to a folder, each state is also saved there as a PNG (for a look under Xvfb).
#include "tests/app/command_answer.h"
#include "app/ui/common/zyr_command_client.h"
#include "tests/app/ui/orders/orders_test_util.h"
#include "tests/support/zyr_test_time.h"

#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardItemModel>
#include <QLocale>
#include <QTest>

namespace {

using OrdersTest::Host;
using OrdersTest::Module;

// 0xV1 and 0xV2 become cards 0 and 1 of the first tab and differ in their location: "None-None"
// against "Europe-Pello". 0xS1 is the single card of the stake tab.
const char kServiceOrders[] =
    R"({"result":[{"orders":[)"
    R"({"order":"0xV1","node_addr":"AAAA::0000::0000::0001","srv_uid":"0x0000000000000001","direction":"SERV_DIR_SELL",)"
    R"("price_coins":"1.5","price_unit":"SEC","price_token":"ZORB","units":"3600","node_location":"None-None"},)"
    R"({"order":"0xV2","node_addr":"AAAA::0000::0000::0002","srv_uid":"0x0000000000000001","direction":"SERV_DIR_SELL",)"
    R"("price_coins":"2.0","price_unit":"SEC","price_token":"ZORB","units":"60","node_location":"Europe-Pello"},)"
    R"({"order":"0xS1","node_addr":"AAAA::0000::0000::0003","srv_uid":"0x0000000000000013","price_coins":"0.05"}]}]})";

// The two orders use different keys for the same things: `sell_token` and `token_sell`,
// `remain_coins` and `amount_coins`, `availability` and `status`. Both have to end up as cards,
// one opened and one closed.
const char kExchangeOrders[] =
    R"({"result":[{"orders":[)"
    R"({"order_hash":"0xD1","sell_token":"ZORB","buy_token":"QAV","rate":"2.5","remain_coins":"10.0","availability":"opened"},)"
    R"({"order_hash":"0xD2","token_sell":"ZORB","token_buy":"QAV","rate":"3.0","amount_coins":"1.0","status":"closed",)"
    R"("filled_percent":100}]}]})";

// Loads a harness window whose `page` property picks the screen, and finds items by their object
// name. Commands queue up in `m_held` until `release()`, which gives a test time to look at the
// loading view. The engine is declared before the host and the module, so it is destroyed after
// them; `TearDown` therefore unloads the page while the module still exists.
class OrdersScreen : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        s_node->setRawFixture(QStringLiteral("net_srv order find"), QString::fromUtf8(kServiceOrders));
        s_node->setRawFixture(QStringLiteral("srv_xchange orders"), QString::fromUtf8(kExchangeOrders));
        OrdersTest::registerOrderCommands();
        // Commands run against the fake node when the test lets them (held until then).
        ZyrCommandClient::setTransport([this](const QString& c, const QVariantMap& p, ZyrCommandClient::Session,
                                              std::function<void(const ZyrJsonValue&)> replyValue,
                                              std::function<void(int, const QString&)>) {
            auto reply = zyrTextReply(std::move(replyValue));
            // The closure copies the command, its parameters and the reply, because it may run
            // long after the transport call has returned and its reference arguments are gone.
            auto run = [c, p, reply] { reply(OrdersTest::runOnNode(c, p, *s_node)); };
            if (m_hold)
                m_held.push_back(run);
            else
                run();
        });
        ZyrOrdersModel::global()->replaceAll({});

        // The form picks certificates by index in these tests, so the order matters: "vpn_cert" is
        // 0 and "node_cert" is 1.
        m_certificates.setItemRoleNames({{Qt::UserRole + 1, "completeBaseName"}});
        for (const char* name : {"vpn_cert", "node_cert"}) {
            auto* item = new QStandardItem;
            item->setData(QString::fromLatin1(name), Qt::UserRole + 1);
            m_certificates.appendRow(item);
        }
        // The context properties have to be in place before `load()`, because the bindings of the
        // page look these names up as soon as they are evaluated.
        m_engine.rootContext()->setContextProperty(QStringLiteral("pt"), 1.0);
        m_engine.rootContext()->setContextProperty(QStringLiteral("certificatesModel"), &m_certificates);
        m_host = std::make_unique<Host>(&m_engine);
        m_module = std::make_unique<Module>(m_host.get());
        m_engine.rootContext()->setContextProperty(QStringLiteral("ordersModule"), m_module.get());
        m_engine.load(QUrl(QStringLiteral("qrc:/tests/orders/OrdersHarness.qml")));
        // A QML error leaves the engine without a root object, and the test stops here instead of
        // using a null window.
        ASSERT_FALSE(m_engine.rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine.rootObjects().first());
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override
    {
        // `SetUp` may have stopped before there was a window. Emptying `page` and running the
        // event loop takes the screen down before the module it is bound to is destroyed.
        if (m_window)
            m_window->setProperty("page", QString());
        QCoreApplication::processEvents();
        ZyrCommandClient::setTransport({});
    }

    void open(const char* page)
    {
        m_window->setProperty("page", QString::fromLatin1(page));
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("harnessLoader")->childItems().size() > 0; }, zyr_test::scaled_ms(5000)));
    }
    // Holding is switched off and the queue is moved out before anything runs. A command started
    // by one of the replies then runs at once and cannot grow the vector being walked.
    void release()
    {
        m_hold = false;
        auto held = std::move(m_held);
        for (auto& run : held)
            run();
    }

    // Searches depth first through the visual children, since the delegates of a view need not be
    // QObject children of it. The first match wins, and hidden items are found too.
    static QQuickItem* findIn(QQuickItem* root, const QString& name)
    {
        if (!root)
            return nullptr;
        if (root->objectName() == name)
            return root;
        for (QQuickItem* child : root->childItems())
            if (QQuickItem* found = findIn(child, name))
                return found;
        return nullptr;
    }
    QQuickItem* item(const QString& name) const { return findIn(m_window->contentItem(), name); }
    // False for an item that does not exist as well as for a hidden one. `isVisible()` also takes
    // the parents into account, so an item inside a hidden panel is not shown.
    bool shown(const QString& name) const
    {
        QQuickItem* i = item(name);
        return i && i->isVisible();
    }
    // A missing item reads as an empty string, just like an empty text; where the difference
    // matters the tests compare `item()` with nullptr.
    QString text(const QString& name) const
    {
        QQuickItem* i = item(name);
        return i ? i->property("text").toString() : QString();
    }
    bool waitShown(const QString& name) const
    {
        return QTest::qWaitFor([&] { return shown(name); }, zyr_test::scaled_ms(5000));
    }
    void click(const QString& name)
    {
        QQuickItem* i = item(name);
        ASSERT_NE(i, nullptr) << name.toStdString();
        // Wait until the item has stopped moving (a panel may still be laid out).
        QPointF last(-1, -1);
        // Compares the centre of the item between polls: the first one sees (-1, -1) against the
        // real position and goes on, and two equal positions in a row end the wait. If the item is
        // still moving when the time is up, the last position is used.
        [[maybe_unused]] const bool settled = QTest::qWaitFor([&] {
            const QPointF now = i->mapToScene(QPointF(i->width() / 2, i->height() / 2));
            const bool still = now == last;
            last = now;
            return still;
        }, zyr_test::scaled_ms(2000));
        // Buttons (a panel's may be scrolled out of view or still entering) are pressed through
        // their signal; cards and the rest by the mouse.
        if (i->inherits("QQuickAbstractButton") || !QRectF(QPointF(0, 0), m_window->size()).contains(last))
            QMetaObject::invokeMethod(i, "clicked");
        else
            QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, last.toPoint());
    }
    // Writes the property directly, as a binding would. Signals that stand for user input, such as
    // `activated` of a combo box, are not sent by this.
    void set(const QString& name, const char* property, const QVariant& value)
    {
        QQuickItem* i = item(name);
        ASSERT_NE(i, nullptr) << name.toStdString();
        i->setProperty(property, value);
    }
    void screenshot(const char* name)
    {
        const QByteArray dir = qgetenv("ZYR_ORDERS_SCREENSHOTS");
        if (dir.isEmpty())
            return;
        // Gives running transitions a moment to finish before the window is grabbed; without the
        // environment variable the function has already returned and costs no time.
        QTest::qWait(200);
        m_window->grabWindow().save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name) + ".png"));
    }
    std::vector<std::string> lines() const { return NetworkCommandTest::lines(*s_node); }

    QQmlApplicationEngine m_engine;
    QStandardItemModel m_certificates;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<Module> m_module;
    // Owned by the engine as its root object. It stays null if `SetUp` fails early.
    QQuickWindow* m_window = nullptr;
    // Whether the keyboard lands on the item named `name` (a form takes it on the next turn).
    bool focusedOn(const QString& name)
    {
        return QTest::qWaitFor([&] { return m_window->activeFocusItem() && m_window->activeFocusItem()->objectName() == name; },
                               zyr_test::scaled_ms(3000));
    }
    std::string focusedName() const
    {
        return m_window->activeFocusItem() ? m_window->activeFocusItem()->objectName().toStdString() : "<nothing>";
    }
    // Each test gets a new fixture object and so starts with its commands held.
    bool m_hold = true;
    std::vector<std::function<void()>> m_held;
};

}  // namespace

TEST_F(OrdersScreen, DesktopListsOrdersByTabAndShowsDetails)
{
    // No reply can arrive before `release()`, so the checks of the loading view do not depend on
    // timing.
    open("qrc:/horizontal/Orders/ZyrOrdersTab.qml");
    // Opening starts polling; until both lists are read the loading view shows.
    EXPECT_TRUE(m_module->statusProcessing());
    EXPECT_TRUE(shown("ordersLoadingText"));
    EXPECT_EQ(text("ordersLoadingText"), "Orders loading...");
    EXPECT_FALSE(shown("ordersTabBar"));
    screenshot("orders_desktop_loading");
    release();
    ASSERT_TRUE(waitShown("ordersTabBar"));
    EXPECT_FALSE(shown("ordersLoadingText"));
    EXPECT_EQ(text("ordersTabButton_VPN"), "VPN");
    EXPECT_EQ(text("ordersTabButton_DEX"), "DEX Legacy");
    EXPECT_EQ(text("ordersTabButton_Stake"), "Validator's fee");
    EXPECT_FALSE(shown("ordersRightPanel"));

    // Card 1 is the last of this tab, so both cards exist once it is shown.
    ASSERT_TRUE(waitShown("orderCard_1"));
    EXPECT_EQ(text("orderCardTitle_0"), "VPN Order 1");
    EXPECT_EQ(text("orderCard_0_price_value"), "1.5");
    EXPECT_EQ(text("orderCard_0_direction_value"), "SELL");
    // "None-None" means no location: no such line.
    EXPECT_EQ(item("orderCard_0_location"), nullptr);
    EXPECT_EQ(text("orderCard_1_location_value"), "Europe-Pello");
    screenshot("orders_desktop_vpn");

    // The rows of the details panel are addressed by position: 2 is the hash and 3 the network.
    click("orderCard_1");
    ASSERT_TRUE(waitShown("orderInfoPanel"));
    EXPECT_EQ(text("orderInfoTitle"), "Info about order");
    EXPECT_EQ(text("orderInfoLabel_2"), "Hash");
    EXPECT_EQ(text("orderInfoValue_2"), "0xV2");
    EXPECT_TRUE(shown("orderInfoCopy_2"));
    EXPECT_FALSE(shown("orderInfoCopy_3"));  // the network has no copy button
    screenshot("orders_desktop_details");
    // Clicking the chosen card again deselects it and hides the panel.
    click("orderCard_1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("ordersRightPanel"); }, zyr_test::scaled_ms(5000)));

    click("ordersTabButton_DEX");
    // The cards of every tab share their object names, so an "orderCardTitle_0" exists before the
    // switch as well. Waiting for its new text makes sure the DEX cards are the ones read next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_module->currentTab() == 1 && text("orderCardTitle_0") == "DEX Order 1"; },
                                zyr_test::scaled_ms(5000)));
    // The pair names the bought token first: the order sells ZORB for QAV.
    EXPECT_EQ(text("orderCard_0_pair_value"), "QAV/ZORB");
    // An opened order shows its amount, any other its status.
    EXPECT_EQ(text("orderCard_0_amount_value"), "10.0");
    EXPECT_EQ(text("orderCard_1_status_value"), "CLOSED");
    EXPECT_EQ(text("orderCard_1_filled_value"), "100");
    screenshot("orders_desktop_dex");

    click("ordersTabButton_Stake");
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("orderCardTitle_0") == "Stake Order 1"; }, zyr_test::scaled_ms(5000)));
    EXPECT_EQ(text("orderCard_0_price_value"), "0.05");
    EXPECT_EQ(item("orderCard_1"), nullptr);
    m_module->setCurrentTab(0);
}

// Goes through the checks of the form one field at a time, then creates one order that the node
// accepts and one that it refuses.
TEST_F(OrdersScreen, DesktopCreationFormChecksThenCreates)
{
    open("qrc:/horizontal/Orders/ZyrOrdersTab.qml");
    release();
    ASSERT_TRUE(waitShown("ordersTabBar"));
    click("ordersNewOrderButton");
    ASSERT_TRUE(waitShown("orderCreatePanel"));
    EXPECT_TRUE(focusedOn("orderTypeCombo")) << focusedName();  // the form starts on its first choice
    EXPECT_EQ(text("orderCreateTitle"), "New Order");
    EXPECT_EQ(item("orderNetworkCombo")->property("displayText").toString(), "Networks");
    EXPECT_EQ(item("orderCertificateCombo")->property("displayText").toString(), "Certificates");
    EXPECT_EQ(item("orderContinentCombo")->property("displayText").toString(), "Continent");

    struct Step {
        const char* field;
        const char* property;
        QVariant value;
        const char* message;  // the message after "Create new Order" with the fields so far
    };
    // Create reports the first thing missing, in the order network, price, units, node address,
    // certificate, region, continent. Fields keep their values from step to step, so each one
    // filled correctly moves the message on. A price of "0.0" and units of "0" count as missing,
    // and an address of three groups is refused where four are taken.
    const Step steps[] = {
        {nullptr, nullptr, {}, "Please select network."},
        {"orderNetworkCombo", "currentIndex", 0, "Please input price."},
        {"orderPriceField", "text", "0.0", "Please input price."},
        {"orderPriceField", "text", "2.5", "Please input amount units."},
        {"orderUnitsField", "text", "0", "Please input amount units."},
        {"orderUnitsField", "text", "3600", "Please input node address in selected network: Dunmoor"},
        {"orderNodeAddressField", "text", "AAAA::0000::0000", "Please input node address in selected network: Dunmoor"},
        {"orderNodeAddressField", "text", "AAAA::0000::0000::0001", "Please select certifiacte."},
        {"orderCertificateCombo", "currentIndex", 0, "Please input region."},
        {"orderRegionField", "text", "Pello", "Please select continent."},
    };
    for (const Step& step : steps) {
        // The first step has no field: it presses Create on the untouched form.
        if (step.field)
            set(QString::fromLatin1(step.field), step.property, step.value);
        click("orderCreateButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return text("orderCreateError") == step.message; }, zyr_test::scaled_ms(3000)))
            << step.message << " / " << text("orderCreateError").toStdString();
    }
    // Ten presses of Create were refused by the form itself, so the node has seen no creation.
    EXPECT_TRUE(lines().size() == 2u);  // nothing but the two list queries so far
    screenshot("orders_desktop_create_form");

    set("orderTokenCombo", "currentIndex", 0);
    set("orderContinentCombo", "currentIndex", 1);
    // With the record emptied, the creation is the first line; the list queries that follow a
    // successful creation come after it.
    s_node->clear();
    click("orderCreateButton");
    ASSERT_TRUE(waitShown("orderCreateDonePanel"));
    EXPECT_EQ(text("orderDoneHeader"), "Order created\nsuccessfully");
    EXPECT_FALSE(shown("orderDoneMessage"));
    ASSERT_FALSE(lines().empty());
    // The test never sets a direction or a price unit: "sell" and "SEC" are what the form starts
    // with. Continent index 1 stands for Europe and token index 0 for ZORB.
    EXPECT_EQ(lines().front(), "net_srv -net Dunmoor order create -direction sell -srv_uid 1 -price 2.5 "
                               "-price_unit SEC -price_token ZORB -units 3600 -cert vpn_cert -region Pello "
                               "-continent Europe -node_addr AAAA::0000::0000::0001");
    screenshot("orders_desktop_created");
    click("orderDoneButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("ordersRightPanel"); }, zyr_test::scaled_ms(5000)));

    // A validator-fee order the node refuses: the error with the node's words.
    s_node->setRawFixture(QStringLiteral("srv_stake order create"),
                          R"({"result":[{"status":"error","message":"fee too low"}]})");
    click("ordersNewOrderButton");
    ASSERT_TRUE(waitShown("orderCreatePanel"));
    set("orderTypeCombo", "currentIndex", 1);
    // Setting `currentIndex` from code does not emit `activated`, which a combo box sends for a
    // choice made by the user, so the signal is sent by hand to make the form switch to the fee
    // fields.
    QMetaObject::invokeMethod(item("orderTypeCombo"), "activated", Q_ARG(int, 1));
    ASSERT_TRUE(waitShown("orderFeeField"));
    EXPECT_FALSE(shown("orderPriceField"));
    set("orderNetworkCombo", "currentIndex", 0);
    click("orderCreateButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("orderCreateError") == "Please input fee value."; }, zyr_test::scaled_ms(3000)));
    // A fee the amount input refuses is said under it and again at Create, and is not sent.
    set("orderFeeField", "text", "5e-2");
    // The expected text depends on the locale of the machine: with a point as decimal separator it
    // names "." alone, with a comma it names "," or ".".
    const QString marks = QLocale().decimalPoint() == "." ? "\".\"" : "\"" + QLocale().decimalPoint() + "\" or \".\"";
    const QString exponent =
        QStringLiteral("An amount has only digits and one decimal separator (%1): \"e\" is not taken.").arg(marks);
    EXPECT_EQ(text("orderFeeFieldError"), exponent);
    click("orderCreateButton");
    // No wait is needed: the press calls the handler directly, and the form refuses the fee
    // without asking the node.
    EXPECT_EQ(text("orderCreateError"), exponent);
    EXPECT_TRUE(shown("orderCreatePanel"));
    set("orderFeeField", "text", "0.05");
    set("orderCertificateCombo", "currentIndex", 1);
    click("orderCreateButton");
    ASSERT_TRUE(waitShown("orderCreateDonePanel"));
    // A refusal ends on the same final panel as a success; the header and the visible message tell
    // them apart.
    EXPECT_EQ(text("orderDoneHeader"), "Creating order error");
    EXPECT_TRUE(shown("orderDoneMessage"));
    EXPECT_FALSE(text("orderDoneMessage").isEmpty());
    screenshot("orders_desktop_create_error");
    // The node is shared by the tests of the suite, so a refusal left in place would also hit
    // later stake orders.
    s_node->removeFixture(QStringLiteral("srv_stake order create"));
}

TEST_F(OrdersScreen, CompactLayoutListsAndOpensDetailsAndForm)
{
    // The window is narrowed before the page is loaded, so the page is laid out at this size from
    // the start.
    m_window->resize(420, 800);
    open("qrc:/vertical/Orders/ZyrOrdersPage.qml");
    EXPECT_TRUE(shown("ordersLoadingTextCompact"));
    release();
    ASSERT_TRUE(waitShown("ordersTabBarCompact"));
    EXPECT_EQ(text("ordersTabButtonCompact_DEX"), "DEX Legacy");
    ASSERT_TRUE(waitShown("orderCardCompact_0"));
    EXPECT_EQ(text("orderCardTitle_0"), "VPN Order 1");
    screenshot("orders_compact_vpn");
    // The cards, tabs and the new-order button have a "Compact" suffix in this layout, while the
    // card titles, the details panel and the form keep the names used on the desktop.
    click("orderCardCompact_1");
    ASSERT_TRUE(waitShown("orderInfoPanel"));
    EXPECT_EQ(text("orderInfoValue_2"), "0xV2");
    screenshot("orders_compact_details");
    click("orderInfoClose");
    // The new-order button is awaited because the details panel has to give way to the list first.
    ASSERT_TRUE(waitShown("ordersNewOrderButtonCompact"));
    click("ordersNewOrderButtonCompact");
    ASSERT_TRUE(waitShown("orderCreatePanel"));
    EXPECT_TRUE(focusedOn("orderTypeCombo")) << focusedName();
    {
        // The fields keep a margin from both sides of the page.
        QQuickItem* panel = item("orderCreatePanel");
        QQuickItem* combo = item("orderTypeCombo");
        ASSERT_TRUE(panel && combo);
        // Maps the combo box into the coordinates of the panel, so the margins are measured from
        // the panel's own edges. In a panel 420 wide the box may reach from 8 to 412.
        const QRectF c = combo->mapRectToItem(panel, QRectF(0, 0, combo->width(), combo->height()));
        EXPECT_GE(c.left(), 8);
        EXPECT_LE(c.right(), panel->width() - 8);
    }
    set("orderNetworkCombo", "currentIndex", 0);
    set("orderPriceField", "text", "1.0");
    set("orderUnitsField", "text", "0");
    // Network and price are filled in and the units are "0", so the units are the first thing the
    // form has to complain about, as on the desktop.
    click("orderCreateButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("orderCreateError") == "Please input amount units."; }, zyr_test::scaled_ms(3000)));
    screenshot("orders_compact_create_form");
    // Leaving the page stops polling.
    m_window->setProperty("page", QString());
    // The module is told to stop while the page is being taken down, which may happen on a later
    // turn of the event loop, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_module->statusProcessing(); }, zyr_test::scaled_ms(3000)));
}
