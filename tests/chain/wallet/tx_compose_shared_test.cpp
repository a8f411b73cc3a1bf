// Shared funds against the fake node: hold, refill, take and co-signing, item by item.
#include "tests/chain/wallet/compose_test_support.h"
#include "tests/chain/wallet/wallet_test_support.h"

#include "chain/wallet/zyr_chain_wallet.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_cert.h"
#include "tests/support/zyr_test_packed.h"

using namespace compose_test;

namespace {

// Composes the hold, refill, take and signing of shared funds against canned node replies and
// checks the resulting items, amounts and errors. Hold builds a first shared output; refill and
// take look up the newest transaction of the funds, spend its shared output and write a new one
// with the changed value. Signing fetches a pending take from the mempool and appends one
// signature if the key belongs to an owner. Replies must be loaded before the call that needs
// them, and request counts separate early refusals from those that depend on the node's data.
constexpr uint16_t c_owner_hash = 0xF002;

// Wraps the compose calls with the fake node's address and the wallet address from, and builds the
// chain state that refill and take start from. The signing tests extend it with a wallet.
class SharedComposeTest : public ComposeTest {
protected:
    json_object *hold(const char *ticker, const char *value, const char *fee, const char *minimum,
                      const std::string &owners, const char *tag = nullptr)
    {
        return zyr_chain_tx_compose_wallet_shared_hold(node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr),
                                                       &from, ticker, value, fee, minimum, owners.c_str(), tag);
    }
    // shared is passed as text and may be a shared address or the hex hash of the hold
    // transaction; the tests use both forms.
    json_object *refill(const char *value, const char *fee, const std::string &shared)
    {
        return zyr_chain_tx_compose_wallet_shared_refill(node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr),
                                                         &from, value, fee, shared.c_str());
    }
    // values and receivers are comma-separated lists that are matched by position, so they need
    // the same number of entries.
    json_object *take(const std::string &shared, const char *values, const char *fee, const std::string &receivers)
    {
        return zyr_chain_tx_compose_wallet_shared_take(node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr),
                                                       &from, shared.c_str(), values, fee, receivers.c_str());
    }
    json_object *sign(const std::string &hash, const char *wallet, const char *path, const char *password,
                      const char *cert)
    {
        return zyr_chain_tx_compose_wallet_shared_sign(node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr),
                                                       hash.c_str(), wallet, path, password, cert);
    }
    // The latest transaction of the funds: one shared output of value for owners, the
    // record the node answers "ledger info" with (ticker, spender of output 0 if any).
    static zyr_chain_datum_tx_t *latest_tx(uint256_t value, const std::vector<zyr_hash_fast_t> &owners,
                                           const char *tag = "team")
    {
        zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
        zyr_chain_addr_t someone = make_addr(7);
        // The ordinary output comes first, which puts the shared output at index 1. The spent_outs
        // entry in fix_chain and the prev_idx check in the refill test rely on that position.
        EXPECT_EQ(zyr_chain_datum_tx_add_out_std_item(&tx, &someone, coins("1.0"), "DUN", 0), 1);
        // Service uid 7 and a minimum of 2 signers are fixed here; the refill test expects the
        // signer minimum to be carried over.
        zyr_chain_tx_out_cond_t *cond = zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(
            7, value, 2, nullptr, 0, owners.data(), owners.size(), tag);
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&tx, cond), 1);
        // The transaction keeps its own copy of the item, so the created one is released here.
        free(cond);
        return tx;
    }
    void fix_chain(uint256_t value, const char *ticker, const char *spent_by = nullptr)
    {
        // Two owners satisfy the signer minimum of 2 that latest_tx writes.
        zyr_chain_datum_tx_t *tx = latest_tx(value, {hash_of(0x31), hash_of(0x32)});
        // The text opens a JSON object and leaves it open, so that spent_outs can be added; the
        // brace is closed where the reply is fixed.
        std::string extra = std::string(R"({"token_ticker":")") + ticker + "\"";
        if (spent_by)
            extra += std::string(R"(,"spent_outs":[{"out_idx":1,"spent_by_tx":")") + spent_by + "\"}]";
        // One reply serves each "ledger info" request, whether it asks for the hold transaction or
        // the latest one. Tests that must tell them apart look at the recorded commands.
        fix("ledger info", tx_reply(tx, extra + "}"));
        zyr_chain_datum_tx_delete(tx);
        // This reply links the two hashes: a caller who knows just hold_hash learns final_hash
        // from it.
        fix("wallet shared info", R"({"result":[{"tx_hash_final":")" + hex(final_hash) + "\"}]}");
    }
    // Two different hashes, so a test can prove that the input points to the latest transaction
    // and not to the hold.
    zyr_hash_fast_t hold_hash = hash_of(0xA1), final_hash = hash_of(0xB2);
};

