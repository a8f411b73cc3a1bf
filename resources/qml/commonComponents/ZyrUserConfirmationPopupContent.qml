// The layout-neutral content of a confirmation: a title row (with the details/technical
// toggle when the data has rawParams), the details list or the technical JSON view, and the
// cancel and confirm buttons. It only shows the data handed to it and reports the button
// pressed; sensitive rows and keys (passwords, seeds, private keys, ...) are never shown.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "ConfirmationFilter.js" as Filter

ColumnLayout {
    id: content
    objectName: "confirmationContent"

    property var confirmationData: null
    property string displayMode: "details"
    property bool showHandleBar: false
    property bool showModeToggle: true
    // Rows whose value is empty are left out as well (the horizontal popup's rule).
    property bool hideEmptyRows: false
    readonly property real scaleFactor: (typeof guiApp !== "undefined" && guiApp) ? guiApp.scaleFactor : 1
    property real contentMargin: 16 * scaleFactor
    property real bottomPadding: 24 * scaleFactor

    readonly property bool hasRawParams: confirmationData !== null && confirmationData !== undefined
                                         && confirmationData.rawParams !== undefined
                                         && confirmationData.rawParams !== null
    readonly property var allRows: confirmationData ? Filter.visibleRows(confirmationData.body, hideEmptyRows) : []
    // What is sent and what it costs (the amount and the fees) stand apart, just above the
    // buttons, so that they are in sight whatever the language, the layout and the rows before
    // them; the others scroll above them. A batch (several amounts) shows its total there
    // (the row marked "total"), its amounts staying beside their recipients among the rows;
    // a batch whose markup has no total shows each of its amounts there.
    readonly property var amountRows: allRows.filter(function (r) { return r.amount === true })
    readonly property var totalRows: allRows.filter(function (r) { return r.total === true })
    readonly property bool amountsInSight: amountRows.length === 1 || totalRows.length === 0
    function sent(r) { return amountsInSight ? r.amount === true : r.total === true }
    readonly property var rows: allRows.filter(function (r) { return r.cost !== true && !content.sent(r) })
    readonly property var costRows: allRows.filter(function (r) { return content.sent(r) }).concat(
                                        allRows.filter(function (r) { return r.cost === true }))
    // The labels' column is as wide as the longest label, so that a label ("Имя кошелька:",
    // "Naam van de portemonnee:") keeps to one line; wider than 45% of the rows, every label
    // stands above its value instead.
    FontMetrics { id: labelMetrics; font.pixelSize: 13 * content.scaleFactor }
    FontMetrics { id: originLabelMetrics; font.pixelSize: 13 * content.scaleFactor; font.bold: true }
    readonly property real widestLabel: {
        var widest = 0
        for (var i = 0; i < rows.length; ++i) {
            var metrics = rows[i].origin === true ? originLabelMetrics : labelMetrics
            widest = Math.max(widest, Math.ceil(metrics.advanceWidth(plain(rows[i].name))) + 2)
        }
        return widest
    }
    readonly property real rowsWidth: Math.max(0, width - 2 * contentMargin - 12 * scaleFactor)
    readonly property bool labelsAbove: widestLabel > rowsWidth * 0.45
    readonly property string technicalText: hasRawParams ? plain(Filter.technicalText(confirmationData.rawParams)) : ""
    // Invisible format characters (bidirectional controls and the like) of a text from
    // outside are written visibly, so they can neither reorder nor hide a row's text.
    readonly property var textCleaner: (typeof web3Module !== "undefined" && web3Module) ? web3Module : null
    function plain(value) {
        var text = value === undefined || value === null ? "" : String(value)
        return textCleaner ? textCleaner.displayText(text, 0) : text
    }

    // A row as a screen reader reads it: its label, its value and the value's unit.
    function spoken(r) {
        return plain(r.name) + " " + plain(r.info) + (r.additionalInfo ? " " + plain(r.additionalInfo) : "")
    }

    signal confirmClicked()
    signal cancelClicked()

    // The keys that scroll a view from the keyboard (the arrows by `line`, Page Up/Down by the
    // view's height less a line, Home and End to the ends); true when the key was one of them.
    function scrollByKey(flick, key, line) {
        if (!flick || flick.contentY === undefined)
            return false
        var page = Math.max(line, flick.height - line)
        var steps = {}
        steps[Qt.Key_Down] = line
        steps[Qt.Key_Up] = -line
        steps[Qt.Key_PageDown] = page
        steps[Qt.Key_PageUp] = -page
        steps[Qt.Key_End] = flick.contentHeight
        steps[Qt.Key_Home] = -flick.contentHeight
        if (steps[key] === undefined)
            return false
        var maxY = Math.max(0, flick.contentHeight - flick.height)
        flick.contentY = Math.max(0, Math.min(maxY, flick.contentY + steps[key]))
        return true
    }

    function setData(data) {
        confirmationData = data
        displayMode = "details"
    }
    function reset() {
        confirmationData = null
        displayMode = "details"
    }

    spacing: 10 * scaleFactor

    Rectangle {
        objectName: "confirmationHandleBar"
        visible: content.showHandleBar
        Layout.alignment: Qt.AlignHCenter
        width: 40 * content.scaleFactor
        height: 4 * content.scaleFactor
        radius: height / 2
        color: "#5a5f75"
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: content.contentMargin
        Layout.rightMargin: content.contentMargin
        spacing: 8 * content.scaleFactor
        Button {
            objectName: "confirmationModeToggle"
            visible: content.showModeToggle && content.hasRawParams
            flat: true
            text: content.displayMode === "details" ? "≡ " + qsTr("Details") : "{ } " + qsTr("Technical")
            // Read without its glyph.
            Accessible.name: content.displayMode === "details" ? qsTr("Details") : qsTr("Technical")
            onClicked: content.displayMode = content.displayMode === "details" ? "technical" : "details"
        }
        Text {
            objectName: "confirmationTitle"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: content.confirmationData && content.confirmationData.head ? content.plain(content.confirmationData.head) : ""
            wrapMode: Text.Wrap  // whole beside the mode toggle in the narrow compact sheet
            Accessible.role: Accessible.StaticText
            color: "#ffffff"
            font.pixelSize: 16 * content.scaleFactor
            font.bold: true
        }
        // Beside the title, not over the JSON's first lines or its scroll bar.
        ZyrCopyButton {
            objectName: "confirmationCopyJson"
            visible: content.displayMode === "technical" && content.hasRawParams
            Layout.alignment: Qt.AlignTop
            scale_: content.scaleFactor
            textToCopy: content.technicalText
            Accessible.name: qsTr("Copy the JSON")
            notificationText: qsTr("JSON copied")
        }
    }

    // What changed since the approval was first shown, or why Confirm waits (a locked
    // wallet): said above the rows, and heard as an alert.
    Text {
        objectName: "confirmationNotice"
        readonly property int zyrAccessibleRole: Accessible.AlertMessage
        Accessible.name: text  // in the tree from the start: its showing is told
        visible: text !== ""
        Layout.fillWidth: true
        Layout.leftMargin: content.contentMargin
        Layout.rightMargin: content.contentMargin
        text: content.confirmationData && content.confirmationData.notice ? content.plain(content.confirmationData.notice) : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "#ffcb5f"
        font.pixelSize: 13 * content.scaleFactor
    }

    ScrollView {
        id: detailsView
        objectName: "confirmationDetails"
        visible: content.displayMode === "details" && content.rows.length > 0
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.leftMargin: content.contentMargin
        Layout.rightMargin: content.contentMargin
        clip: true
        contentWidth: availableWidth
        // Rows that do not fit scroll, with the bar in sight (a long name or address must not
        // hide the rows under it without a sign). Judged once the rows and the card have
        // settled: while wrapped rows grow the card follows a frame later, and a bar shown for
        // that frame faded out over the rows' copy signs.
        property bool rowsOverflow: false
        Timer {
            id: overflowCheck
            interval: 100
            onTriggered: detailsView.rowsOverflow = detailsView.contentHeight > detailsView.height + 1
        }
        onContentHeightChanged: overflowCheck.restart()
        onHeightChanged: overflowCheck.restart()
        // Rows that scroll with no control among them (no copy sign Tab could bring into view):
        // the view itself is a Tab stop, scrolled by the arrows, Page Up/Down and Home/End, with
        // its ring drawn in a margin of its own round the rows (the rows never cover it) and the
        // bar inside that margin.
        readonly property bool keyboardScrolls: rowsOverflow && !content.rows.some(function (r) { return r.copyButton === true })
        readonly property real ringMargin: keyboardScrolls ? 4 * content.scaleFactor : 0
        padding: ringMargin
        ScrollBar.vertical: ZyrSeenScrollBar { parent: detailsView; overflows: detailsView.rowsOverflow; inset: detailsView.ringMargin }
        activeFocusOnTab: keyboardScrolls
        Accessible.role: Accessible.Pane
        Accessible.name: qsTr("Details")
        Keys.onPressed: function (event) {
            event.accepted = content.scrollByKey(detailsView.contentItem, event.key, Math.ceil(labelMetrics.lineSpacing))
        }
        background: Rectangle {
            objectName: "zyrFocusRing"
            visible: detailsView.activeFocus
            x: 1
            y: 1
            width: detailsView.width - 2
            height: detailsView.height - 2
            radius: 4
            color: "transparent"
            border.width: 2
            border.color: "#8ff5dc"
        }
        // The control the keyboard reaches among the rows is scrolled into sight, and with it
        // the rows the keyboard cannot stop on that lie between it and the next control (a
        // recipient's amount below its copy sign; every row after the last copy sign, which
        // Tab leaves for the buttons), and, for the first control, every row above it: Tab
        // through the rows shows each of them.
        function holdsControl(row) {
            var kids = row.children
            for (var i = 0; i < kids.length; ++i)
                if (kids[i].objectName === "confirmationCopy" ? kids[i].visible : holdsControl(kids[i]))
                    return true
            return false
        }
        function reveal(item) {
            var flick = detailsView.contentItem
            if (!item || !flick || flick.contentY === undefined)
                return
            var row = item
            while (row && row.parent !== rowsColumn)
                row = row.parent
            if (!row)
                return
            var shown = []
            for (var k = 0; k < rowsColumn.children.length; ++k) {
                var candidate = rowsColumn.children[k]
                if (candidate.visible && candidate.objectName.indexOf("confirmationRow_") === 0)
                    shown.push(candidate)
            }
            shown.sort(function (a, b) { return a.y - b.y })
            var at = shown.indexOf(row)
            var top = row.y
            var bottom = row.y + row.height
            if (at >= 0) {
                var before = at - 1
                while (before >= 0 && !holdsControl(shown[before]))
                    --before
                if (before < 0)
                    top = 0
                for (var after = at + 1; after < shown.length && !holdsControl(shown[after]); ++after)
                    bottom = shown[after].y + shown[after].height
            }
            var itemTop = item.mapToItem(rowsColumn, 0, 0).y
            var itemBottom = itemTop + item.height
            var maxY = Math.max(0, rowsColumn.height - flick.height)
            var y = flick.contentY
            // The whole stretch when it fits, else from the control down as far as it goes.
            if (bottom - top <= flick.height) {
                if (top < y)
                    y = top
                else if (bottom > y + flick.height)
                    y = bottom - flick.height
            } else if (itemTop < y || itemBottom > y + flick.height || bottom > y + flick.height) {
                y = Math.min(itemTop, Math.max(top, bottom - flick.height))
            }
            flick.contentY = Math.max(0, Math.min(maxY, y))
        }
        Connections {
            target: detailsView.Window.window
            ignoreUnknownSignals: true
            function onActiveFocusItemChanged() { detailsView.reveal(detailsView.Window.activeFocusItem) }
        }
        Column {
            id: rowsColumn
            // The bar kept in sight has a band of its own: it never lies over the copy signs.
            width: parent ? parent.width - (detailsView.rowsOverflow ? detailsView.ScrollBar.vertical.width + 4 * content.scaleFactor : 0)
                          : 0
            spacing: 6 * content.scaleFactor
            Repeater {
                model: content.rows
                GridLayout {
                    objectName: "confirmationRow_" + (modelData.name || "")
                    property string rowName: modelData.name || ""
                    property string rowInfo: modelData.info !== undefined ? String(modelData.info) : ""
                    width: parent ? parent.width : 0
                    columns: content.labelsAbove ? 1 : 2
                    columnSpacing: 6 * content.scaleFactor
                    rowSpacing: 2 * content.scaleFactor
                    Text {
                        objectName: "confirmationLabel"
                        Layout.preferredWidth: content.labelsAbove ? -1 : content.widestLabel
                        Layout.fillWidth: content.labelsAbove
                        Layout.alignment: Qt.AlignTop
                        text: content.plain(modelData.name)
                        textFormat: Text.PlainText
                        // The row of the site that asks stands out from what the dApp says.
                        font.bold: modelData.origin === true
                        color: modelData.origin === true ? "#fbbf24" : "#9aa3c0"
                        font.pixelSize: 13 * content.scaleFactor
                        wrapMode: Text.WordWrap
                        // Heard with its value: "Send to: o9z3…".
                        Accessible.role: Accessible.StaticText
                        Accessible.name: content.spoken(modelData)
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6 * content.scaleFactor
                        // A bounded row (a dApp's description) scrolls inside a box of a few
                        // lines, so that however long it is the rows after it stay in sight.
                        Flickable {
                            id: valueBox
                            objectName: "confirmationValueBox"
                            readonly property bool bounded: modelData.bounded === true
                            Layout.fillWidth: true
                            Layout.preferredHeight: bounded ? Math.min(valueText.implicitHeight, 84 * content.scaleFactor)
                                                            : valueText.implicitHeight
                            contentWidth: width
                            contentHeight: valueText.implicitHeight
                            interactive: bounded && contentHeight > height
                            boundsBehavior: Flickable.StopAtBounds
                            clip: true
                            ScrollBar.vertical: ScrollBar { policy: valueBox.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
                            Text {
                                id: valueText
                                objectName: "confirmationValue"
                                textFormat: Text.PlainText
                                width: valueBox.width - (valueBox.interactive ? 10 * content.scaleFactor : 0)
                                text: content.plain(modelData.info)
                                color: modelData.origin === true ? "#fbbf24" : "#ffffff"
                                font.pixelSize: 13 * content.scaleFactor
                                // At word boundaries where there are any ("(as the dApp claims; not
                                // verified)" stays whole words); a long address still breaks anywhere.
                                wrapMode: Text.Wrap
                                // A clamped row (a dApp's name or address) keeps to a few lines, so
                                // the rows that decide stay in sight; its copy button copies it whole.
                                maximumLineCount: modelData.clamp === true ? 3 : 2147483647
                                elide: modelData.clamp === true ? Text.ElideRight : Text.ElideNone
                                MouseArea {
                                    anchors.fill: parent
                                    enabled: modelData.copyButton === true
                                    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                                    onClicked: valueCopy.clicked()
                                }
                            }
                        }
                        Text {
                            visible: !!modelData.additionalInfo
                            Layout.maximumWidth: 100 * content.scaleFactor
                            text: content.plain(modelData.additionalInfo)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: "#9aa3c0"
                            font.pixelSize: 13 * content.scaleFactor
                        }
                        ZyrCopyButton {
                            id: valueCopy
                            objectName: "confirmationCopy"
                            // "Copy Wallet addr.", not "Copy Wallet addr.:" (the label's colon).
                            Accessible.name: qsTr("Copy %1").arg(content.plain(modelData.name).replace(/\s*[:：]\s*$/, ""))
                            visible: modelData.copyButton === true
                            scale_: content.scaleFactor
                            textToCopy: modelData.info !== undefined ? String(modelData.info) : ""
                            notificationText: qsTr("Copied")
                        }
                    }
                }
            }
        }
    }

    Text {
        objectName: "confirmationNoDetails"
        visible: content.displayMode === "details" && content.confirmationData !== null
                 && content.confirmationData !== undefined && content.allRows.length === 0
        Layout.fillWidth: true
        Layout.leftMargin: content.contentMargin
        text: qsTr("No details available")
        color: "#9aa3c0"
        font.pixelSize: 13 * content.scaleFactor
    }

    // The technical view: the data as JSON, as tall as it is up to what the card allows, the
    // rest scrolling with the bar in sight in a band of its own. From the keyboard (Tab stops
    // on the text) the arrows, Page Up/Down and Home/End scroll it, and its ring is drawn on
    // the view's visible edge, whole.
    ScrollView {
        id: technicalView
        objectName: "confirmationTechnical"
        visible: content.displayMode === "technical" && content.hasRawParams
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.leftMargin: content.contentMargin
        Layout.rightMargin: content.contentMargin
        clip: true
        contentWidth: availableWidth
        // Judged once the text and the card have settled, as the rows' view does.
        property bool textOverflows: false
        Timer {
            id: technicalOverflowCheck
            interval: 100
            onTriggered: technicalView.textOverflows = jsonArea.implicitHeight > technicalView.height + 1
        }
        onHeightChanged: technicalOverflowCheck.restart()
        onVisibleChanged: technicalOverflowCheck.restart()
        rightPadding: textOverflows ? ScrollBar.vertical.width + 4 * content.scaleFactor : 0
        ScrollBar.vertical: ZyrSeenScrollBar { parent: technicalView; overflows: technicalView.textOverflows }
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
        TextArea {
            id: jsonArea
            objectName: "confirmationJson"
            Accessible.name: qsTr("Technical")
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            activeFocusOnTab: true
            wrapMode: TextEdit.WrapAnywhere
            text: content.technicalText
            font.family: "monospace"
            font.pixelSize: 11 * content.scaleFactor
            color: "#ffffff"
            onImplicitHeightChanged: technicalOverflowCheck.restart()
            Keys.onPressed: function (event) {
                event.accepted = content.scrollByKey(technicalView.contentItem, event.key, Math.ceil(jsonMetrics.lineSpacing))
            }
            FontMetrics { id: jsonMetrics; font: jsonArea.font }
        }
    }

    // What it costs: label and amount on one line each (a long label wraps beside its
    // amount), never scrolled away, in both views.
    Rectangle {
        objectName: "confirmationCost"
        visible: content.costRows.length > 0
        Layout.fillWidth: true
        Layout.leftMargin: content.contentMargin
        Layout.rightMargin: content.contentMargin
        implicitHeight: costColumn.implicitHeight + 12 * content.scaleFactor
        radius: 6 * content.scaleFactor
        color: "#23273a"
        border.color: "#3a3f55"
        Column {
            id: costColumn
            x: 8 * content.scaleFactor
            y: 6 * content.scaleFactor
            width: parent.width - 16 * content.scaleFactor
            spacing: 4 * content.scaleFactor
            Repeater {
                model: content.costRows
                RowLayout {
                    objectName: "confirmationCostRow_" + (modelData.name || "")
                    width: parent ? parent.width : 0
                    spacing: 8 * content.scaleFactor
                    Text {
                        objectName: "confirmationCostLabel"
                        Layout.fillWidth: true
                        // What it costs is heard before Confirm: "Network fee: 0.002 ZORB".
                        Accessible.role: Accessible.StaticText
                        Accessible.name: content.spoken(modelData)
                        text: content.plain(modelData.name)
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        color: "#9aa3c0"
                        font.pixelSize: 13 * content.scaleFactor
                    }
                    Text {
                        objectName: "confirmationCostValue"
                        Layout.alignment: Qt.AlignRight | Qt.AlignTop
                        text: content.plain(modelData.info) + (modelData.additionalInfo ? " " + content.plain(modelData.additionalInfo) : "")
                        textFormat: Text.PlainText
                        color: "#ffffff"
                        font.pixelSize: 13 * content.scaleFactor
                        font.bold: true
                    }
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: content.contentMargin
        Layout.rightMargin: content.contentMargin
        Layout.bottomMargin: content.bottomPadding
        spacing: 10 * content.scaleFactor
        Button {
            id: cancelButton
            objectName: "confirmationCancel"
            Layout.fillWidth: true
            Layout.preferredHeight: 36 * content.scaleFactor
            text: content.confirmationData && content.confirmationData.cancelText ? content.confirmationData.cancelText
                                                                                  : qsTr("Cancel")
            onClicked: content.cancelClicked()
        }
        Button {
            id: confirmButton
            objectName: "confirmationConfirm"
            Layout.fillWidth: true
            Layout.preferredHeight: 36 * content.scaleFactor
            enabled: !(content.confirmationData && content.confirmationData.confirmBlocked === true)
            text: content.confirmationData && content.confirmationData.confirmText
                  ? content.confirmationData.confirmText : qsTr("Confirm")
            onClicked: content.confirmClicked()
        }
    }
}
