import QtQuick
import "qrc:/commonComponents"

// The actions of the chosen fund as the right panel.
SharedFundsActionsContent {
    objectName: "sharedFundsActionsPanel"
}
