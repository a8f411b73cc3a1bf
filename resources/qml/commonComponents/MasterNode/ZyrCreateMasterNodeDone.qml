// The closing page of a registration: the stake hash to send to the team and the ways to ask
// for the node's approval. The link addresses are settings ("masterNodeLinks/<key>").
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.settings

Rectangle {
    id: done
    objectName: "masterNodeDonePanel"
    color: currTheme.panel
    radius: 8 * pt
    property string stakeHash: ""
    signal doneClicked()
    signal notice(string text, bool ok)

    Settings {
        id: links
        category: "masterNodeLinks"
        property string support: "https://t.me/vorteline_support"
        property string feedback: "https://vorteline.network/feedback"
        property string site: "https://vorteline.network"
        property string email: "support@vorteline.network"
    }

    // A link of the texts below; openLink resolves its key.
    // The link's own colour: rich text draws links in its default dark blue, unreadable here.
    function anchor(key, text) {
        return "<a href=\"" + key + "\"><span style=\"color:" + currTheme.highlight + "\">" + text + "</span></a>"
    }

    function openLink(key) {
        var url = key === "support" ? links.support : key === "feedback" ? links.feedback : key === "site" ? links.site : ""
        if (url === "") {
            console.log("[MasterNode] unknown link", key)
            return
        }
        Qt.openUrlExternally(url)
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: 16 * pt
        contentHeight: column.implicitHeight
        clip: true
        ColumnLayout {
            id: column
            width: parent.width
            spacing: 10 * pt
            Image {
                source: "qrc:/icons/accent/check-circle.svg"
                sourceSize: Qt.size(40 * pt, 40 * pt)
                Layout.alignment: Qt.AlignHCenter
            }
            Text {
                objectName: "masterNodeDoneTitle"
                text: qsTr("Master node created successfully!")
                color: currTheme.text
                font.pixelSize: 16 * pt
                font.bold: true
                Layout.alignment: Qt.AlignHCenter
            }
            RowLayout {
                Layout.fillWidth: true
                Text { text: qsTr("Hash:"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
                Text {
                    objectName: "masterNodeDoneHash"
                    text: done.stakeHash
                    color: currTheme.highlight
                    font.pixelSize: 13 * pt
                    elide: Text.ElideMiddle
                    Layout.fillWidth: true
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            app.setClipboardText(done.stakeHash)
                            done.notice(qsTr("Hash copied"), true)
                        }
                    }
                }
            }
            Text {
                objectName: "masterNodeDoneWays"
                text: qsTr("The hash from the transaction must be sent to the Vorteline team. There are multiple ways to request approval of your node:")
                color: currTheme.text
                font.pixelSize: 13 * pt
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            Text {
                objectName: "masterNodeDoneLinks"
                textFormat: Text.RichText
                // Whole sentences with the links as placeholders, so each language orders its words.
                text: "• " + qsTr("via the administrator in the %1").arg(done.anchor("support", qsTr("Vorteline Support group"))) + "<br>"
                      + "• " + qsTr("by e-mail to %1").arg(links.email) + "<br>"
                      + "• " + qsTr("via this %1 on the %2").arg(done.anchor("feedback", qsTr("Feedback form")))
                                                              .arg(done.anchor("site", qsTr("Vorteline website")))
                color: currTheme.text
                linkColor: currTheme.highlight
                font.pixelSize: 13 * pt
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
                onLinkActivated: function (link) { done.openLink(link) }
            }
            Text {
                objectName: "masterNodeDoneTopic"
                textFormat: Text.RichText
                text: qsTr("If using the %1, please specify the topic of your request as %2 and leave a valid e-mail address for the team to contact you.")
                      .arg(done.anchor("feedback", qsTr("Feedback form"))).arg("<b>" + qsTr("master node") + "</b>")
                color: currTheme.text
                linkColor: currTheme.highlight
                font.pixelSize: 13 * pt
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
                onLinkActivated: function (link) { done.openLink(link) }
            }
            // The stages after the stake wait for the approval: say so, so that the list of
            // stages behind "Done" does not read as skipped.
            Text {
                objectName: "masterNodeDoneNext"
                text: qsTr("Once the network accepts your node as a master node, the wallet goes on by itself: it creates the order for the validator fee and restarts the node. \"Done\" shows these steps as they run.")
                color: currTheme.textSecondary
                font.pixelSize: 13 * pt
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            Button {
                objectName: "masterNodeDoneButton"
                text: qsTr("Done")
                Layout.fillWidth: true
                onClicked: done.doneClicked()
            }
        }
    }
}
