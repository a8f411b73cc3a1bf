// WalletConnect in the real window of both layouts against the relay stand-in and its
// scripted dApp: the user pastes the dApp's pairing link, presses Connect and Approve; the
// settle grants the wallet's accounts, a request of the dApp waits in the approval
// confirmation, and the dApp's delete ends the session. With no wallet to grant, Approve
// refuses the dApp at once and the window says why; the next proposal is approved as usual.
//
// The relay's address is read when the Web3 module is made, so this suite needs a process
// of its own (CTest runs one per suite); in a process whose shell already exists it skips.
#include "app/shell/zyr_application.h"
#include "app/shell/zyr_modules_controller.h"
#include "app/web3/zyr_module_web3.h"
#include "app/web3/zyr_web3_protocol.h"
#include "app/web3/zyr_web3_wallet_source.h"
#include "app/core/zyr_gui_application.h"
#include "shell_harness.h"
#include "tests/fakenode/fakerelay_client.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

using namespace zyr_shell_harness;

namespace {

// One wallet with an address on both networks of the fake node.
class TestWallets : public Web3::Web3WalletSource {
public:
    QStringList walletNames() const override { return wallets.keys(); }
    QStringList networkNames() const override { return {QStringLiteral("Dunmoor"), QStringLiteral("Pravon")}; }
    QString walletAddress(const QString& w, const QString& n) const override { return wallets.value(w).value(n); }
    bool allWalletsUpdateRunning() const override { return false; }
    void updateAllWallets() override {}
    void stopAllWalletsUpdate() override {}
    void set(const QMap<QString, QMap<QString, QString>>& w)
    {
        wallets = w;
        emit walletListChanged();
    }
    QMap<QString, QMap<QString, QString>> wallets;
};

const QMap<QString, QMap<QString, QString>> kSavings{
    {"savings", {{"Dunmoor", "o9zSavingsDunmoor"}, {"Pravon", "o9zSavingsPravon"}}}};
const QJsonArray kSavingsAccounts{"vorteline:Dunmoor:o9zSavingsDunmoor", "vorteline:Pravon:o9zSavingsPravon"};

class ShellWalletConnectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (s_shellState().app)
            return;  // the module already reads another relay address
        s_relay = new ZyrFakeRelay;
        qputenv("ZYR_WC_RELAY_URL", s_relay->url().toUtf8());
        s_shell();
    }
    static void TearDownTestSuite()
    {
        if (s_relay && s_shellState().app)
            if (Web3::IWeb3Protocol* wc = web3()->protocol("walletconnect"))
                wc->stop();
        delete s_relay;
        s_relay = nullptr;
    }
    void SetUp() override
    {
        if (!s_relay)
            GTEST_SKIP() << "needs a process of its own: the shell was made with another relay address";
        ASSERT_TRUE(s_wait([] { return web3()->findChild<Web3::Web3WalletSource*>() != nullptr; }, 15000));
        m_shellWallets = web3()->findChild<Web3::Web3WalletSource*>();
        m_wallets.set(kSavings);
        web3()->setWalletSource(&m_wallets);
        ASSERT_TRUE(s_wait([] { return web3()->isProtocolConnected("walletconnect"); }, 15000));
    }
    void TearDown() override
    {
        if (!s_relay)
            return;
        web3()->setWalletSource(m_shellWallets);
        for (const QVariant& s : web3()->activeSessions())
            web3()->disconnectSession(s.toMap().value("sessionId").toString());
    }

    static Web3::ZyrModuleWeb3* web3()
    {
        return qobject_cast<Web3::ZyrModuleWeb3*>(s_shell().app->modulesController()->getModule("web3Module"));
    }
    static ZyrFakeRelay& relay() { return *s_relay; }

    // The first message the dApp received with this JSON-RPC id, waiting up to `ms`.
    static QJsonObject inbox(qint64 id, int ms = 8000)
    {
        QJsonObject found;
        (void)s_wait([&] {
            for (const QJsonValue& v : relay().inbox())
                if (v["payload"]["id"].toVariant().toLongLong() == id) {
                    found = v.toObject();
                    return true;
                }
            return false;
        }, ms);
        return found;
    }

    // The user pastes the link in the layout's Web3 field and presses Connect, or Enter in
    // the field.
    static void pasteAndConnect(bool compact, const QString& uri, bool byEnter = false)
    {
        const char* popup = compact ? "walletConnectDrawer" : "web3ConnectPopup";
        if (byEnter && s_opened(s_find(popup))) {
            // Opened afresh, as the user does who comes back with a link.
            QMetaObject::invokeMethod(s_find(popup), "close");
            ASSERT_TRUE(s_wait([&] { return !s_find(popup)->property("visible").toBool(); }));
        }
        if (!s_opened(s_find(popup))) {
            ASSERT_NO_FATAL_FAILURE(s_click(s_item(compact ? "walletConnectDrawerButton" : "walletWeb3Button")));
        }
        ASSERT_TRUE(s_wait([&] { return s_opened(s_find(popup)); }));
        QQuickItem* field = s_item(compact ? "web3PanelUri" : "web3UriField");
        ASSERT_TRUE(field);
        field->setProperty("text", uri);
        if (byEnter) {
            // The opened popup or drawer gives the link field the keyboard.
            ASSERT_TRUE(s_wait([&] { return field->hasActiveFocus(); })) << "the link field has no focus";
            QTest::keyClick(field->window(), Qt::Key_Return);
            // The field gives the link up once the pairing starts.
            ASSERT_TRUE(s_wait([&] { return field->property("text").toString().isEmpty(); })) << "Enter did not connect";
            return;
        }
        ASSERT_NO_FATAL_FAILURE(s_click(s_item(compact ? "web3PanelConnect" : "web3ConnectButton")));
    }

    // The layout's confirmation shows `title`; the user presses Approve.
    static void approve(bool compact, const QString& title)
    {
        QObject* holder = s_find(compact ? "bottomPopup" : "popupWeb3Confirm");
        ASSERT_TRUE(holder);
        ASSERT_TRUE(s_wait([&] {
            QObject* t = s_find("confirmationTitle");
            return s_opened(holder) && t && t->property("text").toString() == title;
        }, 10000)) << title.toStdString();
        s_shot(QStringLiteral("walletconnect-%1-%2").arg(compact ? "vertical" : "horizontal",
                                                        title == QLatin1String("dApp Request") ? "request" : "proposal"));
        // The same at a desktop screen's size, when pictures are asked for.
        if (qEnvironmentVariableIsSet("ZYR_SHOTS_DIR")) {
            const QSize before = s_window()->size();
            s_window()->resize(1280, 800);
            QTest::qWait(300);
            s_shot(QStringLiteral("walletconnect-%1-%2-1280x800")
                       .arg(compact ? "vertical" : "horizontal",
                            title == QLatin1String("dApp Request") ? "request" : "proposal"));
            s_window()->resize(before);
            QTest::qWait(300);
        }
        ASSERT_NO_FATAL_FAILURE(s_click(s_item("confirmationConfirm")));
        ASSERT_TRUE(s_wait([&] { return !s_opened(holder); }));
    }

    // A fresh pairing of the dApp, which proposes at once (the relay keeps the proposal until
    // the wallet listens), pasted and connected by the user; the proposal's id.
    static qint64 propose(bool compact, qint64 id, bool byEnter = false)
    {
        const QJsonObject pairing = relay().command({{"op", "dapp_pair"}});
        relay().command({{"op", "dapp_propose"}, {"id", id}});
        pasteAndConnect(compact, pairing["uri"].toString(), byEnter);
        return id;
    }

    // The dApp's state once it holds a settled session other than `before`.
    static QJsonObject settled(const QString& before = {})
    {
        QJsonObject state;
        (void)s_wait([&] {
            state = relay().command({{"op", "dapp_state"}});
            return state["settled"].isObject() && state["session_topic"].toString() != before && !state["deleted"].toBool();
        }, 10000);
        return state;
    }

    void connectUseAndDelete(bool compact);
    void refuseThenApprove(bool compact);

    static inline ZyrFakeRelay* s_relay = nullptr;
    TestWallets m_wallets;
    QPointer<Web3::Web3WalletSource> m_shellWallets;
};

