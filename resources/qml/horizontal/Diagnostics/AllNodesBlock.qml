// The nodes the telemetry server knows that are not tracked; a row's button tracks it.
import QtQuick

DiagNodesBlock {
    id: block
    prefix: "allNodes"
    title: qsTr("Available nodes ")
    total: diagnosticsModule.allNodesCount
    buttonText: "+"
    onSearch: function (text) { diagnosticsModule.searchAllNodes(text) }
    onRowAction: function (mac) { diagnosticsModule.addNodeToList(mac) }
    Component.onCompleted: load(diagnosticsModule.nodeList)
    Connections {
        target: diagnosticsModule
        function onNodeListChanged() { block.reload(diagnosticsModule.nodeList) }
        function onFiltrAllNodesDone(text) { block.load(text) }
    }
}
