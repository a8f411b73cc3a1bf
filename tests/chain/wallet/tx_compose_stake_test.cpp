// Validator stake delegation, staker orders and stake invalidation against the fake node.
#include "tests/chain/wallet/compose_test_support.h"

#include "chain/common/zyr_chain_net_srv.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"
#include "tests/support/zyr_test_packed.h"

using namespace compose_test;

namespace {

// A registered certificate of a validator (made once per process).
zyr_cert_t *validator_cert()
{
    // The static local runs the lambda once, so the certificate is registered under its name a
    // single time and shared by the tests, which must not free it. The fixed seed gives the same
    // key in each run.
    static zyr_cert_t *cert = [] {
        zyr_cert_t *c =
            zyr_cert_generate_mem_with_seed("i26_validator", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "validator", 9);
        // EXPECT is required in this place: an ASSERT returns without a value, which does not
        // compile in a lambda that returns a pointer. StakeTest::SetUp checks the result for null
        // instead.
        EXPECT_EQ(zyr_cert_add(c), 0);
        return c;
    }();
    return cert;
}

uint256_t mivanto(uint64_t n)
{
    // The amount fits in the low word and the initializer clears the rest, so n is a count of the
    // smallest unit, not of coins.
    uint256_t v = {};
    v.lo = n;
    return v;
}

// A signed service order as the node's "net_srv order dump" answers it.
std::string order_reply(uint8_t direction, uint256_t price, const char *ticker, uint64_t node_addr,
                        const std::vector<uint256_t> &ext, bool with_hash = true, bool bad_hash = false,
                        const zyr_hash_fast_t *cond_hash = nullptr)
{
    // The buffer starts zeroed, so fields that are not set below, such as tx_cond_hash without a
    // cond_hash argument, are sent as zeros. The extension values follow the fixed header
    // directly.
    std::vector<uint8_t> bytes(sizeof(zyr_chain_net_srv_order_t) + ext.size() * sizeof(uint256_t));
    auto *o = (zyr_chain_net_srv_order_t *)bytes.data();
    o->version = 3;
    o->direction = direction;
    o->node_addr = node_addr;
    if (cond_hash)
        o->tx_cond_hash = *cond_hash;
    // The tests give this field two meanings by direction. For a validator order (2) it is the
    // least amount accepted, for a staker order (1) the amount on offer.
    o->price = price;
    zyr_chain_ticker_copy(o->price_ticker, ticker);
    // The size counts the extension values without the signature appended later. In validator
    // orders these are the tax in percent and then the largest amount accepted.
    o->ext_size = (uint32_t)(ext.size() * sizeof(uint256_t));
    memcpy(o->ext_n_sign, ext.data(), o->ext_size);
    // The signature covers the header and extension as they stand now, so all order fields must be
    // set before this line.
    zyr_sign_t *sign = zyr_sign_create(validator_cert()->enc_key, bytes.data(), bytes.size());
    const uint8_t *sb = (const uint8_t *)sign;
    // Appending can move the buffer, after which o points to freed memory. It must not be used
    // from here on.
    bytes.insert(bytes.end(), sb, sb + zyr_sign_get_size(sign));
    free(sign);
    zyr_hash_fast_t h;
    // The hash is taken after the signature is appended, so it covers both. Moving it up would
    // make the data_hash wrong in replies meant to be valid.
    zyr_hash_fast(bytes.data(), bytes.size(), &h);
    // Flipping one bit after hashing leaves the order and its signature intact, so the hash
    // comparison is the part being tested.
    if (bad_hash)
        h.raw[0] ^= 1;
    char *b58 = zyr_enc_base58_encode_to_str(bytes.data(), bytes.size());
    // data_size is the length of the raw bytes, not of the Base58 text. With with_hash false the
    // data_hash key is left out altogether, which DelegationByValidatorOrder expects to be
    // accepted.
    std::string reply = std::string(R"({"result":[{"data_type":"order","data_size":)") + std::to_string(bytes.size()) +
                        R"(,"data":")" + b58 + "\"" + (with_hash ? R"(,"data_hash":")" + hex(h) + "\"" : "") + "}]}";
    free(b58);
    return reply;
}

