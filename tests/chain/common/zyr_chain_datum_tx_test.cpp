// Transactions: header and item area bytes, the order rule, Dilithium signatures through
// the sign item (what they cover, tampering, the older covering), verification mends,
// searches, grouping and the outside-bytes check.
#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain_test_support.h"

#include "sdk/core/zyr_config.h"
#include "tests/support/zyr_test_packed.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace chain_test;

namespace {

bytes_t tx_bytes(const zyr_chain_datum_tx_t *tx) { return bytes_of(tx, zyr_chain_datum_tx_get_size(tx)); }

// Copies outside bytes into a malloc'd block that the transaction calls may own.
zyr_chain_datum_tx_t *tx_from(const bytes_t &b)
{
    // The block comes from malloc because append calls take the pointer's address and the delete
    // call ends its life, so a pointer into a vector or a stack buffer would not do.
    auto *tx = (zyr_chain_datum_tx_t *)malloc(b.size());
    memcpy(tx, b.data(), b.size());
    return tx;
}

// Each test starts with its own key and an empty transaction. The append calls take &tx and may
// change the pointer, so treat an item or signature pointer fetched before an append as stale
// after it.
class ChainTx : public ::testing::Test {
  protected:
    void SetUp() override
    {
        key = dilithium_key(3);
        ASSERT_TRUE(key);
        tx = zyr_chain_datum_tx_create();
        ASSERT_TRUE(tx);
    }
    void TearDown() override
    {
        zyr_chain_datum_tx_delete(tx);
        zyr_enc_key_delete(key);
    }
    // Builds the common body: a 40-byte input followed by a 110-byte output, so the item area is
    // 150 bytes and the whole transaction is 162. The ASSERT macros return from this helper alone,
    // and the calling test carries on after a failure here.
    void add_in_out()
    {
        zyr_hash_fast_t h = seq_hash(9);
        heap_ptr<zyr_chain_tx_in_t> in(zyr_chain_datum_tx_item_in_create(&h, 1));
        ASSERT_EQ(zyr_chain_datum_tx_add_item(&tx, in.get()), 1);
        ASSERT_EQ(zyr_chain_datum_tx_add_out_item(&tx, &addr, u256(1000)), 1);
    }
    zyr_enc_key_t *key = nullptr;
    zyr_chain_datum_tx_t *tx = nullptr;
    zyr_chain_addr_t addr = test_addr();
};

} // namespace

TEST_F(ChainTx, HeaderAndItemAreaBytes)
{
    bytes_t empty;
    // The creation time is read back from the transaction because it differs from run to run. An
    // empty transaction is this 8-byte time plus a 4-byte item area size of 0, both little-endian.
    put_le(empty, tx->header.ts_created, 8);
    put_le(empty, 0, 4);
    EXPECT_EQ(tx_bytes(tx), empty);

    add_in_out();
    zyr_hash_fast_t h = seq_hash(9);
    // Building the same items again from the same arguments gives the expected bytes without
    // reading them from the transaction under test.
    heap_ptr<zyr_chain_tx_in_t> in(zyr_chain_datum_tx_item_in_create(&h, 1));
    heap_ptr<zyr_chain_tx_out_t> out(zyr_chain_datum_tx_item_out_create(&addr, u256(1000)));
    bytes_t expect;
    put_le(expect, tx->header.ts_created, 8);
    // The size field counts the items alone, not the 12 header bytes: 40 + 110 = 150.
    put_le(expect, 40 + 110, 4);
    put(expect, bytes_of(in.get(), 40));
    put(expect, bytes_of(out.get(), 110));
    EXPECT_EQ(tx_bytes(tx), expect);

    // The transaction's hash is the hash of the datum payload that carries it.
    zyr_hash_fast_t hash;
    ASSERT_TRUE(zyr_chain_datum_tx_get_hash(tx, &hash));
    EXPECT_EQ(bytes_of(hash.raw, 32), sha3(expect.data(), expect.size()));
    // The datum gets the same 162 bytes as its payload, so hashing data over data_size has to give
    // the transaction's own hash.
    heap_ptr<zyr_chain_datum_t> datum(zyr_chain_datum_create(ZYR_CHAIN_DATUM_TX, tx, zyr_chain_datum_tx_get_size(tx)));
    EXPECT_EQ(bytes_of(hash.raw, 32), sha3(datum->data, datum->header.data_size));
}

