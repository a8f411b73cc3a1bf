// The confirmation components offscreen: sensitive rows and keys are never shown, the
// details/technical views, and exactly one answer per shown confirmation, from the bottom
// sheet of the compact layout and from the desktop popup (a tap outside is a rejection).
#include <gtest/gtest.h>

#include "tests/support/zyr_test_paths.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <QSet>
#include <QXmlStreamReader>

#include <cmath>
#include <map>
#include <memory>
#include "tests/support/zyr_test_time.h"

namespace {

// Stands in for the modules controller: counts the answers QML sends.
class AnswerRecorder : public QObject {
    Q_OBJECT
public:
    QList<bool> answers;
    Q_INVOKABLE void userOperationApproved(bool approved) { answers << approved; }
};

const char kScene[] = R"(
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"
import "qrc:/horizontal"

ApplicationWindow {
    width: 400
    height: 800
    visible: true
    property int confirms: 0
    property int cancels: 0

    ZyrBottomPopup { id: bottom; objectName: "bottomPopup" }
    ZyrUserConfirmationBottomSheet { id: sheet; visible: false; bottomPopup: bottom }
    Web3ConfirmPopup { id: desktop }

    function showSheet(data) {
        sheet.setData(data, function () { confirms++ }, function () { cancels++ })
        bottom.show(sheet)
    }
    function showDesktop(data) { desktop.openWithData(data) }
}
)";

class ConfirmationSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->rootContext()->setContextProperty("modulesController", &m_recorder);
        QQmlComponent component(m_engine.get());
        component.setData(kScene, QUrl("qrc:/confirmation_test_scene.qml"));
        m_root.reset(component.create());
        ASSERT_TRUE(m_root) << component.errorString().toStdString();
        m_window = qobject_cast<QQuickWindow*>(m_root.get());
        ASSERT_TRUE(m_window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window, zyr_test::scaled_ms(5000)));
    }
    void TearDown() override
    {
        m_root.reset();
        m_engine.reset();
    }

    // A visible item of the window (popups' contents included) by its object name.
    QObject* find(const QString& name) const { return s_find(m_window->contentItem(), name); }
    static QObject* s_find(QQuickItem* item, const QString& name)
    {
        if (!item || !item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QObject* found = s_find(child, name))
                return found;
        return nullptr;
    }
    static bool waitFor(const std::function<bool()>& done, int ms = 3000)
    {
        QDeadlineTimer deadline(zyr_test::scaled_ms(ms));
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(10);
        }
        return true;
    }
    void call(const char* function, const QVariantMap& data)
    {
        QMetaObject::invokeMethod(m_root.get(), function, Q_ARG(QVariant, QVariant(data)));
    }
    int property(const char* name) const { return m_root->property(name).toInt(); }
    void tapOutside() { QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }
    static QVariantMap row(const QString& name, const QString& info, bool copy = false)
    {
        return {{"name", name}, {"info", info}, {"copyButton", copy}};
    }

    AnswerRecorder m_recorder;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_root;
    QQuickWindow* m_window = nullptr;
};

}  // namespace

