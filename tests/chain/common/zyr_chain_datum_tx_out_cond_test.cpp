// Conditional outputs: every subtype's bytes built by hand from the field tables, the
// validator stake and shared-funds variable areas, refusals and subtype names.
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain_test_support.h"

#include "sdk/crypto/zyr_pkey.h"
#include "tests/support/zyr_test_packed.h"

#include <cstring>

using namespace chain_test;

namespace {

// Common 64 bytes: type, subtype, value, reserved, expiry 0, service uid, reserved.
bytes_t head(uint8_t subtype, const bytes_t &value, uint64_t srv_uid)
{
    bytes_t b{0x61, subtype};
    put(b, value);
    // The six zero bytes bring the expiry to offset 40, a multiple of 8.
    put_zero(b, 6);
    put_le(b, 0, 8);
    put_le(b, srv_uid, 8);
    put_zero(b, 8);
    return b;
}

// Head, body padded to 272 bytes, area size and area.
bytes_t out_cond(uint8_t subtype, const bytes_t &value, uint64_t srv_uid, bytes_t body, const bytes_t &area)
{
    bytes_t b = head(subtype, value, srv_uid);
    // Subtypes differ in how much of the body they use, but zeros fill it to one length, so the
    // area size is found at 64 + 272 = 336 and the area at 340 for all of them. The body is passed
    // by value, so padding it leaves the caller's copy alone.
    body.resize(272, 0);
    put(b, body);
    put_le(b, area.size(), 4);
    put(b, area);
    return b;
}

bytes_t small(uint64_t x)
{
    bytes_t b;
    put_u256_small(b, x);
    return b;
}

bytes_t wide()
{
    bytes_t b;
    put_wide_value(b);
    return b;
}

// One record of the variable area: a 6-byte head with type and length, then the data. A 77-byte
// address therefore takes 83 bytes and a 32-byte hash 38.
bytes_t tsd(uint16_t type, const bytes_t &data)
{
    bytes_t b;
    put_le(b, type, 2);
    put_le(b, data.size(), 4);
    put(b, data);
    return b;
}

bytes_t item_bytes(const zyr_chain_tx_out_cond_t *item)
{
    // There is no null check here, so tests assert the item before calling this. The bound of 0
    // lets the item state its own length.
    return bytes_of(item, zyr_chain_datum_item_tx_get_size(item, 0));
}

heap_ptr<zyr_pkey_t> fake_pkey(size_t key_size)
{
    // The key bytes lie directly behind the header in one block. calloc zeroes the header fields
    // not set below, so comparing whole records byte by byte gives a stable result.
    auto *p = (zyr_pkey_t *)calloc(1, ZYR_PKEY_HEADER_SIZE + key_size);
    p->header.type = ZYR_PKEY_TYPE_SIGN_DILITHIUM;
    p->header.size = (uint32_t)key_size;
    for (size_t i = 0; i < key_size; i++)
        p->pkey[i] = (uint8_t)(i * 7);
    return heap_ptr<zyr_pkey_t>(p);
}

using item_ptr = heap_ptr<zyr_chain_tx_out_cond_t>;

} // namespace

TEST(ChainOutCond, FeeIsBare340Bytes)
{
    item_ptr fee(zyr_chain_datum_tx_item_out_cond_create_fee(uint256_1));
    ASSERT_TRUE(fee);
    bytes_t b = item_bytes(fee.get());
    ASSERT_EQ(b.size(), 340u);
    EXPECT_EQ(b[0], 0x61);
    EXPECT_EQ(b[1], 0x04);
    // With no body and no area, the expected bytes are the head, 272 zeros and a zero area size:
    // 64 + 272 + 4 = 340.
    EXPECT_EQ(b, out_cond(4, small(1), 0, {}, {}));
    EXPECT_EQ(zyr_chain_datum_tx_item_out_cond_create_fee(uint256_0), nullptr);
}

