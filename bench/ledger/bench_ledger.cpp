// Cost of adding transfers to a ledger as it grows: N signed transfers (default 100,000),
// each spending the output of the one before, added to one ledger of the network "benchnet"
// holding the token ZORB; the first transfer spends a stored seed output. Three runs: cache
// off; cache on (the in-memory global database, its worker thread running); cache off with
// every tenth transfer created earlier than the one before. Each run prints the µs per
// transaction of the first and the last 10,000 additions, and beside it the peer: verifying
// the same transactions' signatures alone. The cache-on run also prints how long its signer
// still took to store the records after the last addition, and a line compares its adding
// cost with the cache-off run's. A flat cost shows as equal first and last figures. Each run
// also prints the whole process's processor time per addition (every thread, until the last
// record is stored), where the signers' and the database's work shows.
// Each window is timed in ten blocks: the figure is their median, in brackets the spread of
// the middle half. Each run runs in a process of its own (the program runs itself with --only),
// so that none inherits the heap and the database another left.
// The cache-off and cache-on runs go in step, block by block: both processes are started, and
// each adds its next block of 1,000 while the other waits, the order alternating from block to
// block, both adding threads held to the same processor (the first the program may use; the
// cache's signers keep off it); the cache-on process lets its signer store the block's records
// before the other goes on (not counted in its time). So both runs meet the same processor in
// the same seconds: where processors change speed every few seconds, and differ from one
// another, runs one after the other compare moments and processors, not the cache. Each pair
// of blocks gives a ratio; the median of a window's pairs is the figure the last line judges.
// --apart runs them one after the other instead, as whole runs, unpinned.
// --neighbours: the cache-off run has signing beside it as the cache-on run has its signer's:
// as many threads as the signer has background workers, at the same lower priority, kept off
// the adder's processor the same way, given one signature for each addition in batches of 64 as
// the additions go, and let finish a block's before the other run goes on (not counted). None
// of it touches the ledger, and the adder's own work is as in the plain cache-off run: what
// the ratio still shows with it is the cache's cost, less what the work beside the adder's
// processor does to that processor.
// --busy [N]: N busy loops (default one per processor the program may run on), each held to
// one of those processors in turn, spin for the whole of the three runs: the additions and
// the cache's signers share the cores with other work, as on a loaded node.
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "chain/node/ledger/zyr_ledger_tx_add.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/net/zyr_chain_net_start.h"

#include "chain/common/zyr_chain_datum_token.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_driver.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint64_t c_net_id = 0xBE17;
constexpr size_t c_window = 10000;

// The adding thread's own CPU time: what the additions cost it, without the time other
// threads (the signers, the database's worker, other programs) took the core from it.
double s_thread_cpu_us()
{
    struct timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double)ts.tv_sec * 1e6 + (double)ts.tv_nsec / 1e3;
}

// The processor time of the whole process, every thread: the adder, the cache signer's workers
// and the database's.
double s_process_cpu_us()
{
    struct timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return (double)ts.tv_sec * 1e6 + (double)ts.tv_nsec / 1e3;
}

double s_us_since(std::chrono::steady_clock::time_point a_start, size_t a_n)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - a_start).count() / (double)a_n;
}

std::vector<uint8_t> s_declaration(zyr_enc_key_t *a_key)
{
    std::vector<uint8_t> d(ZYR_CHAIN_DATUM_TOKEN_SIZE, 0);
    auto *t = (zyr_chain_datum_token_t *)d.data();
    t->type = ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL;
    t->version = ZYR_CHAIN_DATUM_TOKEN_VERSION;
    t->subtype = ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE;
    memcpy(t->ticker, "ZORB", 4);
    t->signs_valid = 1;
    zyr_sign_t *s = zyr_sign_create(a_key, d.data(), d.size());
    if (s) {
        d.insert(d.end(), (uint8_t *)s, (uint8_t *)s + zyr_sign_get_size(s));
        ((zyr_chain_datum_token_t *)d.data())->signs_total = 1;
    }
    free(s);
    return d;
}

