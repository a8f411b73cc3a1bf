// The console header: "Console mode: " with the Cli / Tool choice (Tool only with a local
// node) and the documentation button.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Rectangle {
    id: panel
    objectName: "consoleTopPanel"
    property real ui: 1
    readonly property bool localNode: typeof app === "undefined" || app.nodeMode === 0
    readonly property string wikiUrl: "https://wiki.vorteline.example/node/cli-commands"
    readonly property string wikiSite: "wiki.vorteline.example"
    height: 56 * ui
    color: "transparent"

    // Without a local node only the node's command line can take the lines.
    function syncMode() {
        if (!localNode && consoleModule.Mode === 0)
            consoleModule.Mode = 1
    }
    Component.onCompleted: syncMode()
    onLocalNodeChanged: syncMode()

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16 * panel.ui
        anchors.rightMargin: 16 * panel.ui
        spacing: 8 * panel.ui

        Text {
            text: qsTr("Console mode: ")
            color: "#ffffff"
            font.pixelSize: 14 * panel.ui
        }
        Row {
            id: modeSwitch
            objectName: "consoleModeSwitch"
            readonly property int checkedIndex: consoleModule.Mode !== 0 ? 0 : 1
            spacing: 2
            HoverHandler { id: switchHover }
            ToolTip.visible: switchHover.hovered
            ToolTip.text: panel.localNode ? qsTr("Switching between Cli or Tool mode")
                                          : qsTr("Tool mode is only available in local node mode")
            Repeater {
                model: [qsTr("Cli"), qsTr("Tool")]
                delegate: Button {
                    objectName: index === 0 ? "consoleModeCli" : "consoleModeTool"
                    text: modelData
                    checkable: true
                    checked: modeSwitch.checkedIndex === index
                    // The mode in use stands out (a checked button alone looks like the other).
                    highlighted: checked
                    font.bold: checked
                    enabled: index === 0 || panel.localNode
                    onClicked: {
                        if (modeSwitch.checkedIndex !== index)
                            consoleModule.Mode = consoleModule.Mode === 0 ? 1 : 0
                        checked = Qt.binding(function () { return modeSwitch.checkedIndex === index })
                    }
                }
            }
        }
        Item { Layout.fillWidth: true }
        Button {
            objectName: "consoleWikiButton"
            text: qsTr("Wiki")
            ToolTip.visible: hovered
            ToolTip.text: panel.wikiSite
            onClicked: Qt.openUrlExternally(panel.wikiUrl)
        }
    }
}
