// A refusal as the eye sees it, a red line under a form, and as a screen reader hears it: an
// alert with its own words each time it shows or its words change, and, while it has words,
// the description of the field it is about (`field`), where a reader looks for what is wrong
// (the program's accessibility factory gives the field that description). Shown while it has
// words.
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
}
