// The console's input field: ASCII letters, digits, white space and the punctuation that node
// command lines use.
import QtQuick
import QtQuick.Controls

TextField {
    id: field
    Accessible.name: placeholderText
    color: "#ffffff"
    placeholderTextColor: "#B2B2B2"
    font.family: "Quicksand"
    font.pixelSize: 14 * pt
    selectByMouse: true
    validator: RegularExpressionValidator {
        regularExpression: /[A-Za-z0-9\s\-_:.()?<>\[\]{}+'",\/\\=&|#$%^~;!`*@]*/
    }
    background: Rectangle { color: "transparent" }
}
