// Arbitrary bytes as TESSAL consensus messages against the channel 'E' packet checks and the
// intake of a session with three fixed validators, made and destroyed for every input.
//
// Input: byte 0 picks the road (0: the bytes as one received message, straight to the intake;
// 1: as a channel 'E' packet, queued to the session's processing thread; 2: the bytes cut into
// at most four messages, each a header and data of validator byte 1 % 3: the first one signed
// and given twice as received, the others carrying that validator's signature made at start-up
// and handed on as re-injected messages, which the intake takes as checked when they came, so
// they reach the membership check and the type handlers without the harness signing them),
// the rest is the message. Nothing is sent to the network: sends are dropped by a hook.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_msg.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_stream.h"

#include "fuzz/fuzz_sign_memo.h"

namespace {

constexpr uint64_t c_net = 0xD0E1;
constexpr uint64_t c_my_node = 0x1000;
constexpr size_t c_chunks_max = 4;  // messages of one input on road 2; the first one is signed

zyr_chain_net_t s_net = {};
zyr_chain_t *s_chains[1];
zyr_chain_tessal_t *s_tessal;
zyr_enc_key_t *s_keys[3];
zyr_tessal_validators s_validators;
std::vector<uint8_t> s_stock_sign[3];  // each validator's signature over a fixed header

int s_drop(uint64_t, uint8_t, uint8_t, const void *, size_t) { return 0; }

// A session's messages are taken on its processing thread, as a node takes them: a round the
// intake schedules there runs after the intake, never beside it (the thread clears the round's
// messages the intake is reading).
void s_on_session_thread(zyr_chain_tessal_session_t *s, const std::function<void()> &a_fn)
{
    struct job {
        const std::function<void()> *fn = nullptr;
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
    } j;
    j.fn = &a_fn;
    zyr_proc_queue_callback_t l_run = [](void *a) -> bool {
        auto *l_job = (job *)a;
        (*l_job->fn)();
        std::lock_guard l(l_job->m);
        l_job->done = true;
        l_job->cv.notify_one();
        return false;
    };
    if (!s->proc_thread || zyr_proc_thread_callback_add_pri(s->proc_thread, l_run, &j, ZYR_QUEUE_MSG_PRIORITY_NORMAL)) {
        a_fn();
        return;
    }
    std::unique_lock l(j.m);
    j.cv.wait(l, [&] { return j.done; });
}

bool s_setup()
{
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    char tmpl[] = "/tmp/zyr_fuzz_tessal_XXXXXX";
    if (!mkdtemp(tmpl))
        return false;
    std::string dir = tmpl;
    std::ofstream(dir + "/main.cfg") << "[chain]\nid=1\nname=main\nconsensus=tessal\ndatum_types=[transaction]\n"
                                        "[tessal]\nmin_validators_count=2\n";
    zyr_chain_cs_blocks_type_register();
    (void)zyr_chain_cs_tessal_init();
    if (zyr_events_init(1, 0) != 0 || zyr_events_start() != 0)
        return false;
    zyr_config_t *cfg = zyr_config_open((dir + "/main.cfg").c_str());
    s_chains[0] = cfg ? zyr_chain_load_from_cfg("Dunmoor", c_net, cfg) : nullptr;
    std::filesystem::remove_all(dir);
    if (!s_chains[0] || !(s_tessal = zyr_chain_tessal_of(s_chains[0])))
        return false;
    s_net.id = c_net;
    s_net.name = "Dunmoor";
    s_net.native_ticker = "ZORB";
    s_net.chains = s_chains;
    s_net.chains_count = 1;
    s_net.state = NET_STATE_ONLINE;
    if (zyr_chain_net_register(&s_net) != 0)
        return false;
    g_node_addr.uint64 = c_my_node;
    zyr_chain_tessal_set_pkt_send(s_drop);
    for (int i = 0; i < 3; i++) {
        std::string seed = "tessal fuzz validator " + std::to_string(i);
        s_keys[i] = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, seed.data(), seed.size(), 0);
        zyr_chain_tessal_validator_t v;
        if (!s_keys[i] || zyr_chain_addr_fill_from_key(&v.signing_addr, s_keys[i], c_net))
            return false;
        v.node_addr = 0x2000 + (uint64_t)i;
        v.weight = {0, 100};
        v.is_synced = true;
        s_validators.push_back(v);
        zyr_hash_fast_t tx = {};
        tx.raw[0] = (uint8_t)(i + 1);
        zyr_chain_net_srv_stake_key_delegate(&s_net, &v.signing_addr, &tx, v.weight, (zyr_stream_node_addr_t *)&v.node_addr,
                                             nullptr);
    }
    s_tessal->config.sign_key = s_keys[0];
    const uint8_t l_fixed[ZYR_CHAIN_TESSAL_MSG_HDR_SIZE] = {};
    for (int i = 0; i < 3; i++)
        if ((s_stock_sign[i] = fuzz_sign_memo::sign(s_keys[i], l_fixed, sizeof l_fixed)).empty())
            return false;
    return true;
}

