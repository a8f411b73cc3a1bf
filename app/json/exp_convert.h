// ZyrExpConvert: text functions that bring amount texts from node replies and stored
// operations (exponent forms, mivanto digits, long decimals) into the forms Zyr::Coin and
// the screens read. Stateless; only mivantoToCoins logs (through Zyr::Coin).
#pragma once

#include <string>

class ZyrExpConvert {
public:
    // Not empty, no leading '0', digits only.
    static bool isMivanto(const std::string& text);
    // The coin text of a mivanto text; "0.0" for a text isMivanto refuses.
    static std::string mivantoToCoins(const std::string& text);
    // Not empty and digits only (leading zeros allowed).
    static bool containsOnlyDigits(const std::string& text);
    // A mantissa (digits with at most one point, at least one digit), one 'e', a sign and digits.
    static bool isExp(const std::string& text);
    // Without superfluous leading zeros and, with a point, trailing zeros (and a bare point).
    static std::string removeNulls(const std::string& text);
    // At most `limit` characters after the first point (cut, never rounded).
    static std::string setLimitSymbols(const std::string& text, int limit);
    // An exponent form written out with at most 18 decimals; other texts unchanged. An
    // exponent beyond 32 bits, or one that would write out more than 4096 digits, leaves
    // the text unchanged (no amount has that many digits; Zyr::Coin reads it as 0).
    static std::string expToFixed(const std::string& text);
    // The coin text (or exponent form) moved 18 decimal places to the right.
    static std::string coinsToMivanto(const std::string& text);
};
