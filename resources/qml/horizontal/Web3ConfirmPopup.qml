// The desktop layout's confirmation popup for operations awaiting the user's approval: the
// bridge's data (title from "head", rows from "body" without sensitive or empty rows, the
// technical view of "rawParams") and one answer to the modules controller per shown
// confirmation: confirm, cancel, or a close without an answer (treated as cancel). The dApp
// browser's native web view is hidden while the popup is visible.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"

Popup {
    id: popup
    objectName: "popupWeb3Confirm"
    property var operationData: null
    property bool answered: true

    function openWithData(data) {
        console.log("[Web3ConfirmPopup] openWithData")
        if (!answered)
            answer(false)
        operationData = data
        answered = false
        popupContent.setData({ head: data && data.head ? data.head : qsTr("Confirmation Required"),
                               body: data && data.body ? data.body : [],
                               rawParams: data ? data.rawParams : undefined })
        open()
    }
    function answer(approved) {
        if (answered)
            return
        answered = true
        if (visible)
            close()
        if (typeof modulesController !== "undefined" && modulesController)
            modulesController.userOperationApproved(approved)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    z: 210
    width: Math.min(520 * popupContent.scaleFactor, parent ? parent.width - 20 : 520)
    height: Math.min(560 * popupContent.scaleFactor, parent ? parent.height - 20 : 560)
    padding: 0
    topPadding: 16 * popupContent.scaleFactor
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    background: Rectangle { color: "#2a2e3f"; radius: 12 * popupContent.scaleFactor; border.color: "#3a3f55" }

    onOpened: if (typeof browserModule !== "undefined" && browserModule) browserModule.hideNativeWebView()
    onClosed: {
        if (typeof browserModule !== "undefined" && browserModule)
            browserModule.showNativeWebView()
        answer(false)
    }

    contentItem: ZyrUserConfirmationPopupContent {
        id: popupContent
        hideEmptyRows: true
        onConfirmClicked: popup.answer(true)
        onCancelClicked: popup.answer(false)
    }
}
