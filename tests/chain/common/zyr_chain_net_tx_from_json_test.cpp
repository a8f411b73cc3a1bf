// Reading transactions and conditional outputs back from their JSON form.
#include "tests/support/zyr_test_paths.h"
#include <gtest/gtest.h>

#include "chain_test_support.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"
#include "tests/support/zyr_test_packed.h"

#include <json-c/json.h>

#include <cstring>
#include <string>
#include <vector>

using namespace chain_test;

namespace {

// Consumes item: it is freed here once added, so the transaction must hold its own copy of the
// bytes. The transaction goes in by double pointer, so the add may replace it and callers must go
// on with the updated pointer. ASSERT_TRUE leaves only this helper: after a failed create the
// caller carries on without that item.
void add(zyr_chain_datum_tx_t **tx, void *item)
{
    ASSERT_TRUE(item);
    EXPECT_EQ(zyr_chain_datum_tx_add_item(tx, item), 1);
    free(item);
}

// One transaction holding every item kind the JSON form carries, conditional outputs of
// every subtype included (expiry 0).
zyr_chain_datum_tx_t *every_item_tx()
{
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    // A fixed creation time keeps the transaction the same from run to run.
    tx->header.ts_created = 1700000000;
    zyr_hash_fast_t h1 = seq_hash(1), h2 = seq_hash(2), h3 = seq_hash(3);
    zyr_chain_addr_t a = test_addr(0x40), b = test_addr(0x50);
    uint256_t v = wide_value(), one = u256(1000000000000000000ull);
    add(&tx, zyr_chain_datum_tx_item_in_create(&h1, 7));
    add(&tx, zyr_chain_datum_tx_item_in_cond_create(&h2, 3, 9));
    add(&tx, zyr_chain_datum_tx_item_in_ems_create(0x0102030405060708ull, &h3, "DUN"));
    add(&tx, zyr_chain_datum_tx_item_in_reward_create(&h1));
    add(&tx, zyr_chain_datum_tx_item_out_create(&a, v));
    add(&tx, zyr_chain_datum_tx_item_out_ext_create(&b, one, "TOK"));
    add(&tx, zyr_chain_datum_tx_item_out_std_create(&a, v, "DUN", 1724094000));
    // The zero byte before the last value shows that the data is carried by length: handling it as
    // a C string would lose the 0 and the 5.
    const uint8_t data[] = {1, 2, 3, 0, 5};
    add(&tx, zyr_chain_datum_tx_item_tsd_create(data, 0x13, sizeof(data)));
    uint64_t answer = 2;
    add(&tx, zyr_chain_datum_tx_item_vote_create(&h3, &answer));
    const uint8_t params[] = {9, 8, 7};
    add(&tx, zyr_chain_datum_tx_item_out_cond_create_srv_pay_with_hash(&h2, 0x01, v, one, ZYR_CHAIN_SRV_UNIT_B,
                                                                         params, sizeof(params)));
    add(&tx, zyr_chain_datum_tx_item_out_cond_create_srv_xchange(0x02, 0x11, one, 0x22, "TOK", one, &b, nullptr, 0));
    add(&tx, zyr_chain_datum_tx_item_out_cond_create_srv_stake_delegate(0x13, one, &a, 0x0001000200030004ull,
                                                                          nullptr, 0));
    add(&tx, zyr_chain_datum_tx_item_out_cond_create_fee(one));
    // 0x80 | 30 is 158, the high bit on top of 30. The byte comparison after the round trip fails
    // if that bit is lost on the way.
    add(&tx, zyr_chain_datum_tx_item_out_cond_create_srv_dex(0x0A, 0x11, one, 0x22, "TOK", one, &b, &h1, 0x80 | 30,
                                                             1, 5, 2, nullptr, 0));
    // The percentage goes in as a scanned decimal, not as the plain integer 50, so "50.0" is the
    // form to keep when changing it.
    add(&tx, zyr_chain_datum_tx_item_out_cond_create_srv_stake_lock(0x12, one, 1800000000,
                                                                      zyr_uint256_scan_decimal("50.0")));
    zyr_hash_fast_t owner = seq_hash(0x70);
    add(&tx, zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(0x07, one, 2, &a, 1, &owner, 1, "team funds"));
    // The caller owns the result and releases it with zyr_chain_datum_tx_delete.
    return tx;
}

// The length is the one the transaction reports for itself, so comparing two of these vectors
// checks the size as well as the header and every item.
std::vector<uint8_t> bytes_of_tx(const zyr_chain_datum_tx_t *tx)
{
    const uint8_t *p = (const uint8_t *)tx;
    return std::vector<uint8_t>(p, p + zyr_chain_datum_tx_get_size(tx));
}

// Returns a borrowed pointer that lives as long as j holds the array, so callers must not put it.
// It is null when j has no "items".
json_object *items_of(json_object *j)
{
    json_object *items = nullptr;
    json_object_object_get_ex(j, "items", &items);
    return items;
}

// Error reports are an array of objects, each with an "errors" list whose entries carry a
// "message". This digs out the first message of the first object and gives an empty string when
// either level is missing or empty, so a test can compare the text directly.
std::string first_error(json_object *errors)
{
    json_object *list = nullptr;
    json_object *first = json_object_array_get_idx(errors, 0);
    if (!first || !json_object_object_get_ex(first, "errors", &list) || !json_object_array_length(list))
        return "";
    json_object *m = nullptr;
    json_object_object_get_ex(json_object_array_get_idx(list, 0), "message", &m);
    return json_object_get_string(m);
}

// Writes a signed transaction to JSON, reads it back and compares raw bytes, so a field that
// either direction drops or changes shows up even if no accessor is tested for it.
TEST(TxFromJson, EveryItemKindReadsBackToIdenticalBytes)
{
    zyr_enc_key_t *key = dilithium_key(7);
    zyr_chain_datum_tx_t *tx = every_item_tx();
    // Signed last, because the signature has to cover all the items added before it.
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&tx, key), 1);
    json_object *j = json_object_new_object();
    ASSERT_EQ(zyr_chain_net_tx_to_json(tx, j), 0);
    zyr_chain_datum_tx_t *back = nullptr;
    size_t count = 0, ready = 0;
    json_object *errors = json_object_new_array();
    ASSERT_EQ(zyr_chain_tx_datum_from_json(j, nullptr, errors, &back, &count, &ready), 0)
        << json_object_to_json_string(errors);
    // count is the number of elements met and ready the number turned into items. With both equal
    // to the array length, no element was skipped.
    EXPECT_EQ(count, json_object_array_length(items_of(j)));
    EXPECT_EQ(ready, count);
    EXPECT_EQ(bytes_of_tx(back), bytes_of_tx(tx));
    zyr_chain_datum_tx_delete(back);
    zyr_chain_datum_tx_delete(tx);
    json_object_put(j);
    json_object_put(errors);
    zyr_enc_key_delete(key);
}

