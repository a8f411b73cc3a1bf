// Datum and transaction-item dumps: a transaction datum against golden files in both key
// sets, then the other datum kinds and the display rules (BLANK, not_locked, hold, ...).
#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_datum_dump.h"
#include "chain/common/zyr_chain_datum_tx_voting.h"
#include "dump_test_support.h"

#include <cstring>

using namespace chain_test;

namespace {

// One coin in its smallest units, 10^18. The tests write 1.5 coins as 3 * c_coin / 2; the product
// 3 * 10^18 still fits in 64 bits.
constexpr uint64_t c_coin = 1000000000000000000ull;

// Takes ownership of item: it is freed once added, so it must be a heap block of its own. The
// transaction is passed by address because adding can move it. A failed ASSERT here returns only
// from this helper, and the calling test goes on.
void add(zyr_chain_datum_tx_t **tx, void *item)
{
    ASSERT_TRUE(item);
    ASSERT_EQ(zyr_chain_datum_tx_add_item(tx, item), 1);
    free(item);
}

heap_ptr<zyr_chain_datum_t> datum_of(uint16_t type, const void *payload, size_t size)
{
    heap_ptr<zyr_chain_datum_t> d(zyr_chain_datum_create(type, payload, size));
    // The creation time is overwritten with a constant, so that a dump doesn't depend on when the
    // test runs.
    d->header.ts_create = 1700000000;
    return d;
}

std::string dump(const zyr_chain_datum_t *d, int version, json_object *reply = nullptr, uint64_t net_id = 0)
{
    // The fixed true asks for the ticker of a token update. A test that needs the other setting
    // has to call zyr_chain_datum_dump_json itself.
    return dump_of([&](json_object *o) { zyr_chain_datum_dump_json(reply, o, d, "hex", net_id, true, version); });
}

std::string replace_all(std::string s, const std::string &from, const std::string &to)
{
    // Each pass searches from the start again, so the text put in must not contain the text
    // searched for, or the loop would never end.
    for (size_t p; (p = s.find(from)) != std::string::npos;)
        s.replace(p, from.size(), to);
    return s;
}

} // namespace

TEST(ChainDatumDump, TransactionInBothKeySets)
{
    // Dumped times are compared as text with golden files, so the time zone has to be fixed before
    // anything is dumped.
    use_utc();
    zyr_chain_addr_t a = test_addr();
    zyr_hash_fast_t zero = {}, voting = seq_hash(0x10);
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    // Set before the payload is hashed and copied into the datum; a later change would leave the
    // hash text and the dump out of step.
    tx->header.ts_created = 1700000000;
    add(&tx, zyr_chain_datum_tx_item_in_create(&zero, 3));
    add(&tx, zyr_chain_datum_tx_item_in_cond_create(&zero, 1, 2));
    add(&tx, zyr_chain_datum_tx_item_out_create(&a, uint256_t{0, 3 * c_coin / 2}));
    add(&tx, zyr_chain_datum_tx_item_out_std_create(&a, u256(42), "TKN", 0));
    add(&tx, zyr_chain_datum_tx_item_out_cond_create_srv_stake_lock(0x12, u256(42), 0, u256(0)));
    add(&tx, zyr_chain_datum_tx_item_tsd_create("0123456789", 5, 10));
    // The key item is laid out by hand: item type 0x20, key type 0x0903 in little-endian, two zero
    // bytes, a 4-byte length and the 4 key bytes, 13 in all.
    bytes_t pkey = {0x20, 0x03, 0x09, 0, 0};
    put_le(pkey, 4, 4);
    put(pkey, {1, 2, 3, 4});
    // Added directly rather than through add(), because the memory belongs to the vector and must
    // not be passed to free.
    ASSERT_EQ(zyr_chain_datum_tx_add_item(&tx, pkey.data()), 1);
    uint64_t answer = 2;
    add(&tx, zyr_chain_datum_tx_item_vote_create(&voting, &answer));

    auto d = datum_of(ZYR_CHAIN_DATUM_TX, tx, zyr_chain_datum_tx_get_size(tx));
    zyr_hash_fast_t h;
    // The expected hash covers the transaction alone, without the datum header around it.
    zyr_hash_fast(tx, zyr_chain_datum_tx_get_size(tx), &h);
    char hash_text[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&h, hash_text);
    auto fill = [&](const std::string &g) {
        return replace_all(replace_all(g, "@ADDR@", zyr_chain_addr_to_str_static_(&a).s), "@HASH@", hash_text);
    };
    EXPECT_EQ(dump(d.get(), 2), fill(golden("datum_tx_v2.json")));
    EXPECT_EQ(dump(d.get(), 1), fill(golden("datum_tx_v1.json")));
    zyr_chain_datum_tx_delete(tx);
}

