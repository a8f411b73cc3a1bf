// The node command "block": last, count, find and dump, the subcommands that need node parts
// this program does not carry, listing with paging and by signer, and fee collection, over a
// real blocks chain.
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/node/cli/zyr_chain_node_cli_block.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"

#include "tests/chain/common/blocks_chain_test_support.h"

#include <json-c/json.h>

#include <cstring>
#include <set>
#include <string>

using namespace chain_test;
using namespace blocks_test;

namespace {

// Its own suite name: the chain tests' suite over the same fixture is "BlocksChain".
struct BlockCommand : BlocksChainFixture {
    // Puts "block -net testnet" before the words, so each case lists only what follows. The words
    // come by value: the command gets writable pointers into this copy, and a caller's table of
    // cases stays as it was. The exit code comes back through rc, the reply as the return value;
    // the caller owns the reply and releases it with json_object_put.
    json_object *run(std::vector<std::string> words, int version, int *rc)
    {
        std::vector<char *> argv;
        // The insertion has to be finished before any pointer is taken: it moves the strings, and
        // a short string keeps its characters inside the string object itself, so earlier pointers
        // would be left dangling.
        words.insert(words.begin(), {"block", "-net", "testnet"});
        for (auto &w : words)
            argv.push_back(w.data());
        json_object *reply = json_object_new_array();
        *rc = zyr_chain_cs_blocks_cli((int)argv.size(), argv.data(), reply, version);
        return reply;
    }
};

// The resolver takes no context argument, so the fixture's chain reaches it through this global.
// Each test sets it before installing resolve().
zyr_chain_t *g_resolved;
// Any name but "testnet" resolves to null. The chain name, the second argument, is ignored, as
// there is one chain to give.
zyr_chain_t *resolve(const char *net, const char *) { return !strcmp(net, "testnet") ? g_resolved : nullptr; }

} // namespace

