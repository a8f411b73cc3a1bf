// TESSAL directives: the submitter's proposal to exclude (KICK) or take back (LIFT) a validator
// from its own miss counts, every validator's vote on a received directive, and the application
// of a passed one to the replicated penalty group. Processing thread only.
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_msg.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"

#include <string.h>
#include <time.h>

#include <algorithm>

#include "chain/node/base/zyr_chain_net.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_lasting.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/net/global_db/zyr_global_db.h"

// Carries a directive from proposal to effect. The submitter picks one validator from its penalty
// table and sends the directive to all validators; a receiver compares it with its own miss
// counts, moves the round to voting, replays votes that arrived early and sends its own. Applying
// a passed directive writes or deletes one record in the penalty group. The stake state steers
// every stage: 0 is a key that is not delegated, 1 one that may be kicked, -1 one that may be
// lifted.
#define LOG_TAG ZYR_TESSAL_LOG_TAG

namespace {

// The header takes 16 bytes, the type and length of the attached field 6 more, so the address
// starts at 22 and has 77 bytes. Receivers demand exactly this size, so a change here must reach
// all validators.
constexpr uint32_t c_directive_size = 99;
constexpr uint32_t c_directive_hdr_size = 16;
constexpr uint16_t c_tsd_signing_addr = 1;

std::string s_hex(const zyr_hash_fast_t &h)
{
    char buf[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&h, buf);
    return buf;
}

// Whatever is not KICK reads as LIFT, so the type has to be tested with s_is_kick_or_lift first.
const char *s_type_name(uint8_t type) { return type == ZYR_CHAIN_TESSAL_DIRECTIVE_KICK ? "KICK" : "LIFT"; }

bool s_is_kick_or_lift(uint8_t type)
{
    return type == ZYR_CHAIN_TESSAL_DIRECTIVE_KICK || type == ZYR_CHAIN_TESSAL_DIRECTIVE_LIFT;
}

// The signing address a KICK or LIFT record names (its size already checked).
zyr_chain_addr_t s_target(const uint8_t *d)
{
    zyr_chain_addr_t a;
    // Copied rather than cast, because offset 22 gives no alignment for the structure.
    memcpy(&a, d + 22, sizeof(a));
    return a;
}

// A passed directive's record this node refused by its database's own rule (no cluster takes the
// group, no write access): told once while it lasts, with its count; asking the peers for the
// group's records would meet the same refusal.
zyr_lasting s_penalty_refused;

// A passed directive's record this node could not write (or remove) leaves its penalty group
// unlike its peers', and with it the hash every START_SYNC compares: said, and the group's
// records asked of the peers that hold them.
void s_penalty_written(zyr_global_db_instance_t *a_dbi, int a_rc, const char *a_group, const char *a_key,
                       const void *, size_t, uint64_t, bool, void *)
{
    // A stored record also ends the refused state, so the recovery is told once after a run of
    // refusals.
    if (zyr_global_db_rc_is_held(a_rc)) {
        if (const zyr_lasting::tell t = s_penalty_refused.cleared())
            log_it(ZYR_LOG_NOTICE, "Penalty records are stored again%s", t.note().c_str());
        return;
    }
    if (zyr_global_db_rc_is_verdict(a_rc)) {
        if (const zyr_lasting::tell t = s_penalty_refused.occurred())
            log_it(ZYR_LOG_WARNING, "The penalty record %s of group %s is refused by this node's database (code %d)%s",
                   a_key ? a_key : "", a_group ? a_group : "", a_rc, t.note().c_str());
        return;
    }
    // Reached only for failures that are neither success nor a refusal by rule, where the peers'
    // copies can repair this node's group.
    const size_t asked = zyr_global_db_cluster_catch_up(a_dbi ? a_dbi : zyr_global_db_instance_get_default(), a_group);
    log_it(ZYR_LOG_ERROR,
           "Can't store the penalty record %s of group %s (code %d): its records differ from the other validators' "
           "until it catches up, %zu peer(s) asked for them",
           a_key ? a_key : "", a_group ? a_group : "", a_rc, asked);
}

}  // namespace

