// The withdrawal form as a bottom sheet.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"

ZyrBottomScreen {
    id: sheet
    objectName: "withdrawalSharedFundsSheet"
    header: qsTr("Request withdrawal")
    property real ui: 1
    signal result(var answer)
    signal notice(string text, bool ok)
    SharedFundsWithdrawalForm {
        anchors.fill: parent
        ui: sheet.ui
        compact: true
        onResult: function (answer) { sheet.result(answer) }
        onNotice: function (text, ok) { sheet.notice(text, ok) }
    }
}
