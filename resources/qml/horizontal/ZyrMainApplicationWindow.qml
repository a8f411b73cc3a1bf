// The horizontal desktop layout: a left menu of screen tabs beside the page stack, the
// networks panel along the bottom and the window-level popups. Which tabs show depends on
// the node mode and, in local mode, on the tab states the user keeps (persisted as
// "menuTabStates" in the native settings store).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.settings
import "qrc:/widgets"
import "qrc:/commonComponents"
import "qrc:/widgets/ShellLogic.js" as Logic
import "qrc:/commonComponents/Web3Sessions.js" as Web3Sessions
import "qrc:/commonComponents/MasterNode/MasterNodeTexts.js" as MasterNodeTexts
import "qrc:/horizontal/Networks"
import "qrc:/commonComponents/FailureWords.js" as FailureWords

Item {
    id: mainWindow
    objectName: "horizontalMainWindow"

    property bool compactMenu: false
    property string currentTag: ""
    // The activated native dApp whose page is open (every dApp's menu entry has the tag "Plugin").
    property string currentPlugin: ""
    property var tokenNetworks: []
    property string lastWalletVersion: ""
    property string walletDownloadUrl: ""
    property bool web3ErrorDismissed: false
    // The wallet popups every screen opens (unlock, passwords, transfer).
    property alias walletPopups: walletPopupsItem
    // The history's last-actions screen for the dashboard's right-hand panel ("historyScreen").
    property string historyScreenSource: "qrc:/horizontal/History/ZyrLastActionsScreen.qml"
    function showAddressQr(info) {
        addressQrPopup.walletName = info.walletName
        addressQrPopup.address = info.address
        addressQrPopup.open()
    }

    property var lastSocketState: undefined
    // The registry's list as "dAppsModule" last published it (rows of name, path, status,
    // verifed); the dApps page filters it.
    property var pluginList: []

    // A deleted dApp leaves the menu and the stored tab states.
    function removePluginTab(name) {
        for (var k = modelAppsTabStates.count - 1; k >= 0; --k)
            if (modelAppsTabStates.get(k).name === name)
                modelAppsTabStates.remove(k)
        for (var t = modelMenuTab.count - 1; t >= 0; --t)
            if (modelMenuTab.get(t).tag === "Plugin" && modelMenuTab.get(t).name === name)
                modelMenuTab.remove(t)
        saveTabStates()
    }

    Settings {
        id: windowSettings
        property string menuTabStates: ""
        property string currentWalletName: ""
        property int currentLanguageIndex: 0
        property string currentLanguageName: "en"
    }

    ListModel { id: modelMenuTab }
    ListModel { id: modelMenuTabStates }
    ListModel { id: modelAppsTabStates }

    function tabRows() {
        return [
            { tag: "Wallet", name: qsTr("Wallet"), icon: "wallet2" },
            { tag: "DEX", name: qsTr("DEX OLD"), icon: "arrow-left-right" },
            { tag: "DEX-2", name: qsTr("DEX"), icon: "arrow-left-right" },
            { tag: "TX explorer", name: qsTr("TX explorer"), icon: "receipt" },
            { tag: "Tokens", name: qsTr("Tokens"), icon: "coin" },
            { tag: "Certificates", name: qsTr("Certificates"), icon: "patch-check" },
            { tag: "Orders", name: qsTr("Orders"), icon: "list-check" },
            { tag: "Console", name: qsTr("Console"), icon: "terminal" },
            { tag: "Logs", name: qsTr("Logs"), icon: "journal-text" },
            { tag: "Master Node", name: qsTr("Master Node"), icon: "hdd-stack" },
            { tag: "dApps", name: qsTr("dApps"), icon: "grid" },
            { tag: "Diagnostics", name: qsTr("Diagnostics"), icon: "activity" },
            { tag: "Settings", name: qsTr("Settings"), icon: "gear" }
        ]
    }
    function stateRows() {
        return [
            { tag: "Tokens", name: qsTr("Tokens") },
            { tag: "Certificates", name: qsTr("Certificates") },
            { tag: "Console", name: qsTr("Console") },
            { tag: "Logs", name: qsTr("Logs") },
            { tag: "Master Node", name: qsTr("Master Node") },
            { tag: "dApps", name: qsTr("dApps") },
            { tag: "Diagnostics", name: qsTr("Diagnostics") },
            { tag: "Orders", name: qsTr("Orders") }
        ]
    }

    function stateOf(tag, name) {
        var model = tag === "Plugin" ? modelAppsTabStates : modelMenuTabStates
        for (var i = 0; i < model.count; ++i) {
            var row = model.get(i)
            if (row.tag === tag && (tag !== "Plugin" || row.name === name))
                return row.show
        }
        return undefined
    }

    // Every stored row sets the show flag of the state row with the same tag (and name).
    function applyStoredStates(text) {
        var rows = Logic.parseStates(text)
        for (var r = 0; r < rows.length; ++r) {
            var stored = rows[r]
            if (stored.tag === "Plugin") {
                var found = false
                for (var a = 0; a < modelAppsTabStates.count; ++a) {
                    if (modelAppsTabStates.get(a).name === stored.name) {
                        modelAppsTabStates.setProperty(a, "show", !!stored.show)
                        found = true
                    }
                }
                if (!found)
                    modelAppsTabStates.append({ tag: "Plugin", name: String(stored.name), path: String(stored.path || ""),
                                                verified: !!stored.verified, show: !!stored.show })
                continue
            }
            for (var i = 0; i < modelMenuTabStates.count; ++i)
                if (modelMenuTabStates.get(i).tag === stored.tag)
                    modelMenuTabStates.setProperty(i, "show", !!stored.show)
        }
    }

    function saveTabStates() {
        var rows = []
        for (var i = 0; i < modelMenuTabStates.count; ++i) {
            var s = modelMenuTabStates.get(i)
            rows.push({ tag: s.tag, name: s.name, show: s.show })
        }
        for (var a = 0; a < modelAppsTabStates.count; ++a) {
            var p = modelAppsTabStates.get(a)
            rows.push({ tag: "Plugin", name: p.name, path: p.path, verified: p.verified, show: p.show })
        }
        windowSettings.menuTabStates = JSON.stringify(rows)
    }

    function updateTabsForNodeMode() {
        var mode = app.nodeMode
        for (var i = 0; i < modelMenuTab.count; ++i) {
            var tab = modelMenuTab.get(i)
            modelMenuTab.setProperty(i, "show", Logic.tabShown(tab.tag, mode, stateOf(tab.tag, tab.name)))
        }
        saveTabStates()
        if (currentTag !== "" && !isTabShown(currentTag))
            openTab("Wallet")
    }

    function isTabShown(tag) {
        for (var i = 0; i < modelMenuTab.count; ++i)
            if (modelMenuTab.get(i).tag === tag)
                return modelMenuTab.get(i).show
        return false
    }

    // Lets the settings screen show or hide a tab the user may hide.
    function setTabState(tag, show, name) {
        var model = tag === "Plugin" ? modelAppsTabStates : modelMenuTabStates
        for (var i = 0; i < model.count; ++i) {
            var row = model.get(i)
            if (row.tag === tag && (tag !== "Plugin" || row.name === name))
                model.setProperty(i, "show", show)
        }
        updateTabsForNodeMode()
    }

    function visibleTabNames() {
        var names = []
        for (var i = 0; i < modelMenuTab.count; ++i)
            if (modelMenuTab.get(i).show)
                names.push(modelMenuTab.get(i).name)
        return names
    }

    function addPluginTab(row) {
        modelMenuTab.append({ tag: "Plugin", name: row.name, icon: "plug", path: row.path,
                              show: row.show })
    }

    function onPlugins(list) {
        if (modelAppsTabStates.count === 0) {
            for (var i = 0; i < list.length; ++i)
                if (String(list[i][2]) === "1")
                    modelAppsTabStates.append({ tag: "Plugin", name: String(list[i][0]), path: String(list[i][1]),
                                                verified: !!list[i][3], show: true })
            for (var a = 0; a < modelAppsTabStates.count; ++a)
                addPluginTab(modelAppsTabStates.get(a))
        } else {
            var added = false
            for (var j = 0; j < list.length; ++j) {
                var name = String(list[j][0])
                var active = String(list[j][2]) === "1"
                var at = -1
                for (var k = 0; k < modelAppsTabStates.count; ++k)
                    if (modelAppsTabStates.get(k).name === name)
                        at = k
                if (!active && at >= 0) {
                    modelAppsTabStates.remove(at)
                    for (var t = modelMenuTab.count - 1; t >= 0; --t)
                        if (modelMenuTab.get(t).tag === "Plugin" && modelMenuTab.get(t).name === name)
                            modelMenuTab.remove(t)
                } else if (active && at < 0 && !added) {
                    var row = { tag: "Plugin", name: name, path: String(list[j][1]), verified: !!list[j][3], show: true }
                    modelAppsTabStates.append(row)
                    addPluginTab(row)
                    added = true
                }
            }
        }
        saveTabStates()
    }

    // The page made from `properties` shown alone in the stack. It takes the old page's place
    // in one step: a keyboard on the old page falls on a stack that already shows, and is named
    // by, the new one (cleared first, it fell on an empty stack, heard as a nameless pane).
    // A page with work to end as it goes (its content's leave) ends it first, while it is
    // whole and before the next page takes the shared models over.
    function showOnly(properties) {
        if (pageStack.currentItem && pageStack.currentItem.leaveContent)
            pageStack.currentItem.leaveContent()
        if (pageStack.depth === 0)
            pageStack.push(pageComponent, properties, StackView.Immediate)
        else
            pageStack.replace(null, pageComponent, properties, StackView.Immediate)
    }
    function openTab(tag) { showPage(tag, "") }
    // An activated native dApp's menu entry.
    function openPluginTab(name) { showPage("Plugin", name) }
    function showPage(tag, pluginName) {
        var plugin = tag === "Plugin" ? String(pluginName || "") : ""
        if (tag === currentTag && plugin === currentPlugin && pageStack.depth > 0)
            return
        var name = tag
        var path = ""
        for (var i = 0; i < modelMenuTab.count; ++i) {
            var row = modelMenuTab.get(i)
            if (row.tag === tag && (tag !== "Plugin" || row.name === plugin)) {
                name = row.name
                path = row.path
            }
        }
        showOnly({ tag: tag, title: name, pluginPath: path })
        currentTag = tag
        currentPlugin = plugin
    }

    // Runs an activated native dApp: its page, as its menu entry opens it.
    function openNativeApp(name, path) {
        for (var i = 0; i < modelMenuTab.count; ++i)
            if (modelMenuTab.get(i).tag === "Plugin" && modelMenuTab.get(i).name === name) {
                openPluginTab(name)
                return
            }
        // Not (yet) in the menu: its page all the same.
        showOnly({ tag: "Plugin", title: name, pluginPath: path })
        currentTag = "Plugin"
        currentPlugin = name
    }

    function openExternal(url) {
        if (!url || !Qt.openUrlExternally(url))
            console.warn("Cannot open the address", url)
    }

    // The node popup by the settings module's node update type. Where no installer is
    // offered (every system but Windows) the popup says so instead of offering a download.
    function openPopupUpdateNode(checkShowPopup) {
        if (checkShowPopup && !settingsModule.showNodeUpdatePopup)
            return
        var t = settingsModule.nodeUpdateType
        var v = settingsModule.nodeVersion
        var offered = settingsModule.nodeInstallerOffered
        var outside = qsTr("On this system the node is installed outside the wallet; no installer is offered here.")
        var spec = {
            1: [qsTr("Node latest supported version is installed"), qsTr("You're using the most up-to-date version of node."), ["close"], currTheme.text],
            2: [qsTr("Current node version is unsupported"), qsTr("Your current node version %1 is not compatible. Please update to the latest supported version to continue.").arg(v) + (offered ? "" : "<br>" + outside), offered ? ["update"] : ["close"], currTheme.red],
            3: [qsTr("Incompatible node version"), qsTr("You're using version %1, which isn't tested with this application and may cause issues.").arg(v) + (offered ? " " + qsTr("Downgrade to a compatible version?") : "<br>" + outside), offered ? ["downgrade", "cancel"] : ["close"], currTheme.yellow],
            4: [qsTr("Node new version is available"), qsTr("You're using version %1. Version %2 is now available!").arg(v).arg("<b>" + settingsModule.getMaxNodeVersion() + "</b>") + (offered ? "" : "<br>" + outside), offered ? ["update", "cancel"] : ["close"], currTheme.highlight],
            5: [qsTr("Vorteline node is missing"),
                offered ? qsTr("Your device is missing vorteline-node. Click \"Download\" to download the latest supported version, or switch to the Remote or Light mode.")
                        : qsTr("No vorteline-node was found on this computer.") + "<br>" + outside
                          + "<br>" + qsTr("Install the node with your system's tools, or switch to the Remote or Light mode."),
                offered ? ["download", "mode", "close"] : ["mode", "close"], currTheme.red]
        }[t]
        if (!spec)
            return
        var labels = { close: qsTr("Close"), update: qsTr("Update"), downgrade: qsTr("Downgrade"), cancel: qsTr("Cancel"),
                       download: qsTr("Download"), mode: qsTr("Switch mode") }
        nodePopup.updateType = t
        nodePopup.title = spec[0]
        nodePopup.text = spec[1]
        nodePopup.actions = spec[2]
        nodePopup.buttons = spec[2].map(function (a) { return labels[a] })
        nodePopup.titleColor = spec[3]
        nodePopup.iconName = t === 1 ? "check-circle" : t === 4 ? "cloud-download" : "exclamation-triangle"
        nodePopup.open()
    }

    // The local node's presence as last seen (undefined before the first look and after a
    // mode change): the missing-node box opens when it turns to "missing", not at each look.
    property var nodeSeen: undefined
    function nodePresence(installed) {
        if (app.nodeMode !== 0)
            return
        var changed = installed !== nodeSeen
        nodeSeen = installed
        if (!installed) {
            needDownloadTimer.start()
            settingsModule.nodeUpdateType = 5
            settingsModule.setNeedDownloadNode()
            if (changed)
                openPopupUpdateNode(false)
        } else {
            needDownloadTimer.stop()
            if (nodePopup.opened && nodePopup.updateType === 5)
                nodePopup.close()
            if (changed)
                settingsModule.checkNodeVersion()
        }
    }

    function openNodeModeChoice() { nodeModePopup.open() }

    Component.onCompleted: {
        var stored = windowSettings.menuTabStates
        var states = stateRows()
        for (var s = 0; s < states.length; ++s)
            modelMenuTabStates.append({ tag: states[s].tag, name: states[s].name, show: true })
        if (stored !== "")
            applyStoredStates(stored)
        var tabs = tabRows()
        for (var i = 0; i < tabs.length; ++i)
            modelMenuTab.append({ tag: tabs[i].tag, name: tabs[i].name, icon: tabs[i].icon, path: "", show: true })
        for (var a = 0; a < modelAppsTabStates.count; ++a)
            addPluginTab(modelAppsTabStates.get(a))
        updateTabsForNodeMode()
        openTab("Wallet")
        if (!app.getDontShowNodeModeFlag())
            nodeModePopup.open()
        versionTimer.start()
        walletOutdatedChecker.reshowPopupIfNeeded()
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

    Timer {
        id: needDownloadTimer
        interval: 15000
        repeat: true
        onTriggered: if (app.nodeMode === 0) settingsModule.checkNeedDownload()
    }

    RowLayout {
        anchors.fill: parent
        anchors.bottomMargin: networksPanel.height
        spacing: 0

        Rectangle {
            id: leftMenu
            objectName: "leftMenu"
            Layout.fillHeight: true
            Layout.preferredWidth: (mainWindow.compactMenu ? 76 : 180) * pt
            color: currTheme.menu

            Text {
                id: logo
                objectName: "menuLogo"
                x: 20 * pt
                y: 20 * pt
                width: 107 * pt
                height: 22 * pt
                text: "Vorteline"
                color: currTheme.highlight
                font.pixelSize: 18 * pt
                font.bold: true
                ZyrTile {
                    anchors.fill: parent
                    ringInset: -4 * pt  // around the name: on its letters the ring would not stand out
                    Accessible.role: Accessible.Link
                    Accessible.name: qsTr("Vorteline website")
                    onActivated: mainWindow.openExternal("https://vorteline.network")
                }
            }

            ListView {
                id: menuList
                objectName: "menuList"
                anchors.top: logo.bottom
                anchors.topMargin: 24 * pt
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                interactive: contentHeight > height
                model: modelMenuTab
                delegate: ZyrTile {
                    id: menuTile
                    objectName: "menuTab_" + model.tag + (model.tag === "Plugin" ? "_" + model.name : "")
                    Accessible.name: model.name
                    Accessible.role: Accessible.PageTab
                    Accessible.selected: menuTile.current
                    onActivated: model.tag === "Plugin" ? mainWindow.openPluginTab(model.name) : mainWindow.openTab(model.tag)
                    property string tabName: model.name
                    readonly property bool current: mainWindow.currentTag === model.tag
                                                    && (model.tag !== "Plugin" || mainWindow.currentPlugin === model.name)
                    width: menuList.width
                    height: model.show ? 40 * pt : 0
                    visible: model.show
                    Rectangle {
                        anchors.fill: parent
                        color: menuTile.current ? currTheme.panel : "transparent"
                    }
                    Image {
                        id: tabIcon
                        objectName: "menuIcon_" + model.tag
                        anchors.verticalCenter: parent.verticalCenter
                        x: 20 * pt
                        source: "qrc:/icons/" + (menuTile.current ? "accent/" : "light/") + model.icon + ".svg"
                        sourceSize: Qt.size(18 * pt, 18 * pt)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: tabIcon.right
                        anchors.leftMargin: 12 * pt
                        visible: !mainWindow.compactMenu
                        text: model.name
                        color: menuTile.current ? currTheme.highlight : currTheme.text
                        font.pixelSize: 14 * pt
                    }
                }
            }
        }

        StackView {
            id: pageStack
            objectName: "pageStack"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // The keyboard falls on the stack when the control holding it goes with the page it
            // replaced, which may be after the new page was shown: the page takes it then.
            onActiveFocusChanged: {
                if (activeFocus && Window.activeFocusItem === pageStack && currentItem && currentItem.focusContent)
                    Qt.callLater(currentItem.focusContent)
            }
        }
    }

    ZyrNetworksPanel {
        id: networksPanel
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    Component {
        id: pageComponent
        Rectangle {
            property string tag
            property string title
            // An activated native dApp's main QML file (a file URL), for the tag "Plugin".
            property string pluginPath
            objectName: "page_" + tag
            // A page that names where the keyboard goes (takeFocus) gets it once it is shown:
            // the menu entry that opened it holds the focus until then.
            // A page opened while the keyboard was on the page it replaced (not on the menu entry)
            // finds it left on the stack of pages, which names no control: it goes to the page's
            // first control.
            function focusContent() {
                if (StackView.status !== StackView.Active || !pageLoader.item)
                    return
                if (pageLoader.item.takeFocus) {
                    pageLoader.item.takeFocus()
                    return
                }
                var held = Window.activeFocusItem
                if (held === null || held === pageStack || held === Window.contentItem) {
                    var first = pageLoader.item.nextItemInFocusChain(true)
                    if (first && first !== pageLoader.item)
                        first.forceActiveFocus(Qt.TabFocusReason)
                }
            }
            StackView.onActivated: Qt.callLater(focusContent)
            function leaveContent() {
                if (pageLoader.item && typeof pageLoader.item.leave === "function")
                    pageLoader.item.leave()
            }
            color: currTheme.background
            Text {
                id: pageTitle
                objectName: "pageTitle"
                x: 24 * pt
                y: 24 * pt
                text: title
                color: currTheme.text
                font.pixelSize: 22 * pt
                font.bold: true
            }
            Loader {
                id: pageLoader
                objectName: "pageContent_" + tag
                onLoaded: Qt.callLater(parent.focusContent)
                anchors.top: pageTitle.bottom
                anchors.topMargin: 16 * pt
                anchors.left: parent.left
                anchors.leftMargin: 24 * pt
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                source: tag === "Wallet" ? "qrc:/horizontal/Wallet/ZyrWalletTab.qml"
                      : tag === "Tokens" ? "qrc:/horizontal/Tokens/ZyrTokensTab.qml"
                      : tag === "DEX-2" ? "qrc:/horizontal/Dex/ZyrDexTab.qml"
                      : tag === "Settings" ? "qrc:/horizontal/Settings/ZyrSettingsScreen.qml"
                      : tag === "Certificates" ? "qrc:/horizontal/Certificates/ZyrCertificateTab.qml"
                      : tag === "TX explorer" ? "qrc:/horizontal/History/ZyrHistoryTab.qml"
                      : tag === "Logs" ? "qrc:/horizontal/Logs/ZyrLogsTab.qml"
                      : tag === "Orders" ? "qrc:/horizontal/Orders/ZyrOrdersTab.qml"
                      : tag === "Master Node" ? "qrc:/horizontal/MasterNode/ZyrMasterNodeTab.qml"
                      : tag === "Console" ? "qrc:/horizontal/Console/ZyrConsoleTab.qml"
                      : tag === "Diagnostics" ? "qrc:/horizontal/Diagnostics/ZyrDiagnosticTab.qml"
                      // The exchange-service page; its menu entry stays hidden, openTab("DEX") reaches it.
                      : tag === "DEX" ? "qrc:/horizontal/Exchange/ZyrExchangeTab.qml"
                      : tag === "dApps" ? "qrc:/horizontal/dApps/ZyrAppsTab.qml"
                      : tag === "Plugin" && pluginPath.indexOf("file://") === 0 ? pluginPath : ""
            }
            Text {
                objectName: "pluginPageError"
                anchors.centerIn: pageLoader
                width: pageLoader.width - 48 * pt
                visible: tag === "Plugin" && (pageLoader.status === Loader.Error || pluginPath.indexOf("file://") !== 0)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("The dApp could not be loaded. It may be corrupted or incompatible.")
                color: currTheme.textSecondary
                font.pixelSize: 13 * pt
            }
        }
    }

    ZyrInfoBar {
        id: infoBar
        objectName: "infoBar"
        onVisibleChanged: visible ? browserModule.hideNativeWebView() : browserModule.showNativeWebView()
    }

    ZyrNodeModePopup {
        id: nodeModePopup
        objectName: "popupNodeMode"
        z: 20
    }

    ZyrMessagePopup {
        id: socketPopup
        objectName: "popupNotifySocket"
        title: qsTr("Connection to the node")
        text: qsTr("Lost connection to the Node. Reconnecting...")
        buttons: [qsTr("Ok")]
    }

    ZyrMessagePopup {
        id: versionPopup
        objectName: "popupWalletVersion"
        title: qsTr("Wallet update")
        property bool hasUpdate: false
        onButtonClicked: function (index, label) {
            if (hasUpdate && index === 0)
                mainWindow.openExternal(mainWindow.walletDownloadUrl)
        }
    }

    ZyrMessagePopup {
        id: nodePopup
        objectName: "popupNode"
        property int updateType: 0
        property var actions: []
        onButtonClicked: function (index, label) {
            var action = actions[index]
            if (action === "update" || action === "downgrade" || action === "download")
                mainWindow.openExternal(settingsModule.getUrlUpload())
            else if (action === "mode")
                nodeModePopup.open()
        }
    }

    ZyrMessagePopup {
        id: duplicatePopup
        objectName: "popupDuplicateWallets"
        z: 9
        title: qsTr("Duplicate wallets")
    }

    ZyrMessagePopup {
        id: outdatedPopup
        objectName: "popupOutdatedWallets"
        z: 30
    }

    ZyrWeb3ErrorPopup {
        id: web3ErrorPopup
        z: 10
        onSignalAccept: function (accept) { if (accept) mainWindow.web3ErrorDismissed = true }
    }

    Web3ConfirmPopup { id: web3ConfirmPopup }

    ZyrMessagePopup {
        id: wcRefusedPopup
        objectName: "popupWalletConnectRefused"
        z: 11
        title: qsTr("Connection refused")
    }

    // What a protocol tells the user outside any action of theirs (a dApp that sends too much).
    ZyrMessagePopup {
        id: web3NoticePopup
        objectName: "popupWeb3Notice"
        z: 11
        title: qsTr("dApp connections")
    }

    // A dApp whose requests the user keeps rejecting: disconnect it, or keep it.
    ZyrWeb3RejectionOffer { id: web3RejectionOffer; z: 11; module: web3Module }

    // Files found damaged at start and kept aside: told once each, above the other popups.
    ZyrDamagedFileNotice { z: 40 }

    ZyrWalletPopups {
        id: walletPopupsItem
        onNotice: function (text, success) { infoBar.show(text, success ? "check_icon.png" : "no_icon.png") }
    }
    ZyrAddressQrPopup { id: addressQrPopup; scaleFactor: pt }

    // Pairing with dApps and their live sessions; opened from the settings' "Connections".
    Web3ConnectPopup { id: walletConnectPopup }

    Connections {
        target: app
        function onNodeModeChanged() {
            mainWindow.updateTabsForNodeMode()
            mainWindow.nodeSeen = undefined
            needDownloadTimer.stop()
            if (app.nodeMode !== 0 && nodePopup.opened && nodePopup.updateType === 5)
                nodePopup.close()
            if (app.nodeMode === 0)
                settingsModule.checkNeedDownload()
        }
    }

    // A node the Master Node registration stops and starts on purpose is not lost: the
    // registration's own panel says what it does, and the lost-connection message waits until
    // those stages are over (and the node is still away).
    function nodeStoppedOnPurpose() {
        if (typeof nodeMasterModule === "undefined" || !nodeMasterModule || !nodeMasterModule.isRegistrationNode)
            return false
        var stage = nodeMasterModule.creationStage
        return stage === MasterNodeTexts.RESTARTING_NODE || stage === MasterNodeTexts.STOP_NODE
               || stage === MasterNodeTexts.START_NODE
    }
    function showSocketState() {
        if (mainWindow.lastSocketState !== false || mainWindow.nodeStoppedOnPurpose())
            socketPopup.close()
        else
            socketPopup.open()
    }
    Connections {
        target: zyrNotifyController
        function onNotifySocketStateChanged(state) {
            if (state === mainWindow.lastSocketState)
                return
            mainWindow.lastSocketState = state
            mainWindow.showSocketState()
        }
    }
    Connections {
        target: typeof nodeMasterModule !== "undefined" ? nodeMasterModule : null
        ignoreUnknownSignals: true
        function onCreationStageChanged() { mainWindow.showSocketState() }
        function onRegistrationNodeChanged() { mainWindow.showSocketState() }
    }

    Connections {
        target: settingsModule
        function onSigVersionInfo(info) {
            if (info === null || typeof info !== "object")
                return
            if (info.message !== "Reply version")
                return
            if (info.hasUpdate) {
                mainWindow.lastWalletVersion = info.lastVersion
                mainWindow.walletDownloadUrl = info.url
                if (info.isManualCheck || settingsModule.showWalletUpdatePopup) {
                    versionPopup.hasUpdate = true
                    versionPopup.text = qsTr("Current version: ") + settingsModule.walletVersion + "<br>"
                                        + qsTr("Last version: ") + info.lastVersion
                    versionPopup.buttons = [qsTr("Update"), qsTr("Cancel")]
                    versionPopup.open()
                }
            } else if (info.isManualCheck) {
                versionPopup.hasUpdate = false
                versionPopup.text = qsTr("You have the latest version installed.")
                versionPopup.buttons = [qsTr("Ok")]
                versionPopup.open()
            }
        }
        function onSignalIsNeedInstallNode(isNeed, url) { if (app.nodeMode === 0) mainWindow.nodePresence(!isNeed) }
        function onNeedNodeUpdateSignal(isManual) { mainWindow.openPopupUpdateNode(!isManual) }
    }

    Connections {
        target: vortelineNodeWrapper
        function onNodeInstalledChange() {
            if (app.nodeMode === 0)
                mainWindow.nodePresence(vortelineNodeWrapper.nodeInstalled)
        }
    }

    Connections {
        target: web3Module
        // A connection request in the confirmation popup: Approve or Reject answers the
        // module once; closing the popup without an answer rejects.
        function onProposalReceived(info) {
            console.log("[MainWindow] Session proposal received")
            var id = String(info.id)
            web3ConfirmPopup.showConfirm(Logic.requestConfirmation(qsTr("Connection Request"), Logic.proposalRows(info, false, web3Module), info),
                                         function () { web3Module.approveProposal(id) },
                                         function () { web3Module.rejectProposal(id) }, "proposal:" + id)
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
        // The dApp went away before the user answered: its request leaves the popup.
        function onProposalWithdrawn(proposalId) { web3ConfirmPopup.withdraw("proposal:" + String(proposalId)) }
        // A dApp call held for the user's approval, answered in the same popup.
        function onDirectMethodApprovalRequired(requestId) {
            var id = String(requestId)
            var info = web3Module.getDirectApprovalInfo(id)
            web3ConfirmPopup.showConfirm(Logic.requestConfirmation(qsTr("dApp Request"), Web3Sessions.directCallRows(info, web3Module), info),
                                         function () { web3Module.approveDirectMethod(id) },
                                         function () { web3Module.rejectDirectMethod(id) }, "direct:" + id)
        }
        // Its session ended first (or waits for the offer below): the popup goes away.
        function onDirectMethodApprovalWithdrawn(requestId) { web3ConfirmPopup.withdraw("direct:" + String(requestId)) }
        function onAskerGone(text) { infoBar.show(text, "exclamation-triangle") }
        function onRejectionOfferRequired(info) { web3RejectionOffer.add(info) }
    }

    Connections {
        target: modulesController
        function onSendOperationDataToUI(data) {
            console.log("[MainWindow] Transaction data received, showing unified popup")
            web3ConfirmPopup.openWithData(data)
        }
        // Its asker stopped waiting: the approval leaves the popup, and the word says why.
        function onOperationWithdrawnFromUI(why) { web3ConfirmPopup.withdraw("operation") }
    }

    Connections {
        target: txExplorerModule
        function onTransactionRemoved(text) {
            var r = Logic.removedInfo(text)
            infoBar.show(r.text, r.icon)
        }
        // A queued operation the node refused (or that could not go out): told wherever the
        // user is; its entry stays in Last actions as failed.
        function onOperationFailed(failure) {
            // The user's own cancel is no fault: told without the warning sign.
            infoBar.show(FailureWords.failureText(failure.message),
                         FailureWords.isCancel(failure.message) ? "no_icon.png" : "exclamation-triangle")
        }
    }

    Connections {
        target: walletModule
        function onDuplicateWalletsAppeared(wallets) {
            duplicatePopup.text = [].concat(wallets).join("<br>")
            duplicatePopup.open()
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
        target: tokensModule
        function onSignalTokensListReceived(text) {
            var networks = Logic.tokenNetworks(text)
            if (networks !== null)
                mainWindow.tokenNetworks = networks
        }
    }

    Connections {
        target: dAppsModule
        function onPluginsUpdated(list) {
            mainWindow.pluginList = list
            mainWindow.onPlugins(list)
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
}