TEST(ChainOutCond, ServiceSubtypeBodies)
{
    zyr_hash_fast_t h = seq_hash(0x10), root = seq_hash(0x90);
    zyr_chain_addr_t seller = test_addr(0x20);
    bytes_t params(16);
    for (size_t i = 0; i < params.size(); i++)
        params[i] = (uint8_t)(0xE0 + i);
    // The low half comes second, so this is the number 5, matching the small value put into the
    // expected bodies.
    uint256_t rate = uint256_t{0, 5};

    // srv_pay with 16 parameter bytes: 356 bytes, 16 in the size field at 336
    {
        item_ptr it(zyr_chain_datum_tx_item_out_cond_create_srv_pay_with_hash(
            &h, 0x77, wide_value(), u256(9), ZYR_CHAIN_SRV_UNIT_B, params.data(), 16));
        // The body starts with 32 hash bytes, 4 unit bytes and a 32-byte maximum price, 68 in all.
        // The service uid 0x77 goes into the common head instead.
        bytes_t body = bytes_of(h.raw, 32);
        put_le(body, 0x11, 4);
        put_u256_small(body, 9);
        ASSERT_TRUE(it);
        EXPECT_EQ(item_bytes(it.get()).size(), 356u);
        EXPECT_EQ(item_bytes(it.get()), out_cond(1, wide(), 0x77, body, params));
    }
    // srv_xchange
    {
        item_ptr it(zyr_chain_datum_tx_item_out_cond_create_srv_xchange(0x99, 0xA1, u256(100), 0xB2, "USDT", rate,
                                                                         &seller, params.data(), 4));
        // The ids keep the order of the arguments here, 0xA1 before 0xB2, and the rate comes
        // before the ticker. Both points differ in srv_dex below, so the two bodies can't be read
        // through one layout.
        bytes_t body;
        put_le(body, 0xA1, 8);
        put_le(body, 0xB2, 8);
        put_u256_small(body, 5);
        put_str_field(body, "USDT", 10);
        put(body, bytes_of(&seller, 77));
        ASSERT_TRUE(it);
        // Four parameter bytes were passed, so the area holds just those and the item is 344 bytes
        // long.
        EXPECT_EQ(item_bytes(it.get()), out_cond(2, small(100), 0x99, body, bytes_t(params.begin(), params.begin() + 4)));
    }
    // srv_dex: network ids the other way round, fill rule 0x80 + 25
    {
        item_ptr it(zyr_chain_datum_tx_item_out_cond_create_srv_dex(0x98, 0xA1, u256(100), 0xB2, "TOOLONGTICKER", rate,
                                                                     &seller, &root, 0x80 | 25, 3, 0x01020304, 7,
                                                                     nullptr, 0));
        bytes_t body;
        put_le(body, 0xB2, 8);
        put_le(body, 0xA1, 8);
        // The 13-letter ticker is cut to nine characters, leaving the tenth byte for the
        // terminator.
        put_str_field(body, "TOOLONGTI", 10);
        put(body, bytes_of(&seller, 77));
        put(body, bytes_of(root.raw, 32));
        put_u256_small(body, 5);
        // 0x80 | 25 is 0x99: the high bit is set and the low bits carry 25. The byte is stored as
        // passed, with the 3 after it.
        put(body, {0x99, 0x03});
        put_le(body, 0x01020304, 4);
        put(body, {0x07});
        ASSERT_TRUE(it);
        EXPECT_EQ(item_bytes(it.get()), out_cond(5, small(100), 0x98, body, {}));
    }
    // srv_stake_lock
    {
        item_ptr it(zyr_chain_datum_tx_item_out_cond_create_srv_stake_lock(0x12, u256(50), 1800000000, u256(3)));
        bytes_t body;
        put_le(body, 1800000000, 8);
        // The constructor takes no argument for these 32 bytes and leaves them zero.
        put_zero(body, 32);
        put_u256_small(body, 3);
        // No argument supplies this value; the constructor sets it itself.
        put_le(body, 0x28, 4);
        ASSERT_TRUE(it);
        EXPECT_EQ(item_bytes(it.get()), out_cond(6, small(50), 0x12, body, {}));
    }
    // refusals: a zero value or rate, a missing ticker or seller
    EXPECT_EQ(zyr_chain_datum_tx_item_out_cond_create_srv_xchange(1, 1, u256(1), 2, "A", uint256_0, &seller, nullptr, 0), nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_item_out_cond_create_srv_xchange(1, 1, uint256_0, 2, "A", rate, &seller, nullptr, 0), nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_item_out_cond_create_srv_dex(1, 1, u256(1), 2, nullptr, rate, &seller, nullptr, 0, 0, 0, 0, nullptr, 0), nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_item_out_cond_create_srv_dex(1, 1, u256(1), 2, "A", rate, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0), nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_item_out_cond_create_srv_stake_lock(1, uint256_0, 1, u256(1)), nullptr);
    LogCapture log;
    EXPECT_EQ(zyr_chain_datum_tx_item_out_cond_create_srv_pay_with_hash(&h, 1, uint256_0, u256(1), 2, nullptr, 0), nullptr);
    // Null stands for the key here, and the value and price are nonzero, so the missing key is the
    // reason for the refusal.
    EXPECT_EQ(zyr_chain_datum_tx_item_out_cond_create_srv_pay(nullptr, 1, u256(1), u256(1), 2, nullptr, 0), nullptr);
    EXPECT_TRUE(log.has("Sanity check error"));
}

