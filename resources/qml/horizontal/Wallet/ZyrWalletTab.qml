// The dashboard tab of the desktop layout: the top panel with the wallet choice and actions,
// the centre with the current wallet's networks, addresses and balances (or the no-wallets
// screen), and the right-hand panel stack: last actions (the history screen plugs in there,
// see "historyScreen"), and the wallet creation and restore flow. While wallets exist the
// centre offers two tabs: "Tokens" (the above) and "Shared funds", whose list and right-hand
// panels take the place of the centre and the right panel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"
import "qrc:/widgets"
import "qrc:/commonComponents/WalletLogic.js" as WalletLogic
import "qrc:/commonComponents/ZyrFocus.js" as ZyrFocus

Item {
    id: tab
    objectName: "walletTab"
    property string state_: "WALLETDEFAULT"
    property string screen: "noWallets"   // "noWallets", "createPlaceholder", "wallet"
    property bool walletShown: false
    // The creation command has been sent and not answered yet.
    property bool creating: false
    // Set as the tab goes: its last actions are not made again then (emptying the panel's stack
    // made them, and they put the shared history back to last actions under the next page).
    property bool closing: false
    property string currentStatus: ""
    property string currentName: ""
    property string centreTab: "tokens"   // "tokens" or "sharedFunds"
    property var walletPopups: mainWindow.walletPopups
    property QtObject logicWallet: QtObject {
        property bool restoreWalletMode: false
        property string walletType: "Standart"
        property string walletRecoveryType: "Words"
        property string walletStorageLocation: "Wallet"
        property bool is12Words: false
        property string signatureAmount: "Single"
    }
    property var walletInfo: ({ name: "", signature_type: "", password: "", recovery_hash: "", network: "", chain: "" })
    property var commandResult: ({ success: false, message: "" })

    function rowAt(i) { return i >= 0 && i < walletModelList.count ? walletModelList.get(i) : null }
    function isLocked() {
        var row = rowAt(walletModule.currentWalletIndex)
        return row !== null && row.statusProtected === "non-Active"
    }
    function setHistoryProcessing(on) {
        // The tab going leaves the shared history to the page shown after it.
        if (on && closing)
            return
        txExplorerModule.statusProcessing = on
        if (typeof modelHistory !== "undefined" && modelHistory)
            modelHistory.setLastActions(on)
    }
    function readCurrent() {
        var row = rowAt(walletModule.currentWalletIndex)
        currentStatus = row ? row.statusProtected : ""
        currentName = walletModule.currentWalletName
    }
    function updateScreen() {
        readCurrent()
        var row = rowAt(walletModule.currentWalletIndex)
        if (walletModelList.count === 0) {
            walletShown = false
            screen = state_ === "WALLETCREATE" ? "createPlaceholder" : "noWallets"
            return
        }
        if (walletShown || (row && (row.isLoad || row.statusProtected === "non-Active")) || walletModule.dataIsLoad)
            walletShown = true
        screen = "wallet"
    }
    // The navigator of the right-hand panel. Each step takes the keyboard when it opens (the
    // popup it was chosen from has closed by then), so its first field is one key away.
    function showStep(component) {
        var step = rightStack.push(component)
        Qt.callLater(function () { if (rightStack.currentItem === step) ZyrFocus.enter(step) })
    }
    function createWallet() {
        state_ = "WALLETCREATE"; logicWallet.restoreWalletMode = false; creating = false
        txExplorerModule.statusProcessing = false
        showStep(createFormComponent)
        updateScreen()
    }
    function restoreWalletFunc() {
        state_ = "WALLETCREATE"; logicWallet.restoreWalletMode = true; creating = false
        txExplorerModule.statusProcessing = false
        showStep(createFormComponent)
        updateScreen()
    }
    function recoveryWalletFunc() { txExplorerModule.statusProcessing = false; showStep(recoveryComponent) }
    function doneWalletFunc() { creating = false; state_ = "WALLETSHOW"; txExplorerModule.statusProcessing = true; showStep(resultComponent) }
    function sharedFundsPanel() { return sharedFundsLoader.item }
    function showCentreTab(name) {
        if (name === "sharedFunds" && walletModelList.count === 0)
            name = "tokens"
        if (name === centreTab)
            return
        if (name === "tokens" && typeof sharedFundsController !== "undefined")
            sharedFundsController.clearSelectedSharedFund()
        centreTab = name
    }
    function popPage() {
        if (centreTab === "sharedFunds" && sharedFundsPanel()) {
            sharedFundsPanel().openDefault()
            state_ = walletModelList.count === 0 ? "WALLETDEFAULT" : "WALLETSHOW"
            updateScreen()
            return
        }
        // A step left by the keyboard hands it to the top panel, not to a page gone or hidden.
        var hadKeys = rightStack.activeFocus
        rightStack.clear()
        rightStack.push(lastActionsComponent)
        if (hadKeys)
            Qt.callLater(function () { ZyrFocus.enter(topPanel) })
        if (!isLocked())
            setHistoryProcessing(true)
        state_ = walletModelList.count === 0 ? "WALLETDEFAULT" : "WALLETSHOW"
        updateScreen()
    }
    function showNotice(text, success) { noticeBar.show(text, success ? "check-circle" : "exclamation-triangle") }

    Component.onCompleted: {
        updateScreen()
        walletModule.statusProcessing = true
        if (!isLocked())
            setHistoryProcessing(true)
        rightStack.push(lastActionsComponent)
    }
    // Leaving the page: the main window calls it before it makes the next page, this one still
    // whole. The wallet and the history stop their updates, the last actions' filter comes off
    // the shared history list, the chosen fund is let go.
    property bool hasLeft: false
    function leave() {
        hasLeft = true
        closing = true
        walletModule.statusProcessing = false
        setHistoryProcessing(false)
        if (typeof sharedFundsController !== "undefined")
            sharedFundsController.clearSelectedSharedFund()
    }
    // By the time this runs the page's items are already apart: nothing here changes a model
    // its lists show or a stack of its own (the right-hand stack's pages go with it). A model
    // changed here had the dying page's lists make and place rows in a tree being torn down.
    Component.onDestruction: {
        if (hasLeft)
            return
        closing = true
        walletModule.statusProcessing = false
        txExplorerModule.statusProcessing = false
    }

    Connections {
        target: walletModule
        function onCurrentWalletChanged() {
            var creatingFund = tab.centreTab === "sharedFunds" && tab.sharedFundsPanel()
                               && tab.sharedFundsPanel().currentPanel === "create"
            if (!creatingFund && walletModelList.count !== 1 && walletCombo.currentText !== walletModule.currentWalletName)
                tab.popPage()
            tab.walletShown = false
            tab.updateScreen()
        }
        function onListWalletChanged() {
            if (walletModelList.count === 0)
                tab.showCentreTab("tokens")
            tab.updateScreen()
        }
        function onWalletsModelChanged(name) {
            tab.updateScreen()
            // Only while shown: a tab left (hidden, going) would set the next page's history.
            if (tab.visible)
                tab.setHistoryProcessing(!tab.isLocked())
        }
        function onWalletOperationSuccess(message) { tab.showNotice(message, true); walletModule.updateWalletList() }
        function onWalletOperationError(error) { tab.showNotice(error, false) }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.rightMargin: 16 * pt
        anchors.bottomMargin: 12 * pt
        spacing: 12 * pt

        // ---- top panel ----
        RowLayout {
            id: topPanel
            objectName: "walletTopPanel"
            Layout.fillWidth: true
            spacing: 10 * pt
            readonly property bool shown: modulesController.nodeIsConnected || walletModelList.count > 0
            Text { objectName: "walletTopLabel"; visible: topPanel.shown; text: qsTr("Wallet:"); color: "#9aa3c0" }
            ComboBox {
                id: walletCombo
                objectName: "walletCombo"
                visible: topPanel.shown
                Layout.preferredWidth: 220 * pt
                model: walletModelList
                textRole: "walletName"
                currentIndex: walletModule.currentWalletIndex
                displayText: walletModule.currentWalletName !== "" ? walletModule.displayName(walletModule.currentWalletName) : qsTr("Wallets")
                Accessible.name: qsTr("Current wallet")
                Accessible.description: displayText
                onActivated: function (index) { walletModule.setCurrentWallet(walletModelList.get(index).walletName) }
            }
            Button {
                objectName: "walletStatusButton"
                visible: topPanel.shown && walletModelList.count > 0
                // A password is set in the wallet's own file, without the node (a node's
                // wallet is the node's to change).
                enabled: modulesController.nodeIsConnected
                         || (tab.currentStatus === "" && !!tab.rowAt(walletModule.currentWalletIndex)
                             && !tab.rowAt(walletModule.currentWalletIndex).isNodeWallet)
                text: tab.currentStatus === "" ? qsTr("Set password") : tab.currentStatus === "non-Active" ? qsTr("Unlock") : qsTr("Lock")
                ToolTip.visible: hovered
                ToolTip.text: tab.currentStatus === "" ? qsTr("Create password for this wallet")
                              : tab.currentStatus === "non-Active" ? qsTr("Unlock wallet") : qsTr("Deactivate wallet")
                onClicked: {
                    if (tab.currentStatus === "")
                        tab.walletPopups.tryCreatePassword.show(tab.currentName, tab.walletPopups.createPassword, false)
                    else if (tab.currentStatus === "non-Active")
                        tab.walletPopups.activate.show(tab.currentName, false)
                    else
                        tab.walletPopups.deactivate.show(tab.currentName)
                }
            }
            Button {
                objectName: "walletSettingsButton"
                visible: topPanel.shown
                // Export, the wallet manager and the address book are local: the menu opens
                // without the node too, and says what waits for it.
                text: "⚙"
                Accessible.name: qsTr("Wallet settings")
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Wallet settings")
                onClicked: controls.controlsPopup.open()
            }
            Button {
                id: web3Button
                objectName: "walletWeb3Button"
                // The Web3 entry: a dot tells whether dApps are connected (green), the relay is
                // up without sessions (amber) or nothing is (grey, shown only beside a session).
                readonly property var web3: typeof web3Module !== "undefined" ? web3Module : null
                readonly property int sessions: web3 ? web3.activeSessionCount : 0
                readonly property bool relayConnected: web3 && web3.protocolsStatus["walletconnect"]
                                                       ? web3.protocolsStatus["walletconnect"].connected === true : false
                // Offline it stays in its place, drawn disabled; "walletOffline" says why.
                visible: web3 !== null
                enabled: modulesController.nodeIsConnected
                opacity: enabled ? 1 : 0.45  // the style draws a disabled button as an enabled one
                text: qsTr("Web3")
                ToolTip.visible: hovered
                ToolTip.text: !web3 ? qsTr("Web3 Connect")
                              : sessions > 0 ? qsTr("Web3: %n active session(s)", "", sessions)
                              : relayConnected ? qsTr("Web3: Ready") : qsTr("Web3: Connect to dApp")
                onClicked: if (typeof walletConnectPopup !== "undefined") walletConnectPopup.open()
                Rectangle {
                    objectName: "walletWeb3Dot"
                    visible: web3Button.relayConnected || web3Button.sessions > 0
                    width: 8; height: 8; radius: 4
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 3
                    color: web3Button.sessions > 0 ? "#22c55e" : web3Button.relayConnected ? "#f59e0b" : "#6b7280"
                }
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "walletSendButton"
                // A locked wallet's Send stays pressable: it says why and opens the unlock,
                // and the transfer follows once the wallet is unlocked. Offline it is drawn
                // disabled in its place ("walletOffline" says why).
                readonly property bool locked: tab.currentStatus === "non-Active"
                enabled: walletModelList.count > 0 && modulesController.nodeIsConnected
                         && (app.nodeMode !== 0 || modulesController.isNodeWorking)
                opacity: enabled ? 1 : 0.45  // the style draws a disabled button as an enabled one
                text: qsTr("Send")
                ToolTip.visible: hovered
                ToolTip.text: locked ? qsTr("The wallet is locked: unlock it to send tokens.")
                                     : qsTr("Send tokens to one or multiple recipients")
                onClicked: {
                    tab.readCurrent()
                    if (tab.isLocked() || walletModule.getWalletStatus(tab.currentName) === "non-Active")
                        tab.walletPopups.activate.showBecause(tab.currentName,
                                                              qsTr("The wallet is locked: unlock it to send tokens."),
                                                              function () { tab.walletPopups.transfer.show() })
                    else
                        tab.walletPopups.transfer.show()
                }
            }
        }

        // Why Send and Web3 wait, and what to check: a line of its own under the buttons, read
        // whole in every language (beside them, cut at three lines, the Russian sentence lost
        // its end, and in a narrow window most of it).
        Text {
            id: offlineText
            objectName: "walletOffline"
            visible: (walletModule.isCachedData || !modulesController.nodeIsConnected) && walletModelList.count > 0
            text: modulesController.nodeIsConnected ? qsTr("Offline")
                                                    : qsTr("Offline: no node answers. Check that the node runs and, under Settings, the node mode and address; Send and Web3 wait for it.")
            color: "#ffcb5f"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.topMargin: -6 * pt
            wrapMode: Text.WordWrap
            font.pixelSize: 12 * pt
            Accessible.role: Accessible.StaticText
        }

        // ---- centre tabs ----
        RowLayout {
            objectName: "walletCentreTabs"
            Layout.fillWidth: true
            visible: walletModelList.count > 0
            spacing: 4 * pt
            Repeater {
                model: [{ tag: "tokens", name: qsTr("Tokens") }, { tag: "sharedFunds", name: qsTr("Shared funds") }]
                // Two views of the wallet: tabs to a screen reader (a checkable button was
                // read as a check box), the shown one selected.
                delegate: TabButton {
                    objectName: "walletCentreTab_" + modelData.tag
                    readonly property bool current: tab.centreTab === modelData.tag
                    checkable: false  // chosen by its click, drawn as chosen by `current`
                    checked: current
                    width: implicitWidth
                    text: modelData.name
                    Accessible.name: modelData.name
                    // Told apart from the menu's "Tokens" page.
                    Accessible.description: qsTr("A view of the current wallet")
                    Accessible.selected: current
                    font.bold: current
                    font.pixelSize: 15 * pt
                    onClicked: tab.showCentreTab(modelData.tag)
                }
            }
            Item { Layout.fillWidth: true }
        }

        // The shared funds of the current wallet: their list and their own right-hand panels.
        Loader {
            id: sharedFundsLoader
            objectName: "walletSharedFunds"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: active
            active: tab.centreTab === "sharedFunds" && walletModelList.count > 0
            source: "qrc:/horizontal/SharedFunds/ZyrSharedFundsTab.qml"
        }

        RowLayout {
            objectName: "walletTokensArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !sharedFundsLoader.active
            spacing: 16 * pt

            // ---- centre ----
            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: "#2a2e3f"
                radius: 8 * pt

                ColumnLayout {
                    objectName: "noWalletsScreen"
                    anchors.centerIn: parent
                    // Within the panel: its texts wrap on a narrow window.
                    width: Math.min(implicitWidth, parent.width - 32 * pt)
                    visible: tab.screen === "noWallets"
                    spacing: 12 * pt
                    Text {
                        objectName: "noWalletsText"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: qsTr("You don’t have any wallets. Create a new wallet or import an existing one.")
                        Accessible.role: Accessible.StaticText
                        color: "#ffffff"
                    }
                    ZyrUnreadableWallets {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: parent.width
                    }
                    Button {
                        objectName: "walletGetStarted"
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTr("Get started")
                        // Hidden once a wallet exists: then it is no focus stop Enter could press.
                        enabled: modulesController.nodeIsConnected && tab.screen === "noWallets"
                        opacity: enabled ? 1 : 0.45  // the style draws a disabled button as an enabled one
                        onClicked: controls.controlsPopup.open()
                    }
                    Text {
                        objectName: "walletGetStartedHint"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        visible: !modulesController.nodeIsConnected
                        color: "#9aa3c0"
                        text: WalletLogic.startHint(app.nodeMode, app.nodeURL)
                        Accessible.role: Accessible.StaticText
                    }
                    ZyrNodeWaitPanel {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: parent.width
                        Layout.preferredWidth: 420 * pt
                        visible: !modulesController.nodeIsConnected
                        onImportRequested: controls.openImport()
                        onSettingsRequested: mainWindow.openTab("Settings")
                        onNodeModeRequested: mainWindow.openNodeModeChoice()
                    }
                    RowLayout {
                        objectName: "walletLoadingIndicator"
                        Layout.alignment: Qt.AlignHCenter
                        visible: walletModule.currentWalletName !== "" && !walletModule.dataIsLoad
                                 && (app.nodeMode !== 0 || modulesController.isNodeInstalled)
                        BusyIndicator { running: parent.visible; implicitWidth: 24 * pt; implicitHeight: 24 * pt }
                        Text {
                            color: "#9aa3c0"
                            text: walletModelList.count > 0 && networkModel.count === 0 ? qsTr("Connecting to a node...")
                                                                                      : qsTr("Wallet data loading...")
                        }
                    }
                }

                Text {
                    objectName: "createPlaceholder"
                    anchors.centerIn: parent
                    visible: tab.screen === "createPlaceholder"
                    color: "#9aa3c0"
                    horizontalAlignment: Text.AlignHCenter
                    text: tab.creating ? qsTr("Creating wallet...")
                        : tab.logicWallet.restoreWalletMode ? qsTr("Restore a wallet: follow the steps on the right.")
                                                            : qsTr("New wallet: follow the steps on the right.")
                }

                ColumnLayout {
                    objectName: "walletScreen"
                    anchors.fill: parent
                    anchors.margins: 16 * pt
                    visible: tab.screen === "wallet"
                    RowLayout {
                        Item { Layout.fillWidth: true }
                        ToolButton { objectName: "walletRefresh"; text: "⟳"; Accessible.name: qsTr("Refresh balances"); onClicked: walletModule.updateWalletInfo() }
                    }
                    Text {
                        objectName: "walletsLoading"
                        visible: !tab.walletShown
                        color: "#9aa3c0"
                        text: qsTr("Wallets loading...")
                    }
                    Button {
                        objectName: "walletUnlockButton"
                        Layout.alignment: Qt.AlignHCenter
                        visible: tab.walletShown && tab.currentStatus === "non-Active"
                        text: qsTr("Unlock wallet")
                        onClicked: tab.walletPopups.activate.show(tab.currentName, false)
                    }
                    ListView {
                        id: networksList
                        objectName: "walletNetworksList"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        visible: tab.walletShown && tab.currentStatus !== "non-Active"
                        clip: true
                        spacing: 14 * pt
                        model: walletModelInfo
                        delegate: ColumnLayout {
                            id: block
                            objectName: "walletNetwork_" + model.networkName
                            property string network: model.networkName
                            property string address: model.address
                            // Room on both sides for the keyboard's ring of the row's end buttons
                            // (the list clips).
                            x: 3
                            width: networksList.width - 2 * x
                            spacing: 4 * pt
                            Text { text: block.network; color: "#79ffda"; font.bold: true; font.pixelSize: 15 * pt
                                   Accessible.role: Accessible.StaticText }
                            Text {
                                objectName: "walletNoAddress_" + block.network
                                Layout.fillWidth: true
                                visible: block.address === ""
                                wrapMode: Text.WordWrap
                                color: "#9aa3c0"
                                text: qsTr("No address on this network: the wallet does not know the network's identifier, so it can show balances only.")
                                Accessible.role: Accessible.StaticText
                            }
                            // A network without an address (its identifier unknown to the
                            // wallet) shows its balances only: nothing to copy or show as a QR code.
                            RowLayout {
                                Layout.fillWidth: true
                                visible: block.address !== ""
                                Text {
                                    objectName: "walletAddressLabel_" + block.network
                                    color: "#9aa3c0"
                                    text: qsTr("Wallet address: ")
                                    Accessible.role: Accessible.StaticText
                                }
                                ZyrAddressText {
                                    objectName: "walletAddress_" + block.network
                                    color: "#9aa3c0"
                                    address: block.address
                                }
                                ZyrCopyButton { objectName: "walletCopyAddress_" + block.network
                                                textToCopy: block.address; notificationText: qsTr("Address copied"); scale_: pt
                                                Accessible.name: qsTr("Copy the %1 address").arg(block.network) }
                                ToolButton {
                                    objectName: "walletQr_" + block.network
                                    icon.source: "qrc:/icons/light/qr-code.svg"
                                    icon.width: 18 * pt
                                    icon.height: 18 * pt
                                    Accessible.name: qsTr("Show the %1 address as a QR code").arg(block.network)
                                    ToolTip.visible: hovered
                                    ToolTip.text: qsTr("Show QR code")
                                    onClicked: mainWindow.showAddressQr({ address: block.address, walletName: walletModule.currentWalletName,
                                                                          networkName: block.network })
                                }
                            }
                            // The token rows stand in a column of their own, not in the block's layout:
                            // the rows go and come with the wallet's balances, and a layout resized
                            // (the list's width follows the window and the side panel) before its
                            // next polish still placed a row already destroyed (a crash right after
                            // a restore). The column places its rows afresh each time.
                            Column {
                                objectName: "walletTokens_" + block.network
                                Layout.fillWidth: true
                                spacing: 4 * pt
                                Repeater {
                                    model: walletModelInfo.getModel(block.network)
                                    delegate: ColumnLayout {
                                        objectName: "walletToken_" + block.network + "_" + model.tiker
                                        width: parent ? parent.width : 0
                                        RowLayout {
                                            Layout.fillWidth: true
                                            Text { Layout.fillWidth: true; text: model.tokenName; color: "#ffffff"
                                                   // Heard with its balance: "VEX: 20.0 VEX".
                                                   Accessible.role: Accessible.StaticText
                                                   Accessible.name: model.availableCoins === "" ? text + ": " + model.value + " " + model.tiker : text }
                                            Text {
                                                objectName: "walletBalance_" + block.network + "_" + model.tiker
                                                visible: model.availableCoins === ""
                                                text: model.value + " " + model.tiker
                                                color: "#ffffff"
                                            }
                                        }
                                        Text {
                                            objectName: "walletFullBalance_" + block.network + "_" + model.tiker
                                            visible: model.availableCoins !== ""
                                            text: qsTr("full balance:") + " " + model.value + " " + model.tiker
                                            Accessible.role: Accessible.StaticText
                                            color: "#ffffff"
                                        }
                                        Text {
                                            objectName: "walletAvailableBalance_" + block.network + "_" + model.tiker
                                            visible: model.availableCoins !== ""
                                            text: qsTr("available balance:") + " " + model.availableCoins + " " + model.tiker
                                            Accessible.role: Accessible.StaticText
                                            color: "#9aa3c0"
                                        }
                                        // The last refresh failed: the balance is as the node last confirmed it.
                                        Text {
                                            objectName: "walletUnconfirmed_" + block.network + "_" + model.tiker
                                            visible: model.unconfirmed
                                            text: model.confirmedAt !== "" ? qsTr("Not confirmed since %1").arg(model.confirmedAt)
                                                                           : qsTr("Not confirmed by the node")
                                            Accessible.role: Accessible.StaticText
                                            color: "#ff9f4a"
                                            font.pixelSize: 11 * pt
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // ---- right-hand panel ----
            StackView {
                id: rightStack
                objectName: "walletRightStack"
                Layout.preferredWidth: 360 * pt
                Layout.fillHeight: true
                clip: true
            }
        }
    }

    Component {
        id: lastActionsComponent
        Rectangle {
            objectName: "lastActionsPanel"
            color: "#2a2e3f"
            radius: 8 * pt
            Text {
                id: lastActionsTitle
                x: 16 * pt; y: 12 * pt
                text: qsTr("Last actions")
                color: "#ffffff"; font.bold: true; font.pixelSize: 16 * pt
                Accessible.role: Accessible.StaticText
            }
            // The history's last-actions screen (the main window names it); nothing for a
            // locked wallet. Without a node it keeps the last known entries, marked offline.
            Loader {
                id: historyScreen
                objectName: "historyScreen"
                anchors.top: lastActionsTitle.bottom
                anchors.topMargin: 8 * pt
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 8 * pt
                visible: !tab.isLocked()
                active: visible && !tab.closing
                source: mainWindow.historyScreenSource !== undefined ? mainWindow.historyScreenSource : ""
            }
        }
    }
    // The panels' own "tab" property would shadow the id inside them: they get this one.
    readonly property Item dashboard: tab
    Component { id: createFormComponent; ZyrCreateWalletForm { tab: dashboard } }
    Component { id: recoveryComponent; ZyrRecoveryPanel { tab: dashboard } }
    Component { id: resultComponent; ZyrCreateResultPanel { tab: dashboard } }

    ZyrWalletControlPopups {
        id: controls
        walletPopups: tab.walletPopups
        onCreateWalletRequested: tab.createWallet()
        onRestoreWalletRequested: tab.restoreWalletFunc()
        onNotice: function (text, success) { tab.showNotice(text, success) }
    }

    ZyrInfoBar { id: noticeBar; objectName: "walletNotice" }
}
