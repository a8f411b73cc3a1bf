// Command-line registry: replacement in place, name limits, aliases and option parsing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/io/zyr_cli_server.h"

namespace {

// These two handlers differ only in their return value, so a test can tell which one is installed,
// either by comparing the pointer or by the code that dispatch hands back.
int h1(int, char **, void **, int) { return 1; }
int h2(int, char **, void **, int) { return 2; }

TEST(CliServer, RegisterReplaceAliasRemove) {
    zyr_cli_cmd_t *c = zyr_cli_server_cmd_add("net", h1, 0, "doc1", "ex1");
    ASSERT_NE(c, nullptr);
    // Adding a name that exists returns the same entry and overwrites its fields. The null example
    // clears "ex1" instead of leaving it, so a pointer kept from the first call sees the new
    // handler and texts.
    zyr_cli_cmd_t *c2 = zyr_cli_server_cmd_add("net", h2, 0, "doc2", nullptr);
    EXPECT_EQ(c, c2);
    EXPECT_EQ(c->func, h2);
    EXPECT_STREQ(c->doc, "doc2");
    EXPECT_EQ(c->doc_ex, nullptr);

    // A name is cut to 31 characters when it is registered: 40 letters go in, 31 are stored, and
    // the lookup has to use the cut form.
    zyr_cli_cmd_t *l = zyr_cli_server_cmd_add(std::string(40, 'x').c_str(), h1, 0, nullptr, nullptr);
    EXPECT_STREQ(l->name, std::string(31, 'x').c_str());
    EXPECT_EQ(zyr_cli_server_cmd_find(std::string(31, 'x').c_str()), l);

    zyr_cli_cmd_t *poll = zyr_cli_server_cmd_add("poll", h1, 0, nullptr, nullptr);
    ASSERT_NE(zyr_cli_server_alias_add(poll, nullptr, "voting"), nullptr);
    ASSERT_NE(zyr_cli_server_alias_add(poll, "list", "vl"), nullptr);
    // A non-null start value proves that the lookup writes null for an alias without an addition.
    // It is no real pointer, so it must not be freed before the call has replaced it.
    char *add = (char *)1, *name = nullptr;
    EXPECT_EQ(zyr_cli_server_cmd_find_by_alias("voting", &add, &name), poll);
    EXPECT_EQ(add, nullptr);
    EXPECT_STREQ(name, "poll");
    // The lookup by alias hands out strings the caller frees. They are released before the next
    // call overwrites the pointers.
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
    // The registry outlives a test, and the next one registers "net" again, so the entries added
    // here are taken out.
    zyr_cli_server_cmd_remove("net");
    zyr_cli_server_cmd_remove(std::string(31, 'x').c_str());
}

// The words a handler was handed by the last dispatch, and the NULL entry after them.
std::vector<std::string> s_seen;
bool s_seen_ends_in_null = false;
// Reads one entry past the words, so dispatch must supply an argv with a_argc + 1 entries. The
// reply text carries the version and the result 7 differs from that of h1 and h2, which lets the
// caller check both.
int s_record(int a_argc, char **a_argv, void **a_reply, int a_version) {
    s_seen.assign(a_argv, a_argv + a_argc);
    s_seen_ends_in_null = a_argv[a_argc] == nullptr;
    zyr_cli_server_cmd_set_reply_text(a_reply, "v%d", a_version);
    return 7;
}

// A line reaches its handler by the command's name or by an alias, which stands for the command's
// name and its addition's words; a command's own name wins over an alias that spells it.
TEST(CliServer, DispatchReadsNamesAndAliases) {
    zyr_cli_cmd_t *poll = zyr_cli_server_cmd_add("poll", s_record, 0, nullptr, nullptr);
    zyr_cli_cmd_t *net = zyr_cli_server_cmd_add("net", h2, 0, nullptr, nullptr);
    ASSERT_NE(zyr_cli_server_alias_add(poll, nullptr, "voting"), nullptr);
    // The odd blanks are deliberate input: resolving returns the addition unchanged, while
    // dispatch splits it into the two words "list" and "-net".
    ASSERT_NE(zyr_cli_server_alias_add(poll, " list  -net", "vl"), nullptr);
    ASSERT_NE(zyr_cli_server_alias_add(poll, "list", "net"), nullptr);  // hidden by the command "net"
    const char *add = "untouched";
    EXPECT_EQ(zyr_cli_server_cmd_resolve("voting", &add), poll);
    EXPECT_EQ(add, nullptr);
    EXPECT_EQ(zyr_cli_server_cmd_resolve("vl", &add), poll);
    EXPECT_STREQ(add, " list  -net");
    EXPECT_EQ(zyr_cli_server_cmd_resolve("net", &add), net);
    EXPECT_EQ(add, nullptr);
    EXPECT_EQ(zyr_cli_server_cmd_resolve("nothing", &add), nullptr);
    EXPECT_EQ(zyr_cli_server_cmd_resolve(nullptr, nullptr), nullptr);

    struct Case {
        std::vector<std::string> line;
        std::vector<std::string> handed;
    } cases[] = {
        {{"poll", "list", "-net", "Dunmoor"}, {"poll", "list", "-net", "Dunmoor"}},
        {{"voting", "list", "-net", "Dunmoor"}, {"poll", "list", "-net", "Dunmoor"}},
        {{"voting"}, {"poll"}},
        {{"vl", "Dunmoor"}, {"poll", "list", "-net", "Dunmoor"}},
    };
    for (Case &k : cases) {
        std::vector<char *> argv;
        // The entries point into the strings of the case, so those must stay unchanged until the
        // handler has run.
        for (std::string &w : k.line) argv.push_back(w.data());
        argv.push_back(nullptr);
        void *reply = nullptr;
        int rc = 0;
        // Without clearing, a dispatch that never reached the handler could pass on the words of
        // the case before.
        s_seen.clear();
        ASSERT_TRUE(zyr_cli_server_cmd_exec((int)k.line.size(), argv.data(), &reply, 2, &rc)) << k.line[0];
        EXPECT_EQ(rc, 7);
        EXPECT_EQ(s_seen, k.handed) << k.line[0];
        EXPECT_TRUE(s_seen_ends_in_null);
        EXPECT_STREQ((const char *)reply, "v2");
        free(reply);
    }
    char *net_line[] = {(char *)"net", (char *)"list", nullptr};
    int rc = 0;
    ASSERT_TRUE(zyr_cli_server_cmd_exec(2, net_line, nullptr, 2, &rc));
    EXPECT_EQ(rc, 2);

    char *unknown[] = {(char *)"nothing", nullptr};
    // The marker -5 shows that a failed dispatch leaves the result code alone.
    rc = -5;
    EXPECT_FALSE(zyr_cli_server_cmd_exec(1, unknown, nullptr, 2, &rc));
    EXPECT_EQ(rc, -5);
    EXPECT_FALSE(zyr_cli_server_cmd_exec(0, unknown, nullptr, 2, &rc));
    // An alias goes with its command.
    EXPECT_TRUE(zyr_cli_server_cmd_remove("poll"));
    char *voting[] = {(char *)"voting", nullptr};
    EXPECT_FALSE(zyr_cli_server_cmd_exec(1, voting, nullptr, 2, &rc));
    EXPECT_TRUE(zyr_cli_server_cmd_remove("net"));
}

// Searches cover the indexes from start up to, but not including, end. With a value wanted, the
// result is the value's index: "-net" at 2 gives 3. An option in last place gives the end index
// and leaves the value untouched; without an output pointer the option's own index comes back. An
// absent option gives 0 here, but -1 from the plain check.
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

    // The slot already holds a heap string, so this covers replacing a reply as well as setting
    // the first one.
    void *reply = strdup("old");
    zyr_cli_server_cmd_set_reply_text(&reply, "code %d", 7);
    EXPECT_STREQ((char *)reply, "code 7");
    free(reply);
}

}  // namespace
