// The shared funds of the current wallet (desktop layout): an invitation to create one when
// there is none, otherwise the list in sections by network.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"

Item {
    id: screen
    objectName: "sharedFundsScreen"
    property real ui: 1
    readonly property string walletName: walletModule.getCurrentWalletName()
    readonly property string walletStatus: walletName !== "" ? walletModule.getWalletStatus(walletName) : ""
    readonly property bool canCreate: typeof modulesController !== "undefined" && modulesController.nodeIsConnected
                                      && modulesController.isNodeWorking && walletStatus !== "non-Active"
    signal createClicked()
    signal fundClicked()
    signal copied(string notice)

    Component.onCompleted: {
        sharedFundsController.activateTab()
        sharedFundsProxyModel.setWalletFilter(walletModule.getCurrentWalletName())
    }
    Component.onDestruction: sharedFundsController.deactivateTab()
    Connections {
        target: walletModule
        function onCurrentWalletChanged() { sharedFundsProxyModel.setWalletFilter(walletModule.getCurrentWalletName()) }
    }

    Column {
        objectName: "sharedFundsEmpty"
        anchors.centerIn: parent
        visible: sharedFundsProxyModel.count === 0
        spacing: 16 * screen.ui
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96 * screen.ui; height: 96 * screen.ui; radius: 48 * screen.ui
            color: "#2a2e3f"
            Text { anchors.centerIn: parent; text: "⛁"; color: "#79ffda"; font.pixelSize: 40 * screen.ui }
        }
        Button {
            objectName: "sharedFundsCreateEmpty"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Create shared fund")
            enabled: screen.canCreate
            onClicked: screen.createClicked()
        }
    }
    SharedFundsList {
        anchors.fill: parent
        ui: screen.ui
        visible: sharedFundsProxyModel.count > 0 && screen.walletStatus !== "non-Active"
        onFundClicked: screen.fundClicked()
        onCopied: function (notice) { screen.copied(notice) }
    }
}
