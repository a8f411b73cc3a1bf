// TESSAL handlers by message type on the session's processing thread: SUBMIT, APPROVE and
// REJECT, COMMIT_SIGN, the votes on a directive, the directive itself and START_SYNC, with the
// liveness marks of validators seen in a round.
#include <string.h>

#include <algorithm>
#include <new>

#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_msg.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_round.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_validators.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_sign.h"

// Moves a session through its round as messages arrive: the handlers check the payload, update the
// counts and the candidate store in the round, and on reaching a threshold change the state or
// send the next message. START_SYNC brings validators to one attempt, SUBMIT stores a candidate,
// enough APPROVE messages make this node send its COMMIT_SIGN, and collected signatures lead on to
// the pre-commits. Votes on a directive are counted beside that flow. A message that arrives
// before its candidate or directive is marked unprocessed instead of being lost. The handlers
// change shared session state without taking a lock, so they depend on running on one thread.
#define LOG_TAG ZYR_TESSAL_LOG_TAG

namespace {

using store_item = zyr_chain_tessal_store_item_t;

// Takes a candidate in stages: an empty one ends the attempt, an emergency block needs a listed
// sender, the hash must match, and then the bytes enter the round's store. Only a candidate from
// the attempt's submitter goes on to verification.
void s_on_submit(zyr_chain_tessal_session_t *s, const uint8_t *m, const zyr_chain_addr_t &sender)
{
    const zyr_chain_tessal_message_hdr_t *h = zyr_tessal_hdr(m);
    const bool debug = zyr_chain_tessal_debug(s);
    // Stamped before any check, so an empty or declined SUBMIT also counts as the last one seen.
    s->tessal->ts_last_submit = zyr_tessal_now();
    if (!h->message_size || zyr_tessal_is_blank(h->candidate_hash)) {
        if (debug)
            log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive SUBMIT candidate NULL",
                   zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num);
        // An empty candidate means there is nothing to vote on in this attempt, so the next one
        // starts at once rather than waiting for approvals.
        zyr_chain_tessal_attempt_new(s);
        return;
    }
    const auto *block = (const zyr_chain_block_t *)zyr_tessal_data(m);
    const size_t size = h->message_size;
    // The size test comes first because the meta lookup reads a block header, which a shorter
    // payload does not hold.
    if (size >= ZYR_CHAIN_BLOCK_HEADER_SIZE && zyr_chain_block_meta_get(block, size, ZYR_CHAIN_BLOCK_META_EMERGENCY)) {
        bool allowed = false;
        for (const zyr_chain_addr_t &a : s->tessal->config.emergency_validators) {
            // A blank entry in the configured list is skipped, so it can never match a sender
            // whose hash is blank too.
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
                       zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num,
                       zyr_tessal_hex(sender.hash).c_str());
            return;
        }
        // An emergency sender need not be the validator whose turn it is. Recording it as the
        // attempt's submitter lets its candidate pass the address comparison at the end of this
        // function and become the current one.
        s->round.attempt_submit_validator = sender;
    }
    zyr_hash_fast_t hash;
    // The hash is computed over the payload itself and not taken from the header. Later messages
    // name the candidate by this hash, so the store key has to stand for the bytes really held.
    zyr_hash_fast(block, size, &hash);
    if (!zyr_tessal_hash_eq(hash, h->candidate_hash)) {
        if (debug)
            log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Decline SUBMIT candidate with broken hash",
                   zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num);
        return;
    }
    if (debug)
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive SUBMIT candidate %s, size %zu",
               zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num,
               zyr_tessal_hex(hash).c_str(), size);
    // Storing the same candidate again would replace its entry with a fresh one and lose the
    // approvals, rejections and signatures already gathered there.
    if (zyr_chain_tessal_store_find(s, &hash)) {
        log_it(ZYR_LOG_WARNING, "Duplicate candidate: %s", zyr_tessal_hex(hash).c_str());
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
    // A candidate from another sender stays in the store and can gather counts, but it does not
    // become the attempt's current candidate, so those counts trigger nothing in the approve and
    // reject handler.
    if (zyr_tessal_addr_eq(sender, s->round.attempt_submit_validator)) {
        s->round.attempt_candidate_hash = hash;
        zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_COLLECT_SIGNS, zyr_tessal_now());
        // Verification works on its own copy: the buffer stays valid even if the store entry goes
        // away during the call, and the stored bytes, which are signed later, stay as they were
        // received.
        std::vector<uint8_t> copy = it->candidate;
        zyr_chain_tessal_candidate_verify(s, copy.data(), copy.size(), &hash);
    }
}