// Owner key-hash records of a shared output, in order.
std::vector<zyr_hash_fast_t> owners_of(const zyr_chain_tx_out_cond_t *c)
{
    // The hashes are copied out, so the result stays valid after the list is freed.
    std::vector<zyr_hash_fast_t> out;
    zyr_list_t *all = zyr_tsd_find_all(c->tsd, c->tsd_size, c_owner_hash);
    for (zyr_list_t *l = all; l; l = l->next)
        out.push_back(*(zyr_hash_fast_t *)((zyr_tsd_t *)l->data)->data);
    // Frees the list that the search built; the records were read through it, so this has to come
    // after the loop.
    zyr_list_free(all);
    return out;
}

TEST_F(SharedComposeTest, HoldOfTheNativeTokenPaysEverythingFromOneSelection)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    fix("wallet outputs", outs_reply({"5.0", "3.0"}));
    std::string owners = hex(hash_of(0x31)) + "," + hex(hash_of(0x32));
    json_object *reply = hold("DUN", "6.0", "0.1", "2", owners, "team");
    tx_items it;
    read_items(reply, it);
    // Inputs, shared output, change, network fee, fee. Type 0x61 appears twice, for the shared
    // output and for the fee, so position is what tells them apart.
    EXPECT_EQ(it.types(), (std::vector<uint8_t>{0x00, 0x00, 0x61, 0x13, 0x13, 0x61}));
    auto *c = it.as<zyr_chain_tx_out_cond_t>(2);
    EXPECT_EQ(c->subtype, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED);
    EXPECT_EQ(zyr_test::value_of(c->srv_uid), 7u);
    EXPECT_TRUE(same(c->value, coins("6.0")));
    EXPECT_EQ(zyr_test::value_of(c->subtype_body.wallet_shared.signers_minimum), 2u);
    auto owner_hashes = owners_of(c);
    ASSERT_EQ(owner_hashes.size(), 2u);
    // Checking the second hash shows that the owners keep the order in which they were given.
    EXPECT_EQ(hex(owner_hashes[1]), hex(hash_of(0x32)));
    // One selection pays for it all: 8.0 in, less 6.0 held, 0.2 network fee and 0.1 fee, leaves
    // 1.7.
    expect_out(it, 3, from, coins("1.7"), "DUN");
    expect_out(it, 4, fee_addr, coins("0.2"), "DUN");
    expect_fee(it, 5, coins("0.1"));
    json_object_put(reply);
}

