// The TESSAL ops of the test node. Every step that touches a session runs on the session's
// processing thread; the control thread waits for it (bounded).
#include "tests/chain/node/testnode/node/test_node_tessal.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_msg.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"
#include "tests/chain/node/consensus/tessal_session_thread.h"
#include "tests/chain/node/testnode/node/test_node_net.h"
#include "tests/support/zyr_test_time.h"

namespace test_node {

namespace {

constexpr int c_step_ms = 3000;  // a quiet machine's, scaled by the harness's time factor

json_object *s_err(const std::string &a_text)
{
    json_object *o = json_object_new_object();
    json_object_object_add(o, "ok", json_object_new_boolean(false));
    json_object_object_add(o, "error", json_object_new_string(a_text.c_str()));
    return o;
}

const char *s_str(json_object *a_req, const char *a_key)
{
    json_object *v = nullptr;
    return json_object_object_get_ex(a_req, a_key, &v) && json_object_is_type(v, json_type_string)
               ? json_object_get_string(v)
               : nullptr;
}

zyr_enc_key_t *s_key(const std::string &a_seed)
{
    return zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, a_seed.data(), a_seed.size(), 0);
}

bool s_parse_addr(const char *a_text, uint64_t *a_out)
{
    unsigned short w[4];
    if (!a_text || sscanf(a_text, "%4hx::%4hx::%4hx::%4hx", &w[0], &w[1], &w[2], &w[3]) != 4)
        return false;
    *a_out = ((uint64_t)w[0] << 48) | ((uint64_t)w[1] << 32) | ((uint64_t)w[2] << 16) | w[3];
    return true;
}

std::string s_hex(const zyr_hash_fast_t &a_hash)
{
    char buf[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&a_hash, buf);
    return buf;
}

// The request's chain and its consensus object, or an error reply.
json_object *s_target(json_object *a_req, zyr_chain_net_t **a_net, zyr_chain_tessal_t **a_tessal)
{
    const char *l_net = s_str(a_req, "net"), *l_chain = s_str(a_req, "chain");
    if (!l_net || !l_chain)
        return s_err("\"net\" and \"chain\" are needed");
    *a_net = net_by_name(l_net);
    zyr_chain_t *c = *a_net ? net_chain(*a_net, l_chain) : nullptr;
    *a_tessal = c ? zyr_chain_tessal_of(c) : nullptr;
    return *a_tessal ? nullptr : s_err("no TESSAL chain " + std::string(l_chain) + " in network " + l_net);
}

// The signing keys given to sessions, kept to the process's end as certificates would be.
struct key_free {
    void operator()(zyr_enc_key_t *k) const { zyr_enc_key_delete(k); }
};
std::vector<std::unique_ptr<zyr_enc_key_t, key_free>> s_session_keys;
// The sessions whose new-block notifier is registered.
std::set<zyr_chain_tessal_session_t *> s_notified_sessions;
// The validators each session was started with (their node addresses, the node's own left
// out): a flood goes to them while the session's round has none (between rounds, or once a
// round could not start for want of validators).
std::map<zyr_chain_tessal_session_t *, std::vector<uint64_t>> s_flood_targets;

// Runs the step on the session's processing thread and waits for it; false when it could not
// be queued. A step that does not end in time ends the node (it holds the caller's frame).
bool s_on_session_thread(zyr_chain_tessal_session_t *a_s, std::function<void()> a_step)
{
    return tessal_test::on_session_thread(a_s, std::move(a_step),
                                          zyr_test::scaled(std::chrono::milliseconds(c_step_ms)));
}

}  // namespace

