// Amount text conversion (see exp_convert.h).
#include "app/json/exp_convert.h"

#include "app/json/coin.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

bool s_digit(char c) { return c >= '0' && c <= '9'; }

// Longest positional text expToFixed writes out.
constexpr long long kMaxWrittenDigits = 4096;

}  // namespace

bool ZyrExpConvert::isMivanto(const std::string& text)
{
    // "0" and "007" are both refused. The empty test must come first because text[0] is read next.
    return !text.empty() && text[0] != '0' && containsOnlyDigits(text);
}

std::string ZyrExpConvert::mivantoToCoins(const std::string& text)
{
    Zyr::Coin coin;
    coin.fromMivanto(text);
    return coin.toCoinsString();
}

bool ZyrExpConvert::containsOnlyDigits(const std::string& text)
{
    // The loop alone would accept an empty text. isExp relies on this refusal for "1e+" and for a
    // mantissa of ".".
    if (text.empty())
        return false;
    for (char c : text)
        if (!s_digit(c))
            return false;
    return true;
}

bool ZyrExpConvert::isExp(const std::string& text)
{
    // Only a lower-case 'e' followed by a sign counts: "1e+5" passes, "1e5" and "1E+5" do not.
    size_t e = text.find('e');
    if (text.empty() || e == std::string::npos || text.find('e', e + 1) != std::string::npos)
        return false;
    // Sign and exponent digits.
    if (e + 1 >= text.size() || (text[e + 1] != '+' && text[e + 1] != '-'))
        return false;
    // The test above ensures e + 2 is at most the text's size, so substr cannot throw.
    if (!containsOnlyDigits(text.substr(e + 2)))
        return false;
    // Mantissa: digits with at most one point, at least one digit.
    std::string mantissa = text.substr(0, e);
    // Only the first point is taken out; a second one stays and fails the digit test.
    size_t point = mantissa.find('.');
    if (point != std::string::npos)
        mantissa.erase(point, 1);
    return containsOnlyDigits(mantissa);
}

std::string ZyrExpConvert::removeNulls(const std::string& text)
{
    size_t start = 0;
    // Stops at the last character or before a point: "000" gives "0" and "00.5" gives "0.5".
    while (text.size() - start >= 2 && text[start] == '0' && text[start + 1] != '.')
        start++;
    std::string out = text.substr(start);
    // Without a point the trailing zeros carry value: "1500" stays whole, while "1500.0" becomes
    // "1500".
    if (out.find('.') != std::string::npos) {
        while (!out.empty() && out.back() == '0')
            out.pop_back();
        if (!out.empty() && out.back() == '.')
            out.pop_back();
    }
    return out;
}

std::string ZyrExpConvert::setLimitSymbols(const std::string& text, int limit)
{
    size_t point = text.find('.');
    if (point == std::string::npos || limit < 0)
        return text;
    // With limit 2, "1.239" has 3 characters after the point and is cut to "1.23". The point
    // itself stays even at limit 0.
    size_t after = text.size() - point - 1;
    if (after > static_cast<size_t>(limit))
        return text.substr(0, point + 1 + static_cast<size_t>(limit));
    return text;
}

std::string ZyrExpConvert::expToFixed(const std::string& text)
{
    if (!isExp(text))
        return text;
    size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    const char sign = text[e + 1];
    const std::string digits = text.substr(e + 2);
    // strtoll sets errno only on failure, so an older ERANGE would otherwise be taken for this
    // call's.
    errno = 0;
    long long v = std::strtoll(digits.c_str(), nullptr, 10);
    if (errno == ERANGE || v > INT_MAX)
        return text;

    size_t point = mantissa.find('.');
    // p and q count the digits before and after the point, and g is the mantissa without it:
    // "12.5" gives p = 2, q = 1, g = "125".
    const long long p = point == std::string::npos ? static_cast<long long>(mantissa.size())
                                                   : static_cast<long long>(point);
    const long long q = point == std::string::npos ? 0 : static_cast<long long>(mantissa.size() - point - 1);
    std::string g = mantissa;
    if (point != std::string::npos)
        g.erase(point, 1);

    std::string out;
    if (sign == '+') {
        if (v >= q) {
            if (v - q > kMaxWrittenDigits)
                return text;
            // "1.5e+3": v - q = 2 zeros give "1500.0", which removeNulls shortens to "1500".
            out = g + std::string(static_cast<size_t>(v - q), '0') + ".0";
        } else {
            out = g;
            // "1.25e+1": the point goes to position 2, giving "12.5". As v < q, the position lies
            // inside g.
            out.insert(static_cast<size_t>(p + v), ".");
        }
    } else {
        if (v >= p) {
            // Beyond 18 leading zeros the cut to 18 decimals gives the same text.
            long long zeros = v - p > 18 ? 18 : v - p;
            // "1.5e-3": v - p = 2 zeros give "0.0015".
            out = "0." + std::string(static_cast<size_t>(zeros), '0') + g;
        } else {
            out = g;
            // "12.5e-1": the point goes to position 1, giving "1.25".
            out.insert(static_cast<size_t>(p - v), ".");
        }
    }
    return setLimitSymbols(removeNulls(out), 18);
}

std::string ZyrExpConvert::coinsToMivanto(const std::string& text)
{
    std::string t = expToFixed(text);
    size_t point = t.find('.');
    const size_t c = point == std::string::npos ? t.size() : point;
    const size_t d = point == std::string::npos ? 0 : t.size() - point - 1;
    if (point != std::string::npos)
        t.erase(point, 1);
    // With more than 18 decimals a fraction of a mivanto remains, so the point moves to c + 18.
    // Otherwise zeros fill up to 18 places: "1.5" becomes "15", 17 zeros and ".0", and removeNulls
    // drops the ".0".
    if (d > 18)
        t.insert(c + 18, ".");
    else
        t += std::string(18 - d, '0') + ".0";
    return setLimitSymbols(removeNulls(t), 18);
}
