// TESSAL rounds on the session's processing thread: the set-up of a round, START_SYNC, the round
// id agreed from the validators' START_SYNC messages, attempts, the state machine with its entry
// actions and one-second tick, the candidate's verification and pre-commit, the handlers by
// message type, and the liveness marks of validators seen in a round.
//
// Everything here runs on the session's processing thread except
// zyr_chain_tessal_new_round_schedule, which only touches atomics before queuing.
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"

#include <string.h>
#include <time.h>

#include <algorithm>
#include <new>

#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/base/zyr_chain_net_hooks.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_sign.h"

#define LOG_TAG ZYR_TESSAL_LOG_TAG

namespace {

using store_item = zyr_chain_tessal_store_item_t;

uint64_t s_now() { return (uint64_t)zyr_clock_wall_s(); }

std::string s_hex(const zyr_hash_fast_t &h)
{
    char buf[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&h, buf);
    return buf;
}

bool s_hash_eq(const zyr_hash_fast_t &a, const zyr_hash_fast_t &b) { return !memcmp(&a, &b, sizeof(a)); }
bool s_is_blank(const zyr_hash_fast_t &h)
{
    static const zyr_hash_fast_t zero = {};
    return s_hash_eq(h, zero);
}
bool s_addr_eq(const zyr_chain_addr_t &a, const zyr_chain_addr_t &b) { return !memcmp(&a, &b, sizeof(a)); }

const zyr_chain_tessal_message_hdr_t *s_hdr(const uint8_t *m) { return (const zyr_chain_tessal_message_hdr_t *)m; }
const uint8_t *s_data(const uint8_t *m) { return m + ZYR_CHAIN_TESSAL_MSG_HDR_SIZE; }

const char *s_net(const zyr_chain_tessal_session_t *s) { return zyr_tessal_net_name(s->chain); }
const char *s_chain(const zyr_chain_tessal_session_t *s) { return zyr_tessal_chain_name(s->chain); }
unsigned long long s_round(const zyr_chain_tessal_session_t *s) { return (unsigned long long)s->round.id; }

zyr_chain_tessal_validator_t *s_find(zyr_tessal_validators &list, const zyr_chain_addr_t &addr)
{
    for (zyr_chain_tessal_validator_t &v : list)
        if (!zyr_chain_tessal_addr_compare(&v, &addr))
            return &v;
    return nullptr;
}

// The 24 bytes of a START_SYNC: the sync attempt and a database sync hash.
std::vector<uint8_t> s_sync_data(uint64_t attempt, const uint8_t *hash)
{
    std::vector<uint8_t> d(24);
    memcpy(d.data(), &attempt, 8);
    memcpy(d.data() + 8, hash, 16);
    return d;
}

void s_send_sync_single(zyr_chain_tessal_session_t *s, const zyr_chain_tessal_validator_t *v, uint16_t version,
                        const uint8_t *hash)
{
    std::vector<uint8_t> d = s_sync_data(s->round.sync_attempt, hash);
    zyr_chain_tessal_message_send_single(s, v, ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC, version, &s->round.last_block_hash,
                                         d.data(), d.size());
}

bool s_last_hash(zyr_chain_tessal_session_t *s, zyr_hash_fast_t *out)
{
    *out = {};
    uint64_t n = 0;
    return zyr_chain_get_atom_last_hash_num(s->chain, 0, out, &n);
}

bool s_round_new_queued(void *arg)
{
    auto *s = (zyr_chain_tessal_session_t *)arg;
    if (!s->stopping.load())
        zyr_chain_tessal_round_new(s);
    zyr_chain_tessal_callback_release(s);
    return false;
}

// Ends the round: a new one is scheduled unless one is already on its way.
void s_round_end(zyr_chain_tessal_session_t *s) { (void)zyr_chain_tessal_new_round_schedule(s); }

bool s_me_in(const zyr_chain_tessal_session_t *s, const zyr_tessal_validators &list)
{
    for (const zyr_chain_tessal_validator_t &v : list)
        if (!zyr_chain_tessal_addr_compare(&v, &s->my_signing_addr))
            return true;
    return false;
}

// ---- a block the round added ----

// The ledger takes the block's datums at once; the chain's new-block notifiers (this session's
// among them) run from the session's queue, after the step that added it has ended.
void s_notify_queued(zyr_chain_tessal_session_t *s, uint64_t cell_id, const zyr_hash_fast_t &hash);

void s_block_added(zyr_chain_tessal_session_t *s, const std::vector<uint8_t> &block, const zyr_hash_fast_t &hash)
{
    if (auto *l_added = zyr_chain_net_hooks_get()->atom_added)
        l_added(s->chain, block.data(), block.size(), &hash);
    s_notify_queued(s, ((const zyr_chain_block_t *)block.data())->hdr.cell_id, hash);
}

// The chain's new-block notifiers run from the session's queue.
void s_notify_queued(zyr_chain_tessal_session_t *s, uint64_t cell_id, const zyr_hash_fast_t &hash)
{
    struct added {
        zyr_chain_tessal_session_t *session;
        zyr_chain_t *chain;
        uint64_t cell_id;
        zyr_hash_fast_t hash;
    };
    // The queued notifications count as one of the session's callbacks: the session's delete,
    // which the chain's delete runs before freeing the chain, waits for them.
    if (!zyr_chain_tessal_callback_acquire(s))
        return;
    auto *a = new (std::nothrow) added{s, s->chain, cell_id, hash};
    if (!a) {
        zyr_chain_tessal_callback_release(s);
        zyr_log_alloc_error();
        return;
    }
    if (zyr_proc_thread_callback_add_pri(
            s->proc_thread,
            [](void *arg) {
                auto *p = (added *)arg;
                zyr_chain_atom_notify(p->chain, p->cell_id, &p->hash, nullptr, 0);
                zyr_chain_tessal_callback_release(p->session);
                delete p;
                return false;
            },
            a, ZYR_QUEUE_MSG_PRIORITY_NORMAL)) {
        log_it(ZYR_LOG_ERROR, "Can't queue the new-block notifications of block %s", s_hex(hash).c_str());
        zyr_chain_tessal_callback_release(s);
        delete a;
    }
}

// ---- the candidate ----

// The block the mempool processing assembled for the chain, taken from the blocks layer.
std::vector<uint8_t> s_take_pending_block(zyr_chain_t *chain)
{
    std::vector<uint8_t> out;
    zyr_chain_cs_blocks_t *b = zyr_chain_cs_blocks_get(chain);
    if (!b || !b->block_new || !b->block_new_size)
        return out;
    out.assign((const uint8_t *)b->block_new, (const uint8_t *)b->block_new + b->block_new_size);
    free(b->block_new);
    b->block_new = nullptr;
    b->block_new_size = 0;
    return out;
}

bool s_meta_add(std::vector<uint8_t> &block, uint8_t type, const void *data, size_t size)
{
    auto *b = (zyr_chain_block_t *)malloc(block.size());
    if (!b)
        return false;
    memcpy(b, block.data(), block.size());
    size_t n = zyr_chain_block_meta_add(&b, block.size(), type, data, size);
    if (n)
        block.assign((const uint8_t *)b, (const uint8_t *)b + n);
    free(b);
    return n != 0;
}

void s_submit_null(zyr_chain_tessal_session_t *s)
{
    if (zyr_chain_tessal_debug(s))
        log_it(ZYR_LOG_MSG,
               "net:%s, chain:%s, round:%llu, attempt:%hhu. I don't have a candidate. I submit a null candidate.",
               s_net(s), s_chain(s), s_round(s), s->round.attempt_num);
    zyr_hash_fast_t zero = {};
    s->tessal->config.my_last_candidate_hash = zero;
    s->tessal->ts_last_submit = s_now();
    zyr_chain_tessal_message_send(s, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, &zero, nullptr, 0, s->round.validators);
}

void s_submit_candidate(zyr_chain_tessal_session_t *s)
{
    zyr_chain_tessal_config_t &c = s->tessal->config;
    if (auto *l_process = zyr_chain_net_hooks_get()->mempool_process_all)
        l_process(s->chain, true);
    std::vector<uint8_t> block = s_take_pending_block(s->chain);
    if (block.empty())
        c.empty_block_counter++;
    const uint16_t every = c.empty_block_every_times.load();
    bool blockgen = false;
    if (every && c.empty_block_counter >= every) {
        blockgen = true;
        if (block.empty()) {
            if (zyr_chain_tessal_debug(s))
                log_it(ZYR_LOG_MSG,
                       "net:%s, chain:%s, round:%llu, attempt:%hhu. I don't have a candidate. I submit a empty "
                       "candidate.",
                       s_net(s), s_chain(s), s_round(s), s->round.attempt_num);
            zyr_hash_fast_t last;
            (void)s_last_hash(s, &last);
            size_t n = 0;
            zyr_chain_block_t *b = zyr_chain_block_new(s_is_blank(last) ? nullptr : &last, &n);
            if (!b) {
                log_it(ZYR_LOG_ERROR, "Not found chain callback for block creation");
                return;
            }
            block.assign((const uint8_t *)b, (const uint8_t *)b + n);
            free(b);
        }
    }
    if (block.empty())
        return s_submit_null(s);
    bool ok = true;
    if (c.emergency_mode)
        ok = s_meta_add(block, ZYR_CHAIN_BLOCK_META_EMERGENCY, nullptr, 0);
    if (ok && c.check_signs_structure) {
        const std::vector<uint16_t> &ex = s->round.excluded_list;
        uint16_t none = 0;
        ok = s_meta_add(block, ZYR_CHAIN_BLOCK_META_SYNC_ATTEMPT, &s->round.sync_attempt, 8) &&
             s_meta_add(block, ZYR_CHAIN_BLOCK_META_ROUND_ATTEMPT, &s->round.attempt_num, 1) &&
             (ex.empty() ? s_meta_add(block, ZYR_CHAIN_BLOCK_META_EXCLUDED_KEYS, &none, 2)
                         : s_meta_add(block, ZYR_CHAIN_BLOCK_META_EXCLUDED_KEYS, ex.data(), ((size_t)ex[0] + 1) * 2));
    }
    if (ok && blockgen)
        ok = s_meta_add(block, ZYR_CHAIN_BLOCK_META_BLOCKGEN, nullptr, 0);
    if (!ok)
        return s_submit_null(s);
    zyr_hash_fast_t hash;
    zyr_hash_fast(block.data(), block.size(), &hash);
    if (zyr_chain_tessal_debug(s))
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Submit my candidate %s", s_net(s), s_chain(s),
               s_round(s), s->round.attempt_num, s_hex(hash).c_str());
    c.empty_block_counter = 0;
    c.my_last_candidate_hash = hash;
    s->tessal->ts_last_submit = s_now();
    zyr_chain_tessal_message_send(s, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, &hash, block.data(), block.size(),
                                  s->round.validators);
}

