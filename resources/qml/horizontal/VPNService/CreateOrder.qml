// "Create new order": checks that a name was entered and logs the values; nothing is sent.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"

Rectangle {
    id: panel
    signal closed()
    color: "#2a2e3f"
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        Text { text: qsTr("Create new order"); color: "#ffffff"; font.pixelSize: 16 * pt; font.bold: true }
        TextField { Accessible.name: placeholderText; id: name; Layout.fillWidth: true; placeholderText: qsTr("Name of order") }
        TextField { Accessible.name: placeholderText; id: region; Layout.fillWidth: true; placeholderText: qsTr("Region") }
        ComboBox { id: units; model: [qsTr("hours"), qsTr("days"), qsTr("seconds")] }
        ZyrAmountField { id: price; Layout.fillWidth: true; placeholderText: qsTr("Price") }
        ZyrRefusalText { id: warning; color: "#ff5f5f"; visible: text !== "" }
        Button {
            text: qsTr("Create")
            onClicked: {
                if (name.text.trim() === "") {
                    warning.text = qsTr("Name of order")
                    return
                }
                if (price.error !== "") {
                    warning.text = price.error
                    return
                }
                console.log("VPN order:", name.text, region.text, units.currentText, price.value)
                panel.closed()
            }
        }
        Item { Layout.fillHeight: true }
    }
}
