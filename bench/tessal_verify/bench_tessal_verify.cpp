// TESSAL block verification against the signatures it checks, verified alone. A network
// "Dunmoor" delegates 100 validators; a block signed by the first n of them (n = 3, 21, 100) is
// checked with the minimum at n, the signer key cache emptied before each check (cold) or
// filled by the check before (warm). The peer verifies the block's n signatures over the same
// signed image with no lookups. Figures: median and spread (min to max) in milliseconds.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_sign.h"

namespace {

// Builds a one-chain network in memory, registers its validators, and times block verification
// with an empty and a filled key cache against plain signature checks. Set-up runs once in a fixed
// order: chain, network, then keys with their delegations. For each signer count main then signs a
// new block and sets the chain's minimum to match before timing. The chain's configuration and its
// signer key cache are the state that the timed calls share with main.
constexpr uint64_t c_net = 0xD0E3;
// Must be at least the largest signer count in the loop below, which indexes keys from 0 to n - 1.
constexpr int c_validators = 100;

using clock_type = std::chrono::steady_clock;

double s_ms_since(clock_type::time_point t0)
{
    return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

struct stats {
    double median, lo, hi;
};
// Works on its own copy, so the caller's order is kept. v must not be empty, which the lower limit
// of 1 on reps ensures. The median is the element at size / 2: the fourth of seven, or the upper
// of the two middle ones for an even count.
stats s_stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

}  // namespace

int main(int argc, char **argv)
{
    int reps = 7;
    // Stops one short of the end so that argv[i + 1] exists; a trailing --reps without a value is
    // ignored. Text that is no number becomes 0 and is raised to 1.
    for (int i = 1; i + 1 < argc; i++)
        if (!strcmp(argv[i], "--reps"))
            reps = std::max(1, atoi(argv[i + 1]));
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char tmpl[] = "/tmp/zyr_bench_tessal_XXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    std::string dir = tmpl;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is opened for reading below.
    std::ofstream(dir + "/main.cfg") << "[chain]\nid=1\nname=main\nconsensus=tessal\ndatum_types=[transaction]\n";
    zyr_chain_cs_blocks_type_register();
    (void)zyr_chain_cs_tessal_init();
    zyr_config_t *cfg = zyr_config_open((dir + "/main.cfg").c_str());
    zyr_chain_t *chains[1] = {cfg ? zyr_chain_load_from_cfg("Dunmoor", c_net, cfg) : nullptr};
    // Removed before the results are checked, so a failed load leaves no folder behind either.
    std::filesystem::remove_all(dir);
    zyr_chain_tessal_t *t = chains[0] ? zyr_chain_tessal_of(chains[0]) : nullptr;
    zyr_chain_cs_blocks_t *blocks = chains[0] ? zyr_chain_cs_blocks_get(chains[0]) : nullptr;
    static zyr_chain_net_t net = {};
    net.id = c_net;
    net.name = "Dunmoor";
    net.native_ticker = "ZORB";
    net.chains = chains;
    net.chains_count = 1;
    net.state = NET_STATE_ONLINE;
    if (!t || !blocks || zyr_chain_net_register(&net) != 0) {
        fprintf(stderr, "set-up failed\n");
        return 1;
    }
    std::vector<zyr_enc_key_t *> keys;
    for (int i = 0; i < c_validators; i++) {
        std::string seed = "tessal bench validator " + std::to_string(i);
        zyr_enc_key_t *k = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, seed.data(), seed.size(), 0);
        zyr_chain_addr_t a;
        if (!k || zyr_chain_addr_fill_from_key(&a, k, c_net))
            return 1;
        // A made-up transaction hash, distinct for each validator because it starts with the index
        // and ends in 0xB7.
        zyr_hash_fast_t tx = {};
        memcpy(tx.raw, &i, sizeof(i));
        tx.raw[31] = 0xB7;
        zyr_stream_node_addr_t node;
        node.uint64 = 0x3000 + (uint64_t)i;
        zyr_chain_net_srv_stake_key_delegate(&net, &a, &tx, {0, 100}, &node, nullptr);
        keys.push_back(k);
    }
    printf("TESSAL block verification, %d repetitions, milliseconds: median [min .. max]\n", reps);
    printf("%6s | %-26s | %-26s | %-26s | %8s %8s\n", "signs", "cold cache", "warm cache", "signatures alone (peer)",
           "cold/x", "warm/x");
    for (int n : {3, 21, 100}) {
        zyr_hash_fast_t prev;
        memset(&prev, 0x4C, sizeof(prev));
        size_t size = 0;
        zyr_chain_block_t *b = zyr_chain_block_new(&prev, &size);
        // Copies the block before it has any signature. All signers sign this copy, not the
        // growing block, and the peer measurement verifies against the same bytes.
        std::vector<uint8_t> image((uint8_t *)b, (uint8_t *)b + size);
        std::vector<zyr_sign_t *> signs;
        for (int i = 0; i < n; i++) {
            zyr_sign_t *sig = zyr_sign_create(keys[i], image.data(), image.size());
            signs.push_back(sig);
            // Takes the address of b and returns the new size, so both must be carried into the
            // next round: the block may have moved when it grew.
            size = zyr_chain_block_sign_add(&b, size, sig);
        }
        t->config.min_validators_count = (uint16_t)n;
        zyr_hash_fast_t hash = {};
        std::vector<double> cold, warm, alone;
        // Counts failed checks across all three measurements. A failure does not stop the run but
        // marks the printed row, since the time of a failed check says little.
        int bad = 0;
        for (int r = 0; r < reps; r++) {
            {
                // The lock covers only the clearing. The inner scope releases it before the clock
                // starts, so the verification does not run under a lock held by this thread.
                // Clearing is needed in every repetition because the previous one left the cache
                // filled.
                std::lock_guard l(t->config.signer_key_cache.lock);
                t->config.signer_key_cache.entries.clear();
            }
            auto t0 = clock_type::now();
            bad += zyr_chain_tessal_block_verify(blocks, b, &hash, size) != 0;
            cold.push_back(s_ms_since(t0));
            // Must follow the cold check directly: that call has just filled the cache for these
            // signers.
            t0 = clock_type::now();
            bad += zyr_chain_tessal_block_verify(blocks, b, &hash, size) != 0;
            warm.push_back(s_ms_since(t0));
            t0 = clock_type::now();
            for (zyr_sign_t *sig : signs)
                bad += zyr_sign_verify(sig, image.data(), image.size()) != 0;
            alone.push_back(s_ms_since(t0));
        }
        stats c = s_stats(cold), w = s_stats(warm), p = s_stats(alone);
        char cs[64], ws[64], ps[64];
        snprintf(cs, sizeof(cs), "%8.3f [%7.3f .. %7.3f]", c.median, c.lo, c.hi);
        snprintf(ws, sizeof(ws), "%8.3f [%7.3f .. %7.3f]", w.median, w.lo, w.hi);
        snprintf(ps, sizeof(ps), "%8.3f [%7.3f .. %7.3f]", p.median, p.lo, p.hi);
        // The last two columns divide by the peer's median: 12 ms against 10 ms gives 1.20, a
        // fifth more than the signatures alone.
        printf("%6d | %-26s | %-26s | %-26s | %8.2f %8.2f%s\n", n, cs, ws, ps, c.median / p.median, w.median / p.median,
               bad ? "  (FAILED CHECKS)" : "");
        for (zyr_sign_t *sig : signs)
            free(sig);
        free(b);
    }
    // The network points to the chain, so it is unregistered before the chain is deleted.
    zyr_chain_net_unregister(c_net);
    zyr_chain_delete(chains[0]);
    for (zyr_enc_key_t *k : keys)
        zyr_enc_key_delete(k);
    return 0;
}
