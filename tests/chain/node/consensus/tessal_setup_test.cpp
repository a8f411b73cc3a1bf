// TESSAL set-up: the creation step of a session from a chain's "tessal" section, its result
// codes, the fee from the validator's own stake order, and the getters and setters around it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "chain/node/consensus/zyr_chain_cs_tessal_msg.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_validators.h"
#include "chain/node/services/order/order_test_support.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_cluster.h"
#include "tests/chain/node/consensus/tessal_test_support.h"
#include "tests/sdk/net/net_test_support.h"

namespace {

using namespace order_test;

// Orders under another service uid are passed over when the fee is looked up: an order saved under
// 0x19 leaves creation at -4, as if there were none.
constexpr uint64_t c_stake_uid = 0x13;

uint256_t coins(const char *a_text) { return zyr_uint256_scan_decimal(a_text); }
// Compares both 64-bit halves. Literals such as {0, 5} are hi 0 and lo 5, so small prices sit
// wholly in lo.
bool eq(const uint256_t &a, const uint256_t &b) { return a.hi == b.hi && a.lo == b.lo; }

// Fixture for one chain at a time on the inherited m_net, with one signing certificate for the
// whole test. A test puts delegations in m_stake and orders in the network's order table, then
// calls create() with the text of a "tessal" section. Both outlast create(), so a test can call it
// repeatedly with other sections against the same network state; only the chain and its session
// are made anew.
class TessalSetupTest : public OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        ASSERT_EQ(zyr_events_init(1, 0), 0);
        ASSERT_EQ(zyr_events_start(), 0);
        // The name given here is the one signer_section() puts in the chain's section. The two
        // must stay equal, since an unknown certificate name makes creation return -1.
        m_cert = zyr_cert_generate_mem("tessal-setup-signer", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
        ASSERT_NE(m_cert, nullptr);
        ASSERT_EQ(zyr_cert_add(m_cert), 0);
        // The address comes from the same key that signs the orders, so delegating m_addr and
        // signing with m_cert concern one and the same validator.
        ASSERT_EQ(zyr_chain_addr_fill_from_key(&m_addr, m_cert->enc_key, c_order_net), 0);
    }
    void TearDown() override
    {
        // The chain goes first: its session hands out m_cert->enc_key by pointer and works on a
        // processing thread, so neither the certificate nor the event threads may go before it.
        drop_chain();
        zyr_cert_delete(m_cert);
        zyr_events_stop_all();
        OrderFixture::TearDown();
    }
    // A chain of the network with that "tessal" section, through the creation step; its result.
    int create(const std::string &a_tessal)
    {
        // Lets a test call create() in a loop: each call starts with a new session and none of the
        // old one's state.
        drop_chain();
        m_chain = tessal_test::make_chain("Dunmoor", c_order_net, 1, a_tessal);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
        // function returning int. The 99 below is a result no test expects, so the caller's own
        // check fails too.
        EXPECT_NE(m_chain, nullptr);
        if (!m_chain)
            return 99;
        // m_net keeps a bare pointer into this vector's storage, so the vector is a member and not
        // a local. The chain is on the network before the creation step runs.
        m_chains.assign(1, m_chain);
        m_net.chains = m_chains.data();
        m_net.chains_count = 1;
        // Results the tests rely on: 0 a working validator, -1 certificate not found, -3 no
        // certificate named, -4 no usable order, -5 node role or emergency mode forbids it, -6 key
        // not delegated, -7 poa_mode with a staked validator.
        return zyr_chain_cs_tessal_created(m_chain, m_chain->config);
    }
    void drop_chain()
    {
        // The network forgets the chain before it is deleted, so a lookup by network id can't
        // reach a freed chain. Calling this twice is harmless, since m_chain is null after the
        // first time.
        m_net.chains = nullptr;
        m_net.chains_count = 0;
        if (m_chain)
            zyr_chain_delete(m_chain);
        m_chain = nullptr;
    }
    // A stake order (service 0x13 unless told) signed by the key, created at ts.
    void stake_order(uint256_t a_price, uint64_t a_ts, zyr_enc_key_t *a_key = nullptr, uint64_t a_uid = c_stake_uid)
    {
        zyr_chain_net_srv_order_t *o = compose(a_uid, a_price, SERV_DIR_SELL, "ZORB", a_key ? a_key : m_cert->enc_key);
        ASSERT_NE(o, nullptr);
        // The returned pointer replaces the old one and is the only one freed below. The key must
        // be the one given to compose, or the order would name one signer and carry the signature
        // of another.
        o = resign(o, a_ts, a_key ? a_key : m_cert->enc_key);
        char *k = zyr_chain_net_srv_order_save(&m_net, o, false);
        EXPECT_NE(k, nullptr);
        free(k);
        free(o);
    }
    // Ends with a newline so that tests can append further key=value lines to it.
    std::string signer_section() const { return "blocks-sign-cert=tessal-setup-signer\n"; }
    // Looked up anew on each call. A pointer kept from before a create() or drop_chain() belongs
    // to a deleted chain.
    zyr_chain_tessal_t *tessal() { return zyr_chain_tessal_of(m_chain); }

