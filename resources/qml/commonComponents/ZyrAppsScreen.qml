// The dApps screen of both layouts: the built-in web dApps (two columns in the horizontal
// layout, one in the vertical) and the native dApps with the add button, the filter chips,
// the search (here in the vertical layout; the horizontal page header holds its own), the
// list and one settings menu for the rows.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents/AppsLogic.js" as Logic

Item {
    id: screen
    objectName: "dappsScreen"

    property bool compact: false
    property var pluginRows: []
    property string filterKey: "Both"
    property string searchText: ""
    property var workingList: []
    property var webList: []
    property alias filteredModel: filtered
    readonly property bool loaded: dAppsModule.dataIsLoad
    property string refusal: ""
    function plain(value) {
        var text = value === undefined || value === null ? "" : String(value)
        return (typeof web3Module !== "undefined" && web3Module) ? web3Module.displayText(text, 0) : text
    }

    signal openNativeApp(string name, string path)
    signal pluginDeleted(string name)

    function refilter() { Logic.updateFiltrApps(screen, pluginRows, filterKey) }
    function search(text) { Logic.searchElement(screen, text) }

    onPluginRowsChanged: refilter()
    Component.onCompleted: {
        webList = dAppsModule.webDapps
        refilter()
    }

    ListModel { id: filtered }

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight + 24 * pt
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            width: parent.width - (screen.compact ? 32 * pt : 24 * pt)
            x: screen.compact ? 16 * pt : 0
            spacing: 12 * pt

            Text {
                objectName: "dappsWebTitle"
                visible: screen.webList.length > 0
                text: qsTr("Web dApps")
                color: currTheme.text
                font.pixelSize: 16 * pt
                font.bold: true
            }
            GridLayout {
                Layout.fillWidth: true
                visible: screen.webList.length > 0
                columns: screen.compact ? 1 : 2
                columnSpacing: 12 * pt
                rowSpacing: 12 * pt
                Repeater {
                    model: screen.webList
                    ZyrWebDappCard {
                        objectName: "dappsWebCard_" + index
                        Layout.fillWidth: true
                        entry: modelData
                        onClicked: browserModule.openUrl(String(modelData.url))
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8 * pt
                Text {
                    objectName: "dappsNativeTitle"
                    Layout.fillWidth: true
                    text: qsTr("Native dApps")
                    color: currTheme.text
                    font.pixelSize: 16 * pt
                    font.bold: true
                }
                ToolButton {
                    objectName: "dappsAddButton"
                    text: "+"
                    font.pixelSize: 20 * pt
                    enabled: screen.loaded
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Add dApp")
                    Accessible.name: qsTr("Add dApp")
                    onClicked: addPicker.open()
                }
            }
            ZyrNativeAppsFilterRow {
                id: filterRow
                enabled: screen.loaded
                currentKey: screen.filterKey
                onFilterSelected: function (key) { Logic.updateFiltrApps(screen, screen.pluginRows, key) }
            }
            TextField {
                id: searchField
                objectName: "dappsSearchField"
                Layout.fillWidth: true
                visible: screen.compact
                enabled: screen.loaded
                placeholderText: qsTr("Search")
                Accessible.name: qsTr("Search dApps")
                onTextChanged: searchTimer.restart()
                Timer { id: searchTimer; interval: 100; onTriggered: screen.search(searchField.text) }
            }

            // Why the last archive was not installed, until it is dismissed or another is added.
            // The reason names the archive's own file names: shown as plain text, with format
            // characters written visibly.
            Rectangle {
                objectName: "dappsRefusal"
                Layout.fillWidth: true
                visible: screen.refusal !== ""
                implicitHeight: refusalRow.implicitHeight + 16 * pt
                radius: 6 * pt
                color: currTheme.panel
                border.color: currTheme.red
                RowLayout {
                    id: refusalRow
                    anchors.fill: parent
                    anchors.margins: 8 * pt
                    Text {
                        objectName: "dappsRefusalText"
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        text: screen.refusal
                        color: currTheme.text
                        font.pixelSize: 13 * pt
                    }
                    ToolButton {
                        objectName: "dappsRefusalClose"
                        text: "×"
                        Accessible.name: qsTr("Close")
                        onClicked: screen.refusal = ""
                    }
                }
            }

            RowLayout {
                objectName: "dappsLoading"
                visible: !screen.loaded
                spacing: 8 * pt
                BusyIndicator { running: parent.visible; Layout.preferredWidth: 28 * pt; Layout.preferredHeight: 28 * pt }
                Text {
                    objectName: "dappsLoadingText"
                    text: screen.compact ? qsTr("Loading dApps...") : qsTr("dApps data is loading...")
                    color: currTheme.textSecondary
                    font.pixelSize: 13 * pt
                }
            }
            Text {
                objectName: "dappsEmpty"
                visible: screen.loaded && filtered.count === 0
                text: qsTr("No native dApps installed")
                color: currTheme.textSecondary
                font.pixelSize: 13 * pt
            }

            RowLayout {
                Layout.fillWidth: true
                visible: !screen.compact && screen.loaded && filtered.count > 0
                Text { Layout.fillWidth: true; text: qsTr("Name"); color: currTheme.textSecondary; font.pixelSize: 12 * pt }
                Text { Layout.preferredWidth: 90 * pt; text: qsTr("Verified"); color: currTheme.textSecondary; font.pixelSize: 12 * pt }
                Text { Layout.preferredWidth: 100 * pt; text: qsTr("Status"); color: currTheme.textSecondary; font.pixelSize: 12 * pt }
                Item { Layout.preferredWidth: 36 * pt }
            }

            Repeater {
                model: filtered
                Rectangle {
                    id: row
                    objectName: "dappsRow_" + model.name
                    property string name: model.name
                    property string urlPath: model.urlPath
                    property string status: model.status
                    property string verifed: model.verifed
                    Layout.fillWidth: true
                    Layout.preferredHeight: (screen.compact ? 56 : 52) * pt
                    radius: 6 * pt
                    color: currTheme.panel

                    // A click on an activated native dApp runs it: the compact layout's overlay,
                    // the desktop's page of the dApp.
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            if (row.status === "1" && row.urlPath.indexOf("file://") === 0)
                                screen.openNativeApp(row.name, row.urlPath)
                        }
                    }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12 * pt
                        anchors.rightMargin: 4 * pt
                        spacing: 8 * pt
                        Column {
                            Layout.fillWidth: true
                            spacing: 2 * pt
                            Text {
                                objectName: "dappsRowName_" + row.name
                                width: parent.width
                                text: row.name
                                color: currTheme.text
                                font.pixelSize: 14 * pt
                                elide: Text.ElideRight
                            }
                            Text {
                                width: parent.width
                                visible: !screen.compact
                                text: row.urlPath
                                color: currTheme.textSecondary
                                font.pixelSize: 11 * pt
                                elide: Text.ElideMiddle
                            }
                            Text {
                                visible: screen.compact
                                text: row.verifed === "1" ? qsTr("Verified") : qsTr("Unverified")
                                color: row.verifed === "1" ? currTheme.highlight : currTheme.textSecondary
                                font.pixelSize: 11 * pt
                            }
                        }
                        Text {
                            Layout.preferredWidth: 90 * pt
                            visible: !screen.compact
                            text: row.verifed !== "0" ? "✓" : ""
                            color: currTheme.highlight
                            font.pixelSize: 16 * pt
                        }
                        Text {
                            objectName: "dappsRowStatus_" + row.name
                            Layout.preferredWidth: screen.compact ? -1 : 100 * pt
                            text: row.status === "1" ? qsTr("Activated")
                                                     : (screen.compact ? qsTr("Inactive") : qsTr("Unactivated"))
                            color: row.status === "1" ? currTheme.highlight : currTheme.textSecondary
                            font.pixelSize: 13 * pt
                        }
                        ToolButton {
                            id: menuButton
                            objectName: "dappsRowMenu_" + row.name
                            Layout.preferredWidth: 36 * pt
                            text: "⋮"
                            Accessible.name: qsTr("Actions for %1").arg(row.name)
                            Accessible.role: Accessible.ButtonMenu
                            font.pixelSize: 18 * pt
                            onClicked: settingsMenu.openFor({ name: row.name, urlPath: row.urlPath,
                                                              status: row.status, verifed: row.verifed }, menuButton)
                        }
                    }
                }
            }
        }
    }

    ZyrNativeAppSettingsMenu {
        id: settingsMenu
        compact: screen.compact
        onRunClicked: function (name) { dAppsModule.activatePlugin(name) }
        onStopClicked: function (name) { dAppsModule.deactivatePlugin(name) }
        onDeleteClicked: function (name) {
            dAppsModule.deletePlugin(name)
            screen.pluginDeleted(name)
        }
    }

    // The wallet's own picker in both layouts: the toolkit's file dialog draws each row's size
    // and date over each other in a narrow window, gives folders a size and draws no glyph on
    // its "up" button. It starts where every picker starts.
    ZyrOpenFilePicker {
        id: addPicker
        objectName: "dappsAddPicker"
        title: qsTr("Please choose a *.zip file")
        nameFilters: [qsTr("Zip files (*.zip)"), qsTr("All files (*.*)")]
        onFileChosen: function (file) { screen.refusal = ""; dAppsModule.addLocalPlugin(String(file)) }
    }

    Connections {
        target: dAppsModule
        function onPluginRefused(archiveName, reason) {
            screen.refusal = screen.plain(qsTr("%1 was not installed: %2").arg(archiveName).arg(reason))
        }
    }
}
