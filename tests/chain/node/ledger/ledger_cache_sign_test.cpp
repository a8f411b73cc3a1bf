// The transaction cache records signed off the adding thread: an addition returns while its
// records still wait for their signatures, they are stored signed afterwards (also when they
// were formed in the buffers of records stored before), and a node killed while a batch is
// being signed has stored no record unsigned.
#include "chain/node/ledger/ledger_tx_add_test_support.h"

#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_driver.h"
#include "tests/support/zyr_test_time.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <map>
#include <shared_mutex>
#include <sstream>
#include <thread>

extern char **environ;

namespace {

using namespace ledger_test;
using namespace std::chrono_literals;

const char *const c_txs = "local.ledger-cache.testnet.txs";
const char *const c_child_env = "ZYR_CACHE_SIGN_KILL_DIR";

// A gate the signer's test hook waits at until the test opens it.
struct gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    std::atomic<int> entered{0};
    void pass()
    {
        entered++;
        std::unique_lock l(m);
        cv.wait_for(l, zyr_test::scaled(60s), [&] { return open; });
    }
    void release()
    {
        std::lock_guard l(m);
        open = true;
        cv.notify_all();
    }
};
gate *s_gate = nullptr;

// Each stored record of the group and whether its signature and CRC check out.
std::map<std::string, bool> s_stored_signed(const char *a_group)
{
    std::map<std::string, bool> l_ret;
    size_t n = 0;
    zyr_store_obj_t *o = zyr_global_db_get_all_raw_sync(a_group, &n);
    for (size_t i = 0; i < n; i++)
        l_ret[o[i].key] = o[i].sign && zyr_global_db_pkt_check_sign_crc(&o[i]);
    zyr_store_obj_free(o, n);
    return l_ret;
}

// Each stored record of the group: its value, and whether its signature and CRC check out.
std::map<std::string, std::pair<std::vector<uint8_t>, bool>> s_stored_values(const char *a_group)
{
    std::map<std::string, std::pair<std::vector<uint8_t>, bool>> l_ret;
    size_t n = 0;
    zyr_store_obj_t *o = zyr_global_db_get_all_raw_sync(a_group, &n);
    for (size_t i = 0; i < n; i++)
        l_ret[o[i].key] = {std::vector<uint8_t>(o[i].value, o[i].value + o[i].value_len),
                           o[i].sign && zyr_global_db_pkt_check_sign_crc(&o[i])};
    zyr_store_obj_free(o, n);
    return l_ret;
}

// The ledger's balances as their cache records hold them, each signed.
std::map<std::string, std::pair<std::vector<uint8_t>, bool>> s_balances_as_stored(zyr_ledger_t *a_ledger)
{
    std::map<std::string, std::pair<std::vector<uint8_t>, bool>> l_ret;
    std::shared_lock l(a_ledger->priv->balances_rwlock);
    for (const auto &[k, b] : a_ledger->priv->balance_accounts)
        l_ret[k] = {std::vector<uint8_t>((const uint8_t *)&b->balance, (const uint8_t *)&b->balance + sizeof b->balance),
                    true};
    return l_ret;
}

class LedgerCacheSignTest : public TxAddFixture {
protected:
    void TearDown() override
    {
        if (s_gate)
            s_gate->release();
        zyr_ledger_pvt_test_sign_hook(nullptr);
        TxAddFixture::TearDown();
    }
};

