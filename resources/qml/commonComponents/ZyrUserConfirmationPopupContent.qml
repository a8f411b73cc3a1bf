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
    // them; the others scroll above them. Several amounts (a batch) stay beside their
    // recipients among the rows, where the rows in sight follow the keyboard.
    readonly property var amountRows: allRows.filter(function (r) { return r.amount === true })
    readonly property bool amountInSight: amountRows.length === 1
    readonly property var rows: allRows.filter(function (r) {
        return r.cost !== true && !(content.amountInSight && r.amount === true)
    })
    readonly property var costRows: (amountInSight ? amountRows : []).concat(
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

    function setData(data) {
        confirmationData = data
        displayMode = "details"
    }
    function reset() {
        confirmationData = null
        displayMode = "details"
    }
    function setButtonsEnabled(enabled) {
        cancelButton.enabled = enabled
        confirmButton.enabled = enabled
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
        ScrollBar.vertical.policy: rowsOverflow ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        // The control the keyboard reaches among the rows is scrolled into sight.
        function reveal(item) {
            var flick = detailsView.contentItem
            if (!item || !flick || flick.contentY === undefined)
                return
            var inside = item
            while (inside && inside !== rowsColumn)
                inside = inside.parent
            if (!inside)
                return
            var top = item.mapToItem(rowsColumn, 0, 0).y
            var bottom = top + item.height
            if (top < flick.contentY)
                flick.contentY = Math.max(0, top)
            else if (bottom > flick.contentY + flick.height)
                flick.contentY = Math.min(Math.max(0, rowsColumn.height - flick.height), bottom - flick.height)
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

    Item {
        objectName: "confirmationTechnical"
        visible: content.displayMode === "technical" && content.hasRawParams
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.leftMargin: content.contentMargin
        Layout.rightMargin: content.contentMargin
        implicitHeight: 200 * content.scaleFactor
        ScrollView {
            anchors.fill: parent
            clip: true
            TextArea {
                objectName: "confirmationJson"
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                text: content.technicalText
                font.family: "monospace"
                font.pixelSize: 11 * content.scaleFactor
                color: "#ffffff"
            }
        }
        ZyrCopyButton {
            anchors.top: parent.top
            anchors.right: parent.right
            scale_: content.scaleFactor
            textToCopy: content.technicalText
            Accessible.name: qsTr("Copy the JSON")
            notificationText: qsTr("JSON copied")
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
            text: content.confirmationData && content.confirmationData.confirmText
                  ? content.confirmationData.confirmText : qsTr("Confirm")
            onClicked: content.confirmClicked()
        }
    }
}
