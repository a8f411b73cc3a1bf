// TESSAL set-up: the consensus object made from a chain's "tessal" section, the per-network
// session registry, the creation step of a session and the session's teardown. The getters,
// setters and cluster membership are in zyr_chain_cs_tessal_settings.cpp, the state timer in
// zyr_chain_cs_tessal_timer.cpp.
//
// Invariants: a chain's consensus object lives in its blocks layer (_inheritor) from the
// constructor to the chain's deletion; a session, once made, is listed in its network's registry
// until it is torn down; nothing is queued for a session once `stopping` is set, and the session
// is freed only after `callbacks_in_flight` has come back to zero.
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_msg.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_validators.h"

#include <string.h>
#include <time.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/common/zyr_chain_net_srv.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/services/order/zyr_chain_net_srv_order.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_cluster.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"

#define LOG_TAG ZYR_TESSAL_LOG_TAG

namespace {

constexpr uint64_t c_penalty_ttl = 259200;     // 72 hours
constexpr uint64_t c_penalty_guuid_low = 0x8000;
constexpr uint64_t c_stake_srv_uid = 0x13;
constexpr int c_teardown_wait_ms = 10000;      // for queued callbacks to finish

// Registries are made on a network's first session and freed with the network.
std::shared_mutex s_registries_lock;

}  // namespace

bool zyr_chain_tessal_type_is(zyr_chain_t *chain)
{
    const char *cs = chain ? zyr_chain_get_cs_type(chain) : nullptr;
    return cs && !strcmp(cs, "tessal");
}

namespace {

bool s_u256_zero(const uint256_t &v) { return !v.hi && !v.lo; }

uint16_t s_bounded(zyr_config_t *cfg, const char *key, uint16_t def, uint16_t lo, uint16_t hi)
{
    int64_t v = _zyr_config_get_item_int(cfg, "tessal", key, def);
    if (v < lo || v > hi) {
        int64_t c = v < lo ? lo : hi;
        log_it(ZYR_LOG_WARNING, "TESSAL \"%s\" %lld is outside %u to %u, %lld taken", key, (long long)v, lo, hi,
               (long long)c);
        v = c;
    }
    return (uint16_t)v;
}

// ---- the consensus object ----

void s_callback_cs_delete(zyr_chain_cs_blocks_t *blocks)
{
    auto *t = (zyr_chain_tessal_t *)blocks->_inheritor;
    if (!t)
        return;
    zyr_chain_tessal_session_delete(t);
    free(t->config.fee_addr);
    free(t->config.sign_pkey);
    delete t;
    blocks->_inheritor = nullptr;
}

// ---- creation ----

void s_atom_notify(void *, zyr_chain_t *, uint64_t cell_id, const zyr_hash_fast_t *hash, void *, size_t, void *arg)
{
    auto **holder = (zyr_chain_tessal_session_t **)arg;
    zyr_chain_tessal_session_t *s = holder ? *holder : nullptr;
    if (s && !s->stopping.load())
        zyr_chain_tessal_on_new_block(s, cell_id, hash);
}

}  // namespace

void zyr_chain_tessal_new_block_notifier_add(zyr_chain_tessal_session_t *s)
{
    zyr_chain_add_callback_notify(s->chain, s_atom_notify, s->proc_thread, s->notifier_arg);
}