json_object *op_tessal_start(json_object *a_req)
{
    zyr_chain_net_t *net = nullptr;
    zyr_chain_tessal_t *t = nullptr;
    if (json_object *e = s_target(a_req, &net, &t))
        return e;
    const char *l_seed = s_str(a_req, "key");
    json_object *l_list = nullptr;
    if (!l_seed || !json_object_object_get_ex(a_req, "validators", &l_list) ||
        !json_object_is_type(l_list, json_type_array))
        return s_err("\"key\" and \"validators\" are needed");
    // The key lives as long as the process, as a certificate's would.
    zyr_enc_key_t *l_key = s_key(l_seed);
    if (!l_key)
        return s_err("cannot make the key");
    s_session_keys.emplace_back(l_key);
    zyr_tessal_validators l_validators;
    for (size_t i = 0; i < json_object_array_length(l_list); i++) {
        json_object *v = json_object_array_get_idx(l_list, i);
        zyr_chain_tessal_validator_t rec;
        zyr_enc_key_t *k = s_key(s_str(v, "key") ? s_str(v, "key") : "");
        bool ok = k && !zyr_chain_addr_fill_from_key(&rec.signing_addr, k, net->id) &&
                  s_parse_addr(s_str(v, "addr"), &rec.node_addr);
        zyr_enc_key_delete(k);
        if (!ok)
            return s_err("bad validator " + std::to_string(i));
        // A stake of real size (1000 coins), as validators hold them: the draw's chance of coming
        // out empty is then about 2 in 10^21 per round (with stakes of 100 mivanto it was 1.8 %).
        rec.weight = {0, (uint128_t)1000 * 1000000000000000000ULL};
        rec.is_synced = true;
        l_validators.push_back(rec);
        zyr_hash_fast_t tx = {};
        tx.raw[0] = (uint8_t)(i + 1);
        tx.raw[31] = 0xE5;
        zyr_stream_node_addr_t node;
        node.uint64 = rec.node_addr;
        zyr_chain_net_srv_stake_key_delegate(net, &rec.signing_addr, &tx, rec.weight, &node, nullptr);
    }
    t->config.sign_key = l_key;
    free(t->config.sign_pkey);
    t->config.sign_pkey = zyr_pkey_from_enc_key(l_key);
    if (const char *l_fee = s_str(a_req, "fee_addr")) {
        zyr_chain_addr_t *l_addr = zyr_chain_addr_from_str(l_fee);
        if (!l_addr)
            return s_err(std::string("bad fee address ") + l_fee);
        free(t->config.fee_addr);
        t->config.fee_addr = l_addr;
    }
    int rc = 0;
    zyr_chain_tessal_session_t *s = t->session ? t->session : zyr_chain_tessal_session_new(t, &rc);
    if (!s)
        return s_err("no session: " + std::to_string(rc));
    // The session made here by hand is a validator's, whatever the node's own creation step found.
    t->created_waiting.store(false);
    t->created_rc.store(0);
    // The new-block notifier, as a started validator has it: once a session.
    if (s_notified_sessions.insert(s).second)
        zyr_chain_tessal_new_block_notifier_add(s);
    std::vector<uint64_t> &l_targets = s_flood_targets[s];
    l_targets.clear();
    for (const zyr_chain_tessal_validator_t &v : l_validators)
        if (v.node_addr != g_node_addr.uint64)
            l_targets.push_back(v.node_addr);
    bool done = s_on_session_thread(s, [&]() {
        __atomic_store_n(&s->my_node_addr, g_node_addr.uint64, __ATOMIC_RELAXED);  // the delivery reads it
        (void)zyr_chain_addr_fill_from_key(&s->my_signing_addr, l_key, net->id);
        zyr_chain_tessal_peer_version_set(s, &s->my_signing_addr, ZYR_CHAIN_TESSAL_PROTOCOL_VERSION);
        zyr_chain_tessal_round_clear(s);
        (void)zyr_chain_get_atom_last_hash_num(t->chain, 0, &s->round.last_block_hash, nullptr);
        s->round.validators = s->round.all_validators = l_validators;
    });
    if (!done)
        return s_err("the session's thread did not answer");
    json_object *o = json_object_new_object();
    json_object_object_add(o, "ok", json_object_new_boolean(true));
    json_object_object_add(o, "signer", json_object_new_string(s_hex(s->my_signing_addr.hash).c_str()));
    return o;
}

