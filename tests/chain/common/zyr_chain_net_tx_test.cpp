// Transaction JSON form: a transaction holding every item kind and subtype, built through
// the constructors, against a golden text made independently from the field tables
// (tests/vectors/chain/gen_tx_json.py); then the writer's edge cases.
#include "tests/support/zyr_test_paths.h"
#include "chain/common/zyr_chain_datum_tx_voting.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain_test_support.h"

#include "sdk/core/zyr_time.h"

#include <json-c/json.h>

#include <cstring>
#include <fstream>
#include <sstream>

using namespace chain_test;

namespace {

// One whole coin is 10^18 units. The largest product below, 5 * c_coin = 5 * 10^18, still fits in
// uint64_t (about 1.8 * 10^19) before it is widened to u256.
constexpr uint64_t c_coin = 1000000000000000000ull;

// Takes over an item: it is freed here once added, so a creator's result can be passed straight in
// and must not be used afterwards. A failed ASSERT returns from this helper only, and the caller
// goes on building.
void add(zyr_chain_datum_tx_t **tx, void *item)
{
    ASSERT_TRUE(item);
    ASSERT_EQ(zyr_chain_datum_tx_add_item(tx, item), 1);
    free(item);
}

// Adds a handwritten item. The vector's length is not passed on, so the size fields inside the
// bytes must describe the item correctly.
void add_bytes(zyr_chain_datum_tx_t **tx, const bytes_t &item) { ASSERT_EQ(zyr_chain_datum_tx_add_item(tx, item.data()), 1); }

std::string to_json(const zyr_chain_datum_tx_t *tx)
{
    json_object *o = json_object_new_object();
    EXPECT_EQ(zyr_chain_net_tx_to_json(tx, o), 0);
    // The text belongs to the json object, so it is copied into a std::string before the object is
    // released. The check above is an EXPECT because ASSERT macros need a function that returns
    // void.
    std::string s = json_object_to_json_string_ext(o, JSON_C_TO_STRING_PLAIN);
    json_object_put(o);
    return s;
}

// The returned array is borrowed from *root: the caller releases root once and never the array,
// and must finish reading the items before that.
json_object *items_of(const zyr_chain_datum_tx_t *tx, json_object **root)
{
    *root = json_object_new_object();
    EXPECT_EQ(zyr_chain_net_tx_to_json(tx, *root), 0);
    return json_object_object_get(*root, "items");
}

std::string read_file(const std::string &path)
{
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string s = ss.str();
    // The golden file may end in a line break that the writer does not produce. A file that can't
    // be opened reads as an empty string, so the comparison fails instead of crashing.
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// The order of the calls fixes the order of the items in the golden text, so adding, moving or
// changing one here means regenerating that file. The caller deletes the transaction.
zyr_chain_datum_tx_t *all_items_tx()
{
    zyr_chain_addr_t a = test_addr(0x40), b = test_addr(0x50), blank = {};
    zyr_hash_fast_t h1 = seq_hash(1), h2 = seq_hash(2), h3 = seq_hash(3), h4 = seq_hash(4), h5 = seq_hash(5),
                    h6 = seq_hash(6), h7 = seq_hash(7), h8 = seq_hash(8), h9 = seq_hash(9);
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    add(&tx, zyr_chain_datum_tx_item_in_create(&h1, 3));
    EXPECT_EQ(zyr_chain_datum_tx_add_in_reward_item(&tx, &h2), 1);
    add(&tx, zyr_chain_datum_tx_item_in_ems_create(0x1122334455667788ull, &h3, "VTL"));
    EXPECT_EQ(zyr_chain_datum_tx_add_in_cond_item(&tx, &h4, 5, 6), 1);
    EXPECT_EQ(zyr_chain_datum_tx_add_out_item(&tx, &a, wide_value()), 1);
    // 3 * c_coin / 2 is 1.5 coins, so the value has a fractional part when written in coins.
    add(&tx, zyr_chain_datum_tx_item_out_ext_create(&a, u256(3 * c_coin / 2), "USDT"));
    EXPECT_EQ(zyr_chain_datum_tx_add_out_std_item(&tx, &blank, u256(42), "VTL", 1800000000), 1);
    EXPECT_EQ(zyr_chain_datum_tx_add_fee_item(&tx, u256(1)), 1);
    const uint8_t params[4] = {1, 2, 3, 4};
    EXPECT_EQ(zyr_chain_datum_tx_add_out_cond_item(&tx, &h5, 1, u256(100), u256(7), ZYR_CHAIN_SRV_UNIT_PCS, params, 4), 1);
    add(&tx, zyr_chain_datum_tx_item_out_cond_create_srv_xchange(2, 0xA1, u256(200), 0xB2, "VEX", u256(5 * c_coin / 2),
                                                                 &a, nullptr, 0));
    add(&tx, zyr_chain_datum_tx_item_out_cond_create_srv_stake(0x13, u256(1000), &a, 0x0001000200030004ull, &b,
                                                               u256(c_coin / 10), nullptr));
    // The ticker is 13 characters long, against three or four in the other items, and 0xFFFFFFFF
    // is the largest 32-bit value, so this item covers both extremes.
    add(&tx, zyr_chain_datum_tx_item_out_cond_create_srv_dex(0x98, 0xA1, u256(300), 0xB2, "TOOLONGTICKER", u256(5), &a,
                                                             &h6, 0x85, 3, 0xFFFFFFFF, 7, nullptr, 0));
    add(&tx, zyr_chain_datum_tx_item_out_cond_create_srv_stake_lock(0x12, u256(50), 1800000000, u256(3 * c_coin)));
    add(&tx, zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(5, u256(9), 2, &a, 1, &h7, 1, "abc"));
    // The last argument is the text's length without its terminating zero: 2 for "hi", as below 6
    // for "Which?" and 5 for "green".
    add(&tx, zyr_chain_datum_tx_item_tsd_create("hi", 0x0203, 2));
    add(&tx, zyr_chain_datum_tx_item_voting_create());
    add(&tx, zyr_chain_datum_voting_question_tsd_create("Which?", 6));
    add(&tx, zyr_chain_datum_voting_answer_tsd_create("red", 3));
    add(&tx, zyr_chain_datum_voting_answer_tsd_create("green", 5));
    add(&tx, zyr_chain_datum_voting_expire_tsd_create(1900000000));
    add(&tx, zyr_chain_datum_voting_token_tsd_create("VTL"));
    add(&tx, zyr_chain_datum_voting_max_votes_count_tsd_create(10));
    add(&tx, zyr_chain_datum_voting_vote_changing_allowed_tsd_create(true));
    add(&tx, zyr_chain_datum_voting_delegated_key_required_tsd_create(false));
    uint64_t answer = 1;
    add(&tx, zyr_chain_datum_tx_item_vote_create(&h8, &answer));
    // The 3 at offset 5 is the length of what follows the nine leading bytes, here 5, 6, 7, which
    // makes 12 bytes in all.
    add_bytes(&tx, {0x20, 0, 0, 0, 0, 3, 0, 0, 0, 5, 6, 7});
    add(&tx, zyr_chain_datum_tx_receipt_create(0xAABB, 0x11, 1000, u256(7), nullptr, 0, &h9));
    // The 19 at offset 4 counts everything after these eight bytes: 4 + 2 + 4 + 4 for the fields
    // and 5 for the data. The inner sizes 3 and 2 add up to those five data bytes, so changing
    // either means changing 19 too.
    bytes_t sign{0x30, 0x01, 0, 0, 19, 0, 0, 0};
    put_le(sign, 0x0102, 4);
    put(sign, {0x01, 0x00});
    put_le(sign, 3, 4);
    put_le(sign, 2, 4);
    put(sign, {0xAA, 0xBB, 1, 2, 3});
    add_bytes(&tx, sign);
    // The creation time appears in the text and is also hashed, so it is pinned to keep the output
    // the same on every run.
    tx->header.ts_created = 1700000000;
    return tx;
}

} // namespace

TEST(ChainTxJson, EveryItemKindMatchesGolden)
{
    zyr_chain_datum_tx_t *tx = all_items_tx();
    // The comparison is of whole strings, so key order and number formatting count as well as the
    // values.
    EXPECT_EQ(to_json(tx), read_file(zyr_test::fixtures_dir() + "/chain/tx_all_items.json"));
    zyr_chain_datum_tx_delete(tx);
}

TEST(ChainTxJson, EmptyTransactionAndMissingArguments)
{
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    tx->header.ts_created = 5;
    // The expected hash covers 12 bytes: ts_created as eight little-endian bytes (05, then seven
    // zeros), followed by four zero bytes.
    bytes_t bytes;
    put_le(bytes, 5, 8);
    put_le(bytes, 0, 4);
    bytes_t h = sha3(bytes.data(), bytes.size());
    char hex[ZYR_HASH_FAST_STR_SIZE];
    zyr_hash_fast_t hash;
    memcpy(hash.raw, h.data(), 32);
    zyr_chain_hash_fast_to_hex_str(&hash, hex);
    EXPECT_EQ(to_json(tx), std::string("{\"datum_hash\":\"") + hex + "\",\"ts_created\":5,\"datum_type\":\"tx\",\"items\":[]}");

    // keys already present are replaced where they stand
    json_object *o = json_object_new_object();
    json_object_object_add(o, "items", json_object_new_int(1));
    json_object_object_add(o, "extra", json_object_new_int(2));
    ASSERT_EQ(zyr_chain_net_tx_to_json(tx, o), 0);
    // The 12 characters are {"items":[], with the comma. The array replaced the number 1, yet the
    // key still leads the object, although a fresh object gets it last.
    EXPECT_EQ(std::string(json_object_to_json_string_ext(o, JSON_C_TO_STRING_PLAIN)).substr(0, 12), "{\"items\":[],");

    LogCapture log;
    EXPECT_EQ(zyr_chain_net_tx_to_json(nullptr, o), 21);
    EXPECT_EQ(zyr_chain_net_tx_to_json(tx, nullptr), 21);
    EXPECT_TRUE(log.has("Sanity check error"));
    json_object_put(o);
    zyr_chain_datum_tx_delete(tx);
}

TEST(ChainTxJson, WriterEdgeCases)
{
    zyr_chain_addr_t a = test_addr(0x40);
    zyr_hash_fast_t h = seq_hash(1);
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    // a data item (before the voting item) whose record claims more than it holds
    add_bytes(&tx, {0x80, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0x07, 0x00, 0xFF, 0, 0, 0, 'a', 'b'});
    // a voting item with no data item after it, then a fee with an expiry
    add(&tx, zyr_chain_datum_tx_item_voting_create());
    // The expiry has to be set before add(), which frees the item.
    zyr_chain_tx_out_cond_t *fee = zyr_chain_datum_tx_item_out_cond_create_fee(u256(1));
    fee->ts_expires = 1800000000;
    add(&tx, fee);
    // shared funds: an owner address whose version byte is 0, no tag
    bytes_t area;
    // The area is a row of records, each a 2-byte type, a 4-byte length and the data: 6 + 32 for
    // the hash and 6 + 77 for the address, 121 bytes in all.
    put_le(area, 0xF002, 2);
    put_le(area, 32, 4);
    put(area, bytes_of(h.raw, 32));
    put_le(area, 0xF001, 2);
    put_le(area, 77, 4);
    put_zero(area, 77);
    zyr_chain_tx_out_cond_t *shared = zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(1, u256(1), 1, &a, 1,
                                                                                                nullptr, 0, nullptr);
    ASSERT_TRUE(shared);
    // Only the fixed 340 bytes of the built item are kept. Their last four, at offset 336, hold
    // the size of the area that follows, so the handwritten area can replace the constructor's
    // own.
    bytes_t shared_bytes = bytes_of(shared, 340);
    free(shared);
    memcpy(shared_bytes.data() + 336, "\0\0\0\0", 4);
    uint32_t area_size = (uint32_t)area.size();
    memcpy(shared_bytes.data() + 336, &area_size, 4);
    put(shared_bytes, area);
    add_bytes(&tx, shared_bytes);
    // a shared-funds item without hash records
    bytes_t bare = shared_bytes;
    // Cut back to the fixed part with an area size of 0, the item ends exactly where its records
    // would begin.
    bare.resize(340);
    memset(bare.data() + 336, 0, 4);
    add_bytes(&tx, bare);
    // a sign item whose record disagrees with its size field
    add_bytes(&tx, {0x30, 1, 0, 0, 15, 0, 0, 0, 2, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9});

    json_object *root = nullptr;
    // The warning is logged while the items are written, so the capture has to exist before
    // items_of() runs.
    LogCapture log;
    json_object *items = items_of(tx, &root);
    EXPECT_TRUE(log.has("Wallet shared condition has no owner pkey hashes"));
    // None of the odd items is dropped, and the indexes below rely on that.
    ASSERT_EQ(json_object_array_length(items), 6u);

    json_object *data = json_object_array_get_idx(items, 0);
    EXPECT_EQ(json_object_get_int(json_object_object_get(data, "data_type")), 7);
    // The size is reported as the record claims it, 255, while the data holds just the two bytes
    // really present.
    EXPECT_EQ(json_object_get_int64(json_object_object_get(data, "data_size")), 255);
    EXPECT_STREQ(json_object_get_string(json_object_object_get(data, "data")), "8Qq"); // Base58 of "ab"

    json_object *voting = json_object_array_get_idx(items, 1);
    // The data item standing before the voting item adds nothing to it.
    EXPECT_EQ(json_object_object_length(voting), 2);
    char when[32];
    zyr_time_to_str_rfc822(when, sizeof(when), 1800000000);
    EXPECT_STREQ(json_object_get_string(json_object_object_get(json_object_array_get_idx(items, 2), "ts_expires")), when);

    json_object *sh = json_object_array_get_idx(items, 3);
    // The blank address keeps its place in the list as null instead of being left out.
    EXPECT_STREQ(json_object_to_json_string_ext(json_object_object_get(sh, "owner_addrs"), JSON_C_TO_STRING_PLAIN),
                 "[null]");
    EXPECT_EQ(json_object_object_get(sh, "tags"), nullptr);
    json_object *bare_obj = json_object_array_get_idx(items, 4);
    EXPECT_STREQ(json_object_to_json_string_ext(json_object_object_get(bare_obj, "owner_pkey_hashes"),
                                                JSON_C_TO_STRING_PLAIN),
                 "[]");
    // json_object_object_get_ex tells a missing key from one holding null, where
    // json_object_object_get returns a null pointer for both.
    EXPECT_FALSE(json_object_object_get_ex(bare_obj, "owner_addrs", nullptr));
    EXPECT_FALSE(json_object_object_get_ex(bare_obj, "params", nullptr));

    json_object *sign = json_object_array_get_idx(items, 5);
    // The item's size field says 15, but its fields take 14 bytes and both inner sizes are 0. The
    // spare byte 9 must not show up as a signature.
    EXPECT_EQ(json_object_get_int(json_object_object_get(sign, "sig_size")), 0);
    EXPECT_STREQ(json_object_get_string(json_object_object_get(sign, "sig_b64")), "");
    json_object_put(root);
    zyr_chain_datum_tx_delete(tx);
}

TEST(ChainTxJson, UnsizableItemEndsTheItems)
{
    zyr_chain_addr_t a = test_addr(0x40);
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    EXPECT_EQ(zyr_chain_datum_tx_add_out_item(&tx, &a, u256(1)), 1);
    EXPECT_EQ(zyr_chain_datum_tx_add_out_item(&tx, &a, u256(2)), 1);
    // Offset 110 is the second output's first byte, its kind, because the first output fills bytes
    // 0 to 109.
    tx->tx_items[110] = 0x55; // the second output becomes an unknown kind
    json_object *root = nullptr;
    json_object *items = items_of(tx, &root);
    // Without a known size the writer can't find where the next item starts, so it stops there,
    // keeps what it has written and still returns 0.
    EXPECT_EQ(json_object_array_length(items), 1u);
    json_object *out = json_object_array_get_idx(items, 0);
    EXPECT_STREQ(json_object_get_string(json_object_object_get(out, "value")), "1");
    EXPECT_FALSE(json_object_object_get_ex(out, "coins", nullptr));
    json_object_put(root);
    zyr_chain_datum_tx_delete(tx);
}