TEST(ChainOutCond, SrvPayHashesTheRawKey)
{
    heap_ptr<zyr_pkey_t> key = fake_pkey(40);
    item_ptr it(zyr_chain_datum_tx_item_out_cond_create_srv_pay(key.get(), 1, u256(1), u256(1), 2, nullptr, 0));
    ASSERT_TRUE(it);
    // The hash covers the 40 key bytes without the header in front of them. Including the header
    // would give another hash and the output would name a different key.
    EXPECT_EQ(bytes_of(it->subtype_body.srv_pay.pkey_hash.raw, 32), sha3(key->pkey, 40));
    // A key of length 0 leaves nothing to hash and is refused.
    heap_ptr<zyr_pkey_t> empty = fake_pkey(0);
    EXPECT_EQ(zyr_chain_datum_tx_item_out_cond_create_srv_pay(empty.get(), 1, u256(1), u256(1), 2, nullptr, 0), nullptr);
}

TEST(ChainOutCond, ValidatorStakeAreas)
{
    // The blank address is all zeros and must act just like a null pointer: the first two rows
    // below expect the same bytes.
    zyr_chain_addr_t signing = test_addr(0x30), sovereign = test_addr(0x50), blank = {};
    bytes_t body = bytes_of(&signing, 77);
    put_le(body, 0x0001000200030004ull, 8);
    // Both variants share the 85 bytes of signing address and node address and differ in the 4
    // flag bytes after them. 0x80 is expected in exactly those rows that carry a key.
    bytes_t flags0 = body, flags80 = body;
    put_le(flags0, 0, 4);
    put_le(flags80, 0x80, 4);
    bytes_t tax;
    put_u256_small(tax, 7);
    heap_ptr<zyr_pkey_t> key = fake_pkey(897);
    // The record is the 8-byte header with the 897 key bytes, 905 in all; with its 6-byte TSD head
    // it makes the 911 expected below.
    bytes_t key_record = bytes_of(key.get(), 8 + 897);

    struct row {
        const char *name;
        const zyr_chain_addr_t *sovereign;
        const zyr_pkey_t *pkey;
        size_t area;
        bytes_t expect;
    } rows[] = {
        {"bare", &blank, nullptr, 0, out_cond(3, small(10), 0x13, flags0, {})},
        {"no sovereign given", nullptr, nullptr, 0, out_cond(3, small(10), 0x13, flags0, {})},
        {"sovereign", &sovereign, nullptr, 121,
         out_cond(3, small(10), 0x13, flags0, [&] {
             // The sovereign address and its tax are written as a pair, address first: 83 + 38 =
             // 121 bytes.
             bytes_t a = tsd(0xF001, bytes_of(&sovereign, 77));
             put(a, tsd(0xF000, tax));
             return a;
         }())},
        {"key", &blank, key.get(), 911, out_cond(3, small(10), 0x13, flags80, tsd(0xF004, key_record))},
        {"both", &sovereign, key.get(), 121 + 911,
         out_cond(3, small(10), 0x13, flags80, [&] {
             bytes_t a = tsd(0xF001, bytes_of(&sovereign, 77));
             put(a, tsd(0xF000, tax));
             // The key record goes last, after the sovereign pair, so the area is 121 + 911 = 1032
             // bytes.
             put(a, tsd(0xF004, key_record));
             return a;
         }())},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // The tax of 7 is passed in every row, yet it is stored just where there is a sovereign
        // address; without one it is dropped.
        item_ptr it(zyr_chain_datum_tx_item_out_cond_create_srv_stake(0x13, u256(10), &signing, 0x0001000200030004ull,
                                                                       r.sovereign, u256(7), r.pkey));
        ASSERT_TRUE(it);
        EXPECT_EQ(zyr_test::value_of(it->tsd_size), r.area);
        EXPECT_EQ(item_bytes(it.get()), r.expect);

        // The caller-made form copies the same records and finds the key record itself.
        item_ptr same(zyr_chain_datum_tx_item_out_cond_create_srv_stake_delegate(
            0x13, u256(10), &signing, 0x0001000200030004ull, it->tsd, it->tsd_size));
        ASSERT_TRUE(same);
        // This second form isn't told about the key, so matching the same bytes proves that it set
        // the 0x80 flag from the area's contents.
        EXPECT_EQ(item_bytes(same.get()), r.expect);
    }
    EXPECT_EQ(zyr_chain_datum_tx_item_out_cond_create_srv_stake(1, uint256_0, &signing, 0, nullptr, u256(1), nullptr), nullptr);
}