struct stats {
    double median = 0, p25 = 0, p75 = 0;
};

stats s_stats(std::vector<double> a_v)
{
    stats r;
    if (a_v.empty())
        return r;
    std::sort(a_v.begin(), a_v.end());
    auto at = [&](double q) { return a_v[(size_t)(q * (double)(a_v.size() - 1) + 0.5)]; };
    r.median = at(0.5);
    r.p25 = at(0.25);
    r.p75 = at(0.75);
    return r;
}

struct signed_tx {
    zyr_chain_datum_tx_t *tx;
    zyr_hash_fast_t hash;
};

// The seed output and n transfers spending it in turn.
std::vector<signed_tx> s_transfers(zyr_ledger_t *a_ledger, zyr_enc_key_t *a_key, const zyr_chain_addr_t &a_addr,
                                   size_t a_n, bool a_some_earlier, uint64_t a_salt)
{
    zyr_chain_datum_tx_t *seed = zyr_chain_datum_tx_create();
    seed->header.ts_created = 1700000000 + a_salt;
    (void)zyr_chain_datum_tx_add_out_std_item(&seed, &a_addr, {0, 1000}, "ZORB", 0);
    (void)zyr_chain_datum_tx_add_sign_item(&seed, a_key);
    zyr_ledger_tx_item_t *rec = zyr_ledger_pvt_tx_item_new(a_ledger, seed, nullptr, "ZORB");
    zyr_hash_fast_t prev = rec->tx_hash;
    (void)zyr_ledger_pvt_tx_item_insert(a_ledger, rec);
    zyr_chain_datum_tx_delete(seed);
    std::vector<signed_tx> out;
    out.reserve(a_n);
    uint64_t created = 1700000100;
    for (size_t i = 0; i < a_n; i++) {
        created += 10;
        zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
        tx->header.ts_created = a_some_earlier && i % 10 == 9 ? created - 15 : created;
        zyr_chain_tx_in_t in = {};
        in.type = ZYR_CHAIN_TX_ITEM_TYPE_IN;
        in.prev_hash = prev;
        (void)zyr_chain_datum_tx_add_item(&tx, &in);
        (void)zyr_chain_datum_tx_add_out_std_item(&tx, &a_addr, {0, 1000}, "ZORB", 0);
        (void)zyr_chain_datum_tx_add_sign_item(&tx, a_key);
        signed_tx s{tx, {}};
        zyr_chain_datum_tx_get_hash(tx, &s.hash);
        prev = s.hash;
        out.push_back(s);
    }
    return out;
}

struct run_result {
    stats first, last, first_cpu, last_cpu;
    double first_verify = 0, last_verify = 0; // medians of the peer
};

// In step (see the top of the file): before each block the run waits for the parent's go
// ("g" on its standard input), and after it reports the block's time; the parent's "e" ends
// the additions.
bool s_paired = false;

bool s_wait_for_go()
{
    char line[16];
    return fgets(line, sizeof line, stdin) && line[0] == 'g';
}

// In step, each run's adding thread is held to the first of the processors the program was
// given, the same one for both runs: the processors of this machine run at different speeds
// at one moment, and two blocks on two of them would compare processors. It is held there
// after its first addition, when the cache's signer has started its workers (they take the
// processors the thread had, and keep off the adder's).
void s_hold_to_first_processor()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0 || CPU_COUNT(&set) < 2)
        return;
    for (int c = 0; c < CPU_SETSIZE; c++)
        if (CPU_ISSET(c, &set)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(c, &one);
            (void)pthread_setaffinity_np(pthread_self(), sizeof one, &one);
            return;
        }
}

// Signing beside the cache-off run (--neighbours, see the top of the file).
class neighbour_signers {
public:
    static constexpr size_t c_batch = 64;

