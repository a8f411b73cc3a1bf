// The live camera part of the scanner popup, loaded only while a camera runs (never in builds
// without one): the default camera feeds a video output, and a grab of it is decoded every
// 200 ms, at its own size so the code keeps its proportions.
import QtQuick
import QtMultimedia

Item {
    id: view
    property bool running: false
    signal textFound(string text)
    signal cameraError(string message)

    CaptureSession {
        camera: Camera {
            id: camera
            active: view.running
            focusMode: Camera.FocusModeAutoNear
            onErrorOccurred: function (error, errorString) { view.cameraError(errorString) }
        }
        videoOutput: output
    }
    VideoOutput {
        id: output
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
    }

    property bool grabPending: false
    Timer {
        id: startDelay
        interval: 500
        running: view.running
        onTriggered: tick.start()
    }
    Timer {
        id: tick
        interval: 200
        repeat: true
        onTriggered: {
            if (!view.running) { stop(); return }
            if (!output.visible || view.grabPending || typeof qrScannerModule === "undefined" || !qrScannerModule)
                return
            view.grabPending = true
            output.grabToImage(function (result) {
                view.grabPending = false
                var barcode = qrScannerModule.barcodeReader().decodeFromVariant(result.image)
                if (barcode.isValid)
                    view.textFound(barcode.text)
            })
        }
    }
    onRunningChanged: if (!running) tick.stop()
}