TEST(ChainDatumDump, TransactionHeadKeys)
{
    zyr_hash_fast_t prev = seq_hash(1);
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    json_object *o = json_object_new_object();
    // With no inputs the key says "empty". Once an input naming a non-zero previous hash is added,
    // the same key holds an empty string, and a ticker is printed if one is passed.
    zyr_chain_datum_dump_tx_json(nullptr, tx, nullptr, o, "hex", nullptr, 0, 2);
    EXPECT_STREQ(json_object_get_string(json_object_object_get(o, "first_transaction")), "empty");
    json_object_put(o);
    add(&tx, zyr_chain_datum_tx_item_in_create(&prev, 0));
    o = json_object_new_object();
    zyr_chain_datum_dump_tx_json(nullptr, tx, "FERN", o, "hex", nullptr, 0, 1);
    EXPECT_STREQ(json_object_get_string(json_object_object_get(o, "first transaction")), "");
    EXPECT_STREQ(json_object_get_string(json_object_object_get(o, "token ticker")), "FERN");
    json_object_put(o);
    zyr_chain_datum_tx_delete(tx);
}

TEST(ChainDatumDump, SharedFundsOperation)
{
    zyr_chain_addr_t a = test_addr();
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    add(&tx, zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(7, u256(5), 1, &a, 1, nullptr, 0, nullptr));
    // The operation isn't stored in the output; it follows from the other items of the
    // transaction. Each call therefore dumps anew, and tx is captured by reference because add()
    // can replace the pointer.
    auto op_of = [&]() {
        json_object *items = json_object_new_array();
        zyr_chain_datum_dump_tx_items(items, tx, "hex", 0, 2, nullptr);
        // The looked-up object belongs to items, so its text is copied out before items is
        // released.
        std::string s = json_text(json_object_object_get(json_object_array_get_idx(items, 0), "operation"));
        json_object_put(items);
        return s;
    };
    EXPECT_EQ(op_of(), R"([{"type":"hold"}])");
    bytes_t amount;
    // The 0x15 record turns "hold" into "refill". Its 1500 units divided by 10^18 give the coin
    // text 0.0000000000000015.
    put_u256_small(amount, 1500);
    add(&tx, zyr_chain_datum_tx_item_tsd_create(amount.data(), 0x15, amount.size()));
    EXPECT_EQ(op_of(), R"([{"type":"refill","value":"1500","coins":"0.0000000000000015"}])");
    zyr_chain_datum_tx_delete(tx);
}

TEST(ChainDatumDump, VotingAnswersAreNumberedKeys)
{
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    add(&tx, zyr_chain_datum_tx_item_voting_create());
    // Question and answers are separate items in the transaction, but the dump folds them into the
    // object of the voting item. Lengths are passed explicitly and leave out the terminator.
    add(&tx, zyr_chain_datum_voting_question_tsd_create("Q?", 2));
    for (const char *ans : {"a", "b", "c"})
        add(&tx, zyr_chain_datum_voting_answer_tsd_create(ans, 1));
    json_object *items = json_object_new_array();
    zyr_chain_datum_dump_tx_items(items, tx, "hex", 0, 2, nullptr);
    EXPECT_EQ(json_text(json_object_array_get_idx(items, 0)),
              R"({"item_type":"voting","voting_question":"Q?","answer_options":"","0":"a","1":"b","2":"c",)"
              R"("changing_vote":false,"delegate_key_required":false})");
    json_object_put(items);
    zyr_chain_datum_tx_delete(tx);
}

