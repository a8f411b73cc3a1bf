// The history screens of both layouts offscreen, over the real module and the fake node:
// rows with their status colours and actions, the period passed untranslated, queue
// removal, the explorer link, and the filters put back when the desktop page goes.
// With ZYR_HISTORY_SHOTS set to a folder, each layout is also saved there as a picture.
#include "app/json/json_document.h"
#include "app/ui/transactions/zyr_history_proxy_model.h"
#include "app/ui/transactions/zyr_module_tx_explorer.h"
#include "app/ui/transactions/zyr_tx_history_model.h"
#include "app/ui/wallet/zyr_name_list_models.h"
#include "tests/app/ui/transactions/history_module_fixture.h"
#include "tests/support/zyr_test_time.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QTranslator>

#include <cstring>
#include <utility>

namespace {

// Records the pages the screens open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Shows German for a few texts, so a test can tell what is shown from what is passed on.
class GermanTexts : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char* = nullptr, int = -1) const override
    {
        const QString s = QString::fromUtf8(source);
        if (s == "Today")
            return "Heute";
        if (s == "Yesterday")
            return "Gestern";
        return QString();
    }
};

QQuickItem* s_find(QQuickItem* item, const QString& name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = s_find(child, name))
            return found;
    return nullptr;
}

// Every visible row delegate, top to bottom.
QList<QQuickItem*> s_rows(QQuickItem* root)
{
    QList<QQuickItem*> out;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (!item->isVisible())
            return;
        if (item->objectName() == "historyRow")
            out.append(item);
        else
            for (QQuickItem* child : item->childItems())
                walk(child);
    };
    walk(root);
    std::sort(out.begin(), out.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    return out;
}

QString s_text(QQuickItem* row, const char* name)
{
    QQuickItem* item = s_find(row, name);
    return item ? item->property("text").toString() : QString("<none>");
}

const char kScene[] = R"(
import QtQuick
import QtQuick.Controls
import "qrc:/%1/History"

ApplicationWindow {
    width: %2
    height: 760
    visible: true
    color: "#1f2230"
    palette.window: "#1f2230"
    palette.windowText: "#ffffff"
    palette.text: "#ffffff"
    palette.base: "#2a2e3f"
    palette.alternateBase: "#2a2e3f"
    palette.button: "#3a3f55"
    palette.buttonText: "#ffffff"
    palette.highlight: "#3f5f70"
    palette.placeholderText: "#9aa3c0"
    QtObject {
        id: currTheme
        property color red: "#ff5f5f"
        property color orange: "#ff9f4a"
        property color lightGreen: "#7fe08a"
    }
    ZyrHistoryTab { objectName: "tab"; anchors.fill: parent; anchors.margins: 16 }
}
)";

class HistoryScreens : public HistoryModuleFixture {
protected:
    void SetUp() override
    {
        HistoryModuleFixture::SetUp();
        if (IsSkipped())
            return;
        node.setHistory("addrB", QJsonArray{HistoryTest::nodeTx("0xDEC1", 1750000000 - 7200, "DECLINED"),
                                            HistoryTest::nodeTx("0xACC1", 1750000000 - 9000)});
        queueOp("addrA", "qa0", "0xBEEF01");
        queueOp("addrA", "qa1");
        networks.setStringList({"All", "Dunmoor", "Pravon"});
        QQmlContext* root = host->engine()->rootContext();
        root->setContextProperty("txExplorerModule", module.get());
        root->setContextProperty("netListModel", &networks);
        QDesktopServices::setUrlHandler("https", &recorder, "open");
        setWallets();
        emit host->initDone();
        ASSERT_TRUE(NetworksTest::waitFor([&] { return !module->isUpdating() && module->historyModel()->size() == 19; }));
    }
    void TearDown() override
    {
        m_root.reset();
        QDesktopServices::unsetUrlHandler("https");
        if (m_translator) {
            QCoreApplication::removeTranslator(m_translator.get());
            m_translator.reset();
        }
        HistoryModuleFixture::TearDown();
    }
    QQuickItem* load(const char* layout, int width)
    {
        QQmlComponent component(host->engine());
        component.setData(QString::fromLatin1(kScene).arg(layout).arg(width).toUtf8(), QUrl("qrc:/history_test_scene.qml"));
        m_root.reset(component.create());
        EXPECT_TRUE(m_root) << component.errorString().toStdString();
        auto* window = qobject_cast<QQuickWindow*>(m_root.get());
        if (!window)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window, zyr_test::scaled_ms(5000)));
        return window->contentItem();
    }
    void shot(const char* name)
    {
        const QString folder = qEnvironmentVariable("ZYR_HISTORY_SHOTS");
        if (folder.isEmpty())
            return;
        QTest::qWait(300);
        qobject_cast<QQuickWindow*>(m_root.get())->grabWindow().save(QDir(folder).filePath(name));
    }
    void translate()
    {
        m_translator = std::make_unique<GermanTexts>();
        QCoreApplication::installTranslator(m_translator.get());
        host->engine()->retranslate();
    }

    ZyrStringListModel networks;
    UrlRecorder recorder;
    std::unique_ptr<QObject> m_root;
    std::unique_ptr<QTranslator> m_translator;
};

