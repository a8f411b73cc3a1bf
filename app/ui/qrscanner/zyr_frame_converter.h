// Hands video frames and images to zxing-cpp, reading pixels in place where the layout allows:
// for YUV frames only the luminance samples are described, since that is all the decoder reads.
#pragma once

#include <QImage>
#include <QVideoFrame>

#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/Result.h>

#include <cstdint>

namespace ZyrQrScanner {

// zxing-cpp's decode hints plus the inverted-symbol pass, which this zxing-cpp release does not
// do itself: with tryInvert a miss is retried on the negative of the luminance.
struct ReaderOptions {
    ZXing::DecodeHints hints;
    bool tryInvert = false;
};

class FrameConverter {
public:
    // One mapped frame plane as the decoder sees it.
    struct FrameData {
        const uint8_t* data = nullptr;  // plane 0 plus byteOffset
        int width = 0;
        int height = 0;
        int rowStride = 0;
        ZXing::ImageFormat format = ZXing::ImageFormat::None;
        int pixelStride = 0;  // 0: the format's own pixel size
        int byteOffset = 0;
        bool valid = false;
    };

    FrameConverter() = delete;

    // `frame` must already be mapped for reading.
    static FrameData convert(const QVideoFrame& frame);
    static ZXing::ImageView toImageView(const FrameData& data);
    static ZXing::ImageFormat imageFormatFromQImage(const QImage& image);

    static ZXing::Results readBarcodes(const QVideoFrame& frame, const ReaderOptions& options);
    static ZXing::Results readBarcodes(const QImage& image, const ReaderOptions& options);
    static ZXing::Results readBarcodes(const ZXing::ImageView& view, const ReaderOptions& options);
};

}  // namespace ZyrQrScanner
