// A confirmation as a bottom sheet of the compact layout. setData() shows the data with a
// confirm and a cancel callback; each shown confirmation yields exactly one of them: the
// button pressed, or the cancel callback when the sheet is closed without an answer (a tap
// outside it, its close control, the service controller's success signal). Data handed in
// while an earlier confirmation is unanswered first answers that one with its cancel.
// withdraw(key) takes back the shown confirmation of that key (its dApp went away): the
// sheet closes and neither callback is called.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents/ZyrFocus.js" as ZyrFocus

ZyrBottomScreen {
    id: sheet
    objectName: "confirmationSheet"

    property var confirmationData: null
    // Called once for the shown data; QML reserves "on..." names for handlers.
    property var confirmCallback: null
    property var cancelCallback: null
    property bool answered: false
    property string key: ""
    // The popup the sheet is shown in (show/pop/hide and the closed signal).
    property var bottomPopup: null
    readonly property var serviceController: (typeof zyrServiceController !== "undefined") ? zyrServiceController
                                                                                          : null

    // As tall as its rows, the fee box and the buttons need, between its usual height and the
    // window's less a strip above it: at a fixed height a longer approval (the Russian labels
    // above their values) cut the recipient's address mid-line just above the fee box. Rows
    // that still do not fit scroll, with their bar in sight.
    readonly property real neededHeight: (sheetContent.parent ? sheetContent.parent.y : 0) + sheetContent.implicitHeight
    readonly property real windowHeight: Window.height > 0 ? Window.height : 812 * scaleFactor
    height: Math.max(480 * scaleFactor, Math.min(Math.ceil(neededHeight), windowHeight - 40 * scaleFactor))
    // Shown (or sliding in), the sheet stays in place as its height follows its rows.
    onFormHeightChanged: {
        if (shift === 0)
            return
        slides = false
        shift = -formHeight
        slides = true
    }
    header: qsTr("Action required")

    function setData(data, confirmCb, cancelCb, confirmationKey) {
        console.log("[ConfirmationSheet] setData called")
        if (confirmationData !== null && !answered) {
            var previous = finish(false, "[ConfirmationSheet] Replaced without action, treating as cancel")
            if (typeof previous === "function")
                previous()
        }
        confirmationData = data
        confirmCallback = typeof confirmCb === "function" ? confirmCb : null
        cancelCallback = typeof cancelCb === "function" ? cancelCb : null
        answered = false
        key = confirmationKey === undefined || confirmationKey === null ? "" : String(confirmationKey)
        sheetContent.setData(data)
        shift = 0
        Qt.callLater(function () { sheet.shift = -sheet.formHeight })
    }
    function reset() {
        confirmationData = null
        confirmCallback = null
        cancelCallback = null
        sheetContent.reset()
    }
    // Records the answer, then calls its callback; a shown confirmation answers only once.
    function finish(confirmed, message) {
        if (answered)
            return null
        console.log(message)
        answered = true
        return confirmed ? confirmCallback : cancelCallback
    }
    function answer(confirmed) {
        var callback = finish(confirmed, confirmed ? "[ConfirmationSheet] Confirm clicked"
                                                   : "[ConfirmationSheet] Cancel clicked")
        if (bottomPopup && bottomPopup.currentItem === sheet)
            bottomPopup.pop()
        if (typeof callback === "function")
            callback()
    }

    // New data for the shown, unanswered confirmation of that key, kept with its callbacks;
    // false when that one is not on the sheet.
    function update(shownKey, data) {
        if (answered || confirmationData === null || key === "" || key !== String(shownKey))
            return false
        confirmationData = data
        sheetContent.setData(data)
        return true
    }
    function withdraw(withdrawnKey) {
        if (answered || confirmationData === null || key === "" || key !== String(withdrawnKey))
            return false
        console.log("[ConfirmationSheet] Withdrawn by its sender")
        answered = true
        confirmCallback = null
        cancelCallback = null
        if (bottomPopup && bottomPopup.currentItem === sheet)
            bottomPopup.pop()
        return true
    }

    onCloseClicked: answer(false)
    // Shown, the keyboard starts visibly on the confirmation's first control.
    onVisibleChanged: if (visible) Qt.callLater(function () {
        var first = ZyrFocus.first(sheetContent)
        if (sheet.visible && first && !first.activeFocus)
            first.forceActiveFocus(Qt.TabFocusReason)
    })

    ZyrUserConfirmationPopupContent {
        id: sheetContent
        anchors.fill: parent
        showHandleBar: true
        onConfirmClicked: sheet.answer(true)
        onCancelClicked: sheet.answer(false)
    }

    Connections {
        target: sheet.bottomPopup
        ignoreUnknownSignals: true
        function onClosed() {
            if (sheet.confirmationData === null || sheet.answered)
                return
            var callback = sheet.finish(false, "[ConfirmationSheet] Closed without action, treating as cancel")
            if (typeof callback === "function")
                callback()
        }
    }

    Connections {
        target: sheet.serviceController
        ignoreUnknownSignals: true
        function onWebTransactionSuccessSignal() {
            if (sheet.bottomPopup)
                sheet.bottomPopup.hide()
        }
    }
}
