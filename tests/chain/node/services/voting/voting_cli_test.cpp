// The node command "poll" called as the command server calls it: its option checks and codes,
// create, vote and cancel through the composers and the mempool into the real ledger, and the
// "list" and "dump" replies over the registry the ledger filled.
#include "chain/node/services/voting/voting_test_support.h"

#include <json-c/json.h>

#include "chain/node/ledger/zyr_ledger_service_tags.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "chain/node/cli/zyr_chain_node_cli_commands.h"
#include "sdk/io/zyr_cli_server.h"

namespace {

using namespace voting_test;

class VotingCliTest : public VotingFixture {
protected:
    void SetUp() override
    {
        VotingFixture::SetUp();
        std::string dir = shared_wallets_dir();
        zyr_chain_wallet_t *w = zyr_chain_wallet_open("poll_cli_owner", dir.c_str(), nullptr);
        if (!w) {
            zyr_sign_type_t l_dil = zyr_sign_type_from_str("sig_dil");
            const char l_seed[] = "poll cli owner";
            w = zyr_chain_wallet_create_with_seed_multi("poll_cli_owner", dir.c_str(), &l_dil, 1, l_seed,
                                                        sizeof l_seed, nullptr);
        }
        ASSERT_NE(w, nullptr);
        zyr_chain_addr_t *a = zyr_chain_wallet_get_addr(w, c_ledger_net);
        ASSERT_NE(a, nullptr);
        m_owner_addr = *a;
        free(a);
        zyr_chain_wallet_close(w);
        for (int i = 0; i < 6; i++)
            (void)funded(100, "TKN", &m_owner_addr);
    }
    void TearDown() override
    {
        json_object_put(m_reply);
        for (zyr_chain_datum_t *d : m_datums)
            free(d);
        VotingFixture::TearDown();
    }
    int run(std::vector<std::string> a_words, int a_version = 2)
    {
        json_object_put(m_reply);
        m_reply = json_object_new_array();
        a_words.insert(a_words.begin(), "poll");
        std::vector<char *> argv;
        for (auto &w : a_words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        return zyr_chain_net_srv_voting_cli((int)a_words.size(), argv.data(), m_reply, a_version);
    }
    std::string text() const { return json_object_to_json_string_ext(m_reply, JSON_C_TO_STRING_PLAIN); }
    json_object *at(size_t i) const { return json_object_array_get_idx(m_reply, i); }
    static std::string str(json_object *o, const char *k)
    {
        json_object *v = nullptr;
        return o && json_object_object_get_ex(o, k, &v) ? json_object_get_string(v) : "(none)";
    }
    // The first error of the reply: code and message.
    std::pair<int, std::string> error() const
    {
        json_object *errs = nullptr;
        for (size_t i = 0; i < json_object_array_length(m_reply); i++)
            if (json_object_object_get_ex(at(i), "errors", &errs))
                break;
        json_object *e = errs ? json_object_array_get_idx(errs, 0) : nullptr;
        json_object *c = nullptr, *m = nullptr;
        if (!e || !json_object_object_get_ex(e, "code", &c) || !json_object_object_get_ex(e, "message", &m))
            return {-1000, ""};
        return {json_object_get_int(c), json_object_get_string(m)};
    }
    // The transaction a successful create, vote or cancel put into the mempool, added to the ledger.
    zyr_hash_fast_t apply_reply()
    {
        std::string h = str(at(0), "tx_hash");
        if (h == "(none)")
            h = str(at(0), "Datum add successfully to mempool");
        zyr_chain_datum_t *d = zyr_chain_mempool_datum_get(m_chain, h.c_str());
        EXPECT_NE(d, nullptr) << text();
        if (!d)
            return {};
        m_datums.push_back(d);
        auto *tx = (zyr_chain_datum_tx_t *)d->data;
        zyr_hash_fast_t th;
        zyr_chain_datum_tx_get_hash(tx, &th);
        EXPECT_EQ(zyr_ledger_tx_add(ledger(), tx, &th, false, nullptr), 0);
        return th;
    }
    std::vector<std::string> create_words(const std::string &a_question, const std::string &a_options)
    {
        return {"create", "-net", "testnet", "-question", a_question, "-options", a_options, "-fee", "1", "-w",
                "poll_cli_owner"};
    }
    // A poll created through the command and accepted by the ledger.
    zyr_hash_fast_t created(const std::string &a_question)
    {
        EXPECT_EQ(run(create_words(a_question, "alpha,beta,gamma")), 0) << text();
        EXPECT_EQ(str(at(0), "status"), "success");
        return apply_reply();
    }

    json_object *m_reply = nullptr;
    zyr_chain_addr_t m_owner_addr = {};
    std::vector<zyr_chain_datum_t *> m_datums;
};

TEST_F(VotingCliTest, CommonOptionsAndSubcommands)
{
    EXPECT_EQ(run({"list"}), -19);
    EXPECT_EQ(error(), std::make_pair(19, std::string("command requires parameter '-net'")));
    EXPECT_EQ(run({"list", "-net", "nonet"}), -20);
    EXPECT_EQ(error().first, 20);
    EXPECT_EQ(run({"list", "-net", "testnet", "-H", "b64"}), -1);
    EXPECT_EQ(text(), "[]");
    EXPECT_EQ(run({"frobnicate", "-net", "testnet"}), -1);
    EXPECT_EQ(error(), std::make_pair(1, std::string("unknown subcommand frobnicate")));
}

TEST_F(VotingCliTest, ListWithoutPolls)
{
    EXPECT_EQ(run({"list", "-net", "testnet"}), 0);
    EXPECT_EQ(text(), R"([{"net_name":"testnet"},{"error":"No polls found"}])");
    EXPECT_EQ(run({"list", "-net", "testnet", "-token", "ZORB"}), 0);
    EXPECT_EQ(text(), R"([{"net_name":"testnet"},{"token":"ZORB","error":"No polls found"}])");
}

TEST_F(VotingCliTest, CreateChecks)
{
    std::string eleven = "a";
    for (int i = 1; i < 11; i++)
        eleven += "," + std::string(1, (char)('a' + i));
    auto words = [&](std::vector<std::string> w) { return w; };
    struct {
        std::vector<std::string> words;
        int rc, code;
        const char *message;
    } rows[] = {
        {{"create", "-net", "testnet"}, -15, 15, "Poll requires a question parameter to be valid."},
        {words({"create", "-net", "testnet", "-question", std::string(201, 'q')}), -16, 16,
         "The question must contain no more than 200 characters"},
        {{"create", "-net", "testnet", "-question", "q"}, -17, 17, "Command 'create' requires parameter -options"},
        {{"create", "-net", "testnet", "-question", "q", "-options", "only"}, -18, 18,
         "Number of options must be 2 or greater."},
        {words({"create", "-net", "testnet", "-question", "q", "-options", eleven}), -19, 19,
         "The voting can contain no more than 10 options"},
        {{"create", "-net", "testnet", "-question", "q", "-options", "a,b"}, -20, 20,
         "Poll requires parameter -fee to be valid."},
        {{"create", "-net", "testnet", "-question", "q", "-options", "a,b", "-fee", "1"}, -21, 21,
         "Poll requires parameter -w to be valid."},
        {{"create", "-net", "testnet", "-question", "q", "-options", "a,b", "-fee", "1", "-w", "nobody"}, -22, 22,
         "Wallet nobody does not exist"},
        {{"create", "-net", "testnet", "-question", "q", "-options", "a,b", "-fee", "1", "-w", "poll_cli_owner",
          "-expire", "19 August 2034 22:00:00 +03"},
         -23, 23, "Wrong time format."},
        {{"create", "-net", "testnet", "-question", "q", "-options", "a,b", "-fee", "1", "-w", "poll_cli_owner",
          "-token", "NOPE"},
         -24, 24, "Token NOPE does not exist"},
        {{"create", "-net", "testnet", "-question", "q", "-options", "a,b", "-fee", "0", "-w", "poll_cli_owner"}, 3, 3,
         "The commission amount must be greater than zero"},
        {{"create", "-net", "testnet", "-question", "q", "-options", "a,,b", "-fee", "1", "-w", "poll_cli_owner"}, 7, 7,
         "Can't create option record"},
    };
    for (auto &r : rows) {
        EXPECT_EQ(run(r.words), r.rc) << r.message << " " << text();
        EXPECT_EQ(error().first, r.code) << text();
        EXPECT_EQ(error().second.find(r.message), 0u) << text();
    }
    // A zone of hours and minutes is read; the poll reaches the registry with its expiry.
    std::vector<std::string> w = create_words("dated", "a,b");
    w.insert(w.end(), {"-expire", "19 August 2034 22:00:00 +0300", "-max_votes_count", "5", "-token", "ZORB"});
    ASSERT_EQ(run(w), 0) << text();
    zyr_voting_poll_ref p = zyr_voting::find(apply_reply(), c_ledger_net);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->expire, 2039626800u); // 19:00:00 UTC
    EXPECT_EQ(p->max_votes, 5u);
    EXPECT_STREQ(p->token, "ZORB");
    // The older reply form.
    ASSERT_EQ(run(create_words("older", "a,b"), 1), 0);
    EXPECT_NE(str(at(0), "Datum add successfully"), "(none)") << text();
}

TEST_F(VotingCliTest, VoteAndCancel)
{
    zyr_hash_fast_t p = created("vote here");
    const std::string ph = zyr_voting::hex(p);
    EXPECT_EQ(run({"vote", "-net", "testnet", "-hash", ph, "-option_idx", "3", "-fee", "1", "-w", "poll_cli_owner"}), 12);
    EXPECT_EQ(error(), std::make_pair(12, std::string("Invalid option index.")));
    EXPECT_EQ(run({"vote", "-net", "testnet", "-hash", ph, "-fee", "0", "-w", "poll_cli_owner"}), -25);
    ASSERT_EQ(run({"vote", "-net", "testnet", "-hash", ph, "-option_idx", "1", "-fee", "1", "-w", "poll_cli_owner"}),
              0)
        << text();
    apply_reply();
    ASSERT_EQ(state(p).votes.size(), 1u);
    EXPECT_EQ(state(p).votes[0].answer_idx, 1u);

    // An unknown poll is refused before the fee and the wallet are looked at.
    EXPECT_EQ(run({"cancel", "-net", "testnet", "-hash", zyr_voting::hex(hash(9))}), -2);
    EXPECT_EQ(error(), std::make_pair(2, "Can't find poll with hash " + zyr_voting::hex(hash(9))));
    ASSERT_EQ(run({"cancel", "-net", "testnet", "-hash", ph, "-fee", "1", "-w", "poll_cli_owner"}), 0) << text();
    EXPECT_NE(str(at(0), "Datum add successfully to mempool"), "(none)") << text();
    apply_reply();
    EXPECT_EQ(state(p).status, (uint32_t)ZYR_VOTING_CANCELLED);
    EXPECT_EQ(run({"cancel", "-net", "testnet", "-hash", ph, "-fee", "1", "-w", "poll_cli_owner"}), 7);
    EXPECT_EQ(error(), std::make_pair(29, std::string("Undefined error code: 7")));
}

TEST_F(VotingCliTest, DumpAndList)
{
    EXPECT_EQ(run({"dump", "-net", "testnet"}), -1);
    EXPECT_EQ(error(), std::make_pair(0, std::string("Command 'results' require the parameter -hash")));
    EXPECT_EQ(run({"dump", "-net", "testnet", "-hash", "zz"}), -1);
    EXPECT_EQ(run({"dump", "-net", "testnet", "-hash", zyr_voting::hex(hash(8))}), -2);

    poll_spec s;
    s.options = {"left", "right"};
    zyr_hash_fast_t p = poll(s);
    const std::string ph = zyr_voting::hex(p);
    ASSERT_EQ(run({"dump", "-net", "testnet", "-hash", ph, "-need_vote_list"}), 0) << text();
    json_object *d = at(0);
    EXPECT_EQ(str(d, "poll_tx"), ph);
    EXPECT_EQ(str(d, "creator_addr"), zyr_chain_addr_to_str_static_(&m_addr).s);
    EXPECT_EQ(str(d, "question"), s.question);
    EXPECT_EQ(str(d, "status"), "active");
    EXPECT_EQ(str(d, "votes_count"), "0");
    EXPECT_EQ(str(d, "total_sum"), "0.0");
    EXPECT_EQ(str(d, "total_sum_mivanto"), "0");
    EXPECT_EQ(str(d, "votes_list"), "empty");
    EXPECT_EQ(str(d, "votes_max"), "(none)");
    json_object *res = json_object_object_get(d, "results");
    ASSERT_EQ(json_object_array_length(res), 2u);
    for (size_t i = 0; i < 2; i++) {
        json_object *o = json_object_array_get_idx(res, i);
        EXPECT_EQ(str(o, "option_text"), s.options[i]);
        EXPECT_EQ(str(o, "votes_percent"), "0");
        EXPECT_EQ(str(o, "votes_sum_weight"), "0.0");
        EXPECT_EQ(str(o, "votes_sum"), "0.0");
    }

    // Votes of weight 1 and 3.
    zyr_hash_fast_t v1 = vote({p, 0, {{coin(1), 0}}, 1});
    vote({p, 1, {{coin(3, "ZORB", m_other), 0}}, 3}, {m_other});
    ASSERT_EQ(run({"dump", "-net", "testnet", "-hash", ph, "-need_vote_list"}), 0) << text();
    d = at(0);
    res = json_object_object_get(d, "results");
    const char *percent[] = {"50", "50"}, *weight[] = {"25.0", "75.0"}, *sums[] = {"1", "3"};
    for (size_t i = 0; i < 2; i++) {
        json_object *o = json_object_array_get_idx(res, i);
        EXPECT_EQ(str(o, "votes_count"), "1");
        EXPECT_EQ(str(o, "votes_percent"), percent[i]);
        EXPECT_EQ(str(o, "votes_sum_weight"), weight[i]);
        EXPECT_EQ(str(o, "votes_sum_mivanto"), sums[i]);
    }
    EXPECT_EQ(str(d, "votes_count"), "2");
    EXPECT_EQ(str(d, "total_sum_mivanto"), "4");
    json_object *list = json_object_object_get(d, "votes_list");
    ASSERT_EQ(json_object_array_length(list), 2u);
    EXPECT_EQ(str(json_object_array_get_idx(list, 0), "vote_hash"), zyr_voting::hex(v1));
    EXPECT_EQ(str(json_object_array_get_idx(list, 0), "pkey_hash"), zyr_voting::hex(m_payer_hash));
    EXPECT_EQ(str(json_object_array_get_idx(list, 1), "weight"), "3");

    // A poll whose expiry passed a second ago reads as expired; a cancelled one names its
    // cancellation.
    poll_spec old;
    old.question = "expired";
    old.expire = (uint64_t)time(nullptr) - 1;
    old.max_votes = 3;
    old.token = "ZORB";
    zyr_hash_fast_t pe = poll(old);
    ASSERT_EQ(run({"dump", "-net", "testnet", "-hash", zyr_voting::hex(pe)}), 0);
    EXPECT_EQ(str(at(0), "status"), "expired");
    EXPECT_EQ(str(at(0), "votes_max"), "3");
    EXPECT_EQ(str(at(0), "votes_available"), "3");
    EXPECT_NE(str(at(0), "expiration"), "(none)");
    EXPECT_EQ(str(at(0), "votes_list"), "(none)");

    ASSERT_EQ(run({"list", "-net", "testnet"}), 0);
    json_object *polls = json_object_object_get(at(1), "polls");
    ASSERT_EQ(json_object_array_length(polls), 2u) << text();
    EXPECT_EQ(str(json_object_array_get_idx(polls, 0), "poll_tx"), ph);
    EXPECT_EQ(str(json_object_array_get_idx(polls, 0), "question"), s.question);
    EXPECT_EQ(str(json_object_array_get_idx(polls, 0), "token"), "TKN");
    EXPECT_EQ(str(json_object_array_get_idx(polls, 1), "status"), "expired");
    ASSERT_EQ(run({"list", "-net", "testnet", "-token", "ZORB"}), 0);
    polls = json_object_object_get(at(1), "polls");
    ASSERT_EQ(json_object_array_length(polls), 1u) << text();
    EXPECT_EQ(str(json_object_array_get_idx(polls, 0), "question"), "expired");
}

} // namespace

