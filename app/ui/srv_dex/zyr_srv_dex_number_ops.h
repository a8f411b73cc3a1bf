// The price and amount arithmetic the DEX screen runs while the user types: dividing a
// decimal text by 100, inverting a price, a total from price and amount and back, and the
// number test of a typed text. Every computation is on decimal texts with Zyr::Coin (18
// fraction digits, truncated), never on doubles, so a large or very small amount keeps its
// digits. Plain functions of their arguments; any thread.
#pragma once

#include <QString>

namespace ZyrSrvDexNumbers {

// The whole text is an optionally signed decimal: "12.5", ".5", "7", "-3"; not "", "12.",
// "abc12" or "1e".
bool isValidNumber(const QString& value);
// The text divided by 100 by moving the point ("12345" -> "123.45", "" -> "0.0"), cut to 18
// fraction digits without trailing zeros. The characters are moved, not checked.
QString stringDivideBy100(const QString& value);
// 1 / price with exactly 8 fraction digits; "0" for zero or a text that is not a number.
QString invertPrice(const QString& price);
// amount * price with 8 fraction digits; "0" when either is not a number.
QString calculateTotal(const QString& price, const QString& amount);
// total / price with 8 fraction digits; "0" when either is not a number or price is zero.
QString calculateAmount(const QString& total, const QString& price);
// The service fee text cut to at most 18 characters after its first point.
QString cutFraction18(const QString& value);

}  // namespace ZyrSrvDexNumbers
