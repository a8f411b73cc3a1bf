// The Web3 screens' parts offscreen over the real module: the "Connections" block with its
// sessions and sites, the session card, the address classifier, the held-call rows, and a
// connection request in the desktop confirmation popup and the compact layout's sheet.
// With ZYR_WEB3_SHOTS set to a folder, the scene is also saved there as web3.png.
#include "app/core/config_data_manager.h"
#include "app/ui/common/zyr_file_paths.h"
#include "app/ui/qrscanner/zyr_module_qr_scanner.h"
#include "app/web3/zyr_module_web3.h"
#include "app/web3/zyr_web3_site_manager.h"
#include "web3_module_fakes.h"
#include "tests/app/ui/qrscanner/qr_test_images.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <QTcpSocket>
#include <QTcpServer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

using Web3Test::RecordingProtocol;

// One scene holds the parts under test, and C++ reaches them by calling the window's functions by
// name with QVariant arguments. The texts() function collects visible items in the order of the
// item tree; find() returns the first item of a name, shown or hidden, looking through the page
// before the overlay, where popups live. The module's direct-call signals are wired here, but a
// connection request appears only when a test calls showRequest(). The text is a raw string, so a
// closing parenthesis followed directly by a double quote anywhere inside would end it early.
const char kScene[] = R"(
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"
import "qrc:/horizontal/Settings"
import "qrc:/horizontal"
import "qrc:/commonComponents/Web3Sessions.js" as Web3Sessions
import "qrc:/widgets/ShellLogic.js" as Logic

ApplicationWindow {
    id: window
    width: 900
    height: 640
    visible: true
    color: "#1f2230"
    property var cardData: ({})
    property real cardNow: 0
    property bool cardShown: true
    property bool panelShown: false

    Row {
        spacing: 16
        padding: 16
        Web3ConnectionsBlock { id: block; width: 420 }
        ZyrWeb3SessionDelegate { id: card; width: 420; visible: window.cardShown; sessionData: window.cardData; nowSecs: window.cardNow; isExpanded: true }
    }
    Web3UrlValidator { id: validator }
    Loader {
        x: 16; y: 300; width: 420
        active: window.panelShown
        sourceComponent: Component { ZyrWeb3SessionsPanel { width: 420 } }
    }
    Web3ConnectPopup { id: connectPopup }
    Web3ConfirmPopup { id: requestPopup }
    ZyrBottomPopup { id: bottomPopup; objectName: "bottomPopup" }
    ZyrUserConfirmationBottomSheet { id: requestSheet; visible: false; bottomPopup: bottomPopup }
    ZyrWeb3RejectionOffer { id: rejectionOffer; module: web3Module }

    function validate(fn, input) { return validator[fn](input) }
    function parse(uri) { return JSON.stringify(validator.parseWalletConnectUri(uri)) }
    function heldRows(info) { return Web3Sessions.directCallRows(info, web3Module) }
    function requestRows(info, compact) { return Logic.proposalRows(info, compact, web3Module) }
    // A held call as each main window shows it, and its withdrawal when its session ends.
    function showHeld(id, compact) {
        var info = web3Module.getDirectApprovalInfo(id)
        present(Logic.requestConfirmation(qsTr("dApp Request"), Web3Sessions.directCallRows(info, web3Module), info),
                function () { web3Module.approveDirectMethod(id) }, function () { web3Module.rejectDirectMethod(id) },
                "direct:" + id, compact)
    }
    function present(data, approve, reject, key, compact) {
        if (compact) {
            requestSheet.setData(data, approve, reject, key)
            bottomPopup.show(requestSheet)
        } else {
            requestPopup.showConfirm(data, approve, reject, key)
        }
    }
    property bool heldCompact: false
    Connections {
        target: web3Module
        function onDirectMethodApprovalRequired(requestId) { window.showHeld(String(requestId), window.heldCompact) }
        function onRejectionOfferRequired(info) { rejectionOffer.add(info) }
        function onDirectMethodApprovalWithdrawn(requestId) {
            if (window.heldCompact)
                requestSheet.withdraw("direct:" + String(requestId))
            else
                requestPopup.withdraw("direct:" + String(requestId))
        }
    }
    // A connection request as each main window shows it: the desktop popup or the sheet.
    function showRequest(info, compact) {
        var id = String(info.id)
        var data = Logic.requestConfirmation(qsTr("Connection Request"), Logic.proposalRows(info, compact, web3Module), info)
        present(data, function () { web3Module.approveProposal(id) }, function () { web3Module.rejectProposal(id) },
                "proposal:" + id, compact)
    }
    // What each main window does when the module withdraws a request.
    function withdrawRequest(id, compact) {
        if (compact)
            requestSheet.withdraw("proposal:" + id)
        else
            requestPopup.withdraw("proposal:" + id)
    }
    function texts(name) {
        var out = []
        collect(window.contentItem, name, out)
        collect(window.overlay, name, out)
        return out
    }
    function collect(item, name, out) {
        if (!item) return
        if (item.objectName === name && item.visible) out.push(item.text !== undefined ? String(item.text) : "")
        var kids = item.children || []
        var inKids = false
        for (var i = 0; i < kids.length; ++i) {
            collect(kids[i], name, out)
            inKids = inKids || kids[i] === item.contentItem
        }
        // A list keeps its rows under its content item.
        if (item.contentItem && !inKids && item.contentItem !== item && item.contentY !== undefined)
            collect(item.contentItem, name, out)
    }
    function find(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        var kids = item.children || []
        for (var i = 0; i < kids.length; ++i) { var f = find(kids[i], name); if (f) return f }
        if (item.contentItem && item.contentItem !== item && item.contentY !== undefined) {
            var c = find(item.contentItem, name)
            if (c) return c
        }
        return item === window.contentItem ? find(window.overlay, name) : null
    }
}
)";

// Each test gets a fresh module over two recording protocols and a fresh scene bound to that
// module. A test plays the dApp by emitting signals or adding sessions on m_http and m_wc, plays
// the user through clicks and scene functions, then reads back the shown texts and the protocols'
// `calls` lists. The saved site list is in the settings, outside these objects, which is why SetUp
// and TearDown both clear it.
class Web3ScreensTest : public ::testing::Test {
protected:
    // The order matters: settings are cleared first, then the module is built, then the engine
    // gets its context properties, and the scene is created last because its bindings look up
    // web3Module by name while it is being created. A failed ASSERT here makes gtest skip the test
    // body, though TearDown still runs and has to cope with members that are still null.
    void SetUp() override
    {
        {
            // The saved sites go before the module exists, so that none left by an earlier run can
            // turn up in the lists the tests compare whole. The inner block ends this config
            // object before the module is built.
            ConfigDataManger config;
            config.settings->remove(Zyr::SettingsKeys::WEB3_SITES);
        }
        // The module asks this factory for its protocols, which puts recorders in place of real
        // connections. The id "http" lands in m_http and any other id in m_wc, so a third protocol
        // id would overwrite m_wc. The module needs a protocol back from the call, and the fixture
        // keeps a plain pointer that it never deletes.
        m_module = std::make_unique<Web3::ZyrModuleWeb3>(nullptr, [this](const QString& id, const QVariantMap&, QObject* parent) {
            auto* p = new RecordingProtocol(id, parent);
            (id == "http" ? m_http : m_wc) = p;
            return p;
        });
        ZyrFilePaths::registerQmlType();  // the QR image picker
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->rootContext()->setContextProperty("web3Module", m_module.get());
        m_engine->rootContext()->setContextProperty("pt", 1.0);  // the message popup's scale
        QQmlComponent component(m_engine.get());
        // The URL names the inline text for relative lookups and error messages; nothing is loaded
        // from it. If the text does not compile or an import is not found, create() returns null
        // and the assertion below prints the component's own error.
        component.setData(kScene, QUrl("qrc:/web3_test_scene.qml"));
        m_root.reset(component.create());
        ASSERT_TRUE(m_root) << component.errorString().toStdString();
        m_window = qobject_cast<QQuickWindow*>(m_root.get());
        ASSERT_TRUE(m_window);
        // Mouse events and window grabs need a window that is on screen, so no test starts before
        // this one is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window, zyr_test::scaled_ms(5000)));
    }
    // Teardown goes from the user to the used: the scene's objects need their engine, and their
    // bindings and handlers refer to the module. m_window points into m_root and the protocol
    // pointers belong with the module, so none of them may be used after these resets. The site
    // list is cleared last, once nothing here can write it again.
    void TearDown() override
    {
        m_root.reset();
        m_engine.reset();
        m_module.reset();
        ConfigDataManger config;
        config.settings->remove(Zyr::SettingsKeys::WEB3_SITES);
    }
    // QML functions are invoked with QVariant for the arguments and the result. A visible item
    // without a text property contributes an empty string, and hidden ones are left out, so an
    // empty list means that nothing of that name is shown. The call reads the present state
    // without waiting; settled() is the waiting form.
    QStringList texts(const char* name)
    {
        QVariant out;
        QMetaObject::invokeMethod(m_root.get(), "texts", Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, QString(name)));
        return out.toStringList();
    }
    // The texts once they equal `expected`, or after two seconds whatever they are.
    QStringList settled(const char* name, const QStringList& expected)
    {
        (void)QTest::qWaitFor([&] { return texts(name) == expected; }, zyr_test::scaled_ms(2000));
        // The wait's result is dropped on purpose. Reading once more hands the caller's EXPECT_EQ
        // the real list, so a timeout is reported as expected against shown texts and not as a
        // bare false.
        return texts(name);
    }
    // Gives the first match depth first, or null. Visibility is not looked at, so a hidden popup's
    // row or the hidden card can be the one returned; callers that care test isVisible(), or
    // narrow the search with below(). With several rows of one name this is the topmost one in the
    // tree, which the site and session clicks rely on.
    QQuickItem* find(const char* name)
    {
        QVariant out;
        QMetaObject::invokeMethod(m_root.get(), "find", Q_RETURN_ARG(QVariant, out),
                                  Q_ARG(QVariant, QVariant::fromValue<QObject*>(m_window->contentItem())),
                                  Q_ARG(QVariant, QString(name)));
        return qobject_cast<QQuickItem*>(out.value<QObject*>());
    }
    // Calls a scene function with one or two arguments, told apart by whether `b` is a valid
    // QVariant. False and an empty string are valid values, so call("withdrawRequest", id, false)
    // does pass its second argument. The call runs at once on this thread, and functions that
    // return nothing leave no useful result.
    QVariant call(const char* fn, const QVariant& a, const QVariant& b = {})
    {
        QVariant out;
        if (b.isValid())
            QMetaObject::invokeMethod(m_root.get(), fn, Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, a), Q_ARG(QVariant, b));
        else
            QMetaObject::invokeMethod(m_root.get(), fn, Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, a));
        return out;
    }
    // Searches one subtree by visual children, the root included. It accepts a null root and then
    // returns null, so a lookup can be nested in another without a check in between. Use it where
    // the same object name exists in several places, as with the rows of the popup and of the
    // sheet.
    static QQuickItem* below(QQuickItem* root, const char* name)
    {
        if (!root)
            return nullptr;
        if (root->objectName() == QLatin1String(name))
            return root;
        for (QQuickItem* child : root->childItems()) {
            if (QQuickItem* found = below(child, name))
                return found;
        }
        return nullptr;
    }
    // Appends every match in tree order, hidden ones included, and does not clear `out` first.
    // Tests use it to count items, where find() would stop at the first and miss a duplicate.
    static void allNamed(QQuickItem* root, const char* name, QList<QQuickItem*>& out)
    {
        if (!root)
            return;
        if (root->objectName() == QLatin1String(name))
            out << root;
        for (QQuickItem* child : root->childItems())
            allNamed(child, name, out);
    }
    // Sends a real mouse click at the item's centre in scene coordinates, so whatever lies on top
    // at that point receives it; an overlay that is still closing can swallow the click. The item
    // must lie inside the window. The ASSERTs leave only this helper: the test is marked as
    // failed, but its body goes on.
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        // The layouts place new rows in the polish passes that follow: clicked once none is left.
        ASSERT_TRUE(QQuickTest::qWaitForPolish(m_window, zyr_test::scaled_ms(5000)));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // Members are destroyed in reverse order of declaration, which gives scene, engine, module,
    // the same order as in TearDown. Keep the module declared before the engine and the engine
    // before the root.
    std::unique_ptr<Web3::ZyrModuleWeb3> m_module;
    // Set by the factory in SetUp and merely borrowed, valid as long as the module lives.
    RecordingProtocol* m_http = nullptr;
    RecordingProtocol* m_wc = nullptr;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_root;
    QQuickWindow* m_window = nullptr;
};

