// The order book of the pair: asks above, the spread, bids below, each level with its price,
// amount and depth bar.
import QtQuick
import QtQuick.Controls

Rectangle {
    id: book
    objectName: "dexOrderBook"
    property var module: typeof srvDexModule !== "undefined" ? srvDexModule : null
    readonly property real u: typeof pt !== "undefined" ? pt : 1
    color: "#2a2e3f"
    radius: 12 * u

    component Side: ListView {
        id: list
        property color barColour
        property color priceColour
        clip: true
        interactive: false
        delegate: Component { Item {
            width: list.width
            height: 22 * book.u
            Rectangle {
                anchors.right: parent.right
                height: parent.height - 2
                width: parent.width * Math.max(0, Math.min(1, model.depth || 0))
                color: list.barColour
                opacity: 0.25
            }
            Text { x: 8 * book.u; anchors.verticalCenter: parent.verticalCenter; text: model.price; color: list.priceColour; font.pixelSize: 12 * book.u }
            Text { anchors.right: parent.right; anchors.rightMargin: 8 * book.u; anchors.verticalCenter: parent.verticalCenter
                   text: model.amount; color: "#ffffff"; font.pixelSize: 12 * book.u }
        } }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 12 * book.u
        spacing: 6 * book.u
        Text { text: qsTr("Order book"); color: "#ffffff"; font.pixelSize: 16 * book.u; font.bold: true }
        Row {
            width: parent.width
            Text { width: parent.width / 2; text: qsTr("Price"); color: "#9aa3c0"; font.pixelSize: 11 * book.u }
            Text { width: parent.width / 2; horizontalAlignment: Text.AlignRight; text: qsTr("Amount"); color: "#9aa3c0"; font.pixelSize: 11 * book.u }
        }
        Side {
            objectName: "dexAsksList"
            width: parent.width
            height: (parent.height - 90 * book.u) / 2
            verticalLayoutDirection: ListView.BottomToTop
            model: typeof srvDexAsksModel !== "undefined" ? srvDexAsksModel : null
            barColour: "#ff5f5f"
            priceColour: "#ff5f5f"
        }
        Text {
            objectName: "dexSpread"
            text: qsTr("Spread") + " " + (book.module && book.module.spread !== "" ? book.module.spread : "---")
            color: "#ffffff"
            font.pixelSize: 12 * book.u
        }
        Side {
            objectName: "dexBidsList"
            width: parent.width
            height: (parent.height - 90 * book.u) / 2
            model: typeof srvDexBidsModel !== "undefined" ? srvDexBidsModel : null
            barColour: "#0f9960"
            priceColour: "#0f9960"
        }
    }
}