namespace {

QRectF s_rect(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

bool s_inside(const QRectF& inner, const QRectF& outer)
{
    return inner.top() >= outer.top() - 0.5 && inner.bottom() <= outer.bottom() + 0.5 && inner.left() >= outer.left() - 0.5
           && inner.right() <= outer.right() + 0.5;
}

// The shown items below `item` whose object name starts with `prefix`.
void s_collect(QQuickItem* item, const QString& prefix, QList<QQuickItem*>& out)
{
    if (!item || !item->isVisible())
        return;
    if (item->objectName().startsWith(prefix))
        out << item;
    for (QQuickItem* child : item->childItems())
        s_collect(child, prefix, out);
}

// The vertical scroll bar of a view (or of a view inside it).
QObject* s_verticalBar(QQuickItem* view)
{
    for (QQuickItem* child : view->childItems())
        if (child->inherits("QQuickScrollBar") && child->property("orientation").toInt() == Qt::Vertical)
            return child;
    for (QQuickItem* child : view->childItems())
        if (QObject* inner = s_verticalBar(child))
            return inner;
    return nullptr;
}

}  // namespace

TEST_F(ConfirmationSheetTest, SensitiveRowsAndKeysAreNeverShown)
{
    const QVariantMap data{
        {"head", "Send"},
        {"body", QVariantList{row("Password:", "hunter2"), row("Wallet name:", "w1"), row("Private Key:", "k"),
                              row("Amount:", "1.5", true)}},
        {"rawParams", QVariantMap{{"nested", QVariantMap{{"my_passphrase", "p"}, {"ok", 1}}},
                                  {"list", QVariantList{QVariantMap{{"Seed", "s"}, {"keep", "k"}}}},
                                  {"private-key", "z"},
                                  {"privatekey", "z"},
                                  {"wallet", "w1"}}}};
    call("showSheet", data);
    ASSERT_TRUE(waitFor([&] { return find("confirmationRow_Wallet name:") != nullptr; }));
    EXPECT_EQ(find("confirmationTitle")->property("text").toString(), "Send");
    EXPECT_TRUE(find("confirmationRow_Amount:"));
    EXPECT_FALSE(find("confirmationRow_Password:"));
    EXPECT_FALSE(find("confirmationRow_Private Key:"));

    QObject* toggle = find("confirmationModeToggle");
    ASSERT_TRUE(toggle);
    QMetaObject::invokeMethod(toggle, "clicked");
    ASSERT_TRUE(waitFor([&] { return find("confirmationJson") != nullptr; }));
    const QString json = find("confirmationJson")->property("text").toString();
    EXPECT_TRUE(json.contains("\"ok\": 1")) << json.toStdString();
    EXPECT_TRUE(json.contains("\"keep\": \"k\""));
    EXPECT_TRUE(json.contains("\"wallet\": \"w1\""));
    for (const char* hidden : {"passphrase", "Seed", "private-key", "privatekey", "hunter2"})
        EXPECT_FALSE(json.contains(hidden)) << hidden;
    EXPECT_FALSE(find("confirmationDetails"));
}

TEST_F(ConfirmationSheetTest, WithoutRawParamsThereIsNoToggleAndAnEmptyBodySaysSo)
{
    call("showSheet", QVariantMap{{"head", "Plain"}, {"body", QVariantList{}}});
    ASSERT_TRUE(waitFor([&] { return find("confirmationNoDetails") != nullptr; }));
    EXPECT_FALSE(find("confirmationModeToggle"));
    EXPECT_FALSE(find("confirmationTechnical"));
    EXPECT_EQ(find("confirmationNoDetails")->property("text").toString(), "No details available");
}

TEST_F(ConfirmationSheetTest, TheSheetAnswersOncePerConfirmation)
{
    const QVariantMap data{{"head", "Send"}, {"body", QVariantList{row("Wallet name:", "w1")}}};
    QObject* bottom = m_root->findChild<QObject*>("bottomPopup");
    ASSERT_TRUE(bottom);

    // A tap outside: one cancel.
    call("showSheet", data);
    ASSERT_TRUE(waitFor([&] { return bottom->property("opened").toBool(); }));
    tapOutside();
    ASSERT_TRUE(waitFor([&] { return !bottom->property("visible").toBool(); }));
    QTest::qWait(50);
    EXPECT_EQ(property("cancels"), 1);
    EXPECT_EQ(property("confirms"), 0);

    // Confirm: one confirm, and closing the popup afterwards adds no cancel.
    call("showSheet", data);
    ASSERT_TRUE(waitFor([&] { return bottom->property("opened").toBool(); }));
    QObject* confirm = find("confirmationConfirm");
    ASSERT_TRUE(confirm);
    QMetaObject::invokeMethod(confirm, "clicked");
    QMetaObject::invokeMethod(confirm, "clicked");  // a double press answers once
    ASSERT_TRUE(waitFor([&] { return !bottom->property("visible").toBool(); }));
    QTest::qWait(50);
    EXPECT_EQ(property("confirms"), 1);
    EXPECT_EQ(property("cancels"), 1);

    // New data while the earlier confirmation is unanswered: the earlier one is cancelled.
    call("showSheet", data);
    call("showSheet", data);
    EXPECT_EQ(property("cancels"), 2);
    QMetaObject::invokeMethod(find("bottomScreenClose"), "clicked");
    ASSERT_TRUE(waitFor([&] { return !bottom->property("visible").toBool(); }));
    QTest::qWait(50);
    EXPECT_EQ(property("cancels"), 3);
    EXPECT_EQ(property("confirms"), 1);
}

TEST_F(ConfirmationSheetTest, TheDesktopPopupShowsTheMarkupAndAnswersOnce)
{
    const QVariantMap data{
        {"head", "Create"},
        {"body", QVariantList{row("Wallet name:", "w1"), row("Memo:", ""), row("Send to:", "addr", true),
                              QVariantMap{{"name", "Fee:"}, {"info", 0}},
                              QVariantMap{{"name", "Note:"}, {"info", QVariant::fromValue(nullptr)}}}},
        {"rawParams", QVariantMap{{"operationContext", QVariantMap{{"commandName", "ZyrTxCreate"}}}}},
        {"operationType", "write"},
        {"commandName", "ZyrTxCreate"}};
    QObject* popup = m_root->findChild<QObject*>("popupWeb3Confirm");
    ASSERT_TRUE(popup);

    call("showDesktop", data);
    ASSERT_TRUE(waitFor([&] { return popup->property("opened").toBool(); }));
    EXPECT_EQ(find("confirmationTitle")->property("text").toString(), "Create");
    EXPECT_TRUE(find("confirmationRow_Send to:"));
    EXPECT_FALSE(find("confirmationRow_Memo:"));  // no value, no row
    ASSERT_TRUE(find("confirmationRow_Fee:"));     // a 0 is a value
    EXPECT_EQ(find("confirmationRow_Fee:")->property("rowInfo").toString(), "0");
    EXPECT_FALSE(find("confirmationRow_Note:"));  // null is none
    EXPECT_TRUE(find("confirmationModeToggle"));
    tapOutside();
    ASSERT_TRUE(waitFor([&] { return !popup->property("visible").toBool(); }));
    QTest::qWait(50);
    EXPECT_EQ(m_recorder.answers, QList<bool>{false});

    call("showDesktop", data);
    ASSERT_TRUE(waitFor([&] { return popup->property("opened").toBool(); }));
    QMetaObject::invokeMethod(find("confirmationConfirm"), "clicked");
    ASSERT_TRUE(waitFor([&] { return !popup->property("visible").toBool(); }));
    QTest::qWait(50);
    EXPECT_EQ(m_recorder.answers, (QList<bool>{false, true}));
}

namespace {

// The approvals' row labels ("Wallet name:", "Fee:", a batch's "Total amount") of every
// formatter, in English and as each catalogue translates them: language code, English label,
// label shown.
std::map<QString, std::map<QString, QString>> s_approvalLabels()
{
    std::map<QString, std::map<QString, QString>> labels;
    for (const char* code : {"cs", "nl", "pt", "ru", "zh"}) {
        QFile file(QString::fromStdString(zyr_test::source_dir()) + QStringLiteral("/resources/translations/Translation_%1.ts").arg(QLatin1String(code)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << code;
        QXmlStreamReader xml(&file);
        QString context, source;
        while (!xml.atEnd()) {
            if (!xml.readNextStartElement())
                continue;
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("source"))
                source = xml.readElementText();
            else if (xml.name() == QLatin1String("translation") && context.endsWith(QLatin1String("Formatter"))
                     && (source.endsWith(QLatin1Char(':')) || source == QLatin1String("Total amount"))
                     && !source.contains(QLatin1Char('\n'))) {
                labels["en"][source] = source;
                labels[QString::fromLatin1(code)][source] = xml.readElementText();
            }
        }
    }
    return labels;
}

}  // namespace

// Every approval label keeps to one line in all six languages, in the compact sheet and in the
// desktop popup ("Имя / кошелька:" broke over two lines in a fixed column).
TEST_F(ConfirmationSheetTest, ApprovalLabelsKeepToOneLineInEveryLanguage)
{
    QObject* popup = m_root->findChild<QObject*>("popupWeb3Confirm");
    QObject* bottom = m_root->findChild<QObject*>("bottomPopup");
    ASSERT_TRUE(popup && bottom);
    const auto labels = s_approvalLabels();
    ASSERT_EQ(labels.size(), 6u);
    for (const auto& [code, byEnglish] : labels) {
        ASSERT_GT(byEnglish.size(), 10u) << code.toStdString();
        ASSERT_TRUE(byEnglish.count("Wallet name:")) << code.toStdString();
        QStringList all;
        for (const auto& [english, shownLabel] : byEnglish)
            all << shownLabel;
        all.removeDuplicates();
        // The labels of a transfer's approval and, to be sure of the longest, every label of the
        // language at once.
        const QStringList transfer = {byEnglish.at("Wallet name:"), byEnglish.at("Wallet addr.:"), byEnglish.at("Network:"),
                                      byEnglish.at("Send to:"), byEnglish.at("Amount:"), byEnglish.at("Validator fee:")};
        for (const QStringList& shown : {transfer, all}) {
            QVariantList body;
            for (const QString& name : shown)
                body << row(name, QStringLiteral("Dunmoor wallet 12"));
            const QVariantMap data{{"head", "Send"}, {"body", body}};
            for (const char* where : {"showSheet", "showDesktop"}) {
                call(where, data);
                QObject* opened = QByteArray(where) == "showSheet" ? bottom : popup;
                ASSERT_TRUE(waitFor([&] { return opened->property("opened").toBool(); })) << where;
                ASSERT_TRUE(waitFor([&] { return find("confirmationRow_" + shown.last()) != nullptr; })) << where;
                // The rows' layouts place their labels in the polish passes that follow: the
                // line counts are read once none is left to run.
                ASSERT_TRUE(QQuickTest::qWaitForPolish(m_window, zyr_test::scaled_ms(5000))) << where;
                for (const QString& name : shown) {
                    auto* rowItem = qobject_cast<QQuickItem*>(find("confirmationRow_" + name));
                    ASSERT_TRUE(rowItem) << name.toStdString();
                    QQuickItem* label = nullptr;
                    for (QQuickItem* child : rowItem->childItems())
                        if (child->objectName() == QLatin1String("confirmationLabel"))
                            label = child;
                    ASSERT_TRUE(label);
                    ASSERT_TRUE(waitFor([&] { return label->width() > 0; }));
                    EXPECT_EQ(label->property("lineCount").toInt(), 1)
                        << code.toStdString() << " " << where << " " << name.toStdString();
                }
                if (QByteArray(where) == "showSheet")
                    QMetaObject::invokeMethod(find("bottomScreenClose"), "clicked");
                else
                    tapOutside();
                ASSERT_TRUE(waitFor([&] { return !opened->property("visible").toBool(); })) << where;
            }
        }
    }
}

// What a transfer costs (its fee rows, marked "cost") stands whole between the rows and the
// buttons, in every language and in both the compact sheet and the desktop popup, however
// many rows come before it (they scroll; the fees do not).
TEST_F(ConfirmationSheetTest, TheCostOfATransferStaysInSightAboveConfirmInEveryLanguage)
{
    QObject* popup = m_root->findChild<QObject*>("popupWeb3Confirm");
    QObject* bottom = m_root->findChild<QObject*>("bottomPopup");
    ASSERT_TRUE(popup && bottom);
    const auto labels = s_approvalLabels();
    ASSERT_EQ(labels.size(), 6u);
    const auto rect = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    for (const auto& [code, byEnglish] : labels) {
        SCOPED_TRACE(code.toStdString());
        QVariantList body{row(byEnglish.at("Wallet name:"), "Dunmoor wallet 12"),
                          row(byEnglish.at("Wallet addr.:"), QString(104, 'R'), true),
                          row(byEnglish.at("Network:"), "Dunmoor")};
        for (int i = 1; i <= 6; ++i) {
            body << row(byEnglish.at("Send to:"), QString(104, QChar('a' + i)), true);
            body << row(byEnglish.at("Amount:"), "1.5");
        }
        QVariantMap validator = row(byEnglish.at("Validator fee:"), "0.05");
        validator.insert("additionalInfo", "ZORB");
        validator.insert("cost", true);
        QVariantMap network = row(byEnglish.at("Network fee:"), "0.2");
        network.insert("additionalInfo", "ZORB");
        network.insert("cost", true);
        body << validator << network;
        const QVariantMap data{{"head", "Send"}, {"body", body}};
        for (const char* where : {"showSheet", "showDesktop"}) {
            call(where, data);
            QObject* opened = QByteArray(where) == "showSheet" ? bottom : popup;
            ASSERT_TRUE(waitFor([&] { return opened->property("opened").toBool(); })) << where;
            ASSERT_TRUE(waitFor([&] { return find("confirmationCost") != nullptr && find("confirmationConfirm") != nullptr; }))
                << where;
            QTest::qWait(50);  // the layouts settle over the next polish
            auto* cost = qobject_cast<QQuickItem*>(find("confirmationCost"));
            auto* confirm = qobject_cast<QQuickItem*>(find("confirmationConfirm"));
            const QRectF costAt = rect(cost), confirmAt = rect(confirm);
            EXPECT_GT(costAt.height(), 0) << where;
            EXPECT_GE(costAt.top(), 0) << where;
            EXPECT_LE(costAt.bottom(), confirmAt.top()) << where;
            EXPECT_LE(confirmAt.bottom(), m_window->height()) << where;
            // Both fees, with their amounts, none cut by the box.
            for (const QString& name : {byEnglish.at("Validator fee:"), byEnglish.at("Network fee:")}) {
                auto* costRow = qobject_cast<QQuickItem*>(find("confirmationCostRow_" + name));
                ASSERT_TRUE(costRow) << where << " " << name.toStdString();
                const QRectF at = rect(costRow);
                EXPECT_GE(at.top(), costAt.top()) << where << " " << name.toStdString();
                EXPECT_LE(at.bottom(), costAt.bottom() + 0.5) << where << " " << name.toStdString();
                EXPECT_LE(at.right(), costAt.right() + 0.5) << where << " " << name.toStdString();
            }
            EXPECT_EQ(find("confirmationRow_" + byEnglish.at("Validator fee:")), nullptr) << "a fee is shown once";
            if (QByteArray(where) == "showSheet")
                QMetaObject::invokeMethod(find("bottomScreenClose"), "clicked");
            else
                tapOutside();
            ASSERT_TRUE(waitFor([&] { return !opened->property("visible").toBool(); })) << where;
        }
    }
}

// The desktop approval is as tall as its rows: nothing scrolls and no empty band stands between
// the rows and what it costs above the buttons (the card kept a fixed height and showed one);
// with more rows than room it stops at its bound and the rows scroll, the cost still in sight.
TEST_F(ConfirmationSheetTest, TheDesktopApprovalIsAsTallAsItsRows)
{
    QObject* popup = m_root->findChild<QObject*>("popupWeb3Confirm");
    ASSERT_TRUE(popup);
    const auto rect = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    QVariantMap fee = row("Validator fee:", "0.05");
    fee.insert("additionalInfo", "ZORB");
    fee.insert("cost", true);
    for (const int many : {0, 30}) {
        SCOPED_TRACE(many);
        QVariantList body{row("Wallet name:", "reader"), row("Wallet addr.:", QString(104, 'R'), true),
                          row("Network:", "Dunmoor")};
        for (int i = 0; i < many; ++i)
            body << row(QStringLiteral("Send to %1:").arg(i), QString(60, 'a'), true);
        body << fee;
        call("showDesktop", {{"head", "Send"}, {"body", body}, {"rawParams", QVariantMap{{"network", "Dunmoor"}}}});
        ASSERT_TRUE(waitFor([&] { return popup->property("opened").toBool(); }));
        const QString last = many ? QStringLiteral("confirmationRow_Send to %1:").arg(many - 1) : "confirmationRow_Network:";
        ASSERT_TRUE(waitFor([&] { return find("confirmationCost") && find("confirmationDetails") && find(last); }));
        QTest::qWait(50);  // the layouts settle over the next polish
        auto* details = qobject_cast<QQuickItem*>(find("confirmationDetails"));
        auto* cost = qobject_cast<QQuickItem*>(find("confirmationCost"));
        auto* confirm = qobject_cast<QQuickItem*>(find("confirmationConfirm"));
        auto* card = popup->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(details && cost && confirm && card);
        const double scale = popup->property("scaleFactor").toDouble();
        const double contentHeight = details->property("contentHeight").toDouble();
        // The rows' heights settle as their texts wrap at the card's width.
        const bool fits = waitFor([&] { return details->height() + 0.5 >= details->property("contentHeight").toDouble(); }, 1000);
        // The scroll bar is kept in sight only where the rows scroll (judged once they settle).
        QObject* bar = s_verticalBar(details);
        ASSERT_TRUE(bar);
        const int alwaysOn = 2;  // ScrollBar.AlwaysOn
        if (many == 0) {
            QTest::qWait(150);
            EXPECT_NE(bar->property("policy").toInt(), alwaysOn) << "a bar over rows that all show";
        } else {
            EXPECT_TRUE(waitFor([&] { return bar->property("policy").toInt() == alwaysOn; }));
        }
        if (many == 0) {
            EXPECT_TRUE(fits) << "rows " << details->property("contentHeight").toDouble() << " in " << details->height();
            const double band = rect(cost).top() - rect(qobject_cast<QQuickItem*>(find(last))).bottom();
            EXPECT_LE(band, 12 * scale + 1) << "an empty band above the cost";
            EXPECT_LT(popup->property("height").toDouble(), 600 * scale);
        } else {
            EXPECT_FALSE(fits) << contentHeight << " in " << details->height();
            EXPECT_NEAR(popup->property("height").toDouble(), std::min(600 * scale, m_window->height() - 20.0), 0.5);
        }
        EXPECT_LE(rect(cost).bottom(), rect(confirm).top());
        EXPECT_LE(rect(confirm).bottom(), rect(card).bottom() + 0.5) << "the buttons inside the card";
        tapOutside();
        ASSERT_TRUE(waitFor([&] { return !popup->property("visible").toBool(); }));
    }
}

// A transfer's approval in the compact sheet, in Russian, with rows that scroll: the amount
// stands in sight above Confirm with the fees (it lay below the fold and Tab never brought it
// up), the bar kept in sight has a band of its own beside the copy signs, and a control the
// keyboard reaches among the rows is scrolled into sight. A batch (several amounts) shows its
// total there, its amounts staying beside their recipients.
TEST_F(ConfirmationSheetTest, TheAmountOfATransferStaysInSightAboveConfirm)
{
    QObject* bottom = m_root->findChild<QObject*>("bottomPopup");
    ASSERT_TRUE(bottom);
    const auto labels = s_approvalLabels();
    const auto& ru = labels.at("ru");
    const auto rect = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    QVariantMap fee = row(ru.at("Validator fee:"), "0.05");
    fee.insert("additionalInfo", "ZORB");
    fee.insert("cost", true);
    const auto amount = [](const QString& name, const QString& value) {
        QVariantMap r = row(name, value);
        r.insert("additionalInfo", "mZORB");
        r.insert("amount", true);
        return r;
    };
    for (const int amounts : {1, 2}) {
        SCOPED_TRACE(amounts);
        QVariantList body{row(ru.at("Wallet name:"), "Dunmoor wallet 12"),
                          row(ru.at("Wallet addr.:"), QString(104, 'R'), true), row(ru.at("Network:"), "Dunmoor")};
        for (int i = 0; i < amounts; ++i) {
            body << row(ru.at("Send to:"), QString(104, QChar('a' + i)), true);
            body << amount(ru.at("Amount:"), QStringLiteral("1.%1").arg(i));
        }
        if (amounts > 1) {
            QVariantMap total = row(QStringLiteral("Общая сумма"), "2.1");
            total.insert("additionalInfo", "mZORB");
            total.insert("total", true);
            body << total;
        }
        for (int i = 0; i < 8; ++i)
            body << row(QStringLiteral("Поле %1:").arg(i), QString(60, 'x'), true);
        body << fee;
        call("showSheet", {{"head", "Send"}, {"body", body}});
        ASSERT_TRUE(waitFor([&] { return bottom->property("opened").toBool(); }));
        ASSERT_TRUE(waitFor([&] { return find("confirmationCost") && find("confirmationConfirm") && find("confirmationDetails"); }));
        auto* details = qobject_cast<QQuickItem*>(find("confirmationDetails"));
        QObject* bar = s_verticalBar(details);
        ASSERT_TRUE(bar);
        ASSERT_TRUE(waitFor([&] { return bar->property("policy").toInt() == 2; })) << "the rows scroll";  // AlwaysOn
        QTest::qWait(50);  // the layouts settle over the next polish
        auto* cost = qobject_cast<QQuickItem*>(find("confirmationCost"));
        auto* confirm = qobject_cast<QQuickItem*>(find("confirmationConfirm"));
        auto* amountRow = qobject_cast<QQuickItem*>(find("confirmationCostRow_" + ru.at("Amount:")));
        if (amounts == 1) {
            ASSERT_TRUE(amountRow) << "the amount is not among the rows in sight";
            EXPECT_GE(rect(amountRow).top(), rect(cost).top());
            EXPECT_LE(rect(amountRow).bottom(), rect(confirm).top());
            EXPECT_EQ(find("confirmationRow_" + ru.at("Amount:")), nullptr) << "the amount is shown once";
        } else {
            EXPECT_EQ(amountRow, nullptr) << "a batch's amounts stay beside their recipients";
            EXPECT_TRUE(find("confirmationRow_" + ru.at("Amount:")));
            auto* totalRow = qobject_cast<QQuickItem*>(find(QStringLiteral("confirmationCostRow_Общая сумма")));
            ASSERT_TRUE(totalRow) << "the batch's total is not above Confirm";
            EXPECT_LE(rect(totalRow).bottom(), rect(confirm).top());
            EXPECT_EQ(find(QStringLiteral("confirmationRow_Общая сумма")), nullptr) << "the total is shown once";
        }
        // The bar lies beside every copy sign, never over one.
        auto* barItem = qobject_cast<QQuickItem*>(bar);
        const QRectF barAt = rect(barItem);
        QList<QQuickItem*> copies;
        std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            if (item->objectName() == QLatin1String("confirmationCopy") && item->isVisible())
                copies << item;
            for (QQuickItem* child : item->childItems())
                collect(child);
        };
        collect(details);
        ASSERT_GT(copies.size(), 3);
        for (QQuickItem* copy : copies)
            EXPECT_LE(rect(copy).right(), barAt.left()) << "a copy sign under the scroll bar";
        // The last copy sign, reached by the keyboard, is scrolled into sight.
        QQuickItem* last = copies.last();
        const QRectF view = rect(details);
        ASSERT_GT(rect(last).top(), view.bottom()) << "starts below the fold";
        last->forceActiveFocus(Qt::TabFocusReason);
        EXPECT_TRUE(waitFor([&] { return rect(last).top() >= view.top() - 0.5 && rect(last).bottom() <= view.bottom() + 0.5; }))
            << rect(last).top() << " in " << view.top() << ".." << view.bottom();
        QMetaObject::invokeMethod(find("bottomScreenClose"), "clicked");
        ASSERT_TRUE(waitFor([&] { return !bottom->property("visible").toBool(); }));
    }
}


// A batch's approval walked by the keyboard alone, in every language, in the compact sheet (at
// 1280x800 and 369x800) and the desktop popup: every control Tab reaches is in sight, every row
// is in sight at some step on the way from the first control to Confirm (a recipient's amount
// below its copy sign, the rows after the last one, which Tab leaves for the buttons), and the
// batch's total with the fees stands above Confirm the whole way.
TEST_F(ConfirmationSheetTest, TabThroughABatchShowsEveryRowAndItsCostAboveConfirm)
{
    QObject* popup = m_root->findChild<QObject*>("popupWeb3Confirm");
    QObject* bottom = m_root->findChild<QObject*>("bottomPopup");
    ASSERT_TRUE(popup && bottom);
    const auto labels = s_approvalLabels();
    for (const auto& [code, byEnglish] : labels) {
        ASSERT_TRUE(byEnglish.count("Total amount")) << code.toStdString();
        QVariantList body{row(byEnglish.at("Wallet name:"), "Dunmoor wallet 12"),
                          row(byEnglish.at("Wallet addr.:"), QString(104, 'R'), true),
                          row(byEnglish.at("Network:"), "Dunmoor")};
        for (int i = 0; i < 4; ++i) {
            body << row(byEnglish.at("Send to:"), QString(104, QChar('a' + i)), true);
            QVariantMap amount = row(byEnglish.at("Amount:"), QStringLiteral("1.%1").arg(i));
            amount.insert("additionalInfo", "ZORB");
            amount.insert("amount", true);
            body << amount;
        }
        QVariantMap total = row(byEnglish.at("Total amount"), "4.6");
        total.insert("additionalInfo", "ZORB");
        total.insert("total", true);
        body << total << row(byEnglish.at("Warning:"), QStringLiteral("Dunmoor ").repeated(6));
        for (const char* fee : {"Validator fee:", "Network fee:"}) {
            QVariantMap cost = row(byEnglish.at(fee), "0.05");
            cost.insert("additionalInfo", "ZORB");
            cost.insert("cost", true);
            body << cost;
        }
        const QVariantMap data{{"head", "Send"}, {"body", body}};
        for (const auto& shownAt : {std::pair{"showSheet", 1280}, std::pair{"showSheet", 369}, std::pair{"showDesktop", 1280}}) {
            const char* const where = shownAt.first;
            const int width = shownAt.second;
            SCOPED_TRACE(code.toStdString() + " " + where + " " + std::to_string(width));
            m_window->resize(width, 800);
            ASSERT_TRUE(waitFor([&] { return m_window->width() == width; }));
            call(where, data);
            QObject* opened = QByteArray(where) == "showSheet" ? bottom : popup;
            ASSERT_TRUE(waitFor([&] { return opened->property("opened").toBool(); }));
            ASSERT_TRUE(waitFor([&] { return find("confirmationCost") && find("confirmationDetails"); }));
            QTest::qWait(250);  // the sheet slides in, the layouts settle
            auto* details = qobject_cast<QQuickItem*>(find("confirmationDetails"));
            auto* confirm = qobject_cast<QQuickItem*>(find("confirmationConfirm"));
            auto* cost = qobject_cast<QQuickItem*>(find("confirmationCost"));
            ASSERT_TRUE(details && confirm && cost);
            ASSERT_TRUE(waitFor([&] {
                QQuickItem* f = m_window->activeFocusItem();
                return f && f->objectName() != QLatin1String("web3ConfirmClose") && f != m_window->contentItem();
            })) << "the approval opens with its first control focused";
            const QRectF window(0, 0, m_window->width(), m_window->height());
            QList<QQuickItem*> rows;
            s_collect(details, QStringLiteral("confirmationRow_"), rows);
            ASSERT_GE(rows.size(), 11);
            QSet<QQuickItem*> seen;
            bool reachedConfirm = false;
            for (int step = 0; step < 40 && !reachedConfirm; ++step) {
                QTest::qWait(30);  // the view follows the keyboard
                QQuickItem* focused = m_window->activeFocusItem();
                ASSERT_TRUE(focused);
                const QRectF at = s_rect(focused);
                EXPECT_TRUE(s_inside(at, window)) << focused->objectName().toStdString() << " out of the window";
                bool inRows = false;
                for (QQuickItem* p = focused; p; p = p->parentItem())
                    inRows = inRows || p == details;
                if (inRows)
                    EXPECT_TRUE(s_inside(at, s_rect(details))) << "a control Tab reached is out of sight at step " << step;
                for (QQuickItem* r : rows)
                    if (s_inside(s_rect(r), s_rect(details)))
                        seen.insert(r);
                // The total and the fees stand above Confirm, whole, all the way.
                EXPECT_LE(s_rect(cost).bottom(), s_rect(confirm).top());
                EXPECT_TRUE(s_inside(s_rect(cost), window));
                reachedConfirm = focused == confirm;
                if (!reachedConfirm)
                    QTest::keyClick(m_window, Qt::Key_Tab);
            }
            EXPECT_TRUE(reachedConfirm);
            for (QQuickItem* r : rows)
                EXPECT_TRUE(seen.contains(r)) << r->objectName().toStdString() << " never came in sight";
            for (const QString& name : {byEnglish.at("Total amount"), byEnglish.at("Validator fee:"), byEnglish.at("Network fee:")}) {
                auto* costRow = qobject_cast<QQuickItem*>(find("confirmationCostRow_" + name));
                ASSERT_TRUE(costRow) << name.toStdString();
                EXPECT_TRUE(s_inside(s_rect(costRow), s_rect(cost))) << name.toStdString();
            }
            EXPECT_EQ(find("confirmationCostRow_" + byEnglish.at("Amount:")), nullptr) << "a batch's amounts stay with their recipients";
            QTest::keyClick(m_window, Qt::Key_Escape);
            ASSERT_TRUE(waitFor([&] { return !opened->property("visible").toBool(); }));
        }
    }
    m_window->resize(400, 800);
}

// The technical view in both layouts, from the keyboard: as tall as the card allows (the
// desktop card grows to its bound, not a box of 200 pixels), its scroll bar in sight in a band
// of its own, its text reached by Tab and scrolled by the arrows, Page Down and End to its
// last line and back by Home, its ring whole on the view's visible edge (it was drawn round
// the whole text, its bottom edge out of sight), and the cost still above Confirm.
TEST_F(ConfirmationSheetTest, TheTechnicalViewScrollsFromTheKeyboardWithItsBarAndRingInSight)
{
    QObject* popup = m_root->findChild<QObject*>("popupWeb3Confirm");
    QObject* bottom = m_root->findChild<QObject*>("bottomPopup");
    ASSERT_TRUE(popup && bottom);
    QVariantMap raw;
    for (int i = 0; i < 80; ++i)
        raw.insert(QStringLiteral("field_%1").arg(i, 2, 10, QChar('0')), QStringLiteral("Dunmoor value %1").arg(i));
    QVariantMap fee = row("Validator fee:", "0.05");
    fee.insert("cost", true);
    const QVariantMap data{{"head", "Send"},
                           {"body", QVariantList{row("Wallet name:", "reader"), row("Send to:", QString(40, 'a'), true), fee}},
                           {"rawParams", raw}};
    for (const auto& shownAt : {std::pair{"showDesktop", 1280}, std::pair{"showSheet", 1280}, std::pair{"showSheet", 369}}) {
        const char* const where = shownAt.first;
        const int width = shownAt.second;
        SCOPED_TRACE(std::string(where) + " " + std::to_string(width));
        m_window->resize(width, 800);
        ASSERT_TRUE(waitFor([&] { return m_window->width() == width; }));
        call(where, data);
        QObject* opened = QByteArray(where) == "showSheet" ? bottom : popup;
        ASSERT_TRUE(waitFor([&] { return opened->property("opened").toBool(); }));
        auto* toggle = qobject_cast<QQuickItem*>(find("confirmationModeToggle"));
        ASSERT_TRUE(toggle);
        QTest::qWait(250);  // the sheet slides in
        ASSERT_TRUE(waitFor([&] { return m_window->activeFocusItem() == toggle; })) << "the toggle is the first control";
        QTest::keyClick(m_window, Qt::Key_Space);
        ASSERT_TRUE(waitFor([&] { return find("confirmationJson") != nullptr; }));
        auto* view = qobject_cast<QQuickItem*>(find("confirmationTechnical"));
        auto* json = qobject_cast<QQuickItem*>(find("confirmationJson"));
        ASSERT_TRUE(view && json);
        QObject* bar = s_verticalBar(view);
        ASSERT_TRUE(bar);
        EXPECT_TRUE(waitFor([&] { return bar->property("policy").toInt() == 2; })) << "the bar is not kept in sight";  // AlwaysOn
        const double scale = popup->property("scaleFactor").toDouble();
        if (QByteArray(where) == "showDesktop")
            EXPECT_GT(view->height(), 350 * scale) << "the card did not grow with its text";
        auto* barItem = qobject_cast<QQuickItem*>(bar);
        EXPECT_TRUE(s_inside(s_rect(barItem), s_rect(view)));
        EXPECT_LE(s_rect(json).right(), s_rect(barItem).left() + 0.5) << "the bar lies over the text";
        // Tab reaches the text (past the copy sign beside the title).
        for (int i = 0; i < 4 && m_window->activeFocusItem() != json; ++i)
            QTest::keyClick(m_window, Qt::Key_Tab);
        ASSERT_EQ(m_window->activeFocusItem(), json);
        QTest::qWait(250);  // the ring looks where it is
        QList<QQuickItem*> rings;
        s_collect(view, QStringLiteral("zyrFocusRing"), rings);
        ASSERT_EQ(rings.size(), 1) << "no ring shown on the JSON";
        EXPECT_TRUE(s_inside(s_rect(rings.first()), s_rect(view))) << "the ring is cut";
        EXPECT_TRUE(s_inside(s_rect(rings.first()), QRectF(0, 0, m_window->width(), m_window->height())));
        auto* flick = json->parentItem() ? json->parentItem()->parentItem() : nullptr;  // the view's Flickable
        ASSERT_TRUE(flick && flick->inherits("QQuickFlickable"));
        const auto contentY = [&] { return flick->property("contentY").toDouble(); };
        const double lastY = flick->property("contentHeight").toDouble() - flick->height();
        ASSERT_GT(lastY, 100);
        QTest::keyClick(m_window, Qt::Key_Down);
        EXPECT_TRUE(waitFor([&] { return contentY() > 0; })) << "Down does not scroll";
        QTest::keyClick(m_window, Qt::Key_PageDown);
        EXPECT_TRUE(waitFor([&] { return contentY() > flick->height() / 2; })) << "Page Down does not scroll";
        QTest::keyClick(m_window, Qt::Key_End);
        EXPECT_TRUE(waitFor([&] { return std::abs(contentY() - lastY) < 1; })) << contentY() << " of " << lastY;
        QTest::keyClick(m_window, Qt::Key_Home);
        EXPECT_TRUE(waitFor([&] { return contentY() < 1; }));
        EXPECT_EQ(m_window->activeFocusItem(), json) << "a key took the keyboard away";
        auto* cost = qobject_cast<QQuickItem*>(find("confirmationCost"));
        auto* confirm = qobject_cast<QQuickItem*>(find("confirmationConfirm"));
        ASSERT_TRUE(cost && confirm);
        EXPECT_LE(s_rect(view).bottom(), s_rect(cost).top() + 0.5);
        EXPECT_LE(s_rect(cost).bottom(), s_rect(confirm).top());
        EXPECT_LE(s_rect(confirm).bottom(), m_window->height());
        // Tab goes on to the buttons.
        QTest::keyClick(m_window, Qt::Key_Tab);
        EXPECT_TRUE(waitFor([&] { return m_window->activeFocusItem() && m_window->activeFocusItem() != json; }));
        QTest::keyClick(m_window, Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return !opened->property("visible").toBool(); }));
    }
    m_window->resize(400, 800);
}