// Follows two peers from connection to removal: the sessions appear, each brings a site entry,
// blocking a site ends its session, disconnecting ends the other, and removing the entries leads
// back to the empty texts checked at the start.
TEST_F(Web3ScreensTest, ConnectionsBlockListsSessionsAndSitesAndActsOnThem)
{
    EXPECT_EQ(texts("web3NoSites"), QStringList{"No connected sites yet"});
    EXPECT_EQ(texts("web3NoSessions"), QStringList{"No active sessions"});  // the stand-in relay runs
    EXPECT_EQ(texts("web3ConnectionsStatus"), QStringList{"Ready"});

    // The name arrives form-encoded: the plus turns into a space and %21 into an exclamation mark,
    // so "Zorb+Pad%21" is shown as "Zorb Pad!". The WalletConnect session is added first, yet the
    // list below has the local one on top, so the sessions' order on screen is not the order of
    // arrival.
    m_wc->addSession("w1", "Zorb+Pad%21", "https://zorb.example");
    m_http->addSession("h1", "null", "http://localhost:3000");
    EXPECT_EQ(settled("web3SessionRowName", QStringList({"Local Application", "Zorb Pad!"})), QStringList({"Local Application", "Zorb Pad!"}));
    // The two addresses carry different weight: the local API's origin was seen by the wallet and
    // stands bare, while a WalletConnect address is the dApp's own statement and gets the note.
    EXPECT_EQ(texts("web3SessionRowUrl"),
              QStringList({"http://localhost:3000", "https://zorb.example (as the dApp claims; not verified)"}));
    EXPECT_EQ(texts("web3ConnectionsStatus"), QStringList{"2 active"});
    EXPECT_TRUE(texts("web3NoSessions").isEmpty());
    // "null" is no name: the local peer is known by its address.
    const QStringList sites{"Zorb Pad!", "http://localhost:3000"};
    EXPECT_EQ(settled("web3SiteName", sites), sites);

    // Blocking through the switch ends the site's session.
    click(find("web3SiteSwitch"));
    // find() took the first switch, which belongs to "Zorb Pad!" because that site heads the list.
    // The block is stored by the decoded name, and the session that came in as "Zorb+Pad%21" has
    // to be recognised under it for the disconnect to follow.
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_module->siteManager()->isSiteBlocked("Zorb Pad!"); }, zyr_test::scaled_ms(2000)));
    EXPECT_TRUE(m_wc->calls.contains("disconnect w1"));
    EXPECT_EQ(settled("web3SessionRowName", QStringList({"Local Application"})), QStringList({"Local Application"}));

    click(find("web3SessionRowDisconnect"));
    EXPECT_TRUE(m_http->calls.contains("disconnect h1"));
    click(find("web3SiteRemove"));
    // Waiting for the first removal to show is necessary before the next click. Both rows have a
    // button of the same name, and a click sent too early would meet the row that is just going
    // away.
    EXPECT_EQ(settled("web3SiteName", {"http://localhost:3000"}), QStringList{"http://localhost:3000"});
    click(find("web3SiteRemove"));
    EXPECT_EQ(settled("web3NoSites", QStringList{"No connected sites yet"}), QStringList{"No connected sites yet"});

    // Pictures are taken only on request and after the last expectation, so the additional session
    // "h2" cannot disturb the lists compared above. The 300 ms give the new row and the card time
    // to be drawn.
    if (!qEnvironmentVariableIsEmpty("ZYR_WEB3_SHOTS")) {
        m_http->addSession("h2", "Halvern Market", "http://localhost:4000");
        m_root->setProperty("cardData", m_module->activeSessions().value(0));
        m_root->setProperty("cardNow", double(QDateTime::currentSecsSinceEpoch()));
        QTest::qWait(300);
        m_window->grabWindow().save(qEnvironmentVariable("ZYR_WEB3_SHOTS") + "/web3.png");
    }
}

TEST_F(Web3ScreensTest, SessionCardNamesBadgesAndExpiry)
{
    // A fixed time makes the expiry texts exact. 90000 s is 86400 + 3600, hence "1d 1h"; 3000 s is
    // "50m"; 7200 s is "2h 0m"; five seconds in the past is "Expired". The dot goes with them:
    // green at 25 hours, amber at two hours, red at 50 minutes and for an expired session.
    const qint64 now = 1800000000;
    // Each row of the table is a session map followed by the texts it must produce. Keys are left
    // out on purpose to reach the fallbacks: without methods an "http" session allows all, while
    // the unknown protocol "other" says that none are specified. That protocol still gets the HTTP
    // badge, and its empty name becomes "Connected dApp".
    struct Case {
        QVariantMap session;
        QString name;
        QString badge;
        QString expiry;
        QString dot;
        QString methods;
    } cases[] = {
        {{{"protocolId", "http"}, {"peerName", "null"}, {"peerUrl", "http://localhost:3000"}, {"expiryTimestamp", now + 90000}},
         "Local Application", "HTTP", "Expires in 1d 1h", "#22c55e", "Allowed Methods: All methods allowed"},
        {{{"protocolId", "walletconnect"}, {"peerName", "Zorb+Pad"}, {"expiryTimestamp", now + 3000},
          {"methods", QStringList{"vorteline_ping", "vorteline_getFee"}}},
         "Zorb Pad", "WC", "Expires in 50m", "#ef4444", "Allowed Methods:\nvorteline_ping\nvorteline_getFee"},
        {{{"protocolId", "other"}, {"peerName", ""}, {"peerUrl", "https://halvern.example"}, {"expiryTimestamp", now + 7200}},
         "Connected dApp", "HTTP", "Expires in 2h 0m", "#f59e0b", "Allowed Methods: No methods specified"},
        {{{"protocolId", "http"}, {"peerName", "Dunmoor"}, {"expiryTimestamp", now - 5}}, "Dunmoor", "HTTP", "Expired",
         "#ef4444", "Allowed Methods: All methods allowed"},
    };
    // The card reckons from this property and not from the clock, so the result does not depend on
    // when the test runs. A QML real is a double, which holds this number of seconds exactly.
    m_root->setProperty("cardNow", double(now));
    for (const Case& c : cases) {
        // The whole map is replaced, so a key missing in one case cannot linger from the case
        // before. The card's bindings are evaluated again during this call, which is why the texts
        // can be read without waiting.
        m_root->setProperty("cardData", c.session);
        QQuickItem* card = find("web3SessionCard");
        ASSERT_TRUE(card);
        EXPECT_EQ(find("web3SessionName")->property("text").toString(), c.name);
        EXPECT_EQ(find("web3SessionBadge")->property("text").toString(), c.badge);
        EXPECT_EQ(find("web3SessionExpiry")->property("text").toString(), c.expiry);
        // Compared as colours, so the spelling of the colour does not matter; the name in the
        // message tells which case failed.
        EXPECT_EQ(find("web3SessionExpiryDot")->property("color").value<QColor>(), QColor(c.dot)) << c.name.toStdString();
        EXPECT_EQ(find("web3SessionMethods")->property("text").toString(), c.methods);
    }
}

TEST_F(Web3ScreensTest, UrlValidatorAndHeldCallRows)
{
    // The blanks around the address are dropped before its scheme is looked at. A scheme that is
    // neither web nor "wc:" is unknown, and bare text such as "zorb" below still gets the label
    // "Connect".
    EXPECT_EQ(call("validate", "getType", " https://x ").toString(), "http");
    EXPECT_EQ(call("validate", "getType", "wc:abc@2").toString(), "walletconnect");
    EXPECT_EQ(call("validate", "getType", "ftp://x").toString(), "unknown");
    EXPECT_EQ(call("validate", "getActionLabel", "zorb").toString(), "Connect");
    EXPECT_EQ(call("validate", "getActionLabel", "http://x").toString(), "Open dApp");
    EXPECT_FALSE(call("validate", "isValid", "").toBool());
    EXPECT_EQ(call("validate", "extractDomain", "https://zorb.example/app?x").toString(), "zorb.example");
    // The parser's result is compared as JSON text, so the order of the keys counts too. The part
    // "bad" has no equals sign and is dropped without spoiling the rest, and %2F in the key is
    // decoded to a slash.
    EXPECT_EQ(call("parse", "wc:t1@2?relay-protocol=irn&symKey=ab%2Fcd&bad").toString(),
              R"({"topic":"t1","version":"2","params":{"relay-protocol":"irn","symKey":"ab/cd"}})");
    // Without an "@version" part the link is no pairing link: the parser returns null, which the
    // scene's parse() turns into the text "null".
    EXPECT_EQ(call("parse", "wc:nover").toString(), "null");

    // The call's rows come from the shared function directly, without opening a popup. The asking
    // address must come first, before the name the peer chose for itself, and %20 in that name is
    // decoded. No note follows the address, because a local session's origin was seen by the
    // wallet.
    const QVariantList rows =
        call("heldRows", QVariantMap{{"method", "vorteline_nodeAdd"}, {"sessionName", "Halvern%20Market"},
                                     {"sessionUrl", "http://localhost:3000"}, {"sessionProtocol", "http"}})
            .toList();
    QStringList shown;
    for (const QVariant& r : rows)
        shown << r.toMap().value("label").toString() + " " + r.toMap().value("value").toString();
    EXPECT_EQ(shown, QStringList({"Requested by: http://localhost:3000", "dApp: Halvern Market", "Method: vorteline_nodeAdd"}));
}

