// Blocks chain: verification verdicts, the add path and cache, fee outputs, datum iterator
// and the atom dump (the node command "block" is tested in tests/chain/node/cli/).
#include "chain/common/zyr_chain_block_cache.h"
#include "chain/common/zyr_chain_cell.h"
#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "sdk/core/zyr_base58.h"

#include "blocks_chain_test_support.h"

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
using namespace blocks_test;

namespace {

using BlocksChain = BlocksChainFixture;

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
        {"previous is an older main-chain block", make_block(&h[0]), ATOM_FORK},
        {"unknown previous", make_block(&unknown), ATOM_REJECT},
        {"second genesis", make_block(nullptr), ATOM_REJECT},
        {"trailing bytes", trailing, ATOM_REJECT},
    };
    for (const Case &c : cases)
        EXPECT_EQ(verify(c.block), c.verdict) << c.name;
    EXPECT_EQ(zyr_chain_cs_blocks_count(chain), 3u);
}

TEST_F(BlocksChain, ForksAndGenesisOutsideSeedMode)
{
    std::vector<zyr_hash_fast_t> h = grow(2);
    bytes_t fork = block_losing_tie(h[1], h[2]);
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
        // Block 1 still loads, block 2 does not follow it: both go, named together.
        {"block 1's version word", [&](bytes_t &b) { b[record[1] + 8 + 4] ^= 0x10; }, 1, -7, true,
         "record 2 (offset " + std::to_string(record[2]) + ") does not follow record 1 (offset " +
             std::to_string(record[1]) + ")"},
        {"the genesis block", [&](bytes_t &b) { b[record[0] + 8 + 20] ^= 0x01; }, 0, -7, true,
         "record 1 (offset " + std::to_string(record[1]) + ") does not follow record 0"},
        // A first record the chain refuses (block 1, with no genesis before it): nothing is cut.
        {"no genesis first",
         [&](bytes_t &b) { b.erase(b.begin() + (long)record[0], b.begin() + (long)record[1]); }, 0, -7, false,
         "its first record is refused; the file is kept whole"},
        // Block 3 dated far ahead still names block 2: block 2 stays.
        {"block 3's time stamp", [&](bytes_t &b) { b[record[3] + 8 + 24 + 4] ^= 0x01; }, 3, -7, true,
         "at offset " + std::to_string(record[3]) + " (record 3) is refused"},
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
            EXPECT_EQ(rc, c.cut && mapped && c.rc_stream != -7 ? 0 : c.rc_stream);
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

namespace {

// What the switch notice told, as hashes: the dropped entries and the taken ones.
struct switch_seen {
    std::vector<std::vector<zyr_hash_fast_t>> dropped, taken;
};
switch_seen *s_seen = nullptr;
void s_note_switch(zyr_chain_t *, zyr_chain_block_cache_t *const *dropped, size_t nd,
                   zyr_chain_block_cache_t *const *taken, size_t nt)
{
    if (!s_seen)
        return;
    std::vector<zyr_hash_fast_t> d, t;
    for (size_t i = 0; i < nd; i++)
        d.push_back(dropped[i]->block_hash);
    for (size_t i = 0; i < nt; i++)
        t.push_back(taken[i]->block_hash);
    s_seen->dropped.push_back(d);
    s_seen->taken.push_back(t);
}

bool same_hashes(const std::vector<zyr_hash_fast_t> &a, const std::vector<zyr_hash_fast_t> &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto &x, const auto &y) {
               return !memcmp(&x, &y, sizeof x);
           });
}

} // namespace

