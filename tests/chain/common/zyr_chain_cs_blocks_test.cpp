// Blocks chain: verification verdicts, the add path and cache, fee outputs, datum iterator,
// the atom dump and the node command "block".
#include "chain/common/zyr_chain_block_cache.h"
#include "chain/common/zyr_chain_cell.h"
#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"

#include "chain_test_support.h"

#include <json-c/json.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <set>
#include <string>
#include <time.h>

using namespace chain_test;

namespace {

zyr_hash_fast_t hash_of(const bytes_t &b)
{
    zyr_hash_fast_t h;
    zyr_hash_fast(b.data(), b.size(), &h);
    return h;
}

// A transaction datum paying a fee output of `fee` units.
bytes_t fee_datum(uint64_t fee)
{
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    zyr_chain_tx_out_cond_t *out = zyr_chain_datum_tx_item_out_cond_create_fee(u256(fee));
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&tx, out), 1);
    free(out);
    zyr_chain_datum_t *d = zyr_chain_datum_create(ZYR_CHAIN_DATUM_TX, tx, zyr_chain_datum_tx_get_size(tx));
    bytes_t b = bytes_of(d, zyr_chain_datum_size(d));
    free(d);
    zyr_chain_datum_tx_delete(tx);
    return b;
}

// A block built with the block calls: prev (or genesis), datums, signatures by keys.
bytes_t make_block(const zyr_hash_fast_t *prev, std::vector<bytes_t> datums = {},
                   std::vector<zyr_enc_key_t *> signers = {}, int64_t ts_shift = 0)
{
    size_t size = 0;
    zyr_chain_block_t *b = zyr_chain_block_new(prev, &size);
    b->hdr.ts_created = (uint64_t)((int64_t)b->hdr.ts_created + ts_shift);
    for (const bytes_t &d : datums)
        size = zyr_chain_block_datum_add(&b, size, d.data(), d.size());
    for (zyr_enc_key_t *k : signers) {
        zyr_sign_t *s = zyr_sign_create(k, b, zyr_chain_block_get_sign_offset(b, size) + 72);
        size = zyr_chain_block_sign_add(&b, size, s);
        free(s);
    }
    bytes_t v = bytes_of(b, size);
    free(b);
    return v;
}

struct BlocksChain : ::testing::Test {
    zyr_chain_t *chain = nullptr;
    zyr_chain_cs_blocks_t *blocks = nullptr;
    std::string cfg_path;
    void SetUp() override
    {
        zyr_chain_cs_registries_clear();
        zyr_chain_cs_add("block_poa", nullptr);
        zyr_chain_cs_blocks_set_flags(true, false);
        cfg_path = "/tmp/zyr_blocks_" + std::to_string(getpid()) + ".cfg";
        std::ofstream(cfg_path) << "[chain]\nconsensus=block_poa\n[blocks]\nfork_search_depth=2\n";
        zyr_config_t *cfg = zyr_config_open(cfg_path.c_str());
        chain = zyr_chain_create("testnet", "main", 0x99, 1);
        ASSERT_NE(chain, nullptr);
        ASSERT_EQ(zyr_chain_cs_create(chain, cfg), 0);
        ASSERT_EQ(zyr_chain_cs_blocks_init(chain, cfg), 0);
        zyr_config_close(cfg);
        blocks = zyr_chain_cs_blocks_get(chain);
        ASSERT_NE(blocks, nullptr);
    }
    void TearDown() override
    {
        zyr_chain_delete(chain);
        zyr_chain_cs_registries_clear();
        zyr_chain_cs_blocks_set_flags(false, false);
        std::remove(cfg_path.c_str());
    }
    zyr_chain_atom_verdict_t verify(const bytes_t &b)
    {
        zyr_hash_fast_t h = hash_of(b);
        return chain->cb.callback_atom_verify(chain, (void *)b.data(), b.size(), &h);
    }
    zyr_chain_atom_verdict_t add(const bytes_t &b)
    {
        zyr_hash_fast_t h = hash_of(b);
        return chain->cb.callback_atom_add(chain, (void *)b.data(), b.size(), &h, true);
    }
    // Genesis and n more blocks in a line; their hashes.
    std::vector<zyr_hash_fast_t> grow(size_t n, std::vector<std::vector<bytes_t>> datums = {})
    {
        std::vector<zyr_hash_fast_t> hashes;
        bytes_t g = make_block(nullptr);
        EXPECT_EQ(add(g), ATOM_ACCEPT);
        hashes.push_back(hash_of(g));
        for (size_t i = 0; i < n; i++) {
            bytes_t b = make_block(&hashes.back(), i < datums.size() ? datums[i] : std::vector<bytes_t>{});
            EXPECT_EQ(add(b), ATOM_ACCEPT);
            hashes.push_back(hash_of(b));
        }
        return hashes;
    }
    json_object *run(std::vector<std::string> words, int version, int *rc)
    {
        std::vector<char *> argv;
        words.insert(words.begin(), {"block", "-net", "testnet"});
        for (auto &w : words)
            argv.push_back(w.data());
        json_object *reply = json_object_new_array();
        *rc = zyr_chain_cs_blocks_cli((int)argv.size(), argv.data(), reply, version);
        return reply;
    }
};

