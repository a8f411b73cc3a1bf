// The settings menu of one native dApp row: Run, Stop and Delete (long labels in the
// horizontal layout, short ones in the vertical). One menu serves every row, so only one
// row's menu is open at a time; every action waits for the dApps data to be loaded.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents/AppsLogic.js" as Logic
import "qrc:/commonComponents/ZyrFocus.js" as ZyrFocus

Popup {
    id: menu
    objectName: "dappsSettingsMenu"
    property bool compact: false
    property var entry: ({ name: "", urlPath: "", status: "0", verifed: "0" })
    readonly property bool loaded: dAppsModule.dataIsLoad
    signal runClicked(string name)
    signal stopClicked(string name)
    signal deleteClicked(string name)

    // Placed under the row's button but kept in the screen: a row is rebuilt whenever the
    // list is published, and the menu must not go with it.
    function openFor(row, anchorItem) {
        entry = row
        var at = anchorItem.mapToItem(parent, anchorItem.width, anchorItem.height)
        x = at.x - width
        y = at.y
        open()
    }

    // The keyboard comes with it (Tab and the arrows walk the actions, Escape closes it alone).
    focus: true
    onOpened: Qt.callLater(function () { if (menu.opened) ZyrFocus.enter(actions) })
    padding: 4 * pt
    background: Rectangle { color: currTheme.menu; border.color: currTheme.border; radius: 6 * pt }
    contentItem: Column {
        id: actions
        spacing: 0
        Repeater {
            model: [
                { key: "Run", label: menu.compact ? qsTr("Run") : qsTr("Activate dApp") },
                { key: "Stop", label: menu.compact ? qsTr("Stop") : qsTr("Deactivate dApp") },
                { key: "Delete", label: menu.compact ? qsTr("Delete") : qsTr("Delete dApp") }
            ]
            Button {
                objectName: "dappsMenu" + modelData.key
                Keys.onDownPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onUpPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                Keys.onReturnPressed: clicked()
                width: 170 * pt
                flat: true
                text: modelData.label
                enabled: menu.loaded && (modelData.key === "Run" ? Logic.canRun(menu.entry)
                                         : modelData.key === "Stop" ? Logic.canStop(menu.entry)
                                         : Logic.canDelete(menu.entry))
                onClicked: {
                    var name = menu.entry.name
                    menu.close()
                    if (modelData.key === "Run")
                        menu.runClicked(name)
                    else if (modelData.key === "Stop")
                        menu.stopClicked(name)
                    else
                        menu.deleteClicked(name)
                }
            }
        }
    }
}