void ShellWalletConnectTest::connectUseAndDelete(bool compact)
{
    const qint64 base = compact ? 2000 : 1000;
    ASSERT_NO_FATAL_FAILURE(propose(compact, base + 1));
    ASSERT_NO_FATAL_FAILURE(approve(compact, "Connection Request"));

    // One account per wallet and network.
    const QJsonObject state = settled();
    const QJsonValue settle = state.value("settled");
    EXPECT_EQ(settle["namespaces"]["vorteline"]["accounts"].toArray(), kSavingsAccounts);
    EXPECT_EQ(settle["namespaces"]["vorteline"]["chains"].toArray(), (QJsonArray{"vorteline:Dunmoor", "vorteline:Pravon"}));
    const QJsonObject answer = inbox(base + 1);
    EXPECT_FALSE(answer["payload"]["result"]["responderPublicKey"].toString().isEmpty());
    ASSERT_TRUE(s_wait([] { return web3()->activeSessionCount() == 1; }));

    // A request of the dApp that needs the user waits in the confirmation; Approve answers it.
    relay().command({{"op", "dapp_request"}, {"id", base + 2}, {"method", "vorteline_connect"},
                     {"params", QJsonObject{{"name", "Halvern Market"}}}});
    ASSERT_NO_FATAL_FAILURE(approve(compact, "dApp Request"));
    const QJsonObject reply = inbox(base + 2);
    EXPECT_EQ(reply["tag"].toInt(), 1108);
    EXPECT_EQ(reply["payload"]["result"]["success"].toBool(), true) << QJsonDocument(reply).toJson().constData();

    // The dApp ends the session: the wallet answers and lists no session any more.
    relay().command({{"op", "dapp_delete"}, {"id", base + 3}});
    EXPECT_TRUE(s_wait([] { return web3()->activeSessionCount() == 0; }, 8000));
    EXPECT_EQ(inbox(base + 3).value("payload")["result"].toBool(), true);
    const char* none = compact ? "web3PanelNoSessions" : "web3ConnectNoSessions";
    EXPECT_TRUE(s_wait([&] { return s_item(none) && s_item(none)->isVisible(); }));
}

