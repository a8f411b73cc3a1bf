// The full-window QR scanner: a camera view when one is available and permitted, else the
// no-permission view; either way a QR image file can be picked instead. Only the first
// acceptable text of an opening counts.
import QtQuick
import QtQuick.Controls

Popup {
    id: popup
    objectName: "qrScannerPopup"
    property string scanMode: "walletconnect"
    property bool cameraActive: false
    property string detectedUri: ""
    property bool hasPermission: false
    property bool permissionRequested: false
    property real scaleFactor: 1
    signal qrCodeScanned(string uri)
    signal cancelled()

    readonly property bool moduleReady: typeof qrScannerModule !== "undefined" && qrScannerModule !== null

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: "black" }

    function isAcceptable(text) {
        if (!text)
            return false
        if (scanMode === "address")
            return moduleReady ? qrScannerModule.isValidWalletAddress(text) : text.length === 104
        return text.indexOf("wc:") === 0 || text.indexOf("http://") === 0 || text.indexOf("https://") === 0
    }

    function handleDetection(text) {
        if (detectedUri !== "" || !isAcceptable(text))
            return false
        detectedUri = text
        stopScanning()
        errorText.visible = false
        successOverlay.visible = true
        console.log("[QrScanner] QR code detected")
        qrCodeScanned(text)
        closeTimer.start()
        return true
    }

    function startScanning() {
        if (hasPermission)
            cameraActive = true
    }
    function stopScanning() {
        cameraActive = false
    }

    function checkPermission() {
        if (!moduleReady || !qrScannerModule.cameraAvailable) {
            hasPermission = false
            permissionRequested = true
        } else if (qrScannerModule.hasPermission) {
            hasPermission = true
            permissionRequested = true
            startScanning()
        } else {
            permissionRequested = true
            qrScannerModule.requestPermission()
        }
    }

    // A picked image file (the URL text a file dialog returns), read and decoded off the
    // window's thread: fileDecoded answers, with the refusal in words when it is no image file.
    property string pendingFile: ""
    function decodeFile(fileUrl) {
        if (!moduleReady) {
            showError(qsTr("Could not find valid QR code in image"))
            return
        }
        pendingFile = String(fileUrl)
        qrScannerModule.decodeFileAsync(pendingFile)
    }
    function fileDecoded(fileUrl, text, refusal) {
        if (fileUrl !== pendingFile)
            return  // an earlier pick, or another screen's
        pendingFile = ""
        if (refusal !== "") {
            showError(refusal)
            return
        }
        if (detectedUri !== "" && detectedUri === text)
            return  // the module's signal already counted it
        if (!handleDetection(text))
            showError(qsTr("Could not find valid QR code in image"))
    }

    function showError(message) {
        errorText.text = message
        errorText.visible = true
        errorTimer.restart()
    }

    function cancel() {
        stopScanning()
        cancelled()
        close()
    }

    onAboutToShow: {
        successOverlay.visible = false
        errorText.visible = false
        detectedUri = ""
        pendingFile = ""
        cameraActive = false
        hasPermission = false
        permissionRequested = false
    }
    onOpened: checkPermission()
    onClosed: stopScanning()

    Connections {
        target: popup.moduleReady ? qrScannerModule : null
        function onBarcodeDetected(text) {
            if (popup.visible)
                popup.handleDetection(text)
        }
        function onFileDecoded(fileUrl, text, refusal) {
            if (popup.visible)
                popup.fileDecoded(fileUrl, text, refusal)
        }
        function onPermissionResult(granted) {
            popup.hasPermission = granted
            if (granted && popup.visible)
                popup.startScanning()
        }
    }

    Timer { id: closeTimer; interval: 1000; onTriggered: popup.close() }
    Timer { id: errorTimer; interval: 3000; onTriggered: errorText.visible = false }

    ZyrQrImageDialog {
        id: imageDialog
        onAccepted: popup.decodeFile(selectedFile.toString())
    }

    contentItem: Item {
        focus: true
        Keys.onBackPressed: popup.cancel()
        Keys.onEscapePressed: popup.cancel()

        Loader {
            anchors.fill: parent
            active: popup.hasPermission
            source: "ZyrQrCameraView.qml"
            onLoaded: {
                item.running = Qt.binding(function () { return popup.cameraActive })
                item.textFound.connect(popup.handleDetection)
                item.cameraError.connect(function (message) {
                    popup.showError(message)
                    popup.hasPermission = false
                })
            }
        }

        // Scanning frame with the darkened view around it.
        Item {
            id: frameArea
            visible: popup.hasPermission
            anchors.fill: parent
            readonly property real side: Math.min(width, height) * 0.7
            Rectangle {
                id: scanFrame
                objectName: "qrScanFrame"
                width: frameArea.side
                height: frameArea.side
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -40 * popup.scaleFactor
                color: "transparent"
                radius: 12
                border.width: 2 * popup.scaleFactor
                border.color: "#3b82f6"
                Rectangle {
                    id: sweep
                    width: parent.width - 8
                    x: 4
                    height: 2
                    color: "#3b82f6"
                    SequentialAnimation on y {
                        running: popup.cameraActive
                        loops: Animation.Infinite
                        NumberAnimation { from: 4; to: scanFrame.height - 6; duration: 2000 }
                        NumberAnimation { from: scanFrame.height - 6; to: 4; duration: 2000 }
                    }
                }
                Repeater {
                    model: 4
                    Item {
                        width: 30
                        height: 30
                        x: index % 2 === 0 ? -2 : scanFrame.width - 28
                        y: index < 2 ? -2 : scanFrame.height - 28
                        Rectangle { width: 30; height: 4; color: "#3b82f6"; y: index < 2 ? 0 : 26 }
                        Rectangle { width: 4; height: 30; color: "#3b82f6"; x: index % 2 === 0 ? 0 : 26 }
                    }
                }
            }
            Rectangle { color: "#80000000"; x: 0; y: 0; width: parent.width; height: scanFrame.y }
            Rectangle { color: "#80000000"; x: 0; y: scanFrame.y + scanFrame.height; width: parent.width; height: parent.height - y }
            Rectangle { color: "#80000000"; x: 0; y: scanFrame.y; width: scanFrame.x; height: scanFrame.height }
            Rectangle { color: "#80000000"; x: scanFrame.x + scanFrame.width; y: scanFrame.y; width: parent.width - x; height: scanFrame.height }
            Label {
                objectName: "qrScanHint"
                anchors.top: scanFrame.bottom
                anchors.topMargin: 16 * popup.scaleFactor
                anchors.horizontalCenter: parent.horizontalCenter
                color: "white"
                text: popup.scanMode === "address" ? qsTr("Point camera at wallet address QR code")
                                                   : qsTr("Point camera at WalletConnect QR code")
            }
        }

        // Without a camera or permission.
        Column {
            objectName: "qrNoPermissionView"
            visible: !popup.hasPermission && popup.permissionRequested
            anchors.centerIn: parent
            width: parent.width * 0.8
            spacing: 12 * popup.scaleFactor
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                color: "white"
                font.bold: true
                text: qsTr("Camera Permission Required")
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: "#cccccc"
                text: qsTr("Please allow camera access in your device settings to scan QR codes.")
            }
            Button {
                objectName: "qrOpenSettingsButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Open Settings")
                onClicked: {
                    if (Qt.platform.os === "android" && popup.moduleReady)
                        qrScannerModule.requestPermission()
                    else if (Qt.platform.os === "ios")
                        Qt.openUrlExternally("app-settings:")
                    else
                        console.log("[QrScanner] Camera settings are not available on this platform")
                }
            }
            Button {
                objectName: "qrGalleryInsteadButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Choose from Gallery Instead")
                onClicked: imageDialog.open()
            }
        }

        ZyrRefusalText {
            id: errorText
            objectName: "qrScanError"
            textFormat: Text.PlainText
            visible: false
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: bottomBar.top
            anchors.bottomMargin: 16 * popup.scaleFactor
            width: parent.width * 0.9
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: "#ef4444"
        }

        Rectangle {
            id: topBar
            anchors.top: parent.top
            width: parent.width
            height: 56 * popup.scaleFactor
            color: "#CC000000"
            ToolButton {
                objectName: "qrCloseButton"
                palette.buttonText: "white"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: "✕"
                Accessible.name: qsTr("Cancel")
                onClicked: popup.cancel()
            }
            Label {
                anchors.centerIn: parent
                color: "white"
                font.bold: true
                text: qsTr("Scan QR Code")
            }
        }

        Rectangle {
            id: bottomBar
            anchors.bottom: parent.bottom
            width: parent.width
            height: 72 * popup.scaleFactor
            color: "#CC000000"
            Row {
                anchors.centerIn: parent
                spacing: 16 * popup.scaleFactor
                Button {
                    objectName: "qrGalleryButton"
                    text: qsTr("Choose from Gallery")
                    onClicked: imageDialog.open()
                }
                Button {
                    objectName: "qrCancelButton"
                    text: qsTr("Cancel")
                    onClicked: popup.cancel()
                }
            }
        }

        Rectangle {
            id: successOverlay
            objectName: "qrSuccessOverlay"
            visible: false
            anchors.fill: parent
            color: "#CC000000"
            Label {
                anchors.centerIn: parent
                color: "#22c55e"
                font.bold: true
                font.pixelSize: 20 * popup.scaleFactor
                text: qsTr("QR Code Detected!")
            }
        }
    }
}
