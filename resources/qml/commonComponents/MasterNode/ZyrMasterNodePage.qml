// The master-node page of both layouts: the main screen (one tab per network, requirements or
// the master node's details) and the panel stack (actions, registration form, progress, done,
// last actions, orders, order creation), beside each other in the desktop layout and one
// above the other in the compact one. Every decision is the module's ("nodeMasterModule",
// its list "modelMasterNode" and checker "checkInfoNode"); the page only remembers which
// kind of panel it chose last, so a panel the user opened stays until that kind changes.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/widgets"
import "MasterNodeTexts.js" as Texts
import "qrc:/commonComponents/ZyrFocus.js" as ZyrFocus

Item {
    id: page
    objectName: "masterNodePage"

    property bool compact: false
    property string panelKind: "unknown"
    // The kind of panel on top of the stack ("actions", "start", "progress", ...).
    property string shownPanel: ""

    function selectedRecord() {
        var row = nodeMasterModule.currentIndexModel
        return row >= 0 && row < modelMasterNode.count ? modelMasterNode.getObject(row) : ({})
    }

    // A short notice at the bottom of the page; the last one stays readable for the tests.
    property string lastNotice: ""
    function notify(text, ok) {
        lastNotice = text
        noticeBar.show(text, ok ? "check_icon.png" : "no_icon.png")
    }

    function push(kind, component, props) {
        panelStack.clear()
        panelStack.push(component, props || {})
        shownPanel = kind
    }
    function showActions() { push("actions", actionsComponent) }
    // The registration form opened from the keyboard has it on its first field (it stayed on
    // "Start Master Node", behind the form, and a screen reader heard nothing of the form).
    function openStart() {
        var item = page.Window.activeFocusItem
        var fromPage = !item || ZyrFocus.holds(page, item)
        push("start", startComponent)
        if (fromPage)
            Qt.callLater(page.enterPanel)
    }
    function enterPanel() {
        if (panelStack.currentItem)
            ZyrFocus.enter(panelStack.currentItem)
    }
    function openProgress() { push("progress", progressComponent) }
    function openDone() { push("done", doneComponent) }
    function openLastActions() { push("lastActions", lastActionsComponent) }
    function openOrders() { push("orders", ordersComponent) }
    function openCreateOrder() { push("createOrder", createOrderComponent) }

    // Pushes the panel of the module's state when that kind changed since the last choice.
    function choosePanel() {
        var kind = Texts.panelKind(nodeMasterModule)
        if (kind === panelKind)
            return
        panelKind = kind
        if (kind === "done")
            openDone()
        else if (kind === "progress")
            openProgress()
        else
            showActions()
    }

    Component.onCompleted: choosePanel()

    Connections {
        target: nodeMasterModule
        function onRegistrationNodeChanged() { page.choosePanel() }
        function onCreationStageChanged() { page.choosePanel() }
        function onMasterNodeModelDataChanged() { page.choosePanel() }
        function onMasterNodeDataChanged() { page.choosePanel() }
        function onCurrentNetworkChanged() {
            nodeMasterModule.clearCertificate()
            page.choosePanel()
            if (page.shownPanel === "orders" || page.shownPanel === "createOrder" || page.shownPanel === "lastActions")
                page.showActions()
        }
        function onMasterNodeCreated() { page.choosePanel() }
        function onFullStageListUpdate() { page.choosePanel() }
        function onIsStartRegistrationChanged() { page.choosePanel() }
        function onCertMovedSignal(n) { page.notify(n === 1 ? qsTr("Success") : qsTr("Not a success"), n === 1) }
        function onWalletMovedSignal(n) { page.notify(n === 1 ? qsTr("Success") : qsTr("Not a success"), n === 1) }
        function onCreatedStakeOrder(result) { page.notify(result ? qsTr("Order created") : qsTr("Not created"), result) }
    }

    // The compact page with the actions panel: the panel takes the height of its content, the
    // screen the height of its own up to what the panel leaves (its text then scrolls, its
    // start button held in sight), and what both leave stays free below them. Every other
    // panel (a form, a progress) keeps the larger share under the screen's.
    readonly property real panelNeed: compact && shownPanel === "actions" && panelStack.currentItem
                                      ? panelStack.currentItem.implicitHeight : -1
    readonly property bool fitted: panelNeed >= 0
    readonly property real fittedRoom: grid.height - 2 * grid.rowSpacing
    readonly property real fittedScreenHeight: Math.max(screen.minimumHeight,
                                                        Math.min(screen.implicitHeight, fittedRoom - panelNeed))
    readonly property real fittedPanelHeight: Math.max(0, Math.min(panelNeed, fittedRoom - fittedScreenHeight))

    GridLayout {
        id: grid
        anchors.fill: parent
        // The compact page has no side menu to its left: it keeps the same margin on both sides.
        anchors.leftMargin: page.compact ? 12 * pt : 0
        anchors.rightMargin: page.compact ? 12 * pt : 16 * pt
        anchors.bottomMargin: 16 * pt
        columns: page.compact ? 1 : 2
        rowSpacing: 12 * pt
        columnSpacing: 16 * pt

        ZyrMasterNodeScreen {
            id: screen
            Layout.fillWidth: true
            Layout.fillHeight: !page.compact
            Layout.preferredHeight: !page.compact ? -1 : page.fitted ? page.fittedScreenHeight : page.height * 0.45
            compact: page.compact
            onNotFoundClicked: function (record) { notFoundPopup.show(record) }
            onNotice: function (text, ok) { page.notify(text, ok) }
            onStartClicked: page.openStart()
        }

        StackView {
            id: panelStack
            objectName: "masterNodePanelStack"
            Layout.preferredWidth: page.compact ? -1 : 350 * pt
            Layout.fillWidth: page.compact
            Layout.fillHeight: !page.fitted
            Layout.preferredHeight: page.fitted ? page.fittedPanelHeight : -1
            clip: true
        }
        Item {
            visible: page.fitted
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }

    Component {
        id: actionsComponent
        ZyrBaseMasterNodeRightPanel {
            onLastActionsClicked: page.openLastActions()
            onOrdersClicked: page.openOrders()
            onDeleteClicked: removePopup.show(page.selectedRecord())
            onNotice: function (text, ok) { page.notify(text, ok) }
        }
    }
    Component {
        id: startComponent
        ZyrStartMasterNodeRightPanel { onCloseClicked: page.showActions() }
    }
    Component {
        id: progressComponent
        ZyrLoaderMasterNodeRightPanel { onCanceled: page.showActions() }
    }
    Component {
        id: doneComponent
        ZyrCreateMasterNodeDone {
            onNotice: function (text, ok) { page.notify(text, ok) }
            stakeHash: page.selectedRecord().stakeHash || nodeMasterModule.getDataRegistration("stakeHash") || ""
            onDoneClicked: page.openProgress()
        }
    }
    Component {
        id: lastActionsComponent
        ZyrLastActionsMasterNode { onCloseClicked: page.showActions() }
    }
    Component {
        id: ordersComponent
        ZyrOrdersMasterNodeRightPanel {
            onCloseClicked: page.showActions()
            onCreateClicked: page.openCreateOrder()
            onNotice: function (text, ok) { page.notify(text, ok) }
        }
    }
    Component {
        id: createOrderComponent
        ZyrCreateOrderMasterNode { onBackClicked: page.openOrders() }
    }

    ZyrRemoveMasterNodePopup { id: removePopup; objectName: "removeMasterNodePopup" }
    ZyrMasterNodeNotFoundPopup {
        id: notFoundPopup
        objectName: "masterNodeNotFoundPopup"
        onNotice: function (text, ok) { page.notify(text, ok) }
    }

    ZyrInfoBar { id: noticeBar; objectName: "masterNodeNotice" }
}
