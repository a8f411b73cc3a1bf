// The details panel ("Info about order"): the rows of the chosen order with copy buttons.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"
import "OrderForm.js" as Form

Item {
    id: info
    objectName: "orderInfoPanel"
    property string kind: "VPN"
    property var record: ({})
    signal closeRequested()

    Text {
        id: title
        objectName: "orderInfoTitle"
        text: qsTr("Info about order")
        color: currTheme.text
        font.pixelSize: 16 * pt
        font.bold: true
    }
    ToolButton {
        objectName: "orderInfoClose"
        anchors.right: parent.right
        anchors.verticalCenter: title.verticalCenter
        icon.source: "qrc:/icons/light/x-lg.svg"
        onClicked: info.closeRequested()
    }
    ListView {
        objectName: "orderInfoRows"
        anchors.top: title.bottom
        anchors.topMargin: 12 * pt
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        spacing: 8 * pt
        model: Form.detailRows(info.kind, info.record)
        delegate: Item {
            objectName: "orderInfoRow_" + index
            width: ListView.view.width
            height: column.implicitHeight
            Column {
                id: column
                width: parent.width - (copy.visible ? copy.width : 0)
                Text {
                    objectName: "orderInfoLabel_" + index
                    text: modelData.label
                    color: currTheme.textSecondary
                    font.pixelSize: 11 * pt
                }
                Text {
                    objectName: "orderInfoValue_" + index
                    width: parent.width
                    text: modelData.value
                    color: currTheme.text
                    font.pixelSize: 13 * pt
                    wrapMode: Text.WrapAnywhere
                }
            }
            ZyrCopyButton {
                id: copy
                objectName: "orderInfoCopy_" + index
                Accessible.name: qsTr("Copy %1").arg(String(modelData.label).replace(/:\s*$/, ""))
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: modelData.copy !== ""
                textToCopy: modelData.value
                notificationText: modelData.copy
            }
        }
    }
}
