// Coin-text arithmetic of the exchange-service screen. Amounts, prices and rates travel as
// decimal texts and are computed with Zyr::Coin (18 fractional digits), never in floating
// point. A text without a point would be read as mivanto, so typed texts are completed with
// ".0" first; "0.0" stands for a missing or unusable value.
#pragma once

#include <QString>

#include <string>

class ZyrCommonDexMethods {
public:
    // Empty, "0" or "0.0".
    static bool isZeroText(const QString& text);
    // Appends ".0" to a text without a point, "0" to a text ending in a point.
    static QString normalized(const QString& text);

    // a - b; "0.0" when b is larger; a unchanged when b is zero.
    static QString minusCoins(const QString& a, const QString& b);
    // The product of two coin amounts; an empty text when it exceeds the largest amount.
    static QString multCoins(const QString& a, const QString& b);
    // "0.0" when either side is zero.
    static QString divCoins(const QString& a, const QString& b);
    // 2 when a > b, 1 when equal, 0 otherwise (also when either is zero).
    static int diffNumber(const QString& a, const QString& b);
    // 1 / price; "0.0" for a zero price. ".5" and "5." are read as 0.5 and 5.0.
    static QString invertValue(const QString& price);
    // Display rounding: drops a trailing trace such as "000…01" and turns a long run of
    // 8s and 9s (15 or more fractional digits, a floating-point trace) into the next integer.
    static QString roundCoins(const QString& text);
    // Digits, or digits, a point and digits, as the whole text.
    static bool isValidValue(const QString& value);
    // Zero, or at least 0.0001 coin. The text is read as Zyr::Coin reads it: "5" is 5 mivanto.
    static bool isCorrectAmount(const QString& amount);
    static bool isCorrectAmountText(const std::string& amount);  // the same, of the text as UTF-8
};