// The rows of the "Connection Request" popup (desktop) and of the compact layout's sheet.
TEST_F(Web3ScreensTest, ConnectionRequestRowsInBothLayouts)
{
    // There is no "site" key here, the place for an origin the wallet saw, so even a localhost
    // address is marked as claimed. The name is encoded to show where the layouts differ: the
    // desktop rows decode it to "Halvern Market!", the compact rows leave "Halvern+Market%21" as
    // it came.
    const QVariantMap full{{"id", "p1"},
                           {"peerName", "Halvern+Market%21"},
                           {"peerUrl", "http://localhost:3000"},
                           {"peerDescription", "Swaps ZORB"},
                           {"pKeyHashCert", "0xC3"},
                           {"allowedMethods", QStringList{"vorteline_ping", "vorteline_getFee"}},
                           {"lifetimeDays", 7}};
    // Holds the literal word "null" and empty values, as against the case "p3" below, whose keys
    // are missing altogether. Both must end in the same "Unknown" texts and leave out the rows
    // that have nothing to say.
    const QVariantMap bare{{"id", "p2"}, {"peerName", "null"}, {"peerUrl", "null"}, {"lifetimeDays", 0},
                           {"peerDescription", ""}, {"allowedMethods", QStringList{}}};
    struct Case {
        QVariantMap info;
        bool compact;
        QStringList rows;
    } cases[] = {
        // Without an origin the wallet saw (WalletConnect), the address is the dApp's claim.
        {full, false,
         {"Requested by: http://localhost:3000 (as the dApp claims; not verified)", "dApp: Halvern Market!",
          "URL: http://localhost:3000 copy", "Certificate: 0xC3 copy", "Methods: vorteline_ping, vorteline_getFee",
          "Session lifetime: 7 days", "Description: Swaps ZORB"}},
        {full, true,
         {"Requested by: http://localhost:3000 (as the dApp claims; not verified)", "dApp: Halvern+Market%21",
          "URL: http://localhost:3000 copy", "Certificate: 0xC3 copy", "Methods: vorteline_ping, vorteline_getFee",
          "Session lifetime: 7 days", "Description: Swaps ZORB"}},
        // "null" is no name and no address on the desktop; a lifetime of 0 days has no row.
        {bare, false, {"Requested by: Unknown (not verified)", "dApp: Unknown"}},
        {QVariantMap{{"id", "p3"}}, true, {"Requested by: Unknown (not verified)", "dApp: Unknown", "URL:  copy"}},
        // A WalletConnect proposal names the networks and wallets its session would hold.
        {QVariantMap{{"id", "p4"}, {"protocol", "walletconnect"}, {"peerName", "Halvern Market"},
                     {"networks", QStringList{"Dunmoor"}}, {"wallets", QStringList{"savings", "travel"}}},
         false,
         {"Requested by: Unknown (not verified)", "dApp: Halvern Market", "Networks: Dunmoor",
          "Wallets: savings, travel",
          "Access: It can read these wallets and networks (addresses, balances, history, orders) and ask you to "
          "sign; nothing is signed or sent without your approval."}},
        {QVariantMap{{"id", "p5"}, {"protocol", "walletconnect"}, {"networks", QStringList{"Dunmoor", "Pravon"}},
                     {"wallets", QStringList{}}},
         true,
         {"Requested by: Unknown (not verified)", "dApp: Unknown", "URL:  copy", "Networks: Dunmoor, Pravon",
          "Wallets: None with an address on these networks",
          "Access: It can read these wallets and networks (addresses, balances, history, orders) and ask you to "
          "sign; nothing is signed or sent without your approval."}},
    };
    // Every row is flattened to "label value", with " copy" added where the row offers a copy
    // button, and the whole list is compared, so an additional, missing or displaced row fails.
    // The compact layout keeps its URL row even when empty: "URL:", a blank, no value, then "
    // copy" gives the two blanks in "URL:  copy".
    for (const Case& c : cases) {
        QStringList shown;
        for (const QVariant& r : call("requestRows", c.info, c.compact).toList()) {
            const QVariantMap row = r.toMap();
            shown << row.value("label").toString() + " " + row.value("value").toString() +
                         (row.value("copy").toBool() ? " copy" : "");
        }
        EXPECT_EQ(shown, c.rows) << c.info.value("id").toString().toStdString();
    }
}

// Who asks comes first in every dApp approval, marked, and outside text cannot pose as
// something else: another site's copy of a known dApp, bidirectional and other invisible
// format characters, look-alike letters of another script, a name of 400,000 characters.
TEST_F(Web3ScreensTest, ApprovalRowsNameTheSiteThatAsksAndShowOutsideTextPlain)
{
    const QString rlo = QString(QChar(0x202E));
    // This tag character lies above U+FFFF, so it does not fit a single QChar and is built from
    // UCS-4; in the string it takes two UTF-16 units, yet it must be written as one escape,
    // [U+E0041].
    const QString tag = QString::fromUcs4(U"\U000E0041");
    // The letters are written as UTF-8 bytes so that they can be told apart in the source. A hex
    // escape takes in every hex digit that follows it; here the next letter is an "r", which ends
    // it. A host letter from a to f in that place would need the literal split.
    const QString lookalike = QString::fromUtf8("http://dunm\xd0\xbe\xd0\xber.example");  // Cyrillic o twice
    struct Case {
        const char* what;
        QVariantMap info;
        QStringList rows;  // the first rows expected
    };
    // The escaped name in "c3" fixes the order of the work: %E2%80%AE is U+202E in UTF-8, so names
    // have to be decoded first and made visible afterwards. The host cases show three outcomes: a
    // look-alike is written in its xn-- form, a host already in that form stays, and a harmless
    // international host keeps its letters with the xn-- form beside it.
    const Case cases[] = {
        {"copy of a known dApp",
         {{"id", "c1"}, {"site", "http://evil.example"}, {"peerName", "Dunmoor Swap"}, {"peerUrl", "http://localhost:3000"},
          {"peerDescription", "The Dunmoor exchange"}},
         {"Requested by: http://evil.example", "dApp: Dunmoor Swap", "URL: http://localhost:3000",
          "Description: The Dunmoor exchange"}},
        {"format characters",
         {{"id", "c2"}, {"site", "http://evil.example"}, {"peerName", "Dunmoor Swap" + rlo + "exe." + QChar(0x200B)},
          {"peerUrl", "http://localhost:3000"}, {"peerDescription", QString(QChar(0xFEFF)) + "Safe" + QChar(0x2066) + tag}},
         {"Requested by: http://evil.example", "dApp: Dunmoor Swap[U+202E]exe.[U+200B]",
          "URL: http://localhost:3000", "Description: [U+FEFF]Safe[U+2066][U+E0041]"}},
        {"escaped format character in a name",
         {{"id", "c3"}, {"site", "http://evil.example"}, {"peerName", "Dunmoor%E2%80%AEexe"}},
         {"Requested by: http://evil.example", "dApp: Dunmoor[U+202E]exe"}},
        {"look-alike host",
         {{"id", "c4"}, {"site", lookalike}, {"peerName", "Dunmoor"}, {"peerUrl", lookalike + "/swap"}},
         {"Requested by: http://xn--dunmr-myea.example", "dApp: Dunmoor", "URL: http://xn--dunmr-myea.example/swap"}},
        {"host written in ASCII form",
         {{"id", "c5"}, {"site", "http://xn--dunmr-myea.example"}},
         {"Requested by: http://xn--dunmr-myea.example"}},
        {"internationalised host that looks like nothing else",
         {{"id", "c7"}, {"site", QString::fromUtf8("http://m\xc3\xbcnchen.example")}},
         {QString::fromUtf8("Requested by: http://m\xc3\xbcnchen.example (xn--mnchen-3ya.example)")}},
    };
    for (bool compact : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (compact ? " compact" : " desktop"));
            const QVariantList rows = call("requestRows", c.info, compact).toList();
            // Only the leading rows are given in the table, so more may follow, but fewer would
            // make the lookups by index below run past the end.
            ASSERT_GE(rows.size(), c.rows.size());
            EXPECT_TRUE(rows.at(0).toMap().value("origin").toBool());
            for (qsizetype i = 0; i < c.rows.size(); ++i) {
                const QVariantMap row = rows.at(i).toMap();
                if (compact && c.rows.at(i).startsWith("dApp: ") && c.info.value("peerName").toString().contains('%'))
                    continue;  // the compact sheet shows the name undecoded
                EXPECT_EQ(row.value("label").toString() + " " + row.value("value").toString(), c.rows.at(i));
            }
            // Looks at every row, also those beyond the table's expectations, for a format
            // character that got through. The check goes by single UTF-16 units, where U+E0041
            // appears as two surrogates; that character is covered by the expected description
            // text in the table.
            for (const QVariant& r : rows)
                for (const QChar ch : r.toMap().value("value").toString())
                    EXPECT_NE(ch.category(), QChar::Other_Format) << r.toMap().value("label").toString().toStdString();
        }
    }
    // A 400,000-character name is cut to 256 characters; so is the held call's.
    const QString huge(400000, QLatin1Char('D'));
    // The cut counts the ellipsis: 255 letters and U+2026 make 256 characters. Row 1 is the name,
    // since row 0 is taken by whoever asks.
    const QVariantList rows = call("requestRows", QVariantMap{{"id", "c6"}, {"peerName", huge}}, false).toList();
    EXPECT_EQ(rows.at(1).toMap().value("value").toString(), QString(255, 'D') + QChar(0x2026));
    const QVariantList held = call("heldRows", QVariantMap{{"sessionName", huge}, {"sessionUrl", "http://evil.example"},
                                                           {"sessionProtocol", "http"}, {"method", "vorteline_nodeAdd"}}).toList();
    EXPECT_EQ(held.at(0).toMap().value("value").toString(), "http://evil.example");
    EXPECT_EQ(held.at(1).toMap().value("value").toString().size(), 256);

    // In the popup and the sheet: the site that asks is the first row, drawn apart.
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "desktop");
        const QString id = compact ? "s2" : "s1";
        // A request takes two steps in these tests. The signal makes the module know the id, and
        // showRequest() puts the rows on screen as a main window would, because the scene has no
        // handler for proposals. The name "x" given to the module differs from the one passed for
        // display, so the text read below comes from the second call.
        emit m_http->proposalReceived({{"id", id}, {"protocol", "http"}, {"peerName", "x"}});
        call("showRequest", QVariantMap{{"id", id}, {"site", "http://evil.example"},
                                        {"peerName", "Dunmoor Swap" + rlo + "exe.zip"}, {"peerUrl", lookalike},
                                        {"peerDescription", huge}},
             compact);
        QQuickItem* origin = nullptr;
        // The popup and the sheet use the same row names and find() ignores visibility, so having
        // an item is not enough; it must also be shown before its position means anything.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (origin = find("confirmationRow_Requested by:")) && origin->isVisible(); }, zyr_test::scaled_ms(2000)));
        QQuickItem* name = find("confirmationRow_dApp:");
        ASSERT_TRUE(name);
        // Lets the opening movement finish, so that the two rows are compared at their final
        // places.
        QTest::qWait(300);
        EXPECT_LT(origin->mapToScene({0, 0}).y(), name->mapToScene({0, 0}).y());
        EXPECT_EQ(below(name, "confirmationValue")->property("text").toString(), "Dunmoor Swap[U+202E]exe.zip");
        if (!qEnvironmentVariableIsEmpty("ZYR_WEB3_SHOTS"))
            m_window->grabWindow().save(qEnvironmentVariable("ZYR_WEB3_SHOTS") + (compact ? "/origin-compact.png" : "/origin-desktop.png"));
        call("withdrawRequest", id, compact);
        // After the withdrawal the row may be destroyed or merely hidden, and either counts as
        // gone. The next layout must not start while this one is still visible.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !find("confirmationRow_Requested by:") || !find("confirmationRow_Requested by:")->isVisible(); }, zyr_test::scaled_ms(2000)));
    }
}