    explicit neighbour_signers(zyr_enc_key_t *a_key) : m_key(a_key)
    {
        // Where the signer's background workers go (zyr_ledger_cache_sign.cpp: its start and
        // its placement, and c_nice for the priority): as many (one core left to the adder, at
        // most four), off the adder's processor (the first one given) while two or more remain.
        uint32_t cpus = zyr_get_cpu_count();
        size_t n = cpus > 1 ? cpus - 1 : 1;
        if (n > 4)
            n = 4;
        cpu_set_t set;
        bool have_set = sched_getaffinity(0, sizeof set, &set) == 0;
        if (have_set && CPU_COUNT(&set) > 2)
            for (int c = 0; c < CPU_SETSIZE; c++)
                if (CPU_ISSET(c, &set)) {
                    CPU_CLR(c, &set);
                    break;
                }
        for (size_t i = 0; i < n; i++)
            m_threads.emplace_back([this, have_set, set] {
                if (have_set)
                    (void)pthread_setaffinity_np(pthread_self(), sizeof set, &set);
                (void)setpriority(PRIO_PROCESS, (id_t)syscall(SYS_gettid), 5);
                run();
            });
    }
    ~neighbour_signers()
    {
        {
            std::lock_guard l(m_mutex);
            m_stop = true;
        }
        m_work.notify_all();
        for (std::thread &t : m_threads)
            t.join();
    }
    // One more addition: every 64th hands a batch over.
    void added()
    {
        if (++m_unposted < c_batch)
            return;
        post();
    }
    // The end of a block: what is left handed over, and all of it signed.
    void finish()
    {
        post();
        std::unique_lock l(m_mutex);
        m_done_cv.wait(l, [&] { return m_done == m_given; });
    }

private:
    void post()
    {
        if (!m_unposted)
            return;
        {
            std::lock_guard l(m_mutex);
            m_todo += m_unposted;
            m_given += m_unposted;
        }
        m_unposted = 0;
        m_work.notify_one();
    }
    void run()
    {
        uint8_t data[160] = {};
        for (;;) {
            size_t take;
            {
                std::unique_lock l(m_mutex);
                m_work.wait(l, [&] { return m_stop || m_todo; });
                if (m_stop)
                    return;
                take = std::min(m_todo, c_batch);
                m_todo -= take;
                if (m_todo)
                    m_work.notify_one();
            }
            for (size_t i = 0; i < take; i++) {
                data[0]++;
                free(zyr_sign_create(m_key, data, sizeof data));
            }
            std::lock_guard l(m_mutex);
            m_done += take;
            if (m_done == m_given)
                m_done_cv.notify_all();
        }
    }
    zyr_enc_key_t *m_key;
    std::mutex m_mutex;
    std::condition_variable m_work, m_done_cv;
    size_t m_todo = 0, m_given = 0, m_done = 0;
    size_t m_unposted = 0; // the adder's own count
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};
neighbour_signers *s_neighbours = nullptr; // the cache-off run's, with --neighbours
bool s_with_neighbours = false;             // --neighbours given

// The options a run of its own gets beside its count and name.
const char *s_run_option(const char *a_run)
{
    return s_with_neighbours && !strcmp(a_run, "off") ? "--neighbours" : "";
}

// Waits until the database's worker has handled every request queued before this call.
void s_db_barrier()
{
    struct done_t {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
    } done;
    auto cb = [](zyr_global_db_instance_t *, int, const char *, const char *, const void *, size_t, uint64_t, bool,
                 void *a_arg) {
        auto *d = (done_t *)a_arg;
        std::lock_guard l(d->m);
        d->done = true;
        d->cv.notify_all();
    };
    if (zyr_global_db_flush(cb, &done) != 0)
        return;
    std::unique_lock l(done.m);
    done.cv.wait_for(l, std::chrono::seconds(60), [&] { return done.done; });
}

