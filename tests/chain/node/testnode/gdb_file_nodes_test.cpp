// A node process over the file database: started from its folder with "global_db" "driver"
// "sqlite", it makes the file at the default path, and what it answered as written is there
// after it is killed with SIGKILL and started again over the same folder.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace
