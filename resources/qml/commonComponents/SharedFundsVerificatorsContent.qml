// The verificators of the selected fund, numbered from 1.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ColumnLayout {
    id: content
    property real ui: 1
    signal copied(string notice)
    SharedFundsSelection { id: sel }
    spacing: 8 * ui
    Text {
        objectName: "sharedFundsVerificatorsTotal"
        text: (sel.field("verificators") === "" ? 0 : sel.field("verificators")) + qsTr(" total")
        color: "#ffffff"
        font.pixelSize: 14 * content.ui
    }
    SharedFundsOwners {
        Layout.fillWidth: true
        ui: content.ui
        fund: sel.fund
        onCopied: function (notice) { content.copied(notice) }
    }
    Item { Layout.fillHeight: true }
}
