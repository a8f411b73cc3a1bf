// Conditional service payments and stake locks against the fake node, item by item.
#include "tests/chain/wallet/compose_test_support.h"

#include "chain/common/zyr_chain_net_tx_json_read.h"
#include "sdk/core/zyr_time.h"
#include "tests/support/zyr_test_packed.h"

#include <ctime>

using namespace compose_test;

namespace {

// Fixture for conditional service payments. The tests go through the public composer by way of
// cond(), apart from WorkerRefusalsCarryAnEntry, which calls the worker function underneath it to
// reach a refusal there.
class CondComposeTest : public ComposeTest {
protected:
    // The parameter order differs from the composer's: cert and per_unit come last here so that
    // they can default to null, while the composer takes cert right after the wallet address and
    // per_unit before uid. The caller owns the returned JSON and releases it with json_object_put.
    json_object *cond(const char *ticker, const char *value, const char *fee, const char *unit, const char *uid,
                      const char *pkey_hash, const char *cert = nullptr, const char *per_unit = nullptr)
    {
        return zyr_chain_tx_compose_tx_cond_create(node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr),
                                                   ticker, &from, cert, value, fee, unit, per_unit, uid, pkey_hash);
    }
};

TEST_F(CondComposeTest, PaymentLocksTheValueForTheProvider)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    fix("wallet outputs", outs_reply({"5.0"}));
    std::string key = hex(hash_of(0x5C));
    // The amounts are written with a decimal point, which makes them coins. The unit price limit
    // of 0.5 is separate from the locked value of 1.0 and does not enter the change calculation.
    json_object *reply = cond("DUN", "1.0", "0.1", "PCS", "42", key.c_str(), nullptr, "0.5");
    tx_items it;
    read_items(reply, it);
    // The order is input, conditional payment, network fee, fee, change. The indexes 1 to 4 used
    // below depend on it, so a new item in the composer shifts the checks that follow.
    EXPECT_EQ(it.types(), (std::vector<uint8_t>{0x00, 0x61, 0x13, 0x61, 0x13}));
    auto *c = it.as<zyr_chain_tx_out_cond_t>(1);
    EXPECT_EQ(c->subtype, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY);
    EXPECT_EQ(zyr_test::value_of(c->srv_uid), 42u);
    EXPECT_TRUE(same(c->value, coins("1.0")));
    EXPECT_EQ(zyr_test::value_of(c->subtype_body.srv_pay.unit), 0x22u);
    // The provider's key hash goes in as hex text and must come back unchanged from the binary
    // field.
    EXPECT_EQ(hex(c->subtype_body.srv_pay.pkey_hash), key);
    EXPECT_TRUE(same(c->subtype_body.srv_pay.unit_price_max_datoshi, coins("0.5")));
    expect_out(it, 2, fee_addr, coins("0.2"), "DUN");
    expect_fee(it, 3, coins("0.1"));
    // The change is what the single 5.0 input leaves: 5.0 - 1.0 locked - 0.2 network fee - 0.1 fee
    // = 3.7.
    expect_out(it, 4, from, coins("3.7"), "DUN");
    json_object_put(reply);
}

