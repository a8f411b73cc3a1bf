// HTTP header lists (lines, blocks, lookup, removal, building) and the ban list.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "sdk/io/zyr_http_ban_list.h"
#include "sdk/io/zyr_http_header.h"

// These tests pin down how HTTP header text is split into name and value, how header lists keep
// their links, and how a list is turned back into text, then do the same for the ban list of
// client addresses. Header cases go from a single line to a list and then to whole blocks, which
// are parsed, rebuilt and released in one loop. Each header test starts from its own null list
// pointer, while the ban list calls take no handle, so that test works on shared state and has to
// remove what it added.
TEST(HttpHeaderTest, ParseLine) {
    struct {
        std::string line;
        int rc;
        const char *name, *value;
    } l_cases[] = {
        {"Content-Length:   42\r\n", 0, "Content-Length", "42"},
        {"X-Empty:  \t \r\n", 0, "X-Empty", ""},
        {"X-Inner: a b  \r\n", 0, "X-Inner", "a b"},
        {"\r\n", 1, nullptr, nullptr},
        {"No colon here\r\n", -1, nullptr, nullptr},
        {": starts with colon\r\n", -1, nullptr, nullptr},
    };
    for (auto &c : l_cases) {
        char l_name[256], l_value[1024];
        EXPECT_EQ(zyr_http_header_parse_line(c.line.data(), c.line.size(), l_name, sizeof(l_name), l_value, sizeof(l_value)), c.rc) << c.line;
        if (c.rc == 0) {
            EXPECT_STREQ(l_name, c.name);
            EXPECT_STREQ(l_value, c.value);
        }
    }
    // Outputs are cut to their buffers.
    std::string l_long = std::string(300, 'n') + ": " + std::string(2000, 'v') + "\r\n";
    char l_name[256], l_value[1024];
    ASSERT_EQ(zyr_http_header_parse_line(l_long.data(), l_long.size(), l_name, sizeof(l_name), l_value, sizeof(l_value)), 0);
    // The sizes passed in include the terminator: 300 characters into a 256-byte buffer leave 255,
    // and 2000 into 1024 leave 1023. Cutting still counts as success.
    EXPECT_EQ(strlen(l_name), 255u);
    EXPECT_EQ(strlen(l_value), 1023u);
}

TEST(HttpHeaderTest, ListAddFindRemove) {
    zyr_http_header_t *l_list = nullptr;
    zyr_http_header_t *l_a = zyr_http_header_add(&l_list, "Content-Length", "1");
    zyr_http_header_t *l_b = zyr_http_header_add(&l_list, "Host", "h");
    zyr_http_header_t *l_c = zyr_http_header_add(&l_list, std::string(300, 'n').c_str(), std::string(2000, 'v').c_str());
    ASSERT_TRUE(l_a && l_b && l_c);
    EXPECT_EQ(l_c->name_len, 255u);
    EXPECT_EQ(l_c->value_len, 1023u);
    // A null name adds nothing, so l_c is still the last entry when the links are checked below.
    EXPECT_EQ(zyr_http_header_add(&l_list, nullptr, "x"), nullptr);
    // Lookup ignores case but compares the whole name, so a mere prefix finds nothing.
    EXPECT_EQ(zyr_http_header_find(l_list, "content-length"), l_a);
    EXPECT_EQ(zyr_http_header_find(l_list, "Content"), nullptr);
    EXPECT_EQ(l_list->prev, l_c);
    // Removing the head has to move the caller's pointer and hand the link to the last entry over
    // to the new head.
    zyr_http_header_remove(&l_list, l_a);
    EXPECT_EQ(l_list, l_b);
    EXPECT_EQ(l_list->prev, l_c);  // the head still knows the last entry
    EXPECT_EQ(l_c->next, nullptr);
    zyr_http_header_remove(&l_list, l_c);
    // With one entry left, the head is also the last entry, so its prev points to itself.
    EXPECT_EQ(l_list->prev, l_b);
    zyr_http_header_remove(&l_list, l_b);
    EXPECT_EQ(l_list, nullptr);
}

