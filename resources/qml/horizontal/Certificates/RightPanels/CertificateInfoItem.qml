// The information panel of one certificate, rebuilt whenever its details arrive.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Rectangle {
    id: info
    objectName: "certInfoPanel"
    property var page
    property string filePath: ""
    color: currTheme.panel
    radius: 12 * pt

    readonly property var signatureNames: ({ "sig_dil": "Crystal-Dilithium", "sig_bliss": "Bliss", "sig_picnic": "Picnic",
                                              "sig_falcon": "Falcon", "sig_sphincs": "Sphincs+" })
    readonly property var metaNames: ({ "a0_creation_date": qsTr("Date of creation"), "a2_domain": qsTr("Domain"),
                                         "a1_expiration_date": qsTr("Expiration date"), "a3_organization": qsTr("Organization"),
                                         "a4_fullname": qsTr("Full name"), "a5_email": qsTr("Email") })
    ListModel { id: rows }

    function dateText(value) {
        var m = /^(\d{2})\.(\d{2})\.(\d{4})$/.exec(String(value))
        if (!m)
            return value
        var d = new Date(parseInt(m[3], 10), parseInt(m[2], 10) - 1, parseInt(m[1], 10))
        return d.toLocaleDateString(Qt.locale("en_US"), "MMMM d, yyyy")
    }

    function rebuild() {
        rows.clear()
        var r = certificatesModel.getObjectByFilePath(filePath)
        var sig = r.signature ? (signatureNames[r.signature] || r.signature) : ""
        rows.append({ title: qsTr("Signature type"), value: sig, copy: false, shown: true })
        rows.append({ title: qsTr("Title"), value: r.completeBaseName || "", copy: true, shown: true })
        rows.append({ title: qsTr("Privacy"), value: r.privacy || "", copy: false, shown: true })
        rows.append({ title: qsTr("Ownership"), value: r.ownership || "", copy: false, shown: true })
        rows.append({ title: qsTr("Public key"), value: r.publicKey || "", copy: true, shown: true })
        var meta = r.metadata || []
        for (var i = 0; i < meta.length; ++i) {
            var key = meta[i].key || ""
            var title = metaNames[key] || (key !== "" ? key : qsTr("Metadata"))
            var value = String(meta[i].value === undefined ? "" : meta[i].value)
            if (key === "a1_expiration_date" || key === "a0_creation_date")
                value = dateText(value)
            rows.append({ title: title, value: value, copy: false, shown: true })
        }
        rows.append({ title: "filePath", value: r.filePath || "", copy: false, shown: false })
    }

    Component.onCompleted: rebuild()
    Connections {
        target: certificatesModule
        function onDumUpdated(path) { if (path === info.filePath) info.rebuild() }
    }

    TextEdit { id: clip; visible: false }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16 * pt
        spacing: 10 * pt
        RowLayout {
            Layout.fillWidth: true
            Text { Layout.fillWidth: true; text: qsTr("Info about certificate"); color: currTheme.text; font.pixelSize: 16 * pt; font.bold: true; wrapMode: Text.Wrap }
            ToolButton { objectName: "certInfoClose"; icon.source: "qrc:/icons/light/x-lg.svg"; onClicked: page.backToActions() }
        }
        // The rows scroll when they are more than the panel shows.
        ScrollView {
            id: scroller
            objectName: "certInfoScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: availableWidth
            // A column, not a layout: the rows are made anew for each certificate shown, and a
            // layout whose width follows the scroller's, resized after the last certificate's
            // rows went and before its next polish, still placed them (Qt 6.4): the window
            // crashed. A column places its rows afresh each time.
            Column {
                id: infoRows
                objectName: "certInfoRows"
                width: scroller.availableWidth
                spacing: 10 * pt
                Repeater {
                    model: rows
                    ColumnLayout {
                        objectName: "certInfoRow_" + model.title
                        property string value: model.value
                        visible: model.shown
                        width: infoRows.width
                        spacing: 2 * pt
                        Text {
                            Layout.fillWidth: true
                            text: model.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: currTheme.textSecondary
                            font.pixelSize: 12 * pt
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            Text {
                                Layout.fillWidth: true
                                text: model.value !== "" ? model.value : "—"
                                textFormat: Text.PlainText
                                color: currTheme.text
                                font.pixelSize: 13 * pt
                                wrapMode: Text.WrapAnywhere
                            }
                            // Copy only beside a value there is to copy.
                            ToolButton {
                                visible: model.copy && model.value !== ""
                                objectName: "certInfoCopy"
                                text: qsTr("Copy")
                                onClicked: {
                                    clip.text = model.value
                                    clip.selectAll()
                                    clip.copy()
                                    infoBar.show(qsTr("Copied"), "check_icon.png")
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