// Rows that scroll with no control among them (a call's plain rows, no copy sign Tab could bring
// into view) in both layouts: the rows' view is a Tab stop with its ring whole round it, and the
// keys scroll it to its last row and back; the cost stays above Confirm.
TEST_F(ConfirmationSheetTest, RowsWithoutAControlAreScrolledFromTheKeyboard)
{
    QObject* popup = m_root->findChild<QObject*>("popupWeb3Confirm");
    QObject* bottom = m_root->findChild<QObject*>("bottomPopup");
    ASSERT_TRUE(popup && bottom);
    QVariantList body;
    for (int i = 0; i < 30; ++i)
        body << row(QStringLiteral("Field %1:").arg(i), QStringLiteral("Dunmoor value %1").arg(i));
    QVariantMap fee = row("Validator fee:", "0.05");
    fee.insert("cost", true);
    body << fee;
    for (const auto& shownAt : {std::pair{"showDesktop", 1280}, std::pair{"showSheet", 369}}) {
        const char* const where = shownAt.first;
        SCOPED_TRACE(where);
        m_window->resize(shownAt.second, 800);
        ASSERT_TRUE(waitFor([&] { return m_window->width() == shownAt.second; }));
        call(where, {{"head", "Call"}, {"body", body}});
        QObject* opened = QByteArray(where) == "showSheet" ? bottom : popup;
        ASSERT_TRUE(waitFor([&] { return opened->property("opened").toBool(); }));
        auto* details = qobject_cast<QQuickItem*>(find("confirmationDetails"));
        ASSERT_TRUE(details);
        ASSERT_TRUE(waitFor([&] { return details->property("keyboardScrolls").toBool(); })) << "the rows do not scroll";
        QTest::qWait(250);  // the sheet slides in
        for (int i = 0; i < 6 && m_window->activeFocusItem() != details; ++i)
            QTest::keyClick(m_window, Qt::Key_Tab);
        ASSERT_EQ(m_window->activeFocusItem(), details) << "Tab never reaches the rows";
        QList<QQuickItem*> rings;
        s_collect(details, QStringLiteral("zyrFocusRing"), rings);
        ASSERT_EQ(rings.size(), 1);
        EXPECT_TRUE(s_inside(s_rect(rings.first()), s_rect(details)));
        auto* flick = details->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(flick);
        EXPECT_TRUE(s_inside(s_rect(flick), s_rect(rings.first()))) << "the rows lie over the ring";
        const auto contentY = [&] { return flick->property("contentY").toDouble(); };
        QTest::keyClick(m_window, Qt::Key_Down);
        EXPECT_TRUE(waitFor([&] { return contentY() > 0; }));
        QTest::keyClick(m_window, Qt::Key_End);
        auto* last = qobject_cast<QQuickItem*>(find("confirmationRow_Field 29:"));
        ASSERT_TRUE(last);
        EXPECT_TRUE(waitFor([&] { return s_inside(s_rect(last), s_rect(flick)); })) << "End does not bring the last row";
        QTest::keyClick(m_window, Qt::Key_Home);
        EXPECT_TRUE(waitFor([&] { return contentY() < 1; }));
        auto* cost = qobject_cast<QQuickItem*>(find("confirmationCost"));
        auto* confirm = qobject_cast<QQuickItem*>(find("confirmationConfirm"));
        ASSERT_TRUE(cost && confirm);
        EXPECT_LE(s_rect(cost).bottom(), s_rect(confirm).top());
        EXPECT_LE(s_rect(confirm).bottom(), m_window->height());
        QTest::keyClick(m_window, Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return !opened->property("visible").toBool(); }));
    }
    m_window->resize(400, 800);
}

#include "confirmation_sheet_test.moc"
