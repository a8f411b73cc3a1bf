// The iterator's double reading gives the correctly rounded value of every number form
// (short ones converted in place, long ones through the C library) and refuses overflow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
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

}  // namespace
