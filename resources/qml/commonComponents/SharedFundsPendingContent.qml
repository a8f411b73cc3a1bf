// The withdrawals of the selected fund that wait for signatures; the current wallet signs
// the ones it has not signed yet. A signature result shows one notice.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "SharedFundsLogic.js" as Logic

ColumnLayout {
    id: content
    property real ui: 1
    property string lastSigned: ""
    signal notice(string text, bool ok)
    SharedFundsSelection { id: sel }
    spacing: 8 * ui

    Component.onCompleted: {
        sel.reload()
        var hash = walletModule.getCurrentPkeyWallet()
        sharedFundsController.setWaitingOperationsUserFilter(hash)
        sharedFundsController.setWaitingOperationsTxFilter(sel.field("txHash"))
        sharedFundsController.setWaitingOperationsShowOnlyUser(true)
        sharedFundsController.loadWaitingOperationDetailsForUser(hash)
    }
    Connections {
        target: sharedFundsController
        function onSigSharedSign(result) {
            var text = Logic.signResultText(result)
            content.notice(text, text !== qsTr("Sign error"))
            if (text === qsTr("Signed") && content.lastSigned !== "")
                sharedFundsController.refreshWaitingOperationDetails(content.lastSigned)
        }
    }
    ListView {
        id: ops
        objectName: "sharedFundsPendingList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        spacing: 8 * content.ui
        model: typeof sharedFundsOperationsProxyModel !== "undefined" ? sharedFundsOperationsProxyModel : null
        delegate: Rectangle {
            width: ops.width
            height: opColumn.implicitHeight + 16 * content.ui
            radius: 8 * content.ui
            color: "#2a2e3f"
            Column {
                id: opColumn
                x: 10 * content.ui
                y: 8 * content.ui
                width: parent.width - 20 * content.ui
                spacing: 2 * content.ui
                Text { text: network + "  " + qsTr("Outcome"); color: "#ffffff"; font.pixelSize: 13 * content.ui }
                Text { text: qsTr("Timestamp:") + " " + createdTime; color: "#9aa3c0"; font.pixelSize: 12 * content.ui }
                Text {
                    text: qsTr("Verificators:") + " " + currentSignatures + "/" + requiredSignatures
                    color: "#9aa3c0"; font.pixelSize: 12 * content.ui
                }
                Text {
                    visible: operationData && operationData.addresses !== undefined
                    width: parent.width
                    elide: Text.ElideMiddle
                    text: qsTr("Address:") + " " + (operationData && operationData.addresses ? operationData.addresses : "")
                    color: "#9aa3c0"; font.pixelSize: 12 * content.ui
                }
                Text {
                    readonly property string amount: operationData && operationData.amount_total ? operationData.amount_total : ""
                    visible: amount !== "" && amount !== "0.00"
                    text: "- " + amount + " " + sel.field("token")
                    color: "#ff5f5f"; font.pixelSize: 13 * content.ui
                }
                Text { width: parent.width; elide: Text.ElideMiddle; text: operationHash; color: "#9aa3c0"; font.pixelSize: 11 * content.ui }
                Button {
                    objectName: "sharedFundsSign_" + index
                    visible: userNotVoted
                    text: qsTr("Sign")
                    onClicked: {
                        content.lastSigned = operationHash
                        sharedFundsController.sharedSign({ network: network, transaction_hash: operationHash,
                                                           wallet_name: walletModule.getCurrentWalletName() })
                    }
                }
                Text {
                    visible: !userNotVoted
                    text: qsTr("You have already signed")
                    color: "#79ffda"; font.pixelSize: 12 * content.ui
                }
            }
        }
    }
}