void s_enter_wait_candidate(zyr_chain_tessal_session_t *s)
{
    zyr_chain_tessal_round_t &r = s->round;
    if (r.validators.empty()) {
        if (s->tessal->config.emergency_mode) {
            for (const zyr_chain_tessal_validator_t &v : r.all_validators)
                if (v.is_synced)
                    r.validators.push_back(v);
        } else {
            log_it(ZYR_LOG_CRITICAL, "l_validator is NULL");
            return;
        }
    }
    zyr_chain_tessal_validator_t *submitter = nullptr;
    for (zyr_chain_tessal_validator_t &v : r.validators)
        if (v.is_synced && !v.is_chosen) {
            submitter = &v;
            break;
        }
    if (!submitter) {
        // Every synchronised validator has had its attempt: the attempt ends instead of
        // giving one validator a second turn.
        if (zyr_chain_tessal_debug(s))
            log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu. All synced validators already tryed their attempts",
                   s_net(s), s_chain(s), s_round(s));
        r.attempt_num = (uint8_t)(s->tessal->config.round_attempts_max + 1);
        s->state = ZYR_CHAIN_TESSAL_STATE_START_SYNC;
        return;
    }
    submitter->is_chosen = true;
    r.attempt_submit_validator = submitter->signing_addr;
    if (s_addr_eq(r.attempt_submit_validator, s->my_signing_addr)) {
        if (!r.directive && !s->tessal->config.emergency_mode && zyr_chain_tessal_directive_step(s))
            return;  // the vote comes back to this state, and the same submitter
        s_submit_candidate(s);
        return;
    }
    for (const zyr_chain_tessal_message_item_t &m : r.messages.items) {
        const zyr_chain_tessal_message_hdr_t *h = s_hdr(m.message.data());
        if (h->type != ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT || !s_addr_eq(m.signing_addr, r.attempt_submit_validator))
            continue;
        if (s_is_blank(h->candidate_hash)) {
            zyr_chain_tessal_attempt_new(s);
            return;
        }
        store_item *it = zyr_chain_tessal_store_find(s, &h->candidate_hash);
        if (!it)
            return;
        r.attempt_candidate_hash = h->candidate_hash;
        zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_COLLECT_SIGNS, s_now());
        std::vector<uint8_t> block = it->candidate;  // the verification may end the round
        zyr_hash_fast_t hash = it->candidate_hash;
        zyr_chain_tessal_candidate_verify(s, block.data(), block.size(), &hash);
        return;
    }
}

void s_enter_collect_precommits(zyr_chain_tessal_session_t *s)
{
    zyr_chain_tessal_round_t &r = s->round;
    store_item *it = zyr_chain_tessal_store_find(s, &r.attempt_candidate_hash);
    if (!it) {
        log_it(ZYR_LOG_ERROR, "No finish candidate found!");
        return;
    }
    std::vector<std::vector<uint8_t>> signs = it->signs;
    std::sort(signs.begin(), signs.end(), [](const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
        return zyr_chain_tessal_signs_sort({a.data(), a.size()}, {b.data(), b.size()}) < 0;
    });
    if (it->candidate.size() < ZYR_CHAIN_BLOCK_HEADER_SIZE) {
        log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
        return;
    }
    const size_t unsigned_size = it->candidate.size();
    std::vector<uint8_t> block(it->candidate.begin(), it->candidate.end());
    std::vector<uint8_t> first, rest;
    for (const std::vector<uint8_t> &sg : signs) {
        zyr_chain_addr_t a;
        bool submitter = !zyr_chain_addr_fill_from_sign(&a, (const zyr_sign_t *)sg.data(), s->chain->net_id) &&
                         !memcmp(&a.hash, &r.attempt_submit_validator.hash, sizeof(a.hash));
        if (submitter && first.empty())
            first = sg;
        else
            rest.insert(rest.end(), sg.begin(), sg.end());
    }
    block.insert(block.end(), first.begin(), first.end());
    block.insert(block.end(), rest.begin(), rest.end());
    // The header's size covers everything after it, the signatures too, as the blocks layer
    // reads a block; the verification puts the signature offset there for the signed image.
    (void)unsigned_size;
    uint32_t section = (uint32_t)(block.size() - ZYR_CHAIN_BLOCK_HEADER_SIZE);
    memcpy(block.data() + offsetof(zyr_chain_block_hdr_t, meta_n_datum_n_signs_size), &section, sizeof(section));
    it->candidate = std::move(block);
    zyr_hash_fast(it->candidate.data(), it->candidate.size(), &it->final_hash);
    const uint64_t round = r.id;
    const zyr_hash_fast_t cand = r.attempt_candidate_hash, final_hash = it->final_hash;
    std::vector<std::vector<uint8_t>> replay;
    for (const zyr_chain_tessal_message_item_t &m : r.messages.items) {
        const zyr_chain_tessal_message_hdr_t *h = s_hdr(m.message.data());
        if (h->type == ZYR_CHAIN_TESSAL_MSG_TYPE_PRE_COMMIT && s_hash_eq(h->candidate_hash, cand))
            replay.push_back(m.message);
    }
    for (const std::vector<uint8_t> &m : replay) {
        if (s->round.id != round)
            break;
        zyr_chain_tessal_candidate_precommit(s, m.data(), m.size());
    }
    zyr_chain_tessal_message_send(s, ZYR_CHAIN_TESSAL_MSG_TYPE_PRE_COMMIT, &cand, &final_hash, sizeof(final_hash),
                                  s->round.validators);
}