TEST_F(HistoryScreens, DesktopRowsFiltersActionsAndReset)
{
    translate();
    // What the wallet page leaves on the shared list while it is still there: the page starts
    // with its own filters all the same.
    module->setStatusProcessing(true);
    modelHistory()->setLastActions(true);
    modelHistory()->setFilterString("0xdec1");
    modelHistory()->setCurrentStatus("Declined");
    modelHistory()->setNetworkFilter("Pravon");
    QQuickItem* root = load("horizontal", 1200);
    ASSERT_TRUE(root);
    ASSERT_TRUE(NetworksTest::waitFor([&] { return s_rows(root).size() >= 4; }));
    EXPECT_FALSE(module->proxyModel()->lastActions());  // the page shows the whole history
    EXPECT_EQ(modelHistory()->filterString(), "");
    EXPECT_EQ(modelHistory()->currentStatus(), "All statuses");
    EXPECT_EQ(modelHistory()->getNetworkFiltr(), "All");
    EXPECT_EQ(modelHistory()->rowCount(), module->historyModel()->size());
    shot("history-horizontal.png");

    QList<QQuickItem*> rows = s_rows(root);
    EXPECT_EQ(s_text(rows.at(0), "historyStatus"), "Pending");
    EXPECT_EQ(s_text(rows.at(1), "historyStatus"), "Queued");
    // The page says how many operations still wait in the queue.
    int queued = 0;
    for (int r = 0; r < module->historyModel()->size(); ++r)
        queued += module->historyModel()->at(r).status == "Queued" && module->historyModel()->at(r).failure.isEmpty();
    ASSERT_GT(queued, 0);
    ASSERT_TRUE(NetworksTest::waitFor([&] { return module->queuedCount() == queued; }));
    {
        QQuickItem* count = s_find(root, "historyQueuedCount");
        ASSERT_TRUE(count);
        EXPECT_TRUE(count->isVisible());
        EXPECT_TRUE(count->property("text").toString().contains(QString::number(queued)))
            << count->property("text").toString().toStdString();
    }
    // A queued row offers Remove with its network, address and queue hash.
    ASSERT_TRUE(s_find(rows.at(1), "historyRemoveButton"));
    EXPECT_FALSE(s_find(rows.at(1), "historyExplorerButton"));
    {
        CaughtTransport transport;
        QMetaObject::invokeMethod(s_find(rows.at(1), "historyRemoveButton"), "clicked");
        const QList<CaughtCommand> sent = transport.named("ZyrRemoveTransactionsQueueCommand");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().params.value("network").toString(), "Dunmoor");
        EXPECT_EQ(sent.first().params.value("wallet_address").toString(), "addrA");
        EXPECT_EQ(sent.first().params.value("queueHash").toString(), "qa1");
        EXPECT_EQ(sent.first().params.value("nodeUrl").toString(), ZyrNodeMode::getNodeUrl());
    }

    // The declined send reads "Declined" in red, its explorer button disabled.
    modelHistory()->setFilterString("0xdec1");
    ASSERT_TRUE(NetworksTest::waitFor([&] { return s_rows(root).size() == 1; }));
    QQuickItem* declined = s_rows(root).first();
    EXPECT_EQ(s_text(declined, "historyStatus"), "Declined");
    EXPECT_EQ(s_find(declined, "historyStatus")->property("color").value<QColor>(), QColor("#ff5f5f"));
    EXPECT_FALSE(s_find(declined, "historyExplorerButton")->isEnabled());

    // An accepted one opens its explorer page.
    modelHistory()->setFilterString("0xacc1");
    ASSERT_TRUE(NetworksTest::waitFor(
        [&] { return s_rows(root).size() == 1 && s_text(s_rows(root).first(), "historyStatus") == "Sent"; }));
    QQuickItem* accepted = s_rows(root).first();
    EXPECT_EQ(s_text(accepted, "historyStatus"), "Sent");
    EXPECT_EQ(s_find(accepted, "historyStatus")->property("color").value<QColor>(), QColor("#ff9f4a"));
    QMetaObject::invokeMethod(s_find(accepted, "historyExplorerButton"), "clicked");
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first().toString(),
              QString(ZyrModuleTxExplorer::kDefaultExplorerUrl) + "/datum-details/0xACC1?net=Pravon");
    modelHistory()->setFilterString();

    // "Today" is shown translated and reaches the proxy as it is.
    QQuickItem* today = s_find(root, "historyPeriod_Today");
    ASSERT_TRUE(today);
    EXPECT_EQ(today->property("text").toString(), "Heute");
    QMetaObject::invokeMethod(today, "clicked");
    EXPECT_EQ(modelHistory()->currentPeriod(), "Today");
    QMetaObject::invokeMethod(s_find(root, "historyStatus_Declined"), "clicked");
    EXPECT_EQ(modelHistory()->currentStatus(), "Declined");
    modelHistory()->setNetworkFilter("Pravon");
    modelHistory()->setFilterString("0xdec1");

    shot("history-horizontal-filters.png");
    // Leaving the page puts the shared filters back.
    m_root.reset();
    EXPECT_EQ(modelHistory()->filterString(), "");
    EXPECT_EQ(modelHistory()->getNetworkFiltr(), "All");
    EXPECT_EQ(modelHistory()->currentPeriod(), "All time");
    EXPECT_EQ(modelHistory()->currentStatus(), "All statuses");
}

