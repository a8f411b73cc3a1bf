// The tokens screen: every network's tokens with their total supply, and the chosen token's
// details in the right-hand panel. The list is asked for on opening and every 10 minutes.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"
import "qrc:/widgets"
import "qrc:/commonComponents/WalletLogic.js" as WalletLogic

Item {
    id: tab
    objectName: "tokensTab"
    property var selected: null

    Component.onCompleted: tokensModule.updateListTokens()
    Timer { interval: 600000; repeat: true; running: true; onTriggered: tokensModule.updateListTokens() }

    RowLayout {
        anchors.fill: parent
        anchors.rightMargin: 16 * pt
        anchors.bottomMargin: 12 * pt
        spacing: 16 * pt
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: "#2a2e3f"
            radius: 8 * pt
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 16 * pt
                RowLayout {
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("List of all available tokens in the networks")
                        color: "#ffffff"; font.bold: true; font.pixelSize: 16 * pt
                    }
                    Text { text: qsTr("Total Supply"); color: "#9aa3c0" }
                }
                ListView {
                    id: networksView
                    objectName: "tokensNetworksList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 12 * pt
                    model: mainWindow.tokenNetworks
                    // A network's token rows stand in a column, not in a layout: a layout whose
                    // width follows the list's, resized after a row of its own went and before
                    // its next polish, still placed the row already destroyed (Qt 6.4), and the
                    // window crashed. A column places its rows afresh each time.
                    delegate: Column {
                        id: netBlock
                        objectName: "tokensNetwork_" + modelData.network
                        width: networksView.width
                        spacing: 5
                        property string network: modelData.network !== undefined ? String(modelData.network) : String(modelData.name || "")
                        Text { text: netBlock.network; color: "#79ffda"; font.bold: true }
                        Repeater {
                            model: modelData.tokens
                            delegate: Rectangle {
                                objectName: "tokenRow_" + netBlock.network + "_" + modelData.name
                                width: netBlock.width
                                height: 28 * pt
                                radius: 4 * pt
                                color: tab.selected && tab.selected.name === modelData.name && tab.selected.network === netBlock.network
                                       ? "#3a3f55" : "transparent"
                                RowLayout {
                                    anchors.fill: parent
                                    anchors.leftMargin: 8 * pt
                                    anchors.rightMargin: 8 * pt
                                    Text { Layout.fillWidth: true; text: String(modelData.name); color: "#ffffff" }
                                    Text {
                                        objectName: "tokenSupply_" + netBlock.network + "_" + modelData.name
                                        text: WalletLogic.supplyText(modelData.total_supply)
                                        color: "#9aa3c0"
                                    }
                                }
                                // Tab reaches each row; Enter or Space shows its details.
                                ZyrTile {
                                    anchors.fill: parent
                                    Accessible.name: String(modelData.name)
                                    Accessible.description: netBlock.network
                                    onActivated: {
                                        var t = modelData
                                        t.network = netBlock.network
                                        tab.selected = t
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
        Rectangle {
            objectName: "tokenInfoPanel"
            Layout.preferredWidth: 360 * pt
            Layout.fillHeight: true
            color: "#2a2e3f"
            radius: 8 * pt
            visible: tab.selected !== null
            Flickable {
                anchors.fill: parent
                anchors.margins: 16 * pt
                contentHeight: info.height
                clip: true
                // A column, not a layout: the rows are made anew for each token chosen, and a
                // layout whose width follows the panel's, resized after the last token's rows
                // went and before its next polish, still placed them (the crash of the network
                // list's rows above).
                Column {
                    id: info
                    objectName: "tokenInfo"
                    width: parent.width
                    spacing: 6 * pt
                    RowLayout {
                        width: info.width
                        Text { Layout.fillWidth: true; text: qsTr("Info about token"); color: "#ffffff"; font.bold: true; font.pixelSize: 16 * pt }
                        ToolButton { objectName: "tokenInfoClose"; text: "✕"; Accessible.name: qsTr("Close"); onClicked: tab.selected = null }
                    }
                    Repeater {
                        model: tab.selected ? [
                            [qsTr("Name"), tab.selected.name], [qsTr("Auth signs"), tab.selected.auth_signs],
                            [qsTr("Type"), tab.selected.type], [qsTr("Flags"), tab.selected.flags],
                            [qsTr("Decimals"), tab.selected.decimals], [qsTr("Current supply"), tab.selected.current_supply],
                            [qsTr("Total supply"), WalletLogic.supplyText(tab.selected.total_supply)],
                            [qsTr("Total emissions"), tab.selected.total_emissions],
                            [qsTr("Ticker from"), tab.selected.tsd ? tab.selected.tsd.tsd_ticker_from : ""],
                            [qsTr("Ticker rate"), tab.selected.tsd ? tab.selected.tsd.tsd_rate : ""]
                        ].filter(function (r, i) { return i < 8 || (r[1] !== undefined && String(r[1]) !== "") }) : []
                        delegate: RowLayout {
                            objectName: "tokenInfoRow_" + modelData[0]
                            width: info.width
                            Text { text: modelData[0]; color: "#9aa3c0" }
                            Item { Layout.fillWidth: true }
                            Text { objectName: "tokenInfoValue_" + modelData[0]; text: String(modelData[1] === undefined ? "" : modelData[1]); color: "#ffffff" }
                        }
                    }
                    Text { text: qsTr("Signatures"); color: "#ffffff"; font.bold: true; visible: tab.selected !== null }
                    Repeater {
                        model: tab.selected && tab.selected.signatures ? tab.selected.signatures : []
                        delegate: ColumnLayout {
                            width: info.width
                            RowLayout {
                                Layout.fillWidth: true
                                Text { text: qsTr("KEY"); color: "#9aa3c0" }
                                Text { Layout.fillWidth: true; text: String(modelData.sign_key); elide: Text.ElideMiddle; color: "#ffffff" }
                                ZyrCopyButton { textToCopy: String(modelData.sign_key); notificationText: qsTr("Key sign copied"); scale_: pt
                                                Accessible.name: qsTr("Copy the sign key"); Accessible.description: String(modelData.sign_key) }
                            }
                            Text { text: qsTr("TYPE") + "  " + String(modelData.sign_type); color: "#ffffff" }
                            Text { text: qsTr("Size") + "  " + String(modelData.sign_size); color: "#ffffff" }
                        }
                    }
                    Button { objectName: "tokenEmissionButton"; text: qsTr("Emission"); enabled: false }
                }
            }
        }
    }
}
