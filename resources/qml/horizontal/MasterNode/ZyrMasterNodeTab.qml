// The Master Node tab of the desktop layout: the main screen beside the panel stack.
import QtQuick
import "qrc:/commonComponents/MasterNode"

ZyrMasterNodePage {
    objectName: "masterNodeTab"
    compact: false
}