run_result s_run(const char *a_name, size_t a_n, bool a_cache, bool a_some_earlier, zyr_enc_key_t *a_key)
{
    static uint64_t s_salt = 0;
    zyr_chain_net_t net = {};
    net.id = c_net_id;
    net.name = "benchnet";
    net.native_ticker = "ZORB";
    net.state = NET_STATE_ONLINE;
    (void)zyr_chain_net_register(&net);
    net.ledger = zyr_ledger_create(&net, 0x0101 | (a_cache ? ZYR_LEDGER_CACHE_ENABLED : 0));
    zyr_ledger_t *l = net.ledger;
    std::vector<uint8_t> decl = s_declaration(a_key);
    (void)zyr_ledger_token_add(l, decl.data(), decl.size());
    zyr_chain_addr_t addr = {};
    (void)zyr_chain_addr_fill_from_key(&addr, a_key, c_net_id);
    std::vector<signed_tx> txs = s_transfers(l, a_key, addr, a_n, a_some_earlier, ++s_salt);

    // Each window is timed in ten blocks, so a window's figure is the median of its blocks
    // with the spread of the middle half; the signature check of the same blocks is the peer.
    size_t w = a_n < c_window ? a_n : c_window;
    size_t block = w >= 10 ? w / 10 : 1;
    std::vector<double> first_add, last_add, first_verify, last_verify, first_cpu, last_cpu;
    double c0 = 0;
    size_t failed = 0;
    std::vector<double> settle_ms; // in step, cache on: storing each block's records after it
    if (s_paired) {
        printf("#ready\n");
        fflush(stdout);
    }
    auto t0 = std::chrono::steady_clock::now();
    const double p0 = s_process_cpu_us();
    for (size_t i = 0; i < a_n; i++) {
        if (i % block == 0) {
            if (s_paired && !s_wait_for_go())
                break;
            t0 = std::chrono::steady_clock::now();
            c0 = s_thread_cpu_us();
        }
        int rc = zyr_ledger_tx_add(l, txs[i].tx, &txs[i].hash, false, nullptr);
        if (rc && !failed++)
            fprintf(stderr, "%s: transfer %zu refused with %d\n", a_name, i, rc);
        if (s_neighbours)
            s_neighbours->added();
        if (s_paired && i == 0)
            s_hold_to_first_processor();
        if (i % block != block - 1 && i != a_n - 1)
            continue;
        // The end of a block (a last one may be short: it belongs to no window).
        size_t done = i % block + 1;
        double us = s_us_since(t0, done), cpu = (s_thread_cpu_us() - c0) / (double)done;
        if (done == block && i < w) {
            first_add.push_back(us);
            first_cpu.push_back(cpu);
        }
        if (done == block && i >= a_n - w) {
            last_add.push_back(us);
            last_cpu.push_back(cpu);
        }
        if (s_neighbours)
            s_neighbours->finish(); // like the cache-on run's settling below: not counted
        if (s_paired) {
            if (a_cache) {
                auto s0 = std::chrono::steady_clock::now();
                zyr_ledger_pvt_cache_sign_flush();
                s_db_barrier();
                settle_ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s0).count());
            }
            printf("#block %zu %f %f\n", i / block, us, cpu);
            fflush(stdout);
        }
    }
    if (s_paired) {
        char line[16];
        while (fgets(line, sizeof line, stdin) && line[0] != 'e') {
        }
    }
    // The cache records are signed and stored by the signer's workers after the additions
    // return: how long the last of them still took.
    auto d0 = std::chrono::steady_clock::now();
    zyr_ledger_pvt_cache_sign_flush();
    double drain_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - d0).count();
    // Every thread's processor time from the first addition to the last record stored, per
    // addition (with --neighbours their signing counts too).
    const double process_us = (s_process_cpu_us() - p0) / (double)a_n;
    for (int pass = 0; pass < 2; pass++) {
        size_t from = pass ? a_n - w : 0;
        for (size_t b = from; b + block <= from + w; b += block) {
            auto v0 = std::chrono::steady_clock::now();
            for (size_t i = b; i < b + block; i++)
                failed += zyr_chain_datum_tx_verify_sign(txs[i].tx, 0) != 0;
            (pass ? last_verify : first_verify).push_back(s_us_since(v0, block));
        }
    }
    stats fa = s_stats(first_add), la = s_stats(last_add), fv = s_stats(first_verify), lv = s_stats(last_verify);
    stats fc = s_stats(first_cpu), lc = s_stats(last_cpu);
    printf("%-26s first %6zu: %7.1f us/tx [%.1f-%.1f] (verify %6.1f [%.1f-%.1f], ratio %4.2f)   "
           "last %6zu: %7.1f us/tx [%.1f-%.1f] (verify %6.1f [%.1f-%.1f], ratio %4.2f)",
           a_name, w, fa.median, fa.p25, fa.p75, fv.median, fv.p25, fv.p75, fa.median / fv.median, w, la.median,
           la.p25, la.p75, lv.median, lv.p25, lv.p75, la.median / lv.median);
    printf("   thread CPU first %.1f [%.1f-%.1f] last %.1f [%.1f-%.1f]", fc.median, fc.p25, fc.p75, lc.median, lc.p25,
           lc.p75);
    printf("   process CPU %.1f us per addition (every thread, until the records are stored)", process_us);
    if (a_cache && !settle_ms.empty()) {
        stats ss = s_stats(settle_ms);
        printf("   each block's records stored %.1f ms [%.1f-%.1f] after its last addition (not counted)", ss.median,
               ss.p25, ss.p75);
    }
    if (a_cache) {
        zyr_ledger_pvt_sign_stats_t st = zyr_ledger_pvt_cache_sign_stats();
        printf("   records stored %.0f ms after the last addition; the queue full at %llu of %llu hand-offs "
               "(%.0f ms waited); %llu records in %llu batches, %llu signed",
               drain_ms, (unsigned long long)st.full_waits, (unsigned long long)st.posts, (double)st.full_wait_ns / 1e6,
               (unsigned long long)st.records, (unsigned long long)st.batches, (unsigned long long)st.stored);
    }
    printf("%s\n", failed ? "  SOME FAILED" : "");
    // For the parent process that ran this run alone (see main).
    printf("#result %f %f %f %f %f %f %f %f %f %f %f %f %f %f\n", fa.median, fa.p25, fa.p75, la.median, la.p25,
           la.p75, fc.median, fc.p25, fc.p75, lc.median, lc.p25, lc.p75, fv.median, lv.median);
    fflush(stdout);
    zyr_ledger_handle_free(l);
    zyr_chain_net_unregister(c_net_id);
    for (signed_tx &s : txs)
        zyr_chain_datum_tx_delete(s.tx);
    return {fa, la, fc, lc, fv.median, lv.median};
}

