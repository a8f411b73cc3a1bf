// The vertical compact layout: a header with the network and wallet choices, the page
// stack with opacity transitions over an empty page, and a bottom menu of four tabs.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/widgets"
import "qrc:/widgets/ShellLogic.js" as Logic
import "qrc:/commonComponents"
import "qrc:/commonComponents/Web3Sessions.js" as Web3Sessions
import "dApps"
import "qrc:/commonComponents/FailureWords.js" as FailureWords
import "qrc:/commonComponents/NetworkWords.js" as NetworkWords
import "qrc:/commonComponents/ZyrFocus.js" as ZyrFocus

Item {
    id: mainWindow
    objectName: "verticalMainWindow"

    property string currentTag: ""
    property var tokenNetworks: []
    property var pluginList: []
    property bool web3ErrorDismissed: false
    // Confirmations waiting for the sheet, [{data, confirm, cancel, request}]: one is shown at
    // a time and none replaces another, so each caller gets its one answer.
    property var confirmQueue: []
    // Set while a dApp's request is on the sheet: the Wallet tab shows a dot, and closing the
    // sheet returns to the tab the user was on (returnTab).
    property bool pendingApproval: false
    property string returnTab: ""
    // The wallet popups every screen opens (unlock, passwords, transfer).
    property alias walletPopups: walletPopupsItem
    // The history's last-actions list for the wallet page ("historyScreen").
    property string historyScreenSource: "qrc:/vertical/History/ZyrLastActionsList.qml"

    // A confirmation taken back by its sender: out of the queue, or off the screen.
    function withdrawConfirmation(key) {
        confirmQueue = confirmQueue.filter(function (entry) { return entry.key !== key })
        confirmationSheet.withdraw(key)
    }
    function queueConfirmation(entry) {
        confirmQueue = confirmQueue.concat([entry])
        showNextConfirmation()
    }
    // Shows the next waiting confirmation once the bottom popup is free; a dApp's request
    // switches to the Wallet tab first.
    function showNextConfirmation() {
        if (zyrBottomPopup.visible || confirmQueue.length === 0)
            return
        var next = confirmQueue[0]
        confirmQueue = confirmQueue.slice(1)
        browserModule.hideNativeWebView()
        confirmationShown = true
        if (next.request) {
            returnTab = currentTag
            pendingApproval = true
            openTab("Wallet")
        }
        confirmationSheet.setData(next.data, next.confirm, next.cancel, next.key)
        zyrBottomPopup.show(confirmationSheet)
    }
    // The operation data last received for approval, and whether its confirmation is shown
    // (the dApp browser's native web view stays hidden meanwhile).
    property var transactionData: null
    property bool confirmationShown: false

    readonly property var tabs: [
        { name: qsTr("Wallet"), tag: "Wallet", icon: "wallet2" },
        { name: qsTr("Transactions"), tag: "Transactions", icon: "receipt" },
        { name: qsTr("Web"), tag: "Web", icon: "globe" },
        { name: qsTr("Settings"), tag: "Settings", icon: "gear" }
    ]

    // A page's title in the interface's language (the page tag is a program word: "Master Node"
    // stood in English above the Portuguese page).
    function pageTitle(tag) {
        if (tag === "Orders")
            return qsTr("Orders")
        if (tag === "Master Node")
            return qsTr("Master Node")
        for (var i = 0; i < tabs.length; ++i)
            if (tabs[i].tag === tag)
                return tabs[i].name
        return tag
    }

    // A page with work to end as it goes (its content's leave) ends it first, while it is whole
    // and before the next page takes the shared models over (the leaving page still fades out
    // under it).
    function openTab(tag) {
        if (tag === currentTag)
            return
        if (pageStack.currentItem && pageStack.currentItem.leaveContent)
            pageStack.currentItem.leaveContent()
        pageStack.replace(pageStack.currentItem, pageComponent, { tag: tag })
        currentTag = tag
    }

    function visibleTabNames() {
        return tabs.map(function (t) { return t.name })
    }

    Component.onCompleted: {
        pageStack.push(emptyPage)
        pageStack.push(pageComponent, { tag: "Wallet" }, StackView.Immediate)
        currentTag = "Wallet"
        // The first start asks for the node mode here as in the desktop layout.
        if (!app.getDontShowNodeModeFlag())
            nodeModePopup.open()
        versionTimer.start()
        walletOutdatedChecker.reshowPopupIfNeeded()
    }

    function openNodeModeChoice() { nodeModePopup.open() }

    ZyrNodeModePopup {
        id: nodeModePopup
        objectName: "popupNodeMode"
        z: 20
    }

    Timer {
        id: versionTimer
        objectName: "versionTimer"
        interval: 2000
        onTriggered: {
            settingsModule.resetNodeVersion()
            settingsModule.checkGuiVersion()
            settingsModule.checkNodeVersion()
            if (app.nodeMode === 0)
                settingsModule.checkNeedDownload()
        }
    }

    Rectangle {
        id: header
        objectName: "verticalHeader"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56 * pt
        color: currTheme.panel
        Text {
            objectName: "verticalTitle"
            anchors.centerIn: parent
            visible: !headerWalletCombo.visible
            text: qsTr("Vorteline Wallet")
            color: currTheme.text
            font.pixelSize: 18 * pt
            font.bold: true
        }
        // The wallet selector: names the current wallet and switches it, as the desktop
        // wallet tab's selector does. Shown once there are wallets (the title otherwise).
        ComboBox {
            id: headerWalletCombo
            objectName: "verticalWalletCombo"
            anchors.centerIn: parent
            width: Math.min(parent.width - 120 * pt, 260 * pt)
            visible: walletModelList.count > 0
            model: walletModelList
            textRole: "walletName"
            currentIndex: walletModule.currentWalletIndex
            displayText: walletModule.currentWalletName !== "" ? walletModule.displayName(walletModule.currentWalletName) : qsTr("Wallets")
            Accessible.name: qsTr("Current wallet")
            Accessible.description: displayText
            onActivated: function (index) { walletModule.setCurrentWallet(walletModelList.get(index).walletName) }
        }
        ToolButton {
            objectName: "networkDrawerButton"
            anchors.left: parent.left
            anchors.leftMargin: 6 * pt
            anchors.verticalCenter: parent.verticalCenter
            width: 44 * pt
            height: 44 * pt
            icon.source: "qrc:/icons/light/list.svg"
            icon.width: 24 * pt
            icon.height: 24 * pt
            icon.color: currTheme.text
            ToolTip.text: qsTr("Networks")
            Accessible.name: qsTr("Networks")
            onClicked: networkDrawer.open()
        }
        ToolButton {
            objectName: "walletConnectDrawerButton"
            anchors.right: parent.right
            anchors.rightMargin: 6 * pt
            anchors.verticalCenter: parent.verticalCenter
            width: 44 * pt
            height: 44 * pt
            icon.source: "qrc:/icons/light/plug.svg"
            icon.width: 24 * pt
            icon.height: 24 * pt
            icon.color: currTheme.text
            ToolTip.text: qsTr("Connected dApps")
            Accessible.name: qsTr("Connected dApps")
            onClicked: walletConnectDrawer.open()
        }
    }

    StackView {
        id: pageStack
        objectName: "pageStack"
        anchors.top: header.bottom
        anchors.bottom: bottomMenu.top
        anchors.left: parent.left
        anchors.right: parent.right
        replaceEnter: Transition { PropertyAnimation { property: "opacity"; from: 0; to: 1; duration: 300 } }
        replaceExit: Transition { PropertyAnimation { property: "opacity"; from: 1; to: 0; duration: 300 } }
        pushEnter: Transition { PropertyAnimation { property: "opacity"; from: 0; to: 1; duration: 300 } }
        pushExit: Transition { PropertyAnimation { property: "opacity"; from: 1; to: 0; duration: 300 } }
    }

    Component { id: emptyPage; Item {} }

    Component {
        id: pageComponent
        Rectangle {
            property string tag
            readonly property string title: mainWindow.pageTitle(tag)
            objectName: "page_" + tag
            color: currTheme.background
            Text {
                id: pageTitle
                objectName: "pageTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 24 * pt
                text: title
                color: currTheme.text
                font.pixelSize: 20 * pt
                font.bold: true
            }
            function leaveContent() {
                if (pageLoader.item && typeof pageLoader.item.leave === "function")
                    pageLoader.item.leave()
            }
            Loader {
                id: pageLoader
                objectName: "pageContent_" + tag
                anchors.top: pageTitle.bottom
                anchors.topMargin: 12 * pt
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                source: tag === "Wallet" ? "qrc:/vertical/Wallet/ZyrWalletPage.qml"
                      : tag === "DEX-2" ? "qrc:/vertical/Dex/ZyrDexScreen.qml"
                      : tag === "Settings" ? "qrc:/vertical/Settings/ZyrSettingsScreen.qml"
                      : tag === "Web" ? "qrc:/vertical/dApps/ZyrAppsTab.qml"
                      : tag === "Orders" ? "qrc:/vertical/Orders/ZyrOrdersPage.qml"
                      : tag === "Master Node" ? "qrc:/vertical/MasterNode/ZyrMasterNodeTab.qml"
                      : tag === "Transactions" ? "qrc:/vertical/History/ZyrHistoryTab.qml" : ""
            }
        }
    }

    Rectangle {
        id: bottomMenu
        objectName: "bottomMenu"
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 64 * pt
        color: currTheme.menu
        Row {
            anchors.fill: parent
            Repeater {
                model: mainWindow.tabs
                ZyrTile {
                    objectName: "verticalTab_" + modelData.tag
                    Accessible.name: modelData.name
                    Accessible.role: Accessible.PageTab
                    Accessible.selected: mainWindow.currentTag === modelData.tag
                    onActivated: mainWindow.openTab(modelData.tag)
                    property string tabName: modelData.name
                    width: bottomMenu.width / mainWindow.tabs.length
                    height: bottomMenu.height
                    Column {
                        anchors.centerIn: parent
                        spacing: 4 * pt
                        Image {
                            anchors.horizontalCenter: parent.horizontalCenter
                            source: "qrc:/icons/" + (mainWindow.currentTag === modelData.tag ? "accent/" : "light/") + modelData.icon + ".svg"
                            sourceSize: Qt.size(20 * pt, 20 * pt)
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: modelData.name
                            color: mainWindow.currentTag === modelData.tag ? currTheme.highlight : currTheme.text
                            font.pixelSize: 12 * pt
                        }
                    }
                    // A dApp's request waits for an answer on the Wallet tab.
                    Rectangle {
                        objectName: "verticalTabPending_" + modelData.tag
                        visible: modelData.tag === "Wallet" && mainWindow.pendingApproval
                        anchors.top: parent.top
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.topMargin: 8 * pt
                        anchors.horizontalCenterOffset: 12 * pt
                        width: 8 * pt
                        height: 8 * pt
                        radius: width / 2
                        color: "#f59e0b"
                    }
                }
            }
        }
    }

    Drawer {
        id: networkDrawer
        objectName: "networkDrawer"
        focus: true  // the keyboard works in the open drawer, not on the page behind
        edge: Qt.LeftEdge
        width: mainWindow.width * 0.8
        height: mainWindow.height
        background: Rectangle { color: currTheme.menu; border.color: currTheme.border }
        Column {
            id: drawerColumn
            x: 16 * pt
            y: 20 * pt
            width: networkDrawer.width - 32 * pt
            spacing: 12 * pt
            Text { text: qsTr("Networks"); color: currTheme.text; font.pixelSize: 18 * pt; font.bold: true }
            Row {
                spacing: 8 * pt
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8 * pt; height: 8 * pt; radius: 4 * pt
                    color: (app.nodeMode === 0 ? zyrNotifyController.isConnected : modulesController.nodeIsConnected)
                           ? currTheme.highlight : currTheme.red
                }
                Text {
                    objectName: "drawerNodeMode"
                    text: app.nodeMode === 0 ? qsTr("Local node") : app.nodeMode === 1 ? qsTr("Remote node") : qsTr("Light mode")
                    color: currTheme.textSecondary
                    font.pixelSize: 13 * pt
                }
            }
            Repeater {
                model: networkModel
                delegate: Column {
                    objectName: "drawerNetwork_" + model.networkName
                    spacing: 4 * pt
                    Text { text: model.networkName; textFormat: Text.PlainText; color: currTheme.text; font.pixelSize: 15 * pt; font.bold: true }
                    Text { objectName: "drawerNetworkState_" + model.networkName
                           text: qsTr("State: ") + NetworkWords.stateText(model.networkState, model.displayNetworkState)
                           width: drawerColumn.width; wrapMode: Text.Wrap; textFormat: Text.PlainText
                           color: currTheme.textSecondary; font.pixelSize: 12 * pt }
                    Text { text: qsTr("Active links: ") + model.activeLinksCount + qsTr(" of ") + model.linksCount
                           color: currTheme.textSecondary; font.pixelSize: 12 * pt }
                    // The two buttons wrap onto a second line where the drawer is narrow.
                    Flow {
                        visible: app.nodeMode !== 2
                        width: drawerColumn.width
                        spacing: 6 * pt
                        Button { text: qsTr("Sync network"); onClicked: networksModule.goSync(model.networkName) }
                        Button {
                            objectName: "drawerNetworkOnOff_" + model.networkName
                            text: NetworkWords.switchText(model.networkState, model.targetState)
                            onClicked: model.targetState !== "NET_STATE_ONLINE" && model.networkState !== "NET_STATE_ONLINE"
                                       ? networksModule.goOnline(model.networkName) : networksModule.goOffline(model.networkName)
                        }
                    }
                }
            }
            // The node's service orders: shown in the local node mode only.
            Button {
                objectName: "drawerOrdersButton"
                visible: app.nodeMode === 0
                text: qsTr("Orders")
                onClicked: { networkDrawer.close(); mainWindow.openTab("Orders") }
            }
            // The master nodes of the node's networks: the local node mode only, as the mode
            // choice says.
            Button {
                objectName: "drawerMasterNode"
                visible: app.nodeMode === 0
                text: qsTr("Master Node")
                onClicked: {
                    networkDrawer.close()
                    mainWindow.openTab("Master Node")
                }
            }
            // A way out the keyboard always finds (in Light mode the drawer holds no other
            // control, and it opened with the keyboard nowhere).
            Button {
                objectName: "drawerClose"
                text: qsTr("Close")
                onClicked: networkDrawer.close()
            }
        }
        onOpened: ZyrFocus.enter(drawerColumn)
    }
    Drawer {
        id: walletConnectDrawer
        objectName: "walletConnectDrawer"
        focus: true  // the keyboard works in the open drawer, not on the page behind
        edge: Qt.RightEdge
        width: mainWindow.width * 0.8
        height: mainWindow.height
        background: Rectangle { color: currTheme.menu; border.color: currTheme.border }
        Column {
            x: 16 * pt
            y: 20 * pt
            width: parent.width - 32 * pt
            spacing: 12 * pt
            ZyrWeb3SessionsPanel { id: web3SessionsPanel; width: parent.width }
        }
        onOpened: web3SessionsPanel.focusLink()
    }

    // An activated native dApp runs above the page and the bottom menu, below the popups.
    ZyrNativeAppOverlay {
        id: nativeAppOverlay
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
    function openNativeApp(name, path) { nativeAppOverlay.openApp(name, path) }

    ZyrInfoBar { id: infoBar; objectName: "infoBar" }
    // A queued operation the node refused (or that could not go out): told wherever the user
    // is; its entry stays in Last actions as failed.
    Connections {
        target: txExplorerModule
        function onOperationFailed(failure) {
            // The user's own cancel is no fault: told without the warning sign.
            infoBar.show(FailureWords.failureText(failure.message),
                         FailureWords.isCancel(failure.message) ? "no_icon.png" : "exclamation-triangle")
        }
    }

    ZyrWalletPopups {
        id: walletPopupsItem
        onNotice: function (text, success) { infoBar.show(text, success ? "check_icon.png" : "no_icon.png") }
    }

    ZyrMessagePopup { id: versionPopup; objectName: "popupWalletVersion"; title: qsTr("Wallet update"); property bool hasUpdate: false; property string url
        onButtonClicked: function (index, label) { if (hasUpdate && index === 0 && !Qt.openUrlExternally(url)) console.warn("Cannot open the address", url) } }
    ZyrMessagePopup { id: outdatedPopup; objectName: "popupOutdatedWallets" }
    ZyrMessagePopup { id: wcRefusedPopup; objectName: "popupWalletConnectRefused"; title: qsTr("Connection refused") }
    // What a protocol tells the user outside any action of theirs (a dApp that sends too much).
    ZyrMessagePopup { id: web3NoticePopup; objectName: "popupWeb3Notice"; title: qsTr("dApp connections") }
    // A dApp whose requests the user keeps rejecting: disconnect it, or keep it.
    ZyrWeb3RejectionOffer { id: web3RejectionOffer; module: web3Module }
    // Files found damaged at start and kept aside: told once each, above the other popups.
    ZyrDamagedFileNotice { z: 40 }
    ZyrWeb3ErrorPopup {
        id: web3ErrorPopup
        resetOnOpen: false
        onSignalAccept: function (accept) { if (accept) mainWindow.web3ErrorDismissed = true }
    }

    ZyrBottomPopup {
        id: zyrBottomPopup
        objectName: "bottomPopup"
        onClosed: {
            if (mainWindow.pendingApproval) {
                console.log("[MainWindow] Unified confirmation closed, returning to tab:", mainWindow.returnTab)
                mainWindow.pendingApproval = false
                if (mainWindow.returnTab !== "")
                    mainWindow.openTab(mainWindow.returnTab)
            }
            if (mainWindow.confirmationShown) {
                mainWindow.confirmationShown = false
                browserModule.showNativeWebView()
            }
            Qt.callLater(mainWindow.showNextConfirmation)
        }
    }

    ZyrUserConfirmationBottomSheet {
        id: confirmationSheet
        visible: false
        bottomPopup: zyrBottomPopup
    }

    function endConfirmation(approved) {
        mainWindow.confirmationShown = false
        browserModule.showNativeWebView()
        modulesController.userOperationApproved(approved)
    }

    Connections {
        target: modulesController
        function onSendOperationDataToUI(data) {
            console.log("[MainWindow] Transaction data received, showing unified confirmation")
            mainWindow.transactionData = data
            var shown = { head: data.head ? data.head : qsTr("Confirm Transaction"),
                          body: data.body ? data.body : [],
                          rawParams: data,
                          notice: data.notice ? String(data.notice) : "",
                          confirmBlocked: data.confirmBlocked === true,
                          confirmText: qsTr("Confirm"),
                          cancelText: qsTr("Cancel") }
            // The same operation shown again (its fee or its wallet's lock changed): updated in
            // place while it is on the sheet, else shown anew (a Confirm it did not take).
            if (data.revised === true && confirmationSheet.update("operation", shown))
                return
            confirmQueue = confirmQueue.filter(function (entry) { return entry.key !== "operation" })
            mainWindow.queueConfirmation({ data: shown,
                                           confirm: function () { mainWindow.endConfirmation(true) },
                                           cancel: function () { mainWindow.endConfirmation(false) },
                                           request: false, key: "operation" })
        }
        // Its asker stopped waiting: the approval leaves the sheet, and the word says why.
        function onOperationWithdrawnFromUI(why) { mainWindow.withdrawConfirmation("operation") }
    }

    Connections {
        target: settingsModule
        function onSigVersionInfo(info) {
            if (info === null || typeof info !== "object")
                return
            if (info.message !== "Reply version")
                return
            if (info.hasUpdate && (info.isManualCheck || settingsModule.showWalletUpdatePopup)) {
                versionPopup.hasUpdate = true
                versionPopup.url = info.url
                versionPopup.text = qsTr("Current version: ") + settingsModule.walletVersion + "<br>" + qsTr("Last version: ") + info.lastVersion
                versionPopup.buttons = [qsTr("Update"), qsTr("Cancel")]
                versionPopup.open()
            } else if (!info.hasUpdate && info.isManualCheck) {
                versionPopup.hasUpdate = false
                versionPopup.text = qsTr("You have the latest version installed.")
                versionPopup.buttons = [qsTr("Ok")]
                versionPopup.open()
            }
        }
    }

    Connections {
        target: walletOutdatedChecker
        function onShowPopupRequested(title, message, wallets) {
            outdatedPopup.title = title
            outdatedPopup.text = message + "<br>" + [].concat(wallets).join("<br>")
            outdatedPopup.open()
        }
    }

    Connections {
        target: dAppsModule
        function onPluginsUpdated(list) { mainWindow.pluginList = list }
    }

    Connections {
        target: tokensModule
        function onSignalTokensListReceived(text) {
            var networks = Logic.tokenNetworks(text)
            if (networks !== null)
                mainWindow.tokenNetworks = networks
        }
    }

    Connections {
        target: zyrServiceController
        function onWebTransactionSuccessSignal(isSuccess) { infoBar.show(isSuccess ? qsTr("Success") : qsTr("Cancelled")) }
        function onWeb3ServerStartError(message) {
            console.log("Web3 server start error:", message)
            web3ErrorPopup.detail = message
            if (!mainWindow.web3ErrorDismissed)
                web3ErrorPopup.smartOpen()
        }
    }

    Connections {
        target: web3Module
        // A connection request in the confirmation sheet: Approve or Reject answers the module
        // once; closing the sheet without an answer rejects.
        function onProposalReceived(info) {
            console.log("[MainWindow] Session proposal received")
            var id = String(info.id)
            mainWindow.queueConfirmation({ data: Logic.requestConfirmation(qsTr("Connection Request"),
                                                                           Logic.proposalRows(info, true, web3Module), info),
                                           confirm: function () { web3Module.approveProposal(id) },
                                           cancel: function () { web3Module.rejectProposal(id) },
                                           request: true, key: "proposal:" + id })
        }
        // Approve could not be carried out (no wallet to grant, say): the dApp was refused.
        function onProposalApprovalFailed(id, reason) {
            wcRefusedPopup.text = Logic.literal(reason)
            wcRefusedPopup.open()
        }
        function onNoticeOccurred(text) {
            web3NoticePopup.text = Logic.literal(text)
            web3NoticePopup.open()
        }
        function onProposalWithdrawn(proposalId) { mainWindow.withdrawConfirmation("proposal:" + String(proposalId)) }
        // A dApp call held for the user's approval, answered in the same sheet.
        function onDirectMethodApprovalRequired(requestId) {
            var id = String(requestId)
            var info = web3Module.getDirectApprovalInfo(id)
            mainWindow.queueConfirmation({ data: Logic.requestConfirmation(qsTr("dApp Request"),
                                                                           Web3Sessions.directCallRows(info, web3Module), info),
                                           confirm: function () { web3Module.approveDirectMethod(id) },
                                           cancel: function () { web3Module.rejectDirectMethod(id) },
                                           request: true, key: "direct:" + id })
        }
        // Its session ended first (or waits for the offer below): the sheet goes away.
        function onDirectMethodApprovalWithdrawn(requestId) { mainWindow.withdrawConfirmation("direct:" + String(requestId)) }
        function onAskerGone(text) { infoBar.show(text, "exclamation-triangle") }
        function onRejectionOfferRequired(info) { web3RejectionOffer.add(info) }
    }

    Connections {
        target: walletModule
        function onDuplicateWalletsAppeared(wallets) { infoBar.show(qsTr("Duplicate wallets: ") + [].concat(wallets).join(", ")) }
    }
}