// Flags the queued message with this hash so that it can be taken up again once the candidate or
// directive it refers to is known. The item is looked up in the round's message list, so a message
// that is not in that list is left without a mark.
void s_mark_unprocessed(zyr_chain_tessal_session_t *s, const zyr_hash_fast_t *message_hash)
{
    for (zyr_chain_tessal_message_item_t &m : s->round.messages.items)
        if (zyr_tessal_hash_eq(m.message_hash, *message_hash))
            m.unprocessed = true;
}

// Counts one vote for a stored candidate and acts when the configured minimum is reached: approval
// leads to this node's signature, rejection to a new attempt. The counts live in the store entry,
// so each candidate keeps its own.
void s_on_approve_reject(zyr_chain_tessal_session_t *s, const uint8_t *m, const zyr_hash_fast_t *message_hash)
{
    const zyr_chain_tessal_message_hdr_t *h = zyr_tessal_hdr(m);
    const char *type = zyr_chain_tessal_msg_type_to_str(h->type);
    store_item *it = zyr_chain_tessal_store_find(s, &h->candidate_hash);
    if (!it) {
        log_it(ZYR_LOG_MSG,
               "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive %s message for unknown candidate %s, process it "
               "later",
               zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num, type,
               zyr_tessal_hex(h->candidate_hash).c_str());
        s_mark_unprocessed(s, message_hash);
        return;
    }
    const bool debug = zyr_chain_tessal_debug(s);
    if (debug)
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive %s: candidate %s", zyr_tessal_net(s),
               zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num, type,
               zyr_tessal_hex(h->candidate_hash).c_str());
    const uint16_t min = s->tessal->config.min_validators_count;
    // Votes for a candidate that is not the current one are still counted below. If it becomes
    // current later, the next vote sees the whole total, which is why the thresholds are tested as
    // a range and not as an exact number.
    const bool current = zyr_tessal_hash_eq(h->candidate_hash, s->round.attempt_candidate_hash);
    if (h->type == ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE) {
        it->approve_count++;
        // With a minimum of 3, the first two approvals return here, the third goes on to sign, and
        // a fourth returns because the approved flag is set. Without the flag, every further
        // approval would send another COMMIT_SIGN.
        if (it->approve_count < min || it->approved || !current)
            return;
        it->approved = true;
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu. Candidate %s approved by minimum number of "
                   "validators, let's sign it",
                   zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num,
                   zyr_tessal_hex(h->candidate_hash).c_str());
        // The signature covers the block header and the part before the signature section, so
        // signatures appended later do not change what was signed. The minimum keeps the length
        // inside the candidate. s_on_commit_sign rebuilds the same range, so the two calculations
        // must stay alike.
        size_t off =
            zyr_chain_block_get_sign_offset((const zyr_chain_block_t *)it->candidate.data(), it->candidate.size());
        zyr_sign_t *sig = zyr_sign_create_with_hash_type(
            s->tessal->config.sign_key, it->candidate.data(),
            std::min(it->candidate.size(), ZYR_CHAIN_BLOCK_HEADER_SIZE + off), ZYR_SIGN_HASH_TYPE_DEFAULT);
        if (!sig) {
            log_it(ZYR_LOG_ERROR, "Can't sign candidate %s", zyr_tessal_hex(h->candidate_hash).c_str());
            return;
        }
        zyr_hash_fast_t cand = h->candidate_hash;
        zyr_chain_tessal_message_send(s, ZYR_CHAIN_TESSAL_MSG_TYPE_COMMIT_SIGN, &cand, sig, zyr_sign_get_size(sig),
                                      s->round.validators);
        // The signature buffer is owned by this function and is released once the send call has
        // returned.
        free(sig);
        return;
    }
    it->reject_count++;
    if (it->reject_count < min || it->rejected || !current)
        return;
    // Set before the new attempt starts, so further REJECT messages for this candidate cannot end
    // another attempt.
    it->rejected = true;
    if (debug)
        log_it(ZYR_LOG_MSG,
               "net:%s, chain:%s, round:%llu, attempt:%hhu. Candidate %s rejected by minimum number of validators, "
               "attempt failed",
               zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num,
               zyr_tessal_hex(h->candidate_hash).c_str());
    zyr_chain_tessal_attempt_new(s);
}