// Spinning threads, each held to one processor of the program's mask in turn.
class busy_loops {
public:
    explicit busy_loops(size_t a_n)
    {
        cpu_set_t set;
        std::vector<int> cpus;
        if (sched_getaffinity(0, sizeof set, &set) == 0)
            for (int c = 0; c < CPU_SETSIZE; c++)
                if (CPU_ISSET(c, &set))
                    cpus.push_back(c);
        if (cpus.empty())
            return;
        if (!a_n)
            a_n = cpus.size();
        for (size_t i = 0; i < a_n; i++)
            m_threads.emplace_back([this, c = cpus[i % cpus.size()]] {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(c, &one);
                pthread_setaffinity_np(pthread_self(), sizeof one, &one);
                volatile uint64_t n = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    n = n + 1;
            });
    }
    ~busy_loops()
    {
        m_stop = true;
        for (std::thread &t : m_threads)
            t.join();
    }
    size_t count() const { return m_threads.size(); }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

} // namespace

// Runs this program again for one run alone (a fresh process: a run does not inherit the
// heap and the database the runs before it left), passing its lines through and reading back
// its figures.
bool s_read_result(const char *a_line, run_result *a_out)
{
    run_result &r = *a_out;
    return sscanf(a_line, "#result %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", &r.first.median,
                  &r.first.p25, &r.first.p75, &r.last.median, &r.last.p25, &r.last.p75, &r.first_cpu.median,
                  &r.first_cpu.p25, &r.first_cpu.p75, &r.last_cpu.median, &r.last_cpu.p25, &r.last_cpu.p75,
                  &r.first_verify, &r.last_verify) == 14;
}