// A dApp call held for the user leaves the popup (desktop) and the sheet (compact) when its
// session is disconnected: the dApp was answered "Session closed", nothing else is called.
TEST_F(Web3ScreensTest, HeldCallPopupClosesWithItsSession)
{
    // Popups are objects but not items of the visual tree, so find() cannot return them; findChild
    // goes by object ownership instead.
    QObject* popup = m_root->findChild<QObject*>("popupWeb3Confirm");
    QObject* bottom = m_root->findChild<QObject*>("bottomPopup");
    ASSERT_TRUE(popup && bottom);
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "desktop");
        // The scene's signal handlers read this flag when a held call arrives and again when it is
        // withdrawn, so it is set before the request and left alone until the session has closed.
        m_root->setProperty("heldCompact", compact);
        m_http->calls.clear();
        const QString sessionId = compact ? "hs2" : "hs1";
        Web3::IWeb3Session* s = m_http->addSession(sessionId, "Halvern", "http://halvern.example");
        // This request is held for the user, and the scene's handler opens the popup or sheet by
        // itself; no scene function is called here. The session is handed over as the asker, which
        // is where the shown address comes from.
        emit m_http->requestReceived(s, "held-" + sessionId, "vorteline_connect", {});
        QObject* shown = compact ? bottom : popup;
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown->property("opened").toBool(); }, zyr_test::scaled_ms(2000)));
        EXPECT_EQ(below(find("confirmationRow_Requested by:"), "confirmationValue")->property("text").toString(),
                  "http://halvern.example");
        m_http->closeSession(sessionId);
        // Waits for `visible` and not just for `opened` to turn false: `opened` already drops when
        // the closing animation starts, `visible` when the popup is really gone.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown->property("visible").toBool(); }, zyr_test::scaled_ms(2000)));
        QTest::qWait(100);
        // After a further pause for a late second reply, the one error must be the "Session
        // closed" answer. Closing the popup must not count as the user's rejection, which would
        // answer the same request twice.
        EXPECT_EQ(m_http->calls.filter("error").size(), 1) << m_http->calls.join('|').toStdString();
        EXPECT_TRUE(m_http->calls.filter("Session closed").size() == 1);
        EXPECT_TRUE(m_module->pendingDirectApprovalIds().isEmpty());
    }
}

// Covers the popup's whole life with a relay that runs: an empty field, a link refused, a link
// accepted and ended by a proposal, one ended by an error, and finally the list of sessions
// running empty.
TEST_F(Web3ScreensTest, ConnectPopupPairsShowsErrorsAndListsSessions)
{
    QObject* popup = m_root->findChild<QObject*>("web3ConnectPopup");
    ASSERT_TRUE(popup);
    m_root->setProperty("cardShown", false);
    m_wc->addSession("w1", "Zorb Pad", "https://zorb.example");
    QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, zyr_test::scaled_ms(2000)));
    QQuickItem* field = find("web3UriField");
    QQuickItem* button = find("web3ConnectButton");
    ASSERT_TRUE(field && button);
    EXPECT_FALSE(button->property("enabled").toBool());
    EXPECT_FALSE(find("web3RelayWarning")->isVisible());  // the stand-in relay runs
    QQuickItem* list = find("web3SessionList");
    ASSERT_TRUE(list);
    QQuickItem* card = nullptr;
    // A list creates its rows on its own schedule, so itemAtIndex() gives null until the first one
    // exists. The search for the card's parts then starts from this row, because the scene's
    // separate card may have items of the same names.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, card), Q_ARG(int, 0));
        return card != nullptr;
    }, zyr_test::scaled_ms(2000)));
    EXPECT_EQ(below(card, "web3SessionName")->property("text").toString(), "Zorb Pad");

    // The recording protocol turns this link down. The popup must then not wait, and it leaves the
    // link in the field for the user to correct, whereas an accepted link empties the field.
    field->setProperty("text", "wc:refused@2");
    EXPECT_TRUE(button->property("enabled").toBool());
    click(button);
    EXPECT_FALSE(popup->property("pairing").toBool());  // refused: idle and silent
    EXPECT_EQ(field->property("text").toString(), "wc:refused@2");

    // An accepted link moves the popup into its waiting state: field emptied, button relabelled,
    // overlay shown. That state ends with a proposal or with an error, and both ways out are tried
    // in turn.
    field->setProperty("text", "wc:ok@2");
    click(button);
    EXPECT_TRUE(popup->property("pairing").toBool());
    EXPECT_EQ(field->property("text").toString(), "");
    EXPECT_EQ(button->property("text").toString(), "Connecting...");
    EXPECT_TRUE(find("web3PairingOverlay")->isVisible());
    // The dApp's proposal ends the wait (its answer is the confirmation's).
    emit m_wc->proposalReceived({{"id", "p9"}, {"protocol", "walletconnect"}, {"peerName", "Zorb Pad"}});
    EXPECT_FALSE(popup->property("pairing").toBool());
    EXPECT_FALSE(find("web3PairingOverlay")->isVisible());
    // Answers the first proposal so that it is not left pending when the next pairing starts.
    m_module->rejectProposal("p9");
    field->setProperty("text", "wc:ok@2");
    click(button);
    ASSERT_TRUE(popup->property("pairing").toBool());
    emit m_wc->error("Pairing expired");
    EXPECT_FALSE(popup->property("pairing").toBool());
    EXPECT_EQ(find("web3ConnectError")->property("text").toString(), "Pairing expired");

    // The row goes away with its session, so `card` must not be used after this click. Once the
    // last session is gone, the text for the empty list takes its place.
    click(below(card, "web3SessionDisconnect"));
    EXPECT_TRUE(m_wc->calls.contains("disconnect w1"));
    QQuickItem* none = find("web3ConnectNoSessions");
    ASSERT_TRUE(none);
    EXPECT_TRUE(QTest::qWaitFor([&] { return none->isVisible(); }, zyr_test::scaled_ms(2000)));
    EXPECT_EQ(none->property("text").toString(), "No active sessions");
}

// A QR image picked in Web3 Connect is read off the window's thread: a FIFO picked there is
// refused at once in words and fills nothing; a WalletConnect code picked next fills the link;
// a pick left behind when the popup closed fills nothing once it is open again.
TEST_F(Web3ScreensTest, ConnectPopupRefusesAPickedFileThatIsNoImageInWords)
{
    // The scanner lives on the test's stack and is therefore destroyed before TearDown takes the
    // scene apart. The popup is closed as the last step, so that no pick is in progress for a
    // module that is about to go.
    QrScanner::ZyrModuleQrScanner qr(nullptr);
    QObject* popup = m_root->findChild<QObject*>("web3ConnectPopup");
    ASSERT_TRUE(popup);
    m_root->setProperty("cardShown", false);
    popup->setProperty("qrModule", QVariant::fromValue<QObject*>(&qr));
    QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, zyr_test::scaled_ms(2000)));
    QObject* dialog = popup->findChild<QObject*>("web3QrDialog");
    ASSERT_TRUE(dialog);
    QQuickItem* field = find("web3UriField");
    ASSERT_TRUE(field);
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pairing.png");
    // Opening a FIFO for reading blocks until someone writes to it, and here nobody ever does.
    // Code that simply opened the picked file would hang, so the file's kind has to be checked
    // first; the .png ending shows that the name does not decide.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The file dialog itself is never opened. Setting the chosen file and raising its accepted
    // signal is what a user's pick amounts to, without depending on the platform's dialog.
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(fifo));
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "accepted"));
    QQuickItem* error = find("web3ConnectError");
    ASSERT_TRUE(error);
    ASSERT_TRUE(QTest::qWaitFor([&] { return error->isVisible(); }, zyr_test::scaled_ms(2000))) << "no answer within 2 s";
    EXPECT_EQ(error->property("text").toString(),
              fifo + " is not a regular file (a FIFO, a socket, a device or a folder), so it was not read. "
                     "Choose an image file.");
    EXPECT_EQ(field->property("text").toString(), "");

    const QString link = dir.filePath("pairing-code.png");
    // A genuine code image is drawn and decoded, so this step runs the real scanner from file to
    // field. It also shows that the earlier refusal does not stop the next pick.
    ASSERT_TRUE(qrtest::codeImage("wc:5e6f@2?relay-protocol=irn&symKey=c0ffee").save(link));
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(link));
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "accepted"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->property("text").toString().startsWith("wc:5e6f@2"); },
                                zyr_test::scaled_ms(5000)));

    // The answer to a pick made before the popup closed answers no one: it neither fills the
    // link typed after it opened again nor shows an error there. (The answer is posted to the
    // window's thread, so it cannot come before the popup is open again.)
    QSignalSpy decoded(&qr, &QrScanner::ZyrModuleQrScanner::fileDecoded);
    // The selected file is still the readable code image, so an answer wrongly taken up would
    // overwrite the typed link with "wc:5e6f@2..." and be noticed below. No event loop runs
    // between this line and the typed text.
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "accepted"));
    QMetaObject::invokeMethod(popup, "close");
    QMetaObject::invokeMethod(popup, "open");
    field->setProperty("text", "wc:typed");
    // Proof that the late answer did arrive. Without this wait the checks below could pass simply
    // because decoding had not finished yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return decoded.count() == 1; }, zyr_test::scaled_ms(5000)));
    EXPECT_EQ(field->property("text").toString(), "wc:typed");
    EXPECT_EQ(popup->property("errorText").toString(), "");
    QMetaObject::invokeMethod(popup, "close");
}

