// A refusal as the eye sees it, a red line under a form, and as a screen reader hears it: an
// alert with its own words each time it shows or its words change, and, while it shows, the
// description of the field it is about (`field`), where a reader looks for what is wrong.
// Shown while it has words.
import QtQuick

Text {
    id: refusal
    // The field the refusal is about (a text field, a combo box...), or null for the form.
    property Item field: null
    readonly property int zyrAccessibleRole: Accessible.AlertMessage
    Accessible.name: text
    visible: text !== ""
    color: "#ff5f5f"
    wrapMode: Text.Wrap
    textFormat: Text.PlainText

    // The field's own description (its placeholder, a hint) comes back when the refusal goes.
    // Followed by the words alone, never by a change of shown (a page taken down hides its
    // lines while its fields go), and not once the line is going.
    property Item described: null
    property string describedBefore: ""
    property bool going: false
    function describe() {
        if (going)
            return
        var target = refusal.text !== "" ? refusal.field : null
        if (described && described !== target)
            described.Accessible.description = describedBefore
        if (target && target !== described)
            describedBefore = target.Accessible.description
        described = target
        if (target)
            target.Accessible.description = refusal.text
    }
    onTextChanged: describe()
    onFieldChanged: describe()
    Component.onCompleted: describe()
    Component.onDestruction: going = true
}
