// The outcome of an order operation: error, queued or done, with the hash.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"
import "../DexLogic.js" as Logic
import "qrc:/commonComponents/FailureWords.js" as FailureWords

Popup {
    id: popup
    objectName: "srvDexDonePopup"
    property var info: ({})
    property string scenario: ""
    property string txHash: ""
    property bool isQueue: false
    property string errorMessage: ""
    property string mainMessage: ""
    property string notice: ""
    signal goToTradeHistory()
    signal goToMyOrders()
    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: 360
    padding: 20
    background: Rectangle { color: "#2a2e3f"; radius: 12; border.color: "#3a3f55" }

    readonly property var actions: ({ orderCreated: qsTr("Order Created"), tradeExecuted: qsTr("Trade Executed"),
                                      cancelled: qsTr("Order Cancelled"), cancelledAll: qsTr("Orders Cancelled"),
                                      migrated: qsTr("Order Migrated") })
    readonly property var queued: ({ orderCreated: qsTr("Order Creation\nQueued!"), tradeExecuted: qsTr("Trade\nQueued!"),
                                     cancelled: qsTr("Cancellation\nQueued!"), cancelledAll: qsTr("Cancelled All\nQueued!"),
                                     migrated: qsTr("Migration\nQueued!") })
    readonly property string title: {
        if (scenario === "error")
            return qsTr("Error")
        if (mainMessage !== "")
            return mainMessage
        var action = actions[scenario] || qsTr("Success")
        if (isQueue)
            return queued[scenario] || action + "\n" + qsTr("Queued!")
        return action + "\n" + qsTr("Successfully!")
    }

    function show(d) {
        info = d || {}
        scenario = Logic.doneScenario(info)
        txHash = info.txHash || info.hash || info.idQueue || ""
        isQueue = !!info.isQueue
        // The node's words become what happened, whether anything was sent and what to do.
        errorMessage = scenario === "error" ? FailureWords.failureText(info.errorMessage || "") : ""
        mainMessage = info.mainMessage || ""
        notice = ""
        open()
    }
    function copyHash() {
        if (txHash !== "" && typeof app !== "undefined" && app && app.setClipboardText)
            app.setClipboardText(txHash)
    }

    Column {
        width: parent.width
        spacing: 12
        Image {
            objectName: "srvDexDoneIcon"
            // Icons of the embedded set: no installed font need have these symbols.
            source: popup.scenario === "error" ? "qrc:/icons/light/x-circle.svg"
                  : popup.isQueue ? "qrc:/icons/accent/hourglass-split.svg" : "qrc:/icons/accent/check-circle.svg"
            sourceSize: Qt.size(36, 36)
            width: 36; height: 36
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Text {
            objectName: "srvDexDoneTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: popup.title
            color: "#ffffff"
            font.pixelSize: 18 * pt
            font.bold: true
            wrapMode: Text.WordWrap
        }
        ZyrRefusalText {
            objectName: "srvDexDoneError"
            visible: popup.scenario === "error"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: popup.errorMessage
            textFormat: Text.PlainText
            color: "#ff5f5f"
            wrapMode: Text.WordWrap
        }
        Row {
            visible: popup.txHash !== "" && popup.scenario !== "error"
            spacing: 6
            anchors.horizontalCenter: parent.horizontalCenter
            Text { text: qsTr("Hash:"); color: "#9aa3c0" }
            Text { objectName: "srvDexDoneHash"; text: Logic.shortHash(popup.txHash, 6, 5, 16); color: "#ffffff"
                   anchors.verticalCenter: parent.verticalCenter }
            Button {
                objectName: "srvDexDoneCopyHash"
                height: 22; flat: true; font.pixelSize: 11 * pt
                text: qsTr("Copy")
                onClicked: { popup.copyHash(); popup.notice = qsTr("Hash copied") }
            }
        }
        Text {
            objectName: "srvDexDoneNotice"
            visible: popup.notice !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            text: popup.notice
            color: "#9aa3c0"
        }
        Row {
            spacing: 8
            anchors.horizontalCenter: parent.horizontalCenter
            Button {
                objectName: "srvDexDoneButton"
                text: qsTr("Done")
                onClicked: { popup.copyHash(); popup.close() }
            }
            Button {
                objectName: "srvDexDoneViewButton"
                visible: popup.scenario !== "error"
                text: popup.scenario === "tradeExecuted" ? qsTr("View trade history") : qsTr("View orders")
                onClicked: {
                    if (popup.scenario === "tradeExecuted")
                        popup.goToTradeHistory()
                    else
                        popup.goToMyOrders()
                    popup.close()
                }
            }
        }
    }
}
