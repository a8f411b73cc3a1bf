// Frame and image conversion, the barcode reader and the QR scanner module.
#include "app/ui/qrscanner/zyr_barcode_reader.h"
#include "app/ui/qrscanner/zyr_frame_converter.h"
#include "app/ui/qrscanner/zyr_module_qr_scanner.h"
#include "qr_test_images.h"
#include "sdk/core/zyr_log.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTransform>
#include <QTranslator>
#include <QUrl>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <cstring>

#include <sys/stat.h>

using ZyrQrScanner::Barcode;
using ZyrQrScanner::FrameConverter;
using ZyrQrScanner::ReaderOptions;
using ZyrQrScanner::ZyrBarcodeReader;

namespace {

const QByteArray kLink = "wc:7f6e5d4c@2?relay-protocol=irn&symKey=0a1b2c3d";

// Sets only the two hints the converter tests depend on; the other reader options keep their
// defaults.
ReaderOptions plainOptions()
{
    ReaderOptions o;
    o.hints.setFormats(ZXing::BarcodeFormat::QRCode);
    o.hints.setMaxNumberOfSymbols(1);
    return o;
}

// A miss becomes an empty string, which compares unequal to the expected text; front() on an empty
// list would be undefined.
std::string firstText(const ZXing::Results& r)
{
    return r.empty() ? std::string() : r.front().text();
}

// A frame of `pf` whose luminance samples come from `grey`: `lumAt(x)` gives the byte offset
// of pixel x's luminance within a line of plane 0 and `bpp` the bytes per pixel; every other
// byte gets `filler`, which must not disturb a reader that takes only the luminance.
QVideoFrame lumFrame(const QImage& grey, QVideoFrameFormat::PixelFormat pf, int bpp, int lumOffset, uchar filler)
{
    QVideoFrame frame(QVideoFrameFormat(grey.size(), pf));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a frame.
    EXPECT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int plane = 0; plane < frame.planeCount(); ++plane)
        std::memset(frame.bits(plane), filler, static_cast<size_t>(frame.mappedBytes(plane)));
    for (int y = 0; y < grey.height(); ++y) {
        // Lines are found by the frame's own stride, which may be longer than width times bpp.
        uchar* line = frame.bits(0) + y * frame.bytesPerLine(0);
        const uchar* src = grey.constScanLine(y);
        // With bpp 2 and offset 1, as for UYVY, pixel 3 goes to byte 3 * 2 + 1 = 7; the chroma
        // bytes around it keep the filler.
        for (int x = 0; x < grey.width(); ++x)
            line[x * bpp + lumOffset] = src[x];
    }
    // The frame must be handed over unmapped, since a reader maps it for itself.
    frame.unmap();
    return frame;
}

// Counts the log lines that contain a text while it lives.
class LogCount {
public:
    // Installs the hook and keeps the callback it replaces, so that the destructor can put that
    // one back.
    explicit LogCount(const char* part) : m_prev(zyr_log_set_print_callback(&LogCount::hook))
    {
        s_part = part;
        // The counter is static and outlives an instance, so it starts from zero here.
        s_count = 0;
    }
    ~LogCount() { zyr_log_set_print_callback(m_prev); }
    int count() const { return s_count; }

private:
    // A plain callback carries no object, so the hook is static and works on static members. Two
    // counters alive at once would therefore share one text and one count.
    static int hook(zyr_log_level, const char* line, size_t len)
    {
        // The string is built from the given length and does not rely on a terminating NUL.
        if (std::string(line, len).find(s_part) != std::string::npos)
            ++s_count;
        return 0;
    }
    static inline std::string s_part;
    static inline int s_count = 0;
    zyr_log_print_callback_t m_prev;
};

// Gives a test its own temporary folder, which is removed with its contents when the fixture is
// destroyed.
class QrFileTest : public ::testing::Test {
protected:
    // The image format follows from the suffix of the name, so "photo.png" is written as PNG.
    // Returns the full path for the reader.
    QString save(const QImage& img, const QString& name)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(img.save(path));
        return path;
    }
    QTemporaryDir dir;
};

}  // namespace

