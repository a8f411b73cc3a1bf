// The transfer popup's recipient drop-down offscreen, in a desktop-sized and a compact-sized
// window (both layouts show the same popup), over the real wallet module and address book:
// the contacts of the popup's network only, a pick fills the address and closes the list, a
// name edited in place, rows deleted until the list closes by itself, and, after a created
// transfer, each new recipient joining the book as "Address N". With ZYR_WALLET_SHOTS (or
// ZYR_SHOTS_DIR) set to a folder, the open list and a refused amount are saved there as
// screenshots per layout. Then the geometry of the popup's controls against its card at both
// layouts' sizes, amounts typed in four locales, and the check that every amount form uses
// the one amount input.
#include "tests/support/zyr_test_paths.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/core/config_data_manager.h"
#include "app/formatters/zyr_ui_formatter_factory.h"
#include "app/json/wallet_interface.h"
#include "app/ui/wallet/zyr_address_book.h"
#include "app/ui/wallet/zyr_module_wallet.h"
#include "tests/app/ui/quick_item_find.h"
#include "tests/app/ui/wallet/caught_transport.h"
#include "tests/app/ui/wallet/wallet_module_host.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>

namespace {

const char kScene[] = R"(
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"
ApplicationWindow {
    width: %1; height: %2; visible: true; color: "#1f2230"
    PopupBatchTransaction { }
}
)";

QString s_address(char digit, const char* network = "Dunmoor")
{
    return QString::fromStdString(
        ZyrWalletInterface::getAddressFromHash("0x" + std::string(64, digit), "sig_dil", network));
}

void s_emptyBook()
{
    ConfigDataManger config;
    for (const QString& key : config.settings->allKeys())
        if (key.startsWith(QLatin1String(ZyrAddressBook::SETTINGS_KEY)))
            config.settings->remove(key);
}

struct DropDownScene {
    CaughtTransport transport;
    WalletTestServices services;
    QQmlApplicationEngine engine;
    WalletTestHost host;
    std::unique_ptr<ZyrModuleWallet> module;
    std::unique_ptr<ZyrAddressBook> book;
    std::unique_ptr<QQuickWindow> window;

    explicit DropDownScene(const QString& balance = QStringLiteral("10.0"), double pt = 1.0, bool emptyPravon = false)
    {
        s_emptyBook();
        services.hub.configureManagers("remote", "/w", "/w/node", {});
        host.m_services = &services;
        host.m_engine = &engine;
        module = std::make_unique<ZyrModuleWallet>(&host);
        book = std::make_unique<ZyrAddressBook>();
        engine.rootContext()->setContextProperty("walletModule", module.get());
        engine.rootContext()->setContextProperty("addressBook", book.get());
        engine.rootContext()->setContextProperty("pt", pt);

        CommonWallet::FeeInfo& fee = services.hub.getFeeManager()->getFee("Dunmoor");
        fee.networkFee = {{"fee_coins", "0.01"}, {"fee_addr", "feeAddr"}};
        fee.validatorFee = {{"median_fee_coins", "0.05"}, {"fee_ticker", "ZORB"}};
        CommonWallet::WalletInfo w;
        w.walletName = "w1";
        w.status = "Active";
        CommonWallet::WalletNetworkInfo net;
        net.network = "Dunmoor";
        net.isLoad = true;
        CommonWallet::WalletTokensInfo zorb;
        zorb.ticker = zorb.tokenName = "ZORB";
        zorb.value = balance;
        net.tokens << zorb;
        w.networks.insert("Dunmoor", net);
        if (emptyPravon) {  // a network the wallet has an address on but no token
            CommonWallet::WalletNetworkInfo empty;
            empty.network = "Pravon";
            empty.isLoad = true;
            w.networks.insert("Pravon", empty);
        }
        services.hub.setNetworkList(emptyPravon ? QStringList{"Dunmoor", "Pravon"} : QStringList{"Dunmoor"});
        services.hub.getWalletManager()->setWalletsInfo({{"w1", w}});
        module->walletListChangedSlot();
    }
    ~DropDownScene()
    {
        window.reset();
        book.reset();
        s_emptyBook();
    }

    bool load(int width, int height)
    {
        QQmlComponent component(&engine);
        component.setData(QByteArray(kScene).replace("%1", QByteArray::number(width)).replace("%2", QByteArray::number(height)),
                          QUrl(QStringLiteral("qrc:/recipient_dropdown_scene.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_TRUE(window) << component.errorString().toStdString();
        return window && QTest::qWaitForWindowExposed(window.get(), zyr_test::scaled_ms(5000));
    }
    QQuickItem* item(const QString& name) const { return QuickFind::item(window.get(), name); }
    QQuickItem* waitItem(const QString& name) const
    {
        QQuickItem* found = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (found = item(name)) != nullptr; }, zyr_test::scaled_ms(5000))) << name.toStdString();
        return found;
    }
    QString text(const QString& name) const
    {
        QQuickItem* i = waitItem(name);
        return i ? i->property("text").toString() : QStringLiteral("<no %1>").arg(name);
    }
    void press(const QString& name) const
    {
        QQuickItem* button = waitItem(name);
        ASSERT_TRUE(button) << name.toStdString();
        ASSERT_TRUE(button->isEnabled()) << name.toStdString();
        QMetaObject::invokeMethod(button, "clicked");
    }
    void tap(const QString& name) const
    {
        QQuickItem* target = waitItem(name);
        ASSERT_TRUE(target) << name.toStdString();
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window.get(), zyr_test::scaled_ms(5000))) << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    QObject* popup(const QString& name) const { return window->findChild<QObject*>(name); }
    bool listOpen() const
    {
        QQuickItem* button = item("transferAddressBook_0");
        QObject* list = button ? button->findChild<QObject*>("recipientDropDownList") : nullptr;
        return list && list->property("opened").toBool();
    }
    void shot(const QString& name) const
    {
        QByteArray folder = qgetenv("ZYR_WALLET_SHOTS");
        if (folder.isEmpty())
            folder = qgetenv("ZYR_SHOTS_DIR");
        if (folder.isEmpty())
            return;
        QTest::qWait(300);
        window->grabWindow().save(QString::fromLocal8Bit(folder) + '/' + name);
    }
};

}  // namespace