TEST(ChainOutCond, SharedFundsOwners)
{
    zyr_chain_addr_t a0 = test_addr(0x01), a1 = test_addr(0x02);
    zyr_hash_fast_t h0 = seq_hash(0x70), h1 = seq_hash(0x71);

    // one address and a three-letter tag: 131-byte area, records F002, F001, F003
    item_ptr one(zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(0x5, uint256_0, 2, &a0, 1, nullptr, 0, "abc"));
    ASSERT_TRUE(one);
    bytes_t body;
    put_le(body, 2, 4);
    // One address gives two records, its key hash and the full address. With the tag, whose
    // terminator is stored too, that is 38 + 83 + 10 = 131 bytes.
    bytes_t area = tsd(0xF002, bytes_of(a0.hash.raw, 32));
    put(area, tsd(0xF001, bytes_of(&a0, 77)));
    put(area, tsd(0xF003, {'a', 'b', 'c', 0}));
    ASSERT_EQ(area.size(), 131u);
    EXPECT_EQ(item_bytes(one.get()), out_cond(7, small(0), 0x5, body, area));

    // addresses' hashes first, then standalone hashes, then addresses; no tag
    zyr_chain_addr_t addrs[2] = {a0, a1};
    zyr_hash_fast_t hashes[2] = {h0, h1};
    item_ptr two(zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(0x5, u256(9), 1, addrs, 2, hashes, 2, nullptr));
    ASSERT_TRUE(two);
    // Four hash records and two address records make 4 * 38 + 2 * 83 = 318 bytes. A reader can
    // thus collect all owner hashes from the 0xF002 records without looking into the addresses.
    bytes_t area2 = tsd(0xF002, bytes_of(a0.hash.raw, 32));
    put(area2, tsd(0xF002, bytes_of(a1.hash.raw, 32)));
    put(area2, tsd(0xF002, bytes_of(h0.raw, 32)));
    put(area2, tsd(0xF002, bytes_of(h1.raw, 32)));
    put(area2, tsd(0xF001, bytes_of(&a0, 77)));
    put(area2, tsd(0xF001, bytes_of(&a1, 77)));
    bytes_t body1;
    put_le(body1, 1, 4);
    EXPECT_EQ(item_bytes(two.get()), out_cond(7, small(9), 0x5, body1, area2));

    // refusals, in rule order
    zyr_chain_addr_t same_key = a0;
    // Owners are compared by key hash, so one key counted on two networks is still a duplicate.
    same_key.net_id = 99; // another network, the same key hash
    zyr_chain_addr_t shared = a1;
    shared.addr_ver = 2;
    zyr_hash_fast_t dup_hashes[2] = {h0, h0};
    zyr_chain_addr_t dup_addrs[2] = {a0, same_key};
    zyr_chain_addr_t bad_ver[2] = {a0, shared};
    // The key of a0 is also given as a standalone hash. Neither list repeats an entry by itself,
    // so just a comparison across the lists finds it.
    zyr_hash_fast_t cross = a0.hash;
    // Where the message is null, the refusal alone is checked. The second row claims one address
    // but passes no array.
    struct {
        const zyr_chain_addr_t *addrs;
        size_t na;
        const zyr_hash_fast_t *hashes;
        size_t nh;
        const char *message;
    } refused[] = {
        {nullptr, 0, nullptr, 0, nullptr},
        {nullptr, 1, nullptr, 0, nullptr},
        {bad_ver, 2, nullptr, 0, "Address at position 1 is not a regular address"},
        {dup_addrs, 2, nullptr, 0, "Duplicate address: addr[1] matches addr[0]"},
        {nullptr, 0, dup_hashes, 2, "Duplicate pkey hash: pkey_hash[1] matches pkey_hash[0]"},
        {addrs, 2, &cross, 1, "Cross-duplicate: addr[0] pkey hash matches standalone pkey_hash[0]"},
    };
    for (const auto &r : refused) {
        // A new capture for each row keeps a message from an earlier row from satisfying a later
        // check.
        LogCapture log;
        EXPECT_EQ(zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(1, u256(1), 1, r.addrs, r.na, r.hashes, r.nh,
                                                                            nullptr),
                  nullptr);
        if (r.message) {
            EXPECT_TRUE(log.has(r.message)) << r.message;
        }
    }
}

