// Token declarations and updates against a real ledger: the check's refusals, adding (the
// record, the update table, the hard accept list, the cache record, two declarations of one
// ticker at once) and the supply arithmetic of emissions.
#include "chain/node/ledger/ledger_token_test_support.h"

#include "sdk/core/zyr_config.h"
#include "sdk/io/reactor_test.h"

#include <fstream>
#include <latch>
#include <thread>
#include <unistd.h>

namespace {

using namespace ledger_test;

// Builds signed token declarations and updates, spoils them in one respect at a time, and passes
// them to a trial check or to the adding call of a real ledger. The two calls can disagree, as
// with legacy layouts and hard-accepted datums, so several tests run both on the same bytes. Later
// tests look into the resulting record, its copy in the cache and the supply left after emissions.
// The tests that need a config or the cache free the fixture's ledger and create another, since
// create() has already run in the set-up.
class LedgerTokenCheckTest : public TokenFixture {
protected:
    void SetUp() override
    {
        TokenFixture::SetUp();
        create(0x0101);
    }
};

TEST_F(LedgerTokenCheckTest, HeaderRefusals)
{
    struct row {
        const char *what;
        // Runs on a fresh valid declaration before it is built, so each row differs from an
        // accepted datum in one respect.
        std::function<void(token_datum &)> change;
        int code;
        const char *line;
    } rows[] = {
        {"nine characters", [](token_datum &d) { d.ticker = "ZORB12345"; }, 0, nullptr},
        {"hyphen", [](token_datum &d) { d.ticker = "ZO-RB"; }, 4, "Token ticker is not alpha-numeric"},
        {"ten characters", [](token_datum &d) { d.ticker = "ZORB123456"; }, 4, "Unreadable token ticker"},
        {"empty", [](token_datum &d) { d.ticker = ""; }, 4, "Unreadable token ticker"},
        {"simple", [](token_datum &d) { d.subtype = ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_SIMPLE; }, 4,
         "Unsupported token subtype '0x1' declaration!"},
        {"public", [](token_datum &d) { d.subtype = ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PUBLIC; }, 4,
         "Unsupported token subtype '0x4' declaration!"},
        {"unknown type", [](token_datum &d) { d.type = 0x0012; }, 2, nullptr}, // not readable
        {"no signature", [](token_datum &d) { d.signers.clear(); }, 47, "No auth signs in token 'ZORB' datum!"},
        {"update of nothing", [](token_datum &d) { d.update(); }, 9,
         "Can't update token that doesn't exist for ticker 'ZORB'"},
        {"fewer signatures than needed", [](token_datum &d) { d.signs_valid = 2; }, 47,
         "Datum token for ticker 'ZORB' has only 1 signatures out of 2"},
    };
    for (const row &r : rows) {
        token_datum d = decl();
        r.change(d);
        // Cleared for each row, so that a line logged by an earlier row cannot satisfy this one.
        m_log.clear();
        EXPECT_EQ(check(d.build()), r.code) << r.what;
        if (r.line) {
            EXPECT_TRUE(m_log.has(r.line)) << r.what << "\n" << m_log.dump();
        }
    }
    EXPECT_EQ(token(), nullptr);
}

TEST_F(LedgerTokenCheckTest, SignaturesMustBeDistinctValidAndByOwners)
{
    // Two signatures by one key.
    token_datum twice = decl("ZORB", {0, 0});
    // Two signature records but one distinct key: 1 is less than 2, which gives 47 and not the
    // bad-signature code 8.
    EXPECT_EQ(check(twice.build()), 47);
    EXPECT_TRUE(m_log.has("The number of unique token signs 1 is less than total token signs set to 2"));
    // A signature over other bytes.
    bytes d = decl().build();
    // The ticker starts at byte 6. Flipping the lowest bit turns 'O' into 'N', so the ticker still
    // reads as valid letters and the refusal is 8 for the signature, not 4 for the ticker.
    d[6 + 1] ^= 0x01; // the ticker's second letter, after signing
    EXPECT_EQ(check(d), 8);

    ASSERT_EQ(add(decl("ZORB", {0, 2}).build()), 0);
    // Signed by an owner and a stranger: one signature counts, the token needs two.
    m_log.clear();
    EXPECT_EQ(check(upd("ZORB", {0, 1}).build()), 8);
    EXPECT_TRUE(m_log.has("Datum token for ticker 'ZORB' has only 1 valid signatures out of 2")) << m_log.dump();
    EXPECT_EQ(check(upd("ZORB", {0, 2}).build()), 0);
    // Too few signature records gives 47, while enough records with too few owners among them
    // gives 8, as in the case above.
    EXPECT_EQ(check(upd("ZORB", {2}).build()), 47); // fewer records than the token needs

    // An owner key of kind ECDSA or SHIPOVNIK never matches a signature's key type.
    ASSERT_EQ(add(decl("FERN", {0}).build()), 0);
    // The unchanged key passes first, so the refusals in the loop come from the altered type
    // alone.
    EXPECT_EQ(check(upd("FERN", {0}).build()), 0);
    for (uint16_t kind : {ZYR_PKEY_TYPE_SIGN_ECDSA, ZYR_PKEY_TYPE_SIGN_SHIPOVNIK}) {
        // Writes to the ledger's stored key in place; the key bytes stay as they were.
        token("FERN")->auth_pkeys[0]->header.type = kind;
        EXPECT_EQ(check(upd("FERN", {0}).build()), 8) << kind;
    }
}

TEST_F(LedgerTokenCheckTest, IrreversibleUtxoFlagsAndRepeatedUpdates)
{
    token_datum d = decl();
    d.flags = 0x04;
    ASSERT_EQ(add(d.build()), 0);
    // An update states the flags anew and does not add to the old ones: left at 0, it would drop
    // the 0x04 set by the declaration, so it gets 49.
    token_datum drops = upd();
    drops.section(ZYR_LEDGER_TOKEN_TSD_UTXO_FLAGS, le32(0x01));
    EXPECT_EQ(check(drops.build()), 49);
    EXPECT_TRUE(m_log.has("Attempt to unset irreversible flags for token 'ZORB': old=0x00000004 new=0x00000000"))
        << m_log.dump();
    token_datum keeps = upd();
    keeps.flags = 0x04;
    keeps.section(ZYR_LEDGER_TOKEN_TSD_UTXO_FLAGS, le32(0x01));
    EXPECT_EQ(check(keeps.build()), 0);
    token_datum plain = upd();
    plain.section(DESCRIPTION, {'a', 0});
    // The built bytes are kept and reused, so the second check and add see exactly the update that
    // was already applied.
    bytes once = plain.build();
    EXPECT_EQ(check(once), 0);
    ASSERT_EQ(add(once), 0);
    m_log.clear();
    EXPECT_EQ(check(once), 3);
    EXPECT_TRUE(m_log.has("This update for token 'ZORB' was already applied"));
    EXPECT_EQ(add(once), 3);
    // The refused repeat leaves the update table with its single entry.
    EXPECT_EQ(token()->updates.size(), 1u);
    EXPECT_NE(token()->last_update_time, 0u);
    // A second declaration of the ticker.
    EXPECT_EQ(check(decl("ZORB", {1}).build()), 3);
    EXPECT_TRUE(m_log.has("Duplicate token declaration for ticker 'ZORB'"));
}

TEST_F(LedgerTokenCheckTest, LegacyLayoutIsRefusedNewAndAcceptedWhenAdded)
{
    token_datum d = decl("OLDZ", {0});
    d.section(DESCRIPTION, {'o', 'l', 'd', 0});
    bytes legacy = d.build_legacy();
    EXPECT_EQ(check(legacy), 48);
    EXPECT_TRUE(m_log.has("Legacy token type 16 isn't supported for a new declaration"));
    // The adding path takes the same bytes that the check has just refused with 48.
    EXPECT_EQ(add(legacy), 0);
    ASSERT_NE(token("OLDZ"), nullptr);
    EXPECT_STREQ(token("OLDZ")->description, "old");
    // The stored datum is 4 bytes longer than the legacy input, so the record holds a converted
    // form and not the bytes that were passed in.
    EXPECT_EQ(token("OLDZ")->datum_token_size, legacy.size() + 4);
}

TEST_F(LedgerTokenCheckTest, AddingADeclarationMakesItsRecord)
{
    token_datum d = decl("ZORB", {2, 0, 1});
    d.signs_valid = 2;
    d.flags = 0x0400;
    bytes b = d.build();
    ASSERT_EQ(add(b), 0);
    zyr_ledger_token_item_t *t = token();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->subtype, ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE);
    // A new token starts with its whole supply still to be emitted, so current and total are
    // equal.
    EXPECT_EQ(t->current_supply.lo, 1000u);
    EXPECT_EQ(t->total_supply.lo, 1000u);
    EXPECT_EQ(t->flags, 0x0400u);
    EXPECT_EQ(t->auth_signs_valid, 2u);
    ASSERT_EQ(t->auth_signs_total, 3u);
    ASSERT_EQ(t->auth_pkeys.size(), 3u);
    for (size_t i = 0; i < 3; i++) {
        // The owner keys keep the order of the signatures, here 2, 0, 1, and are not sorted.
        int k = (int[]){2, 0, 1}[i];
        EXPECT_TRUE(same(t->auth_pkey_hashes[i], pkey_hash(m_keys[k]))) << i;
        EXPECT_EQ(t->auth_pkeys[i]->header.type, ZYR_PKEY_TYPE_SIGN_DILITHIUM);
    }
    EXPECT_EQ(t->datum_token_size, b.size());
    EXPECT_EQ(memcmp(t->datum_token, b.data(), b.size()), 0);
    // The lookup returns the record's own pointer and not a copy, so it is valid only as long as
    // the record is.
    EXPECT_EQ(zyr_ledger_token_ticker_check(ledger(), "ZORB"), t->datum_token);
}