TEST(RecipientDropDown, ContactsOfTheNetworkPickEditDeleteAndTheBookAfterATransfer)
{
    const struct {
        const char* layout;
        int width, height;
    } layouts[] = {{"desktop", 1100, 760}, {"compact", 420, 820}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.layout);
        DropDownScene s;
        const QString ann = s_address('1'), bob = s_address('2'), fresh = s_address('3');
        ASSERT_TRUE(s.book->addContact("Ann", ann, "Dunmoor"));
        ASSERT_TRUE(s.book->addContact("Bob", bob, "Dunmoor"));
        ASSERT_TRUE(s.load(layout.width, layout.height));
        QObject* transfer = s.popup("batchTransactionPopup");
        ASSERT_TRUE(transfer);
        QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, QVariant("Dunmoor")), Q_ARG(QVariant, QVariant("ZORB")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return transfer->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));

        // A transfer to a new address and to Ann's: once the module reports it created, the
        // new address joins the book as a recipient the wallet keeps (the book held two) once
        // the node took it; Ann's is not added again. A transfer that failed or is only queued
        // adds nobody, also not when a later one succeeds.
        QSignalSpy notices(transfer, SIGNAL(notice(QString, bool)));
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt) {
                QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, QVariant("Dunmoor")),
                                          Q_ARG(QVariant, QVariant("ZORB")));
                ASSERT_TRUE(QTest::qWaitFor([&] { return transfer->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));
            }
            s.waitItem("transferAddress_0")->setProperty("text", "  " + fresh + " ");
            s.waitItem("transferAmount_0")->setProperty("text", "1");
            s.press("transferAddRecipient");
            s.waitItem("transferAddress_1")->setProperty("text", ann);
            s.waitItem("transferAmount_1")->setProperty("text", "2.5");
            s.press("batchTransactionPopupAccept");
            ASSERT_EQ(s.transport.named("ZyrTxCreate").size(), attempt + 1) << s.text("transferError").toStdString();
            EXPECT_EQ(s.transport.named("ZyrTxCreate").last().params.value("addr").toString(), fresh + "," + ann);
            if (attempt == 2)
                break;
            if (attempt == 1) {
                // A queued transfer may still be refused: nobody joins the book yet.
                s.module->rcvCreateTx(QByteArray(R"({"result":{"queueHash":"0xQ","toQueue":true,"success":true}})"));
                ASSERT_EQ(notices.count(), 1);
                EXPECT_EQ(notices.last().at(0).toString(), "Transfer queued");
                EXPECT_EQ(s.book->count(), 2);
                continue;
            }
            s.module->rcvCreateTx(QByteArray(R"({"error":"refused"})"));
            ASSERT_EQ(notices.count(), 1);
            // In a person's words, the node's own kept as the detail.
            EXPECT_EQ(notices.last().at(0).toString(),
                      "Nothing was sent: the node refused the operation (\"refused\"). Check what you entered and try again.");
            EXPECT_FALSE(notices.last().at(1).toBool());
            s.module->rcvCreateTx(QByteArray(R"({"result":{"queueHash":"0xO","toQueue":false,"success":true}})"));
            EXPECT_EQ(s.book->count(), 2) << "another transfer's success adds the failed one's recipients";
            notices.clear();
        }
        // One the node took: its new recipient is kept as the wallet's own; Ann's is not added again.
        s.module->rcvCreateTx(QByteArray(R"({"result":{"queueHash":"0xS","toQueue":false,"success":true}})"));
        ASSERT_EQ(s.book->count(), 3);
        const QVariantMap added = s.book->getContacts().at(2).toMap();
        EXPECT_EQ(added.value("name").toString(), "Recipient 1 (kept by the wallet)");
        EXPECT_TRUE(added.value("keptByWallet").toBool());
        EXPECT_EQ(added.value("address").toString(), fresh) << "the address is stored trimmed";
        EXPECT_EQ(added.value("network").toString(), "Dunmoor");

        // A contact of another network stays out of the list.
        ASSERT_TRUE(s.book->addContact("Pia", s_address('4', "Pravon"), "Pravon"));
        QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, QVariant("Dunmoor")), Q_ARG(QVariant, QVariant("ZORB")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return transfer->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));
        EXPECT_EQ(s.text("transferAddressBook_0"), "▾");
        s.press("transferAddressBook_0");
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.listOpen(); }, zyr_test::scaled_ms(5000)));
        EXPECT_EQ(s.text("recipientName_0"), "Ann");
        EXPECT_EQ(s.text("recipientName_1"), "Bob");
        EXPECT_EQ(s.text("recipientName_2"), "Recipient 1 (kept by the wallet)");
        EXPECT_EQ(s.item("recipientRow_3"), nullptr) << "Pia is on Pravon";
        s.shot(QStringLiteral("recipient-dropdown-%1.png").arg(layout.layout));

        // Picking a row hands its address to the field and closes the list; a click in the gap
        // between the contact's two lines picks it too, and the last check's "Invalid recipient
        // address" goes with the old address.
        transfer->setProperty("error", "Invalid recipient address");
        {
            QQuickItem* name = s.waitItem("recipientName_1");
            ASSERT_TRUE(name);
            const QPointF gap = name->mapToScene(QPointF(name->width() / 2, name->height() + 1));
            QTest::mouseClick(s.window.get(), Qt::LeftButton, Qt::NoModifier, gap.toPoint());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s.listOpen(); }, zyr_test::scaled_ms(5000)));
        EXPECT_EQ(s.text("transferAddress_0"), bob);
        EXPECT_EQ(transfer->property("error").toString(), "");

        // A name edited in place.
        s.press("transferAddressBook_0");
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.listOpen(); }, zyr_test::scaled_ms(5000)));
        EXPECT_EQ(s.text("recipientEdit_0"), "✎");
        s.press("recipientEdit_0");
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.item("recipientNameEdit_0") != nullptr; }, zyr_test::scaled_ms(5000)));
        EXPECT_EQ(s.text("recipientEdit_0"), "✓");
        s.item("recipientNameEdit_0")->setProperty("text", "  Annie ");
        s.shot(QStringLiteral("recipient-dropdown-edit-%1.png").arg(layout.layout));
        s.press("recipientEdit_0");
        EXPECT_EQ(s.book->getContacts().at(0).toMap().value("name").toString(), "Annie");
        EXPECT_EQ(s.book->getContacts().at(0).toMap().value("network").toString(), "Dunmoor");
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.item("recipientName_0") &&
                                                 s.text("recipientName_0") == "Annie"; }, zyr_test::scaled_ms(5000)));

        // Deleting every row of the network closes the list and leaves nothing to open.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(s.listOpen()) << i;
            s.press("recipientDelete_0");
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !s.listOpen(); }, zyr_test::scaled_ms(5000)));
        EXPECT_FALSE(s.waitItem("transferAddressBook_0")->isEnabled());
        EXPECT_EQ(s.book->count(), 1) << "Pia of Pravon stays";
    }
}

