// The compact layout's wallet page: the get-started screen, the locked screen or the wallet
// with its networks, address, tokens and last actions (the history's last-actions list plugs
// in at "historyScreen"), with the token sheet and the receive screen. Two tabs under the
// network buttons: "Tokens" (the above) and "Shared funds" (the shared-funds screen with its
// own sheets); returning to the tokens clears the shared-funds selection.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"
import "qrc:/commonComponents/WalletLogic.js" as WalletLogic
import "qrc:/commonComponents/ZyrFocus.js" as ZyrFocus
import "qrc:/vertical"
import "qrc:/widgets"

Item {
    id: page
    objectName: "walletPage"
    property string pageState: "WALLETDEFAULT"
    property bool showAllTokens: false
    property string address: ""
    property var selectedToken: null
    property string walletTab: "tokens"   // "tokens" or "sharedFunds"
    function showWalletTab(name) {
        if (name === walletTab)
            return
        if (name === "tokens" && typeof sharedFundsController !== "undefined")
            sharedFundsController.clearSelectedSharedFund()
        walletTab = name
    }
    property var walletPopups: mainWindow.walletPopups

    function isLocked() {
        var i = walletModule.currentWalletIndex
        return i >= 0 && i < walletModelList.count && walletModelList.get(i).statusProtected === "non-Active"
    }
    function currentNetwork() {
        if (walletModule.currentNetworkName !== "")
            return walletModule.currentNetworkName
        return walletModelInfo.count > 0 ? walletModelInfo.get(0).networkName : ""
    }
    function updateWalletModel() {
        if (walletModule.currentWalletName === "" || walletModelList.count === 0)
            pageState = "WALLETDEFAULT"
        else if (walletModule.getWalletStatus(walletModule.currentWalletName) === "non-Active")
            pageState = "WALLETPROTECTED"
        else
            pageState = "WALLETSHOW"
        address = walletModule.getCurrentAddressWallet()
    }
    // The page shown: the one leaving (fading out under the next page, which is the current tab
    // already) no longer sets the shared history's filters, which are the next page's then.
    function isShownPage() {
        return typeof mainWindow === "undefined" || !mainWindow || !mainWindow.currentTag
                || mainWindow.currentTag === "Wallet"
    }
    function setHistory(on) {
        if (typeof modelHistory === "undefined" || !modelHistory)
            return
        if (on) {
            modelHistory.setFilterString("")
            modelHistory.setCurrentStatus("All statuses")
            modelHistory.setCurrentPeriod(["All time", false])
            modelHistory.setNetworkFilter(currentNetwork())
            modelHistory.setLastActions(true)
        } else {
            modelHistory.setLastActions(false)
        }
    }

    // A locked wallet's page gives the keyboard to "Unlock wallet" (at a start as later), unless
    // the keyboard is busy elsewhere (a popup, a field of another part of the window).
    function focusUnlock() {
        if (pageState !== "WALLETPROTECTED" || !page.visible || !unlockButton.visible)
            return
        // The keyboard is nowhere, on the page, on what holds the page (the layout's loader
        // when the layout has just been made), or where the start put it: it goes to "Unlock
        // wallet".
        var f = Window.activeFocusItem
        var startedOn = page.Window.window ? page.Window.window.startFocusItem : undefined
        if (!f || !f.visible || ZyrFocus.holds(page, f) || ZyrFocus.holds(f, page) || (startedOn && f === startedOn))
            unlockButton.forceActiveFocus(Qt.OtherFocusReason)
    }
    onPageStateChanged: Qt.callLater(focusUnlock)
    onVisibleChanged: if (visible) Qt.callLater(focusUnlock)
    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() { if (page.pageState === "WALLETPROTECTED") Qt.callLater(page.focusUnlock) }
    }

    Component.onCompleted: {
        Qt.callLater(focusUnlock)
        updateWalletModel()
        walletModule.statusProcessing = true
        if (!isLocked()) {
            txExplorerModule.statusProcessing = true
            setHistory(true)
        }
    }
    // Leaving the page: the main window calls it before it makes the next page, this one still
    // whole. The wallet and the history stop their updates, the network filter and the last
    // actions come off the shared history list, the chosen fund is let go; the page fading out
    // under the next one answers no more of the wallet's changes.
    property bool hasLeft: false
    function leave() {
        if (hasLeft)
            return
        hasLeft = true
        walletModule.statusProcessing = false
        txExplorerModule.statusProcessing = false
        if (typeof modelHistory !== "undefined" && modelHistory) {
            modelHistory.setNetworkFilter("All")
            modelHistory.setLastActions(false)
        }
        if (typeof sharedFundsController !== "undefined")
            sharedFundsController.clearSelectedSharedFund()
    }
    // By the time this runs the page's items are already apart: nothing here changes a model
    // its lists show (a model changed here had the dying page's lists make and place rows in a
    // tree being torn down).
    Component.onDestruction: {
        if (hasLeft)
            return
        walletModule.statusProcessing = false
        txExplorerModule.statusProcessing = false
    }

    Connections {
        target: walletModule
        enabled: !page.hasLeft
        function onCurrentWalletChanged() { page.updateWalletModel() }
        function onListWalletChanged() { page.updateWalletModel() }
        function onCurrentNetworkChanged() {
            page.updateWalletModel()
            if (typeof modelHistory !== "undefined" && modelHistory && page.isShownPage())
                modelHistory.setNetworkFilter(page.currentNetwork())
        }
        function onWalletsModelChanged(name) {
            page.updateWalletModel()
            var locked = page.isLocked()
            if (!locked && !txExplorerModule.statusProcessing)
                txExplorerModule.statusProcessing = true
            else if (locked && txExplorerModule.statusProcessing)
                txExplorerModule.statusProcessing = false
            if (page.isShownPage())
                page.setHistory(!locked)
        }
    }

    // ---- get started ----
    ColumnLayout {
        objectName: "walletGetStartedScreen"
        anchors.centerIn: parent
        width: parent.width - 40 * pt
        visible: page.pageState === "WALLETDEFAULT"
        spacing: 12 * pt
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: "#ffffff"
            text: qsTr("You don’t have any wallets. Create a new wallet or import an existing one.")
        }
        ZyrUnreadableWallets {
            Layout.fillWidth: true
        }
        Button {
            objectName: "walletGetStarted"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Get started")
            // Hidden once a wallet exists: then it is no focus stop Enter could press.
            enabled: modulesController.nodeIsConnected && page.pageState === "WALLETDEFAULT"
            opacity: enabled ? 1 : 0.45  // the style draws a disabled button as an enabled one
            onClicked: startSheet.show()
        }
        Text {
            objectName: "walletGetStartedHint"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: !modulesController.nodeIsConnected
            color: "#9aa3c0"
            text: WalletLogic.startHint(app.nodeMode, app.nodeURL)
        }
        ZyrNodeWaitPanel {
            Layout.fillWidth: true
            visible: !modulesController.nodeIsConnected
            onImportRequested: startSheet.openImport()
            onSettingsRequested: mainWindow.openTab("Settings")
            onNodeModeRequested: mainWindow.openNodeModeChoice()
        }
    }

    // ---- locked ----
    ColumnLayout {
        objectName: "walletProtectedScreen"
        anchors.centerIn: parent
        visible: page.pageState === "WALLETPROTECTED"
        spacing: 12 * pt
        Text { Layout.alignment: Qt.AlignHCenter; text: qsTr("Wallet protected"); color: "#ffffff"; font.pixelSize: 18 * pt }
        Text { objectName: "walletProtectedName"; Layout.alignment: Qt.AlignHCenter; textFormat: Text.PlainText
               text: walletModule.displayName(walletModule.currentWalletName); color: "#9aa3c0" }
        Button {
            id: unlockButton
            objectName: "walletUnlockButton"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Unlock wallet")
            onClicked: page.walletPopups.activate.show(walletModule.currentWalletName, false)
        }
        Button {
            objectName: "walletProtectedSettings"
            Layout.alignment: Qt.AlignHCenter
            flat: true
            text: qsTr("Wallet settings")
            onClicked: settingsSheet.show()
        }
    }

    // ---- wallet ----
    ColumnLayout {
        objectName: "walletShowScreen"
        anchors.fill: parent
        anchors.margins: 12 * pt
        visible: page.pageState === "WALLETSHOW"
        spacing: 10 * pt
        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "walletPageCurrentName"
                Layout.fillWidth: true
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: walletModule.displayName(walletModule.currentWalletName)
                color: "#ffffff"
                font.bold: true
                font.pixelSize: 16 * pt
            }
            Text { objectName: "walletOffline"; visible: walletModule.isCachedData; text: qsTr("Offline"); color: "#ffcb5f" }
            Button { objectName: "walletAddressBookButton"; flat: true; text: qsTr("Address book")
                     onClicked: page.walletPopups.addressBookScreen.show() }
            ToolButton {
                objectName: "walletSettingsButton"
                icon.source: "qrc:/icons/light/gear.svg"
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Wallet settings")
                Accessible.name: qsTr("Wallet settings")
                onClicked: settingsSheet.show()
            }
        }
        // With no node answering, what to check, as the desktop's top bar says it.
        Text {
            objectName: "walletOfflineDetail"
            visible: walletModule.isCachedData && !modulesController.nodeIsConnected
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            wrapMode: Text.WordWrap
            text: qsTr("Offline: no node answers. Check that the node runs and, under Settings, the node mode and address; Send and Web3 wait for it.")
            color: "#ffcb5f"
            font.pixelSize: 12 * pt
        }
        Flow {
            Layout.fillWidth: true
            spacing: 6 * pt
            Repeater {
                model: walletModelInfo
                delegate: Button {
                    objectName: "walletNetworkButton_" + model.networkName
                    text: model.networkName
                    highlighted: model.networkName === page.currentNetwork()
                    // One network of the wallet is shown: a choice of a group, the shown one checked.
                    readonly property int zyrAccessibleRole: Accessible.RadioButton
                    readonly property bool zyrAccessibleChecked: highlighted
                    Accessible.checkable: true
                    Accessible.checked: zyrAccessibleChecked
                    Accessible.description: qsTr("The network shown")
                    onClicked: walletModule.setCurrentNetworkName(model.networkName)
                }
            }
        }
        // The tabs, made anew with the interface's language, stand in a row, not a layout.
        Row {
            objectName: "walletPageTabs"
            Layout.fillWidth: true
            spacing: 5
            Repeater {
                model: [{ tag: "tokens", name: qsTr("Tokens") }, { tag: "sharedFunds", name: qsTr("Shared funds") }]
                // Two views of the wallet: tabs to a screen reader (a checkable button was
                // read as a check box), the shown one selected.
                delegate: TabButton {
                    objectName: "walletPageTab_" + modelData.tag
                    readonly property bool current: page.walletTab === modelData.tag
                    checkable: false  // chosen by its click, drawn as chosen by `current`
                    checked: current
                    width: implicitWidth
                    font.bold: current
                    text: modelData.name
                    Accessible.name: modelData.name
                    // Told apart from the menu's "Tokens" page.
                    Accessible.description: qsTr("A view of the current wallet")
                    Accessible.selected: current
                    onClicked: page.showWalletTab(modelData.tag)
                }
            }
        }
        Loader {
            objectName: "walletPageSharedFunds"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: active
            active: page.walletTab === "sharedFunds" && page.pageState === "WALLETSHOW"
            source: "qrc:/vertical/SharedFunds/SharedFundsScreen.qml"
        }
        Flickable {
            id: walletFlick
            objectName: "walletTokensFlick"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: page.walletTab === "tokens"
            // Room on every side for the keyboard's ring of a control at the edge (the view clips).
            contentHeight: walletColumn.implicitHeight + 2 * walletColumn.y
            clip: true
            onDragEnded: if (contentY < -60 * pt) { walletModule.updateWalletInfo(); txExplorerModule.updateHistory() }
            ColumnLayout {
                id: walletColumn
                x: 3
                y: 3
                width: walletFlick.width - 2 * x
                spacing: 10 * pt
                RowLayout {
                    Layout.fillWidth: true
                    // The label keeps to its words; the address beside it is cut in its
                    // middle, never at its start.
                    Text {
                        objectName: "walletAddressLabel"
                        Layout.maximumWidth: walletColumn.width / 2
                        elide: Text.ElideRight
                        color: "#9aa3c0"
                        text: page.currentNetwork() + qsTr(" address: ")
                    }
                    ZyrAddressText {
                        objectName: "walletAddressLine"
                        color: "#9aa3c0"
                        address: page.address
                    }
                    ZyrCopyButton { textToCopy: page.address; notificationText: qsTr("Address copied"); scale_: pt
                                    Accessible.name: qsTr("Copy the %1 address").arg(page.currentNetwork()) }
                    ToolButton {
                        objectName: "walletReceiveButton"
                        icon.source: "qrc:/icons/light/qr-code.svg"
                        icon.width: 22 * pt
                        icon.height: 22 * pt
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("Show QR code")
                        Accessible.name: qsTr("Show the %1 address as a QR code").arg(page.currentNetwork())
                        onClicked: receiveScreen.open()
                    }
                }
                Text {
                    objectName: "walletLoadingText"
                    visible: !walletModule.dataIsLoad || !txExplorerModule.dataIsLoad
                    color: "#9aa3c0"
                    text: !walletModule.dataIsLoad && txExplorerModule.dataIsLoad ? qsTr("Wallet loading...")
                          : walletModule.dataIsLoad && !txExplorerModule.dataIsLoad ? qsTr("Last Actions loading...")
                          : qsTr("Data loading...")
                }
                Text {
                    objectName: "walletNoTokens"
                    visible: walletTokensModel.count === 0
                    color: "#9aa3c0"
                    text: qsTr("There are no tokens yet")
                }
                // The token rows stand in a column, not in the page's layout: they are made anew
                // as the wallet's tokens change, and a layout whose width follows the view's,
                // resized after a row went and before its next polish, still placed the row
                // already destroyed (Qt 6.4). A column places its rows afresh each time.
                Column {
                    id: tokenRows
                    objectName: "walletTokenRows"
                    visible: walletTokensModel.count > 0
                    Layout.fillWidth: true
                    spacing: walletColumn.spacing
                    Repeater {
                        objectName: "walletTokensRepeater"
                        model: walletTokensModel
                        delegate: ZyrTile {
                            objectName: "walletTokenRow_" + model.tiker
                            visible: page.showAllTokens || index < 3
                            width: tokenRows.width
                            height: visible ? (model.unconfirmed ? 56 : 40) * pt : 0
                            // The balance is read with the token, as the row shows it.
                            Accessible.name: model.tokenName + ": " + model.value + " " + model.tiker
                            onActivated: { page.selectedToken = { name: model.tokenName, value: model.value, ticker: model.tiker }; tokenSheet.open() }
                            Rectangle { anchors.fill: parent; color: "#2a2e3f"; radius: 6 * pt }
                            RowLayout {
                                anchors.fill: parent
                                anchors.margins: 8 * pt
                                Text { Layout.fillWidth: true; text: model.tokenName; color: "#ffffff" }
                                ColumnLayout {
                                    spacing: 0
                                    Text { Layout.alignment: Qt.AlignRight; text: model.value + " " + model.tiker; color: "#ffffff" }
                                    // The last refresh failed: the balance is as the node last confirmed it.
                                    Text {
                                        objectName: "walletUnconfirmed_" + model.tiker
                                        Layout.alignment: Qt.AlignRight
                                        visible: model.unconfirmed
                                        text: model.confirmedAt !== "" ? qsTr("Not confirmed since %1").arg(model.confirmedAt)
                                                                       : qsTr("Not confirmed by the node")
                                        color: "#ff9f4a"
                                        font.pixelSize: 11 * pt
                                    }
                                }
                            }
                        }
                    }
                }
                Button {
                    objectName: "walletShowAllTokens"
                    visible: walletTokensModel.count > 3
                    flat: true
                    text: page.showAllTokens ? qsTr("Show less tokens") : qsTr("Show all tokens")
                    onClicked: page.showAllTokens = !page.showAllTokens
                }
                Text { text: qsTr("Last actions"); color: "#ffffff"; font.bold: true }
                // The history's last-actions list (the main window names it).
                Loader {
                    objectName: "historyScreen"
                    Layout.fillWidth: true
                    Layout.preferredHeight: item ? item.implicitHeight : 0
                    active: !page.isLocked()
                    source: mainWindow.historyScreenSource !== undefined ? mainWindow.historyScreenSource : ""
                }
            }
        }
    }

    // ---- token sheet ----
    // Sized to its content, but never taller than the window: the rest scrolls (with the wheel
    // too), so "Receive" and "Send" are always within reach.
    Popup {
        id: tokenSheet
        objectName: "walletTokenSheet"
        parent: Overlay.overlay
        width: parent ? parent.width : 300
        height: Math.min(sheetFlick.contentHeight + topPadding + bottomPadding, parent ? parent.height : 600)
        y: parent ? parent.height - height : 0
        modal: true
        focus: true
        padding: 16 * pt
        onAboutToShow: sheetFlick.contentY = 0
        // Back from the receive screen it opened: the keyboard on "Receive" again, with its ring.
        property bool backFromReceive: false
        onOpened: {
            if (backFromReceive && sheetReceive.enabled) {
                // The sheet gives it back to its last control itself, with no ring: taken again.
                sheetReceive.focus = false
                sheetReceive.forceActiveFocus(Qt.TabFocusReason)
            }
            backFromReceive = false
        }
        background: Rectangle { color: "#252838"; radius: 12 * pt }
        contentItem: Flickable {
            id: sheetFlick
            objectName: "walletTokenSheetScroll"
            clip: true
            contentWidth: width
            // Room on every side for the keyboard's ring of a control at the edge (the copy sign).
            contentHeight: sheetColumn.implicitHeight + 2 * sheetColumn.y
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: sheetFlick.contentHeight > sheetFlick.height + 1 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
            ColumnLayout {
                id: sheetColumn
                x: 3
                y: 3
                width: sheetFlick.width - 2 * x
                spacing: 8 * pt
                Text { text: page.selectedToken ? page.selectedToken.name : ""; color: "#ffffff"; font.bold: true; font.pixelSize: 17 * pt
                       Layout.fillWidth: true; wrapMode: Text.WrapAtWordBoundaryOrAnywhere; textFormat: Text.PlainText }
                Text { text: qsTr("Balance"); color: "#9aa3c0" }
                Text { objectName: "walletTokenSheetBalance"; color: "#ffffff"
                       text: page.selectedToken ? page.selectedToken.value + " " + page.selectedToken.ticker : "" }
                Text { text: qsTr("Wallet address"); color: "#9aa3c0"; visible: page.address !== "" }
                RowLayout {
                    Layout.fillWidth: true
                    visible: page.address !== ""  // none on a network whose identifier the wallet does not know
                    ZyrAddressText { objectName: "walletTokenSheetAddress"; address: page.address; color: "#ffffff" }
                    ZyrCopyButton { textToCopy: page.address; notificationText: qsTr("Address copied"); scale_: pt
                                    Accessible.name: qsTr("Copy the %1 address").arg(page.currentNetwork())
                                    Accessible.description: page.selectedToken ? page.selectedToken.name : "" }
                }
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    Button { id: sheetReceive; objectName: "walletTokenSheetReceive"; text: qsTr("Receive"); enabled: page.address !== ""
                             onClicked: { tokenSheet.close(); receiveScreen.fromSheet = true; receiveScreen.open() } }
                    Button {
                        objectName: "walletTokenSheetSend"
                        text: qsTr("Send")
                        enabled: modulesController.isNodeWorking && !walletModule.isCachedData
                        onClicked: {
                            tokenSheet.close()
                            var net = page.currentNetwork()
                            var ticker = page.selectedToken ? page.selectedToken.ticker : ""
                            // A wallet locked meanwhile (its activation ran out): say why and unlock.
                            if (walletModule.getWalletStatus(walletModule.currentWalletName) === "non-Active")
                                page.walletPopups.activate.showBecause(walletModule.currentWalletName,
                                                                       qsTr("The wallet is locked: unlock it to send tokens."),
                                                                       function () { page.walletPopups.transfer.show(net, ticker) })
                            else
                                page.walletPopups.transfer.show(net, ticker)
                        }
                    }
                }
            }
        }
    }

    // ---- wallet creation, restore and import ----
    ZyrWalletStartSheet {
        id: startSheet
        // The keyboard comes back to what the page now shows (the new wallet, not the
        // get-started button it came from).
        onClosed: Qt.callLater(function () { if (!startSheet.opened) ZyrFocus.enter(page) })
    }
    ZyrWalletSettingsSheet {
        id: settingsSheet
        onAddWalletRequested: startSheet.show()
    }

    // ---- receive ----
    Popup {
        id: receiveScreen
        objectName: "walletReceivePopup"
        parent: Overlay.overlay
        width: parent ? parent.width : 300
        height: parent ? parent.height : 600
        padding: 0
        modal: true
        focus: true
        // Opened from the token sheet, it goes back to the sheet when it closes.
        property bool fromSheet: false
        onClosed: {
            if (!fromSheet)
                return
            fromSheet = false
            tokenSheet.backFromReceive = true
            tokenSheet.open()
        }
        contentItem: ZyrReceiveScreen {
            walletName: walletModule.currentWalletName
            address: page.address
            scaleFactor: pt
            onBack: receiveScreen.close()
        }
    }
}