TEST(ChainDatumDump, SignItemShowsDetailsAndSender)
{
    zyr_enc_key_t *key = dilithium_key(3);
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&tx, key), 1);
    zyr_chain_addr_t expected;
    // The sender address depends on the network id as well as the key, so the dump below must be
    // given the same 0x77.
    ASSERT_EQ(zyr_chain_addr_fill_from_key(&expected, key, 0x77), 0);
    json_object *reply = json_object_new_array(), *items = json_object_new_array();
    zyr_chain_datum_dump_tx_items(items, tx, "hex", 0x77, 2, reply);
    json_object *o = json_object_array_get_idx(items, 0);
    EXPECT_STREQ(json_object_get_string(json_object_object_get(o, "sig_type")), "sig_dil");
    EXPECT_STREQ(json_object_get_string(json_object_object_get(o, "sender_addr")), zyr_chain_addr_to_str_static_(&expected).s);
    // An empty reply shows that the item was dumped without an error being reported.
    EXPECT_EQ(json_object_array_length(reply), 0u);
    json_object_put(items);
    json_object_put(reply);
    zyr_chain_datum_tx_delete(tx);
    zyr_enc_key_delete(key);
}

TEST(ChainDatumDump, OtherDatumKinds)
{
    // An unrecognised type gets the name "custom" in the second key set but no hash, and leaves
    // the object empty in the first. A real custom datum does get a hash.
    auto unknown = datum_of(0x0300, "x", 1);
    EXPECT_EQ(dump(unknown.get(), 2), R"({"datum":{"datum_type":"custom"}})");
    EXPECT_EQ(dump(unknown.get(), 1), R"({"Datum":{}})");

    auto custom = datum_of(ZYR_CHAIN_DATUM_CUSTOM, nullptr, 0);
    zyr_hash_fast_t h;
    // There is no payload here, so the hash is taken over the datum header itself, unlike the
    // transaction case.
    zyr_hash_fast(custom.get(), ZYR_CHAIN_DATUM_HEADER_SIZE, &h);
    char text[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&h, text);
    EXPECT_EQ(dump(custom.get(), 2), std::string(R"({"datum":{"datum_type":"custom","datum_hash":")") + text + "\"}}");

    // Ten leading bytes and two zero sizes make an 18-byte anchor with no records. The missing
    // decree hash is then printed as all zeroes rather than left out.
    bytes_t anchor = filled(10, 0);
    put_le(anchor, 0, 4);
    put_le(anchor, 0, 4);
    auto anchor_datum = datum_of(ZYR_CHAIN_DATUM_ANCHOR, anchor.data(), anchor.size());
    std::string got = dump(anchor_datum.get(), 2);
    EXPECT_NE(got.find(R"("size":18,"decree_hash":"0x0000000000000000000000000000000000000000000000000000000000000000","cert_status":"NONE")"),
              std::string::npos)
        << got;

    // A bare decree header of 46 bytes; byte 10 is the low byte of its type.
    bytes_t decree(46, 0);
    decree[10] = 1;
    auto decree_datum = datum_of(ZYR_CHAIN_DATUM_DECREE, decree.data(), decree.size());
    json_object *out = json_object_new_object();
    zyr_chain_datum_dump_json(nullptr, out, decree_datum.get(), "hex", 0, true, 1);
    json_object *o = json_object_object_get(out, "Datum");
    // The comparison is about key order: json-c iterates an object in insertion order, so the list
    // shows that the title, hash and size come before the decree's own fields.
    std::vector<std::string> keys;
    json_object_object_foreach(o, key, value)
    {
        (void)value;
        keys.push_back(key);
    }
    // Must be an ASSERT, since the range of four keys taken next would run past the end of a
    // shorter list.
    ASSERT_GE(keys.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 4),
              (std::vector<std::string>{"=== Datum decree ===", "hash", "size", "type"}));
    json_object_put(out);
}

