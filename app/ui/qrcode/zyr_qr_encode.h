// QR Code (model 2) symbol encoder: a byte string in, the module matrix of the smallest
// symbol that holds it out. Versions 1 to 40, levels L, M, Q and H, numeric, alphanumeric,
// 8-bit byte and Kanji segments; no ECI, structured append, FNC1 or Micro QR.
//
// One object encodes one symbol at a time and holds the result of the last successful
// EncodeData. The buffers are sized for version 40 (about 52 KB), so owners keep the object
// on the heap; an encoding allocates nothing beyond its segment list.
#pragma once

#include <vector>

class CQR_Encode {
public:
    static constexpr int kMaxModules = 177;
    static constexpr int kMaxDataCodewords = 2956;
    static constexpr int kMaxCodewords = 3706;
    static constexpr int kMaxBits = kMaxDataCodewords * 8;

    CQR_Encode() = default;

    // level 0..3 (L, M, Q, H); version 0 for the smallest that fits, or 1..40 as a minimum;
    // autoExtend lets a given version grow when the data need more; mask 0..7, or -1 to
    // choose the mask with the lowest penalty. A sourceLength of 0 or less means the source
    // ends at its first NUL byte. False: empty input, data too long for the version (or for
    // version 40), or a level, version or mask out of range.
    bool EncodeData(int level, int version, bool autoExtend, int mask, const char* source, int sourceLength = 0);

    // The penalty score of the symbol as it stands (used while choosing the mask).
    int CountPenalty() const;

    int ecLevel = 0;
    int symbolVersion = 0;
    int maskPattern = -1;
    int moduleCount = 0;
    // Indexed [x][y]: column first (0 at the left), then row (0 at the top). After a
    // successful encoding 1 is dark and 0 light.
    unsigned char modules[kMaxModules][kMaxModules] = {};

    int bitCount = 0;
    unsigned char dataBytes[kMaxDataCodewords] = {};

    int segmentCount = 0;
    // 0 numeric, 1 alphanumeric, 2 8-bit byte, 3 Kanji; lengths in input bytes.
    std::vector<unsigned char> segmentModes;
    std::vector<int> segmentLengths;

    int codewordCount = 0;
    unsigned char codewords[kMaxCodewords] = {};

    // The steps of an encoding, public for the tests.
    int GetEncodeVersion(int version, const unsigned char* source, int length);
    bool EncodeSourceData(const unsigned char* source, int length, int group);
    static int GetBitLength(int mode, int length, int group);
    static bool IsNumeralData(unsigned char c);
    static bool IsAlphabetData(unsigned char c);
    static bool IsKanjiData(unsigned char c1, unsigned char c2);
    static unsigned char AlphabetToBinaly(unsigned char c);
    static unsigned short KanjiToBinaly(unsigned short c);
    // Data codewords of a version (1..40) at a level (0..3).
    static int DataCodewords(int version, int level);

private:
    bool SetBitStream(int value, int length);
    void GetRSCodeWord(const unsigned char* data, int dataLength, int ecLength, unsigned char* ec) const;
    void FormatModule();
    void SetFunctionModule();
    void SetFinderPattern(int x, int y);
    void SetAlignmentPattern(int x, int y);
    void SetVersionPattern();
    void SetCodeWordPattern();
    void SetMaskingPattern(int pattern);
    void SetFormatInfoPattern(int pattern);
};
