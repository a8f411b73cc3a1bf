// One order with its events: opened from a row of the order tabs with the row's order map and
// the order root whose events the module is asked for. The answer for another root is left
// alone, so a slow reply for an order closed meanwhile changes nothing.
import QtQuick
import QtQuick.Controls
import ZyrCoinCalculator 1.0
import "../DexLogic.js" as Logic

Popup {
    id: popup
    objectName: "srvDexOrderDetailsPopup"
    property var module: typeof srvDexModule !== "undefined" ? srvDexModule : null
    property string orderRoot: ""
    property var order: ({})
    property var events: []
    property bool loading: false
    property string notice: ""
    readonly property bool isBid: String(order.side || "").toLowerCase() === "bid"
    // The seller's tokens: what the order locks and what it receives.
    readonly property string lockToken: isBid ? (order.quoteToken || "") : (order.baseToken || "")
    readonly property string receiveToken: isBid ? (order.baseToken || "") : (order.quoteToken || "")
    readonly property bool cancelled: !!order.cancelled
    readonly property bool isOpen: !cancelled && Number(order.filledPercent || 0) < 100
    signal copyRequested(string text)

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(460, (parent ? parent.width : 480) - 20)
    height: Math.min(640, (parent ? parent.height : 640) - 40)
    padding: 20
    background: Rectangle { color: "#2a2e3f"; radius: 12; border.color: "#3a3f55" }

    ZyrCoinCalculator { id: calc }

    // `row` is the list row's map, `kind` the tab: "all", "active" or "history".
    function show(row, kind) {
        var history = kind === "history"
        var queued = row.isPending === true && String(row.pendingStatus || "").endsWith("_queued")
        var network = module ? (module.networkFilter !== "" ? module.networkFilter : module.network) : ""
        if (!row.isPending && row.network)
            network = row.network
        orderRoot = history ? (row.orderRoot || "") : (queued ? "" : (row.hash || ""))
        order = {
            pair: row.pair || ((row.baseToken || "") + "/" + (row.quoteToken || "")),
            side: row.side || "", price: row.price || "",
            totalAmount: history ? (row.totalAmount || "") : (row.amountTotal || row.valueSell || ""),
            lockedCurrent: history ? (row.lockedCurrent || "") : (row.valueSell || ""),
            filledAmount: history ? (row.filledAmount || "") : (row.filled || ""),
            remainingAmount: history ? (row.remainingAmount || "") : (row.amount || ""),
            unlockedAmount: row.unlockedAmount || "",
            filledPercent: history ? Number(row.filledPercent || 0) : Number(row.filledPct || 0),
            status: row.status || row.pendingStatus || "",
            createdDate: history ? (row.createdDate || "") : (row.fullDate || row.date || ""),
            eventsCount: history ? Number(row.eventsCount || 0) : 0,
            baseToken: row.baseToken || "", quoteToken: row.quoteToken || "",
            minFillPolicy: row.minFillPolicy || "any", minFillValue: row.minFillValue || "",
            network: network, cancelled: false
        }
        events = []
        notice = ""
        open()
        reload()
    }
    function reload() {
        loadingTimer.stop()
        if (orderRoot === "" || !module) {
            events = []
            loading = false
            return
        }
        loading = true
        module.requestOrderDetails(orderRoot)
    }
    function eventLabel(event) {
        switch (Logic.eventKind(event.type)) {
        case "created": return qsTr("Order Created")
        case "closed": return qsTr("Order Closed")
        case "updated": return qsTr("Order Updated")
        case "market": return qsTr("Market Fill")
        case "partial": return qsTr("Partial Fill")
        }
        return event.type ? String(event.type) : qsTr("Event")
    }
    function explorerUrl(hash) {
        if (typeof txExplorerModule === "undefined" || !txExplorerModule)
            return ""
        return txExplorerModule.explorerUrl(hash, order.network || "")
    }
    function copy(text) {
        if (typeof app !== "undefined" && app && app.setClipboardText)
            app.setClipboardText(text)
        notice = qsTr("Hash copied")
        noticeTimer.restart()
    }

    Connections {
        target: popup.module
        ignoreUnknownSignals: true
        function onOrderDetailsReceived(orderHash, list) {
            if (!popup.visible || orderHash !== popup.orderRoot)
                return
            popup.events = list || []
            popup.order = Logic.orderWithEvents(calc, popup.order, popup.events)
            loadingTimer.restart()
        }
    }
    Timer { id: loadingTimer; interval: 800; onTriggered: popup.loading = false }
    Timer { id: noticeTimer; interval: 2000; onTriggered: popup.notice = "" }

    component Line: Item {
        property string label
        property string value
        property string name
        width: parent ? parent.width : 0
        height: 22
        Text { text: parent.label; color: "#9aa3c0"; font.pixelSize: 13 * pt; anchors.verticalCenter: parent.verticalCenter }
        Text {
            objectName: parent.name
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width * 0.6
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideMiddle
            text: parent.value
            color: "#ffffff"
            font.pixelSize: 13 * pt
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: body.height
        clip: true
        Column {
            id: body
            width: parent.width
            spacing: 8

            Item {
                width: parent.width
                height: 32
                Text {
                    objectName: "srvDexDetailsTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: (popup.isBid ? qsTr("Buy") : qsTr("Sell")) + " " + (popup.order.pair || "")
                    color: "#ffffff"
                    font.pixelSize: 18 * pt
                    font.bold: true
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    BusyIndicator { objectName: "srvDexDetailsLoading"; running: popup.loading; visible: running; width: 28; height: 28 }
                    Button {
                        objectName: "srvDexDetailsRefresh"
                        text: "\u21bb"
                        flat: true
                        width: 32
                        enabled: !popup.loading && popup.orderRoot !== ""
                        onClicked: popup.reload()
                    }
                    Button {
                        objectName: "srvDexDetailsClose"
                        text: "\u00d7"
                        flat: true
                        width: 32
                        onClicked: popup.close()
                    }
                }
            }

            Item {
                width: parent.width
                height: 22
                Text { text: qsTr("Hash"); color: "#9aa3c0"; font.pixelSize: 13 * pt; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    objectName: "srvDexDetailsHash"
                    readonly property bool real: popup.orderRoot.indexOf("0x") === 0
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: real ? Logic.shortHash(popup.orderRoot, 8, 6, 15) : qsTr("Queued")
                    color: real ? "#79ffda" : "#ffcb5f"
                    font.pixelSize: 13 * pt
                    MouseArea {
                        anchors.fill: parent
                        enabled: parent.real
                        cursorShape: Qt.PointingHandCursor
                        onClicked: popup.copy(popup.orderRoot)
                    }
                }
            }
            Line { name: "srvDexDetailsInitial"; label: qsTr("Initial Amount"); value: Logic.normalizeValue(popup.order.totalAmount) + " " + popup.lockToken }
            Line { name: "srvDexDetailsAmount"; label: qsTr("Amount"); value: Logic.normalizeValue(popup.order.lockedCurrent) + " " + popup.lockToken }
            Line { name: "srvDexDetailsReceive"; label: qsTr("Receive"); value: Logic.normalizeValue(popup.order.filledAmount) + " " + popup.receiveToken }
            Line { name: "srvDexDetailsRemaining"; label: qsTr("Remaining"); value: Logic.normalizeValue(popup.order.remainingAmount) + " " + popup.receiveToken }
            Line { name: "srvDexDetailsRate"; label: qsTr("Rate"); value: (popup.order.price || "-") + " " + (popup.order.quoteToken || "") }
            Line { name: "srvDexDetailsOperations"; label: qsTr("Operations"); value: String(popup.order.eventsCount || 0) }
            Item {
                width: parent.width
                height: 22
                Text { text: qsTr("Filled"); color: "#9aa3c0"; font.pixelSize: 13 * pt; anchors.verticalCenter: parent.verticalCenter }
                ProgressBar {
                    id: filledBar
                    objectName: "srvDexDetailsFilled"
                    anchors.right: filledText.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width * 0.4
                    from: 0
                    to: 100
                    value: Number(popup.order.filledPercent || 0)
                    HoverHandler { id: filledHover }
                    ToolTip.visible: filledHover.hovered
                    ToolTip.text: qsTr("Remaining: %1 %2").arg(Logic.normalizeValue(popup.order.remainingAmount)).arg(popup.receiveToken)
                }
                Text {
                    id: filledText
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: Number(popup.order.filledPercent || 0) + "%"
                    color: popup.cancelled ? "#ff5f5f" : (popup.isOpen ? "#ffffff" : "#0f9960")
                    font.pixelSize: 13 * pt
                }
            }
            Text {
                objectName: "srvDexDetailsState"
                text: popup.cancelled ? qsTr("Cancelled") : (popup.isOpen ? qsTr("Open") : qsTr("Completed"))
                color: popup.cancelled ? "#ff5f5f" : "#9aa3c0"
                font.pixelSize: 12 * pt
            }
            Rectangle { width: parent.width; height: 1; color: "#3a3f55" }

            Text {
                objectName: "srvDexDetailsNoEvents"
                visible: !popup.loading && popup.events.length === 0
                text: qsTr("No transactions found")
                color: "#9aa3c0"
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Repeater {
                model: popup.events
                delegate: Rectangle {
                    id: eventCard
                    objectName: "srvDexDetailsEvent" + index
                    readonly property var event: modelData
                    readonly property string kind: Logic.eventKind(event.type)
                    readonly property bool fill: kind === "market" || kind === "partial"
                    readonly property string hash: String(event.tx_hash || event.txHash || "")
                    width: body.width
                    height: eventColumn.height + 12
                    radius: 8
                    color: "#1f2230"
                    Column {
                        id: eventColumn
                        x: 10
                        y: 6
                        width: parent.width - 20
                        spacing: 2
                        Text {
                            objectName: "srvDexDetailsEventLabel"
                            text: popup.eventLabel(eventCard.event)
                            color: "#ffffff"
                            font.bold: true
                            font.pixelSize: 13 * pt
                        }
                        Line { label: qsTr("Initial Amount")
                               value: Logic.normalizeValue(index > 0 ? popup.events[index - 1].amount : modelData.amount) + " " + popup.lockToken }
                        Line { label: eventCard.fill ? qsTr("Filled") : qsTr("Final Amount")
                               value: Logic.normalizeValue(eventCard.fill ? (modelData.base || modelData.trade_base) : modelData.amount) + " " + (eventCard.fill ? popup.order.baseToken || "" : popup.lockToken) }
                        Line { label: qsTr("Remaining"); value: Logic.normalizeValue(modelData.remaining) + " " + popup.receiveToken }
                        Line { label: qsTr("Rate"); value: String(modelData.price || "-") }
                        Line { label: qsTr("Date"); value: String(modelData.ts_str || modelData.fullDate || modelData.tsStr || "") }
                        Item {
                            width: parent.width
                            height: 22
                            Text { text: qsTr("Hash"); color: "#9aa3c0"; font.pixelSize: 13 * pt; anchors.verticalCenter: parent.verticalCenter }
                            Row {
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 6
                                Text {
                                    objectName: "srvDexDetailsEventHash"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: Logic.shortHash(eventCard.hash, 8, 6, 15)
                                    color: "#79ffda"
                                    font.pixelSize: 13 * pt
                                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: popup.copy(eventCard.hash) }
                                }
                                Button {
                                    objectName: "srvDexDetailsEventExplorer"
                                    height: 22
                                    flat: true
                                    text: "\u2197"
                                    enabled: popup.explorerUrl(eventCard.hash) !== ""
                                    onClicked: Qt.openUrlExternally(popup.explorerUrl(eventCard.hash))
                                }
                            }
                        }
                    }
                }
            }
            Text {
                objectName: "srvDexDetailsNotice"
                visible: popup.notice !== ""
                text: popup.notice
                color: "#79ffda"
                anchors.horizontalCenter: parent.horizontalCenter
            }
        }
    }
}