// The drop-down by keyboard alone, in both layouts: Space on the button opens the list with the
// keyboard on its first contact; Down and Up go from contact to contact, Tab walks a row's
// buttons, Return picks the contact and gives the keyboard back to the button; Escape closes
// the list and leaves the transfer popup open, and only the next Escape closes that.
TEST(RecipientDropDown, WalkedByKeyboardAndEscapeClosesTheTopmostPopupOnly)
{
    const struct {
        const char* layout;
        int width, height;
    } layouts[] = {{"desktop", 1100, 760}, {"compact", 420, 820}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.layout);
        DropDownScene s;
        const QString ann = s_address('1'), bob = s_address('2');
        ASSERT_TRUE(s.book->addContact("Ann", ann, "Dunmoor"));
        ASSERT_TRUE(s.book->addContact("Bob", bob, "Dunmoor"));
        ASSERT_TRUE(s.load(layout.width, layout.height));
        QObject* transfer = s.popup("batchTransactionPopup");
        ASSERT_TRUE(transfer);
        QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, QVariant("Dunmoor")), Q_ARG(QVariant, QVariant("ZORB")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return transfer->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));
        s.window->requestActivate();
        QQuickItem* button = s.waitItem("transferAddressBook_0");
        ASSERT_TRUE(button);
        const auto focused = [&](const char* name) {
            return QTest::qWaitFor([&] {
                QQuickItem* f = s.window->activeFocusItem();
                return f && f->objectName() == QLatin1String(name);
            }, zyr_test::scaled_ms(5000));
        };
        const auto focusName = [&] {
            QQuickItem* f = s.window->activeFocusItem();
            return f ? f->objectName().toStdString() : std::string("<none>");
        };
        button->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(focused("transferAddressBook_0")) << focusName();

        QTest::keyClick(s.window.get(), Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.listOpen(); }, zyr_test::scaled_ms(5000)));
        EXPECT_TRUE(focused("recipientPick_0")) << focusName();
        QTest::keyClick(s.window.get(), Qt::Key_Down);
        EXPECT_TRUE(focused("recipientPick_1")) << focusName();
        QTest::keyClick(s.window.get(), Qt::Key_Down);  // the last contact: the keyboard stays
        EXPECT_TRUE(focused("recipientPick_1")) << focusName();
        QTest::keyClick(s.window.get(), Qt::Key_Tab);
        EXPECT_TRUE(focused("recipientEdit_1")) << focusName();
        QTest::keyClick(s.window.get(), Qt::Key_Tab);
        EXPECT_TRUE(focused("recipientDelete_1")) << focusName();
        QTest::keyClick(s.window.get(), Qt::Key_Tab);  // Tab stays inside the list
        EXPECT_TRUE(focused("recipientPick_0")) << focusName();
        QTest::keyClick(s.window.get(), Qt::Key_Backtab);
        EXPECT_TRUE(focused("recipientDelete_1")) << focusName();
        QTest::keyClick(s.window.get(), Qt::Key_Up);  // arrows belong to the contacts, not the buttons
        QTest::keyClick(s.window.get(), Qt::Key_Backtab);
        QTest::keyClick(s.window.get(), Qt::Key_Backtab);
        ASSERT_TRUE(focused("recipientPick_1")) << focusName();
        QTest::keyClick(s.window.get(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s.listOpen(); }, zyr_test::scaled_ms(5000)));
        EXPECT_EQ(s.text("transferAddress_0"), bob);
        EXPECT_TRUE(transfer->property("opened").toBool());
        EXPECT_TRUE(focused("transferAddressBook_0")) << focusName();
        // Back by keyboard, the button shows that it has the keyboard.
        EXPECT_TRUE(button->property("visualFocus").toBool()) << "the keyboard came back to a button with no ring";

        // Escape closes the list alone, then the transfer popup. Opened again after it was left
        // on its first contact, the list has the keyboard there with the ring shown (it came
        // back to it with none).
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            if (round) {
                QTest::keyClick(s.window.get(), Qt::Key_Escape);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !s.listOpen(); }, zyr_test::scaled_ms(5000)));
                ASSERT_TRUE(focused("transferAddressBook_0")) << focusName();
            }
            QTest::keyClick(s.window.get(), Qt::Key_Space);
            ASSERT_TRUE(QTest::qWaitFor([&] { return s.listOpen(); }, zyr_test::scaled_ms(5000)));
            ASSERT_TRUE(focused("recipientPick_0")) << focusName();
            EXPECT_TRUE(QTest::qWaitFor([&] { return s.window->activeFocusItem()->property("visualFocus").toBool(); },
                                        zyr_test::scaled_ms(5000)))
                << "the list opened again with no ring on its first contact";
        }
        QTest::keyClick(s.window.get(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s.listOpen(); }, zyr_test::scaled_ms(5000)));
        EXPECT_TRUE(transfer->property("opened").toBool()) << "Escape on the list closed the transfer";
        EXPECT_EQ(s.text("transferAddress_0"), bob) << "Escape picks nothing";
        EXPECT_TRUE(focused("transferAddressBook_0")) << focusName();
        EXPECT_TRUE(button->property("visualFocus").toBool()) << "the keyboard came back to a button with no ring";
        QTest::keyClick(s.window.get(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !transfer->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));
    }
}