TEST_F(Web3ScreensTest, CompactPanelPairsAndAsksBeforeEndingASession)
{
    // The separate card uses the same item names as the panel's cards. Hidden, it drops out of
    // texts(), so "web3SessionName" lists the panel's session alone.
    m_root->setProperty("cardShown", false);
    m_wc->addSession("w1", "Zorb+Pad", "https://zorb.example");
    m_root->setProperty("panelShown", true);
    QQuickItem* field = nullptr;
    // The panel sits in a Loader and comes into being when panelShown is set, so its field may
    // have to be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (field = find("web3PanelUri")) != nullptr; }, zyr_test::scaled_ms(2000)));
    EXPECT_EQ(settled("web3SessionName", {"Zorb Pad"}), QStringList{"Zorb Pad"});
    EXPECT_EQ(settled("web3PanelSite", {"Zorb Pad"}), QStringList{"Zorb Pad"});

    // The blanks around the link must not prevent pairing: the busy sign below shows that it was
    // accepted as "wc:ok@2".
    field->setProperty("text", " wc:ok@2 ");
    click(find("web3PanelConnect"));
    EXPECT_TRUE(find("web3PanelBusy")->isVisible());
    emit m_wc->proposalReceived({{"id", "p1"}, {"protocol", "walletconnect"}, {"peerName", "Zorb Pad"}});
    EXPECT_FALSE(find("web3PanelBusy")->isVisible());

    // Ending a session is asked first; Cancel keeps it.
    click(below(find("web3SessionsPanel"), "web3SessionDisconnect"));
    QObject* confirm = m_root->findChild<QObject*>("web3DisconnectConfirm");
    // The click above starts its search at the panel. Starting at the window, find() would come to
    // the hidden separate card first, since it walks the tree in order and ignores visibility.
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirm->property("opened").toBool(); }, zyr_test::scaled_ms(2000)));
    EXPECT_EQ(find("web3DisconnectText")->property("text").toString(),
              "Disconnect from\nZorb Pad?\nhttps://zorb.example (as the dApp claims; not verified)");
    click(find("web3DisconnectCancel"));
    // The dialog has to be completely gone before the next click; while it is closing it could
    // still catch the mouse meant for the panel beneath it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !confirm->property("visible").toBool(); }, zyr_test::scaled_ms(2000)));
    EXPECT_FALSE(m_wc->calls.contains("disconnect w1"));
    click(below(find("web3SessionsPanel"), "web3SessionDisconnect"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirm->property("opened").toBool(); }, zyr_test::scaled_ms(2000)));
    click(find("web3DisconnectOk"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_wc->calls.contains("disconnect w1"); }, zyr_test::scaled_ms(2000)));
}

// A connection request in the desktop popup and in the compact sheet: the close control
// rejects exactly once, Approve and then a close approves only, and a second request waits
// for the first instead of replacing it.
TEST_F(Web3ScreensTest, ConnectionRequestPopupAndSheetAnswerOnce)
{
    // Describes the two places a request can appear, so that one loop runs the same steps in both.
    // For the desktop the popup is its own holder; in the compact layout the sheet holds the
    // content while bottomPopup does the opening and closing.
    struct Layout {
        bool compact;
        const char* holder;  // the popup or sheet that holds the content
        const char* close;   // its close control
        const char* shown;   // the popup whose opened state tells it is on screen
    } layouts[] = {{false, "popupWeb3Confirm", "web3ConfirmClose", "popupWeb3Confirm"},
                   {true, "confirmationSheet", "bottomScreenClose", "bottomPopup"}};
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.holder);
        QObject* holderObject = m_root->findChild<QObject*>(l.holder);
        ASSERT_TRUE(holderObject);
        // The sheet is an item and can be searched directly. The desktop popup is not, so the cast
        // gives null and the search goes into its content item instead.
        QQuickItem* holder = qobject_cast<QQuickItem*>(holderObject);
        if (!holder)
            holder = holderObject->property("contentItem").value<QQuickItem*>();
        QObject* shown = m_root->findChild<QObject*>(l.shown);
        ASSERT_TRUE(holder && shown);
        const auto open = [&] { return shown->property("opened").toBool(); };
        // Raises the button's clicked signal without the mouse, so the result does not depend on
        // layout or animation. An ASSERT inside this lambda leaves the lambda alone, and the test
        // goes on with the failure recorded.
        const auto press = [&](const char* name) {
            QQuickItem* button = below(holder, name);
            ASSERT_TRUE(button) << name;
            QMetaObject::invokeMethod(button, "clicked");
        };
        // Makes the request known to the module and shows it, then waits until the popup is open.
        // For a second request the popup is open already, so the wait ends at once and says
        // nothing about which request is on screen.
        const auto propose = [&](const QString& id) {
            emit m_http->proposalReceived({{"id", id}, {"protocol", "http"}, {"peerName", "Halvern Market"},
                                           {"peerUrl", "http://localhost:3000"}});
            call("showRequest", QVariantMap{{"id", id}, {"peerName", "Halvern+Market"}, {"peerUrl", "http://localhost:3000"},
                                            {"allowedMethods", QStringList{"vorteline_ping"}}},
                 l.compact);
            ASSERT_TRUE(QTest::qWaitFor(open, zyr_test::scaled_ms(2000)));
        };
        m_http->calls.clear();

        propose("c1");
        EXPECT_EQ(below(holder, "confirmationTitle")->property("text").toString(), "Connection Request");
        EXPECT_EQ(below(holder, "confirmationConfirm")->property("text").toString(), "Approve");
        EXPECT_EQ(below(holder, "confirmationCancel")->property("text").toString(), "Reject");
        EXPECT_TRUE(below(holder, "confirmationRow_URL:"));
        press(l.close);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !open(); }, zyr_test::scaled_ms(2000)));
        QTest::qWait(50);
        // Comparing the whole list proves "exactly once": closing also runs the popup's own
        // closing code, which must not send a second rejection. The entry holds the action, the id
        // and the reason; for an approval the last part is empty, so "approve c2 " ends in a
        // blank.
        EXPECT_EQ(m_http->calls, QStringList{"reject c1 User rejected"});

        propose("c2");
        press("confirmationConfirm");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !open(); }, zyr_test::scaled_ms(2000)));
        // Closes once more after the answer has been given. The list checked below keeps its two
        // entries only if the popup remembers that this request is settled.
        QMetaObject::invokeMethod(shown, "close");
        QTest::qWait(50);
        EXPECT_EQ(m_http->calls, (QStringList{"reject c1 User rejected", "approve c2 "}));

        if (!l.compact) {
            // The popup keeps a second request waiting until the first has its answer.
            m_http->calls.clear();
            propose("c3");
            propose("c4");
            EXPECT_EQ(below(below(holder, "confirmationRow_dApp:"), "confirmationValue")->property("text").toString(),
                      "Halvern Market");
            press("confirmationCancel");
            // Both conditions are needed: one recorded call means that c3 was answered, and the
            // open popup means that c4 has come up in its place. The next press must then reach
            // c4, which the final list confirms by its ids.
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_http->calls.size() == 1 && open(); }, zyr_test::scaled_ms(2000)));
            press("confirmationConfirm");
            ASSERT_TRUE(QTest::qWaitFor([&] { return !open(); }, zyr_test::scaled_ms(2000)));
            EXPECT_EQ(m_http->calls, (QStringList{"reject c3 User rejected", "approve c4 "}));
        }
    }
}

// A request withdrawn by its dApp leaves the desktop popup's waiting list, or closes the
// popup or sheet it is shown in, and neither answer reaches the protocol.
TEST_F(Web3ScreensTest, WithdrawnRequestsLeaveThePopupUnanswered)
{
    QObject* popup = m_root->findChild<QObject*>("popupWeb3Confirm");
    QObject* bottom = m_root->findChild<QObject*>("bottomPopup");
    ASSERT_TRUE(popup && bottom);
    // Puts the id into the shown name, for example "Dunmoor d3", so that shownName() can tell
    // which of several requests is on screen.
    const auto show = [&](const QString& id, bool compact) {
        emit m_http->proposalReceived({{"id", id}, {"protocol", "http"}, {"peerName", "Dunmoor"}});
        call("showRequest", QVariantMap{{"id", id}, {"peerName", "Dunmoor " + id}, {"peerUrl", "http://localhost:3000"}},
             compact);
    };
    const auto shownName = [&] {
        QQuickItem* value = below(find("confirmationRow_dApp:"), "confirmationValue");
        return value ? value->property("text").toString() : QString();
    };
    // d1 is on screen while d2 and d3 wait. Withdrawing d2 takes it out of the queue, and
    // withdrawing d1 closes what is shown, so d3 must be next; coming to d2 would mean the queue
    // still held it.
    show("d1", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, zyr_test::scaled_ms(2000)));
    show("d2", false);
    show("d3", false);
    call("withdrawRequest", "d2", false);  // waiting
    call("withdrawRequest", "d1", false);  // on screen
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool() && shownName() == "Dunmoor d3"; }, zyr_test::scaled_ms(2000)))
        << shownName().toStdString();
    // Calls the popup's own answer function with true, meaning approval, and skips the button. The
    // answer must go to d3, the request now shown.
    QMetaObject::invokeMethod(popup, "answer", Q_ARG(QVariant, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, zyr_test::scaled_ms(2000)));
    QTest::qWait(100);
    EXPECT_FALSE(popup->property("visible").toBool());  // d2 never comes back
    // The pattern is anchored at the start and keeps only answers, so other recorded calls do not
    // matter. d1 and d2 must be missing here, since a withdrawn request has nobody left to answer.
    EXPECT_EQ(m_http->calls.filter(QRegularExpression("^(approve|reject)")), QStringList{"approve d3 "});

    m_http->calls.clear();
    show("d4", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bottom->property("opened").toBool(); }, zyr_test::scaled_ms(2000)));
    // Withdrawal goes by key: "proposal:d5" does not match the "proposal:d4" on screen, so the
    // sheet has to stay open.
    call("withdrawRequest", "d5", true);  // another key: stays
    EXPECT_TRUE(bottom->property("visible").toBool());
    call("withdrawRequest", "d4", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bottom->property("visible").toBool(); }, zyr_test::scaled_ms(2000)));
    QTest::qWait(50);
    EXPECT_TRUE(m_http->calls.filter(QRegularExpression("^(approve|reject)")).isEmpty()) << m_http->calls.join('|').toStdString();
}