    zyr_cert_t *m_cert = nullptr;
    zyr_chain_addr_t m_addr = {};
    zyr_chain_t *m_chain = nullptr;
    std::vector<zyr_chain_t *> m_chains;
    tessal_test::Stake m_stake;
};

TEST_F(TessalSetupTest, NoSigningCertificateKeepsTheSessionWithoutTimer)
{
    // With no certificate named, creation fails with -3 but still leaves the session in place, so
    // the getters below have one to ask.
    EXPECT_EQ(create(""), -3);
    ASSERT_NE(tessal(), nullptr);
    ASSERT_NE(tessal()->session, nullptr);
    EXPECT_FALSE(tessal()->session->timer_running.load());
    EXPECT_FALSE(zyr_chain_tessal_started(c_order_net));
    EXPECT_TRUE(eq(zyr_chain_tessal_get_fee(c_order_net), uint256_0));
    EXPECT_TRUE(m_log.has("This node can't be a consensus validator"));
    // Nothing mends that: the network's ONLINE starts no consensus timer for it.
    zyr_chain_tessal_start_timer(c_order_net);
    EXPECT_FALSE(tessal()->session->timer_running.load());
    // This flag separates a lasting failure from a passing one: after -3 it stays false and the
    // timer never starts, while after -6 in the next test it is true and the timer does start.
    EXPECT_FALSE(tessal()->created_waiting.load());
}