// The list stays on the Send card, in the desktop and compact window sizes (the compact
// layout's narrowest too) and on a small scale, for the first recipient's ▾ and a lower
// row's: below the button when the contacts fit there, else on the side with more room,
// scrolling; the keyboard reaches the last contact, which is scrolled into the list's sight.
// It reached past the card's left and bottom edges, over the fee line and the buttons. With
// the book empty, ▾ is dimmed and Tab passes it by; the list emptied while the keyboard was
// in it leaves the keyboard, ringed, on the address field.
TEST(RecipientDropDown, TheListStaysOnTheCardAndAnEmptyBookDimsTheButton)
{
    const struct {
        const char* layout;
        int width, height;
        double pt;
    } layouts[] = {{"desktop", 1280, 800, 1.0}, {"compact", 369, 800, 1.0}, {"compact, small", 320, 568, 0.75}};
    const auto sceneRect = [](QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
    const auto lightness = [](QQuickItem* button) {
        auto* label = button->property("contentItem").value<QQuickItem*>();
        return label ? label->property("color").value<QColor>().lightnessF() : -1.0;
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.layout);
        DropDownScene s(QStringLiteral("10.0"), layout.pt);
        ASSERT_TRUE(s.load(layout.width, layout.height));
        s.window->requestActivate();
        QObject* transfer = s.popup("batchTransactionPopup");
        ASSERT_TRUE(transfer);
        QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, QVariant("Dunmoor")), Q_ARG(QVariant, QVariant("ZORB")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return transfer->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));
        const auto focusName = [&] {
            QQuickItem* f = s.window->activeFocusItem();
            return f ? f->objectName().toStdString() : std::string("<none>");
        };
        const auto focused = [&](const QString& name) {
            return QTest::qWaitFor([&] {
                QQuickItem* f = s.window->activeFocusItem();
                return f && f->objectName() == name;
            }, zyr_test::scaled_ms(5000));
        };

        // An empty book: ▾ is disabled, looks it, and Tab goes from the address to the amount.
        QQuickItem* first = s.waitItem("transferAddressBook_0");
        ASSERT_TRUE(first);
        EXPECT_FALSE(first->isEnabled());
        const double dimmed = lightness(first);
        QQuickItem* address = s.waitItem("transferAddress_0");
        ASSERT_TRUE(address);
        address->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(focused("transferAddress_0")) << focusName();
        QTest::keyClick(s.window.get(), Qt::Key_Tab);
        EXPECT_TRUE(focused("transferAmount_0Input")) << "Tab stopped on the disabled ▾: " << focusName();

        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(s.book->addContact(QStringLiteral("Contact %1").arg(i), s_address(char('1' + i)), "Dunmoor"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return first->isEnabled(); }, zyr_test::scaled_ms(5000)));
        EXPECT_LT(dimmed, lightness(first) * 0.6) << "the disabled ▾ is drawn as bright as the enabled one";
        s.press("transferAddRecipient");
        ASSERT_TRUE(s.waitItem("transferAddressBook_1"));

        auto* card = transfer->property("background").value<QQuickItem*>();
        ASSERT_TRUE(card);
        for (const char* row : {"transferAddressBook_0", "transferAddressBook_1"}) {
            SCOPED_TRACE(row);
            QQuickItem* button = s.waitItem(QLatin1String(row));
            ASSERT_TRUE(button);
            button->forceActiveFocus(Qt::TabFocusReason);
            ASSERT_TRUE(focused(QLatin1String(row))) << focusName();
            QTest::keyClick(s.window.get(), Qt::Key_Space);
            QObject* popupList = button->findChild<QObject*>("recipientDropDownList");
            ASSERT_TRUE(popupList);
            auto* list = popupList->property("background").value<QQuickItem*>();
            ASSERT_TRUE(list);
            ASSERT_TRUE(QTest::qWaitFor([&] { return popupList->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));
            ASSERT_TRUE(focused("recipientPick_0")) << focusName();
            s.window->grabWindow();
            const QRectF cardRect = sceneRect(card);
            const QRectF listRect = sceneRect(list);
            EXPECT_TRUE(cardRect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(listRect))
                << "the list " << listRect.x() << "," << listRect.y() << " " << listRect.width() << "x" << listRect.height()
                << " leaves the card " << cardRect.x() << "," << cardRect.y() << " " << cardRect.width() << "x"
                << cardRect.height();
            EXPECT_GT(listRect.height(), 40 * layout.pt) << "room for a contact at least";
            const QRectF buttonRect = sceneRect(button);
            EXPECT_FALSE(listRect.intersects(buttonRect.adjusted(1, 1, -1, -1))) << "the list covers its own button";
            s.shot(QStringLiteral("recipient-list-%1-%2.png")
                       .arg(QString::fromLatin1(layout.layout).replace(", ", "-"), QLatin1String(row)));
            // Down to the last contact: in the list's sight.
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(s.window.get(), Qt::Key_Down);
            ASSERT_TRUE(focused("recipientPick_5")) << focusName();
            QQuickItem* last = s.window->activeFocusItem();
            s.window->grabWindow();
            const QRectF lastRect = sceneRect(last);
            EXPECT_TRUE(listRect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(lastRect))
                << "the last contact at " << lastRect.y() << " is out of the list " << listRect.y() << "+"
                << listRect.height();
            QTest::keyClick(s.window.get(), Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !popupList->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));
            EXPECT_TRUE(transfer->property("opened").toBool());
        }

        // Emptied while the keyboard is in it: the list closes, the keyboard is on the field.
        s.press("transferRemove_1");
        QQuickItem* button = s.waitItem("transferAddressBook_0");
        button->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(focused("transferAddressBook_0")) << focusName();
        QTest::keyClick(s.window.get(), Qt::Key_Space);
        QObject* popupList = button->findChild<QObject*>("recipientDropDownList");
        ASSERT_TRUE(QTest::qWaitFor([&] { return popupList->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));
        ASSERT_TRUE(focused("recipientPick_0")) << focusName();
        for (const QVariant& contact : s.book->getContacts())
            ASSERT_TRUE(s.book->removeContact(contact.toMap().value("id").toString()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !popupList->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(focused("transferAddress_0")) << focusName();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            QQuickItem* ring = QuickFind::in(s.window->activeFocusItem(), "zyrFocusRing", false);
            return ring && ring->property("shown").toBool();
        }, zyr_test::scaled_ms(5000))) << "no ring on " << focusName();
        EXPECT_TRUE(transfer->property("opened").toBool());
    }
}