bool s_run_alone(const char *a_self, size_t a_n, const char *a_run, run_result *a_out)
{
    std::string cmd = std::string("'") + a_self + "' --count " + std::to_string(a_n) + " --only " + a_run + " " +
                      s_run_option(a_run);
    FILE *f = popen(cmd.c_str(), "r");
    if (!f)
        return false;
    char line[2048];
    bool got = false;
    while (fgets(line, sizeof line, f)) {
        if (s_read_result(line, a_out))
            got = true;
        else {
            fputs(line, stdout);
            fflush(stdout);
        }
    }
    return pclose(f) == 0 && got;
}

// One run in step with another (see the top of the file): this program again with --paired,
// told when to add its next block through a pipe, its lines read back through another.
class stepped_run {
public:
    stepped_run(const char *a_self, size_t a_n, const char *a_run)
    {
        int l_to[2], l_from[2];
        if (pipe2(l_to, O_CLOEXEC) != 0)
            return;
        if (pipe2(l_from, O_CLOEXEC) != 0) {
            close(l_to[0]);
            close(l_to[1]);
            return;
        }
        std::string l_count = std::to_string(a_n);
        m_pid = fork();
        if (m_pid == 0) {
            dup2(l_to[0], 0);
            dup2(l_from[1], 1);
            close(l_to[0]);
            close(l_to[1]);
            close(l_from[0]);
            close(l_from[1]);
            const char *l_option = s_run_option(a_run);
            execl(a_self, a_self, "--count", l_count.c_str(), "--only", a_run, "--paired",
                  *l_option ? l_option : (char *)nullptr, (char *)nullptr);
            _exit(127);
        }
        close(l_to[0]);
        close(l_from[1]);
        if (m_pid < 0) {
            close(l_to[1]);
            close(l_from[0]);
            return;
        }
        m_to = fdopen(l_to[1], "w");
        m_from = fdopen(l_from[0], "r");
    }
    ~stepped_run()
    {
        if (m_to)
            fclose(m_to);
        if (m_from)
            fclose(m_from);
        if (m_pid > 0) {
            int st = 0;
            waitpid(m_pid, &st, 0);
        }
    }
    bool ready() { return m_to && m_from && next_line("#ready", nullptr); }
    // Adds the next block; its wall and thread CPU time per transfer.
    bool block(double *a_us, double *a_cpu)
    {
        if (fputs("g\n", m_to) < 0 || fflush(m_to) != 0)
            return false;
        char line[2048];
        size_t i;
        return next_line("#block", line) && sscanf(line, "#block %zu %lf %lf", &i, a_us, a_cpu) == 3;
    }
    bool finish(run_result *a_out)
    {
        if (fputs("e\n", m_to) < 0 || fflush(m_to) != 0)
            return false;
        char line[2048];
        return next_line("#result", line) && s_read_result(line, a_out);
    }

private:
    // Passes the run's own lines through up to the next one that starts with a_tag.
    bool next_line(const char *a_tag, char *a_line)
    {
        char line[2048];
        while (fgets(line, sizeof line, m_from)) {
            if (!strncmp(line, a_tag, strlen(a_tag))) {
                if (a_line)
                    memcpy(a_line, line, sizeof line);
                return true;
            }
            fputs(line, stdout);
            fflush(stdout);
        }
        return false;
    }
    pid_t m_pid = -1;
    FILE *m_to = nullptr, *m_from = nullptr;
};