// The fixture's item hashes come from an independent writer: each rebuilt item must hash the
// same. Its pkey and event items (written as unknown) are not read back, so the signature,
// which covers them, is left out; so is its output to the blank address, which only a
// stake-lock release may carry.
TEST(TxFromJson, IndependentFixtureItemsRebuildToTheirHashes)
{
    json_object *j = json_object_from_file((zyr_test::fixtures_dir() + "/chain/tx_all_items.json").c_str());
    ASSERT_TRUE(j);
    json_object *items = items_of(j), *kept = json_object_new_array();
    size_t hashed = 0;
    for (size_t i = 0; i < json_object_array_length(items); i++) {
        json_object *item = json_object_array_get_idx(items, i);
        const char *type = json_object_get_string(json_object_object_get(item, "type"));
        const char *addr = json_object_get_string(json_object_object_get(item, "addr"));
        // "This transaction" is 16 characters long, so the prefix test matches whatever text
        // follows it. The address may be absent and is checked for null first; the type is
        // compared directly, so each fixture item must have one.
        if (!strcmp(type, "sign") || !strncmp(type, "This transaction", 16) || (addr && !strcmp(addr, "null")))
            continue;
        // With a null value pointer json_object_object_get_ex only reports presence, so this adds
        // 1 for an item with a hash and 0 for one without.
        hashed += json_object_object_get_ex(item, "item_hash", nullptr);
        // The extra reference is needed because the old array still owns the element: each array
        // later drops one reference of its own.
        json_object_array_add(kept, json_object_get(item));
    }
    // Replacing "items" releases the old array together with the elements that were not kept, so
    // items must not be used after this. kept now belongs to j and is not put separately.
    json_object_object_add(j, "items", kept);
    zyr_chain_datum_tx_t *tx = nullptr;
    size_t count = 0, ready = 0;
    json_object *errors = json_object_new_array();
    EXPECT_EQ(zyr_chain_tx_datum_from_json(j, nullptr, errors, &tx, &count, &ready), 0)
        << json_object_to_json_string(errors);
    EXPECT_EQ(ready, count);
    // Shows that each rebuilt item did carry a hash to compare. Without this an item lacking one
    // could pass unnoticed.
    EXPECT_EQ(hashed, count);
    zyr_chain_datum_tx_delete(tx);
    json_object_put(errors);
    json_object_put(j);
}