// A validator whose key is not delegated yet and whose order is not placed yet keeps its
// session; its timer tries the creation again, tells each missing piece once, and the session
// is a validator's, with its first round, once the network holds both.
TEST_F(TessalSetupTest, AValidatorWaitsForItsDelegationAndOrderAndStartsOnceTheyAreThere)
{
    // The certificate is found but the stake registry is still empty, hence -6 and not -3.
    EXPECT_EQ(create(signer_section()), -6);
    ASSERT_NE(tessal(), nullptr);
    zyr_chain_tessal_session_t *s = tessal()->session;
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(tessal()->created_waiting.load());
    // The network is not asked for ONLINE: no tries until it is, none after OFFLINE again.
    ASSERT_NE(zyr_chain_net_get_target_state(zyr_chain_net_by_id(c_order_net)), NET_STATE_ONLINE);
    EXPECT_FALSE(s->timer_running.load());
    zyr_chain_tessal_start_timer(c_order_net);
    EXPECT_TRUE(s->timer_running.load());
    zyr_chain_tessal_stop_timer(c_order_net);
    EXPECT_FALSE(s->timer_running.load());
    zyr_chain_tessal_start_timer(c_order_net);
    EXPECT_TRUE(s->timer_running.load());
    EXPECT_FALSE(zyr_chain_tessal_started(c_order_net));
    // A tick of the session's timer (this process's reactor, made again for each test, arms no
    // timer of its processing threads), run on the session's thread as the tick runs it.
    auto wait_rc = [&](int rc) {
        // Runs one retry on the session's thread every 20 ms, for up to 10 seconds, and reads its
        // result afterwards. The step may capture locals by reference because on_session_thread
        // returns only after it has ended, or ends the process.
        return zyr_test::wait_until([&] {
            EXPECT_TRUE(tessal_test::on_session_thread(s, [&] { zyr_chain_tessal_created_again(s); }));
            return tessal()->created_rc.load() == rc;
        }, std::chrono::seconds(10), std::chrono::milliseconds(20));
    };
    // Delegation first, order second: the result moves from -6 to -4 to 0, which shows that the
    // delegation is checked before the order.
    m_stake.add(c_order_net, m_addr, 100, 0x11);
    ASSERT_TRUE(wait_rc(-4)) << m_log.dump();
    EXPECT_TRUE(tessal()->created_waiting.load());
    stake_order({0, 5}, 100);
    ASSERT_TRUE(wait_rc(0)) << m_log.dump();
    EXPECT_FALSE(tessal()->created_waiting.load());
    EXPECT_TRUE(zyr_chain_tessal_started(c_order_net));
    EXPECT_TRUE(eq(zyr_chain_tessal_get_fee(c_order_net), {0, 5}));
    EXPECT_TRUE(s->timer_running.load());
    EXPECT_EQ(tessal()->session, s);  // the one session, made once
    // Its set-up is whole although its first try stopped before the penalty group's cluster:
    // the cluster takes the group, with the validator's node a member.
    ASSERT_NE(s->penalty_cluster.load(), nullptr) << m_log.dump();
    EXPECT_EQ(zyr_global_db_cluster_by_group(zyr_global_db_instance_get_default(),
                                             zyr_chain_tessal_penalty_group(m_chain).c_str()),
              s->penalty_cluster.load());
    zyr_stream_node_addr_t known;
    // 0x11 is the node address given with the delegation above, so this looks up the validator's
    // own node.
    known.uint64 = 0x11;
    EXPECT_EQ(zyr_cluster_member_find_role(s->penalty_cluster.load()->role_cluster, &known), 3);
    // The helper may have run many tries by now, so an exact count of one proves that repeated
    // tries don't repeat the message.
    EXPECT_EQ(m_log.count("Signing key is not delegated by stake service"), 1u);
    EXPECT_EQ(m_log.count("No valid order found was signed by this validator delegated key"), 1u);
    EXPECT_TRUE(m_log.has("this node is a validator now, its rounds start"));
    uint64_t l_round = 0;
    EXPECT_TRUE(zyr_test::wait_until([&] {
        EXPECT_TRUE(tessal_test::on_session_thread(s, [&] { l_round = s->round.id; }));
        return l_round != 0;
    }, std::chrono::seconds(5), std::chrono::milliseconds(20)));
}

TEST_F(TessalSetupTest, CollectingLevelFromItsKeys)
{
    // With neither key the level is 10.0. set_collect_fee alone sets it, and collecting_level wins
    // when both are there: 0.25 over 2.5. The text "10" without a decimal point gives zero, not 10
    // and not the default.
    struct {
        const char *section;
        uint256_t level;
    } cases[] = {
        {"", coins("10.0")},
        {"set_collect_fee=2.5\n", coins("2.5")},
        {"collecting_level=10\n", uint256_0},
        {"collecting_level=0.25\nset_collect_fee=2.5\n", coins("0.25")},
    };
    // If the scan gave zero for this text, the first case would compare zero with zero and prove
    // nothing.
    ASSERT_FALSE(eq(coins("10.0"), uint256_0));
    for (auto &c : cases) {
        (void)create(c.section);
        // The sections name no certificate, so the creation result is ignored. The level is read
        // from the section all the same.
        EXPECT_TRUE(eq(zyr_chain_tessal_get_collecting_level(m_chain), c.level)) << c.section;
    }
}

TEST_F(TessalSetupTest, FeeIsThePriceOfTheNewestOwnStakeOrder)
{
    m_stake.add(c_order_net, m_addr, 100, 0x11);
    zyr_enc_key_t *other = tessal_test::key("another validator");
    // The first two rows hold the same orders saved in opposite order: the one from time 200 wins
    // both times, so the fee is 7. In the third, the newer order at 300 has another signer and the
    // own order's 5 stands. In the last two, another service's order and a price of zero both
    // count as no order: -4 and fee 0.
    struct {
        std::vector<std::tuple<uint64_t, uint64_t, int>> orders;  // price, time, 0 own / 1 other key / 2 other service
        int rc;
        uint64_t fee;
    } cases[] = {
        {{{5, 100, 0}, {7, 200, 0}}, 0, 7},
        {{{7, 200, 0}, {5, 100, 0}}, 0, 7},
        {{{9, 300, 1}, {5, 100, 0}}, 0, 5},
        {{{9, 300, 2}}, -4, 0},
        {{{0, 300, 0}}, -4, 0},
    };
    // The table is emptied for each row. Otherwise the 7 from time 200 would still be there in the
    // third row and beat the 5 from time 100 expected there.
    for (auto &c : cases) {
        (void)zyr_global_db_erase_table_sync("Dunmoor.service.orders");
        for (auto &[price, ts, who] : c.orders)
            stake_order({0, price}, ts, who == 1 ? other : nullptr, who == 2 ? 0x19 : c_stake_uid);
        EXPECT_EQ(create(signer_section()), c.rc) << c.fee;
        EXPECT_TRUE(eq(zyr_chain_tessal_get_fee(c_order_net), {0, c.fee})) << c.fee;
    }
    zyr_enc_key_delete(other);
}

