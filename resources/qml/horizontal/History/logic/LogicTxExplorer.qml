// The selected history row of the desktop page: its index (-1 when none) and a copy of its
// roles, kept while the list changes under it.
import QtQuick

QtObject {
    property int selectTxIndex: -1
    property var selectedRow: ({})

    function select(index, row) {
        selectedRow = row
        selectTxIndex = index
    }
    function clear() {
        selectTxIndex = -1
        selectedRow = ({})
    }
}
