// Choosing a token of the pairs the DEX serves, optionally only those that pair with a given one.
import QtQuick
import QtQuick.Controls

Popup {
    id: selector
    objectName: "dexTokenSelector"
    property string pairedToken: ""
    property var pairsWorker: null
    property var balanceOf: null  // function (token) -> balance text
    property bool filterWasCleared: false
    property var tokens: []
    readonly property var shown: {
        var q = search.text.toLowerCase()
        return q === "" ? tokens : tokens.filter(function (t) { return String(t).toLowerCase().indexOf(q) >= 0 })
    }
    signal tokenSelected(string token, bool filterWasCleared)
    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: 370
    height: 360
    background: Rectangle { color: "#2a2e3f"; radius: 12; border.color: "#3a3f55" }

    function load() {
        if (!pairsWorker) { tokens = []; return }
        tokens = pairedToken !== "" ? pairsWorker.getCompatibleTokens(pairedToken) : pairsWorker.getAllTokens()
    }
    function show(paired) {
        pairedToken = paired || ""
        filterWasCleared = false
        search.text = ""
        load()
        open()
        search.forceActiveFocus()
    }
    function hide() {
        search.text = ""
        close()
    }

    Column {
        anchors.fill: parent
        spacing: 8
        Row {
            width: parent.width
            Text { width: parent.width - 30; text: qsTr("Select token"); color: "#ffffff"; font.bold: true; font.pixelSize: 16 * pt }
            Button { width: 30; text: "\u00d7"; flat: true; onClicked: selector.hide() }
        }
        TextField { Accessible.name: placeholderText; id: search; objectName: "dexTokenSearch"; width: parent.width; placeholderText: qsTr("Search token...") }
        Row {
            visible: selector.pairedToken !== ""
            spacing: 4
            Text { text: qsTr("Pairs with: %1").arg(selector.pairedToken); color: "#79ffda"; anchors.verticalCenter: parent.verticalCenter }
            Button {
                objectName: "dexTokenChipClear"
                text: "\u00d7"
                flat: true
                onClicked: { selector.pairedToken = ""; selector.filterWasCleared = true; selector.load() }
            }
        }
        ListView {
            width: parent.width
            height: parent.height - y
            clip: true
            model: selector.shown
            Text { anchors.centerIn: parent; visible: parent.count === 0; color: "#9aa3c0"
                   text: search.text !== "" ? qsTr("No tokens found") : qsTr("No tokens available") }
            delegate: ItemDelegate {
                objectName: "dexTokenRow_" + modelData
                width: ListView.view.width
                contentItem: Row {
                    spacing: 8
                    DexTokenIcon { token: modelData; iconSize: 32 }
                    Text { text: modelData; color: "#ffffff"; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: selector.balanceOf ? selector.balanceOf(modelData) : "0.0"; color: "#9aa3c0"; anchors.verticalCenter: parent.verticalCenter }
                }
                onClicked: { var t = modelData; var cleared = selector.filterWasCleared; selector.hide(); selector.tokenSelected(t, cleared) }
            }
        }
    }
}