TEST_F(SharedComposeTest, HoldOfAnotherTokenPaysFeesInTheNativeTicker)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    // The reply is used for both tokens. Holding 5.0 TOK takes both coins, while the 0.3 of fees
    // in DUN takes one, which gives three inputs.
    fix("wallet outputs", outs_reply({"4.0", "4.0"}));
    zyr_chain_addr_t a = make_addr(0x41), b = make_addr(0x42);
    json_object *reply = hold("TOK", "5.0", "0.1", "1", addr_str(a) + "," + addr_str(b));
    tx_items it;
    read_items(reply, it);
    // token ins, native in, shared output, token change, network fee, fee, fee change
    EXPECT_EQ(it.types(), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x61, 0x13, 0x13, 0x61, 0x13}));
    auto owner_hashes = owners_of(it.as<zyr_chain_tx_out_cond_t>(3));
    ASSERT_EQ(owner_hashes.size(), 2u);
    // An owner given as an address is stored as the key hash inside that address, the same form as
    // an owner given by hash.
    EXPECT_EQ(hex(owner_hashes[0]), hex(a.hash));
    // Each token has its own change: 8.0 - 5.0 = 3.0 in TOK, and 4.0 - 0.2 - 0.1 = 3.7 in DUN.
    expect_out(it, 4, from, coins("3.0"), "TOK");
    expect_out(it, 5, fee_addr, coins("0.2"), "DUN");
    expect_fee(it, 6, coins("0.1"));
    expect_out(it, 7, from, coins("3.7"), "DUN");
    json_object_put(reply);
}

TEST_F(SharedComposeTest, HoldArgumentsAreRefusedBeforeAnyRequest)
{
    zyr_chain_addr_t a = make_addr(0x41), shared;
    // Makes an address that is valid for this network but of the shared type, which cannot be an
    // owner.
    zyr_chain_addr_fill_shared(&shared, c_net_id, &hold_hash);
    std::string h1 = hex(hash_of(0x31)), h2 = hex(hash_of(0x32)), h3 = hex(hash_of(0x33));
    struct row {
        const char *value, *fee, *minimum;
        std::string owners;
        const char *message;
    } rows[] = {
        {"0", "0.1", "1", h1, "Format -value <256 bit integer> and not equal zero"},
        {"1.0", "abc", "1", h1, "Format -fee <256 bit integer> and not equal zer"},
        {"1.0", "0.1", "x2", h1, "Format -signs_minimum <32-bit unsigned integer>"},
        {"1.0", "0.1", "1", addr_str(a) + "," + addr_str(shared),
         "Address at position 1 is not a regular address (type 0x02)"},
        {"1.0", "0.1", "1", addr_str(shared), "Can't parse pkey hashes from input (invalid format or duplicates)"},
        {"1.0", "0.1", "1", h1 + "," + h1, "Can't parse pkey hashes from input (invalid format or duplicates)"},
        {"1.0", "0.1", "4", h1 + "," + h2 + "," + h3, "Quantity of owners 3 should not be less than signs_minimum (4)"},
        {"1.0", "0.1", "-1", h1, "Quantity of owners 1 should not be less than signs_minimum (4294967295)"},
    };
    // Positions in the message count from 0, so the second address is position 1. A shared address
    // on its own gets the general parse message instead. A minimum of "-1" wraps to 4294967295 and
    // then fails the comparison with the number of owners.
    for (const row &r : rows) {
        json_object *reply = hold("DUN", r.value, r.fee, r.minimum, r.owners);
        EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{{-2, r.message}})) << r.owners;
        json_object_put(reply);
    }
    EXPECT_EQ(s_node->requestCount(), 0u);
    // A signs minimum with letters after its digits reads as the digits.
    fix("net get fee", fee_reply("0", fee_addr));
    fix("wallet outputs", outs_reply({"5.0"}));
    // "2nd" is read as 2, which two owners just satisfy, so the hold succeeds; "x2" above has no
    // leading digits and is refused.
    json_object *reply = hold("DUN", "1.0", "0.1", "2nd", h1 + "," + h2);
    EXPECT_TRUE(zyr_chain_tx_compose_reply_ok(reply)) << json_object_to_json_string(reply);
    json_object_put(reply);
}

TEST_F(SharedComposeTest, HoldWorkerWithoutWalletReportsIt)
{
    zyr_chain_tx_compose_config_t *c = config();
    zyr_hash_fast_t h = hash_of(1);
    // Calls the worker directly with a null wallet address. It returns no transaction and leaves
    // its error in the config, from which the reply is then made.
    EXPECT_EQ(zyr_chain_tx_compose_datum_wallet_shared_hold_ext(nullptr, "DUN", coins("1"), coins("0.1"), 1, nullptr, 0,
                                                                &h, 1, nullptr, c),
              nullptr);
    json_object *reply = zyr_chain_tx_compose_config_return_response(c);
    auto errors = errors_of(reply);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, -2);
    json_object_put(reply);
}

