// The TESSAL consensus's getters and setters that other node code calls (fee, collecting level,
// signing key, minimum validators, emergency validators, empty blocks, debug mode) and the
// validators' cluster membership.
//
// Invariants: a setter on a chain with a session changes the configuration on the session's
// processing thread only (at once when called there, else queued under an in-flight slot), so
// that a round never reads a configuration half changed; without a session it applies at once.
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"

#include <string.h>

#include <new>

#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake.h"
#include "sdk/core/zyr_log.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_cluster.h"

// Turns a setting change into a small request record that carries an operation number and its
// arguments. The public setters check the chain, fill the record and pass it to s_setter; s_apply
// then changes the configuration, either straight away or later from s_setter_on_proc_thread. For
// a queued change, 0 means accepted, not done, and a later failure shows up in the log alone. The
// debug switch skips this path. Getters and cluster calls that take a network id work on that
// network's first session, while getters that take a chain read its consensus object directly.
#define LOG_TAG ZYR_TESSAL_LOG_TAG

namespace {

enum : uint32_t { c_op_min_validators = 0, c_op_signs_check = 1, c_op_emergency = 2, c_op_empty_block = 3 };

// One record serves all four operations, so op decides which fields count: u16 for the validator
// minimum and the empty block setting, flag for the signature check and the emergency list (true
// adds, false removes), sign_type and pkey_hash for the emergency list alone. The hash is held by
// value because a queued request runs after the setter has returned.
struct setter_req {
    zyr_chain_tessal_session_t *session;
    zyr_chain_t *chain;
    uint32_t op;
    uint16_t u16;
    bool flag;
    uint32_t sign_type;
    zyr_hash_fast_t pkey_hash;
};

int s_apply(zyr_chain_tessal_t *t, const setter_req &r)
{
    zyr_chain_tessal_config_t &c = t->config;
    switch (r.op) {
    case c_op_min_validators:
        // A count of 0 is not stored but means "reset": the PoA validators are delegated again and
        // the minimum returns to start_validators_min. With a start minimum of 3, a call with 5
        // gives 5 and a later call with 0 gives 3.
        if (r.u16) {
            c.min_validators_count = r.u16;
            return 0;
        }
        // When the network is not found the delegations are skipped, yet the minimum below is
        // still reset and the result is still 0.
        if (zyr_chain_net_t *net = zyr_chain_net_by_id(r.chain->net_id)) {
            uint256_t min = zyr_chain_net_srv_stake_get_allowed_min_value(net->id);
            zyr_hash_fast_t blank = {};
            for (const zyr_chain_tessal_validator_t &v : c.poa_validators) {
                zyr_stream_node_addr_t node;
                node.uint64 = v.node_addr;
                zyr_chain_net_srv_stake_key_delegate(net, &v.signing_addr, &blank, min, &node, nullptr);
            }
        }
        c.min_validators_count = c.start_validators_min;
        return 0;
    case c_op_signs_check:
        c.check_signs_structure = r.flag;
        return 0;
    case c_op_emergency: {
        zyr_chain_addr_t addr;
        zyr_chain_addr_fill(&addr, r.sign_type, &r.pkey_hash, r.chain->net_id);
        for (auto it = c.emergency_validators.begin(); it != c.emergency_validators.end(); ++it) {
            if (zyr_chain_addr_is_blank(&*it)) {
                log_it(ZYR_LOG_ERROR, "Invalid emergency validator address in list");
                continue;
            }
            // Entries match on the key hash alone, so a key already listed under another signature
            // type counts as present: adding it gives -2, removing it erases that entry.
            if (!memcmp(&it->hash, &addr.hash, sizeof(addr.hash))) {
                if (r.flag)
                    return -2;
                // Erasing invalidates the iterator, so the function must return here and not go on
                // with the loop.
                c.emergency_validators.erase(it);
                return 0;
            }
        }
        if (!r.flag)
            return -3;
        try {
            c.emergency_validators.push_back(addr);
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();
            return -4;
        }
        return 0;
    }
    case c_op_empty_block:
        c.empty_block_every_times.exchange(r.u16);
        return 0;
    default:
        return -1;
    }
}

// Runs a queued request and owns it from then on. The caller has long had its 0, so the result can
// only be logged: the emergency operation logs its own code, the others log -1.
bool s_setter_on_proc_thread(void *arg)
{
    auto *r = (setter_req *)arg;
    zyr_chain_tessal_session_t *s = r->session;
    // The session may have begun to stop while the request waited in the queue, so the flag is
    // tested again and the configuration is then left alone.
    int rc = s->stopping.load() ? -3 : s_apply(s->tessal, *r);
    if (rc)
        log_it(ZYR_LOG_WARNING, "Async setter op=%u failed in net:%s chain:%s, code=%d", r->op, zyr_tessal_net_name(s->chain),
               zyr_tessal_chain_name(s->chain), r->op == c_op_emergency ? rc : -1);
    // Gives back the slot taken in s_setter_call_exec. It comes after the last use of the session,
    // the logging above included, and nothing below may touch the session again.
    zyr_chain_tessal_callback_release(s);
    delete r;
    return false;
}

// Returns the result of s_apply when already on the session's thread. Otherwise 0 means queued, -2
// no session or thread, -3 stopping, -4 no memory, -5 no slot and -6 refused by the queue. Some of
// these numbers also come from s_apply with another meaning, such as -2 for an emergency validator
// already listed.
int s_setter_call_exec(zyr_chain_tessal_session_t *s, const setter_req &req)
{
    if (!s || !s->proc_thread) {
        zyr_log_sanity();
        return -2;
    }
    if (s->stopping.load()) {
        if (zyr_chain_tessal_trace(s))
            log_it(ZYR_LOG_DEBUG, "Skip setter op=%u for net:%s chain:%s because session is stopping", req.op,
                   zyr_tessal_net_name(s->chain), zyr_tessal_chain_name(s->chain));
        return -3;
    }
    // On the session's own thread no round step can run in between, so the change is made directly
    // and the caller gets its real result.
    if (s->proc_thread->context && pthread_equal(s->proc_thread->context->thread, pthread_self()))
        return s_apply(s->tessal, req);
    // From here on the slot must be given back exactly once: by one of the two failure branches
    // below, or by the callback once the request is queued.
    if (!zyr_chain_tessal_callback_acquire(s)) {
        if (zyr_chain_tessal_trace(s))
            log_it(ZYR_LOG_DEBUG, "Skip setter op=%u for net:%s chain:%s because callback acquire rejected", req.op,
                   zyr_tessal_net_name(s->chain), zyr_tessal_chain_name(s->chain));
        return -5;
    }
    // The queue outlives this call, and req refers to a parameter of s_setter, so the callback
    // needs a heap copy of its own.
    auto *copy = new (std::nothrow) setter_req(req);
    if (!copy) {
        zyr_chain_tessal_callback_release(s);
        zyr_log_alloc_error();
        return -4;
    }
    // A nonzero result means the callback will not run, so the slot and the copy are still owned
    // here.
    if (zyr_proc_thread_callback_add_pri(s->proc_thread, s_setter_on_proc_thread, copy, ZYR_QUEUE_MSG_PRIORITY_NORMAL)) {
        zyr_chain_tessal_callback_release(s);
        delete copy;
        return -6;
    }
    return 0;
}

// Applies at once without a session, else hands the request to the session.
int s_setter(zyr_chain_tessal_t *t, setter_req req)
{
    req.session = t->session;
    if (!t->session)
        return s_apply(t, req);
    return s_setter_call_exec(t->session, req);
}

}  // namespace