// Accepts a validator's signature on a stored candidate. The length checks come first, then the
// lookup, then the sender's place in the round, and the costly signature check last. Only a
// signature that passes all of them is counted towards leaving the signing state.
void s_on_commit_sign(zyr_chain_tessal_session_t *s, const uint8_t *m, const zyr_hash_fast_t *message_hash,
                      const zyr_chain_addr_t &sender)
{
    const zyr_chain_tessal_message_hdr_t *h = zyr_tessal_hdr(m);
    const size_t size = h->message_size;
    const auto *sig = (const zyr_sign_t *)zyr_tessal_data(m);
    // The signature's own size is read from its header, so the payload must hold at least that
    // header before zyr_sign_get_size may be called.
    if (size < ZYR_SIGN_HEADER_SIZE) {
        log_it(ZYR_LOG_WARNING,
               "Wrong commit_sign message size, have %zu bytes for candidate sign section when requires at least %zu "
               "bytes",
               size, (size_t)ZYR_SIGN_HEADER_SIZE);
        return;
    }
    // The size the signature declares must fill the payload exactly. The copy kept in the store is
    // cut by this size, so a difference would keep a truncated signature or stray bytes.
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
               zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num,
               zyr_tessal_hex(h->candidate_hash).c_str());
        s_mark_unprocessed(s, message_hash);
        return;
    }
    // Looked up among this round's validators and not in the full list, because the number of
    // signatures is compared below with the count of synced validators of the round.
    if (!zyr_chain_tessal_validator_find(s->round.validators, sender)) {
        log_it(ZYR_LOG_WARNING,
               "net:%s, chain:%s, round:%llu, attempt:%hhu. Decline COMMIT_SIGN message for validator %s not present "
               "in current validator's list",
               zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num,
               zyr_tessal_hex(sender.hash).c_str());
        return;
    }
    const bool debug = zyr_chain_tessal_debug(s);
    if (debug)
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive COMMIT_SIGN: candidate %s",
               zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num,
               zyr_tessal_hex(h->candidate_hash).c_str());
    size_t off = zyr_chain_block_get_sign_offset((const zyr_chain_block_t *)it->candidate.data(), it->candidate.size());
    // The candidate may already be the final block: only its unsigned part was signed.
    size_t signed_size = std::min(it->candidate.size(), ZYR_CHAIN_BLOCK_HEADER_SIZE + off);
    std::vector<uint8_t> image(it->candidate.begin(), it->candidate.begin() + (long)signed_size);
    if (image.size() >= ZYR_CHAIN_BLOCK_HEADER_SIZE) {
        // The size field in the header also counts signatures once they are appended, while the
        // signer hashed the block without them. If the unsigned section is 500 bytes and the field
        // has grown to 900, the image gets 500 again. Only the copy is changed, the stored
        // candidate keeps its field.
        uint32_t section = (uint32_t)off;
        memcpy(image.data() + offsetof(zyr_chain_block_hdr_t, meta_n_datum_n_signs_size), &section, sizeof(section));
    }
    int rc = zyr_sign_verify_by_pkey(sig, image.data(), image.size(), zyr_chain_tessal_get_pkey(sig, s->chain->net_id));
    if (rc) {
        log_it(ZYR_LOG_WARNING, "Candidate: %s sign is incorrect: code %d", zyr_tessal_hex(h->candidate_hash).c_str(),
               rc);
        return;
    }
    try {
        // The message buffer belongs to the caller, so the store keeps its own copy of the
        // signature bytes.
        it->signs.emplace_back((const uint8_t *)sig, (const uint8_t *)sig + size);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return;
    }
    // Waits for the validators that synced in this round, not for the configured minimum. With 4
    // synced, the fourth stored signature moves the session on to collecting pre-commits.
    if (it->signs.size() == s->round.validators_synced_count) {
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu. Candidate %s collected signs of all synced validators",
                   zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num,
                   zyr_tessal_hex(h->candidate_hash).c_str());
        zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_COLLECT_PRECOMMITS, zyr_tessal_now());
    }
}

