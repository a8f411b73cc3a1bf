// The node's table of command words: every word of the node reaches its handler through the
// command server's record, as the server calls it (a reply slot that may hold nothing or another
// value), a word whose layer is not started says so, and the words go again at deinit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <json-c/json.h>

#include "chain/node/cli/zyr_chain_node_cli_commands.h"
#include "chain/node/net/zyr_chain_net_load.h"
#include "chain/node/services/voting/zyr_chain_net_srv_voting.h"
#include "sdk/io/zyr_cli_server.h"

namespace {

struct Call {
    int rc = 0;
    void *slot = nullptr;
    ~Call()
    {
        // The JSON commands leave an array in the slot, "node" a text.
        if (slot && json_object_is_type(static_cast<json_object *>(slot), json_type_array))
            json_object_put(static_cast<json_object *>(slot));
    }
    json_object *array() const { return static_cast<json_object *>(slot); }
    // The first error entry's code and message, or -1 and "" when there is none.
    std::pair<int, std::string> first_error() const
    {
        for (size_t i = 0; i < json_object_array_length(array()); i++) {
            json_object *errors = nullptr;
            if (json_object_object_get_ex(json_object_array_get_idx(array(), i), "errors", &errors) &&
                json_object_array_length(errors) > 0) {
                json_object *e = json_object_array_get_idx(errors, 0), *code = nullptr, *message = nullptr;
                json_object_object_get_ex(e, "code", &code);
                json_object_object_get_ex(e, "message", &message);
                return {json_object_get_int(code), json_object_get_string(message)};
            }
        }
        return {-1, ""};
    }
};

void s_call(Call &a_call, std::vector<std::string> a_words)
{
    zyr_cli_cmd_t *cmd = zyr_cli_server_cmd_find(a_words[0].c_str());
    ASSERT_NE(cmd, nullptr) << a_words[0];
    std::vector<char *> argv;
    for (std::string &w : a_words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    a_call.rc = cmd->func(int(a_words.size()), argv.data(), &a_call.slot, 2);
}

class CliCommandsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(zyr_chain_node_cli_commands_init(), 0); }
    void TearDown() override { zyr_chain_node_cli_commands_deinit(); }
};

// Every word of the node but "srv_dex", which the DEX service's start binds.
const char *const c_words[] = {"wallet", "mempool", "tx_cond", "token_decl", "token_update", "tx_verify", "node",
                               "block", "srv_xchange", "net", "ledger", "srv_stake", "poll"};

TEST_F(CliCommandsTest, EveryWordIsBoundWithItsHelp)
{
    for (const char *word : c_words) {
        zyr_cli_cmd_t *cmd = zyr_cli_server_cmd_find(word);
        ASSERT_NE(cmd, nullptr) << word;
        EXPECT_NE(cmd->doc, nullptr) << word;
        ASSERT_NE(cmd->doc_ex, nullptr) << word;
        EXPECT_NE(std::strstr(cmd->doc_ex, word), nullptr) << word << ": " << cmd->doc_ex;
    }
    char *addition = nullptr, *name = nullptr;
    EXPECT_EQ(zyr_cli_server_cmd_find_by_alias("voting", &addition, &name), zyr_cli_server_cmd_find("poll"));
    free(addition);
    free(name);
    zyr_chain_node_cli_commands_deinit();
    for (const char *word : c_words)
        EXPECT_EQ(zyr_cli_server_cmd_find(word), nullptr) << word;
    EXPECT_EQ(zyr_cli_server_cmd_find_by_alias("voting", nullptr, nullptr), nullptr);
}

