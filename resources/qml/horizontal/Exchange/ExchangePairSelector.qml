// The pair selector of the chart panel: the module's pair on its face, the pair list (the
// advanced panel's filtered pairs with a search field, or the regular panel's two
// directions) in its popup. It also keeps the wallet token filter on the current pair.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ComboBox {
    id: selector
    objectName: "exchangePairSelector"
    implicitWidth: 200 * pt
    model: dexModule.isRegularTypePanel ? modelTokenPairRegular : modelTokenPair
    textRole: "displayText"
    displayText: dexModule.displayText
    signal pairClicked(string displayText, string token1, string token2, string network)

    function followPair() {
        dexTokenModel.setNewPairFilter(dexModule.token1, dexModule.token2, dexModule.networkPair)
        dexModule.updateBalance()
    }
    onCountChanged: {
        if (count > 0 && dexModule.displayText === "")
            dexModule.tokenPairModelCountChanged(count)
        followPair()
    }
    Connections {
        target: dexModule
        function onCurrentTokenPairChanged() { selector.followPair() }
    }

    contentItem: Text {
        leftPadding: 8 * pt
        text: selector.displayText
        color: selector.palette.buttonText
        elide: Text.ElideLeft
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 14 * pt
        font.bold: true
    }

    popup: Popup {
        objectName: "exchangePairPopup"
        y: selector.height
        width: 296 * pt
        height: Math.min(230 * pt, column.implicitHeight + 16 * pt)
        padding: 8 * pt
        onOpened: {
            search.text = ""
            if (search.visible)
                search.forceActiveFocus()
        }
        background: Rectangle { color: currTheme.panel; border.color: currTheme.border; radius: 6 * pt }
        contentItem: ColumnLayout {
            id: column
            TextField {
                Accessible.name: placeholderText
                id: search
                objectName: "exchangePairSearch"
                Layout.fillWidth: true
                visible: !dexModule.isRegularTypePanel
                placeholderText: qsTr("Search")
                validator: RegularExpressionValidator { regularExpression: /[\w\s@\-_:.,()?\\\/*]+/ }
                onTextChanged: if (modelTokenPair) modelTokenPair.setDisplayTextFilter(text)
            }
            Text { text: qsTr("Pair"); color: currTheme.textSecondary; font.pixelSize: 11 * pt }
            ListView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: Math.min(contentHeight, 150 * pt)
                clip: true
                model: selector.popup.visible ? selector.model : null
                delegate: ItemDelegate {
                    objectName: "exchangePairRow_" + model.displayText
                    width: ListView.view.width
                    background: Rectangle { color: parent.hovered ? currTheme.menu : "transparent" }
                    height: 40 * pt
                    text: model.displayText
                    palette.buttonText: currTheme.text
                    palette.text: currTheme.text
                    onClicked: {
                        selector.pairClicked(model.displayText, model.token1, model.token2, model.network)
                        selector.popup.close()
                    }
                }
            }
        }
    }
}
