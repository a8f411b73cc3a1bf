// Voting records: their data items byte for byte, the poll parameter reader, answer
// lookup through the ledger and the two JSON forms in both key sets.
#include "chain/common/zyr_chain_datum_tx_voting.h"
#include "chain_test_support.h"

#include <json-c/json.h>

#include <cstring>

using namespace chain_test;

namespace {

// Builds the expected item by hand: type byte 0x80, 7 zero bytes, an 8-byte size, then a 2-byte
// record type, a 4-byte data length and the data. The outer size includes the 6 bytes of inner
// type and length, so "yes" gives 6 + 3 = 9 and an item of 25 bytes.
bytes_t data_item(uint16_t type, const bytes_t &data)
{
    bytes_t b{0x80};
    put_zero(b, 7);
    put_le(b, 6 + data.size(), 8);
    put_le(b, type, 2);
    put_le(b, data.size(), 4);
    put(b, data);
    return b;
}

bytes_t item_bytes(const void *item) { return bytes_of(item, zyr_chain_datum_item_tx_get_size(item, 0)); }

// Takes over the item and frees it once appended, which works because the transaction keeps its
// own copy. The function returns void because the ASSERT macros need that, and a failed check ends
// just this helper.
void add(zyr_chain_datum_tx_t **tx, void *item)
{
    ASSERT_TRUE(item);
    ASSERT_EQ(zyr_chain_datum_tx_add_item(tx, item), 1);
    free(item);
}

// question, three answers, expiry, token
zyr_chain_datum_tx_t *poll_tx()
{
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    add(&tx, zyr_chain_datum_tx_item_voting_create());
    add(&tx, zyr_chain_datum_voting_question_tsd_create("Which?", 6));
    for (const char *a : {"red", "green", "blue"})
        add(&tx, zyr_chain_datum_voting_answer_tsd_create(a, strlen(a)));
    add(&tx, zyr_chain_datum_voting_expire_tsd_create(1900000000));
    add(&tx, zyr_chain_datum_voting_token_tsd_create("VTL"));
    return tx;
}

std::string json_text(json_object *o)
{
    // The returned text belongs to the JSON object, so it is copied into a string before the
    // caller releases the object. The plain form adds no spaces, which allows exact comparison.
    return json_object_to_json_string_ext(o, JSON_C_TO_STRING_PLAIN);
}

} // namespace