// Changes only the letter case of one stored hash. The hex digits still stand for the same value,
// so the refusal shows that the comparison is made on the text.
TEST(TxFromJson, ItemHashIsCheckedExactly)
{
    zyr_chain_datum_tx_t *tx = every_item_tx();
    json_object *j = json_object_new_object();
    zyr_chain_net_tx_to_json(tx, j);
    // Counted from zero, index 4 is the fifth item added by every_item_tx, the first output after
    // four inputs. The expected message names the same index.
    json_object *item = json_object_array_get_idx(items_of(j), 4);
    std::string lower = json_object_get_string(json_object_object_get(item, "item_hash"));
    // Starts at 2 to step over the "0x" prefix.
    for (size_t i = 2; i < lower.size(); i++)
        lower[i] = (char)tolower(lower[i]);
    json_object_object_add(item, "item_hash", json_object_new_string(lower.c_str()));
    zyr_chain_datum_tx_t *back = nullptr;
    json_object *errors = json_object_new_array();
    // The two counters are optional: null is passed for both here.
    EXPECT_EQ(zyr_chain_tx_datum_from_json(j, nullptr, errors, &back, nullptr, nullptr), 25);
    EXPECT_EQ(back, nullptr);
    EXPECT_NE(first_error(errors).find("Item 4 item_hash mismatch"), std::string::npos);
    json_object_put(errors);
    json_object_put(j);
    zyr_chain_datum_tx_delete(tx);
}

// Each kind of refusal has its own code: 18 when "items" is missing, empty or not an array, 17 for
// the row with a network name, 25 when an item cannot be built, 12 for null JSON and 21 for a null
// result pointer. Among the item rows, receipt_idx 4294967296 is 2^32, one past the largest 32-bit
// value, and a reinvest_percent of 101 is one above the limit.
TEST(TxFromJson, TopLevelRefusals)
{
    zyr_chain_datum_tx_t *tx = nullptr;
    struct row {
        const char *json;
        int code;
    } rows[] = {
        {R"({"items":[]})", 18},
        {R"({"items":{}})", 18},
        {R"({})", 18},
        {R"({"net":"Dunmoor","items":[{"type":"voting"}]})", 17},
        {R"({"items":[{"type":"pkey"}]})", 25},
        {R"({"items":[{"type":"event"}]})", 25},
        {R"({"items":[{"type":"out","addr":"null","value":"5"}]})", 25},
        {R"({"items":[{"type":"out_std","addr":"null","value":"5","token":"DUN"}]})", 25},
        {R"({"items":[{"type":"in_cond","prev_hash":"0x0000000000000000000000000000000000000000000000000000000000000001","out_prev_idx":1,"receipt_idx":4294967296}]})",
         25},
        {R"({"items":[{"type":"data","data_type":1,"data_size":2,"data":"2NEpo7TZRRrLZSi2U"}]})", 25},
        {R"({"items":[{"type":"out_cond","subtype":"srv_stake_ext_lock"}]})", 25},
        {R"({"items":[{"type":"out_cond","subtype":"loan"}]})", 25},
        {R"({"items":[{"type":"out_cond","subtype":"fee","value":"0"}]})", 25},
        {R"({"items":[{"type":"out_cond","subtype":"srv_stake_lock","value":"1","time_staking":"5","reinvest_percent":"101"}]})",
         25},
    };
    for (const row &r : rows) {
        json_object *j = json_tokener_parse(r.json);
        // Keeps a typing mistake in a row apart from a refusal: unparsable text would give a null
        // object and be refused for that reason instead.
        ASSERT_TRUE(j) << r.json;
        json_object *errors = json_object_new_array();
        EXPECT_EQ(zyr_chain_tx_datum_from_json(j, nullptr, errors, &tx, nullptr, nullptr), r.code) << r.json;
        // The same tx serves all rows and is never released, which relies on a refused request
        // leaving it null.
        EXPECT_EQ(tx, nullptr);
        json_object_put(errors);
        json_object_put(j);
    }
    EXPECT_EQ(zyr_chain_tx_datum_from_json(nullptr, nullptr, nullptr, &tx, nullptr, nullptr), 12);
    json_object *j = json_tokener_parse(R"({"items":[{"type":"voting"}]})");
    EXPECT_EQ(zyr_chain_tx_datum_from_json(j, nullptr, nullptr, nullptr, nullptr, nullptr), 21);
    json_object_put(j);
}

