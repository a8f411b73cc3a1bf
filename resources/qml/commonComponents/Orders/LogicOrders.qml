// The Orders screen's state: the tab shown, the details model and the outcome of the last
// order creation.
import QtQuick

QtObject {
    id: logic
    property var commandResult: ({ success: false, message: "" })
    property string currentTabName: qsTr("VPN")
    property string currentTabTechName: "VPN"
    property ListModel detailsModel: ListModel {}

    readonly property var tabs: [
        { name: qsTr("VPN"), kind: "VPN" },
        { name: qsTr("DEX Legacy"), kind: "DEX" },
        { name: qsTr("Validator's fee"), kind: "Stake" }
    ]

    function selectTab(index) {
        if (index < 0 || index >= tabs.length)
            return
        currentTabName = tabs[index].name
        currentTabTechName = tabs[index].kind
    }

    // The details model holds the chosen card's record only.
    function initDetailsModel(selectedModel) {
        detailsModel.clear()
        var row = {}
        for (var key in selectedModel)
            if (typeof selectedModel[key] === "string")
                row[key] = selectedModel[key]
        detailsModel.append(row)
    }

    function storeResult(result) {
        commandResult = { success: !!(result && result.success), message: result && result.message ? String(result.message) : "" }
    }
}