TEST_F(SharedComposeTest, RefillSpendsTheLatestOutputAndKeepsItsRecords)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    fix("wallet outputs", outs_reply({"10.0"}));
    fix_chain(coins("3.0"), "DUN");
    zyr_chain_addr_t shared;
    zyr_chain_addr_fill_shared(&shared, c_net_id, &hold_hash);
    json_object *reply = refill("2.0", "0.1", addr_str(shared));
    tx_items it;
    read_items(reply, it);
    // in, in_cond, raised shared output, refill record, change, network fee, fee
    EXPECT_EQ(it.types(), (std::vector<uint8_t>{0x00, 0x50, 0x61, 0x80, 0x13, 0x13, 0x61}));
    auto *in = it.as<zyr_chain_tx_in_cond_t>(1);
    // The conditional input names final_hash although the caller gave the address of hold_hash.
    EXPECT_EQ(hex(in->prev_hash), hex(final_hash));
    EXPECT_EQ(zyr_test::value_of(in->prev_idx), 1u);
    EXPECT_EQ(zyr_test::value_of(in->receipt_idx), 0xFFFFFFFFu);
    auto *c = it.as<zyr_chain_tx_out_cond_t>(2);
    // The new shared output holds the old value plus the refill: 3.0 + 2.0 = 5.0.
    EXPECT_TRUE(same(c->value, coins("5.0")));
    // Rebuilt with the arguments fix_chain used, to have the original records for a byte-by-byte
    // comparison. Owners and tag must survive a refill unchanged.
    zyr_chain_datum_tx_t *old = latest_tx(coins("3.0"), {hash_of(0x31), hash_of(0x32)});
    auto *old_cond = zyr_chain_datum_tx_out_cond_get(old, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED, nullptr);
    // The sizes have to match before memcmp, otherwise it could read past the shorter record
    // block.
    ASSERT_EQ(zyr_test::value_of(c->tsd_size), zyr_test::value_of(old_cond->tsd_size));
    EXPECT_EQ(memcmp(c->tsd, old_cond->tsd, c->tsd_size), 0);
    EXPECT_EQ(zyr_test::value_of(c->subtype_body.wallet_shared.signers_minimum), 2u);
    zyr_chain_datum_tx_delete(old);
    uint16_t type = 0;
    const uint8_t *data = it.tsd_data(3, &type);
    // Record type 0x15 holds the amount added, 2.0, and not the new total.
    EXPECT_EQ(type, 0x15);
    uint256_t added;
    memcpy(&added, data, sizeof(added));
    EXPECT_TRUE(same(added, coins("2.0")));
    // The refill itself comes from the wallet: 10.0 - 2.0 - 0.2 - 0.1 = 7.7.
    expect_out(it, 4, from, coins("7.7"), "DUN");
    expect_out(it, 5, fee_addr, coins("0.2"), "DUN");
    expect_fee(it, 6, coins("0.1"));
    json_object_put(reply);
    // The chain's latest transaction is looked up, not the hold transaction.
    auto cmds = commands(*s_node);
    ASSERT_FALSE(cmds.empty());
    EXPECT_EQ(cmds.front(), "ledger;info;-hash;" + hex(hold_hash) + ";-net;Dunmoor");
    // The last request is for the latest transaction and asks for its JSON form; the first one
    // named the hold transaction without that option.
    EXPECT_EQ(cmds.back(), "ledger;info;-hash;" + hex(final_hash) + ";-net;Dunmoor;-tx_to_json");
}