void ShellWalletConnectTest::refuseThenApprove(bool compact)
{
    const qint64 base = compact ? 2100 : 1100;
    m_wallets.set({{"empty", {}}});
    ASSERT_NO_FATAL_FAILURE(propose(compact, base + 1));
    QObject* holder = s_find(compact ? "bottomPopup" : "popupWeb3Confirm");
    ASSERT_TRUE(s_wait([&] { return s_opened(holder); }, 10000));
    ASSERT_NO_FATAL_FAILURE(s_click(s_item("confirmationConfirm")));
    // Within a second of the press.
    const QJsonObject refusal = inbox(base + 1, 1000);
    EXPECT_EQ(refusal["payload"]["error"]["code"].toInt(), 4001) << QJsonDocument(refusal).toJson().constData();

    // The window says why.
    QObject* popup = s_find("popupWalletConnectRefused");
    ASSERT_TRUE(popup);
    ASSERT_TRUE(s_wait([&] { return s_opened(popup); }));
    QQuickItem* content = popup->property("contentItem").value<QQuickItem*>();
    EXPECT_EQ(s_findItem(content, "popupTitle")->property("text").toString(), "Connection refused");
    EXPECT_TRUE(s_findItem(content, "popupText")->property("text").toString().contains("no wallet has an address"));
    s_shot(QStringLiteral("walletconnect-%1-refused").arg(compact ? "vertical" : "horizontal"));
    ASSERT_NO_FATAL_FAILURE(s_click(s_findItem(content, "popupButton_Ok")));
    ASSERT_TRUE(s_wait([&] { return !s_opened(popup); }));
    EXPECT_TRUE(web3()->pendingProposals().isEmpty());

    // A wallet appears; the next link, connected by Enter in the field, is approved as usual.
    m_wallets.set(kSavings);
    const QString before = relay().command({{"op", "dapp_state"}})["session_topic"].toString();
    ASSERT_NO_FATAL_FAILURE(propose(compact, base + 2, true));
    ASSERT_NO_FATAL_FAILURE(approve(compact, "Connection Request"));
    const QJsonValue settle = settled(before).value("settled");
    EXPECT_EQ(settle["namespaces"]["vorteline"]["accounts"].toArray(), kSavingsAccounts);
    EXPECT_TRUE(s_wait([] { return web3()->activeSessionCount() == 1; }));
}

}  // namespace

TEST_F(ShellWalletConnectTest, DesktopLayoutConnectsADappAndRefusesWithoutAWallet)
{
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    s_closeShellPopups();
    if (QObject* main = s_find("horizontalMainWindow"))
        main->setProperty("web3ErrorDismissed", true);
    ASSERT_NO_FATAL_FAILURE(connectUseAndDelete(false));
    ASSERT_NO_FATAL_FAILURE(refuseThenApprove(false));
    if (QObject* popup = s_find("web3ConnectPopup"))
        QMetaObject::invokeMethod(popup, "close");
}

TEST_F(ShellWalletConnectTest, CompactLayoutConnectsADappAndRefusesWithoutAWallet)
{
    s_gui()->setGuiMode("vertical");
    ASSERT_TRUE(s_waitLayout("verticalMainWindow"));
    s_closeShellPopups();
    if (QObject* main = s_find("verticalMainWindow"))
        main->setProperty("web3ErrorDismissed", true);
    ASSERT_NO_FATAL_FAILURE(connectUseAndDelete(true));
    ASSERT_NO_FATAL_FAILURE(refuseThenApprove(true));
    s_gui()->setGuiMode("horizontal");
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
}
