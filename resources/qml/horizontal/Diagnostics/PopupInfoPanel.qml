// The local machine's figures in full, opened by the header's "More".
import QtQuick
import QtQuick.Controls
import "DiagFormat.js" as DiagFormat

Popup {
    id: popup
    objectName: "diagInfoPopup"
    property var diagData: ({})
    function part(a, b, c) {
        var v = diagData ? diagData[a] : undefined
        if (v !== undefined && b !== undefined) v = v ? v[b] : undefined
        if (v !== undefined && c !== undefined) v = v ? v[c] : undefined
        return v === undefined || v === null ? "" : String(v)
    }
    function percent(text) { var n = parseInt(text, 10); return isNaN(n) ? 0 : n }

    // It takes the keyboard, so Escape closes it as any other popup.
    focus: true
    x: 20
    y: 50
    width: 420
    padding: 14
    background: Rectangle { color: currTheme.menu; radius: 8; border.color: currTheme.border }
    contentItem: Column {
        spacing: 6
        Label { objectName: "diagInfoTitle"; text: qsTr("System information"); color: currTheme.text; font.bold: true }
        TextElement { objectName: "diagInfoMac"; caption: qsTr("MAC address: "); value: popup.part("system", "mac") }
        // A figure the tool did not send is left out, not shown as 0 %.
        TextInfoElement { objectName: "diagInfoCpu"; visible: popup.part("system", "CPU", "load") !== ""
                          caption: qsTr("CPU load: "); percent: popup.percent(popup.part("system", "CPU", "load")) }
        TextInfoElement { visible: popup.part("system", "memory", "load") !== ""
                          caption: qsTr("Memory usage: "); percent: popup.percent(popup.part("system", "memory", "load")) }
        TextElement { caption: qsTr("System uptime: "); value: DiagFormat.uptime(popup.part("system", "uptime")) }
        TextElement { caption: qsTr("Wallet uptime: "); value: popup.part("system", "uptime_wallet") }
        TextElement { objectName: "diagInfoMemory"; caption: qsTr("Memory: "); value: popup.part("system", "memory", "total") }
        TextElement { caption: qsTr("Memory free: "); value: popup.part("system", "memory", "free") }
        TextElement { caption: qsTr("Node version: "); value: popup.part("process", "version") }
        TextElement { caption: qsTr("Node uptime: "); value: DiagFormat.uptime(popup.part("process", "uptime")) }
        TextElement {
            caption: qsTr("Node status: ")
            value: popup.part("process", "status")
            // The tool writes the status in either case ("online", "Online").
            valueColor: String(popup.part("process", "status")).toLowerCase() === "online" ? "#3ecf6e" : currTheme.red
        }
        // The node's resident memory, once: its size, or its share where the size is missing.
        TextElement {
            objectName: "diagInfoRss"
            caption: qsTr("Node RSS: ")
            value: popup.part("process", "memory_use_value") !== "" && popup.part("process", "memory_use_value") !== "—"
                 ? popup.part("process", "memory_use_value")
                 : popup.part("process", "memory_use") !== "" ? popup.percent(popup.part("process", "memory_use")) + " %" : "—"
        }
        TextElement { caption: qsTr("Log size: "); value: popup.part("process", "log_size") }
        TextElement { caption: qsTr("DB size: "); value: popup.part("process", "DB_size") }
        TextElement { caption: qsTr("Chain size: "); value: popup.part("process", "chain_size") }
    }
}
