// Polls and votes against the fake node, item by item.
#include "tests/chain/wallet/compose_test_support.h"

#include "chain/common/zyr_chain_datum_tx_voting.h"
#include "sdk/core/zyr_time.h"
#include "tests/support/zyr_test_packed.h"

#include <ctime>

using namespace compose_test;

namespace {

// Drives poll creation and voting through their public compose calls and checks the JSON reply,
// either as a list of transaction items or as error entries. A test first loads canned node
// replies, then calls the compose helper, then reads the reply back and releases it. Item order
// matters throughout, because the checks address items by position. Request counts and recorded
// commands show which refusals happen before the node is contacted and which command goes out
// first.
class PollTest : public ComposeTest {
protected:
    // The defaults describe a valid call in the native ticker, so a test overrides just the
    // argument it is about. A null expire, max or token means that the parameter is not given.
    json_object *create(const std::string &question, const char *options, const char *expire = nullptr,
                        const char *max = nullptr, const char *fee = "0.1", const char *token = "DUN")
    {
        return zyr_chain_tx_compose_poll_create(node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr),
                                                question.c_str(), options, expire, max, fee, true, true, &from, token);
    }
    json_object *vote(const char *idx, const char *fee = "0.1")
    {
        return zyr_chain_tx_compose_poll_vote(node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr),
                                              poll.c_str(), nullptr, fee, &from, idx);
    }
    // The members are pasted after a trailing comma and before the closing brace, so they must be
    // non-empty, without a leading comma and without their own closing brace. The two options
    // fixed here make 0 and 1 the valid answer indexes.
    void fix_poll(const std::string &members)
    {
        fix("poll dump",
            R"({"result":[{"results":[{"option":"yes"},{"option":"no"}],"token":"DUN",)" + members + "}]}");
    }
    // The voter's conditional outputs of the token.
    void fix_cond_outs(const std::string &reply, const char *token = "DUN")
    {
        // The address and token are part of the command text, which keeps this reply apart from
        // the plain "wallet outputs" one that supplies the coins to spend.
        fix("wallet outputs -addr " + addr_str(from) + " -net Dunmoor -token " + token + " -cond -mempool_check",
            reply);
    }
    std::string poll = hex(hash_of(0x90));
};

// The text of a `data` item's record, with its type.
std::string record_text(const tx_items &it, size_t i, uint16_t *type)
{
    auto *item = it.as<zyr_chain_tx_tsd_t>(i);
    auto *rec = (const zyr_tsd_t *)item->tsd;
    *type = rec->type;
    // Built from pointer and size, since a record's data has no terminator and may hold zero
    // bytes, as the binary expiry time does.
    return std::string((const char *)rec->data, rec->size);
}

TEST_F(PollTest, CreationCarriesTheParametersInOrder)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    fix("wallet outputs", outs_reply({"1.0"}));
    // Exactly 200 characters is the longest question accepted; CreationRefusals shows 201 being
    // refused.
    std::string question(200, 'q');
    // Spaces around an option are trimmed, and a backslash keeps a comma inside its option. This
    // text therefore gives three answers, "yes", "no" and "maybe, later", and not four.
    json_object *reply =
        create(question, " yes , no ,maybe\\, later", "19 August 2030 22:00:00 +0300", "5", "0.1", "TOK");
    tx_items it;
    read_items(reply, it);
    // voting, question, 3 answers, expiry, max votes, delegated key, vote changing, token, in, net fee, fee, change
    EXPECT_EQ(it.types(), (std::vector<uint8_t>{0x90, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0x13,
                                                0x61, 0x13}));
    uint16_t type = 0;
    EXPECT_EQ(record_text(it, 1, &type), question);
    EXPECT_EQ(type, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_QUESTION);
    EXPECT_EQ(record_text(it, 2, &type), "yes");
    EXPECT_EQ(record_text(it, 4, &type), "maybe, later");
    EXPECT_EQ(type, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_ANSWER);
    std::string expire = record_text(it, 5, &type);
    uint64_t t = 0;
    // Copied out bytewise because the text buffer gives no typed 64-bit value to read directly.
    memcpy(&t, expire.data(), 8);
    EXPECT_EQ(type, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_EXPIRE);
    EXPECT_EQ(t, zyr_time_from_str_rfc822("19 August 2030 22:00:00 +0300"));
    record_text(it, 6, &type);
    EXPECT_EQ(type, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_MAX_VOTES_COUNT);
    // Compares the first three bytes alone, so whatever may follow the ticker in the record is
    // left unchecked.
    EXPECT_EQ(record_text(it, 9, &type).substr(0, 3), "TOK");
    EXPECT_EQ(type, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_TOKEN);
    expect_out(it, 11, fee_addr, coins("0.2"), "DUN");
    expect_fee(it, 12, coins("0.1"));
    // The single 1.0 coin pays the 0.2 network fee and the 0.1 fee, which leaves 0.7 as change.
    expect_out(it, 13, from, coins("0.7"), "DUN");
    json_object_put(reply);
}

