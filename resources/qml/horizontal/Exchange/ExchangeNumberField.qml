// A number field of the exchange forms: digits with at most one point and 18 decimals, the
// cursor at the start while not focused. `edited` comes only from typing.
import QtQuick
import QtQuick.Controls

TextField {
    id: field
    property bool settingByCode: false
    signal edited()
    placeholderText: "0.0"
    validator: RegularExpressionValidator { regularExpression: /[0-9]*\.?[0-9]{0,18}/ }
    selectByMouse: true
    // Text set by the form is no edit.
    function setByCode(value) {
        settingByCode = true
        text = value
        settingByCode = false
        if (!activeFocus)
            cursorPosition = 0
    }
    onTextChanged: if (!settingByCode && activeFocus) edited()
    onActiveFocusChanged: if (!activeFocus) cursorPosition = 0
}