// Text a dApp chooses (its name, address and description, a call's parameters) and the saved
// site list are shown as plain text in both layouts: markup appears literally and an image
// tag fetches nothing (a loopback listener stands where the image points).
TEST_F(Web3ScreensTest, OutsideTextIsShownAsPlainTextAndFetchesNothing)
{
    // Port 0 lets the system pick a free port, which is then written into the image address. Any
    // connection to it would mean that a text was rendered as markup and its image requested.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    int fetched = 0;
    QObject::connect(&listener, &QTcpServer::newConnection, [&] {
        // One signal may stand for several waiting connections, so the loop takes them until none
        // is left, and each is counted.
        while (QTcpSocket* s = listener.nextPendingConnection()) {
            ++fetched;
            s->deleteLater();
        }
    });
    // Every visible item of that name in the scene, popups included, and its text.
    const auto shown = [this](const char* objectName) {
        QStringList out;
        // Held in a std::function because the lambda has to call itself. The walk stops at a
        // hidden item and so skips all that lies beneath it.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item || !item->isVisible())
                return;
            if (item->objectName() == QLatin1String(objectName))
                out << item->property("text").toString();
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        // QQuickWindow's content item is the root of the whole window, above the application
        // window's own page, so the overlay with its popups is walked as well.
        walk(m_window->contentItem());
        return out;
    };
    // The same image tag goes into the name, the address, the description and a method name. The
    // description also imitates a red "URL:" row, which must appear as literal characters inside
    // its own row.
    const QString image = QStringLiteral("<img src=\"http://127.0.0.1:%1/x.png\">").arg(listener.serverPort());
    const QString name = "<b>Dunmoor</b>" + image;
    const QString url = "http://localhost:3000/<i>" + image;
    const QString description = "<font color=red>URL: https://halvern.example</font>" + image;

    m_http->addSession("h1", name, url);
    ASSERT_FALSE(settled("web3SiteName", {name}).isEmpty());
    EXPECT_TRUE(texts("web3SiteName").contains(name));
    EXPECT_TRUE(texts("web3SessionRowName").contains(name));
    EXPECT_TRUE(texts("web3SessionRowUrl").contains(url));
    m_root->setProperty("cardData", m_module->activeSessions().value(0));
    m_root->setProperty("panelShown", true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return texts("web3PanelSite").contains(name); }, zyr_test::scaled_ms(2000)));
    EXPECT_TRUE(texts("web3SessionName").contains(name));

    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "desktop");
        const QString id = compact ? "m2" : "m1";
        emit m_http->proposalReceived({{"id", id}, {"protocol", "http"}, {"peerName", "x"}});
        call("showRequest", QVariantMap{{"id", id}, {"peerName", name}, {"peerUrl", url}, {"peerDescription", description},
                                        {"allowedMethods", QStringList{image}}},
             compact);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown("confirmationValue").contains(description); }, zyr_test::scaled_ms(2000)))
            << shown("confirmationValue").join('|').toStdString();
        EXPECT_TRUE(shown("confirmationValue").contains(url));
        // Time for an image request to go out while the rows are visible; a withdrawal straight
        // away could hide the mistake this test looks for.
        QTest::qWait(300);
        if (!qEnvironmentVariableIsEmpty("ZYR_WEB3_SHOTS"))
            m_window->grabWindow().save(qEnvironmentVariable("ZYR_WEB3_SHOTS") + (compact ? "/markup-compact.png" : "/markup-desktop.png"));
        call("withdrawRequest", id, compact);
    }
    // A write's parameters in the technical view, and a held call's rows.
    QObject* popup = m_root->findChild<QObject*>("popupWeb3Confirm");
    // A write comes to the popup through openWithData() and not through showConfirm(), with its
    // title in "head", its rows in "body" and the raw parameters apart. The outside text is put in
    // all three, because each is drawn by another element.
    const QVariantMap write{{"head", name},
                            {"body", QVariantList{QVariantMap{{"name", "Name:"}, {"info", name}}}},
                            {"rawParams", QVariantMap{{"name", name}}}};
    QMetaObject::invokeMethod(popup, "openWithData", Q_ARG(QVariant, write));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("confirmationTitle").contains(name); }, zyr_test::scaled_ms(2000)));
    EXPECT_TRUE(shown("confirmationValue").contains(name));
    QTest::qWait(500);
    // Judged last, after a further half second, so the count covers every view opened in this
    // test.
    EXPECT_EQ(fetched, 0);
}

}  // namespace

// What a dApp says of itself cannot draw rows of its own or push the deciding rows away: a
// line break or U+2028 in a single-line text is written visibly, a description collapses its
// blank runs and scrolls in a bounded box after the rows that decide, invisible letters and
// stacked marks are written as escapes; a WalletConnect dApp's address is its own claim.
TEST_F(Web3ScreensTest, DappTextsDrawNoFakeRowsAndTheDecidingRowsStayInSight)
{
    const QString fake = "\nRequested by: https://halvern.example";
    // The name mixes characters that need different rules: a line feed and U+2028 break lines,
    // U+3164 and U+2800 look blank although Unicode does not class them as format characters, and
    // forty combining accents would pile up on one letter.
    const QString name = "Halvern" + fake + QChar(0x2028) + "x" + QChar(0x3164) + QChar(0x2800) + "e" +
                         QString(40, QChar(0x0301));
    // 600 line breaks in a row must shrink to a single blank line, which leaves "Trades ZORB", an
    // empty line and "on Dunmoor". The eighty numbered lines after that are real content and make
    // the text far taller than its box.
    QString tall = "Trades ZORB";
    tall += QString(600, QLatin1Char('\n')) + "on Dunmoor";
    for (int i = 0; i < 80; ++i)
        tall += QStringLiteral("\nline %1").arg(i);
    const QVariantMap info{{"id", "t1"}, {"site", "http://evil.example"}, {"peerName", name},
                           {"peerUrl", "http://halvern.example/" + QString(QChar(0x2029)) + "Requested by: x"},
                           {"peerDescription", tall}, {"pKeyHashCert", "0xC0FFEE"},
                           {"allowedMethods", QStringList{"vorteline_getWallets", "vorteline_sendTransaction"}},
                           {"lifetimeDays", 3650}};
    // Two of the forty accents stay on the letter "e" and the other 38 are written out as escapes,
    // 2 + 38 = 40, so nothing of the name disappears unseen.
    const QString escaped = "Halvern[U+000A]Requested by: https://halvern.example[U+2028]x[U+3164][U+2800]e" +
                            QString(2, QChar(0x0301)) + QStringList(38, "[U+0301]").join("");
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "desktop");
        const QVariantList rows = call("requestRows", info, compact).toList();
        QStringList labels;
        for (const QVariant& r : rows)
            labels << r.toMap().value("label").toString();
        // The exact list of labels shows that the line breaks in the outside texts produced no row
        // of their own, and that the description, the longest text, comes last.
        EXPECT_EQ(labels, (QStringList{"Requested by:", "dApp:", "URL:", "Certificate:", "Methods:", "Session lifetime:",
                                       "Description:"}));
        EXPECT_EQ(rows.at(1).toMap().value("value").toString(), escaped);
        EXPECT_EQ(rows.at(2).toMap().value("value").toString(), "http://halvern.example/[U+2029]Requested by: x");
        EXPECT_TRUE(rows.at(6).toMap().value("value").toString().startsWith("Trades ZORB\n\non Dunmoor\nline 0\n"));

        const QString id = compact ? "t2" : "t1";
        QVariantMap shownInfo = info;
        shownInfo.insert("id", id);
        emit m_http->proposalReceived({{"id", id}, {"protocol", "http"}, {"peerName", "x"}});
        call("showRequest", shownInfo, compact);
        QQuickItem* lifetime = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (lifetime = find("confirmationRow_Session lifetime:")) && lifetime->isVisible(); }, 2000));
        // The content on screen: the one whose rows are visible.
        QQuickItem* details = lifetime->parentItem();
        while (details && details->objectName() != QLatin1String("confirmationDetails"))
            details = details->parentItem();
        ASSERT_TRUE(details);
        QQuickItem* content = details->parentItem();
        // Once the layouts placed the rows: the description's box has its height.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            // Rows exist before they have their places. A box with some height, lying below the
            // lifetime row, is the sign that the positions measured next are real.
            QQuickItem* d = below(content, "confirmationRow_Description:");
            QQuickItem* box = d ? below(d, "confirmationValueBox") : nullptr;
            return box && box->height() > 0 && d->mapToScene({0, 0}).y() > lifetime->mapToScene({0, 0}).y();
        }, 2000));
        QList<QQuickItem*> origins;
        allNamed(content, "confirmationRow_Requested by:", origins);
        EXPECT_EQ(origins.size(), 1);
        QList<QQuickItem*> values;
        allNamed(content, "confirmationValue", values);
        // One value for each of the seven labels. The loop below stops before the last, because
        // the description is the one text that may keep its line breaks.
        ASSERT_EQ(values.size(), 7);
        for (qsizetype i = 0; i + 1 < values.size(); ++i)
            EXPECT_FALSE(values.at(i)->property("text").toString().contains('\n')) << i;
        QQuickItem* confirm = below(content, "confirmationConfirm");
        ASSERT_TRUE(confirm);
        // The visible band of the details area in scene coordinates. The rows a user decides by
        // must lie wholly inside it without any scrolling, whatever the length of the dApp's
        // texts.
        const qreal top = details->mapToScene({0, 0}).y();
        const qreal bottom = details->mapToScene({0, details->height()}).y();
        for (const char* row : {"confirmationRow_Requested by:", "confirmationRow_Certificate:", "confirmationRow_Methods:",
                                "confirmationRow_Session lifetime:"}) {
            QQuickItem* item = below(content, row);
            ASSERT_TRUE(item) << row;
            EXPECT_LE(item->mapToScene({0, item->height()}).y(), bottom) << row;
            EXPECT_GE(item->mapToScene({0, 0}).y(), top) << row;
        }
        QQuickItem* description = below(content, "confirmationRow_Description:");
        ASSERT_TRUE(description);
        // The description scrolls inside its own box, here at most 84 * 2 + 1 = 169 high, so its
        // eighty lines push neither the rows above nor the approval button out of the window.
        EXPECT_LE(below(description, "confirmationValueBox")->height(), 84.0 * 2 + 1);
        EXPECT_LE(confirm->mapToScene({0, confirm->height()}).y(), m_window->height());
        if (!qEnvironmentVariableIsEmpty("ZYR_WEB3_SHOTS"))
            m_window->grabWindow().save(qEnvironmentVariable("ZYR_WEB3_SHOTS") + (compact ? "/texts-compact.png" : "/texts-desktop.png"));
        call("withdrawRequest", id, compact);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !find("confirmationRow_Session lifetime:") || !find("confirmationRow_Session lifetime:")->isVisible(); }, 2000));
    }

    // WalletConnect: no origin seen, the dApp's claim is marked as such.
    const QVariantList wc = call("requestRows", QVariantMap{{"id", "w1"}, {"peerName", "Zorb Pad"},
                                                            {"peerUrl", "https://zorb.example"}}, false).toList();
    EXPECT_EQ(wc.at(0).toMap().value("value").toString(), "https://zorb.example (as the dApp claims; not verified)");
    // The default is true, so a row without a "verified" entry fails as well: an unverified asker
    // has to be marked as such explicitly.
    EXPECT_FALSE(wc.at(0).toMap().value("verified", true).toBool());
    EXPECT_EQ(call("requestRows", QVariantMap{{"id", "w2"}}, false).toList().at(0).toMap().value("value").toString(),
              "Unknown (not verified)");
}