json_object *op_tessal_send(json_object *a_req)
{
    zyr_chain_net_t *net = nullptr;
    zyr_chain_tessal_t *t = nullptr;
    if (json_object *e = s_target(a_req, &net, &t))
        return e;
    zyr_chain_tessal_session_t *s = t->session;
    json_object *l_type = nullptr, *l_cand = nullptr;
    if (!s || !json_object_object_get_ex(a_req, "type", &l_type))
        return s_err("no session, or \"type\" is missing");
    zyr_hash_fast_t cand;
    memset(&cand, json_object_object_get_ex(a_req, "candidate", &l_cand) ? json_object_get_int(l_cand) : 0,
           sizeof(cand));
    const char *l_data = s_str(a_req, "data");
    std::string data = l_data ? l_data : "";
    const uint8_t type = (uint8_t)json_object_get_int(l_type);
    bool last_hash = type == ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC && !l_cand;
    json_object *l_version = nullptr;
    const int version = json_object_object_get_ex(a_req, "version", &l_version) ? json_object_get_int(l_version) : 0;
    if (!s_on_session_thread(s, [&]() {
            zyr_hash_fast_t c = last_hash ? s->round.last_block_hash : cand;
            if (!version) {
                zyr_chain_tessal_message_send(s, type, &c, data.data(), data.size(), s->round.validators);
                return;
            }
            // A node of that protocol version: every copy in it, whatever the receiver speaks.
            for (const zyr_chain_tessal_validator_t &v : s->round.validators)
                if (v.is_synced)
                    zyr_chain_tessal_message_send_single(s, &v, type, (uint16_t)version, &c, data.data(), data.size());
        }))
        return s_err("the session's thread did not answer");
    json_object *o = json_object_new_object();
    json_object_object_add(o, "ok", json_object_new_boolean(true));
    return o;
}

namespace {

// The bytes a link to a_to holds unsent, read on its worker after what was posted to it before
// (-1: no such link; -2: the worker did not answer within a second).
struct unsent_probe {
    uint64_t uuid = 0;
    std::promise<int64_t> bytes;
};

void s_unsent_read(void *a_arg)
{
    std::unique_ptr<std::shared_ptr<unsent_probe>> l_probe((std::shared_ptr<unsent_probe> *)a_arg);
    zyr_worker_t *l_worker = zyr_worker_get_current();
    zyr_events_socket_t *l_es = l_worker ? zyr_context_find(l_worker->context, (*l_probe)->uuid) : nullptr;
    (*l_probe)->bytes.set_value(l_es ? (int64_t)l_es->buf_out_size : -1);
}

int64_t s_unsent(uint64_t a_to)
{
    zyr_stream_node_addr_t l_addr;
    l_addr.uint64 = a_to;
    zyr_worker_t *l_worker = nullptr;
    const uint64_t l_uuid = zyr_stream_find_by_addr(l_addr, &l_worker);
    if (!l_uuid || !l_worker)
        return -1;
    auto l_probe = std::make_shared<unsent_probe>();
    l_probe->uuid = l_uuid;
    std::future<int64_t> l_bytes = l_probe->bytes.get_future();
    zyr_worker_exec_callback_on(l_worker, s_unsent_read, new std::shared_ptr<unsent_probe>(l_probe));
    return l_bytes.wait_for(zyr_test::scaled(std::chrono::seconds(1))) == std::future_status::ready ? l_bytes.get() : -2;
}

// A flooding peer writes as fast as the link takes its bytes: before each message it waits
// (until a_until, 30 s after the flood began on a quiet machine) while the link holds this much unsent, so its
// own link stays far under the stream's bound on unsent output (a slow receiver, such as one
// on a loaded 2-core machine, would otherwise have the flood's sender close its own link
// mid-batch).
constexpr int64_t c_flood_unsent_max = 8 << 20;

void s_flood_pace(uint64_t a_to, std::chrono::steady_clock::time_point a_until)
{
    while (std::chrono::steady_clock::now() < a_until) {
        const int64_t l_unsent = s_unsent(a_to);
        if (l_unsent == -1 || (l_unsent >= 0 && l_unsent < c_flood_unsent_max))
            return;
        usleep(20 * 1000);
    }
}

} // namespace

