// The start of a TESSAL round on the session's processing thread: its set-up, queued by the
// round's end or a new block, START_SYNC with its delay, the round id agreed from the
// validators' START_SYNC messages, and the attempts.
//
// Everything here runs on the session's processing thread except
// zyr_chain_tessal_new_round_schedule, which only touches atomics before queuing.
#include <string.h>

#include <algorithm>

#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_msg.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_round.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_validators.h"
#include "sdk/core/zyr_log.h"

#define LOG_TAG ZYR_TESSAL_LOG_TAG

namespace {

// The 24 bytes of a START_SYNC: the sync attempt and a database sync hash.
std::vector<uint8_t> s_sync_data(uint64_t attempt, const uint8_t *hash)
{
    std::vector<uint8_t> d(24);
    memcpy(d.data(), &attempt, 8);
    memcpy(d.data() + 8, hash, 16);
    return d;
}
bool s_round_new_queued(void *arg)
{
    auto *s = (zyr_chain_tessal_session_t *)arg;
    if (!s->stopping.load())
        zyr_chain_tessal_round_new(s);
    zyr_chain_tessal_callback_release(s);
    return false;
}

// The validators this node has not heard from lately (no START_SYNC within twice the longest a
// round waits, that of a validator the round skips), as a block's excluded keys: [0] the
// count, then their places in the stake listing. Empty when none is unheard, or when the
// others fall short of the minimum (the round then draws from all, as when it cannot tell).
std::vector<uint16_t> s_unheard(zyr_chain_tessal_session_t *s, uint64_t now)
{
    const zyr_chain_tessal_config_t &c = s->tessal->config;
    const uint64_t window = 2 * ((uint64_t)c.new_round_delay + c.round_start_sync_timeout +
                                 ((uint64_t)c.round_attempt_timeout * c.round_attempts_max * 6) % 65536);
    std::vector<uint16_t> out(1, 0);
    const std::vector<zyr_chain_net_srv_stake_item_t> items = zyr_chain_tessal_stake_items(s->chain->net_id, false);
    size_t heard = 0;
    for (size_t i = 0; i < items.size() && i < UINT16_MAX; i++) {
        const zyr_chain_addr_t &a = items[i].signing_addr;
        auto it = s->heard.find(zyr_tessal_key(&a.hash, sizeof(a.hash)));
        const bool me = !memcmp(&a.hash, &s->my_signing_addr.hash, sizeof(a.hash));
        if (items[i].is_active && (me || (it != s->heard.end() && now - it->second <= window))) {
            heard++;
            continue;
        }
        out.push_back((uint16_t)i);
        out[0]++;
    }
    return out[0] && heard >= c.min_validators_count ? out : std::vector<uint16_t>();
}

// This round's START_SYNC to one validator, at the version it speaks: false when no link to it
// is up.
bool s_sync_to(zyr_chain_tessal_session_t *s, const zyr_chain_tessal_validator_t &v)
{
    const bool v9 = zyr_tessal_addr_eq(v.signing_addr, s->my_signing_addr) ||
                    zyr_chain_tessal_peer_version_get(s, &v.signing_addr) == ZYR_CHAIN_TESSAL_PROTOCOL_VERSION;
    return zyr_chain_tessal_send_sync_single(
        s, &v, v9 ? ZYR_CHAIN_TESSAL_PROTOCOL_VERSION : ZYR_CHAIN_TESSAL_PROTOCOL_VERSION_LEGACY,
        v9 ? s->db_hash : s->db_hash_legacy);
}

void s_unreached_add(zyr_chain_tessal_session_t *s, const zyr_chain_addr_t &a)
{
    try {
        s->sync_unreached.push_back(a);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
    }
}

// Whether this round's START_SYNC reached as many other validators as the minimum needs besides
// this node (one skipped because its own came first counts as reached).
bool s_enough_reached(const zyr_chain_tessal_session_t *s)
{
    const zyr_chain_tessal_config_t &c = s->tessal->config;
    const size_t needed = c.min_validators_count > 1 ? c.min_validators_count - 1u : 0u;
    size_t others = 0;
    for (const zyr_chain_tessal_validator_t &v : s->round.all_validators)
        others += !zyr_tessal_addr_eq(v.signing_addr, s->my_signing_addr);
    const size_t reached = others - std::min(others, s->sync_unreached.size());
    return reached >= std::min(needed, others);
}

}  // namespace