// A site is its origin: two origins under one name are two rows, each showing its origin and
// that it shares its name, in the settings block and in the compact panel; the sessions are
// listed under a heading that is not one protocol's.
TEST_F(Web3ScreensTest, SitesOfOneNameShowTheirOriginsAndThatTheyShareIt)
{
    EXPECT_EQ(texts("web3SessionsHeading"), QStringList{"dApp sessions"});
    // Sites are registered directly, with no session behind them. The first two agree in name and
    // differ in origin, so neither may replace the other; the third has a name of its own and must
    // not get the note about sharing.
    m_module->siteManager()->registerSite("Same Name Swap", "http://swap-one.example");
    m_module->siteManager()->registerSite("Same Name Swap", "https://swap-two.example:8443");
    m_module->siteManager()->registerSite("Zorb Pad", "https://zorb.example");
    const QStringList details{"http://swap-one.example \u00b7 shares its name with another site",
                              "https://swap-two.example:8443 \u00b7 shares its name with another site",
                              "https://zorb.example"};
    EXPECT_EQ(settled("web3SiteName", {"Same Name Swap", "Same Name Swap", "Zorb Pad"}),
              QStringList({"Same Name Swap", "Same Name Swap", "Zorb Pad"}));
    // The order is checked along with the texts, so each origin stands beside its own name. The
    // panel below has to give the same three lines as the settings block.
    EXPECT_EQ(settled("web3SiteDetail", details), details);
    m_root->setProperty("panelShown", true);
    EXPECT_EQ(settled("web3PanelSiteDetail", details), details);
}

// A block an older version stored by name alone is shown as such in the sites list.
TEST_F(Web3ScreensTest, ANameOnlyBlockShowsAsAnOlderEntry)
{
    {
        // Entries are separated by semicolons and their fields by commas, with the origin as the
        // third field. "Halvern" has two fields and thus no origin, the older form, while "Zorb
        // Pad" shows the present one and must not be marked.
        ConfigDataManger config;
        config.settings->setValue(Zyr::SettingsKeys::WEB3_SITES, "Halvern,false;Zorb Pad,false,https://zorb.example");
    }
    // The module was built in SetUp, when the list was empty, so it has to read the settings
    // again. The block above has ended its config object by then.
    m_module->siteManager()->load();
    EXPECT_EQ(settled("web3SiteName", {"Halvern", "Zorb Pad"}), QStringList({"Halvern", "Zorb Pad"}));
    EXPECT_EQ(settled("web3SiteOlder", {"older entry: name only"}), QStringList{"older entry: name only"});
    m_root->setProperty("panelShown", true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return texts("web3PanelSiteOlder") == QStringList{"older entry: name only"}; }, 2000))
        << texts("web3PanelSiteOlder").join('|').toStdString();
    if (!qEnvironmentVariableIsEmpty("ZYR_WEB3_SHOTS"))
        m_window->grabWindow().save(qEnvironmentVariable("ZYR_WEB3_SHOTS") + "/sites-older.png");
}

// Who asks is decided by one function and shown alike in every view: the connection
// request, each request of a session (as the dispatcher describes it, and in the popup), the
// sessions list and card, and the Disconnect dialog. A web origin the wallet saw is shown as
// it is; the local API without an origin, or a program's that names one, is a program on
// this computer (and no known site); a local session an earlier version kept without telling
// which shows its address as named, not verified; WalletConnect shows the dApp's claim, marked. Hostile names
// (U+202E, line breaks, runs of spaces) and look-alike hosts come out plain in each view, and
// a claimed "localhost" host of a longer name is never drawn local.
TEST_F(Web3ScreensTest, WhoAsksIsShownAlikeInEveryView)
{
    // Combines a direction override, a line break, a run of ordinary spaces and two ideographic
    // ones. The first two must come out as escapes; each run of blanks shrinks to one space, so "X
    // Y" becomes "X Y".
    const QString hostile = QString("Zorb") + QChar(0x202E) + "Pad\nX   Y" + QChar(0x3000) + QChar(0x3000) + "Z";
    const QString hostileShown = "Zorb[U+202E]Pad[U+000A]X Y Z";
    const QString lookalike = QString::fromUtf8("http://dunm\xd0\xbe\xd0\xber.example");
    const QString claimNote = " (as the dApp claims; not verified)";
    // One row says who connects and how, then what each view must show. `whoShown` is a single
    // field for all views, which is the point of the test: a view with its own wording fails.
    struct Case {
        const char* what;
        bool wc;          // a WalletConnect session, else a local one
        QString name, url;
        QString nameShown, whoShown;
        bool local;       // drawn as a local connection
        bool program = false;  // a program on this computer's Connect, naming `url`
        bool unknown = false;  // a local session an earlier version kept
    } cases[] = {
        {"web origin", false, "Halvern Market", "http://halvern.example", "Halvern Market", "http://halvern.example", false},
        {"web origin on this computer", false, "", "http://localhost:3000", "Local Application", "http://localhost:3000", true},
        {"look-alike origin", false, hostile, lookalike, hostileShown, "http://xn--dunmr-myea.example", false},
        {"local program", false, hostile, "", hostileShown, "A program on this computer (no web page)", true},
        {"WalletConnect claim", true, "Zorb+Pad", "https://zorb.example", "Zorb Pad", "https://zorb.example" + claimNote,
         false},
        {"claimed localhost name", true, "", "https://localhost.evil7.example", "Connected dApp",
         "https://localhost.evil7.example" + claimNote, false},
        {"claimed loopback", true, "", "http://127.0.0.1:3000", "Connected dApp", "http://127.0.0.1:3000" + claimNote, false},
        {"claimed look-alike", true, hostile, lookalike + "/swap", hostileShown, "http://xn--dunmr-myea.example/swap" + claimNote,
         false},
        {"local program naming an origin", false, "Victim Bank", "http://victim7.example", "Victim Bank",
         "A program on this computer (no web page)", true, true},
        {"earlier version's local session", false, "Halvern Market", "http://halvern.example", "Halvern Market",
         "http://halvern.example" + claimNote, false, false, true},
        {"earlier version's local session without an origin", false, "", "", "Local Application",
         "A program on this computer (no web page)", true, false, true},
    };
    QObject* heldPopup = m_root->findChild<QObject*>("popupWeb3Confirm");
    ASSERT_TRUE(heldPopup);
    m_root->setProperty("panelShown", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("web3SessionsPanel") != nullptr; }, zyr_test::scaled_ms(2000)));
    QObject* confirm = m_root->findChild<QObject*>("web3DisconnectConfirm");
    ASSERT_TRUE(confirm);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new id for each case, from t1 on, so that proposals, sessions and held calls of
        // different cases cannot be mixed up.
        const QString id = QStringLiteral("t%1").arg(++n);
        const QString protocol = c.wc ? "walletconnect" : "http";
        // The connection request (desktop and compact) and a request of the session.
        const QVariantMap proposal = c.wc ? QVariantMap{{"id", id}, {"protocol", protocol}, {"peerName", c.name}, {"peerUrl", c.url}}
                                          : QVariantMap{{"id", id}, {"protocol", protocol}, {"peerName", c.name}, {"site", c.url},
                                                        {"peerUrl", "http://claimed.example"},
                                                        {"localProgram", c.program}};
        // No Connect of this version leaves who asked untold.
        for (bool compact : {false, true}) {
            if (c.unknown)
                break;
            const QVariantMap first = call("requestRows", proposal, compact).toList().value(0).toMap();
            EXPECT_EQ(first.value("value").toString(), c.whoShown) << (compact ? "compact" : "desktop");
            // Verified means a web origin the wallet saw for itself. A WalletConnect claim, a
            // missing origin and a program that merely names one do not qualify.
            EXPECT_EQ(first.value("verified").toBool(), !c.wc && !c.url.isEmpty() && !c.program);
        }
        const QVariantList held =
            call("heldRows", QVariantMap{{"sessionProtocol", protocol}, {"sessionUrl", c.url}, {"sessionName", c.name},
                                         {"sessionLocalProgram", c.program}, {"sessionAskerUnknown", c.unknown},
                                         {"method", "vorteline_transfer"}}).toList();
        EXPECT_EQ(held.value(0).toMap().value("value").toString(), c.whoShown);
        const bool seen = !c.wc && !c.url.isEmpty() && !c.program && !c.unknown;
        EXPECT_EQ(held.value(0).toMap().value("verified").toBool(), seen);
        // Cases with an empty name are passed over, because the lists' fallbacks in `nameShown`,
        // such as "Local Application", are not what the request rows write for a missing name.
        if (!c.name.isEmpty())
            EXPECT_EQ(held.value(1).toMap().value("value").toString(), c.nameShown);

        // The sessions list, the session card and the Disconnect dialog.
        Web3::IWeb3Session* session = (c.wc ? m_wc : m_http)->addSession(id, c.name, c.url, c.program, c.unknown);
        // A program must not gain or touch a site entry through the origin it names; otherwise any
        // program on the computer could act under a web site's entry. A negative index means not
        // found, and the loop also looks for the origin under other names.
        if (c.program) {  // no known site, nor an entry bound to the origin it named
            EXPECT_LT(m_module->siteManager()->findSite(c.name), 0);
            for (const Web3::Web3SiteManager::SiteEntry& e : m_module->siteManager()->entries())
                EXPECT_NE(e.origin, c.url) << e.site.toStdString();
        }
        // A list with one element is right because every pass closes its session at the end. Once
        // the name has settled, the address in the same row can be read directly.
        EXPECT_EQ(settled("web3SessionRowName", {c.nameShown}), QStringList{c.nameShown});
        EXPECT_EQ(texts("web3SessionRowUrl"), QStringList{c.whoShown});
        // The separate card is fed by hand with the one active session, as the module describes
        // it. It comes before the panel in the tree, so find("web3SessionCard") below means this
        // card.
        m_root->setProperty("cardData", m_module->activeSessions().value(0));
        EXPECT_EQ(find("web3SessionCard")->property("local").toBool(), c.local);
        QList<QQuickItem*> names, urls;
        allNamed(find("web3SessionCard"), "web3SessionName", names);
        allNamed(find("web3SessionCard"), "web3SessionUrl", urls);
        ASSERT_EQ(names.size(), 1);
        EXPECT_EQ(names.at(0)->property("text").toString(), c.nameShown);
        EXPECT_EQ(urls.at(0)->property("text").toString(), c.whoShown);
        click(below(find("web3SessionsPanel"), "web3SessionDisconnect"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return confirm->property("opened").toBool(); }, zyr_test::scaled_ms(2000)));
        EXPECT_EQ(find("web3DisconnectText")->property("text").toString(), "Disconnect from\n" + c.nameShown + "?\n" + c.whoShown);
        // Cancelled and not confirmed, because the session is still needed for the held call that
        // follows.
        click(find("web3DisconnectCancel"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !confirm->property("visible").toBool(); }, zyr_test::scaled_ms(2000)));
        // A request of the session held for the user: as the dispatcher describes it, and in
        // the popup; it leaves with its session.
        emit (c.wc ? m_wc : m_http)->requestReceived(session, "held-" + id, "vorteline_connect", {});
        // Here the rows are made from the module's own description of the call, whereas the rows
        // above used a map written by hand. Both must name the same asker, which ties the keys of
        // the two together.
        const QVariantMap heldInfo = m_module->getDirectApprovalInfo("held-" + id);
        EXPECT_EQ(call("heldRows", heldInfo).toList().value(0).toMap().value("value"), c.whoShown);
        ASSERT_TRUE(QTest::qWaitFor([&] { return heldPopup->property("opened").toBool(); }, zyr_test::scaled_ms(2000)));
        EXPECT_EQ(below(find("confirmationRow_Requested by:"), "confirmationValue")->property("text").toString(),
                  c.whoShown);
        (c.wc ? m_wc : m_http)->closeSession(id);
        // The next case expects exactly one session and a closed popup, so both the list and the
        // popup have to be empty before the loop goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return texts("web3SessionRowName").isEmpty(); }, zyr_test::scaled_ms(2000)));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !heldPopup->property("visible").toBool(); }, zyr_test::scaled_ms(2000)));
    }
    // An Origin without any mark of a browser is a program's claim: it asks as a local program.
    const QVariantMap named{{"id", "t9"}, {"protocol", "http"}, {"site", "http://victim7.example"}, {"localProgram", true}};
    EXPECT_EQ(call("requestRows", named, false).toList().value(0).toMap().value("value").toString(),
              "A program on this computer (no web page)");
    // The held call without the session behind it: the flag for a local program outweighs the
    // address in both kinds of rows.
    EXPECT_EQ(call("heldRows", QVariantMap{{"sessionProtocol", "http"}, {"sessionUrl", "http://victim7.example"},
                                           {"sessionLocalProgram", true}, {"method", "vorteline_transfer"}})
                  .toList().value(0).toMap().value("value").toString(),
              "A program on this computer (no web page)");
}

