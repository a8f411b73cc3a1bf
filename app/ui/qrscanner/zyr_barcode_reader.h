// Turns pictures into decoded barcodes with zxing-cpp: synchronously from an image file, a
// QImage, a QVariant holding an image or a single video frame; an image file also in the
// background (decodeFromFileAsync, what the window uses: a large picture never stalls it); and,
// following a video sink, in the background on one worker thread with a pause after every hit.
// An image file is read through the one reader (Zyr::ImageFiles): a FIFO, a socket or a device
// picked as the image is refused at once, in words.
#pragma once

#include "app/core/zyr_image_file.h"
#include "app/ui/qrscanner/zyr_frame_converter.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <QVariant>
#include <QVideoFrame>
#include <QVideoSink>

#include <atomic>
#include <mutex>

namespace ZyrQrScanner {
Q_NAMESPACE

// zxing-cpp's own values, so a zxing-cpp value converts by a plain cast.
enum class BarcodeFormat {
    None = 0x0,
    Aztec = 0x1,
    Codabar = 0x2,
    Code39 = 0x4,
    Code93 = 0x8,
    Code128 = 0x10,
    DataBar = 0x20,
    DataBarExpanded = 0x40,
    DataMatrix = 0x80,
    EAN8 = 0x100,
    EAN13 = 0x200,
    ITF = 0x400,
    MaxiCode = 0x800,
    PDF417 = 0x1000,
    QRCode = 0x2000,
    UPCA = 0x4000,
    UPCE = 0x8000,
    MicroQRCode = 0x10000,
    RMQRCode = 0x20000,
    DXFilmEdge = 0x40000,
    DataBarLimited = 0x80000,
    LinearCodes = 0xcc77e,
    MatrixCodes = 0x33881,
};
Q_ENUM_NS(BarcodeFormat)

enum class ContentType { Text = 0, Binary = 1, Mixed = 2, GS1 = 3, ISO15434 = 4, UnknownECI = 5 };
Q_ENUM_NS(ContentType)

class Position {
    Q_GADGET
    Q_PROPERTY(QPoint topLeft MEMBER topLeft CONSTANT)
    Q_PROPERTY(QPoint topRight MEMBER topRight CONSTANT)
    Q_PROPERTY(QPoint bottomRight MEMBER bottomRight CONSTANT)
    Q_PROPERTY(QPoint bottomLeft MEMBER bottomLeft CONSTANT)
public:
    QPoint topLeft, topRight, bottomRight, bottomLeft;
};

class Barcode {
    Q_GADGET
    Q_PROPERTY(bool isValid MEMBER isValid CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QByteArray bytes MEMBER bytes CONSTANT)
    Q_PROPERTY(ZyrQrScanner::BarcodeFormat format MEMBER format CONSTANT)
    Q_PROPERTY(QString formatName MEMBER formatName CONSTANT)
    Q_PROPERTY(ZyrQrScanner::ContentType contentType MEMBER contentType CONSTANT)
    Q_PROPERTY(QString contentTypeName MEMBER contentTypeName CONSTANT)
    Q_PROPERTY(ZyrQrScanner::Position position MEMBER position CONSTANT)
public:
    Barcode() = default;
    explicit Barcode(const ZXing::Result& result);