TEST_F(LedgerCacheSignTest, AddReturnsBeforeItsRecordsAreSignedThenStoresThemSigned)
{
    ProcThread l_worker;
    ASSERT_TRUE(l_worker.ok);
    ASSERT_NE(add_cluster("local.ledger-cache.*", 0), nullptr);
    ledger()->priv->cache_enabled = true;
    gate l_gate;
    s_gate = &l_gate;
    zyr_ledger_pvt_test_sign_hook([](size_t, size_t) { s_gate->pass(); });

    zyr_hash_fast_t l_prev = funded(100);
    tx_builder t;
    t.in(l_prev, 0).out_std(m_other_addr, 70, "ZORB").out_std(m_addr, 30, "ZORB");
    sign(t);
    ASSERT_EQ(add(t), 0); // returns though the signer is held at its first signature
    ASSERT_TRUE(zyr_test::wait_until([&] { return l_gate.entered.load() > 0; }, 10s));
    EXPECT_TRUE(s_stored_signed(c_txs).empty());

    l_gate.release();
    std::map<std::string, bool> l_stored;
    ASSERT_TRUE(zyr_test::wait_until([&] { return (l_stored = s_stored_signed(c_txs)).size() == 2; }, 10s));
    EXPECT_EQ(l_stored, (std::map<std::string, bool>{{hex(l_prev), true}, {hex(t.tx_hash()), true}}));
    // The stored value is the record as the ledger forms it now (the spent output marked).
    size_t l_len = 0;
    uint8_t *v = zyr_global_db_get_sync(c_txs, hex(l_prev).c_str(), &l_len, nullptr, nullptr);
    std::vector<uint8_t> l_value(v, v + l_len);
    free(v);
    EXPECT_EQ(l_value, zyr_ledger_pvt_tx_cache_value(ledger(), &l_prev));
    s_gate = nullptr;
}

// The signer hands stored records back to the thread that queues, which forms its next ones in
// their buffers: a transaction's record in one that held a balance, a shorter key or value in a
// longer one. Two chains of transfers (tickers of four and three letters, so balance keys of two
// lengths) with one to three outputs each (records of several sizes), stored round by round so
// that later rounds reuse the buffers of earlier ones: every stored record is what the ledger
// holds now, byte for byte, and signed.
TEST_F(LedgerCacheSignTest, RecordsFormedInReusedBuffersAreStoredAsTheLedgerHasThem)
{
    ProcThread l_worker;
    ASSERT_TRUE(l_worker.ok);
    ASSERT_NE(add_cluster("local.ledger-cache.*", 0), nullptr);
    ledger()->priv->cache_enabled = true;
    struct chain {
        const char *ticker;
        zyr_hash_fast_t prev;
        uint64_t value;
    } l_chains[] = {{"ZORB", funded(1000), 1000}, {"TKN", funded(1000, "TKN"), 1000}};
    std::vector<zyr_hash_fast_t> l_txs = {l_chains[0].prev, l_chains[1].prev};
    uint64_t l_created = 1700000000;
    for (int l_round = 0; l_round < 4; l_round++) {
        for (int i = 0; i < 12; i++) {
            chain &c = l_chains[i % 2];
            int l_extra = (i / 2 + l_round) % 3; // outputs of 1 to the other address beside the change
            tx_builder t;
            t.in(c.prev, 0).out_std(m_addr, c.value - (uint64_t)l_extra, c.ticker);
            for (int k = 0; k < l_extra; k++)
                t.out_std(m_other_addr, 1, c.ticker);
            t.tx->header.ts_created = ++l_created;
            sign(t);
            ASSERT_EQ(add(t), 0) << l_round << " " << i;
            c.prev = t.tx_hash();
            c.value -= (uint64_t)l_extra;
            l_txs.push_back(c.prev);
        }
        zyr_ledger_pvt_cache_sign_flush(); // stored: the next round forms its records in their buffers
    }
    auto l_expected_txs = [&] {
        std::map<std::string, std::pair<std::vector<uint8_t>, bool>> l_ret;
        for (const zyr_hash_fast_t &h : l_txs)
            l_ret[hex(h)] = {zyr_ledger_pvt_tx_cache_value(ledger(), &h), true};
        return l_ret;
    }();
    auto l_expected_balances = s_balances_as_stored(ledger());
    ASSERT_EQ(l_expected_balances.size(), 4u); // two addresses, two tickers
    const char *const c_balances = "local.ledger-cache.testnet.balances";
    std::map<std::string, std::pair<std::vector<uint8_t>, bool>> l_stored_txs, l_stored_balances;
    EXPECT_TRUE(zyr_test::wait_until(
        [&] {
            l_stored_txs = s_stored_values(c_txs);
            l_stored_balances = s_stored_values(c_balances);
            return l_stored_txs == l_expected_txs && l_stored_balances == l_expected_balances;
        },
        10s));
    EXPECT_EQ(l_stored_txs.size(), l_expected_txs.size());
    EXPECT_TRUE(l_stored_txs == l_expected_txs);
    EXPECT_TRUE(l_stored_balances == l_expected_balances);
}