zyr_chain_t *g_resolved;
zyr_chain_t *resolve(const char *net, const char *) { return !strcmp(net, "testnet") ? g_resolved : nullptr; }

bool spent_all(void *, const zyr_hash_fast_t *, int) { return true; }

} // namespace

TEST_F(BlocksChain, VerificationVerdicts)
{
    bytes_t tiny(72, 0);
    EXPECT_EQ(verify(tiny), ATOM_REJECT);
    std::vector<zyr_hash_fast_t> h = grow(2);
    struct Case {
        const char *name;
        bytes_t block;
        zyr_chain_atom_verdict_t verdict;
    };
    zyr_hash_fast_t unknown = seq_hash(9);
    bytes_t trailing = make_block(&h[2]);
    trailing.push_back(0);
    reinterpret_cast<zyr_chain_block_t *>(trailing.data())->hdr.meta_n_datum_n_signs_size += 1;
    const Case cases[] = {
        {"extends the newest", make_block(&h[2]), ATOM_ACCEPT},
        {"600 s ahead", make_block(&h[2], {}, {}, 600), ATOM_ACCEPT},
        {"601 s ahead", make_block(&h[2], {}, {}, 601), ATOM_REJECT},
        {"previous is the second newest", make_block(&h[1]), ATOM_FORK},
        {"previous is beyond the depth", make_block(&h[0]), ATOM_REJECT},
        {"unknown previous", make_block(&unknown), ATOM_REJECT},
        {"second genesis", make_block(nullptr), ATOM_REJECT},
        {"trailing bytes", trailing, ATOM_REJECT},
    };
    for (const Case &c : cases)
        EXPECT_EQ(verify(c.block), c.verdict) << c.name;
    // Already in the main chain within the depth.
    EXPECT_EQ(zyr_chain_cs_blocks_count(chain), 3u);
}

TEST_F(BlocksChain, ForksAndGenesisOutsideSeedMode)
{
    std::vector<zyr_hash_fast_t> h = grow(2);
    bytes_t fork = make_block(&h[1]);
    EXPECT_EQ(add(fork), ATOM_FORK);
    EXPECT_EQ(zyr_chain_cs_blocks_fork_count(blocks), 1u);
    EXPECT_EQ(verify(fork), ATOM_PASS); // already in the branch
    zyr_hash_fast_t fh = hash_of(fork);
    EXPECT_EQ(verify(make_block(&fh)), ATOM_ACCEPT); // extends the branch tip
    EXPECT_EQ(zyr_chain_cs_blocks_count(chain), 3u);

    chain->cb.callback_purge(chain);
    EXPECT_EQ(zyr_chain_cs_blocks_count(chain), 0u);
    EXPECT_EQ(verify(make_block(&h[2])), ATOM_REJECT);
    zyr_chain_cs_blocks_set_flags(false, false);
    EXPECT_EQ(verify(make_block(nullptr)), ATOM_REJECT); // static genesis hash is all zero
}

