// QR symbol encoder; see zyr_qr_encode.h. The capacity tables, indicator lengths, character
// values, generator polynomials, pattern geometry, masks and the format and version
// information are those of ISO/IEC 18004; what is our own is the version search, the
// segmentation with its merging rules, and the penalty score that picks the mask.
#include "app/ui/qrcode/zyr_qr_encode.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// A run of equally sized error-correction blocks. A level uses one or two runs, and a zero count
// marks the second as absent. EncodeData takes codewords - dataCodewords from the first run and
// applies it to both, so the two must agree on that difference.
struct BlockGroup {
    int count;
    int codewords;      // per block, data and error correction
    int dataCodewords;  // per block
};

// A table row, found by using the version as the index; row 0 is a zero filler. The block runs
// must add up to the row's totals, because EncodeData cuts the data and fills the symbol by them:
// version 5 at level Q has 2 x 15 + 2 x 16 = 62 data codewords and 2 x 33 + 2 x 34 = 134 codewords
// in all.
struct VersionInfo {
    int version;
    int totalCodewords;
    int dataCodewords[4];  // L, M, Q, H
    int alignCount;        // alignment coordinates besides 6
    int align[6];
    BlockGroup blocks[4][2];
};

// clang-format off
const VersionInfo QR_VersonInfo[41] = {
    {0, 0, {0, 0, 0, 0}, 0, {0, 0, 0, 0, 0, 0}, {{{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}}},
    {1, 26, {19, 16, 13, 9}, 0, {0, 0, 0, 0, 0, 0}, {{{1, 26, 19}, {0, 0, 0}}, {{1, 26, 16}, {0, 0, 0}}, {{1, 26, 13}, {0, 0, 0}}, {{1, 26, 9}, {0, 0, 0}}}},
    {2, 44, {34, 28, 22, 16}, 1, {18, 0, 0, 0, 0, 0}, {{{1, 44, 34}, {0, 0, 0}}, {{1, 44, 28}, {0, 0, 0}}, {{1, 44, 22}, {0, 0, 0}}, {{1, 44, 16}, {0, 0, 0}}}},
    {3, 70, {55, 44, 34, 26}, 1, {22, 0, 0, 0, 0, 0}, {{{1, 70, 55}, {0, 0, 0}}, {{1, 70, 44}, {0, 0, 0}}, {{2, 35, 17}, {0, 0, 0}}, {{2, 35, 13}, {0, 0, 0}}}},
    {4, 100, {80, 64, 48, 36}, 1, {26, 0, 0, 0, 0, 0}, {{{1, 100, 80}, {0, 0, 0}}, {{2, 50, 32}, {0, 0, 0}}, {{2, 50, 24}, {0, 0, 0}}, {{4, 25, 9}, {0, 0, 0}}}},
    {5, 134, {108, 86, 62, 46}, 1, {30, 0, 0, 0, 0, 0}, {{{1, 134, 108}, {0, 0, 0}}, {{2, 67, 43}, {0, 0, 0}}, {{2, 33, 15}, {2, 34, 16}}, {{2, 33, 11}, {2, 34, 12}}}},
    {6, 172, {136, 108, 76, 60}, 1, {34, 0, 0, 0, 0, 0}, {{{2, 86, 68}, {0, 0, 0}}, {{4, 43, 27}, {0, 0, 0}}, {{4, 43, 19}, {0, 0, 0}}, {{4, 43, 15}, {0, 0, 0}}}},
    {7, 196, {156, 124, 88, 66}, 2, {22, 38, 0, 0, 0, 0}, {{{2, 98, 78}, {0, 0, 0}}, {{4, 49, 31}, {0, 0, 0}}, {{2, 32, 14}, {4, 33, 15}}, {{4, 39, 13}, {1, 40, 14}}}},
    {8, 242, {194, 154, 110, 86}, 2, {24, 42, 0, 0, 0, 0}, {{{2, 121, 97}, {0, 0, 0}}, {{2, 60, 38}, {2, 61, 39}}, {{4, 40, 18}, {2, 41, 19}}, {{4, 40, 14}, {2, 41, 15}}}},
    {9, 292, {232, 182, 132, 100}, 2, {26, 46, 0, 0, 0, 0}, {{{2, 146, 116}, {0, 0, 0}}, {{3, 58, 36}, {2, 59, 37}}, {{4, 36, 16}, {4, 37, 17}}, {{4, 36, 12}, {4, 37, 13}}}},
    {10, 346, {274, 216, 154, 122}, 2, {28, 50, 0, 0, 0, 0}, {{{2, 86, 68}, {2, 87, 69}}, {{4, 69, 43}, {1, 70, 44}}, {{6, 43, 19}, {2, 44, 20}}, {{6, 43, 15}, {2, 44, 16}}}},
    {11, 404, {324, 254, 180, 140}, 2, {30, 54, 0, 0, 0, 0}, {{{4, 101, 81}, {0, 0, 0}}, {{1, 80, 50}, {4, 81, 51}}, {{4, 50, 22}, {4, 51, 23}}, {{3, 36, 12}, {8, 37, 13}}}},
    {12, 466, {370, 290, 206, 158}, 2, {32, 58, 0, 0, 0, 0}, {{{2, 116, 92}, {2, 117, 93}}, {{6, 58, 36}, {2, 59, 37}}, {{4, 46, 20}, {6, 47, 21}}, {{7, 42, 14}, {4, 43, 15}}}},
    {13, 532, {428, 334, 244, 180}, 2, {34, 62, 0, 0, 0, 0}, {{{4, 133, 107}, {0, 0, 0}}, {{8, 59, 37}, {1, 60, 38}}, {{8, 44, 20}, {4, 45, 21}}, {{12, 33, 11}, {4, 34, 12}}}},
    {14, 581, {461, 365, 261, 197}, 3, {26, 46, 66, 0, 0, 0}, {{{3, 145, 115}, {1, 146, 116}}, {{4, 64, 40}, {5, 65, 41}}, {{11, 36, 16}, {5, 37, 17}}, {{11, 36, 12}, {5, 37, 13}}}},
    {15, 655, {523, 415, 295, 223}, 3, {26, 48, 70, 0, 0, 0}, {{{5, 109, 87}, {1, 110, 88}}, {{5, 65, 41}, {5, 66, 42}}, {{5, 54, 24}, {7, 55, 25}}, {{11, 36, 12}, {7, 37, 13}}}},
    {16, 733, {589, 453, 325, 253}, 3, {26, 50, 74, 0, 0, 0}, {{{5, 122, 98}, {1, 123, 99}}, {{7, 73, 45}, {3, 74, 46}}, {{15, 43, 19}, {2, 44, 20}}, {{3, 45, 15}, {13, 46, 16}}}},
    {17, 815, {647, 507, 367, 283}, 3, {30, 54, 78, 0, 0, 0}, {{{1, 135, 107}, {5, 136, 108}}, {{10, 74, 46}, {1, 75, 47}}, {{1, 50, 22}, {15, 51, 23}}, {{2, 42, 14}, {17, 43, 15}}}},
    {18, 901, {721, 563, 397, 313}, 3, {30, 56, 82, 0, 0, 0}, {{{5, 150, 120}, {1, 151, 121}}, {{9, 69, 43}, {4, 70, 44}}, {{17, 50, 22}, {1, 51, 23}}, {{2, 42, 14}, {19, 43, 15}}}},
    {19, 991, {795, 627, 445, 341}, 3, {30, 58, 86, 0, 0, 0}, {{{3, 141, 113}, {4, 142, 114}}, {{3, 70, 44}, {11, 71, 45}}, {{17, 47, 21}, {4, 48, 22}}, {{9, 39, 13}, {16, 40, 14}}}},
    {20, 1085, {861, 669, 485, 385}, 3, {34, 62, 90, 0, 0, 0}, {{{3, 135, 107}, {5, 136, 108}}, {{3, 67, 41}, {13, 68, 42}}, {{15, 54, 24}, {5, 55, 25}}, {{15, 43, 15}, {10, 44, 16}}}},
    {21, 1156, {932, 714, 512, 406}, 4, {28, 50, 72, 94, 0, 0}, {{{4, 144, 116}, {4, 145, 117}}, {{17, 68, 42}, {0, 0, 0}}, {{17, 50, 22}, {6, 51, 23}}, {{19, 46, 16}, {6, 47, 17}}}},
    {22, 1258, {1006, 782, 568, 442}, 4, {26, 50, 74, 98, 0, 0}, {{{2, 139, 111}, {7, 140, 112}}, {{17, 74, 46}, {0, 0, 0}}, {{7, 54, 24}, {16, 55, 25}}, {{34, 37, 13}, {0, 0, 0}}}},
    {23, 1364, {1094, 860, 614, 464}, 4, {30, 54, 78, 102, 0, 0}, {{{4, 151, 121}, {5, 152, 122}}, {{4, 75, 47}, {14, 76, 48}}, {{11, 54, 24}, {14, 55, 25}}, {{16, 45, 15}, {14, 46, 16}}}},
    {24, 1474, {1174, 914, 664, 514}, 4, {28, 54, 80, 106, 0, 0}, {{{6, 147, 117}, {4, 148, 118}}, {{6, 73, 45}, {14, 74, 46}}, {{11, 54, 24}, {16, 55, 25}}, {{30, 46, 16}, {2, 47, 17}}}},
    {25, 1588, {1276, 1000, 718, 538}, 4, {32, 58, 84, 110, 0, 0}, {{{8, 132, 106}, {4, 133, 107}}, {{8, 75, 47}, {13, 76, 48}}, {{7, 54, 24}, {22, 55, 25}}, {{22, 45, 15}, {13, 46, 16}}}},
    {26, 1706, {1370, 1062, 754, 596}, 4, {30, 58, 86, 114, 0, 0}, {{{10, 142, 114}, {2, 143, 115}}, {{19, 74, 46}, {4, 75, 47}}, {{28, 50, 22}, {6, 51, 23}}, {{33, 46, 16}, {4, 47, 17}}}},
    {27, 1828, {1468, 1128, 808, 628}, 4, {34, 62, 90, 118, 0, 0}, {{{8, 152, 122}, {4, 153, 123}}, {{22, 73, 45}, {3, 74, 46}}, {{8, 53, 23}, {26, 54, 24}}, {{12, 45, 15}, {28, 46, 16}}}},
    {28, 1921, {1531, 1193, 871, 661}, 5, {26, 50, 74, 98, 122, 0}, {{{3, 147, 117}, {10, 148, 118}}, {{3, 73, 45}, {23, 74, 46}}, {{4, 54, 24}, {31, 55, 25}}, {{11, 45, 15}, {31, 46, 16}}}},
    {29, 2051, {1631, 1267, 911, 701}, 5, {30, 54, 78, 102, 126, 0}, {{{7, 146, 116}, {7, 147, 117}}, {{21, 73, 45}, {7, 74, 46}}, {{1, 53, 23}, {37, 54, 24}}, {{19, 45, 15}, {26, 46, 16}}}},
    {30, 2185, {1735, 1373, 985, 745}, 5, {26, 52, 78, 104, 130, 0}, {{{5, 145, 115}, {10, 146, 116}}, {{19, 75, 47}, {10, 76, 48}}, {{15, 54, 24}, {25, 55, 25}}, {{23, 45, 15}, {25, 46, 16}}}},
    {31, 2323, {1843, 1455, 1033, 793}, 5, {30, 56, 82, 108, 134, 0}, {{{13, 145, 115}, {3, 146, 116}}, {{2, 74, 46}, {29, 75, 47}}, {{42, 54, 24}, {1, 55, 25}}, {{23, 45, 15}, {28, 46, 16}}}},
    {32, 2465, {1955, 1541, 1115, 845}, 5, {34, 60, 86, 112, 138, 0}, {{{17, 145, 115}, {0, 0, 0}}, {{10, 74, 46}, {23, 75, 47}}, {{10, 54, 24}, {35, 55, 25}}, {{19, 45, 15}, {35, 46, 16}}}},
    {33, 2611, {2071, 1631, 1171, 901}, 5, {30, 58, 86, 114, 142, 0}, {{{17, 145, 115}, {1, 146, 116}}, {{14, 74, 46}, {21, 75, 47}}, {{29, 54, 24}, {19, 55, 25}}, {{11, 45, 15}, {46, 46, 16}}}},
    {34, 2761, {2191, 1725, 1231, 961}, 5, {34, 62, 90, 118, 146, 0}, {{{13, 145, 115}, {6, 146, 116}}, {{14, 74, 46}, {23, 75, 47}}, {{44, 54, 24}, {7, 55, 25}}, {{59, 46, 16}, {1, 47, 17}}}},
    {35, 2876, {2306, 1812, 1286, 986}, 6, {30, 54, 78, 102, 126, 150}, {{{12, 151, 121}, {7, 152, 122}}, {{12, 75, 47}, {26, 76, 48}}, {{39, 54, 24}, {14, 55, 25}}, {{22, 45, 15}, {41, 46, 16}}}},
    {36, 3034, {2434, 1914, 1354, 1054}, 6, {24, 50, 76, 102, 128, 154}, {{{6, 151, 121}, {14, 152, 122}}, {{6, 75, 47}, {34, 76, 48}}, {{46, 54, 24}, {10, 55, 25}}, {{2, 45, 15}, {64, 46, 16}}}},
    {37, 3196, {2566, 1992, 1426, 1096}, 6, {28, 54, 80, 106, 132, 158}, {{{17, 152, 122}, {4, 153, 123}}, {{29, 74, 46}, {14, 75, 47}}, {{49, 54, 24}, {10, 55, 25}}, {{24, 45, 15}, {46, 46, 16}}}},
    {38, 3362, {2702, 2102, 1502, 1142}, 6, {32, 58, 84, 110, 136, 162}, {{{4, 152, 122}, {18, 153, 123}}, {{13, 74, 46}, {32, 75, 47}}, {{48, 54, 24}, {14, 55, 25}}, {{42, 45, 15}, {32, 46, 16}}}},
    {39, 3532, {2812, 2216, 1582, 1222}, 6, {26, 54, 82, 110, 138, 166}, {{{20, 147, 117}, {4, 148, 118}}, {{40, 75, 47}, {7, 76, 48}}, {{43, 54, 24}, {22, 55, 25}}, {{10, 45, 15}, {67, 46, 16}}}},
    {40, 3706, {2956, 2334, 1666, 1276}, 6, {30, 58, 86, 114, 142, 170}, {{{19, 148, 118}, {6, 149, 119}}, {{18, 75, 47}, {31, 76, 48}}, {{34, 54, 24}, {34, 55, 25}}, {{20, 45, 15}, {61, 46, 16}}}},
};
// clang-format on

const int nIndicatorLenNumeral[3] = {10, 12, 14};
const int nIndicatorLenAlphabet[3] = {9, 11, 13};
const int nIndicatorLen8Bit[3] = {8, 16, 16};
const int nIndicatorLenKanji[3] = {8, 10, 12};

// First and last version of each group that shares indicator lengths. s_groupOf repeats these
// bounds and must change with them; otherwise a stream could be written with one indicator length
// and placed in a version that expects another.
const int kGroupFirst[3] = {1, 10, 27};
const int kGroupLast[3] = {9, 26, 40};

int s_groupOf(int version)
{
    return version <= 9 ? 0 : version <= 26 ? 1 : 2;
}

// The mode numbers here are the ones kept in segmentModes: 0 numeric, 1 alphanumeric, 2 8-bit, 3
// Kanji. Any other number is treated as Kanji.
int s_indicatorLength(int mode, int group)
{
    switch (mode) {
    case 0: return nIndicatorLenNumeral[group];
    case 1: return nIndicatorLenAlphabet[group];
    case 2: return nIndicatorLen8Bit[group];
    default: return nIndicatorLenKanji[group];
    }
}

// GF(256) over x^8 + x^4 + x^3 + x^2 + 1: antilog and log tables, and the generator
// polynomials by number of error-correction codewords (coefficients as exponents, the
// leading 1 left out).
struct GaloisTables {
    unsigned char byExpToInt[256] = {};
    unsigned char byIntToExp[256] = {};
    std::array<std::vector<unsigned char>, 69> byRSExp;

    // The log tables are filled first because the polynomial products below already use mul.
    GaloisTables()
    {
        int value = 1;
        for (int i = 0; i < 255; ++i) {
            byExpToInt[i] = static_cast<unsigned char>(value);
            byIntToExp[value] = static_cast<unsigned char>(i);
            value <<= 1;
            // Reduces the doubled value back to eight bits: after 128 comes 256, and 256 ^ 0x11D =
            // 29.
            if (value & 0x100)
                value ^= 0x11D;
        }
        byExpToInt[255] = byExpToInt[0];
        for (int n = 1; n < static_cast<int>(byRSExp.size()); ++n) {
            // Product of (x - a^i) for i = 0 .. n-1, kept as plain coefficients.
            std::vector<unsigned char> poly{1};
            // Multiplying by (x - a^i) adds the polynomial shifted by one place to the polynomial
            // times a^i; subtraction is XOR in this field. For n = 2 the result is x^2 + 3x + 2,
            // stored below as the exponents 25 and 1.
            for (int i = 0; i < n; ++i) {
                std::vector<unsigned char> next(poly.size() + 1, 0);
                for (size_t k = 0; k < poly.size(); ++k) {
                    next[k] ^= poly[k];
                    next[k + 1] ^= mul(poly[k], byExpToInt[i]);
                }
                poly = std::move(next);
            }
            auto& exps = byRSExp[n];
            for (size_t k = 1; k < poly.size(); ++k)
                exps.push_back(byIntToExp[poly[k]]);
        }
    }

    unsigned char mul(unsigned char a, unsigned char b) const
    {
        // Zero has no logarithm, so it is answered before the tables are read. For other values
        // the exponents add, modulo 255 because a^255 = 1.
        if (!a || !b)
            return 0;
        return byExpToInt[(byIntToExp[a] + byIntToExp[b]) % 255];
    }
};

const GaloisTables& s_gf()
{
    // Built at the first call and only read afterwards. The language makes the initialisation of a
    // local static safe when several threads arrive together.
    static const GaloisTables tables;
    return tables;
}

// Flags of a module while the symbol is being built. kFunction marks a place that data and masks
// must leave alone, and kFunctionDark gives its colour. For other places kDataBit holds the
// unmasked bit and kMasked the colour after the current mask, so another mask can be tried without
// laying the data again. FormatModule replaces the flags with 0 and 1 at the end.
constexpr unsigned char kFunction = 0x20;
constexpr unsigned char kFunctionDark = 0x10;
constexpr unsigned char kDataBit = 0x02;
constexpr unsigned char kMasked = 0x01;

}  // namespace