TEST(QrFrameConverter, YuvFramesAreReadFromTheirLuminanceOnly)
{
    const QImage grey = qrtest::codeImage(kLink, 4);
    // bpp and offset say where luminance lies: UYVY stores U, Y, V, Y, so it is at the odd bytes;
    // YUYV has it at the even ones. NV12 and Y8 start with a plane of one luminance byte per
    // pixel.
    struct Case {
        QVideoFrameFormat::PixelFormat pf;
        int bpp;
        int offset;
    };
    // The filler is black: a reader that strayed onto a chroma byte would see no code.
    for (const Case& c : {Case{QVideoFrameFormat::Format_NV12, 1, 0}, Case{QVideoFrameFormat::Format_UYVY, 2, 1},
                          Case{QVideoFrameFormat::Format_YUYV, 2, 0}, Case{QVideoFrameFormat::Format_Y8, 1, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.pf));
        const QVideoFrame frame = lumFrame(grey, c.pf, c.bpp, c.offset, 0x00);
        EXPECT_EQ(firstText(FrameConverter::readBarcodes(frame, plainOptions())), kLink.toStdString());
    }
    // The wrong offset for UYVY reads only the filler.
    const QVideoFrame shifted = lumFrame(grey, QVideoFrameFormat::Format_UYVY, 2, 0, 0x00);
    EXPECT_TRUE(FrameConverter::readBarcodes(shifted, plainOptions()).empty());
}

// A frame the converter cannot use gives an empty result, the same as a frame without a code, and
// the caller gets no error to handle.
TEST(QrFrameConverter, UnsupportedAndInvalidFramesAreMisses)
{
    // Four bytes per pixel, the same as the frame's format, so whole lines can be copied below.
    const QImage argb = qrtest::codeImage(kLink, 4).convertToFormat(QImage::Format_ARGB32);
    QVideoFrame frame(QVideoFrameFormat(argb.size(), QVideoFrameFormat::Format_XRGB8888));
    ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
    // Copied line by line because the strides of the image and the frame may differ.
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), argb.constScanLine(y), size_t(argb.width()) * 4);
    frame.unmap();
    {
        // Each test runs in a process of its own, so this is the first unsupported frame.
        LogCount unsupported("Unsupported video frame format:");
        // Two reads but one log line: the complaint is not repeated, or a camera with such a
        // format would fill the log at its frame rate.
        EXPECT_TRUE(FrameConverter::readBarcodes(frame, plainOptions()).empty());
        EXPECT_TRUE(FrameConverter::readBarcodes(frame, plainOptions()).empty());
        EXPECT_EQ(unsupported.count(), 1);
    }
    EXPECT_TRUE(FrameConverter::readBarcodes(QVideoFrame(), plainOptions()).empty());
    EXPECT_FALSE(FrameConverter::convert(QVideoFrame()).valid);

    QVideoFrame mapped(frame);
    ASSERT_TRUE(mapped.map(QVideoFrame::ReadOnly));
    EXPECT_FALSE(FrameConverter::convert(mapped).valid);
    mapped.unmap();
}

// Formats ZXing can read in place are passed on as they are; the others go through a grey copy.
// Both ways must give the same text.
TEST(QrFrameConverter, ImagesOfEveryFormatAreDecoded)
{
    const QImage grey = qrtest::codeImage(kLink, 4);
    struct Case {
        QImage::Format format;
        ZXing::ImageFormat direct;  // None: converted to grey first
    };
    for (const Case& c : {Case{QImage::Format_ARGB32, ZXing::ImageFormat::BGRX},
                          Case{QImage::Format_RGB32, ZXing::ImageFormat::BGRX},
                          Case{QImage::Format_RGB888, ZXing::ImageFormat::RGB},
                          Case{QImage::Format_RGBA8888, ZXing::ImageFormat::RGBX},
                          Case{QImage::Format_Grayscale8, ZXing::ImageFormat::Lum},
                          Case{QImage::Format_Indexed8, ZXing::ImageFormat::None},
                          Case{QImage::Format_Grayscale16, ZXing::ImageFormat::None},
                          Case{QImage::Format_RGB16, ZXing::ImageFormat::None},
                          Case{QImage::Format_Mono, ZXing::ImageFormat::None}}) {
        SCOPED_TRACE(static_cast<int>(c.format));
        const QImage img = grey.convertToFormat(c.format);
        // Checked apart from the decoding: an entry dropped from the mapping could still decode
        // through the grey copy and go unnoticed.
        EXPECT_EQ(FrameConverter::imageFormatFromQImage(img), c.direct);
        EXPECT_EQ(firstText(FrameConverter::readBarcodes(img, plainOptions())), kLink.toStdString());
    }
    EXPECT_TRUE(FrameConverter::readBarcodes(QImage(), plainOptions()).empty());
}