TEST(HttpHeaderTest, BlocksAreParsedAndBuiltOnlyWhenWellFormed) {
    struct {
        std::string block;
        int rc;
    } l_cases[] = {
        {"Host: a\r\nX-Y:  z \r\n\r\n", 2},
        {"\r\n", 0},
        {"Host: a\r\n", -1},                 // no closing empty line
        {"Host: a\nX: b\r\n\r\n", -1},       // bare LF
        {"Bad Name: a\r\n\r\n", -1},         // blank inside the name
        {"NoColon\r\n\r\n", -1},
        {"X: " + std::string(17000, 'a') + "\r\n\r\n", -2},
    };
    for (auto &c : l_cases) {
        zyr_http_header_t *l_list = nullptr;
        // On success the result is the number of headers, so a lone empty line gives 0.
        EXPECT_EQ(zyr_http_header_parse_block(c.block.data(), c.block.size(), &l_list), c.rc) << c.block.substr(0, 40);
        if (c.rc < 0) {
            // A failed parse leaves no partial list, even where the first header was good, as in
            // the block without its closing line.
            EXPECT_EQ(l_list, nullptr);
        }
        if (c.rc == 2) {
            char *l_text = zyr_http_header_block_build(l_list);
            ASSERT_NE(l_text, nullptr);
            // The blanks around z are gone, and the text stops after the last header without the
            // closing empty line, so it would not parse as a block by itself.
            EXPECT_STREQ(l_text, "Host: a\r\nX-Y: z\r\n");
            free(l_text);
        }
        // This also runs for the failed and empty cases, so it must accept a list that is still
        // null.
        zyr_http_header_remove_all(&l_list);
    }
    // A value or name that could start another header is refused when building.
    const char *l_bad[][2] = {{"X", "a\r\nInjected: 1"}, {"X", "a\nb"}, {"Bad:Name", "v"}, {"", "v"}, {"Sp ace", "v"}};
    for (auto &b : l_bad) {
        zyr_http_header_t *l_list = nullptr;
        zyr_http_header_add(&l_list, b[0], b[1]);
        char *l_text = zyr_http_header_block_build(l_list);
        EXPECT_EQ(l_text, nullptr) << b[0] << " / " << b[1];
        free(l_text);
        zyr_http_header_remove_all(&l_list);
    }
}

TEST(HttpBanListTest, AddCheckRemoveAndDump) {
    uint8_t l_h1[32], l_h2[32], l_out[32];
    memset(l_h1, 0xAB, 32);
    memset(l_h2, 0x01, 32);
    zyr_time_t l_when = 0;
    EXPECT_EQ(zyr_http_ban_list_client_init(), 0);
    EXPECT_EQ(zyr_http_ban_list_client_add("10.0.0.1", l_h1, 1000), 0);
    // The address alone decides what counts as a duplicate: a different hash does not get it in or
    // replace the record.
    EXPECT_EQ(zyr_http_ban_list_client_add("10.0.0.1", l_h2, 2000), -1);
    EXPECT_EQ(zyr_http_ban_list_client_add("10.0.0.2", l_h2, 3000), 0);
    ASSERT_TRUE(zyr_http_ban_list_client_check("10.0.0.1", l_out, &l_when));
    EXPECT_EQ(memcmp(l_out, l_h1, 32), 0);  // the first record stays
    EXPECT_EQ(l_when, 1000u);
    EXPECT_FALSE(zyr_http_ban_list_client_check("10.0.0.3", nullptr, nullptr));

    char *l_all = zyr_http_ban_list_client_dump(nullptr);
    ASSERT_NE(l_all, nullptr);
    std::string l_text = l_all;
    free(l_all);
    std::string l_hash1 = "0x" + std::string(64, 'A');
    // Overwrites every second digit after the 0x prefix (indexes 3, 5, up to 65), turning the run
    // of A into AB repeated 32 times, the upper-case hex of l_h1.
    for (size_t i = 0; i < 64; i += 2) l_hash1[2 + i + 1] = 'B';
    // Position 0 means the dump begins with this record. The match ends before the time, so its
    // printed form is not checked.
    EXPECT_EQ(l_text.find("\t\t1. " + l_hash1 + "\n\t\t\tAddress: 10.0.0.1\n\t\t\tCreated at "), 0u) << l_text;
    std::string l_hash2 = "0x";
    for (int i = 0; i < 32; i++) l_hash2 += "01";
    EXPECT_NE(l_text.find("\n\n\t\t2. " + l_hash2 + "\n\t\t\tAddress: 10.0.0.2\n"), std::string::npos) << l_text;
    EXPECT_LT(l_text.find("10.0.0.1"), l_text.find("10.0.0.2"));  // insertion order

    char *l_missing = zyr_http_ban_list_client_dump("10.9.9.9");
    // A miss still returns an allocated string, which the caller frees like any other dump.
    EXPECT_STREQ(l_missing, "Address 10.9.9.9 is not banlisted");
    free(l_missing);

    EXPECT_EQ(zyr_http_ban_list_client_remove("10.0.0.1"), 0);
    EXPECT_EQ(zyr_http_ban_list_client_remove("10.0.0.1"), -1);
    EXPECT_EQ(zyr_http_ban_list_client_remove("10.0.0.2"), 0);
    // With both records removed, a full dump is an empty string and not null.
    char *l_empty = zyr_http_ban_list_client_dump(nullptr);
    EXPECT_STREQ(l_empty, "");
    free(l_empty);
}
