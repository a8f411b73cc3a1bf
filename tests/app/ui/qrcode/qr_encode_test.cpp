// The QR symbol encoder: whole symbols against segno's (an independent encoder), every
// version and level decoded back by zxing-cpp, and the encoder's own rules (segmentation,
// version search, mask choice, limits).
#include "app/ui/qrcode/zyr_qr_encode.h"

#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>

#include <QByteArray>
#include <QCryptographicHash>

#include <memory>
#include <string>
#include <vector>

namespace {

struct QrSymbolVector {
    int version;
    int level;
    int mask;
    int length;
    const char* hex;
    const char* sha256;
};

const QrSymbolVector kQrSymbolVectors[] = {
#include "tests/vectors/qr/qr_symbol_vectors.inc"
};

std::string s_input(const QrSymbolVector& v)
{
    if (*v.hex)
        return QByteArray::fromHex(v.hex).toStdString();
    std::string out;
    for (int i = 0; i < v.length; ++i)
        out += static_cast<char>('a' + i % 26);
    return out;
}

std::string s_rowsDigest(const CQR_Encode& qr)
{
    QByteArray bits;
    for (int y = 0; y < qr.moduleCount; ++y)
        for (int x = 0; x < qr.moduleCount; ++x)
            bits += qr.modules[x][y] ? '1' : '0';
    return QCryptographicHash::hash(bits, QCryptographicHash::Sha256).toHex().toStdString();
}

// The symbol as a grey image with a four-module quiet zone, `scale` pixels a module.
ZXing::Result s_decode(const CQR_Encode& qr, int scale = 3)
{
    const int side = (qr.moduleCount + 8) * scale;
    std::vector<uint8_t> pixels(static_cast<size_t>(side * side), 0xFF);
    for (int x = 0; x < qr.moduleCount; ++x)
        for (int y = 0; y < qr.moduleCount; ++y)
            if (qr.modules[x][y])
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        pixels[static_cast<size_t>(((y + 4) * scale + dy) * side + (x + 4) * scale + dx)] = 0;
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    return ZXing::ReadBarcode({pixels.data(), side, side, ZXing::ImageFormat::Lum}, hints);
}

std::unique_ptr<CQR_Encode> s_encode(const std::string& data, int level, int version = 0, bool autoExtend = true,
                                     int mask = -1, bool* ok = nullptr)
{
    auto qr = std::make_unique<CQR_Encode>();
    const bool done = qr->EncodeData(level, version, autoExtend, mask, data.data(), static_cast<int>(data.size()));
    if (ok)
        *ok = done;
    return qr;
}

std::string s_segments(const CQR_Encode& qr)
{
    std::string out;
    for (int s = 0; s < qr.segmentCount; ++s)
        out += "NAbK"[qr.segmentModes[static_cast<size_t>(s)]] + std::to_string(qr.segmentLengths[static_cast<size_t>(s)]) + " ";
    return out;
}

}  // namespace

TEST(QrEncode, SymbolsMatchAnIndependentEncoderAtEveryVersionAndLevel)
{
    for (const auto& v : kQrSymbolVectors) {
        bool ok = false;
        auto qr = s_encode(s_input(v), v.level, v.version, false, v.mask, &ok);
        ASSERT_TRUE(ok) << "version " << v.version << " level " << v.level;
        EXPECT_EQ(qr->symbolVersion, v.version);
        EXPECT_EQ(qr->maskPattern, v.mask);
        EXPECT_EQ(s_rowsDigest(*qr), v.sha256) << "version " << v.version << " level " << v.level << " mask " << v.mask
                                               << " length " << v.length;
    }
}

TEST(QrEncode, EveryVersionAndLevelDecodesBackWithZxing)
{
    for (int version = 1; version <= 40; ++version) {
        for (int level = 0; level < 4; ++level) {
            // A mixed input (digits, capitals, bytes) that fills a good part of the version.
            const int capacity = CQR_Encode::DataCodewords(version, level);
            std::string data = "zorb:" + std::to_string(version * 1000 + level) + "/DUNMOOR-";
            while (static_cast<int>(data.size()) < capacity * 2 / 3)
                data += "0123456789ABCDEF ledger entry #" + std::to_string(data.size()) + ";";
            bool ok = false;
            auto qr = s_encode(data, level, version, true, -1, &ok);
            ASSERT_TRUE(ok);
            ASSERT_GE(qr->symbolVersion, version);
            const auto result = s_decode(*qr);
            ASSERT_TRUE(result.isValid()) << "version " << qr->symbolVersion << " level " << level;
            EXPECT_EQ(std::string(result.bytes().begin(), result.bytes().end()), data)
                << "version " << qr->symbolVersion << " level " << level;
        }
    }
}