// The size is at byte 4, the time at 8, the field's type at 16, its length at 18 and the address
// at 22; unset bytes stay zero. Numbers are copied in the machine's own byte order.
std::vector<uint8_t> zyr_chain_tessal_directive_make(uint8_t type, const zyr_chain_addr_t *addr)
{
    std::vector<uint8_t> d(c_directive_size, 0);
    d[0] = 1;
    d[1] = type;
    memcpy(d.data() + 4, &c_directive_size, 4);
    // The time is part of the hashed bytes, so two directives on the same key made at different
    // moments have different hashes and their votes do not mix.
    uint64_t ns = zyr_clock_wall_ns();
    memcpy(d.data() + 8, &ns, 8);
    const uint16_t tsd_type = c_tsd_signing_addr;
    const uint32_t tsd_size = sizeof(zyr_chain_addr_t);
    memcpy(d.data() + 16, &tsd_type, 2);
    memcpy(d.data() + 18, &tsd_size, 4);
    memcpy(d.data() + 22, addr, sizeof(*addr));
    return d;
}

// Sends at most one directive a call and returns true only if it did. Further candidates wait for
// a later call.
bool zyr_chain_tessal_directive_step(zyr_chain_tessal_session_t *s)
{
    zyr_chain_tessal_round_t &r = s->round;
    const size_t n = r.all_validators.size();
    // At least two thirds must be online, compared without division: of 4 validators 3 are enough,
    // as 9 is not below 8, but 2 are not, as 6 is.
    if ((size_t)r.validators_online_count * 3 < n * 2) {
        log_it(ZYR_LOG_INFO, "Not enough validator online for directive, %u * 3 < %zu * 2", r.validators_online_count, n);
        return false;
    }
    if (zyr_chain_tessal_debug(s))
        log_it(ZYR_LOG_MSG, "Current consensus online %hu from %zu is acceptable, so issue the directive",
               r.validators_online_count, n);
    // A fixed walk order (the table has none of its own): by key.
    std::vector<std::string> keys;
    // Walking a copy of the keys also makes it possible to erase from the table during the walk.
    for (const auto &[k, item] : s->penalty)
        keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    uint8_t type = 0;
    zyr_chain_addr_t target = {};
    for (const std::string &k : keys) {
        const zyr_chain_tessal_penalty_item_t &p = s->penalty[k];
        const int state = zyr_chain_net_srv_stake_key_delegated(&p.signing_addr);
        // A key that is no longer delegated has nothing to be kicked from or lifted to, so its
        // counter goes. The reference p is dead after the erase.
        if (state == 0) {
            s->penalty.erase(k);
            continue;
        }
        // A kick needs the count at or over the threshold, a lift needs it back at exactly zero.
        // Counts in between propose nothing, so a validator does not swing between the two.
        if (state == 1 && p.miss_count >= c_tessal_kick_threshold)
            type = ZYR_CHAIN_TESSAL_DIRECTIVE_KICK;
        else if (state == -1 && p.miss_count == 0)
            type = ZYR_CHAIN_TESSAL_DIRECTIVE_LIFT;
        if (type) {
            target = p.signing_addr;
            break;
        }
    }
    if (!type)
        return false;
    std::vector<uint8_t> d = zyr_chain_tessal_directive_make(type, &target);
    zyr_hash_fast_t hash;
    zyr_hash_fast(d.data(), d.size(), &hash);
    if (zyr_chain_tessal_debug(s))
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu. Put on the vote my directive:%s",
               zyr_tessal_net_name(s->chain), zyr_tessal_chain_name(s->chain), (unsigned long long)r.id, r.attempt_num,
               s_hex(hash).c_str());
    // Noted before sending, so the time of the last directive is set whenever one goes out.
    s->tessal->ts_last_directive = (uint64_t)zyr_clock_wall_s();
    zyr_chain_tessal_message_send(s, ZYR_CHAIN_TESSAL_MSG_TYPE_DIRECTIVE, &hash, d.data(), d.size(), r.all_validators);
    return true;
}

