// The desktop layout's one confirmation popup, "Action required": connection requests, dApp
// calls held for the user and operations awaiting approval. showConfirm() shows the data
// (title from "head", rows from "body" without sensitive or empty rows, the technical view of
// "rawParams") with a confirm and a cancel callback; every showing calls exactly one of them:
// the button pressed, or cancel when the popup is closed any other way (its close button, a
// tap outside, Escape). A confirmation handed in while another is unanswered waits its turn,
// so none replaces another. A confirmation shown with a key is taken back by withdraw(key)
// (its dApp went away): it leaves the waiting list, or closes if shown, and neither
// callback is called. The dApp browser's native web view is hidden while it is visible.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"
import "qrc:/commonComponents/ZyrFocus.js" as ZyrFocus

Popup {
    id: popup
    objectName: "popupWeb3Confirm"
    property var confirmationData: null
    property var confirmCallback: null
    property var cancelCallback: null
    // True once the showing has its answer (and while nothing is shown).
    property bool answered: true
    // Confirmations waiting for the one on screen: [{data, confirm, cancel, key}].
    property var waiting: []
    // The key of the confirmation on screen ("" when it has none).
    property string shownKey: ""
    readonly property real scaleFactor: popupContent.scaleFactor

    function showConfirm(data, confirmCb, cancelCb, key) {
        var k = key === undefined || key === null ? "" : String(key)
        // Behind the one on screen and behind those already waiting, in the order they came.
        // A popup still closing after its answer counts as on screen: the next one waits.
        if (visible || waiting.length > 0) {
            waiting = waiting.concat([{ data: data, confirm: confirmCb, cancel: cancelCb, key: k }])
            Qt.callLater(popup.showWaiting)
            return
        }
        present(data, confirmCb, cancelCb, k)
    }
    function withdraw(key) {
        var k = String(key)
        if (k === "")
            return
        waiting = waiting.filter(function (entry) { return entry.key !== k })
        if (!answered && shownKey === k) {
            answered = true
            confirmCallback = null
            cancelCallback = null
            if (visible)
                close()
            else
                Qt.callLater(popup.showWaiting)
        }
    }
    function present(data, confirmCb, cancelCb, key) {
        shownKey = key || ""
        confirmationData = data
        confirmCallback = typeof confirmCb === "function" ? confirmCb : null
        cancelCallback = typeof cancelCb === "function" ? cancelCb : null
        answered = false
        popupContent.setData(contentOf(data))
        open()
    }
    function contentOf(data) {
        return { head: data && data.head ? String(data.head) : "",
                 body: data && data.body ? data.body : [],
                 rawParams: data ? data.rawParams : undefined,
                 notice: data && data.notice ? String(data.notice) : "",
                 confirmBlocked: !!(data && data.confirmBlocked === true),
                 confirmText: data && data.confirmText ? data.confirmText : qsTr("Confirm"),
                 cancelText: data && data.cancelText ? data.cancelText : qsTr("Cancel") }
    }
    // An operation of the modules controller: the answer goes back to it.
    function openWithData(data) {
        var approved = function (ok) {
            return function () {
                if (typeof modulesController !== "undefined" && modulesController)
                    modulesController.userOperationApproved(ok)
            }
        }
        var shown = { head: data && data.head ? data.head : qsTr("Confirmation Required"),
                      body: data && data.body ? data.body : [],
                      rawParams: data ? data.rawParams : undefined,
                      notice: data ? data.notice : "", confirmBlocked: data ? data.confirmBlocked : false }
        // The same operation shown again (its fee or its wallet's lock changed): updated in
        // place while it is on screen, else shown anew (a Confirm it did not take).
        if (data && data.revised === true && !answered && shownKey === "operation") {
            confirmationData = shown
            popupContent.setData(contentOf(shown))
            return
        }
        waiting = waiting.filter(function (entry) { return entry.key !== "operation" })
        showConfirm(shown, approved(true), approved(false), "operation")
    }
    function reset() {
        confirmationData = null
        confirmCallback = null
        cancelCallback = null
        popupContent.reset()
    }
    // Records the answer of the shown confirmation, hides the popup, then calls the callback;
    // a showing answers only once.
    function answer(confirmed) {
        if (answered)
            return
        answered = true
        var callback = confirmed ? confirmCallback : cancelCallback
        confirmCallback = null
        cancelCallback = null
        if (visible)
            close()
        if (typeof callback === "function")
            callback()
    }
    function showWaiting() {
        if (waiting.length === 0 || (visible && !answered))
            return
        var next = waiting[0]
        waiting = waiting.slice(1)
        present(next.data, next.confirm, next.cancel, next.key)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    z: 210
    width: Math.min(520 * scaleFactor, parent ? parent.width - 20 : 520)
    // As tall as its rows need, so no empty band stands between them and the cost and buttons;
    // at most 600 and the window, the rows scrolling then.
    height: Math.min(implicitHeight, 600 * scaleFactor, parent ? parent.height - 20 : 600)
    padding: 0
    topPadding: 12 * scaleFactor
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    background: Rectangle { color: "#2a2e3f"; radius: 12 * popup.scaleFactor; border.color: "#3a3f55" }

    onOpened: {
        if (typeof browserModule !== "undefined" && browserModule)
            browserModule.hideNativeWebView()
        // The keyboard starts, visibly, on the confirmation's first control (not on the
        // card's close sign, and not nowhere).
        var first = ZyrFocus.first(popupContent)
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
    }
    onClosed: {
        if (typeof browserModule !== "undefined" && browserModule)
            browserModule.showNativeWebView()
        if (!answered) {
            console.log("[Web3ConfirmPopup] Closed without action, treating as cancel")
            answer(false)
        }
        Qt.callLater(popup.showWaiting)
    }

    contentItem: ColumnLayout {
        spacing: 4 * popup.scaleFactor
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16 * popup.scaleFactor
            Layout.rightMargin: 8 * popup.scaleFactor
            Text {
                objectName: "web3ConfirmHeader"
                Layout.fillWidth: true
                text: qsTr("Action required")
                Accessible.role: Accessible.StaticText
                color: "#9aa3c0"
                font.pixelSize: 13 * popup.scaleFactor
            }
            ToolButton {
                objectName: "web3ConfirmClose"
                text: "✕"
                Accessible.name: qsTr("Close")
                onClicked: popup.close()
            }
        }
        ZyrUserConfirmationPopupContent {
            id: popupContent
            Layout.fillWidth: true
            Layout.fillHeight: true
            hideEmptyRows: true
            onConfirmClicked: popup.answer(true)
            onCancelClicked: popup.answer(false)
        }
    }
}
