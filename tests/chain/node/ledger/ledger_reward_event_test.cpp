// Block reward records (also as the block cache asks through the network's block-ledger
// record) and transaction events: allowed keys, the event check with real signed
// transactions, verificators, decree callbacks, records and subscribers.
#include "chain/node/ledger/ledger_test_support.h"

#include "chain/common/zyr_chain_block_cache.h"
#include "sdk/crypto/zyr_pkey.h"

namespace {

using namespace ledger_test;

// Two fixtures exercise a real ledger on the in-memory database. The reward tests take, find and
// remove reward records, and put the same question to the ledger directly and through the function
// pointer in the network's record. The event tests build signed transactions and hand them to
// zyr_ledger_pvt_event_verify_add, whose add and apply flags decide whether an event is stored and
// whether a service's refusal reaches the caller. The service callbacks log to, and answer from,
// the statics in verdicts, so those must be reset before each test.
class LedgerRewardTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it registers the network that create() builds the
        // ledger on; until create() runs, ledger() is null.
        LedgerFixture::SetUp();
        create(0x0101);
    }
};

TEST_F(LedgerRewardTest, OneBlockTwoSignersAreTwoRewards)
{
    // The record carries its own ledger pointer, which is handed back to reward_is_used, so this
    // second path does not depend on the fixture's ledger().
    const zyr_chain_block_ledger_t *bl = zyr_chain_net_block_ledger(c_ledger_net);
    ASSERT_NE(bl, nullptr);
    ASSERT_NE(bl->reward_is_used, nullptr);
    zyr_hash_fast_t block = hash(0xB1), signer_a = hash(0xA1), signer_b = hash(0xA2), spender = hash(0xC1);
    // An empty ledger: every key is open.
    for (const zyr_hash_fast_t &k : {signer_a, signer_b, zyr_hash_fast_t{}}) {
        EXPECT_FALSE(zyr_ledger_is_used_reward(ledger(), &block, &k));
        EXPECT_FALSE(bl->reward_is_used(bl->ledger, &block, &k));
    }
    // take_reward builds the key from block and signer. The first add of a pair gives 0 and the
    // same pair again gives -1, even though the spender is the same too.
    ASSERT_EQ(take_reward(ledger(), block, signer_a, spender), 0);
    EXPECT_EQ(take_reward(ledger(), block, signer_a, spender), -1);
    EXPECT_EQ(zyr_ledger_pvt_reward_add(ledger(), nullptr), -1);
    EXPECT_EQ(zyr_ledger_pvt_reward_add(nullptr, zyr_ledger_pvt_reward_item(block.raw, &spender)), -1);
    EXPECT_TRUE(zyr_ledger_is_used_reward(ledger(), &block, &signer_a));
    EXPECT_TRUE(bl->reward_is_used(bl->ledger, &block, &signer_a));
    // A taken reward closes one signer's share and not the whole block, so signer_b can still be
    // paid for the same block.
    EXPECT_FALSE(zyr_ledger_is_used_reward(ledger(), &block, &signer_b));
    EXPECT_FALSE(bl->reward_is_used(bl->ledger, &block, &signer_b));
    // The key is block hash first: the swapped pair is another reward.
    EXPECT_FALSE(zyr_ledger_is_used_reward(ledger(), &signer_a, &block));

    // The key is two 32-byte hashes end to end: bytes 0 to 31 are the block hash and bytes 32 to
    // 63 the signer's key hash. That order is what makes the swapped pair above a different
    // reward.
    uint8_t key[64];
    zyr_ledger_pvt_reward_key(&block, &signer_a, key);
    EXPECT_EQ(memcmp(key, block.raw, 32), 0);
    EXPECT_EQ(memcmp(key + 32, signer_a.raw, 32), 0);
    // The record is read through this pointer before the removal below and is not freed by the
    // test.
    zyr_ledger_reward_item_t *r = zyr_ledger_pvt_reward_find(ledger(), key);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(same(r->spender_tx_hash, spender));

    // The taking transaction removed: open again.
    EXPECT_EQ(zyr_ledger_pvt_reward_remove(ledger(), key), 0);
    // A second removal of the same key finds nothing and gives -1, so the return code tells a real
    // removal from an empty one.
    EXPECT_EQ(zyr_ledger_pvt_reward_remove(ledger(), key), -1);
    EXPECT_FALSE(zyr_ledger_is_used_reward(ledger(), &block, &signer_a));
    EXPECT_FALSE(bl->reward_is_used(bl->ledger, &block, &signer_a));
    // A null ledger answers "not used" instead of failing.
    EXPECT_FALSE(zyr_ledger_is_used_reward(nullptr, &block, &signer_a));
}