TEST_F(SharedComposeTest, RefillRefusals)
{
    zyr_chain_addr_t elsewhere;
    // A network id one higher gives a well-formed shared address that belongs to another network
    // and is therefore not recognized.
    zyr_chain_addr_fill_shared(&elsewhere, c_net_id + 1, &hold_hash);
    json_object *reply = refill("2.0", "0.1", addr_str(elsewhere));
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{
                                    {2, "Can't recognize " + addr_str(elsewhere) + " as a hash or shared address"}}));
    json_object_put(reply);
    reply = refill("0", "0.1", hex(hold_hash));
    EXPECT_EQ(errors_of(reply)[0].first, 2);
    json_object_put(reply);
    EXPECT_EQ(s_node->requestCount(), 0u);

    // The node's ledger refuses the hold transaction.
    s_node->setSwitch("ledger info", "error", R"({"code":5,"message":"not found"})");
    reply = refill("2.0", "0.1", hex(hold_hash));
    // Looks at the last entry, because the node's own error may be reported ahead of the
    // composer's.
    EXPECT_EQ(errors_of(reply).back(), std::make_pair(3, std::string("Can't get ledger info")));
    json_object_put(reply);
    // Switched off again so that the overflow case below gets its ledger replies.
    s_node->setSwitch("ledger info", "off");

    // A new value over 256 bits.
    fix("net get fee", fee_reply("0", fee_addr));
    fix("wallet outputs", outs_reply({"10.0"}));
    // With the shared value already at the 256-bit maximum, adding 2.0 cannot be represented. The
    // call must fail without items and not wrap to a small value.
    fix_chain(uint256_max, "DUN");
    reply = refill("2.0", "0.1", hex(hold_hash));
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{{4, "Integer overflow in TX composer"}}));
    EXPECT_FALSE(json_object_object_get_ex(reply, "items", nullptr));
    json_object_put(reply);
}

TEST_F(SharedComposeTest, TakeToTwoReceivers)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    fix("wallet outputs", outs_reply({"1.0"}));
    // The shared funds are in TOK while the fees are in DUN, so the fee input and its change stay
    // separate from the amounts taken.
    fix_chain(coins("10.0"), "TOK");
    zyr_chain_addr_t b = make_addr(3);
    json_object *reply = take(hex(hold_hash), "1.5,2.5", "0.1", addr_str(to) + "," + addr_str(b));
    tx_items it;
    read_items(reply, it);
    // fee in, in_cond, two receivers, rest, receivers count, sum taken, network fee, fee, fee change
    EXPECT_EQ(it.types(), (std::vector<uint8_t>{0x00, 0x50, 0x13, 0x13, 0x61, 0x80, 0x80, 0x13, 0x61, 0x13}));
    EXPECT_EQ(hex(it.as<zyr_chain_tx_in_cond_t>(1)->prev_hash), hex(final_hash));
    expect_out(it, 2, to, coins("1.5"), "TOK");
    expect_out(it, 3, b, coins("2.5"), "TOK");
    // What remains goes into a new shared output: 10.0 - 1.5 - 2.5 = 6.0.
    EXPECT_TRUE(same(it.as<zyr_chain_tx_out_cond_t>(4)->value, coins("6.0")));
    uint16_t type = 0;
    uint32_t n = 0;
    memcpy(&n, it.tsd_data(5, &type), 4);
    // Record 0x13 holds the number of receivers as 32 bits; record 0x14 holds the total taken, 1.5
    // + 2.5 = 4.0.
    EXPECT_EQ(type, 0x13);
    EXPECT_EQ(n, 2u);
    uint256_t sum;
    memcpy(&sum, it.tsd_data(6, &type), sizeof(sum));
    EXPECT_EQ(type, 0x14);
    EXPECT_TRUE(same(sum, coins("4.0")));
    expect_out(it, 7, fee_addr, coins("0.2"), "DUN");
    expect_fee(it, 8, coins("0.1"));
    // The 1.0 DUN coin covers both fees: 1.0 - 0.2 - 0.1 = 0.7.
    expect_out(it, 9, from, coins("0.7"), "DUN");
    json_object_put(reply);
}

