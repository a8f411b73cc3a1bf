// The refill form as a bottom sheet.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"

ZyrBottomScreen {
    id: sheet
    objectName: "refillSharedFundsSheet"
    header: qsTr("Refill shared funds")
    property real ui: 1
    signal result(var answer)
    signal notice(string text, bool ok)
    SharedFundsRefillForm {
        anchors.fill: parent
        ui: sheet.ui
        onResult: function (answer) { sheet.result(answer) }
    }
}
