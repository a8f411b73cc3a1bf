// The shared funds of the current wallet on the current network (compact layout): the
// network's address, at most five funds until "Show all shared funds", pull to refresh, and
// the panels as bottom sheets.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"
import "qrc:/commonComponents/ZyrFocus.js" as ZyrFocus

Item {
    id: screen
    objectName: "sharedFundsScreenCompact"
    readonly property real ui: (typeof guiApp !== "undefined" && guiApp) ? guiApp.scaleFactor : 1
    property bool showAll: false
    property string currentSheet: ""
    property string lastNotice: ""
    readonly property string walletName: walletModule.getCurrentWalletName()
    readonly property string walletStatus: walletName !== "" ? walletModule.getWalletStatus(walletName) : ""
    readonly property bool canCreate: typeof modulesController !== "undefined" && modulesController.nodeIsConnected
                                      && modulesController.isNodeWorking && walletStatus !== "non-Active"

    function notify(text, ok) {
        lastNotice = text
        var w = screen.Window.window
        if (w && typeof w.showInfoNotification === "function")
            w.showInfoNotification(text, ok ? "check_icon.png" : "no_icon.png")
        else if (typeof infoBar !== "undefined" && infoBar)
            infoBar.show(text, ok ? "check_icon.png" : "no_icon.png")
    }
    function applyFilters() {
        sharedFundsProxyModel.setWalletFilter(walletModule.getCurrentWalletName())
        sharedFundsProxyModel.setNetworkFilter(walletModule.currentNetworkName)
    }
    function openSheet(name) {
        currentSheet = name
        sheets.sourceComponent = name === "create" ? createSheet : name === "actions" ? actionsSheet
                               : name === "verificators" ? verificatorsSheet : name === "pending" ? pendingSheet
                               : name === "details" ? detailsSheet : name === "refill" ? refillSheet
                               : name === "withdrawal" ? withdrawalSheet : name === "done" ? doneSheet : null
    }
    function closeSheet() { currentSheet = ""; sheets.sourceComponent = null }
    property var doneState: ({})
    function showDone(answer, queued, ok, failed, okLabel, okField, notice) {
        var r = answer || {}
        if (r.idQueue !== undefined)
            doneState = { title: queued, detail: qsTr("Id queue:\n") + r.idQueue, notice: qsTr("Id queue copied") }
        else if (r.success === true)
            doneState = { title: ok, detail: okLabel + (r[okField] ? r[okField] : r.tx_hash), notice: notice }
        else
            doneState = { title: failed, detail: r.message ? r.message : "", notice: "" }
        openSheet("done")
    }

    Component.onCompleted: {
        sharedFundsController.activateTab()
        applyFilters()
    }
    Component.onDestruction: sharedFundsController.deactivateTab()
    Connections {
        target: walletModule
        function onCurrentWalletChanged() { sharedFundsController.updateSelectedWalletKeyData(); screen.applyFilters() }
        function onWalletsModelChanged() { sharedFundsController.updateSelectedWalletKeyData(); screen.applyFilters() }
        function onCurrentNetworkChanged() { screen.applyFilters() }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12 * screen.ui
        spacing: 8 * screen.ui
        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "sharedFundsCompactAddress"
                Layout.fillWidth: true
                elide: Text.ElideMiddle
                text: walletModule.currentNetworkName + qsTr(" address: ") + walletModule.getCurrentAddressWallet()
                color: "#9aa3c0"
                font.pixelSize: 12 * screen.ui
            }
            ZyrCopyButton {
                textToCopy: walletModule.getCurrentAddressWallet()
                notificationText: qsTr("Address copied")
                Accessible.name: qsTr("Copy the %1 address").arg(walletModule.currentNetworkName)
                onCopied: screen.lastNotice = qsTr("Address copied")
            }
        }
        Button {
            objectName: "sharedFundsCreateCompact"
            Layout.fillWidth: true
            text: qsTr("Create shared fund")
            enabled: screen.canCreate
            onClicked: screen.openSheet("create")
        }
        SharedFundsList {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            ui: screen.ui
            visible: sharedFundsProxyModel.count > 0 && screen.walletStatus !== "non-Active"
            maxRows: screen.showAll ? -1 : 5
            onFundClicked: screen.openSheet("actions")
            onCopied: function (notice) { screen.notify(notice, true) }
            onDragEnded: if (contentY < -60 * screen.ui) sharedFundsController.smartUpdateWalletsSharedFunds()
        }
        // Without a list the rows above stay at the top.
        Item { Layout.fillHeight: true; visible: !list.visible }
        Button {
            objectName: "sharedFundsShowAll"
            Layout.fillWidth: true
            visible: sharedFundsProxyModel.count > 5
            text: screen.showAll ? qsTr("Show less shared funds") : qsTr("Show all shared funds")
            onClicked: screen.showAll = !screen.showAll
        }
    }

    Loader {
        id: sheets
        anchors.fill: parent
        z: 10
        // A form sheet takes the keyboard in its first field, another sheet takes it itself,
        // so Escape closes any of them.
        onLoaded: Qt.callLater(function () {
            if (sheets.item && !ZyrFocus.enterNamed(sheets.item))
                sheets.item.forceActiveFocus()
        })
    }
    Component {
        id: createSheet
        CreateSharedFundsBottomScreen {
            ui: screen.ui
            onCloseClicked: screen.closeSheet()
            onResult: function (answer) {
                screen.showDone(answer, qsTr("Shared Fund\nPlaced to queue"), qsTr("Shared fund\nCreated successfully!"),
                                qsTr("Shared fund\nCreating error"), qsTr("Address:\n"), "addr", qsTr("Address copied"))
            }
            onNotice: function (text, ok) { screen.notify(text, ok) }
        }
    }
    Component {
        id: actionsSheet
        ActionsSharedFundsBottomScreen {
            ui: screen.ui
            onCloseClicked: { sharedFundsController.clearSelectedSharedFund(); screen.closeSheet() }
            onRefill: screen.openSheet("refill")
            onWithdrawal: screen.openSheet("withdrawal")
            onPending: screen.openSheet("pending")
            onVerificatorsClicked: screen.openSheet("verificators")
            onDetails: screen.openSheet("details")
        }
    }
    Component {
        id: verificatorsSheet
        VerificatorsSharedFundsBottomScreen { ui: screen.ui; onCloseClicked: screen.openSheet("actions"); onNotice: function (t, ok) { screen.notify(t, ok) } }
    }
    Component {
        id: pendingSheet
        PendingWithdrawalsSharedFundsBottomScreen { ui: screen.ui; onCloseClicked: screen.openSheet("actions"); onNotice: function (t, ok) { screen.notify(t, ok) } }
    }
    Component {
        id: detailsSheet
        DetailsSharedFundsBottomScreen { ui: screen.ui; onCloseClicked: screen.openSheet("actions"); onNotice: function (t, ok) { screen.notify(t, ok) } }
    }
    Component {
        id: refillSheet
        RefillBottomScreen {
            ui: screen.ui
            onCloseClicked: screen.openSheet("actions")
            onResult: function (answer) {
                screen.showDone(answer, qsTr("Refill\nPlaced to queue"), qsTr("Refill\nSuccessfully!"), qsTr("Refill\nError!"),
                                qsTr("Hash:\n"), "tx_hash", qsTr("Hash copied"))
            }
        }
    }
    Component {
        id: withdrawalSheet
        WithdrawalBottomScreen {
            ui: screen.ui
            onCloseClicked: screen.openSheet("actions")
            onResult: function (answer) {
                screen.showDone(answer, qsTr("Shared funds\nPlaced to queue"), qsTr("Shared funds\nCreated successfully!"),
                                qsTr("Shared funds\nError create!"), qsTr("Hash:\n"), "tx_hash", qsTr("Hash copied"))
            }
            onNotice: function (text, ok) { screen.notify(text, ok) }
        }
    }
    Component {
        id: doneSheet
        DoneCreateSharedFundsBottomScreen {
            ui: screen.ui
            title: screen.doneState.title || ""
            detail: screen.doneState.detail || ""
            copyNotice: screen.doneState.notice || ""
            onCloseClicked: screen.closeSheet()
            onNotice: function (t, ok) { screen.notify(t, ok) }
        }
    }
}