TEST_F(PollTest, CreationRefusals)
{
    struct row {
        std::string question;
        const char *options, *expire;
        int code;
    } rows[] = {
        {std::string(201, 'q'), "a,b", nullptr, 200},
        {"q", "a", nullptr, 18},
        {"q", "1,2,3,4,5,6,7,8,9,10,11", nullptr, 19},
        {"q", "a,b", "tomorrow", 23},
    };
    // The rows cover a question one character too long, one option where two are needed, eleven
    // options where ten is the limit, and an expiry that is no RFC 822 date.
    for (const row &r : rows) {
        json_object *reply = create(r.question, r.options, r.expire);
        auto errors = errors_of(reply);
        // Stops the test before errors[0] is read from an empty list, and also proves that one bad
        // argument yields a single entry.
        ASSERT_EQ(errors.size(), 1u) << r.code;
        EXPECT_EQ(errors[0].first, r.code);
        json_object_put(reply);
    }
    // Must stay ahead of the cases below: it proves that the argument checks above end the call
    // without contacting the node.
    EXPECT_EQ(s_node->requestCount(), 0u);

    json_object *reply = create("q", "a,b", nullptr, nullptr, "0.1", "XYZ");
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{{24, "Token XYZ does not exist\n"}}));
    json_object_put(reply);
    reply = create("q", "a,b", nullptr, nullptr, "0");  // the worker's check
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{{4, "Fee must be greater than 0\n"}}));
    json_object_put(reply);
    // A zero network fee and a sufficient coin remove the other reasons to fail, so the
    // 101-character option is what gets refused.
    fix("net get fee", fee_reply("0", fee_addr));
    fix("wallet outputs", outs_reply({"1.0"}));
    reply = create("q", ("a," + std::string(101, 'b')).c_str());
    EXPECT_EQ(errors_of(reply),
              (std::vector<std::pair<int, std::string>>{{6, "The option must contain no more than 100 characters\n"}}));
    json_object_put(reply);
}

TEST_F(PollTest, CreationWithoutTokenNamesNoneAndAsksNoLedger)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    fix("wallet outputs", outs_reply({"1.0"}));
    json_object *reply = create("q", "yes,no", nullptr, nullptr, "0.1", nullptr);
    tx_items it;
    read_items(reply, it);
    for (size_t i = 0; i < it.at.size(); i++) {
        // Only data items carry a record type, so inputs and outputs are skipped before
        // record_text casts the item.
        if (*it.at[i] != ZYR_CHAIN_TX_ITEM_TYPE_TSD)
            continue;
        uint16_t type = 0;
        record_text(it, i, &type);
        EXPECT_NE(type, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_TOKEN);
    }
    json_object_put(reply);
    for (const std::string &c : commands(*s_node))
        EXPECT_EQ(c.rfind("ledger;", 0), std::string::npos) << c;
}

TEST_F(PollTest, VoteSpendsTheVotersCoinsBackAsWeight)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    // Both coins are spent although either would cover the fees, since the vote's weight is the
    // sum of what the voter holds.
    fix("wallet outputs", outs_reply({"5.0", "3.0"}));
    fix_cond_outs(outs_reply({"2.0"}));
    fix_poll(R"("votes_max":0,"can_change_status":false,"votes_list":[])");
    json_object *reply = vote("1");
    tx_items it;
    read_items(reply, it);
    // ins, vote, conditional output record, network fee, fee, weight back
    EXPECT_EQ(it.types(), (std::vector<uint8_t>{0x00, 0x00, 0x91, 0x80, 0x13, 0x61, 0x13}));
    auto *v = it.as<zyr_chain_tx_vote_t>(2);
    EXPECT_EQ(hex(v->voting_hash), poll);
    EXPECT_EQ(zyr_test::value_of(v->answer_idx), 1u);
    uint16_t type = 0;
    // The conditional 2.0 is not among the inputs; a record of its own type mentions it after the
    // vote.
    std::string cond = record_text(it, 3, &type);
    EXPECT_EQ(type, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_VOTE_TX_COND);
    expect_out(it, 4, fee_addr, coins("0.2"), "DUN");
    expect_fee(it, 5, coins("0.1"));
    // 5.0 + 3.0 = 8.0 goes in, 0.2 and 0.1 are paid from it, and 7.7 returns to the voter as the
    // weight.
    expect_out(it, 6, from, coins("7.7"), "DUN");
    json_object_put(reply);
    auto cmds = commands(*s_node);
    ASSERT_FALSE(cmds.empty());
    // The poll is looked up before any other request, and with its vote list, which the checks on
    // earlier votes depend on.
    EXPECT_EQ(cmds[0], "poll;dump;-need_vote_list;-net;Dunmoor;-hash;" + poll);
}