json_object *op_tessal_flood(json_object *a_req)
{
    zyr_chain_net_t *net = nullptr;
    zyr_chain_tessal_t *t = nullptr;
    if (json_object *e = s_target(a_req, &net, &t))
        return e;
    zyr_chain_tessal_session_t *s = t->session;
    json_object *v = nullptr;
    const char *l_seed = s_str(a_req, "key");
    if (!s || !l_seed || !json_object_object_get_ex(a_req, "type", &v))
        return s_err("no session, or \"type\" or \"key\" is missing");
    const uint8_t type = (uint8_t)json_object_get_int(v);
    const int count = json_object_object_get_ex(a_req, "count", &v) ? json_object_get_int(v) : 1;
    const size_t size = json_object_object_get_ex(a_req, "size", &v) ? (size_t)json_object_get_int64(v) : 0;
    const int first = json_object_object_get_ex(a_req, "first", &v) ? json_object_get_int(v) : 0;
    std::unique_ptr<zyr_enc_key_t, key_free> l_key(s_key(l_seed));
    if (!l_key)
        return s_err("cannot make the key");
    std::vector<uint64_t> l_to;
    if (!s_on_session_thread(s, [&]() {
            for (const zyr_chain_tessal_validator_t &r : s->round.validators)
                if (r.node_addr != s->my_node_addr)
                    l_to.push_back(r.node_addr);
        }))
        return s_err("the session's thread did not answer");
    if (l_to.empty()) {
        auto l_it = s_flood_targets.find(s);
        if (l_it != s_flood_targets.end())
            l_to = l_it->second;
    }
    int sent = 0;
    const auto l_pace_until = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::seconds(30));
    for (int i = first; i < first + count; i++)
        for (uint64_t to : l_to) {
            std::vector<uint8_t> m(ZYR_CHAIN_TESSAL_MSG_HDR_SIZE + size, (uint8_t)i);
            zyr_chain_tessal_message_hdr_t h = {};
            h.version = ZYR_CHAIN_TESSAL_PROTOCOL_VERSION;
            h.type = type;
            h.message_size = size;
            h.ts_created = (uint64_t)time(nullptr);
            h.net_id = net->id;
            h.chain_id = t->chain->id;
            h.recv_addr = to;
            // Every message names a candidate (or chain head) of its own: no two are the same say.
            memset(&h.candidate_hash, 0xA5, sizeof(h.candidate_hash));
            memcpy(&h.candidate_hash, &i, sizeof(i));
            memcpy(m.data(), &h, sizeof(h));
            zyr_sign_t *sig = zyr_sign_create_with_hash_type(l_key.get(), m.data(), m.size(), ZYR_SIGN_HASH_TYPE_DEFAULT);
            if (!sig)
                return s_err("cannot sign");
            const size_t sig_size = zyr_sign_get_size(sig);
            m.insert(m.end(), (const uint8_t *)sig, (const uint8_t *)sig + sig_size);
            free(sig);
            ((zyr_chain_tessal_message_hdr_t *)m.data())->sign_size = sig_size;
            zyr_stream_node_addr_t a;
            a.uint64 = to;
            if (size >= 4096)
                s_flood_pace(to, l_pace_until);
            sent += zyr_stream_ch_pkt_send_by_addr(a, ZYR_CHAIN_TESSAL_CH_ID, type, m.data(), m.size()) == 0;
        }
    json_object *o = json_object_new_object();
    json_object_object_add(o, "ok", json_object_new_boolean(true));
    json_object_object_add(o, "sent", json_object_new_int(sent));
    return o;
}