bool CQR_Encode::IsNumeralData(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool CQR_Encode::IsAlphabetData(unsigned char c)
{
    return IsNumeralData(c) || (c >= 'A' && c <= 'Z') || c == ' ' || c == '$' || c == '%' || c == '*' ||
           c == '+' || c == '-' || c == '.' || c == '/' || c == ':';
}

// Tests a two-byte Shift JIS character, lead byte first. Both bytes count: 0x93 0x5F is accepted,
// while 0x93 0x30 is refused because the second byte is below 0x40.
bool CQR_Encode::IsKanjiData(unsigned char c1, unsigned char c2)
{
    if (((c1 >= 0x81 && c1 <= 0x9F) || (c1 >= 0xE0 && c1 <= 0xEB)) && c2 >= 0x40) {
        if ((c1 == 0x9F && c2 > 0xFC) || (c1 == 0xEB && c2 > 0xBF))
            return false;
        return true;
    }
    return false;
}

// Gives the value 0 to 44 of a character that IsAlphabetData has accepted. The check must come
// first, since an unknown character would fall through to the value of ':'.
unsigned char CQR_Encode::AlphabetToBinaly(unsigned char c)
{
    if (IsNumeralData(c))
        return static_cast<unsigned char>(c - '0');
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c - 'A' + 10);
    switch (c) {
    case ' ': return 36;
    case '$': return 37;
    case '%': return 38;
    case '*': return 39;
    case '+': return 40;
    case '-': return 41;
    case '.': return 42;
    case '/': return 43;
    default: return 44;  // ':'
    }
}