// ---- events ----

struct verdicts {
    // The callbacks take no user argument, so the answer they give and the log they fill sit in
    // function-local statics that both the tests and the callbacks can reach. Returning a
    // reference lets a test assign the next answer.
    static int &result()
    {
        static int r = 0;
        return r;
    }
    static std::vector<std::string> &calls()
    {
        static std::vector<std::string> v;
        return v;
    }
};

// Writes its arguments as one line, then answers with the shared result. Group "pool", type 5 and
// data "payload" give "verify pool 5 payload".
int s_verify(zyr_ledger_t *, const char *a_group, uint16_t a_type, const void *a_data, size_t a_size,
             const zyr_hash_fast_t *)
{
    // The data is copied by length, not up to a terminator. With null data the length is forced to
    // 0, which leaves the line ending in a space: "verify pool 5 ".
    verdicts::calls().push_back(std::string("verify ") + a_group + " " + std::to_string(a_type) + " " +
                                std::string((const char *)a_data, a_data ? a_size : 0));
    return verdicts::result();
}

// Logs the apply flag, whether data came, and its size, so a decree of 12 bytes being added reads
// "decree 1 data 12".
int s_decree(zyr_ledger_t *, bool a_apply, const void *a_data, size_t a_size)
{
    verdicts::calls().push_back(std::string("decree ") + (a_apply ? "1 " : "0 ") + (a_data ? "data " : "none ") +
                                std::to_string(a_size));
    return verdicts::result();
}

// Holds copies of the strings and hashes, so a test can examine an event long after the
// notification returned.
struct seen_event {
    char op;
    uint64_t srv_uid;
    std::string group, data;
    zyr_hash_fast_t tx_hash, pkey_hash;
};

void s_notify(void *a_arg, zyr_ledger_t *, zyr_chain_tx_event_t *a_event, const zyr_hash_fast_t *a_tx_hash, char a_op)
{
    // a_arg is the vector given at subscription, which lets one function serve several subscribers
    // with separate logs.
    auto *l_seen = (std::vector<seen_event> *)a_arg;
    l_seen->push_back({a_op, a_event->srv_uid, a_event->group_name,
                       std::string((const char *)a_event->event_data, a_event->event_data_size), *a_tx_hash,
                       a_event->pkey_hash});
}