// ---- getters ----

extern "C" uint256_t zyr_chain_tessal_get_fee(uint64_t net_id)
{
    uint256_t v = uint256_0;
    zyr_chain_tessal_with_first_session(net_id, [&](zyr_chain_tessal_session_t *s) {
        if (s->tessal)
            v = s->tessal->config.minimum_fee;
    });
    return v;
}

extern "C" uint256_t zyr_chain_tessal_get_collecting_level(zyr_chain_t *chain)
{
    zyr_chain_tessal_t *t = zyr_chain_tessal_of(chain);
    if (!t) {
        zyr_log_sanity();
        return uint256_0;
    }
    return t->config.collecting_level;
}

extern "C" zyr_enc_key_t *zyr_chain_tessal_get_sign_key(zyr_chain_t *chain)
{
    zyr_chain_tessal_t *t = zyr_chain_tessal_of(chain);
    if (!t) {
        zyr_log_sanity();
        return nullptr;
    }
    // Hands out the pointer stored in the configuration, not a copy; it may be null when no key is
    // set.
    return t->config.sign_key;
}

extern "C" zyr_pkey_t *zyr_chain_tessal_get_sign_pkey(uint64_t net_id)
{
    zyr_pkey_t *p = nullptr;
    zyr_chain_tessal_with_first_session(net_id, [&](zyr_chain_tessal_session_t *s) {
        if (s->tessal)
            p = s->tessal->config.sign_pkey;
    });
    return p;
}

