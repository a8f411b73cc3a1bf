// The outcome of an order creation or purchase: its "result" object (success, toQueue,
// message) as the home page or the orders page kept it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents/FailureWords.js" as FailureWords

ColumnLayout {
    id: page
    objectName: "exchangeOrderResult"
    spacing: 12 * pt
    property var result: null
    signal closed()

    readonly property bool success: !!result && result.success === true
    readonly property bool toQueue: !!result && result.toQueue === true

    Item { Layout.fillHeight: true }
    Text {
        Layout.alignment: Qt.AlignHCenter
        text: page.success ? "✓" : "✕"
        color: page.success ? currTheme.highlight : currTheme.red
        font.pixelSize: 48 * pt
    }
    Text {
        objectName: "exchangeResultHeader"
        Layout.alignment: Qt.AlignHCenter
        horizontalAlignment: Text.AlignHCenter
        text: !page.success ? qsTr("Order creation\nerror!")
              : page.toQueue ? qsTr("Placed to queue") : qsTr("Order created\nsuccessfully!")
        color: currTheme.text
        font.pixelSize: 18 * pt
        font.bold: true
    }
    Text {
        objectName: "exchangeResultMessage"
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: page.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        // A failure in words for a person, not the node's code and message.
        text: !page.success ? FailureWords.failureText(page.result && page.result.message !== undefined ? page.result.message : "")
              : page.toQueue ? "" : qsTr("Click on «Orders» to view\nthe status of your order")
        color: currTheme.textSecondary
        font.pixelSize: 13 * pt
    }
    Item { Layout.fillHeight: true }
    Button {
        objectName: "exchangeResultDone"
        Layout.fillWidth: true
        text: qsTr("Done")
        onClicked: page.closed()
    }
}
