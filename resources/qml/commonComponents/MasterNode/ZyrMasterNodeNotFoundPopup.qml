// Tells that a stored master node is missing from the network's validators, with its network,
// address and stake hash, and offers its removal.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"

Popup {
    id: popup
    property var record: ({})
    signal notice(string text, bool ok)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: Overlay.overlay
    width: Math.min(460 * pt, parent ? parent.width : 460 * pt)
    background: Rectangle { color: currTheme.panel; border.color: currTheme.border; radius: 8 * pt }

    function show(r) {
        record = r || ({})
        open()
    }

    ColumnLayout {
        width: popup.availableWidth
        spacing: 10 * pt
        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "masterNodeNotFoundTitle"
                text: qsTr("Master Node Not Found")
                color: currTheme.text
                font.pixelSize: 15 * pt
                font.bold: true
                Layout.fillWidth: true
            }
            ToolButton { objectName: "masterNodeNotFoundClose"; icon.source: "qrc:/icons/light/x-lg.svg"; onClicked: popup.close() }
        }
        Text {
            text: qsTr("Your master node was not found in the list of master nodes. This may indicate that the node is inactive or has been removed from the network.\n\nIf you did not request this action, please contact technical support.")
            color: currTheme.text
            font.pixelSize: 13 * pt
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        GridLayout {
            columns: 3
            Layout.fillWidth: true
            Text { text: qsTr("Network:"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
            Text { objectName: "masterNodeNotFoundNetwork"; text: popup.record.network || ""; color: currTheme.text; font.pixelSize: 13 * pt; Layout.columnSpan: 2 }
            Text { text: qsTr("Address:"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
            Text { text: popup.record.nodeAddress || ""; color: currTheme.text; font.pixelSize: 13 * pt; elide: Text.ElideMiddle; Layout.fillWidth: true; Layout.columnSpan: 2 }
            Text { text: qsTr("TX hash:"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
            Text { text: popup.record.stakeHash || ""; color: currTheme.text; font.pixelSize: 13 * pt; elide: Text.ElideMiddle; Layout.fillWidth: true }
            ZyrCopyButton {
                visible: !!popup.record.stakeHash
                palette.buttonText: currTheme.text
                textToCopy: popup.record.stakeHash || ""
                Accessible.name: qsTr("Copy the TX hash")
                onCopied: popup.notice(qsTr("Value copied"), true)
            }
        }
        Button {
            objectName: "masterNodeNotFoundDelete"
            text: qsTr("Delete Master Node")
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