// With no items before it, the signature still has the header to cover: 8 bytes of time and 4 zero
// bytes for the size.
TEST_F(ChainTx, EmptyTransactionSignatureCoversTwelveBytes)
{
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&tx, key), 1);
    zyr_sign_t *sign = zyr_chain_datum_tx_get_sign(tx, 0);
    ASSERT_TRUE(sign);
    bytes_t covered;
    put_le(covered, tx->header.ts_created, 8);
    put_le(covered, 0, 4);
    EXPECT_EQ(zyr_sign_verify(sign, covered.data(), covered.size()), 0);
    // 0x30 is the type byte of a signature item, and the last argument is a zero-based position
    // among the items of that type.
    auto *item = (zyr_chain_tx_sign_t *)zyr_chain_datum_tx_item_get_nth(tx, 0x30, 0);
    // Version 1 marks the covering that includes the header. Version 0 items are checked by a
    // different rule, so this byte decides which bytes the verifier hashes.
    EXPECT_EQ(item->version, 1);
    EXPECT_EQ(zyr_test::value_of(item->sig_size), zyr_sign_get_size(sign));
    EXPECT_EQ(zyr_chain_datum_tx_verify_sign_all(tx), 0);
}

TEST_F(ChainTx, SignaturesCoverHeaderAndItemsBeforeTheFirst)
{
    add_in_out();
    bytes_t covered = tx_bytes(tx);
    // Appending a signature makes the item area grow past 150. If the real size were covered, the
    // second signature would invalidate the first, so both are made over the same bytes with
    // offsets 8 to 11 cleared.
    memset(covered.data() + 8, 0, 4); // the item area size is read as 0
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&tx, key), 1);
    zyr_enc_key_t *second = dilithium_key(4);
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&tx, second), 1); // signs may follow signs
    // The second key is deleted before any verification, so the check below has to work from the
    // public key stored in the signature record.
    zyr_enc_key_delete(second);

    for (int n : {0, 1}) {
        EXPECT_EQ(zyr_sign_verify(zyr_chain_datum_tx_get_sign(tx, n), covered.data(), covered.size()), 0) << n;
        EXPECT_EQ(zyr_chain_datum_tx_verify_sign(tx, n), 0) << n;
    }
    {
        LogCapture log;
        // Signatures sit at positions 0 and 1, so position 2 is the first one missing and yields
        // -4.
        EXPECT_EQ(zyr_chain_datum_tx_verify_sign(tx, 2), -4);
        EXPECT_TRUE(log.has("Sign not found in TX"));
    }
    EXPECT_EQ(zyr_chain_datum_tx_verify_sign_all(tx), 0);

    // An output after a signature is refused and leaves the transaction as it was.
    bytes_t before = tx_bytes(tx);
    LogCapture log;
    EXPECT_EQ(zyr_chain_datum_tx_add_out_item(&tx, &addr, u256(1)), -1);
    EXPECT_TRUE(log.has("Can't add item, datum already signed"));
    EXPECT_EQ(tx_bytes(tx), before);

    // The same holds for a copy the append calls have never seen.
    zyr_chain_datum_tx_t *copy = tx_from(before);
    EXPECT_EQ(zyr_chain_datum_tx_add_out_item(&copy, &addr, u256(1)), -1);
    EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&copy, key), 1);
    EXPECT_EQ(zyr_chain_datum_tx_verify_sign_all(copy), 0);
    zyr_chain_datum_tx_delete(copy);
}