void s_enter_voting(zyr_chain_tessal_session_t *s)
{
    zyr_chain_tessal_round_t &r = s->round;
    if (s->old_state == ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE) {
        zyr_chain_tessal_validator_t *v = s_find(r.validators, r.attempt_submit_validator);
        if (v && v->is_chosen)
            v->is_chosen = false;
        else
            log_it(ZYR_LOG_MSG, "Error: can't find current attmempt submit validator %s in signers list",
                   s_hex(r.attempt_submit_validator.hash).c_str());
    } else if (s_me_in(s, r.validators))
        s->old_state = ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE;
}

// ---- finishing ----

void s_candidate_to_chain(zyr_chain_tessal_session_t *s, store_item *it)
{
    const zyr_chain_tessal_config_t &c = s->tessal->config;
    const bool debug = zyr_chain_tessal_debug(s);
    const uint16_t m = c.min_validators_count;
    const zyr_chain_tessal_round_t &r = s->round;
    if (!s_hash_eq(it->candidate_hash, r.attempt_candidate_hash)) {
        if (debug)
            log_it(ZYR_LOG_WARNING, "Trying to finish candidate of not the current attempt (%s but not %s)",
                   s_hex(r.attempt_candidate_hash).c_str(), s_hex(it->candidate_hash).c_str());
        return;
    }
    const char *refusal = it->reject_count >= m       ? "Trying to finish rejected candidate %s"
                          : it->approve_count < m     ? "Trying to finish not properly approved candidate %s"
                          : it->signs.size() < m      ? "Trying to finish not properly signed candidate %s"
                          : it->precommit_count < m   ? "Trying to finish not properly precommited candidate %s"
                                                      : nullptr;
    if (refusal) {
        if (debug)
            log_it(ZYR_LOG_WARNING, refusal, s_hex(it->candidate_hash).c_str());
        return;
    }
    const std::string fh = s_hex(it->final_hash);
    if (debug)
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu Candidate %s passed the consensus!\nMove block %s to chains",
               s_net(s), s_chain(s), s_round(s), r.attempt_num, s_hex(it->candidate_hash).c_str(), fh.c_str());
    if (it->candidate.empty() || !s->chain->cb.callback_atom_add) {
        log_it(ZYR_LOG_ERROR, "Argument is NULL for s_session_candidate_to_chain");
        return;
    }
    std::vector<uint8_t> block = it->candidate;  // adding notifies, and the round may end meanwhile
    zyr_hash_fast_t final_hash = it->final_hash;
    zyr_chain_atom_verdict_t v = s->chain->cb.callback_atom_add(s->chain, block.data(), block.size(), &final_hash, true);
    switch ((int)v) {
    case ATOM_ACCEPT:
        log_it(ZYR_LOG_INFO, "block %s added in chain successfully", fh.c_str());
        s->tessal->ts_last_block_accepted = s_now();
        s_block_added(s, block, final_hash);
        break;
    case ATOM_PASS:
        log_it(ZYR_LOG_WARNING, "Atom with hash %s not accepted (code ATOM_PASS, already present)", fh.c_str());
        break;
    case ATOM_REJECT:
        log_it(ZYR_LOG_WARNING, "Atom with hash %s rejected", fh.c_str());
        break;
    case ATOM_THRESHOLD:
        log_it(ZYR_LOG_INFO, "Thresholded atom with hash %s", fh.c_str());
        break;
    case ATOM_FORK:
        log_it(ZYR_LOG_WARNING, "Atom with hash %s is added to forked branch.", fh.c_str());
        break;
    default:
        log_it(ZYR_LOG_CRITICAL, "Wtf is this ret code ? Atom hash %s code %d", fh.c_str(), (int)v);
    }
}

// ---- handlers by type ----

void s_on_submit(zyr_chain_tessal_session_t *s, const uint8_t *m, const zyr_chain_addr_t &sender)
{
    const zyr_chain_tessal_message_hdr_t *h = s_hdr(m);
    const bool debug = zyr_chain_tessal_debug(s);
    s->tessal->ts_last_submit = s_now();
    if (!h->message_size || s_is_blank(h->candidate_hash)) {
        if (debug)
            log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive SUBMIT candidate NULL", s_net(s),
                   s_chain(s), s_round(s), h->attempt_num);
        zyr_chain_tessal_attempt_new(s);
        return;
    }
    const auto *block = (const zyr_chain_block_t *)s_data(m);
    const size_t size = h->message_size;
    if (size >= ZYR_CHAIN_BLOCK_HEADER_SIZE && zyr_chain_block_meta_get(block, size, ZYR_CHAIN_BLOCK_META_EMERGENCY)) {
        bool allowed = false;
        for (const zyr_chain_addr_t &a : s->tessal->config.emergency_validators) {
            if (zyr_chain_addr_is_blank(&a)) {
                log_it(ZYR_LOG_ERROR, "Invalid emergency validator address in list");
                continue;
            }
            if (!memcmp(&a.hash, &sender.hash, sizeof(a.hash))) {
                allowed = true;
                break;
            }
        }
        if (!allowed) {
            if (debug)
                log_it(ZYR_LOG_MSG,
                       "net:%s, chain:%s, round:%llu, attempt:%hhu. Decline emergency SUBMIT candidate from not "
                       "authorized validator %s",
                       s_net(s), s_chain(s), s_round(s), h->attempt_num, s_hex(sender.hash).c_str());
            return;
        }
        s->round.attempt_submit_validator = sender;
    }
    zyr_hash_fast_t hash;
    zyr_hash_fast(block, size, &hash);
    if (!s_hash_eq(hash, h->candidate_hash)) {
        if (debug)
            log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Decline SUBMIT candidate with broken hash",
                   s_net(s), s_chain(s), s_round(s), h->attempt_num);
        return;
    }
    if (debug)
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive SUBMIT candidate %s, size %zu",
               s_net(s), s_chain(s), s_round(s), h->attempt_num, s_hex(hash).c_str(), size);
    if (zyr_chain_tessal_store_find(s, &hash)) {
        log_it(ZYR_LOG_WARNING, "Duplicate candidate: %s", s_hex(hash).c_str());
        return;
    }
    std::shared_ptr<store_item> it;
    try {
        it = std::make_shared<store_item>();
        it->candidate_hash = hash;
        it->candidate.assign((const uint8_t *)block, (const uint8_t *)block + size);
        s->round.store[zyr_tessal_key(&hash, sizeof(hash))] = it;
    } catch (const std::bad_alloc &) {
        log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
        return;
    }
    if (s_addr_eq(sender, s->round.attempt_submit_validator)) {
        s->round.attempt_candidate_hash = hash;
        zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_COLLECT_SIGNS, s_now());
        std::vector<uint8_t> copy = it->candidate;
        zyr_chain_tessal_candidate_verify(s, copy.data(), copy.size(), &hash);
    }
}

