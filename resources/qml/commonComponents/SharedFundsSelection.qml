// The selected fund of "sharedFundsSelectedItemModel" (row 0) as a map that follows the model;
// empty values without a selection.
import QtQuick

QtObject {
    id: selection
    property var fund: ({})
    function field(name) { return fund && fund[name] !== undefined && fund[name] !== null ? fund[name] : "" }
    function reload() {
        var m = typeof sharedFundsSelectedItemModel !== "undefined" ? sharedFundsSelectedItemModel : null
        fund = m && m.count > 0 ? m.getVariantListItem(0) : ({})
    }
    property Connections watch: Connections {
        target: typeof sharedFundsSelectedItemModel !== "undefined" ? sharedFundsSelectedItemModel : null
        function onSizeChanged() { selection.reload() }
        function onDataChanged() { selection.reload() }
        function onModelReset() { selection.reload() }
        function onRowsInserted() { selection.reload() }
    }
    Component.onCompleted: reload()
}