// "net" and "poll" answer only while their layer runs; before, they name the layer that is not
// started instead of reaching a handler whose state is not there. "ledger" and "srv_stake" ask
// the empty network registry and say so.
TEST_F(CliCommandsTest, WordsOfLayersNotStartedSaySo)
{
    ASSERT_FALSE(zyr_chain_net_is_started());
    struct Case {
        std::vector<std::string> words;
        const char *message;
    } cases[] = {
        {{"net", "list"}, "Command 'net' is not available: the network layer is not started"},
        {{"poll", "list", "-net", "testnet"}, "Command 'poll' is not available: the voting service is not started"},
    };
    for (const Case &k : cases) {
        // The voting service has no stop: in a process that started it, "poll" answers.
        if (k.words[0] == "poll" && zyr_chain_net_srv_voting_is_started())
            continue;
        Call c;
        s_call(c, k.words);
        EXPECT_EQ(c.rc, ZYR_CHAIN_NODE_CLI_ERR_NOT_STARTED) << k.words[0];
        EXPECT_EQ(c.first_error(), std::make_pair(ZYR_CHAIN_NODE_CLI_ERR_NOT_STARTED, std::string(k.message)));
    }
    for (std::vector<std::string> words : std::vector<std::vector<std::string>>{
             {"ledger", "info", "-hash", "0x0000000000000000000000000000000000000000000000000000000000000001", "-net",
              "nowhere"},
             {"srv_stake", "list", "keys", "-net", "nowhere"}}) {
        Call c;
        s_call(c, words);
        EXPECT_NE(c.rc, 0) << words[0];
        EXPECT_GT(c.first_error().first, 0) << words[0];
        EXPECT_NE(c.first_error().second.find("nowhere"), std::string::npos) << c.first_error().second;
    }
}

// A handler reached through the server answers into the slot's array; a slot that holds another
// value is given a new array.
TEST_F(CliCommandsTest, HandlersAnswerThroughTheServerRecord)
{
    {
        Call c;
        s_call(c, {"wallet"});
        EXPECT_EQ(c.rc, 1);
        ASSERT_NE(c.array(), nullptr);
        EXPECT_EQ(c.first_error(), std::make_pair(1, std::string("Format of command: wallet { new -w <wallet_name> | "
                                                                     "list | info | activate | deactivate | convert | "
                                                                     "outputs | find | shared }")));
    }
    {
        Call c;
        c.slot = json_object_new_string("left by an earlier call");
        s_call(c, {"tx_cond", "bogus"});
        EXPECT_NE(c.rc, 0);
        ASSERT_TRUE(json_object_is_type(c.array(), json_type_array));
        EXPECT_EQ(c.first_error().first, 12);
        EXPECT_NE(c.first_error().second.find("Invalid subcommand 'bogus'"), std::string::npos);
    }
    for (const char *word : {"mempool", "token_decl", "token_update", "tx_verify", "block"}) {
        Call c;
        s_call(c, {word, "-net", "nowhere"});
        EXPECT_NE(c.rc, 0) << word;
        ASSERT_TRUE(json_object_is_type(c.array(), json_type_array)) << word;
        EXPECT_GT(c.first_error().first, 0) << word;
    }
    // "srv_xchange": its two order subcommands reach the service (a network it does not know
    // is its own refusal), every other word is refused as the service refuses it.
    for (std::vector<std::string> words : std::vector<std::vector<std::string>>{
             {"srv_xchange", "orders", "-net", "nowhere"},
             {"srv_xchange", "order", "remove", "-net", "nowhere"}}) {
        Call c;
        s_call(c, words);
        EXPECT_NE(c.rc, 0) << words[1];
        ASSERT_TRUE(json_object_is_type(c.array(), json_type_array)) << words[1];
        EXPECT_GT(c.first_error().first, 0) << words[1];
        EXPECT_EQ(c.first_error().second.find("Only 'order remove'"), std::string::npos) << c.first_error().second;
    }
    for (std::vector<std::string> words : std::vector<std::vector<std::string>>{
             {"srv_xchange"}, {"srv_xchange", "remove", "-net", "nowhere"}, {"srv_xchange", "order", "orders"},
             {"srv_xchange", "token_pair", "-net", "nowhere", "list", "all"}}) {
        Call c;
        s_call(c, words);
        EXPECT_EQ(c.rc, -60) << words.size();
        EXPECT_EQ(c.first_error(), std::make_pair(60, std::string("Only 'order remove' and 'orders' are supported")));
    }
    {
        Call c;
        s_call(c, {"node", "bogus"});
        EXPECT_EQ(c.rc, -1);
        ASSERT_NE(c.slot, nullptr);
        EXPECT_STREQ(static_cast<char *>(c.slot), "command bogus not recognized");
        free(c.slot);
        c.slot = nullptr;
    }
}

}  // namespace