TEST_F(CondComposeTest, RefusalsComeBeforeAnyRequest)
{
    std::string key = hex(hash_of(0x5C));
    // The rows reach different checks and expect different codes. The unit name is case sensitive
    // (sec is refused, SEC passes in the next row), the service UID 0x10 is refused where the
    // decimal 42 passes, and zero is refused for the value as well as for the fee. Code 4 covers
    // both amounts, so the quoted text in the message is what tells them apart.
    struct row {
        const char *ticker, *value, *fee, *unit, *uid, *hash, *cert;
        int code;
        const char *message;
    } rows[] = {
        {"DUN", "1.0", "0.1", "sec", "42", key.c_str(), nullptr, 3,
         "Can't recognize unit 'sec'. Unit must look like { B | SEC }\n"},
        {"DUN", "1.0", "0.1", "SEC", "0x10", key.c_str(), nullptr, 2, "Can't find service UID 0x10"},
        {"DUN", "0.0", "1", "B", "42", key.c_str(), nullptr, 4, "Can't recognize value '0.0' as a number\n"},
        {"DUN", "1", "0", "B", "42", key.c_str(), nullptr, 4, "Can't recognize value '0' as a number\n"},
        {"DUN", "1", "1", "B", "42", "garbage", nullptr, 7, "Cert '' doesn't contain a valid public key\n"},
        {"DUN", "1", "1", "B", "42", nullptr, "no-such-cert-i26", 6, "Can't find cert 'no-such-cert-i26'\n"},
        {"TOK", "1", "1", "B", "42", key.c_str(), nullptr, 8,
         "Pay for service should be only in native token_ticker\n"},
    };
    for (const row &r : rows) {
        json_object *reply = cond(r.ticker, r.value, r.fee, r.unit, r.uid, r.hash, r.cert);
        // Comparing the whole list also proves that one bad argument gives exactly one entry, with
        // no follow-up errors behind it.
        EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{{r.code, r.message}})) << r.message;
        json_object_put(reply);
    }
    // No replies are registered in this test. A count of zero shows that the arguments are checked
    // before the node is contacted.
    EXPECT_EQ(s_node->requestCount(), 0u);
    // A missing unit, or neither a key hash nor a certificate, gives a null reply instead of an
    // error object, so there is nothing to release here. Callers have to handle both forms of
    // refusal.
    EXPECT_EQ(cond("DUN", "1", "1", nullptr, "42", key.c_str()), nullptr);
    EXPECT_EQ(cond("DUN", "1", "1", "B", "42", nullptr), nullptr);
}

TEST_F(CondComposeTest, WorkerRefusalsCarryAnEntry)
{
    zyr_chain_tx_compose_config_t *c = config();
    // The worker reports failure in two places: it returns null, and it leaves the reason in the
    // config, from which the response is built afterwards.
    EXPECT_EQ(zyr_chain_tx_compose_datum_tx_cond_create(&from, nullptr, "DUN", coins("1"), uint256_0, 2, 1,
                                                        coins("0.1"), nullptr, 0, c),
              nullptr);
    json_object *reply = zyr_chain_tx_compose_config_return_response(c);
    auto errors = errors_of(reply);
    // This has to be an ASSERT, since the next line indexes the vector and would read past its end
    // if no entry were present.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, 5);
    json_object_put(reply);
}

// Fixture for both halves of a stake lock: hold() creates the lock and take() releases it. take()
// needs a ledger reply that describes the earlier hold, which fix_hold() supplies.
class StakeLockTest : public ComposeTest {
protected:
    void SetUp() override
    {
        ComposeTest::SetUp();
        // Each ticker has a balance of 50.0 coins, one coin being 10^18 mivanto. This is the limit
        // for a hold: HoldRefusals asks for 60.0 and is refused for insufficient funds.
        fix("wallet info", R"({"result":[[{"tokens":[{"token":{"ticker":"DUN"},"mivanto":"50000000000000000000"},)"
                           R"({"token":{"ticker":"TOK"},"mivanto":"50000000000000000000"}]}]]})");
    }
    json_object *hold(const char *ticker, const char *value, const char *date, const char *fee,
                      const char *reinvest = nullptr)
    {
        // The 0x55 is the chain id that the native hold test expects to find in the emission
        // input.
        return zyr_chain_tx_compose_stake_lock_hold(node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr),
                                                    0x55, ticker, &from, value, date, nullptr, fee, reinvest);
    }
    json_object *take(const std::string &hash, const char *fee)
    {
        return zyr_chain_tx_compose_stake_lock_take(node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr),
                                                    &from, hash.c_str(), fee);
    }
    // A hold transaction as the ledger shows it: the stake_lock output first.
    void fix_hold(const char *ticker, uint256_t value, uint64_t unlock)
    {
        // The lock is added as the first item because take() spends output 0 of the hold
        // transaction. The transaction keeps its own copy of the item, so the lock is freed at
        // once.
        zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
        zyr_chain_tx_out_cond_t *lock =
            zyr_chain_datum_tx_item_out_cond_create_srv_stake_lock(0x12, value, unlock, uint256_0);
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&tx, lock), 1);
        free(lock);
        // The lock output is created without a ticker, so the ticker travels in a JSON object next
        // to the transaction. The reply text must be built before the transaction is deleted.
        fix("ledger info", tx_reply(tx, std::string(R"({"token_ticker":")") + ticker + "\"}"));
        zyr_chain_datum_tx_delete(tx);
    }
    // The form is YYMMDD: two digits each for year, month and day.
    std::string future = "301231";  // 31 December 2030
    std::string hold_hash = hex(hash_of(0x44));
};

