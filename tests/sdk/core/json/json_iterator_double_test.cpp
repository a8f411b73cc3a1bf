// The iterator's double reading gives the correctly rounded value of every number form
// (short ones converted in place, long ones through the C library) and refuses overflow.
#include <gtest/gtest.h>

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

}  // namespace
