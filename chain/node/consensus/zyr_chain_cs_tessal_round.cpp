// TESSAL rounds on the session's processing thread: the state machine with its entry actions
// and one-second tick, the candidate's submission, verification and pre-commit, and the block
// the round adds (the round's start is in zyr_chain_cs_tessal_round_start.cpp, the handlers by
// message type in zyr_chain_cs_tessal_handlers.cpp).
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_msg.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_round.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"

#include <string.h>

#include <algorithm>
#include <new>

#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/base/zyr_chain_net_hooks.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_sign.h"

// Drives one candidate block from its submission to the chain by moving the session through its
// states. The tick in zyr_chain_tessal_proc_state ends stages that ran out of time, and
// zyr_chain_tessal_state_change runs the entry action of the next one. The round's message list
// and candidate store are shared by the steps: a message that came too early stays in the list and
// is replayed once its stage is reached. Verification, pre-commit counting and adding the block
// can end the round under the running function, so data needed afterwards is copied first and the
// round id is compared between replayed messages.
#define LOG_TAG ZYR_TESSAL_LOG_TAG

namespace {

using store_item = zyr_chain_tessal_store_item_t;

// Ends the round: a new one is scheduled unless one is already on its way.
void s_round_end(zyr_chain_tessal_session_t *s) { (void)zyr_chain_tessal_new_round_schedule(s); }

// ---- a block the round added ----

// The ledger takes the block's datums at once; the chain's new-block notifiers (this session's
// among them) run from the session's queue, after the step that added it has ended.
void s_notify_queued(zyr_chain_tessal_session_t *s, uint64_t cell_id, const zyr_hash_fast_t &hash);

// Runs only after the chain answered ATOM_ACCEPT. The atom_added hook is optional, and it comes
// before the notifications are queued, so a notifier finds the hook's work already done.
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
    // The chain pointer and the hash are copied into the queued item, because the caller's hash
    // may be a local that is gone by the time the queue runs.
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
                // The notifiers need the chain, so they run before the callback is released; after
                // the release a waiting delete may go on and free session and chain. The item is
                // freed last because the release still reads the session from it, and being freed
                // here it must run only once.
                zyr_chain_atom_notify(p->chain, p->cell_id, &p->hash, nullptr, 0);
                zyr_chain_tessal_callback_release(p->session);
                delete p;
                return false;
            },
            a, ZYR_QUEUE_MSG_PRIORITY_NORMAL)) {
        log_it(ZYR_LOG_ERROR, "Can't queue the new-block notifications of block %s", zyr_tessal_hex(hash).c_str());
        // A nonzero result means the queue did not take the item, so this side still owns it and
        // gives back both the callback count and the memory. Without the release the session's
        // delete would keep waiting.
        zyr_chain_tessal_callback_release(s);
        delete a;
    }
}

// ---- the candidate ----

// The block the mempool processing assembled for the chain, taken from the blocks layer.
std::vector<uint8_t> s_take_pending_block(zyr_chain_t *chain)
{
    // Ownership moves here: the bytes are copied, the layer's buffer is freed, and pointer and
    // size are cleared together. The clearing keeps the same block from being submitted twice and
    // lets zyr_chain_tessal_add_datums open a fresh one. An empty result means that no block was
    // pending.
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

// Appends one meta record to the block. The blocks layer takes a pointer to a malloc'ed buffer
// that it may replace, which a vector's storage can't be, so the work is done on a heap copy and
// copied back. On failure the vector keeps its former bytes.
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

// Gives up this node's turn openly: a SUBMIT with an all-zero hash and no data. A peer that finds
// it in s_enter_wait_candidate starts the next attempt at once instead of waiting for the timeout.
// The empty-block counter is left alone, so the turns without a block keep adding up.
void s_submit_null(zyr_chain_tessal_session_t *s)
{
    if (zyr_chain_tessal_debug(s))
        log_it(ZYR_LOG_MSG,
               "net:%s, chain:%s, round:%llu, attempt:%hhu. I don't have a candidate. I submit a null candidate.",
               zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), s->round.attempt_num);
    zyr_hash_fast_t zero = {};
    s->tessal->config.my_last_candidate_hash = zero;
    s->tessal->ts_last_submit = zyr_tessal_now();
    zyr_chain_tessal_message_send(s, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, &zero, nullptr, 0, s->round.validators);
}

