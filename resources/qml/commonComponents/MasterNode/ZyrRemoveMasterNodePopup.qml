// Asks before a master node is removed. The removal gives the stake back to the wallet, so
// the popup names the network, the node address and the stake; "Delete Master Node" works
// only while the box is ticked, and the box starts unticked at every opening.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Popup {
    id: popup
    property var record: ({})
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: Overlay.overlay
    width: Math.min(460 * pt, parent ? parent.width : 460 * pt)
    background: Rectangle { color: currTheme.panel; border.color: currTheme.border; radius: 8 * pt }

    function show(r) {
        record = r || ({})
        sureBox.checked = false
        open()
    }

    ColumnLayout {
        width: popup.availableWidth
        spacing: 10 * pt
        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "removeMasterNodeTitle"
                text: qsTr("Are you sure you would like to delete this master node?")
                color: currTheme.text
                font.pixelSize: 15 * pt
                font.bold: true
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            ToolButton { objectName: "removeMasterNodeClose"; icon.source: "qrc:/icons/light/x-lg.svg"; onClicked: popup.close() }
        }
        Text {
            text: qsTr("Warning: Before deleting the master node, it is recommended to save all data about it for potential future recovery.")
            color: currTheme.yellow
            font.pixelSize: 13 * pt
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        GridLayout {
            columns: 2
            Layout.fillWidth: true
            Text { text: qsTr("Network:"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
            Text { objectName: "removeMasterNodeNetwork"; text: popup.record.network || ""; color: currTheme.text; font.pixelSize: 13 * pt }
            Text { text: qsTr("Address:"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
            Text { objectName: "removeMasterNodeAddress"; text: popup.record.nodeAddress || ""; color: currTheme.text; font.pixelSize: 13 * pt; elide: Text.ElideMiddle; Layout.fillWidth: true }
            Text { text: qsTr("Stake:"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
            Text { objectName: "removeMasterNodeStake"; text: popup.record.stakeAmount || ""; color: currTheme.text; font.pixelSize: 13 * pt }
        }
        CheckBox {
            id: sureBox
            objectName: "removeMasterNodeSure"
            text: qsTr("I am sure that I want to delete this master node")
        }
        Button {
            objectName: "removeMasterNodeConfirm"
            text: qsTr("Delete Master Node")
            enabled: sureBox.checked
            palette.buttonText: currTheme.red
            Layout.fillWidth: true
            onClicked: {
                if (popup.record.network)
                    nodeMasterModule.currentNetwork = popup.record.network
                nodeMasterModule.cencelRegistration()
                popup.close()
            }
        }
    }
}
