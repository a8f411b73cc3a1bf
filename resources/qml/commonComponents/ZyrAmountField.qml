// The one input for an amount, in every form of both layouts: a text field that keeps every
// character typed (no validator drops any), read as typed by ZyrAmount.js with the user's
// decimal separator (the locale's and the point), and a message under the field when the text
// is refused. Forms pass on `value`, the amount as read in canonical form ("1.5"), never
// `text`; `error` is "" when the text is read or empty.
//
// A focus scope, so that focusing the field (a form's first field, a keyboard walk) lands in
// the text field. Its objectName is the form's name for the amount (tests set `text` on it);
// the text field inside is "<objectName>Input", the message "<objectName>Error".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents/ZyrAmount.js" as ZyrAmount

FocusScope {
    id: root
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias readOnly: input.readOnly
    property alias color: input.color
    property alias input: input
    // The name a screen reader says for the field; the placeholder when none is given.
    property string accessibleName: ""
    // What a screen reader says of the field beside its name: what a check found wrong with it
    // when the form says so, else what is wrong with the amount as typed.
    property string accessibleDescription: ""
    // The locale whose decimal and group separators are read; the user's by default: the
    // interface language's separators ("," in Russian), the system's under English.
    property var locale: (typeof translator !== "undefined" && translator)
                         ? { decimalPoint: translator.decimalPoint, groupSeparator: translator.groupSeparator }
                         : Qt.locale()
    // Whether the message is shown under the field; a form that shows `error` elsewhere
    // (the transfer popup's rows) turns it off.
    property bool showError: true
    property real fontScale: 1
    readonly property var reading: ZyrAmount.read(input.text, locale.decimalPoint, locale.groupSeparator)
    readonly property string value: reading.value
    readonly property string error: reading.error
    signal textEdited()

    implicitWidth: input.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 2
        TextField {
            id: input
            objectName: root.objectName !== "" ? root.objectName + "Input" : ""
            Layout.fillWidth: true
            focus: true
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            Accessible.name: root.accessibleName !== "" ? root.accessibleName : root.placeholderText
            readonly property string zyrAccessibleDescription: root.accessibleDescription !== "" ? root.accessibleDescription : root.error
            Accessible.description: zyrAccessibleDescription
            onTextEdited: root.textEdited()
        }
        ZyrRefusalText {
            objectName: root.objectName !== "" ? root.objectName + "Error" : ""
            Layout.fillWidth: true
            // The field says what is wrong in its own description (zyrAccessibleDescription).
            text: root.showError ? root.error : ""
            font.pixelSize: 11 * root.fontScale
        }
    }
}
