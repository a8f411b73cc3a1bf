// The outcome of a create request as the right panel.
import QtQuick
import "qrc:/commonComponents"

SharedFundsDoneContent {
    objectName: "doneCreateSharedFundsPanel"
}
