// One dApp session as an expandable card: protocol badge, name, address, expiry and, when
// expanded, its details.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "Web3Sessions.js" as Sessions

Rectangle {
    id: card
    objectName: "web3SessionCard"
    property var sessionData: ({})
    property bool isExpanded: false
    // Seconds since the epoch; a test may hold it still.
    property real nowSecs: Date.now() / 1000
    readonly property bool isWc: sessionData.protocolId === "walletconnect"
    // The display texts of the Web3 module (null without it: texts are then only cut).
    readonly property var texts: typeof web3Module !== "undefined" ? web3Module : null
    readonly property bool local: Sessions.isLocal(sessionData)
    readonly property var expiry: Sessions.expiry(sessionData.expiryTimestamp, nowSecs)
    readonly property color accent: isWc ? "#22c55e" : "#a855f7"

    signal toggleExpand()
    signal openDApp()
    signal disconnectSession()

    width: parent ? parent.width : 320
    height: column.implicitHeight + 16
    radius: 8
    color: "#2a2d3e"
    border.color: accent
    clip: true
    Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    Timer {
        interval: 30000; repeat: true; running: card.visible && card.sessionData.expiryTimestamp > 0
        onTriggered: card.nowSecs = Date.now() / 1000
    }

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
        spacing: 4
        RowLayout {
            Layout.fillWidth: true
            Rectangle {
                radius: 4; color: card.accent; implicitWidth: badge.implicitWidth + 8; implicitHeight: badge.implicitHeight + 4
                Text { id: badge; objectName: "web3SessionBadge"; anchors.centerIn: parent; color: "white"
                       text: card.isWc ? "WC" : "HTTP"; font.pixelSize: 10 * (typeof pt !== "undefined" ? pt : 1) }
            }
            Text {
                objectName: "web3SessionName"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: Sessions.displayName(card.sessionData, card.texts)
                color: "white"; elide: Text.ElideRight
                ToolTip.visible: nameArea.containsMouse
                ToolTip.text: card.local ? qsTr("Local connection") : qsTr("Open in browser")
                MouseArea {
                    id: nameArea
                    objectName: "web3SessionNameArea"
                    anchors.fill: parent; hoverEnabled: true
                    onClicked: {
                        if (card.local)
                            return
                        var url = Sessions.openableUrl(card.sessionData)
                        if (url !== "")
                            Qt.openUrlExternally(url)
                        card.openDApp()
                    }
                }
            }
            ToolButton {
                objectName: "web3SessionDisconnect"
                text: "×"
                Accessible.name: qsTr("Disconnect")
                Accessible.description: Sessions.whoText(card.sessionData, card.texts)
                ToolTip.visible: hovered; ToolTip.text: qsTr("Disconnect")
                onClicked: card.disconnectSession()
            }
            ToolButton {
                objectName: "web3SessionExpand"
                text: card.isExpanded ? "▴" : "▾"
                Accessible.name: card.isExpanded ? qsTr("Hide the session's details") : qsTr("Show the session's details")
                Accessible.description: Sessions.whoText(card.sessionData, card.texts)
                onClicked: { card.isExpanded = !card.isExpanded; card.toggleExpand() }
            }
        }
        Text {
            objectName: "web3SessionUrl"
            textFormat: Text.PlainText
            visible: text !== ""
            text: Sessions.whoText(card.sessionData, card.texts)
            color: "#9ca3af"; elide: Text.ElideMiddle; Layout.fillWidth: true
        }
        RowLayout {
            visible: card.sessionData.expiryTimestamp > 0
            Rectangle { objectName: "web3SessionExpiryDot"; width: 8; height: 8; radius: 4; color: card.expiry.color }
            Text { objectName: "web3SessionExpiry"; text: card.expiry.text; color: "#9ca3af" }
        }
        ColumnLayout {
            visible: card.isExpanded
            Layout.fillWidth: true
            Text { text: qsTr("Session Details"); color: "white"; font.bold: true }
            Text { objectName: "web3SessionProtocol"; color: "#d1d5db"
                   text: qsTr("Protocol:") + " " + (card.isWc ? "WalletConnect v2" : "HTTP API") }
            Text { color: "#d1d5db"; textFormat: Text.PlainText; text: qsTr("Session ID:") + " " + (card.texts ? card.texts.displayLine(String(card.sessionData.sessionId || ""), 128) : (card.sessionData.sessionId || ""))
                   elide: Text.ElideMiddle; Layout.fillWidth: true }
            Text {
                objectName: "web3SessionMethods"
                textFormat: Text.PlainText
                color: "#d1d5db"; Layout.fillWidth: true; wrapMode: Text.Wrap
                text: {
                    var m = card.sessionData.methods
                    if (m && m.length > 0)
                        return qsTr("Allowed Methods:") + "\n" + (card.texts ? card.texts.displayText(m.join("\n"), 4096) : m.join("\n"))
                    var p = card.sessionData.protocolId
                    return qsTr("Allowed Methods:") + " " + ((p === "walletconnect" || p === "http")
                            ? qsTr("All methods allowed") : qsTr("No methods specified"))
                }
            }
        }
    }
}
