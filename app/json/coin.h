// Zyr::Coin: a token amount as a non-negative count of mivanto in 256 bits (one coin is
// 10^18 mivanto), read from and printed as decimal text, never as floating point.
//
// Text rule of the constructor: a text with a point is a coin amount ("1.5"), a text of
// plain digits a count of mivanto ("15"), and "<digits>.<digits>e+<n>" a count of mivanto
// written in exponent form. Nothing throws: an unreadable text gives 0 with the SDK's log
// line; a negative result, a division by zero and a bad factor give 0 with a record
// tagged "ZyrCoin". A plain value type, usable on any thread.
//
// Zyr::U256 holds the exact 256-bit arithmetic the amounts rest on.
#pragma once

#include "sdk/core/zyr_math_types.h"

#include <iosfwd>
#include <string>

namespace Zyr {

namespace U256 {
// 1, 0 or -1 as a is greater than, equal to or less than b.
int compare(const uint256_t& a, const uint256_t& b);
bool isZero(const uint256_t& a);
// a + b and a - b modulo 2^256.
uint256_t add(const uint256_t& a, const uint256_t& b);
// a + b into out; false, out untouched, when the sum exceeds 2^256 - 1. Every sum of
// amounts or fees uses it: a wrapped sum would pass for a small one.
bool addChecked(const uint256_t& a, const uint256_t& b, uint256_t& out);
uint256_t sub(const uint256_t& a, const uint256_t& b);
// a * b into out; false, out untouched, when the product exceeds 2^256 - 1.
bool mulChecked(const uint256_t& a, const uint256_t& b, uint256_t& out);
// floor(a * b / 10^18), exact, into out; false, out untouched, when it exceeds 2^256 - 1.
bool mulCoinChecked(const uint256_t& a, const uint256_t& b, uint256_t& out);
// The low 256 bits of a * b.
uint256_t mulLow(const uint256_t& a, const uint256_t& b);
// floor(a / b); b must not be zero.
uint256_t div(const uint256_t& a, const uint256_t& b);
// floor(a * 10^18 / b), exact for every pair, keeping the low 256 bits; b must not be zero.
uint256_t divCoin(const uint256_t& a, const uint256_t& b);
uint256_t fromUint64(uint64_t v);
}  // namespace U256

class Coin {
public:
    static const uint256_t kScale;  // 10^18 mivanto per coin

    Coin() : m_value(uint256_0) {}
    explicit Coin(const uint256_t& mivanto) : m_value(mivanto) {}
    explicit Coin(const std::string& text);
    Coin(const Coin&) = default;
    Coin& operator=(const Coin&) = default;

    // A coin text; a text without a point counts whole coins ("5" is five coins).
    Coin& operator=(const std::string& coins);
    // Whole coins; below 0 gives 0 and an error record.
    Coin& operator=(int coins);
    // Coins printed with six decimals and read as coin text; below 0 gives 0 and a record.
    Coin& operator=(const double& coins);

    // The largest amount, 2^256 - 1 mivanto.
    static const uint256_t kMax;
    // A sum beyond kMax gives kMax with an error record (never a wrapped small amount); sums
    // that must tell overflow apart use checkedAdd.
    Coin operator+(const Coin& other) const;
    Coin& operator+=(const Coin& other);
    // this + other into out; false, out untouched and an error record, when the sum exceeds
    // 2^256 - 1 mivanto.
    bool checkedAdd(const Coin& other, Coin& out) const;
    Coin operator-(const Coin& other) const;  // 0 and a record when other is greater
    // Fixed-point product floor(a * b / 10^18), exact; beyond kMax gives kMax with an error
    // record. checkedMul tells overflow apart: false, out untouched, with the record.
    Coin operator*(const Coin& other) const;
    bool checkedMul(const Coin& other, Coin& out) const;
    Coin operator/(const Coin& other) const;  // fixed-point quotient; 0 and a record for 0
    Coin operator*(int n) const;              // by n whole coins; n < 0 gives 0 and a record
    Coin operator/(int n) const;              // floor(a / n); n < 1 gives 0 and a record

    bool operator==(const Coin& o) const { return U256::compare(m_value, o.m_value) == 0; }
    bool operator!=(const Coin& o) const { return !(*this == o); }
    bool operator<(const Coin& o) const { return U256::compare(m_value, o.m_value) < 0; }
    bool operator<=(const Coin& o) const { return U256::compare(m_value, o.m_value) <= 0; }
    bool operator>(const Coin& o) const { return U256::compare(m_value, o.m_value) > 0; }
    bool operator>=(const Coin& o) const { return U256::compare(m_value, o.m_value) >= 0; }

    // "1.5", "1.0", "0.0", "0.000000000000000001".
    std::string toCoinsString() const;
    // Plain digits of the mivanto count ("0" for zero).
    std::string toMivantoString() const;
    // Sets the amount from a mivanto text of digits without a leading zero; any other text
    // leaves it unchanged with a warning record.
    void fromMivanto(const std::string& mivanto);
    // True when the text (at most 72 characters) ends with digits, like "1.5", ".5", "10".
    bool isValid(const std::string& text) const;

    // A coin text a user or a screen gave: digits, and optionally a point and at most 18
    // decimals ("1.5", "10", "0.000000000000000001"; no sign, exponent or other character),
    // whose mivanto count fits 256 bits. False, out untouched, for any other text: an amount
    // that cannot be read is an error to show, never 0.
    static bool parseCoins(const std::string& text, Coin& out);

    const uint256_t& value() const { return m_value; }

private:
    uint256_t m_value;
};

std::ostream& operator<<(std::ostream& os, const Coin& coin);

}  // namespace Zyr
