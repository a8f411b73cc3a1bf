// The Diagnostics page's header: the local machine's main figures, the state of the link to
// the diagnostic tool, the "More" toggle and the send-data switch.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "DiagFormat.js" as DiagFormat

Item {
    id: panel
    objectName: "diagTopPanel"
    property var diagData: ({})
    property bool moreOn: false
    signal moreToggled(bool on)
    implicitHeight: Math.max(80, content.implicitHeight)

    function part(a, b, c) {
        var v = diagData ? diagData[a] : undefined
        if (v !== undefined && b !== undefined) v = v ? v[b] : undefined
        if (v !== undefined && c !== undefined) v = v ? v[c] : undefined
        return v === undefined || v === null ? "" : String(v)
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        visible: diagnosticsModule.dataIsLoad
        // The figures wrap onto a second line in a narrow window rather than run under the
        // nodes panel beside the header.
        Flow {
            objectName: "diagHeaderFigures"
            Layout.fillWidth: true
            spacing: 14
            Label { id: figuresTitle; text: qsTr("System information:"); color: currTheme.text; font.bold: true }
            Label { objectName: "diagHeaderNodeUptime"; text: qsTr("Node uptime: ") + DiagFormat.uptime(panel.part("process", "uptime")); color: currTheme.textSecondary }
            // A figure the tool did not send is left out, not shown as a bare "%".
            Label { objectName: "diagHeaderMemory"; visible: String(panel.part("system", "memory", "load")) !== ""
                    text: qsTr("Memory usage: ") + panel.part("system", "memory", "load") + " %"; color: currTheme.textSecondary }
            Label { objectName: "diagHeaderCpu"; visible: String(panel.part("system", "CPU", "load")) !== ""
                    text: qsTr("CPU load: ") + panel.part("system", "CPU", "load") + " %"; color: currTheme.textSecondary }
            Item {
                width: 12; height: figuresTitle.height
                Rectangle {
                    id: indicator
                    objectName: "diagLinkIndicator"
                    anchors.verticalCenter: parent.verticalCenter
                    property string tip: diagnosticsModule.socketConnectStatus
                                         ? qsTr("Diagtool is connected. Data sharing is in progress.")
                                         : qsTr("Diagtool is not connected. The data will not be updated.")
                    width: 12; height: 12; radius: 6
                    color: diagnosticsModule.socketConnectStatus ? "#3ecf6e" : currTheme.red
                    MouseArea { id: indicatorHover; anchors.fill: parent; hoverEnabled: true }
                    ToolTip.visible: indicatorHover.containsMouse
                    ToolTip.text: tip
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            Button {
                objectName: "diagMoreButton"
                text: qsTr("More")
                checkable: true
                checked: panel.moreOn
                onClicked: { panel.moreOn = checked; panel.moreToggled(checked) }
            }
            Item { Layout.fillWidth: true }
            Label { text: qsTr("Send System Information"); color: currTheme.text }
            Switch {
                objectName: "diagSendSwitch"
                checked: diagnosticsModule.flagSendData
                onToggled: diagnosticsModule.flagSendData = checked
            }
        }
    }
}