void s_mark_unprocessed(zyr_chain_tessal_session_t *s, const zyr_hash_fast_t *message_hash)
{
    for (zyr_chain_tessal_message_item_t &m : s->round.messages.items)
        if (s_hash_eq(m.message_hash, *message_hash))
            m.unprocessed = true;
}

void s_on_approve_reject(zyr_chain_tessal_session_t *s, const uint8_t *m, const zyr_hash_fast_t *message_hash)
{
    const zyr_chain_tessal_message_hdr_t *h = s_hdr(m);
    const char *type = zyr_chain_tessal_msg_type_to_str(h->type);
    store_item *it = zyr_chain_tessal_store_find(s, &h->candidate_hash);
    if (!it) {
        log_it(ZYR_LOG_MSG,
               "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive %s message for unknown candidate %s, process it "
               "later",
               s_net(s), s_chain(s), s_round(s), h->attempt_num, type, s_hex(h->candidate_hash).c_str());
        s_mark_unprocessed(s, message_hash);
        return;
    }
    const bool debug = zyr_chain_tessal_debug(s);
    if (debug)
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive %s: candidate %s", s_net(s),
               s_chain(s), s_round(s), h->attempt_num, type, s_hex(h->candidate_hash).c_str());
    const uint16_t min = s->tessal->config.min_validators_count;
    const bool current = s_hash_eq(h->candidate_hash, s->round.attempt_candidate_hash);
    if (h->type == ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE) {
        it->approve_count++;
        if (it->approve_count < min || it->approved || !current)
            return;
        it->approved = true;
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu. Candidate %s approved by minimum number of "
                   "validators, let's sign it",
                   s_net(s), s_chain(s), s_round(s), h->attempt_num, s_hex(h->candidate_hash).c_str());
        size_t off = zyr_chain_block_get_sign_offset((const zyr_chain_block_t *)it->candidate.data(), it->candidate.size());
        zyr_sign_t *sig = zyr_sign_create_with_hash_type(s->tessal->config.sign_key, it->candidate.data(),
                                                         std::min(it->candidate.size(), ZYR_CHAIN_BLOCK_HEADER_SIZE + off),
                                                         ZYR_SIGN_HASH_TYPE_DEFAULT);
        if (!sig) {
            log_it(ZYR_LOG_ERROR, "Can't sign candidate %s", s_hex(h->candidate_hash).c_str());
            return;
        }
        zyr_hash_fast_t cand = h->candidate_hash;
        zyr_chain_tessal_message_send(s, ZYR_CHAIN_TESSAL_MSG_TYPE_COMMIT_SIGN, &cand, sig, zyr_sign_get_size(sig),
                                      s->round.validators);
        free(sig);
        return;
    }
    it->reject_count++;
    if (it->reject_count < min || it->rejected || !current)
        return;
    it->rejected = true;
    if (debug)
        log_it(ZYR_LOG_MSG,
               "net:%s, chain:%s, round:%llu, attempt:%hhu. Candidate %s rejected by minimum number of validators, "
               "attempt failed",
               s_net(s), s_chain(s), s_round(s), h->attempt_num, s_hex(h->candidate_hash).c_str());
    zyr_chain_tessal_attempt_new(s);
}

void s_on_commit_sign(zyr_chain_tessal_session_t *s, const uint8_t *m, const zyr_hash_fast_t *message_hash,
                      const zyr_chain_addr_t &sender)
{
    const zyr_chain_tessal_message_hdr_t *h = s_hdr(m);
    const size_t size = h->message_size;
    const auto *sig = (const zyr_sign_t *)s_data(m);
    if (size < ZYR_SIGN_HEADER_SIZE) {
        log_it(ZYR_LOG_WARNING,
               "Wrong commit_sign message size, have %zu bytes for candidate sign section when requires at least %zu "
               "bytes",
               size, (size_t)ZYR_SIGN_HEADER_SIZE);
        return;
    }
    if (zyr_sign_get_size(sig) != size) {
        log_it(ZYR_LOG_WARNING,
               "Wrong commit_sign message size, have %zu bytes for candidate sign section when requires %zu bytes",
               size, (size_t)zyr_sign_get_size(sig));
        return;
    }
    store_item *it = zyr_chain_tessal_store_find(s, &h->candidate_hash);
    if (!it) {
        log_it(ZYR_LOG_MSG,
               "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive COMMIT_SIGN message for unknown candidate %s, "
               "process it later",
               s_net(s), s_chain(s), s_round(s), h->attempt_num, s_hex(h->candidate_hash).c_str());
        s_mark_unprocessed(s, message_hash);
        return;
    }
    if (!s_find(s->round.validators, sender)) {
        log_it(ZYR_LOG_WARNING,
               "net:%s, chain:%s, round:%llu, attempt:%hhu. Decline COMMIT_SIGN message for validator %s not present "
               "in current validator's list",
               s_net(s), s_chain(s), s_round(s), h->attempt_num, s_hex(sender.hash).c_str());
        return;
    }
    const bool debug = zyr_chain_tessal_debug(s);
    if (debug)
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive COMMIT_SIGN: candidate %s", s_net(s),
               s_chain(s), s_round(s), h->attempt_num, s_hex(h->candidate_hash).c_str());
    size_t off = zyr_chain_block_get_sign_offset((const zyr_chain_block_t *)it->candidate.data(), it->candidate.size());
    // The candidate may already be the final block: only its unsigned part was signed.
    size_t signed_size = std::min(it->candidate.size(), ZYR_CHAIN_BLOCK_HEADER_SIZE + off);
    std::vector<uint8_t> image(it->candidate.begin(), it->candidate.begin() + (long)signed_size);
    if (image.size() >= ZYR_CHAIN_BLOCK_HEADER_SIZE) {
        uint32_t section = (uint32_t)off;
        memcpy(image.data() + offsetof(zyr_chain_block_hdr_t, meta_n_datum_n_signs_size), &section, sizeof(section));
    }
    int rc = zyr_sign_verify_by_pkey(sig, image.data(), image.size(), zyr_chain_tessal_get_pkey(sig, s->chain->net_id));
    if (rc) {
        log_it(ZYR_LOG_WARNING, "Candidate: %s sign is incorrect: code %d", s_hex(h->candidate_hash).c_str(), rc);
        return;
    }
    try {
        it->signs.emplace_back((const uint8_t *)sig, (const uint8_t *)sig + size);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return;
    }
    if (it->signs.size() == s->round.validators_synced_count) {
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu. Candidate %s collected signs of all synced validators",
                   s_net(s), s_chain(s), s_round(s), h->attempt_num, s_hex(h->candidate_hash).c_str());
        zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_COLLECT_PRECOMMITS, s_now());
    }
}

void s_on_vote(zyr_chain_tessal_session_t *s, const uint8_t *m, const zyr_hash_fast_t *message_hash)
{
    const zyr_chain_tessal_message_hdr_t *h = s_hdr(m);
    const bool vote_for = h->type == ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR;
    const char *vote = vote_for ? "FOR" : "AGAINST";
    zyr_chain_tessal_round_t &r = s->round;
    if (s_is_blank(h->candidate_hash)) {
        log_it(ZYR_LOG_WARNING, "Receive VOTE %s for empty directive", vote);
        return;
    }
    if (!s_hash_eq(h->candidate_hash, r.directive_hash)) {
        if (zyr_chain_tessal_debug(s))
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu.Received VOTE %s unknown directive, it will be "
                   "processed later",
                   s_net(s), s_chain(s), s_round(s), h->attempt_num, vote);
        s_mark_unprocessed(s, message_hash);
        return;
    }
    if (zyr_chain_tessal_debug(s))
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive VOTE %s directive %s", s_net(s),
               s_chain(s), s_round(s), h->attempt_num, vote, s_hex(h->candidate_hash).c_str());
    const size_t all = r.all_validators.size();
    if (!vote_for) {
        r.votes_against_count++;
        if (3 * (size_t)r.votes_against_count >= 2 * all)
            zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_PREVIOUS, s_now());
        return;
    }
    if (r.directive_applied)
        return;
    r.votes_for_count++;
    if (3 * (size_t)r.votes_for_count >= 2 * all) {
        zyr_chain_tessal_directive_apply(std::static_pointer_cast<std::vector<uint8_t>>(r.directive).get(),
                                         &r.directive_hash);
        r.directive_applied = true;
        zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_PREVIOUS, s_now());
    }
}

