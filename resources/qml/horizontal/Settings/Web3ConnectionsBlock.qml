// The settings block "Connections": the live dApp sessions of every protocol and the known
// sites, each of which can be allowed, blocked or removed.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents/Web3Sessions.js" as Sessions
import "qrc:/widgets/ShellLogic.js" as Logic

Rectangle {
    id: block
    objectName: "web3ConnectionsBlock"
    // The module; null when the Web3 module does not exist.
    property var web3: typeof web3Module !== "undefined" ? web3Module : null
    readonly property var sessions: web3 ? web3.activeSessions : []
    readonly property bool relayConnected: web3 && web3.protocolsStatus["walletconnect"]
                                           ? web3.protocolsStatus["walletconnect"].connected === true : false
    readonly property var sites: web3 ? web3.siteManager : null
    // Whether a WalletConnect manager popup exists to open from the bottom button.
    property bool managerAvailable: false
    signal openManager()

    // Drawn as the settings cards beside it (their theme and scale, when the window has them).
    readonly property real scale_: typeof pt !== "undefined" ? pt : 1
    readonly property var theme: typeof currTheme !== "undefined" ? currTheme : null
    implicitWidth: 420
    implicitHeight: content.implicitHeight + 32 * scale_
    radius: 12 * scale_
    color: theme ? theme.panel : "#23263a"
    border.color: theme ? theme.border : "transparent"

    ColumnLayout {
        id: content
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 * block.scale_ }
        spacing: 10 * block.scale_

        RowLayout {
            Layout.fillWidth: true
            spacing: 8 * block.scale_
            Image {
                source: "qrc:/icons/accent/plug.svg"
                sourceSize: Qt.size(18 * block.scale_, 18 * block.scale_)
            }
            Text { text: qsTr("Connections"); color: block.theme ? block.theme.text : "white"; font.pixelSize: 16 * block.scale_; font.bold: true; Layout.fillWidth: true }
            Rectangle {
                objectName: "web3ConnectionsDot"; width: 8; height: 8; radius: 4
                color: block.sessions.length > 0 ? "#22c55e" : (block.relayConnected ? "#f59e0b" : "#ef4444")
            }
            Text {
                font.pixelSize: 13 * block.scale_
                objectName: "web3ConnectionsStatus"
                color: "#d1d5db"
                text: block.sessions.length > 0 ? qsTr("%1 active").arg(block.sessions.length)
                                                : (block.relayConnected ? qsTr("Ready") : qsTr("Offline"))
                ToolTip.visible: statusArea.containsMouse
                ToolTip.text: block.relayConnected
                              ? (block.sessions.length > 0 ? qsTr("Relay connected (%n sessions)", "", block.sessions.length)
                                                           : qsTr("Relay connected, no sessions"))
                              : qsTr("Relay disconnected")
                MouseArea { id: statusArea; anchors.fill: parent; hoverEnabled: true }
            }
        }

        Text {
            font.pixelSize: 13 * block.scale_
            objectName: "web3SessionsHeading"
            text: qsTr("dApp sessions"); color: "white"; font.bold: true
            ToolTip.visible: wcTipArea.containsMouse
            ToolTip.text: qsTr("Sessions of web pages and programs on this computer (through the local Web3 API)\nand of dApps connected through WalletConnect (through its relay).")
            MouseArea { id: wcTipArea; anchors.fill: parent; hoverEnabled: true }
        }
        Text {
            font.pixelSize: 13 * block.scale_
            objectName: "web3NoSessions"
            visible: block.sessions.length === 0
            text: block.relayConnected ? qsTr("No active sessions") : qsTr("Relay offline")
            color: "#9ca3af"
        }
        // The sessions' rows stand in a column, not in the block's layout: they are made anew as
        // its list changes, and a layout whose width follows its holder's, resized after a row went and
        // before its next polish, still placed the row already destroyed (Qt 6.4).
        Column {
            id: sessionRows
            objectName: "web3SessionRows"
            visible: block.sessions.length > 0
            Layout.fillWidth: true
            spacing: content.spacing
            Repeater {
                model: block.sessions
                delegate: RowLayout {
                    objectName: "web3SessionRow"
                    width: sessionRows.width
                    required property var modelData
                    ColumnLayout {
                        Layout.fillWidth: true
                        Text { font.pixelSize: 13 * block.scale_; objectName: "web3SessionRowName"; text: Sessions.displayName(modelData, block.web3); color: "white"; textFormat: Text.PlainText
                               elide: Text.ElideRight; Layout.fillWidth: true }
                        Text { font.pixelSize: 13 * block.scale_; objectName: "web3SessionRowUrl"; text: Sessions.whoText(modelData, block.web3); visible: text !== ""; textFormat: Text.PlainText
                               color: "#9ca3af"; elide: Text.ElideMiddle; Layout.fillWidth: true }
                    }
                    ToolButton {
                        objectName: "web3SessionRowDisconnect"
                        text: "✕"
                        Accessible.name: qsTr("Disconnect session")
                        Accessible.description: Sessions.whoText(modelData, block.web3)
                        ToolTip.visible: hovered; ToolTip.text: qsTr("Disconnect session")
                        onClicked: if (block.web3 && modelData.sessionId) block.web3.disconnectSession(modelData.sessionId)
                    }
                }
            }
        }

        Text {
            font.pixelSize: 13 * block.scale_
            text: qsTr("Web3 Links"); color: "white"; font.bold: true
            ToolTip.visible: linksTipArea.containsMouse
            ToolTip.text: qsTr("Known sites that have connected to Vorteline Wallet.\nYou can allow or block them from sending requests.")
            MouseArea { id: linksTipArea; anchors.fill: parent; hoverEnabled: true }
        }
        Text {
            font.pixelSize: 13 * block.scale_
            objectName: "web3NoSites"
            visible: !block.sites || block.sites.count === 0
            text: qsTr("No connected sites yet")
            color: "#9ca3af"
        }
        // The sites' rows stand in a column, not in the block's layout: they are made anew as
        // its list changes, and a layout whose width follows its holder's, resized after a row went and
        // before its next polish, still placed the row already destroyed (Qt 6.4).
        Column {
            id: siteRows
            objectName: "web3SiteRows"
            visible: !!block.sites && block.sites.count > 0
            Layout.fillWidth: true
            spacing: content.spacing
            Repeater {
                model: block.sites
                delegate: RowLayout {
                    objectName: "web3SiteRow"
                    width: siteRows.width
                    required property int index
                    required property var model
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Text {
                            font.pixelSize: 13 * block.scale_
                            id: siteText
                            objectName: "web3SiteName"
                            text: Logic.siteText(model.site, block.web3); color: "white"; elide: Text.ElideMiddle; Layout.fillWidth: true
                            textFormat: Text.PlainText
                            MouseArea { id: siteArea; anchors.fill: parent; hoverEnabled: true }
                            // The style's tool tip would render the site's text as rich text.
                            ToolTip {
                                visible: siteArea.containsMouse && siteText.truncated
                                contentItem: Text { font.pixelSize: 13 * block.scale_; text: siteText.text; color: "white"; textFormat: Text.PlainText }
                            }
                        }
                        // A site is its origin; its name is the dApp's own label.
                        Text {
                            objectName: "web3SiteDetail"
                            font.pixelSize: 11 * block.scale_
                            text: Logic.siteDetail(model.site, model.origin, model.sharesName, block.web3)
                            visible: text !== ""
                            color: model.sharesName === true ? "#f59e0b" : "#9ca3af"
                            elide: Text.ElideMiddle; Layout.fillWidth: true
                            textFormat: Text.PlainText
                        }
                    }
                    // A block an older version stored by name alone: it blocks that name from
                    // any origin, but cannot know the site under another name.
                    Text {
                        objectName: "web3SiteOlder"
                        visible: model.olderEntry === true && model.enabled === false
                        font.pixelSize: 11 * block.scale_
                        text: qsTr("older entry: name only")
                        color: "#9ca3af"
                    }
                    Switch {
                        objectName: "web3SiteSwitch"
                        checked: model.enabled
                        Accessible.name: qsTr("Allow %1").arg(siteText.text)
                        onToggled: block.sites.setSiteEnabled(index, checked)
                    }
                    ToolButton {
                        objectName: "web3SiteRemove"
                        text: "✕"
                        Accessible.name: qsTr("Remove the site %1").arg(siteText.text)
                        ToolTip.visible: hovered; ToolTip.text: qsTr("Remove site")
                        onClicked: block.sites.removeSite(index)
                    }
                }
            }
        }

        Button {
            objectName: "web3ManagerButton"
            text: qsTr("WalletConnect Manager")
            visible: block.managerAvailable
            Layout.alignment: Qt.AlignHCenter
            onClicked: block.openManager()
        }
    }
}
