// Item layouts built by hand from their field tables, the size rule on bounded and
// unbounded input, short names and the constructors' refusals.
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain_test_support.h"

#include <json-c/json.h>

#include <cstring>

using namespace chain_test;

namespace {

bytes_t item_bytes(const void *item)
{
    // Passing 0 as the bytes left means no bound, so the item's own fields decide its length. A
    // null item or a size of 0 gives an empty vector, which can't match an expected layout.
    return item ? bytes_of(item, zyr_chain_datum_item_tx_get_size(item, 0)) : bytes_t();
}

} // namespace

TEST(ChainTxItems, FixedLayouts)
{
    zyr_hash_fast_t h = seq_hash(1);
    zyr_chain_addr_t a = test_addr();
    bytes_t addr = bytes_of(&a, 77), hash = bytes_of(h.raw, 32);

    // The item is a raw pointer owned by the row, and the loop below frees it after its checks.
    struct row {
        const char *name;
        void *item;
        bytes_t expect;
    };
    std::vector<row> rows;
    {
        bytes_t e{0x00};
        put(e, hash);
        // Three zero bytes bring the 4-byte index to offset 36 and the item to 40 bytes.
        put_zero(e, 3);
        put_le(e, 0x01020304, 4);
        rows.push_back({"in", zyr_chain_datum_tx_item_in_create(&h, 0x01020304), e});
    }
    {
        bytes_t e{0x50};
        put(e, hash);
        put_zero(e, 3);
        put_le(e, 7, 4);
        put_le(e, 9, 4);
        rows.push_back({"in_cond", zyr_chain_datum_tx_item_in_cond_create(&h, 7, 9), e});
    }
    {
        bytes_t e{0x40};
        put_str_field(e, "VTL", 10);
        // One zero byte after the ticker puts the 8-byte value at offset 12. The fields are stored
        // as ticker, value, hash, not in the order of the constructor's arguments.
        put_zero(e, 1);
        put_le(e, 0x0102030405060708ull, 8);
        put(e, hash);
        rows.push_back({"in_ems", zyr_chain_datum_tx_item_in_ems_create(0x0102030405060708ull, &h, "VTL"), e});
    }
    {
        bytes_t e{0x07};
        put(e, hash);
        rows.push_back({"in_reward", zyr_chain_datum_tx_item_in_reward_create(&h), e});
    }
    {
        bytes_t e{0x12};
        put_wide_value(e);
        put(e, addr);
        rows.push_back({"out", zyr_chain_datum_tx_item_out_create(&a, wide_value()), e});
    }
    {
        bytes_t e{0x11};
        put_wide_value(e);
        put(e, addr);
        // The ticker comes after the address in this item, but before the value in out_std, so the
        // two layouts can't share offsets.
        put_str_field(e, "mVTL", 10);
        rows.push_back({"out_ext", zyr_chain_datum_tx_item_out_ext_create(&a, wide_value(), "mVTL"), e});
    }
    {
        bytes_t e{0x13, 0x00};
        put_str_field(e, "ABCDEFGHI", 10); // cut to nine characters
        put_wide_value(e);
        put(e, addr);
        put_le(e, 1700000000, 8);
        rows.push_back({"out_std", zyr_chain_datum_tx_item_out_std_create(&a, wide_value(), "ABCDEFGHIJKL", 1700000000), e});
    }
    {
        bytes_t e{0x80};
        put_zero(e, 7);
        // The size field counts the inner record, 6 head bytes + 3 data bytes = 9, but not the 16
        // bytes before it. The whole item is 25 bytes.
        put_le(e, 6 + 3, 8);
        put_le(e, 0x1234, 2);
        put_le(e, 3, 4);
        put(e, {'a', 'b', 'c'});
        rows.push_back({"data", zyr_chain_datum_tx_item_tsd_create("abc", 0x1234, 3), e});
    }
    {
        uint64_t answer = 5;
        bytes_t e{0x91};
        put(e, hash);
        put_le(e, 5, 8);
        rows.push_back({"vote", zyr_chain_datum_tx_item_vote_create(&h, &answer), e});
    }
    rows.push_back({"voting", zyr_chain_datum_tx_item_voting_create(), bytes_t{0x90}});
    {
        bytes_t e{0x71};
        put_le(e, 0xAABBCCDDull, 8);
        put_zero(e, 8);
        put_le(e, 0x11, 4);
        // This is the receipt version, at offset 21; the size rule depends on it, as a later test
        // shows.
        put(e, {0x02});
        put_zero(e, 3);
        put_le(e, 1000, 8);
        put_wide_value(e);
        put(e, hash);
        // Unlike the data item, a receipt stores its full length: 113 fixed bytes + 4 extension
        // bytes = 117.
        put_le(e, 113 + 4, 8);
        put_le(e, 4, 8);
        put(e, {9, 8, 7, 6});
        const uint8_t ext[4] = {9, 8, 7, 6};
        rows.push_back({"receipt", zyr_chain_datum_tx_receipt_create(0xAABBCCDDull, 0x11, 1000, wide_value(), ext, 4, &h), e});
    }
    for (auto &r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(r.item, nullptr);
        EXPECT_EQ(item_bytes(r.item), r.expect);
        // The exact length is enough, and one byte less gives 0. An item that doesn't fit has no
        // usable size, so a parser must stop there.
        EXPECT_EQ(zyr_chain_datum_item_tx_get_size(r.item, r.expect.size()), r.expect.size());
        // The one-byte voting item is left out because its length minus one would be 0, which
        // lifts the bound.
        if (r.expect.size() > 1) { // (bytes left 0 means unbounded)
            EXPECT_EQ(zyr_chain_datum_item_tx_get_size(r.item, r.expect.size() - 1), 0u);
        }
        free(r.item);
    }
}

