// The Logs page's right panel: the recent command executions of "commandHistoryModel".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/widgets"
import ZyrTabOrder 1.0

Rectangle {
    id: panel
    objectName: "logsRightPanel"
    color: currTheme.panel

    function sourceColor(source) {
        switch (source) {
        case "WalletConnect": return "#3B99FC"
        case "HTTP": return "#8B5CF6"
        case "Console": return "#059669"
        case "UI": return "#6B7280"
        default: return "#808080"
        }
    }
    // A plain copy, so the popup does not follow the live row.
    function entryOf(m) {
        return { commandName: m.commandName || "", requestId: m.requestId || "", formattedTime: m.formattedTime || "",
                 formattedDate: m.formattedDate || "", statusText: m.statusText || "", statusColor: m.statusColor || "",
                 durationMs: m.durationMs || 0, sessionId: m.sessionId || "", sessionSource: m.sessionSource || "",
                 sessionDisplayName: m.sessionDisplayName || "", walletName: m.walletName || "", network: m.network || "",
                 errorMessage: m.errorMessage || "", success: m.success || false, fullJson: m.fullJson || "" }
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: parent.height
        anchors.margins: 12
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            Label { objectName: "historyTitle"; text: qsTr("Command History"); color: currTheme.text; font.bold: true; Layout.fillWidth: true }
            ToolButton {
                objectName: "historyRefresh"
                text: "⟳"
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Refresh history")
                Accessible.name: qsTr("Refresh history")
                onClicked: if (typeof commandHistoryModel.refresh === "function") commandHistoryModel.refresh()
            }
        }
        Label {
            objectName: "historySubtitle"
            text: qsTr("Recent command executions") + " (" + historyList.count + ")"
            color: currTheme.textSecondary
        }
        Column {
            visible: historyList.count === 0
            Layout.fillWidth: true
            spacing: 4
            Label { objectName: "historyEmpty"; text: qsTr("No command history yet"); color: currTheme.text }
            Label { text: qsTr("Commands will appear here as they execute"); color: currTheme.textSecondary; wrapMode: Text.Wrap; width: parent.width }
        }
        // The view gives the keyboard to its current card whenever rows come, go or move (a
        // command run while the page is open adds one at the top): its current card is the one
        // the keyboard is on, so the keyboard stays there (it went to a card of the view's own
        // choosing, an unnamed item heard as the page's pane). Its cards are kept in the rows'
        // order for Tab (it went by the order the view had made them in).
        ListView {
            id: historyList
            objectName: "historyList"
            opacity: count > 0 ? 1 : 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 6
            model: commandHistoryModel
            // Rows that come above the card the keyboard is on move it down: the view keeps it in
            // sight (it slid out of the view, its ring with it).
            function keepInSight() { if (activeFocus && currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain) }
            onCountChanged: keepInSight()
            onCurrentIndexChanged: keepInSight()
            // Home and End take the keyboard to the first card and to the last (the view's own
            // keys are Up and Down only), the view put at once where it shows that card.
            Keys.onPressed: function (event) {
                if (count > 0 && (event.key === Qt.Key_Home || event.key === Qt.Key_End)) {
                    currentIndex = event.key === Qt.Key_Home ? 0 : count - 1
                    positionViewAtIndex(currentIndex, ListView.Contain)
                    event.accepted = true
                }
            }
            delegate: FocusScope {
                id: card
                required property var model
                required property int index
                width: ListView.view.width
                height: 58
                onParentChanged: if (parent) ZyrTabOrder.byIndex(parent)
                onIndexChanged: if (parent) ZyrTabOrder.byIndex(parent)
                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: currTheme.menu
                }
                // Tab reaches each card; Enter or Space shows the command's details.
                ZyrTile {
                    focus: true
                    anchors.fill: parent
                    Accessible.name: card.model.commandName || qsTr("Unknown")
                    Accessible.description: card.model.formattedTime || ""
                    onActiveFocusChanged: if (activeFocus) historyList.currentIndex = card.index
                    onActivated: {
                        if (typeof commandDetailsPopup !== "undefined" && commandDetailsPopup)
                            commandDetailsPopup.show(panel.entryOf(card.model))
                    }
                }
                Column {
                    anchors.fill: parent
                    anchors.margins: 6
                    spacing: 2
                    RowLayout {
                        width: parent.width
                        Label { text: card.model.commandName || qsTr("Unknown"); color: currTheme.text; Layout.fillWidth: true; elide: Text.ElideRight }
                        Label { text: card.model.formattedTime || ""; color: currTheme.textSecondary }
                    }
                    RowLayout {
                        width: parent.width
                        Rectangle {
                            radius: 3
                            color: panel.sourceColor(card.model.sessionSource || "UI")
                            implicitWidth: badge.implicitWidth + 8
                            implicitHeight: badge.implicitHeight + 2
                            Label { id: badge; anchors.centerIn: parent; text: card.model.sessionSource || "UI"; color: "#ffffff" }
                        }
                        Label {
                            text: card.model.sessionDisplayName || card.model.sessionId || "-"
                            color: currTheme.textSecondary
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                        }
                        Rectangle { width: 8; height: 8; radius: 4; color: card.model.statusColor || "#808080" }
                        Label { text: card.model.statusText || qsTr("Pending"); color: card.model.statusColor || "#808080" }
                        Label { visible: (card.model.durationMs || 0) > 0; text: (card.model.durationMs || 0) + qsTr(" ms"); color: currTheme.textSecondary }
                    }
                }
            }
        }
    }
}