// A background signer drops the processor the last hand-off came from (the adder's) from the
// set it may run on, and takes it back once the hand-offs come from another one. The adding
// thread is held to one processor, then to another; the signer's test hook reads the mask of
// the worker that signs.
std::mutex s_mask_mutex;
cpu_set_t s_signer_mask;
std::atomic<int> s_signatures{0};

TEST_F(LedgerCacheSignTest, BackgroundSignerKeepsOffTheProcessorOfTheLastHandOff)
{
    cpu_set_t l_mine;
    ASSERT_EQ(sched_getaffinity(0, sizeof l_mine, &l_mine), 0);
    std::vector<int> l_cpus;
    for (int c = 0; c < CPU_SETSIZE; c++)
        if (CPU_ISSET(c, &l_mine))
            l_cpus.push_back(c);
    if (l_cpus.size() < 3)
        GTEST_SKIP() << "needs three processors, the test may use " << l_cpus.size();
    struct restore {
        cpu_set_t mask;
        ~restore() { sched_setaffinity(0, sizeof mask, &mask); }
    } l_restore{l_mine};
    ProcThread l_worker;
    ASSERT_TRUE(l_worker.ok);
    ASSERT_NE(add_cluster("local.ledger-cache.*", 0), nullptr);
    ledger()->priv->cache_enabled = true;
    zyr_ledger_pvt_test_sign_hook([](size_t, size_t) {
        std::lock_guard l(s_mask_mutex);
        sched_getaffinity(0, sizeof s_signer_mask, &s_signer_mask);
        s_signatures++;
    });
    // Its balance record starts the signer (if no test before did) with this thread's whole set.
    zyr_hash_fast_t l_prev = funded(100);
    zyr_ledger_pvt_cache_sign_flush();
    for (int l_cpu : {l_cpus[0], l_cpus[1]}) {
        cpu_set_t l_one;
        CPU_ZERO(&l_one);
        CPU_SET(l_cpu, &l_one);
        ASSERT_EQ(sched_setaffinity(0, sizeof l_one, &l_one), 0);
        s_signatures = 0;
        tx_builder t;
        t.in(l_prev, 0).out_std(m_addr, 100, "ZORB");
        t.tx->header.ts_created = 1700000000 + (uint64_t)l_cpu;
        sign(t);
        ASSERT_EQ(add(t), 0);
        l_prev = t.tx_hash();
        // Not a flush: while someone waits for the queue to empty, the catch-up workers (which
        // run anywhere) sign too.
        ASSERT_TRUE(zyr_test::wait_until([] { return s_signatures.load() > 0; }, 10s));
        {
            std::lock_guard l(s_mask_mutex);
            EXPECT_FALSE(CPU_ISSET(l_cpu, &s_signer_mask)) << "processor " << l_cpu;
            EXPECT_GE(CPU_COUNT(&s_signer_mask), 2);
            if (l_cpu == l_cpus[1]) {
                EXPECT_TRUE(CPU_ISSET(l_cpus[0], &s_signer_mask)) << "processor " << l_cpus[0] << " not given back";
            }
        }
        zyr_ledger_pvt_cache_sign_flush();
    }
}