// Builds and sends this node's candidate. The mempool is processed first, since that is what fills
// the pending block taken right after. The block then gets its meta records, and only the finished
// bytes are hashed and sent; a failed record turns the submission into a null one.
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
    // Zero switches empty blocks off. With a setting of 3, the first two turns without datums
    // raise the counter to 1 and 2 and send a null candidate; the third raises it to 3 and an
    // empty block is made. The counter returns to 0 only when a real candidate is submitted.
    if (every && c.empty_block_counter >= every) {
        blockgen = true;
        if (block.empty()) {
            if (zyr_chain_tessal_debug(s))
                log_it(ZYR_LOG_MSG,
                       "net:%s, chain:%s, round:%llu, attempt:%hhu. I don't have a candidate. I submit a empty "
                       "candidate.",
                       zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), s->round.attempt_num);
            zyr_hash_fast_t last;
            (void)zyr_chain_tessal_last_hash(s, &last);
            size_t n = 0;
            // A blank last hash means the chain has no last block to link to, which the block
            // constructor is told by a null pointer, not by a hash of zeros.
            zyr_chain_block_t *b = zyr_chain_block_new(zyr_tessal_is_blank(last) ? nullptr : &last, &n);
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
        // The first element of the excluded list is the number of entries after it, so the
        // record's size is that number plus one, times two bytes: {2, 5, 7} gives (2 + 1) * 2 = 6.
        // An empty list is still written, as a single zero count of 2 bytes. The chain of && stops
        // at the first record that can't be added.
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
    // Hashed after the last meta record, so the hash covers the exact bytes sent. A record added
    // below this point would leave the block and its hash in disagreement.
    zyr_hash_fast_t hash;
    zyr_hash_fast(block.data(), block.size(), &hash);
    if (zyr_chain_tessal_debug(s))
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Submit my candidate %s", zyr_tessal_net(s),
               zyr_tessal_chain(s), zyr_tessal_round(s), s->round.attempt_num, zyr_tessal_hex(hash).c_str());
    c.empty_block_counter = 0;
    c.my_last_candidate_hash = hash;
    s->tessal->ts_last_submit = zyr_tessal_now();
    zyr_chain_tessal_message_send(s, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, &hash, block.data(), block.size(),
                                  s->round.validators);
}

