// The "Shared funds" tab of the desktop dashboard: the list beside a right panel that its
// navigator changes (one function per panel), and the refill, withdrawal and result popups.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"
import "qrc:/commonComponents/ZyrFocus.js" as ZyrFocus

Item {
    id: tab
    objectName: "sharedFundsTab"
    readonly property real ui: typeof pt !== "undefined" ? pt : 1
    property string currentPanel: "default"
    property string lastNotice: ""

    function notify(text, ok) {
        lastNotice = text
        if (typeof infoBar !== "undefined" && infoBar)
            infoBar.show(text, ok ? "check_icon.png" : "no_icon.png")
    }
    function openDefault() { currentPanel = "default"; panel.sourceComponent = defaultPanel }
    function openCreate() { currentPanel = "create"; panel.sourceComponent = createPanel }
    function openDone(answer) {
        var r = answer || {}
        if (r.idQueue !== undefined)
            doneState = { title: qsTr("Shared Fund\nPlaced to queue"), detail: qsTr("Id queue:\n") + r.idQueue, notice: qsTr("Id queue copied") }
        else if (r.success === true)
            doneState = { title: qsTr("Shared fund\nCreated successfully!"), detail: qsTr("Address:\n") + (r.addr ? r.addr : r.tx_hash), notice: qsTr("Address copied") }
        else
            doneState = { title: qsTr("Shared fund\nCreating error"), detail: r.message ? r.message : "", notice: "" }
        currentPanel = "done"
        panel.sourceComponent = donePanel
    }
    function openActions() { currentPanel = "actions"; panel.sourceComponent = actionsPanel }
    function openVerificators() { currentPanel = "verificators"; panel.sourceComponent = verificatorsPanel }
    function openPending() { currentPanel = "pending"; panel.sourceComponent = pendingPanel }
    function openDetails() { currentPanel = "details"; panel.sourceComponent = detailsPanel }
    property var doneState: ({})

    function showTxResult(answer, queued, ok, failed, hashLabel) {
        var r = answer || {}
        if (r.idQueue !== undefined)
            resultPopup.show(queued, qsTr("Id queue:\n") + r.idQueue)
        else if (r.success === true)
            resultPopup.show(ok, hashLabel + r.tx_hash)
        else
            resultPopup.show(failed, r.message ? r.message : "")
    }

    Connections {
        target: walletModule
        function onCurrentWalletChanged() { if (tab.currentPanel !== "create") tab.openDefault() }
    }

    SharedFundsScreen {
        id: list
        anchors { top: parent.top; left: parent.left; bottom: parent.bottom; right: panelFrame.left; rightMargin: 16 * tab.ui }
        ui: tab.ui
        onCreateClicked: tab.openCreate()
        onFundClicked: tab.openActions()
        onCopied: function (notice) { tab.notify(notice, true) }
    }
    Rectangle {
        id: panelFrame
        objectName: "sharedFundsRightPanel"
        width: 360 * tab.ui
        anchors { top: parent.top; right: parent.right; bottom: parent.bottom }
        color: "#2a2e3f"
        radius: 12 * tab.ui
        Loader {
            id: panel
            anchors.fill: parent
            anchors.margins: 16 * tab.ui
            sourceComponent: defaultPanel
            // A form opened on the right takes the keyboard in its first field.
            onLoaded: Qt.callLater(function () { if (panel.item) ZyrFocus.enterNamed(panel.item) })
        }
    }

    Component {
        id: defaultPanel
        DefaultSharedFundsRightPanel { ui: tab.ui; canCreate: list.canCreate; onCreateClicked: tab.openCreate() }
    }
    Component {
        id: createPanel
        NewSharedFundsRightPanel {
            ui: tab.ui
            onClosed: tab.openDefault()
            onResult: function (answer) { tab.openDone(answer) }
            onNotice: function (text, ok) { tab.notify(text, ok) }
        }
    }
    Component {
        id: donePanel
        DoneCreateSharedFunds {
            ui: tab.ui
            title: tab.doneState.title || ""
            detail: tab.doneState.detail || ""
            copyNotice: tab.doneState.notice || ""
            onFinished: tab.openDefault()
            onCopied: function (notice) { tab.notify(notice, true) }
        }
    }
    Component {
        id: actionsPanel
        SharedFundsActionsRightPanel {
            ui: tab.ui
            onClosed: tab.openDefault()
            onRefill: refillPopup.open()
            onWithdrawal: withdrawalPopup.open()
            onPending: tab.openPending()
            onVerificatorsClicked: tab.openVerificators()
            onDetails: tab.openDetails()
        }
    }
    Component {
        id: verificatorsPanel
        VerificatorsSharedFundsRightPanel { ui: tab.ui; onClosed: tab.openActions(); onCopied: function (n) { tab.notify(n, true) } }
    }
    Component {
        id: pendingPanel
        PendingWindrawalsSharedFundsRightPanel { ui: tab.ui; onClosed: tab.openActions(); onNotice: function (t, ok) { tab.notify(t, ok) } }
    }
    Component {
        id: detailsPanel
        DetailsSharedFundsRightPanel { ui: tab.ui; onClosed: tab.openActions(); onCopied: function (n) { tab.notify(n, true) } }
    }

    PopupRefillSharedFundsTransaction {
        id: refillPopup
        ui: tab.ui
        onResult: function (answer) {
            tab.showTxResult(answer, qsTr("Refill\nPlaced to queue"), qsTr("Refill\nSuccessfully!"), qsTr("Refill\nError!"), qsTr("Hash:\n"))
        }
    }
    PopupWithdrawalSharedFundsTransaction {
        id: withdrawalPopup
        ui: tab.ui
        onResult: function (answer) {
            tab.showTxResult(answer, qsTr("Shared funds\nPlaced to queue"), qsTr("Shared funds\nCreated successfully!"),
                             qsTr("Shared funds\nError create!"), qsTr("Hash:\n"))
        }
        onNotice: function (text, ok) { tab.notify(text, ok) }
    }
    Popup {
        id: resultPopup
        objectName: "sharedFundsResultPopup"
        property string title: ""
        property string detail: ""
        function show(t, d) { title = t; detail = d; open() }
        modal: true
        focus: true
        width: 360 * tab.ui
        height: 240 * tab.ui
        anchors.centerIn: Overlay.overlay
        background: Rectangle { color: "#2a2e3f"; radius: 12 }
        SharedFundsDoneContent {
            anchors.fill: parent
            ui: tab.ui
            title: resultPopup.title
            detail: resultPopup.detail
            onFinished: resultPopup.close()
        }
    }
}