void s_on_directive(zyr_chain_tessal_session_t *s, const uint8_t *m)
{
    const zyr_chain_tessal_message_hdr_t *h = s_hdr(m);
    if (s->round.directive) {
        log_it(ZYR_LOG_WARNING, "Only one directive can be processed by round");
        return;
    }
    const size_t size = h->message_size;
    uint32_t own = 0;
    if (size >= 16)
        memcpy(&own, s_data(m) + 4, 4);
    if (size < 16 || own != size) {
        log_it(ZYR_LOG_WARNING, "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive DIRECTIVE with invalid size %zu)",
               s_net(s), s_chain(s), s_round(s), h->attempt_num, size);
        return;
    }
    zyr_hash_fast_t hash;
    zyr_hash_fast(s_data(m), size, &hash);
    const bool debug = zyr_chain_tessal_debug(s);
    if (!s_hash_eq(hash, h->candidate_hash)) {
        if (debug)
            log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive DIRECTIVE hash broken", s_net(s),
                   s_chain(s), s_round(s), h->attempt_num);
        return;
    }
    if (debug)
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive DIRECTIVE hash %s, size %zu", s_net(s),
               s_chain(s), s_round(s), h->attempt_num, s_hex(hash).c_str(), size);
    s->tessal->ts_last_directive = s_now();
    zyr_chain_tessal_directive_process(s, s_data(m), size, &hash);
}

void s_on_start_sync(zyr_chain_tessal_session_t *s, const uint8_t *m, const zyr_chain_addr_t &sender,
                     uint16_t previous_version)
{
    const zyr_chain_tessal_message_hdr_t *h = s_hdr(m);
    zyr_chain_tessal_round_t &r = s->round;
    const zyr_chain_tessal_config_t &c = s->tessal->config;
    const bool debug = zyr_chain_tessal_debug(s), trace = zyr_chain_tessal_trace(s);
    if (h->message_size != 24) {
        log_it(ZYR_LOG_WARNING, "Invalid START_SYNC message size");
        return;
    }
    uint64_t a = 0;
    memcpy(&a, s_data(m), 8);
    const uint8_t *their_hash = s_data(m) + 8;
    if (s_find(r.all_validators, sender))
        s->heard[zyr_tessal_key(&sender.hash, sizeof(sender.hash))] = s_now();
    if (debug)
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu Receive START_SYNC: from validator:%s, sync attempt %llu",
               s_net(s), s_chain(s), (unsigned long long)h->round_id, s_hex(sender.hash).c_str(), (unsigned long long)a);
    if (!s->sync_hash_ready)
        zyr_chain_tessal_db_calc_sync_hash(s);
    const uint8_t *local = h->version == ZYR_CHAIN_TESSAL_PROTOCOL_VERSION_LEGACY ? s->db_hash_legacy : s->db_hash;
    const bool known_version = previous_version == 8 || previous_version == 9;
    if (!c.emergency_mode && memcmp(their_hash, local, 16)) {
        if (trace)
            log_it(ZYR_LOG_DEBUG, "START_SYNC hash mismatch from %s: msg_v=%hu", s_hex(sender.hash).c_str(), h->version);
        if (h->version == ZYR_CHAIN_TESSAL_PROTOCOL_VERSION_LEGACY && !known_version)
            if (const zyr_chain_tessal_validator_t *v = s_find(r.all_validators, sender)) {
                if (trace)
                    log_it(ZYR_LOG_DEBUG, "Send START_SYNC probe v%u to %s after legacy mismatch",
                           ZYR_CHAIN_TESSAL_PROTOCOL_VERSION, s_hex(sender.hash).c_str());
                s_send_sync_single(s, v, ZYR_CHAIN_TESSAL_PROTOCOL_VERSION, s->db_hash);
            }
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, sync_attempt %llu SYNC message is rejected cause DB hash mismatch",
                   s_net(s), s_chain(s), s_round(s), (unsigned long long)r.sync_attempt);
        return;
    }
    const uint64_t cur = r.sync_attempt;
    if (a < cur) {
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu SYNC message is rejected because current sync attempt %llu is "
                   "greater than meassage sync attempt %llu",
                   s_net(s), s_chain(s), s_round(s), (unsigned long long)cur, (unsigned long long)a);
        return;
    }
    if (a > cur) {
        if (a - cur > 0xffff) {
            if (debug)
                log_it(ZYR_LOG_MSG,
                       "net:%s, chain:%s, round:%llu SYNC message is rejected - too much sync attempt difference %llu",
                       s_net(s), s_chain(s), s_round(s), (unsigned long long)(a - cur));
            return;
        }
        if (s->round_fast_forward) {
            if (debug)
                log_it(ZYR_LOG_MSG,
                       "net:%s, chain:%s, round:%llu SYNC message is rejected - round already in fast-forward state",
                       s_net(s), s_chain(s), s_round(s));
            return;
        }
        const std::string by = zyr_tessal_key(&sender.hash, sizeof(sender.hash));
        size_t ahead = 0;
        try {
            uint64_t &latest = s->sync_ahead[by];
            latest = std::max(latest, a);
            for (const auto &[key, attempt] : s->sync_ahead)
                ahead += attempt > cur;
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();
            return;
        }
        // This node makes up the minimum with the validators ahead of it. A START_SYNC that does
        // not lead the round on is parked all the same: the round this node starts next (or the
        // fast-forward another one leads) replays it, so its sender is not lost to that round.
        const size_t needed = c.min_validators_count > 1 ? c.min_validators_count - 1u : 0u;
        const size_t message_size = ZYR_CHAIN_TESSAL_MSG_HDR_SIZE + h->message_size + h->sign_size;
        if (ahead < needed) {
            zyr_chain_tessal_sync_queue_add(s, m, message_size);
            if (debug)
                log_it(ZYR_LOG_MSG,
                       "net:%s, chain:%s, round:%llu SYNC message is rejected - %zu of the %zu validators a "
                       "fast-forward needs are ahead",
                       s_net(s), s_chain(s), s_round(s), ahead, needed);
            return;
        }
        if (s->fast_forward_by.count(by)) {
            zyr_chain_tessal_sync_queue_add(s, m, message_size);
            if (debug)
                log_it(ZYR_LOG_MSG,
                       "net:%s, chain:%s, round:%llu SYNC message is rejected - validator %s has fast-forwarded "
                       "since the last round started here",
                       s_net(s), s_chain(s), s_round(s), s_hex(sender.hash).c_str());
            return;
        }
        try {
            s->fast_forward_by.insert(by);
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();
            return;
        }
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu SYNC message sync attempt %llu is greater than current round sync "
                   "attempt %llu so fast-forward this round",
                   s_net(s), s_chain(s), s_round(s), (unsigned long long)a, (unsigned long long)cur);
        zyr_chain_tessal_sync_queue_add(s, m, message_size);
        s->round_fast_forward = true;
        r.id = h->round_id ? h->round_id - 1 : 0;
        r.sync_attempt = a - 1;
        (void)zyr_chain_tessal_new_round_schedule(s);
    } else {
        const zyr_chain_tessal_validator_t *v = s_find(r.all_validators, sender);
        if (!r.sync_sent) {
            if (v && known_version) {
                uint16_t version = zyr_chain_tessal_peer_version_resolve(s, v, 8);
                s_send_sync_single(s, v, version,
                                   version == ZYR_CHAIN_TESSAL_PROTOCOL_VERSION_LEGACY ? s->db_hash_legacy : s->db_hash);
            } else if (v)
                s_send_sync_single(s, v, ZYR_CHAIN_TESSAL_PROTOCOL_VERSION, s->db_hash);
            zyr_chain_tessal_send_startsync(s, &sender);
        } else if (v && !known_version)
            s_send_sync_single(s, v, ZYR_CHAIN_TESSAL_PROTOCOL_VERSION, s->db_hash);
    }
    zyr_chain_tessal_validator_mark_online(s, &sender);
    zyr_chain_tessal_validator_t *v = s_find(r.validators, sender);
    if (!v || v->is_synced)
        return;
    v->is_synced = true;
    r.validators_synced_count++;
    if (r.validators_synced_count != r.validators.size())
        return;
    r.id = zyr_chain_tessal_calc_round_id(s);
    const bool skip = !c.emergency_mode && !s_me_in(s, r.validators);
    if (debug)
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. All validators are synchronized, %s",
               s_net(s), s_chain(s), s_round(s), r.attempt_num, skip ? "but round is skipped" : "wait to submit candidate");
    if (!skip)
        zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE, s_now());
}