TEST_F(TessalSetupTest, EqualOrderTimesKeepTheFirstRead)
{
    m_stake.add(c_order_net, m_addr, 100, 0x11);
    stake_order({0, 5}, 100);
    stake_order({0, 8}, 100);
    size_t n = 0;
    // Which of the two orders is read first depends on their keys in the table and not on the
    // order of saving, so the test reads the table itself to learn the expected price.
    zyr_global_db_obj_t *objs = zyr_global_db_get_all_sync("Dunmoor.service.orders", &n);
    ASSERT_EQ(n, 2u);
    // The price is copied out here, before the objects that hold it are freed.
    uint256_t first = ((const zyr_chain_net_srv_order_t *)objs[0].value)->price;
    zyr_global_db_objs_delete(objs, n);
    EXPECT_EQ(create(signer_section()), 0);
    EXPECT_TRUE(eq(zyr_chain_tessal_get_fee(c_order_net), first));
}

TEST_F(TessalSetupTest, ValidatorRightsAreChecked)
{
    // The order is there from the start, so -4 can't hide the result each line below is after.
    stake_order({0, 5}, 100);
    EXPECT_EQ(create("blocks-sign-cert=no-such-cert\n"), -1);
    EXPECT_EQ(create(signer_section()), -6);  // not delegated
    m_stake.add(c_order_net, m_addr, 100, 0x11);
    // Certificate, delegation and order are all in place now, so the role alone causes the -5. It
    // is set back to master before the next cases.
    m_net.node_role = NODE_ROLE_FULL;
    EXPECT_EQ(create(signer_section()), -5);
    m_net.node_role = NODE_ROLE_MASTER;
    EXPECT_EQ(create(signer_section() + "poa_mode=true\n"), -7);
    // The same -5 as for the wrong role, so the log line is checked to tell the two causes apart.
    // Listing the signer's own address in emergency_validators lifts it.
    EXPECT_EQ(create(signer_section() + "emergency_mode=true\n"), -5);
    EXPECT_TRUE(m_log.has("This validator is not allowed to work in emergency mode. Use special decree to supply it"));
    std::string own = zyr_chain_addr_to_str_static_(&m_addr).s;
    EXPECT_EQ(create(signer_section() + "emergency_mode=true\nemergency_validators=[" + own + "]\n"), 0);
}