// An element that is no object, or has an unknown type, is passed over without failing the
// request. That differs from "pkey" and "event" in TopLevelRefusals, which end it with 25.
TEST(TxFromJson, SkippedElementsAndTimes)
{
    json_object *j =
        json_tokener_parse(R"({"ts_created":"1700000000","items":["text",{"type":"transfer"},{"type":"voting"}]})");
    zyr_chain_datum_tx_t *tx = nullptr;
    size_t count = 0, ready = 0;
    ASSERT_EQ(zyr_chain_tx_datum_from_json(j, nullptr, nullptr, &tx, &count, &ready), 0);
    // All three elements are counted, but only the voting item is built.
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(ready, 1u);
    EXPECT_EQ(zyr_test::value_of(tx->header.ts_created), 1700000000u);
    // The 12-byte header, which is also the size of an empty transaction, plus a single byte for
    // the voting item.
    EXPECT_EQ(zyr_chain_datum_tx_get_size(tx), 13u);
    zyr_chain_datum_tx_delete(tx);
    json_object_put(j);
}

// A tiny provider: the wallet "alice" holds the test key.
zyr_enc_key_t *s_alice_key(const char *name)
{
    // strcmp gives nonzero for a different name, so every name but "alice" gets null.
    return strcmp(name, "alice") ? nullptr : dilithium_key(9);
}
// Names that reached s_recording_key, in call order. It outlives a single test, so a test that
// reads it has to clear it first.
std::vector<std::string> s_asked;
// Records the name and then withholds the key, so a sign request by wallet fails even when its
// name is let through.
zyr_enc_key_t *s_recording_key(const char *name)
{
    s_asked.push_back(name);
    return nullptr;
}