void s_handler(zyr_chain_tessal_session_t *s, const uint8_t *m, size_t size, const zyr_hash_fast_t *message_hash,
               const zyr_chain_addr_t *sender, uint16_t previous_version)
{
    if (!s || !m || size < ZYR_CHAIN_TESSAL_MSG_HDR_SIZE || !sender)
        return;
    switch (s_hdr(m)->type) {
    case ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT:
        return s_on_submit(s, m, *sender);
    case ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE:
    case ZYR_CHAIN_TESSAL_MSG_TYPE_REJECT:
        return s_on_approve_reject(s, m, message_hash);
    case ZYR_CHAIN_TESSAL_MSG_TYPE_COMMIT_SIGN:
        return s_on_commit_sign(s, m, message_hash, *sender);
    case ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR:
    case ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_AGAINST:
        return s_on_vote(s, m, message_hash);
    case ZYR_CHAIN_TESSAL_MSG_TYPE_PRE_COMMIT:
        return zyr_chain_tessal_candidate_precommit(s, m, size);
    case ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC:
        return s_on_start_sync(s, m, *sender, previous_version);
    case ZYR_CHAIN_TESSAL_MSG_TYPE_DIRECTIVE:
        return s_on_directive(s, m);
    default:
        return;
    }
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

}  // namespace

// ---- shared entry points ----

zyr_chain_tessal_type_handler_t zyr_chain_tessal_default_type_handler() { return s_handler; }

zyr_chain_tessal_store_item_t *zyr_chain_tessal_store_find(zyr_chain_tessal_session_t *s, const zyr_hash_fast_t *hash)
{
    auto it = s->round.store.find(zyr_tessal_key(hash, sizeof(*hash)));
    return it == s->round.store.end() ? nullptr : (store_item *)it->second.get();
}

bool zyr_chain_tessal_new_round_schedule(zyr_chain_tessal_session_t *s)
{
    if (!s || s->new_round_enqueued)
        return false;
    s->new_round_enqueued = true;
    if (!s->proc_thread || !zyr_chain_tessal_callback_acquire(s)) {
        if (s->tessal && zyr_chain_tessal_trace(s))
            log_it(ZYR_LOG_DEBUG, "Skip round enqueue net:%s chain:%s because callback acquire rejected", s_net(s),
                   s_chain(s));
        s->new_round_enqueued = false;
        return false;
    }
    if (zyr_proc_thread_callback_add_pri(s->proc_thread, s_round_new_queued, s, ZYR_QUEUE_MSG_PRIORITY_NORMAL)) {
        zyr_chain_tessal_callback_release(s);
        log_it(ZYR_LOG_WARNING, "Can't enqueue new round callback for net:%s chain:%s", s_net(s), s_chain(s));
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
                           s_hex(v.signing_addr.hash).c_str(), (int)c_tessal_kick_threshold);
            }
    if (!s->round_fast_forward) {
        s->fast_forward_by.clear();
        s->sync_ahead.clear();
    }
    // 2-3. A fresh round.
    const uint64_t prev_start = r.ts_start;
    zyr_chain_tessal_round_clear(s);
    s->startsync_pending = false;
    r.ts_prev_start = prev_start;
    r.id++;
    r.sync_attempt++;
    s->state = ZYR_CHAIN_TESSAL_STATE_START_SYNC;
    const uint64_t now = s_now();
    r.ts_start = s->ts_stage_entry = now;
    s->ts_round_sync_start = 0;
    // 4. The chain's head.
    zyr_hash_fast_t last;
    (void)s_last_hash(s, &last);
    if (!s_hash_eq(last, r.last_block_hash) || (s_is_blank(last) && s_is_blank(r.last_block_hash))) {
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
            log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu already started. Process sync messages", s_net(s),
                   s_chain(s), s_round(s));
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
            log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu start. Syncing validators in %u seconds", s_net(s),
                   s_chain(s), s_round(s), delay);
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
    (void)s_last_hash(s, &last);
    s->ts_round_sync_start = s_now();
    if (!s_hash_eq(last, r.last_block_hash))
        return;
    if (!s->sync_hash_ready)
        zyr_chain_tessal_db_calc_sync_hash(s);
    if (zyr_chain_tessal_debug(s))
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu. Sent START_SYNC pkt, sync attempt %llu", s_net(s),
               s_chain(s), s_round(s), (unsigned long long)r.sync_attempt);
    const zyr_tessal_validators all = r.all_validators;  // a loopback copy is only queued, but keep the walk safe
    for (const zyr_chain_tessal_validator_t &v : all) {
        if (skip && s_addr_eq(v.signing_addr, *skip))
            continue;
        const bool v9 = s_addr_eq(v.signing_addr, s->my_signing_addr) ||
                        zyr_chain_tessal_peer_version_get(s, &v.signing_addr) == ZYR_CHAIN_TESSAL_PROTOCOL_VERSION;
        s_send_sync_single(s, &v, v9 ? ZYR_CHAIN_TESSAL_PROTOCOL_VERSION : ZYR_CHAIN_TESSAL_PROTOCOL_VERSION_LEGACY,
                           v9 ? s->db_hash : s->db_hash_legacy);
    }
    r.sync_sent = true;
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
            const zyr_chain_tessal_message_hdr_t *h = s_hdr(m.message.data());
            uint64_t a = 0;
            if (h->type != ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC || h->message_size < 8)
                continue;
            memcpy(&a, s_data(m.message.data()), 8);
            if (a == r.sync_attempt && s_addr_eq(m.signing_addr, v.signing_addr)) {
                found = &m;
                break;
            }
        }
        if (!found || !s_hdr(found->message.data())->round_id) {
            log_it(ZYR_LOG_ERROR, "Can't find sync message of synced validator %s", s_hex(v.signing_addr.hash).c_str());
            continue;
        }
        const uint64_t id = s_hdr(found->message.data())->round_id;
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
    s->ts_stage_entry = s_now();
    r.attempt_num++;
    if (r.attempt_num <= s->tessal->config.round_attempts_max) {
        for (const zyr_chain_tessal_validator_t &v : r.validators)
            if (v.is_synced && !v.is_chosen) {
                if (zyr_chain_tessal_debug(s))
                    log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu. Attempt:%hhu is started", s_net(s), s_chain(s),
                           s_round(s), r.attempt_num);
                zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE, s_now());
                return;
            }
        if (zyr_chain_tessal_debug(s))
            log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu. All synced validators already tryed their attempts",
                   s_net(s), s_chain(s), s_round(s));
        r.attempt_num = (uint8_t)(s->tessal->config.round_attempts_max + 1);
    }
    s->state = ZYR_CHAIN_TESSAL_STATE_START_SYNC;
}