// The Status and Period radios are two groups: picking a period keeps the status shown,
// picking a status keeps the period, and each group shows the filter applied.
// "Go to the oldest" in both layouts: a click loads every older page and the list ends at its
// last row; once the history is whole, the button only goes to the end.
// A search that matches nothing says so, in both layouts; it never says the history is empty.
TEST_F(HistoryScreens, ASearchThatMatchesNothingSaysSo)
{
    for (const char* layout : {"horizontal", "vertical"}) {
        SCOPED_TRACE(layout);
        QQuickItem* root = load(layout, QLatin1String(layout) == QLatin1String("vertical") ? 420 : 1200);
        ASSERT_TRUE(root);
        ASSERT_TRUE(NetworksTest::waitFor([&] { return s_rows(root).size() >= 3; }));
        modelHistory()->setFilterString("0xnothinglikethis");
        ASSERT_TRUE(NetworksTest::waitFor([&] {
            QQuickItem* empty = s_find(root, "historyEmpty");
            return s_rows(root).isEmpty() && empty && empty->isVisible();
        }));
        EXPECT_EQ(s_find(root, "historyEmpty")->property("text").toString(), "No transactions match the filter");
        modelHistory()->setFilterString();
    }
}

TEST_F(HistoryScreens, GoToTheOldestLoadsTheRestAndGoesToTheEnd)
{
    for (const auto& [layout, width] : {std::pair<const char*, int>{"horizontal", 1100}, {"vertical", 420}}) {
        module->setStatusProcessing(true);
        QQuickItem* root = load(layout, width);
        ASSERT_TRUE(root) << layout;
        auto* window = qobject_cast<QQuickWindow*>(m_root.get());
        QQuickItem* button = nullptr;
        ASSERT_TRUE(NetworksTest::waitFor([&] { return (button = s_find(root, "historyToOldest")) != nullptr; })) << layout;
        EXPECT_EQ(button->property("text").toString(), "Go to the oldest");
        const QString listName = QString::fromLatin1(std::strcmp(layout, "vertical") ? "historyList" : "historyListVertical");
        QObject* list = nullptr;
        // The list holds the rows before the click (the compact page sets its filters first).
        ASSERT_TRUE(NetworksTest::waitFor([&] {
            list = s_find(root, listName);
            return list && list->property("count").toInt() > 0 &&
                   list->property("count").toInt() == modelHistory()->rowCount();
        })) << layout;
        // The button shows once the list has rows; its place in the column is set at the next
        // polish, and a click at the place before that falls beside it.
        ASSERT_TRUE(NetworksTest::waitFor([&] { return button->isVisible() && button->height() > 0; })) << layout;
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window, zyr_test::scaled_ms(5000))) << layout;
        const bool more = module->hasMoreData();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        ASSERT_TRUE(NetworksTest::waitFor([&] { return !module->goingToOldest() && !module->hasMoreData(); }))
            << layout << " more at first: " << more;
        EXPECT_TRUE(NetworksTest::waitFor([&] { return list->property("atYEnd").toBool(); }))
            << layout << " y " << list->property("contentY").toDouble() << " h " << list->property("contentHeight").toDouble()
            << " view " << list->property("height").toDouble() << " count " << list->property("count").toInt()
            << " button " << button->isVisible() << " " << button->mapToScene(QPointF(0, 0)).y();
        // At the end, the last row's buttons are clear of "Go to the oldest" (it covered them).
        QTest::qWait(100);
        const QList<QQuickItem*> shown = s_rows(root);
        ASSERT_FALSE(shown.isEmpty()) << layout;
        const QRectF over = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        for (const char* name : {"historyExplorerButton", "historyRemoveButton"})
            if (QQuickItem* b = s_find(shown.last(), name))
                EXPECT_FALSE(b->mapRectToScene(QRectF(0, 0, b->width(), b->height())).intersects(over)) << layout << " " << name;
        m_root.reset();
    }
}

