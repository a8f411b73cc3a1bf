// The validator fee of the order form: "Fee", the value and its ticker; expanded, a three-point
// slider with the levels Low, Normal and High. The levels come from the network's fee map
// (minimum, the validator fee as median, maximum); until a full map arrives the bounds are
// 0.0 and 100.0 and Normal is their mean. A chosen level is clamped to the bounds. Values are
// decimal texts compared with the coin calculator.
import QtQuick
import QtQuick.Controls
import ZyrCoinCalculator 1.0
import "../DexLogic.js" as Logic

Rectangle {
    id: fee
    objectName: "dexFeeWidget"
    property string value: "0.05"
    property string ticker: "ZORB"
    property string minFee: "0.0"
    property string maxFee: "100.0"
    property string medianFee: calc.divide(calc.add(Logic.normalizeValue(minFee), Logic.normalizeValue(maxFee)), "2.0")
    property bool expanded: false
    // By hash before an order is loaded: "Fee" "-", not expandable.
    property bool placeholder: false
    readonly property real u: typeof pt !== "undefined" ? pt : 1
    readonly property bool lowEnabled: calc.isLess(Logic.normalizeValue(minFee), Logic.normalizeValue(medianFee))
    // 0 Low, 1 Normal, 2 High.
    readonly property int activeLevel: {
        var v = Logic.normalizeValue(value)
        var m = Logic.normalizeValue(medianFee)
        if (calc.isGreater(v, m))
            return 2
        return calc.isLess(v, m) ? 0 : 1
    }
    readonly property var levelNames: [qsTr("Low"), qsTr("Normal"), qsTr("High")]

    width: parent ? parent.width : 300
    height: column.height + 12 * u
    radius: 8 * u
    color: "#1f2230"

    ZyrCoinCalculator { id: calc }

    // Takes the network's fee map when it holds every key; returns whether it did.
    function applyFeeMap(m) {
        if (!m || m.validator_fee === undefined || m.network_fee === undefined || m.fee_ticker === undefined
                || m.min_validator_fee === undefined || m.max_validator_fee === undefined)
            return false
        ticker = m.fee_ticker
        minFee = m.min_validator_fee
        maxFee = m.max_validator_fee
        medianFee = m.validator_fee
        value = m.validator_fee
        return true
    }
    function levelValue(level) {
        return level === 0 ? minFee : level === 1 ? medianFee : maxFee
    }
    function clamp(v) {
        v = Logic.normalizeValue(v)
        if (calc.isLess(v, Logic.normalizeValue(minFee)))
            return minFee
        if (calc.isGreater(v, Logic.normalizeValue(maxFee)))
            return maxFee
        return v
    }
    function chooseLevel(level) {
        if (placeholder || (level === 0 && !lowEnabled))
            return
        value = clamp(levelValue(level))
    }

    Column {
        id: column
        x: 10 * fee.u
        y: 6 * fee.u
        width: parent.width - 20 * fee.u
        spacing: 6 * fee.u

        Item {
            width: parent.width
            height: 28 * fee.u
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Fee")
                color: "#9aa3c0"
            }
            Text {
                objectName: "dexFeeValue"
                anchors.right: expandButton.left
                anchors.rightMargin: 6 * fee.u
                anchors.verticalCenter: parent.verticalCenter
                text: fee.placeholder ? "-" : fee.value + " " + fee.ticker
                color: "#ffffff"
            }
            Button {
                id: expandButton
                objectName: "dexFeeExpand"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                height: 24 * fee.u
                width: 28 * fee.u
                flat: true
                enabled: !fee.placeholder
                text: fee.expanded ? "\u25b4" : "\u25be"
                onClicked: fee.expanded = !fee.expanded
            }
        }

        Slider {
            id: slider
            objectName: "dexFeeSlider"
            visible: fee.expanded && !fee.placeholder
            width: parent.width
            from: 0
            to: 2
            stepSize: 1
            snapMode: Slider.SnapAlways
            value: fee.activeLevel
            // A refused level (Low while disabled) springs back to the active one.
            onMoved: {
                fee.chooseLevel(Math.round(value))
                value = Qt.binding(function () { return fee.activeLevel })
            }
        }

        Row {
            visible: fee.expanded && !fee.placeholder
            width: parent.width
            Repeater {
                model: 3
                delegate: Button {
                    objectName: "dexFeeLevel" + index
                    width: parent.width / 3
                    flat: true
                    text: fee.levelNames[index]
                    highlighted: fee.activeLevel === index
                    enabled: index !== 0 || fee.lowEnabled
                    onClicked: fee.chooseLevel(index)
                }
            }
        }
    }
}