// Fixture for delegation. It keeps two identities apart: from is the wallet that pays, and signing
// is the address of the validator's key, which ends up inside the stake output.
class StakeTest : public ComposeTest {
protected:
    void SetUp() override
    {
        ComposeTest::SetUp();
        // A failed ASSERT in SetUp makes the test body be skipped, so no test goes on with a null
        // certificate. The next line dereferences it.
        ASSERT_TRUE(validator_cert());
        EXPECT_EQ(zyr_chain_addr_fill_from_key(&signing, validator_cert()->enc_key, c_net_id), 0);
    }
    // cert and pkey are two ways to name the validator's key, and an order can take the place of
    // both. Null stands for an argument the user did not give.
    json_object *delegate(const char *cert, const char *pkey, const char *value, const char *node,
                          const char *order = nullptr, const char *sovereign = nullptr, const char *fee = "0.1")
    {
        return zyr_chain_tx_compose_srv_stake_delegate(node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr),
                                                       &from, cert, pkey, value, node, order, sovereign, fee);
    }
    zyr_chain_addr_t signing;
};

TEST_F(StakeTest, DelegationByCertificate)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    // One reply serves two lookups, the mDUN to be staked and the DUN for the fees, so each
    // selection starts from 20.0.
    fix("wallet outputs", outs_reply({"20.0"}));
    json_object *reply = delegate("i26_validator", nullptr, "10.0", "1A2B::0000::0000::0001");
    tx_items it;
    read_items(reply, it);
    // in (mDUN), in (DUN), stake output, mDUN change, network fee, fee, DUN change
    EXPECT_EQ(it.types(), (std::vector<uint8_t>{0x00, 0x00, 0x61, 0x13, 0x13, 0x61, 0x13}));
    auto *c = it.as<zyr_chain_tx_out_cond_t>(2);
    EXPECT_EQ(c->subtype, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE);
    EXPECT_EQ(zyr_test::value_of(c->srv_uid), 0x13u);
    EXPECT_TRUE(same(c->value, coins("10.0")));
    EXPECT_TRUE(zyr_chain_addr_compare(&c->subtype_body.srv_stake_pos_delegate.signing_addr, &signing));
    // The four groups of the address text form one 64-bit number, first group highest: 1A2B, 0000,
    // 0000, 0001 becomes 0x1A2B000000000001.
    EXPECT_EQ(zyr_test::value_of(c->subtype_body.srv_stake_pos_delegate.signer_node_addr), 0x1A2B000000000001ull);
    EXPECT_TRUE(c->subtype_body.srv_stake_pos_delegate.flags & ZYR_CHAIN_TX_OUT_COND_STAKE_FLAG_PKEY);
    EXPECT_FALSE(zyr_tsd_find(c->tsd, c->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_ADDR));  // no order, no tax
    // The two changes are independent: 20.0 - 10.0 = 10.0 mDUN after the stake, and 20.0 - 0.2 -
    // 0.1 = 19.7 DUN after the fees.
    expect_out(it, 3, from, coins("10.0"), "mDUN");
    expect_out(it, 4, fee_addr, coins("0.2"), "DUN");
    expect_fee(it, 5, coins("0.1"));
    expect_out(it, 6, from, coins("19.7"), "DUN");
    json_object_put(reply);
    auto cmds = commands(*s_node);
    ASSERT_EQ(cmds.size(), 4u);
    // The list of delegated keys is asked for first. The network's minimum stake comes from it, so
    // the amount can be checked before inputs are gathered.
    EXPECT_EQ(cmds[0], "srv_stake;list;keys;-net;Dunmoor");
}