// Counts votes on the round's directive. Two thirds in favour apply it, two thirds against drop
// it, and either way the session goes back to its previous state.
void s_on_vote(zyr_chain_tessal_session_t *s, const uint8_t *m, const zyr_hash_fast_t *message_hash)
{
    const zyr_chain_tessal_message_hdr_t *h = zyr_tessal_hdr(m);
    const bool vote_for = h->type == ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR;
    const char *vote = vote_for ? "FOR" : "AGAINST";
    zyr_chain_tessal_round_t &r = s->round;
    if (zyr_tessal_is_blank(h->candidate_hash)) {
        log_it(ZYR_LOG_WARNING, "Receive VOTE %s for empty directive", vote);
        return;
    }
    // A vote may overtake the directive it refers to. It is marked for later instead of being
    // counted, since a count without a known directive would go to whichever one comes next.
    if (!zyr_tessal_hash_eq(h->candidate_hash, r.directive_hash)) {
        if (zyr_chain_tessal_debug(s))
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, attempt:%hhu.Received VOTE %s unknown directive, it will be "
                   "processed later",
                   zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num, vote);
        s_mark_unprocessed(s, message_hash);
        return;
    }
    if (zyr_chain_tessal_debug(s))
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive VOTE %s directive %s",
               zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num, vote,
               zyr_tessal_hex(h->candidate_hash).c_str());
    // The share is taken of all validators, not only those chosen for this round.
    const size_t all = r.all_validators.size();
    if (!vote_for) {
        r.votes_against_count++;
        // Multiplying both sides keeps two thirds exact without fractions. With 7 validators the
        // bound is 14: four votes give 12 and are too few, five give 15 and are enough.
        if (3 * (size_t)r.votes_against_count >= 2 * all)
            zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_PREVIOUS, zyr_tessal_now());
        return;
    }
    // Once applied, late votes in favour are ignored, so the directive is not applied a second
    // time in the round.
    if (r.directive_applied)
        return;
    r.votes_for_count++;
    if (3 * (size_t)r.votes_for_count >= 2 * all) {
        // The cast is not checked at run time: whatever code sets the round's directive must store
        // a byte vector there.
        zyr_chain_tessal_directive_apply(std::static_pointer_cast<std::vector<uint8_t>>(r.directive).get(),
                                         &r.directive_hash);
        r.directive_applied = true;
        zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_PREVIOUS, zyr_tessal_now());
    }
}

void s_on_directive(zyr_chain_tessal_session_t *s, const uint8_t *m)
{
    const zyr_chain_tessal_message_hdr_t *h = zyr_tessal_hdr(m);
    // The first directive holds for the whole round. Replacing it would leave votes already
    // counted standing for another directive.
    if (s->round.directive) {
        log_it(ZYR_LOG_WARNING, "Only one directive can be processed by round");
        return;
    }
    const size_t size = h->message_size;
    uint32_t own = 0;
    // Bytes 4 to 7 of the directive carry its own total size, which must equal the payload size.
    // They are copied out because the payload may not be aligned for a 32-bit read, and only when
    // at least 16 bytes are present.
    if (size >= 16)
        memcpy(&own, zyr_tessal_data(m) + 4, 4);
    if (size < 16 || own != size) {
        log_it(ZYR_LOG_WARNING, "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive DIRECTIVE with invalid size %zu)",
               zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num, size);
        return;
    }
    zyr_hash_fast_t hash;
    zyr_hash_fast(zyr_tessal_data(m), size, &hash);
    const bool debug = zyr_chain_tessal_debug(s);
    if (!zyr_tessal_hash_eq(hash, h->candidate_hash)) {
        if (debug)
            log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive DIRECTIVE hash broken",
                   zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num);
        return;
    }
    if (debug)
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Receive DIRECTIVE hash %s, size %zu",
               zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), h->attempt_num,
               zyr_tessal_hex(hash).c_str(), size);
    // Stamped only after the size and hash checks, unlike the SUBMIT time, so a broken directive
    // does not count as the last one.
    s->tessal->ts_last_directive = zyr_tessal_now();
    zyr_chain_tessal_directive_process(s, zyr_tessal_data(m), size, &hash);
}