// A minimum of signatures at or below half the validators is told at load, naming the chain and
// both numbers, for validators named by the chain's certificates and for staked ones; a
// minimum above half is not.
TEST_F(TessalSetupTest, AMinimumAtMostHalfTheValidatorsIsTold)
{
    std::vector<zyr_cert_t *> certs;
    for (int i = 0; i < 4; i++) {
        // The names dunmoor.half.0 to dunmoor.half.3 match the auth_certs_prefix and
        // auth_certs_count given below, which is how the chain finds its four validators.
        certs.push_back(zyr_cert_generate_mem(("dunmoor.half." + std::to_string(i)).c_str(), ZYR_ENC_KEY_TYPE_SIG_DILITHIUM));
        ASSERT_NE(certs.back(), nullptr);
        ASSERT_EQ(zyr_cert_add(certs.back()), 0);
    }
    const std::string poa = "auth_certs_prefix=dunmoor.half\nauth_certs_count=4\n";
    const char *c_told = "Chain Dunmoor.main: min_validators_count 2 is at most half of its 4 validators";
    (void)create(poa + "min_validators_count=3\n");
    // The limit is twice the minimum against the count: 3 gives 6, above 4, so nothing is told,
    // while 2 gives 4, which is not above 4, so it is told.
    EXPECT_FALSE(m_log.has("is at most half of its"));
    (void)create(poa + "min_validators_count=2\n");
    EXPECT_TRUE(m_log.has(c_told));
    // Clears the message of the first half, so that the checks below see only what the staked
    // validators cause.
    m_log.clear();
    for (int i = 0; i < 4; i++) {
        zyr_chain_addr_t a;
        ASSERT_EQ(zyr_chain_addr_fill_from_key(&a, certs[(size_t)i]->enc_key, c_order_net), 0);
        // These four stakes replace the certificate prefix, which the sections below leave out.
        // The count of 4 now comes from the registry.
        m_stake.add(c_order_net, a, 100, 0x21 + (uint64_t)i);
    }
    (void)create(signer_section() + "min_validators_count=3\n");
    EXPECT_FALSE(m_log.has("is at most half of its"));
    (void)create(signer_section() + "min_validators_count=2\n");
    EXPECT_TRUE(m_log.has(c_told));
    drop_chain();
    for (zyr_cert_t *c : certs)
        zyr_cert_delete(c);
}

// create() is never called here, so m_net has no chain at all and even c_order_net answers with
// zeros.
TEST_F(TessalSetupTest, WithoutSessionEveryGetterAnswersNothing)
{
    const uint64_t other = 0x7777;  // no such network, as in the wallet
    EXPECT_TRUE(eq(zyr_chain_tessal_get_fee(other), uint256_0));
    EXPECT_EQ(zyr_chain_tessal_get_sign_pkey(other), nullptr);
    EXPECT_FALSE(zyr_chain_tessal_get_autocollect_status(other));
    EXPECT_EQ(zyr_chain_tessal_get_min_validators_count(other), 0);
    EXPECT_FALSE(zyr_chain_tessal_started(other));
    EXPECT_TRUE(eq(zyr_chain_tessal_get_collecting_level(nullptr), uint256_0));
    EXPECT_EQ(zyr_chain_tessal_get_sign_key(nullptr), nullptr);
    zyr_stream_node_addr_t node;
    node.uint64 = 0x42;
    EXPECT_FALSE(zyr_chain_tessal_add_validator_to_clusters(other, &node));
    EXPECT_FALSE(zyr_chain_tessal_remove_validator_from_clusters(other, &node));
    zyr_chain_tessal_start_timer(other);
    // Starting and stopping a timer for an unknown network must simply return; there is no result
    // to check.
    zyr_chain_tessal_stop_timer(other);
    // The network without a session has its chain's count, nothing else.
    EXPECT_EQ(zyr_chain_tessal_get_min_validators_count(c_order_net), 0);
    EXPECT_TRUE(eq(zyr_chain_tessal_get_fee(c_order_net), uint256_0));
}