// Transactions here carry two signatures with different roles: m_first signs as the owner and
// m_signer, or m_other in its place, signs second as the event's signer.
class LedgerEventTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        create(0x0101);
        m_first = gdb_test::sign_key("event-tx-owner");
        m_signer = gdb_test::sign_key("event-signer");
        m_other = gdb_test::sign_key("event-other");
        // These statics outlive a test: the decree test leaves 4 as the answer, which would make
        // the next test's events be refused.
        verdicts::result() = 0;
        verdicts::calls().clear();
    }
    void TearDown() override
    {
        for (zyr_enc_key_t *k : {m_first, m_signer, m_other})
            zyr_enc_key_delete(k);
        LedgerFixture::TearDown();
    }
    // A transaction with one event item (srv_uid 7, group "pool"), optional event data, and
    // signatures by the owner and then by the event signer.
    void build(tx_builder &a_tx, uint16_t a_type = 5, const char *a_data = "payload", zyr_enc_key_t *a_signer = nullptr,
               bool a_second_sign = true)
    {
        // Items are appended after whatever the builder already holds, so a test can put a faulty
        // or duplicate item in first. The signatures go last, owner before event signer.
        a_tx.out_std(addr(0x11, c_ledger_net), 1, "TKN");
        add_owned(a_tx, zyr_chain_datum_tx_event_create(7, "pool", a_type));
        if (a_data)
            a_tx.tsd(ZYR_LEDGER_EVENT_DATA_TSD_TYPE, a_data);
        // ASSERT in a helper leaves build() only; the calling test goes on with a half-built
        // transaction and a recorded failure.
        ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&a_tx.tx, m_first), 1);
        if (a_second_sign) {
            ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&a_tx.tx, a_signer ? a_signer : m_signer), 1);
        }
    }
    int verify(tx_builder &a_tx, bool a_add, bool a_for_apply = false)
    {
        // The hash is taken afresh on each call, so it matches the transaction as it stands,
        // including bytes a test has changed.
        zyr_hash_fast_t h = a_tx.tx_hash();
        return zyr_ledger_pvt_event_verify_add(ledger(), &h, a_tx.tx, a_add, a_for_apply);
    }
    zyr_hash_fast_t key_hash(zyr_enc_key_t *a_key)
    {
        zyr_hash_fast_t h = {};
        // EXPECT is used because ASSERT cannot appear in a function that returns a value.
        EXPECT_EQ(zyr_enc_key_get_pkey_hash(a_key, &h), 0);
        return h;
    }
    zyr_enc_key_t *m_first = nullptr, *m_signer = nullptr, *m_other = nullptr;
};

TEST_F(LedgerEventTest, AllowedKeys)
{
    zyr_hash_fast_t a = hash(1), b = hash(2);
    // The check has three answers: 1 when the list is empty, 0 when the key is on it, and -1 when
    // the list holds keys but not this one.
    EXPECT_EQ(zyr_ledger_event_pkey_check(ledger(), &a), 1); // empty: everyone
    EXPECT_EQ(zyr_ledger_event_pkey_add(ledger(), &a), 0);
    EXPECT_EQ(zyr_ledger_event_pkey_add(ledger(), &a), -1);
    EXPECT_EQ(zyr_ledger_event_pkey_add(ledger(), nullptr), -1);
    EXPECT_EQ(zyr_ledger_event_pkey_check(ledger(), &a), 0);
    EXPECT_EQ(zyr_ledger_event_pkey_check(ledger(), &b), -1);
    EXPECT_EQ(zyr_ledger_event_pkey_rm(ledger(), &b), -1);
    EXPECT_EQ(zyr_ledger_event_pkey_rm(ledger(), &a), 0);
    // Removing the last key opens the list to everyone again: b went from 1 to -1 when a was
    // added, and is back at 1 now.
    EXPECT_EQ(zyr_ledger_event_pkey_check(ledger(), &b), 1);
}

