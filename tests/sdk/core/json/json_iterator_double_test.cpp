// The iterator's double reading gives the correctly rounded value of every number form
// (short ones converted in place, long ones through the C library) and refuses overflow.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_iterator.h"
#include "sdk/core/zyr_log.h"

namespace {

TEST(JsonIteratorDoubleTest, MatchesCorrectRoundingAndRefusesOverflow)
{
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    const char *const numbers[] = {"0",     "-0",    "0.1",  "1.5e3", "123456789012345678", "9007199254740993",
                                   "1e22",  "1e23",  "-2.5E-3", "4.9406564584124654e-324", "1e-400",
                                   "0.30000000000000004", "-65.123456789012345"};
    std::string longest = "0." + std::string(300, '3') + "e2";  // beyond the short form
    std::vector<std::string> all(std::begin(numbers), std::end(numbers));
    all.push_back(longest);
    for (const std::string &s : all) {
        const char *n = s.c_str();
        std::string text = std::string("[") + n + ", 7]";
        zyr_json_t *h = zyr_json_parse_string(text.c_str());
        ASSERT_NE(h, nullptr) << n;
        zyr_json_iterator_t it;
        ASSERT_TRUE(zyr_json_iterator_init(&it, h));
        ASSERT_TRUE(zyr_json_iterator_enter(&it));
        double v = 1234;
        ASSERT_TRUE(zyr_json_iterator_get_double(&it, &v)) << n;
        double want = strtod(n, nullptr);
        EXPECT_EQ(memcmp(&v, &want, sizeof(v)), 0) << n << " read " << v;  // sign of zero too
        zyr_json_object_free(h);
    }
    zyr_json_t *h = zyr_json_parse_string("[1e999]");
    ASSERT_NE(h, nullptr);
    zyr_json_iterator_t it;
    ASSERT_TRUE(zyr_json_iterator_init(&it, h));
    ASSERT_TRUE(zyr_json_iterator_enter(&it));
    double v = 5;
    EXPECT_FALSE(zyr_json_iterator_get_double(&it, &v));
    EXPECT_EQ(v, 5);
    zyr_json_object_free(h);
    zyr_log_level_set(ZYR_LOG_INFO);
}

// Random numbers of every length the short paths take (digits before and after the point,
// signs, leading zeros, exponents), read in one document: each reading is the C library's.
TEST(JsonIteratorDoubleTest, RandomDecimalsMatchTheLibrary)
{
    std::mt19937_64 r(42);
    std::vector<std::string> nums;
    std::string text = "[";
    for (int k = 0; k < 20000; k++) {
        std::string n = r() % 2 ? "-" : "";
        int int_digits = 1 + (int)(r() % 12), frac_digits = (int)(r() % 18);
        for (int d = 0; d < int_digits; d++) n += (char)('0' + (d == 0 && int_digits > 1 ? 1 + r() % 9 : r() % 10));
        if (r() % 8 == 0) n = n.substr(0, n.size() - int_digits) + "0";  // 0.xxx
        if (frac_digits) {
            n += '.';
            for (int d = 0; d < frac_digits; d++) n += (char)('0' + r() % 10);
        }
        if (r() % 5 == 0) n += "e" + std::to_string((int)(r() % 60) - 30);
        nums.push_back(n);
        text += (k ? "," : "") + n;
    }
    text += "]";
    zyr_json_t *h = zyr_json_parse_string(text.c_str());
    ASSERT_NE(h, nullptr);
    zyr_json_iterator_t it;
    ASSERT_TRUE(zyr_json_iterator_init(&it, h));
    ASSERT_TRUE(zyr_json_iterator_enter(&it));
    for (const std::string &n : nums) {
        double v = 1234, want = strtod(n.c_str(), nullptr);
        ASSERT_TRUE(zyr_json_iterator_get_double(&it, &v)) << n;
        ASSERT_EQ(memcmp(&v, &want, sizeof(v)), 0) << n << " read " << v;
        zyr_json_iterator_next(&it);
    }
    zyr_json_object_free(h);
}

// Every reading of a number, in each place a number may stand: the kept value and the
// text give the same results, including at the edges of the integer readings, for -0 and
// for the one integer whose bits mark a number left to its text.
TEST(JsonIteratorDoubleTest, IntegerAndDoubleReadingsAtTheEdges)
{
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    struct Case {
        const char *text;
        bool i_ok;
        int64_t i;
        bool u_ok;
        uint64_t u;
        int type;
    };
    const Case cases[] = {
        {"0", true, 0, true, 0, ZYR_JSON_TYPE_INT},
        {"-0", true, 0, true, 0, ZYR_JSON_TYPE_INT},
        {"-1", true, -1, false, 0, ZYR_JSON_TYPE_INT},
        {"9223372036854775807", true, INT64_MAX, true, (uint64_t)INT64_MAX, ZYR_JSON_TYPE_INT},
        {"-9223372036854775807", true, -INT64_MAX, false, 0, ZYR_JSON_TYPE_INT},
        {"-9223372036854775808", true, INT64_MIN, false, 0, ZYR_JSON_TYPE_INT},
        {"9223372036854775808", false, 0, true, 1ULL << 63, ZYR_JSON_TYPE_INT},
        {"18446744073709551615", false, 0, true, UINT64_MAX, ZYR_JSON_TYPE_INT},
        {"18446744073709551616", false, 0, false, 0, ZYR_JSON_TYPE_INT},
        {"-9223372036854775809", false, 0, false, 0, ZYR_JSON_TYPE_INT},
        {"123456789012345678901234567890", false, 0, false, 0, ZYR_JSON_TYPE_INT},
        {"9221120237041090561", true, 9221120237041090561LL, true, 9221120237041090561ULL, ZYR_JSON_TYPE_INT},
        {"1.0", true, 1, true, 1, ZYR_JSON_TYPE_DOUBLE},
        {"-1.5", false, 0, false, 0, ZYR_JSON_TYPE_DOUBLE},
        {"1.9e3", true, 1900, true, 1900, ZYR_JSON_TYPE_DOUBLE},
        {"100e-2", true, 1, true, 1, ZYR_JSON_TYPE_DOUBLE},
        {"-0.0", true, 0, true, 0, ZYR_JSON_TYPE_DOUBLE},
        {"1e400", false, 0, false, 0, ZYR_JSON_TYPE_DOUBLE},
    };
    for (const Case &c : cases) {
        // The last form leaves room after the number for the parse's word reads.
        for (const char *form : {"%s", "[%s]", "{\"k\":%s}", "[ %s , 2 ]", "[%s,                              2]"}) {
            char text[128];
            snprintf(text, sizeof(text), form, c.text);
            zyr_json_t *h = zyr_json_parse_string(text);
            ASSERT_NE(h, nullptr) << text;
            zyr_json_iterator_t it;
            ASSERT_TRUE(zyr_json_iterator_init(&it, h));
            if (form[0] != '%') {
                ASSERT_TRUE(zyr_json_iterator_enter(&it)) << text;
                if (form[0] == '{') {
                    ASSERT_TRUE(zyr_json_iterator_next(&it)) << text;
                }
            }
            EXPECT_EQ(zyr_json_iterator_type(&it), c.type) << text;
            int64_t i = 77;
            uint64_t u = 77;
            EXPECT_EQ(zyr_json_iterator_get_int64(&it, &i), c.i_ok) << text;
            EXPECT_EQ(i, c.i_ok ? c.i : 77) << text;
            EXPECT_EQ(zyr_json_iterator_get_uint64(&it, &u), c.u_ok) << text;
            EXPECT_EQ(u, c.u_ok ? c.u : 77) << text;
            double d = 5, want = strtod(c.text, nullptr);
            if (std::isinf(want)) {
                EXPECT_FALSE(zyr_json_iterator_get_double(&it, &d)) << text;
            } else {
                ASSERT_TRUE(zyr_json_iterator_get_double(&it, &d)) << text;
                EXPECT_EQ(memcmp(&d, &want, sizeof(d)), 0) << text << " read " << d;
            }
            zyr_json_object_free(h);
        }
    }
    zyr_log_level_set(ZYR_LOG_INFO);
}

// Numbers where rounding is hardest (halfway cases, the subnormal and overflow edges, the
// limits of the quick conversions, long mantissas), and a large random set of the forms the
// parse converts in place, each read where the parse reads a number's words whole (text
// after it) and at the end of the text: every reading is the C library's, to the bit; an
// integer form also reads as the library's integer.
TEST(JsonIteratorDoubleTest, HardCasesAndRandomFormsMatchTheLibraryBitForBit)
{
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    std::vector<std::string> nums = {
        "9007199254740993", "9007199254740992.5", "4503599627370496.5", "4503599627370497.5",
        "0.1", "0.2", "0.3", "0.30000000000000004", "3.0000000000000004", "7.2057594037927933e16",
        "2.2250738585072011e-308", "2.2250738585072014e-308", "2.225073858507201136057409796709131975934819546351645648e-308",
        "4.9406564584124654e-324", "2.4703282292062327e-324", "2.4703282292062328e-324", "1e-324", "1e-400",
        "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308", "1e308", "1e309",
        "8.988465674311579e307", "1e22", "1e23", "9.999999999999999e22", "1e-22", "1e-23",
        "123456789012345678", "1234567890123456789", "12345678901234567890", "99999999999999999999",
        "0.1234567890123456789", "1.2345678901234567890", "9999999.999999999999999", "1234567.123456789012345",
        "1234567.1234567890123456", "12345678.5", "9999999.999999999", "0.000000000000000000000000000001",
        "1.00000000000000011102230246251565404236316680908203125", "1.00000000000000011102230246251565404236316680908203126",
        "0.500000000000000166533453693773481063544750213623046875", "-65.613616999999977", "74.19613999134764",
        "-133.88374098777473", "0.0000001", "1234567.1234567", "5e-324", "-0.0", "-0", "0", "7", "-7.5", "1.5e-5",
        "3." + std::string(400, '3'), "0." + std::string(30, '0') + "1", std::string(25, '9') + ".5",
    };
    std::mt19937_64 r(7);
    auto digits = [&](int count, bool lead) {
        std::string d;
        for (int k = 0; k < count; k++) d += (char)('0' + (k == 0 && lead ? 1 + r() % 9 : r() % 10));
        return d;
    };
    for (int k = 0; k < 200000; k++) {
        std::string n = r() % 2 ? "-" : "";
        const int int_digits = 1 + (int)(r() % 9), frac_digits = (int)(r() % 18);
        n += r() % 6 == 0 ? "0" : digits(int_digits, true);
        if (frac_digits) n += "." + digits(frac_digits, false);
        if (r() % 16 == 0) n += (r() % 2 ? "e" : "E") + std::to_string((int)(r() % 80) - 40);
        nums.push_back(n);
        nums.push_back((r() % 2 ? "-" : "") + digits(1 + (int)(r() % 24), true));  // integers of any length
    }
    for (int k = 0; k < 50000; k++) {  // doubles of every range, printed as they round-trip
        uint64_t bits = r();
        double d;
        memcpy(&d, &bits, sizeof(d));
        if (!std::isfinite(d)) continue;
        char b[40];
        snprintf(b, sizeof(b), k % 3 == 0 ? "%.17g" : k % 3 == 1 ? "%.16g" : "%.15g", d);
        nums.push_back(b);
    }
    std::string text = "[";
    for (size_t k = 0; k < nums.size(); k++) text += (k ? ", " : "") + nums[k];
    text += ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]";
    auto check = [](zyr_json_iterator_t *it, const std::string &n) {
        double v = 1234, want = strtod(n.c_str(), nullptr);
        if (std::isinf(want)) {
            EXPECT_FALSE(zyr_json_iterator_get_double(it, &v)) << n;
        } else {
            ASSERT_TRUE(zyr_json_iterator_get_double(it, &v)) << n;
            ASSERT_EQ(memcmp(&v, &want, sizeof(v)), 0) << n << " read " << v;
        }
        if (n.find_first_of(".eE") == std::string::npos && n.size() < 19) {  // within int64
            int64_t i = 0;
            ASSERT_TRUE(zyr_json_iterator_get_int64(it, &i)) << n;
            EXPECT_EQ(i, strtoll(n.c_str(), nullptr, 10)) << n;
        }
    };
    zyr_json_t *h = zyr_json_parse_buffer(text.data(), text.size());
    ASSERT_NE(h, nullptr);
    zyr_json_iterator_t it;
    ASSERT_TRUE(zyr_json_iterator_init(&it, h));
    ASSERT_TRUE(zyr_json_iterator_enter(&it));
    for (const std::string &n : nums) {
        check(&it, n);
        if (testing::Test::HasFatalFailure()) break;
        ASSERT_TRUE(zyr_json_iterator_next(&it));
    }
    zyr_json_object_free(h);
    for (size_t k = 0; k < 200; k++) {  // the hard ones at the end of a text too
        const std::string end = "[" + nums[k] + "]";
        h = zyr_json_parse_buffer(end.data(), end.size());
        ASSERT_NE(h, nullptr) << nums[k];
        ASSERT_TRUE(zyr_json_iterator_init(&it, h));
        ASSERT_TRUE(zyr_json_iterator_enter(&it));
        check(&it, nums[k]);
        zyr_json_object_free(h);
    }
    zyr_log_level_set(ZYR_LOG_INFO);
}

}  // namespace