TEST_F(ChainTx, AnyChangedSignedByteFailsVerification)
{
    add_in_out();
    ASSERT_EQ(zyr_chain_datum_tx_add_fee_item(&tx, u256(5)), 1);
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&tx, key), 1);
    bytes_t good = tx_bytes(tx);
    // The signature item starts at 12 + 40 + 110 + 340 = 502, where 340 is the size of the fee
    // item. Offsets 0 to 501 lie in front of it.
    size_t signed_end = 12 + 40 + 110 + 340;
    for (size_t i = 0; i < signed_end; i++) {
        if (i >= 8 && i < 12)
            continue; // the item area size is not signed: changing it breaks the layout instead
        // Each round starts from the good bytes again, so exactly one byte differs and a failure
        // can be traced to that offset.
        bytes_t bad = good;
        bad[i] ^= 0x20;
        zyr_chain_datum_tx_t *t = tx_from(bad);
        // The test asks for any nonzero result because the code depends on the byte. A changed
        // type byte may stop the item walk, while a changed amount leaves a readable layout with a
        // signature that no longer matches.
        EXPECT_NE(zyr_chain_datum_tx_verify_sign_all(t), 0) << "byte " << i;
        zyr_chain_datum_tx_delete(t);
    }
    // the signature bytes themselves
    const zyr_sign_t *sign = zyr_chain_datum_tx_get_sign(tx, 0);
    // Skips the 8-byte front of the signature item, the record header and the public key, then
    // goes 40 bytes into the signature itself. The sizes and the key stay intact, so the record
    // still parses and the result is the mismatch code -1, not a layout error.
    size_t sig_at = signed_end + 8 + ZYR_SIGN_HEADER_SIZE + sign->header.sign_pkey_size + 40;
    bytes_t bad = good;
    bad[sig_at] ^= 0x01;
    zyr_chain_datum_tx_t *t = tx_from(bad);
    EXPECT_EQ(zyr_chain_datum_tx_verify_sign(t, 0), -1);
    zyr_chain_datum_tx_delete(t);
}

// Verifying "all" signatures proves nothing when there is none, or when a malformed item
// stops the walk before the end of the area: both are failures.
TEST_F(ChainTx, VerifyAllRefusesUnsignedAndMalformed)
{
    add_in_out();
    {
        LogCapture log;
        EXPECT_EQ(zyr_chain_datum_tx_verify_sign_all(tx), -4);
        EXPECT_TRUE(log.has("Sign not found in TX"));
    }
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&tx, key), 1);
    ASSERT_EQ(zyr_chain_datum_tx_verify_sign_all(tx), 0);

    // A signed transaction with an unknown item before the signature, and with trailing
    // bytes that cannot be sized after it.
    bytes_t good = tx_bytes(tx);
    // Offset 52 falls between the input and the output. The second offset is the end of the
    // transaction, after the signature.
    for (size_t at : {size_t(12 + 40), good.size()}) {
        bytes_t bad = good;
        bad.insert(bad.begin() + at, {0x55, 0x00, 0x00});
        // The size field must grow with the 3 inserted bytes. With the old size, bytes added at
        // the end would lie outside the item area, the walk would not meet them and the
        // transaction would verify. The memcpy writes the host's byte order, which matches the
        // field on a little-endian machine.
        uint32_t area = (uint32_t)(bad.size() - 12);
        memcpy(bad.data() + 8, &area, 4);
        zyr_chain_datum_tx_t *t = tx_from(bad);
        LogCapture log;
        // A walk that stops early gives -3, distinct from -4 for an unsigned transaction and -1
        // for a null one.
        EXPECT_EQ(zyr_chain_datum_tx_verify_sign_all(t), -3) << at;
        zyr_chain_datum_tx_delete(t);
    }
    EXPECT_EQ(zyr_chain_datum_tx_verify_sign_all(nullptr), -1);
}