// Whether the validator behind this round's attempt is yet to be told it this round (and it is
// now counted as told).
bool s_tell_behind(zyr_chain_tessal_session_t *s, const zyr_chain_addr_t &sender)
{
    // The insert reports true only when the key was not yet in the set, so one call both asks and
    // records. If memory runs out the answer is false and nothing is sent.
    try {
        return s->told_behind.insert(zyr_tessal_key(&sender.hash, sizeof(sender.hash))).second;
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return false;
    }
}

// Compares the sender's sync attempt with this node's. A lower one is answered and dropped, a
// higher one may pull this node forward, and an equal one is answered where needed. When every
// validator of the round has synced, the session starts to wait for a candidate.
void s_on_start_sync(zyr_chain_tessal_session_t *s, const uint8_t *m, const zyr_chain_addr_t &sender,
                     uint16_t previous_version)
{
    const zyr_chain_tessal_message_hdr_t *h = zyr_tessal_hdr(m);
    zyr_chain_tessal_round_t &r = s->round;
    const zyr_chain_tessal_config_t &c = s->tessal->config;
    const bool debug = zyr_chain_tessal_debug(s), trace = zyr_chain_tessal_trace(s);
    // The payload is the 8-byte sync attempt followed by a 16-byte database hash.
    if (h->message_size != 24) {
        log_it(ZYR_LOG_WARNING, "Invalid START_SYNC message size");
        return;
    }
    uint64_t a = 0;
    memcpy(&a, zyr_tessal_data(m), 8);
    const uint8_t *their_hash = zyr_tessal_data(m) + 8;
    // Recorded before the hash and attempt checks, so a validator with a different database or an
    // old attempt still counts as alive.
    if (zyr_chain_tessal_validator_find(r.all_validators, sender))
        s->heard[zyr_tessal_key(&sender.hash, sizeof(sender.hash))] = zyr_tessal_now();
    if (debug)
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu Receive START_SYNC: from validator:%s, sync attempt %llu",
               zyr_tessal_net(s), zyr_tessal_chain(s), (unsigned long long)h->round_id,
               zyr_tessal_hex(sender.hash).c_str(), (unsigned long long)a);
    if (!s->sync_hash_ready)
        zyr_chain_tessal_db_calc_sync_hash(s);
    // The database hash differs between protocol versions, so the comparison uses the one that
    // matches the version of the incoming message.
    const uint8_t *local = h->version == ZYR_CHAIN_TESSAL_PROTOCOL_VERSION_LEGACY ? s->db_hash_legacy : s->db_hash;
    const bool known_version = previous_version == 8 || previous_version == 9;
    if (!c.emergency_mode && memcmp(their_hash, local, 16)) {
        if (trace)
            log_it(ZYR_LOG_DEBUG, "START_SYNC hash mismatch from %s: msg_v=%hu", zyr_tessal_hex(sender.hash).c_str(),
                   h->version);
        // A mismatch in a legacy message may come from the version alone. If the sender's previous
        // version is neither 8 nor 9, it is sent a START_SYNC of the current protocol, while its
        // own message is still refused.
        if (h->version == ZYR_CHAIN_TESSAL_PROTOCOL_VERSION_LEGACY && !known_version)
            if (const zyr_chain_tessal_validator_t *v = zyr_chain_tessal_validator_find(r.all_validators, sender)) {
                if (trace)
                    log_it(ZYR_LOG_DEBUG, "Send START_SYNC probe v%u to %s after legacy mismatch",
                           ZYR_CHAIN_TESSAL_PROTOCOL_VERSION, zyr_tessal_hex(sender.hash).c_str());
                zyr_chain_tessal_send_sync_single(s, v, ZYR_CHAIN_TESSAL_PROTOCOL_VERSION, s->db_hash);
            }
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu, sync_attempt %llu SYNC message is rejected cause DB hash mismatch",
                   zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), (unsigned long long)r.sync_attempt);
        return;
    }
    const uint64_t cur = r.sync_attempt;
    if (a < cur) {
        if (debug)
            log_it(ZYR_LOG_MSG,
                   "net:%s, chain:%s, round:%llu SYNC message is rejected because current sync attempt %llu is "
                   "greater than meassage sync attempt %llu",
                   zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), (unsigned long long)cur,
                   (unsigned long long)a);
        // A validator behind the current attempt (one back from a restart starts at the first)
        // is sent this node's START_SYNC of the current attempt, once a round: with enough of
        // them it leads its own round forward to this attempt and joins it, instead of each side
        // waiting out its back-off for the other.
        if (const zyr_chain_tessal_validator_t *v = zyr_chain_tessal_validator_find(r.all_validators, sender))
            if (s_tell_behind(s, sender))
                zyr_chain_tessal_send_sync_single(s, v, h->version, local);
        return;
    }
    if (a > cur) {
        // Limits how far one message can move the attempt: a lead of 65535 passes, 65536 is
        // refused.
        if (a - cur > 0xffff) {
            if (debug)
                log_it(ZYR_LOG_MSG,
                       "net:%s, chain:%s, round:%llu SYNC message is rejected - too much sync attempt difference %llu",
                       zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), (unsigned long long)(a - cur));
            return;
        }
        if (s->round_fast_forward) {
            if (debug)
                log_it(ZYR_LOG_MSG,
                       "net:%s, chain:%s, round:%llu SYNC message is rejected - round already in fast-forward state",
                       zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s));
            return;
        }
        const std::string by = zyr_tessal_key(&sender.hash, sizeof(sender.hash));
        size_t ahead = 0;
        try {
            // Each sender has one entry with its highest attempt, so repeats do not raise the
            // count. With this node at 5 and entries of 9, 7 and 4, two are ahead, which is enough
            // for a minimum of 3.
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
                       zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), ahead, needed);
            return;
        }
        // One validator can lead only one fast-forward until this set is emptied, so a single
        // sender with ever higher attempts cannot keep restarting the round. Its message is parked
        // all the same.
        if (s->fast_forward_by.count(by)) {
            zyr_chain_tessal_sync_queue_add(s, m, message_size);
            if (debug)
                log_it(ZYR_LOG_MSG,
                       "net:%s, chain:%s, round:%llu SYNC message is rejected - validator %s has fast-forwarded "
                       "since the last round started here",
                       zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s),
                       zyr_tessal_hex(sender.hash).c_str());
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
                   zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), (unsigned long long)a,
                   (unsigned long long)cur);
        // The message that leads the jump is parked too, so the round that follows can count its
        // sender.
        zyr_chain_tessal_sync_queue_add(s, m, message_size);
        s->round_fast_forward = true;
        // Both values are set one short of the sender's: a message with round 41 and attempt 9
        // leaves 40 and 8 here. A round of 0 stays 0 instead of wrapping round, and the attempt
        // cannot wrap because it is above the current one.
        r.id = h->round_id ? h->round_id - 1 : 0;
        r.sync_attempt = a - 1;
        s->sync_unreached.clear();  // this round is over: none of its START_SYNC goes out again
        (void)zyr_chain_tessal_new_round_schedule(s);
    } else {
        const zyr_chain_tessal_validator_t *v = zyr_chain_tessal_validator_find(r.all_validators, sender);
        // This node has not yet announced the attempt, so it answers the sender directly, in a
        // protocol version that peer can read, and then starts its own START_SYNC round of sends.
        if (!r.sync_sent) {
            if (v && known_version) {
                uint16_t version = zyr_chain_tessal_peer_version_resolve(s, v, 8);
                zyr_chain_tessal_send_sync_single(
                    s, v, version,
                    version == ZYR_CHAIN_TESSAL_PROTOCOL_VERSION_LEGACY ? s->db_hash_legacy : s->db_hash);
            } else if (v)
                zyr_chain_tessal_send_sync_single(s, v, ZYR_CHAIN_TESSAL_PROTOCOL_VERSION, s->db_hash);
            zyr_chain_tessal_send_startsync(s, &sender);
        } else if (v && !known_version)
            zyr_chain_tessal_send_sync_single(s, v, ZYR_CHAIN_TESSAL_PROTOCOL_VERSION, s->db_hash);
    }
    // Reached with an equal attempt and after a fast-forward; the refused messages have returned
    // before this point.
    zyr_chain_tessal_validator_mark_online(s, &sender);
    zyr_chain_tessal_validator_t *v = zyr_chain_tessal_validator_find(r.validators, sender);
    // The round's validator list has its own synced flag, apart from the one set in the full list.
    // A repeated START_SYNC stops here, so each validator is counted once.
    if (!v || v->is_synced)
        return;
    v->is_synced = true;
    r.validators_synced_count++;
    if (r.validators_synced_count != r.validators.size())
        return;
    r.id = zyr_chain_tessal_calc_round_id(s);
    // A node that is not among the round's validators computes the round id but does not move on
    // to wait for a candidate. Emergency mode lifts that condition.
    const bool skip = !c.emergency_mode && !zyr_chain_tessal_me_in(s, r.validators);
    if (debug)
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. All validators are synchronized, %s",
               zyr_tessal_net(s), zyr_tessal_chain(s), zyr_tessal_round(s), r.attempt_num,
               skip ? "but round is skipped" : "wait to submit candidate");
    if (!skip)
        zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE, zyr_tessal_now());
}

