/*
 * Presents video frames and QImages to ZXing as an ImageView, copying pixels only where a
 * conversion or a negative is needed. A frame is mapped, described by convert, turned into a view
 * and unmapped after decoding; an image is viewed directly if its format is known, or converted
 * first. Both paths end in the readBarcodes overload for views, which makes the optional second
 * pass over inverted luminance. Input that cannot be read gives an empty result, the same as a
 * picture without a code. The only shared state is two atomic flags that limit logging.
 */
#include "app/ui/qrscanner/zyr_frame_converter.h"

#include "app/core/zyr_log_message.h"

#include <ZXing/ReadBarcode.h>

#include <QVideoFrameFormat>

#include <atomic>
#include <vector>

namespace ZyrQrScanner {

namespace {

const char* const TAG = "ZyrFrameConverter";

// Frame formats are logged once per process: at frame rate the log would fill otherwise.
std::atomic<bool> s_formatLogged{false};
std::atomic<bool> s_unsupportedLogged{false};

// How to find the samples in plane 0: byteOffset is where the first one starts and pixelStride the
// distance to the next. A stride of 0 lets ImageView use the format's own pixel size.
struct Layout {
    ZXing::ImageFormat format;
    int pixelStride;
    int byteOffset;
};

bool s_layoutOf(QVideoFrameFormat::PixelFormat pf, Layout& out)
{
    using F = QVideoFrameFormat;
    switch (pf) {
    case F::Format_ARGB8888:
    case F::Format_ARGB8888_Premultiplied:
    case F::Format_RGBX8888:
        out = {ZXing::ImageFormat::BGRX, 0, 0};
        return true;
    case F::Format_BGRA8888:
    case F::Format_BGRA8888_Premultiplied:
    case F::Format_BGRX8888:
    case F::Format_ABGR8888:
    case F::Format_RGBA8888:
        out = {ZXing::ImageFormat::RGBX, 0, 0};
        return true;
    case F::Format_AYUV:
    case F::Format_AYUV_Premultiplied:
        out = {ZXing::ImageFormat::Lum, 4, 3};
        return true;
    // These formats begin with a full-size plane of one luminance byte per pixel. Colour follows
    // in later data that is never looked at, so they can share one layout.
    case F::Format_YUV420P:
    case F::Format_YUV422P:
    case F::Format_YV12:
    case F::Format_NV12:
    case F::Format_NV21:
    case F::Format_IMC1:
    case F::Format_IMC2:
    case F::Format_IMC3:
    case F::Format_IMC4:
    case F::Format_Y8:
        out = {ZXing::ImageFormat::Lum, 0, 0};
        return true;
    case F::Format_UYVY:
        // Luminance and colour bytes alternate, with luminance second: pixel x is at byte 1 + 2x,
        // so pixel 3 is at byte 7. In YUYV luminance comes first, and the same pixel is at byte 6.
        out = {ZXing::ImageFormat::Lum, 2, 1};
        return true;
    case F::Format_YUYV:
        out = {ZXing::ImageFormat::Lum, 2, 0};
        return true;
    case F::Format_Y16:
    case F::Format_P010:
    case F::Format_P016:
        // the high byte of each little-endian 16-bit sample
        out = {ZXing::ImageFormat::Lum, 2, 1};
        return true;
    default:
        return false;
    }
}

// The negative of the view's luminance, one byte per pixel.
std::vector<uint8_t> s_invertedLuminance(const ZXing::ImageView& view)
{
    const int w = view.width();
    const int h = view.height();
    // Widened before multiplying, so the product is not computed in int. Rows are packed without
    // padding, which lets the caller build a view from width and height alone.
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
    const ZXing::ImageFormat f = view.format();
    const bool lum = f == ZXing::ImageFormat::Lum;
    const int r = ZXing::RedIndex(f), g = ZXing::GreenIndex(f), b = ZXing::BlueIndex(f);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = out.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) {
            // data(x, y) applies the view's own row and pixel strides, so padded rows and
            // interleaved samples are read correctly. Luminance 30 becomes 225.
            const uint8_t* p = view.data(x, y);
            const uint8_t v = lum ? p[0] : ZXing::RGBToLum(p[r], p[g], p[b]);
            row[x] = static_cast<uint8_t>(255 - v);
        }
    }
    return out;
}

ZXing::Results s_readImage(const QImage& image, ZXing::ImageFormat format, const ReaderOptions& options)
{
    // The view borrows the image's pixels, so the image must live until the call returns. The line
    // length has to be passed because QImage pads rows to four bytes: 101 RGB888 pixels take 303
    // bytes but occupy 304.
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), format,
                                static_cast<int>(image.bytesPerLine()));
    return FrameConverter::readBarcodes(view, options);
}

}  // namespace

