// Network states over a network loaded from a test folder, with the reactor's processing threads
// running the queued passes, control events and heavy operations.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "chain/node/net/zyr_chain_net_load.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "sdk/io/zyr_cli_server.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_link_manager.h"
#include "tests/chain/node/net/net_test_folder.h"

namespace {

using net_test::ConfigFolder;
using net_test::LogLines;

// Takes one configured network, "Dunmoor", through its states and checks the result by state,
// target, permanent links, log lines, notifications and heavy operations. The fixture starts the
// reactor and writes the configuration before a test, and start() then brings the network up,
// loaded or still loading. Some steps are called directly and can be checked at once; others run
// on processing threads, so a test polls with eventually() or calls drain() first. What the hooks
// record is kept in lock-guarded vectors at file level, which TearDown() empties for the next
// test.
bool eventually(const std::function<bool()> &a_ok, int a_ms = 3000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(a_ms);
    while (!a_ok()) {
        // The condition is tested before the deadline, so one that turns true during the last
        // sleep still counts.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Guards both vectors below: the hooks may append from a processing thread while a test reads.
std::mutex s_seen_lock;
std::vector<std::string> s_notes;
struct heavy_seen {
    uint64_t net;
    bool ledger, wallet;
};
std::vector<heavy_seen> s_heavy;

class NetStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(zyr_events_init(1, 0), 0);
        ASSERT_EQ(zyr_events_start(), 0);
        // This hook and the next capture nothing, so they record into file-level vectors instead
        // of fixture members.
        zyr_notify_server_set_user_callback([](const char *t) {
            std::lock_guard g(s_seen_lock);
            s_notes.emplace_back(t);
        });
        zyr_chain_net_heavy_ops_observer = [](uint64_t id, bool l, bool w) {
            std::lock_guard g(s_seen_lock);
            s_heavy.push_back({id, l, w});
        };
        // Two permanent nodes, each address with its host; the link tests loop over exactly these
        // two.
        f.net("Dunmoor", "id=0xD0E1\nnode-role=full\nnative_ticker=ZORB\n"
                         "permanent_nodes_addrs=[AAAA::0000::0000::0001,AAAA::0000::0000::0002]\n"
                         "permanent_nodes_hosts=[127.0.0.1:1,127.0.0.1:2]\n");
        f.chain("Dunmoor", "main", 1);
    }
    void TearDown() override
    {
        // Must come first: the marker drain() queues needs a live processing thread, and work
        // still queued should run while its network exists.
        drain();
        zyr_link_manager_deinit();
        zyr_chain_net_deinit();
        zyr_events_stop_all();
        zyr_proc_thread_deinit();  // with the threads go their repeating timers
        zyr_notify_server_set_user_callback(nullptr);
        zyr_chain_net_heavy_ops_observer = nullptr;
        // Some tests expect exactly one record, so leftovers from an earlier test would break
        // their counts.
        std::lock_guard g(s_seen_lock);
        s_notes.clear();
        s_heavy.clear();
    }
    // Waits until the processing threads have run what was queued before.
    void drain()
    {
        std::atomic<bool> done{false};
        // Idle priority keeps the marker from overtaking more urgent work waiting on the same
        // thread.
        zyr_proc_thread_callback_add_pri(zyr_proc_thread_get_auto(), [](void *a) {
            ((std::atomic<bool> *)a)->store(true);
            return false;
        }, &done, ZYR_QUEUE_MSG_PRIORITY_IDLE);
        EXPECT_TRUE(eventually([&] { return done.load(); }));
    }
    // A link manager that asks nothing of the network (links are made, none dialled out here).
    void init_link_manager()
    {
        // Static because the manager is handed its address, which stays valid after this function
        // returns.
        static zyr_link_manager_callbacks_t s_callbacks = {};
        s_callbacks.fill_net_info = [](zyr_link_t *) { return false; };
        s_callbacks.link_request = [](uint64_t) {};
        // A fatal assertion leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_EQ(zyr_link_manager_init(&s_callbacks), 0);
    }
    // Returns null if the network is not found. With a_load false the network stays in LOADING.
    // The checks are EXPECT because gtest's fatal assertions cannot be used in a function that
    // returns a value.
    zyr_chain_net_t *start(bool a_load = true)
    {
        EXPECT_EQ(f.start(), 0);
        zyr_chain_net_t *n = zyr_chain_net_by_name("Dunmoor");
        if (n && a_load) {
            EXPECT_EQ(zyr_chain_net_load(n), 0);
        }
        return n;
    }
    ConfigFolder f;
};

TEST_F(NetStates, ALoadingNetworkRefusesATarget)
{
    LogLines log;
    zyr_chain_net_t *n = start(false);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(zyr_chain_net_state_go_to(n, NET_STATE_ONLINE), -1);
    EXPECT_TRUE(log.has("Can't change state of loading network 'Dunmoor'"));
    // The refused request must leave the target as it was, not only return -1.
    EXPECT_EQ(zyr_chain_net_get_target_state(n), NET_STATE_LOADING);
    EXPECT_EQ(zyr_chain_net_state_go_to(nullptr, NET_STATE_ONLINE), -1);
}

TEST_F(NetStates, OnlineTwiceSaysGoingToThenHave)
{
    LogLines log;
    zyr_chain_net_t *n = start();
    ASSERT_EQ(zyr_chain_net_state_go_to(n, NET_STATE_ONLINE), 0);
    drain();
    log.clear();
    EXPECT_EQ(zyr_chain_net_state_go_to(n, NET_STATE_ONLINE), 0);
    EXPECT_TRUE(log.has("Network Dunmoor already going to state NET_STATE_ONLINE"));
    // The target is ONLINE for both repeats; only the current state differs, and it decides
    // between "already going to" and "already have".
    zyr_chain_net_set_state(n, NET_STATE_ONLINE);
    EXPECT_EQ(zyr_chain_net_state_go_to(n, NET_STATE_ONLINE), 0);
    EXPECT_TRUE(log.has("Network Dunmoor already have state NET_STATE_ONLINE"));
}

TEST_F(NetStates, OnlineFromOfflineMakesThePermanentLinksAndStartsASession)
{
    ASSERT_NO_FATAL_FAILURE(init_link_manager());
    zyr_chain_net_t *n = start();
    zyr_chain_net_sync *s = zyr_chain_net_sync_of(n);
    ASSERT_NE(s, nullptr);
    // Any nonzero address will do: the new session has to reset it to 0, which is checked below.
    s->link_addr = 0x1234;
    uint64_t l_session = s->session;
    ASSERT_EQ(zyr_chain_net_state_go_to(n, NET_STATE_ONLINE), 0);
    drain();
    for (uint16_t i = 0; i < 2; i++)
        EXPECT_EQ(zyr_link_manager_link_find(&n->permanent_node_addrs[i], n->id), 1) << i;
    EXPECT_TRUE(zyr_link_manager_get_net_condition(n->id));
    EXPECT_TRUE(eventually([&] { return s->session == l_session + 1; }));  // event 3
    EXPECT_EQ(s->link_addr, 0u);
    // Event 2 took the network to LINKS_CONNECTING; the pass that ran did not take it back.
    EXPECT_TRUE(eventually([&] { return zyr_chain_net_get_state(n) == NET_STATE_LINKS_CONNECTING; }));
    // From OFFLINE with an online target a pass goes to LINKS_PREPARE and asks for another.
    zyr_chain_net_set_state(n, NET_STATE_OFFLINE);
    // True means the pass changed the state and wants another; the next pass, already in
    // LINKS_PREPARE, returns false.
    EXPECT_TRUE(zyr_chain_net_states_proc(n));
    EXPECT_EQ(zyr_chain_net_get_state(n), NET_STATE_LINKS_PREPARE);
    EXPECT_FALSE(zyr_chain_net_states_proc(n));
}

// ONLINE asked right after OFFLINE, before a pass took the network's state to OFFLINE: the links
// OFFLINE dropped are made again and the link manager counts the network active, else the
// network stayed ONLINE with no link to dial, for good.
TEST_F(NetStates, OnlineAskedBeforeOfflineTookEffectMakesThePermanentLinksAgain)
{
    ASSERT_NO_FATAL_FAILURE(init_link_manager());
    zyr_chain_net_t *n = start();
    ASSERT_EQ(zyr_chain_net_state_go_to(n, NET_STATE_ONLINE), 0);
    drain();
    zyr_chain_net_set_state(n, NET_STATE_ONLINE);
    ASSERT_TRUE(zyr_link_manager_get_net_condition(n->id));
    // OFFLINE asked: its links go at once; its state is still ONLINE until a pass runs.
    ASSERT_EQ(zyr_chain_net_state_go_to(n, NET_STATE_OFFLINE), 0);
    EXPECT_FALSE(zyr_link_manager_get_net_condition(n->id));
    EXPECT_EQ(zyr_link_manager_link_find(&n->permanent_node_addrs[0], n->id), 0);
    drain();
    // The drained pass may already have set OFFLINE, so the state is put back by hand. This gives
    // state ONLINE with target OFFLINE every time, without racing the processing thread.
    zyr_chain_net_set_state(n, NET_STATE_ONLINE);  // as if no pass had run yet
    ASSERT_EQ(zyr_chain_net_state_go_to(n, NET_STATE_ONLINE), 0);
    drain();
    EXPECT_TRUE(zyr_link_manager_get_net_condition(n->id));
    for (uint16_t i = 0; i < 2; i++)
        EXPECT_EQ(zyr_link_manager_link_find(&n->permanent_node_addrs[i], n->id), 1) << i;
}

TEST_F(NetStates, OfflineFromSyncChainsQueuesOneLedgerOperation)
{
    zyr_chain_net_t *n = start();
    // Written directly instead of through zyr_chain_net_state_go_to(), so that going online queues
    // no work of its own. The store is atomic because processing threads read the target too.
    __atomic_store_n(&n->target_state, NET_STATE_ONLINE, __ATOMIC_RELEASE);
    zyr_chain_net_set_state(n, NET_STATE_SYNC_CHAINS);
    ASSERT_EQ(zyr_chain_net_state_go_to(n, NET_STATE_OFFLINE), 0);
    EXPECT_TRUE(eventually([&] { return zyr_chain_net_get_state(n) == NET_STATE_OFFLINE; }));
    // The state can read OFFLINE before the heavy operation has run, so the queue is drained
    // before the records are counted.
    drain();
    std::lock_guard g(s_seen_lock);
    ASSERT_EQ(s_heavy.size(), 1u);
    EXPECT_EQ(s_heavy[0].net, n->id);
    EXPECT_TRUE(s_heavy[0].ledger);
    EXPECT_FALSE(s_heavy[0].wallet);
}

TEST_F(NetStates, PendingHeavyOperationsGoOutWithTheNextPass)
{
    zyr_chain_net_t *n = start();
    zyr_chain_net_sync *s = zyr_chain_net_sync_of(n);
    s->pending_wallet_cache_load = 1;
    zyr_chain_net_set_state(n, NET_STATE_LINKS_PREPARE);
    EXPECT_FALSE(zyr_chain_net_states_proc(n));
    drain();
    // The flag is cleared once the operation is queued, or each later pass would send it again.
    EXPECT_EQ(s->pending_wallet_cache_load, 0);
    std::lock_guard g(s_seen_lock);
    ASSERT_EQ(s_heavy.size(), 1u);
    EXPECT_FALSE(s_heavy[0].ledger);
    EXPECT_TRUE(s_heavy[0].wallet);
}

TEST_F(NetStates, ControlEvents)
{
    zyr_chain_net_t *n = start();
    __atomic_store_n(&n->target_state, NET_STATE_ONLINE, __ATOMIC_RELEASE);
    // Kind 1 carries the number of links left: from SYNC_CHAINS, 2 changes nothing and 0 goes back
    // to LINKS_PREPARE, while an OFFLINE network ignores the same 0.
    struct row {
        int from;
        uint32_t kind;
        int32_t value;
        int to;
    } rows[] = {
        {NET_STATE_LINKS_CONNECTING, 0, 0, NET_STATE_LINKS_ESTABLISHED},
        {NET_STATE_LINKS_PREPARE, 0, 0, NET_STATE_LINKS_PREPARE},     // only from CONNECTING
        {NET_STATE_SYNC_CHAINS, 1, 2, NET_STATE_SYNC_CHAINS},         // links remain
        {NET_STATE_SYNC_CHAINS, 1, 0, NET_STATE_LINKS_PREPARE},       // the last link went
        {NET_STATE_OFFLINE, 1, 0, NET_STATE_OFFLINE},
        {NET_STATE_ONLINE, 2, 0, NET_STATE_LINKS_CONNECTING},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(std::to_string(r.from) + " kind " + std::to_string(r.kind));
        zyr_chain_net_set_state(n, r.from);
        // Run on the test's own thread, so the state can be checked right after. The network is
        // looked up by its id.
        zyr_chain_net_control_event_run(n->id, r.kind, r.value);
        EXPECT_EQ(zyr_chain_net_get_state(n), r.to);
    }
    zyr_chain_net_control_event_run(0x999, 2, 0);  // no such network: dropped
}

TEST_F(NetStates, EveryPassSendsNetInfo)
{
    zyr_chain_net_t *n = start();
    __atomic_store_n(&n->target_state, NET_STATE_ONLINE, __ATOMIC_RELEASE);
    zyr_chain_net_set_state(n, NET_STATE_LINKS_PREPARE);
    (void)zyr_chain_net_states_proc(n);
    {
        std::lock_guard g(s_seen_lock);
        ASSERT_EQ(s_notes.size(), 1u);
        const std::string &t = s_notes[0];
        // The notification follows the server's configured version; the direct calls further down
        // cover both spellings whatever that setting is.
        std::string l_class = zyr_cli_server_get_version() == 1 ? "\"class\":\"NetInfo\"" : "\"class\":\"net_info\"";
        EXPECT_NE(t.find(l_class), std::string::npos) << t;
        EXPECT_NE(t.find("\"net\":\"Dunmoor\""), std::string::npos) << t;
        EXPECT_NE(t.find("NET_STATE_LINKS_PREPARE"), std::string::npos) << t;
    }
    // Both spellings.
    std::string v1 = zyr_chain_net_status_json(n, 1), v2 = zyr_chain_net_status_json(n, 2);
    EXPECT_NE(v1.find("\"class\":\"NetInfo\""), std::string::npos);
    EXPECT_NE(v1.find("\"networkState\":\"NET_STATE_LINKS_PREPARE\""), std::string::npos);
    // With no error to report, the field holds a single space, not an empty string.
    EXPECT_NE(v1.find("\"errorMessage\":\" \""), std::string::npos);
    EXPECT_NE(v2.find("\"class\":\"net_info\""), std::string::npos);
    EXPECT_NE(v2.find("\"network_state\":\"NET_STATE_LINKS_PREPARE\""), std::string::npos);
    EXPECT_NE(v2.find("\"error_message\":\" \""), std::string::npos);
}

}  // namespace

