// What a master node needs, for a network that has none: four requirements (the balance one
// in the network's own tickers) and the button that opens the registration form, below the
// text it ends, or (pinStart, the compact page) held in sight under the text, which scrolls.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "MasterNodeTexts.js" as Texts

Item {
    id: requirements
    objectName: "masterNodeRequirements"
    signal startClicked()
    // A Master Node runs on a node installed on this computer: without one the walk cannot
    // make its certificate, so it is not started. Read when shown, and again every few
    // seconds while it is missing (a node installed meanwhile is seen).
    property bool nodeMissing: false
    function refreshNode() { nodeMissing = !nodeMasterModule.localNodeInstalled() }
    Component.onCompleted: refreshNode()
    onVisibleChanged: if (visible) refreshNode()
    Timer {
        interval: 3000
        repeat: true
        running: requirements.visible && requirements.nodeMissing
        onTriggered: requirements.refreshNode()
    }
    property bool pinStart: false
    // All of it shown at once.
    implicitHeight: column.implicitHeight + (pinStart ? pinned.implicitHeight + column.spacing : 0)
    // The least that shows the button, with a few lines of the text above it.
    readonly property real minimumHeight: pinStart ? pinned.implicitHeight + column.spacing + 64 * pt : 0

    Flickable {
        id: textFlick
        objectName: "masterNodeRequirementsText"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: requirements.pinStart ? pinned.top : parent.bottom
        anchors.bottomMargin: requirements.pinStart ? column.spacing : 0
        contentHeight: column.implicitHeight
        clip: true
        // Where the text is cut, the bar says there is more of it.
        ScrollBar.vertical: ScrollBar {
            objectName: "masterNodeRequirementsScrollBar"
            policy: requirements.pinStart && textFlick.contentHeight > textFlick.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        ColumnLayout {
            id: column
            width: textFlick.width - (requirements.pinStart ? 12 * pt : 0)  // room for the bar
            spacing: 12 * pt

            Text {
                objectName: "masterNodeRequirementsTitle"
                text: qsTr("What is needed to set up a master node?")
                color: currTheme.text
                font.pixelSize: 18 * pt
                font.bold: true
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
            }

            Repeater {
                model: [
                    { head: qsTr("— A machine that will stay running 24/7"),
                      body: qsTr("A home PC, a VPS or a Raspberry Pi will be suitable.\nA mechanism has been developed to track the participation of master nodes in the consensus, which takes into account inaccessible nodes at the time of voting. Despite this, your node must be online 24/7, otherwise it will not earn validators fees.") },
                    { head: qsTr("— A public IP address"),
                      body: qsTr("While it is possible to use a private IP address, this will complicate the maintenance process. In the case of a private one, tracking of IP address changes will be required, as well as timely updates to the public node list. Otherwise, the node will not participate in consensus and will not earn validators fees.") },
                    { head: qsTr("— IPv4 protocol"),
                      body: qsTr("The option to use an IP address with IPv6 protocol will be implemented in the future.") },
                    { head: qsTr("— Your wallet balance must have"),
                      body: Texts.balanceRequirement(nodeMasterModule.currentNetwork, nodeMasterModule.mainTokenName,
                                                     nodeMasterModule.stakeTokenName) }
                ]
                delegate: ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4 * pt
                    Text {
                        objectName: "masterNodeRequirementHead_" + index
                        text: modelData.head
                        color: currTheme.highlight
                        font.pixelSize: 14 * pt
                        font.bold: true
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                    }
                    Text {
                        objectName: "masterNodeRequirementBody_" + index
                        text: modelData.body
                        color: currTheme.text
                        font.pixelSize: 13 * pt
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                    }
                }
            }

            Loader {
                active: !requirements.pinStart
                visible: active
                Layout.fillWidth: true
                sourceComponent: startBlock
            }
        }
    }

    Loader {
        id: pinned
        active: requirements.pinStart
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: startBlock
    }

    Component {
        id: startBlock
        ColumnLayout {
            spacing: column.spacing
            Button {
                objectName: "masterNodeStartButton"
                text: qsTr("Start Master Node")
                enabled: !nodeMasterModule.isRegistrationNode && !requirements.nodeMissing
                // Drawn disabled, with the reason beside it: the style draws both states alike.
                opacity: enabled ? 1 : 0.45
                // The reason is heard on the button itself, where a reader lands on it.
                readonly property string zyrAccessibleDescription: nodeMasterModule.isRegistrationNode ? busyText.text
                                                                   : requirements.nodeMissing ? noNodeText.text : ""
                onClicked: requirements.startClicked()
            }
            Text {
                id: noNodeText
                objectName: "masterNodeStartNoNode"
                visible: requirements.nodeMissing && !nodeMasterModule.isRegistrationNode
                text: qsTr("No node is installed on this computer, and a Master Node runs on one: install the node, then start here.")
                color: currTheme.textSecondary
                font.pixelSize: 12 * pt
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            Text {
                id: busyText
                objectName: "masterNodeStartBusy"
                visible: nodeMasterModule.isRegistrationNode
                text: qsTr("A registration is under way: follow it, retry or cancel it in its panel.")
                color: currTheme.textSecondary
                font.pixelSize: 12 * pt
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
        }
    }
}
