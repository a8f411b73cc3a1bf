// The settings screen of the compact layout: the shared sections in one column.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"

ScrollView {
    id: screen
    objectName: "settingsScreen"
    clip: true
    contentWidth: availableWidth
    ZyrSettingsSections {
        x: 12 * pt
        width: screen.availableWidth - 24 * pt
        columns: 1
    }
}