// Follows signatures through their whole life: requested by wallet and by certificate, written to
// JSON, checked when read back, and refused once the signed content differs.
TEST(TxFromJson, SignRequestsByWalletAndCertificate)
{
    // The provider is set for the whole process, not for one call, so the test resets it to null
    // at the end to keep it from later tests.
    zyr_chain_net_tx_set_wallet_key_provider(s_alice_key);
    zyr_cert_t *cert = zyr_cert_generate_mem_with_seed("compose_test_cert", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "seed", 4);
    ASSERT_TRUE(cert);
    // Sign requests find a certificate by name, so it has to be registered before the JSON is
    // read.
    ASSERT_EQ(zyr_cert_add(cert), 0);
    json_object *j = json_tokener_parse(R"({"items":[{"type":"voting"},
        {"type":"sign","wallet":"nobody","cert":"nothing"},
        {"type":"sign","wallet":"alice"},
        {"type":"sign","cert":"compose_test_cert"}]})");
    zyr_chain_datum_tx_t *tx = nullptr;
    json_object *errors = json_object_new_array();
    size_t ready = 0;
    // The first sign element names an unknown wallet and certificate. It leaves a message in
    // errors but does not fail the call.
    ASSERT_EQ(zyr_chain_tx_datum_from_json(j, nullptr, errors, &tx, nullptr, &ready), 0);
    // The voting item and two signatures; the failed request is not counted.
    EXPECT_EQ(ready, 3u);
    EXPECT_EQ(first_error(errors), "Json TX: Item sign has no wallet or cert of they are invalid ");
    EXPECT_EQ(zyr_chain_datum_tx_verify_sign_all(tx), 0);
    // Signatures are indexed from zero, so index 1 proves that both the wallet and the certificate
    // signed.
    EXPECT_TRUE(zyr_chain_datum_tx_get_sign(tx, 1));

    // The signed transaction's JSON reads back with its signatures checked.
    json_object *signed_json = json_object_new_object();
    zyr_chain_net_tx_to_json(tx, signed_json);
    zyr_chain_datum_tx_t *back = nullptr;
    // No key is needed for this step: the signatures are taken from the JSON itself.
    ASSERT_EQ(zyr_chain_tx_datum_from_json(signed_json, nullptr, nullptr, &back, nullptr, nullptr), 0);
    EXPECT_EQ(bytes_of_tx(back), bytes_of_tx(tx));
    // A signature over other bytes fails verification.
    json_object *first = json_object_array_get_idx(items_of(signed_json), 0);
    // The old hash describes the voting item. Left in place, it would end the read with the hash
    // mismatch code 25 before the signature check gives 26.
    json_object_object_del(first, "item_hash");
    // Turning the voting item into a one-byte data item changes the bytes in front of the
    // signatures, while the signatures stay as they were.
    json_object_object_add(first, "type", json_object_new_string("data"));
    json_object_object_add(first, "data_type", json_object_new_int(1));
    json_object_object_add(first, "data_size", json_object_new_int(1));
    json_object_object_add(first, "data", json_object_new_string("2"));
    zyr_chain_datum_tx_t *forged = nullptr;
    EXPECT_EQ(zyr_chain_tx_datum_from_json(signed_json, nullptr, nullptr, &forged, nullptr, nullptr), 26);
    zyr_chain_datum_tx_delete(back);
    json_object_put(signed_json);
    zyr_chain_datum_tx_delete(tx);
    json_object_put(errors);
    json_object_put(j);
    zyr_cert_delete(cert); // also takes it out of the registry
    zyr_chain_net_tx_set_wallet_key_provider(nullptr);
}

// Checks the name rule twice, directly and through a sign request, and uses the recording provider
// to show that a refused name is not even looked up.
TEST(TxFromJson, WalletAndCertificateNamesNeverCarryAPath)
{
    zyr_chain_net_tx_set_wallet_key_provider(s_recording_key);
    s_asked.clear();
    const char *names[] = {"../other", "a/b", "a\\b", "..", ".", "x..y", ""};
    for (const char *name : names) {
        EXPECT_FALSE(zyr_chain_wallet_name_is_safe(name)) << name;
        // A name holding a backslash must be escaped again for JSON: a\b has to appear there as
        // a\\b, which takes four backslashes in the C++ literal. Unescaped, JSON would read \b as
        // a backspace and another name would be tested.
        std::string text = std::string(R"({"items":[{"type":"voting"},{"type":"sign","wallet":")") +
                           (strchr(name, '\\') ? "a\\\\b" : name) + R"(","cert":"/etc/passwd"}]})";
        json_object *j = json_tokener_parse(text.c_str());
        ASSERT_TRUE(j) << text;
        zyr_chain_datum_tx_t *tx = nullptr;
        json_object *errors = json_object_new_array();
        // A refused name costs only the signature: the call still returns 0 and the transaction is
        // built without one.
        EXPECT_EQ(zyr_chain_tx_datum_from_json(j, nullptr, errors, &tx, nullptr, nullptr), 0);
        EXPECT_EQ(first_error(errors), "Json TX: Item sign has no wallet or cert of they are invalid ");
        EXPECT_FALSE(zyr_chain_datum_tx_get_sign(tx, 0));
        zyr_chain_datum_tx_delete(tx);
        json_object_put(errors);
        json_object_put(j);
    }
    // Checked after the loop, so it covers all the names, the empty one included.
    EXPECT_TRUE(s_asked.empty());
    // Single dots inside a name are allowed; only a lone "." and a double dot, as in "x..y", are
    // refused.
    EXPECT_TRUE(zyr_chain_wallet_name_is_safe("my_wallet.v2"));
    zyr_chain_net_tx_set_wallet_key_provider(nullptr);
}

