// The signature-type selector: Dilithium, Falcon and Sphincs+; the two deprecated types only
// in restore mode (wallet restoring), never for a new certificate.
import QtQuick
import QtQuick.Controls

ComboBox {
    id: combo
    property bool restoreMode: false
    readonly property var allTypes: [
        { name: "Dilithium", key: "sig_dil", second: qsTr("Recommended") },
        { name: "Falcon", key: "sig_falcon", second: "" },
        { name: "Sphincs+", key: "sig_sphincs", second: "" },
        { name: "Bliss", key: "sig_bliss", second: qsTr("Deprecated") },
        { name: "Picnic", key: "sig_picnic", second: qsTr("Deprecated") }
    ]
    readonly property var types: restoreMode ? allTypes : allTypes.slice(0, 3)
    readonly property string selectedSignature: currentIndex >= 0 && currentIndex < types.length ? types[currentIndex].key : ""
    model: types.map(function (t) { return t.second !== "" ? t.name + "  (" + t.second + ")" : t.name })
    displayText: currentIndex >= 0 ? currentText : qsTr("All signatures")
    // Named by what it chooses; what is chosen is its value, read once with one space.
    Accessible.name: qsTr("Signature type")
    Accessible.description: displayText.replace(/\s+/g, " ")
    currentIndex: 0
}