extern "C" bool zyr_chain_tessal_get_autocollect_status(uint64_t net_id)
{
    bool on = false;
    zyr_chain_tessal_with_first_session(net_id, [&](zyr_chain_tessal_session_t *s) {
        const zyr_chain_tessal_config_t *c = s->tessal ? &s->tessal->config : nullptr;
        // Collecting counts as on only with both a signing public key and a fee address that is
        // present and not blank.
        on = c && c->sign_pkey && c->fee_addr && !zyr_chain_addr_is_blank(c->fee_addr);
    });
    return on;
}

extern "C" uint16_t zyr_chain_tessal_get_min_validators_count(uint64_t net_id)
{
    uint16_t n = 0;
    // A session's answer is final, even when it is 0; the chains are searched only when the helper
    // reports that it found no session.
    if (zyr_chain_tessal_with_first_session(net_id, [&](zyr_chain_tessal_session_t *s) {
            if (s->tessal)
                n = s->tessal->config.min_validators_count;
        }))
        return n;
    zyr_chain_net_t *net = zyr_chain_net_by_id(net_id);
    // The test of net in the loop condition also covers an unknown network, which ends in 0. Of
    // several chains, the first with a TESSAL object decides.
    for (size_t i = 0; net && i < net->chains_count; i++)
        if (zyr_chain_tessal_t *t = zyr_chain_tessal_of(net->chains[i]))
            return t->config.min_validators_count;
    return 0;
}

extern "C" bool zyr_chain_tessal_started(uint64_t net_id)
{
    bool started = false;
    zyr_chain_tessal_with_first_session(net_id, [&](zyr_chain_tessal_session_t *s) {
        started = s->chain && s->chain->cs_started;
    });
    return started;
}

// ---- setters ----

extern "C" void zyr_chain_tessal_change_debug_mode(zyr_chain_t *chain, bool debug)
{
    // Stored atomically in the calling thread without going through s_setter, so it takes effect
    // even in the middle of a round. A chain without a consensus object is passed over silently.
    if (zyr_chain_tessal_t *t = zyr_chain_tessal_of(chain))
        t->config.debug.store(debug);
}

namespace {
// The checks the setters of one number or switch make: -1 no chain or not "tessal", -2 no consensus
// object.
zyr_chain_tessal_t *s_setter_target(zyr_chain_t *chain, int *rc)
{
    if (!chain || !zyr_chain_tessal_type_is(chain)) {
        zyr_log_sanity();
        *rc = -1;
        return nullptr;
    }
    zyr_chain_tessal_t *t = zyr_chain_tessal_of(chain);
    if (!t) {
        zyr_log_sanity();
        *rc = -2;
    }
    return t;
}

// A setter of one number or one switch, after the checks of s_setter_target.
int s_set_one(zyr_chain_t *chain, uint32_t op, uint16_t u16, bool flag)
{
    int rc = 0;
    zyr_chain_tessal_t *t = s_setter_target(chain, &rc);
    if (!t)
        return rc;
    setter_req r = {};
    r.chain = chain;
    r.op = op;
    r.u16 = u16;
    r.flag = flag;
    return s_setter(t, r);
}
}  // namespace

