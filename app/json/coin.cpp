// Coin amounts over exact 256-bit arithmetic (see coin.h). The arithmetic works on four
// 64-bit limbs, least significant first; products pass through eight limbs so that the
// fixed-point quotient floor(a * 10^18 / b) is exact for every pair.
#include "app/json/coin.h"

#include <algorithm>

#include "app/core/zyr_log_message.h"
#include "sdk/core/zyr_math_convert.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <ostream>

namespace {

const char* const TAG = "ZyrCoin";

using Limbs4 = std::array<uint64_t, 4>;
using Limbs8 = std::array<uint64_t, 8>;

Limbs4 s_limbs(const uint256_t& v)
{
    return {static_cast<uint64_t>(v.lo), static_cast<uint64_t>(v.lo >> 64), static_cast<uint64_t>(v.hi),
            static_cast<uint64_t>(v.hi >> 64)};
}

uint256_t s_value(const uint64_t* l)
{
    uint256_t v;
    v.lo = (static_cast<uint128_t>(l[1]) << 64) | l[0];
    v.hi = (static_cast<uint128_t>(l[3]) << 64) | l[2];
    return v;
}

Limbs8 s_mul_full(const uint256_t& a, const uint256_t& b)
{
    Limbs4 x = s_limbs(a), y = s_limbs(b);
    Limbs8 r{};
    for (size_t i = 0; i < 4; i++) {
        uint128_t carry = 0;
        for (size_t j = 0; j < 4; j++) {
            uint128_t t = static_cast<uint128_t>(x[i]) * y[j] + r[i + j] + carry;
            r[i + j] = static_cast<uint64_t>(t);
            carry = t >> 64;
        }
        r[i + 4] = static_cast<uint64_t>(carry);
    }
    return r;
}

// Long division of an n-limb dividend (n <= 8) by a 256-bit divisor (not zero); the
// quotient's low 256 bits are returned. A divisor within 64 bits (every product's 10^18, most
// prices) divides limb by limb in native 128-by-64-bit steps; any other divisor bit by bit
// from the dividend's highest set bit. Both give floor(dividend / divisor) exactly. The
// remainder of the bitwise path needs one limb more than the divisor.
uint256_t s_divide(const uint64_t* dividend, size_t n, const uint256_t& divisor, bool* beyond256 = nullptr)
{
    std::array<uint64_t, 8> q{};
    // The quotient's limbs above the fourth, when the caller asks whether it fits 256 bits.
    const auto check_beyond = [&]() {
        if (beyond256)
            *beyond256 = q[4] || q[5] || q[6] || q[7];
    };
    if (divisor.hi == 0 && (divisor.lo >> 64) == 0) {
        const uint64_t d = static_cast<uint64_t>(divisor.lo);
        uint64_t rem = 0;
        for (size_t k = n; k-- > 0;) {
            const uint128_t cur = (static_cast<uint128_t>(rem) << 64) | dividend[k];
            q[k] = static_cast<uint64_t>(cur / d);  // rem < d, so the quotient fits 64 bits
            rem = static_cast<uint64_t>(cur % d);
        }
        check_beyond();
        return s_value(q.data());
    }
    size_t top = n * 64;
    while (top > 0 && ((dividend[(top - 1) / 64] >> ((top - 1) % 64)) & 1) == 0)
        --top;  // leading zero bits leave the remainder and the quotient at zero
    Limbs4 d = s_limbs(divisor);
    std::array<uint64_t, 5> rem{};
    for (size_t bit = top; bit-- > 0;) {
        // rem = rem * 2 + next bit
        for (size_t k = 4; k > 0; k--)
            rem[k] = (rem[k] << 1) | (rem[k - 1] >> 63);
        rem[0] = (rem[0] << 1) | ((dividend[bit / 64] >> (bit % 64)) & 1);
        // rem >= d ?
        bool ge = rem[4] != 0;
        if (!ge) {
            ge = true;
            for (size_t k = 4; k-- > 0;) {
                if (rem[k] != d[k]) {
                    ge = rem[k] > d[k];
                    break;
                }
            }
        }
        if (ge) {
            uint64_t borrow = 0;
            for (size_t k = 0; k < 5; k++) {
                uint64_t dk = k < 4 ? d[k] : 0;
                uint128_t t = static_cast<uint128_t>(rem[k]) - dk - borrow;
                rem[k] = static_cast<uint64_t>(t);
                borrow = static_cast<uint64_t>(t >> 64) ? 1 : 0;
            }
            q[bit / 64] |= uint64_t(1) << (bit % 64);
        }
    }
    check_beyond();
    return s_value(q.data());
}

std::string s_take(char* text, const char* fallback)
{
    if (!text)
        return fallback;
    std::string s(text);
    free(text);
    return s;
}

uint256_t s_scan_decimal(const std::string& text) { return zyr_uint256_scan_decimal(text.c_str()); }

}  // namespace