TEST_F(SharedComposeTest, TakingTheWholeValueStillWritesTheSharedOutput)
{
    fix("net get fee", fee_reply("0", fee_addr));
    // The coin equals the fee exactly and the network fee is zero, so neither a network fee output
    // nor change is written. The fee comes from the wallet even though the shared funds are also
    // in DUN.
    fix("wallet outputs", outs_reply({"0.1"}));
    fix_chain(coins("10.0"), "DUN");
    json_object *reply = take(hex(hold_hash), "10.0", "0.1", addr_str(to));
    tx_items it;
    read_items(reply, it);
    // No receivers count with one receiver; no fee change when the fee is covered exactly.
    EXPECT_EQ(it.types(), (std::vector<uint8_t>{0x00, 0x50, 0x13, 0x61, 0x80, 0x61}));
    // 10.0 - 10.0 leaves zero, and the shared output is still written with that value.
    EXPECT_TRUE(same(it.as<zyr_chain_tx_out_cond_t>(3)->value, uint256_0));
    json_object_put(reply);
}

TEST_F(SharedComposeTest, TakeRefusals)
{
    std::string two = addr_str(to) + "," + addr_str(make_addr(3));
    struct row {
        std::string shared;
        const char *values, *fee;
        std::string receivers;
        int code;
    } rows[] = {
        {hex(hold_hash), "1,2", "0.1", two + "," + addr_str(make_addr(4)), -6},
        {hex(hold_hash), "1", "0.1", "nonsense", -6},
        {hex(hold_hash), "1", "0", addr_str(to), -5},
        {hex(hold_hash), "1,0", "0.1", two, -8},
        {"nothing", "1", "0.1", addr_str(to), -3},
    };
    // In order: three receivers for two values, a receiver that is no address, a zero fee, a zero
    // among the values, and funds that are neither hash nor address.
    for (const row &r : rows) {
        json_object *reply = take(r.shared, r.values, r.fee, r.receivers);
        auto errors = errors_of(reply);
        ASSERT_EQ(errors.size(), 1u) << r.values;
        EXPECT_EQ(errors[0].first, r.code) << r.values;
        json_object_put(reply);
    }
    EXPECT_EQ(s_node->requestCount(), 0u);

    std::string spender = hex(hash_of(0xCC));
    // Marks output 1, the shared one, as spent, so the refusal can name the spending transaction.
    fix_chain(coins("10.0"), "DUN", spender.c_str());
    json_object *reply = take(hex(hold_hash), "1", "0.1", addr_str(to));
    EXPECT_EQ(errors_of(reply),
              (std::vector<std::pair<int, std::string>>{{-11, "Out cond wallet shared already spent by " + spender}}));
    json_object_put(reply);
    // The spent check comes before the fee and the wallet's coins are asked for; otherwise there
    // would be more than two requests.
    EXPECT_EQ(s_node->requestCount(), 2u);  // shared record and latest transaction only

    // The shared output holds less than asked.
    s_node->clear();
    fix("net get fee", fee_reply("0", fee_addr));
    fix("wallet outputs", outs_reply({"1.0"}));
    // The funds hold 1.0 and the take asks for 2.0. The wallet's coin covers the fee, so the
    // shortage can only be in the shared output.
    fix_chain(coins("1.0"), "DUN");
    reply = take(hex(hold_hash), "2.0", "0.1", addr_str(to));
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{
                                    {-10, "Conditional output of requested TX have not enough funds"}}));
    json_object_put(reply);
}