extern "C" int zyr_chain_tessal_set_min_validators_count(zyr_chain_t *chain, uint16_t count)
{
    return s_set_one(chain, c_op_min_validators, count, false);
}

extern "C" int zyr_chain_tessal_set_signs_struct_check(zyr_chain_t *chain, bool check)
{
    return s_set_one(chain, c_op_signs_check, 0, check);
}

extern "C" int zyr_chain_tessal_set_emergency_validator(zyr_chain_t *chain, bool add, uint32_t sign_type,
                                                        const zyr_hash_fast_t *pkey_hash)
{
    // These checks are not left to s_setter_target because the codes differ: here -2 is a missing
    // key hash and -3 a missing consensus object.
    if (!chain || !zyr_chain_tessal_type_is(chain)) {
        zyr_log_sanity();
        return -1;
    }
    if (!pkey_hash) {
        zyr_log_sanity();
        return -2;
    }
    zyr_chain_tessal_t *t = zyr_chain_tessal_of(chain);
    if (!t) {
        zyr_log_sanity();
        return -3;
    }
    setter_req r = {};
    r.chain = chain;
    r.op = c_op_emergency;
    r.flag = add;
    r.sign_type = sign_type;
    r.pkey_hash = *pkey_hash;
    return s_setter(t, r);
}

extern "C" int zyr_chain_tessal_set_empty_block_every_times(zyr_chain_t *chain, uint16_t times)
{
    zyr_chain_cs_blocks_t *b = chain ? zyr_chain_cs_blocks_get(chain) : nullptr;
    if (!b) {
        zyr_log_sanity();
        return -1;
    }
    // The type is tested before the cast, since _inheritor belongs to whichever consensus the
    // chain runs and may be read as a TESSAL object for this type alone.
    auto *t = zyr_chain_tessal_type_is(chain) ? (zyr_chain_tessal_t *)b->_inheritor : nullptr;
    if (!t) {
        zyr_log_sanity();
        return -2;
    }
    setter_req r = {};
    r.chain = chain;
    r.op = c_op_empty_block;
    r.u16 = times;
    return s_setter(t, r);
}

// ---- clusters and timer ----

namespace {
bool s_cluster_change(uint64_t net_id, const zyr_stream_node_addr_t *addr, bool add)
{
    // A null or zero address changes nothing and is reported as true, whereas a network without a
    // session gives false.
    if (!addr || !addr->uint64) {
        zyr_log_sanity();
        return true;
    }
    bool ok = false;
    zyr_chain_tessal_with_first_session(net_id, [&](zyr_chain_tessal_session_t *s) {
        // Both memberships are tried even if the first change fails, so a false result may still
        // leave one of them changed.
        bool net_ok = add ? zyr_chain_net_add_validator_to_clusters(s->chain, addr)
                          : zyr_chain_net_remove_validator_from_clusters(s->chain, addr);
        // A session without a penalty cluster has nothing to change there, so that part counts as
        // done.
        bool cluster_ok = true;
        if (zyr_global_db_cluster *penalty = s->penalty_cluster.load()) {
            // The two calls report success differently: adding returns the member or null,
            // deleting returns 0.
            if (add)
                cluster_ok = zyr_global_db_cluster_member_add(penalty, addr, ZYR_GDB_ROLE_ROOT) != nullptr;
            else
                cluster_ok = zyr_cluster_member_delete(penalty->role_cluster, addr) == 0;
        }
        ok = net_ok && cluster_ok;
    });
    return ok;
}
}  // namespace

extern "C" bool zyr_chain_tessal_add_validator_to_clusters(uint64_t net_id, const zyr_stream_node_addr_t *node_addr)
{
    return s_cluster_change(net_id, node_addr, true);
}

extern "C" bool zyr_chain_tessal_remove_validator_from_clusters(uint64_t net_id,
                                                                const zyr_stream_node_addr_t *node_addr)
{
    return s_cluster_change(net_id, node_addr, false);
}