TEST(QrEncode, InputLengthAndNulBytes)
{
    CQR_Encode qr;
    EXPECT_FALSE(qr.EncodeData(0, 0, true, -1, "", 0));
    EXPECT_FALSE(qr.EncodeData(0, 0, true, -1, "\0abc", 0));
    ASSERT_TRUE(qr.EncodeData(0, 0, true, -1, "ab\0cd", 0));
    EXPECT_EQ(s_segments(qr), "b2 ");
    ASSERT_TRUE(qr.EncodeData(0, 0, true, -1, "ab\0cd", 5));
    EXPECT_EQ(s_segments(qr), "b5 ");
    const auto result = s_decode(qr);
    ASSERT_TRUE(result.isValid());
    EXPECT_EQ(std::string(result.bytes().begin(), result.bytes().end()), std::string("ab\0cd", 5));

    // Out-of-range arguments fail instead of reading outside the tables.
    for (auto [level, version, mask] : {std::tuple{4, 0, -1}, {-1, 0, -1}, {0, 41, -1}, {0, -1, -1}, {0, 0, 8}, {0, 0, -2}})
        EXPECT_FALSE(qr.EncodeData(level, version, true, mask, "abc", 3)) << level << " " << version << " " << mask;
}

TEST(QrEncode, KanjiPairsAndTheirLimits)
{
    struct Case {
        const char* bytes;
        int length;
        const char* segments;
    };
    const Case cases[] = {
        {"\x81\x40", 2, "K2 "},           // the first Kanji character
        {"\x81\x3F", 2, "b2 "},           // trail byte below 0x40
        {"\xEB\xC0", 2, "b2 "},           // past the last lead row's end
        {"\x9F\xFD", 2, "b2 "},           // past 0x9FFC
        {"\xEB\xBF", 2, "K2 "},
        {"\x81", 1, "b1 "},               // a lone lead byte at the end
        {"\x8a\xbf\x8e\x9a\x95\xcf", 6, "K6 "},
        // Trail bytes Shift JIS has no character for, taken as Kanji all the same.
        {"\x81\x7F", 2, "K2 "},
        {"\x81\xFF", 2, "K2 "},
        {"\xE0\xFD", 2, "K2 "},
    };
    for (const auto& c : cases) {
        CQR_Encode qr;
        ASSERT_TRUE(qr.EncodeData(1, 0, true, -1, c.bytes, c.length)) << c.segments;
        EXPECT_EQ(s_segments(qr), c.segments);
        // Read back as the same bytes, Kanji or not.
        const auto result = s_decode(qr);
        ASSERT_TRUE(result.isValid()) << c.segments;
        EXPECT_EQ(std::string(result.bytes().begin(), result.bytes().end()), std::string(c.bytes, static_cast<size_t>(c.length)));
    }
    EXPECT_EQ(CQR_Encode::KanjiToBinaly(0x8140), 0);
    EXPECT_EQ(CQR_Encode::KanjiToBinaly(0x935F), 0x0D9F);  // ISO example
    EXPECT_EQ(CQR_Encode::KanjiToBinaly(0xE4AA), 0x1AAA);  // ISO example
}

TEST(QrEncode, SegmentationMergesWhereItSavesBits)
{
    struct Case {
        const char* input;
        const char* segments;
    };
    const Case cases[] = {
        {"0123456789", "N10 "},
        {"HELLO WORLD", "A11 "},
        {"hello", "b5 "},
        {"A1", "A2 "},                               // two short runs: one alphanumeric segment
        {"ABCDEF0123456789012345", "A6 N16 "},       // a long digit run keeps its own segment
        {"a1b", "b3 "},                              // a lone digit between bytes joins them
        {"abc01234567890123456789xyz", "b3 N20 b3 "},
        {"A1b", "b3 "},
    };
    for (const auto& c : cases) {
        CQR_Encode qr;
        ASSERT_TRUE(qr.EncodeData(0, 0, true, -1, c.input, 0)) << c.input;
        EXPECT_EQ(s_segments(qr), c.segments) << c.input;
        const auto result = s_decode(qr);
        ASSERT_TRUE(result.isValid()) << c.input;
        EXPECT_EQ(std::string(result.bytes().begin(), result.bytes().end()), c.input);
    }
}