// A fork branch that becomes longer than the main chain after their common block takes its
// place: the main chain then ends with the branch, numbered on, its datums found and the
// replaced blocks' datums not; the replaced blocks stay a fork branch, which may grow and win
// back. The notice names both sides, oldest first. A branch as long as the main chain whose
// first block's hash is the higher changes nothing. Loaded back from the cells, the chain ends on the same head.
TEST_F(BlocksChain, ALongerForkBranchTakesTheMainChainsPlace)
{
    char t[] = "/tmp/zyr_blocks_switch_XXXXXX";
    std::string dir = mkdtemp(t);
    chain->storage_path = strdup(dir.c_str());
    switch_seen seen;
    s_seen = &seen;
    zyr_chain_cs_blocks_set_switch_notify(s_note_switch);
    std::vector<zyr_hash_fast_t> h = grow(2, {{fee_datum(2)}, {fee_datum(3)}});  // h0, h1, h2
    // After h1, beside h2: as long as the main chain after h1, and with the higher first hash
    // (the tie-break is tested below).
    const bytes_t f1 = block_losing_tie(h[1], h[2], {fee_datum(5)});
    const zyr_hash_fast_t hf1 = hash_of(f1);
    EXPECT_EQ(add(f1), ATOM_FORK);
    EXPECT_TRUE(seen.taken.empty());
    EXPECT_EQ(zyr_chain_cs_blocks_count(chain), 3u);
    const bytes_t f2 = make_block(&hf1, {fee_datum(6)});
    const zyr_hash_fast_t hf2 = hash_of(f2);
    EXPECT_EQ(add(f2), ATOM_ACCEPT);  // longer: the main chain switches
    ASSERT_EQ(seen.taken.size(), 1u);
    EXPECT_TRUE(same_hashes(seen.dropped[0], {h[2]}));
    EXPECT_TRUE(same_hashes(seen.taken[0], {hf1, hf2}));
    EXPECT_EQ(zyr_chain_cs_blocks_count(chain), 4u);
    zyr_chain_block_cache_t *last = zyr_chain_cs_blocks_last(blocks);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(memcmp(&last->block_hash, &hf2, 32), 0);
    EXPECT_EQ(last->block_number, 3u);
    EXPECT_EQ(zyr_chain_cs_blocks_fork_count(blocks), 1u);  // h2
    auto datum_found = [&](uint64_t fee) {
        const bytes_t d = fee_datum(fee);
        const auto *datum = (const zyr_chain_datum_t *)d.data();
        zyr_hash_fast_t dh;
        zyr_hash_fast(datum->data, datum->header.data_size, &dh);
        zyr_hash_fast_t atom = {};
        int ret = 0;
        return chain->cb.callback_datum_find_by_hash(chain, &dh, &atom, &ret) != nullptr;
    };
    EXPECT_TRUE(datum_found(2));
    EXPECT_FALSE(datum_found(3));
    EXPECT_TRUE(datum_found(5));
    EXPECT_TRUE(datum_found(6));
    // The replaced block grows as long as the new main chain: it wins back, its first block
    // (h2) having the lower hash; the next block extends it.
    const bytes_t g3 = make_block(&h[2], {fee_datum(9)});
    const zyr_hash_fast_t hg3 = hash_of(g3);
    EXPECT_EQ(add(g3), ATOM_ACCEPT);
    ASSERT_EQ(seen.taken.size(), 2u);
    EXPECT_TRUE(same_hashes(seen.dropped[1], {hf1, hf2}));
    EXPECT_TRUE(same_hashes(seen.taken[1], {h[2], hg3}));
    const bytes_t g4 = make_block(&hg3);
    const zyr_hash_fast_t hg4 = hash_of(g4);
    EXPECT_EQ(add(g4), ATOM_ACCEPT);
    EXPECT_EQ(seen.taken.size(), 2u);
    EXPECT_EQ(zyr_chain_cs_blocks_count(chain), 5u);
    EXPECT_TRUE(datum_found(3) && datum_found(9));
    EXPECT_FALSE(datum_found(5));
    EXPECT_EQ(zyr_chain_cs_blocks_fork_count(blocks), 1u);
    const zyr_hash_fast_t head_hash = hg4;
    zyr_chain_cs_blocks_set_switch_notify(nullptr);
    s_seen = nullptr;
    // Read back from the cells, in the order they arrived: the same head, with no notice.
    zyr_chain_t *again = zyr_chain_create("testnet", "copy", 0x99, 2);
    ASSERT_NE(again, nullptr);
    again->storage_path = strdup(dir.c_str());
    ASSERT_EQ(zyr_chain_cs_blocks_init(again, nullptr), 0);
    EXPECT_EQ(zyr_chain_load_all(again), 0);
    EXPECT_EQ(zyr_chain_cs_blocks_count(again), 5u);
    zyr_hash_fast_t head;
    uint64_t num = 0;
    ASSERT_TRUE(zyr_chain_get_atom_last_hash_num(again, 0, &head, &num));
    EXPECT_EQ(memcmp(&head, &head_hash, 32), 0);
    EXPECT_EQ(zyr_chain_cs_blocks_fork_count(zyr_chain_cs_blocks_get(again)), 1u);
    zyr_chain_delete(again);
    std::system(("rm -rf '" + dir + "'").c_str());
}

