// Encodes arbitrary bytes with the QR encoder at a level, minimum version, growth flag and
// mask taken from the first three input bytes; whenever the encoder makes a symbol, zxing-cpp
// must read it back as exactly the input bytes, and the symbol must have the size and the
// dark module of its version.
#include "app/ui/qrcode/zyr_qr_encode.h"

#include <ZXing/ReadBarcode.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || size > 3000)
        return 0;
    const int level = data[0] & 3;
    const bool autoExtend = (data[0] & 4) != 0;
    const int version = data[1] % 41;
    const int mask = data[2] % 9 - 1;
    const auto* payload = reinterpret_cast<const char*>(data + 3);
    const int length = static_cast<int>(size - 3);

    static auto* qr = new CQR_Encode;
    if (!qr->EncodeData(level, version, autoExtend, mask, payload, length))
        return 0;
    if (qr->moduleCount != qr->symbolVersion * 4 + 17 || qr->modules[8][qr->moduleCount - 8] != 1 ||
        qr->symbolVersion < version || qr->maskPattern < 0 || qr->maskPattern > 7 || (mask >= 0 && qr->maskPattern != mask))
        abort();

    // A pure symbol, one pixel a module, with a four-module quiet zone.
    const int side = qr->moduleCount + 8;
    std::vector<uint8_t> pixels(static_cast<size_t>(side * side), 0xFF);
    for (int x = 0; x < qr->moduleCount; ++x)
        for (int y = 0; y < qr->moduleCount; ++y)
            if (qr->modules[x][y])
                pixels[static_cast<size_t>((y + 4) * side + x + 4)] = 0;
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setIsPure(true);
    const ZXing::Result result = ZXing::ReadBarcode({pixels.data(), side, side, ZXing::ImageFormat::Lum}, hints);
    if (!result.isValid())
        abort();
    const auto& bytes = result.bytes();
    if (bytes.size() != static_cast<size_t>(length) ||
        !std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const uint8_t*>(payload)))
        abort();
    return 0;
}