TEST_F(ChainTx, ItemsAfterSignAndOlderCovering)
{
    zyr_hash_fast_t h = seq_hash(9);
    heap_ptr<zyr_chain_tx_in_t> in(zyr_chain_datum_tx_item_in_create(&h, 1));
    heap_ptr<zyr_chain_tx_out_t> out(zyr_chain_datum_tx_item_out_create(&addr, u256(7)));
    ASSERT_EQ(zyr_chain_datum_tx_add_item(&tx, in.get()), 1);
    // This call returns a separate signature item and leaves the transaction alone, so the item
    // can be placed by hand in front of an output, an order the append calls refuse.
    heap_ptr<zyr_chain_tx_sign_t> sign_item(zyr_chain_datum_tx_item_sign_create(key, tx));
    size_t sign_size = zyr_chain_datum_item_tx_get_size(sign_item.get(), 0);

    // in, sign, out: only possible from outside
    bytes_t b;
    put_le(b, tx->header.ts_created, 8);
    put_le(b, 40 + sign_size + 110, 4);
    put(b, bytes_of(in.get(), 40));
    put(b, bytes_of(sign_item.get(), sign_size));
    put(b, bytes_of(out.get(), 110));
    zyr_chain_datum_tx_t *t = tx_from(b);
    {
        LogCapture log;
        // The code is the same -4 as for a missing signature, so the log text is what tells the
        // two cases apart.
        EXPECT_EQ(zyr_chain_datum_tx_verify_sign(t, 0), -4);
        EXPECT_TRUE(log.has("Items found after sign"));
    }
    zyr_chain_datum_tx_delete(t);

    // version 0: the item area up to the signature, no header
    heap_ptr<zyr_sign_t> old(zyr_sign_create_with_hash_type(key, in.get(), 40, ZYR_SIGN_HASH_TYPE_DEFAULT));
    size_t rec = zyr_sign_get_size(old.get());
    bytes_t o;
    // Any creation time works here, since this signature was not made over the header.
    put_le(o, 1234, 8);
    put_le(o, 40 + 8 + rec, 4);
    put(o, bytes_of(in.get(), 40));
    // The type byte 0x30 is followed by zeros, which leave the version at 0. The 4-byte record
    // size comes next and completes the 8-byte front counted in the area size above.
    put(o, {0x30, 0x00, 0x00, 0x00});
    put_le(o, rec, 4);
    put(o, bytes_of(old.get(), rec));
    t = tx_from(o);
    EXPECT_EQ(zyr_chain_datum_tx_verify_sign(t, 0), 0);
    t->header.ts_created = 99; // outside what the older form covers
    EXPECT_EQ(zyr_chain_datum_tx_verify_sign(t, 0), 0);
    // Offset 5 of the item area lies within the 40-byte input, so this change is covered and gives
    // -1.
    t->tx_items[5] ^= 1;
    EXPECT_EQ(zyr_chain_datum_tx_verify_sign(t, 0), -1);
    zyr_chain_datum_tx_delete(t);
}

TEST_F(ChainTx, MalformedSignRecords)
{
    add_in_out();
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&tx, key), 1);
    // The pointers lead into the transaction itself, so edits through them change what the
    // verifier reads. No append follows that could make them stale.
    auto *item = (zyr_chain_tx_sign_t *)zyr_chain_datum_tx_item_get_nth(tx, 0x30, 0);
    auto *sign = (zyr_sign_t *)item->sig;
    EXPECT_EQ(zyr_chain_datum_tx_item_sign_get_sig(item), sign);
    uint32_t saved_type = sign->header.type;
    sign->header.type = 0; // record size no longer agrees with the item
    // The getter compares the size worked out from the record's header with the size held by the
    // item, and returns null when they differ. The verifier reports the same condition as -2.
    EXPECT_EQ(zyr_chain_datum_tx_item_sign_get_sig(item), nullptr);
    {
        LogCapture log;
        EXPECT_EQ(zyr_chain_datum_tx_verify_sign(tx, 0), -2);
        EXPECT_TRUE(log.has("Sign verification error -2"));
    }
    sign->header.type = saved_type;
    // One more byte makes the record longer than its item allows. Accepting it would let a reader
    // run past the end of the item.
    sign->header.sign_size += 1;
    EXPECT_EQ(zyr_chain_datum_tx_verify_sign(tx, 0), -2);
    sign->header.sign_size -= 1;
    // Success after both fields are put back shows that the -2 results came from those edits and
    // nothing else.
    EXPECT_EQ(zyr_chain_datum_tx_verify_sign(tx, 0), 0);

    // The item announces a 14-byte record, and the rest of the array is zero-filled. The getter
    // must return null instead of handing out a pointer to such a stub.
    uint8_t tiny[8 + 14] = {0x30, 1, 0, 0, 14};
    EXPECT_EQ(zyr_chain_datum_tx_item_sign_get_sig((zyr_chain_tx_sign_t *)tiny), nullptr);
}