void zyr_chain_tessal_state_change(zyr_chain_tessal_session_t *s, uint8_t state, uint64_t now)
{
    if (state == ZYR_CHAIN_TESSAL_STATE_PREVIOUS) {
        if (s->old_state == ZYR_CHAIN_TESSAL_STATE_PREVIOUS) {
            s->state = ZYR_CHAIN_TESSAL_STATE_PREVIOUS;
            s->ts_stage_entry = now;
            log_it(ZYR_LOG_ERROR, "No previous state registered, can't roll back");
            s_round_end(s);
            return;
        }
        state = s->old_state;
        s->state = ZYR_CHAIN_TESSAL_STATE_PREVIOUS;
    }
    s->old_state = s->state;
    s->state = state;
    s->ts_stage_entry = now;
    switch (state) {
    case ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE:
        return s_enter_wait_candidate(s);
    case ZYR_CHAIN_TESSAL_STATE_COLLECT_PRECOMMITS:
        return s_enter_collect_precommits(s);
    case ZYR_CHAIN_TESSAL_STATE_VOTING:
        return s_enter_voting(s);
    default:
        return;
    }
}

void zyr_chain_tessal_proc_state(zyr_chain_tessal_session_t *s, uint64_t now)
{
    if (s->stopping.load() || s->state > ZYR_CHAIN_TESSAL_STATE_VOTING)
        return;
    zyr_chain_tessal_round_t &r = s->round;
    const zyr_chain_tessal_config_t &c = s->tessal->config;
    const bool debug = zyr_chain_tessal_debug(s);
    if (s->startsync_pending && now >= r.ts_start) {
        s->startsync_pending = false;
        zyr_chain_tessal_send_startsync(s, nullptr);
    }
    const uint64_t attempt_time = c.round_attempt_timeout;
    const uint64_t since = now >= s->ts_stage_entry ? now - s->ts_stage_entry : 0;
    switch (s->state) {
    case ZYR_CHAIN_TESSAL_STATE_START_SYNC: {
        s->attempt_timeout_factor = 1;
        if (!s->ts_round_sync_start)
            return;
        const bool skipping = !c.emergency_mode && !s_me_in(s, r.validators);
        uint64_t limit = c.round_start_sync_timeout;
        if (skipping)
            limit += ((uint64_t)c.round_attempt_timeout * c.round_attempts_max * 6) % 65536;
        if (now < s->ts_round_sync_start || now - s->ts_round_sync_start < limit)
            return;
        if (r.attempt_num > c.round_attempts_max) {
            if (debug)
                log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu. Round finished by reason: attempts is out", s_net(s),
                       s_chain(s), s_round(s));
            return s_round_end(s);
        }
        const uint16_t count = c.emergency_mode ? r.validators_online_count : r.validators_synced_count;
        if (count < c.min_validators_count || skipping) {
            if (debug)
                log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Round finished by reason: %s",
                       s_net(s), s_chain(s), s_round(s), r.attempt_num,
                       skipping ? "skipped" : "can't synchronize minimum number of validators");
            s->sync_failed = !skipping;
            return s_round_end(s);
        }
        r.id = zyr_chain_tessal_calc_round_id(s);
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu. Minimum count of validators are synchronized, wait to "
                   "submit candidate",
                   s_net(s), s_chain(s), s_round(s), r.attempt_num);
        return zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE, now);
    }
    case ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE:
        if (since < attempt_time * s->attempt_timeout_factor)
            return;
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu. Attempt finished by reason: haven't cantidate submitted",
                   s_net(s), s_chain(s), s_round(s), r.attempt_num);
        s->attempt_timeout_factor = 2;
        return zyr_chain_tessal_attempt_new(s);
    case ZYR_CHAIN_TESSAL_STATE_COLLECT_SIGNS: {
        if (since < attempt_time)
            return;
        store_item *it = zyr_chain_tessal_store_find(s, &r.attempt_candidate_hash);
        if (!it) {
            log_it(ZYR_LOG_ERROR, "No round candidate found!");
            s->attempt_timeout_factor = 4;
            return zyr_chain_tessal_attempt_new(s);
        }
        if (it->signs.size() >= c.min_validators_count) {
            if (debug)
                log_it(ZYR_LOG_MSG,
                       "net:%s, chain:%s, round:%llu, attempt:%hhu Candidate %s collected sings of minimum number of "
                       "validators, so to sent PRE_COMMIT",
                       s_net(s), s_chain(s), s_round(s), r.attempt_num, s_hex(it->candidate_hash).c_str());
            return zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_COLLECT_PRECOMMITS, now);
        }
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu. Attempt finished by reason: cant't collect minimum "
                   "number of validator's signs",
                   s_net(s), s_chain(s), s_round(s), r.attempt_num);
        s->attempt_timeout_factor = 2;
        return zyr_chain_tessal_attempt_new(s);
    }
    case ZYR_CHAIN_TESSAL_STATE_COLLECT_PRECOMMITS:
        if (since < 2 * attempt_time)
            return;
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu. Attempt finished by reason: cant't collect minimum "
                   "number of validator's precommits with same final hash",
                   s_net(s), s_chain(s), s_round(s), r.attempt_num);
        s->attempt_timeout_factor = 2;
        return zyr_chain_tessal_attempt_new(s);
    case ZYR_CHAIN_TESSAL_STATE_VOTING:
        if (since < 2 * attempt_time)
            return;
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu. Voting finished by reason: cant't collect minimum "
                   "number of validator's votes for directive %s",
                   s_net(s), s_chain(s), s_round(s), r.attempt_num, s_hex(r.directive_hash).c_str());
        return zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_PREVIOUS, now);
    default:
        return;
    }
}

void zyr_chain_tessal_candidate_verify(zyr_chain_tessal_session_t *s, const uint8_t *block, size_t size,
                                       const zyr_hash_fast_t *hash)
{
    if (!block || !size) {
        log_it(ZYR_LOG_ERROR, "Argument is NULL for s_session_candidate_verify");
        return;
    }
    zyr_chain_tessal_round_t &r = s->round;
    std::vector<std::vector<uint8_t>> replay;
    for (zyr_chain_tessal_message_item_t &m : r.messages.items) {
        const zyr_chain_tessal_message_hdr_t *h = s_hdr(m.message.data());
        if (m.unprocessed && s_hash_eq(h->candidate_hash, *hash) && h->attempt_num == r.attempt_num &&
            (h->type == ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE || h->type == ZYR_CHAIN_TESSAL_MSG_TYPE_REJECT ||
             h->type == ZYR_CHAIN_TESSAL_MSG_TYPE_COMMIT_SIGN)) {
            m.unprocessed = false;
            replay.push_back(m.message);
        }
    }
    const uint64_t round = r.id;
    for (std::vector<uint8_t> &m : replay) {
        if (s->round.id != round)
            return;
        zyr_chain_tessal_session_packet_in(s, nullptr, m.data(), m.size());
    }
    store_item *it = zyr_chain_tessal_store_find(s, hash);
    // The block verification recognises the node's own copy by its address.
    std::vector<uint8_t> copy(block, block + size);
    s->processing_candidate = copy.data();
    zyr_chain_atom_verdict_t v = ATOM_REJECT;
    if (s->chain->cb.callback_atom_verify)
        v = s->chain->cb.callback_atom_verify(s->chain, copy.data(), copy.size(), hash);
    s->processing_candidate = it ? it->candidate.data() : nullptr;
    const bool approve = v == ATOM_ACCEPT || v == ATOM_FORK;
    if (zyr_chain_tessal_debug(s))
        log_it(ZYR_LOG_MSG, approve ? "net:%s, chain:%s, round:%llu, attempt:%hhu Sent APPROVE candidate %s"
                                    : "net:%s, chain:%s, round:%llu, attempt:%hhu Sent REJECT candidate %s",
               s_net(s), s_chain(s), s_round(s), r.attempt_num, s_hex(*hash).c_str());
    zyr_hash_fast_t h = *hash;
    zyr_chain_tessal_message_send(s, approve ? ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE : ZYR_CHAIN_TESSAL_MSG_TYPE_REJECT, &h,
                                  nullptr, 0, s->round.validators);
}