// Packs a two-byte character into 13 bits. The subtraction closes the gap between the two
// lead-byte ranges, then the high byte counts in steps of 0xC0. For 0x935F: 0x935F - 0x8140 =
// 0x121F, and 0x12 * 0xC0 + 0x1F = 0xD9F.
unsigned short CQR_Encode::KanjiToBinaly(unsigned short c)
{
    c = static_cast<unsigned short>(c >= 0x8140 && c <= 0x9FFC ? c - 0x8140 : c - 0xC140);
    return static_cast<unsigned short>((c >> 8) * 0xC0 + (c & 0xFF));
}

// An unknown version or level gives 0 instead of a read outside the table.
int CQR_Encode::DataCodewords(int version, int level)
{
    if (version < 1 || version > 40 || level < 0 || level > 3)
        return 0;
    return QR_VersonInfo[version].dataCodewords[level];
}

// Gives the full cost of a segment in bits, with its 4-bit mode and its count indicator. Length is
// in bytes for every mode, so a Kanji character counts as 2. Five digits in group 0 cost 4 + 10 +
// 10 + 7 = 31 bits. The sums must match what EncodeSourceData writes, because the merging
// decisions rest on them.
int CQR_Encode::GetBitLength(int mode, int length, int group)
{
    int bits = 4 + s_indicatorLength(mode, group);
    switch (mode) {
    case 0:
        bits += 10 * (length / 3);
        if (length % 3 == 1)
            bits += 4;
        else if (length % 3 == 2)
            bits += 7;
        break;
    case 1: bits += 11 * (length / 2) + 6 * (length % 2); break;
    case 2: bits += 8 * length; break;
    default: bits += 13 * (length / 2); break;
    }
    return bits;
}