// The items start at offsets 0, 44, 77, 187, 527, 579 and 919 of the item area. The checks below
// use three different numberings: position among all items, position among outputs, and position
// within one type.
TEST_F(ChainTx, Searches)
{
    zyr_hash_fast_t h = seq_hash(1);
    // in, in_reward, out, fee, in_ems, fee, data
    ASSERT_EQ(zyr_chain_datum_tx_add_in_cond_item(&tx, &h, 0, 0), 1);
    ASSERT_EQ(zyr_chain_datum_tx_add_in_reward_item(&tx, &h), 1);
    ASSERT_EQ(zyr_chain_datum_tx_add_out_item(&tx, &addr, u256(3)), 1);
    ASSERT_EQ(zyr_chain_datum_tx_add_fee_item(&tx, u256(11)), 1);
    heap_ptr<zyr_chain_tx_in_ems_t> ems(zyr_chain_datum_tx_item_in_ems_create(1, &h, "VTL"));
    ASSERT_EQ(zyr_chain_datum_tx_add_item(&tx, ems.get()), 1);
    ASSERT_EQ(zyr_chain_datum_tx_add_fee_item(&tx, u256(12)), 1);
    heap_ptr<zyr_chain_tx_tsd_t> data(zyr_chain_datum_tx_item_tsd_create("hi", 0x0203, 2));
    ASSERT_EQ(zyr_chain_datum_tx_add_item(&tx, data.get()), 1);

    EXPECT_EQ(zyr_chain_datum_tx_item_get_nth(tx, 0x30, -1), nullptr);
    // 0xFF, 0xFE and 0xFD select groups, not single types: any item, outputs and inputs. The
    // position counts within the group, so output 1 is the first fee (0x61) although it is the
    // fourth item overall.
    EXPECT_EQ(zyr_chain_datum_tx_item_get_nth(tx, 0xFF, 0), tx->tx_items);
    EXPECT_EQ(*zyr_chain_datum_tx_item_get_nth(tx, 0xFE, 1), 0x61);
    EXPECT_EQ(zyr_chain_datum_tx_item_get_nth(tx, 0xFE, 3), nullptr); // never in_ems
    EXPECT_EQ(*zyr_chain_datum_tx_item_get_nth(tx, 0xFD, 1), 0x07);
    EXPECT_EQ(*zyr_chain_datum_tx_item_get_nth(tx, 0xFD, 2), 0x40);
    EXPECT_EQ(zyr_chain_datum_tx_item_get_nth(tx, 0xFD, 3), nullptr); // never out

    int count = 0;
    zyr_list_t *outs = zyr_chain_datum_tx_items_get(tx, 0xFE, &count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(zyr_list_length(outs), 3u);
    // Freeing the list releases its nodes, while the items remain part of the transaction and are
    // read again below.
    zyr_list_free(outs);

    // iterate with the iterator, and start from an index
    int index = 0;
    size_t size = 0;
    std::vector<int> seen;
    // The next search starts at it + size, so size must still hold the length of the item just
    // found. The two fees are met at 44 + 33 + 110 = 187 and 187 + 340 + 52 = 579.
    for (uint8_t *it = zyr_chain_datum_tx_item_get(tx, nullptr, nullptr, 0x61, &size); it;
         it = zyr_chain_datum_tx_item_get(tx, nullptr, it + size, 0x61, &size))
        seen.push_back((int)(it - tx->tx_items));
    EXPECT_EQ(seen, (std::vector<int>{44 + 33 + 110, 44 + 33 + 110 + 340 + 52}));
    // The index is both input and output. Starting at item 4, the in_ems item, the search moves on
    // to the fee at item 5 and writes 5 back. Starting at 6 finds no fee and sets the index to -1
    // and the size to 0.
    index = 4;
    EXPECT_EQ(zyr_chain_datum_tx_item_get(tx, &index, nullptr, 0x61, &size), tx->tx_items + seen[1]);
    EXPECT_EQ(index, 5);
    EXPECT_EQ(size, 340u);
    index = 6;
    EXPECT_EQ(zyr_chain_datum_tx_item_get(tx, &index, nullptr, 0x61, &size), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(size, 0u);

    auto *found = zyr_chain_datum_tx_item_get_tsd_by_type(tx, 0x0203);
    // The data item directly follows the second fee, at 579 + 340 = 919.
    EXPECT_EQ((uint8_t *)found, tx->tx_items + seen[1] + 340);
    EXPECT_EQ(zyr_chain_datum_tx_item_get_tsd_by_type(tx, 0x0204), nullptr);

    // output numbers: out 0, fee 1, fee 2
    int out_index = 2;
    auto *fee = zyr_chain_datum_tx_out_cond_get(tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE, &out_index);
    EXPECT_EQ(out_index, 2);
    EXPECT_EQ((uint8_t *)fee, tx->tx_items + seen[1]);
    out_index = 0;
    fee = zyr_chain_datum_tx_out_cond_get(tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE, &out_index);
    EXPECT_EQ(out_index, 1);
    out_index = 0;
    EXPECT_EQ(zyr_chain_datum_tx_out_cond_get(tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY, &out_index), nullptr);
    EXPECT_EQ(out_index, -1);

    // 777 is a marker that shows whether the call wrote to the value. The first fee, 11, is
    // returned, not the last one (12) or the sum (23). Without a fee the result is -1 and the
    // marker survives.
    uint256_t value = u256(777);
    EXPECT_EQ(zyr_chain_datum_tx_get_fee_value(tx, &value), 0);
    EXPECT_EQ(value.lo, 11u);
    EXPECT_EQ(zyr_chain_datum_tx_get_fee_value(tx, nullptr), -2);
    zyr_chain_datum_tx_t *plain = zyr_chain_datum_tx_create();
    value = u256(777);
    EXPECT_EQ(zyr_chain_datum_tx_get_fee_value(plain, &value), -1);
    EXPECT_EQ(value.lo, 777u);
    zyr_chain_datum_tx_delete(plain);

    zyr_chain_datum_tx_item_groups_t g = {};
    // An item can stand in several lists: each fee counts under all outputs, conditional outputs
    // and fees. A group without members keeps a null list, and freeing the groups resets their
    // pointers.
    ASSERT_TRUE(zyr_chain_datum_tx_group_items(tx, &g));
    EXPECT_EQ(zyr_list_length(g.items_in_all), 3u);
    EXPECT_EQ(zyr_list_length(g.items_in_cond), 1u);
    EXPECT_EQ(zyr_list_length(g.items_out_all), 3u);
    EXPECT_EQ(zyr_list_length(g.items_out_cond), 2u);
    EXPECT_EQ(zyr_list_length(g.items_out_cond_srv_fee), 2u);
    EXPECT_EQ(zyr_list_length(g.items_tsd), 1u);
    EXPECT_EQ(g.items_sig, nullptr);
    zyr_chain_datum_tx_group_items_free(&g);
    EXPECT_EQ(g.items_out_all, nullptr);
}

TEST_F(ChainTx, InputListsSumOnlyAppendedRecords)
{
    zyr_chain_tx_spendable_out_t outs[3] = {};
    outs[0].tx_hash_fast = seq_hash(1);
    outs[0].num_idx_out = 4;
    outs[0].value = u256(100);
    outs[1].value = u256(50);
    outs[2].tx_hash_fast = seq_hash(2);
    outs[2].value = uint256_t{1, UINT64_MAX};
    outs[2].value.lo = ~(uint128_t)0; // carries into the high half when added
    zyr_list_t *list = nullptr;
    // The list holds the addresses of the array elements, so the array must outlive it. A value
    // changed in the array later is also seen through the list, which the overflow case below
    // uses.
    for (auto &o : outs)
        list = zyr_list_append(list, &o);
    uint256_t sum = zyr_chain_datum_tx_add_in_item_list(&tx, list);
    // The low halves give 100 + 50 + (2^128 - 1), which is 2^128 + 149. The low half keeps 149 and
    // the carry raises the high half from 1 to 2.
    EXPECT_EQ(sum.hi, (uint128_t)2);
    EXPECT_EQ(sum.lo, (uint128_t)99 + 50);
    EXPECT_EQ(zyr_test::value_of(tx->header.tx_items_size), 3u * 40);
    auto *in = (zyr_chain_tx_in_t *)tx->tx_items;
    EXPECT_EQ(zyr_test::value_of(in->prev_idx), 4u);

    // Values that add up beyond 2^256 - 1 give no sum, not a wrapped one.
    zyr_chain_datum_tx_t *other = zyr_chain_datum_tx_create();
    // The largest value plus 50 already overflows. The call answers with zero, so callers have to
    // treat a zero sum as failure.
    outs[0].value = uint256_max;
    sum = zyr_chain_datum_tx_add_in_item_list(&other, list);
    EXPECT_EQ(sum.hi, (uint128_t)0);
    EXPECT_EQ(sum.lo, (uint128_t)0);
    zyr_chain_datum_tx_delete(other);

    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&tx, key), 1);
    // once signed, no input is appended and none counts
    sum = zyr_chain_datum_tx_add_in_cond_item_list(&tx, list);
    EXPECT_EQ(sum.lo, (uint128_t)0);
    EXPECT_EQ(sum.hi, (uint128_t)0);
    zyr_list_free(list);
}

