/*
 * Voting records: constructors, the poll parameter reader and the two JSON forms.
 */
#include "chain/common/zyr_chain_datum_tx_voting.h"

#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_strfuncs.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>

// Builds voting records as data items and reads them back out of a transaction. The constructors
// turn one value each into a new item, while the reading side goes through a single filter that
// hands over one bounds-checked record at a time. The parameter reader, the answer lookup and the
// poll's JSON form share that filter, so they see the same records in the same order. A vote
// stores only an answer number, and its text is found by counting answer records in the poll.
#define LOG_TAG "datum_tx_voting"

// The structure is written into the item as raw bytes, so a change in its size would change the
// stored format.
static_assert(sizeof(zyr_chain_tx_voting_tx_cond_t) == 36);

namespace {

// A voting record inside a data item, its data wholly within the item.
struct voting_record {
    // The data points into the transaction and has no terminating zero, so the size must go with
    // it.
    uint16_t type;
    const uint8_t *data;
    uint32_t size;
};

// Calls fn(record) for every data item whose record is of types 1 to 8.
template <class F> void s_each_record(const zyr_chain_datum_tx_t *tx, F &&fn)
{
    zyr_tx_walk(tx, [&](uint8_t *item, size_t size, size_t) {
        // The item must hold a whole record header before it is copied. Unsuitable items are
        // skipped and the walk goes on.
        if (*item != ZYR_CHAIN_TX_ITEM_TYPE_TSD || size < sizeof(zyr_chain_tx_tsd_t) + ZYR_TSD_HEADER_SIZE)
            return true;
        const auto *d = (const zyr_chain_tx_tsd_t *)item;
        zyr_tsd_t head;
        memcpy(&head, d->tsd, ZYR_TSD_HEADER_SIZE);
        // Cancel records, type 9, fall outside the range and do not reach the callback. The 64-bit
        // sum keeps a huge record size from wrapping round and passing the check.
        if (head.type < ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_QUESTION || head.type > ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_TOKEN ||
            ZYR_TSD_HEADER_SIZE + (uint64_t)head.size > d->size)
            return true;
        // The callback's result steers the walk: false ends it early.
        return fn(voting_record{head.type, d->tsd + ZYR_TSD_HEADER_SIZE, head.size});
    });
}

// The caller must have checked that the record holds at least 8 bytes. Copying avoids an unaligned
// read.
uint64_t s_u64(const voting_record &r)
{
    uint64_t v;
    memcpy(&v, r.data, sizeof(v));
    return v;
}

// An empty record gives an empty string, and NULL means no memory. The caller owns the copy.
char *s_text(const voting_record &r)
{
    auto *s = (char *)malloc((size_t)r.size + 1);
    if (!s) {
        zyr_log_alloc_error();
        return nullptr;
    }
    memcpy(s, r.data, r.size);
    s[r.size] = 0;
    return s;
}

// Empty text is refused. The length alone bounds the stored text, and no terminator is added.
zyr_chain_tx_tsd_t *s_text_record(uint16_t type, const char *text, size_t length)
{
    if (!text || !length)
        return nullptr;
    return zyr_chain_datum_tx_item_tsd_create(text, type, length);
}

// Built from the length, so a zero byte inside the text does not cut it short.
json_object *s_string(const voting_record &r)
{
    return json_object_new_string_len((const char *)r.data, (int)r.size);
}

} // namespace

zyr_chain_tx_tsd_t *zyr_chain_datum_voting_question_tsd_create(const char *text, size_t length)
{
    return s_text_record(ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_QUESTION, text, length);
}

zyr_chain_tx_tsd_t *zyr_chain_datum_voting_answer_tsd_create(const char *text, size_t length)
{
    return s_text_record(ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_ANSWER, text, length);
}

// Zero gives no item, as the parsed parameters use 0 for no expiry given.
zyr_chain_tx_tsd_t *zyr_chain_datum_voting_expire_tsd_create(uint64_t expire)
{
    return expire ? zyr_chain_datum_tx_item_tsd_create(&expire, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_EXPIRE, 8) : nullptr;
}

zyr_chain_tx_tsd_t *zyr_chain_datum_voting_max_votes_count_tsd_create(uint64_t count)
{
    return count ? zyr_chain_datum_tx_item_tsd_create(&count, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_MAX_VOTES_COUNT, 8)
                 : nullptr;
}

