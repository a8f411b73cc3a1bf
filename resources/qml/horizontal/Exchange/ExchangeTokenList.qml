// The swap form's token list: the tokens of one side ("sell" for the pay token, "buy" for
// the receive token) with their rates, searched by name.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ColumnLayout {
    id: page
    objectName: "exchangeTokenList"
    spacing: 8 * pt
    signal closed()

    RowLayout {
        Layout.fillWidth: true
        Text { text: qsTr("Select a token"); color: currTheme.text; font.pixelSize: 16 * pt; font.bold: true }
        Item { Layout.fillWidth: true }
        Button { objectName: "exchangeTokenListClose"; text: "✕"; flat: true; onClicked: page.closed() }
    }
    TextField {
        Accessible.name: placeholderText
        id: search
        objectName: "exchangeTokenSearch"
        Layout.fillWidth: true
        placeholderText: qsTr("Search by name")
        validator: RegularExpressionValidator { regularExpression: /[\w\s@\-_:.,()?\\\/*]+/ }
        onTextChanged: modelTokensList.searchQuery(text)
        Component.onCompleted: forceActiveFocus()
    }
    ListView {
        objectName: "exchangeTokenListView"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: modelTokensList
        delegate: ItemDelegate {
            objectName: "exchangeTokenRow_" + model.displayText
            width: ListView.view.width
            background: Rectangle { color: parent.hovered ? currTheme.menu : "transparent" }
            contentItem: RowLayout {
                Text { text: model.displayText; color: currTheme.text; font.pixelSize: 13 * pt; Layout.preferredWidth: 90 * pt }
                Text { text: model.rate; color: currTheme.textSecondary; elide: Text.ElideRight; Layout.fillWidth: true; font.pixelSize: 12 * pt }
                Text { text: model.token; color: currTheme.textSecondary; font.pixelSize: 12 * pt }
            }
            onClicked: {
                var name = model.displayText
                var sell = model.type === "sell"
                page.closed()
                if (sell)
                    dexModule.setCurrentTokenSell(name)
                else
                    dexModule.setCurrentTokenBuy(name)
            }
        }
    }
}