TEST_F(StakeLockTest, HoldOfTheNativeTicker)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    fix("wallet outputs", outs_reply({"20.0"}));
    json_object *reply = hold("DUN", "10.0", future.c_str(), "0.1", "50.25");
    tx_items it;
    read_items(reply, it);
    // in, emission input, lock, network fee, fee, change, delegated tokens
    EXPECT_EQ(it.types(), (std::vector<uint8_t>{0x00, 0x40, 0x61, 0x13, 0x61, 0x13, 0x13}));
    auto *ems = it.as<zyr_chain_tx_in_ems_t>(1);
    EXPECT_EQ(zyr_test::value_of(ems->chain_id), 0x55u);
    EXPECT_STREQ(ems->ticker, "mDUN");
    // The emission input carries an all-zero emission hash, so the chain id and the ticker are
    // what identify it.
    EXPECT_EQ(hex(ems->ems_hash), hex(hash_of(0)));
    auto *lock = it.as<zyr_chain_tx_out_cond_t>(2);
    EXPECT_EQ(lock->subtype, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK);
    EXPECT_EQ(zyr_test::value_of(lock->srv_uid), 0x12u);
    EXPECT_TRUE(same(lock->value, coins("10.0")));
    EXPECT_EQ(zyr_test::value_of(lock->subtype_body.srv_stake_lock.time_unlock),
              zyr_time_from_str_simplified("301231"));
    // The percentage is stored on the same scale as coins, so 50.25 percent equals coins("50.25")
    // and not a fraction of one.
    EXPECT_TRUE(same(lock->subtype_body.srv_stake_lock.reinvest_percent, coins("50.25")));
    expect_out(it, 3, fee_addr, coins("0.2"), "DUN");
    expect_fee(it, 4, coins("0.1"));
    // 20.0 - 10.0 locked - 0.2 - 0.1 = 9.7. The delegated tokens do not reduce this, because they
    // come from the emission input: one thousandth of the stake, 10.0 / 1000 = 0.01 mDUN.
    expect_out(it, 5, from, coins("9.7"), "DUN");
    expect_out(it, 6, from, coins("0.01"), "mDUN");
    json_object_put(reply);
}