namespace {

// Key type of a public-key record kind, as the signature's key is compared.
bool s_same_pkey(const zyr_pkey_t *a, const zyr_pkey_t *b)
{
    return a && b && a->header.type == b->header.type && a->header.size == b->header.size &&
           !memcmp(a->pkey, b->pkey, a->header.size);
}

uint256_t s_order_fee(zyr_chain_tessal_session_t *s, zyr_chain_net_t *net)
{
    const zyr_pkey_t *mine = s->tessal->config.sign_pkey;
    std::string group = std::string(net->name ? net->name : "") + ".service.orders";
    size_t n = 0;
    zyr_global_db_obj_t *objs = zyr_global_db_get_all_sync(group.c_str(), &n);
    uint256_t price = uint256_0;
    uint64_t best_ts = 0;
    bool found = false;
    for (size_t i = 0; i < n; i++) {
        const zyr_chain_net_srv_order_t *o = zyr_chain_net_srv_order_check(objs[i].key, objs[i].value, objs[i].value_len);
        if (!o) {
            log_it(ZYR_LOG_WARNING, "Unreadable order %s", objs[i].key ? objs[i].key : "");
            continue;
        }
        if (o->srv_uid.uint64 != c_stake_srv_uid)
            continue;
        size_t total = zyr_chain_net_srv_order_get_size(o, objs[i].value_len);
        size_t sign_off = sizeof(zyr_chain_net_srv_order_t) + o->ext_size;
        if (!total || total < sign_off + sizeof(zyr_sign_header_t))
            continue;
        zyr_pkey_t *pk = zyr_pkey_get_from_sign((const zyr_sign_t *)((const uint8_t *)o + sign_off));
        bool ours = s_same_pkey(pk, mine);
        free(pk);
        if (!ours)
            continue;
        if (!found || o->ts_created > best_ts) {
            found = true;
            best_ts = o->ts_created;
            price = o->price;
        }
    }
    zyr_global_db_objs_delete(objs, n);
    return price;
}

}  // namespace

// ---- shared helpers ----

bool zyr_chain_tessal_debug(const zyr_chain_tessal_session_t *s)
{
    return s && s->tessal && s->tessal->config.debug.load() && zyr_log_level_get() <= ZYR_LOG_MSG;
}

bool zyr_chain_tessal_trace(const zyr_chain_tessal_session_t *s)
{
    return s && s->tessal && s->tessal->config.trace && zyr_log_level_get() <= ZYR_LOG_DEBUG;
}

bool zyr_chain_tessal_callback_acquire(zyr_chain_tessal_session_t *s)
{
    if (s->stopping.load())
        return false;
    s->callbacks_in_flight.fetch_add(1);
    if (s->stopping.load()) {
        s->callbacks_in_flight.fetch_sub(1);
        return false;
    }
    return true;
}

void zyr_chain_tessal_callback_release(zyr_chain_tessal_session_t *s) { s->callbacks_in_flight.fetch_sub(1); }

zyr_chain_tessal_t *zyr_chain_tessal_of(zyr_chain_t *chain)
{
    if (!zyr_chain_tessal_type_is(chain))
        return nullptr;
    zyr_chain_cs_blocks_t *b = zyr_chain_cs_blocks_get(chain);
    return b ? (zyr_chain_tessal_t *)b->_inheritor : nullptr;
}

std::string zyr_chain_tessal_penalty_group(const zyr_chain_t *chain)
{
    return std::string("tessal.") + zyr_tessal_net_name(chain) + ".penalty";
}

std::shared_mutex &zyr_chain_tessal_registries_lock() { return s_registries_lock; }

zyr_chain_tessal_registry *zyr_chain_tessal_registry_of(uint64_t net_id)
{
    zyr_chain_net_t *net = zyr_chain_net_by_id(net_id);
    return net ? __atomic_load_n(&net->tessal_sessions, __ATOMIC_ACQUIRE) : nullptr;
}

extern "C" void zyr_chain_tessal_registry_free(zyr_chain_net_t *net)
{
    if (!net)
        return;
    std::unique_lock g(s_registries_lock);
    zyr_chain_tessal_registry *r = __atomic_exchange_n(&net->tessal_sessions, nullptr, __ATOMIC_ACQ_REL);
    if (!r)
        return;
    {
        std::unique_lock l(r->lock);
        for (zyr_chain_tessal_session_t *s = r->head, *n = nullptr; s; s = n) {
            n = s->next;
            s->prev = s->next = nullptr;  // the sessions stay with their chains, unlisted
        }
    }
    delete r;
}

