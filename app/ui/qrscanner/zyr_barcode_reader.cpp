/*
 * Feeds pictures to FrameConverter and reports the first symbol found as a Barcode, by return
 * value, by signal, or both. Live frames enter at onVideoFrameChanged, are filtered by three
 * atomic flags, decoded on m_framePool and reported back on the reader's thread. Files go through
 * m_filePool or are decoded in the calling thread, and take no part in those flags. Options live
 * in m_options: setters change it under m_optionsMutex, and background work receives its own copy.
 * A hit starts m_cooldownTimer, and frames are ignored until it fires or the reader is switched
 * off.
 */
#include "app/ui/qrscanner/zyr_barcode_reader.h"

#include "app/core/zyr_image_file.h"
#include "app/core/zyr_log_message.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlEngine>

namespace ZyrQrScanner {

namespace {

const char* const TAG = "ZyrBarcodeReader";

// The size is passed along, so text with a NUL byte inside is not cut short there.
QString s_utf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QPoint s_point(const ZXing::PointI& p)
{
    return QPoint(p.x, p.y);
}

struct Decoded {
    ZXing::Results results;
    int ms = 0;
};

// The time covers the whole read: mapping the frame, the first pass and, when that finds nothing
// and inversion is on, the second pass over the negative.
Decoded s_timed(const QVideoFrame& frame, const ReaderOptions& options)
{
    QElapsedTimer t;
    t.start();
    Decoded d;
    d.results = FrameConverter::readBarcodes(frame, options);
    d.ms = static_cast<int>(t.elapsed());
    return d;
}

// What a still picture is read with: every effort, as nothing waits for the next frame.
ReaderOptions s_thorough(const ReaderOptions& options)
{
    ReaderOptions thorough = options;
    thorough.hints.setTryHarder(true);
    thorough.hints.setTryRotate(true);
    thorough.hints.setTryDownscale(true);
    thorough.tryInvert = true;
    return thorough;
}

}  // namespace

// An invalid result leaves all other fields at their defaults, so callers need to test only
// isValid. The text and raw bytes are copied, so the Barcode may outlive the ZXing result and
// cross threads by value.
Barcode::Barcode(const ZXing::Result& result) : isValid(result.isValid())
{
    if (!isValid)
        return;
    text = s_utf8(result.text());
    const ZXing::ByteArray& raw = result.bytes();
    bytes = QByteArray(reinterpret_cast<const char*>(raw.data()), static_cast<qsizetype>(raw.size()));
    // This cast and the one for contentType rely on the header's enums having the same numbers as
    // ZXing's; a value that differs there would be reported as another format.
    format = static_cast<BarcodeFormat>(result.format());
    formatName = QString::fromUtf8(ZXing::ToString(result.format()));
    contentType = static_cast<ContentType>(result.contentType());
    contentTypeName = s_utf8(ZXing::ToString(result.contentType()));
    const ZXing::Position& p = result.position();
    position.topLeft = s_point(p.topLeft());
    position.topRight = s_point(p.topRight());
    position.bottomRight = s_point(p.bottomRight());
    position.bottomLeft = s_point(p.bottomLeft());
}

ZyrBarcodeReader::ZyrBarcodeReader(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<ZyrQrScanner::Barcode>();
    // m_formats repeats what the hints hold so that the getter can return a plain int; whoever
    // changes one must change the other, as setFormats does.
    m_formats = static_cast<int>(BarcodeFormat::QRCode);
    m_options.hints.setFormats(ZXing::BarcodeFormat::QRCode);
    m_options.hints.setTryHarder(false);
    m_options.hints.setTryRotate(false);
    m_options.hints.setTryDownscale(true);
    m_options.hints.setMaxNumberOfSymbols(1);
    m_options.tryInvert = true;
    // One thread per pool: files are decoded one after another in the order asked for, and a long
    // file decode does not hold up video frames, which have their own pool.
    m_framePool.setMaxThreadCount(1);
    m_filePool.setMaxThreadCount(1);
    m_cooldownTimer.setSingleShot(true);
    connect(&m_cooldownTimer, &QTimer::timeout, this, &ZyrBarcodeReader::onCooldownFinished);
    ZyrLogMessage(ZYR_LOG_INFO, TAG) << "Created";
}

ZyrBarcodeReader::~ZyrBarcodeReader()
{
    // clear() discards work that has not started, then each wait gives a running decode up to one
    // second, so this part can block for about two seconds in total.
    m_framePool.clear();
    m_framePool.waitForDone(1000);
    m_filePool.clear();
    m_filePool.waitForDone(1000);
    ZyrLogMessage(ZYR_LOG_INFO, TAG) << "Destroyed";
    // A decode still running past the wait finishes in the pool's destructor; its posted
    // outcome is dropped with this object.
}

// The argument is a set of BarcodeFormat bits: QRCode and EAN13 together are 0x2000 | 0x200 =
// 0x2200.
void ZyrBarcodeReader::setFormats(int formats)
{
    if (formats == m_formats)
        return;
    m_formats = formats;
    {
        // The inner block ends the lock before the signal goes out. A slot that answers by calling
        // another setter would otherwise lock the same non-recursive mutex again and hang. The
        // other option setters follow the same pattern.
        const std::lock_guard<std::mutex> lock(m_optionsMutex);
        m_options.hints.setFormats(ZXing::BarcodeFormats(static_cast<ZXing::BarcodeFormat>(formats)));
    }
    emit formatsChanged();
}

void ZyrBarcodeReader::setTryHarder(bool on)
{
    if (on == tryHarder())
        return;
    {
        const std::lock_guard<std::mutex> lock(m_optionsMutex);
        m_options.hints.setTryHarder(on);
    }
    emit tryHarderChanged();
}

void ZyrBarcodeReader::setTryRotate(bool on)
{
    if (on == tryRotate())
        return;
    {
        const std::lock_guard<std::mutex> lock(m_optionsMutex);
        m_options.hints.setTryRotate(on);
    }
    emit tryRotateChanged();
}

// Stored beside the hints, not in them, because FrameConverter does the inversion itself as a
// second pass.
void ZyrBarcodeReader::setTryInvert(bool on)
{
    if (on == tryInvert())
        return;
    {
        const std::lock_guard<std::mutex> lock(m_optionsMutex);
        m_options.tryInvert = on;
    }
    emit tryInvertChanged();
}

void ZyrBarcodeReader::setTryDownscale(bool on)
{
    if (on == tryDownscale())
        return;
    {
        const std::lock_guard<std::mutex> lock(m_optionsMutex);
        m_options.hints.setTryDownscale(on);
    }
    emit tryDownscaleChanged();
}

// A pause already running keeps its length; the new value counts from the next hit.
void ZyrBarcodeReader::setCooldownMs(int ms)
{
    if (ms == m_cooldownMs)
        return;
    m_cooldownMs = ms;
    emit cooldownMsChanged();
}

void ZyrBarcodeReader::connectSink(bool on)
{
    if (!m_videoSink)
        return;
    // The direct connection runs the slot in whichever thread emits the frame, so surplus frames
    // are dropped at once and do not pile up in this thread's event queue. That is why the flags
    // tested there are atomic. The unique flag keeps a repeated connect from delivering a frame
    // twice.
    if (on)
        connect(m_videoSink.data(), &QVideoSink::videoFrameChanged, this, &ZyrBarcodeReader::onVideoFrameChanged,
                Qt::ConnectionType(Qt::UniqueConnection | Qt::DirectConnection));
    else
        disconnect(m_videoSink.data(), &QVideoSink::videoFrameChanged, this, &ZyrBarcodeReader::onVideoFrameChanged);
}

void ZyrBarcodeReader::setVideoSink(QVideoSink* sink)
{
    if (sink == m_videoSink)
        return;
    // The old sink must be disconnected before the pointer is replaced, as connectSink works on
    // m_videoSink. While inactive the new sink is only remembered, and setActive(true) connects it
    // later.
    connectSink(false);
    m_videoSink = sink;
    if (m_active.load())
        connectSink(true);
    emit videoSinkChanged();
    ZyrLogMessage(ZYR_LOG_INFO, TAG) << "Video sink changed:" << (sink ? "set" : "null");
}

void ZyrBarcodeReader::setActive(bool on)
{
    if (on == m_active.load())
        return;
    m_active.store(on);
    connectSink(on);
    // Stopping the timer means onCooldownFinished will not run, so the pause flag is cleared here;
    // left set, it would block all frames after the next activation.
    if (!on) {
        m_cooldownTimer.stop();
        m_processing.store(false);
    }
    emit activeChanged();
    ZyrLogMessage(ZYR_LOG_INFO, TAG) << "Active:" << (on ? "true" : "false");
}

void ZyrBarcodeReader::setLastDetectionTime(qint64 ms)
{
    m_lastDetectionTime = static_cast<int>(ms);
    emit lastDetectionTimeChanged();
}

// Static, so the file worker can call it without reading the object's state. With these limits a
// picture of 4000 x 3000, 12 million pixels, is brought down to about 2000 x 1500.
Zyr::ImageFiles::Limits ZyrBarcodeReader::fileLimits()
{
    Zyr::ImageFiles::Limits limits;
    limits.maxBytes = MAX_FILE_BYTES;
    limits.maxPixels = MAX_IMAGE_PIXELS;
    limits.scaleToPixels = DECODE_PIXELS;
    return limits;
}

// Reads and decodes in the calling thread, which waits for both. A refused file gives
// errorOccurred and an invalid Barcode; a file that was read but holds no code gives the invalid
// Barcode without an error.
Barcode ZyrBarcodeReader::decodeFromFile(const QString& imagePath)
{
    ZyrLogMessage(ZYR_LOG_INFO, TAG) << "Decoding from file:" << imagePath.toStdString();
    const Zyr::ImageFiles::Result read = Zyr::ImageFiles::readImage(imagePath, fileLimits());
    if (read.outcome != Zyr::ImageFiles::Outcome::Read) {
        emit errorOccurred(Zyr::ImageFiles::refusalText(read, imagePath, fileLimits()));
        return Barcode();
    }
    return decodeFromImage(read.image);
}

void ZyrBarcodeReader::decodeFromFileAsync(const QString& imagePath)
{
    ZyrLogMessage(ZYR_LOG_INFO, TAG) << "Decoding from file off the window's thread:" << imagePath.toStdString();
    ReaderOptions thorough;
    {
        const std::lock_guard<std::mutex> lock(m_optionsMutex);
        thorough = s_thorough(m_options);
    }
    // The worker holds copies only; its outcome is posted to the reader's thread and dropped
    // with the reader when that is gone.
    m_filePool.start([this, imagePath, thorough]() {
        // Started before the file is read, so the time reported here includes reading, while
        // decodeFromImage measures decoding alone.
        QElapsedTimer t;
        t.start();
        const Zyr::ImageFiles::Result read = Zyr::ImageFiles::readImage(imagePath, fileLimits());
        QString refusal;
        Barcode barcode;
        if (read.outcome != Zyr::ImageFiles::Outcome::Read) {
            refusal = Zyr::ImageFiles::refusalText(read, imagePath, fileLimits());
        } else {
            const ZXing::Results results = FrameConverter::readBarcodes(read.image, thorough);
            if (!results.empty())
                barcode = Barcode(results.front());
        }
        const qint64 ms = t.elapsed();
        QMetaObject::invokeMethod(
            this,
            [this, imagePath, refusal, barcode, ms]() {
                if (!refusal.isEmpty()) {
                    emit errorOccurred(refusal);
                } else {
                    setLastDetectionTime(ms);
                    if (barcode.isValid)
                        emit barcodeFound(barcode);
                }
                // Sent last and for every outcome, after errorOccurred or barcodeFound, so a
                // listener can use it as the end of the request. A picture without a code arrives
                // with an invalid barcode and an empty refusal.
                emit fileDecoded(imagePath, barcode, refusal);
            },
            Qt::QueuedConnection);
    });
}

Barcode ZyrBarcodeReader::decodeFromImage(const QImage& image)
{
    if (image.isNull()) {
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "decodeFromImage: image is null!";
        // The catalogues' context is the class's plain name; its own tr() would ask
        // "ZyrQrScanner::ZyrBarcodeReader" and show English in every language.
        emit errorOccurred(QCoreApplication::translate("ZyrBarcodeReader", "Invalid image"));
        return Barcode();
    }
    // Works on a copy, so the effort spent on a still picture does not change the settings for
    // video. The copy is made without the lock, which is sound only on the reader's thread, where
    // the setters write.
    const ReaderOptions thorough = s_thorough(m_options);
    QElapsedTimer t;
    t.start();
    const ZXing::Results results = FrameConverter::readBarcodes(image, thorough);
    setLastDetectionTime(t.elapsed());
    if (results.empty())
        return Barcode();
    const Barcode barcode(results.front());
    ZyrLogMessage(ZYR_LOG_INFO, TAG) << "Decoded from image:" << barcode.text.toStdString() << "time:"
                                     << m_lastDetectionTime << "ms";
    emit barcodeFound(barcode);
    return barcode;
}

// A variant that holds no image ends here with an invalid Barcode and no errorOccurred, unlike a
// null image given to decodeFromImage.
Barcode ZyrBarcodeReader::decodeFromVariant(const QVariant& imageVariant)
{
    const QImage image = imageVariant.value<QImage>();
    if (image.isNull())
        return Barcode();
    return decodeFromImage(image);
}

// Decodes in the calling thread with the current options, whether or not the reader is active or
// pausing, and a hit starts no pause.
Barcode ZyrBarcodeReader::processFrame(const QVideoFrame& frame)
{
    const Decoded d = s_timed(frame, m_options);
    setLastDetectionTime(d.ms);
    if (d.results.empty()) {
        emit scanFailed();
        return Barcode();
    }
    const Barcode barcode(d.results.front());
    emit barcodeFound(barcode);
    return barcode;
}

void ZyrBarcodeReader::onVideoFrameChanged(const QVideoFrame& frame)
{
    if (!m_active.load() || m_processing.load())
        return;
    // The exchange tests and claims m_decoding in one step, so two frames arriving together cannot
    // both start a decode. It overwrites its expected value on failure, hence the local variable.
    bool idle = false;
    if (!m_decoding.compare_exchange_strong(idle, true))
        return;  // dropped, never queued behind the running decode
    processFrameAsync(frame);
}

void ZyrBarcodeReader::processFrameAsync(const QVideoFrame& frame)
{
    ReaderOptions options;
    {
        // This runs in the thread that delivered the frame, which need not be the one calling the
        // setters. A setting changed from here on applies to the next frame.
        const std::lock_guard<std::mutex> lock(m_optionsMutex);
        options = m_options;
    }
    m_framePool.start([this, frame, options]() {
        const Decoded d = s_timed(frame, options);
        const bool hit = !d.results.empty();
        const Barcode barcode = hit ? Barcode(d.results.front()) : Barcode();
        const int ms = d.ms;
        // Posted to the reader's thread; dropped when the reader is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, hit, barcode, ms]() {
                // Released when the outcome is handled, not when the worker ends, so at most one
                // frame outcome waits in the event queue. It must come before the return for a
                // miss, or scanning would stop after the first frame without a code.
                m_decoding.store(false);
                setLastDetectionTime(ms);
                if (!hit) {
                    emit scanFailed();
                    return;
                }
                // Only a hit pauses scanning; after a miss the next frame is tried straight away.
                // Without the pause, a code held before the camera would be reported again for
                // nearly every frame.
                m_processing.store(true);
                m_cooldownTimer.start(m_cooldownMs);
                ZyrLogMessage(ZYR_LOG_INFO, TAG)
                    << "Barcode found:" << barcode.text.toStdString() << "text length:"
                    << static_cast<int>(barcode.text.size()) << "time:" << ms << "ms";
                emit barcodeFound(barcode);
            },
            Qt::QueuedConnection);
    });
}

