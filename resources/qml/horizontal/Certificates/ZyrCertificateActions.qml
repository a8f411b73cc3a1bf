// The actions panel: the filter choice and the certificate actions.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"

Rectangle {
    id: panel
    objectName: "certActionsPanel"
    property var page
    color: currTheme.panel
    radius: 12 * pt
    readonly property bool hasSelection: page && page.currentCert.filePath !== undefined && page.currentCert.filePath !== ""

    // A long label ("Экспортировать закрытый сертификат в открытый") wraps onto a second line
    // in the narrow panel rather than being cut short.
    component ActionButton: ZyrWrappingButton {
        Layout.fillWidth: true
        opacity: enabled ? 1 : 0.45  // the style draws a disabled button like an enabled one
        ToolTip.visible: hovered
        ToolTip.text: text
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16 * pt
        spacing: 8 * pt
        Text { text: qsTr("Certificate settings"); color: currTheme.text; font.pixelSize: 16 * pt; font.bold: true }
        Text { text: qsTr("Filter"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
        ComboBox {
            id: filterCombo
            objectName: "certFilterCombo"
            Accessible.name: qsTr("Certificates filter")
            Accessible.description: displayText
            Layout.fillWidth: true
            model: filterChoicesModel
            textRole: "name"
            Component.onCompleted: currentIndex = page ? page.filterIndex : 0
            onActivated: function (index) { page.chooseFilter(index) }
        }
        Text { text: qsTr("Actions"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
        ActionButton { objectName: "certCreateButton"; text: qsTr("Create certificate"); onClicked: page.openCreate(false) }
        ActionButton {
            objectName: "certRecoverButton"
            text: qsTr("Recovery certificate")
            ToolTip.text: qsTr("Recovery certificate from seed phrase")
            onClicked: page.openCreate(true)
        }
        ActionButton { objectName: "certImportButton"; text: qsTr("Import certificate"); onClicked: importDialogOpen() }
        ActionButton {
            objectName: "certExportPublicButton"
            text: qsTr("Export private certificate to public")
            enabled: panel.hasSelection && page.currentCert.privacy === "private"
            onClicked: certificatesModule.exportCertificate(page.currentCert.filePath)
        }
        ActionButton {
            objectName: "certDeleteButton"
            text: qsTr("Delete certificate")
            enabled: panel.hasSelection
            onClicked: page.askDelete()
        }
        ActionButton {
            objectName: "certExportButton"
            text: qsTr("Export certificate")
            enabled: panel.hasSelection
            onClicked: page.exportToFolder()
        }
        Item { Layout.fillHeight: true }
    }

    property var filterChoicesModel: page ? page.filterChoicesModel : null
    Connections {
        target: page
        function onFilterIndexChanged() { filterCombo.currentIndex = page.filterIndex }
    }
    function importDialogOpen() { page.openImportDialog() }
}
