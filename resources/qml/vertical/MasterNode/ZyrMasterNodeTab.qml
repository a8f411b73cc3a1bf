// The Master Node page of the compact layout: the main screen above the panel stack.
import QtQuick
import "qrc:/commonComponents/MasterNode"

ZyrMasterNodePage {
    objectName: "masterNodeTab"
    compact: true
}