// Picks the submitter of this attempt and either submits, when it is this node, or looks for the
// submitter's message among those already received. When there is none yet, the state simply
// stays, and the tick ends the attempt after its timeout.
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
    // The first synchronised validator not chosen yet gets the turn, so the order of the list
    // decides. With A, B and C all synchronised, three entries choose A, B and C, and a fourth
    // finds nobody.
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
                   zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s));
        // An attempt number above the maximum is the sign for the tick's START_SYNC case to end
        // the round. The state is set directly, without zyr_chain_tessal_state_change, so the old
        // state and the stage entry time stay as they are; START_SYNC measures its time from
        // ts_round_sync_start and doesn't need them.
        r.attempt_num = (uint8_t)(s->tessal->config.round_attempts_max + 1);
        s->state = ZYR_CHAIN_TESSAL_STATE_START_SYNC;
        return;
    }
    submitter->is_chosen = true;
    r.attempt_submit_validator = submitter->signing_addr;
    if (zyr_tessal_addr_eq(r.attempt_submit_validator, s->my_signing_addr)) {
        // A directive is tried only on this node's own turn, outside emergency mode and while the
        // round has none, so a vote that is already known doesn't start another one here.
        if (!r.directive && !s->tessal->config.emergency_mode && zyr_chain_tessal_directive_step(s))
            return;  // the vote comes back to this state, and the same submitter
        s_submit_candidate(s);
        return;
    }
    // The SUBMIT may have come before this node entered the state. The first one signed by the
    // chosen validator decides: a blank hash starts a new attempt, and a hash that isn't in the
    // store leaves the state waiting. Every such branch returns, because the calls made in it may
    // change the list being walked.
    for (const zyr_chain_tessal_message_item_t &m : r.messages.items) {
        const zyr_chain_tessal_message_hdr_t *h = zyr_tessal_hdr(m.message.data());
        if (h->type != ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT ||
            !zyr_tessal_addr_eq(m.signing_addr, r.attempt_submit_validator))
            continue;
        if (zyr_tessal_is_blank(h->candidate_hash)) {
            zyr_chain_tessal_attempt_new(s);
            return;
        }
        store_item *it = zyr_chain_tessal_store_find(s, &h->candidate_hash);
        if (!it)
            return;
        // The attempt's candidate and the COLLECT_SIGNS state are set before the verification,
        // which replays stored votes for this candidate and sends this node's own; those must meet
        // the state they belong to.
        r.attempt_candidate_hash = h->candidate_hash;
        zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_COLLECT_SIGNS, zyr_tessal_now());
        std::vector<uint8_t> block = it->candidate;  // the verification may end the round
        zyr_hash_fast_t hash = it->candidate_hash;
        zyr_chain_tessal_candidate_verify(s, block.data(), block.size(), &hash);
        return;
    }
}