bool zyr_chain_tessal_send_sync_single(zyr_chain_tessal_session_t *s, const zyr_chain_tessal_validator_t *v,
                                       uint16_t version, const uint8_t *hash)
{
    std::vector<uint8_t> d = s_sync_data(s->round.sync_attempt, hash);
    return zyr_chain_tessal_message_send_single(s, v, ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC, version,
                                                &s->round.last_block_hash, d.data(), d.size());
}

bool zyr_chain_tessal_new_round_schedule(zyr_chain_tessal_session_t *s)
{
    if (!s || s->new_round_enqueued)
        return false;
    s->new_round_enqueued = true;
    if (!s->proc_thread || !zyr_chain_tessal_callback_acquire(s)) {
        if (s->tessal && zyr_chain_tessal_trace(s))
            log_it(ZYR_LOG_DEBUG, "Skip round enqueue net:%s chain:%s because callback acquire rejected",
                   zyr_tessal_net(s), zyr_tessal_chain(s));
        s->new_round_enqueued = false;
        return false;
    }
    if (zyr_proc_thread_callback_add_pri(s->proc_thread, s_round_new_queued, s, ZYR_QUEUE_MSG_PRIORITY_NORMAL)) {
        zyr_chain_tessal_callback_release(s);
        log_it(ZYR_LOG_WARNING, "Can't enqueue new round callback for net:%s chain:%s", zyr_tessal_net(s),
               zyr_tessal_chain(s));
        s->new_round_enqueued = false;
        return false;
    }
    return true;
}

uint32_t zyr_chain_tessal_start_sync_delay(const zyr_chain_tessal_session_t *s, bool started)
{
    const zyr_chain_tessal_config_t &c = s->tessal->config;
    if (started)
        return 0;
    if (s->sync_failed)
        return (uint32_t)(((uint64_t)c.round_attempt_timeout * c.round_attempts_max * 6) % 65536);
    uint32_t delay = c.new_round_delay;
    const uint64_t accepted = s->tessal->ts_last_block_accepted, prev = s->round.ts_prev_start;
    if (accepted && accepted >= prev && accepted - prev < c.new_round_delay)
        delay = c.new_round_delay - (uint32_t)(accepted - prev);
    return delay;
}


