// The outcome of a fund request as a bottom sheet.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"

ZyrBottomScreen {
    id: sheet
    objectName: "doneCreateSharedFundsSheet"
    header: ""
    property real ui: 1
    signal result(var answer)
    signal notice(string text, bool ok)
    property string title: ""
    property string detail: ""
    property string copyNotice: ""
    SharedFundsDoneContent {
        anchors.fill: parent
        ui: sheet.ui
        title: sheet.title
        detail: sheet.detail
        copyNotice: sheet.copyNotice
        onFinished: sheet.closeClicked()
        onCopied: function (n) { sheet.notice(n, true) }
    }
}