TEST_F(HistoryScreens, DesktopStatusAndPeriodAreTwoGroups)
{
    QQuickItem* root = load("horizontal", 1100);
    ASSERT_TRUE(root);
    auto* window = qobject_cast<QQuickWindow*>(m_root.get());
    auto click = [&](const char* name) {
        QQuickItem* item = s_find(root, name);
        ASSERT_TRUE(item) << name;
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    };
    auto checked = [&](const char* name) {
        QQuickItem* item = s_find(root, name);
        return item && item->property("checked").toBool();
    };
    ASSERT_TRUE(checked("historyStatus_All statuses") && checked("historyPeriod_All time"));
    click("historyPeriod_Today");
    EXPECT_TRUE(checked("historyPeriod_Today"));
    EXPECT_FALSE(checked("historyPeriod_All time"));
    EXPECT_TRUE(checked("historyStatus_All statuses"));
    click("historyStatus_Declined");
    EXPECT_TRUE(checked("historyStatus_Declined"));
    EXPECT_FALSE(checked("historyStatus_All statuses"));
    EXPECT_TRUE(checked("historyPeriod_Today"));  // the period still applied is still shown
    EXPECT_EQ(modelHistory()->currentPeriod(), "Today");
    EXPECT_EQ(modelHistory()->currentStatus(), "Declined");
    // A second click on the chosen radio keeps it chosen.
    click("historyStatus_Declined");
    EXPECT_TRUE(checked("historyStatus_Declined"));
    click("historyPeriod_All time");
    EXPECT_TRUE(checked("historyPeriod_All time"));
    EXPECT_FALSE(checked("historyPeriod_Today"));
    EXPECT_TRUE(checked("historyStatus_Declined"));
    int onePerGroup = 0;
    for (const char* tag : {"All statuses", "Pending", "Sent", "Received", "Declined"})
        onePerGroup += checked((std::string("historyStatus_") + tag).c_str()) ? 1 : 0;
    EXPECT_EQ(onePerGroup, 1);
    shot("history-horizontal-two-groups.png");
}

