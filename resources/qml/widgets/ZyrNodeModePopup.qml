// The first node-mode choice: local, remote or light, set at once on the application;
// the remote mode's RPC address (the last remote address or one used before, never the
// public light address), the tabs the chosen mode hides, and "Don't ask again".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"
import "qrc:/widgets/ShellLogic.js" as Logic

Popup {
    id: popup
    readonly property string title: qsTr("Select Node mode")
    readonly property var modeNames: [qsTr("Local"), qsTr("Remote"), qsTr("Light")]
    readonly property var modeNotes: [qsTr(": Operate node locally (may require installation)"),
                                      qsTr(": Operate node remotely"),
                                      qsTr(": Working with public RPC nodes")]
    property int selectedMode: app.nodeMode

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    width: Math.min(520 * pt, parent ? parent.width - 20 : 520 * pt)
    padding: 18 * pt
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: "#2a2e3f"; radius: 12 * pt; border.color: "#3a3f55" }
    onAboutToShow: {
        selectedMode = app.nodeMode
        modeBox.currentIndex = selectedMode
        addressField.editText = selectedMode === 1 ? app.getRPCAddress() : ""
        addressRefused.text = ""
    }
    function enterPressed(event) {
        if (modeBox.popup.visible) {
            event.accepted = false
            return
        }
        event.accepted = true
        acceptButton.clicked()
    }
    // The keyboard starts on the mode choice, and Enter accepts, also at a restart.
    onOpened: modeBox.forceActiveFocus(Qt.TabFocusReason)

    // The lines of the notice: one per tab the mode hides, in menu order.
    function hiddenTabsNotice(mode) {
        var names = { "Orders": qsTr("Orders"), "Master Node": qsTr("Master Node"),
                      "Diagnostics": qsTr("Diagnostics"), "Console": qsTr("Console") }
        return Logic.tabsHiddenByMode(mode).map(function (tag) {
            return qsTr("• %1 tab is not supported").arg(names[tag] || tag)
        }).join("\n")
    }

    contentItem: ColumnLayout {
        spacing: 12 * pt
        Keys.onReturnPressed: acceptButton.clicked()
        Keys.onEnterPressed: acceptButton.clicked()
        Text {
            objectName: "popupTitle"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: popup.title
            color: "#ffffff"
            font.pixelSize: 20 * pt
            font.bold: true
        }
        ComboBox {
            id: modeBox
            objectName: "nodeModeSelector"
            // Named by what it chooses; the choice is its description.
            Accessible.name: qsTr("Node mode")
            Accessible.description: displayText
            Layout.fillWidth: true
            Layout.preferredWidth: 1  // the popup's width, not its longest entry's
            // The chosen mode and its note wrap in a narrow window rather than run past the field,
            // the field growing with room above and below the lines (two Russian lines touched
            // its edges).
            contentItem: Text {
                leftPadding: 8 * pt
                topPadding: lineCount > 1 ? Math.ceil(modeLine.height / 2) : 0
                bottomPadding: topPadding
                rightPadding: modeBox.indicator.width + modeBox.spacing
                text: modeBox.displayText
                font: modeBox.font
                color: modeBox.palette.buttonText
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignVCenter
                FontMetrics { id: modeLine; font: modeBox.font }
            }
            model: [0, 1, 2].map(function (m) { return popup.modeNames[m] + popup.modeNotes[m] })
            // The list's entries wrap too: "Локальный: работа с нодой локально (может
            // потребоваться установка)" was cut short with an ellipsis.
            delegate: ItemDelegate {
                id: option
                objectName: "nodeModeOption_" + index
                width: ListView.view ? ListView.view.width : modeBox.width
                text: modelData
                font: modeBox.font
                highlighted: modeBox.highlightedIndex === index
                hoverEnabled: modeBox.hoverEnabled
                contentItem: Text {
                    text: option.text
                    font: option.font
                    color: option.highlighted ? option.palette.highlightedText : option.palette.text
                    wrapMode: Text.Wrap
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                }
            }
            onActivated: function (index) {
                popup.selectedMode = index
                if (app.nodeMode !== index)
                    app.nodeMode = index
                if (index === 1)  // the remote address kept for this mode, empty at first
                    addressField.editText = app.getRPCAddress()
            }
            // The list opens above this modal popup, not behind it.
            Binding { target: modeBox.popup; property: "z"; value: popup.z + 1 }
            // Enter with the list closed accepts the dialog (the list takes it while open).
            Keys.onReturnPressed: function (event) { popup.enterPressed(event) }
            Keys.onEnterPressed: function (event) { popup.enterPressed(event) }
        }
        Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: qsTr("You can change the mode in the settings menu")
            color: "#9aa3c0"
            font.pixelSize: 13 * pt
        }
        ComboBox {
            id: addressField
            objectName: "rpcAddressInput"
            Accessible.name: qsTr("RPC node address")
            visible: popup.selectedMode === 1
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            editable: true
            onAccepted: acceptButton.clicked()
            model: ipHistoryManager ? ipHistoryManager.history : []
            Binding { target: addressField.popup; property: "z"; value: popup.z + 1 }
            Text {
                z: 2
                visible: addressField.editText === ""
                text: qsTr("RPC node address")
                color: "#6b7391"
                x: 10 * pt
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Text {
            objectName: "nodeModeNotice"
            visible: text !== ""
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: "#ffcb5f"
            font.pixelSize: 13 * pt
            text: popup.hiddenTabsNotice(popup.selectedMode)
        }
        ZyrRefusalText {
            id: addressRefused
            objectName: "rpcAddressRefused"
            field: addressField
            visible: popup.selectedMode === 1 && text !== ""
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: "#ff6b6b"
            font.pixelSize: 13 * pt
            text: ""
        }
        CheckBox {
            id: dontAsk
            objectName: "dontAskAgain"
            text: qsTr("Don't ask again")
            palette.windowText: "#ffffff"
        }
        Button {
            id: acceptButton
            objectName: "nodeModeAccept"
            Layout.alignment: Qt.AlignRight
            text: qsTr("Accept")
            onClicked: {
                if (dontAsk.checked)
                    app.setDontShowNodeModeFlag(true)
                addressRefused.text = ""
                if (popup.selectedMode === 1 && !app.setRPCAddress(addressField.editText.trim())) {
                    // The popup stays open, so the user can type the trusted node's address.
                    addressRefused.text = app.isPublicRpcAddress(addressField.editText)
                        ? qsTr("This is a public node's address. Remote mode needs a node you trust; choose Light mode to use public nodes.")
                        : qsTr("The address could not be used.")
                    return
                }
                popup.close()
            }
        }
    }
}