TEST_F(PollTest, VoteRefusals)
{
    fix("net get fee", fee_reply("0", fee_addr));
    fix("wallet outputs", outs_reply({"5.0", "3.0"}));
    // An empty outs list means the voter has no conditional outputs, so they play no part in the
    // rows below.
    fix_cond_outs(R"({"result":[[{"outs":[]}]]})");
    // Key hashes for the vote lists: a vote under mine counts as the voter's own and gives -20,
    // while votes under other count as someone else's.
    std::string other = hex(hash_of(0x22)), mine = hex(hash_of(0x01));
    struct row {
        std::string poll, idx;
        int code;  // 0: a transaction
    } rows[] = {
        {R"("votes_max":0,"votes_list":[])", "2", -12},
        // The maximum is compared with the votes cast, not with the number of options.
        {R"("votes_max":2,"votes_list":[{"vote_hash":"0x01","answer_idx":5,"pkey_hash":")" + other + "\"}]", "0", 0},
        {R"("votes_max":1,"votes_list":[{"vote_hash":"0x01","answer_idx":5,"pkey_hash":")" + other + "\"}]", "0", -18},
        {R"("votes_max":0,"expiration":"Mon, 01 Jan 2024 10:00:00 +0000","votes_list":[])", "0", -19},
        {R"("votes_max":0,"can_change_status":false,"votes_list":[{"vote_hash":"0x01","answer_idx":9,"pkey_hash":")" +
             mine + "\"}]",
         "0", -20},
        // Both coins already counted in earlier votes: refused with an entry.
        {R"("votes_max":0,"can_change_status":false,"votes_list":[)"
         R"({"vote_hash":"0x0000000000000000000000000000000000000000000000000000000000000001","answer_idx":0,"pkey_hash":")" +
             other +
             R"("},{"vote_hash":"0x0000000000000000000000000000000000000000000000000000000000000002","answer_idx":1,"pkey_hash":")" +
             other + "\"}]",
         "0", -9},
        {R"("votes_max":0)", "0", -21},
    };
    // Each row replaces the poll reply and keeps the coins. Index 2 fails with two options, one
    // vote cast fills a maximum of 1 but not of 2, a past expiration closes the poll, and a reply
    // without votes_list is an error, not an empty list.
    for (const row &r : rows) {
        fix_poll(r.poll);
        json_object *reply = vote(r.idx.c_str());
        auto errors = errors_of(reply);
        if (!r.code) {
            EXPECT_TRUE(errors.empty()) << r.poll << json_object_to_json_string(reply);
        } else {
            ASSERT_EQ(errors.size(), 1u) << r.poll;
            EXPECT_EQ(errors[0].first, r.code) << r.poll;
        }
        json_object_put(reply);
    }
    // Clearing drops the replies and the request count left by the loop, so the zero count at the
    // end speaks for the two argument errors alone.
    s_node->clear();
    json_object *reply = vote("0", "0");
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{
                                    {-4, "command requires parameter '-fee' to be valid uint256\n"}}));
    json_object_put(reply);
    reply = zyr_chain_tx_compose_poll_vote(node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr), "nope",
                                           nullptr, "0.1", &from, "0");
    EXPECT_EQ(errors_of(reply)[0].first, -2);
    json_object_put(reply);
    EXPECT_EQ(s_node->requestCount(), 0u);
}

TEST_F(PollTest, VoteInAnotherTokenPaysTheFeeInTheNativeTicker)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    // The same 4.0 coin answers both the TOK and the DUN lookup, hence one input for each token.
    fix("wallet outputs", outs_reply({"4.0"}));
    fix_cond_outs(R"({"result":[[{"outs":[]}]]})", "TOK");
    fix("poll dump", R"({"result":[{"results":[{},{}],"token":"TOK","votes_max":0,"votes_list":[]}]})");
    json_object *reply = vote("0");
    tx_items it;
    read_items(reply, it);
    // fee in, weight in, vote, network fee, fee, weight back in TOK, fee change in DUN
    EXPECT_EQ(it.types(), (std::vector<uint8_t>{0x00, 0x00, 0x91, 0x13, 0x61, 0x13, 0x13}));
    // The weight returns whole in TOK because both fees come out of the DUN coin: 4.0 - 0.2 - 0.1
    // = 3.7.
    expect_out(it, 5, from, coins("4.0"), "TOK");
    expect_out(it, 6, from, coins("3.7"), "DUN");
    json_object_put(reply);
}

}  // namespace