    bool isValid = false;
    QString text;
    QByteArray bytes;
    BarcodeFormat format = BarcodeFormat::None;
    QString formatName;
    ContentType contentType = ContentType::Text;
    QString contentTypeName;
    Position position;
};

class ZyrBarcodeReader : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVideoSink* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    Q_PROPERTY(int formats READ formats WRITE setFormats NOTIFY formatsChanged)
    Q_PROPERTY(bool tryHarder READ tryHarder WRITE setTryHarder NOTIFY tryHarderChanged)
    Q_PROPERTY(bool tryRotate READ tryRotate WRITE setTryRotate NOTIFY tryRotateChanged)
    Q_PROPERTY(bool tryInvert READ tryInvert WRITE setTryInvert NOTIFY tryInvertChanged)
    Q_PROPERTY(bool tryDownscale READ tryDownscale WRITE setTryDownscale NOTIFY tryDownscaleChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(int lastDetectionTime READ lastDetectionTime NOTIFY lastDetectionTimeChanged)
    Q_PROPERTY(int cooldownMs READ cooldownMs WRITE setCooldownMs NOTIFY cooldownMsChanged)
public:
    // Files above this size are refused before anything is read.
    static constexpr qint64 MAX_FILE_BYTES = 64LL * 1024 * 1024;
    // Images above this many pixels are refused before they are decoded into memory.
    static constexpr qint64 MAX_IMAGE_PIXELS = 50LL * 1000 * 1000;
    // Larger pictures are read scaled down to about this many pixels: a code that fills a
    // sensible part of a photo stays readable, and decoding stays quick.
    static constexpr qint64 DECODE_PIXELS = 3LL * 1000 * 1000;

    explicit ZyrBarcodeReader(QObject* parent = nullptr);
    ~ZyrBarcodeReader() override;

    QVideoSink* videoSink() const { return m_videoSink; }
    void setVideoSink(QVideoSink* sink);
    int formats() const { return m_formats; }
    void setFormats(int formats);
    bool tryHarder() const { return m_options.hints.tryHarder(); }
    void setTryHarder(bool on);
    bool tryRotate() const { return m_options.hints.tryRotate(); }
    void setTryRotate(bool on);
    bool tryInvert() const { return m_options.tryInvert; }
    void setTryInvert(bool on);
    bool tryDownscale() const { return m_options.hints.tryDownscale(); }
    void setTryDownscale(bool on);
    bool active() const { return m_active.load(); }
    void setActive(bool on);
    int lastDetectionTime() const { return m_lastDetectionTime; }
    int cooldownMs() const { return m_cooldownMs; }
    void setCooldownMs(int ms);

signals:
    void videoSinkChanged();
    void formatsChanged();
    void tryHarderChanged();
    void tryRotateChanged();
    void tryInvertChanged();
    void tryDownscaleChanged();
    void activeChanged();
    void lastDetectionTimeChanged();
    void cooldownMsChanged();
    void barcodeFound(ZyrQrScanner::Barcode barcode);
    void scanFailed();
    void errorOccurred(const QString& error);
    // The end of decodeFromFileAsync: the code found (invalid when none), or the refusal of
    // the file in words (empty when it was read).
    void fileDecoded(const QString& imagePath, ZyrQrScanner::Barcode barcode, const QString& refusal);

public slots:
    ZyrQrScanner::Barcode decodeFromFile(const QString& imagePath);
    // Reads and decodes the file on a worker thread; fileDecoded tells the outcome.
    void decodeFromFileAsync(const QString& imagePath);
    ZyrQrScanner::Barcode decodeFromImage(const QImage& image);
    ZyrQrScanner::Barcode decodeFromVariant(const QVariant& imageVariant);
    ZyrQrScanner::Barcode processFrame(const QVideoFrame& frame);

private slots:
    void onVideoFrameChanged(const QVideoFrame& frame);
    void onCooldownFinished();

private:
    void connectSink(bool on);
    void processFrameAsync(const QVideoFrame& frame);
    void setLastDetectionTime(qint64 ms);
    static Zyr::ImageFiles::Limits fileLimits();

    QPointer<QVideoSink> m_videoSink;
    // Written on the reader's thread; the frame thread copies it under the lock.
    ReaderOptions m_options;
    std::mutex m_optionsMutex;
    int m_formats = 0;
    QThreadPool m_framePool;
    QThreadPool m_filePool;  // image files picked by the user
    QTimer m_cooldownTimer;
    std::atomic<bool> m_active{true};
    std::atomic<bool> m_processing{false};
    // A frame decode is running on the pool; frames that arrive meanwhile are dropped.
    std::atomic<bool> m_decoding{false};
    int m_lastDetectionTime = 0;
    int m_cooldownMs = 1500;
};

// Registers the reader and its enums for QML (module "ZyrQrScanner" 1.0). The application does
// not call it: nothing in the interface creates a reader of its own.
void registerQmlTypes();

}  // namespace ZyrQrScanner

Q_DECLARE_METATYPE(ZyrQrScanner::Barcode)
Q_DECLARE_METATYPE(ZyrQrScanner::Position)