// Appends the low bits of value, highest first. Four bits of value 5 at bitCount 6 set 0x01 in
// byte 0 and 0x40 in byte 1. Only ones are written, so dataBytes must have been cleared before.
// Once a write does not fit, bitCount becomes -1 and later writes fail as well, which lets callers
// append a whole message and check once at the end.
bool CQR_Encode::SetBitStream(int value, int length)
{
    if (bitCount == -1 || bitCount + length > kMaxBits) {
        bitCount = -1;
        return false;
    }
    for (int i = length - 1; i >= 0; --i, ++bitCount)
        if ((value >> i) & 1)
            dataBytes[bitCount / 8] |= static_cast<unsigned char>(0x80 >> (bitCount % 8));
    return true;
}

// Splits the source into segments, merges neighbours while that saves bits, and writes the result
// into dataBytes. The group matters because longer count indicators make extra segments dearer, so
// the same text may split differently in another group. False means that the stream exceeded
// kMaxBits; bitCount is then -1.
bool CQR_Encode::EncodeSourceData(const unsigned char* source, int length, int group)
{
    auto& modes = segmentModes;
    auto& lengths = segmentLengths;
    modes.clear();
    lengths.clear();

    // 1. Runs of one mode.
    for (int i = 0; i < length;) {
        unsigned char mode;
        int width = 1;
        // Kanji is tested first because the second byte of a pair may itself look like a letter;
        // testing single bytes first would tear the pair apart. A lead byte at the very end has no
        // partner and goes to 8-bit.
        if (i + 1 < length && IsKanjiData(source[i], source[i + 1])) {
            mode = 3;
            width = 2;
        } else if (IsNumeralData(source[i])) {
            mode = 0;
        } else if (IsAlphabetData(source[i])) {
            mode = 1;
        } else {
            mode = 2;
        }
        if (!modes.empty() && modes.back() == mode) {
            lengths.back() += width;
        } else {
            modes.push_back(mode);
            lengths.push_back(width);
        }
        i += width;
    }

    auto count = [&] { return static_cast<int>(modes.size()); };
    auto bits = [&](int s) { return GetBitLength(modes[s], lengths[s], group); };
    auto erase = [&](int s) {
        modes.erase(modes.begin() + s);
        lengths.erase(lengths.begin() + s);
    };

    // 2. Numeric and alphanumeric neighbours become one alphanumeric segment, or join an
    // 8-bit neighbour, whichever is shorter.
    for (int s = 0; s + 1 < count();) {
        const bool mixed = (modes[s] == 0 && modes[s + 1] == 1) || (modes[s] == 1 && modes[s + 1] == 0);
        if (!mixed) {
            ++s;
            continue;
        }
        // For "A1" in group 0 the two segments cost 19 + 18 = 37 bits, and one alphanumeric
        // segment costs 4 + 9 + 11 = 24, so they are joined. At equal cost the split stays.
        const int src = bits(s) + bits(s + 1);
        const int dst = GetBitLength(1, lengths[s] + lengths[s + 1], group);
        if (src <= dst) {
            ++s;
            continue;
        }
        // Price of the other choice, in which the 8-bit segment before s swallows s and s + 1
        // stays as it is. It is kept if it costs no more than the alphanumeric merge beside the
        // untouched 8-bit segment. Zero stands for "not available" and cannot be a real price,
        // since a header alone takes at least 12 bits.
        int front = 0;
        if (s >= 1 && modes[s - 1] == 2) {
            front = GetBitLength(2, lengths[s - 1] + lengths[s], group) + bits(s + 1);
            if (front > dst + GetBitLength(2, lengths[s - 1], group))
                front = 0;
        }
        // The same comparison for the 8-bit segment after the pair, which would swallow s + 1.
        int behind = 0;
        if (s + 2 < count() && modes[s + 2] == 2) {
            behind = bits(s) + GetBitLength(2, lengths[s + 1] + lengths[s + 2], group);
            if (behind > dst + GetBitLength(2, lengths[s + 2], group))
                behind = 0;
        }
        // Takes the cheaper 8-bit choice, and the one behind when both cost the same. After the
        // erase, s stands on a different pair, which is why it does not advance here.
        if (front != 0 && (behind == 0 || front < behind)) {
            lengths[s - 1] += lengths[s];
            erase(s);
        } else if (behind != 0) {
            modes[s + 1] = 2;
            lengths[s + 1] += lengths[s + 2];
            erase(s + 2);
        } else {
            // The merged segment may now touch another alphanumeric one on either side. These are
            // joined too, as two neighbours of one mode would only pay for a second header. The
            // later segment is taken in first, while the indexes of the earlier ones still hold.
            if (s + 2 < count() && modes[s + 2] == 1) {
                lengths[s + 1] += lengths[s + 2];
                erase(s + 2);
            }
            modes[s] = 1;
            lengths[s] += lengths[s + 1];
            erase(s + 1);
            if (s >= 1 && modes[s - 1] == 1) {
                lengths[s - 1] += lengths[s];
                erase(s);
            }
        }
    }

    // 3. Pairs cheaper as one 8-bit segment become one (any mode, Kanji included).
    const int byteHeader = 4 + nIndicatorLen8Bit[group];
    for (int s = 0; s + 1 < count();) {
        const int src = bits(s) + bits(s + 1);
        // An 8-bit neighbour would take the pair in under its own header, so that header is not
        // charged again. For "a1" in group 0 without neighbours the pair costs 20 + 18 = 38 bits
        // against 4 + 8 + 16 = 28, and it is merged.
        int dst = GetBitLength(2, lengths[s] + lengths[s + 1], group);
        if (s >= 1 && modes[s - 1] == 2)
            dst -= byteHeader;
        if (s + 2 < count() && modes[s + 2] == 2)
            dst -= byteHeader;
        if (src <= dst) {
            ++s;
            continue;
        }
        // Joins the 8-bit segment before. Stepping back puts s on that grown segment, with the
        // second half of the pair still at s + 1, as the lines below expect.
        if (s >= 1 && modes[s - 1] == 2) {
            lengths[s - 1] += lengths[s];
            erase(s);
            --s;
        }
        if (s + 2 < count() && modes[s + 2] == 2) {
            lengths[s + 1] += lengths[s + 2];
            erase(s + 2);
        }
        modes[s] = 2;
        lengths[s] += lengths[s + 1];
        erase(s + 1);
        // The larger 8-bit segment may have made a merge with its predecessor worthwhile, so that
        // pair is weighed again. The loop ends because every merge removes at least one segment.
        if (s > 0)
            --s;
    }
    segmentCount = count();

    // 4. The bit stream.
    std::memset(dataBytes, 0, sizeof dataBytes);
    bitCount = 0;
    int pos = 0;
    for (int s = 0; s < segmentCount && bitCount != -1; ++s) {
        const int mode = modes[s];
        const int len = lengths[s];
        const unsigned char* p = source + pos;
        pos += len;
        // The mode indicator has one bit per mode: 0001 numeric, 0010 alphanumeric, 0100 8-bit,
        // 1000 Kanji.
        SetBitStream(1 << mode, 4);
        // The count is in characters, so the byte length of a Kanji segment is halved.
        SetBitStream(mode == 3 ? len / 2 : len, s_indicatorLength(mode, group));
        switch (mode) {
        case 0:
            for (int i = 0; i < len; i += 3) {
                const int n = std::min(3, len - i);
                int value = 0;
                for (int k = 0; k < n; ++k)
                    value = value * 10 + (p[i + k] - '0');
                // The width follows the digits left: "12345" becomes 123 in 10 bits and 45 in 7.
                SetBitStream(value, n == 3 ? 10 : n == 2 ? 7 : 4);
            }
            break;
        case 1:
            for (int i = 0; i < len; i += 2) {
                // Two characters form one number in base 45: "AB" is 10 * 45 + 11 = 461. The
                // largest, 44 * 45 + 44 = 2024, still fits 11 bits.
                if (i + 1 < len)
                    SetBitStream(AlphabetToBinaly(p[i]) * 45 + AlphabetToBinaly(p[i + 1]), 11);
                else
                    SetBitStream(AlphabetToBinaly(p[i]), 6);
            }
            break;
        case 2:
            for (int i = 0; i < len; ++i)
                SetBitStream(p[i], 8);
            break;
        default:
            for (int i = 0; i + 1 < len; i += 2)
                SetBitStream(KanjiToBinaly(static_cast<unsigned short>(p[i] << 8 | p[i + 1])), 13);
            break;
        }
    }
    return bitCount != -1;
}