// An addition hands the balances it changed and its transaction records to the signer in one
// hand-off, and what is stored is what the ledger holds.
TEST_F(LedgerCacheSignTest, AnAdditionHandsItsRecordsOverOnce)
{
    ProcThread l_worker;
    ASSERT_TRUE(l_worker.ok);
    ASSERT_NE(add_cluster("local.ledger-cache.*", 0), nullptr);
    ledger()->priv->cache_enabled = true;
    zyr_hash_fast_t l_prev = funded(100);
    zyr_ledger_pvt_cache_sign_flush();
    const char *const c_balances = "local.ledger-cache.testnet.balances";
    for (int i = 0; i < 3; i++) {
        tx_builder t;
        t.in(l_prev, 0).out_std(m_addr, 90 - 10 * (uint64_t)i, "ZORB").out_std(m_other_addr, 10, "ZORB");
        t.tx->header.ts_created = 1700000000 + (uint64_t)i;
        sign(t);
        uint64_t l_posts = zyr_ledger_pvt_cache_sign_stats().posts;
        uint64_t l_records = zyr_ledger_pvt_cache_sign_stats().records;
        ASSERT_EQ(add(t), 0);
        zyr_ledger_pvt_cache_sign_flush();
        zyr_ledger_pvt_sign_stats_t l_after = zyr_ledger_pvt_cache_sign_stats();
        EXPECT_EQ(l_after.posts, l_posts + 1) << i;
        // Two transaction records (this one's, the spent one's) and three balance changes (the
        // input spent, the change, the receiver's output).
        EXPECT_EQ(l_after.records, l_records + 5) << i;
        l_prev = t.tx_hash();
        // Handed to the database, which applies it on its own thread.
        auto l_want = std::make_pair(zyr_ledger_pvt_tx_cache_value(ledger(), &l_prev), true);
        EXPECT_TRUE(zyr_test::wait_until([&] { return s_stored_values(c_txs)[hex(l_prev)] == l_want; }, 10s)) << i;
    }
    EXPECT_TRUE(
        zyr_test::wait_until([&] { return s_stored_values(c_balances) == s_balances_as_stored(ledger()); }, 10s));
}

// What a hold gathers waits outside the queue until the hold ends, and a flush on the holding
// thread queues it first: a purge or a removal inside an addition is not overtaken by it.
TEST_F(LedgerCacheSignTest, AFlushInsideAHoldStoresWhatTheHoldGathered)
{
    ProcThread l_worker;
    ASSERT_TRUE(l_worker.ok);
    ASSERT_NE(add_cluster("local.ledger-cache.*", 0), nullptr);
    auto l_record = [](const char *a_key, uint8_t a_byte) {
        zyr_ledger_detail::cache_record r;
        r.group = c_txs;
        r.key = a_key;
        r.value.assign(40, a_byte);
        r.stamp = 1700000000000000000ULL + a_byte;
        return r;
    };
    uint64_t l_posts = zyr_ledger_pvt_cache_sign_stats().posts;
    {
        zyr_ledger_detail::cache_sign_hold l_outer(true);
        {
            zyr_ledger_detail::cache_sign_hold l_inner(true);
            zyr_ledger_detail::cache_record r = l_record("HELD-1", 1);
            zyr_ledger_pvt_cache_sign_post(&r, 1);
        }
        zyr_ledger_detail::cache_record r = l_record("HELD-2", 2);
        zyr_ledger_pvt_cache_sign_post(&r, 1);
        EXPECT_EQ(zyr_ledger_pvt_cache_sign_stats().posts, l_posts); // the inner hold's end queued nothing
        zyr_ledger_pvt_cache_sign_flush();
        EXPECT_EQ(zyr_ledger_pvt_cache_sign_stats().posts, l_posts + 1);
        std::map<std::string, bool> l_stored;
        EXPECT_TRUE(zyr_test::wait_until([&] { return (l_stored = s_stored_signed(c_txs)).size() == 2; }, 10s));
        EXPECT_EQ(l_stored, (std::map<std::string, bool>{{"HELD-1", true}, {"HELD-2", true}}));
        zyr_ledger_detail::cache_record r3 = l_record("HELD-3", 3);
        zyr_ledger_pvt_cache_sign_post(&r3, 1);
    }
    EXPECT_EQ(zyr_ledger_pvt_cache_sign_stats().posts, l_posts + 2); // the outer hold's end
    EXPECT_TRUE(zyr_test::wait_until([&] { return s_stored_signed(c_txs).count("HELD-3") == 1; }, 10s));
}

