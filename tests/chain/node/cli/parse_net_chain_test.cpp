// The -net/-chain parser of the node commands over networks registered here.
#include <gtest/gtest.h>

#include <json-c/json.h>

#include <string>
#include <vector>

#include "chain/node/cli/zyr_chain_node_cli_cmd.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/node_test_support.h"

namespace {

class ParseNetChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_zero = zyr_chain_create("Dunmoor", "zerochain", 0x91, 1);
        m_main = zyr_chain_create("Dunmoor", "main", 0x91, 2);
        ASSERT_TRUE(m_zero && m_main);
        node_test::set_chain_kinds(m_zero, CHAIN_TYPE_DECREE);
        node_test::set_chain_kinds(m_main, CHAIN_TYPE_TX);
        m_chains[0] = m_zero;
        m_chains[1] = m_main;
        m_net.id = 0x91;
        m_net.name = "Dunmoor";
        m_net.chains = m_chains;
        m_net.chains_count = 2;
        m_bare.id = 0x92;
        m_bare.name = "Bare";
        ASSERT_EQ(zyr_chain_net_register(&m_net), 0);
        ASSERT_EQ(zyr_chain_net_register(&m_bare), 0);
        m_reply = json_object_new_array();
    }
    void TearDown() override
    {
        json_object_put(m_reply);
        zyr_chain_net_unregister(0x91);
        zyr_chain_net_unregister(0x92);
        zyr_chain_delete(m_zero);
        zyr_chain_delete(m_main);
    }
    int parse(std::vector<std::string> a_words, int a_start, int a_kind, zyr_chain_t **a_chain)
    {
        std::vector<char *> l_argv;
        for (auto &w : a_words)
            l_argv.push_back(w.data());
        l_argv.push_back(nullptr);
        m_found = nullptr;
        return zyr_chain_node_cli_cmd_values_parse_net_chain_for_json(m_reply, &a_start, (int)a_words.size(),
                                                                      l_argv.data(), a_chain, &m_found, a_kind);
    }
    // The errors of the reply as (code, message).
    std::vector<std::pair<int, std::string>> errors() const
    {
        std::vector<std::pair<int, std::string>> l_out;
        for (size_t i = 0; i < json_object_array_length(m_reply); i++) {
            json_object *l_errs = nullptr;
            if (!json_object_object_get_ex(json_object_array_get_idx(m_reply, i), "errors", &l_errs))
                continue;
            for (size_t k = 0; k < json_object_array_length(l_errs); k++) {
                json_object *e = json_object_array_get_idx(l_errs, k);
                l_out.emplace_back(json_object_get_int(json_object_object_get(e, "code")),
                                   json_object_get_string(json_object_object_get(e, "message")));
            }
        }
        return l_out;
    }
    zyr_chain_t *m_zero = nullptr, *m_main = nullptr;
    zyr_chain_t *m_chains[2] = {};
    zyr_chain_net_t m_net = {}, m_bare = {};
    zyr_chain_net_t *m_found = nullptr;
    json_object *m_reply = nullptr;
};