// Turns the candidate into the final signed block: unsigned bytes, the submitter's signature, then
// the others in sorted order. Nodes holding the same signatures thus build the same bytes and the
// same final hash, which is what the PRE_COMMIT messages compare. Arrival order would give each
// node its own hash.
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
    // A candidate shorter than the block header would make the size subtraction below wrap and the
    // header field be written outside the buffer.
    if (it->candidate.size() < ZYR_CHAIN_BLOCK_HEADER_SIZE) {
        log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
        return;
    }
    const size_t unsigned_size = it->candidate.size();
    std::vector<uint8_t> block(it->candidate.begin(), it->candidate.end());
    std::vector<uint8_t> first, rest;
    for (const std::vector<uint8_t> &sg : signs) {
        zyr_chain_addr_t a;
        // The submitter is recognised by the key hash alone, not by the whole address. Only its
        // first signature goes to the front; a further one would be placed among the rest.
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
    // For example, 500 bytes after the header and two signatures of 100 bytes each give a section
    // size of 700. The field is written before the final hash is taken, as the hash covers the
    // header too.
    uint32_t section = (uint32_t)(block.size() - ZYR_CHAIN_BLOCK_HEADER_SIZE);
    memcpy(block.data() + offsetof(zyr_chain_block_hdr_t, meta_n_datum_n_signs_size), &section, sizeof(section));
    // The stored candidate now holds the signed block, while candidate_hash and the store's key
    // still name the unsigned one. Messages therefore go on finding the item by the hash that was
    // submitted.
    it->candidate = std::move(block);
    zyr_hash_fast(it->candidate.data(), it->candidate.size(), &it->final_hash);
    const uint64_t round = r.id;
    const zyr_hash_fast_t cand = r.attempt_candidate_hash, final_hash = it->final_hash;
    // PRE_COMMITs that came before the final hash existed were passed over by
    // zyr_chain_tessal_candidate_precommit and count only now. They are copied out first, because
    // reaching the minimum adds the block, which may end the round and change the message list.
    // The id check stops the replay in that case.
    std::vector<std::vector<uint8_t>> replay;
    for (const zyr_chain_tessal_message_item_t &m : r.messages.items) {
        const zyr_chain_tessal_message_hdr_t *h = zyr_tessal_hdr(m.message.data());
        if (h->type == ZYR_CHAIN_TESSAL_MSG_TYPE_PRE_COMMIT && zyr_tessal_hash_eq(h->candidate_hash, cand))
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

// Prepares the return from a vote. Coming from WAIT_CANDIDATE, the submitter's turn is given back,
// so the rollback chooses the same validator again; otherwise the vote would cost it the turn.
// Coming from another state, a node that is among the round's validators will roll back to
// WAIT_CANDIDATE and not to the stage it left.
void s_enter_voting(zyr_chain_tessal_session_t *s)
{
    zyr_chain_tessal_round_t &r = s->round;
    if (s->old_state == ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE) {
        zyr_chain_tessal_validator_t *v = zyr_chain_tessal_validator_find(r.validators, r.attempt_submit_validator);
        if (v && v->is_chosen)
            v->is_chosen = false;
        else
            log_it(ZYR_LOG_MSG, "Error: can't find current attmempt submit validator %s in signers list",
                   zyr_tessal_hex(r.attempt_submit_validator.hash).c_str());
    } else if (zyr_chain_tessal_me_in(s, r.validators))
        s->old_state = ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE;
}

// ---- finishing ----

void s_candidate_to_chain(zyr_chain_tessal_session_t *s, store_item *it)
{
    const zyr_chain_tessal_config_t &c = s->tessal->config;
    const bool debug = zyr_chain_tessal_debug(s);
    const uint16_t m = c.min_validators_count;
    const zyr_chain_tessal_round_t &r = s->round;
    if (!zyr_tessal_hash_eq(it->candidate_hash, r.attempt_candidate_hash)) {
        if (debug)
            log_it(ZYR_LOG_WARNING, "Trying to finish candidate of not the current attempt (%s but not %s)",
                   zyr_tessal_hex(r.attempt_candidate_hash).c_str(), zyr_tessal_hex(it->candidate_hash).c_str());
        return;
    }
    // The first failing test names the refusal. With a minimum of 3, three rejections refuse the
    // candidate whatever its approvals, and two approvals refuse it even with three signatures.
    const char *refusal = it->reject_count >= m       ? "Trying to finish rejected candidate %s"
                          : it->approve_count < m     ? "Trying to finish not properly approved candidate %s"
                          : it->signs.size() < m      ? "Trying to finish not properly signed candidate %s"
                          : it->precommit_count < m   ? "Trying to finish not properly precommited candidate %s"
                                                      : nullptr;
    if (refusal) {
        if (debug)
            log_it(ZYR_LOG_WARNING, refusal, zyr_tessal_hex(it->candidate_hash).c_str());
        return;
    }
    const std::string fh = zyr_tessal_hex(it->final_hash);
    if (debug)
        log_it(ZYR_LOG_MSG,
               "net:%s, chain:%s, round:%llu, attempt:%hhu Candidate %s passed the consensus!\nMove block %s to chains",
               zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), r.attempt_num,
               zyr_tessal_hex(it->candidate_hash).c_str(), fh.c_str());
    if (it->candidate.empty() || !s->chain->cb.callback_atom_add) {
        log_it(ZYR_LOG_ERROR, "Argument is NULL for s_session_candidate_to_chain");
        return;
    }
    std::vector<uint8_t> block = it->candidate;  // adding notifies, and the round may end meanwhile
    zyr_hash_fast_t final_hash = it->final_hash;
    zyr_chain_atom_verdict_t v =
        s->chain->cb.callback_atom_add(s->chain, block.data(), block.size(), &final_hash, true);
    // Only ATOM_ACCEPT updates the time of the last accepted block and announces it. A block that
    // is already present, rejected, thresholded or put on a fork is just logged, so this path
    // sends no notifications for it.
    switch ((int)v) {
    case ATOM_ACCEPT:
        log_it(ZYR_LOG_INFO, "block %s added in chain successfully", fh.c_str());
        s->tessal->ts_last_block_accepted = zyr_tessal_now();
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

}  // namespace

// ---- steps the round's files share ----

bool zyr_chain_tessal_last_hash(zyr_chain_tessal_session_t *s, zyr_hash_fast_t *out)
{
    *out = {};
    uint64_t n = 0;
    return zyr_chain_get_atom_last_hash_num(s->chain, 0, out, &n);
}

// The result points into the list itself, so a caller can change the validator's flags through it,
// as the choice of the submitter requires. It is valid only until the list is changed.
zyr_chain_tessal_validator_t *zyr_chain_tessal_validator_find(zyr_tessal_validators &list, const zyr_chain_addr_t &addr)
{
    for (zyr_chain_tessal_validator_t &v : list)
        if (!zyr_chain_tessal_addr_compare(&v, &addr))
            return &v;
    return nullptr;
}

bool zyr_chain_tessal_me_in(const zyr_chain_tessal_session_t *s, const zyr_tessal_validators &list)
{
    for (const zyr_chain_tessal_validator_t &v : list)
        if (!zyr_chain_tessal_addr_compare(&v, &s->my_signing_addr))
            return true;
    return false;
}

// ---- shared entry points ----

zyr_chain_tessal_store_item_t *zyr_chain_tessal_store_find(zyr_chain_tessal_session_t *s, const zyr_hash_fast_t *hash)
{
    // The key is the raw bytes of the candidate hash. The store keeps ownership of the item, so
    // the pointer must not be used after a call that may end the round.
    auto it = s->round.store.find(zyr_tessal_key(hash, sizeof(*hash)));
    return it == s->round.store.end() ? nullptr : (store_item *)it->second.get();
}

// Records the old state and the entry time, then runs the entry action. The fields are set first
// because the action may change the state again, as WAIT_CANDIDATE does when the SUBMIT is already
// there. A caller can't assume that the session is still in the requested state on return.
void zyr_chain_tessal_state_change(zyr_chain_tessal_session_t *s, uint8_t state, uint64_t now)
{
    if (state == ZYR_CHAIN_TESSAL_STATE_PREVIOUS) {
        // Rollback goes one step deep. After WAIT_CANDIDATE to VOTING, a rollback enters
        // WAIT_CANDIDATE and leaves PREVIOUS as the old state. A second rollback without an
        // ordinary change in between finds nothing to return to and ends the round.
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

// One tick of the state machine. It does nothing once the session is stopping or the state lies
// beyond VOTING. Otherwise it sends the START_SYNC that is due and then checks the time limit of
// the current state, making at most one transition itself.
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
    zyr_chain_tessal_startsync_resend(s, now);
    const uint64_t attempt_time = c.round_attempt_timeout;
    // A clock reading earlier than the stage's entry counts as no time passed; the unsigned
    // subtraction would otherwise give a huge value and end the stage at once.
    const uint64_t since = now >= s->ts_stage_entry ? now - s->ts_stage_entry : 0;
    switch (s->state) {
    case ZYR_CHAIN_TESSAL_STATE_START_SYNC: {
        s->attempt_timeout_factor = 1;
        if (!s->ts_round_sync_start)
            return;
        // A node that isn't among the round's validators sits the round out, except in emergency
        // mode. Its limit grows by the time the others may need: a timeout of 10 with 4 attempts
        // adds 10 * 4 * 6 = 240. The added part is kept below 65536.
        const bool skipping = !c.emergency_mode && !zyr_chain_tessal_me_in(s, r.validators);
        uint64_t limit = c.round_start_sync_timeout;
        if (skipping)
            limit += ((uint64_t)c.round_attempt_timeout * c.round_attempts_max * 6) % 65536;
        if (now < s->ts_round_sync_start || now - s->ts_round_sync_start < limit)
            return;
        if (r.attempt_num > c.round_attempts_max) {
            if (debug)
                log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu. Round finished by reason: attempts is out",
                       zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s));
            return s_round_end(s);
        }
        // Emergency mode asks only for enough validators online; the normal mode asks for enough
        // that are synchronised. Sitting out ends the round here as well, but isn't recorded as a
        // failed synchronisation.
        const uint16_t count = c.emergency_mode ? r.validators_online_count : r.validators_synced_count;
        if (count < c.min_validators_count || skipping) {
            if (debug)
                log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Round finished by reason: %s",
                       zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), r.attempt_num,
                       skipping ? "skipped" : "can't synchronize minimum number of validators");
            s->sync_failed = !skipping;
            return s_round_end(s);
        }
        r.id = zyr_chain_tessal_calc_round_id(s);
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu. Minimum count of validators are synchronized, wait to "
                   "submit candidate",
                   zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), r.attempt_num);
        return zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE, now);
    }
    case ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE:
        // The factor is 1 after START_SYNC, 2 after an attempt that timed out, and 4 after one
        // whose candidate was missing from the store. With an attempt timeout of 10 this state
        // then waits 10, 20 or 40.
        if (since < attempt_time * s->attempt_timeout_factor)
            return;
        if (debug)
            log_it(
                ZYR_LOG_MSG,
                "net:%s, chain:%s, round:%llu, attempt:%hhu. Attempt finished by reason: haven't cantidate submitted",
                zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), r.attempt_num);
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
        // Enough signatures lead on to the pre-commit only when the attempt's time is up, so on
        // this path signatures that come after the minimum still enter the final block.
        if (it->signs.size() >= c.min_validators_count) {
            if (debug)
                log_it(ZYR_LOG_MSG,
                       "net:%s, chain:%s, round:%llu, attempt:%hhu Candidate %s collected sings of minimum number of "
                       "validators, so to sent PRE_COMMIT",
                       zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), r.attempt_num,
                       zyr_tessal_hex(it->candidate_hash).c_str());
            return zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_COLLECT_PRECOMMITS, now);
        }
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu. Attempt finished by reason: cant't collect minimum "
                   "number of validator's signs",
                   zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), r.attempt_num);
        s->attempt_timeout_factor = 2;
        return zyr_chain_tessal_attempt_new(s);
    }
    case ZYR_CHAIN_TESSAL_STATE_COLLECT_PRECOMMITS:
        // Pre-commits and votes each get twice the attempt timeout, whatever the factor is. When
        // it runs out, this stage starts a new attempt, while VOTING rolls back to the state
        // before the vote.
        if (since < 2 * attempt_time)
            return;
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu. Attempt finished by reason: cant't collect minimum "
                   "number of validator's precommits with same final hash",
                   zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), r.attempt_num);
        s->attempt_timeout_factor = 2;
        return zyr_chain_tessal_attempt_new(s);
    case ZYR_CHAIN_TESSAL_STATE_VOTING:
        if (since < 2 * attempt_time)
            return;
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu. Voting finished by reason: cant't collect minimum "
                   "number of validator's votes for directive %s",
                   zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), r.attempt_num,
                   zyr_tessal_hex(r.directive_hash).c_str());
        return zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_PREVIOUS, now);
    default:
        return;
    }
}

