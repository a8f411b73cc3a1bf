// The certificates page: the search header, the certificate list and the right-panel stack
// (actions, create and recover form, seed-phrase step, result, information). Everything goes
// through "certificatesModule", its filter "certificatesModel" and "certSeedManager"; the
// list follows the certificate directories while the page exists.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/widgets"
import "qrc:/commonComponents"
import "qrc:/commonComponents/ZyrFocus.js" as ZyrFocus
import "RightPanels"

Item {
    id: tab
    objectName: "certificatesTab"

    property string rightPanel: "emptyRightPanel"
    property string infoFilePath: ""
    property var currentCert: ({})
    property string currentFilterName: qsTr("All")
    property int selectedRow: -1
    property string importUrl: ""
    readonly property bool localWithNode: app.nodeMode === 0 && modulesController.isNodeInstalled

    ListModel { id: filterChoices }
    property alias filterChoicesModel: filterChoices
    function openImportDialog() { importDialog.open() }

    function filterRows() {
        var rows = [
            { name: qsTr("All"), filter: "all", local: true, other: false },
            { name: qsTr("Wallet certificates"), filter: "w_cert", local: true, other: true },
            { name: qsTr("Node certificates"), filter: "n_cert", local: true, other: false },
            { name: qsTr("Public Wallet certificates"), filter: "pub_w_cert", local: true, other: true },
            { name: qsTr("Private Wallet certificates"), filter: "priv_w_cert", local: true, other: true },
            { name: qsTr("Public node certificates"), filter: "pub_n_cert", local: true, other: false },
            { name: qsTr("Private node certificates"), filter: "priv_n_cert", local: true, other: false }
        ]
        return rows.filter(function (r) { return app.nodeMode === 0 ? r.local : r.other })
    }

    function fillFilters() {
        filterChoices.clear()
        var rows = filterRows()
        for (var i = 0; i < rows.length; ++i)
            filterChoices.append({ name: rows[i].name, filter: rows[i].filter })
        filterIndex = -1
        chooseFilter(0)
    }

    function chooseFilter(index) {
        if (index < 0 || index >= filterChoices.count)
            return
        currentFilterName = filterChoices.get(index).name
        certificatesModel.setFilterType(filterChoices.get(index).filter)
        filterIndex = index
    }
    property int filterIndex: 0

    function clearSelection() {
        selectedRow = -1
        currentCert = ({})
    }

    function selectRow(row) {
        var record = certificatesModel.get(row)
        if (rightPanel === "Info" && record.filePath !== infoFilePath)
            backToActions()
        selectedRow = row
        currentCert = record
    }

    function openDetails(row) {
        selectRow(row)
        var record = currentCert
        if (!record.filePath)
            return
        if (record.signature === "")
            certificatesModule.dumpCertificate({ directory: record.directory, pathCert: record.filePath,
                                                 certName: record.completeBaseName })
        openInfo(record.filePath)
    }

    function backToActions() {
        rightStack.pop(null)
        rightPanel = "emptyRightPanel"
        infoFilePath = ""
        certSeedManager.clearData()
    }

    function pushPanel(component, name, props) {
        rightStack.pop(null)
        var panel = rightStack.push(component, props || {})
        rightPanel = name
        // A form takes the keyboard on its first field (a panel that names none keeps it where it is).
        Qt.callLater(function () { if (rightStack.currentItem === panel) ZyrFocus.enterNamed(panel) })
    }

    function popPanel() {
        rightStack.pop()
        if (rightStack.depth <= 1)
            rightPanel = "emptyRightPanel"
        else if (rightStack.currentItem && rightStack.currentItem.objectName === "certCreateForm")
            rightPanel = rightStack.currentItem.recoverMode ? "recoveryCertificate" : "createCertificate"
    }

    function openInfo(filePath) {
        if (rightPanel === "Info" && infoFilePath === filePath)
            return
        infoFilePath = filePath
        pushPanel(infoComponent, "Info", { filePath: filePath })
    }

    function showError(text) { messagePopup.title = qsTr("Error"); messagePopup.text = text; messagePopup.open() }
    function notify(text, ok) { infoBar.show(text, ok ? "check_icon.png" : "no_icon.png") }

    // The reply of a module signal (a map) as an object; null when it is none.
    function parse(reply) { return (reply && typeof reply === "object") ? reply : null }

    function startImport(url) {
        importUrl = url
        if (localWithNode) {
            importPopup.open()
        } else {
            certificatesModule.copyCertificate(url, "Wallet")
            importUrl = ""
        }
    }

    Component.onCompleted: {
        certificatesModule.statusProcessing = true
        certificatesModel.setNameFilter("")
        fillFilters()
    }
    Component.onDestruction: {
        certificatesModule.statusProcessing = false
        certSeedManager.clearData()
    }

    Connections {
        target: app
        function onNodeModeChanged() { tab.fillFilters() }
    }

    Connections {
        target: certificatesModel
        function onSizeChanged() { tab.clearSelection() }
    }

    Connections {
        target: certificatesModule
        function onErrorMessageSignal(message) { tab.showError(message) }
        function onCreateCertificateResult(text) {
            var r = tab.parse(text)
            if (!r) return
            if (r.error !== undefined) { tab.showError(r.error.errorMessage || String(r.error)); return }
            if (!r.result) return
            if (r.result.status !== "OK") { tab.showError(r.result.errorMessage); return }
            if (typeof r.result.data !== "object" || r.result.data === null) return
            certSeedManager.clearData()
            tab.pushPanel(doneComponent, "createFinished", { header: qsTr("Certificate created\nsuccessfully"), success: true })
        }
        function onCopyCertificateResult(text) {
            var r = tab.parse(text)
            if (!r) return
            if (r.error !== undefined) { tab.showError(String(r.error)); return }
            if (!r.result) return
            if (r.result.status === "OK") tab.notify(qsTr("Imported"), true)
            else tab.notify(r.result.errorMessage, false)
        }
        function onExportCertificateResult(text) {
            var r = tab.parse(text)
            if (!r) return
            if (r.error !== undefined) { tab.showError(String(r.error)); return }
            if (!r.result) return
            if (r.result.status === "OK") {
                // Where the file went, when the export says it: the folder chosen is then readable too.
                if (typeof r.result.data === "object" && r.result.data !== null)
                    tab.notify(r.result.data.filePath ? qsTr("Exported to %1").arg(r.result.data.filePath) : qsTr("Exported"), true)
            } else {
                tab.notify(qsTr("Error export certificate"), false)
            }
        }
        function onRemoveCertificateResult(text) {
            var r = tab.parse(text)
            if (!r) return
            if (r.error !== undefined) { tab.showError(String(r.error)); return }
            if (!r.result) return
            if (r.result.status === "OK") tab.notify(qsTr("Certificate deleted"), true)
            else tab.notify(qsTr("Error delete certificate"), false)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.rightMargin: 16 * pt
        anchors.bottomMargin: 16 * pt
        spacing: 12 * pt

        TextField {
            id: searchField
            objectName: "certSearchField"
            Layout.preferredWidth: 320 * pt
            placeholderText: qsTr("Search")
            Accessible.name: qsTr("Search certificates")
            validator: RegularExpressionValidator { regularExpression: /[0-9A-Za-z\s@\-_:.,()?*]*/ }
            onTextChanged: searchTimer.restart()
            onEditingFinished: certificatesModel.setNameFilter(text)
            Timer { id: searchTimer; interval: 100; onTriggered: certificatesModel.setNameFilter(searchField.text) }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 16 * pt

            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: currTheme.panel
                radius: 12 * pt
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 16 * pt
                    spacing: 8 * pt
                    RowLayout {
                        Layout.fillWidth: true
                        Text { text: qsTr("Certificates"); color: currTheme.text; font.pixelSize: 16 * pt; font.bold: true }
                        Text { objectName: "certFilterName"; text: tab.currentFilterName; color: currTheme.textSecondary; font.pixelSize: 13 * pt }
                        Item { Layout.fillWidth: true }
                        Text {
                            text: qsTr("Info")
                            visible: tab.selectedRow >= 0 || certList.hovered >= 0
                            color: currTheme.textSecondary
                            font.pixelSize: 13 * pt
                        }
                    }
                    // No certificate (under the chosen filter): say so and where new ones come from.
                    Text {
                        objectName: "certificatesEmpty"
                        visible: certList.count === 0
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                        text: qsTr("No certificates here yet. Create one or import a .vcert file with the buttons on the right.")
                        color: currTheme.textSecondary
                        font.pixelSize: 13 * pt
                    }
                    ListView {
                        id: certList
                        objectName: "certificatesList"
                        property int hovered: -1
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        model: certificatesModel
                        spacing: 2 * pt
                        delegate: Rectangle {
                            id: row
                            objectName: "certRow_" + model.completeBaseName
                            width: certList.width
                            height: 40 * pt
                            radius: 6 * pt
                            property bool selected: tab.selectedRow === index
                            color: selected ? currTheme.border : rowMouse.containsMouse ? currTheme.menu : "transparent"
                            Image {
                                id: ownerIcon
                                objectName: "certOwnerIcon"
                                x: 10 * pt
                                anchors.verticalCenter: parent.verticalCenter
                                source: "qrc:/icons/light/" + (model.ownership === "node" ? "hdd-stack" : "wallet2") + ".svg"
                                sourceSize: Qt.size(18 * pt, 18 * pt)
                            }
                            Text {
                                id: nameText
                                anchors.left: ownerIcon.right
                                anchors.leftMargin: 10 * pt
                                anchors.right: privacyText.left
                                anchors.rightMargin: 10 * pt
                                anchors.verticalCenter: parent.verticalCenter
                                text: model.completeBaseName
                                elide: Text.ElideMiddle
                                color: currTheme.text
                                font.pixelSize: 14 * pt
                                ToolTip.visible: truncated && rowMouse.containsMouse
                                ToolTip.text: model.completeBaseName
                            }
                            Text {
                                id: privacyText
                                anchors.right: infoIcon.left
                                anchors.rightMargin: 12 * pt
                                anchors.verticalCenter: parent.verticalCenter
                                text: model.privacy === "public" ? qsTr("public") : qsTr("private")
                                color: currTheme.textSecondary
                                font.pixelSize: 12 * pt
                            }
                            MouseArea {
                                id: rowMouse
                                anchors.fill: parent
                                hoverEnabled: true
                                onContainsMouseChanged: certList.hovered = containsMouse ? index : -1
                                onClicked: tab.selectRow(index)
                                onDoubleClicked: tab.openDetails(index)
                            }
                            Image {
                                id: infoIcon
                                objectName: "certInfoIcon_" + model.completeBaseName
                                anchors.right: parent.right
                                anchors.rightMargin: 10 * pt
                                anchors.verticalCenter: parent.verticalCenter
                                visible: row.selected || rowMouse.containsMouse
                                source: "qrc:/icons/accent/info-circle.svg"
                                sourceSize: Qt.size(18 * pt, 18 * pt)
                                MouseArea { anchors.fill: parent; onClicked: tab.openDetails(index) }
                            }
                        }
                    }
                }
            }

            StackView {
                id: rightStack
                objectName: "certRightStack"
                Layout.preferredWidth: 360 * pt
                Layout.fillHeight: true
                clip: true
                initialItem: actionsComponent
                // Panels swap at once: a panel is never half-way in when the next action comes.
                pushEnter: Transition {}
                pushExit: Transition {}
                popEnter: Transition {}
                popExit: Transition {}
                replaceEnter: Transition {}
                replaceExit: Transition {}
            }
        }
    }

    Component {
        id: actionsComponent
        ZyrCertificateActions { page: tab }
    }
    Component {
        id: createComponent
        CreateCertificateItem { page: tab }
    }
    Component {
        id: seedComponent
        ZyrCreateCertificateWithSeedForm { page: tab }
    }
    Component {
        id: infoComponent
        CertificateInfoItem { page: tab }
    }
    Component {
        id: doneComponent
        CreateFinishedItem { page: tab }
    }

    function openCreate(recover) {
        pushPanel(createComponent, recover ? "recoveryCertificate" : "createCertificate", { recoverMode: recover })
    }
    function openSeedStep(request) {
        rightStack.push(seedComponent, { request: request })
        rightPanel = "createCertificateWithSeed"
    }
    function showCheckFailure(fieldName) {
        rightStack.push(doneComponent, { header: qsTr("Certificate not created."), success: false,
                                         message: qsTr("%1 not correct. Please fill field correctly.").arg(fieldName),
                                         buttonText: qsTr("Back"), backOnly: true })
    }
    function askDelete() {
        if (!currentCert.filePath)
            return
        deletePopup.filePath = currentCert.filePath
        deletePopup.text = qsTr("Delete certificate %1?").arg(currentCert.completeBaseName)
        deletePopup.open()
    }

    // The wallet's own pickers, which start where every picker starts.
    ZyrOpenFilePicker {
        id: importDialog
        objectName: "certImportDialog"
        title: qsTr("Import certificate...")
        nameFilters: [qsTr("Certificate (*.vcert)")]
        onAccepted: tab.startImport(String(selectedFile))
    }

    // The folder chosen is the highlighted row, else the folder shown, and the picker names it
    // above its buttons.
    ZyrOpenFilePicker {
        id: exportDialog
        objectName: "certExportDialog"
        title: qsTr("Select destination folder")
        selectFolder: true
        property string filePath: ""
        onAccepted: certificatesModule.exportCertificateToDirectory(filePath, String(selectedFolder))
    }
    function exportToFolder() {
        if (!currentCert.filePath)
            return
        exportDialog.filePath = currentCert.filePath
        exportDialog.open()
    }

    ZyrMessagePopup {
        id: messagePopup
        objectName: "certMessagePopup"
        z: 40
    }

    ZyrMessagePopup {
        id: importPopup
        objectName: "certImportPopup"
        z: 40
        title: qsTr("Import Certificate")
        text: qsTr("Choose where to import the certificate:") + "<br>" + qsTr("File: ")
              + decodeURIComponent(String(tab.importUrl).split("/").pop())
        closePolicy: Popup.NoAutoClose
        buttons: [qsTr("Import to Node"), qsTr("Import to Wallet"), qsTr("Cancel")]
        onButtonClicked: function (index, label) {
            if (index === 0)
                certificatesModule.copyCertificate(tab.importUrl, "Node")
            else if (index === 1)
                certificatesModule.copyCertificate(tab.importUrl, "Wallet")
            tab.importUrl = ""
        }
    }

    // Deleting may remove the only copy of a private key: the user confirms, by name.
    ZyrMessagePopup {
        id: deletePopup
        objectName: "certDeletePopup"
        z: 40
        property string filePath: ""
        title: qsTr("Delete certificate")
        iconName: "exclamation-triangle"
        buttons: [qsTr("Cancel"), qsTr("Delete")]
        onButtonClicked: function (index, label) {
            if (index === 1 && filePath !== "")
                certificatesModule.removeCertificate(filePath)
            filePath = ""
        }
    }

    // Both statements must be ticked before the seed-phrase flow goes on.
    Popup {
        id: awarePopup
        objectName: "certAwarePopup"
        property string statement1
        property string statement2
        property var onConfirmed: null
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        focus: true
        z: 40
        width: 440 * pt
        padding: 16 * pt
        closePolicy: Popup.CloseOnEscape
        background: Rectangle { color: currTheme.panel; radius: 12 * pt; border.color: currTheme.border }
        onOpened: { aware1.checked = false; aware2.checked = false }
        contentItem: ColumnLayout {
            spacing: 10 * pt
            Text { text: qsTr("Confirm Creation"); color: currTheme.text; font.pixelSize: 18 * pt; font.bold: true }
            CheckBox { id: aware1; objectName: "certAware1"; Layout.fillWidth: true; text: awarePopup.statement1 }
            CheckBox { id: aware2; objectName: "certAware2"; Layout.fillWidth: true; text: awarePopup.statement2 }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Button { objectName: "certAwareCancel"; text: qsTr("Cancel"); onClicked: awarePopup.close() }
                Button {
                    objectName: "certAwareContinue"
                    text: qsTr("Continue")
                    enabled: aware1.checked && aware2.checked
                    onClicked: {
                        var done = awarePopup.onConfirmed
                        awarePopup.close()
                        if (done) done()
                    }
                }
            }
        }
    }
    function showAware(s1, s2, onConfirmed) {
        awarePopup.statement1 = s1
        awarePopup.statement2 = s2
        awarePopup.onConfirmed = onConfirmed
        awarePopup.open()
    }
}