json_object *op_tessal_info(json_object *a_req)
{
    zyr_chain_net_t *net = nullptr;
    zyr_chain_tessal_t *t = nullptr;
    if (json_object *e = s_target(a_req, &net, &t))
        return e;
    zyr_chain_tessal_session_t *s = t->session;
    if (!s)
        return s_err("no session");
    json_object *l_msgs = json_object_new_array(), *l_peers = json_object_new_array();
    size_t l_parked = 0;
    int l_state = 0;
    uint64_t l_attempt = 0, l_start_sync_in = 0, l_start_sync_at = 0;
    bool done = s_on_session_thread(s, [&]() {
        l_state = s->state;
        l_attempt = s->round.sync_attempt;
        const uint64_t now = (uint64_t)zyr_clock_wall_s();
        if (s->startsync_pending && s->round.ts_start > now)
            l_start_sync_in = s->round.ts_start - now;
        if (s->startsync_pending)
            l_start_sync_at = s->round.ts_start;
        for (const zyr_chain_tessal_message_item_t &m : s->round.messages.items) {
            auto *h = (const zyr_chain_tessal_message_hdr_t *)m.message.data();
            json_object *e = json_object_new_object();
            json_object_object_add(e, "type", json_object_new_string(zyr_chain_tessal_msg_type_to_str(h->type)));
            json_object_object_add(e, "signer", json_object_new_string(s_hex(m.signing_addr.hash).c_str()));
            json_object_object_add(e, "version", json_object_new_int(h->version));
            json_object_array_add(l_msgs, e);
        }
        for (const zyr_chain_tessal_peer_version_t &p : s->peer_versions) {
            json_object *e = json_object_new_object();
            json_object_object_add(e, "signer", json_object_new_string(s_hex(p.signing_addr.hash).c_str()));
            json_object_object_add(e, "version", json_object_new_int(p.version));
            json_object_array_add(l_peers, e);
        }
        for (auto &[k, item] : s->sync_queue)
            l_parked += item.messages.size();
    });
    json_object *o = json_object_new_object();
    json_object_object_add(o, "ok", json_object_new_boolean(done));
    json_object_object_add(o, "messages", l_msgs);
    json_object_object_add(o, "peers", l_peers);
    json_object_object_add(o, "parked", json_object_new_uint64(l_parked));
    json_object_object_add(o, "state", json_object_new_int(l_state));
    // The round's attempt, and the seconds until its START_SYNC goes out when it waits (a round
    // after one that could not synchronise the minimum waits longest).
    json_object_object_add(o, "sync_attempt", json_object_new_uint64(l_attempt));
    json_object_object_add(o, "start_sync_in", json_object_new_uint64(l_start_sync_in));
    // The wall-clock second it goes out at while it waits (0 when it does not), to set against
    // a block's time of making: a block made before it was not held by that wait.
    json_object_object_add(o, "start_sync_at", json_object_new_uint64(l_start_sync_at));
    json_object_object_add(o, "timer_running", json_object_new_boolean(s->timer_running.load()));
    // What the node's own creation step came to: 0 a validator, a negative code otherwise, and
    // whether it still waits for a delegation or a stake order.
    json_object_object_add(o, "created", json_object_new_int(t->created_rc.load()));
    json_object_object_add(o, "waiting", json_object_new_boolean(t->created_waiting.load()));
    return o;
}

json_object *op_tessal_round(json_object *a_req)
{
    zyr_chain_net_t *net = nullptr;
    zyr_chain_tessal_t *t = nullptr;
    if (json_object *e = s_target(a_req, &net, &t))
        return e;
    zyr_chain_tessal_session_t *s = t->session;
    if (!s)
        return s_err("no session");
    json_object *l_every = nullptr;
    const uint16_t every =
        json_object_object_get_ex(a_req, "empty_block_every", &l_every) ? (uint16_t)json_object_get_int(l_every) : 0;
    if (!s_on_session_thread(s, [&]() {
            t->config.empty_block_every_times.store(every);
            zyr_chain_tessal_round_new(s);
        }))
        return s_err("the session's thread did not answer");
    zyr_chain_tessal_start_timer(net->id);
    json_object *o = json_object_new_object();
    json_object_object_add(o, "ok", json_object_new_boolean(s->timer_running.load()));
    return o;
}

}  // namespace test_node