TEST_F(LedgerEventTest, StructureAndSigner)
{
    // Needed for the cases below that expect 0: an event whose service has no verificator gives -1
    // in a plain check.
    ASSERT_EQ(zyr_ledger_event_verificator_add(ledger(), 7, s_verify), 0);
    {
        tx_builder one_sign;
        build(one_sign, 5, "payload", nullptr, false);
        // With the owner's signature alone there is no event signature, so the check stops at -7.
        EXPECT_EQ(verify(one_sign, false), -7);
        EXPECT_TRUE(m_log.has("Event item or sign not found in tx " + hex(one_sign.tx_hash())));
    }
    {
        // A TSD item of another type whose size disagrees with its record.
        tx_builder bad_tsd;
        // Added before build() so that it is the first item, which the cast of tx_items on the
        // next line relies on. Its inner size is changed before the transaction is signed.
        bad_tsd.tsd(0x0042, "abc");
        auto *tsd = (zyr_chain_tx_tsd_t *)bad_tsd.tx->tx_items;
        ((zyr_tsd_t *)tsd->tsd)->size = 2;
        build(bad_tsd);
        EXPECT_EQ(verify(bad_tsd, false), -5);
        EXPECT_TRUE(m_log.has("TSD size is not equal to expected in tx"));
    }
    {
        tx_builder two_data;
        // build() adds "payload" as a second event data section, and two of them give -6.
        two_data.tsd(ZYR_LEDGER_EVENT_DATA_TSD_TYPE, "first");
        build(two_data);
        EXPECT_EQ(verify(two_data, false), -6);
    }
    {
        tx_builder two_events;
        add_owned(two_events, zyr_chain_datum_tx_event_create(7, "pool", 5));
        build(two_events);
        EXPECT_EQ(verify(two_events, false), -2);
    }
    {
        tx_builder wrong_version;
        // This case is put together by hand because build() would add an event of its own, and two
        // events give -2 before version 2 could be seen. The version is set before the item is
        // copied in and signed.
        zyr_chain_tx_item_event_t *ev = zyr_chain_datum_tx_event_create(7, "pool", 5);
        ev->version = 2;
        add_owned(wrong_version, ev);
        ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&wrong_version.tx, m_first), 1);
        ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&wrong_version.tx, m_signer), 1);
        EXPECT_EQ(verify(wrong_version, false), -3);
    }
    // Empty allowed list: any signer passes; after one key is added, others give -9.
    tx_builder by_other;
    build(by_other, 5, "payload", m_other);
    EXPECT_EQ(verify(by_other, false), 0);
    zyr_hash_fast_t allowed = key_hash(m_signer);
    ASSERT_EQ(zyr_ledger_event_pkey_add(ledger(), &allowed), 0);
    EXPECT_EQ(verify(by_other, false), -9);
    EXPECT_TRUE(m_log.has("Event pkey " + hex(key_hash(m_other)) + " is not allowed in tx " + hex(by_other.tx_hash())));
    tx_builder by_signer;
    // The owner's key m_first is not on the list, yet this passes: the list is matched against the
    // second signature only.
    build(by_signer);
    EXPECT_EQ(verify(by_signer, false), 0);
    // A damaged second signature.
    tx_builder broken;
    build(broken);
    // The last signature ends the transaction, so a byte 10 from the end lies inside it. The
    // signer is an allowed one, which rules out -9 as the reason for refusal.
    size_t size = zyr_chain_datum_tx_get_size(broken.tx);
    ((uint8_t *)broken.tx)[size - 10] ^= 0xFF;
    EXPECT_EQ(verify(broken, false), -8);
    EXPECT_TRUE(m_log.has("Sign verification failed in tx"));
}