TEST_F(TessalSetupTest, CreatedSessionRunsItsTimerOnce)
{
    m_stake.add(c_order_net, m_addr, 100, 0x11);
    stake_order({0, 5}, 100);
    std::string fee_addr = zyr_chain_addr_to_str_static_(&m_addr).s;
    ASSERT_EQ(create(signer_section() + "fee_addr=" + fee_addr + "\n"), 0);
    EXPECT_TRUE(zyr_chain_tessal_get_autocollect_status(c_order_net));
    EXPECT_NE(zyr_chain_tessal_get_sign_pkey(c_order_net), nullptr);
    // The very key object of the certificate is returned, not a copy, so the certificate must
    // outlive the chain.
    EXPECT_EQ(zyr_chain_tessal_get_sign_key(m_chain), m_cert->enc_key);
    EXPECT_EQ(zyr_chain_cs_tessal_created(m_chain, m_chain->config), 0);  // once per chain
    zyr_chain_tessal_session_t *s = tessal()->session;
    ASSERT_NE(s->penalty_cluster.load(), nullptr) << m_log.dump();
    EXPECT_TRUE(zyr_chain_tessal_started(c_order_net));
    // Created while its network is not asked for ONLINE (a node with auto_online=false): no
    // round runs until the network's request for ONLINE starts the timer.
    EXPECT_FALSE(s->timer_running.load());
    zyr_chain_tessal_start_timer(c_order_net);
    EXPECT_TRUE(s->timer_running.load());
    // The first round is set up on the session's thread, whose timer runs meanwhile: the round
    // is read there (bounded wait).
    uint64_t l_round = 0;
    uint16_t l_version = 0;
    auto l_end = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::seconds(5));
    do {
        bool l_pending = true;
        // All three values are read in one step, so they belong to the same moment of the session.
        ASSERT_TRUE(tessal_test::on_session_thread(s, [&] {
            l_pending = s->new_round_enqueued;
            l_round = s->round.id;
            l_version = zyr_chain_tessal_peer_version_get(s, &m_addr);
        }));
        // Both conditions are needed: a round still queued means the id just read may be about to
        // change, and an id of 0 means no round has been set up yet.
        if (!l_pending && l_round)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < l_end);
    EXPECT_EQ(l_round, 1u) << "the first round was set up";
    EXPECT_EQ(l_version, 9);
    m_log.clear();
    zyr_chain_tessal_start_timer(c_order_net);
    EXPECT_FALSE(m_log.has("Start consensus timer"));
    zyr_chain_tessal_stop_timer(c_order_net);
    EXPECT_TRUE(m_log.has("Stop consensus timer for net: Dunmoor, chain: main"));
    zyr_chain_tessal_start_timer(c_order_net);
    zyr_chain_tessal_start_timer(c_order_net);
    // Counted since the log was cleared: the start on a running timer is silent, the first one
    // after the stop is told, and the one after that is silent again, which makes one.
    EXPECT_EQ(m_log.count("Start consensus timer for net: Dunmoor, chain: main"), 1u);
    EXPECT_TRUE(s->timer_armed.load());

    // Validators join and leave the penalty cluster (role 3); the validator of the stake
    // registry joined it at creation.
    zyr_stream_node_addr_t node, known;
    node.uint64 = 0x42;
    known.uint64 = 0x11;
    EXPECT_EQ(zyr_cluster_member_find_role(s->penalty_cluster.load()->role_cluster, &known), 3);
    // The network's own clusters take part: a network without them answers false.
    EXPECT_FALSE(zyr_chain_tessal_add_validator_to_clusters(c_order_net, &node));
    EXPECT_FALSE(zyr_chain_tessal_remove_validator_from_clusters(c_order_net, &node));
    zyr_global_db_cluster_t *mempool = add_cluster("Dunmoor.chain-main.mempool", 0);
    zyr_global_db_cluster_t *validators = add_cluster("Dunmoor.validators", 0);
    ASSERT_TRUE(mempool && validators);
    // m_net borrows the address of the local variable here, so it must be unhooked before this
    // test returns.
    m_net.mempool_clusters = &mempool;
    m_net.mempool_clusters_count = 1;
    m_net.validators_cluster = validators;
    EXPECT_TRUE(zyr_chain_tessal_add_validator_to_clusters(c_order_net, &node));
    EXPECT_EQ(zyr_cluster_member_find_role(s->penalty_cluster.load()->role_cluster, &node), 3);
    EXPECT_EQ(zyr_cluster_member_find_role(mempool->role_cluster, &node), 3);
    EXPECT_EQ(zyr_cluster_member_find_role(validators->role_cluster, &node), 2);
    EXPECT_TRUE(zyr_chain_tessal_remove_validator_from_clusters(c_order_net, &node));
    // -1 means the node is no member. Removal has to reach all three clusters that the addition
    // reached.
    EXPECT_EQ(zyr_cluster_member_find_role(s->penalty_cluster.load()->role_cluster, &node), -1);
    EXPECT_EQ(zyr_cluster_member_find_role(mempool->role_cluster, &node), -1);
    EXPECT_EQ(zyr_cluster_member_find_role(validators->role_cluster, &node), -1);
    // With the clusters in place, a null node address is accepted and answers true.
    EXPECT_TRUE(zyr_chain_tessal_add_validator_to_clusters(c_order_net, nullptr));
    // A key delegated in the stake registry brings its node into the clusters; its
    // invalidation takes it out.
    zyr_chain_addr_t delegated;
    zyr_enc_key_t *k = tessal_test::key("delegated validator");
    ASSERT_EQ(zyr_chain_addr_fill_from_key(&delegated, k, c_order_net), 0);
    zyr_enc_key_delete(k);
    // No call to add a validator is made here: the change in the registry alone must bring node
    // 0x43 into the clusters.
    m_stake.add(c_order_net, delegated, 100, 0x43);
    zyr_stream_node_addr_t node43;
    node43.uint64 = 0x43;
    EXPECT_EQ(zyr_cluster_member_find_role(mempool->role_cluster, &node43), 3);
    EXPECT_EQ(zyr_cluster_member_find_role(validators->role_cluster, &node43), 2);
    EXPECT_EQ(zyr_cluster_member_find_role(s->penalty_cluster.load()->role_cluster, &node43), 3);
    zyr_chain_net_srv_stake_key_invalidate(&delegated);
    EXPECT_EQ(zyr_cluster_member_find_role(mempool->role_cluster, &node43), -1);
    EXPECT_EQ(zyr_cluster_member_find_role(validators->role_cluster, &node43), -1);
    // mempool and validators are locals of this test, and TearDown still works with m_net, so
    // their pointers are taken out first.
    m_net.mempool_clusters = nullptr;
    m_net.mempool_clusters_count = 0;
    m_net.validators_cluster = nullptr;
}