// In the compact sheet a 256-character name and address keep to a few lines each, so the
// rows that decide (certificate, methods, lifetime) stay in sight without scrolling.
TEST_F(Web3ScreensTest, CompactSheetKeepsTheDecidingRowsInSight)
{
    // A phone's width, as the compact layout has it.
    m_window->setWidth(360);
    // Five characters 52 times make 260, cut to 256. The address has 21 characters before its 235
    // letters, again 256, so both texts have the greatest length a row shows without being cut.
    const QString longName = QString("Zorb ").repeated(52).left(256);
    const QString longUrl = "https://zorb.example/" + QString("a").repeated(235);
    emit m_wc->proposalReceived({{"id", "long"}, {"protocol", "walletconnect"}, {"peerName", "x"}});
    call("showRequest", QVariantMap{{"id", "long"}, {"protocol", "walletconnect"}, {"peerName", longName}, {"peerUrl", longUrl},
                                    {"pKeyHashCert", "0xC0FFEE"}, {"allowedMethods", QStringList{"vorteline_ping"}},
                                    {"lifetimeDays", 7}},
         true);
    QQuickItem* details = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Waits for the rows as well as for the area, since the area can be visible before its
        // rows have been created.
        details = find("confirmationDetails");
        return details && details->isVisible() && find("confirmationRow_Session lifetime:");
    }, zyr_test::scaled_ms(2000)));
    QTest::qWait(300);
    for (const char* row : {"confirmationRow_Certificate:", "confirmationRow_Methods:", "confirmationRow_Session lifetime:"}) {
        QQuickItem* item = find(row);
        ASSERT_TRUE(item) << row;
        // The row's lower edge in the coordinates of the details area. It must not exceed the
        // area's height, and it must be at least the row's own height, which means that the top
        // edge is not above zero. Half a pixel allows for rounding.
        const QPointF bottom = item->mapToItem(details, QPointF(0, item->height()));
        EXPECT_LE(bottom.y(), details->height() + 0.5) << row;
        EXPECT_GE(bottom.y(), item->height() - 0.5) << row;
    }
    call("withdrawRequest", "long", true);
}

// After three rejections in a row the user is asked once whether to keep the dApp: a site
// can be disconnected and blocked, a program on this computer only disconnected; closing the
// offer keeps the dApp and brings its held requests back; the dApp's texts are plain text.
TEST_F(Web3ScreensTest, RejectionsInARowOfferToDisconnectTheDapp)
{
    QObject* offer = m_root->findChild<QObject*>("popupWeb3RejectionOffer");
    QObject* popup = m_root->findChild<QObject*>("popupWeb3Confirm");
    ASSERT_TRUE(offer && popup);
    // Four held requests; the user presses Reject on three of them in turn.
    const auto rejectThree = [&](Web3::IWeb3Session* s, const QString& prefix) {
        // Four calls are held but only three rejected. The fourth shows whether the offer really
        // keeps further requests off the screen, and whether they return or vanish after the
        // user's choice.
        for (int i = 0; i < 4; ++i)
            emit m_http->requestReceived(s, prefix + QString::number(i), "vorteline_connect", {});
        for (int i = 0; i < 3; ++i) {
            // Four calls wait before the first rejection, so the counts after each are 3, 2 and 1.
            // Waiting for the count keeps the next click from hitting the request that has just
            // been rejected.
            const int left = 4 - i;
            ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, zyr_test::scaled_ms(2000)));
            click(find("confirmationCancel"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_module->pendingDirectApprovalIds().size() == left - 1; },
                                        zyr_test::scaled_ms(2000)));
        }
    };
    const auto buttons = [&] { return offer->property("buttons").toStringList(); };

    // A site: disconnect and block it.
    Web3::IWeb3Session* site = m_http->addSession("rs1", "<b>Halvern</b>", "http://halvern.example");
    // An ASSERT that fails inside the lambda only returns from it; this wrapper turns that into an
    // end of the test, which would otherwise go on without three rejections.
    ASSERT_NO_FATAL_FAILURE(rejectThree(site, "site-"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return offer->property("opened").toBool(); }, zyr_test::scaled_ms(2000)));
    EXPECT_EQ(offer->property("title").toString(), "Keep this dApp connected?");
    EXPECT_EQ(offer->property("text").toString(),
              "You rejected 3 requests in a row from <b>Halvern</b> (http://halvern.example). Its further requests "
              "wait until you answer here.");
    // The dApp's name contains markup and is part of the sentence, so the text has to be drawn as
    // plain characters.
    EXPECT_EQ(offer->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(buttons(), (QStringList{"Disconnect", "Disconnect and block the site", "Keep connected"}));
    // One call is still pending at this point, yet the confirmation popup has to stay closed while
    // the offer is open, so that the user answers one question at a time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, zyr_test::scaled_ms(2000)))
        << "the held request stayed on the screen";
    // Every button lies inside the popup, however wide the three are together.
    auto* content = qobject_cast<QQuickItem*>(offer->property("contentItem").value<QObject*>());
    ASSERT_TRUE(content);
    QTest::qWait(100);  // the layout places the buttons
    for (const QString& label : buttons()) {
        // The button's name is put together from its label. The temporary UTF-8 bytes live until
        // the end of this statement, long enough for find(), but the pointer must not be kept.
        QQuickItem* b = find(("popupButton_" + label).toUtf8().constData());
        ASSERT_TRUE(b) << label.toStdString();
        const QPointF at = b->mapToItem(content, QPointF(0, 0));
        EXPECT_GE(at.x(), -0.5) << label.toStdString();
        EXPECT_LE(at.x() + b->width(), content->width() + 0.5) << label.toStdString() << " " << at.x() << "+"
                                                               << b->width() << " > " << content->width();
    }
    if (!qEnvironmentVariableIsEmpty("ZYR_WEB3_SHOTS"))
        m_window->grabWindow().save(qEnvironmentVariable("ZYR_WEB3_SHOTS") + "/web3-rejection-offer.png");
    click(find("popupButton_Disconnect and block the site"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_http->calls.contains("disconnect rs1"); }, zyr_test::scaled_ms(2000)))
        << m_http->calls.join('|').toStdString();
    // The block is kept under the site's name exactly as the dApp gave it, markup included. The
    // fourth held call is dropped together with the session.
    EXPECT_TRUE(m_module->siteManager()->isSiteBlocked("<b>Halvern</b>"));
    EXPECT_TRUE(m_module->pendingDirectApprovalIds().isEmpty());

    // A program on this computer: no site to block; closing the offer keeps it.
    Web3::IWeb3Session* program = m_http->addSession("rs2", "Ledger tool", "http://localhost:3000", true);
    ASSERT_NO_FATAL_FAILURE(rejectThree(program, "prog-"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return offer->property("opened").toBool(); }, zyr_test::scaled_ms(2000)));
    // The localhost address is only what the program named, so there is no site to block and the
    // offer has no button for it.
    EXPECT_EQ(buttons(), (QStringList{"Disconnect", "Keep connected"}));
    EXPECT_TRUE(offer->property("text").toString().contains("A program on this computer (no web page)"));
    // Closing without pressing a button counts as keeping the dApp, so dismissing the question by
    // accident ends no session.
    QMetaObject::invokeMethod(offer, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, zyr_test::scaled_ms(2000)))
        << "the held request did not come back";
    EXPECT_FALSE(m_http->calls.contains("disconnect rs2"));
    // prog-0 to prog-2 were rejected, so prog-3 must still be waiting for its own answer; the
    // offer neither approved nor rejected it.
    EXPECT_EQ(m_module->pendingDirectApprovalIds(), QStringList{"prog-3"});
}