TEST(QrBarcodeReader, DefaultsAndSettersEmitOnlyOnChange)
{
    ZyrBarcodeReader r;
    EXPECT_EQ(r.formats(), 0x2000);
    EXPECT_FALSE(r.tryHarder());
    EXPECT_FALSE(r.tryRotate());
    EXPECT_TRUE(r.tryInvert());
    EXPECT_TRUE(r.tryDownscale());
    EXPECT_TRUE(r.active());
    EXPECT_EQ(r.cooldownMs(), 1500);

    QSignalSpy formats(&r, &ZyrBarcodeReader::formatsChanged);
    QSignalSpy invert(&r, &ZyrBarcodeReader::tryInvertChanged);
    // Setting the value already held must stay silent; otherwise a two-way property binding could
    // keep triggering itself.
    r.setFormats(0x2000);
    r.setTryInvert(true);
    EXPECT_EQ(formats.count(), 0);
    EXPECT_EQ(invert.count(), 0);
    // 0x2000 | 0x80 is 0x2080, which differs from the default, so this set does emit.
    r.setFormats(0x2000 | 0x80);
    r.setTryInvert(false);
    EXPECT_EQ(formats.count(), 1);
    EXPECT_EQ(invert.count(), 1);
}

// The reader's words are looked up in the catalogues' context "ZyrBarcodeReader" (the class's
// own tr() asked "ZyrQrScanner::ZyrBarcodeReader", which no catalogue has: English always).
TEST(QrBarcodeReader, ItsWordsAreLookedUpInTheCataloguesContext)
{
    // Answers for one context only and puts the source text in brackets. For another context it
    // returns a null string, which Qt takes as no translation.
    struct Catalogue : QTranslator {
        // A QTranslator with nothing loaded reports itself empty, so one that computes its answers
        // has to override this too.
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            return QByteArray(context) == "ZyrBarcodeReader" ? QStringLiteral("[%1]").arg(QLatin1String(source))
                                                             : QString();
        }
    } catalogue;
    QCoreApplication::installTranslator(&catalogue);
    ZyrBarcodeReader r;
    QSignalSpy errors(&r, &ZyrBarcodeReader::errorOccurred);
    // A null image is the shortest way to a translated message, and the signal is emitted before
    // the call returns.
    r.decodeFromImage(QImage());
    // The translator serves the whole application, so it is taken out before an assertion can
    // leave the test early.
    QCoreApplication::removeTranslator(&catalogue);
    ASSERT_EQ(errors.count(), 1);
    // The brackets prove the lookup hit the right context; a plain "Invalid image" would mean it
    // had asked under another name.
    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("[Invalid image]"));
}

TEST_F(QrFileTest, ReaderReportsMissingAndUnreadableFilesOnce)
{
    ZyrBarcodeReader r;
    QSignalSpy errors(&r, &ZyrBarcodeReader::errorOccurred);
    QSignalSpy found(&r, &ZyrBarcodeReader::barcodeFound);

    const QString missing = dir.filePath("none.png");
    // The refusal comes back twice: as an invalid Barcode for the caller and as one errorOccurred
    // with the words.
    EXPECT_FALSE(r.decodeFromFile(missing).isValid);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), "File not found: " + missing);

    // The suffix promises a picture but the content is text, so the file passes the existence
    // check and fails on loading.
    const QString text = dir.filePath("notes.png");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just some words, not a picture\n");
    f.close();
    // Given as a URL here, yet the message below names the local path: the URL is converted before
    // the file is opened.
    EXPECT_FALSE(r.decodeFromFile(QUrl::fromLocalFile(text).toString()).isValid);
    ASSERT_EQ(errors.count(), 2);
    EXPECT_EQ(errors.at(1).at(0).toString(), "Failed to load image: " + text);
    EXPECT_EQ(found.count(), 0);

    // Nothing held in the variant: no signal at all.
    EXPECT_FALSE(r.decodeFromVariant(QVariant(42)).isValid);
    EXPECT_FALSE(r.decodeFromVariant(QVariant()).isValid);
    EXPECT_EQ(errors.count(), 2);

    // What is no regular file is refused at once (a FIFO never holds the thread), in words,
    // and left where it is: it is the user's, not the program's.
    const QString fifo = dir.filePath("pipe.png");
    // Nobody opens the other end, so a plain blocking open for reading would hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("folder.png");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString device = dir.filePath("device.png");
    // The link has an innocent name and leads to a device that never ends, so the check has to
    // look at the target and not at the link.
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    for (const QString& path : {fifo, folder, device}) {
        SCOPED_TRACE(path.toStdString());
        // Cleared so that at(0) below is the message for this path.
        errors.clear();
        EXPECT_FALSE(r.decodeFromFile(QUrl::fromLocalFile(path).toString()).isValid);
        ASSERT_EQ(errors.count(), 1);
        EXPECT_EQ(errors.at(0).at(0).toString(),
                  path + " is not a regular file (a FIFO, a socket, a device or a folder), so it was not read. "
                         "Choose an image file.");
        EXPECT_TRUE(QFileInfo(path).exists()) << "the user's file was moved";
    }
    EXPECT_EQ(found.count(), 0);
}