// A network where the wallet holds no token: the popup says so instead of "Balance: 0.0", and
// Send waits; back on a network with tokens, Send is offered again.
TEST(TransferPopup, ANetworkWithoutTokensSaysSoAndSendWaits)
{
    DropDownScene s(QStringLiteral("10.0"), 1.0, true);
    ASSERT_TRUE(s.load(1100, 760));
    QObject* transfer = s.popup("batchTransactionPopup");
    ASSERT_TRUE(transfer);
    QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, QVariant("Pravon")), Q_ARG(QVariant, QVariant("")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return transfer->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));
    transfer->setProperty("network", "Pravon");
    ASSERT_TRUE(QTest::qWaitFor([&] { QQuickItem* n = s.item("transferNoTokens"); return n && n->isVisible(); },
                                zyr_test::scaled_ms(5000)));
    EXPECT_EQ(s.text("transferNoTokens"),
              "The wallet holds no tokens on Pravon: choose another network, or receive tokens on this one first.");
    EXPECT_FALSE(QuickFind::item(s.window.get(), "transferBalance", false)->isVisible());
    EXPECT_FALSE(s.waitItem("batchTransactionPopupAccept")->isEnabled());
    transfer->setProperty("network", "Dunmoor");
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.waitItem("batchTransactionPopupAccept")->isEnabled(); }, zyr_test::scaled_ms(5000)));
    EXPECT_FALSE(QuickFind::item(s.window.get(), "transferNoTokens", false)->isVisible());
}

// Amounts the wallet cannot read exactly, or whose sum passes 2^256 - 1 mivanto, are refused
// in the popup with their reason; none reaches a confirmation or the transfer command.
TEST(TransferPopup, UnreadableAndWrappingAmountsAreRefusedWithAMessage)
{
    const struct {
        const char* layout;
        int width, height;
    } layouts[] = {{"desktop", 1100, 760}, {"compact", 420, 820}};
    const char* max = "115792089237316195423570985008687907853269984665640564039457.584007913129639935";
    const struct {
        const char* first;
        const char* second;  // nullptr: one recipient
        const char* error;
    } cases[] = {
        // Refused as typed: an exponent is no amount.
        {"1e21", nullptr, "An amount has only digits and one decimal separator (\".\"): \"e\" is not taken."},
        {"1e+21", nullptr, "An amount has only digits and one decimal separator (\".\"): \"e\" is not taken."},
        {"115792089237316195423570985008687907853269984665640564039458", nullptr, "Invalid amount"},
        {"0.0000000000000000001", nullptr, "An amount has at most 18 digits after the decimal point."},
        {max, "1", "The amounts add up to more than any balance can hold."},  // the exact sum passes 2^256 - 1 mivanto
    };
    QLocale::setDefault(QLocale::c());  // the messages name the point as the one decimal separator
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.layout);
        DropDownScene s(QString::fromLatin1(max));
        ASSERT_TRUE(s.load(layout.width, layout.height));
        QObject* transfer = s.popup("batchTransactionPopup");
        ASSERT_TRUE(transfer);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.first);
            QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, QVariant("Dunmoor")),
                                      Q_ARG(QVariant, QVariant("ZORB")));
            ASSERT_TRUE(QTest::qWaitFor([&] { return transfer->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));
            s.waitItem("transferAddress_0")->setProperty("text", s_address('3'));
            s.waitItem("transferAmount_0")->setProperty("text", QString::fromLatin1(c.first));
            if (c.second) {
                s.press("transferAddRecipient");
                s.waitItem("transferAddress_1")->setProperty("text", s_address('1'));
                s.waitItem("transferAmount_1")->setProperty("text", QString::fromLatin1(c.second));
            }
            s.press("batchTransactionPopupAccept");
            EXPECT_EQ(s.text("transferError"), c.error);
            EXPECT_TRUE(s.transport.named("ZyrTxCreate").isEmpty());
            if (QByteArray(c.first) == "1e21")
                s.shot(QStringLiteral("transfer-invalid-amount-%1.png").arg(layout.layout));
            QMetaObject::invokeMethod(transfer, "close");
            ASSERT_TRUE(QTest::qWaitFor([&] { return !transfer->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));
        }
    }
}