// The bytes as a header and data of the validator, signed by it as its session would, or (for a
// re-injected message) carrying its start-up signature, which names it but covers other bytes.
std::vector<uint8_t> s_signed(const uint8_t *data, size_t size, int who, bool fresh)
{
    std::vector<uint8_t> m(ZYR_CHAIN_TESSAL_MSG_HDR_SIZE, 0);
    memcpy(m.data(), data, std::min<size_t>(size, m.size()));
    if (size > m.size())
        m.insert(m.end(), data + m.size(), data + size);
    auto *h = (zyr_chain_tessal_message_hdr_t *)m.data();
    h->sign_size = 0;
    h->message_size = m.size() - ZYR_CHAIN_TESSAL_MSG_HDR_SIZE;
    h->chain_id = 1;
    const std::vector<uint8_t> &sig = fresh ? fuzz_sign_memo::sign(s_keys[who], m.data(), m.size()) : s_stock_sign[who];
    if (!sig.empty()) {
        m.insert(m.end(), sig.begin(), sig.end());
        ((zyr_chain_tessal_message_hdr_t *)m.data())->sign_size = sig.size();
    }
    return m;
}

}  // namespace

namespace {
bool s_ready = false;

// At exit, before the registries' static storage goes: the network (with its stake items), the
// chain with its consensus, the keys and the threads.
void s_teardown()
{
    zyr_chain_tessal_set_pkt_send(nullptr);
    zyr_chain_net_unregister(c_net);
    if (s_chains[0])
        zyr_chain_delete(s_chains[0]);
    for (zyr_enc_key_t *k : s_keys)
        zyr_enc_key_delete(k);
    zyr_events_stop_all();
}
}  // namespace

// Set up once, before inputs run, so the leak check of an input sees only what that input did.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    s_ready = s_setup();
    atexit(s_teardown);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!s_ready || size < 2)
        return 0;
    int rc = 0;
    zyr_chain_tessal_session_t *s = zyr_chain_tessal_session_new(s_tessal, &rc);
    if (!s)
        return 0;
    s->my_node_addr = c_my_node;
    s->my_signing_addr = s_validators[0].signing_addr;
    zyr_chain_tessal_round_clear(s);
    memset(&s->round.last_block_hash, 0x4C, sizeof(s->round.last_block_hash));
    s->round.validators = s->round.all_validators = s_validators;
    const uint8_t road = data[0] % 3;
    const int who = data[1] % 3;
    const uint8_t *body = data + 2;
    const size_t body_size = size - 2;
    uint64_t sender = 0x2000 + (uint64_t)who;
    if (road == 0) {
        s_on_session_thread(s, [&] {
            std::vector<uint8_t> m(body, body + body_size);
            zyr_chain_tessal_session_packet_in(s, &sender, m.data(), m.size());
        });
    } else if (road == 1) {
        (void)zyr_chain_tessal_packet_deliver(sender, body_size ? body[2 % body_size] : 0, body, body_size);
    } else s_on_session_thread(s, [&] {
        // Chunks: a length byte (times 8) and that many bytes. The first is the one the harness
        // signs, given twice; the others are re-injected once each.
        size_t l_chunks = 0;
        for (size_t off = 0; off < body_size && off < 2048 && l_chunks < c_chunks_max; l_chunks++) {
            size_t len = std::min<size_t>((size_t)body[off] * 8 + 1, body_size - off - 1);
            std::vector<uint8_t> m = s_signed(body + off + 1, len, who, l_chunks == 0);
            if (l_chunks == 0) {
                std::vector<uint8_t> again = m;
                zyr_chain_tessal_session_packet_in(s, &sender, m.data(), m.size());
                zyr_chain_tessal_session_packet_in(s, &sender, again.data(), again.size());
            } else
                zyr_chain_tessal_session_packet_in(s, nullptr, m.data(), m.size());
            off += len + 1;
        }
    });
    zyr_chain_tessal_session_delete(s_tessal);  // waits for what the input queued
    return 0;
}