// Adds a real wallet whose key can be an owner, and a pending transaction in the mempool for it to
// sign.
class SharedSignTest : public SharedComposeTest {
protected:
    void SetUp() override
    {
        SharedComposeTest::SetUp();
        zyr_sign_type_t dil = zyr_sign_type_from_str("sig_dil");
        const char seed[] = "shared funds co-signer seed";
        wallet =
            zyr_chain_wallet_create_with_seed_multi("owner", dir.path().c_str(), &dil, 1, seed, sizeof(seed), nullptr);
        ASSERT_TRUE(wallet);
        // The key hash is kept so that tests can list this wallet among the owners or leave it
        // out.
        ASSERT_EQ(zyr_chain_wallet_get_pkey_hash(wallet, &owner), 0);
    }
    // Runs before the members are destroyed, so the wallet is closed while dir still exists.
    void TearDown() override { zyr_chain_wallet_close(wallet); }
    // A pending take in the mempool owned by the given key hashes.
    void fix_pending(const std::vector<zyr_hash_fast_t> &owners, bool is_take = true)
    {
        zyr_chain_datum_tx_t *tx = latest_tx(coins("5.0"), owners);
        if (is_take) {
            uint256_t sum = coins("1.0");
            // Record 0x14 is the one a composed take writes for the sum taken.
            zyr_chain_tx_tsd_t *t = zyr_chain_datum_tx_item_tsd_create(&sum, 0x14, sizeof(sum));
            EXPECT_EQ(zyr_chain_datum_tx_add_item(&tx, t), 1);
            free(t);
        }
        fix("mempool dump", tx_reply(tx));
        // Reset because a test may call this several times; the count must describe the latest
        // transaction alone.
        items_before = 0;
        // Counts the items as the node will report them, so a test can tell whether a signature
        // was appended.
        zyr_tx_walk(tx, [&](uint8_t *, size_t, size_t) {
            items_before++;
            return true;
        });
        zyr_chain_datum_tx_delete(tx);
    }
    wallet_test::TempDir dir;
    zyr_chain_wallet_t *wallet = nullptr;
    zyr_hash_fast_t owner;
    size_t items_before = 0;
    std::string pending = hex(hash_of(0xDD));
};

TEST_F(SharedSignTest, OwnerSignsThePendingTake)
{
    // The wallet's key is second in the list, so the owner check has to look beyond the first
    // entry.
    fix_pending({hash_of(0x31), owner});
    json_object *reply = sign(pending, "owner", dir.path().c_str(), nullptr, nullptr);
    tx_items it;
    read_items(reply, it);
    // Exactly one item is added, and it is the last; the fetched items stay in front of it.
    ASSERT_EQ(it.at.size(), items_before + 1);
    EXPECT_EQ(*it.at.back(), ZYR_CHAIN_TX_ITEM_TYPE_SIG);
    EXPECT_EQ(zyr_chain_datum_tx_verify_sign(it.tx, 0), 0);
    json_object_put(reply);
    // Signing makes a single request: no fee, coins or ledger data are needed for a transaction
    // that already exists.
    EXPECT_EQ(commands(*s_node),
              (std::vector<std::string>{"mempool;dump;-datum;" + pending + ";-net;Dunmoor;-chain;main;-tx_to_json"}));
}

TEST_F(SharedSignTest, RefusalsAndTheUnsignedFetch)
{
    // Not an owner: named by its key hash, nothing returned.
    fix_pending({hash_of(0x31)});
    json_object *reply = sign(pending, "owner", dir.path().c_str(), nullptr, nullptr);
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{
                                    {-8, "Signing pkey hash " + hex(owner) + " is not the owner"}}));
    EXPECT_FALSE(json_object_object_get_ex(reply, "items", nullptr));
    json_object_put(reply);

    // Without wallet and certificate the take comes back as fetched, without an owner check.
    reply = zyr_chain_tx_compose_wallet_shared_without_sign(
        node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr), pending.c_str());
    tx_items it;
    read_items(reply, it);
    EXPECT_EQ(it.at.size(), items_before);
    json_object_put(reply);

    fix_pending({owner}, false);
    // No wallet or certificate is given here, so the check for a take applies even when nothing is
    // to be signed.
    reply = sign(pending, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{{-7, "Transaction is not a take"}}));
    json_object_put(reply);

    // Starts the request count anew for the rows below, which must fail before the mempool is
    // asked.
    s_node->clear();
    struct row {
        const char *hash, *wallet, *path, *cert;
        int code;
    } rows[] = {
        {pending.c_str(), "owner", nullptr, nullptr, -11},  // a wallet name needs its directory
        {pending.c_str(), "owner", "/nonexistent", nullptr, -136},
        {pending.c_str(), "owner", dir.path().c_str(), "c", -2},  // both wallet and certificate
        {pending.c_str(), "../owner", dir.path().c_str(), nullptr, -11},
        {"not a hash", nullptr, nullptr, nullptr, -3},
    };
    // A name that leaves the directory gives the same -11 as a missing directory, while a
    // directory that does not exist gives -136 from opening the wallet.
    for (const row &r : rows) {
        reply = sign(r.hash, r.wallet, r.path, nullptr, r.cert);
        auto errors = errors_of(reply);
        // At least one entry is required, not exactly one; only the first code is compared.
        ASSERT_FALSE(errors.empty()) << r.code;
        EXPECT_EQ(errors[0].first, r.code);
        EXPECT_FALSE(json_object_object_get_ex(reply, "items", nullptr));
        json_object_put(reply);
    }
    EXPECT_EQ(s_node->requestCount(), 0u);
}

}  // namespace