TEST_F(StakeTest, DelegationRefusalsBeforeAnyRequest)
{
    // The text is used in the table and again as the pkey argument further down, so it is freed
    // after that second use.
    char *pkey_text = zyr_cert_get_pkey_str(validator_cert(), "hex");
    // Some rows pin the order of the checks. With no key and the node text "here", the address
    // error -8 is reported and not the missing key -7, so the node address is read first. A public
    // key passed as cert is looked up as a certificate name and is not found.
    struct row {
        const char *cert, *pkey, *value, *node;
        int code;
        const char *message;
    } rows[] = {
        {"i26_validator", nullptr, "abc", "0x0000000000000001", -1, "Unrecognized number in '-value' param"},
        {nullptr, nullptr, "1.0", "0x0000000000000001", -7, "pkey not defined"},
        {nullptr, nullptr, "1.0", "here", -8, "Unrecognized node addr here"},
        {"i26_validator", nullptr, "1.0", "0x0000000000000000", -8, "Invalid node addr, is sero"},
        {"i26_validator", nullptr, "1.0", nullptr, -8, "Node address is required: give the validator's node address"},
        {pkey_text, nullptr, "1.0", "0x1", -3, "Specified certificate not found"},
        {nullptr, "nonsense", "1.0", "0x1", -6, "Invalid pkey string format, can't get pkey_full"},
    };
    for (const row &r : rows) {
        json_object *reply = delegate(r.cert, r.pkey, r.value, r.node);
        EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{{r.code, r.message}})) << r.message;
        json_object_put(reply);
    }
    // This count covers the table alone. The delegations after it do contact the node.
    EXPECT_EQ(s_node->requestCount(), 0u);

    // A public key text fills the signing address as the certificate does.
    fix("net get fee", fee_reply("0", fee_addr));
    // A network fee of zero adds no network fee output. The stake output stays at index 2, since
    // both inputs still come before it.
    fix("wallet outputs", outs_reply({"20.0"}));
    json_object *reply = delegate(nullptr, pkey_text, "10.0", "0x0000000000000002");
    tx_items it;
    read_items(reply, it);
    EXPECT_TRUE(zyr_chain_addr_compare(
        &it.as<zyr_chain_tx_out_cond_t>(2)->subtype_body.srv_stake_pos_delegate.signing_addr, &signing));
    json_object_put(reply);
    free(pkey_text);

    // Below the network's minimum (1.0 in the default key list).
    reply = delegate("i26_validator", nullptr, "0.5", "0x1");
    // The amount is valid in form and fails on the key list's minimum, 0.5 against 1.0. The
    // message gives the limit in coins and in mivanto.
    EXPECT_EQ(errors_of(reply),
              (std::vector<std::pair<int, std::string>>{
                  {-27, "Number in '-value' param 0.5 is lower than minimum allowed value 1.0(1000000000000000000)"}}));
    json_object_put(reply);
}