TEST_F(StakeLockTest, HoldOfAnotherTokenHasTwoSelections)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    fix("wallet outputs", outs_reply({"12.0"}));
    // Without a decimal point the value 1000 means 1000 mivanto, but the reinvest text 100 means
    // 100 whole percent. The two arguments read plain integers differently.
    json_object *reply = hold("TOK", "1000", future.c_str(), "0.1", "100");
    tx_items it;
    read_items(reply, it);
    // token in, native in, emission, lock, network fee, fee, token change, native change, delegated
    EXPECT_EQ(it.types(), (std::vector<uint8_t>{0x00, 0x00, 0x40, 0x61, 0x13, 0x61, 0x13, 0x13, 0x13}));
    EXPECT_TRUE(same(it.as<zyr_chain_tx_out_cond_t>(3)->subtype_body.srv_stake_lock.reinvest_percent, coins("100.0")));
    uint256_t thousand = {};
    thousand.lo = 1000;
    // The stake is paid in TOK and the fees in DUN, so there are two separate changes. Both
    // selections get the same 12.0 reply: TOK leaves 12.0 less 1000 mivanto, DUN leaves 12.0 - 0.2
    // - 0.1 = 11.7.
    uint256_t rest = zyr_tx_json::sub(coins("12.0"), thousand);
    expect_out(it, 6, from, rest, "TOK");
    expect_out(it, 7, from, coins("11.7"), "DUN");
    uint256_t one = {};
    one.lo = 1;  // 1000 mivanto lock 1 mivanto of delegated tokens
    expect_out(it, 8, from, one, "mTOK");
    json_object_put(reply);
}

TEST_F(StakeLockTest, HoldRefusals)
{
    // 999 mivanto is refused because a thousandth of it rounds down to zero delegated tokens; 1000
    // is the smallest amount that yields one. The four date rows share code -8, so their messages
    // distinguish a bad length, month 13, day 00 and a past date. Reinvest is refused above 100
    // percent and below zero.
    struct row {
        const char *ticker, *value, *date, *fee, *reinvest;
        int code;
        const char *message;
    } rows[] = {
        {"XYZ", "1.0", "301231", "0.1", nullptr, -2, "Invalid token 'XYZ'\n"},
        {"DUN", "0", "301231", "0.1", nullptr, -3, "Invalid coins format\n"},
        {"NOM", "1.0", "301231", "0.1", nullptr, -4, "No delegated token found\n"},
        {"DUN", "999", "301231", "0.1", nullptr, -5, "Invalid coins format\n"},
        {"DUN", "1.0", "301231", "0", nullptr, -7, "Invalid fee format\n"},
        {"DUN", "1.0", "3012", "0.1", nullptr, -8, "Invalid time staking format\n"},
        {"DUN", "1.0", "301331", "0.1", nullptr, -8, "Invalid time staking month\n"},
        {"DUN", "1.0", "301200", "0.1", nullptr, -8, "Invalid time staking day\n"},
        {"DUN", "1.0", "200101", "0.1", nullptr, -8, "Time staking is in the past\n"},
        {"DUN", "1.0", "301231", "0.1", "100.5", -9, "Invalid reinvest percentage\n"},
        {"DUN", "1.0", "301231", "0.1", "101", -9, "Invalid reinvest percentage\n"},
        {"DUN", "1.0", "301231", "0.1", "-5", -9, "Invalid reinvest percentage\n"},
        {"DUN", "60.0", "301231", "0.1", nullptr, -12, "Insufficient funds in wallet\n"},
    };
    for (const row &r : rows) {
        json_object *reply = hold(r.ticker, r.value, r.date, r.fee, r.reinvest);
        EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{{r.code, r.message}})) << r.value;
        json_object_put(reply);
    }
    // A missing context argument shows as the config-failure entry.
    json_object *reply =
        zyr_chain_tx_compose_stake_lock_hold(node_at(c_net_id, c_net, c_native, "127.0.0.1", 0, nullptr), 1, "DUN",
                                             &from, "1.0", "301231", nullptr, "0.1", nullptr);
    // Port 0 is the missing argument here. The other arguments would pass.
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{{-1, "Can't create compose config"}}));
    json_object_put(reply);
}