// The cache-off and cache-on runs in step; a_pairs gets, per window, the ratios of the pairs
// of blocks (cache on over cache off, wall time).
bool s_run_stepped(const char *a_self, size_t a_n, run_result *a_off, run_result *a_on,
                   std::vector<double> *a_first_pairs, std::vector<double> *a_last_pairs)
{
    auto off_run = std::make_unique<stepped_run>(a_self, a_n, "off");
    stepped_run &off = *off_run, on(a_self, a_n, "on");
    if (!off.ready() || !on.ready())
        return false;
    size_t w = a_n < c_window ? a_n : c_window;
    size_t block = w >= 10 ? w / 10 : 1;
    size_t blocks = (a_n + block - 1) / block;
    for (size_t b = 0; b < blocks; b++) {
        double off_us = 0, off_cpu = 0, on_us = 0, on_cpu = 0;
        bool ok = b % 2 ? on.block(&on_us, &on_cpu) && off.block(&off_us, &off_cpu)
                        : off.block(&off_us, &off_cpu) && on.block(&on_us, &on_cpu);
        if (!ok)
            return false;
        size_t first_i = b * block;
        if (first_i + block > a_n)
            continue;  // a short last block belongs to no window
        if (first_i < w)
            a_first_pairs->push_back(on_us / off_us);
        if (first_i >= a_n - w)
            a_last_pairs->push_back(on_us / off_us);
    }
    // One at a time, each run's peer timed while the other is gone or waits: the cache-off
    // process ends (its ledger freed on the processor the cache-on run times its peer on)
    // before the cache-on run finishes.
    if (!off.finish(a_off))
        return false;
    off_run.reset();
    return on.finish(a_on);
}