TEST_F(StakeTest, DelegationByValidatorOrder)
{
    fix("net get fee", fee_reply("0", fee_addr));
    fix("wallet outputs", outs_reply({"100.0"}));
    std::string order = hex(hash_of(0x0D));
    // A validator order: at least 5.0, node 0x77, tax 10 percent, at most 50.0.
    fix("net_srv order dump", order_reply(2, coins("5.0"), "mDUN", 0x77, {coins("10.0"), coins("50.0")}));
    // Equal to the price, no node address and no key given: the order names them.
    json_object *reply = delegate(nullptr, nullptr, "5.0", nullptr, order.c_str());
    tx_items it;
    read_items(reply, it);
    auto *c = it.as<zyr_chain_tx_out_cond_t>(2);
    ASSERT_TRUE(c);
    EXPECT_EQ(zyr_test::value_of(c->subtype_body.srv_stake_pos_delegate.signer_node_addr), 0x77u);
    // No certificate or key was passed, so the signing address has to come from the key in the
    // order's signature.
    EXPECT_TRUE(zyr_chain_addr_compare(&c->subtype_body.srv_stake_pos_delegate.signing_addr, &signing));
    zyr_tsd_t *addr = zyr_tsd_find(c->tsd, c->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_ADDR);
    zyr_tsd_t *tax = zyr_tsd_find(c->tsd, c->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_VALUE);
    ASSERT_TRUE(addr && tax);
    EXPECT_EQ(memcmp(addr->data, &from, sizeof(from)), 0);  // no sovereign text: the wallet
    // The record's data sits at an arbitrary offset in the output, so it is copied into an aligned
    // variable instead of being read through a cast pointer.
    uint256_t share;
    memcpy(&share, tax->data, sizeof(share));
    // The order states the tax in percent and the output stores it as a share of one: 10.0 / 100 =
    // 0.1.
    EXPECT_TRUE(same(share, coins("0.1")));  // 10 %
    json_object_put(reply);

    // An empty error list means the delegation must succeed. Both amount limits are inclusive: 5.0
    // and 50.0 pass, while one mivanto below or above is refused. The tax may be 100.0 and may go
    // down to 100 mivanto of a percent, which divided by 100 leaves a share of 1 mivanto; zero is
    // refused. Replies that cannot be used as an order give two entries, the exact reason and then
    // the general -9.
    struct row {
        const char *value;
        std::string fixture;
        std::vector<std::pair<int, std::string>> errors;
    } rows[] = {
        {"50.0", order_reply(2, coins("5.0"), "mDUN", 0x77, {coins("10.0"), coins("50.0")}), {}},
        {"4.999999999999999999",
         order_reply(2, coins("5.0"), "mDUN", 0x77, {coins("10.0"), coins("50.0")}),
         {{-22, "Number in '-value' param 4.999999999999999999 is lower than order minimum allowed value "
                "5.0(5000000000000000000)"}}},
        {"50.000000000000000001",
         order_reply(2, coins("5.0"), "mDUN", 0x77, {coins("10.0"), coins("50.0")}),
         {{-23, "Number in '-value' param 50.000000000000000001 is higher than order maximum allowed value "
                "50.0(50000000000000000000)"}}},
        {"5.0",
         order_reply(2, coins("5.0"), "mDUN", 0x77, {uint256_0, coins("50.0")}),
         {{-26, "Tax must be lower or equal than 100% and higher or equal than 1.0e-16%"}}},
        {"5.0", order_reply(2, coins("5.0"), "mDUN", 0x77, {coins("100.0"), coins("50.0")}), {}},
        {"5.0", order_reply(2, coins("5.0"), "mDUN", 0x77, {mivanto(100), coins("50.0")}, false), {}},
        {"5.0",
         order_reply(2, coins("5.0"), "TOK", 0x77, {coins("1.0"), coins("50.0")}),
         {{-25, "Specified order is invalid"}}},
        {"5.0",
         order_reply(2, coins("5.0"), "mDUN", 0x77, {coins("1.0"), coins("50.0")}, true, true),
         {{-6, ""}, {-9, "Error: Failed to get order from remote node"}}},
        {nullptr,
         order_reply(2, coins("5.0"), "mDUN", 0x77, {coins("1.0"), coins("50.0")}),
         {{-12, "Command 'delegate' requires parameter -value with this order type"}}},
        {"5.0",
         R"({"result":[{"data_type":"cert","data_size":1,"data":"2"}]})",
         {{-3, "Current type is 'cert', not 'order'"}, {-9, "Error: Failed to get order from remote node"}}},
        {"5.0",
         R"({"result":[{"data_type":"order","data_size":9,"data":"2"}]})",
         {{-4, "Json order: data size - 1, expected - 9"}, {-9, "Error: Failed to get order from remote node"}}},
    };
    for (const row &r : rows) {
        // Registering the reply again replaces the previous row's order, so the same order hash
        // can be requested throughout the loop.
        fix("net_srv order dump", r.fixture);
        reply = delegate(nullptr, nullptr, r.value, nullptr, order.c_str());
        auto errors = errors_of(reply);
        // An empty expected message marks the row with the wrong hash. Its text contains computed
        // hashes, so the code and the beginning of the message are compared, and the second entry
        // in full.
        if (!r.errors.empty() && r.errors[0].second.empty()) {  // the hash texts vary
            ASSERT_EQ(errors.size(), 2u);
            EXPECT_EQ(errors[0].first, -6);
            // rfind with position 0 can match at the start alone, which makes it a prefix test.
            EXPECT_EQ(errors[0].second.rfind("Order has invalid hash '0x", 0), 0u);
            EXPECT_EQ(errors[1], r.errors[1]);
        } else {
            EXPECT_EQ(errors, r.errors) << (r.value ? r.value : "no value");
        }
        json_object_put(reply);
    }
}

