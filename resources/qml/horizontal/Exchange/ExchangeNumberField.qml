// A number field of the exchange forms: the one amount input (read as typed in the user's
// locale, refused texts said under it), the cursor at the start while not focused. `edited`
// comes only from typing; the forms read `value`, the amount as read.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"

ZyrAmountField {
    id: field
    property bool settingByCode: false
    signal edited()
    placeholderText: "0.0"
    input.selectByMouse: true
    // Text set by the form is no edit.
    function setByCode(value) {
        settingByCode = true
        text = value
        settingByCode = false
        if (!input.activeFocus)
            input.cursorPosition = 0
    }
    onTextChanged: if (!settingByCode && input.activeFocus) edited()
    Connections {
        target: field.input
        function onActiveFocusChanged() { if (!field.input.activeFocus) field.input.cursorPosition = 0 }
    }
}