// Malformed directives, and ones for another network or a key that is not delegated, are dropped
// with no vote and no change of state. An unknown type with a size of just the header is voted
// AGAINST.
void zyr_chain_tessal_directive_process(zyr_chain_tessal_session_t *s, const uint8_t *d, size_t size,
                                        const zyr_hash_fast_t *hash)
{
    if (size < c_directive_hdr_size)
        return;
    uint32_t dsize = 0;
    memcpy(&dsize, d + 4, 4);
    const uint8_t type = d[1];
    bool vote_for = false;
    if (s_is_kick_or_lift(type)) {
        // Both the stated size and the bytes received are tested, since the address is read from
        // the record right after.
        if (dsize != c_directive_size || size < c_directive_size) {
            log_it(ZYR_LOG_ERROR, "Invalid directive size %u (expected %u)", dsize, c_directive_size);
            return;
        }
        uint32_t tsd_size = 0;
        memcpy(&tsd_size, d + 18, 4);
        if (tsd_size != sizeof(zyr_chain_addr_t)) {
            log_it(ZYR_LOG_ERROR, "Invalid directive TSD size %u (expected %zu)", tsd_size, sizeof(zyr_chain_addr_t));
            return;
        }
        const zyr_chain_addr_t addr = s_target(d);
        if (addr.net_id != s->chain->net_id) {
            log_it(ZYR_LOG_WARNING, "Got directive to %s for invalid network id 0x%llx (current network id is 0x%llx",
                   s_type_name(type), (unsigned long long)addr.net_id, (unsigned long long)s->chain->net_id);
            return;
        }
        const int state = zyr_chain_net_srv_stake_key_delegated(&addr);
        if (state == 0) {
            log_it(ZYR_LOG_WARNING, "Trying to put to the vote directive type %s for non delegated key %s",
                   s_type_name(type), s_hex(addr.hash).c_str());
            return;
        }
        auto it = s->penalty.find(zyr_tessal_key(&addr, sizeof(addr)));
        const bool has = it != s->penalty.end();
        const uint16_t miss = has ? it->second.miss_count : 0;
        const bool kick = type == ZYR_CHAIN_TESSAL_DIRECTIVE_KICK;
        // For an included validator KICK gets a yes at the threshold or above, and LIFT below it
        // or with no counter. For an excluded one LIFT needs a counter that stands at zero, and
        // KICK gets a yes otherwise. So for each state exactly one of the two types is approved.
        if (state == 1)
            vote_for = kick ? has && miss >= c_tessal_kick_threshold : !has || miss < c_tessal_kick_threshold;
        else
            vote_for = kick ? !has || miss > 0 : has && miss == 0;
    } else if (dsize != c_directive_hdr_size) {
        log_it(ZYR_LOG_ERROR, "Invalid directive size %u (expected %u)", dsize, c_directive_hdr_size);
        return;
    }
    zyr_chain_tessal_round_t &r = s->round;
    if (zyr_chain_tessal_debug(s))
        log_it(ZYR_LOG_MSG, "net:%s, chain:%s, round:%llu, attempt:%hhu Send VOTE %s directive %s",
               zyr_tessal_net_name(s->chain), zyr_tessal_chain_name(s->chain), (unsigned long long)r.id, r.attempt_num,
               vote_for ? "FOR" : "AGAINST", s_hex(*hash).c_str());
    r.directive_hash = *hash;
    try {
        // The round keeps its own copy, as the bytes received belong to the caller. If it cannot
        // be allocated the pointer stays empty, and applying a null directive is refused.
        r.directive = std::make_shared<std::vector<uint8_t>>(d, d + std::min<size_t>(dsize, size));
    } catch (const std::bad_alloc &) {
        r.directive.reset();
    }
    // From here on a local copy is used, so nothing after the state change depends on the caller's
    // pointer.
    const zyr_hash_fast_t h = *hash;
    // The state changes before any vote is replayed or sent, so those votes meet a round that is
    // already voting.
    zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_VOTING, (uint64_t)zyr_clock_wall_s());
    // Votes can arrive before the directive they are about. They are copied out first and replayed
    // after the loop, because handling a packet may change the table being walked.
    std::vector<std::vector<uint8_t>> replay;
    for (zyr_chain_tessal_message_item_t &m : s->round.messages.items) {
        const auto *mh = (const zyr_chain_tessal_message_hdr_t *)m.message.data();
        // Only votes on this directive from the current attempt are taken, and clearing the mark
        // keeps them from being picked again.
        if (m.unprocessed && !memcmp(&mh->candidate_hash, &h, sizeof(h)) && mh->attempt_num == s->round.attempt_num &&
            (mh->type == ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR || mh->type == ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_AGAINST)) {
            m.unprocessed = false;
            replay.push_back(m.message);
        }
    }
    for (std::vector<uint8_t> &m : replay)
        zyr_chain_tessal_session_packet_in(s, nullptr, m.data(), m.size());
    zyr_chain_tessal_message_send(s, vote_for ? ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR : ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_AGAINST,
                                  &h, nullptr, 0, s->round.all_validators);
}

