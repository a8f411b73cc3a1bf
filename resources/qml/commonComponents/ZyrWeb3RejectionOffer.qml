// The offer made after the user rejected several requests of one dApp in a row (the Web3
// module's rejectionOfferRequired): disconnect it, also block its site, or keep it. Its
// requests wait, off the screen, until the user answers; closing without a button keeps it.
// One offer at a time; the next comes when this one is closed. Texts are shown as plain text.
import QtQuick
import "qrc:/widgets"
import "qrc:/commonComponents/Web3Sessions.js" as Web3Sessions

ZyrMessagePopup {
    id: offer
    objectName: "popupWeb3RejectionOffer"
    iconName: "exclamation-triangle"
    textFormat: Text.PlainText
    // The Web3 module (answerRejectionOffer and the display texts).
    property var module: null
    property var waiting: []
    property var current: null
    property var shown: null
    property var answer: null

    function add(info) {
        waiting.push(info)
        if (!opened && current === null)
            next()
    }
    function next() {
        if (waiting.length === 0)
            return
        current = waiting.shift()
        shown = Web3Sessions.rejectionOffer(current, module)
        title = shown.title
        text = shown.text
        buttons = shown.buttons
        answer = null
        open()
    }
    function finish() {
        if (current !== null && module) {
            var a = answer !== null ? answer : { disconnect: false, block: false }
            module.answerRejectionOffer(String(current.sessionId), a.disconnect, a.block)
        }
        current = null
        next()
    }

    onButtonClicked: function (index) { answer = shown.answer(index) }
    // The button's answer comes right after the popup closes.
    onClosed: Qt.callLater(finish)
}