zyr_chain_tessal_session_t *zyr_chain_tessal_session_new(zyr_chain_tessal_t *t, int *rc)
{
    zyr_chain_net_t *net = zyr_chain_net_by_id(t->chain->net_id);
    if (!net) {
        *rc = -10;
        return nullptr;
    }
    auto *s = new (std::nothrow) zyr_chain_tessal_session_t();
    if (!s) {
        zyr_log_alloc_error();
        *rc = -8;
        return nullptr;
    }
    s->chain = t->chain;
    s->tessal = t;
    s->proc_thread = zyr_proc_thread_get_auto();
    s->notifier_arg = new (std::nothrow) zyr_chain_tessal_session_t *(s);
    if (!s->notifier_arg) {
        zyr_log_alloc_error();
        delete s;
        *rc = -9;
        return nullptr;
    }
    t->session = s;
    zyr_chain_tessal_registry *r;
    {
        std::unique_lock g(s_registries_lock);
        r = __atomic_load_n(&net->tessal_sessions, __ATOMIC_ACQUIRE);
        if (!r) {
            r = new (std::nothrow) zyr_chain_tessal_registry();
            if (!r) {
                zyr_log_alloc_error();
                t->session = nullptr;
                delete s->notifier_arg;
                delete s;
                *rc = -8;
                return nullptr;
            }
            __atomic_store_n(&net->tessal_sessions, r, __ATOMIC_RELEASE);
        }
        std::unique_lock l(r->lock);
        s->prev = r->tail;
        if (r->tail)
            r->tail->next = s;
        else
            r->head = s;
        r->tail = s;
    }
    log_it(ZYR_LOG_INFO, "Init TESSAL session for net:%s, chain:%s", zyr_tessal_net_name(t->chain), zyr_tessal_chain_name(t->chain));
    *rc = 0;
    return s;
}

