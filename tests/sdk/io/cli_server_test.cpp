// Command-line registry: replacement in place, name limits, aliases and option parsing.
#include <gtest/gtest.h>

#include <string>

#include "sdk/io/zyr_cli_server.h"

namespace {

int h1(int, char **, void **, int) { return 1; }
int h2(int, char **, void **, int) { return 2; }

TEST(CliServer, RegisterReplaceAliasRemove) {
    zyr_cli_cmd_t *c = zyr_cli_server_cmd_add("net", h1, 0, "doc1", "ex1");
    ASSERT_NE(c, nullptr);
    zyr_cli_cmd_t *c2 = zyr_cli_server_cmd_add("net", h2, 0, "doc2", nullptr);
    EXPECT_EQ(c, c2);
    EXPECT_EQ(c->func, h2);
    EXPECT_STREQ(c->doc, "doc2");
    EXPECT_EQ(c->doc_ex, nullptr);

    zyr_cli_cmd_t *l = zyr_cli_server_cmd_add(std::string(40, 'x').c_str(), h1, 0, nullptr, nullptr);
    EXPECT_STREQ(l->name, std::string(31, 'x').c_str());
    EXPECT_EQ(zyr_cli_server_cmd_find(std::string(31, 'x').c_str()), l);

    zyr_cli_cmd_t *poll = zyr_cli_server_cmd_add("poll", h1, 0, nullptr, nullptr);
    ASSERT_NE(zyr_cli_server_alias_add(poll, nullptr, "voting"), nullptr);
    ASSERT_NE(zyr_cli_server_alias_add(poll, "list", "vl"), nullptr);
    char *add = (char *)1, *name = nullptr;
    EXPECT_EQ(zyr_cli_server_cmd_find_by_alias("voting", &add, &name), poll);
    EXPECT_EQ(add, nullptr);
    EXPECT_STREQ(name, "poll");
    free(name);
    EXPECT_EQ(zyr_cli_server_cmd_find_by_alias("vl", &add, &name), poll);
    EXPECT_STREQ(add, "list");
    free(add);
    free(name);
    EXPECT_TRUE(zyr_cli_server_cmd_remove("poll"));
    EXPECT_EQ(zyr_cli_server_cmd_find_by_alias("voting", &add, &name), nullptr);
    EXPECT_FALSE(zyr_cli_server_cmd_remove("poll"));
    EXPECT_FALSE(zyr_cli_server_cmd_remove(nullptr));
    EXPECT_EQ(zyr_cli_server_get_version(), 1);
    zyr_cli_server_cmd_remove("net");
    zyr_cli_server_cmd_remove(std::string(31, 'x').c_str());
}

TEST(CliServer, OptionParsing) {
    char *a1[] = {(char *)"net", (char *)"list", (char *)"-net", (char *)"name", nullptr};
    char *a2[] = {(char *)"net", (char *)"-net", nullptr};
    char *a3[] = {(char *)"x", (char *)"-o", (char *)"-o", (char *)"v", nullptr};
    const char *val = "untouched";
    EXPECT_EQ(zyr_cli_server_cmd_find_option_val(a1, 0, 4, "-net", &val), 3);
    EXPECT_STREQ(val, "name");
    val = "untouched";
    EXPECT_EQ(zyr_cli_server_cmd_find_option_val(a2, 0, 2, "-net", &val), 2);
    EXPECT_STREQ(val, "untouched");
    EXPECT_EQ(zyr_cli_server_cmd_find_option_val(a1, 0, 4, "-net", nullptr), 2);
    EXPECT_EQ(zyr_cli_server_cmd_find_option_val(a1, 0, 4, "-none", &val), 0);
    EXPECT_EQ(zyr_cli_server_cmd_find_option_val(a1, 2, 2, "-net", &val), 0);
    EXPECT_EQ(zyr_cli_server_cmd_find_option_val(a3, 0, 4, "-o", &val), 2);  // "-o" is the first one's value
    EXPECT_STREQ(val, "-o");
    EXPECT_EQ(zyr_cli_server_cmd_check_option(a1, 2, 2, "-net"), -1);
    EXPECT_EQ(zyr_cli_server_cmd_check_option(a1, 0, 4, "-net"), 2);
    EXPECT_EQ(zyr_cli_server_cmd_check_option(a1, 0, 4, ""), -1);

    void *reply = strdup("old");
    zyr_cli_server_cmd_set_reply_text(&reply, "code %d", 7);
    EXPECT_STREQ((char *)reply, "code 7");
    free(reply);
}

}  // namespace
