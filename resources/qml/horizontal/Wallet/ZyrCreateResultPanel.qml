// The result panel of the creation and restore flow.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Rectangle {
    id: panel
    objectName: "createResultPanel"
    property var tab
    readonly property bool success: !!(tab.commandResult && tab.commandResult.success)
    readonly property Item firstField: doneButton
    color: "#2a2e3f"
    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 32 * pt
        spacing: 14 * pt
        Text {
            objectName: "createResultHeader"
            Layout.alignment: Qt.AlignHCenter
            horizontalAlignment: Text.AlignHCenter
            color: panel.success ? "#79ffda" : "#ff5f5f"
            font.pixelSize: 20 * pt
            font.bold: true
            text: panel.success ? qsTr("Wallet created\nsuccessfully!") : qsTr("Creating wallet error")
        }
        Text {
            objectName: "createResultMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: "#ffffff"
            // The compact layout has no "Wallet controls" menu: its wallets are managed from
            // the wallet page's settings button.
            text: panel.success ? (typeof rootWindow !== "undefined" && rootWindow.isVertical
                                   ? qsTr("You can now manage your wallets with the settings button on the wallet page.")
                                   : qsTr("You can now manage your wallets\nin 'Wallet controls' menu"))
                                : String(panel.tab.commandResult ? panel.tab.commandResult.message : "")
        }
        Button {
            id: doneButton
            objectName: "createResultDone"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Done")
            onClicked: panel.tab.popPage()
        }
    }
}