namespace Zyr {

namespace U256 {

int compare(const uint256_t& a, const uint256_t& b)
{
    if (a.hi != b.hi)
        return a.hi > b.hi ? 1 : -1;
    if (a.lo != b.lo)
        return a.lo > b.lo ? 1 : -1;
    return 0;
}

bool isZero(const uint256_t& a) { return a.hi == 0 && a.lo == 0; }

uint256_t add(const uint256_t& a, const uint256_t& b)
{
    uint256_t r;
    r.lo = a.lo + b.lo;
    r.hi = a.hi + b.hi + (r.lo < a.lo ? 1 : 0);
    return r;
}

bool addChecked(const uint256_t& a, const uint256_t& b, uint256_t& out)
{
    return zyr_uint256_add_checked(a, b, &out) == 0;
}

uint256_t sub(const uint256_t& a, const uint256_t& b)
{
    uint256_t r;
    r.lo = a.lo - b.lo;
    r.hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
    return r;
}

uint256_t mulLow(const uint256_t& a, const uint256_t& b) { return s_value(s_mul_full(a, b).data()); }

bool mulChecked(const uint256_t& a, const uint256_t& b, uint256_t& out)
{
    const Limbs8 p = s_mul_full(a, b);
    if (p[4] || p[5] || p[6] || p[7])
        return false;
    out = s_value(p.data());
    return true;
}

bool mulCoinChecked(const uint256_t& a, const uint256_t& b, uint256_t& out)
{
    const Limbs8 p = s_mul_full(a, b);
    bool beyond = false;
    const uint256_t q = s_divide(p.data(), 8, Coin::kScale, &beyond);
    if (beyond)
        return false;
    out = q;
    return true;
}

uint256_t div(const uint256_t& a, const uint256_t& b)
{
    Limbs4 x = s_limbs(a);
    return s_divide(x.data(), 4, b);
}

uint256_t divCoin(const uint256_t& a, const uint256_t& b)
{
    if (isZero(a))
        return uint256_0;
    Limbs8 p = s_mul_full(a, Coin::kScale);
    return s_divide(p.data(), 8, b);
}

uint256_t fromUint64(uint64_t v)
{
    uint256_t r;
    r.hi = 0;
    r.lo = v;
    return r;
}

}  // namespace U256

const uint256_t Coin::kScale = {0, 1000000000000000000ULL};  // constant-initialised

Coin::Coin(const std::string& text) : m_value(uint256_0)
{
    if (text.empty())
        return;
    if (text.find('.') != std::string::npos) {
        if (text.find('+') != std::string::npos && text.find('e') != std::string::npos)
            m_value = zyr_uint256_scan_uninteger(text.c_str());  // exponent form: mivanto
        else
            m_value = s_scan_decimal(text);
        return;
    }
    m_value = zyr_uint256_scan_uninteger(text.c_str());
}

Coin& Coin::operator=(const std::string& coins)
{
    // A whole number of coins written without a point is still coins.
    m_value = coins.empty()                           ? uint256_0
              : coins.find('.') == std::string::npos ? s_scan_decimal(coins + ".0")
                                                      : s_scan_decimal(coins);
    return *this;
}

Coin& Coin::operator=(int coins)
{
    if (coins < 0) {
        ZyrLogMessage(ZYR_LOG_ERROR, TAG) << "Value is not valid:" << coins;
        m_value = uint256_0;
        return *this;
    }
    m_value = U256::mulLow(U256::fromUint64(static_cast<uint64_t>(coins)), kScale);
    return *this;
}

Coin& Coin::operator=(const double& coins)
{
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof(buf), coins, std::chars_format::fixed, 6);
    std::string text = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
    if (coins < 0) {
        ZyrLogMessage(ZYR_LOG_ERROR, TAG) << "Value is not valid:" << text;
        m_value = uint256_0;
        return *this;
    }
    m_value = s_scan_decimal(text);  // NaN and infinities print as no coin text: 0
    return *this;
}

const uint256_t Coin::kMax = {~uint128_t(0), ~uint128_t(0)};

Coin Coin::operator+(const Coin& other) const
{
    Coin out;
    if (!checkedAdd(other, out))
        out.m_value = kMax;  // saturated: a sum that wrapped would pass for a small one
    return out;
}

Coin& Coin::operator+=(const Coin& other)
{
    *this = *this + other;
    return *this;
}

bool Coin::checkedAdd(const Coin& other, Coin& out) const
{
    uint256_t sum;
    if (!U256::addChecked(m_value, other.m_value, sum)) {
        ZyrLogMessage(ZYR_LOG_ERROR, TAG) << "The sum exceeds the largest amount (2^256 - 1 mivanto).";
        return false;
    }
    out.m_value = sum;
    return true;
}

