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
        for (const char *form : {"%s", "[%s]", "{\"k\":%s}", "[ %s , 2 ]"}) {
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

}  // namespace