// Returns the smallest fitting version in the first group that can hold the text, or 0 if none
// can. A requested version only sets the group to start from, so the answer may be smaller than
// the request. On success dataBytes and bitCount hold the stream written for the group of the
// returned version.
int CQR_Encode::GetEncodeVersion(int version, const unsigned char* source, int length)
{
    for (int group = version == 0 ? 0 : s_groupOf(version); group < 3; ++group) {
        if (!EncodeSourceData(source, length, group))
            continue;
        // Rounded up to whole codewords. At level M, 14 bytes of 8-bit text take 12 + 112 = 124
        // bits, or 16 codewords, and fit version 1; 15 bytes need 17 codewords and move to version
        // 2.
        const int bytes = (bitCount + 7) / 8;
        for (int v = kGroupFirst[group]; v <= kGroupLast[group]; ++v)
            if (QR_VersonInfo[v].dataCodewords[ecLevel] >= bytes)
                return v;
    }
    return 0;
}

// Runs the whole encoding: stream, padding, blocks, error correction, then the module matrix.
// Version 0 means the smallest that fits, and mask -1 lets the penalty score choose. False leaves
// moduleCount and modules as an earlier call set them, so the result must be checked before they
// are read.
bool CQR_Encode::EncodeData(int level, int version, bool autoExtend, int mask, const char* source, int sourceLength)
{
    if (level < 0 || level > 3 || version < 0 || version > 40 || mask < -1 || mask > 7 || !source)
        return false;
    ecLevel = level;
    maskPattern = mask;
    // Without a positive length the source must end in a NUL byte. Empty text is refused.
    const int length = sourceLength > 0 ? sourceLength : static_cast<int>(std::strlen(source));
    if (length == 0)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(source);

    const int fitting = GetEncodeVersion(version, bytes, length);
    if (fitting == 0)
        return false;
    // With autoExtend the requested version is a minimum; without it, text that needs a larger
    // version fails. Raising the version to the requested one keeps the stream valid, since the
    // search began in that version's group and a smaller fit lies in the same group.
    if (version == 0 || autoExtend)
        symbolVersion = std::max(fitting, version);
    else if (fitting <= version)
        symbolVersion = version;
    else
        return false;

    const VersionInfo& info = QR_VersonInfo[symbolVersion];
    const int dataCount = info.dataCodewords[ecLevel];

    // Terminator, then the alternating pad codewords.
    const int terminator = std::min(4, dataCount * 8 - bitCount);
    if (terminator > 0)
        SetBitStream(0, terminator);
    // Padding starts at the next whole byte. The bits skipped before it are already zero from the
    // clearing in EncodeSourceData.
    for (int i = (bitCount + 7) / 8, k = 0; i < dataCount; ++i, ++k)
        dataBytes[i] = k % 2 == 0 ? 0xEC : 0x11;

    // Blocks, error correction and interleaving.
    const BlockGroup* groups = info.blocks[ecLevel];
    const int ecLength = groups[0].codewords - groups[0].dataCodewords;
    const int blockCount = groups[0].count + groups[1].count;
    // 81 is the largest block count in the table, 20 + 61 for version 40 at level H.
    int blockStart[81];
    int blockData[81];
    // Cuts the data into consecutive blocks. Version 5 at level Q has blocks of 15, 15, 16 and 16
    // codewords, starting at 0, 15, 30 and 46.
    for (int b = 0, offset = 0; b < blockCount; ++b) {
        blockStart[b] = offset;
        blockData[b] = b < groups[0].count ? groups[0].dataCodewords : groups[1].dataCodewords;
        offset += blockData[b];
    }
    const int maxData = std::max(groups[0].dataCodewords, groups[1].dataCodewords);
    codewordCount = info.totalCodewords;
    int out = 0;
    // Takes one codeword from each block in turn, so damage in one spot is spread over several
    // blocks. Shorter blocks drop out of the last round: in the example above, round 15 takes only
    // from the two blocks of 16.
    for (int i = 0; i < maxData; ++i)
        for (int b = 0; b < blockCount; ++b)
            if (i < blockData[b])
                codewords[out++] = dataBytes[blockStart[b] + i];
    unsigned char ec[81][68];
    // Computed from dataBytes, block by block, and not from the interleaved codewords. The
    // error-correction length is the same for all blocks, so the interleaving below needs no
    // length check.
    for (int b = 0; b < blockCount; ++b)
        GetRSCodeWord(dataBytes + blockStart[b], blockData[b], ecLength, ec[b]);
    for (int i = 0; i < ecLength; ++i)
        for (int b = 0; b < blockCount; ++b)
            codewords[out++] = ec[b][i];

    moduleCount = symbolVersion * 4 + 17;
    FormatModule();
    return true;
}

