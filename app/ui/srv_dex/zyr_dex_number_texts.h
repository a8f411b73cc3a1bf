// The short and full number texts of the DEX price chart and its statistics strip, and the
// 18-decimal fixed-point reciprocal the chart uses to show a pair the other way round.
//
// Amount texts go through Zyr::Coin so they read and print like every other amount of the
// program (18 fraction digits, no exponent, no trailing zeros). Every function is pure and
// safe on any thread; a number that is not finite reads as "0.0" (or 0), and an exponent
// form too long to write out is returned as it came.
#pragma once

#include "sdk/core/zyr_math_types.h"

#include <QString>

class ZyrDexNumberTexts {
public:
    // Longest written-out exponent form; the amounts have at most 78 digits.
    static constexpr int kMaxExpandedLength = 4096;

    // The text read as a coin amount and written back ("1.50" -> "1.5"). A text of plain
    // digits is whole coins here, not mivanto: node prices come with or without a point.
    static QString amountText(const QString& text);
    // Drops trailing "0"s, never the one of a final ".0".
    static QString trimZeros(QString text);

    static QString formatCompact6(double x);
    static QString formatVolume(double x);
    static QString formatFullPrecision(double x);
    static QString expandScientificNotation(const QString& s);
    // A price label of at most maxLength characters (the ellipsis is U+2026).
    static QString smartElide(const QString& value, int maxLength);
    // "+1.25%", "-3.00%" from a change in percent.
    static QString percentText(double p);

    // 1 / x by the amounts' fixed-point division, truncated to 18 decimals, as a double;
    // 0 when x's 18-decimal text is zero (or x is not a finite positive number).
    static double reciprocal(double x);

    // The coin text of a count of mivanto ("1.5", "2.0", "0.0") into buf, which holds at
    // least kFixedTextSize characters; returns its length.
    static constexpr int kFixedTextSize = 48;
    static int writeFixed(uint128_t mivanto, char* buf);
};
