// The selected master node's details: its node rows (with "Copy node info", which copies the
// stored values) and the validator rows of the "Validator" service tab.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"

Flickable {
    id: details
    objectName: "masterNodeDetails"
    property var record: ({})
    property bool collapsed: false
    signal notFoundClicked()
    signal notice(string text, bool ok)
    contentHeight: column.implicitHeight
    implicitHeight: column.implicitHeight
    clip: true

    readonly property bool showStakeWallet: !!record.stakeWalletAddress && record.stakeWalletAddress !== record.rewardWalletAddress

    // label, shown value, copy button, first and second stored key for "Copy node info"
    function nodeRows() {
        var r = record
        var rows = []
        if (r.nodeNotFound)
            rows.push({ id: "status", label: qsTr("Status:"), value: qsTr("Master Node is not active"), copy: false,
                        keys: ["status", ""] })
        rows.push({ id: "publicKey", label: qsTr("Public key:"), value: r.pKeyHash || "", copy: true, keys: ["certHash", ""] })
        rows.push({ id: "nodeAddress", label: qsTr("Node address:"), value: r.nodeAddress || "", copy: false, keys: ["nodeAddress", ""] })
        rows.push({ id: "nodeIP", label: qsTr("Node IP:"), value: r.nodeIP || "", copy: false, keys: ["nodeIP", ""] })
        rows.push({ id: "nodePort", label: qsTr("Node port:"), value: r.nodePort || "", copy: false, keys: ["port", ""] })
        rows.push({ id: "stakeAmount", label: qsTr("Stake amount:"), value: r.stakeAmount || "", copy: false, keys: ["stakeValue", "stakeToken"] })
        rows.push({ id: "stakeHash", label: qsTr("Transaction hash of stake:"), value: r.stakeHash || "", copy: true, keys: ["stakeHash", ""] })
        rows.push({ id: "walletName", label: qsTr("Wallet name:"), value: r.rewardWalletName || "", copy: false, keys: ["rewardWalletName", ""] })
        rows.push({ id: "walletAddress", label: qsTr("Wallet address:"), value: r.rewardWalletAddress || "", copy: true, keys: ["rewardWalletAddress", ""] })
        if (showStakeWallet) {
            rows.push({ id: "stakeWalletName", label: qsTr("Stake wallet name:"), value: r.stakeWalletName || "", copy: false, keys: ["stakeWalletName", ""] })
            rows.push({ id: "stakeWalletAddress", label: qsTr("Stake wallet address:"), value: r.stakeWalletAddress || "", copy: true, keys: ["stakeWalletAddress", ""] })
        }
        return rows
    }

    function validatorRows() {
        var r = record
        return [
            { id: "order", label: qsTr("Availability of order:"), value: r.srvStakeOrder || "" },
            { id: "presence", label: qsTr("Node presence in list:"), value: r.nodePresence || "" },
            { id: "weight", label: qsTr("Node weight:"), value: r.relatedWeight || "" },
            { id: "status", label: qsTr("Node status:"), value: r.nodeStatus || "" },
            { id: "signed", label: qsTr("Blocks signed:"), value: r.totalBlocks || "" },
            { id: "rewards", label: qsTr("Total Rewards:"), value: (r.rewardsCoinsTotal || "") + " " + (r.nativeToken || "") },
            { id: "blocks", label: qsTr("Total Blocks in the Network:"), value: r.blocksCount || "" }
        ]
    }

    // One line per node row: the label, the stored values of its keys, a line break.
    function nodeInfoText() {
        var rows = nodeRows()
        var text = ""
        for (var i = 0; i < rows.length; ++i) {
            var first = nodeMasterModule.getMasterNodeDataByNetwork(record.network, rows[i].keys[0])
            var second = rows[i].keys[1] ? nodeMasterModule.getMasterNodeDataByNetwork(record.network, rows[i].keys[1]) : ""
            text += rows[i].label + first + " " + second + "\n"
        }
        return text
    }

    function copy(text, noticeText) {
        app.setClipboardText(text)
        details.notice(noticeText, true)
    }

    ColumnLayout {
        id: column
        width: details.width
        spacing: 8 * pt

        RowLayout {
            Layout.fillWidth: true
            Text {
                text: qsTr("Master Node")
                color: currTheme.text
                font.pixelSize: 16 * pt
                font.bold: true
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "masterNodeCopyInfo"
                text: qsTr("Copy node info")
                onClicked: details.copy(details.nodeInfoText(), qsTr("Value copied"))
            }
            ToolButton {
                objectName: "masterNodeCollapse"
                text: details.collapsed ? "▸" : "▾"
                onClicked: details.collapsed = !details.collapsed
            }
        }

        Repeater {
            model: details.collapsed ? [] : details.nodeRows()
            delegate: RowLayout {
                objectName: "masterNodeRow_" + modelData.id
                property string value: modelData.value
                Layout.fillWidth: true
                spacing: 8 * pt
                Text {
                    text: modelData.label
                    color: currTheme.textSecondary
                    font.pixelSize: 13 * pt
                    Layout.preferredWidth: 180 * pt
                }
                Text {
                    objectName: "masterNodeValue_" + modelData.id
                    text: modelData.value
                    color: modelData.id === "status" ? currTheme.red : currTheme.text
                    font.pixelSize: 13 * pt
                    font.underline: modelData.id === "status"
                    elide: Text.ElideMiddle
                    Layout.fillWidth: true
                    MouseArea {
                        anchors.fill: parent
                        enabled: modelData.id === "status"
                        onClicked: details.notFoundClicked()
                    }
                }
                ZyrCopyButton {
                    visible: modelData.copy && modelData.value !== ""
                    objectName: "masterNodeCopy_" + modelData.id
                    Accessible.name: qsTr("Copy %1").arg(String(modelData.label).replace(/:\s*$/, ""))
                    palette.buttonText: currTheme.text
                    textToCopy: modelData.value
                    onCopied: details.notice(qsTr("Value copied"), true)
                }
            }
        }

        TabBar {
            objectName: "masterNodeServiceTabs"
            Layout.topMargin: 8 * pt
            TabButton { text: qsTr("Validator"); width: implicitWidth }
        }

        Repeater {
            model: details.validatorRows()
            delegate: RowLayout {
                objectName: "masterNodeValidatorRow_" + modelData.id
                property string value: modelData.value
                Layout.fillWidth: true
                spacing: 8 * pt
                Text {
                    text: modelData.label
                    color: currTheme.textSecondary
                    font.pixelSize: 13 * pt
                    Layout.preferredWidth: 180 * pt
                }
                Text {
                    text: modelData.value
                    color: currTheme.text
                    font.pixelSize: 13 * pt
                    elide: Text.ElideMiddle
                    Layout.fillWidth: true
                }
            }
        }
    }
}