TEST_F(StakeTest, StakerOrderAndDelegationByIt)
{
    fix("net get fee", fee_reply("0", fee_addr));
    fix("wallet outputs", outs_reply({"100.0"}));
    json_object *reply = zyr_cli_srv_stake_order_create_staker_compose(
        node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr), "10.0", "0.1", "12.5", nullptr, &from);
    tx_items it;
    read_items(reply, it);
    // With a zero network fee there are six items: mDUN input, DUN input, stake, mDUN change, fee,
    // DUN change.
    EXPECT_EQ(it.types(), (std::vector<uint8_t>{0x00, 0x00, 0x61, 0x13, 0x61, 0x13}));
    auto *c = it.as<zyr_chain_tx_out_cond_t>(2);
    // An offer does not name a validator yet, so the signing address is blank and the node address
    // is zero. The delegation that takes the offer fills in both.
    EXPECT_TRUE(zyr_chain_addr_is_blank(&c->subtype_body.srv_stake_pos_delegate.signing_addr));
    EXPECT_EQ(zyr_test::value_of(c->subtype_body.srv_stake_pos_delegate.signer_node_addr), 0u);
    // The size is exactly one address record plus one record with a 32-byte value. The short-tax
    // case below relies on this, as a 31-byte value leaves one byte over.
    ASSERT_EQ(zyr_test::value_of(c->tsd_size), 121u);
    zyr_tsd_t *tax = zyr_tsd_find(c->tsd, c->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_VALUE);
    uint256_t share;
    memcpy(&share, tax->data, sizeof(share));
    // 12.5 percent is stored as 12.5 / 100 = 0.125.
    EXPECT_TRUE(same(share, coins("0.125")));
    // The reward address argument was null, so the wallet itself receives the share.
    EXPECT_EQ(memcmp(zyr_tsd_find(c->tsd, c->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_ADDR)->data, &from, sizeof(from)), 0);

    // A validator takes the offer: the staker order names that transaction.
    zyr_hash_fast_t cond_hash = hash_of(0x5E);
    // The transaction just composed is played back as the ledger's answer, so the second half
    // checks that a delegation can read what the order composer wrote.
    fix("ledger info", tx_reply(it.tx, R"({"token_ticker":"mDUN"})"));
    // A staker order has no node address and no extension values here. Tax and reward address are
    // read from the transaction named by cond_hash.
    fix("net_srv order dump", order_reply(1, coins("10.0"), "mDUN", 0, {}, true, false, &cond_hash));
    std::string order = hex(hash_of(0x0E));
    // The value is null on purpose: the amount is fixed by the offer, and the 10.0 expected below
    // comes from there.
    json_object *taken = delegate("i26_validator", nullptr, nullptr, "0x0000000000000003", order.c_str());
    tx_items back;
    read_items(taken, back);
    auto *d = back.as<zyr_chain_tx_out_cond_t>(2);
    EXPECT_TRUE(same(d->value, coins("10.0")));
    EXPECT_TRUE(zyr_chain_addr_compare(&d->subtype_body.srv_stake_pos_delegate.signing_addr, &signing));
    EXPECT_EQ(zyr_test::value_of(d->subtype_body.srv_stake_pos_delegate.signer_node_addr), 3u);
    memcpy(&share, zyr_tsd_find(d->tsd, d->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_VALUE)->data, sizeof(share));
    EXPECT_TRUE(same(share, coins("0.125")));  // the staker's share as the staker order set it
    json_object_put(taken);
    json_object_put(reply);
    auto cmds = commands(*s_node);
    // This proves that the lookup used the hash inside the order and not the hash of the order
    // itself.
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), "ledger;info;-hash;" + hex(cond_hash) + ";-net;Dunmoor;-tx_to_json"),
              cmds.end());

    // A staker transaction whose tax record is short leaves the tax at zero, which is refused.
    {
        zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
        uint8_t tsd[121] = {};
        uint8_t *p = zyr_tsd_write(tsd, ZYR_CHAIN_TX_OUT_COND_TSD_ADDR, &from, sizeof(from));
        // What matters is the length: one byte short of a full amount, so the record is not taken
        // as a tax. The bytes are copied from the address record at the start of the same buffer,
        // which does not overlap the target.
        zyr_tsd_write(p, ZYR_CHAIN_TX_OUT_COND_TSD_VALUE, tsd, 31);  // 31 bytes, then 1 byte of padding
        zyr_chain_addr_t blank = {};
        zyr_chain_tx_out_cond_t *short_cond = zyr_chain_datum_tx_item_out_cond_create_srv_stake_delegate(
            0x13, coins("10.0"), &blank, 0, tsd, sizeof(tsd));
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&tx, short_cond), 1);
        free(short_cond);
        fix("ledger info", tx_reply(tx, R"({"token_ticker":"mDUN"})"));
        zyr_chain_datum_tx_delete(tx);
        // The order reply is unchanged and still leads to the ledger lookup, which now returns the
        // transaction with the short record.
        json_object *short_tax = delegate("i26_validator", nullptr, nullptr, "0x3", order.c_str());
        EXPECT_EQ(errors_of(short_tax),
                  (std::vector<std::pair<int, std::string>>{
                      {-26, "Tax must be lower or equal than 100% and higher or equal than 1.0e-16%"}}));
        json_object_put(short_tax);
    }

    // Without a certificate a staker order cannot be taken.
    taken = delegate(nullptr, nullptr, nullptr, nullptr, order.c_str());
    EXPECT_EQ(errors_of(taken), (std::vector<std::pair<int, std::string>>{
                                    {-11, "Command 'delegate' requires parameter -cert with this order type"}}));
    json_object_put(taken);
}