// Sends a message to its handler by type and ignores unknown types. Only the header's presence is
// checked here: most handlers take the payload length from the header, so the caller must pass a
// buffer that really holds that much.
void s_handler(zyr_chain_tessal_session_t *s, const uint8_t *m, size_t size, const zyr_hash_fast_t *message_hash,
               const zyr_chain_addr_t *sender, uint16_t previous_version)
{
    if (!s || !m || size < ZYR_CHAIN_TESSAL_MSG_HDR_SIZE || !sender)
        return;
    switch (zyr_tessal_hdr(m)->type) {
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
}  // namespace

// ---- shared entry points ----

zyr_chain_tessal_type_handler_t zyr_chain_tessal_default_type_handler() { return s_handler; }

// Marks a validator as seen in this round and works off its penalty by one miss for each call. The
// penalty part also runs for an address missing from the validator list.
void zyr_chain_tessal_validator_mark_online(zyr_chain_tessal_session_t *s, const zyr_chain_addr_t *addr)
{
    zyr_chain_tessal_round_t &r = s->round;
    const bool debug = zyr_chain_tessal_debug(s) && zyr_log_level_get() <= ZYR_LOG_DEBUG;
    if (zyr_chain_tessal_validator_t *v = zyr_chain_tessal_validator_find(r.all_validators, *addr)) {
        if (!v->is_synced)
            r.validators_online_count++;
        v->is_synced = true;
        if (debug)
            log_it(ZYR_LOG_DEBUG, "Mark validator %s as online", zyr_tessal_hex(addr->hash).c_str());
    } else
        log_it(ZYR_LOG_ERROR, "Can't find validator %s in validators list", zyr_tessal_hex(addr->hash).c_str());
    // Penalties are keyed by the whole address, while the session's other sets in these handlers
    // use only its hash, so the keys cannot be exchanged.
    const std::string key = zyr_tessal_key(addr, sizeof(*addr));
    const int state = zyr_chain_net_srv_stake_key_delegated(addr);
    auto it = s->penalty.find(key);
    if (it == s->penalty.end()) {
        if (state != -1)
            return;
        if (zyr_log_level_get() <= ZYR_LOG_DEBUG)
            log_it(ZYR_LOG_DEBUG, "Validator %s not in penalty list, but currently disabled",
                   zyr_tessal_hex(addr->hash).c_str());
        try {
            // A validator found disabled without an entry is entered at the kick threshold and
            // loses one miss just below, so it has to be seen that many times to reach zero.
            it = s->penalty.emplace(key, zyr_chain_tessal_penalty_item_t{*addr, c_tessal_kick_threshold}).first;
        } catch (const std::bad_alloc &) {
            log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
            return;
        }
    }
    uint16_t &m = it->second.miss_count;
    if (debug)
        log_it(ZYR_LOG_DEBUG, "Decrement miss count %d for addr %s. Miss count for kick is %d", m,
               zyr_tessal_hex(addr->hash).c_str(), (int)c_tessal_kick_threshold);
    // The count is unsigned, so lowering it at 0 would wrap to 65535.
    if (m > 0)
        m--;
    // The entry goes only when the count is 0 and the validator is no longer disabled. One still
    // disabled stays listed at 0 until a later call finds its state changed. The reference to the
    // count is invalid after the erase.
    if (m == 0 && state != -1)
        s->penalty.erase(it);
}