TEST_F(TessalSetupTest, SettersWithoutSession)
{
    // A chain made without a "tessal" section has no set-up to change, so the setter answers -1,
    // the same as for a null chain.
    zyr_chain_t *plain = zyr_chain_create("Dunmoor", "plain", c_order_net, 7);
    EXPECT_EQ(zyr_chain_tessal_set_min_validators_count(nullptr, 3), -1);
    EXPECT_EQ(zyr_chain_tessal_set_min_validators_count(plain, 3), -1);
    zyr_chain_delete(plain);

    drop_chain();
    // Only the chain is made, without the creation step, so the configuration exists but no
    // session does. The setters then change the configuration at once and return the real result.
    m_chain = tessal_test::make_chain("Dunmoor", c_order_net, 1, "min_validators_count=4\n");
    ASSERT_NE(m_chain, nullptr);
    m_chains.assign(1, m_chain);
    m_net.chains = m_chains.data();
    m_net.chains_count = 1;
    EXPECT_EQ(zyr_chain_tessal_get_min_validators_count(c_order_net), 4);  // no session: the chain's
    EXPECT_EQ(zyr_chain_tessal_set_min_validators_count(m_chain, 7), 0);
    EXPECT_EQ(zyr_chain_tessal_get_min_validators_count(c_order_net), 7);

    // 0 delegates every PoA validator again at the minimum stake and restores the configured count.
    zyr_chain_net_srv_stake_set_allowed_min_value(c_order_net, {0, 1000});
    // The validator list is filled by hand, with different hash bytes (0x31 and 0x32) so that the
    // two get different signing addresses.
    tessal()->config.poa_validators.resize(2);
    for (int i = 0; i < 2; i++) {
        zyr_hash_fast_t kh;
        memset(&kh, 0x31 + i, sizeof(kh));
        zyr_chain_addr_fill(&tessal()->config.poa_validators[i].signing_addr, 0x102, &kh, c_order_net);
        tessal()->config.poa_validators[i].node_addr = 0xA1 + (uint64_t)i;
    }
    EXPECT_EQ(zyr_chain_tessal_set_min_validators_count(m_chain, 0), 0);
    EXPECT_EQ(zyr_chain_tessal_get_min_validators_count(c_order_net), 4);
    std::vector<zyr_chain_net_srv_stake_item_t> items = m_stake.items(c_order_net);
    ASSERT_EQ(items.size(), 2u);
    // The registry keeps the order of the list: the second entry is node 0xA2. Each stake is
    // locked at the allowed minimum of 1000 set above.
    EXPECT_EQ(items[1].node_addr.uint64, 0xA2u);
    EXPECT_TRUE(eq(items[0].locked_value, {0, 1000}));

    zyr_hash_fast_t h;
    memset(&h, 7, sizeof(h));
    EXPECT_EQ(zyr_chain_tessal_set_emergency_validator(m_chain, true, 0x102, &h), 0);
    // Adding an address twice gives -2 and removing a missing one gives -3. A null hash gives -2
    // as well, so that code alone doesn't tell the two causes apart.
    EXPECT_EQ(zyr_chain_tessal_set_emergency_validator(m_chain, true, 0x102, &h), -2);
    EXPECT_EQ(zyr_chain_tessal_set_emergency_validator(m_chain, false, 0x102, &h), 0);
    EXPECT_EQ(zyr_chain_tessal_set_emergency_validator(m_chain, false, 0x102, &h), -3);
    EXPECT_EQ(zyr_chain_tessal_set_emergency_validator(m_chain, true, 0x102, nullptr), -2);
    EXPECT_EQ(zyr_chain_tessal_set_signs_struct_check(m_chain, true), 0);
    EXPECT_TRUE(tessal()->config.check_signs_structure);
    EXPECT_EQ(zyr_chain_tessal_set_empty_block_every_times(m_chain, 5), 0);
    EXPECT_EQ(tessal()->config.empty_block_every_times.load(), 5);
}

