// The row above the chart: the pair button (flips the chart to reciprocal prices) and the
// 24-hour figures of the pair.
import QtQuick
import QtQuick.Controls

Item {
    id: root
    objectName: "dexStatsRow"
    property var module: typeof srvDexModule !== "undefined" ? srvDexModule : null
    readonly property var worker: module ? module.chartWorker : null
    readonly property string base: module ? module.baseToken : ""
    readonly property string quote: module ? module.quoteToken : ""
    readonly property bool hasPair: base !== "" && quote !== ""
    property bool inverted: worker ? worker.isInverted : false
    property bool priceUp: worker ? worker.isPriceUp : true
    readonly property real u: typeof pt !== "undefined" ? pt : 1
    readonly property color green: "#0f9960"
    readonly property color redColour: "#ff5f5f"
    readonly property color grey: "#9aa3c0"
    readonly property string priceText: hasPair && module.currentPrice !== "" ? module.currentPrice : "---"
    readonly property string changeText: hasPair && module.priceChange !== "" ? module.priceChange : "---"
    readonly property bool changeNegative: changeText.charAt(0) === "-"
    // Too narrow for the pair button and the figures side by side (the compact layout): the
    // figures take a line of their own and scroll sideways when they still do not fit.
    readonly property bool stacked: 185 * u + 12 * u + stats.implicitWidth + 24 * u > width
    height: (stacked ? 104 : 48) * u

    function orPrice(v) { return !hasPair ? "---" : (v === "" || v === "0" ? priceText : v) }

    Connections {
        target: root.worker
        ignoreUnknownSignals: true
        function onInvertedChanged() { root.inverted = root.worker.isInverted }
        function onStatsUpdated() { root.priceUp = root.worker.isPriceUp }
    }
    Connections {
        target: root.module
        ignoreUnknownSignals: true
        function onCurrentPairChanged() { swapAnimation.stop(); swapIcon.rotation = 90 }
        function onMarketDataUpdated() { if (root.worker) root.priceUp = root.worker.isPriceUp }
    }

    Flow {
        anchors.fill: parent
        spacing: root.stacked ? 8 * root.u : 12 * root.u

        Rectangle {
            id: pairButton
            objectName: "dexPairButton"
            width: 185 * root.u
            height: 48 * root.u
            radius: 12 * root.u
            color: pairMouse.containsMouse ? "#353a4f" : "#2a2e3f"
            Behavior on color { ColorAnimation { duration: 150 } }
            Item {
                id: icons
                x: 12 * root.u
                anchors.verticalCenter: parent.verticalCenter
                width: 40 * root.u
                height: 24 * root.u
                visible: root.hasPair
                DexTokenIcon { token: root.inverted ? root.quote : root.base; iconSize: 24 * root.u }
                DexTokenIcon { x: 16 * root.u; token: root.inverted ? root.base : root.quote; iconSize: 24 * root.u }
            }
            Text {
                objectName: "dexPairText"
                anchors.left: root.hasPair ? icons.right : parent.left
                anchors.leftMargin: root.hasPair ? 4 * root.u : 12 * root.u
                anchors.verticalCenter: parent.verticalCenter
                text: !root.hasPair ? qsTr("Select pair")
                                    : (root.inverted ? root.quote + "/" + root.base : root.base + "/" + root.quote)
                color: root.hasPair ? "#ffffff" : root.grey
                font.pixelSize: 14 * root.u
                font.bold: true
            }
            Text {
                id: swapIcon
                objectName: "dexPairSwapIcon"
                anchors.right: parent.right
                anchors.rightMargin: 12 * root.u
                anchors.verticalCenter: parent.verticalCenter
                text: "\u21c4"
                color: "#ffffff"
                font.pixelSize: 20 * root.u
                rotation: 90
                RotationAnimation on rotation {
                    id: swapAnimation
                    running: false
                    duration: 250
                    easing.type: Easing.InOutCubic
                    direction: RotationAnimation.Shortest
                }
            }
            MouseArea {
                id: pairMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    swapAnimation.from = swapIcon.rotation
                    swapAnimation.to = swapIcon.rotation === 90 ? -90 : 90
                    swapAnimation.start()
                    if (root.worker)
                        root.worker.toggleInverted()
                }
            }
        }

        Rectangle {
            objectName: "dexStatsStrip"
            height: 48 * root.u
            width: root.stacked ? root.width : stats.implicitWidth + 24 * root.u
            radius: 12 * root.u
            color: "#2a2e3f"
            Flickable {
                objectName: "dexStatsScroll"
                anchors.fill: parent
                contentWidth: stats.implicitWidth + 24 * root.u
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Row {
                    id: stats
                    y: (parent.height - height) / 2
                    x: 12 * root.u
                    spacing: 12 * root.u

                    Row {
                        spacing: 4 * root.u
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            objectName: "dexPriceArrow"
                            visible: root.hasPair
                            text: "\u25b2"
                            rotation: root.priceUp ? 0 : 180
                            color: root.priceUp ? root.green : root.redColour
                            font.pixelSize: 12 * root.u
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            objectName: "dexStatPrice"
                            text: root.priceText
                            elide: Text.ElideRight
                            width: Math.min(implicitWidth, 120 * root.u)
                            color: !root.hasPair ? root.grey : (root.priceUp ? root.green : root.redColour)
                            font.pixelSize: 14 * root.u
                            font.bold: true
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    Rectangle { width: 1; height: 28 * root.u; color: "#3a3f55"; anchors.verticalCenter: parent.verticalCenter }
                    StatCell {
                        label: qsTr("24h Change")
                        valueName: "dexStatChange"
                        value: root.changeText
                        valueColor: !root.hasPair ? root.grey : (root.changeNegative ? root.redColour : root.green)
                        maxWidth: 65 * root.u
                    }
                    Rectangle { width: 1; height: 28 * root.u; color: "#3a3f55"; anchors.verticalCenter: parent.verticalCenter }
                    StatCell {
                        label: qsTr("24h Max")
                        valueName: "dexStatMax"
                        value: root.orPrice(root.module ? root.module.high24h : "")
                        tip: root.worker && root.worker.high24hFull ? root.worker.high24hFull : value
                    }
                    Rectangle { width: 1; height: 28 * root.u; color: "#3a3f55"; anchors.verticalCenter: parent.verticalCenter }
                    StatCell {
                        label: qsTr("24h Min")
                        valueName: "dexStatMin"
                        value: root.orPrice(root.module ? root.module.low24h : "")
                        tip: root.worker && root.worker.low24hFull ? root.worker.low24hFull : value
                    }
                    Rectangle { width: 1; height: 28 * root.u; color: "#3a3f55"; anchors.verticalCenter: parent.verticalCenter }
                    StatCell {
                        label: qsTr("24h Vol") + " (" + root.base + ")"
                        valueName: "dexStatVolume"
                        value: root.hasPair && root.module.volumeBase !== "" ? root.module.volumeBase : "---"
                        tip: root.worker && root.worker.volumeBaseFull ? root.worker.volumeBaseFull : value
                    }
                }
            }
        }
    }

    component StatCell: Column {
        property string label
        property string value
        property string valueName
        property string tip: ""
        property color valueColor: "#ffffff"
        property real maxWidth: 105 * root.u
        anchors.verticalCenter: parent.verticalCenter
        Text { text: label; color: root.grey; font.pixelSize: 11 * root.u }
        Text {
            objectName: valueName
            text: value
            color: valueColor
            width: Math.min(implicitWidth, maxWidth)
            elide: Text.ElideRight
            font.pixelSize: 13 * root.u
            ToolTip.visible: tip !== "" && cellMouse.containsMouse
            ToolTip.text: tip
            MouseArea { id: cellMouse; anchors.fill: parent; hoverEnabled: true }
        }
    }
}