TEST_F(LedgerTokenCheckTest, HardAcceptListPassesAFailingTrialWithoutApplyingIt)
{
    token_datum d = decl("HALT");
    // The valid description stands before the unknown section 0x0010, type 16 in the log line.
    // That order lets the test see later whether anything was applied before the failure.
    d.section(DESCRIPTION, {'x', 0}).section(0x0010, {});
    bytes b = d.build();
    EXPECT_EQ(check(b), 4);
    EXPECT_TRUE(m_log.has("Unexpected TSD type 16"));

    zyr_hash_fast_t h;
    // The accept list names a datum by the hash of its full bytes, signatures included.
    zyr_hash_fast(b.data(), b.size(), &h);
    char dir[] = "/tmp/zyr_ledger_tok_hal_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string path = std::string(dir) + "/main.cfg";
    std::ofstream(path) << "[ledger]\nhard_accept_list=[" << hex(h) << "]\n";
    m_chain->config = zyr_config_open(path.c_str());
    ASSERT_NE(m_chain->config, nullptr);
    // The ledger is made again after the config is attached to the chain, so that its creation can
    // pick up the list.
    zyr_ledger_handle_free(m_net.ledger);
    create(0x0101);
    EXPECT_EQ(check(b), 0);
    // The inner check reports 12 for a datum passed by the list, which the outer check turned into
    // 0 above. Adding returns 12 as well, although the token is entered, so callers must not take
    // 12 for a refusal.
    EXPECT_EQ(zyr_ledger_pvt_token_add_check(ledger(), b.data(), b.size(), nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr),
              12);
    EXPECT_EQ(add(b), 12);
    ASSERT_NE(token("HALT"), nullptr);
    // Null although the description came before the bad section: no section of the failed trial
    // reached the record.
    EXPECT_EQ(token("HALT")->description, nullptr);
    unlink(path.c_str());
    rmdir(dir);
}

