// The settings screen of the desktop layout: the shared sections in two columns.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"

ScrollView {
    id: screen
    objectName: "settingsScreen"
    clip: true
    contentWidth: availableWidth
    ZyrSettingsSections {
        width: screen.availableWidth - 24 * pt
        x: 0
        columns: width > 700 * pt ? 2 : 1
    }
}