void zyr_chain_tessal_session_delete(zyr_chain_tessal_t *t)
{
    zyr_chain_tessal_session_t *s = t ? t->session : nullptr;
    if (!s)
        return;
    s->stopping.store(true);
    s->timer_running.store(false);
    zyr_chain_tessal_timer_detach(s);
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(c_teardown_wait_ms);
    while (s->callbacks_in_flight.load() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    bool drained = s->callbacks_in_flight.load() <= 0;
    {
        std::unique_lock g(s_registries_lock);
        zyr_chain_net_t *net = zyr_chain_net_by_id(t->chain->net_id);
        zyr_chain_tessal_registry *r = net ? __atomic_load_n(&net->tessal_sessions, __ATOMIC_ACQUIRE) : nullptr;
        if (r) {
            std::unique_lock l(r->lock);
            bool listed = false;
            for (zyr_chain_tessal_session_t *it = r->head; it && !listed; it = it->next)
                listed = it == s;
            if (listed) {
                (s->prev ? s->prev->next : r->head) = s->next;
                (s->next ? s->next->prev : r->tail) = s->prev;
            }
        }
    }
    t->session = nullptr;
    if (!drained) {
        // A callback still holds the session (its processing thread no longer runs): leave the
        // record rather than free it under that callback.
        log_it(ZYR_LOG_ERROR, "TESSAL session of net:%s chain:%s still has %d callback(s) queued, left allocated",
               zyr_tessal_net_name(t->chain), zyr_tessal_chain_name(t->chain), s->callbacks_in_flight.load());
        return;
    }
    log_it(ZYR_LOG_DEBUG, "Cleanup TESSAL peer version cache on session delete, entries=%zu", s->peer_versions.size());
    s->peer_versions.clear();
    zyr_chain_tessal_round_clear(s);
    if (zyr_global_db_cluster *penalty = s->penalty_cluster.load()) {
        zyr_cluster_t *links = penalty->links_cluster;
        bool made = penalty->links_cluster_owned;
        zyr_cluster_t *left = zyr_global_db_cluster_delete(penalty);
        // Its links cluster, named after the group, stays for a session made again for the
        // network while the link manager that keeps it runs; once the manager has ended (the
        // node stops) nothing else holds it. One an earlier session made and this one found by
        // its name was this chain's too.
        if (!zyr_link_manager_get_default() && (left || !made))
            zyr_cluster_delete(left ? left : links);
    }
    delete s->notifier_arg;
    delete s;
}

// ---- module ----

namespace {

// A minimum of signatures at or below half the validators lets two disjoint halves of them
// each sign blocks: a network split in two keeps two chains, which only meet when one grows past
// the other or, as long, by the tie-break of the fork choice. Said once where the numbers are
// read.
void s_min_validators_warn(const zyr_chain_t *chain, uint16_t a_min, size_t a_validators)
{
    if (a_validators && a_min <= a_validators / 2)
        log_it(ZYR_LOG_WARNING,
               "Chain %s.%s: min_validators_count %u is at most half of its %zu validators: two disjoint halves "
               "of them can each sign blocks, and a network split between them keeps two chains",
               chain->net_name, chain->name, (unsigned)a_min, a_validators);
}

}  // namespace

extern "C" int zyr_chain_cs_tessal_new(zyr_chain_t *chain, zyr_config_t *config)
{
    if (!chain || !config) {
        zyr_log_sanity();
        return -1;
    }
    if (zyr_chain_cs_type_create("blocks", chain, config))
        return -1;
    zyr_chain_cs_blocks_t *blocks = zyr_chain_cs_blocks_get(chain);
    auto *t = new (std::nothrow) zyr_chain_tessal_t();
    if (!blocks || !t) {
        delete t;
        zyr_log_alloc_error();
        return -1;
    }
    zyr_chain_tessal_config_t &c = t->config;
    t->chain = chain;
    c.debug.store(zyr_config_get_item_bool_default(config, "tessal", "debug", false));
    c.trace = zyr_config_get_item_bool_default(config, "tessal", "trace", false);
    c.poa_mode = zyr_config_get_item_bool_default(config, "tessal", "poa_mode", false);
    c.start_validators_min = c.min_validators_count =
        s_bounded(config, "min_validators_count", ZYR_CHAIN_TESSAL_DEFAULT_MIN_VALIDATORS, 0, UINT16_MAX);
    c.new_round_delay = s_bounded(config, "new_round_delay", ZYR_CHAIN_TESSAL_DEFAULT_NEW_ROUND_DELAY, 0,
                                  ZYR_CHAIN_TESSAL_TIMING_MAX);
    c.round_start_sync_timeout = s_bounded(config, "round_start_sync_timeout",
                                           ZYR_CHAIN_TESSAL_DEFAULT_START_SYNC_TIMEOUT, 1, ZYR_CHAIN_TESSAL_TIMING_MAX);
    c.round_attempts_max = s_bounded(config, "round_attempts_max", ZYR_CHAIN_TESSAL_DEFAULT_ATTEMPTS_MAX, 1, 255);
    c.round_attempt_timeout = s_bounded(config, "round_attempt_timeout", ZYR_CHAIN_TESSAL_DEFAULT_ATTEMPT_TIMEOUT, 1,
                                        ZYR_CHAIN_TESSAL_TIMING_MAX);
    // PoA validators: certificates "<prefix>.<n>" with the node addresses in the same order.
    const char *prefix = zyr_config_get_item_str_default(config, "tessal", "auth_certs_prefix", nullptr);
    uint64_t certs = _zyr_config_get_item_uint(config, "tessal", "auth_certs_count", 0);
    uint16_t n_addrs = 0;
    char **addrs = zyr_config_get_array_str(config, "tessal", "validators_addrs", &n_addrs);
    for (uint64_t i = 0; prefix && i < certs && i < UINT16_MAX; i++) {
        std::string name = std::string(prefix) + "." + std::to_string(i);
        zyr_cert_t *cert = zyr_cert_find_by_name(name.c_str());
        zyr_chain_tessal_validator_t v;
        if (!cert || zyr_chain_addr_fill_from_key(&v.signing_addr, cert->enc_key, chain->net_id)) {
            log_it(ZYR_LOG_ERROR, "Can't find cert \"%s\"", name.c_str());
            continue;
        }
        if (i < n_addrs && addrs[i]) {
            unsigned short w[4] = {};
            if (sscanf(addrs[i], "%4hx::%4hx::%4hx::%4hx", &w[0], &w[1], &w[2], &w[3]) == 4)
                v.node_addr = ((uint64_t)w[0] << 48) | ((uint64_t)w[1] << 32) | ((uint64_t)w[2] << 16) | w[3];
        }
        v.weight = uint256_1;
        c.poa_validators.push_back(v);
    }
    uint16_t n_em = 0;
    char **em = zyr_config_get_array_str(config, "tessal", "emergency_validators", &n_em);
    for (uint16_t i = 0; em && i < n_em; i++) {
        zyr_chain_addr_t a;
        if (zyr_chain_addr_from_str_ex(&a, em[i], 0) == 0)
            c.emergency_validators.push_back(a);
        else
            log_it(ZYR_LOG_ERROR, "Invalid emergency validator address in list");
    }
    s_min_validators_warn(chain, c.min_validators_count, c.poa_validators.size());
    blocks->_inheritor = t;
    blocks->callback_cs_delete = s_callback_cs_delete;
    blocks->callback_block_verify = zyr_chain_tessal_block_verify;
    chain->cb.callback_add_datums = zyr_chain_tessal_add_datums;
    return 0;
}

namespace {
int s_created(zyr_chain_tessal_t *t, zyr_chain_t *chain, zyr_chain_net_t *net, zyr_config_t *config, bool again,
              int told);

// Results of the creation step that the network may still mend: the signing key has no
// delegation yet, or no stake order of that key is known yet. An operator places both while the
// node runs (a delegation comes with the chain, an order through the shared database).
bool s_created_may_mend(int rc) { return rc == -4 || rc == -6; }

}  // namespace

void zyr_chain_tessal_created_again(zyr_chain_tessal_session_t *s)
{
    zyr_chain_tessal_t *t = s ? s->tessal : nullptr;
    if (!t || !t->created_waiting.load())
        return;
    zyr_chain_t *chain = s->chain;
    zyr_chain_net_t *net = chain ? zyr_chain_net_by_id(chain->net_id) : nullptr;
    if (!net)
        return;
    const int rc = s_created(t, chain, net, chain->config, true, t->created_rc.load());
    t->created_rc.store(rc);
    if (s_created_may_mend(rc))
        return;
    t->created_waiting.store(false);
    if (rc)
        s->timer_running.store(false);
    else
        log_it(ZYR_LOG_NOTICE, "TESSAL of net:%s chain:%s: this node is a validator now, its rounds start",
               zyr_tessal_net_name(chain), zyr_tessal_chain_name(chain));
}

bool zyr_chain_tessal_revoked_check(zyr_chain_tessal_session_t *s)
{
    zyr_chain_tessal_t *t = s ? s->tessal : nullptr;
    if (!t || t->config.poa_mode || t->created_rc.load() || t->created_waiting.load() ||
        zyr_chain_net_srv_stake_key_delegated(&s->my_signing_addr))
        return false;
    t->created_rc.store(-6);
    t->created_waiting.store(true);
    s->startsync_pending = false;
    log_it(ZYR_LOG_WARNING,
           "TESSAL of net:%s chain:%s: this validator's signing key %s was revoked, its rounds stop until a decree "
           "approves it again",
           zyr_tessal_net_name(s->chain), zyr_tessal_chain_name(s->chain),
           zyr_chain_addr_to_str_static_(&s->my_signing_addr).s);
    return true;
}

extern "C" int zyr_chain_cs_tessal_created(zyr_chain_t *chain, zyr_config_t *config)
{
    zyr_chain_tessal_t *t = chain ? zyr_chain_tessal_of(chain) : nullptr;
    zyr_chain_net_t *net = chain ? zyr_chain_net_by_id(chain->net_id) : nullptr;
    if (!t || !net) {
        zyr_log_sanity();
        return -10;
    }
    if (t->session)
        return t->created_rc.load();  // the creation step runs once per chain (its timer may try it again)
    const int rc = s_created(t, chain, net, config, false, 0);
    t->created_rc.store(rc);
    if (t->config.poa_validators.empty())
        s_min_validators_warn(chain, t->config.min_validators_count,
                              zyr_chain_tessal_stake_items(chain->net_id, false).size());
    if (s_created_may_mend(rc) && t->session) {
        zyr_chain_tessal_session_t *s = t->session;
        // The tries run on the state timer while the network is asked for ONLINE: the request
        // for ONLINE starts it (for a waiting session too) and OFFLINE stops it. The flag is
        // set before the target is read, so a request for ONLINE meanwhile finds it.
        t->created_waiting.store(true);
        if (zyr_chain_net_get_target_state(net) == NET_STATE_ONLINE)
            s->timer_running.store(zyr_chain_tessal_timer_start(s));
        log_it(ZYR_LOG_NOTICE, "TESSAL of net:%s chain:%s waits for its validator's %s", zyr_tessal_net_name(chain),
               zyr_tessal_chain_name(chain), rc == -6 ? "delegation" : "stake order");
    }
    return rc;
}

namespace {
// Creation steps 1 and 2 (with the authority list's delegations before step 2).
void s_created_first_steps(zyr_chain_tessal_t *t, zyr_chain_t *chain, zyr_chain_net_t *net, zyr_config_t *config)
{
    zyr_chain_tessal_config_t &c = t->config;
    // 1. Fee address and collecting level.
    const char *fee_text = zyr_config_get_item_str_default(config, "tessal", "fee_addr", nullptr);
    if (fee_text) {
        free(c.fee_addr);
        c.fee_addr = zyr_chain_addr_from_str(fee_text);
    }
    const char *collect_default = zyr_config_get_item_str_default(config, "tessal", "set_collect_fee", "10.0");
    c.collecting_level =
        zyr_uint256_scan_decimal(zyr_config_get_item_str_default(config, "tessal", "collecting_level", collect_default));
    // An authority list is the network's validators: each of its keys the stake service does not
    // know yet is delegated with the allowed minimum, as a reset of the minimum count does, so
    // that the rounds reach every listed validator (they count the stake service's validators).
    if (c.poa_mode) {
        const uint256_t min = zyr_chain_net_srv_stake_get_allowed_min_value(net->id);
        const zyr_hash_fast_t blank = {};
        for (const zyr_chain_tessal_validator_t &v : c.poa_validators) {
            if (zyr_chain_net_srv_stake_key_delegated(&v.signing_addr))
                continue;
            zyr_stream_node_addr_t node;
            node.uint64 = v.node_addr;
            zyr_chain_net_srv_stake_key_delegate(net, &v.signing_addr, &blank, min, &node, nullptr);
        }
    }
    // 2. Every validator's node joins the network's validator clusters.
    for (const zyr_chain_net_srv_stake_item_t &v : zyr_chain_tessal_stake_items(chain->net_id, false))
        (void)zyr_chain_net_add_validator_to_clusters(chain, &v.node_addr);
}

// The penalty group's cluster, with every validator's node a member of it. The stake service's
// thread reads the pointer (it adds and removes members), so it is published once made, and the
// validators are read after that: one delegated or taken back meanwhile is either in that list
// or put in (taken out) by the stake thread, which then finds the cluster.
void s_penalty_cluster_make(zyr_chain_tessal_session_t *s, zyr_config_t *config)
{
    zyr_chain_t *chain = s->chain;
    zyr_global_db_instance_t *dbi = zyr_global_db_instance_get_default();
    if (!dbi)
        return;
    std::string group = zyr_chain_tessal_penalty_group(chain);
    zyr_guuid_t guuid = {chain->net_id, c_penalty_guuid_low};
    // Its links cluster is named after the group, so that a session made again for the
    // network (a reloaded network) finds the one the link manager keeps.
    zyr_global_db_cluster_t *cluster = zyr_global_db_cluster_add(dbi, group.c_str(), guuid, group.c_str(),
                                                                 c_penalty_ttl, true, ZYR_GDB_ROLE_NOBODY, 2);
    if (!cluster) {
        log_it(ZYR_LOG_WARNING, "TESSAL of net:%s chain:%s runs without a penalty cluster", zyr_tessal_net_name(chain),
               zyr_tessal_chain_name(chain));
        return;
    }
    (void)zyr_link_manager_add_net_associate(chain->net_id, cluster->links_cluster);
    if (zyr_config_get_item_bool_default(config, "tessal", "penalty_clear_on_start", false))
        (void)zyr_global_db_erase_table_sync(group.c_str());
    s->penalty_cluster.store(cluster);
    for (const zyr_chain_net_srv_stake_item_t &v : zyr_chain_tessal_stake_items(chain->net_id, false))
        (void)zyr_global_db_cluster_member_add(cluster, &v.node_addr, ZYR_GDB_ROLE_ROOT);
}

// again: the step tried once more on a session made before;
// told: the result the try before came to, whose failure is not told again.
int s_created(zyr_chain_tessal_t *t, zyr_chain_t *chain, zyr_chain_net_t *net, zyr_config_t *config, bool again,
              int told)
{
    zyr_chain_tessal_config_t &c = t->config;
    // Tried again, the step starts at the signing certificate: what the steps before it set up
    // stays as the first try left it (the stake service puts the validators it learns of since
    // into the clusters by itself), and other threads may be reading it.
    if (!again)
        s_created_first_steps(t, chain, net, config);
    // 3-6. The session, registered.
    int rc = 0;
    zyr_chain_tessal_session_t *s = again ? t->session : zyr_chain_tessal_session_new(t, &rc);
    if (!s)
        return rc;
    // 7-8. The signing certificate.
    const char *cert_name = zyr_config_get_item_str_default(config, "tessal", "blocks-sign-cert", nullptr);
    if (!cert_name) {
        log_it(ZYR_LOG_NOTICE,
               "No sign certificate provided for net %s, can't sign any blocks. This node can't be a consensus "
               "validator",
               zyr_tessal_net_name(chain));
        return -3;
    }
    zyr_cert_t *cert = zyr_cert_find_by_name(cert_name);
    if (!cert) {
        log_it(ZYR_LOG_ERROR, "Can't load sign certificate, name \"%s\" is wrong", cert_name);
        return -1;
    }
    if (!cert->enc_key || !cert->enc_key->private_key) {
        log_it(ZYR_LOG_ERROR, "Certificate \"%s\" has no private key", cert_name);
        return -2;
    }
    // Set by the first try (a retry follows only a result past this step): other threads read
    // it meanwhile (the getter, the collection of fees), so a retry leaves it as it is.
    if (!again || !c.sign_key)
        c.sign_key = cert->enc_key;
    if (!again)
        log_it(ZYR_LOG_INFO, "Loaded \"%s\" certificate for net %s to sign TESSAL blocks", cert_name, zyr_tessal_net_name(chain));
    // 9. Role.
    if (zyr_chain_net_get_role(net) > NODE_ROLE_MASTER) {
        log_it(ZYR_LOG_NOTICE, "Node role is lower than master role, so this node can't be a consensus validator");
        return -5;
    }
    // 10. The own signing address is a validator's.
    zyr_chain_addr_t mine;
    if (zyr_chain_addr_fill_from_key(&mine, c.sign_key, chain->net_id))
        return -2;
    if (c.poa_mode) {
        bool listed = false;
        for (const zyr_chain_tessal_validator_t &v : c.poa_validators)
            listed = listed || !zyr_chain_tessal_addr_compare(&v, &mine);
        if (!listed) {
            log_it(ZYR_LOG_WARNING, "Signing key is not present in PoA certs list. Switch off validator mode");
            return -7;
        }
    } else if (!zyr_chain_net_srv_stake_key_delegated(&mine)) {
        if (told != -6)
            log_it(ZYR_LOG_WARNING, "Signing key is not delegated by stake service. Switch off validator mode");
        return -6;
    }
    // 11. Own addresses and version.
    __atomic_store_n(&s->my_node_addr, g_node_addr.uint64, __ATOMIC_RELAXED);  // the delivery reads it
    s->my_signing_addr = mine;
    zyr_chain_tessal_peer_version_set(s, &mine, ZYR_CHAIN_TESSAL_PROTOCOL_VERSION);
    // 12-13. The penalty cluster and its members, made by the first try that comes this far
    // (a node delegated while it runs comes here only on a later try): a validator without it
    // could store no penalty record, and its penalty hash would differ from every other one's.
    if (!s->penalty_cluster.load())
        s_penalty_cluster_make(s, config);
    // 14-16. The own stake order gives the minimum fee.
    if (!again || !c.sign_pkey) {  // a getter may hand it out meanwhile: made once for the key
        free(c.sign_pkey);
        c.sign_pkey = zyr_pkey_from_enc_key(c.sign_key);
    }
    c.minimum_fee = s_order_fee(s, net);
    if (s_u256_zero(c.minimum_fee)) {
        if (told != -4)
            log_it(ZYR_LOG_ERROR,
                   "No valid order found was signed by this validator delegated key. Switch off validator mode.");
        return -4;
    }
    // 17. Emergency mode.
    c.emergency_mode = zyr_config_get_item_bool_default(config, "tessal", "emergency_mode", false);
    if (c.emergency_mode) {
        bool allowed = false;
        for (const zyr_chain_addr_t &a : c.emergency_validators) {
            if (zyr_chain_addr_is_blank(&a)) {
                log_it(ZYR_LOG_ERROR, "Invalid emergency validator address in list");
                continue;
            }
            allowed = allowed || !memcmp(&a.hash, &mine.hash, sizeof(mine.hash));
        }
        if (!allowed) {
            log_it(ZYR_LOG_ERROR, "This validator is not allowed to work in emergency mode. Use special decree to supply it");
            return -5;
        }
    }
    // 18-20. New blocks, the first round, the timer.
    if (!s->block_notifier_added) {  // a validator approved again keeps the one it had
        zyr_chain_tessal_new_block_notifier_add(s);
        s->block_notifier_added = true;
    }
    (void)zyr_chain_tessal_new_round_schedule(s);
    // The rounds run while the network is asked for ONLINE: its request for ONLINE starts the
    // timer, OFFLINE stops it (a node started with auto_online=false runs none until asked).
    if (zyr_chain_net_get_target_state(net) == NET_STATE_ONLINE)
        s->timer_running.store(zyr_chain_tessal_timer_start(s));
    if (s->timer_running.load() && zyr_chain_tessal_debug(s))
        log_it(ZYR_LOG_MSG, "Consensus main timer is started");
    chain->cs_started = true;
    return 0;
}
}  // namespace

namespace {
bool s_ch_packet_in(zyr_stream_ch_t *ch, void *arg)
{
    auto *pkt = (zyr_stream_ch_pkt_t *)arg;
    if (!ch || !ch->stream || !pkt)
        return false;
    (void)zyr_chain_tessal_packet_deliver(ch->stream->node.uint64, pkt->hdr.type, pkt->data, pkt->hdr.data_size);
    return false;
}
}  // namespace

extern "C" int zyr_chain_cs_tessal_init(void)
{
    zyr_chain_cs_add("tessal", zyr_chain_cs_tessal_new);
    zyr_chain_tessal_set_type_handler(zyr_chain_tessal_default_type_handler());
    zyr_chain_net_srv_stake_set_min_validators_source(zyr_chain_tessal_get_min_validators_count);
    zyr_chain_net_srv_stake_set_validator_clusters(zyr_chain_tessal_add_validator_to_clusters,
                                                   zyr_chain_tessal_remove_validator_from_clusters);
    zyr_stream_ch_proc_add(ZYR_CHAIN_TESSAL_CH_ID, nullptr, nullptr, s_ch_packet_in, nullptr);
    return 0;
}
