// Everything known about the selected fund, with copy actions.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Flickable {
    id: content
    property real ui: 1
    signal copied(string notice)
    contentHeight: column.implicitHeight
    clip: true
    SharedFundsSelection { id: sel }

    function copy(text, notice) {
        if (typeof app !== "undefined" && app && app.setClipboardText)
            app.setClipboardText(text)
        copied(notice)
    }

    Column {
        id: column
        width: content.width
        spacing: 6 * content.ui
        Repeater {
            model: [
                { label: qsTr("Address"), value: sel.field("addr"), copy: true },
                { label: qsTr("Network"), value: sel.field("network"), copy: false },
                { label: qsTr("Tx Hash"), value: sel.field("txHash"), copy: true },
                { label: qsTr("Tx Hash Final"), value: sel.field("txHashFinal"), copy: true },
                { label: qsTr("Tag"), value: sel.field("tag"), copy: false },
                { label: qsTr("Balance"), value: sel.field("balance") + " " + sel.field("token"), copy: false },
                { label: qsTr("Token"), value: sel.field("token"), copy: false },
                { label: qsTr("Creator Address"), value: sel.field("creatorAddr"), copy: true, optional: true },
                { label: qsTr("Signature Treshhold"), value: String(sel.field("signatureThreshold")), copy: false },
                { label: qsTr("Verificators"), value: String(sel.field("verificators")), copy: false },
                { label: qsTr("Waiting Operations Count"), value: String(sel.field("waitingOperationsCount")), copy: false }
            ]
            delegate: Column {
                width: column.width
                visible: !modelData.optional || modelData.value !== ""
                Text { text: modelData.label; color: "#9aa3c0"; font.pixelSize: 12 * content.ui }
                Text {
                    objectName: "sharedFundsDetail_" + index
                    width: parent.width
                    wrapMode: Text.WrapAnywhere
                    text: modelData.value
                    color: "#ffffff"
                    font.pixelSize: 13 * content.ui
                    MouseArea {
                        anchors.fill: parent
                        enabled: modelData.copy
                        onClicked: content.copy(modelData.value, qsTr("Address copied"))
                    }
                }
            }
        }
        Repeater {
            model: sel.field("waitingOperationsHashes") || []
            delegate: Column {
                width: column.width
                Text { visible: index === 0; text: qsTr("Waiting Operations Hashes"); color: "#9aa3c0"; font.pixelSize: 12 * content.ui }
                Text {
                    width: parent.width
                    wrapMode: Text.WrapAnywhere
                    text: modelData
                    color: "#ffffff"
                    font.pixelSize: 12 * content.ui
                    MouseArea { anchors.fill: parent; onClicked: content.copy(modelData, qsTr("Hash copied")) }
                }
            }
        }
        Text { text: qsTr("Owner Addresses"); color: "#9aa3c0"; font.pixelSize: 12 * content.ui }
        SharedFundsOwners {
            width: column.width
            ui: content.ui
            fund: sel.fund
            numbered: false
            onCopied: function (notice) { content.copied(notice) }
        }
        Button {
            objectName: "sharedFundsCopyInfo"
            text: qsTr("Copy info")
            onClicked: content.copy(sharedFundsSelectedItemModel.getJsonStringItem(0), qsTr("Details copied"))
        }
    }
}