TEST_F(LedgerEventTest, VerificatorsRecordsAndSubscribers)
{
    tx_builder tx;
    build(tx);
    zyr_hash_fast_t h = tx.tx_hash();
    // No verificator: -1 with the rejection line in a mempool check, 0 when applying.
    EXPECT_EQ(verify(tx, false), -1);
    EXPECT_TRUE(m_log.has("Event " + hex(h) + " rejected by service verificator with code -1"));
    EXPECT_EQ(verify(tx, false, true), 0);
    // Adding while applying also returns 0, so a caller cannot read 0 here as "the event was
    // recorded".
    EXPECT_EQ(verify(tx, true, true), 0);
    EXPECT_EQ(zyr_ledger_event_find(ledger(), &h), nullptr); // refused events are not recorded

    ASSERT_EQ(zyr_ledger_event_verificator_add(ledger(), 7, s_verify), 0);
    // One verificator is kept per service, and a second registration is refused even when it is
    // the same function.
    EXPECT_EQ(zyr_ledger_event_verificator_add(ledger(), 7, s_verify), -1);
    EXPECT_TRUE(m_log.has("Service callback for event verify already exists for srv 7"));
    std::vector<seen_event> seen, seen_other;
    ASSERT_EQ(zyr_ledger_event_notify_add(ledger(), s_notify, &seen), 0);
    ASSERT_EQ(zyr_ledger_event_notify_add(ledger(), s_notify, &seen_other), 0);

    verdicts::result() = 17;
    // The service's own code comes back unchanged in a plain check, so callers must be ready for
    // positive refusals too.
    EXPECT_EQ(verify(tx, false), 17);
    EXPECT_EQ(verify(tx, true, true), 0); // applying: the service's refusal is not the ledger's
    EXPECT_EQ(zyr_ledger_event_find(ledger(), &h), nullptr);
    verdicts::result() = 0;
    EXPECT_EQ(verify(tx, false), 0);
    EXPECT_TRUE(seen.empty()); // nothing recorded without add
    EXPECT_EQ(verify(tx, true), 0);
    // The refused repeat does not reach the subscribers, which is why seen still has one entry
    // below.
    EXPECT_EQ(verify(tx, true), -1); // recorded once
    EXPECT_EQ(verdicts::calls().back(), "verify pool 5 payload");

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen_other.size(), 1u);
    EXPECT_EQ(seen[0].op, 'a');
    EXPECT_EQ(seen[0].srv_uid, 7u);
    EXPECT_EQ(seen[0].group, "pool");
    EXPECT_EQ(seen[0].data, "payload");
    EXPECT_TRUE(same(seen[0].tx_hash, h));
    // The event carries the key hash of its second signer, not that of the transaction's owner.
    EXPECT_TRUE(same(seen[0].pkey_hash, key_hash(m_signer)));
    // The found event is the caller's to release, hence the delete below.
    zyr_chain_tx_event_t *ev = zyr_ledger_event_find(ledger(), &h);
    ASSERT_NE(ev, nullptr);
    EXPECT_STREQ(ev->group_name, "pool");
    EXPECT_EQ(ev->event_type, 5);
    // 7 is the length of "payload" without a terminator.
    EXPECT_EQ(ev->event_data_size, 7u);
    zyr_chain_datum_tx_event_delete(ev);

    // Removal: the record goes and the subscribers hear 'd'.
    EXPECT_EQ(zyr_ledger_pvt_event_remove(ledger(), &h), 0);
    EXPECT_EQ(zyr_ledger_pvt_event_remove(ledger(), &h), -1);
    // Two entries after two removal calls: the failed one announced nothing.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].op, 'd');
    EXPECT_EQ(zyr_ledger_event_find(ledger(), &h), nullptr);

    // An event without data reaches the verificator with none.
    tx_builder bare;
    build(bare, 5, nullptr);
    EXPECT_EQ(verify(bare, true), 0);
    EXPECT_EQ(verdicts::calls().back(), "verify pool 5 ");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].data, "");
}

TEST_F(LedgerEventTest, DecreeEventsGoToTheServiceDecision)
{
    tx_builder with_data, without;
    // This event type is routed to the service's decree callback and not to its event verificator,
    // so no verificator is registered in this test.
    build(with_data, ZYR_LEDGER_EVENT_TYPE_SERVICE_DECREE, "decree-bytes");
    build(without, ZYR_LEDGER_EVENT_TYPE_SERVICE_DECREE, nullptr);
    EXPECT_EQ(verify(with_data, false), -1); // no decision registered
    EXPECT_EQ(verify(with_data, false, true), 0);
    ASSERT_EQ(zyr_ledger_srv_callback_decree_add(ledger(), 7, s_decree), 0);
    EXPECT_EQ(zyr_ledger_srv_callback_decree_add(ledger(), 7, s_decree), -1);
    EXPECT_TRUE(m_log.has("Service callback for decree already exists for srv 7"));
    std::vector<seen_event> seen;
    ASSERT_EQ(zyr_ledger_event_notify_add(ledger(), s_notify, &seen), 0);
    // The callback's apply flag follows a_add: this check logs "decree 0", while the adding call
    // below logs "decree 1".
    EXPECT_EQ(verify(without, false), 0);
    EXPECT_EQ(verdicts::calls().back(), "decree 0 none 0");
    EXPECT_EQ(verify(with_data, true), 0);
    EXPECT_EQ(verdicts::calls().back(), "decree 1 data 12");
    verdicts::result() = 4;
    // Adding without a_for_apply passes the service's 4 on; the next line, with it, turns the same
    // refusal into 0.
    EXPECT_EQ(verify(with_data, true), 4);
    EXPECT_EQ(verify(with_data, true, true), 0);
    // Decrees are neither recorded nor announced.
    zyr_hash_fast_t h = with_data.tx_hash();
    EXPECT_EQ(zyr_ledger_event_find(ledger(), &h), nullptr);
    EXPECT_TRUE(seen.empty());
}

} // namespace