// Expects a frame that is already mapped, since the result points into its memory and is usable
// only until it is unmapped. An unlisted format or an empty picture leaves valid false.
FrameConverter::FrameData FrameConverter::convert(const QVideoFrame& frame)
{
    FrameData d;
    if (!frame.isValid())
        return d;
    Layout layout{};
    if (!s_layoutOf(frame.pixelFormat(), layout))
        return d;
    const uchar* plane = frame.bits(0);
    d.byteOffset = layout.byteOffset;
    // The offset is added only to a real plane; added to null it could give a non-null pointer
    // that passes the check below.
    d.data = plane ? plane + layout.byteOffset : nullptr;
    d.width = frame.width();
    d.height = frame.height();
    d.rowStride = frame.bytesPerLine(0);
    d.format = layout.format;
    d.pixelStride = layout.pixelStride;
    d.valid = d.width > 0 && d.height > 0 && d.data != nullptr;
    return d;
}

ZXing::ImageView FrameConverter::toImageView(const FrameData& data)
{
    return ZXing::ImageView(data.data, data.width, data.height, data.format, data.rowStride, data.pixelStride);
}

// None tells readBarcodes to convert the image first; premultiplied and indexed images, for
// example, take that path.
ZXing::ImageFormat FrameConverter::imageFormatFromQImage(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return ZXing::ImageFormat::BGRX;
    case QImage::Format_RGB888:
        return ZXing::ImageFormat::RGB;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
        return ZXing::ImageFormat::RGBX;
    case QImage::Format_Grayscale8:
        return ZXing::ImageFormat::Lum;
    default:
        return ZXing::ImageFormat::None;
    }
}

ZXing::Results FrameConverter::readBarcodes(const ZXing::ImageView& view, const ReaderOptions& options)
{
    ZXing::Results results = ZXing::ReadBarcodes(view, options.hints);
    // The negative is tried only after the normal pass finds nothing, so a picture without a code
    // costs two passes. It has the same width and height, so positions found in it fit the
    // original picture.
    if (!results.empty() || !options.tryInvert)
        return results;
    const std::vector<uint8_t> inverted = s_invertedLuminance(view);
    return ZXing::ReadBarcodes(ZXing::ImageView(inverted.data(), view.width(), view.height(), ZXing::ImageFormat::Lum),
                               options.hints);
}

ZXing::Results FrameConverter::readBarcodes(const QVideoFrame& frame, const ReaderOptions& options)
{
    if (!frame.isValid())
        return {};
    const QVideoFrameFormat::PixelFormat pf = frame.pixelFormat();
    const bool gpu = pf == QVideoFrameFormat::Format_SamplerExternalOES || pf == QVideoFrameFormat::Format_SamplerRect;
    if (!s_formatLogged.exchange(true))
        ZyrLogMessage(ZYR_LOG_INFO, TAG) << "Video frame format:" << static_cast<int>(pf) << "GPU texture:"
                                         << (gpu ? "true" : "false");
    // A texture frame is given up before mapping; callers see it as a frame without a code.
    if (gpu)
        return {};
    // map() is not const, so a second handle to the same frame is mapped.
    QVideoFrame mapped(frame);
    if (!mapped.map(QVideoFrame::ReadOnly)) {
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "Failed to map video frame";
        return {};
    }
    const FrameData data = convert(mapped);
    ZXing::Results results;
    if (!data.valid) {
        if (!s_unsupportedLogged.exchange(true))
            ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "Unsupported video frame format:" << static_cast<int>(pf)
                                                << "- skipping";
    } else {
        results = readBarcodes(toImageView(data), options);
    }
    // Reached with or without a usable layout, so each successful map is undone, and only after
    // decoding has finished with the pixels.
    mapped.unmap();
    return results;
}

ZXing::Results FrameConverter::readBarcodes(const QImage& image, const ReaderOptions& options)
{
    if (image.isNull())
        return {};
    const ZXing::ImageFormat known = imageFormatFromQImage(image);
    if (known != ZXing::ImageFormat::None)
        return s_readImage(image, known, options);
    // Greyscale is enough for decoding and takes one byte per pixel; RGBA is the fallback when
    // that conversion fails.
    QImage converted = image.convertToFormat(QImage::Format_Grayscale8);
    if (converted.isNull())
        converted = image.convertToFormat(QImage::Format_RGBA8888);
    if (converted.isNull()) {
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "Failed to convert image to supported format";
        return {};
    }
    // The format is looked up again because either conversion may have produced the image: Lum for
    // greyscale, RGBX for RGBA.
    return s_readImage(converted, imageFormatFromQImage(converted), options);
}

}  // namespace ZyrQrScanner