TEST_F(TessalSetupTest, SettersOfARunningSessionQueueOrApplyOnItsThread)
{
    // The failed creation still leaves a session with a processing thread, which is enough for the
    // setters to queue their work.
    EXPECT_EQ(create(""), -3);
    zyr_chain_tessal_session_t *s = tessal()->session;
    ASSERT_NE(s->proc_thread, nullptr);
    zyr_hash_fast_t h;
    memset(&h, 9, sizeof(h));
    // From another thread, 0 only says that the operation was queued. Its own result shows up in
    // the log alone, which is why the repeated calls also return 0.
    EXPECT_EQ(zyr_chain_tessal_set_emergency_validator(m_chain, true, 0x102, &h), 0);
    EXPECT_EQ(zyr_chain_tessal_set_emergency_validator(m_chain, true, 0x102, &h), 0);   // queued: fails there
    EXPECT_EQ(zyr_chain_tessal_set_emergency_validator(m_chain, false, 0x102, &h), 0);
    EXPECT_EQ(zyr_chain_tessal_set_emergency_validator(m_chain, false, 0x102, &h), 0);  // queued: fails there
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The configuration belongs to the session's thread while operations are pending, so it is
    // read only once none are in flight.
    while (s->callbacks_in_flight.load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(s->callbacks_in_flight.load(), 0);
    // Run in the order queued, the four steps are add, add again (-2), remove, remove again (-3),
    // which leaves the list empty and each error logged once.
    EXPECT_TRUE(tessal()->config.emergency_validators.empty());
    EXPECT_EQ(m_log.count("Async setter op=2 failed in net:Dunmoor chain:main, code=-2"), 1u);
    EXPECT_EQ(m_log.count("Async setter op=2 failed in net:Dunmoor chain:main, code=-3"), 1u);

    // On the session's own thread the operation applies at once with its own result.
    struct probe {
        zyr_chain_t *chain;
        zyr_hash_fast_t hash;
        // Both results start at 1, which neither call is expected to return, so a step that never
        // ran can't pass for a result.
        std::atomic<int> first{1}, second{1};
        std::atomic<bool> done{false};
    } p;
    p.chain = m_chain;
    p.hash = h;
    ASSERT_EQ(zyr_proc_thread_callback_add_pri(
                  s->proc_thread,
                  [](void *a) {
                      auto *q = (probe *)a;
                      q->first = zyr_chain_tessal_set_emergency_validator(q->chain, true, 0x102, &q->hash);
                      q->second = zyr_chain_tessal_set_emergency_validator(q->chain, true, 0x102, &q->hash);
                      // Set last: the waiting thread reads the two results only after it has seen
                      // this.
                      q->done = true;
                      return false;
                  },
                  &p, 2),
              0);
    // The deadline is counted from the earlier wait, so this one ends at most 10 seconds after
    // that wait began.
    while (!p.done.load() && std::chrono::steady_clock::now() < end + std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(p.done.load());
    EXPECT_EQ(p.first.load(), 0);
    EXPECT_EQ(p.second.load(), -2);

    // A stopping session refuses the setter with -3 instead of queueing it. The flag is cleared
    // again so that TearDown deletes the session in its usual state.
    s->stopping.store(true);
    EXPECT_EQ(zyr_chain_tessal_set_signs_struct_check(m_chain, true), -3);
    s->stopping.store(false);
}

}  // namespace