// Polynomial division with ec as a shift register; what remains at the end is the error
// correction, highest power first. With ecLength 2 the data {1} leaves {3, 2}, the generator's
// coefficients after its leading 1. ecLength must be from 1 to 68, the sizes for which a generator
// exists.
void CQR_Encode::GetRSCodeWord(const unsigned char* data, int dataLength, int ecLength, unsigned char* ec) const
{
    const GaloisTables& gf = s_gf();
    const auto& generator = gf.byRSExp[static_cast<size_t>(ecLength)];
    std::memset(ec, 0, static_cast<size_t>(ecLength));
    for (int i = 0; i < dataLength; ++i) {
        // The factor is read before the shift, which pushes out ec[0]. That term cancels against
        // the generator's leading 1, which is why the stored polynomial leaves it out.
        const unsigned char factor = static_cast<unsigned char>(data[i] ^ ec[0]);
        std::memmove(ec, ec + 1, static_cast<size_t>(ecLength - 1));
        ec[ecLength - 1] = 0;
        // A zero factor adds nothing and has no logarithm, so the shift alone is the step.
        if (!factor)
            continue;
        const int factorExp = gf.byIntToExp[factor];
        for (int k = 0; k < ecLength; ++k)
            ec[k] ^= gf.byExpToInt[(generator[static_cast<size_t>(k)] + factorExp) % 255];
    }
}