TEST(ChainDatumDump, TokenAndEmissionErrors)
{
    json_object *reply = json_object_new_array();
    // Eight bytes short of the minimum of 308, so nothing is dumped and the reason goes to the
    // reply.
    bytes_t token(300, 0);
    token[0] = 0x10;
    auto token_datum = datum_of(ZYR_CHAIN_DATUM_TOKEN, token.data(), token.size());
    EXPECT_EQ(dump(token_datum.get(), 2, reply), "{}");
    EXPECT_NE(json_text(reply).find("Only 300, while at least 308 is expected"), std::string::npos) << json_text(reply);
    json_object_put(reply);

    // SMART_CONTRACT emission: flags text.
    bytes_t em;
    // Version, type, a 10-byte name, a 77-byte address, a 32-byte value and 64 further bytes make
    // 185 common bytes. What follows is read according to the type byte; for type 4 it is 77
    // bytes, the 4-byte flags and 8 bytes more, padded to 313.
    em.push_back(2);
    em.push_back(4);
    put_str_field(em, "EM", 10);
    put_zero(em, 77);
    put_u256_small(em, 9);
    put_zero(em, 64);
    put_zero(em, 77);
    put_le(em, 5, 4);
    put_le(em, 0, 8);
    put_zero(em, 313 - em.size());
    auto em_datum = datum_of(ZYR_CHAIN_DATUM_TOKEN_EMISSION, em.data(), em.size());
    EXPECT_NE(dump(em_datum.get(), 2).find(R"("flags":"0x5")"), std::string::npos);

    // AUTH emission whose TSD section runs past its end.
    em[1] = 1;
    uint64_t tsd_total = 1000;
    memcpy(em.data() + 193, &tsd_total, 8);
    em_datum = datum_of(ZYR_CHAIN_DATUM_TOKEN_EMISSION, em.data(), em.size());
    reply = json_object_new_array();
    LogCapture log;
    std::string got = dump(em_datum.get(), 2, reply);
    // The size field is still printed; the section it describes is skipped, with a message in both
    // the reply and the log.
    EXPECT_NE(got.find(R"("tsd_total_size":1000)"), std::string::npos);
    EXPECT_NE(json_text(reply).find("Skip incorrect or illformed DATUM"), std::string::npos);
    EXPECT_TRUE(log.has("TSD section is out-of-buffer (1000 vs 313)"));
    json_object_put(reply);

    reply = json_object_new_array();
    json_object *out = json_object_new_object();
    // A null datum leaves the output object empty and is reported through the reply alone.
    zyr_chain_datum_dump_json(reply, out, nullptr, "hex", 0, true, 2);
    EXPECT_EQ(json_text(out), "{}");
    json_object_put(out);
    EXPECT_NE(json_text(reply).find("==Datum is NULL"), std::string::npos);
    json_object_put(reply);
}

TEST(ChainDatumDump, AuthEmissionInBothKeySets)
{
    zyr_chain_addr_t a = test_addr();
    bytes_t em;
    em.push_back(2);
    em.push_back(1);
    put_str_field(em, "EM", 10);
    put(em, bytes_of(&a, sizeof(a)));
    put_u256_small(em, 3 * c_coin / 2);
    put_zero(em, 64);
    // Built ahead of the header, because the size field written next has to include its length.
    bytes_t signs = hashed_sign_record(0x10, 4);
    put_le(em, 6 + signs.size(), 8); // TSD sections and signatures
    // One record with no value is just its 6-byte header, and the combined size above adds the
    // signature to it. These sizes must match the sections appended after the 313-byte fixed part.
    put_le(em, 6, 8);                // TSD total size
    put_le(em, 1, 2);                // signatures
    put_zero(em, 313 - em.size());
    put_tsd(em, 0x0001, {});
    put(em, signs);
    auto d = datum_of(ZYR_CHAIN_DATUM_TOKEN_EMISSION, em.data(), em.size());
    zyr_hash_fast_t h;
    // Covers the whole payload, records and signature included, so it must be taken after the last
    // append.
    zyr_hash_fast(em.data(), em.size(), &h);
    char hash_text[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&h, hash_text);
    auto fill = [&](const std::string &g) {
        return replace_all(replace_all(g, "@ADDR@", zyr_chain_addr_to_str_static_(&a).s), "@HASH@", hash_text);
    };
    EXPECT_EQ(dump(d.get(), 2), fill(golden("datum_emission_v2.json")));
    EXPECT_EQ(dump(d.get(), 1), fill(golden("datum_emission_v1.json")));
}