namespace {

TEST_F(SharedSignTest, CertificateOwnerSignsToo)
{
    // The seed length 5 covers the letters of "owner" without the terminator.
    zyr_cert_t *cert = zyr_cert_generate_mem_with_seed("i26_shared_owner", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "owner", 5);
    ASSERT_TRUE(cert);
    // Registers the certificate, since sign passes just its name and the composer has to find it
    // by that.
    ASSERT_EQ(zyr_cert_add(cert), 0);
    zyr_hash_fast_t cert_owner;
    ASSERT_EQ(zyr_cert_get_pkey_hash(cert, &cert_owner), 0);
    // Both keys are owners, but only the certificate is passed, so its key is the one that signs.
    fix_pending({owner, cert_owner});
    json_object *reply = sign(pending, nullptr, nullptr, nullptr, "i26_shared_owner");
    tx_items it;
    read_items(reply, it);
    ASSERT_EQ(it.at.size(), items_before + 1);
    EXPECT_EQ(zyr_chain_datum_tx_verify_sign(it.tx, 0), 0);
    json_object_put(reply);
    reply = sign(pending, nullptr, nullptr, nullptr, "i26_no_such_cert");
    // An unknown certificate name has its own code, distinct from the -8 given to a key that is
    // not an owner.
    EXPECT_EQ(errors_of(reply)[0].first, -12);
    json_object_put(reply);
}

TEST_F(SharedComposeTest, MissingRequiredTextsGiveNoReply)
{
    const char *h = "0x01";
    std::string a = addr_str(to);
    // A null in a required text or address gives a null result and no JSON reply, so there is
    // nothing to release. The five calls leave out the network name, ticker, wallet address,
    // receivers and node address in turn; the null tag and the null wallet and certificate are
    // allowed.
    EXPECT_EQ(zyr_chain_tx_compose_wallet_shared_hold(node_at(c_net_id, nullptr, c_native, "127.0.0.1", port, nullptr),
                                                      &from, "DUN", "1", "1", "1", h, nullptr),
              nullptr);
    EXPECT_EQ(zyr_chain_tx_compose_wallet_shared_hold(node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr),
                                                      &from, nullptr, "1", "1", "1", h, nullptr),
              nullptr);
    EXPECT_EQ(zyr_chain_tx_compose_wallet_shared_refill(node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr),
                                                        nullptr, "1", "1", h),
              nullptr);
    EXPECT_EQ(zyr_chain_tx_compose_wallet_shared_take(node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr),
                                                      &from, h, "1", "1", nullptr),
              nullptr);
    EXPECT_EQ(zyr_chain_tx_compose_wallet_shared_sign(node_at(c_net_id, c_net, c_native, nullptr, port, nullptr), h,
                                                      nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // A context that cannot be made: the call's own config-failure entry.
    json_object *reply = zyr_chain_tx_compose_wallet_shared_take(
        node_at(0, c_net, c_native, "127.0.0.1", port, nullptr), &from, h, "1", "1", a.c_str());
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{{1, "Can't create compose config"}}));
    json_object_put(reply);
    EXPECT_EQ(s_node->requestCount(), 0u);
}

}  // namespace