TEST_F(BlocksChain, CacheAndFeeOutputs)
{
    std::vector<zyr_hash_fast_t> h = grow(1, {{fee_datum(3), fee_datum(5)}});
    zyr_chain_block_cache_t *e = zyr_chain_block_cache_get_by_number(blocks, 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(zyr_chain_block_cache_get_by_hash(blocks, &h[1]), e);
    EXPECT_EQ(e->datum_count, 2u);
    EXPECT_EQ(std::string(e->block_hash_str).size(), 66u);
    uint256_t total = uint256_0;
    zyr_list_t *outs = zyr_chain_block_get_list_tx_cond_outs_with_val(nullptr, e, &total);
    ASSERT_NE(outs, nullptr);
    EXPECT_EQ(zyr_list_length(outs), 2u);
    EXPECT_EQ((uint64_t)total.lo, 8u);
    auto *first = (zyr_chain_tx_spendable_out_t *)outs->data;
    EXPECT_EQ((uint64_t)first->value.lo, 3u);
    EXPECT_EQ(memcmp(&first->tx_hash_fast, &e->datum_hash[0], 32), 0);
    zyr_list_free_full(outs, free);

    zyr_chain_block_ledger_t spent{nullptr, spent_all, nullptr};
    uint256_t untouched = u256(77);
    EXPECT_EQ(zyr_chain_block_get_list_tx_cond_outs_with_val(&spent, e, &untouched), nullptr);
    EXPECT_EQ((uint64_t)untouched.lo, 77u);
    EXPECT_EQ(chain->cb.callback_count_tx(chain), 2u);
}

TEST_F(BlocksChain, DatumIteratorWalksBackwards)
{
    zyr_chain_datum_iter_t *it = chain->cb.callback_datum_iter_create(chain);
    EXPECT_EQ(chain->cb.callback_datum_iter_get_last(it), nullptr);
    EXPECT_EQ(chain->cb.callback_datum_iter_get_prev(it), nullptr);
    grow(1, {{fee_datum(4)}});
    ASSERT_NE(chain->cb.callback_datum_iter_get_last(it), nullptr);
    EXPECT_EQ(it->token_ticker, nullptr); // "0" in the index
    EXPECT_EQ(chain->cb.callback_datum_iter_get_prev(it), nullptr);
    EXPECT_EQ(it->cur_hash, nullptr);
    chain->cb.callback_datum_iter_delete(it);
}

TEST(BlockListSort, ByTimestamp)
{
    json_object *arr = json_tokener_parse("[{\"timestamp\":20},{\"timestamp\":10}]");
    json_object_array_sort(arr, zyr_block_list_sort_by_date);
    EXPECT_STREQ(json_object_to_json_string_ext(arr, JSON_C_TO_STRING_PLAIN), "[{\"timestamp\":10},{\"timestamp\":20}]");
    json_object_array_sort(arr, zyr_block_list_sort_by_date_back);
    EXPECT_STREQ(json_object_to_json_string_ext(arr, JSON_C_TO_STRING_PLAIN), "[{\"timestamp\":20},{\"timestamp\":10}]");
    json_object_put(arr);
}

TEST_F(BlocksChain, AtomDumpMetaForms)
{
    size_t size = 0;
    zyr_chain_block_t *b = zyr_chain_block_new(nullptr, &size);
    bytes_t short_prev = filled(31, 1);
    size = zyr_chain_block_meta_add(&b, size, 0x10, short_prev.data(), short_prev.size());
    size = zyr_chain_block_meta_add(&b, size, 0x85, nullptr, 0);
    for (int version : {1, 2}) {
        json_object *o = chain->cb.callback_atom_dump_json(nullptr, chain, b, size, nullptr, version);
        std::string text = json_object_to_json_string_ext(o, JSON_C_TO_STRING_PLAIN);
        EXPECT_NE(text.find(version == 1 ? "\"PREV\":\"Error, hash size is incorrect\""
                                         : "\"prev\":\"Error, hash size is incorrect\""),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(version == 1 ? "{\"# -\":\"0x3\",\"Data hex - \":\"0x\"}" : "{\"num\":\"0x3\",\"data_hex\":\"0x\"}"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("\"datums\":[],\"signatures\":[]"), std::string::npos);
        json_object_put(o);
    }
    free(b);
}

TEST_F(BlocksChain, CommandLastCountFindDump)
{
    g_resolved = chain;
    zyr_chain_cs_blocks_cli_set_net_resolver(resolve);
    int rc = 0;
    json_object *r = run({"last"}, 2, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_STREQ(json_object_to_json_string_ext(r, JSON_C_TO_STRING_PLAIN),
                 "[{\"last_block_num\":0,\"last_block_hash\":\"empty\",\"ts_created\":\"never\","
                 "\"testnet.main has blocks\":0}]");
    json_object_put(r);

    bytes_t d = fee_datum(6);
    std::vector<zyr_hash_fast_t> h = grow(2, {{d}, {}});
    r = run({"count"}, 1, &rc);
    EXPECT_STREQ(json_object_to_json_string_ext(r, JSON_C_TO_STRING_PLAIN), "[{\"testnet.main has blocks - \":3}]");
    json_object_put(r);

    zyr_chain_block_cache_t *e1 = zyr_chain_block_cache_get_by_number(blocks, 1);
    zyr_hash_fast_t dh = e1->datum_hash[0];
    char dh_text[67];
    zyr_chain_hash_fast_to_hex_str(&dh, dh_text);
    r = run({"find", "-datum", dh_text}, 2, &rc);
    EXPECT_EQ(std::string(json_object_to_json_string_ext(r, JSON_C_TO_STRING_PLAIN)),
              std::string("[{\"blocks\":[\"") + e1->block_hash_str + "\"],\"total\":1}]");
    json_object_put(r);
    r = run({"find", "-datum", "nothash"}, 1, &rc);
    EXPECT_STREQ(json_object_to_json_string_ext(r, JSON_C_TO_STRING_PLAIN), "[{\"Blocks\":[],\"Total\":0}]");
    json_object_put(r);
    r = run({"find"}, 1, &rc);
    EXPECT_EQ(rc, 1);
    json_object_put(r);

    r = run({"last"}, 1, &rc);
    json_object *last = json_object_array_get_idx(r, 0);
    json_object *v;
    ASSERT_TRUE(json_object_object_get_ex(last, "Last block num", &v));
    EXPECT_EQ(json_object_get_uint64(v), 2u);
    json_object_put(r);

    // Dump: six elements in version 1, one object otherwise; -hash wins over -num.
    r = run({"dump", "-num", "1"}, 1, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(json_object_array_length(r), 6u);
    json_object_put(r);
    char h0[67];
    zyr_chain_hash_fast_to_hex_str(&h[0], h0);
    r = run({"dump", "-hash", h0, "-num", "1", "-brief"}, 2, &rc);
    ASSERT_EQ(json_object_array_length(r), 1u);
    ASSERT_TRUE(json_object_object_get_ex(json_object_array_get_idx(r, 0), "block_num", &v));
    EXPECT_EQ(json_object_get_uint64(v), 0u);
    EXPECT_NE(std::string(json_object_to_json_string(r)).find("\"genesis\": \"\""), std::string::npos);
    json_object_put(r);
    struct Err {
        std::vector<std::string> words;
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
    EXPECT_EQ(memcmp(zyr_chain_block_meta_get(blocks->block_new, blocks->block_new_size, 0x10), &h[2], 32), 0);
    zyr_chain_cs_blocks_cli_set_net_resolver(nullptr);
}

// Subcommands whose work needs node parts this program does not carry say so, with the code
// of every command not built, instead of answering as if they had worked.
TEST_F(BlocksChain, CommandsWithoutTheirNodePartsAreNotAvailable)
{
    g_resolved = chain;
    zyr_chain_cs_blocks_cli_set_net_resolver(resolve);
    grow(1);
    struct Case {
        std::vector<std::string> words;
        const char *message;
    } cases[] = {
        {{"new"}, nullptr},
        {{"new_datum_add", "0x0000000000000000000000000000000000000000000000000000000000000001"},
         "Command 'block new_datum_add' is not available in the wallet"},
        {{"reward", "show"}, "Command 'block reward show' is not available in the wallet"},
    };
    for (const Case &c : cases) {
        int rc = 0;
        json_object *r = run(c.words, 2, &rc);
        if (!c.message) {
            EXPECT_EQ(rc, 0);
            json_object_put(r);
            continue;
        }
        EXPECT_EQ(rc, -32601) << c.words[0];
        const std::string text = json_object_to_json_string_ext(r, JSON_C_TO_STRING_PLAIN);
        EXPECT_NE(text.find("-32601"), std::string::npos) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_EQ(text.find("reward is"), std::string::npos) << text;
        json_object_put(r);
    }
    zyr_chain_cs_blocks_cli_set_net_resolver(nullptr);
}

TEST_F(BlocksChain, CommandListPaging)
{
    g_resolved = chain;
    zyr_chain_cs_blocks_cli_set_net_resolver(resolve);
    grow(19);
    int rc = 0;
    json_object *r = run({"list"}, 2, &rc);
    ASSERT_EQ(rc, 0);
    json_object *arr = json_object_array_get_idx(r, 0);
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
    ASSERT_EQ(json_object_array_length(arr), 11u);
    EXPECT_STREQ(json_object_to_json_string_ext(json_object_array_get_idx(arr, 0), JSON_C_TO_STRING_PLAIN),
                 "{\"offset\":5,\"limit\":10}");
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
        int rc;
    } errs[] = {{{"list", "-limit", "1", "-from_date", "240101"}, 1}, {{"list", "signed", "first_signed"}, 1},
                {{"list", "signed"}, 1}, {{"list", "-pkey_hash", "xyz"}, 11}, {{"list", "-cert", "../../etc/key"}, 9},
                {{"list", "-from_date", "99x"}, 11}};
    for (const Err &c : errs) {
        r = run(c.words, 2, &rc);
        EXPECT_EQ(rc, c.rc) << c.words[1];
        EXPECT_EQ(json_object_array_length(r), 1u); // only the errors holder
        json_object_put(r);
    }
    zyr_chain_cs_blocks_cli_set_net_resolver(nullptr);
}

TEST_F(BlocksChain, CommandListBySigner)
{
    g_resolved = chain;
    zyr_chain_cs_blocks_cli_set_net_resolver(resolve);
    zyr_enc_key_t *a = dilithium_key(1), *b = dilithium_key(2);
    bytes_t g = make_block(nullptr, {}, {a});
    ASSERT_EQ(add(g), ATOM_ACCEPT);
    zyr_hash_fast_t gh = hash_of(g);
    bytes_t second = make_block(&gh, {}, {b, a});
    ASSERT_EQ(add(second), ATOM_ACCEPT);
    zyr_pkey_t *pk = zyr_pkey_from_enc_key(a);
    zyr_hash_fast_t pkh;
    zyr_hash_fast(pk->pkey, pk->header.size, &pkh);
    free(pk);
    char pkh_text[67];
    zyr_chain_hash_fast_to_hex_str(&pkh, pkh_text);
    int rc = 0;
    for (auto [word, expect] : {std::pair{"first_signed", 1u}, std::pair{"signed", 2u}}) {
        json_object *r = run({"list", word, "-pkey_hash", pkh_text}, 2, &rc);
        EXPECT_EQ(rc, 0);
        json_object *v;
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

TEST_F(BlocksChain, CommandFeeCollectHashList)
{
    g_resolved = chain;
    zyr_chain_cs_blocks_cli_set_net_resolver(resolve);
    std::vector<zyr_hash_fast_t> h = grow(1);
    zyr_cert_t *cert = zyr_cert_generate_mem("blocks_test_cert", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    ASSERT_NE(cert, nullptr);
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
        json_object *msg = json_object_new_string(c.message);
        EXPECT_NE(std::string(json_object_to_json_string(r)).find(json_object_to_json_string(msg)), std::string::npos)
            << json_object_to_json_string(r);
        json_object_put(msg);
        json_object_put(r);
    }
    json_object *r = run({"fee", "collect", "-cert", "blocks_test_cert", "-addr", addr_text, "-fee", "0", "-hashes", h0},
                         2, &rc);
    EXPECT_EQ(rc, 1);
    json_object_put(r);
    r = run({"autocollect", "status"}, 2, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_NE(std::string(json_object_to_json_string_ext(r, JSON_C_TO_STRING_PLAIN)).find("\"autocollect_status\":\"for network testnet is inactive"),
              std::string::npos);
    json_object_put(r);
    free(addr_text);
    zyr_cert_delete(cert);
    zyr_chain_cs_blocks_cli_set_net_resolver(nullptr);
}

// New blocks are appended to their cell file; a fresh chain loads them back in order, in
// both reading modes, and a torn last append loses only that block.
// A consensus whose delete step waits for a thread of its own that reads the blocks (as a
// timer tick asking for the last block does) must not deadlock the chain's deletion.
zyr_chain_cs_blocks_t *g_deleting;
bool g_reader_done;
void s_delete_waits_for_a_reader(zyr_chain_cs_blocks_t *a_blocks)
{
    g_deleting = a_blocks;
    auto reader = std::async(std::launch::async, [] { (void)zyr_chain_cs_blocks_last(g_deleting); });
    g_reader_done = reader.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!g_reader_done) {
        // The reader is stuck on the lock the deletion holds: report it, then let the test end
        // (the process cannot free the chain with the reader still waiting).
        std::fprintf(stderr, "FAILED: the blocks' reader could not run while the consensus was deleted\n");
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

TEST_F(BlocksChain, ConsensusDeleteMayWaitForItsReaders)
{
    (void)grow(1);
    blocks->callback_cs_delete = s_delete_waits_for_a_reader;
    g_reader_done = false;
    zyr_chain_delete(chain);
    chain = nullptr;
    EXPECT_TRUE(g_reader_done);
}

TEST_F(BlocksChain, NewBlocksAreStoredAndLoadedBack)
{
    char t[] = "/tmp/zyr_blocks_store_XXXXXX";
    std::string dir = mkdtemp(t);
    chain->storage_path = strdup(dir.c_str());
    std::vector<zyr_hash_fast_t> h = grow(3, {{fee_datum(2)}});
    std::string file = dir + "/0.vchaincell";
    {
        std::ifstream f(file, std::ios::binary | std::ios::ate);
        size_t size = (size_t)f.tellg();
        // Header, then a size and a block per record.
        EXPECT_GT(size, 37u + 4 * (8 + 86));
        std::ofstream(file, std::ios::binary | std::ios::app).write("\x40\x00\x00\x00\x00\x00\x00\x00\x01", 9);
    }
    for (bool mapped : {false, true}) {
        zyr_chain_t *again = zyr_chain_create("testnet", "copy", 0x99, 2);
        ASSERT_NE(again, nullptr);
        again->is_mapped = mapped;
        again->storage_path = strdup(dir.c_str());
        ASSERT_EQ(zyr_chain_cs_blocks_init(again, nullptr), 0);
        EXPECT_EQ(zyr_chain_load_all(again), mapped ? 0 : -6);
        ASSERT_EQ(zyr_chain_cs_blocks_count(again), 4u);
        zyr_hash_fast_t last;
        uint64_t num = 0;
        ASSERT_TRUE(zyr_chain_get_atom_last_hash_num(again, 0, &last, &num));
        EXPECT_EQ(memcmp(&last, &h[3], 32), 0);
        EXPECT_EQ(num, 3u);
        size_t size = 0;
        EXPECT_NE(zyr_chain_get_atom_by_hash(again, &h[1], &size), nullptr);
        zyr_chain_delete(again);
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

// One damaged spot in a cell of 10 blocks: the file never ends up shorter unless the file as
// found is kept beside it, the log names the damage, and the chain holds what truly loaded.
TEST_F(BlocksChain, DamagedCellsKeepTheirBytes)
{
    char t[] = "/tmp/zyr_blocks_damage_XXXXXX";
    std::string dir = mkdtemp(t);
    chain->storage_path = strdup(dir.c_str());
    std::vector<zyr_hash_fast_t> h = grow(9);
    const std::string file = dir + "/0.vchaincell";
    auto read_all = [](const std::string &p) {
        std::ifstream f(p, std::ios::binary);
        return bytes_t(std::istreambuf_iterator<char>(f), {});
    };
    const bytes_t whole = read_all(file);
    std::vector<size_t> record; // offset of each record
    for (size_t pos = 37; pos + 8 <= whole.size();) {
        record.push_back(pos);
        uint64_t n = 0;
        memcpy(&n, whole.data() + pos, 8);
        pos += 8 + n;
    }
    ASSERT_EQ(record.size(), 10u);
    struct Case {
        const char *name;
        std::function<void(bytes_t &)> damage;
        size_t loaded;    // blocks in the chain after the load
        int rc_stream;    // load code in stream mode (mapped mode: 0 for a cut tail)
        bool cut;         // the damaged tail is cut, with a copy kept
        std::string log;  // in the error lines
    };
    const Case cases[] = {
        {"a size near the start", [&](bytes_t &b) { b[record[1] + 6] ^= 0x04; }, 1, -6, true,
         "the damage starts at offset " + std::to_string(record[1])},
        {"a torn tail", [&](bytes_t &b) { b.resize(b.size() - 5); }, 9, -6, true, "has incomplete tail"},
        {"block 1's version word", [&](bytes_t &b) { b[record[1] + 8 + 4] ^= 0x10; }, 2, -7, false,
         "at offset " + std::to_string(record[2])},
        {"the genesis block", [&](bytes_t &b) { b[record[0] + 8 + 20] ^= 0x01; }, 1, -7, false,
         "at offset " + std::to_string(record[1]) + " (record 1)"},
    };
    for (bool mapped : {false, true})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mapped ? ", mapped" : ", stream"));
            std::system(("rm -f '" + dir + "'/*").c_str());
            bytes_t damaged = whole;
            c.damage(damaged);
            std::ofstream(file, std::ios::binary).write((const char *)damaged.data(), (std::streamsize)damaged.size());
            zyr_chain_t *again = zyr_chain_create("testnet", "copy", 0x99, 2);
            ASSERT_NE(again, nullptr);
            again->is_mapped = mapped;
            again->storage_path = strdup(dir.c_str());
            ASSERT_EQ(zyr_chain_cs_blocks_init(again, nullptr), 0);
            LogCapture log;
            int rc = zyr_chain_load_all(again);
            EXPECT_EQ(rc, c.cut && mapped ? 0 : c.rc_stream);
            EXPECT_EQ(zyr_chain_cs_blocks_count(again), c.loaded);
            EXPECT_TRUE(log.has(c.log));
            EXPECT_TRUE(log.has(std::string("Loaded ") + std::to_string(c.loaded) + " atoms in cell"));
            zyr_chain_delete(again);
            const bytes_t after = read_all(file);
            std::vector<std::string> copies;
            for (const auto &e : std::filesystem::directory_iterator(dir))
                if (e.path().filename().string().rfind("0.vchaincell.damaged-", 0) == 0)
                    copies.push_back(e.path().string());
            if (c.cut) {
                EXPECT_LT(after.size(), damaged.size());
                ASSERT_EQ(copies.size(), 1u);
                EXPECT_EQ(read_all(copies[0]), damaged);
                EXPECT_EQ(std::filesystem::status(copies[0]).permissions() & std::filesystem::perms::all,
                          std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
                EXPECT_TRUE(log.has("is kept as"));
            } else {
                EXPECT_EQ(after, damaged);
                EXPECT_TRUE(copies.empty());
            }
        }
    (void)h;
    std::system(("rm -rf '" + dir + "'").c_str());
}

// A short file is rewritten with a fresh header only after a copy of it is kept, and the
// copies of one cell stay bounded in number.
TEST_F(BlocksChain, ShortCellFilesAreKeptBeforeTheRewrite)
{
    char t[] = "/tmp/zyr_blocks_short_XXXXXX";
    std::string dir = mkdtemp(t);
    const std::string file = dir + "/0.vchaincell";
    for (int round = 0; round < 7; round++) {
        std::ofstream(file, std::ios::binary) << "twenty bytes here..." << round;
        zyr_chain_t *c = zyr_chain_create("testnet", "copy", 0x99, 2);
        ASSERT_NE(c, nullptr);
        c->storage_path = strdup(dir.c_str());
        LogCapture log;
        ASSERT_NE(zyr_chain_cell_create_fill(c, 0), nullptr);
        EXPECT_TRUE(log.has("rewritten"));
        zyr_chain_delete(c);
    }
    size_t copies = 0;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        copies += e.path().filename().string().rfind("0.vchaincell.damaged-", 0) == 0;
    EXPECT_EQ(copies, 4u);
    std::system(("rm -rf '" + dir + "'").c_str());
}
