// The validator fee orders of the current network, all or only this master node's (its
// stored certificate hash), from the service-orders list ("modelOrdersProxy").
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"

Rectangle {
    id: panel
    objectName: "masterNodeOrdersPanel"
    color: currTheme.panel
    radius: 8 * pt
    signal closeClicked()
    signal createClicked()
    signal notice(string text, bool ok)

    readonly property bool hasOrders: typeof modelOrdersProxy !== "undefined" && modelOrdersProxy !== null
    readonly property bool hasModule: typeof ordersModule !== "undefined" && ordersModule !== null

    function applyFilter() {
        if (!hasOrders || !modelOrdersProxy.setFilter)
            return
        var personal = filterCombo.currentIndex === 1
        modelOrdersProxy.setFilter(nodeMasterModule.currentNetwork,
                                   personal ? nodeMasterModule.getMasterNodeData("certHash") : "All")
    }
    Component.onCompleted: {
        if (hasModule) {
            if (ordersModule.currentTab !== undefined)
                ordersModule.currentTab = 2
            ordersModule.statusProcessing = true
        }
        applyFilter()
    }
    Component.onDestruction: {
        if (hasModule)
            ordersModule.statusProcessing = false
        if (hasOrders && modelOrdersProxy.setFilter)
            modelOrdersProxy.setFilter("All", "All")
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16 * pt
        spacing: 8 * pt
        RowLayout {
            Layout.fillWidth: true
            Text { text: qsTr("Orders"); color: currTheme.text; font.pixelSize: 16 * pt; font.bold: true; Layout.fillWidth: true }
            ToolButton {
                objectName: "masterNodeOrdersClose"
                icon.source: "qrc:/icons/light/x-lg.svg"
                onClicked: panel.closeClicked()
            }
        }
        ComboBox {
            id: filterCombo
            objectName: "masterNodeOrdersFilter"
            Layout.fillWidth: true
            model: [qsTr("All"), qsTr("Personal")]
            onActivated: panel.applyFilter()
        }
        ListView {
            objectName: "masterNodeOrdersList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: panel.hasOrders ? modelOrdersProxy : null
            delegate: ColumnLayout {
                width: ListView.view.width
                spacing: 2 * pt
                Text { text: model.created || ""; color: currTheme.textSecondary; font.pixelSize: 12 * pt }
                Text { text: qsTr("Price") + " " + (model.price || "") + " " + (model.price_token || ""); color: currTheme.text; font.pixelSize: 13 * pt }
                RowLayout {
                    Text { text: qsTr("Hash") + " " + (model.hash || ""); color: currTheme.text; font.pixelSize: 12 * pt; elide: Text.ElideMiddle; Layout.fillWidth: true }
                    ZyrCopyButton {
                        palette.buttonText: currTheme.text
                        textToCopy: model.hash || ""
                        Accessible.name: qsTr("Copy the hash")
                        Accessible.description: model.hash || ""
                        onCopied: panel.notice(qsTr("Address copied"), true)
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Button { text: qsTr("Edit order"); enabled: false; Layout.fillWidth: true }
            Button {
                objectName: "masterNodeCreateOrderButton"
                text: qsTr("Create order")
                Layout.fillWidth: true
                onClicked: panel.createClicked()
            }
        }
    }
}