TEST_F(LedgerTokenCheckTest, TwoThreadsDeclaringOneTickerEnterOneRecord)
{
    for (int round = 0; round < 20; round++) {
        std::string ticker = "DUP" + std::to_string(round);
        // Both datums are built and signed before the threads start, so the race is over adding
        // alone. Different signers make them two distinct declarations of one ticker.
        bytes first = decl(ticker.c_str(), {0}).build(), second = decl(ticker.c_str(), {1}).build();
        int rc[2] = {-1, -1};
        // Holds each thread until both have arrived, which brings the two add() calls close
        // together.
        std::latch go(2);
        std::thread a([&] {
            go.arrive_and_wait();
            rc[0] = add(first);
        });
        std::thread b([&] {
            go.arrive_and_wait();
            rc[1] = add(second);
        });
        a.join();
        b.join();
        // Either thread may win, so the codes are compared as a pair: the smaller must be 0 and
        // the larger 3, one entry and one duplicate.
        EXPECT_EQ(std::min(rc[0], rc[1]), 0) << round;
        EXPECT_EQ(std::max(rc[0], rc[1]), 3) << round;
    }
    // 40 attempts leave 20 records in both indexes, so a losing declaration leaves nothing behind
    // in either.
    EXPECT_EQ(ledger()->priv->tokens.size(), 20u);
    EXPECT_EQ(ledger()->priv->tokens_by_ticker.size(), 20u);
    EXPECT_TRUE(m_log.has("Duplicate token declaration for ticker 'DUP"));
}

