// A node process over the file database: started from its folder with "global_db" "driver"
// "sqlite", it makes the file at the default path, and what it answered as written is there
// after it is killed with SIGKILL and started again over the same folder. A second node process
// over a folder a node runs over is refused, over either driver.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/chain/node/testnode/test_node_client.h"

namespace {

// The node's node.cfg with its database in a file.
void s_use_file_database(const std::string &a_folder)
{
    const std::string path = a_folder + "/node.cfg";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string cfg = text.str();
    const size_t at = cfg.find("driver=memory");
    ASSERT_NE(at, std::string::npos) << cfg;
    cfg.replace(at, 13, "driver=sqlite");
    std::ofstream(path, std::ios::trunc) << cfg;
}

TEST(GdbFileNodes, WhatANodeWroteIsThereAfterItIsKilledAndStartedAgain)
{
    ZyrTestNodes nodes;
    const size_t a = nodes.add("a");
    s_use_file_database(nodes.folder(a));
    ASSERT_TRUE(nodes.start(a)) << nodes.error();
    EXPECT_TRUE(std::filesystem::is_regular_file(nodes.folder(a) + "/var/lib/global_db/gdb-sqlite.db"));
    for (int i = 0; i < 20; i++)
        ASSERT_TRUE(nodes
                        .command(a, R"({"op":"gdb_set","group":"local.test","key":"k)" + std::to_string(i) +
                                        R"(","value":"v)" + std::to_string(i) + R"("})")
                        .ok());
    ASSERT_TRUE(nodes.kill(a, SIGKILL));
    ASSERT_TRUE(nodes.start(a)) << nodes.error();
    for (int i = 0; i < 20; i++) {
        ZyrTestNodeReply r =
            nodes.command(a, R"({"op":"gdb_get","group":"local.test","key":"k)" + std::to_string(i) + R"("})");
        EXPECT_TRUE(r.flag("found")) << i;
        EXPECT_EQ(r.str("value"), "v" + std::to_string(i));
    }
}

// A batch sent to a node process whose last (or first, or middle) record is one the node already
// holds keeps every fresh record in it: the duplicate is no failure of the batch, and the fresh
// records are in the file after a SIGKILL and a start.
TEST(GdbFileNodes, ABatchWithADuplicateKeepsItsFreshRecords)
{
    ZyrTestNodes nodes;
    const size_t a = nodes.add("a");
    s_use_file_database(nodes.folder(a));
    ASSERT_TRUE(nodes.start(a)) << nodes.error();
    ASSERT_TRUE(nodes.command(a, R"({"op":"gdb_set","group":"local.test","key":"held","value":"h"})").ok());
    const std::string dup = R"({"key":"held","again":true})";
    auto fresh = [](const std::string &key) { return R"({"key":")" + key + R"(","value":"v-)" + key + R"("})"; };
    struct Case {
        const char *name;
        std::vector<std::string> records, fresh_keys;
    } cases[] = {
        {"duplicate last", {fresh("f1"), fresh("f2"), dup}, {"f1", "f2"}},
        {"duplicate first", {dup, fresh("f3")}, {"f3"}},
        {"duplicate between", {fresh("f4"), dup, fresh("f5")}, {"f4", "f5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string list;
        for (const std::string &r : c.records)
            list += (list.empty() ? "" : ",") + r;
        ZyrTestNodeReply r = nodes.command(a, R"({"op":"gdb_set_batch","group":"local.test","records":[)" + list + "]}");
        ASSERT_TRUE(r.ok()) << r.text();
        EXPECT_EQ(r.num("rc"), 0) << r.text();
        for (const std::string &k : c.fresh_keys)
            EXPECT_TRUE(nodes.command(a, R"({"op":"gdb_get","group":"local.test","key":")" + k + R"("})").flag("found")) << k;
    }
    ASSERT_TRUE(nodes.kill(a, SIGKILL));
    ASSERT_TRUE(nodes.start(a)) << nodes.error();
    for (const Case &c : cases)
        for (const std::string &k : c.fresh_keys) {
            ZyrTestNodeReply r = nodes.command(a, R"({"op":"gdb_get","group":"local.test","key":")" + k + R"("})");
            EXPECT_TRUE(r.flag("found")) << k;
            EXPECT_EQ(r.str("value"), "v-" + k);
        }
    EXPECT_TRUE(nodes.stop(a)) << nodes.statusText(a);
}

// The first line a node program started over a_folder prints (its ready line), its standard
// input empty so that a node that does start ends at once.
std::string s_second_start(const std::string &a_folder)
{
    const std::string cmd = "'" + zyr_test::test_node_binary() + "' --config '" + a_folder + "' </dev/null 2>/dev/null";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return "";
    char line[4096] = "";
    if (!fgets(line, sizeof(line), p))
        line[0] = 0;
    pclose(p);
    return line;
}

TEST(GdbFileNodes, ASecondNodeOverTheFolderOfARunningOneIsRefused)
{
    for (bool file_db : {false, true}) {
        SCOPED_TRACE(file_db ? "sqlite" : "memory");
        ZyrTestNodes nodes;
        const size_t a = nodes.add("a");
        if (file_db)
            s_use_file_database(nodes.folder(a));
        ASSERT_TRUE(nodes.start(a)) << nodes.error();
        ASSERT_TRUE(nodes.command(a, R"({"op":"gdb_set","group":"local.test","key":"k","value":"v"})").ok());
        const ZyrTestNodeReply second(s_second_start(nodes.folder(a)));
        EXPECT_FALSE(second.flag("ready")) << second.text();
        EXPECT_NE(second.str("error").find("code -6"), std::string::npos) << second.text();
        // The running node goes on with what it held.
        EXPECT_EQ(nodes.command(a, R"({"op":"gdb_get","group":"local.test","key":"k"})").str("value"), "v");
        ASSERT_TRUE(nodes.kill(a, SIGKILL));
        // Once it is gone the folder takes a node again.
        ASSERT_TRUE(nodes.start(a)) << nodes.error();
    }
}

}  // namespace
