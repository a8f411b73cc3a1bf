/*
 * The voting service's side of the ledger: the checks of poll creation, vote and cancellation
 * transactions (each run once to check and once to apply), the coin checks that keep a coin
 * from backing two votes in one poll, the removal callback and the service tag.
 *
 * Transactions reach these checks from the network: every record is read only within the item
 * that holds it, and records of a fixed layout are refused when shorter.
 */
#include "chain/node/services/voting/zyr_chain_net_srv_voting_pvt.h"

#include <deque>
#include <set>

#include "chain/common/zyr_chain_datum_tx_voting.h"
#include "chain/node/ledger/zyr_ledger_out.h"
#include "chain/node/ledger/zyr_ledger_service_tags.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_sign.h"

#define LOG_TAG ZYR_VOTING_LOG_TAG

using zyr_voting::hex;

namespace {

// Sizes of the two headers that stand before the data of a voting record: the data item's own,
// then the record's. The data therefore begins 22 bytes into the item, an offset with no alignment
// promise, which is why values are taken out of records with memcpy.
constexpr size_t c_tsd_item_head = sizeof(zyr_chain_tx_tsd_t); // 16
constexpr size_t c_tsd_rec_head = ZYR_TSD_HEADER_SIZE;        // 6

// Compares the raw bytes of two hashes. The hash structure is compared here instead of through an
// operator, so the whole of it must be meaningful bytes.
bool s_same(const zyr_hash_fast_t &a, const zyr_hash_fast_t &b) { return !memcmp(&a, &b, sizeof a); }

// Calls f(item, size) for each whole item of the area, in order, until f returns false.
template <class F> void s_items(const zyr_chain_datum_tx_t *a_tx, F &&f)
{
    // The area's length comes from the transaction header, and the size function is told how many
    // bytes remain, so that it can judge an item that is cut short.
    size_t l_total = a_tx->header.tx_items_size, l_off = 0;
    const uint8_t *l_area = a_tx->tx_items;
    while (l_off < l_total) {
        size_t l_size = zyr_chain_datum_item_tx_get_size(l_area + l_off, l_total - l_off);
        // A zero size would loop forever and a size past the end would hand out bytes beyond the
        // area. Either one ends the walk without a sign to the caller, and whatever follows that
        // item is not visited.
        if (!l_size || l_size > l_total - l_off)
            return;
        // An early stop by f looks the same to the caller as a finished walk. A callback that
        // stops because of an error has to leave its code in a captured variable, as s_poll_apply
        // does with l_ret.
        if (!f(l_area + l_off, l_size))
            return;
        l_off += l_size;
    }
}

// A voting record inside a data item: its header lies within the item; `whole` when its
// data does too and the item's size field agrees with the record.
struct tsd_rec {
    // Both pointers lead into the transaction's own bytes, so a tsd_rec must not outlive the
    // transaction it was read from.
    const zyr_chain_tx_tsd_t *item;
    const zyr_tsd_t *rec;
    bool whole;
    const uint8_t *data() const { return rec->data; }
};

// Reads the two headers of a data item. False means another item type or an item under 22 bytes,
// and a_out is then untouched. True promises just the headers: before reading data() a caller has
// to test `whole`.
bool s_tsd_rec(const uint8_t *a_item, size_t a_size, tsd_rec *a_out)
{
    if (*a_item != ZYR_CHAIN_TX_ITEM_TYPE_TSD || a_size < c_tsd_item_head + c_tsd_rec_head)
        return false;
    a_out->item = (const zyr_chain_tx_tsd_t *)a_item;
    a_out->rec = (const zyr_tsd_t *)(a_item + c_tsd_item_head);
    // The subtraction cannot go below zero, as the size was tested above. The sum is taken in 64
    // bits so that a huge record size cannot wrap round to a matching small number. Example: a
    // record with 8 bytes of data is whole when the item's size field says 14 and the item spans
    // at least 30 bytes.
    a_out->whole = a_out->rec->size <= a_size - c_tsd_item_head - c_tsd_rec_head &&
                   a_out->item->size >= c_tsd_rec_head && a_out->item->size == c_tsd_rec_head + (uint64_t)a_out->rec->size;
    return true;
}

std::string s_net_name(const zyr_chain_net_t *a_net) { return a_net && a_net->name ? a_net->name : ""; }

// The public-key hash of a signature; false when it has none.
bool s_sign_hash(const zyr_sign_t *a_sign, zyr_hash_fast_t *a_out) { return a_sign && zyr_sign_get_pkey_hash(a_sign, a_out); }

// Counts the signature items. Callers use the count minus one as the index of the last signature,
// so a count of zero has to be handled before that index means anything.
int s_sign_count(const zyr_chain_datum_tx_t *a_tx)
{
    int n = 0;
    s_items(a_tx, [&](const uint8_t *a_item, size_t) {
        n += *a_item == ZYR_CHAIN_TX_ITEM_TYPE_SIG;
        return true;
    });
    return n;
}

// Value and ticker of an output counted by a vote; false for a kind that cannot count.
bool s_out_value(zyr_ledger_t *a_ledger, const zyr_hash_fast_t &a_prev, const uint8_t *a_out, uint256_t *a_value,
                 std::string *a_ticker, int *a_kind)
{
    *a_kind = *a_out;
    // The kind is stored before this read, so that the caller can name it in its log when the
    // result is false. Value and ticker are left unset in that case.
    zyr_ledger_out_fields l_out;
    if (!zyr_ledger_out_fields_read(a_out, &l_out))
        return false;
    *a_value = l_out.value;
    // An output that carries its own ticker is read up to the field's width, since a ticker
    // filling the field may have no terminator. Other outputs take the ticker the ledger knows for
    // the transaction that made them, or an empty text when it knows none.
    if (l_out.token) {
        *a_ticker = std::string(l_out.token, strnlen(l_out.token, ZYR_CHAIN_TICKER_SIZE_MAX));
    } else {
        const char *t = zyr_ledger_tx_get_token_ticker_by_hash(a_ledger, &a_prev);
        *a_ticker = t ? t : "";
    }
    return true;
}

// Indexed by record type. The texts name the same seven types that s_size_accepted can refuse, so
// the null entries are not reached. A new type with a size rule needs a text here too, and a
// longer array if its number is above 8.
const char *const c_size_texts[9] = {
    nullptr,
    "Incorrect size %u of TSD section QUESTION for poll %s",
    "Incorrect size %u of TSD section ANSWER for poll %s",
    "Incorrect size %u of TSD section EXPIRE for poll %s",
    "Incorrect size %u of TSD section MAX_VOTES_COUNT for poll %s",
    "Incorrect size %u of TSD section DELEGATED_KEY_REQUIRED for poll %s",
    "Incorrect size %u of TSD section VOTE_CHANGING_ALLOWED for poll %s",
    nullptr,
    "Incorrect size %u of TSD section TOKEN for poll %s",
};

// Whether a record of that type and data size is taken by a poll.
bool s_size_accepted(uint16_t a_type, uint32_t a_size)
{
    switch (a_type) {
    case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_QUESTION:
    case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_ANSWER: return a_size != 0;
    case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_EXPIRE:
    case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_MAX_VOTES_COUNT: return a_size == 8;
    case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_DELEGATED_KEY_REQUIRED:
    case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_VOTE_CHANGING_ALLOWED: return a_size == 1;
    // A ticker has 1 to 9 characters here, the same bound that the composer's error 25 states.
    case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_TOKEN: return a_size >= 1 && a_size <= 9;
    // Record types without a size rule pass at any size. s_poll_apply then ignores them, so an
    // unknown record does not make a poll invalid.
    default: return true;
    }
}

// The check pass for a new poll: it changes nothing in the registry. It refuses a poll already
// known in this network (-1) and one that lacks a question with text or has no answer record (-2).
int s_poll_check_only(zyr_ledger_t *a_ledger, zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t &a_hash)
{
    zyr_chain_net_t *l_net = a_ledger->net;
    if (zyr_voting::find(a_hash, l_net->id)) {
        log_it(ZYR_LOG_DEBUG, "Poll with hash %s is already presents in net %s", hex(a_hash).c_str(),
               s_net_name(l_net).c_str());
        return -1;
    }
    // The question's size serves as its presence flag, so an empty question counts as none. With
    // several question records the last one decides, which matches s_poll_apply, where a later
    // question replaces the earlier.
    uint64_t l_question = 0, l_answers = 0;
    s_items(a_tx, [&](const uint8_t *a_item, size_t a_size) {
        tsd_rec r;
        if (s_tsd_rec(a_item, a_size, &r)) {
            if (r.rec->type == ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_QUESTION)
                l_question = r.rec->size;
            else if (r.rec->type == ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_ANSWER)
                l_answers++;
        }
        return true;
    });
    if (l_question && l_answers)
        return 0;
    log_it(ZYR_LOG_WARNING, "Poll with hash %s contain no question or answer options", hex(a_hash).c_str());
    return -2;
}

// The apply pass: builds the registry record from the transaction and publishes it at the end. A
// malformed record returns -2 before the insert, so a half-read poll is not seen by other threads.
int s_poll_apply(zyr_ledger_t *a_ledger, zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t &a_hash)
{
    zyr_chain_net_t *l_net = a_ledger->net;
    auto l_poll = std::make_shared<zyr_voting_poll_t>();
    l_poll->hash = a_hash;
    l_poll->net_id = l_net->id;
    size_t l_tx_size = zyr_chain_datum_tx_get_size(a_tx);
    // The record keeps its own copy of the transaction. The question and the options are stored as
    // offset and length into this copy, so their texts stay readable whatever becomes of a_tx.
    l_poll->tx_bytes.assign((const uint8_t *)a_tx, (const uint8_t *)a_tx + l_tx_size);
    int l_ret = 0;
    s_items(a_tx, [&](const uint8_t *a_item, size_t a_size) {
        if (*a_item != ZYR_CHAIN_TX_ITEM_TYPE_TSD)
            return true;
        tsd_rec r;
        if (!s_tsd_rec(a_item, a_size, &r) || !r.whole) {
            // The item's size field is read for the log just when the item is long enough to hold
            // its header; otherwise 0 is printed.
            uint64_t l_field = a_size >= c_tsd_item_head ? ((const zyr_chain_tx_tsd_t *)a_item)->size : 0;
            log_it(ZYR_LOG_WARNING, "Incorrect size %llu of TX_TSD item for poll %s", (unsigned long long)l_field,
                   hex(a_hash).c_str());
            l_ret = -2;
            return false;
        }
        uint16_t l_type = r.rec->type;
        uint32_t l_size = r.rec->size;
        if (!s_size_accepted(l_type, l_size)) {
            log_it(ZYR_LOG_WARNING, c_size_texts[l_type], l_size, hex(a_hash).c_str());
            l_ret = -2;
            return false;
        }
        // Measured from the start of the transaction, header included, because tx_bytes begins
        // there as well. The walk reads a_tx itself, but the same offset holds in the copy.
        uint64_t l_offset = (uint64_t)(r.data() - (const uint8_t *)a_tx);
        switch (l_type) {
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_QUESTION:
            l_poll->question_offset = l_offset;
            l_poll->question_length = l_size;
            break;
        // Options keep the order of their records, and a vote names one by its place in this list.
        // With three answer records the valid indexes are 0, 1 and 2, so the order must not be
        // changed after a poll is stored.
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_ANSWER: l_poll->options.push_back({l_offset, l_size}); break;
        // The size check above has already limited this record to exactly 8 bytes, so the copy
        // fits both the source and the field. If the record is repeated, the last one wins.
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_EXPIRE: memcpy(&l_poll->expire, r.data(), 8); break;
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_MAX_VOTES_COUNT: memcpy(&l_poll->max_votes, r.data(), 8); break;
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_DELEGATED_KEY_REQUIRED: l_poll->delegated_key_required = *r.data(); break;
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_VOTE_CHANGING_ALLOWED: l_poll->vote_changing_allowed = *r.data(); break;
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_TOKEN:
            // Cleared first because a second token record may be shorter than the first: "AB"
            // written over "WXYZ" would otherwise leave "ABYZ".
            memset(l_poll->token, 0, sizeof l_poll->token);
            // Copies up to the first zero byte, so a record sent with its terminator gives the
            // same ticker as one sent without it.
            memcpy(l_poll->token, r.data(), strnlen((const char *)r.data(), l_size));
            break;
        default: break;
        }
        return true;
    });
    if (l_ret)
        return l_ret;
    // A poll without a token record, or with one that starts with a zero byte, is held in the
    // network's native coin. This has to precede the insert, since the vote checks compare coin
    // tickers with this field.
    if (!*l_poll->token && l_net->native_ticker)
        snprintf(l_poll->token, sizeof l_poll->token, "%s", l_net->native_ticker);
    zyr_voting::insert(l_poll);
    log_it(ZYR_LOG_NOTICE, "Poll with hash %s succefully added to ledger", hex(a_hash).c_str());
    return 0;
}

// One vote tx cond record of a vote: the conditional output it names.
struct cond_ref {
    zyr_hash_fast_t tx_hash;
    uint32_t out_idx;
};

// Checks a cancellation and, on apply, marks the poll cancelled. The right to cancel goes by keys:
// the last signature of the poll's creation transaction must have the same public-key hash as
// a_voter, the last signer of this transaction. Returns -14 for a short record and -15 for the
// other refusals.
int s_cancel_check(zyr_ledger_t *a_ledger, const zyr_voting_poll_ref &a_poll, const tsd_rec &a_rec,
                   const zyr_hash_fast_t &a_voter, const zyr_hash_fast_t &a_hash, bool a_apply)
{
    if (!a_rec.whole || a_rec.rec->size < sizeof(zyr_hash_fast_t))
        return -14;
    zyr_hash_fast_t l_named;
    memcpy(&l_named, a_rec.data(), sizeof l_named);
    // The poll was found through the vote item, while the record carries a hash of its own. Both
    // must name the same poll, or the owner check below would concern a different one.
    if (!s_same(l_named, a_poll->hash))
        return -15;
    // The creator's signature is taken from the ledger's copy of the creation transaction, so a
    // poll whose transaction the ledger cannot find cannot be cancelled.
    zyr_chain_datum_tx_t *l_poll_tx = zyr_ledger_tx_find_datum_by_hash(a_ledger, &l_named, nullptr, false);
    int l_signs = l_poll_tx ? s_sign_count(l_poll_tx) : 0;
    zyr_hash_fast_t l_owner;
    if (!l_signs || !s_sign_hash(zyr_chain_datum_tx_get_sign(l_poll_tx, l_signs - 1), &l_owner)) {
        log_it(ZYR_LOG_ERROR, "Can't find tx sign for tx %s", hex(a_hash).c_str());
        return -15;
    }
    if (!s_same(l_owner, a_voter)) {
        log_it(ZYR_LOG_ERROR, "Signs are not equal for tx %s", hex(a_hash).c_str());
        return -15;
    }
    // Status and cancelling hash change under one lock, so a reader that takes the lock does not
    // see a cancelled status without its transaction.
    if (a_apply) {
        std::lock_guard l(a_poll->lock);
        a_poll->state.status = ZYR_VOTING_CANCELLED;
        a_poll->state.cancel_tx_hash = a_hash;
    }
    log_it(ZYR_LOG_NOTICE, "Poll %s has been cancelled by tx %s", hex(a_poll->hash).c_str(), hex(a_hash).c_str());
    return 0;
}

// Checks a transaction with a vote item, which is either a vote or a cancellation. The tests run
// in a fixed order and the first failure gives the code, so moving one changes which code a caller
// sees. They run in both passes; the registry is touched by a vote only at the end, and only when
// a_apply is set.
int s_vote_check(zyr_ledger_t *a_ledger, zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t &a_hash, bool a_apply)
{
    zyr_chain_net_t *l_net = a_ledger->net;
    auto *l_vote = (const zyr_chain_tx_vote_t *)zyr_chain_datum_tx_item_get_nth(a_tx, ZYR_CHAIN_TX_ITEM_TYPE_VOTE, 0);
    if (!l_vote) {
        log_it(ZYR_LOG_ERROR, "Can't find vote item for tx %s", hex(a_hash).c_str());
        return -4;
    }
    zyr_voting_poll_ref l_poll = zyr_voting::find(l_vote->voting_hash, l_net->id);
    if (!l_poll) {
        log_it(ZYR_LOG_ERROR, "Can't find poll with hash %s in net %s", hex(l_vote->voting_hash).c_str(),
               s_net_name(l_net).c_str());
        return -5;
    }
    const std::string l_poll_text = hex(l_poll->hash);
    int l_signs = s_sign_count(a_tx);
    // Two signatures have two roles: the first must own the conditional outputs named by the vote,
    // the last identifies the voter. With a single signature one key fills both.
    zyr_sign_t *l_first = zyr_chain_datum_tx_get_sign(a_tx, 0);
    zyr_hash_fast_t l_voter = {};
    if (l_signs)
        (void)s_sign_hash(zyr_chain_datum_tx_get_sign(a_tx, l_signs - 1), &l_voter);
    if (l_signs != 1 && zyr_chain_datum_tx_verify_sign(a_tx, l_signs - 1)) {
        log_it(ZYR_LOG_WARNING, "Last vote tx %s sign verification failed", hex(a_hash).c_str());
        return -22;
    }
    // The records: a cancel record makes the transaction a cancellation; any other record but
    // a vote tx cond is refused below.
    std::vector<tsd_rec> l_recs;
    bool l_bad_record = false;
    const tsd_rec *l_cancel = nullptr;
    s_items(a_tx, [&](const uint8_t *a_item, size_t a_size) {
        if (*a_item != ZYR_CHAIN_TX_ITEM_TYPE_TSD)
            return true;
        tsd_rec r;
        // A malformed record is noted here and not refused at once. The refusal (-14) comes after
        // the coin checks, so an earlier fault in the vote is reported first.
        if (!s_tsd_rec(a_item, a_size, &r))
            l_bad_record = true;
        else
            l_recs.push_back(r);
        return true;
    });
    // l_cancel points into l_recs, so nothing may be added to that vector from here on.
    for (const tsd_rec &r : l_recs)
        if (r.rec->type == ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_CANCEL) {
            l_cancel = &r;
            break;
        }
    // A cancellation leaves here: option index, votes limit, expiry and coins are tested for votes
    // alone.
    if (l_cancel)
        return s_cancel_check(a_ledger, l_poll, *l_cancel, l_voter, a_hash, a_apply);

    if (l_vote->answer_idx >= l_poll->options.size()) {
        log_it(ZYR_LOG_WARNING, "Invalid vote option index %llu for vote tx %s", (unsigned long long)l_vote->answer_idx,
               hex(a_hash).c_str());
        return -6;
    }
    // The tests below work on this copy and hold no lock while they search the ledger. l_earlier
    // points into it, so the copy has to live as long as that pointer is used.
    zyr_voting_poll_state_t l_state = l_poll->snapshot();
    // Zero means no limit. With a limit of 3, the vote that finds three already stored is refused.
    if (l_poll->max_votes && l_state.votes.size() >= l_poll->max_votes) {
        log_it(ZYR_LOG_WARNING, "The required number of votes has been collected for poll %s", l_poll_text.c_str());
        return -7;
    }
    // Compares the transaction's own creation time and not the clock, so the answer does not
    // depend on when the transaction is checked. Zero means no expiry, and the moment itself is
    // already too late: with expiry 1000, a vote created at 999 passes and one at 1000 does not.
    if (l_poll->expire && a_tx->header.ts_created >= l_poll->expire) {
        log_it(ZYR_LOG_WARNING, "The voting %s has been expired", l_poll_text.c_str());
        return -8;
    }
    if (l_poll->delegated_key_required && !zyr_voting::key_is_delegated(l_net->id, l_voter)) {
        log_it(ZYR_LOG_WARNING, "Poll %s required a delegated key", l_poll_text.c_str());
        return -10;
    }
    // Votes are told apart by the voter's key hash, which gives each key one place in the poll. An
    // earlier vote is an error, or the one to be replaced if the poll allows changing.
    const zyr_voting_vote_t *l_earlier = nullptr;
    for (const zyr_voting_vote_t &v : l_state.votes)
        if (s_same(v.pkey_hash, l_voter)) {
            l_earlier = &v;
            break;
        }
    if (l_earlier && !l_poll->vote_changing_allowed) {
        log_it(ZYR_LOG_WARNING, "The poll %s don't allow change your vote %s", l_poll_text.c_str(),
               hex(l_earlier->vote_hash).c_str());
        return -11;
    }
    // Tells the coin checks whose earlier use to overlook. A first vote passes null, so any
    // recorded use blocks the coin. A changed vote passes the voter's hash, so the coins behind
    // the vote being replaced may back the new one.
    const zyr_hash_fast_t *l_spender = l_earlier ? &l_voter : nullptr;

    std::vector<const zyr_chain_tx_in_t *> l_ins;
    s_items(a_tx, [&](const uint8_t *a_item, size_t) {
        if (*a_item == ZYR_CHAIN_TX_ITEM_TYPE_IN)
            l_ins.push_back((const zyr_chain_tx_in_t *)a_item);
        return true;
    });
    // Ordinary inputs alone are gathered here. Conditional inputs do not satisfy this test, so a
    // vote needs at least one ordinary input.
    if (l_ins.empty()) {
        log_it(ZYR_LOG_WARNING, "Can't get inputs from vote tx %s", hex(a_hash).c_str());
        return -12;
    }
    uint256_t l_weight = {};
    for (const zyr_chain_tx_in_t *l_in : l_ins) {
        zyr_chain_datum_tx_t *l_prev = zyr_ledger_tx_find_datum_by_hash(a_ledger, &l_in->prev_hash, nullptr, false);
        const uint8_t *l_out =
            l_prev ? zyr_chain_datum_tx_item_get_nth(l_prev, ZYR_CHAIN_TX_ITEM_TYPE_OUT_ALL, (int)l_in->prev_idx) : nullptr;
        if (!l_out || l_in->prev_idx > INT32_MAX)
            return -18;
        uint256_t l_value;
        std::string l_ticker;
        int l_kind;
        if (!s_out_value(a_ledger, l_in->prev_hash, l_out, &l_value, &l_ticker, &l_kind)) {
            log_it(ZYR_LOG_WARNING, "Unexpected tx item type %d in vote tx %s", l_kind, hex(a_hash).c_str());
            return -19;
        }
        // -7 is also the code for a reached votes limit; the log line tells the two apart.
        if (zyr_uint256_add_checked(l_weight, l_value, &l_weight)) {
            log_it(ZYR_LOG_WARNING, "Integer overflow while parsing vote tx %s", hex(a_hash).c_str());
            return -7;
        }
        if (l_ticker == l_poll->token) {
            int rc = zyr_voting_coin_check_spent(l_net, &l_poll->hash, &l_in->prev_hash, (int)l_in->prev_idx, l_spender);
            // Negative results are failed lookups and 1 is a spent coin. Both refuse the vote, so
            // a coin whose past cannot be established does not count.
            if (rc) {
                log_it(ZYR_LOG_WARNING, "Coin %s:%u spent-check rc=%d for vote tx %s poll %s",
                       hex(l_in->prev_hash).c_str(), l_in->prev_idx, rc, hex(a_hash).c_str(), l_poll_text.c_str());
                return -20;
            }
        } else
            log_it(ZYR_LOG_DEBUG, "Coin with ticker %s is not allowed for poll %s", l_ticker.c_str(),
                   l_poll_text.c_str());
    }
    // Tested before the conditional outputs are added, so they can raise a vote's weight but
    // cannot carry a vote whose ordinary inputs are worth nothing.
    if (!l_weight.hi && !l_weight.lo) {
        log_it(ZYR_LOG_ERROR, "No unspent coins found in vote tx %s", hex(a_hash).c_str());
        return -13;
    }
    if (l_bad_record)
        return -14;
    std::vector<cond_ref> l_conds;
    for (const tsd_rec &r : l_recs) {
        // Every record still in the list must be a whole vote tx cond record. All of them are read
        // before the first ledger lookup below, so a malformed last record gives -14 even when an
        // earlier one names an unknown output.
        if (r.rec->type != ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_VOTE_TX_COND || !r.whole ||
            r.rec->size < sizeof(zyr_chain_tx_voting_tx_cond_t))
            return -14;
        cond_ref c;
        memcpy(&c.tx_hash, r.data(), sizeof c.tx_hash);
        memcpy(&c.out_idx, r.data() + sizeof c.tx_hash, sizeof c.out_idx);
        l_conds.push_back(c);
    }
    for (const cond_ref &c : l_conds) {
        zyr_chain_datum_tx_t *l_ctx = zyr_ledger_tx_find_datum_by_hash(a_ledger, &c.tx_hash, nullptr, false);
        const uint8_t *l_out =
            l_ctx && c.out_idx <= INT32_MAX
                ? zyr_chain_datum_tx_item_get_nth(l_ctx, ZYR_CHAIN_TX_ITEM_TYPE_OUT_ALL, (int)c.out_idx)
                : nullptr;
        // The index is taken among outputs of all kinds, so the item found there may be of another
        // kind and has to be tested before the cast below.
        if (!l_out || *l_out != ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND)
            return -16;
        auto *l_cond = (const zyr_chain_tx_out_cond_t *)l_out;
        if (l_cond->subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE)
            return -16;
        // These outputs are named and not spent by the vote, so no input proves who owns them. The
        // ledger is asked instead whether the first signature belongs to the owner.
        if (!l_first || !zyr_ledger_check_condition_owner(a_ledger, &c.tx_hash,
                                                          (zyr_chain_tx_out_cond_subtype_t)l_cond->subtype, c.out_idx,
                                                          l_first)) {
            log_it(ZYR_LOG_WARNING, "TX hash %s out #%d owner verification error", hex(c.tx_hash).c_str(),
                   (int)c.out_idx);
            return -17;
        }
        if (zyr_voting_coin_check_cond_out(l_net, &l_poll->hash, &c.tx_hash, (int)c.out_idx, l_spender))
            return -15;
        if (zyr_uint256_add_checked(l_weight, l_cond->value, &l_weight)) {
            log_it(ZYR_LOG_WARNING, "Integer overflow while parsing vote tx %s", hex(a_hash).c_str());
            return -7;
        }
    }
    // The check pass ends here, with every test done and nothing stored.
    if (!a_apply)
        return 0;

    zyr_voting_vote_t l_new = {a_hash, l_voter, l_vote->answer_idx, l_weight};
    zyr_hash_fast_t l_replaced = {};
    bool l_changed = false;
    {
        // The conditional uses and the votes change under one lock, so others see either the
        // earlier vote with its uses or the new vote with the new ones.
        std::lock_guard l(l_poll->lock);
        auto &l_uses = l_poll->state.cond_uses;
        auto &l_votes = l_poll->state.votes;
        // The uses of the replaced vote go before the new ones are added. In the other order this
        // would erase the new ones too, as both carry the same key hash.
        if (l_earlier)
            std::erase_if(l_uses, [&](const zyr_voting_cond_use_t &u) { return s_same(u.pkey_hash, l_voter); });
        for (const cond_ref &c : l_conds)
            l_uses.push_back({c.tx_hash, c.out_idx, l_voter});
        // Searched again in the live list, since l_earlier points into the copy. The replaced hash
        // is saved before the erase for the log line written after the lock is released. A changed
        // vote moves to the end of the list.
        for (auto it = l_votes.begin(); it != l_votes.end(); ++it)
            if (s_same(it->pkey_hash, l_voter)) {
                l_replaced = it->vote_hash;
                l_changed = true;
                l_votes.erase(it);
                break;
            }
        l_votes.push_back(l_new);
    }
    if (l_changed)
        log_it(ZYR_LOG_NOTICE, "Vote %s of poll %s has been changed", hex(l_replaced).c_str(), l_poll_text.c_str());
    else
        log_it(ZYR_LOG_NOTICE, "Vote %s of poll %s has been accepted", hex(a_hash).c_str(), l_poll_text.c_str());
    return 0;
}

} // namespace