TEST_F(ChainTx, OutsideBytesCheck)
{
    add_in_out();
    bytes_t b = tx_bytes(tx);
    EXPECT_TRUE(zyr_chain_datum_tx_from_bytes(b.data(), b.size()));
    // The length must match exactly: 161 bytes cannot hold the 150-byte item area the header
    // announces, and 11 bytes cannot hold the header.
    EXPECT_FALSE(zyr_chain_datum_tx_from_bytes(b.data(), b.size() - 1));
    EXPECT_FALSE(zyr_chain_datum_tx_from_bytes(b.data(), 11));
    b[12 + 40] = 0x55; // the out item becomes unknown
    EXPECT_FALSE(zyr_chain_datum_tx_from_bytes(b.data(), b.size()));
}

TEST_F(ChainTx, ManyAppendsKeepEveryItem)
{
    zyr_hash_fast_t h = seq_hash(0);
    for (uint32_t i = 0; i < 2000; i++)
        ASSERT_EQ(zyr_chain_datum_tx_add_in_cond_item(&tx, &h, i, i + 1), 1);
    // 2000 items of 44 bytes plus the 12-byte header come to 88012 bytes.
    EXPECT_EQ(zyr_chain_datum_tx_get_size(tx), 12u + 2000 * 44);
    for (int i : {0, 999, 1999}) {
        auto *item = (zyr_chain_tx_in_cond_t *)zyr_chain_datum_tx_item_get_nth(tx, 0x50, i);
        ASSERT_TRUE(item);
        EXPECT_EQ(zyr_test::value_of(item->prev_idx), (uint32_t)i);
        EXPECT_EQ(zyr_test::value_of(item->receipt_idx), (uint32_t)i + 1);
    }
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&tx, nullptr), -1);
    EXPECT_EQ(zyr_chain_datum_tx_add_item(nullptr, &h), -1);
}