// The workers sleep between hand-offs that come one at a time: each record is stored without
// anyone flushing (a hand-off that missed a sleeping worker would leave it queued), from one
// queueing thread and from several at once.
TEST_F(LedgerCacheSignTest, RecordsQueuedWhileTheWorkersSleepAreStoredWithoutAFlush)
{
    ProcThread l_worker;
    ASSERT_TRUE(l_worker.ok);
    ASSERT_NE(add_cluster("local.ledger-cache.*", 0), nullptr);
    auto l_queue_and_wait = [](int a_thread, int a_count) {
        for (int i = 0; i < a_count; i++) {
            std::string l_key = "SLEEP-" + std::to_string(a_thread) + "-" + std::to_string(i);
            zyr_ledger_detail::cache_record r;
            r.group = c_txs;
            r.key = l_key;
            r.value.assign(24, (uint8_t)i);
            r.stamp = 1700000000000000000ULL + (uint64_t)i;
            zyr_ledger_pvt_cache_sign_post(&r, 1);
            if (!zyr_test::wait_until(
                    [&] {
                        size_t l_len = 0;
                        uint8_t *v = zyr_global_db_get_sync(c_txs, l_key.c_str(), &l_len, nullptr, nullptr);
                        free(v);
                        return v != nullptr;
                    },
                    10s))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(l_queue_and_wait(0, 20));
    std::atomic<int> l_ok{0};
    std::vector<std::thread> l_threads;
    for (int t = 1; t <= 3; t++)
        l_threads.emplace_back([&, t] { l_ok += l_queue_and_wait(t, 15); });
    for (std::thread &t : l_threads)
        t.join();
    EXPECT_EQ(l_ok.load(), 3);
}

// The child's side of the kill test, run in a process of its own by the test below: adds a
// chain of transactions while the first signature is held, so the rest wait in the queue,
// then stops in the middle of signing a later batch once the last addition is done and tells
// the parent so. The first batch is taken before the second transaction is added (however fast
// the additions and signatures are, the rest cannot all fall into it).
std::string s_dir;
std::atomic<bool> s_all_added{false};
std::atomic<bool> s_first_held{false};
int (*s_mem_apply)(zyr_store_obj_t *) = nullptr;
int s_log_fd = -1;
std::atomic<int> s_stored_count{0};

int s_logging_apply(zyr_store_obj_t *a_obj)
{
    int rc = s_mem_apply(a_obj);
    if (!rc && a_obj->key && !(a_obj->flags & ZYR_GLOBAL_DB_RECORD_DEL) && !strcmp(a_obj->group, c_txs)) {
        std::string l_line = std::string(a_obj->key) + " " +
                             (a_obj->sign && zyr_global_db_pkt_check_sign_crc(a_obj) ? "signed" : "unsigned") + "\n";
        (void)!write(s_log_fd, l_line.data(), l_line.size());
        s_stored_count++;
    }
    return rc;
}

void s_child_hook(size_t a_signed_in_batch, size_t a_batch_size)
{
    static std::atomic<int> s_calls{0};
    thread_local bool t_first_batch = false;
    int l_call = s_calls++;
    if (a_signed_in_batch == 1)
        t_first_batch = l_call == 0;
    if (l_call == 0) {
        s_first_held = true;
        zyr_test::wait_until([] { return s_all_added.load(); }, 60s);
        return;
    }
    if (!t_first_batch && a_batch_size >= 4 && a_signed_in_batch == 3) {
        zyr_test::wait_until([] { return s_all_added.load(); }, 60s);
        // The first batch (queued before this one) reaches the database meanwhile.
        zyr_test::wait_until([] { return s_stored_count.load() > 0; }, 30s);
        std::ofstream(s_dir + "/signing") << a_batch_size << "\n";
        for (;;)
            pause(); // the parent kills us here
    }
}

TEST_F(LedgerCacheSignTest, ChildKilledWhileSigning)
{
    const char *l_dir = getenv(c_child_env);
    if (!l_dir)
        GTEST_SKIP() << "run by KillDuringBatchedSigningLeavesNoRecordStoredUnsigned";
    s_dir = l_dir;
    ProcThread l_worker;
    ASSERT_TRUE(l_worker.ok);
    ASSERT_NE(add_cluster("local.ledger-cache.*", 0), nullptr);
    s_log_fd = open((s_dir + "/stored").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ASSERT_GE(s_log_fd, 0);
    zyr_global_db_driver_callbacks_t l_drv = m_drv;
    s_mem_apply = m_drv.apply_store_obj;
    l_drv.apply_store_obj = s_logging_apply;
    zyr_global_db_driver_register("memory", &l_drv);
    ledger()->priv->cache_enabled = true;
    zyr_ledger_pvt_test_sign_hook(s_child_hook);

    zyr_hash_fast_t l_prev = funded(1000);
    for (int i = 0; i < 40; i++) {
        tx_builder t;
        t.in(l_prev, 0).out_std(m_addr, 1000, "ZORB");
        t.tx->header.ts_created = 1700000000 + i;
        sign(t);
        ASSERT_EQ(add(t), 0);
        l_prev = t.tx_hash();
        if (i == 0) {
            ASSERT_TRUE(zyr_test::wait_until([] { return s_first_held.load(); }, 60s));
        }
    }
    s_all_added = true;
    std::ofstream(s_dir + "/last") << hex(l_prev) << "\n";
    zyr_test::wait_until([] { return false; }, 60s);
    _exit(3); // never reached the batch to be killed in
}

TEST(LedgerCacheSignKill, KillDuringBatchedSigningLeavesNoRecordStoredUnsigned)
{
    char l_tmpl[] = "/tmp/zyr-cache-sign-XXXXXX";
    ASSERT_NE(mkdtemp(l_tmpl), nullptr);
    std::string l_dir = l_tmpl;
    std::string l_env = std::string(c_child_env) + "=" + l_dir;
    std::vector<char *> l_envp;
    for (char **e = environ; *e; e++)
        l_envp.push_back(*e);
    l_envp.push_back(l_env.data());
    l_envp.push_back(nullptr);
    std::string l_filter = "--gtest_filter=LedgerCacheSignTest.ChildKilledWhileSigning";
    char l_self[] = "/proc/self/exe";
    char *l_argv[] = {l_self, l_filter.data(), nullptr};
    pid_t l_pid = -1;
    ASSERT_EQ(posix_spawn(&l_pid, "/proc/self/exe", nullptr, nullptr, l_argv, l_envp.data()), 0);
    struct reaper {
        pid_t pid;
        int status = 0;
        bool reaped = false;
        void reap()
        {
            if (reaped)
                return;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            reaped = true;
        }
        ~reaper() { reap(); }
    } l_child{l_pid};
    auto l_exists = [&](const char *a_name) { return access((l_dir + "/" + a_name).c_str(), F_OK) == 0; };
    bool l_signing = zyr_test::wait_until(
        [&] {
            int st = 0;
            if (!l_child.reaped && waitpid(l_pid, &st, WNOHANG) == l_pid) {
                l_child.reaped = true;
                l_child.status = st;
            }
            return (l_exists("signing") && l_exists("last")) || l_child.reaped;
        },
        120s);
    ASSERT_TRUE(l_signing && l_exists("signing")) << "the child ended first, status " << l_child.status;
    l_child.reap();
    ASSERT_TRUE(WIFSIGNALED(l_child.status) && WTERMSIG(l_child.status) == SIGKILL);

    std::ifstream l_in(l_dir + "/stored");
    std::string l_key, l_state;
    std::map<std::string, std::string> l_stored;
    while (l_in >> l_key >> l_state)
        l_stored[l_key] = l_state;
    std::string l_last;
    std::ifstream(l_dir + "/last") >> l_last;
    ASSERT_FALSE(l_last.empty());
    EXPECT_FALSE(l_stored.empty()); // the batches before the killed one reached the database
    for (const auto &[k, s] : l_stored)
        EXPECT_EQ(s, "signed") << k;
    EXPECT_EQ(l_stored.count(l_last), 0u); // the killed batch's records: not stored at all
    for (const char *f : {"stored", "last", "signing"})
        unlink((l_dir + "/" + f).c_str());
    rmdir(l_dir.c_str());
}

} // namespace