void zyr_chain_tessal_candidate_precommit(zyr_chain_tessal_session_t *s, const uint8_t *m, size_t size)
{
    if (!m || size < ZYR_CHAIN_TESSAL_MSG_HDR_SIZE) {
        log_it(ZYR_LOG_ERROR, "Argument is NULL for s_session_candidate_precommit");
        return;
    }
    const zyr_chain_tessal_message_hdr_t *h = s_hdr(m);
    store_item *it = zyr_chain_tessal_store_find(s, &h->candidate_hash);
    if (!it) {
        log_it(ZYR_LOG_MSG,
               "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive PRE_COMMIT message for unknown candidate %s",
               s_net(s), s_chain(s), s_round(s), h->attempt_num, s_hex(h->candidate_hash).c_str());
        return;
    }
    if (s_is_blank(it->final_hash))
        return;
    zyr_hash_fast_t theirs = {};
    if (h->message_size >= sizeof(theirs))
        memcpy(&theirs, s_data(m), sizeof(theirs));
    const bool debug = zyr_chain_tessal_debug(s);
    if (h->message_size != sizeof(theirs) || !s_hash_eq(theirs, it->final_hash)) {
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu. Candidate %s has different final hash of local and "
                   "remote validators\n(%s and %s)",
                   s_net(s), s_chain(s), s_round(s), h->attempt_num, s_hex(h->candidate_hash).c_str(),
                   s_hex(it->final_hash).c_str(), s_hex(theirs).c_str());
        return;
    }
    if (debug)
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive PRE_COMMIT: candidate %s", s_net(s),
               s_chain(s), s_round(s), h->attempt_num, s_hex(h->candidate_hash).c_str());
    it->precommit_count++;
    if (it->precommit_count < s->tessal->config.min_validators_count || it->precommitted ||
        !s_hash_eq(h->candidate_hash, s->round.attempt_candidate_hash))
        return;
    it->precommitted = true;
    if (debug)
        log_it(ZYR_LOG_MSG,
               "net:%s, chain:%s, round:%llu, attempt:%hhu. Candidate %s precommited by minimum number of validators, "
               "try to finish this round",
               s_net(s), s_chain(s), s_round(s), h->attempt_num, s_hex(h->candidate_hash).c_str());
    s_candidate_to_chain(s, it);
}

void zyr_chain_tessal_validator_mark_online(zyr_chain_tessal_session_t *s, const zyr_chain_addr_t *addr)
{
    zyr_chain_tessal_round_t &r = s->round;
    const bool debug = zyr_chain_tessal_debug(s) && zyr_log_level_get() <= ZYR_LOG_DEBUG;
    if (zyr_chain_tessal_validator_t *v = s_find(r.all_validators, *addr)) {
        if (!v->is_synced)
            r.validators_online_count++;
        v->is_synced = true;
        if (debug)
            log_it(ZYR_LOG_DEBUG, "Mark validator %s as online", s_hex(addr->hash).c_str());
    } else
        log_it(ZYR_LOG_ERROR, "Can't find validator %s in validators list", s_hex(addr->hash).c_str());
    const std::string key = zyr_tessal_key(addr, sizeof(*addr));
    const int state = zyr_chain_net_srv_stake_key_delegated(addr);
    auto it = s->penalty.find(key);
    if (it == s->penalty.end()) {
        if (state != -1)
            return;
        if (zyr_log_level_get() <= ZYR_LOG_DEBUG)
            log_it(ZYR_LOG_DEBUG, "Validator %s not in penalty list, but currently disabled", s_hex(addr->hash).c_str());
        try {
            it = s->penalty.emplace(key, zyr_chain_tessal_penalty_item_t{*addr, c_tessal_kick_threshold}).first;
        } catch (const std::bad_alloc &) {
            log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
            return;
        }
    }
    uint16_t &m = it->second.miss_count;
    if (debug)
        log_it(ZYR_LOG_DEBUG, "Decrement miss count %d for addr %s. Miss count for kick is %d", m,
               s_hex(addr->hash).c_str(), (int)c_tessal_kick_threshold);
    if (m > 0)
        m--;
    if (m == 0 && state != -1)
        s->penalty.erase(it);
}

void zyr_chain_tessal_on_new_block(zyr_chain_tessal_session_t *s, uint64_t cell_id, const zyr_hash_fast_t *block_hash)
{
    if (!zyr_chain_tessal_callback_acquire(s))
        return;
    zyr_hash_fast_t last = {};
    uint64_t n = 0;
    (void)zyr_chain_get_atom_last_hash_num(s->chain, cell_id, &last, &n);
    if (!s_hash_eq(last, s->round.last_block_hash) && !s->new_round_enqueued) {
        s->new_round_enqueued = true;
        if (!s->stopping.load())
            zyr_chain_tessal_round_new(s);
    }
    zyr_chain_tessal_block_collect_t ctx;
    zyr_chain_cs_blocks_t *blocks = zyr_chain_cs_blocks_get(s->chain);
    if (block_hash && blocks && zyr_chain_tessal_collect_context(s, cell_id, &ctx))
        if (zyr_chain_block_cache_t *entry = zyr_chain_block_cache_get_by_hash(blocks, block_hash))
            zyr_chain_tessal_add_block_collect(entry, &ctx, 0);
    zyr_chain_tessal_callback_release(s);
}

size_t zyr_chain_tessal_add_datums(zyr_chain_t *chain, zyr_chain_datum_t **datums, size_t count)
{
    zyr_chain_cs_blocks_t *b = chain ? zyr_chain_cs_blocks_get(chain) : nullptr;
    if (!b || !datums)
        return 0;
    size_t taken = 0;
    for (size_t i = 0; i < count; i++) {
        if (!datums[i])
            continue;
        if (!b->block_new) {
            zyr_hash_fast_t last = {};
            uint64_t n = 0;
            (void)zyr_chain_get_atom_last_hash_num(chain, 0, &last, &n);
            size_t size = 0;
            b->block_new = zyr_chain_block_new(s_is_blank(last) ? nullptr : &last, &size);
            b->block_new_size = b->block_new ? size : 0;
            if (!b->block_new)
                return taken;
        }
        size_t n = zyr_chain_block_datum_add(&b->block_new, b->block_new_size, datums[i], zyr_chain_datum_size(datums[i]));
        if (!n)
            break;
        b->block_new_size = n;
        taken++;
    }
    return taken;
}

bool zyr_chain_tessal_block_taken(zyr_chain_t *chain, uint64_t cell_id, const zyr_hash_fast_t *hash)
{
    if (!chain || !hash)
        return false;
    bool l_queued = false;
    std::shared_lock g(zyr_chain_tessal_registries_lock());
    zyr_chain_tessal_registry *r = zyr_chain_tessal_registry_of(chain->net_id);
    if (!r)
        return false;
    std::shared_lock l(r->lock);
    for (zyr_chain_tessal_session_t *s = r->head; s && !l_queued; s = s->next)
        if (s->chain == chain && !s->stopping.load()) {
            s_notify_queued(s, cell_id, *hash);
            l_queued = true;
        }
    return l_queued;
}
