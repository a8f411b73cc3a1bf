// The QML-facing module of the QR codes: reads a code from an image file the user picks (a
// WalletConnect link, a web link or a wallet address; the window's way, decodeFileAsync, off its
// thread) and judges whether a text is a wallet
// address. The camera interface is carried but switched off in this build: no camera, no
// permission, and a permission request is refused.
#pragma once

#include "app/core/zyr_abstract_module.h"

#include <QObject>
#include <QString>

namespace ZyrQrScanner {
class ZyrBarcodeReader;
}

namespace QrScanner {

class ZyrModuleQrScanner : public ZyrAbstractModule {
    Q_OBJECT
    Q_PROPERTY(bool cameraAvailable READ isCameraAvailable CONSTANT)
    Q_PROPERTY(bool hasPermission READ hasPermission NOTIFY permissionChanged)
    Q_PROPERTY(bool scanning READ isScanning NOTIFY scanningChanged)
public:
    // The length of a wallet address's text form.
    static constexpr int WALLET_ADDRESS_LENGTH = 104;

    explicit ZyrModuleQrScanner(ZyrModuleHost* controller);
    ~ZyrModuleQrScanner() override;

signals:
    void permissionChanged();
    void permissionResult(bool granted);
    void barcodeDetected(const QString& text);
    void scanningChanged();
    void errorOccurred(const QString& error);
    // The end of decodeFileAsync: the text of the code found (empty when none), or why the
    // file was not read, in words (empty when it was).
    void fileDecoded(const QString& imagePath, const QString& text, const QString& refusal);

public:
    Q_INVOKABLE bool isCameraAvailable() const { return false; }
    Q_INVOKABLE bool hasPermission() const { return false; }
    Q_INVOKABLE bool isScanning() const;
    Q_INVOKABLE void requestPermission();
    // imagePath: a local path or a "file://" URL text as a file dialog returns it.
    Q_INVOKABLE QString decodeFromFile(const QString& imagePath);
    Q_INVOKABLE QString decodeFromImage(const QString& imagePath) { return decodeFromFile(imagePath); }
    // decodeFromFile off the window's thread (a picked file may be large, or no file at all):
    // fileDecoded answers.
    Q_INVOKABLE void decodeFileAsync(const QString& imagePath);
    Q_INVOKABLE QString decodeWalletAddressFromFile(const QString& imagePath);
    // 104 ASCII letters and digits that also parse as a chain address (Base58 and checksum),
    // so a mistyped or foreign code never fills an address field.
    Q_INVOKABLE static bool isValidWalletAddress(const QString& text);
    Q_INVOKABLE QObject* barcodeReader() const;

private:
    ZyrQrScanner::ZyrBarcodeReader* m_reader = nullptr;
};

}  // namespace QrScanner
