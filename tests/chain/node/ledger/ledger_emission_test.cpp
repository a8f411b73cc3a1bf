// Emission check, adding a checked emission, first emission, stake-lock records and the
// cache records: a real ledger with a token declared by the test, emissions built and
// signed by the test.
#include <fstream>
#include <thread>

#include "chain/node/ledger/ledger_token_test_support.h"
#include "sdk/io/reactor_test.h"
#include "chain/node/ledger/zyr_ledger_emission_pvt.h"

namespace {

using namespace ledger_test;

// The hash covers the datum's bytes as they stand, so a cut, lengthened or altered datum gets a
// hash of its own.
zyr_hash_fast_t s_hash(const bytes &a_b)
{
    zyr_hash_fast_t h;
    zyr_hash_fast(a_b.data(), a_b.size(), &h);
    return h;
}

// A test first calls make() or hal() for a ledger with ZORB declared, then em() for an emission to
// vary, and passes the built bytes to check(), which only judges them, or emit(), which records
// them. Both leave the datum's hash in m_h.
class LedgerEmissionTest : public TokenFixture {
protected:
    // A ledger with flags, and ZORB (total 1000) declared by keys a_owners, a_valid needed.
    void make(uint16_t a_flags, std::vector<int> a_owners = {0}, uint16_t a_valid = 1)
    {
        // A test may call this again to get other flags, so a ledger that is still there is freed
        // before the new one takes its place.
        if (m_net.ledger)
            zyr_ledger_handle_free(m_net.ledger);
        create(a_flags);
        token_datum d = decl("ZORB", a_owners);
        d.signs_valid = a_valid;
        ASSERT_EQ(add(d.build()), 0);
    }
    // Signers are indexes into m_keys. The default, key 0, is also the default owner in make(), so
    // an unchanged emission passes the check.
    emission_datum em(std::vector<int> a_signers = {0})
    {
        emission_datum e;
        for (int i : a_signers)
            e.signers.push_back(m_keys[i]);
        return e;
    }
    // The assignment yields m_h itself, so the call gets its address and the hash stays readable
    // afterwards, as in h1 = m_h.
    int check(const bytes &a_b) { return zyr_ledger_token_emission_add_check(ledger(), a_b.data(), a_b.size(), &(m_h = s_hash(a_b))); }
    int emit(const bytes &a_b) { return zyr_ledger_token_emission_add(ledger(), a_b.data(), a_b.size(), &(m_h = s_hash(a_b))); }
    // A hard accept list of one hash on the transaction chain, then a new ledger.
    void hal(const zyr_hash_fast_t &a_hash, uint16_t a_flags)
    {
        char dir[] = "/tmp/zyr_ledger_em_hal_XXXXXX";
        ASSERT_TRUE(mkdtemp(dir));
        m_dir = dir;
        m_cfg = m_dir + "/main.cfg";
        std::ofstream(m_cfg) << "[ledger]\nhard_accept_list=[" << hex(a_hash) << "]\n";
        // The configuration has to be open before make(), because the ledger takes in its accept
        // list when it is created.
        m_chain->config = zyr_config_open(m_cfg.c_str());
        ASSERT_NE(m_chain->config, nullptr);
        make(a_flags);
    }
    void TearDown() override
    {
        // The cache writes run on the processing thread: it ends (joined) before the database goes.
        if (m_proc)
            zyr_proc_thread_deinit();
        TokenFixture::TearDown();
        // Only hal() fills m_cfg, so tests without a list have no files to remove. The directory
        // must be empty before rmdir, hence the file goes first.
        if (!m_cfg.empty()) {
            unlink(m_cfg.c_str());
            rmdir(m_dir.c_str());
        }
    }
    zyr_hash_fast_t m_h = {};
    std::string m_dir, m_cfg;
    bool m_proc = false;
};

TEST_F(LedgerEmissionTest, LegacyVersionRefusedBeforeTheTokenIsLookedUp)
{
    make(0x0101);
    emission_datum e = em();
    e.version = 2;
    e.ticker = "NOPE"; // not declared: 46 comes first
    EXPECT_EQ(check(e.build()), ZYR_LEDGER_EMISSION_LEGACY_TYPE);
    EXPECT_TRUE(m_log.has("Legacy emission version 2 isn't supported for a new emissions"));
    EXPECT_FALSE(m_log.has("was not found"));
    // With a current version the same datum gets as far as the ticker lookup, which proves that
    // the first refusal came from the version alone.
    e.version = 3;
    EXPECT_EQ(check(e.build()), ZYR_LEDGER_CHECK_UNKNOWN_TICKER);
    EXPECT_TRUE(m_log.has("Check emission: token NOPE was not found"));
    EXPECT_EQ(zyr_ledger_token_emission_add_check(ledger(), nullptr, 10, &m_h), ZYR_LEDGER_CHECK_BAD_ARGS);
    EXPECT_TRUE(m_log.has("s_emission_add_check():"));
    // 200 bytes are fewer than the 313 that come before the TSD and signatures, so the size is
    // refused before those areas are looked at.
    bytes short_datum(200, 3);
    EXPECT_EQ(zyr_ledger_token_emission_add_check(ledger(), short_datum.data(), short_datum.size(), &m_h),
              ZYR_LEDGER_CHECK_BAD_SIZE);
}

TEST_F(LedgerEmissionTest, ChecksOffPassZeroValueWithoutSignaturesButNotAKnownHash)
{
    make(0x0100); // emission checks off
    emission_datum e = em({});
    e.value = 0;
    bytes b = e.build();
    EXPECT_EQ(check(b), 0);
    emission_datum known = em({});
    bytes k = known.build();
    // An unsigned emission is recorded because the checks are off, yet the duplicate test still
    // holds for both check() and emit().
    ASSERT_EQ(emit(k), 0);
    EXPECT_EQ(check(k), ZYR_LEDGER_TX_ALREADY_CACHED);
    EXPECT_EQ(emit(k), ZYR_LEDGER_TX_ALREADY_CACHED);
    EXPECT_TRUE(m_log.has("Duplicate token emission datum of 400 ZORB ( " + hex(s_hash(k)) + " )"));
}

TEST_F(LedgerEmissionTest, RefusalsInOrder)
{
    make(0x0101);
    // Each row changes one thing in an emission that would pass, so the code belongs to that
    // change. A null text means that only the code is compared.
    struct row {
        const char *what;
        std::function<void(emission_datum &)> change;
        int code;
        const char *text;
    } rows[] = {
        {"signed by the owner", [](emission_datum &) {}, 0, nullptr},
        {"zero value", [](emission_datum &e) { e.value = 0; }, ZYR_LEDGER_CHECK_ZERO_VALUE,
         "Emission check: zero ZORB emission value"},
        {"over the supply", [](emission_datum &e) { e.value = 1001; }, ZYR_LEDGER_EMISSION_OVER_SUPPLY, nullptr},
        {"type ALGO", [](emission_datum &e) { e.type = ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_ALGO; },
         ZYR_LEDGER_CHECK_BAD_STRUCTURE, "Checking emission of type ALGO not implemented"},
        {"signed by a stranger", [this](emission_datum &e) { e.signers = {m_keys[2]}; },
         ZYR_LEDGER_CHECK_FEW_VALID_SIGNS, "only 0 valid aproves when 1 need"},
        {"no signature", [](emission_datum &e) { e.signers.clear(); }, ZYR_LEDGER_CHECK_FEW_VALID_SIGNS,
         "The number of unique token signs 0 is less than total token signs set to 1"},
    };
    // The stranger and the unsigned row end in the same code at different steps: one foreign
    // signature is enough for the count of unique signatures but leaves 0 valid ones, while none
    // at all fails the count itself. The log is cleared for each row so the texts cannot be mixed
    // up.
    for (auto &r : rows) {
        m_log.clear();
        emission_datum e = em();
        r.change(e);
        EXPECT_EQ(check(e.build()), r.code) << r.what;
        if (r.text) {
            EXPECT_TRUE(m_log.has(r.text)) << r.what << "\n" << m_log.dump();
        }
    }
    // A signature over other bytes matches the owner's key and counts nothing.
    emission_datum forged = em();
    bytes good = forged.build();
    // 401 is still within the supply of 1000, so the value is no reason to refuse and the broken
    // signature must be what is noticed.
    good[89 + 16] ^= 1; // the value (low half) changes after signing: 401
    EXPECT_EQ(check(good), ZYR_LEDGER_CHECK_FEW_VALID_SIGNS);
}

TEST_F(LedgerEmissionTest, SizesOfTheTsdAndSignatureAreas)
{
    make(0x0101);
    emission_datum e = em();
    e.tsd = bytes(8, 0x11);
    bytes b = e.build();
    EXPECT_EQ(check(b), 0);
    // The size has to match exactly: a datum one byte short is refused although all its TSD bytes
    // are there.
    bytes cut(b.begin(), b.end() - 1);
    EXPECT_EQ(check(cut), ZYR_LEDGER_CHECK_BAD_SIZE);
    EXPECT_TRUE(m_log.has("Incorrect size " + std::to_string(cut.size()) + " of datum emission, must be " +
                          std::to_string(b.size())));
    // S smaller than T: the first size test refuses.
    bytes small = b;
    // Points into the buffer of small, so the vector must not grow while h is in use.
    auto *h = (zyr_chain_datum_token_emission_t *)small.data();
    // With T = S + 1 the datum, 313 + S bytes long, is one byte shorter than 313 + T.
    h->data.type_auth.tsd_total_size = h->data.type_auth.size + 1;
    EXPECT_EQ(check(small), ZYR_LEDGER_CHECK_BAD_SIZE);
    EXPECT_TRUE(m_log.has("expected at least " + std::to_string(313 + h->data.type_auth.tsd_total_size)));
    // A TSD size that overflows 313 + T cannot send the signature walk outside the datum.
    h->data.type_auth.tsd_total_size = UINT64_MAX - 100;
    // 313 + (UINT64_MAX - 100) wraps round to 212, which the datum easily exceeds. Comparing with
    // that sum alone would let it through, so T has to be refused in some other way.
    EXPECT_EQ(check(small), ZYR_LEDGER_CHECK_BAD_SIZE);
}

TEST_F(LedgerEmissionTest, TwoSignaturesOfOneKeyCountOnce)
{
    make(0x0101, {0, 1}, 2);
    EXPECT_EQ(check(em({0, 1}).build()), 0);
    // The same owner signs twice: two signatures are present, but they count as one unique signer
    // where two are needed.
    EXPECT_EQ(check(em({0, 0}).build()), ZYR_LEDGER_CHECK_FEW_VALID_SIGNS);
    EXPECT_TRUE(m_log.has("The number of unique token signs 1 is less than total token signs set to 2"));
    // A token that needs no signature takes an AUTH emission without one when sizes agree.
    token_datum d = decl("FREE", {0});
    d.signs_valid = 0;
    ASSERT_EQ(add(d.build()), 0);
    emission_datum e = em({});
    e.ticker = "FREE";
    EXPECT_EQ(check(e.build()), 0);
}

TEST_F(LedgerEmissionTest, HardAcceptedShortDatumPassesWithoutSignatures)
{
    emission_datum e = em({});
    e.tsd = bytes(16, 0x22);
    bytes b = e.build();
    bytes shorter(b.begin(), b.begin() + 313 + 8); // shorter than 313 + T
    // The list holds the hash of the shortened bytes, not of the full datum. An entry lets exactly
    // those bytes through, here 321 bytes where 313 + 16 = 329 are announced.
    hal(s_hash(shorter), 0x0101);
    EXPECT_EQ(check(shorter), 0);
    // In the list but at least 313 + T long and not 313 + S: still refused.
    bytes longer = b;
    longer.push_back(0);
    // hal() is about to overwrite m_dir and m_cfg and TearDown removes only the latest pair, so
    // the first files go now. The ledger pointer is cleared because make() would otherwise free it
    // a second time.
    zyr_ledger_handle_free(m_net.ledger);
    m_net.ledger = nullptr;
    zyr_config_close(m_chain->config);
    m_chain->config = nullptr;
    unlink(m_cfg.c_str());
    rmdir(m_dir.c_str());
    hal(s_hash(longer), 0x0101);
    EXPECT_EQ(check(longer), ZYR_LEDGER_CHECK_BAD_SIZE);
    // Not in the list and without signatures: refused.
    EXPECT_EQ(check(b), ZYR_LEDGER_CHECK_FEW_VALID_SIGNS);
}

TEST_F(LedgerEmissionTest, AddingLowersTheSupplyAndIsFoundByHash)
{
    zyr_ledger_handle_free(m_net.ledger);
    m_net.ledger = nullptr;
    // Cache records are written on the processing thread, so it is started before the ledger with
    // its cache is made. m_proc tells TearDown to stop it again.
    ASSERT_EQ(zyr_proc_thread_init(1), 0);
    m_proc = true;
    ASSERT_NE(add_cluster("local.ledger-cache.*", 0), nullptr);
    make(0x0101 | ZYR_LEDGER_CACHE_ENABLED);
    // A marker value: a token without emissions must return false and leave the caller's hash
    // alone.
    zyr_hash_fast_t first = {0x77};
    EXPECT_FALSE(zyr_ledger_token_get_first_emission_hash(ledger(), "ZORB", &first));
    EXPECT_EQ(first.raw[0], 0x77); // untouched
    bytes b1 = em().build();
    ASSERT_EQ(emit(b1), 0);
    zyr_hash_fast_t h1 = m_h;
    EXPECT_TRUE(m_log.has("Added token emission datum to emissions cache: type=AUTH value=400 token=ZORB to_addr="));
    emission_datum e2 = em();
    e2.value = 600;
    // 400 + 600 uses up the whole supply of 1000, so even an emission of 1 is refused afterwards.
    ASSERT_EQ(emit(e2.build()), 0);
    zyr_hash_fast_t h2 = m_h;
    EXPECT_EQ(token()->current_supply.lo, 0u);
    emission_datum e3 = em();
    e3.value = 1;
    EXPECT_EQ(emit(e3.build()), ZYR_LEDGER_EMISSION_OVER_SUPPLY);

    zyr_ledger_token_item_t *t = nullptr;
    zyr_ledger_token_emission_item_t *found = zyr_ledger_pvt_emission_item_find(ledger(), "ZORB", &h1, &t);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(t, token());
    EXPECT_EQ(found->datum_size, b1.size());
    EXPECT_TRUE(blank(found->tx_used_out));
    EXPECT_NE(zyr_ledger_pvt_emission_item_find(ledger(), "ZORB", &h2, nullptr), nullptr);
    zyr_hash_fast_t other = {0x42};
    t = nullptr;
    EXPECT_EQ(zyr_ledger_pvt_emission_item_find(ledger(), "ZORB", &other, &t), nullptr);
    EXPECT_EQ(t, token()); // the token is handed out also when the emission is missing
    EXPECT_EQ(zyr_ledger_pvt_emission_item_find(ledger(), "NOPE", &h1, nullptr), nullptr);
    // The first emission is the first one added, so the second, larger one does not replace it.
    ASSERT_TRUE(zyr_ledger_token_get_first_emission_hash(ledger(), "ZORB", &first));
    EXPECT_TRUE(same(first, h1));

    // The cache record: 32 bytes tx_used_out, then the datum.
    bytes stored, expected(32, 0);
    expected.insert(expected.end(), b1.begin(), b1.end());
    // The write happens on another thread, so the record may not be there yet when emit() returns,
    // and the test polls until a value appears.
    EXPECT_TRUE(zyr_test::wait_for([&] {
        size_t len = 0;
        uint8_t *v = zyr_global_db_get_sync("local.ledger-cache.testnet.emissions", hex(h1).c_str(), &len, nullptr,
                                            nullptr);
        if (v)
            stored.assign(v, v + len);
        free(v);
        return !stored.empty();
    }));
    EXPECT_EQ(stored, expected);

    // Stake-lock emissions: registered once, found, cached as 32 bytes.
    zyr_hash_fast_t lock = hash(0x31), spender = hash(0x32);
    EXPECT_EQ(zyr_ledger_pvt_stake_lock_item_find(ledger(), &lock), nullptr);
    ASSERT_EQ(zyr_ledger_pvt_stake_lock_item_add(ledger(), &lock, nullptr), 0);
    // A second registration of the same hash fails with -1 and the first item stays in place.
    EXPECT_EQ(zyr_ledger_pvt_stake_lock_item_add(ledger(), &lock, nullptr), -1);
    zyr_ledger_stake_lock_item_t *sl = zyr_ledger_pvt_stake_lock_item_find(ledger(), &lock);
    ASSERT_NE(sl, nullptr);
    EXPECT_TRUE(blank(sl->tx_used_out));
    // Setting the field changes only the item in memory. The update call is what puts the new
    // spender into the cache.
    sl->tx_used_out = spender;
    zyr_ledger_pvt_stake_lock_cache_update(ledger(), sl);
    // Emptied first, or the wait below would end at once on the emission record read earlier.
    stored.clear();
    EXPECT_TRUE(zyr_test::wait_for([&] {
        size_t len = 0;
        uint8_t *v = zyr_global_db_get_sync("local.ledger-cache.testnet.stake_lock", hex(lock).c_str(), &len, nullptr,
                                            nullptr);
        if (v)
            stored.assign(v, v + len);
        free(v);
        return !stored.empty();
    }));
    EXPECT_EQ(stored, hash_bytes(spender));
}

TEST_F(LedgerEmissionTest, AddingAdmitsLegacyVersions)
{
    make(0x0101);
    emission_datum e = em();
    e.version = 2;
    bytes b = e.build();
    EXPECT_EQ(check(b), ZYR_LEDGER_EMISSION_LEGACY_TYPE);
    // The same bytes that check() refuses are recorded by emit(), so adding does not repeat the
    // version test. The supply drops as usual, 1000 - 400 = 600.
    EXPECT_EQ(emit(b), 0);
    EXPECT_EQ(token()->current_supply.lo, 600u);
}

TEST_F(LedgerEmissionTest, TwoThreadsAddingOneEmissionRecordItOnce)
{
    make(0x0101);
    for (uint64_t round = 1; round <= 20; round++) {
        emission_datum e = em();
        // A different value each round gives different bytes and so a new hash; otherwise every
        // round after the first would find a duplicate.
        e.value = round;
        bytes b = e.build();
        zyr_hash_fast_t h = s_hash(b);
        int r1 = -1, r2 = -1;
        // The ledger is called directly and not through emit(), because emit() writes m_h and the
        // two threads would race on it.
        std::thread t1([&] { r1 = zyr_ledger_token_emission_add(ledger(), b.data(), b.size(), &h); });
        std::thread t2([&] { r2 = zyr_ledger_token_emission_add(ledger(), b.data(), b.size(), &h); });
        t1.join();
        t2.join();
        // Either thread may win, so the results are compared as a pair: the smaller must be 0 and
        // the larger the duplicate code, which means exactly one of them recorded the emission.
        EXPECT_EQ(std::min(r1, r2), 0) << round;
        EXPECT_EQ(std::max(r1, r2), ZYR_LEDGER_TX_ALREADY_CACHED) << round;
    }
    EXPECT_EQ(token()->emissions_order.size(), 20u);
    EXPECT_EQ(token()->current_supply.lo, 1000u - 210u); // 1 + 2 + ... + 20 taken once each
}

} // namespace
