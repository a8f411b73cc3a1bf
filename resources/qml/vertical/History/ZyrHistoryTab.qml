// The compact transaction history page "Transactions" ("historyTabVertical"): the status
// selector and the history list, or the locked-wallet view while the current wallet is
// locked. Other screens open it as the component "qrc:/vertical/History/ZyrHistoryTab.qml".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Item {
    id: tab
    objectName: "historyTabVertical"
    property bool locked: false
    // The shell's page shows its own title; a screen that embeds the page may show this one.
    property bool showTitle: false
    readonly property string walletName: typeof walletModule !== "undefined" && walletModule
                                         ? walletModule.currentWalletName : ""

    function updateLock() {
        locked = typeof walletModule !== "undefined" && walletModule && walletName !== ""
                && walletModule.getWalletStatus(walletName) === "non-Active"
        txExplorerModule.statusProcessing = !locked
    }
    Connections {
        target: typeof walletModule !== "undefined" ? walletModule : null
        ignoreUnknownSignals: true
        function onCurrentWalletChanged() { tab.updateLock() }
        function onWalletsModelChanged() { tab.updateLock() }
    }
    Component.onCompleted: updateLock()

    readonly property real scale_: typeof pt !== "undefined" ? pt : 1
    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 12 * tab.scale_
        anchors.rightMargin: 12 * tab.scale_
        spacing: 8
        Label { visible: tab.showTitle; text: qsTr("Transactions"); font.bold: true; font.pixelSize: 18 * (typeof pt !== "undefined" ? pt : 1) }
        ZyrHistoryTopPanel { Layout.fillWidth: true; visible: !tab.locked }
        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: active
            active: !tab.locked
            sourceComponent: Component { ZyrHistoryScreen {} }
        }
        // The locked view in the middle of the page, clear of the bottom tabs.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: tab.locked
            Column {
                objectName: "historyLockedView"
                anchors.centerIn: parent
                spacing: 12
                Image { objectName: "historyLockIcon"; anchors.horizontalCenter: parent.horizontalCenter
                        source: "qrc:/icons/light/lock.svg"; sourceSize: Qt.size(48, 48) }
                Button {
                    objectName: "historyUnlockButton"
                    text: qsTr("Unlock wallet")
                    onClicked: {
                        // The main window's one unlock popup (a screen shown on its own may name another).
                        var popup = typeof walletActivatePopup !== "undefined" ? walletActivatePopup
                                  : typeof mainWindow !== "undefined" && mainWindow.walletPopups ? mainWindow.walletPopups.activate : null
                        if (popup)
                            popup.show(tab.walletName, false)
                    }
                }
            }
        }
    }
}