TEST_F(StakeLockTest, TakeReturnsTheStakeAndBurnsTheDelegatedTokens)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    fix("wallet outputs", outs_reply({"1.0"}));
    // An unlock time of 1000 seconds after the epoch is long past, so the time check lets the
    // stake go.
    fix_hold("DUN", coins("10.0"), 1000);
    json_object *reply = take(hold_hash, "0.1");
    // The burn output (to the blank address) is written to the JSON; the transaction reader
    // accepts it only where a network recognises the release, so the items are checked on
    // the worker's transaction.
    EXPECT_TRUE(zyr_chain_tx_compose_reply_ok(reply)) << json_object_to_json_string(reply);
    EXPECT_EQ(item_names(reply),
              (std::vector<std::string>{"in_cond", "in", "out_std", "out_cond", "out_std", "out_std", "out_std"}));
    json_object_put(reply);
    zyr_hash_fast_t h;
    ASSERT_EQ(zyr_chain_hash_fast_from_str(hold_hash.c_str(), &h), 0);
    zyr_chain_tx_compose_config_t *c = config();
    tx_items it;
    // The worker gets directly what take() reads from the ledger reply: output index 0, the
    // ticker, the stake of 10.0 and the 0.01 mDUN to burn.
    take_items(zyr_chain_tx_compose_datum_stake_lock_take(&from, &h, 0, "DUN", coins("10.0"), coins("0.1"), "mDUN",
                                                          coins("0.01"), c),
               it);
    // The config can be released before the checks, since the transaction is already held by the
    // item reader.
    json_object_put(zyr_chain_tx_compose_config_return_response(c));
    // in_cond, delegated in, network fee, fee, stake less fees, burn, delegated change
    EXPECT_EQ(it.types(), (std::vector<uint8_t>{0x50, 0x00, 0x13, 0x61, 0x13, 0x13, 0x13}));
    auto *in = it.as<zyr_chain_tx_in_cond_t>(0);
    EXPECT_EQ(hex(in->prev_hash), hold_hash);
    EXPECT_EQ(zyr_test::value_of(in->prev_idx), 0u);
    EXPECT_EQ(zyr_test::value_of(in->receipt_idx), 0u);
    expect_out(it, 2, fee_addr, coins("0.2"), "DUN");
    expect_fee(it, 3, coins("0.1"));
    // Both fees are taken from the returned stake, so no DUN input is needed: 10.0 - 0.2 - 0.1 =
    // 9.7.
    expect_out(it, 4, from, coins("9.7"), "DUN");
    zyr_chain_addr_t blank = {};
    expect_out(it, 5, blank, coins("0.01"), "mDUN");
    // The mDUN input of 1.0 pays for the burn and the remainder goes back to the wallet: 1.0 -
    // 0.01 = 0.99.
    expect_out(it, 6, from, coins("0.99"), "mDUN");
}

TEST_F(StakeLockTest, TakeRefusals)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    fix("wallet outputs", outs_reply({"1.0"}));
    // One day ahead of the current clock keeps the lock closed however late the test is run.
    fix_hold("DUN", coins("10.0"), (uint64_t)time(nullptr) + 86400);
    json_object *reply = take(hold_hash, "0.1");
    EXPECT_EQ(errors_of(reply),
              (std::vector<std::pair<int, std::string>>{{-13, "Not enough time has passed for unlocking\n"}}));
    json_object_put(reply);
    EXPECT_EQ(s_node->requestCount(), 1u);  // the ledger lookup only

    // This replaces the earlier ledger reply. The fees add up to 0.1 + 0.2 = 0.3, more than the
    // stake of 0.1 they would have to come from.
    fix_hold("DUN", coins("0.1"), 1000);
    reply = take(hold_hash, "0.1");
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{{-3, "Total fee more than stake\n"}}));
    json_object_put(reply);

    reply = take("nope", "0.1");
    // Error codes belong to a command: -2 is a bad hash here but an unknown token in a hold, and
    // -3 differs in the same way.
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{{-2, "Invalid transaction hash\n"}}));
    json_object_put(reply);
    fix_hold("DUN", coins("10.0"), 1000);
    reply = take(hold_hash, "0");
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{{-10, "Invalid fee format\n"}}));
    json_object_put(reply);
}

}  // namespace