TEST_F(ParseNetChainTest, CodesAndTexts)
{
    zyr_chain_t *none = nullptr;
    struct {
        std::vector<std::string> words;
        int start, kind;
        int code;
        const char *message; // nullptr: no error
        const zyr_chain_net_t *net;
        zyr_chain_t *const *chain;
    } cases[] = {
        {{"mempool", "list"}, 2, CHAIN_TYPE_TX, 102, "mempool requires parameter '-net'", nullptr, &none},
        {{"mempool", "list", "-net"}, 2, CHAIN_TYPE_TX, 102, "mempool requires parameter '-net'", nullptr, &none},
        {{"mempool", "-net", "Dun"}, 2, CHAIN_TYPE_TX, 103, "Network Dun not found", nullptr, &none},
        {{"mempool", "-net", "Dunmoor", "-chain", "mian"}, 1, CHAIN_TYPE_TX, 104,
         "Invalid '-chain' parameter \"mian\", not found in net Dunmoor\nAvailable chains:\n\tzerochain\n\tmain", &m_net,
         &none},
        {{"mempool", "-net", "Bare", "-chain", "main"}, 1, CHAIN_TYPE_TX, 104,
         "Invalid '-chain' parameter \"main\", not found in net Bare\nAvailable chains:", &m_bare, &none},
        {{"token_decl", "-net", "Dunmoor"}, 1, CHAIN_TYPE_TOKEN, 109,
         "Unable to get the default chain of type token for the network.", &m_net, &none},
        {{"tx_verify", "-net", "Dunmoor"}, 1, -1, 0, nullptr, &m_net, &none},
        {{"tx_verify", "-net", "Dunmoor"}, 1, CHAIN_TYPE_TX, 0, nullptr, &m_net, &m_main},
        {{"tx_verify", "-net", "Dunmoor", "-chain", "zerochain"}, 1, CHAIN_TYPE_TX, 0, nullptr, &m_net, &m_zero},
        // -net anywhere, -chain only from the start index.
        {{"-chain", "zerochain", "-net", "Dunmoor", "x"}, 4, CHAIN_TYPE_TX, 0, nullptr, &m_net, &m_main},
        // The first occurrence with a value wins.
        {{"cmd", "-net", "Dunmoor", "-net", "Bare"}, 1, -1, 0, nullptr, &m_net, &none},
    };
    for (auto &c : cases) {
        json_object_put(m_reply);
        m_reply = json_object_new_array();
        zyr_chain_t *l_chain = nullptr;
        EXPECT_EQ(parse(c.words, c.start, c.kind, &l_chain), c.code) << c.words[0] << " " << c.words.back();
        EXPECT_EQ(m_found, c.net) << c.words.back();
        EXPECT_EQ(l_chain, *c.chain) << c.words.back();
        auto l_errs = errors();
        if (!c.message) {
            EXPECT_TRUE(l_errs.empty());
            continue;
        }
        ASSERT_EQ(l_errs.size(), 1u);
        EXPECT_EQ(l_errs[0].first, c.code);
        EXPECT_EQ(l_errs[0].second, c.message);
    }
}

TEST_F(ParseNetChainTest, NoChainSlotNoNetSlotAndTwoFailures)
{
    // Without a chain slot the network alone is found, whatever -chain says.
    EXPECT_EQ(parse({"net", "-net", "Bare", "-chain", "nowhere"}, 1, CHAIN_TYPE_TX, nullptr), 0);
    EXPECT_EQ(m_found, &m_bare);
    // Without a network slot: 101.
    std::vector<std::string> l_words = {"net", "-net", "Bare"};
    char *l_argv[] = {l_words[0].data(), l_words[1].data(), l_words[2].data(), nullptr};
    int l_start = 1;
    EXPECT_EQ(zyr_chain_node_cli_cmd_values_parse_net_chain_for_json(m_reply, &l_start, 3, l_argv, nullptr, nullptr,
                                                                     -1),
              101);
    // Two failures land in one "errors" element, in order.
    zyr_chain_t *l_chain = nullptr;
    EXPECT_EQ(parse({"mempool"}, 1, CHAIN_TYPE_TX, &l_chain), 102);
    EXPECT_EQ(json_object_array_length(m_reply), 1u);
    auto l_errs = errors();
    ASSERT_EQ(l_errs.size(), 2u);
    EXPECT_EQ(l_errs[0], (std::pair<int, std::string>{101, "Error in internal command processing."}));
    EXPECT_EQ(l_errs[1], (std::pair<int, std::string>{102, "mempool requires parameter '-net'"}));
    EXPECT_EQ(zyr_chain_node_cli_cmd_memory_error(m_reply), 1);
    EXPECT_EQ(errors().back(), (std::pair<int, std::string>{1, "[chain_node_cli_cmd] Memory allocation error"}));
}

} // namespace