// With the ledger's "mapped" setting off, verification zeroes the size field in place and
// must give it back.
TEST_F(ChainTx, VerifyInPlaceRestoresTheSizeField)
{
    // The name is a writable array because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/zyr_chain_cfg_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string path = std::string(dir) + "/wallet.cfg";
    FILE *f = fopen(path.c_str(), "w");
    ASSERT_TRUE(f);
    fputs("[ledger]\nmapped=false\n", f);
    fclose(f);
    ASSERT_EQ(zyr_config_init(dir), 0);
    zyr_config_t *cfg = zyr_config_open("wallet");
    ASSERT_TRUE(cfg);
    // The default passed here is true, so false can only have come from the file just written.
    // Without this check the test could run through the other verification path unnoticed.
    ASSERT_FALSE(zyr_config_get_item_bool_default(cfg, "ledger", "mapped", true));
    zyr_config_t *saved = g_config;
    g_config = cfg;

    add_in_out();
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&tx, key), 1);
    bytes_t before = tx_bytes(tx);
    EXPECT_EQ(zyr_chain_datum_tx_verify_sign_all(tx), 0);
    EXPECT_EQ(tx_bytes(tx), before);
    // Flipping a covered byte takes verification through its failing path, where the size field
    // must be restored just as it is after success.
    tx->tx_items[3] ^= 1;
    EXPECT_EQ(zyr_chain_datum_tx_verify_sign(tx, 0), -1);
    EXPECT_EQ(zyr_test::value_of(tx->header.tx_items_size), before.size() - 12);

    // The global must point back to the saved configuration before this one is closed, or later
    // code would read a closed object. The file is removed first because rmdir needs an empty
    // directory.
    g_config = saved;
    zyr_config_close(cfg);
    remove(path.c_str());
    rmdir(dir);
}