TEST(ChainTxItems, EventLayoutAndJson)
{
    heap_ptr<zyr_chain_tx_item_event_t> ev(zyr_chain_datum_tx_event_create(0x55, "grp", 2));
    ASSERT_TRUE(ev);
    // The 22 bytes before the group name are 1 type + 1 version + 2 event type + 2 name length + 8
    // time + 8 service uid. The name follows without a terminator.
    bytes_t e{0xA0, 0x01};
    put_le(e, 2, 2);
    put_le(e, 3, 2);
    put_le(e, ev->timestamp, 8);
    put_le(e, 0x55, 8);
    put(e, {'g', 'r', 'p'});
    EXPECT_EQ(item_bytes(ev.get()), e);

    json_object *j = json_object_new_object();
    EXPECT_EQ(zyr_chain_datum_tx_item_event_to_json(j, ev.get()), 0);
    EXPECT_STREQ(json_object_get_string(json_object_object_get(j, "event_type")), "stake_ext_locked");
    EXPECT_STREQ(json_object_get_string(json_object_object_get(j, "event_group")), "grp");
    EXPECT_EQ(json_object_get_uint64(json_object_object_get(j, "srv_uid")), 0x55u);
    EXPECT_EQ(json_object_get_int(json_object_object_get(j, "event_version")), 1);
    EXPECT_EQ(zyr_chain_datum_tx_item_event_to_json(nullptr, ev.get()), -1);
    // The strings compared above belong to this object, so it is released after the last of them
    // is read.
    json_object_put(j);

    heap_ptr<zyr_chain_tx_item_event_t> empty(zyr_chain_datum_tx_event_create(1, "", 1));
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(empty.get(), 0), 22u);
    // The name length field has 16 bits: 65536 characters no longer fit, while 65535 do and give
    // 22 + 65535 bytes.
    std::string huge(65536, 'g');
    EXPECT_EQ(zyr_chain_datum_tx_event_create(1, huge.c_str(), 1), nullptr);
    huge.pop_back();
    heap_ptr<zyr_chain_tx_item_event_t> max(zyr_chain_datum_tx_event_create(1, huge.c_str(), 1));
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(max.get(), 0), 22u + 65535u);
    for (uint16_t t : {0, 9})
        EXPECT_STREQ(zyr_chain_tx_item_event_type_to_str(t), "unknown");
}