namespace {

// The node's table of command words binds the command with its alias, the service's start-up
// registers the ledger's service tag; the command server reaches the handler through the
// registered record once the service has started.
TEST_F(VotingCliTest, StartUpRegistersTheCommand)
{
    ASSERT_EQ(zyr_chain_node_cli_commands_init(), 0);
    ASSERT_EQ(zyr_chain_net_srv_voting_init(), 0);
    EXPECT_TRUE(zyr_chain_net_srv_voting_is_started());
    zyr_cli_cmd_t *cmd = zyr_cli_server_cmd_find("poll");
    ASSERT_NE(cmd, nullptr);
    EXPECT_STREQ(cmd->doc, "Voting/poll commands");
    EXPECT_NE(std::string(cmd->doc_ex).find("poll dump -net <net_name> -hash <poll_hash>\n"), std::string::npos);
    char *addition = nullptr, *name = nullptr;
    EXPECT_EQ(zyr_cli_server_cmd_find_by_alias("voting", &addition, &name), cmd);
    free(addition);
    free(name);
    std::vector<std::string> words = {"poll", "list", "-net", "testnet"};
    std::vector<char *> argv;
    for (auto &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    // The server hands the handler its reply slot; an empty slot gets the array.
    void *slot = nullptr;
    EXPECT_EQ(cmd->func((int)words.size(), argv.data(), &slot, 2), 0);
    json_object *reply = static_cast<json_object *>(slot);
    ASSERT_NE(reply, nullptr);
    EXPECT_STREQ(json_object_to_json_string_ext(reply, JSON_C_TO_STRING_PLAIN),
                 R"([{"net_name":"testnet"},{"error":"No polls found"}])");
    json_object_put(reply);
    // The tag of a poll transaction.
    tx_ptr t = poll_tx({});
    const char *tag = nullptr;
    ASSERT_TRUE(zyr_ledger_deduct_tx_tag(ledger(), t->tx, &tag, nullptr, nullptr));
    EXPECT_STREQ(tag, "poll");
    zyr_chain_node_cli_commands_deinit();
}

} // namespace