TEST_F(HistoryScreens, CompactRowsStatusTagsAndDetails)
{
    // A status and a search left from an earlier visit: the page shows every row, as its
    // selectors say.
    modelHistory()->setCurrentStatus("Declined");
    modelHistory()->setFilterString("0xdec1");
    QQuickItem* root = load("vertical", 420);
    ASSERT_TRUE(root);
    ASSERT_TRUE(NetworksTest::waitFor([&] { return s_rows(root).size() >= 3; }));
    EXPECT_EQ(modelHistory()->rowCount(), module->historyModel()->size());
    shot("history-vertical.png");
    QList<QQuickItem*> rows = s_rows(root);
    EXPECT_EQ(s_text(rows.at(0), "historyStatus"), "Pending");
    EXPECT_EQ(s_text(rows.at(0), "historyTime").left(11), "Timestamp: ");
    ASSERT_TRUE(s_find(rows.at(1), "historyRemoveButton"));

    // "Error or declined" is shown, "Declined" passed.
    QQuickItem* error = s_find(root, "historyStatus_Declined");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->property("text").toString(), "Error or declined");
    QMetaObject::invokeMethod(error, "clicked");
    EXPECT_EQ(modelHistory()->currentStatus(), "Declined");
    ASSERT_TRUE(NetworksTest::waitFor([&] { return s_rows(root).size() == 1; }));
    QQuickItem* declined = s_rows(root).first();
    EXPECT_EQ(s_find(declined, "historyStatus")->property("color").value<QColor>(), QColor("#ff5f5f"));
    EXPECT_FALSE(s_find(declined, "historyExplorerButton")->isEnabled());
    shot("history-vertical-error.png");
    QMetaObject::invokeMethod(s_find(root, "historyStatus_All statuses"), "clicked");
}

// The details of the chosen transaction are rows made anew for each transaction chosen. A
// change of the details' size (the window's, which they follow) that came after the last
// transaction's rows were gone and before the details' next layout pass had Qt Quick's layout
// still place the rows already destroyed: the window crashed. In both layouts, each listed
// transaction chosen twice over, the window resized after each choice.
TEST_F(HistoryScreens, DetailsSurviveAResizeAfterAnotherTransaction)
{
    for (const char* layout : {"horizontal", "vertical"}) {
        SCOPED_TRACE(layout);
        const bool desktop = QLatin1String(layout) == QLatin1String("horizontal");
        QQuickItem* root = load(layout, desktop ? 1200 : 420);
        ASSERT_TRUE(root);
        ASSERT_TRUE(NetworksTest::waitFor([&] { return s_rows(root).size() >= 3; }));
        auto* window = qobject_cast<QQuickWindow*>(m_root.get());
        QObject* details = m_root->findChild<QObject*>(desktop ? "historyDetailsPanel" : "historyTxInfo");
        ASSERT_TRUE(details);
        QObject* logic = details->property("logic").value<QObject*>();
        ASSERT_TRUE(logic);
        const QSize size = window->size();
        // The list's rows come and go as the window's size changes: what each one shows is read first.
        QVariantList rows;
        for (QQuickItem* row : s_rows(root))
            rows << row->property("row").value<QJSValue>().toVariant();
        for (int round = 0; round < 2 * int(rows.size()); ++round) {
            SCOPED_TRACE(round);
            const int index = round % rows.size();
            QMetaObject::invokeMethod(logic, "select", Q_ARG(QVariant, index), Q_ARG(QVariant, rows.at(index)));
            if (!desktop && round == 0)
                QMetaObject::invokeMethod(details, "open");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            window->resize(round % 2 ? size : size - QSize(desktop ? 0 : 30, 40));
            ASSERT_TRUE(QQuickTest::qWaitForPolish(window, zyr_test::scaled_ms(5000)));
            // The details are the chosen transaction's (a sheet stands in the window's overlay).
            QQuickItem* hash = s_find(window->contentItem(), "historyDetail_hash");
            ASSERT_TRUE(hash);
            EXPECT_EQ(hash->property("value").toString(),
                      rows.at(index).toMap().value("tx_hash").toString());
        }
        m_root.reset();
    }
}

