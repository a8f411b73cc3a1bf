// The order creation form ("New Order"): a VPN order or a validator-fee ("Stake") order. The
// checks of OrderForm.js run on "Create new Order"; the first failing message shows under
// the form. The outcome arrives through ordersModule's creation signals.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "OrderForm.js" as Form
import "qrc:/commonComponents/ZyrFocus.js" as ZyrFocus
import "qrc:/commonComponents"

Item {
    id: form
    objectName: "orderCreatePanel"
    signal created(var result)
    signal closeRequested()

    property string orderType: "VPN"
    // Room on both sides (the compact layout's page has no panel around the form).
    property real sideMargin: 0
    property string errorText: ""
    // The form takes the keyboard on its first choice when it opens.
    readonly property Item firstField: typeCombo
    readonly property var networks: (typeof mainWindow !== "undefined" && mainWindow.tokenNetworks) ? mainWindow.tokenNetworks : []
    readonly property string network: networkCombo.currentIndex >= 0 ? networkCombo.currentText : ""
    readonly property var networkTokens: {
        for (var i = 0; i < networks.length; ++i)
            if (networks[i].network === network)
                return (networks[i].tokens || []).map(function (t) { return t.name })
        return []
    }
    readonly property var continents: ["Africa", "Europe", "North America", "South America", "Southeast Asia", "Asia",
                                       "Oceania", "Antarctica"]

    Component.onCompleted: {
        if (typeof certificatesModule !== "undefined")
            certificatesModule.statusProcessing = true
        Qt.callLater(function () { ZyrFocus.enter(form) })
    }
    Component.onDestruction: if (typeof certificatesModule !== "undefined") certificatesModule.statusProcessing = false

    function fields() {
        return {
            network: network,
            price: priceField.value,
            priceToken: tokenCombo.currentIndex >= 0 ? tokenCombo.currentText : "",
            unit: unitCombo.currentText,
            units: unitsField.text.trim(),
            nodeAddress: nodeAddressField.text.trim(),
            certificate: certCombo.currentIndex >= 0 ? certCombo.currentText : "",
            region: regionField.text.trim(),
            continent: continentCombo.currentIndex >= 0 ? continentCombo.currentText : "",
            fee: feeField.value
        }
    }

    function submit() {
        // A price or fee the fields refuse is said again here and goes nowhere.
        var amountField = orderType === "VPN" ? priceField : feeField
        errorText = amountField.error
        if (errorText !== "")
            return false
        var f = fields()
        errorText = orderType === "VPN" ? Form.vpnError(f) : Form.stakeError(f)
        if (errorText !== "")
            return false
        if (orderType === "VPN")
            ordersModule.createVPNOrder(Form.vpnArgs(f))
        else
            ordersModule.createStakeOrder(f.network, f.fee, f.certificate)
        return true
    }

    Connections {
        target: ordersModule
        function onSigCreateVPNOrder(result) { form.created(result) }
        function onSigCreateStakeOrder(result) { form.created(result) }
    }

    Text {
        id: title
        objectName: "orderCreateTitle"
        text: qsTr("New Order")
        color: currTheme.text
        font.pixelSize: 16 * pt
        font.bold: true
        x: form.sideMargin
    }
    ToolButton {
        objectName: "orderCreateClose"
        anchors.right: parent.right
        anchors.rightMargin: form.sideMargin
        anchors.verticalCenter: title.verticalCenter
        icon.source: "qrc:/icons/light/x-lg.svg"
        onClicked: form.closeRequested()
    }

    Flickable {
        id: fieldsFlick
        anchors.top: title.bottom
        anchors.topMargin: 12 * pt
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: form.sideMargin
        anchors.rightMargin: form.sideMargin
        anchors.bottom: parent.bottom
        contentHeight: fieldsColumn.implicitHeight
        clip: true
        ZyrFocusInView { flickable: fieldsFlick; margin: 8 * pt }
        ColumnLayout {
            id: fieldsColumn
            width: parent.width
            spacing: 6 * pt

            Label { text: qsTr("Select Type"); color: currTheme.textSecondary }
            ComboBox {
                id: typeCombo
                objectName: "orderTypeCombo"
                Accessible.name: qsTr("Select Type")
                Accessible.description: displayText
                Layout.fillWidth: true
                model: ["VPN", "Stake"]
                onActivated: { form.orderType = currentText; form.errorText = "" }
            }
            Label { text: qsTr("Network"); color: currTheme.textSecondary }
            ComboBox {
                id: networkCombo
                objectName: "orderNetworkCombo"
                Accessible.name: qsTr("Network")
                Accessible.description: displayText
                Layout.fillWidth: true
                model: form.networks.map(function (n) { return n.network })
                currentIndex: -1
                displayText: currentIndex >= 0 ? currentText : qsTr("Networks")
                onActivated: tokenCombo.currentIndex = -1
            }

            Label { visible: form.orderType === "Stake"; text: qsTr("Fee value"); color: currTheme.textSecondary }
            ZyrAmountField {
                id: feeField
                objectName: "orderFeeField"
                visible: form.orderType === "Stake"
                Layout.fillWidth: true
                placeholderText: "0.0"
            }

            Label { visible: form.orderType === "VPN"; text: qsTr("Price"); color: currTheme.textSecondary }
            RowLayout {
                visible: form.orderType === "VPN"
                Layout.fillWidth: true
                ZyrAmountField {
                    id: priceField
                    objectName: "orderPriceField"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    placeholderText: "0.0"
                }
                ComboBox {
                    id: tokenCombo
                    objectName: "orderTokenCombo"
                    Accessible.name: qsTr("Token")
                    Accessible.description: displayText
                    model: form.networkTokens
                    currentIndex: -1
                    displayText: currentIndex >= 0 ? currentText : qsTr("Tokens")
                }
            }
            Label { visible: form.orderType === "VPN"; text: qsTr("Amount units"); color: currTheme.textSecondary }
            RowLayout {
                visible: form.orderType === "VPN"
                Layout.fillWidth: true
                TextField {
                    Accessible.name: placeholderText
                    id: unitsField
                    objectName: "orderUnitsField"
                    Layout.fillWidth: true
                    placeholderText: "0"
                    maximumLength: 40
                    validator: RegularExpressionValidator { regularExpression: /^[0-9]{0,40}$/ }
                }
                ComboBox {
                    id: unitCombo
                    objectName: "orderUnitCombo"
                    Accessible.name: qsTr("Unit")
                    Accessible.description: displayText
                    model: ["SEC"]
                }
            }
            Label { visible: form.orderType === "VPN"; text: qsTr("Node address"); color: currTheme.textSecondary }
            TextField {
                Accessible.name: placeholderText
                id: nodeAddressField
                objectName: "orderNodeAddressField"
                visible: form.orderType === "VPN"
                Layout.fillWidth: true
                placeholderText: "0000:0000:0000:0000"
                validator: RegularExpressionValidator {
                    regularExpression: /^[0-9A-Za-z]{0,4}(::?[0-9A-Za-z]{0,4}){0,3}:?$/
                }
            }
            Label { visible: form.orderType === "VPN"; text: qsTr("Region"); color: currTheme.textSecondary }
            TextField {
                Accessible.name: placeholderText
                id: regionField
                objectName: "orderRegionField"
                visible: form.orderType === "VPN"
                Layout.fillWidth: true
                placeholderText: qsTr("None")
                maximumLength: 100
                validator: RegularExpressionValidator { regularExpression: /^[A-Za-z]{0,100}$/ }
            }
            Label { visible: form.orderType === "VPN"; text: qsTr("Continent"); color: currTheme.textSecondary }
            ComboBox {
                id: continentCombo
                objectName: "orderContinentCombo"
                Accessible.name: qsTr("Continent")
                Accessible.description: displayText
                visible: form.orderType === "VPN"
                Layout.fillWidth: true
                model: form.continents
                currentIndex: -1
                displayText: currentIndex >= 0 ? currentText : qsTr("Continent")
            }
            Label { text: qsTr("Certificate"); color: currTheme.textSecondary }
            ComboBox {
                id: certCombo
                objectName: "orderCertificateCombo"
                Accessible.name: qsTr("Certificate")
                Accessible.description: displayText
                Layout.fillWidth: true
                model: typeof certificatesModel !== "undefined" ? certificatesModel : []
                textRole: "completeBaseName"
                currentIndex: -1
                displayText: currentIndex >= 0 ? currentText : qsTr("Certificates")
            }
            ZyrRefusalText {
                objectName: "orderCreateError"
                Layout.fillWidth: true
                text: form.errorText
                visible: text !== ""
                color: currTheme.red
                wrapMode: Text.Wrap
            }
            Button {
                objectName: "orderCreateButton"
                Layout.fillWidth: true
                text: qsTr("Create new Order")
                onClicked: form.submit()
            }
        }
    }
}