TEST(ChainDatumDump, ReceiptConditionalOutputsAndEmissionInputs)
{
    zyr_chain_addr_t a = test_addr();
    zyr_hash_fast_t zero = {}, h10 = seq_hash(0x10), h30 = seq_hash(0x30);
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    add(&tx, zyr_chain_datum_tx_item_in_reward_create(&zero));
    add(&tx, zyr_chain_datum_tx_item_in_ems_create(5, &h30, "EM"));
    bytes_t exts = filled(28, 0);
    add(&tx, zyr_chain_datum_tx_receipt_create(1, ZYR_CHAIN_SRV_UNIT_SEC, 3, u256(42), exts.data(), exts.size(), &h10));
    // The amounts are chosen to cover both display cases: 42 units, a tiny fraction of a coin, and
    // 1.5 coins.
    add(&tx, zyr_chain_datum_tx_item_out_cond_create_srv_pay_with_hash(&h10, 1, u256(42), uint256_t{0, 3 * c_coin / 2},
                                                                       ZYR_CHAIN_SRV_UNIT_SEC, nullptr, 0));
    add(&tx, zyr_chain_datum_tx_item_out_cond_create_srv_xchange(2, 1, u256(42), 0x22, "GOLD", uint256_t{0, 3 * c_coin / 2},
                                                                 &a, nullptr, 0));
    add(&tx, zyr_chain_datum_tx_item_out_cond_create_srv_stake_delegate(0x13, u256(42), &a, 0x0001000200030004ull,
                                                                        nullptr, 0));
    // One transaction serves both key sets, as dumping leaves it unchanged; no reply is passed, so
    // the output alone is compared.
    for (int version : {1, 2}) {
        json_object *items = json_object_new_array();
        zyr_chain_datum_dump_tx_items(items, tx, "hex", 0, version, nullptr);
        std::string g = golden(version == 1 ? "tx_items_more_v1.json" : "tx_items_more_v2.json");
        EXPECT_EQ(json_text(items), replace_all(g, "@ADDR@", zyr_chain_addr_to_str_static_(&a).s));
        json_object_put(items);
    }
    // With a reply, a receipt whose extension holds no whole signature record reports it.
    json_object *reply = json_object_new_array(), *items = json_object_new_array();
    zyr_chain_datum_dump_tx_items(items, tx, "hex", 0, 2, reply);
    EXPECT_NE(json_text(reply).find("Corrupted signature data"), std::string::npos);
    json_object_put(items);
    json_object_put(reply);
    zyr_chain_datum_tx_delete(tx);
}

TEST(ChainDatumDump, SimpleTokenAndUpdateTicker)
{
    bytes_t simple;
    put_le(simple, 0x0010, 2);
    put_le(simple, 2, 2);
    put_le(simple, 1, 2);
    put_str_field(simple, "SIMP", 10);
    // The two counts are told apart by their values: this one appears as signs_valid 1, the next
    // as signs_total 0.
    put_le(simple, 1, 2);
    put_le(simple, 0, 2);
    put_u256_small(simple, 1000);
    put_le(simple, 8, 2); // decimals
    // The fields so far take 54 bytes; padding brings the token to 308, the least the dump
    // accepts.
    put_zero(simple, 308 - simple.size());
    auto d = datum_of(ZYR_CHAIN_DATUM_TOKEN, simple.data(), simple.size());
    zyr_hash_fast_t h;
    // Matches only the declaration dumped next. The edits to the type and subtype further down
    // change the bytes, so the hash isn't used there.
    zyr_hash_fast(simple.data(), simple.size(), &h);
    char hash_text[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&h, hash_text);
    EXPECT_EQ(dump(d.get(), 2),
              std::string(R"({"datum":{"datum_type":"token","datum_hash":")") + hash_text +
                  R"(","ticker":"SIMP","size":308,"version":2,"token_type":"DECL","subtype":"SIMPLE","decimals":8,)"
                  R"("signs_total":0,"signs_valid":1,"total_supply":"1000","status":"<NONE>"}})");

    // An update shows its ticker only when asked.
    simple[0] = 0x11;
    simple[4] = 2; // PRIVATE
    // The datum is rebuilt from the edited bytes, and the assignment releases the earlier one.
    d = datum_of(ZYR_CHAIN_DATUM_TOKEN, simple.data(), simple.size());
    std::string with = dump(d.get(), 2);
    std::string without = dump_of([&](json_object *o) { zyr_chain_datum_dump_json(nullptr, o, d.get(), "hex", 0, false, 2); });
    EXPECT_NE(with.find(R"("ticker":"SIMP")"), std::string::npos);
    EXPECT_EQ(without.find("ticker"), std::string::npos);
    // Finding a later field shows that the ticker is absent because it was left out, not because
    // the dump came back empty.
    EXPECT_NE(without.find(R"("total_sig_count":0)"), std::string::npos) << without;
}