TEST(ChainOutCond, SubtypeNames)
{
    // 0 is what the parser returns for an unknown name, so no real subtype uses it. Matching is
    // case-sensitive.
    struct {
        const char *name;
        uint8_t id;
    } rows[] = {
        {"srv_pay", 1}, {"srv_xchange", 2}, {"srv_stake_pos_delegate", 3}, {"fee", 4}, {"srv_dex", 5},
        {"srv_stake_lock", 6}, {"wallet_shared", 7}, {"srv_stake_ext_lock", 8}, {"SRV_PAY", 0}, {"", 0},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(zyr_chain_tx_out_cond_subtype_from_str_short(r.name), r.id) << r.name;
        // Rows with id 0 can't be turned back, since 0 gives "UNDEFINED" and not the rejected
        // name.
        if (r.id) {
            EXPECT_STREQ(zyr_chain_tx_out_cond_subtype_to_str_short(r.id), r.name);
        }
    }
    EXPECT_EQ(zyr_chain_tx_out_cond_subtype_from_str_short(nullptr), 0);
    EXPECT_STREQ(zyr_chain_tx_out_cond_subtype_to_str_short(0), "UNDEFINED");
    // 9 is the first id past the last named subtype, 8.
    EXPECT_STREQ(zyr_chain_tx_out_cond_subtype_to_str_short(9), "UNDEFINED");
    EXPECT_STREQ(zyr_chain_tx_out_cond_subtype_to_str(4), "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE");
}