void CQR_Encode::SetFinderPattern(int x, int y)
{
    // 7 x 7: dark ring, light ring, dark 3 x 3 core.
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            const bool ring = i == 0 || i == 6 || j == 0 || j == 6;
            const bool core = i >= 2 && i <= 4 && j >= 2 && j <= 4;
            modules[x + i][y + j] = (ring || core) ? kFunction | kFunctionDark : kFunction;
        }
}

void CQR_Encode::SetAlignmentPattern(int x, int y)
{
    // x and y are the centre. A centre already taken lies in a finder pattern, as happens for
    // coordinate pairs near three of the corners, and no alignment pattern belongs there.
    if (modules[x][y] & kFunction)
        return;
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) {
            const bool dark = i == -2 || i == 2 || j == -2 || j == 2 || (i == 0 && j == 0);
            modules[x + i][y + j] = dark ? kFunction | kFunctionDark : kFunction;
        }
}

void CQR_Encode::SetVersionPattern()
{
    if (symbolVersion < 7)
        return;
    // Appends 12 check bits to the version. For version 7, 0x7000 ^ (0x1F25 << 2) leaves 0xC94,
    // and with the version put back the result is 0x7C94.
    int bits = symbolVersion << 12;
    for (int i = 17; i >= 12; --i)  // BCH(18, 6), generator 0x1F25
        if (bits & (1 << i))
            bits ^= 0x1F25 << (i - 12);
    bits |= symbolVersion << 12;
    for (int i = 0; i < 18; ++i) {
        const unsigned char value = (bits >> i) & 1 ? kFunction | kFunctionDark : kFunction;
        // The 18 bits fill a 3 x 6 block beside a finder pattern, lowest bit first, and its mirror
        // image in the opposite corner.
        const int a = moduleCount - 11 + i % 3;
        const int b = i / 3;
        modules[a][b] = value;  // top right
        modules[b][a] = value;  // bottom left
    }
}

// Draws everything that is not data and marks it with kFunction. This has to be complete before
// the codewords are laid, since SetCodeWordPattern finds its way by that flag. The finder patterns
// come before the alignment patterns, whose overlap test depends on them.
void CQR_Encode::SetFunctionModule()
{
    const int n = moduleCount;
    SetFinderPattern(0, 0);
    SetFinderPattern(n - 7, 0);
    SetFinderPattern(0, n - 7);
    // Separators: the light line around each finder pattern, inside the symbol.
    for (int i = 0; i < 8; ++i) {
        modules[i][7] = modules[7][i] = kFunction;
        modules[n - 8][i] = modules[n - 1 - i][7] = kFunction;
        modules[i][n - 8] = modules[7][n - 1 - i] = kFunction;
    }

    const VersionInfo& info = QR_VersonInfo[symbolVersion];
    // Coordinate 6 is common to all versions with alignment patterns, so the table lists only the
    // others. Every pair of coordinates is a possible centre.
    int coords[7] = {6};
    for (int i = 0; i < info.alignCount; ++i)
        coords[i + 1] = info.align[i];
    const int coordCount = info.alignCount + 1;
    if (info.alignCount > 0)
        for (int i = 0; i < coordCount; ++i)
            for (int j = 0; j < coordCount; ++j)
                SetAlignmentPattern(coords[i], coords[j]);

    // Drawn after the alignment patterns: with the timing lines already there, centres on row or
    // column 6 would look taken and be skipped. Where both meet they agree, because the table's
    // coordinates are even and even places are dark.
    for (int i = 8; i <= n - 9; ++i) {
        const unsigned char value = i % 2 == 0 ? kFunction | kFunctionDark : kFunction;
        modules[i][6] = value;
        modules[6][i] = value;
    }

    // The format areas are reserved by writing any format; the real one comes with the mask.
    SetFormatInfoPattern(0);

    SetVersionPattern();
}

// Lays the codewords in two-column strips from the right edge, alternately upwards and downwards,
// the right module of a pair first. The order must match the reader's path exactly; one module too
// many or too few would shift all the bits after it.
void CQR_Encode::SetCodeWordPattern()
{
    const int n = moduleCount;
    int bit = 0;
    const int totalBits = codewordCount * 8;
    bool upward = true;
    // Version 1 uses the strips 20/19 down to 8/7, then 5/4, 3/2 and 1/0. Without the jump over
    // column 6, column 0 would get no strip.
    for (int right = n - 1; right >= 1; right -= 2) {
        if (right == 6)
            right = 5;  // the vertical timing column is skipped
        for (int step = 0; step < n; ++step) {
            const int y = upward ? n - 1 - step : step;
            for (int k = 0; k < 2; ++k) {
                const int x = right - k;
                if (modules[x][y] & kFunction)
                    continue;
                // Some versions have a few more free modules than bits; version 2 has 7. These
                // stay light here but are masked like data.
                if (bit < totalBits && (codewords[bit / 8] & (0x80 >> (bit % 8))))
                    modules[x][y] = kDataBit;
                ++bit;
            }
        }
        upward = !upward;
    }
}

// Works out the colour after the mask from kDataBit and replaces kMasked, so calls do not build on
// one another and patterns can be tried in any sequence.
void CQR_Encode::SetMaskingPattern(int pattern)
{
    for (int y = 0; y < moduleCount; ++y)
        for (int x = 0; x < moduleCount; ++x) {
            unsigned char& m = modules[x][y];
            if (m & kFunction)
                continue;
            bool flip;
            switch (pattern) {  // y is the row, x the column
            case 0: flip = (x + y) % 2 == 0; break;
            case 1: flip = y % 2 == 0; break;
            case 2: flip = x % 3 == 0; break;
            case 3: flip = (x + y) % 3 == 0; break;
            case 4: flip = (y / 2 + x / 3) % 2 == 0; break;
            case 5: flip = (x * y) % 2 + (x * y) % 3 == 0; break;
            case 6: flip = ((x * y) % 2 + (x * y) % 3) % 2 == 0; break;
            default: flip = ((x * y) % 3 + (x + y) % 2) % 2 == 0; break;
            }
            // Dark if exactly one of data bit and mask is set.
            const bool dark = ((m & kDataBit) != 0) != flip;
            m = static_cast<unsigned char>((m & ~kMasked) | (dark ? kMasked : 0));
        }
}

