// The DEX page of the compact layout: the same parts as the desktop page, in one column.
import QtQuick
import "qrc:/horizontal/Dex"

Item {
    objectName: "dexTabCompact"
    ZyrDexScreen { anchors.fill: parent; compact: true }
}
