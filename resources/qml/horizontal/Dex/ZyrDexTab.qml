// The DEX tab of the horizontal layout.
import QtQuick

Item {
    objectName: "dexTab"
    ZyrDexScreen { anchors.fill: parent }
}