void ZyrBarcodeReader::onCooldownFinished()
{
    m_processing.store(false);
    ZyrLogMessage(ZYR_LOG_INFO, TAG) << "Cooldown finished, scanning resumed";
}

// Call it before loading QML that imports the module, since the import fails while the module is
// unknown. The types are registered under their full names, the spelling used in the reader's
// signals and properties.
void registerQmlTypes()
{
    qRegisterMetaType<ZyrQrScanner::BarcodeFormat>("ZyrQrScanner::BarcodeFormat");
    qRegisterMetaType<ZyrQrScanner::ContentType>("ZyrQrScanner::ContentType");
    qRegisterMetaType<ZyrQrScanner::Position>("ZyrQrScanner::Position");
    qRegisterMetaType<ZyrQrScanner::Barcode>("ZyrQrScanner::Barcode");
    qmlRegisterUncreatableMetaObject(ZyrQrScanner::staticMetaObject, "ZyrQrScanner", 1, 0, "ZyrQrScanner",
                                     QStringLiteral("Access to enums only"));
    qmlRegisterType<ZyrBarcodeReader>("ZyrQrScanner", 1, 0, "ZyrBarcodeReader");
    ZyrLogMessage(ZYR_LOG_INFO, TAG) << "QML types registered";
}

}  // namespace ZyrQrScanner
