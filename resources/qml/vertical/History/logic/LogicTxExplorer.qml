// The selected history row of the compact page (-1 when none) with a copy of its roles, and
// the list's date-section labels.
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
    function sectionLabel(date) {
        return typeof dateWorker !== "undefined" && dateWorker ? dateWorker.getDateString(date) : date
    }
}