Coin Coin::operator-(const Coin& other) const
{
    if (U256::compare(other.m_value, m_value) > 0) {
        ZyrLogMessage(ZYR_LOG_ERROR, TAG) << "There is no support for negative numbers, the result is zero.";
        return Coin();
    }
    return Coin(U256::sub(m_value, other.m_value));
}

Coin Coin::operator*(const Coin& other) const
{
    Coin out;
    if (!checkedMul(other, out))
        out.m_value = kMax;  // saturated, as the sum
    return out;
}

bool Coin::checkedMul(const Coin& other, Coin& out) const
{
    uint256_t product;
    if (!U256::mulCoinChecked(m_value, other.m_value, product)) {
        ZyrLogMessage(ZYR_LOG_ERROR, TAG) << "The product exceeds the largest amount (2^256 - 1 mivanto).";
        return false;
    }
    out.m_value = product;
    return true;
}

Coin Coin::operator/(const Coin& other) const
{
    if (U256::isZero(other.m_value)) {
        ZyrLogMessage(ZYR_LOG_ERROR, TAG) << "An attempt to divide by zero.";
        return Coin();
    }
    return Coin(U256::divCoin(m_value, other.m_value));
}

Coin Coin::operator*(int n) const
{
    if (n < 0) {
        ZyrLogMessage(ZYR_LOG_ERROR, TAG) << "Value is not valid:" << n;
        return Coin();
    }
    Coin factor;
    factor = n;
    return *this * factor;
}

Coin Coin::operator/(int n) const
{
    if (n < 1) {
        ZyrLogMessage(ZYR_LOG_ERROR, TAG) << "Value is not valid:" << n;
        return Coin();
    }
    return Coin(U256::div(m_value, U256::fromUint64(static_cast<uint64_t>(n))));
}

std::string Coin::toCoinsString() const
{
    if (m_value.hi != 0)
        return s_take(zyr_uint256_decimal_to_char(m_value), "0.0");
    // Within 128 bits the text is written natively, as the SDK's formatter writes it: the
    // whole coins, a point, the 18 fractional digits without their trailing zeros (one kept).
    constexpr uint64_t scale = 1000000000000000000ULL;
    uint128_t whole = m_value.lo / scale;
    uint64_t fraction = static_cast<uint64_t>(m_value.lo % scale);
    char text[40 + 1 + 18];
    char* end = text + 40;
    char* begin = end;
    do {
        *--begin = static_cast<char>('0' + static_cast<int>(whole % 10));
        whole /= 10;
    } while (whole != 0);
    *end = '.';
    for (int i = 18; i > 0; --i) {
        end[i] = static_cast<char>('0' + static_cast<int>(fraction % 10));
        fraction /= 10;
    }
    int digits = 18;
    while (digits > 1 && end[digits] == '0')
        --digits;
    return std::string(begin, end + 1 + digits);
}

std::string Coin::toMivantoString() const { return s_take(zyr_uint256_uninteger_to_char(m_value), "0"); }

void Coin::fromMivanto(const std::string& mivanto)
{
    if (mivanto.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "mivanto is empty";
        return;
    }
    // Digits only, the first not '0'.
    bool ok = mivanto[0] >= '1' && mivanto[0] <= '9';
    for (size_t i = 1; ok && i < mivanto.size(); i++)
        ok = mivanto[i] >= '0' && mivanto[i] <= '9';
    if (!ok) {
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "Value is not valid. mivanto:" << mivanto;
        return;
    }
    m_value = zyr_uint256_scan_uninteger(mivanto.c_str());
}

bool Coin::parseCoins(const std::string& text, Coin& out)
{
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    const auto digits = [](const std::string& t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction) || fraction.size() > 18 ||
        (point != std::string::npos && fraction.empty()) || whole.size() > 78)
        return false;
    static const uint256_t ten = U256::fromUint64(10);
    // The largest count that can still be multiplied by ten: (2^256 - 1) / 10.
    static const uint256_t limit = U256::div(uint256_t{~uint128_t(0), ~uint128_t(0)}, ten);
    uint256_t v = uint256_0;
    std::string all = whole + fraction + std::string(18 - fraction.size(), '0');
    for (char c : all) {
        if (U256::compare(v, limit) > 0)
            return false;
        uint256_t next;
        if (!U256::addChecked(U256::mulLow(v, ten), U256::fromUint64(uint64_t(c - '0')), next))
            return false;
        v = next;
    }
    out = Coin(v);
    return true;
}

bool Coin::isValid(const std::string& text) const
{
    // The text ends with a run of digits, or with digits, a point and digits: in both cases
    // its last character is a digit. What stands before is not examined.
    if (text.size() > 72 || text.empty())
        return false;
    char last = text.back();
    return last >= '0' && last <= '9';
}

std::ostream& operator<<(std::ostream& os, const Coin& coin)
{
    return os << coin.toCoinsString() << ' ' << coin.toMivantoString();
}

}  // namespace Zyr