// The window's way: the file is read and decoded on a worker thread, and fileDecoded answers
// on the reader's thread, with the code found or the refusal in words (also told through
// errorOccurred, once).
TEST_F(QrFileTest, ReaderDecodesAPickedFileOffTheCallersThread)
{
    ZyrBarcodeReader r;
    QSignalSpy decoded(&r, &ZyrBarcodeReader::fileDecoded);
    QSignalSpy errors(&r, &ZyrBarcodeReader::errorOccurred);
    QSignalSpy found(&r, &ZyrBarcodeReader::barcodeFound);
    const QString link = save(qrtest::codeImage(kLink), "link.png");
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QImage blank(200, 200, QImage::Format_Grayscale8);
    blank.fill(255);
    const QString empty = save(blank, "blank.png");
    // The three outcomes of a file: a code found, a refusal, and a readable picture without a
    // code. The last gives neither text nor refusal, so a caller must not take an empty text for
    // an error.
    struct Case {
        QString path;
        QString text;     // of the code found
        bool refused;
    } cases[] = {{"file://" + link, QString::fromUtf8(kLink), false}, {fifo, {}, true}, {empty, {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        decoded.clear();
        errors.clear();
        found.clear();
        QThread* worker = nullptr;
        // A direct connection runs the lambda on the thread that emits. A queued one would be
        // delivered on the reader's thread and so hide an emission from the worker.
        const auto connection = QObject::connect(
            &r, &ZyrBarcodeReader::fileDecoded, &r, [&] { worker = QThread::currentThread(); }, Qt::DirectConnection);
        r.decodeFromFileAsync(c.path);
        // The event loop has not turned since the call, so a count of 1 here would mean the file
        // was decoded inside it.
        EXPECT_EQ(decoded.count(), 0) << "answered before it was read";
        ASSERT_TRUE(QTest::qWaitFor([&] { return decoded.count() == 1; }, zyr_test::scaled_ms(10000)));
        // The lambda holds a reference to worker, which ends with this pass, while the reader
        // lives on into the next.
        QObject::disconnect(connection);
        EXPECT_EQ(worker, QThread::currentThread()) << "answered on another thread";
        EXPECT_EQ(decoded.at(0).at(0).toString(), c.path);
        EXPECT_EQ(decoded.at(0).at(1).value<Barcode>().text, c.text);
        // The third argument is the refusal in words: filled for the FIFO, empty for the other
        // two.
        EXPECT_EQ(decoded.at(0).at(2).toString().isEmpty(), !c.refused);
        EXPECT_EQ(errors.count(), c.refused ? 1 : 0);
        EXPECT_EQ(found.count(), c.text.isEmpty() ? 0 : 1);
    }
}

TEST_F(QrFileTest, ReaderRefusesHugeFilesAndImages)
{
    ZyrBarcodeReader r;
    QSignalSpy errors(&r, &ZyrBarcodeReader::errorOccurred);

    const QString big = dir.filePath("big.png");
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Resizing gives the length without writing the data. One byte over the limit is the smallest
    // file that must be refused.
    ASSERT_TRUE(f.resize(ZyrBarcodeReader::MAX_FILE_BYTES + 1));
    f.close();
    EXPECT_FALSE(r.decodeFromFile(big).isValid);
    ASSERT_EQ(errors.count(), 1);
    // This message, and not "Failed to load image", shows that the length is checked before the
    // content is looked at.
    EXPECT_TRUE(errors.at(0).at(0).toString().startsWith("Image file is too large"));

    // A PNG whose header claims 10000 × 6000 pixels is refused from its header alone.
    QImage small(10000, 1, QImage::Format_Grayscale8);
    // A true PNG of one row; only its header is changed below. Reading 10000 × 6000, or 60
    // million, pixels from it would fail, so the size message must come from the header.
    small.fill(255);
    const QString wide = save(small, "wide.png");
    QFile png(wide);
    ASSERT_TRUE(png.open(QIODevice::ReadWrite));
    QByteArray bytes = png.readAll();
    // IHDR height at bytes 20..23, then the chunk's CRC over type and data (bytes 12..28).
    bytes[20] = 0;
    bytes[21] = 0;
    // The height is big-endian: 0x1770 = 23 * 256 + 112 = 6000.
    bytes[22] = char(0x17);
    bytes[23] = char(0x70);
    // The CRC-32 that PNG uses: it starts with all bits set, works on the low bit first and is
    // inverted at the end. With the old checksum the header could be rejected as damaged before
    // its size is looked at.
    quint32 crc = 0xffffffffu;
    for (int i = 12; i < 29; ++i) {
        crc ^= static_cast<uchar>(bytes[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    // Stored high byte first: the shift runs 24, 16, 8, 0.
    for (int i = 0; i < 4; ++i)
        bytes[29 + i] = char((crc >> (24 - 8 * i)) & 0xff);
    // The patched bytes have the same length as the file, so writing from the start replaces it in
    // full.
    png.seek(0);
    png.write(bytes);
    png.close();
    EXPECT_FALSE(r.decodeFromFile(wide).isValid);
    ASSERT_EQ(errors.count(), 2);
    EXPECT_TRUE(errors.at(1).at(0).toString().startsWith("Image is too large"));
}

// Still pictures are searched thoroughly whatever the options say: rotation and inversion are
// switched off, and turned and inverted codes are found all the same.
TEST_F(QrFileTest, ReaderFindsTurnedInvertedAndScaledCodes)
{
    ZyrBarcodeReader r;
    r.setTryRotate(false);
    r.setTryInvert(false);
    QSignalSpy found(&r, &ZyrBarcodeReader::barcodeFound);
    const QImage code = qrtest::codeImage(kLink, 5);

    const QImage turned = qrtest::onCanvas(code, 500, 500, 70, 70).transformed(QTransform().rotate(90));
    EXPECT_EQ(r.decodeFromImage(turned).text, QString::fromUtf8(kLink));
    // Turning by 30 degrees grows the 500-pixel canvas to about 683 pixels a side, and no edge of
    // the code follows the pixel rows any more.
    const QImage tilted = qrtest::onCanvas(code, 500, 500, 70, 70).transformed(QTransform().rotate(30));
    EXPECT_EQ(r.decodeFromImage(tilted).text, QString::fromUtf8(kLink));
    // A separate image, because invertPixels works in place.
    QImage inverted = qrtest::onCanvas(code, 500, 500, 70, 70);
    inverted.invertPixels();
    EXPECT_EQ(r.decodeFromImage(inverted).text, QString::fromUtf8(kLink));
    EXPECT_EQ(found.count(), 3);
    EXPECT_FALSE(r.tryRotate());  // the reader's own options stay as set

    // Two codes: one result, one signal.
    const QImage other = qrtest::codeImage("https://example.invalid/zorb", 5);
    QImage two = qrtest::onCanvas(code, 1000, 500, 20, 20);
    {
        // The block ends the painter before the image is read.
        QPainter p(&two);
        p.drawImage(520, 20, other.convertToFormat(QImage::Format_RGB32));
    }
    found.clear();
    // Which of the two codes wins is left open: the checks below hold for either and do not look
    // at the text.
    const Barcode b = r.decodeFromImage(two);
    EXPECT_TRUE(b.isValid);
    EXPECT_EQ(found.count(), 1);
    EXPECT_EQ(b.format, ZyrQrScanner::BarcodeFormat::QRCode);
    EXPECT_EQ(b.formatName, "QRCode");
    EXPECT_EQ(b.contentType, ZyrQrScanner::ContentType::Text);

    // A 12-megapixel photo is read scaled down from its file.
    const QImage photo = qrtest::onCanvas(qrtest::codeImage(kLink, 24), 4000, 3000, 1500, 1000);
    const QString path = dir.filePath("photo.jpg");
    ASSERT_TRUE(photo.save(path, "JPG", 90));
    EXPECT_EQ(r.decodeFromFile("file://" + path).text, QString::fromUtf8(kLink));
}

// The sink's frames are decoded in the background, one at a time. A hit starts a pause; these
// steps depend on the state the step before left behind, so their order matters.
TEST(QrBarcodeReader, FramesFromASinkPauseAfterAHitAndDropWhileDecoding)
{
    ZyrBarcodeReader r;
    QVideoSink sink;
    r.setVideoSink(&sink);
    QSignalSpy found(&r, &ZyrBarcodeReader::barcodeFound);
    QSignalSpy failed(&r, &ZyrBarcodeReader::scanFailed);
    // A fresh frame each time: the sink does not repeat a frame it already holds.
    const QImage code = qrtest::codeImage(kLink, 4);
    const auto hit = [&code]() { return lumFrame(code, QVideoFrameFormat::Format_NV12, 1, 0, 0x80); };

    // Shows that such a frame can be read at all before the sink is involved. This call starts no
    // pause, as the sink frame below is decoded right after it.
    ASSERT_EQ(r.processFrame(hit()).text, QString::fromUtf8(kLink));
    found.clear();
    QSignalSpy outcomes(&r, &ZyrBarcodeReader::lastDetectionTimeChanged);
    sink.setVideoFrame(hit());
    // The wait turns the event loop, without which the result from the background would not be
    // delivered.
    ASSERT_TRUE(outcomes.wait(5000));
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(found.count(), 1);

    // Cooling down: frames are ignored.
    sink.setVideoFrame(hit());
    // 150 ms is well inside the default cooldown of 1500 ms, yet leaves time for a frame decoded
    // by mistake to report.
    QTest::qWait(150);
    EXPECT_EQ(found.count(), 1);
    EXPECT_EQ(failed.count(), 0);

    // Switching off ends the pause at once; the next frame counts.
    r.setActive(false);
    sink.setVideoFrame(hit());
    QTest::qWait(50);
    EXPECT_EQ(found.count(), 1);
    r.setActive(true);
    sink.setVideoFrame(hit());
    // The hit is reported without the 1500 ms having been waited out, so the pause was really
    // cleared.
    ASSERT_TRUE(found.wait(5000));
    EXPECT_EQ(found.count(), 2);

    // A frame that arrives while one is decoding is dropped, never decoded later.
    r.setActive(false);
    r.setActive(true);
    // Holds no code and is large, so its decoding is still running when the next frame arrives.
    QImage noise(1600, 1600, QImage::Format_Grayscale8);
    // A fixed pattern instead of random numbers keeps runs alike: pixel (1, 0) is 7919 % 251 =
    // 138. The largest sum is about 180 million, which fits an int.
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.scanLine(y)[x] = uchar((x * 7919 + y * 104729) % 251);
    sink.setVideoFrame(lumFrame(noise, QVideoFrameFormat::Format_NV12, 1, 0, 0x80));
    sink.setVideoFrame(hit());
    ASSERT_TRUE(failed.wait(10000));
    // Time for a hit that was queued instead of dropped to show up.
    QTest::qWait(300);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(found.count(), 2);

    // processFrame works synchronously, whatever the state.
    EXPECT_EQ(r.processFrame(hit()).text, QString::fromUtf8(kLink));
    EXPECT_FALSE(r.processFrame(QVideoFrame()).isValid);
    // The invalid frame counts as a failed scan and brings the count from 1 to 2, without the
    // event loop turning.
    EXPECT_EQ(failed.count(), 2);
}

TEST(QrScannerModule, CameraIsOffAndPermissionRefused)
{
    QrScanner::ZyrModuleQrScanner m(nullptr);
    EXPECT_FALSE(m.property("cameraAvailable").toBool());
    EXPECT_FALSE(m.property("hasPermission").toBool());
    // Scanning stays switched on although there is no camera, so it says nothing about whether
    // frames arrive.
    EXPECT_TRUE(m.property("scanning").toBool());
    QSignalSpy result(&m, &QrScanner::ZyrModuleQrScanner::permissionResult);
    // Asked twice because a second request must be answered as well; a caller waiting for the
    // signal would otherwise wait forever.
    m.requestPermission();
    m.requestPermission();
    ASSERT_EQ(result.count(), 2);
    EXPECT_FALSE(result.at(1).at(0).toBool());
    EXPECT_FALSE(m.property("hasPermission").toBool());
    // The getter's result is cast here, and qobject_cast gives null for an object of another
    // class.
    EXPECT_NE(qobject_cast<ZyrBarcodeReader*>(m.barcodeReader()), nullptr);
}

// Length and alphabet alone are not enough: the last entry has both right and fails on its
// checksum.
TEST(QrScannerModule, WalletAddressCheckParsesTheChainAddress)
{
    const QString good = QString::fromLatin1(qrtest::walletAddress());
    ASSERT_EQ(good.size(), 104);
    EXPECT_TRUE(QrScanner::ZyrModuleQrScanner::isValidWalletAddress(good));

    QString swapped = good;
    // Picks a letter that differs from the one in place, so the text is sure to change.
    swapped[10] = swapped[10] == 'a' ? 'b' : 'a';  // Base58 letter, wrong checksum
    // Except for the first three and the empty string, the entries keep the length of 104:
    // left(50), one character and mid(51) make 50 + 1 + 53. They must therefore be refused for
    // their content.
    const QString rejected[] = {
        good.left(103),
        good + "a",
        good + "\n",
        good.left(50) + " " + good.mid(51),
        good.left(50) + "-" + good.mid(51),
        good.left(50) + QChar(0x00e9) + good.mid(51),
        QString(),
        QString(104, 'a'),
        good.left(50) + "0" + good.mid(51),  // not in Base58
        good.left(50) + "O" + good.mid(51),
        good.left(50) + "I" + good.mid(51),
        good.left(50) + "l" + good.mid(51),
        swapped,
    };
    for (const QString& text : rejected) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(QrScanner::ZyrModuleQrScanner::isValidWalletAddress(text));
    }
}

TEST_F(QrFileTest, ModuleDecodesFilesAndChecksAddresses)
{
    QrScanner::ZyrModuleQrScanner m(nullptr);
    QSignalSpy detected(&m, &QrScanner::ZyrModuleQrScanner::barcodeDetected);
    QSignalSpy errors(&m, &QrScanner::ZyrModuleQrScanner::errorOccurred);
    const QString link = save(qrtest::codeImage(kLink), "link.png");
    const QString address = save(qrtest::codeImage(qrtest::walletAddress()), "address.png");
    QImage blank(200, 200, QImage::Format_Grayscale8);
    blank.fill(255);
    const QString empty = save(blank, "blank.png");

    // -1 means the signal never came, 1 that it came while text was still empty, so before the
    // call returned, and 0 that it came later.
    int seenBeforeReturn = -1;
    QString text;
    QObject::connect(&m, &QrScanner::ZyrModuleQrScanner::barcodeDetected, &m,
                     [&](const QString&) { seenBeforeReturn = text.isEmpty() ? 1 : 0; });
    text = m.decodeFromFile("file://" + link);
    EXPECT_EQ(text, QString::fromUtf8(kLink));
    EXPECT_EQ(seenBeforeReturn, 1);
    ASSERT_EQ(detected.count(), 1);
    EXPECT_EQ(detected.at(0).at(0).toString(), text);
    EXPECT_EQ(m.decodeFromImage(link), text);

    EXPECT_EQ(m.decodeFromFile(dir.filePath("gone.png")), QString());
    ASSERT_EQ(errors.count(), 1);
    // The reader's message reaches the module's own signal unchanged.
    EXPECT_EQ(errors.at(0).at(0).toString(), "File not found: " + dir.filePath("gone.png"));

    EXPECT_EQ(m.decodeWalletAddressFromFile(QUrl::fromLocalFile(address).toString()),
              QString::fromLatin1(qrtest::walletAddress()));
    // A picture without a code gives an empty string and no error, so the count stays at 1.
    EXPECT_EQ(m.decodeWalletAddressFromFile(empty), QString());
    EXPECT_EQ(errors.count(), 1);
    // Here a code is read but is no address, which is reported: the caller can tell it from a
    // picture without a code only by this signal.
    EXPECT_EQ(m.decodeWalletAddressFromFile(link), QString());
    ASSERT_EQ(errors.count(), 2);
    EXPECT_EQ(errors.at(1).at(0).toString(), "QR code does not contain a valid wallet address");
}