void zyr_chain_tessal_round_new(zyr_chain_tessal_session_t *s)
{
    // A session whose creation waits again (its key revoked) runs no round until it is a
    // validator's once more: a new block or a fast-forward sets none up meanwhile.
    if (s->tessal->created_waiting.load()) {
        s->new_round_enqueued = false;
        return;
    }
    zyr_chain_tessal_round_t &r = s->round;
    const zyr_chain_tessal_config_t &c = s->tessal->config;
    const bool debug = zyr_chain_tessal_debug(s);
    // 1. Misses of the validators the ending round did not see.
    if (!s->round_fast_forward)
        for (const zyr_chain_tessal_validator_t &v : r.all_validators)
            if (!v.is_synced) {
                auto p = s->penalty.find(zyr_tessal_key(&v.signing_addr, sizeof(v.signing_addr)));
                const int before = p == s->penalty.end() ? 0 : p->second.miss_count;
                (void)zyr_chain_tessal_penalty_miss(s, &v.signing_addr);
                if (debug && zyr_log_level_get() <= ZYR_LOG_DEBUG)
                    log_it(ZYR_LOG_DEBUG, "Increment miss count %d for addr %s. Miss count for kick is %d", before,
                           zyr_tessal_hex(v.signing_addr.hash).c_str(), (int)c_tessal_kick_threshold);
            }
    if (!s->round_fast_forward) {
        s->fast_forward_by.clear();
        s->sync_ahead.clear();
    }
    s->told_behind.clear();
    // 2-3. A fresh round.
    const uint64_t prev_start = r.ts_start;
    zyr_chain_tessal_round_clear(s);
    s->startsync_pending = false;
    s->sync_unreached.clear();
    r.ts_prev_start = prev_start;
    r.id++;
    r.sync_attempt++;
    s->state = ZYR_CHAIN_TESSAL_STATE_START_SYNC;
    const uint64_t now = zyr_tessal_now();
    r.ts_start = s->ts_stage_entry = now;
    s->ts_round_sync_start = 0;
    // 4. The chain's head.
    zyr_hash_fast_t last;
    (void)zyr_chain_tessal_last_hash(s, &last);
    if (!zyr_tessal_hash_eq(last, r.last_block_hash) ||
        (zyr_tessal_is_blank(last) && zyr_tessal_is_blank(r.last_block_hash))) {
        r.last_block_hash = last;
        if (!s->round_fast_forward)
            r.sync_attempt = 1;
    }
    // 5. The round's validators: drawn from those heard lately when they reach the minimum (the
    //    others are the block's excluded keys, so that its verification draws alike), else
    //    from all.
    if (!c.emergency_mode) {
        std::vector<uint16_t> unheard = s_unheard(s, now);
        if (unheard.size() > 1)
            r.validators = zyr_chain_tessal_get_validators_list(s->tessal, &r.last_block_hash, r.sync_attempt - 1,
                                                                unheard.data(), unheard[0]);
        if (!r.validators.empty())
            r.excluded_list = std::move(unheard);
        else
            r.validators = zyr_chain_tessal_get_validators_list(s->tessal, &r.last_block_hash, r.sync_attempt - 1,
                                                                nullptr, 0, &r.excluded_list);
        if (r.validators.empty()) {
            log_it(ZYR_LOG_WARNING, "Minimum active validators not found");
            s->sync_failed = true;
            s->ts_round_sync_start = now;
            s->new_round_enqueued = false;
            return;
        }
    }
    // 6. Every validator of the network.
    for (const zyr_chain_net_srv_stake_item_t &i : zyr_chain_tessal_stake_items(s->chain->net_id, false))
        r.all_validators.push_back(zyr_chain_tessal_validator_form(&i));
    // 7. Peer versions of validators no longer listed go.
    zyr_chain_tessal_peer_versions_cleanup(s, r.all_validators);
    zyr_chain_tessal_peer_version_set(s, &s->my_signing_addr, ZYR_CHAIN_TESSAL_PROTOCOL_VERSION);
    // 8. START_SYNC copies parked for this head.
    bool started = s->round_fast_forward;
    auto q = s->sync_queue.find(zyr_tessal_key(&r.last_block_hash, sizeof(r.last_block_hash)));
    if (q != s->sync_queue.end()) {
        if (debug)
            log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu already started. Process sync messages",
                   zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s));
        std::vector<std::vector<uint8_t>> parked = std::move(q->second.messages);
        s->sync_queue.clear();
        s->sync_queue_messages = 0;
        zyr_chain_tessal_sync_hashes_clear(s);
        for (std::vector<uint8_t> &m : parked)
            zyr_chain_tessal_session_packet_in(s, nullptr, m.data(), m.size());
        started = true;
    }
    s->sync_queue.clear();
    s->sync_queue_messages = 0;
    zyr_chain_tessal_sync_hashes_clear(s);
    // 9-11. START_SYNC, at once or after the delay.
    if (!r.sync_sent) {
        uint32_t delay = zyr_chain_tessal_start_sync_delay(s, started);
        r.ts_start = now + delay;
        if (debug)
            log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu start. Syncing validators in %u seconds",
                   zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), delay);
        if (!delay)
            zyr_chain_tessal_send_startsync(s, nullptr);
        else
            s->startsync_pending = true;  // the state tick sends it once ts_start has come
    }
    // 12.
    s->new_round_enqueued = false;
    s->round_fast_forward = false;
    s->sync_failed = false;
    s->attempt_timeout_factor = 0;
}

void zyr_chain_tessal_send_startsync(zyr_chain_tessal_session_t *s, const zyr_chain_addr_t *skip)
{
    zyr_chain_tessal_round_t &r = s->round;
    if (r.sync_sent)
        return;
    s->startsync_pending = false;
    zyr_hash_fast_t last;
    (void)zyr_chain_tessal_last_hash(s, &last);
    s->ts_round_sync_start = zyr_tessal_now();
    if (!zyr_tessal_hash_eq(last, r.last_block_hash))
        return;
    if (!s->sync_hash_ready)
        zyr_chain_tessal_db_calc_sync_hash(s);
    if (zyr_chain_tessal_debug(s))
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu. Sent START_SYNC pkt, sync attempt %llu", zyr_tessal_net(s),
               zyr_tessal_chain(s), zyr_tessal_round(s), (unsigned long long)r.sync_attempt);
    const zyr_tessal_validators all = r.all_validators;  // a loopback copy is only queued, but keep the walk safe
    s->sync_unreached.clear();
    for (const zyr_chain_tessal_validator_t &v : all) {
        if (skip && zyr_tessal_addr_eq(v.signing_addr, *skip))
            continue;
        if (!s_sync_to(s, v))
            s_unreached_add(s, v.signing_addr);
    }
    r.sync_sent = true;
    // The first START_SYNC waits for its links: its time-out starts once enough validators have it.
    if (s->links_awaited && !s_enough_reached(s))
        s->ts_round_sync_start = 0;
    else
        s->links_awaited = false;
}