// The fork choice reaches any depth and decides a tie alike on every node: a block naming a
// main-chain block far behind the head starts a branch there, and one the main chain holds,
// however old, is passed; of two branches as long, the one whose first block after the common
// block has the lower hash holds the main chain, in whichever order a node receives them (a
// longer one still wins over both).
TEST_F(BlocksChain, DeepBranchesAndTheTieBreak)
{
    // A shared chain of 26 blocks, kept as bytes so that it can be offered again.
    std::vector<bytes_t> shared = {make_block(nullptr)};
    for (int i = 0; i < 25; i++) {
        const zyr_hash_fast_t prev = hash_of(shared.back());
        shared.push_back(make_block(&prev));
    }
    auto line = [](const bytes_t &from, size_t n, uint64_t fee) {
        std::vector<bytes_t> v;
        zyr_hash_fast_t prev = hash_of(from);
        for (size_t i = 0; i < n; i++) {
            v.push_back(make_block(&prev, {fee_datum(fee + i)}));
            prev = hash_of(v.back());
        }
        return v;
    };
    std::vector<bytes_t> x = line(shared.back(), 3, 100), y = line(shared.back(), 3, 200);
    if (memcmp(hash_of(x[0]).raw, hash_of(y[0]).raw, 32) > 0)
        std::swap(x, y);
    const zyr_hash_fast_t x_head = hash_of(x.back());
    for (bool x_first : {true, false}) {
        SCOPED_TRACE(x_first ? "x first" : "y first");
        chain->cb.callback_purge(chain);
        for (const bytes_t &b : shared)
            ASSERT_EQ(add(b), ATOM_ACCEPT);
        EXPECT_EQ(add(shared[1]), ATOM_PASS);  // 24 blocks behind the head
        for (const bytes_t &b : x_first ? x : y)
            ASSERT_EQ(add(b), ATOM_ACCEPT);
        const std::vector<bytes_t> &second = x_first ? y : x;
        for (const bytes_t &b : second)
            (void)add(b);
        zyr_chain_block_cache_t *last = zyr_chain_cs_blocks_last(blocks);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(memcmp(&last->block_hash, &x_head, 32), 0);
        EXPECT_EQ(zyr_chain_cs_blocks_count(chain), 29u);
        EXPECT_EQ(zyr_chain_cs_blocks_fork_count(blocks), 1u);
    }
    // A branch from the second block, 25 behind the head, grows past the main chain: it takes
    // the main chain's place.
    const std::vector<bytes_t> deep = line(shared[1], 28, 300);
    EXPECT_EQ(add(deep[0]), ATOM_FORK);
    for (size_t i = 1; i < deep.size(); i++)
        (void)add(deep[i]);
    zyr_chain_block_cache_t *last = zyr_chain_cs_blocks_last(blocks);
    ASSERT_NE(last, nullptr);
    const zyr_hash_fast_t deep_head = hash_of(deep.back());
    EXPECT_EQ(memcmp(&last->block_hash, &deep_head, 32), 0);
    EXPECT_EQ(zyr_chain_cs_blocks_count(chain), 30u);
}
