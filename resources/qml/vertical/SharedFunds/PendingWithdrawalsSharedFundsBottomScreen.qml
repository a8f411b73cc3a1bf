// The pending withdrawals of the chosen fund as a bottom sheet.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"

ZyrBottomScreen {
    id: sheet
    objectName: "pendingWithdrawalsSharedFundsSheet"
    header: qsTr("Pending Withdrawals")
    property real ui: 1
    signal result(var answer)
    signal notice(string text, bool ok)
    SharedFundsPendingContent {
        anchors.fill: parent
        ui: sheet.ui
        onNotice: function (text, ok) { sheet.notice(text, ok) }
    }
}