// Writes the level and mask number with their check bits, in two copies. It touches only function
// modules, so it may be repeated for each mask. ecLevel and moduleCount must be set before.
void CQR_Encode::SetFormatInfoPattern(int pattern)
{
    static const int levelBits[4] = {1, 0, 3, 2};  // L, M, Q, H
    const int data = levelBits[ecLevel] << 3 | pattern;
    int bits = data << 10;
    for (int i = 14; i >= 10; --i)  // BCH(15, 5), generator 0x537
        if (bits & (1 << i))
            bits ^= 0x537 << (i - 10);
    // Puts the five data bits back in front of the remainder and applies the fixed XOR. Level M
    // with mask 0 has data 0 and remainder 0, so without the XOR both copies would be blank; with
    // it they hold 0x5412.
    bits = (data << 10 | bits) ^ 0x5412;

    const int n = moduleCount;
    auto set = [&](int x, int y, int i) {
        modules[x][y] = (bits >> i) & 1 ? kFunction | kFunctionDark : kFunction;
    };
    // First copy, around the top left finder pattern. The jumps from 5 to 7 step over the timing
    // lines in row and column 6.
    for (int i = 0; i <= 5; ++i)
        set(8, i, i);
    set(8, 7, 6);
    set(8, 8, 7);
    set(7, 8, 8);
    for (int i = 9; i < 15; ++i)
        set(14 - i, 8, i);
    // Second copy, split between the top right and bottom left finder patterns.
    for (int i = 0; i < 8; ++i)
        set(n - 1 - i, 8, i);
    for (int i = 8; i < 15; ++i)
        set(8, n - 15 + i, i);
    // This module is dark in every symbol and carries no information.
    modules[8][n - 8] = kFunction | kFunctionDark;
}

// Scores how hard the masked symbol would be to read; lower is better. It needs the mask and its
// format information in place, as both are part of the picture. Only the ranking matters, since
// FormatModule compares the scores of one symbol with each other.
int CQR_Encode::CountPenalty() const
{
    const int n = moduleCount;
    auto dark = [&](int x, int y) { return (modules[x][y] & (kFunctionDark | kMasked)) != 0; };
    int penalty = 0;

    // Runs of five or more, and finder-like patterns, along every column and every row.
    for (int pass = 0; pass < 2; ++pass) {
        for (int line = 0; line < n; ++line) {
            auto at = [&](int i) { return pass == 0 ? dark(line, i) : dark(i, line); };
            // Places outside the symbol count as light, as the quiet zone around it is.
            auto lightAt = [&](int i) { return i < 0 || i >= n || !at(i); };
            int run = 1;
            // Runs one step past the end so that a run touching the edge is scored too; i < n is
            // tested first and keeps at() inside the matrix. A run of 7 costs 3 + 2 = 5.
            for (int i = 1; i <= n; ++i) {
                if (i < n && at(i) == at(i - 1)) {
                    ++run;
                    continue;
                }
                if (run >= 5)
                    penalty += 3 + (run - 5);
                run = 1;
            }
            for (int k = 0; k + 7 <= n; ++k) {
                // Looks for dark and light in the proportion 1:1:3:1:1, which a reader could
                // mistake for a finder pattern. It counts only with four light places on at least
                // one side and one on the other.
                if (!(at(k) && !at(k + 1) && at(k + 2) && at(k + 3) && at(k + 4) && !at(k + 5) && at(k + 6)))
                    continue;
                if (!lightAt(k - 1) || !lightAt(k + 7))
                    continue;
                const bool before = lightAt(k - 2) && lightAt(k - 3) && lightAt(k - 4);
                const bool after = lightAt(k + 8) && lightAt(k + 9) && lightAt(k + 10);
                if (before || after)
                    penalty += 40;
            }
        }
    }

    // 2 x 2 blocks of one colour.
    for (int x = 0; x + 1 < n; ++x)
        for (int y = 0; y + 1 < n; ++y) {
            // Blocks may overlap, so a 3 x 3 area of one colour holds four of them and costs 12.
            const bool c = dark(x, y);
            if (dark(x + 1, y) == c && dark(x, y + 1) == c && dark(x + 1, y + 1) == c)
                penalty += 3;
        }

    // Balance of light and dark.
    int light = 0;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            light += dark(x, y) ? 0 : 1;
    // Both divisions drop the remainder: 46 to 54 percent light costs nothing, and 57 percent
    // costs 10 * (7 / 5) = 10.
    const int percent = light * 100 / (n * n);
    penalty += 10 * (std::abs(percent - 50) / 5);
    return penalty;
}

// Turns codewords into the finished matrix. EncodeData must have set symbolVersion, moduleCount,
// ecLevel, maskPattern and the codewords first. Clearing the matrix removes the plain 0 and 1
// values of an earlier symbol, which would otherwise be taken for flags.
void CQR_Encode::FormatModule()
{
    std::memset(modules, 0, sizeof modules);
    SetFunctionModule();
    SetCodeWordPattern();

    if (maskPattern == -1) {
        int best = 0;
        int bestPenalty = 0;
        for (int pattern = 0; pattern < 8; ++pattern) {
            SetMaskingPattern(pattern);
            SetFormatInfoPattern(pattern);
            const int penalty = CountPenalty();
            // Pattern 0 sets the first score to beat. On equal scores the lower pattern number
            // stays.
            if (pattern == 0 || penalty < bestPenalty) {
                best = pattern;
                bestPenalty = penalty;
            }
        }
        maskPattern = best;
    }
    // The trials end with pattern 7 in the matrix, so the chosen mask and its format information
    // are written again. With a mask given by the caller this is the first and only time.
    SetMaskingPattern(maskPattern);
    SetFormatInfoPattern(maskPattern);

    // Leaves 1 for dark and 0 for light, with the column as the first index. The data bits and
    // function flags are gone afterwards, so another mask needs a full rebuild.
    for (int x = 0; x < moduleCount; ++x)
        for (int y = 0; y < moduleCount; ++y)
            modules[x][y] = (modules[x][y] & (kFunctionDark | kMasked)) ? 1 : 0;
}