int main(int argc, char **argv)
{
    size_t n = 100000;
    const char *only = nullptr; // "off", "on" or "earlier": that run alone, in this process
    bool busy = false, apart = false;
    size_t busy_n = 0; // 0: one per processor
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--busy")) {
            busy = true;
            if (i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9')
                busy_n = strtoull(argv[++i], nullptr, 10);
        }
        if (i + 1 < argc && !strcmp(argv[i], "--count"))
            n = strtoull(argv[i + 1], nullptr, 10);
        if (i + 1 < argc && !strcmp(argv[i], "--only"))
            only = argv[i + 1];
        if (!strcmp(argv[i], "--paired"))
            s_paired = true;
        if (!strcmp(argv[i], "--apart"))
            apart = true;
        if (!strcmp(argv[i], "--neighbours"))
            s_with_neighbours = true;
    }
    if (n < 1)
        return 1;
    // The loops spin in this process, beside the runs' own processes, on the same cores.
    std::unique_ptr<busy_loops> loops(busy ? new busy_loops(busy_n) : nullptr);
    if (loops) {
        printf("%zu busy loops on the same processors\n", loops->count());
        fflush(stdout);
    }
    if (s_with_neighbours && !only) {
        printf("The cache-off run signs beside its adder, as the cache's signer does (see --neighbours)\n");
        fflush(stdout);
    }
    if (!only) {
        // Each run in a process of its own, one after the other.
        char self[4096];
        ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
        if (len <= 0)
            return 1;
        self[len] = 0;
        run_result off, on, earlier;
        std::vector<double> first_pairs, last_pairs;
        if (apart ? !s_run_alone(self, n, "off", &off) || !s_run_alone(self, n, "on", &on)
                  : !s_run_stepped(self, n, &off, &on, &first_pairs, &last_pairs))
            return 1;
        // The adding cost with the cache on against the cache-off run's (medians, and in
        // brackets the ratio of the middle halves' ends).
        printf("cache on / cache off       first: %4.2f [%4.2f-%4.2f]   last: %4.2f [%4.2f-%4.2f]\n",
               on.first.median / off.first.median, on.first.p25 / off.first.p75, on.first.p75 / off.first.p25,
               on.last.median / off.last.median, on.last.p25 / off.last.p75, on.last.p75 / off.last.p25);
        printf("  thread CPU               first: %4.2f [%4.2f-%4.2f]   last: %4.2f [%4.2f-%4.2f]\n",
               on.first_cpu.median / off.first_cpu.median, on.first_cpu.p25 / off.first_cpu.p75,
               on.first_cpu.p75 / off.first_cpu.p25, on.last_cpu.median / off.last_cpu.median,
               on.last_cpu.p25 / off.last_cpu.p75, on.last_cpu.p75 / off.last_cpu.p25);
        if (!first_pairs.empty()) {
            // Each pair of blocks ran seconds apart at most: their ratio, median (lowest-highest).
            auto lo_hi = [](const std::vector<double> &v) {
                return std::make_pair(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
            };
            auto [f_lo, f_hi] = lo_hi(first_pairs);
            auto [l_lo, l_hi] = lo_hi(last_pairs);
            double f_med = s_stats(first_pairs).median, l_med = s_stats(last_pairs).median;
            printf("  per pair of blocks       first: %5.3f (%4.2f-%4.2f)   last: %5.3f (%4.2f-%4.2f)\n", f_med, f_lo,
                   f_hi, l_med, l_lo, l_hi);
            // The goal is judged by the pairs: two blocks a moment apart on one processor.
            printf("Adding with the cache on at most 1.5x the cost with it off in both windows, by the pairs of "
                   "blocks: %s\n",
                   f_med <= 1.5 && l_med <= 1.5 ? "met" : "NOT met");
        }
        // Runs one after the other: the same ratio with each run's time taken against its own
        // peer, as the machine's load may change between the two runs and the peer's time with
        // it. (In step, both runs meet the same moments and the pairs are the figure.)
        if (apart)
            printf("  against each run's peer  first: %4.2f   last: %4.2f\n",
                   (on.first.median / on.first_verify) / (off.first.median / off.first_verify),
                   (on.last.median / on.last_verify) / (off.last.median / off.last_verify));
        fflush(stdout);
        return s_run_alone(self, n, "earlier", &earlier) ? 0 : 1;
    }
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    (void)zyr_ledger_init();
    const char *seed = "bench-ledger-owner";
    zyr_enc_key_t *key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, seed, strlen(seed), 0);
    zyr_global_db_driver_callbacks_t drv = {};
    zyr_global_db_driver_mem_init(&drv);
    zyr_global_db_driver_register("memory", &drv);
    zyr_global_db_instance_t *dbi = zyr_global_db_instance_new(0, key, 30);
    zyr_global_db_instance_set_default(dbi);
    (void)zyr_global_db_cluster_add(dbi, "local", {0x6762640000000000ULL, 1}, "local.ledger-cache.*", 0, false,
                                    ZYR_GDB_ROLE_ROOT, 0);
    (void)zyr_proc_thread_init(1);
    if (!strcmp(only, "off")) {
        std::unique_ptr<neighbour_signers> beside(s_with_neighbours ? new neighbour_signers(key) : nullptr);
        s_neighbours = beside.get();
        s_run(beside ? "cache off, signing beside" : "cache off", n, false, false, key);
        s_neighbours = nullptr;
    }
    else if (!strcmp(only, "on"))
        s_run("cache on", n, true, false, key);
    else
        s_run("cache off, tenth earlier", n, false, true, key);
    zyr_proc_thread_deinit();
    zyr_global_db_instance_set_default(nullptr);
    zyr_global_db_instance_delete(dbi);
    if (zyr_cluster_t *links = zyr_cluster_by_mnemonim("local"))
        zyr_cluster_delete(links);
    zyr_global_db_driver_register(nullptr, nullptr);
    zyr_enc_key_delete(key);
    return 0;
}
