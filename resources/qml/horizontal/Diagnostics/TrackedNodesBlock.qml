// The tracked nodes, newest first; a row's button stops tracking it.
import QtQuick

DiagNodesBlock {
    id: block
    prefix: "trackedNodes"
    title: qsTr("Tracked nodes ")
    total: diagnosticsModule.trackedNodesCount
    buttonText: "−"
    onSearch: function (text) { diagnosticsModule.searchSelectedNodes(text) }
    onRowAction: function (mac) { diagnosticsModule.removeNodeFromList(mac) }
    Component.onCompleted: load(diagnosticsModule.nodeListSelected)
    Connections {
        target: diagnosticsModule
        function onNodeListSelectedChanged() { block.reload(diagnosticsModule.nodeListSelected) }
        function onFiltrSelectedNodesDone(text) { block.load(text) }
    }
}