// A transfer the balance cannot carry is refused with the amounts a person can check: what
// the transfer and its fee need, the balance, and the token.
TEST(TransferPopup, AShortfallNamesTheNeededAmountTheBalanceAndTheToken)
{
    const struct {
        const char* layout;
        int width, height;
    } layouts[] = {{"desktop", 1100, 760}, {"compact", 420, 820}};
    QLocale::setDefault(QLocale::c());
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.layout);
        DropDownScene s;  // 10.0 ZORB; the fee is 0.01 + 0.05 ZORB
        ASSERT_TRUE(s.load(layout.width, layout.height));
        QObject* transfer = s.popup("batchTransactionPopup");
        ASSERT_TRUE(transfer);
        QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, QVariant("Dunmoor")), Q_ARG(QVariant, QVariant("ZORB")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return transfer->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));
        s.waitItem("transferAddress_0")->setProperty("text", s_address('3'));
        s.waitItem("transferAmount_0")->setProperty("text", QStringLiteral("6"));
        s.press("transferAddRecipient");
        s.waitItem("transferAddress_1")->setProperty("text", s_address('1'));
        s.waitItem("transferAmount_1")->setProperty("text", QStringLiteral("4"));
        s.press("batchTransactionPopupAccept");
        EXPECT_EQ(s.text("transferError"),
                  "Not enough ZORB: the transfer and its fee need 10.06 ZORB, the balance is 10.0 ZORB.");
        EXPECT_TRUE(s.transport.named("ZyrTxCreate").isEmpty());
        s.shot(QStringLiteral("transfer-shortfall-%1.png").arg(layout.layout));
    }
}

// Every control of the transfer popup lies inside its card, at the desktop and compact window
// sizes and scales, also with a balance of many digits and a second recipient row: a text
// sized to its own length once widened the whole column and pushed the combo boxes, the fee
// line and "Send" past the card's right edge.
TEST(TransferPopup, ControlsStayInsideTheCard)
{
    const struct {
        const char* layout;
        int width, height;
        double pt;
    } layouts[] = {{"desktop", 1100, 760, 1.0}, {"desktop, small", 800, 450, 0.625},
                   {"compact", 420, 820, 1.0}, {"compact, small", 320, 568, 0.75}};
    const char* controls[] = {"transferNetworkCombo", "transferTokenCombo", "transferBalance",
                              "transferAddress_0", "transferAddressBook_0", "transferAmount_0",
                              "transferRemove_0", "transferAddress_1", "transferAmount_1",
                              "transferRemove_1", "transferAddRecipient", "transferFee",
                              "batchTransactionPopupReject", "batchTransactionPopupAccept"};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.layout);
        DropDownScene s(QStringLiteral("123456789012345678.123456789012345678"), layout.pt);
        ASSERT_TRUE(s.load(layout.width, layout.height));
        QObject* transfer = s.popup("batchTransactionPopup");
        ASSERT_TRUE(transfer);
        QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, QVariant("Dunmoor")), Q_ARG(QVariant, QVariant("ZORB")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return transfer->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));
        s.press("transferAddRecipient");
        ASSERT_TRUE(s.waitItem("transferRemove_1"));
        EXPECT_TRUE(s.text("transferBalance").startsWith("Balance: 123456789012345678.123456789012345678"));

        auto* card = transfer->property("background").value<QQuickItem*>();
        ASSERT_TRUE(card);
        const auto sceneRect = [](QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
        // The layouts and the popup's size settle over a few passes: frames are grabbed (each
        // runs the pending polish) until the card and the controls keep their geometry.
        QList<QQuickItem*> items;
        for (const char* name : controls) {
            items << s.waitItem(QLatin1String(name));
            ASSERT_TRUE(items.last()) << name;
        }
        QList<QRectF> before;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            s.window->grabWindow();
            QList<QRectF> now{sceneRect(card)};
            for (QQuickItem* i : items)
                now << sceneRect(i);
            const bool same = now == before;
            before = now;
            return same;
        }, zyr_test::scaled_ms(5000)));
        const QRectF cardRect = sceneRect(card);
        EXPECT_TRUE(QRectF(0, 0, layout.width, layout.height).contains(cardRect));
        // Layouts place items at fractional positions: half a pixel of slack.
        const QRectF inside = cardRect.adjusted(-0.5, -0.5, 0.5, 0.5);
        for (int n = 0; n < items.size(); ++n) {
            const char* name = controls[n];
            EXPECT_TRUE(items[n]->isVisible()) << name;
            EXPECT_GT(items[n]->width(), 0) << name;
            const QRectF r = sceneRect(items[n]);
            EXPECT_TRUE(inside.contains(r)) << name << ": " << r.x() << "," << r.y() << " " << r.width() << "x"
                                            << r.height() << " outside the card " << cardRect.x() << ","
                                            << cardRect.y() << " " << cardRect.width() << "x" << cardRect.height();
        }
        s.shot(QStringLiteral("transfer-popup-%1.png").arg(QString::fromLatin1(layout.layout).replace(", ", "-")));
    }
}

