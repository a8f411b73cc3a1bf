// The program's tooltips stand where they cover none of the controls around their own: a
// column of wide buttons (the Certificates actions), a header row at the window's top edge
// (the compact layout's), a row of buttons along the bottom right corner, and a tooltip
// wider than the space above a button.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>

#include "tests/app/ui/quick_item_find.h"
#include "tests/support/zyr_test_time.h"

namespace {

// Loads one QML window of twelve buttons, opens their tooltips one after another and checks where
// each lands. The scene's tipOf property is the switch: the test writes an object name into it and
// the button of that name shows its tooltip, while an empty string closes it. s_openTip then
// searches the item tree for the popup, and s_rect gives the rectangle of a button, both in scene
// coordinates so they compare directly. The object names here and the list in the test must agree,
// since a button named only in the scene is not checked.
const char kScene[] = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    width: 640
    height: 480
    visible: true
    // One button's tooltip at a time, by its object name.
    property string tipOf: ""
    component TipButton: Button {
        property string tip: text
        ToolTip.visible: ApplicationWindow.window.tipOf === objectName
        ToolTip.text: tip
    }
    // The compact header: buttons at the very top, the page's first row right under them.
    Rectangle {
        id: header
        width: parent.width
        height: 44
        color: "#1d2030"
        TipButton { objectName: "headerLeft"; x: 6; y: 4; width: 40; height: 36; text: "≡"; tip: "Networks and their nodes" }
        TipButton { objectName: "headerRight"; anchors.right: parent.right; y: 4; width: 40; height: 36; text: "⚇"
                    tip: "Connected dApps" }
    }
    RowLayout {
        y: header.height + 2
        x: 4
        spacing: 4
        TipButton { objectName: "rowBook"; text: "Address book"; tip: "Your saved contacts" }
        TipButton { objectName: "rowGear"; text: "⚙"; tip: "Wallet settings of this wallet" }
        TipButton { objectName: "rowQr"; text: "QR"; tip: "Show QR code" }
    }
    // A right panel's column of full-width actions.
    ColumnLayout {
        x: parent.width - 230
        y: 120
        width: 220
        spacing: 8
        TipButton { objectName: "colCreate"; Layout.fillWidth: true; text: "Create certificate" }
        TipButton { objectName: "colRecover"; Layout.fillWidth: true; text: "Recovery certificate"
                    tip: "Recovery certificate from seed phrase" }
        TipButton { objectName: "colImport"; Layout.fillWidth: true; text: "Import certificate" }
        TipButton { objectName: "colExport"; Layout.fillWidth: true; text: "Export private certificate to public" }
        TipButton { objectName: "colDelete"; Layout.fillWidth: true; text: "Delete certificate" }
    }
    // Buttons along the bottom right corner.
    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 4
        spacing: 4
        TipButton { objectName: "cornerCancel"; text: "Cancel"; tip: "Cancel the registration and keep the stake" }
        TipButton { objectName: "cornerRetry"; text: "Retry"; tip: "Retry the stage that failed" }
    }
}
)";

// The rectangle, in the window, of the tooltip that is open (the toolkit keeps one, under
// the window's overlay); empty when none is.
QRectF s_openTip(QQuickItem* item)
{
    // An invisible item ends the search of its whole subtree, so a closed popup is not taken for
    // an open one.
    if (!item || !item->isVisible())
        return {};
    // The popup's item is a private class of the toolkit, so it is recognised by its class name; a
    // width of zero means it has no size to measure yet.
    if (QByteArray(item->metaObject()->className()).contains("PopupItem") && item->width() > 0)
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // Depth first, and the first popup found wins, which is enough while a single tooltip is open.
    for (QQuickItem* child : item->childItems())
        if (const QRectF found = s_openTip(child); !found.isEmpty())
            return found;
    return {};
}
QRectF s_openTip(QQuickWindow* window) { return s_openTip(window->contentItem()); }

// An item's own x and y count from its parent: a button in the row layout starts near 0 there,
// though the layout itself stands at y 46 (header 44 + 2).
QRectF s_rect(QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

}  // namespace

TEST(ToolTipPlace, ATooltipCoversNoNeighbouringControlAndStaysInTheWindow)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kScene, QUrl(QStringLiteral("qrc:/tooltip_place_scene.qml")));
    // Declared after the engine, so the window is destroyed before the engine it depends on.
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, zyr_test::scaled_ms(5000)));

    const QStringList buttons = {"headerLeft", "headerRight", "rowBook", "rowGear", "rowQr", "colCreate", "colRecover",
                                 "colImport", "colExport", "colDelete", "cornerCancel", "cornerRetry"};
    for (const QString& name : buttons) {
        root->setProperty("tipOf", name);
        QRectF tip;
        // A non-empty rectangle only shows that the popup is open; its position may still change.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(tip = s_openTip(window)).isEmpty(); }, zyr_test::scaled_ms(3000)))
            << name.toStdString();
        // The tooltip is placed as it opens, and where it stays by the polish passes that follow.
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window, zyr_test::scaled_ms(3000))) << name.toStdString();
        // Measured again, because the rectangle caught while waiting may predate the final
        // placement.
        tip = s_openTip(window);
        // Touching the edge is allowed: in the 640 wide window a right edge at 640 passes and one
        // at 641 fails.
        EXPECT_TRUE(QRectF(0, 0, window->width(), window->height()).contains(tip)) << name.toStdString();
        for (const QString& other : buttons) {
            QQuickItem* item = QuickFind::in(window->contentItem(), other, false);
            ASSERT_TRUE(item);
            // A tooltip may overlap its own button, so that one is left out. Rectangles that
            // merely share an edge do not intersect.
            if (other != name)
                EXPECT_FALSE(tip.intersects(s_rect(item))) << name.toStdString() << "'s tooltip covers " << other.toStdString();
        }
        // Without this wait the next turn could find the previous tooltip still on screen and
        // measure that one.
        root->setProperty("tipOf", QString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return s_openTip(window).isEmpty(); }, zyr_test::scaled_ms(3000)));
    }
}