// Checks a candidate with the chain and sends this node's APPROVE or REJECT to the validators. The
// replay at the start may end the round, so the block and the hash passed in must not live in the
// round's store; s_enter_wait_candidate passes its own copies.
void zyr_chain_tessal_candidate_verify(zyr_chain_tessal_session_t *s, const uint8_t *block, size_t size,
                                       const zyr_hash_fast_t *hash)
{
    if (!block || !size) {
        log_it(ZYR_LOG_ERROR, "Argument is NULL for s_session_candidate_verify");
        return;
    }
    zyr_chain_tessal_round_t &r = s->round;
    // Votes and signatures for this candidate that came before it was being verified are waiting
    // as unprocessed. Each is marked processed before it is replayed, so it goes through the
    // intake once, and the copies stay valid when the intake changes the message list.
    std::vector<std::vector<uint8_t>> replay;
    for (zyr_chain_tessal_message_item_t &m : r.messages.items) {
        const zyr_chain_tessal_message_hdr_t *h = zyr_tessal_hdr(m.message.data());
        if (m.unprocessed && zyr_tessal_hash_eq(h->candidate_hash, *hash) && h->attempt_num == r.attempt_num &&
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
    // Looked up only after the replay, which may have changed the store. It may be null, and that
    // is allowed for below.
    store_item *it = zyr_chain_tessal_store_find(s, hash);
    // The block verification recognises the node's own copy by its address.
    std::vector<uint8_t> copy(block, block + size);
    // The pointer names the local copy just for the time of the verification. Afterwards it must
    // move to the stored bytes or to null, because the copy is freed on return.
    s->processing_candidate = copy.data();
    zyr_chain_atom_verdict_t v = ATOM_REJECT;
    if (s->chain->cb.callback_atom_verify)
        v = s->chain->cb.callback_atom_verify(s->chain, copy.data(), copy.size(), hash);
    s->processing_candidate = it ? it->candidate.data() : nullptr;
    // A block that would land on a fork is approved like an accepted one. Every other verdict
    // gives REJECT, and so does a chain without a verification callback.
    const bool approve = v == ATOM_ACCEPT || v == ATOM_FORK;
    if (zyr_chain_tessal_debug(s))
        log_it(ZYR_LOG_MSG,
               approve ? "net:%s, chain:%s, round:%llu, attempt:%hhu Sent APPROVE candidate %s"
                       : "net:%s, chain:%s, round:%llu, attempt:%hhu Sent REJECT candidate %s",
               zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), r.attempt_num,
               zyr_tessal_hex(*hash).c_str());
    zyr_hash_fast_t h = *hash;
    zyr_chain_tessal_message_send(s, approve ? ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE : ZYR_CHAIN_TESSAL_MSG_TYPE_REJECT, &h,
                                  nullptr, 0, s->round.validators);
}

// Counts one validator's PRE_COMMIT when its final hash equals the one built here, and finishes
// the candidate when the minimum is reached.
void zyr_chain_tessal_candidate_precommit(zyr_chain_tessal_session_t *s, const uint8_t *m, size_t size)
{
    if (!m || size < ZYR_CHAIN_TESSAL_MSG_HDR_SIZE) {
        log_it(ZYR_LOG_ERROR, "Argument is NULL for s_session_candidate_precommit");
        return;
    }
    const zyr_chain_tessal_message_hdr_t *h = zyr_tessal_hdr(m);
    store_item *it = zyr_chain_tessal_store_find(s, &h->candidate_hash);
    if (!it) {
        log_it(ZYR_LOG_MSG,
               "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive PRE_COMMIT message for unknown candidate %s",
               zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num,
               zyr_tessal_hex(h->candidate_hash).c_str());
        return;
    }
    // A blank final hash means this node hasn't assembled the signed block yet. The message isn't
    // lost: s_enter_collect_precommits replays it from the round's list once the hash is known.
    if (zyr_tessal_is_blank(it->final_hash))
        return;
    zyr_hash_fast_t theirs = {};
    if (h->message_size >= sizeof(theirs))
        memcpy(&theirs, zyr_tessal_data(m), sizeof(theirs));
    const bool debug = zyr_chain_tessal_debug(s);
    // The data must be exactly one hash long. Shorter data leaves theirs at zero for the log, and
    // longer data is refused although its first bytes were copied.
    if (h->message_size != sizeof(theirs) || !zyr_tessal_hash_eq(theirs, it->final_hash)) {
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu. Candidate %s has different final hash of local and "
                   "remote validators\n(%s and %s)",
                   zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num,
                   zyr_tessal_hex(h->candidate_hash).c_str(), zyr_tessal_hex(it->final_hash).c_str(),
                   zyr_tessal_hex(theirs).c_str());
        return;
    }
    if (debug)
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive PRE_COMMIT: candidate %s",
               zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num,
               zyr_tessal_hex(h->candidate_hash).c_str());
    it->precommit_count++;
    // With a minimum of 3, the third matching message finishes the candidate; a fourth still
    // raises the count to 4 but stops here. Messages for a candidate other than the current
    // attempt's are counted without finishing anything.
    if (it->precommit_count < s->tessal->config.min_validators_count || it->precommitted ||
        !zyr_tessal_hash_eq(h->candidate_hash, s->round.attempt_candidate_hash))
        return;
    // Set before the block is added, so a PRE_COMMIT handled during or after the addition can't
    // send the same candidate to the chain again.
    it->precommitted = true;
    if (debug)
        log_it(ZYR_LOG_MSG,
               "net:%s, chain:%s, round:%llu, attempt:%hhu. Candidate %s precommited by minimum number of validators, "
               "try to finish this round",
               zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num,
               zyr_tessal_hex(h->candidate_hash).c_str());
    s_candidate_to_chain(s, it);
}


