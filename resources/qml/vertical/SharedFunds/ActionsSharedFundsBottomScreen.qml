// The actions of the chosen fund as a bottom sheet.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"

ZyrBottomScreen {
    id: sheet
    objectName: "actionsSharedFundsSheet"
    header: ""
    property real ui: 1
    signal result(var answer)
    signal notice(string text, bool ok)
    signal refill()
    signal withdrawal()
    signal pending()
    signal verificatorsClicked()
    signal details()
    SharedFundsActionsContent {
        anchors.fill: parent
        ui: sheet.ui
        onRefill: sheet.refill()
        onWithdrawal: sheet.withdrawal()
        onPending: sheet.pending()
        onVerificatorsClicked: sheet.verificatorsClicked()
        onDetails: sheet.details()
        onClosed: sheet.closeClicked()
    }
}