TEST(ChainVoting, RecordBytes)
{
    zyr_hash_fast_t h = seq_hash(3);
    // The vote condition record is the 32-byte hash followed by a 4-byte index, 36 bytes in all.
    // Expiry and vote limit are 8-byte numbers.
    bytes_t expire, cond = bytes_of(h.raw, 32);
    put_le(expire, 1900000000, 8);
    put_le(cond, 7, 4);
    bytes_t max;
    put_le(max, 100, 8);
    struct {
        const char *name;
        void *item;
        bytes_t expect;
    } rows[] = {
        {"question", zyr_chain_datum_voting_question_tsd_create("Q?x", 2), data_item(1, {'Q', '?'})},
        {"answer", zyr_chain_datum_voting_answer_tsd_create("yes", 3), data_item(2, {'y', 'e', 's'})},
        {"expire", zyr_chain_datum_voting_expire_tsd_create(1900000000), data_item(3, expire)},
        {"max votes", zyr_chain_datum_voting_max_votes_count_tsd_create(100), data_item(4, max)},
        {"delegated", zyr_chain_datum_voting_delegated_key_required_tsd_create(true), data_item(5, {1})},
        {"changing", zyr_chain_datum_voting_vote_changing_allowed_tsd_create(false), data_item(6, {0})},
        {"tx cond", zyr_chain_datum_voting_vote_tx_cond_tsd_create(&h, 7), data_item(7, cond)},
        {"token", zyr_chain_datum_voting_token_tsd_create("ABCDEFGHI"), data_item(8, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'})},
        {"cancel", zyr_chain_datum_voting_cancel_tsd_create(&h), data_item(9, bytes_of(h.raw, 32))},
    };
    for (auto &r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.item);
        EXPECT_EQ(item_bytes(r.item), r.expect);
        free(r.item);
    }
    // Zero is refused for the expiry, the vote limit and the text length, so none of these can be
    // stored as an empty setting. The reader's 0 can then stand for an absent record.
    EXPECT_EQ(zyr_chain_datum_voting_expire_tsd_create(0), nullptr);
    EXPECT_EQ(zyr_chain_datum_voting_max_votes_count_tsd_create(0), nullptr);
    EXPECT_EQ(zyr_chain_datum_voting_question_tsd_create("x", 0), nullptr);
    EXPECT_EQ(zyr_chain_datum_voting_answer_tsd_create(nullptr, 3), nullptr);
    LogCapture log;
    // Nine characters are the longest ticker accepted, as the table shows, and ten are refused. An
    // empty ticker fails with a different message.
    EXPECT_EQ(zyr_chain_datum_voting_token_tsd_create("ABCDEFGHIJ"), nullptr);
    EXPECT_TRUE(log.has("Ticker len 10 is too big"));
    EXPECT_EQ(zyr_chain_datum_voting_token_tsd_create(""), nullptr);
    EXPECT_TRUE(log.has("Sanity check error"));
}

TEST(ChainVoting, PollParametersAndAnswers)
{
    zyr_chain_datum_tx_t *tx = poll_tx();
    zyr_chain_datum_tx_voting_params_t *p = zyr_chain_voting_parse_tsd(tx);
    ASSERT_TRUE(p);
    EXPECT_STREQ(p->question, "Which?");
    ASSERT_EQ(p->options_count, 3u);
    std::vector<std::string> opts;
    for (zyr_list_t *n = p->options; n; n = n->next)
        opts.emplace_back((const char *)n->data);
    EXPECT_EQ(opts, (std::vector<std::string>{"red", "green", "blue"}));
    EXPECT_EQ(p->voting_expire, 1900000000u);
    // The poll carries no vote limit and neither of the two flags, so these fields show the
    // defaults for absent records: 0 and false.
    EXPECT_EQ(p->votes_max_count, 0u);
    EXPECT_FALSE(p->delegate_key_required);
    EXPECT_FALSE(p->vote_changing_allowed);
    EXPECT_STREQ(p->token_ticker, "VTL");
    zyr_chain_datum_tx_voting_params_delete(p);

    // The text is a separate allocation that the caller has to free. With three answers, index 3
    // is the first beyond the end and gives null.
    heap_ptr<char> first(zyr_chain_datum_tx_voting_get_answer_text_by_idx(tx, 0));
    EXPECT_STREQ(first.get(), "red");
    EXPECT_EQ(zyr_chain_datum_tx_voting_get_answer_text_by_idx(tx, 3), nullptr);
    EXPECT_EQ(zyr_chain_voting_parse_tsd(nullptr), nullptr);
    zyr_chain_datum_tx_delete(tx);
}

TEST(ChainVoting, VoteJsonLooksUpTheAnswer)
{
    zyr_chain_datum_tx_t *poll = poll_tx();
    zyr_hash_fast_t poll_hash;
    zyr_chain_datum_tx_get_hash(poll, &poll_hash);
    // A network record whose ledger holds the poll (the node's ledger answers it in the
    // node-side tests).
    struct holder {
        zyr_chain_datum_tx_t *tx;
        zyr_hash_fast_t hash;
    } held{poll, poll_hash};
    zyr_chain_net_view_t net = {};
    net.ledger = &held;
    // The lambda captures nothing so that it can serve as a plain function pointer, and it gets
    // its data through the opaque ledger pointer. It returns the poll itself, not a copy, so the
    // JSON code must not free what it receives.
    net.tx_find_by_hash = [](void *l, const zyr_hash_fast_t *h) -> zyr_chain_datum_tx_t * {
        auto *p = (holder *)l;
        return memcmp(h, &p->hash, sizeof *h) ? nullptr : p->tx;
    };
    const zyr_chain_net_view_t *ledger = &net;
    uint64_t answer = 1;
    heap_ptr<zyr_chain_tx_vote_t> vote(zyr_chain_datum_tx_item_vote_create(&poll_hash, &answer));

    char hex[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&poll_hash, hex);
    json_object *j = zyr_chain_datum_tx_item_vote_to_json(vote.get(), ledger, 2);
    EXPECT_EQ(json_text(j), std::string("{\"voting_hash\":\"") + hex + "\",\"answer_idx\":1,\"answer_text\":\"green\"}");
    json_object_put(j);
    // Without a ledger the poll cannot be found, yet the vote still converts and carries a
    // placeholder as its answer text.
    j = zyr_chain_datum_tx_item_vote_to_json(vote.get(), nullptr, 2);
    EXPECT_STREQ(json_object_get_string(json_object_object_get(j, "answer_text")), "UNDEFINED");
    json_object_put(j);
    answer = 7;
    heap_ptr<zyr_chain_tx_vote_t> beyond(zyr_chain_datum_tx_item_vote_create(&poll_hash, &answer));
    // The poll is found this time but has no answer 7. The index is still written as given, and
    // the placeholder has braces. Version 1 also changes the hash key to votingHash.
    j = zyr_chain_datum_tx_item_vote_to_json(beyond.get(), ledger, 1);
    EXPECT_EQ(json_text(j), std::string("{\"votingHash\":\"") + hex + "\",\"answer_idx\":7,\"answer_text\":\"{UNDEFINED}\"}");
    json_object_put(j);

    zyr_chain_datum_tx_delete(poll);
}

TEST(ChainVoting, PollJsonInBothKeySets)
{
    zyr_chain_datum_tx_t *tx = poll_tx();
    add(&tx, zyr_chain_datum_voting_max_votes_count_tsd_create(10));
    add(&tx, zyr_chain_datum_voting_vote_changing_allowed_tsd_create(true));
    add(&tx, zyr_chain_datum_voting_delegated_key_required_tsd_create(false));
    json_object *j = zyr_chain_datum_tx_item_voting_tsd_to_json(tx, 2);
    // The comparison is on the whole text, so key names, spelling and order all count. The answers
    // come last although their records stand before the expiry in the transaction.
    EXPECT_EQ(json_text(j), "{\"voting_question\":\"Which?\",\"voting_expire\":1900000000,\"token\":\"VTL\","
                            "\"max_votes\":10,\"changing_vote\":true,\"delegate_key_required\":false,"
                            "\"answer_options\":[\"red\",\"green\",\"blue\"]}");
    json_object_put(j);
    j = zyr_chain_datum_tx_item_voting_tsd_to_json(tx, 1);
    EXPECT_EQ(json_text(j), "{\"question\":\"Which?\",\"exired\":1900000000,\"token\":\"VTL\","
                            "\"maxVotes\":10,\"voteChangingAllowed\":true,\"delegateKeyRequired\":false,"
                            "\"answers\":[\"red\",\"green\",\"blue\"]}");
    json_object_put(j);
    zyr_chain_datum_tx_delete(tx);

    zyr_chain_datum_tx_t *plain = zyr_chain_datum_tx_create();
    // Keys for absent records are left out, while the answer array is written even when empty. A
    // false flag, as in the poll above, still appears because its record is present.
    j = zyr_chain_datum_tx_item_voting_tsd_to_json(plain, 2);
    EXPECT_EQ(json_text(j), "{\"answer_options\":[]}");
    json_object_put(j);
    zyr_chain_datum_tx_delete(plain);
    EXPECT_EQ(zyr_chain_datum_tx_item_voting_tsd_to_json(nullptr, 2), nullptr);
}