TEST(QrEncode, VersionSearchAndGroups)
{
    // Digits only at level M: the largest count version 8 holds, one more, and one that
    // needs version 10 and its longer count indicator.
    auto digitsFor = [](int version, int level, int group) {
        const int bits = CQR_Encode::DataCodewords(version, level) * 8;
        int n = 1;
        while (CQR_Encode::GetBitLength(0, n + 1, group) <= bits)
            ++n;
        return n;
    };
    const int max8 = digitsFor(8, 1, 0);
    const int max9 = digitsFor(9, 1, 0);
    for (auto [count, expected] : {std::pair{max8, 8}, {max8 + 1, 9}, {max9, 9}, {max9 + 1, 10}}) {
        auto qr = s_encode(std::string(static_cast<size_t>(count), '7'), 1);
        EXPECT_EQ(qr->symbolVersion, expected) << count << " digits";
    }
    // Version 10 uses the 12-bit numeric count of the middle group.
    auto qr10 = s_encode(std::string(static_cast<size_t>(max9 + 1), '7'), 1);
    EXPECT_EQ(qr10->dataBytes[0] >> 4, 1);
    EXPECT_EQ(((qr10->dataBytes[0] & 0x0F) << 8) | qr10->dataBytes[1], max9 + 1);

    // Level H never needs a smaller version than L.
    for (int n : {10, 100, 500, 1200}) {
        const std::string data(static_cast<size_t>(n), 'q');
        EXPECT_GE(s_encode(data, 3)->symbolVersion, s_encode(data, 0)->symbolVersion);
    }

    // A given version as a minimum, with and without growing.
    const std::string needs6(static_cast<size_t>(CQR_Encode::DataCodewords(5, 1)), 'q');
    bool ok = true;
    s_encode(needs6, 1, 5, false, -1, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(s_encode(needs6, 1, 5, true)->symbolVersion, 6);
    EXPECT_EQ(s_encode("short", 1, 5, false)->symbolVersion, 5);

    // Too long even for version 40.
    s_encode(std::string(2954, 'q'), 0, 0, true, -1, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(s_encode(std::string(2953, 'q'), 0)->symbolVersion, 40);
}

TEST(QrEncode, ModuleCountAndDarkModule)
{
    for (auto [data, version] : {std::pair{std::string("x"), 1}, {std::string(2953, 'q'), 40}}) {
        auto qr = s_encode(data, 0);
        ASSERT_EQ(qr->symbolVersion, version);
        EXPECT_EQ(qr->moduleCount, 4 * version + 17);
        for (int mask = 0; mask < 8; ++mask) {
            auto masked = s_encode(data, 0, 0, true, mask);
            EXPECT_EQ(masked->maskPattern, mask);
            EXPECT_EQ(masked->modules[8][masked->moduleCount - 8], 1);
        }
    }
}

TEST(QrEncode, ChosenMaskHasTheLowestPenaltyAndTheLowerNumberOnATie)
{
    for (const std::string& data : {std::string("x"), std::string("ZORB"), std::string("https://dunmoor.example/pay?amount=12.5"), std::string(300, '5')}) {
        auto chosen = s_encode(data, 1);
        // Scores of the eight masks, each on the symbol as encoded with that mask.
        int best = -1;
        int bestScore = 0;
        for (int mask = 0; mask < 8; ++mask) {
            auto qr = s_encode(data, 1, 0, true, mask);
            const int score = qr->CountPenalty();
            if (best < 0 || score < bestScore) {
                best = mask;
                bestScore = score;
            }
        }
        EXPECT_EQ(chosen->maskPattern, best) << data;
    }
}

TEST(QrEncode, PenaltyRules)
{
    // A symbol whose modules are set by hand: all light scores runs, blocks and balance.
    CQR_Encode qr;
    qr.moduleCount = 21;
    const int n = 21;
    // All light: each of 42 lines is one run of 21 (3 + 16), 400 blocks, 100 % light.
    EXPECT_EQ(qr.CountPenalty(), 42 * 19 + 400 * 3 + 100);

    // One finder-like line: dark, light, dark x3, light, dark from column 4 of row 10 with
    // light all around scores 40 more than the same row without it.
    auto rowWith = [&](bool pattern) {
        CQR_Encode probe;
        probe.moduleCount = n;
        // A checkerboard elsewhere keeps runs and blocks out of the way.
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                probe.modules[x][y] = (x + y) % 2 ? 0x01 : 0x00;
        for (int x = 0; x < n; ++x)
            probe.modules[x][10] = 0;
        if (pattern)
            for (int x : {4, 6, 7, 8, 10})
                probe.modules[x][10] = 0x01;
        return probe.CountPenalty();
    };
    const int with = rowWith(true);
    const int without = rowWith(false);
    // The light row loses its 21-run (3 + 16) and gains runs of 4 (before) and 10 (after: 3 + 5).
    EXPECT_EQ(with - without, 40 - 19 + 8);
}