// False is stored as an explicit one-byte record, not left out.
zyr_chain_tx_tsd_t *zyr_chain_datum_voting_delegated_key_required_tsd_create(bool flag)
{
    uint8_t b = flag;
    return zyr_chain_datum_tx_item_tsd_create(&b, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_DELEGATED_KEY_REQUIRED, 1);
}

zyr_chain_tx_tsd_t *zyr_chain_datum_voting_vote_changing_allowed_tsd_create(bool flag)
{
    uint8_t b = flag;
    return zyr_chain_datum_tx_item_tsd_create(&b, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_VOTE_CHANGING_ALLOWED, 1);
}

// A missing hash is stored as all zeros rather than refused.
zyr_chain_tx_tsd_t *zyr_chain_datum_voting_vote_tx_cond_tsd_create(const zyr_hash_fast_t *tx_hash, uint32_t out_idx)
{
    zyr_chain_tx_voting_tx_cond_t rec = {};
    if (tx_hash)
        rec.tx_hash = *tx_hash;
    rec.out_idx = out_idx;
    return zyr_chain_datum_tx_item_tsd_create(&rec, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_VOTE_TX_COND, sizeof(rec));
}

zyr_chain_tx_tsd_t *zyr_chain_datum_voting_token_tsd_create(const char *ticker)
{
    if (!ticker || !*ticker) {
        zyr_log_sanity();
        return nullptr;
    }
    size_t len = strlen(ticker);
    // Leaves room for the terminator that a reader adds. The record itself holds the letters
    // alone.
    if (len > ZYR_CHAIN_TICKER_SIZE_MAX - 1) {
        log_it(ZYR_LOG_ERROR, "Ticker len %zu is too big", len);
        return nullptr;
    }
    return zyr_chain_datum_tx_item_tsd_create(ticker, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_TOKEN, len);
}

// The record has type 9, so the readers in this file pass over it. A missing hash is stored as
// zeros.
zyr_chain_tx_tsd_t *zyr_chain_datum_voting_cancel_tsd_create(const zyr_hash_fast_t *poll_hash)
{
    zyr_hash_fast_t h = {};
    if (poll_hash)
        h = *poll_hash;
    return zyr_chain_datum_tx_item_tsd_create(&h, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_CANCEL, sizeof(h));
}

// Starts from a zeroed record, so a parameter without a usable record keeps zero, false or an
// empty text. When a single-valued parameter is repeated, the last record wins, while answers
// accumulate in order.
zyr_chain_datum_tx_voting_params_t *zyr_chain_voting_parse_tsd(const zyr_chain_datum_tx_t *tx)
{
    if (!tx)
        return nullptr;
    auto *p = (zyr_chain_datum_tx_voting_params_t *)calloc(1, sizeof(zyr_chain_datum_tx_voting_params_t));
    if (!p) {
        zyr_log_alloc_error();
        return nullptr;
    }
    s_each_record(tx, [&](const voting_record &r) {
        switch (r.type) {
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_QUESTION:
            // Releases the text of an earlier question record, which would otherwise leak.
            free(p->question);
            p->question = s_text(r);
            break;
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_ANSWER:
            // The counter rises only together with the list, so the two stay in step.
            if (char *answer = s_text(r)) {
                p->options = zyr_list_append(p->options, answer);
                p->options_count++;
            }
            break;
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_EXPIRE:
            // A record too short for the value is ignored and leaves any earlier value standing.
            if (r.size >= 8)
                p->voting_expire = s_u64(r);
            break;
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_MAX_VOTES_COUNT:
            if (r.size >= 8)
                p->votes_max_count = s_u64(r);
            break;
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_DELEGATED_KEY_REQUIRED:
            if (r.size)
                p->delegate_key_required = r.data[0];
            break;
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_VOTE_CHANGING_ALLOWED:
            if (r.size)
                p->vote_changing_allowed = r.data[0];
            break;
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_TOKEN: {
            // A longer ticker is cut to leave room for the terminator.
            size_t n = r.size < ZYR_CHAIN_TICKER_SIZE_MAX - 1 ? r.size : ZYR_CHAIN_TICKER_SIZE_MAX - 1;
            // Clearing first supplies that terminator and removes the tail of a longer ticker from
            // an earlier record.
            memset(p->token_ticker, 0, sizeof(p->token_ticker));
            memcpy(p->token_ticker, r.data, n);
            break;
        }
        default: break;
        }
        return true;
    });
    return p;
}