TEST_F(StakeTest, StakerOrderRefusals)
{
    // In the first row the fee is zero as well, but the amount's code -2 is expected, so the
    // amount is checked first. The tax limit is exact: one mivanto above 100.0 is refused. The
    // reward address must be readable if it is given.
    struct row {
        const char *value, *fee, *tax, *reward;
        int code;
    } rows[] = {
        {"0", "0", "5.0", nullptr, -2},
        {"1.0", "0", "5.0", nullptr, -3},
        {"1.0", "0.1", "0", nullptr, -4},
        {"1.0", "0.1", "0.0", nullptr, -4},
        {"1.0", "0.1", "100.000000000000000001", nullptr, -4},
        {"1.0", "0.1", "5.0", "nowhere", -7},
    };
    for (const row &r : rows) {
        json_object *reply = zyr_cli_srv_stake_order_create_staker_compose(
            node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr), r.value, r.fee, r.tax, r.reward, &from);
        auto errors = errors_of(reply);
        // ASSERT guards the index on the next line. It also ends the loop at the first row that
        // gives no entry or several.
        ASSERT_EQ(errors.size(), 1u) << r.tax;
        EXPECT_EQ(errors[0].first, r.code) << r.tax;
        json_object_put(reply);
    }
    EXPECT_EQ(s_node->requestCount(), 0u);
    fix("net get fee", fee_reply("0", fee_addr));
    fix("wallet outputs", outs_reply({"100.0"}));
    // A whole number is whole percent.
    for (const char *tax : {"100.0", "0.0000000000000001", "100", "5"}) {
        json_object *reply = zyr_cli_srv_stake_order_create_staker_compose(
            node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr), "1.0", "0.1", tax, nullptr, &from);
        EXPECT_TRUE(zyr_chain_tx_compose_reply_ok(reply)) << tax << json_object_to_json_string(reply);
        json_object_put(reply);
    }
}

// Builds on StakeTest because the validator's certificate also plays the owner of the stake: it
// signs the delegation, and signing is the address the stake should return to.
class InvalidateTest : public StakeTest {
protected:
    // A p of 0 selects the fake node's port, so this helper cannot be used to pass port 0. The
    // test for that calls the composer directly.
    json_object *invalidate(const std::string &hash, const char *fee = "0.1", uint16_t p = 0)
    {
        return zyr_chain_tx_compose_srv_stake_invalidate(
            node_at(c_net_id, c_net, c_native, "127.0.0.1", p ? p : port, nullptr), hash.c_str(), &from, nullptr, fee);
    }
    // The delegation as the ledger holds it: stake output first, signed by its owner.
    void fix_delegation(const char *spent_by = nullptr)
    {
        // The stake is added first so that it is output 0, the one the invalidation spends.
        zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
        zyr_chain_tx_out_cond_t *c = zyr_chain_datum_tx_item_out_cond_create_srv_stake(0x13, coins("10.0"), &signing, 5,
                                                                                       nullptr, uint256_0, nullptr);
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&tx, c), 1);
        free(c);
        // The signature tells the composer who owns the stake. ReturnsTheStakeToItsOwner passes
        // from as the wallet but expects the outputs to go to the signer's address.
        EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&tx, validator_cert()->enc_key), 1);
        std::string extra = R"({"token_ticker":"mDUN")";
        // A spent_outs entry marks output 0 as already used by another transaction. The JSON
        // object opened above is closed when the reply is registered.
        if (spent_by)
            extra += std::string(R"(,"spent_outs":[{"out_idx":0,"spent_by_tx":")") + spent_by + "\"}]";
        fix("ledger info", tx_reply(tx, extra + "}"));
        zyr_chain_datum_tx_delete(tx);
    }
};