extern "C" {

int zyr_voting_poll_check(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx, const zyr_hash_fast_t *tx_hash, bool apply)
{
    // The net is tested here because both passes read it without a test of their own.
    if (!ledger || !ledger->net || !tx || !tx_hash)
        return -1;
    return apply ? s_poll_apply(ledger, tx, *tx_hash) : s_poll_check_only(ledger, tx, *tx_hash);
}

int zyr_voting_vote_check(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx, const zyr_hash_fast_t *tx_hash, bool apply)
{
    if (!ledger || !ledger->net || !tx || !tx_hash)
        return -4;
    return s_vote_check(ledger, tx, *tx_hash, apply);
}

// Tells whether a conditional output already backs a vote in this poll: 0 when free or used by
// pkey_hash itself, 1 when used by another key, -1 when the poll is not found. With a null
// pkey_hash any recorded use gives 1. It takes the poll's lock itself.
int zyr_voting_coin_check_cond_out(zyr_chain_net_t *net, const zyr_hash_fast_t *poll_hash,
                                   const zyr_hash_fast_t *tx_hash, int out_idx, const zyr_hash_fast_t *pkey_hash)
{
    zyr_voting_poll_ref l_poll = net && poll_hash ? zyr_voting::find(*poll_hash, net->id) : nullptr;
    if (!l_poll) {
        log_it(ZYR_LOG_ERROR, "Can't find poll with hash %s in net %s", poll_hash ? hex(*poll_hash).c_str() : "",
               s_net_name(net).c_str());
        return -1;
    }
    std::lock_guard l(l_poll->lock);
    // The index is compared in 64 bits, so a negative out_idx cannot match a large stored one: in
    // 32 bits -1 would equal 4294967295.
    for (const zyr_voting_cond_use_t &u : l_poll->state.cond_uses)
        if (s_same(u.tx_hash, *tx_hash) && (int64_t)u.out_idx == out_idx)
            return !pkey_hash || !s_same(u.pkey_hash, *pkey_hash) ? 1 : 0;
    return 0;
}

// Tells whether a coin already backed a vote in this poll, by walking back from the transaction
// that made it through the transactions whose outputs fed it. This catches coins that voted and
// were then moved to another address. Returns 0 when free, 1 when used, and -1, -2 or -3 when the
// poll, its transaction or the coin's transaction is not found.
int zyr_voting_coin_check_spent(zyr_chain_net_t *net, const zyr_hash_fast_t *poll_hash,
                                const zyr_hash_fast_t *tx_hash, int out_idx, const zyr_hash_fast_t *pkey_hash)
{
    zyr_voting_poll_ref l_poll = net && poll_hash ? zyr_voting::find(*poll_hash, 0) : nullptr;
    if (!l_poll) {
        log_it(ZYR_LOG_ERROR, "Can't find poll %s", poll_hash ? hex(*poll_hash).c_str() : "");
        return -1;
    }
    zyr_ledger_t *l_ledger = net->ledger;
    zyr_chain_datum_tx_t *l_poll_tx = zyr_ledger_tx_find_datum_by_hash(l_ledger, poll_hash, nullptr, false);
    if (!l_poll_tx) {
        log_it(ZYR_LOG_ERROR, "Can't find poll tx %s", hex(*poll_hash).c_str());
        return -2;
    }
    // The walk need not go further back than the poll's creation: a vote names the poll by its
    // hash and so comes after it.
    uint64_t l_start = l_poll_tx->header.ts_created;
    if (zyr_voting_coin_check_cond_out(net, poll_hash, tx_hash, out_idx, pkey_hash))
        return 1;
    if (!zyr_ledger_tx_find_datum_by_hash(l_ledger, tx_hash, nullptr, false)) {
        log_it(ZYR_LOG_ERROR, "Can't find tx %s", hex(*tx_hash).c_str());
        return -3;
    }
    static const zyr_hash_fast_t s_zero = {};
    // A voter's own earlier vote is overlooked only if the poll allows changing and the caller has
    // named a key.
    bool l_own_allowed = l_poll->vote_changing_allowed && pkey_hash && !s_same(*pkey_hash, s_zero);
    zyr_voting_poll_state_t l_state = l_poll->snapshot();
    std::deque<zyr_hash_fast_t> l_queue{*tx_hash};
    // Transactions already walked, kept as byte strings because a set needs an ordering. If two
    // inputs of one transaction both spend outputs of the same earlier one, that one is queued
    // twice and walked once.
    std::set<std::vector<uint8_t>> l_seen;
    while (!l_queue.empty()) {
        zyr_hash_fast_t l_cur = l_queue.front();
        l_queue.pop_front();
        if (!l_seen.insert(std::vector<uint8_t>((uint8_t *)&l_cur, (uint8_t *)&l_cur + sizeof l_cur)).second)
            continue;
        zyr_chain_datum_tx_t *l_tx = zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_cur, nullptr, false);
        // This ends one branch and not the whole search: an ancestor that is missing from the
        // ledger or older than the poll is not followed further, while the rest of the queue is
        // still examined.
        if (!l_tx || l_tx->header.ts_created < l_start)
            continue;
        auto *l_vote = (const zyr_chain_tx_vote_t *)zyr_chain_datum_tx_item_get_nth(l_tx, ZYR_CHAIN_TX_ITEM_TYPE_VOTE, 0);
        // A vote item alone does not mark the coin as used: its transaction must still be among
        // the poll's stored votes. A vote that has been replaced or removed no longer holds its
        // coins.
        if (l_vote && s_same(l_vote->voting_hash, *poll_hash))
            for (const zyr_voting_vote_t &v : l_state.votes)
                if (s_same(v.vote_hash, l_cur)) {
                    // After the voter's own vote the search goes on through its inputs, since an
                    // earlier owner of the same coins may have voted with them.
                    if (!(l_own_allowed && s_same(*pkey_hash, v.pkey_hash)))
                        return 1;
                    break;
                }
        std::vector<std::pair<zyr_hash_fast_t, uint32_t>> l_prevs;
        s_items(l_tx, [&](const uint8_t *a_item, size_t) {
            if (*a_item == ZYR_CHAIN_TX_ITEM_TYPE_IN) {
                auto *in = (const zyr_chain_tx_in_t *)a_item;
                l_prevs.emplace_back(in->prev_hash, uint32_t(in->prev_idx));
            }
            return true;
        });
        s_items(l_tx, [&](const uint8_t *a_item, size_t) {
            if (*a_item == ZYR_CHAIN_TX_ITEM_TYPE_IN_COND) {
                auto *in = (const zyr_chain_tx_in_cond_t *)a_item;
                l_prevs.emplace_back(in->prev_hash, uint32_t(in->prev_idx));
            }
            return true;
        });
        for (auto &l_prev_ref : l_prevs) {
            const zyr_hash_fast_t &l_prev_hash = l_prev_ref.first;
            const uint32_t l_idx = l_prev_ref.second;
            zyr_chain_datum_tx_t *l_prev = zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_prev_hash, nullptr, false);
            const uint8_t *l_out =
                l_prev && l_idx <= INT32_MAX ? zyr_chain_datum_tx_item_get_nth(l_prev, ZYR_CHAIN_TX_ITEM_TYPE_OUT_ALL, (int)l_idx)
                                             : nullptr;
            if (!l_out)
                continue;
            std::string l_ticker;
            auto ledger_ticker = [&] {
                const char *t = zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, &l_prev_hash);
                return std::string(t ? t : "");
            };
            if (*l_out == ZYR_CHAIN_TX_ITEM_TYPE_OUT)
                l_ticker = ledger_ticker();
            else if (*l_out == ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT) {
                auto *o = (const zyr_chain_tx_out_ext_t *)l_out;
                l_ticker.assign(o->token, strnlen(o->token, sizeof o->token));
            } else if (*l_out == ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND) {
                auto *o = (const zyr_chain_tx_out_cond_t *)l_out;
                if (o->subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE) {
                    l_ticker = ledger_ticker();
                    if (zyr_voting_coin_check_cond_out(net, poll_hash, &l_prev_hash, (int)l_idx, pkey_hash) > 0)
                        return 1;
                } else
                    l_ticker = net->native_ticker ? net->native_ticker : "";
            } else
                continue;
            // Only inputs in the poll's token are followed. For a poll held in another token, a
            // native coin spent on fees does not link this coin to the votes behind that fee.
            if (l_ticker == l_poll->token)
                l_queue.push_back(l_prev_hash);
        }
    }
    return 0;
}