void zyr_chain_datum_tx_voting_params_delete(zyr_chain_datum_tx_voting_params_t *params)
{
    if (!params)
        return;
    free(params->question);
    zyr_list_free_full(params->options, nullptr);
    free(params);
}

// The index counts answer records only. With a question, answer A, an expiry and answer B, index 1
// gives B. An index past the last answer gives NULL.
char *zyr_chain_datum_tx_voting_get_answer_text_by_idx(const zyr_chain_datum_tx_t *tx, uint64_t index)
{
    if (!tx)
        return nullptr;
    char *text = nullptr;
    uint64_t n = 0;
    s_each_record(tx, [&](const voting_record &r) {
        if (r.type != ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_ANSWER)
            return true;
        if (n++ == index) {
            text = s_text(r);
            return false;
        }
        return true;
    });
    return text;
}

// The vote is still written when the poll cannot be looked up or has no such answer. A placeholder
// then stands for the text, with braces in the first key set.
json_object *zyr_chain_datum_tx_item_vote_to_json(const zyr_chain_tx_vote_t *vote, const zyr_chain_net_view_t *net,
                                                  int output_version)
{
    if (!vote)
        return nullptr;
    bool v1 = output_version == 1;
    json_object *obj = json_object_new_object();
    char hash[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&vote->voting_hash, hash);
    json_object_object_add(obj, v1 ? "votingHash" : "voting_hash", json_object_new_string(hash));
    json_object_object_add(obj, "answer_idx", json_object_new_uint64(vote->answer_idx));
    zyr_chain_datum_tx_t *poll =
        net && net->tx_find_by_hash ? net->tx_find_by_hash(net->ledger, &vote->voting_hash) : nullptr;
    char *answer = poll ? zyr_chain_datum_tx_voting_get_answer_text_by_idx(poll, vote->answer_idx) : nullptr;
    json_object_object_add(obj, "answer_text",
                           json_object_new_string(answer ? answer : (v1 ? "{UNDEFINED}" : "UNDEFINED")));
    // The JSON string holds its own copy of the text, so the answer can be released here.
    free(answer);
    return obj;
}

// A key appears only when its record is present and long enough, except for the answers array,
// which is added even when empty. For a repeated single-valued record the later value replaces the
// earlier one.
json_object *zyr_chain_datum_tx_item_voting_tsd_to_json(const zyr_chain_datum_tx_t *tx, int output_version)
{
    if (!tx)
        return nullptr;
    bool v1 = output_version == 1;
    json_object *obj = json_object_new_object();
    // Collected apart from the object and attached at the end, after which the object owns the
    // array and releases it.
    json_object *answers = json_object_new_array();
    s_each_record(tx, [&](const voting_record &r) {
        switch (r.type) {
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_QUESTION:
            json_object_object_add(obj, v1 ? "question" : "voting_question", s_string(r));
            break;
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_ANSWER: json_object_array_add(answers, s_string(r)); break;
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_EXPIRE:
            if (r.size >= 8)
                json_object_object_add(obj, v1 ? "exired" : "voting_expire", json_object_new_uint64(s_u64(r)));
            break;
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_MAX_VOTES_COUNT:
            if (r.size >= 8)
                json_object_object_add(obj, v1 ? "maxVotes" : "max_votes", json_object_new_uint64(s_u64(r)));
            break;
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_DELEGATED_KEY_REQUIRED:
            if (r.size)
                json_object_object_add(obj, v1 ? "delegateKeyRequired" : "delegate_key_required",
                                       json_object_new_boolean(r.data[0] != 0));
            break;
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_VOTE_CHANGING_ALLOWED:
            if (r.size)
                json_object_object_add(obj, v1 ? "voteChangingAllowed" : "changing_vote",
                                       json_object_new_boolean(r.data[0] != 0));
            break;
        // The key is the same in both key sets, and the ticker is written at its full recorded
        // length, unlike in the parsed parameters.
        case ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_TOKEN: json_object_object_add(obj, "token", s_string(r)); break;
        default: break;
        }
        return true;
    });
    json_object_object_add(obj, v1 ? "answers" : "answer_options", answers);
    return obj;
}
