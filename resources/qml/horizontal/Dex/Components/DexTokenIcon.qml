// A token's icon: the image of the platform's own and a few well-known tokens, else the
// unknown-token image; a lettered circle while no image is found.
import QtQuick

Item {
    id: root
    property string token: ""
    property real iconSize: 24
    readonly property var knownTokens: ["ZORB", "GRAVL", "MURVO", "QAV", "PELQA", "TOXN", "HUXEN",
                                        "BNB", "DAI", "ETH", "USDC"]
    width: iconSize
    height: iconSize

    function iconPath(ticker) {
        var upper = String(ticker || "").toUpperCase()
        return "qrc:/dex_tokens/" + (knownTokens.indexOf(upper) >= 0 ? upper : "Unknown") + "_icon.svg"
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "#3a3f55"
        visible: image.status !== Image.Ready
        Text {
            anchors.centerIn: parent
            text: root.token.length > 0 ? root.token.charAt(0).toUpperCase() : "?"
            color: "#ffffff"
            font.pixelSize: root.iconSize * 0.5
            font.bold: true
        }
    }
    Image {
        id: image
        anchors.fill: parent
        source: root.token !== "" ? root.iconPath(root.token) : ""
        sourceSize.width: root.iconSize
        sourceSize.height: root.iconSize
        visible: status === Image.Ready
    }
}