TEST(OutCondFromJson, SubtypeRules)
{
    // The JSON is released before the result is returned, so the output must not point into it.
    // Each call hands over a new output for the caller to free, or null when the description is
    // refused.
    auto build = [](const char *text) {
        json_object *o = json_tokener_parse(text);
        zyr_chain_tx_out_cond_t *c = zyr_chain_net_tx_out_cond_from_json(o, nullptr, 0, 0, nullptr);
        json_object_put(o);
        return c;
    };
    // srv_dex: fill percentage clamped, tx_type cut to 8 bits, expiry from seconds or RFC 822.
    zyr_chain_tx_out_cond_t *c = build(R"({"subtype":"srv_dex","buy_net_id":"0x11","sell_net_id":"34",
        "buy_token":"TOK","value":"5","rate":"1.0","seller_addr":"null","min_fill_pct":150,"tx_type":513,
        "ts_expires":"1700000000"})");
    ASSERT_TRUE(c);
    // The request asks for 150 percent, which is lowered to 100 instead of being refused.
    EXPECT_EQ(c->subtype_body.srv_dex.fill_rule, 100);
    // 513 is 0x201; its low 8 bits are 1.
    EXPECT_EQ(c->subtype_body.srv_dex.tx_type, 1);
    // One network id is written in hex and the other in decimal, so both notations are accepted.
    EXPECT_EQ(zyr_test::value_of(c->subtype_body.srv_dex.sell_net_id), 34u);
    EXPECT_EQ(zyr_test::value_of(c->ts_expires), 1700000000u);
    free(c);
    // The same instant as 1700000000 seconds, so both spellings must give an equal ts_expires.
    const char *rfc = "14 November 2023 22:13:20 +0000";
    std::string dex = std::string(R"({"subtype":"srv_dex","buy_net_id":"0x11","sell_net_id":"34","buy_token":"TOK",
        "value":"5","rate":"1.0","seller_addr":"null","ts_expires":")") + rfc + "\"}";
    c = build(dex.c_str());
    ASSERT_TRUE(c);
    EXPECT_EQ(zyr_test::value_of(c->ts_expires), 1700000000u);
    free(c);
    // stake lock: "50" and "50.0" mean the same; above 100 fails.
    zyr_chain_tx_out_cond_t *l1 = build(R"({"subtype":"srv_stake_lock","value":"1","time_staking":"5","reinvest_percent":"50"})");
    zyr_chain_tx_out_cond_t *l2 = build(R"({"subtype":"srv_stake_lock","value":"1","time_staking":"5","reinvest_percent":"50.0"})");
    ASSERT_TRUE(l1 && l2);
    // Compares the whole fixed part, so bytes that no field sets must come out the same in both as
    // well.
    EXPECT_EQ(memcmp(l1, l2, ZYR_CHAIN_TX_OUT_COND_SIZE), 0);
    free(l1);
    free(l2);
    // The fraction matters: a check that first cut 100.5 down to 100 would let it through.
    EXPECT_EQ(build(R"({"subtype":"srv_stake_lock","value":"1","time_staking":"5","reinvest_percent":"100.5"})"),
              nullptr);
    EXPECT_EQ(build(R"({"subtype":"srv_pay","value":"1","value_max_per_unit":"0","price_unit":"UNKNOWN",
        "pkey_hash":"0x0000000000000000000000000000000000000000000000000000000000000001"})"),
              nullptr);
    EXPECT_EQ(build(R"({"subtype":"srv_xchange","buy_net_id":"0x1","sell_net_id":"0x2","buy_token":"T","value":"1"})"),
              nullptr);
}

} // namespace