void zyr_chain_tessal_startsync_resend(zyr_chain_tessal_session_t *s, uint64_t now)
{
    // Whatever state the round is in: a validator it moved on without may still be waiting for
    // this node's START_SYNC to make up its own round.
    if (!s->round.sync_sent || s->sync_unreached.empty())
        return;
    const size_t before = s->sync_unreached.size();
    std::vector<zyr_chain_addr_t> left;
    try {
        left.reserve(before);  // no push below can throw
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return;
    }
    for (const zyr_chain_addr_t &a : s->sync_unreached) {
        // Signed again only once a link to it is up: a validator that stays down costs no signature a tick.
        const zyr_chain_tessal_validator_t *v = zyr_chain_tessal_validator_find(s->round.all_validators, a);
        if (v && (!zyr_chain_tessal_link_up(s, v) || !s_sync_to(s, *v)))
            left.push_back(a);
    }
    s->sync_unreached.swap(left);
    if (zyr_chain_tessal_debug(s) && s->sync_unreached.size() < before)
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu. Sent START_SYNC pkt to %zu validators whose links came up",
               zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), before - s->sync_unreached.size());
    if (s->links_awaited && s_enough_reached(s)) {
        s->links_awaited = false;
        s->ts_round_sync_start = now;
    }
}

uint64_t zyr_chain_tessal_calc_round_id(zyr_chain_tessal_session_t *s)
{
    zyr_chain_tessal_round_t &r = s->round;
    const uint16_t n = (uint16_t)r.all_validators.size();
    std::vector<std::pair<uint64_t, uint16_t>> counts;
    for (const zyr_chain_tessal_validator_t &v : r.all_validators) {
        if (!v.is_synced)
            continue;
        const zyr_chain_tessal_message_item_t *found = nullptr;
        for (const zyr_chain_tessal_message_item_t &m : r.messages.items) {
            const zyr_chain_tessal_message_hdr_t *h = zyr_tessal_hdr(m.message.data());
            uint64_t a = 0;
            if (h->type != ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC || h->message_size < 8)
                continue;
            memcpy(&a, zyr_tessal_data(m.message.data()), 8);
            if (a == r.sync_attempt && zyr_tessal_addr_eq(m.signing_addr, v.signing_addr)) {
                found = &m;
                break;
            }
        }
        if (!found || !zyr_tessal_hdr(found->message.data())->round_id) {
            log_it(ZYR_LOG_ERROR, "Can't find sync message of synced validator %s",
                   zyr_tessal_hex(v.signing_addr.hash).c_str());
            continue;
        }
        const uint64_t id = zyr_tessal_hdr(found->message.data())->round_id;
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto &p) { return p.first == id; });
        if (it != counts.end()) {
            it->second++;
            continue;
        }
        if (counts.size() + 1 > n) {
            log_it(ZYR_LOG_ERROR,
                   "Count of sync messages with same sync attempt is greater than total validators count %hu > %hu",
                   (uint16_t)(counts.size() + 1), n);
            break;
        }
        counts.emplace_back(id, 1);
    }
    uint64_t best = 0;
    uint16_t best_count = 0;
    for (const auto &p : counts)
        if (p.second > best_count || (p.second == best_count && p.first > best)) {
            best = p.first;
            best_count = p.second;
        }
    return best ? best : r.id;
}

void zyr_chain_tessal_attempt_new(zyr_chain_tessal_session_t *s)
{
    zyr_chain_tessal_round_t &r = s->round;
    s->ts_stage_entry = zyr_tessal_now();
    r.attempt_num++;
    if (r.attempt_num <= s->tessal->config.round_attempts_max) {
        for (const zyr_chain_tessal_validator_t &v : r.validators)
            if (v.is_synced && !v.is_chosen) {
                if (zyr_chain_tessal_debug(s))
                    log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu. Attempt:%hhu is started", zyr_tessal_net(s),
                           zyr_tessal_chain(s), zyr_tessal_round(s), r.attempt_num);
                zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE, zyr_tessal_now());
                return;
            }
        if (zyr_chain_tessal_debug(s))
            log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu. All synced validators already tryed their attempts",
                   zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s));
        r.attempt_num = (uint8_t)(s->tessal->config.round_attempts_max + 1);
    }
    s->state = ZYR_CHAIN_TESSAL_STATE_START_SYNC;
}