TEST(ChainTxItems, SizeRuleEdges)
{
    // Just the type byte matters here; the 40-byte length is fixed and doesn't depend on the other
    // fields.
    uint8_t in[40] = {0x00};
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(in, 39), 0u);
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(in, 40), 40u);
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(in, 0), 40u);

    uint8_t voting[1] = {0x90};
    // Bytes beyond the item are ignored: with 5 left the answer is still 1. A bound of 0 means
    // unbounded, not empty.
    for (size_t left : {0, 1, 5})
        EXPECT_EQ(zyr_chain_datum_item_tx_get_size(voting, left), 1u);

    // data item: the u64 record size at offset 8
    uint8_t data[16] = {0x80};
    // Adding the 16 fixed bytes gives 2^64 + 6, which would wrap to a believable length of 6. The
    // expected 0 shows that the sum is checked for overflow.
    uint64_t big = UINT64_MAX - 9; // 2^64 - 10
    memcpy(data + 8, &big, 8);
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(data, 0), 0u);
    // The sum is now exactly 2^64 - 1, so it is returned when unbounded but refused against 100
    // bytes.
    big = UINT64_MAX - 16; // 2^64 - 17: still sums within 64 bits
    memcpy(data + 8, &big, 8);
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(data, 0), SIZE_MAX);
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(data, 100), 0u);

    // a variable item whose fixed part does not fit is not read
    uint8_t sign[8] = {0x30, 1, 0, 0, 2, 0, 0, 0};
    // The fixed part is 8 bytes and declares 2 more. With 7 left the head doesn't fit, with 9 the
    // signature doesn't, and 10 is exact.
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(sign, 7), 0u);
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(sign, 9), 0u);
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(sign, 10), 10u);

    // receipts: the version decides
    uint8_t receipt[200] = {};
    receipt[0] = 0x71;
    receipt[21] = 1;
    // 113 is the fixed part alone, the smallest length a 0x71 receipt can state. The same bytes
    // are refused with version 1 and accepted with version 2.
    uint64_t rsize = 113;
    memcpy(receipt + 97, &rsize, 8);
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(receipt, 0), 0u);
    receipt[21] = 2;
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(receipt, 0), 113u);
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(receipt, 112), 0u);
    receipt[0] = 0x70;
    // The older receipt is 32 bytes shorter, so its size field is at 65 and its fixed part is 65 +
    // 8 + 8 = 81 bytes.
    rsize = 81;
    memcpy(receipt + 65, &rsize, 8);
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(receipt, 0), 0u); // version 2 in an older receipt
    receipt[21] = 0;
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(receipt, 0), 81u);
    // A stated length of 0 is smaller than the fixed part. Returning 0 keeps a parser from
    // treating it as a valid item that takes no space.
    rsize = 0;
    memcpy(receipt + 65, &rsize, 8);
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(receipt, 0), 0u);

    uint8_t unknown[4] = {0x55};
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(unknown, 4), 0u);
    LogCapture log;
    EXPECT_EQ(zyr_chain_datum_item_tx_get_size(nullptr, 4), 0u);
    EXPECT_TRUE(log.has("Sanity check error"));
}

TEST(ChainTxItems, ShortNames)
{
    // "in_ems" and "token" both give 0x40, so the type byte can't tell which name was used. 0xFF
    // marks an unknown name, and matching is case-sensitive.
    struct {
        const char *name;
        uint8_t type;
    } rows[] = {
        {"in", 0x00},     {"in_ems", 0x40}, {"in_reward", 0x07}, {"out", 0x12},      {"out_ext", 0x11},
        {"out_std", 0x13}, {"pkey", 0x20},  {"sign", 0x30},      {"token", 0x40},    {"in_cond", 0x50},
        {"out_cond", 0x61}, {"receipt", 0x71}, {"data", 0x80},   {"voting", 0x90},   {"vote", 0x91},
        {"event", 0xA0},  {"out_old", 0xFF}, {"IN", 0xFF},       {"", 0xFF},
    };
    for (const auto &r : rows)
        EXPECT_EQ(zyr_chain_datum_tx_item_type_from_str_short(r.name), r.type) << r.name;
    EXPECT_EQ(zyr_chain_datum_tx_item_type_from_str_short(nullptr), 0xFF);
}

TEST(ChainTxItems, ConstructorRefusals)
{
    // The address and hash are valid, so in most calls below a single bad argument is the reason
    // for the null result.
    zyr_chain_addr_t a = test_addr();
    zyr_hash_fast_t h = seq_hash(0);
    EXPECT_EQ(zyr_chain_datum_tx_item_in_create(nullptr, 0), nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_item_in_cond_create(nullptr, 0, 0), nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_item_in_ems_create(1, &h, nullptr), nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_item_in_reward_create(nullptr), nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_item_out_create(&a, uint256_0), nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_item_out_create(nullptr, uint256_1), nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_item_out_ext_create(&a, uint256_1, nullptr), nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_item_out_ext_create(&a, uint256_0, "A"), nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_item_out_std_create(&a, uint256_0, "A", 0), nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_item_vote_create(nullptr, nullptr), nullptr);
    LogCapture log;
    // The data item needs both a pointer and a nonzero size. A null source is not replaced by
    // zeros as it is for a datum payload.
    EXPECT_EQ(zyr_chain_datum_tx_item_tsd_create("x", 1, 0), nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_item_tsd_create(nullptr, 1, 4), nullptr);
    EXPECT_TRUE(log.has("Sanity check error"));
}
