#include "app/ui/qrscanner/zyr_module_qr_scanner.h"

#include "app/core/zyr_log_message.h"
#include "app/ui/qrscanner/zyr_barcode_reader.h"
#include "chain/common/zyr_chain_common.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cstdlib>

namespace QrScanner {

namespace {

// The interface's text for `text`, marked with QT_TRANSLATE_NOOP in the catalogues' context
// "ZyrModuleQrScanner". The class's own tr() would look it up as
// "QrScanner::ZyrModuleQrScanner", a context the catalogues never get from this file, and its
// words stayed English in every language.
QString s_tr(const char* text) { return QCoreApplication::translate("ZyrModuleQrScanner", text); }

const char* const TAG = "QrScanner";

std::string s_head(const QString& text, int n)
{
    return text.left(n).toStdString();
}

}  // namespace

ZyrModuleQrScanner::ZyrModuleQrScanner(ZyrModuleHost* controller) : ZyrAbstractModule(controller)
{
    ZyrLogMessage(ZYR_LOG_INFO, TAG) << "Module created";
    m_reader = new ZyrQrScanner::ZyrBarcodeReader(this);
    connect(m_reader, &ZyrQrScanner::ZyrBarcodeReader::barcodeFound, this,
            [this](const ZyrQrScanner::Barcode& barcode) {
                ZyrLogMessage(ZYR_LOG_INFO, TAG) << "Barcode detected:" << s_head(barcode.text, 50);
                emit barcodeDetected(barcode.text);
            });
    connect(m_reader, &ZyrQrScanner::ZyrBarcodeReader::errorOccurred, this, &ZyrModuleQrScanner::errorOccurred);
    connect(m_reader, &ZyrQrScanner::ZyrBarcodeReader::activeChanged, this, &ZyrModuleQrScanner::scanningChanged);
    connect(m_reader, &ZyrQrScanner::ZyrBarcodeReader::fileDecoded, this,
            [this](const QString& imagePath, const ZyrQrScanner::Barcode& barcode, const QString& refusal) {
                emit fileDecoded(imagePath, barcode.isValid ? barcode.text : QString(), refusal);
            });
    ZyrLogMessage(ZYR_LOG_INFO, TAG) << "ZyrBarcodeReader created (file decoding always available)";
    ZyrLogMessage(ZYR_LOG_INFO, TAG) << "Camera scanner disabled (CAMERA_SCANNER_ENABLED not defined)";
}

ZyrModuleQrScanner::~ZyrModuleQrScanner()
{
    ZyrLogMessage(ZYR_LOG_INFO, TAG) << "Module destroyed";
}

bool ZyrModuleQrScanner::isScanning() const
{
    return m_reader && m_reader->active();
}

void ZyrModuleQrScanner::requestPermission()
{
    ZyrLogMessage(ZYR_LOG_INFO, TAG) << "Requesting camera permission...";
    ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "Camera not available on this platform";
    emit permissionResult(false);
}

QString ZyrModuleQrScanner::decodeFromFile(const QString& imagePath)
{
    if (!m_reader) {
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "BarcodeReader not initialized";
        return QString();
    }
    ZyrLogMessage(ZYR_LOG_INFO, TAG) << "Decoding from file:" << imagePath.toStdString();
    const ZyrQrScanner::Barcode barcode = m_reader->decodeFromFile(imagePath);
    if (barcode.isValid) {
        ZyrLogMessage(ZYR_LOG_INFO, TAG) << "Decoded from file:" << s_head(barcode.text, 50);
        return barcode.text;
    }
    ZyrLogMessage(ZYR_LOG_INFO, TAG) << "No barcode found in file:" << imagePath.toStdString();
    return QString();
}

void ZyrModuleQrScanner::decodeFileAsync(const QString& imagePath)
{
    if (!m_reader) {
        emit fileDecoded(imagePath, QString(), QString());
        return;
    }
    m_reader->decodeFromFileAsync(imagePath);
}

bool ZyrModuleQrScanner::isValidWalletAddress(const QString& text)
{
    static const QRegularExpression addressPattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Za-z]{%1}").arg(WALLET_ADDRESS_LENGTH)));
    if (!addressPattern.match(text).hasMatch())
        return false;
    zyr_chain_addr_t* addr = zyr_chain_addr_from_str(text.toLatin1().constData());
    const bool parsed = addr != nullptr;
    free(addr);
    return parsed;
}

QString ZyrModuleQrScanner::decodeWalletAddressFromFile(const QString& imagePath)
{
    const QString text = decodeFromFile(imagePath);
    if (text.isEmpty())
        return QString();
    if (isValidWalletAddress(text)) {
        ZyrLogMessage(ZYR_LOG_INFO, TAG) << "Valid wallet address decoded from file";
        return text;
    }
    ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "QR content is not a valid wallet address:" << s_head(text, 20)
                                        << "... (length:" << static_cast<int>(text.size()) << ")";
    emit errorOccurred(
        s_tr(QT_TRANSLATE_NOOP("ZyrModuleQrScanner", "QR code does not contain a valid wallet address")));
    return QString();
}

QObject* ZyrModuleQrScanner::barcodeReader() const
{
    return m_reader;
}

}  // namespace QrScanner