// Reacts to a block that entered the chain, whoever made it. The callback is held for the whole
// call, since both the new round and the fee or reward collection use the session.
void zyr_chain_tessal_on_new_block(zyr_chain_tessal_session_t *s, uint64_t cell_id, const zyr_hash_fast_t *block_hash)
{
    if (!zyr_chain_tessal_callback_acquire(s))
        return;
    zyr_hash_fast_t last = {};
    uint64_t n = 0;
    (void)zyr_chain_get_atom_last_hash_num(s->chain, cell_id, &last, &n);
    // A new round starts only when the chain's last block differs from the one this round was
    // built on. The flag is set before the call, so further notifications don't start another
    // round while one is on its way.
    if (!zyr_tessal_hash_eq(last, s->round.last_block_hash) && !s->new_round_enqueued) {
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

// Puts datums into the chain's pending block, the one s_take_pending_block later takes for a
// candidate, and returns how many went in. Null entries are skipped and not counted: {a, null, b}
// gives 2, so the result isn't an index into the array.
size_t zyr_chain_tessal_add_datums(zyr_chain_t *chain, zyr_chain_datum_t **datums, size_t count)
{
    zyr_chain_cs_blocks_t *b = chain ? zyr_chain_cs_blocks_get(chain) : nullptr;
    if (!b || !datums)
        return 0;
    size_t taken = 0;
    for (size_t i = 0; i < count; i++) {
        if (!datums[i])
            continue;
        // The block is opened with the first datum, on top of the last block of cell 0, and
        // further calls go on filling the same one until it is taken.
        if (!b->block_new) {
            zyr_hash_fast_t last = {};
            uint64_t n = 0;
            (void)zyr_chain_get_atom_last_hash_num(chain, 0, &last, &n);
            size_t size = 0;
            b->block_new = zyr_chain_block_new(zyr_tessal_is_blank(last) ? nullptr : &last, &size);
            b->block_new_size = b->block_new ? size : 0;
            if (!b->block_new)
                return taken;
        }
        size_t n =
            zyr_chain_block_datum_add(&b->block_new, b->block_new_size, datums[i], zyr_chain_datum_size(datums[i]));
        // A datum that can't be added ends the loop; the block keeps the datums already in it and
        // its size stays unchanged.
        if (!n)
            break;
        b->block_new_size = n;
        taken++;
    }
    return taken;
}

// Hands a block's notifications to the queue of a session of this chain. It returns false when the
// network has no registry or the chain has no session that is still running.
bool zyr_chain_tessal_block_taken(zyr_chain_t *chain, uint64_t cell_id, const zyr_hash_fast_t *hash)
{
    if (!chain || !hash)
        return false;
    bool l_queued = false;
    // The lock over the registries is taken before the registry's own, and both stay held while
    // the list is walked and the session is used. The notifiers run later from the session's
    // queue, not under these locks.
    std::shared_lock g(zyr_chain_tessal_registries_lock());
    zyr_chain_tessal_registry *r = zyr_chain_tessal_registry_of(chain->net_id);
    if (!r)
        return false;
    std::shared_lock l(r->lock);
    // The walk stops at the first running session of the chain, so the chain's notifiers aren't
    // queued once more for a further session.
    for (zyr_chain_tessal_session_t *s = r->head; s && !l_queued; s = s->next)
        if (s->chain == chain && !s->stopping.load()) {
            s_notify_queued(s, cell_id, *hash);
            l_queued = true;
        }
    return l_queued;
}
