// A token's icon: a lettered circle. iconPath names the image of the platform's own and a few
// well-known tokens (else the unknown-token image) for when the images are carried.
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
        Text {
            anchors.centerIn: parent
            text: root.token.length > 0 ? root.token.charAt(0).toUpperCase() : "?"
            color: "#ffffff"
            font.pixelSize: root.iconSize * 0.5
            font.bold: true
        }
    }
}