// Reads the key's state anew rather than relying on the vote, so a directive that has been
// overtaken by events changes nothing.
void zyr_chain_tessal_directive_apply(const std::vector<uint8_t> *d, const zyr_hash_fast_t *hash)
{
    if (!d || d->size() < c_directive_hdr_size) {
        log_it(ZYR_LOG_ERROR, "Can't apply NULL directive");
        return;
    }
    const uint8_t type = (*d)[1];
    // The size is tested here too, because the address is read without a check of its own.
    if (!s_is_kick_or_lift(type) || d->size() < c_directive_size) {
        log_it(ZYR_LOG_ERROR, "Unknown directive type %hu to apply", (uint16_t)type);
        return;
    }
    const zyr_chain_addr_t addr = s_target(d->data());
    const std::string text = zyr_chain_addr_to_str_static_(&addr).s;
    const int state = zyr_chain_net_srv_stake_key_delegated(&addr);
    if (state == 0) {
        log_it(ZYR_LOG_WARNING, "Invalid key %s with directive type %s applying", text.c_str(), s_type_name(type));
        return;
    }
    zyr_chain_net_t *net = zyr_chain_net_by_id(addr.net_id);
    // The group is named after the network in the address; with no such network the name part is
    // left empty.
    const std::string group = std::string("tessal.") + (net && net->name ? net->name : "") + ".penalty";
    const std::string h = s_hex(*hash), pk = s_hex(addr.hash);
    // The record carries no value: the address text as its key is the whole content, and lifting
    // deletes that same key. Both writes report to s_penalty_written, so the messages logged here
    // only say that the change was queued.
    if (state == 1 && type == ZYR_CHAIN_TESSAL_DIRECTIVE_KICK) {
        (void)zyr_global_db_set(group.c_str(), text.c_str(), nullptr, 0, false, s_penalty_written, nullptr);
        log_it(ZYR_LOG_MSG, "Applied %s directive to exclude validator %s with pkey hash %s from consensus", h.c_str(),
               text.c_str(), pk.c_str());
    } else if (state == -1 && type == ZYR_CHAIN_TESSAL_DIRECTIVE_LIFT) {
        (void)zyr_global_db_del(group.c_str(), text.c_str(), s_penalty_written, nullptr);
        log_it(ZYR_LOG_MSG, "Applied %s directive to include validator %s with pkey hash %s in consensus", h.c_str(),
               text.c_str(), pk.c_str());
    } else {
        // Two cases get here: LIFT for a validator already included, and KICK for one already
        // excluded.
        const char *where = state == 1 || type == ZYR_CHAIN_TESSAL_DIRECTIVE_LIFT ? "included in" : "excluded from";
        log_it(ZYR_LOG_MSG, "No need to apply directive %s. Validator %s with pkey hash %s already %s consensus",
               h.c_str(), text.c_str(), pk.c_str(), where);
    }
}