TEST_F(InvalidateTest, ReturnsTheStakeToItsOwner)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    fix("wallet outputs", outs_reply({"1.0"}));
    fix_delegation();
    std::string hash = hex(hash_of(0x71));
    json_object *reply = invalidate(hash);
    tx_items it;
    read_items(reply, it);
    EXPECT_EQ(it.types(), (std::vector<uint8_t>{0x50, 0x00, 0x13, 0x13, 0x61, 0x13}));
    auto *in = it.as<zyr_chain_tx_in_cond_t>(0);
    EXPECT_EQ(hex(in->prev_hash), hash);
    EXPECT_EQ(zyr_test::value_of(in->prev_idx), 0u);
    EXPECT_EQ(zyr_test::value_of(in->receipt_idx), 0u);
    // The stake comes back whole, because it is in mDUN and the fees are paid in DUN from a
    // separate input.
    expect_out(it, 2, signing, coins("10.0"), "mDUN");
    expect_out(it, 3, fee_addr, coins("0.2"), "DUN");
    expect_fee(it, 4, coins("0.1"));
    // The DUN input of 1.0 covers both fees: 1.0 - 0.2 - 0.1 = 0.7, returned to the owner as well.
    expect_out(it, 5, signing, coins("0.7"), "DUN");
    json_object_put(reply);
    // The fees come from the owner's outputs.
    auto cmds = commands(*s_node);
    EXPECT_NE(std::find(cmds.begin(), cmds.end(),
                        "wallet;outputs;-addr;" + addr_str(signing) + ";-token;DUN;-net;Dunmoor;-mempool_check"),
              cmds.end());
}

TEST_F(InvalidateTest, Refusals)
{
    // Still listed among the delegated keys, even when given in Base58 while listed in hex.
    zyr_hash_fast_t listed = {};
    listed.raw[31] = 0xEE;
    std::string b58 = zyr_enc_base58_encode_hash_to_str_static_(&listed).text;
    json_object *reply = invalidate(b58);
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{
                                    {-9, "Transaction " + b58 + " has active delegated key " +
                                             hex(hash_of(0)).substr(0, 64) + "EF, need to revoke it first"}}));
    json_object_put(reply);
    EXPECT_EQ(s_node->requestCount(), 1u);

    fix("net get fee", fee_reply("0", fee_addr));
    fix("wallet outputs", outs_reply({"1.0"}));
    // The delegation exists on the ledger but its output 0 is spent, so nothing is left to
    // invalidate and -14 is expected.
    fix_delegation(hex(hash_of(0x99)).c_str());
    reply = invalidate(hex(hash_of(0x71)));
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{{-14, "Transaction outputs not found"}}));
    json_object_put(reply);

    // The calls above have already reached the node. Clearing it here is what lets the count of
    // zero at the end speak for the remaining refusals.
    s_node->clear();
    reply = invalidate(hex(hash_of(0x71)), "0");
    EXPECT_EQ(errors_of(reply),
              (std::vector<std::pair<int, std::string>>{{-29, "Unrecognized number in '-fee' param"}}));
    json_object_put(reply);
    // No node address (port 0): refused before anything is composed.
    reply = zyr_chain_tx_compose_srv_stake_invalidate(node_at(c_net_id, c_net, c_native, "127.0.0.1", 0, nullptr),
                                                      "0x1", &from, nullptr, "0.1");
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{{-15, "Can't create compose config"}}));
    json_object_put(reply);
    // A missing host is tested as well as a missing port. The check here is that exactly one entry
    // comes back, whatever its text.
    reply = zyr_chain_tx_compose_srv_stake_invalidate(node_at(c_net_id, c_net, c_native, nullptr, port, nullptr), "0x1",
                                                      &from, nullptr, "0.1");
    EXPECT_EQ(errors_of(reply).size(), 1u);
    json_object_put(reply);
    // A null hash leaves nothing to look up and is refused with -6 before a request is made.
    reply = zyr_chain_tx_compose_srv_stake_invalidate(node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr),
                                                      nullptr, &from, nullptr, "0.1");
    EXPECT_EQ(errors_of(reply),
              (std::vector<std::pair<int, std::string>>{{-6, "Specified certificate/pkey hash is not delegated"}}));
    json_object_put(reply);
    EXPECT_EQ(s_node->requestCount(), 0u);
}

}  // namespace
