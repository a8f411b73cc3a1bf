// The actions of the selected fund: refill, request a withdrawal, its pending withdrawals,
// its verificators and its details.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "SharedFundsLogic.js" as Logic

ColumnLayout {
    id: content
    property real ui: 1
    signal refill()
    signal withdrawal()
    signal pending()
    signal verificatorsClicked()
    signal details()
    signal closed()
    readonly property bool connected: typeof modulesController !== "undefined" && modulesController.nodeIsConnected

    SharedFundsSelection { id: sel }
    Component.onCompleted: {
        sel.reload()
        if (sel.field("txHash") !== "") {
            sharedFundsController.setWaitingOperationsTxFilter(sel.field("txHash"))
            sharedFundsController.setWaitingOperationsShowOnlyUser(false)
        }
    }
    spacing: 8 * ui

    RowLayout {
        Layout.fillWidth: true
        Text {
            objectName: "sharedFundsActionsTag"
            Layout.fillWidth: true
            text: qsTr("Tag: ") + Logic.tagText(sel.field("tag"))
            color: "#ffffff"
            font.pixelSize: 16 * content.ui
            font.bold: true
            elide: Text.ElideRight
        }
        ToolButton {
            objectName: "sharedFundsActionsClose"
            text: "✕"
            Accessible.name: qsTr("Close")
            onClicked: {
                sharedFundsController.clearSelectedSharedFund()
                content.closed()
            }
        }
    }
    Text {
        text: qsTr("Shared fund actions")
        color: "#9aa3c0"
        font.pixelSize: 13 * content.ui
    }
    Button {
        objectName: "sharedFundsRefillButton"
        Layout.fillWidth: true
        text: qsTr("Refill")
        enabled: content.connected
        onClicked: content.refill()
    }
    Button {
        objectName: "sharedFundsWithdrawalButton"
        Layout.fillWidth: true
        text: qsTr("Request withdrawal")
        enabled: content.connected
        onClicked: content.withdrawal()
    }
    Button {
        objectName: "sharedFundsPendingButton"
        Layout.fillWidth: true
        text: qsTr("Pending withdrawals ") + "(" + sharedFundsController.pendingCountForSelected + ")"
        enabled: content.connected
        onClicked: content.pending()
    }
    Button {
        objectName: "sharedFundsVerificatorsButton"
        Layout.fillWidth: true
        text: qsTr("Verificators ") + "(" + (sel.field("verificators") === "" ? 0 : sel.field("verificators")) + ")"
        enabled: content.connected
        onClicked: content.verificatorsClicked()
    }
    Button {
        objectName: "sharedFundsDetailsButton"
        Layout.fillWidth: true
        text: qsTr("Details")
        enabled: content.connected
        onClicked: content.details()
    }
    Item { Layout.fillHeight: true }
}