// The steps build on one another: the empty chain is queried first, then three blocks are grown,
// then a fork block is added beside the newest. Later expected numbers rest on that order.
TEST_F(BlockCommand, CommandLastCountFindDump)
{
    g_resolved = chain;
    zyr_chain_cs_blocks_cli_set_net_resolver(resolve);
    int rc = 0;
    json_object *r = run({"last"}, 2, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_STREQ(json_object_to_json_string_ext(r, JSON_C_TO_STRING_PLAIN),
                 "[{\"last_block_num\":0,\"last_block_hash\":\"empty\",\"ts_created\":\"never\","
                 "\"testnet.main has blocks\":0,\"fork_branches\":0}]");
    json_object_put(r);

    bytes_t d = fee_datum(6);
    // grow(2) leaves three blocks, as the first one comes on top of the two asked for: h[0] is the
    // first, h[1] holds the fee datum and h[2] is the empty newest one.
    std::vector<zyr_hash_fast_t> h = grow(2, {{d}, {}});
    r = run({"count"}, 1, &rc);
    EXPECT_STREQ(json_object_to_json_string_ext(r, JSON_C_TO_STRING_PLAIN), "[{\"testnet.main has blocks - \":3}]");
    json_object_put(r);

    // Block number 1 is the one holding d. Its cache entry supplies both the datum hash to search
    // for and the block hash text expected in the reply.
    zyr_chain_block_cache_t *e1 = zyr_chain_block_cache_get_by_number(blocks, 1);
    zyr_hash_fast_t dh = e1->datum_hash[0];
    char dh_text[67];
    zyr_chain_hash_fast_to_hex_str(&dh, dh_text);
    r = run({"find", "-datum", dh_text}, 2, &rc);
    EXPECT_EQ(std::string(json_object_to_json_string_ext(r, JSON_C_TO_STRING_PLAIN)),
              std::string("[{\"blocks\":[\"") + e1->block_hash_str + "\"],\"total\":1}]");
    json_object_put(r);
    // A text that is no hash still gets the normal reply shape, with an empty list and a total of
    // 0; leaving out -datum altogether, as below, ends with code 1.
    r = run({"find", "-datum", "nothash"}, 1, &rc);
    EXPECT_STREQ(json_object_to_json_string_ext(r, JSON_C_TO_STRING_PLAIN), "[{\"Blocks\":[],\"Total\":0}]");
    json_object_put(r);
    r = run({"find"}, 1, &rc);
    EXPECT_EQ(rc, 1);
    json_object_put(r);

    // A block beside the newest one starts a fork branch: "last" counts it (its hash is the
    // higher of the two, so the tie-break keeps the main chain).
    EXPECT_EQ(add(block_losing_tie(h[1], h[2], {fee_datum(7)})), ATOM_FORK);
    // Version 1 spells its keys with spaces and capitals ("Last block num"), where version 2 above
    // had "last_block_num".
    r = run({"last"}, 1, &rc);
    json_object *last = json_object_array_get_idx(r, 0);
    json_object *v;
    ASSERT_TRUE(json_object_object_get_ex(last, "Last block num", &v));
    // The fork block has the same height as h[2], so the last number stays 2 and only the branch
    // count rises.
    EXPECT_EQ(json_object_get_uint64(v), 2u);
    ASSERT_TRUE(json_object_object_get_ex(last, "Fork branches", &v));
    EXPECT_EQ(json_object_get_uint64(v), 1u);
    json_object_put(r);

    // Dump: six elements in version 1, one object otherwise; -hash wins over -num.
    r = run({"dump", "-num", "1"}, 1, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(json_object_array_length(r), 6u);
    json_object_put(r);
    char h0[67];
    zyr_chain_hash_fast_to_hex_str(&h[0], h0);
    // The two options name different blocks, 0 by hash and 1 by number, so the block_num of 0 in
    // the reply shows which one was used.
    r = run({"dump", "-hash", h0, "-num", "1", "-brief"}, 2, &rc);
    ASSERT_EQ(json_object_array_length(r), 1u);
    ASSERT_TRUE(json_object_object_get_ex(json_object_array_get_idx(r, 0), "block_num", &v));
    EXPECT_EQ(json_object_get_uint64(v), 0u);
    // json_object_to_json_string writes a space after the colon, unlike the plain form compared
    // elsewhere, so the searched text needs that space too.
    EXPECT_NE(std::string(json_object_to_json_string(r)).find("\"genesis\": \"\""), std::string::npos);
    json_object_put(r);
    struct Err {
        std::vector<std::string> words;
        // Code 6 covers a missing and an unreadable block number, 7 a readable number with no
        // block behind it: the newest is 2, so 9 is past the end. The new_datum_del row runs
        // before this test has issued "new".
        int rc;
    } errs[] = {{{"dump"}, 6}, {{"dump", "-num", "zz"}, 6}, {{"dump", "-num", "9"}, 7}, {{"dump", "-num", "1", "-H", "b64"}, 1},
                {{"new_datum_del", "-datum", h0}, 3}, {{"nothing"}, 15}};
    for (const Err &c : errs) {
        r = run(c.words, 2, &rc);
        EXPECT_EQ(rc, c.rc) << c.words[0];
        json_object_put(r);
    }
    // "new" twice replaces the forming block, which extends the newest block.
    r = run({"new"}, 2, &rc);
    json_object_put(r);
    ASSERT_NE(blocks->block_new, nullptr);
    // The forming block must point at h[2], the newest of the main chain, although the fork block
    // was added after it.
    EXPECT_EQ(memcmp(zyr_chain_block_meta_get(blocks->block_new, blocks->block_new_size, 0x10), &h[2], 32), 0);
    // The resolver would otherwise stay installed after the test, with g_resolved still pointing
    // at this fixture's chain.
    zyr_chain_cs_blocks_cli_set_net_resolver(nullptr);
}

// Subcommands whose work needs node parts this program does not carry say so, with the code
// of every command not built, instead of answering as if they had worked; "new_datum_add"
// reads the chain's mempool group and refuses a datum that is not there.
TEST_F(BlockCommand, CommandsWithoutTheirNodePartsAreNotAvailable)
{
    g_resolved = chain;
    zyr_chain_cs_blocks_cli_set_net_resolver(resolve);
    grow(1);
    // A null message marks a case that must succeed, for which only the code is checked. The cases
    // share one chain and run in order, so new_datum_add comes after "new".
    struct Case {
        std::vector<std::string> words;
        int rc;
        const char *message;
    } cases[] = {
        {{"new"}, 0, nullptr},
        {{"new_datum_add", "0x0000000000000000000000000000000000000000000000000000000000000001"}, 5,
         "Error! Datum 0x0000000000000000000000000000000000000000000000000000000000000001 doesn't pass "
         "verifications, examine node log files"},
        {{"reward", "show"}, -32601, "Command 'block reward show' is not available in the wallet"},
    };
    for (const Case &c : cases) {
        int rc = 0;
        json_object *r = run(c.words, 2, &rc);
        if (!c.message) {
            EXPECT_EQ(rc, 0);
            json_object_put(r);
            continue;
        }
        EXPECT_EQ(rc, c.rc) << c.words[0];
        const std::string text = json_object_to_json_string_ext(r, JSON_C_TO_STRING_PLAIN);
        // The code must appear in the reply's text as well as in the return value, so a caller who
        // sees only the JSON can tell the failure.
        EXPECT_NE(text.find(std::to_string(c.rc)), std::string::npos) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_EQ(text.find("reward is"), std::string::npos) << text;
        json_object_put(r);
    }
    zyr_chain_cs_blocks_cli_set_net_resolver(nullptr);
}

TEST_F(BlockCommand, CommandListPaging)
{
    g_resolved = chain;
    zyr_chain_cs_blocks_cli_set_net_resolver(resolve);
    // This makes 20 blocks, numbered 0 to 19.
    grow(19);
    int rc = 0;
    json_object *r = run({"list"}, 2, &rc);
    ASSERT_EQ(rc, 0);
    json_object *arr = json_object_array_get_idx(r, 0);
    // 20 blocks and one paging record.
    ASSERT_EQ(json_object_array_length(arr), 21u);
    // Newest first; the paging record ends the array.
    json_object *v;
    ASSERT_TRUE(json_object_object_get_ex(json_object_array_get_idx(arr, 0), "block_num", &v));
    EXPECT_EQ(json_object_get_uint64(v), 19u);
    EXPECT_FALSE(json_object_object_get_ex(json_object_array_get_idx(arr, 0), "timestamp", &v));
    EXPECT_STREQ(json_object_to_json_string_ext(json_object_array_get_idx(arr, 20), JSON_C_TO_STRING_PLAIN),
                 "{\"limit\":\"unlimit\"}");
    EXPECT_STREQ(json_object_to_json_string_ext(json_object_array_get_idx(r, 1), JSON_C_TO_STRING_PLAIN),
                 "{\"testnet.main with filter - none, have blocks\":20}");
    json_object_put(r);

    r = run({"list", "-limit", "10", "-offset", "5", "-head"}, 1, &rc);
    arr = json_object_array_get_idx(r, 0);
    // Ten blocks and the paging record, which in this reply comes first, so the blocks start at
    // index 1.
    ASSERT_EQ(json_object_array_length(arr), 11u);
    EXPECT_STREQ(json_object_to_json_string_ext(json_object_array_get_idx(arr, 0), JSON_C_TO_STRING_PLAIN),
                 "{\"offset\":5,\"limit\":10}");
    // Counting from the head, offset 5 skips blocks 0 to 4 and limit 10 ends at 5 + 10 - 1 = 14. A
    // set gives the lowest and highest number without tying the check to the order of the list.
    std::set<uint64_t> nums;
    for (size_t i = 1; i < 11; i++) {
        ASSERT_TRUE(json_object_object_get_ex(json_object_array_get_idx(arr, i), "block number", &v));
        nums.insert(json_object_get_uint64(v));
    }
    EXPECT_EQ(*nums.begin(), 5u);
    EXPECT_EQ(*nums.rbegin(), 14u);
    json_object_put(r);

    struct Err {
        std::vector<std::string> words;
        // Code 1 answers options that clash or lack their partner (a limit with a date, both
        // signer words, "signed" without a key), 11 a hash or date that can't be read, and 9 a
        // certificate that isn't found.
        int rc;
    } errs[] = {{{"list", "-limit", "1", "-from_date", "240101"}, 1}, {{"list", "signed", "first_signed"}, 1},
                {{"list", "signed"}, 1}, {{"list", "-pkey_hash", "xyz"}, 11}, {{"list", "-cert", "../../etc/key"}, 9},
                {{"list", "-from_date", "99x"}, 11}};
    for (const Err &c : errs) {
        r = run(c.words, 2, &rc);
        // The failure text uses the second word, since the first is "list" in each row; a new row
        // needs at least two words.
        EXPECT_EQ(rc, c.rc) << c.words[1];
        EXPECT_EQ(json_object_array_length(r), 1u); // only the errors holder
        json_object_put(r);
    }
    zyr_chain_cs_blocks_cli_set_net_resolver(nullptr);
}

TEST_F(BlockCommand, CommandListBySigner)
{
    g_resolved = chain;
    zyr_chain_cs_blocks_cli_set_net_resolver(resolve);
    zyr_enc_key_t *a = dilithium_key(1), *b = dilithium_key(2);
    // The first block is signed by a alone, the second by b and then a. So a is the first signer
    // of one block and a signer of two, which gives the counts 1 and 2 below.
    bytes_t g = make_block(nullptr, {}, {a});
    ASSERT_EQ(add(g), ATOM_ACCEPT);
    zyr_hash_fast_t gh = hash_of(g);
    bytes_t second = make_block(&gh, {}, {b, a});
    ASSERT_EQ(add(second), ATOM_ACCEPT);
    zyr_pkey_t *pk = zyr_pkey_from_enc_key(a);
    zyr_hash_fast_t pkh;
    // The hash covers the key's bytes alone, header.size of them, without the header in front.
    zyr_hash_fast(pk->pkey, pk->header.size, &pkh);
    free(pk);
    char pkh_text[67];
    zyr_chain_hash_fast_to_hex_str(&pkh, pkh_text);
    int rc = 0;
    for (auto [word, expect] : {std::pair{"first_signed", 1u}, std::pair{"signed", 2u}}) {
        json_object *r = run({"list", word, "-pkey_hash", pkh_text}, 2, &rc);
        EXPECT_EQ(rc, 0);
        json_object *v;
        // Element 0 of the reply is the list; the count is in element 1, under a key that holds
        // the filter's description.
        ASSERT_TRUE(json_object_object_get_ex(
            json_object_array_get_idx(r, 1),
            "testnet.main with filter -  filtered according to the specified criteria, have blocks", &v));
        EXPECT_EQ(json_object_get_uint64(v), expect) << word;
        json_object_put(r);
    }
    zyr_enc_key_delete(a);
    zyr_enc_key_delete(b);
    zyr_chain_cs_blocks_cli_set_net_resolver(nullptr);
}

TEST_F(BlockCommand, CommandFeeCollectHashList)
{
    g_resolved = chain;
    zyr_chain_cs_blocks_cli_set_net_resolver(resolve);
    std::vector<zyr_hash_fast_t> h = grow(1);
    zyr_cert_t *cert = zyr_cert_generate_mem("blocks_test_cert", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    ASSERT_NE(cert, nullptr);
    // Registering the certificate lets the commands below find it by the name given to -cert.
    EXPECT_EQ(zyr_cert_add(cert), 0);
    zyr_chain_addr_t addr = test_addr();
    char *addr_text = zyr_chain_addr_to_str(&addr);
    char h0[67], h1[67];
    zyr_chain_hash_fast_to_hex_str(&h[0], h0);
    zyr_chain_hash_fast_to_hex_str(&h[1], h1);
    int rc = 0;
    struct Case {
        std::string hashes;
        int rc;
        const char *message;
    } cases[] = {
        {std::string(h0) + ",0xBAD", 6, "Block fee collection requires at least one hash to create a transaction"},
        {std::string(h0) + ", " + h1 + " ", 6, "Can't create fee collect TX\n"},
        {std::string(h0) + ",  ", 6, "Block fee collection requires at least one hash to create a transaction"},
    };
    for (const Case &c : cases) {
        json_object *r = run({"fee", "collect", "-cert", "blocks_test_cert", "-addr", addr_text, "-fee", "1.5",
                              "-hashes", c.hashes},
                             2, &rc);
        EXPECT_EQ(rc, c.rc);
        // Passing the message through a JSON string gives it the same escapes as the reply, such
        // as the newline at the end of "Can't create fee collect TX". The quotes are part of the
        // search, so the message must be a complete string value.
        json_object *msg = json_object_new_string(c.message);
        EXPECT_NE(std::string(json_object_to_json_string(r)).find(json_object_to_json_string(msg)), std::string::npos)
            << json_object_to_json_string(r);
        json_object_put(msg);
        json_object_put(r);
    }
    // The hash is valid here; the zero fee alone differs from a well-formed request, and it gets
    // code 1 instead of 6.
    json_object *r = run({"fee", "collect", "-cert", "blocks_test_cert", "-addr", addr_text, "-fee", "0", "-hashes", h0},
                         2, &rc);
    EXPECT_EQ(rc, 1);
    json_object_put(r);
    r = run({"autocollect", "status"}, 2, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_NE(std::string(json_object_to_json_string_ext(r, JSON_C_TO_STRING_PLAIN)).find("\"autocollect_status\":\"for network testnet is inactive"),
              std::string::npos);
    json_object_put(r);
    // Renewing the autocollect tables: its checks in order, then the blocks' walk.
    zyr_hash_fast_t own_hash;
    // The 9 bytes are the letters of "collector" without the terminator. The address made from
    // this hash carries the chain's own net id.
    zyr_hash_fast("collector", 9, &own_hash);
    zyr_chain_addr_t own;
    zyr_chain_addr_fill(&own, ZYR_SIGN_TYPE_DILITHIUM, &own_hash, chain->net_id);
    char *own_text = zyr_chain_addr_to_str(&own);
    const struct {
        std::vector<std::string> words;
        // Each row gets further than the failures before it: no certificate, one that isn't found,
        // no address, an address that can't be read, one that is refused. The last two rows differ
        // only in the address. A path in front of the registered name counts as not found, like an
        // unknown name.
        int rc;
    } renews[] = {
        {{"autocollect", "renew"}, 1},
        {{"autocollect", "renew", "-cert", "no_such_cert"}, 9},
        {{"autocollect", "renew", "-cert", "../blocks_test_cert"}, 9},
        {{"autocollect", "renew", "-cert", "blocks_test_cert"}, 1},
        {{"autocollect", "renew", "-cert", "blocks_test_cert", "-addr", "not-an-address"}, 11},
        {{"autocollect", "renew", "-cert", "blocks_test_cert", "-addr", addr_text}, 14},
        {{"autocollect", "renew", "-cert", "blocks_test_cert", "-addr", own_text}, 0},
    };
    for (const auto &c : renews) {
        r = run(c.words, 2, &rc);
        EXPECT_EQ(rc, c.rc) << json_object_to_json_string(r);
        if (c.rc == 0)
            EXPECT_NE(std::string(json_object_to_json_string(r)).find("Have "), std::string::npos)
                << json_object_to_json_string(r);
        json_object_put(r);
    }
    free(own_text);
    free(addr_text);
    // The certificate has to last until the renew loop is done, because its rows look it up by
    // name.
    zyr_cert_delete(cert);
    zyr_chain_cs_blocks_cli_set_net_resolver(nullptr);
}