namespace {

// The transfer confirmation's "Amount:" rows of a caught ZyrTxCreate, as the approval shows them.
QStringList s_approvalAmounts(const QVariantMap& params)
{
    static const bool registered = (registerTransactionCommands(ZyrWorkerFactory::instance()), true);
    (void)registered;
    CommandExecution::OperationContext context;
    context.commandName = "ZyrTxCreate";
    for (auto it = params.begin(); it != params.end(); ++it)
        context.effectiveParams[it.key().toStdString()] = it.value().toString().toStdString();
    QStringList out;
    for (const QVariant& row : ZyrUIFormatterFactory::instance()->format("ZyrTxCreate", context).value("body").toList())
        if (row.toMap().value("name").toString() == "Amount:")
            out << row.toMap().value("info").toString();
    return out;
}

struct DefaultLocale {
    explicit DefaultLocale(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~DefaultLocale() { QLocale::setDefault(QLocale::c()); }
};

}  // namespace

// Amounts typed key by key into the transfer popup under the C, en_US, de_DE and ru_RU
// locales, in both layouts: every character typed stays in the field; the locale's decimal
// separator and the point are read as the decimal point; group separators, exponents, hex and
// a point that could be a group separator are refused under the field as they are typed; what
// was read reaches the command in canonical form and is what the approval's "Amount:" shows.
TEST(TransferPopup, AmountsAreReadInTheUsersLocaleOrRefusedAsTyped)
{
    const QString pointOnly = QStringLiteral("\".\"");
    const QString commaOrPoint = QStringLiteral("\",\" or \".\"");
    const auto group = [](const QString& marks) {
        return QStringLiteral("Type the amount without group separators, with %1 as the decimal separator.").arg(marks);
    };
    const auto notTaken = [](const QString& marks, const char* c) {
        return QStringLiteral("An amount has only digits and one decimal separator (%1): \"%2\" is not taken.")
            .arg(marks, QLatin1String(c));
    };
    const auto twoMarks = [](const QString& marks) {
        return QStringLiteral("An amount has one decimal separator (%1) and no group separators.").arg(marks);
    };
    struct Case {
        const char* typed;
        QString read;   // the approval's "Amount:"; "" when refused
        QString error;  // under the field as typed
    };
    const struct {
        const char* locale;
        QList<Case> cases;
    } locales[] = {
        {"C", {{"1,5", "", group(pointOnly)}, {"1.5", "1.5", ""}, {"1 000,5", "", group(pointOnly)},
               {"1e1", "", notTaken(pointOnly, "e")}, {"0x10", "", notTaken(pointOnly, "x")}, {"", "", ""},
               {"1,000.5", "", group(pointOnly)}, {".25", "0.25", ""}}},
        {"en_US", {{"1,5", "", group(pointOnly)}, {"1.5", "1.5", ""}, {"1 000,5", "", group(pointOnly)},
                   {"1e1", "", notTaken(pointOnly, "e")}, {"0x10", "", notTaken(pointOnly, "x")}, {"", "", ""},
                   {"1,000.5", "", group(pointOnly)}, {"1.000", "1.0", ""}}},
        {"de_DE", {{"1,5", "1.5", ""}, {"1.5", "1.5", ""}, {"1 000,5", "", group(commaOrPoint)},
                   {"1e1", "", notTaken(commaOrPoint, "e")}, {"0x10", "", notTaken(commaOrPoint, "x")},
                   {"", "", ""}, {"1.000,5", "", twoMarks(commaOrPoint)},
                   {"1.000", "", "\"1.000\" could be a whole number with a group separator: type it without group "
                                 "separators, or with \",\" as the decimal separator."},
                   {"1,000", "1.0", ""}, {"2,25", "2.25", ""},
                   // A point after a leading 0 groups nothing: a decimal point.
                   {"0.125", "0.125", ""}}},
        {"ru_RU", {{"1,5", "1.5", ""}, {"1.5", "1.5", ""}, {"1 000,5", "", group(commaOrPoint)},
                   {"1e1", "", notTaken(commaOrPoint, "e")}, {"0x10", "", notTaken(commaOrPoint, "x")},
                   {"", "", ""}, {"1.000", "1.0", ""}}},
    };
    const struct {
        const char* layout;
        int width, height;
    } layouts[] = {{"desktop", 1100, 760}, {"compact", 420, 820}};
    for (const auto& l : locales) {
        SCOPED_TRACE(l.locale);
        DefaultLocale locale(l.locale);
        for (const auto& layout : layouts) {
            SCOPED_TRACE(layout.layout);
            DropDownScene s;
            ASSERT_TRUE(s.load(layout.width, layout.height));
            QObject* transfer = s.popup("batchTransactionPopup");
            ASSERT_TRUE(transfer);
            for (const Case& c : l.cases) {
                SCOPED_TRACE(c.typed);
                QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, QVariant("Dunmoor")),
                                          Q_ARG(QVariant, QVariant("ZORB")));
                ASSERT_TRUE(QTest::qWaitFor([&] { return transfer->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));
                s.waitItem("transferAddress_0")->setProperty("text", s_address('3'));
                QQuickItem* input = s.waitItem("transferAmount_0Input");
                ASSERT_TRUE(input);
                input->forceActiveFocus();
                ASSERT_TRUE(QTest::qWaitFor([&] { return input->hasActiveFocus(); }, zyr_test::scaled_ms(5000)));
                for (const char* k = c.typed; *k; ++k)
                    QTest::keyClick(s.window.get(), *k);
                EXPECT_EQ(s.text("transferAmount_0"), QString::fromUtf8(c.typed)) << "a character typed was dropped";
                // Said under the row as typed, before Send.
                QQuickItem* rowError = QuickFind::item(s.window.get(), "transferAmountError_0", false);
                ASSERT_TRUE(rowError);
                EXPECT_EQ(rowError->property("text").toString(), c.error);
                EXPECT_EQ(rowError->isVisible(), !c.error.isEmpty());
                if (!c.error.isEmpty() && QByteArray(c.typed) == "1 000,5")
                    s.shot(QStringLiteral("transfer-amount-refused-%1-%2.png").arg(l.locale, layout.layout));

                const qsizetype sent = s.transport.named("ZyrTxCreate").size();
                s.press("batchTransactionPopupAccept");
                if (c.read.isEmpty()) {
                    EXPECT_EQ(s.text("transferError"),
                              c.error.isEmpty() ? QStringLiteral("Enter an amount greater than zero") : c.error);
                    EXPECT_EQ(s.transport.named("ZyrTxCreate").size(), sent) << "a refused amount was sent";
                    QMetaObject::invokeMethod(transfer, "close");
                } else {
                    ASSERT_EQ(s.transport.named("ZyrTxCreate").size(), sent + 1) << s.text("transferError").toStdString();
                    const QVariantMap params = s.transport.named("ZyrTxCreate").last().params;
                    EXPECT_EQ(params.value("addr").toString(), s_address('3')) << "one recipient, one amount";
                    const QStringList shown = s_approvalAmounts(params);
                    ASSERT_EQ(shown.size(), 1);
                    EXPECT_EQ(shown[0], c.read);
                }
                ASSERT_TRUE(QTest::qWaitFor([&] { return !transfer->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));
            }
        }
    }
}

// Every amount field of both layouts is the one amount input: no QML file keeps a validator
// of digits and a point of its own, which would drop a comma typed as the decimal separator.
TEST(AmountFields, EveryFormUsesTheOneAmountInput)
{
    const QString qml = QString::fromStdString(zyr_test::fakenode_dir() + "/../../resources/qml");
    const QRegularExpression ownAmountValidator(QStringLiteral(R"(\\\.|\\d\*)"));
    QStringList offenders, users;
    QDirIterator it(qml, {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (const QString& line : text.split('\n'))
            if (line.contains("RegularExpressionValidator") && ownAmountValidator.match(line).hasMatch() &&
                !line.contains("25[0-5]"))  // the IPv4 address field
                offenders << path.mid(qml.size()) + ": " + line.trimmed();
        if (text.contains("DoubleValidator"))
            offenders << path.mid(qml.size()) + ": DoubleValidator";
        if (text.contains("ZyrAmountField {"))
            users << path.mid(qml.size());
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join('\n').toStdString();
    // The forms with amounts: Send, shared funds (hold, refill, take), service and validator-fee
    // orders, the master node's fee and stake, the DEX and exchange forms, the VPN order panel.
    for (const char* form : {"/commonComponents/PopupBatchTransaction.qml", "/commonComponents/SharedFundsCreateForm.qml",
                             "/commonComponents/SharedFundsRefillForm.qml", "/commonComponents/SharedFundsWithdrawalForm.qml",
                             "/commonComponents/Orders/ZyrOrderCreate.qml",
                             "/commonComponents/MasterNode/ZyrCreateOrderMasterNode.qml",
                             "/commonComponents/MasterNode/ZyrStartMasterNodeRightPanel.qml",
                             "/horizontal/Dex/Components/CreateOrder.qml", "/horizontal/Exchange/ExchangeNumberField.qml",
                             "/horizontal/VPNService/CreateOrder.qml"})
        EXPECT_TRUE(users.contains(QLatin1String(form))) << form;
}

// The popup is made before the wallet hears the first fees: the fee line follows the fees as
// they arrive, and shows them anew at each opening (it showed "0.00" for good).
TEST(TransferPopup, TheFeeLineFollowsTheFeesAsTheyArrive)
{
    DropDownScene s;
    ZyrFeeManager* fees = s.services.hub.getFeeManager();
    CommonWallet::FeeInfo& fee = fees->getFee("Dunmoor");
    const CommonWallet::FeeInfo known = fee;
    fee = CommonWallet::FeeInfo();
    ASSERT_TRUE(s.load(1100, 760));
    QObject* transfer = s.popup("batchTransactionPopup");
    ASSERT_TRUE(transfer);
    QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, QVariant("Dunmoor")), Q_ARG(QVariant, QVariant("")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return transfer->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));
    EXPECT_TRUE(s.text("transferFee").startsWith(QStringLiteral("Network\u00a0fee:\u00a00.00\u00a0"))) << s.text("transferFee").toStdString();
    fees->getFee("Dunmoor") = known;
    emit fees->feeUpdated("Dunmoor");
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.text("transferFee").startsWith(QStringLiteral("Network\u00a0fee:\u00a00.01\u00a0")); },
                                zyr_test::scaled_ms(5000)))
        << s.text("transferFee").toStdString();
    // Fees that changed while it was closed are read when it opens again.
    QMetaObject::invokeMethod(transfer, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !transfer->property("visible").toBool(); }, zyr_test::scaled_ms(5000)));
    fees->getFee("Dunmoor").networkFee.insert("fee_coins", "0.002");
    QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, QVariant("Dunmoor")), Q_ARG(QVariant, QVariant("")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.text("transferFee").startsWith(QStringLiteral("Network\u00a0fee:\u00a00.002\u00a0")); },
                                zyr_test::scaled_ms(5000)))
        << s.text("transferFee").toStdString();
}

// "Add recipient" pressed from the keyboard: the keyboard goes on to the new row's address
// (a text field shows its ring whenever it has the keyboard); it stayed on the button, and the
// new row had to be reached by Tab.
TEST(TransferPopup, AddRecipientTakesTheKeyboardToTheNewAddress)
{
    DropDownScene s;
    ASSERT_TRUE(s.load(1100, 760));
    QObject* transfer = s.popup("batchTransactionPopup");
    ASSERT_TRUE(transfer);
    QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, QVariant("Dunmoor")), Q_ARG(QVariant, QVariant("")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return transfer->property("opened").toBool(); }, zyr_test::scaled_ms(5000)));
    for (int row = 1; row < 3; ++row) {
        QQuickItem* add = s.waitItem("transferAddRecipient");
        ASSERT_TRUE(add);
        add->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(s.window.get(), Qt::Key_Space);
        QQuickItem* address = s.waitItem(QStringLiteral("transferAddress_%1").arg(row));
        ASSERT_TRUE(address);
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.window->activeFocusItem() == address; }, zyr_test::scaled_ms(5000))) << row;
    }
}
