// The details of the chosen fund as a bottom sheet.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"

ZyrBottomScreen {
    id: sheet
    objectName: "detailsSharedFundsSheet"
    header: qsTr("Shared funds details")
    property real ui: 1
    signal result(var answer)
    signal notice(string text, bool ok)
    SharedFundsDetailsContent {
        anchors.fill: parent
        ui: sheet.ui
        onCopied: function (n) { sheet.notice(n, true) }
    }
}
