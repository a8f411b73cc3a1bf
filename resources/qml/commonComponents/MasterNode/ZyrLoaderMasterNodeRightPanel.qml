// The progress of a registration or removal: the current stage (or the error that stopped
// it), one row per stage of the full list with its result, "Cancel" (or "Ignore" during a
// removal) and, after an error, "Retry".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "MasterNodeTexts.js" as Texts

Rectangle {
    id: panel
    objectName: "masterNodeProgressPanel"
    color: currTheme.panel
    radius: 8 * pt
    signal canceled()

    property string state_: "PROCESSING"
    property string errorText: ""
    // Per row of the full stage list: 0 open, 1 done, 2 failed.
    property var results: []
    property var stages: []

    function build() {
        stages = nodeMasterModule.getFullStepsLoader()
        var r = []
        for (var i = 0; i < stages.length; ++i)
            r.push(0)
        var current = nodeMasterModule.currentStage
        state_ = "PROCESSING"
        errorText = ""
        if (current > 0) {
            for (var d = 0; d < current - 1 && d < r.length; ++d)
                r[d] = 1
            if (nodeMasterModule.errorStage > -1) {
                if (nodeMasterModule.errorStage < r.length)
                    r[nodeMasterModule.errorStage] = 2
                errorText = Texts.errorText(nodeMasterModule.errorMessage)
                state_ = "ERROR"
            }
        }
        results = r
    }
    function mark(row, value) {
        if (row < 0 || row >= results.length)
            return
        var r = results.slice()
        r[row] = value
        results = r
    }

    Component.onCompleted: build()

    Connections {
        target: nodeMasterModule
        function onErrorCreation(code) {
            if (code > -1) {
                panel.mark(nodeMasterModule.currentStage, 2)
                panel.errorText = Texts.errorText(code)
                panel.state_ = "ERROR"
            } else {
                panel.mark(nodeMasterModule.currentStage, 0)
                panel.state_ = "PROCESSING"
            }
        }
        function onFullStageListUpdate() { panel.build() }
        function onRegistrationCenceled() { panel.canceled() }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16 * pt
        spacing: 10 * pt

        RowLayout {
            spacing: 8 * pt
            BusyIndicator {
                objectName: "masterNodeProgressLoader"
                visible: panel.state_ === "PROCESSING"
                running: visible
                Layout.preferredWidth: 28 * pt
                Layout.preferredHeight: 28 * pt
            }
            Image {
                visible: panel.state_ === "ERROR"
                source: "qrc:/icons/light/x-lg.svg"
                sourceSize: Qt.size(20 * pt, 20 * pt)
            }
            Text {
                objectName: "masterNodeProgressText"
                text: panel.state_ === "ERROR" ? panel.errorText
                                               : Texts.stageText(nodeMasterModule.creationStage, nodeMasterModule.isUploadCertificate())
                color: panel.state_ === "ERROR" ? currTheme.red : currTheme.text
                font.pixelSize: 14 * pt
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
        }

        ListView {
            objectName: "masterNodeSteps"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: panel.stages
            delegate: RowLayout {
                objectName: "masterNodeStep_" + index
                property int result: panel.results[index] !== undefined ? panel.results[index] : 0
                property string label: Texts.stageText(modelData, nodeMasterModule.isUploadCertificate())
                width: ListView.view.width
                // A stage's name that the panel's width cannot hold in one line
                // ("Создание ордера на комиссию валидатора") takes a second one.
                height: Math.max(28 * pt, stepLabel.implicitHeight + 8 * pt)
                Text {
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 4 * pt
                    text: result === 2 ? "✗" : (index < nodeMasterModule.currentStage || result === 1) ? "✓" : "•"
                    color: result === 2 ? currTheme.red : currTheme.highlight
                    font.pixelSize: 14 * pt
                }
                Text {
                    id: stepLabel
                    objectName: "masterNodeStepLabel_" + index
                    text: parent.label
                    wrapMode: Text.WordWrap
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 4 * pt
                    color: index === nodeMasterModule.currentStage ? currTheme.highlight : currTheme.text
                    font.bold: index === nodeMasterModule.currentStage
                    font.pixelSize: 13 * pt
                    Layout.fillWidth: true
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Button {
                objectName: "masterNodeCancelButton"
                text: nodeMasterModule.isStartRegistration ? qsTr("Cancel") : qsTr("Ignore")
                enabled: nodeMasterModule.creationStage !== Texts.SENDING_STAKE || panel.state_ === "ERROR"
                Layout.fillWidth: true
                onClicked: nodeMasterModule.cencelRegistration()
            }
            Button {
                objectName: "masterNodeRetryButton"
                visible: panel.state_ === "ERROR"
                text: qsTr("Retry")
                Layout.fillWidth: true
                onClicked: nodeMasterModule.continueRegistrationNode()
            }
        }
    }
}