// Last actions with many failed entries, in both layouts: "Dismiss all failed" shows once
// more than one is listed and takes them all off.
TEST_F(HistoryScreens, LastActionsDismissAllFailedInBothLayouts)
{
    for (int i = 2; i < 6; ++i)
        queueOp("addrA", "qa" + std::to_string(i));
    const ZyrJsonValue refused =
        ZyrJsonDocument::fromJson(std::string(R"({"error":{"message":"Not enough funds for the fee"}})")).root();
    for (const auto& [layout, component, width] :
         {std::tuple{"horizontal", "ZyrLastActionsScreen", 420}, std::tuple{"vertical", "ZyrLastActionsList", 400}}) {
        SCOPED_TRACE(layout);
        if (queue->operations("addrA").size() < 2)
            for (int i = 0; i < 4; ++i)
                queueOp("addrA", std::string("qv") + std::to_string(i));
        QQmlComponent scene(host->engine());
        scene.setData(QStringLiteral(R"(
import QtQuick
import QtQuick.Controls
import "qrc:/%1/History"
ApplicationWindow {
    width: %3; height: 700; visible: true; color: "#1f2230"
    palette.window: "#1f2230"; palette.windowText: "#ffffff"; palette.button: "#3a3f55"; palette.buttonText: "#ffffff"
    QtObject { id: walletModule; property int currentWalletIndex: -1 }
    ListModel { id: walletModelList }
    QtObject { id: currTheme; property color red: "#ff5f5f"; property color orange: "#ff9f4a"; property color lightGreen: "#7fe08a" }
    Flickable { anchors.fill: parent; anchors.margins: 16; contentHeight: 2000
        %2 { objectName: "screen"; width: parent.width; height: 660 } }
}
)").arg(layout, component).arg(width).toUtf8(), QUrl("qrc:/last_actions_test_scene.qml"));
        m_root.reset(scene.create());
        ASSERT_TRUE(m_root) << scene.errorString().toStdString();
        auto* window = qobject_cast<QQuickWindow*>(m_root.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, zyr_test::scaled_ms(5000)));
        // Every queued operation fails at its fee, the head each time.
        while (!queue->operations("addrA").isEmpty())
            queue->createTransactionRespond(refused, queue->operations("addrA").first());
        QQuickItem* root = window->contentItem();
        ASSERT_TRUE(NetworksTest::waitFor([&] {
            QQuickItem* b = s_find(root, "lastActionsDismissAllFailed");
            return b && b->isVisible();
        })) << module->failedCount();
        shot((std::string("last-actions-failed-") + layout + ".png").c_str());
        QMetaObject::invokeMethod(s_find(root, "lastActionsDismissAllFailed"), "clicked");
        ASSERT_TRUE(NetworksTest::waitFor([&] { return module->failedCount() == 0; }));
        QQuickItem* dismissAll = s_find(root, "lastActionsDismissAllFailed");  // none when hidden
        EXPECT_TRUE(!dismissAll || !dismissAll->isVisible());
        shot((std::string("last-actions-dismissed-") + layout + ".png").c_str());
        m_root.reset();
    }
}

// A transfer that failed before the node took it has no hash ("UNKNOWN"): in both layouts its
// row shows no Explorer (the compact one offered an enabled one that opened no page), only the
// Dismiss every failed row offers.
TEST_F(HistoryScreens, AFailedTransferWithoutAHashHasNoExplorerPage)
{
    const ZyrJsonValue refused =
        ZyrJsonDocument::fromJson(std::string(R"({"error":{"message":"Not enough funds for the fee"}})")).root();
    while (!queue->operations("addrA").isEmpty())
        queue->createTransactionRespond(refused, queue->operations("addrA").first());
    for (const auto& [layout, width] : {std::pair{"vertical", 420}, std::pair{"horizontal", 1100}}) {
        SCOPED_TRACE(layout);
        QQuickItem* root = load(layout, width);
        ASSERT_TRUE(root);
        QQuickItem* failed = nullptr;
        ASSERT_TRUE(NetworksTest::waitFor([&] {
            for (QQuickItem* row : s_rows(root))
                if (const QVariantMap r = row->property("row").toMap();
                    r.value("tx_hash").toString() == "UNKNOWN" && r.value("status").toString() == "Error")
                    failed = row;
            return failed != nullptr;
        }));
        EXPECT_FALSE(s_find(failed, "historyExplorerButton"))
            << QJsonDocument(QJsonObject::fromVariantMap(failed->property("row").toMap())).toJson().toStdString();
        QQuickItem* dismiss = s_find(failed, "historyDismissButton");
        ASSERT_TRUE(dismiss);
        EXPECT_TRUE(dismiss->isEnabled());
        EXPECT_TRUE(recorder.opened.isEmpty());
        m_root.reset();
    }
}

}  // namespace

#include "history_screens_test.moc"
