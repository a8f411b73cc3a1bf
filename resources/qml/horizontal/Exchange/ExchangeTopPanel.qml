// The exchange page's top panel: the way back from the orders page, the wallet, the token
// of the current pair chosen from the wallet's tokens, and its balance.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Rectangle {
    id: panel
    objectName: "exchangeTopPanel"
    height: 48 * pt
    color: currTheme.panel
    radius: 8 * pt

    property QtObject screenState
    property bool backVisible: false
    signal backClicked()

    // The token the module works with: the shown one, "None" without tokens.
    function passToken() {
        dexModule.setCurrentToken(dexTokenModel.rowCount() === 0 ? "None" : tokenCombo.currentText)
    }
    function storeTokens() {
        var s = screenState
        if (!s)
            return
        var count = dexTokenModel.rowCount()
        if (count === 0 || tokenCombo.currentIndex < 0) {
            s.selectedTokenNameWallet = ""
            s.selectedTokenBalanceWallet = "0"
            s.unselectedTokenNameWallet = ""
            s.unselectedTokenBalanceWallet = "0"
            return
        }
        var row = dexTokenModel.get(tokenCombo.currentIndex)
        s.selectedTokenNameWallet = row ? String(row.tokenName) : ""
        s.selectedTokenBalanceWallet = balanceText.text
        if (count === 2) {
            var other = dexTokenModel.get(1 - tokenCombo.currentIndex)
            s.unselectedTokenNameWallet = other ? String(other.tokenName) : ""
            s.unselectedTokenBalanceWallet = other ? String(other.value) : "0"
        } else {
            s.unselectedTokenNameWallet = s.selectedTokenNameWallet === tokenPairsWorker.tokenBuy
                    ? tokenPairsWorker.tokenSell : tokenPairsWorker.tokenBuy
            s.unselectedTokenBalanceWallet = "0"
        }
    }
    function refreshWallet() {
        walletCombo.currentIndex = walletModule.currentWalletIndex
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16 * pt
        anchors.rightMargin: 16 * pt
        spacing: 10 * pt

        Text {
            objectName: "exchangeBackLabel"
            visible: panel.backVisible
            text: " <  " + qsTr("DEX")
            color: currTheme.highlight
            font.pixelSize: 14 * pt
            MouseArea {
                objectName: "exchangeBackArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: panel.backClicked()
            }
        }
        Text { text: qsTr("Wallet: "); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
        ComboBox {
            id: walletCombo
            objectName: "exchangeWalletCombo"
            Layout.preferredWidth: 180 * pt
            model: typeof walletModelList !== "undefined" ? walletModelList : null
            textRole: "walletName"
            currentIndex: walletModule.currentWalletIndex
            displayText: walletModule.currentWalletName !== "" ? walletModule.displayName(walletModule.currentWalletName) : qsTr("Wallets")
        }
        Text { text: qsTr("Token: "); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
        ComboBox {
            id: tokenCombo
            objectName: "exchangeTokenCombo"
            Layout.preferredWidth: 140 * pt
            model: dexTokenModel
            textRole: "tokenName"
            displayText: count === 0 ? qsTr("None") : currentText
            onModelChanged: panel.passToken()
            // Tokens that arrive after the page opened: the first one is taken.
            onCountChanged: {
                if (count > 0 && currentIndex < 0)
                    currentIndex = 0
                panel.passToken()
            }
            onDisplayTextChanged: panel.passToken()
            onCurrentIndexChanged: { panel.passToken(); panel.storeTokens() }
            Component.onCompleted: panel.passToken()
            Rectangle {
                objectName: "exchangeTokenLoading"
                anchors.fill: parent
                visible: !dexModule.walletInfoIsLoad
                color: currTheme.panel
                opacity: 0.8
            }
        }
        Text { text: qsTr("Token balance: "); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
        Text {
            id: balanceText
            objectName: "exchangeTokenBalance"
            text: dexModule.balance === "" ? "0.0" : dexModule.balance
            color: currTheme.text
            font.pixelSize: 14 * pt
            Rectangle {
                anchors.fill: parent
                visible: !dexModule.walletInfoIsLoad
                color: currTheme.panel
                opacity: 0.8
            }
        }
        Item { Layout.fillWidth: true }
    }

    Connections {
        target: dexTokenModel
        function onListTokenChanged() {
            tokenCombo.currentIndex = dexTokenModel.rowCount() > 0 ? 0 : -1
            var first = dexTokenModel.getFirstToken()
            dexModule.setCurrentToken(first === "" ? "None" : first)
        }
    }
    Connections {
        target: walletModule
        function onCurrentWalletChanged() { panel.refreshWallet() }
        function onWalletsModelChanged() { panel.refreshWallet() }
        function onListWalletChanged() {
            if (walletModule.currentWalletIndex >= 0)
                panel.refreshWallet()
        }
    }
}