namespace {

// A handshake between the observer and the test: the first flag says the work is running, the
// second lets it finish.
std::atomic<bool> s_in_work{false}, s_let_go{false};

// Queued work that has found its network keeps it: the network's end waits for it.
TEST_F(NetStates, DeleteWaitsForQueuedWorkThatHoldsTheNetwork)
{
    zyr_chain_net_t *n = start();
    ASSERT_NE(n, nullptr);
    s_in_work = false;
    s_let_go = false;
    // Replaces the recording observer from SetUp(), so this work adds nothing to s_heavy.
    zyr_chain_net_heavy_ops_observer = [](uint64_t, bool, bool) {
        s_in_work = true;
        // The 5 s bound outlasts the 3 s poll and 200 ms sleep below, so the work is still running
        // when the delete is checked.
        for (int i = 0; i < 1000 && !s_let_go; i++)  // bounded: 5 s
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    ASSERT_TRUE(zyr_chain_net_heavy_ops_queue(n, false, false));
    ASSERT_TRUE(eventually([] { return s_in_work.load(); }));
    std::atomic<bool> l_deleted{false};
    // Deleting blocks until the work ends, so it needs its own thread while this one watches.
    std::thread l_end([&] {
        zyr_chain_net_delete(n);
        l_deleted = true;
    });
    // The name disappears while the delete is still waiting, so a lookup by name no longer finds a
    // network that is going away.
    EXPECT_TRUE(eventually([&] { return zyr_chain_net_by_name("Dunmoor") == nullptr; }));
    // Gives a delete that does not wait enough time to finish and be noticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(l_deleted.load()) << "the network was deleted under the running work";
    // Released before the join; otherwise the join would last until the observer's bound runs out.
    s_let_go = true;
    l_end.join();
    EXPECT_TRUE(l_deleted.load());
    EXPECT_TRUE(zyr_chain_net_states_work_wait(1000));
}

}  // namespace