TEST_F(LedgerTokenCheckTest, CacheRecordHoldsSupplyAndDeclaration)
{
    // The set-up's ledger has no cache. It is replaced once the worker threads and the cache's
    // database cluster exist.
    zyr_ledger_handle_free(m_net.ledger);
    ASSERT_EQ(zyr_proc_thread_init(1), 0);
    ASSERT_NE(add_cluster("local.ledger-cache.*", 0), nullptr);
    create(0x0101 | ZYR_LEDGER_CACHE_ENABLED);
    token_datum d = decl();
    d.total_supply = 5;
    bytes b = d.build();
    ASSERT_EQ(add(b), 0);
    bytes stored;
    // The record is polled for because it need not be there yet when add() returns. Each read
    // hands over a buffer that must be freed.
    EXPECT_TRUE(zyr_test::wait_for([&] {
        size_t len = 0;
        uint8_t *v = zyr_global_db_get_sync("local.ledger-cache.testnet.tokens", "ZORB", &len, nullptr, nullptr);
        if (v)
            stored.assign(v, v + len);
        free(v);
        return !stored.empty();
    }));
    // The record is the 32-byte supply followed by the declaration. The supply's low half starts
    // at byte 16 with its lowest byte first, so 5 lands in that one byte.
    bytes expected(32, 0);
    expected[16] = 5;
    expected.insert(expected.end(), b.begin(), b.end());
    EXPECT_EQ(stored, expected);

    // 32736 bytes and more do not fit a cache record.
    token_datum big = decl("BIGZ");
    // What remains of the first datum after its fixed part is the size of one signature. The
    // description below fills the rest: fixed part, signature, the section's 6 header bytes and
    // the text add up to exactly 32736.
    size_t l_sign = b.size() - ZYR_CHAIN_DATUM_TOKEN_SIZE; // one signature, no sections above
    big.section(DESCRIPTION, bytes(32736 - ZYR_CHAIN_DATUM_TOKEN_SIZE - l_sign - 6, 'd'));
    // Turns the last description byte into the terminator without changing the size; it must
    // happen before the datum is signed.
    big.tsd.back() = 0;
    bytes bb = big.build();
    ASSERT_EQ(bb.size(), 32736u);
    m_log.clear();
    // Adding succeeds even though the cache record cannot be made: the failure is logged and not
    // returned.
    EXPECT_EQ(add(bb), 0);
    EXPECT_TRUE(m_log.has("Memory allocation error"));
    // Leaves time for a write that should not happen, so that the lookup below does not pass
    // merely by being early.
    usleep(100000);
    size_t len = 0;
    uint8_t *v = zyr_global_db_get_sync("local.ledger-cache.testnet.tokens", "BIGZ", &len, nullptr, nullptr);
    EXPECT_EQ(v, nullptr);
    free(v);
    zyr_ledger_handle_free(m_net.ledger);
    // TearDown frees m_net.ledger again, so the pointer must not keep the freed ledger. The ledger
    // goes before the worker threads are stopped.
    m_net.ledger = nullptr;
    zyr_proc_thread_deinit();
}

TEST_F(LedgerTokenCheckTest, SupplyMovesWithEmissionsWithinTheTotal)
{
    token_datum d = decl();
    d.total_supply = 100;
    ASSERT_EQ(add(d.build()), 0);
    zyr_ledger_token_item_t *t = token();
    // The supply functions are called with the token lock held for writing; the record is looked
    // up before the lock is taken.
    std::unique_lock l(ledger()->priv->tokens_rwlock);
    // This call only asks and moves nothing; the update on the next line takes the 100. Emitting
    // exactly what is left is allowed and brings the supply to 0.
    EXPECT_TRUE(zyr_ledger_pvt_token_supply_check(t, u(100)));
    EXPECT_TRUE(zyr_ledger_pvt_token_supply_check_update(ledger(), t, u(100), false));
    EXPECT_EQ(t->current_supply.lo, 0u);
    EXPECT_TRUE(m_log.has("New current supply 0.0 for token ZORB")) << m_log.dump();
    m_log.clear();
    EXPECT_FALSE(zyr_ledger_pvt_token_supply_check(t, u(1)));
    EXPECT_FALSE(zyr_ledger_pvt_token_supply_check_update(ledger(), t, u(1), false));
    EXPECT_TRUE(m_log.has("Token current supply 0 < emission value 1"));
    EXPECT_EQ(t->current_supply.lo, 0u);
    // Giving back more than is left still counts it back.
    t->current_supply = u(10);
    // With the last argument true the value is added back: 10 + 50 = 60, still within the total of
    // 100.
    EXPECT_TRUE(zyr_ledger_pvt_token_supply_check_update(ledger(), t, u(50), true));
    EXPECT_EQ(t->current_supply.lo, 60u);
    // A zero value never moves anything; an unlimited token never moves.
    EXPECT_TRUE(zyr_ledger_pvt_token_supply_check_update(ledger(), t, u(0), false));
    EXPECT_EQ(t->current_supply.lo, 60u);
    // A total of zero marks the token as unlimited. Emissions far above the current 7 then pass,
    // and neither taking nor giving back changes it.
    t->total_supply = uint256_0;
    t->current_supply = u(7);
    EXPECT_TRUE(zyr_ledger_pvt_token_supply_check(t, u(1000000)));
    EXPECT_TRUE(zyr_ledger_pvt_token_supply_check_update(ledger(), t, u(1000000), false));
    EXPECT_TRUE(zyr_ledger_pvt_token_supply_check_update(ledger(), t, u(1000000), true));
    EXPECT_EQ(t->current_supply.lo, 7u);
}

} // namespace