// Entry point for the ledger: the item type selects the poll or the vote check, and apply is
// passed on unchanged. A cancellation arrives as a vote, because it carries a vote item.
int zyr_voting_verify_callback(zyr_ledger_t *ledger, uint8_t item_type, zyr_chain_datum_tx_t *tx,
                               const zyr_hash_fast_t *tx_hash, bool apply)
{
    switch (item_type) {
    case ZYR_CHAIN_TX_ITEM_TYPE_VOTING: return zyr_voting_poll_check(ledger, tx, tx_hash, apply);
    case ZYR_CHAIN_TX_ITEM_TYPE_VOTE: return zyr_voting_vote_check(ledger, tx, tx_hash, apply);
    default: log_it(ZYR_LOG_ERROR, "Item %d is not supported in polls", item_type); return -3;
    }
}

// Takes a removed transaction back out of the registry: a poll is erased whole, a vote leaves its
// poll's list. Returns 1 when done or when the item type is of no concern here, 0 when the poll or
// the vote item is not found.
int zyr_voting_delete(zyr_ledger_t *ledger, uint8_t item_type, zyr_chain_datum_tx_t *tx)
{
    zyr_hash_fast_t l_hash = {};
    if (tx && tx->header.tx_items_size)
        (void)zyr_chain_datum_tx_get_hash(tx, &l_hash);
    zyr_chain_net_t *l_net = ledger ? ledger->net : nullptr;
    uint64_t l_net_id = l_net ? l_net->id : 0;
    if (item_type == ZYR_CHAIN_TX_ITEM_TYPE_VOTING) {
        // The record goes when its last reader lets go of it.
        if (zyr_voting::erase(l_hash, l_net_id))
            return 1;
        log_it(ZYR_LOG_ERROR, "Can't find poll with hash %s in net %s", hex(l_hash).c_str(), s_net_name(l_net).c_str());
        return 0;
    }
    if (item_type != ZYR_CHAIN_TX_ITEM_TYPE_VOTE)
        return 1;
    auto *l_vote = tx ? (const zyr_chain_tx_vote_t *)zyr_chain_datum_tx_item_get_nth(tx, ZYR_CHAIN_TX_ITEM_TYPE_VOTE, 0)
                      : nullptr;
    if (!l_vote) {
        log_it(ZYR_LOG_ERROR, "Can't find vote item");
        return 0;
    }
    zyr_voting_poll_ref l_poll = zyr_voting::find(l_vote->voting_hash, l_net_id);
    if (!l_poll || !l_net_id) {
        log_it(ZYR_LOG_ERROR, "Can't find poll with hash %s in net %s", hex(l_vote->voting_hash).c_str(),
               s_net_name(l_net).c_str());
        return 0;
    }
    std::lock_guard l(l_poll->lock);
    auto &l_votes = l_poll->state.votes;
    // Matched by transaction hash and not by key, so removing a vote that has since been replaced
    // leaves the voter's newer vote in place. Finding no match still counts as done.
    for (auto it = l_votes.begin(); it != l_votes.end(); ++it)
        if (s_same(it->vote_hash, l_hash)) {
            l_votes.erase(it);
            break;
        }
    return 1;
}

// Drops the result of zyr_voting_delete, as this callback has no way to return one.
void zyr_voting_delete_callback(zyr_ledger_t *ledger, uint8_t item_type, zyr_chain_datum_tx_t *tx)
{
    (void)zyr_voting_delete(ledger, item_type, tx);
}

// Claims a transaction for the voting service by the items it holds. A voting item is tested
// first, so a transaction with both kinds is tagged as opening a poll. A cancellation has a vote
// item and gets the same action as a vote. The action pointer may be null, and it is left alone
// when the result is false.
bool zyr_voting_tag_check(zyr_ledger_t *, zyr_chain_datum_tx_t *, zyr_chain_datum_tx_item_groups_t *groups, int *action)
{
    if (!groups)
        return false;
    if (groups->items_voting) {
        if (action)
            *action = ZYR_LEDGER_TX_ACTION_OPEN;
        return true;
    }
    if (groups->items_vote) {
        if (action)
            *action = ZYR_LEDGER_TX_ACTION_USE;
        return true;
    }
    return false;
}

} // extern "C"
