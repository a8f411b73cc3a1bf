// Option lists as the poll composer reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain/common/zyr_chain_net_srv.h"

namespace {

// Copies the strings out before the list is freed, since free_full gets free for the data as well.
// A null list gives an empty vector.
std::vector<std::string> options(const char *a_text)
{
    std::vector<std::string> l_out;
    zyr_list_t *l_list = zyr_get_options_list_from_str(a_text);
    for (zyr_list_t *it = l_list; it; it = it->next)
        l_out.emplace_back((const char *)it->data);
    zyr_list_free_full(l_list, free);
    return l_out;
}

TEST(OptionsList, CommasBlanksAndEscapedCommas)
{
    using v = std::vector<std::string>;
    // A backslash goes only in front of a comma; elsewhere, even at the end, it stays. Empty
    // fields count: "a,,b" gives three strings, "" gives one.
    struct {
        const char *text;
        v expected;
    } cases[] = {
        {"a,b\\,c", v{"a", "b,c"}},
        {" yes , no ,maybe\\, later", v{"yes", "no", "maybe, later"}},
        {"", v{""}},
        {",a", v{"", "a"}},
        {"a,", v{"a", ""}},
        {"a,,b", v{"a", "", "b"}},
        {"\\,", v{","}},
        {"a\\b", v{"a\\b"}},
        {"a\\", v{"a\\"}},
    };
    for (auto &c : cases)
        EXPECT_EQ(options(c.text), c.expected) << c.text;
    // Compared as a pointer, because null text gives no list at all.
    EXPECT_EQ(zyr_get_options_list_from_str(nullptr), nullptr);
}

} // namespace
