/*
 * Transaction from a node-side JSON request: items in array order, then funding and
 * change, then signing requests.
 */
#include "chain/common/zyr_chain_net_tx_request.h"

#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "chain/common/zyr_chain_net_tx_json_read.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_base64.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_time.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/crypto/zyr_sign.h"

#include <json-c/json.h>

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

// Turns a JSON list of item descriptions into one binary transaction, carried through all helpers
// by a single shared state object that holds the transaction, the running output totals and the
// reply's error list. Two scans come first, since the kind of each output depends on whether
// signatures are listed and which token the inputs spend. Items are then appended in array order
// while their values are summed. Requests to find inputs wait until those totals are known, and
// requests to sign wait until inputs and change are in place. A refused item is skipped and the
// build goes on, while an overflowing total or a missing signature discards the transaction.
#define LOG_TAG "zyr_chain_net_tx"

namespace {

bool s_is_zero(const uint256_t &v) { return !v.hi && !v.lo; }
// 256-bit subtraction over two 128-bit halves, borrowing from hi when lo underflows: {hi 1, lo 0}
// minus {hi 0, lo 1} gives {hi 0, lo 2^128 - 1}. It wraps when b is larger than a, so callers test
// with s_gt first.
uint256_t s_sub(uint256_t a, uint256_t b)
{
    uint256_t r;
    r.lo = a.lo - b.lo;
    r.hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
    return r;
}
bool s_gt(uint256_t a, uint256_t b) { return a.hi != b.hi ? a.hi > b.hi : a.lo > b.lo; }

// Missing keys and JSON nulls both read as nullptr. json-c renders other types as text, so a
// number 5 and a string "5" both give "5". The pointer belongs to the JSON object and is valid
// only while the request is held.
const char *s_text(json_object *o, const char *key)
{
    json_object *v = nullptr;
    if (!json_object_object_get_ex(o, key, &v) || !v || json_object_is_type(v, json_type_null))
        return nullptr;
    return json_object_get_string(v);
}

// Leaves *out untouched when it returns false. json-c converts numeric strings too, so "12" reads
// as 12, and a value it can't convert reads as 0 while the function still returns true.
bool s_int(json_object *o, const char *key, int64_t *out)
{
    json_object *v = nullptr;
    if (!json_object_object_get_ex(o, key, &v) || !v || json_object_is_type(v, json_type_null))
        return false;
    *out = json_object_get_int64(v);
    return true;
}

// Amount text: with "." and no "+" coins, otherwise an integer count; unreadable: zero.
uint256_t s_amount(const char *text)
{
    if (!text)
        return uint256_t{0, 0};
    // The "+" test keeps scientific notation away from the coin scanner: "1.5" is read as coins,
    // while "1.5e+19" has a dot but goes to the integer scanner.
    if (strchr(text, '.') && !strchr(text, '+'))
        return zyr_uint256_scan_decimal(text);
    return zyr_uint256_scan_uninteger(text);
}

// State of one request, passed by reference through every step. errors, net and native are
// borrowed. tx is owned but there is no destructor, so each exit after its creation must either
// hand it to the caller or delete it. Adding items takes the address of tx, so don't keep a copy
// of the pointer across such calls.
struct build {
    json_object *errors;
    const zyr_chain_net_view_t *net;
    const char *native;
    zyr_chain_datum_tx_t *tx = nullptr;
    // Counts items added through append, verified ready signatures and signatures made here.
    // Inputs found by s_fund are not counted but its change outputs are, so this can differ from
    // the number of requested items even when all went well.
    size_t ready = 0;
    // Both must be settled before the first output is built. has_signs freezes the output kinds as
    // requested, and main_token says that an input spends something other than the native coin.
    bool has_signs = false, main_token = false;
    // Borrowed from the request's JSON, so the request must outlive its last use in s_build_out.
    const char *main_token_text = nullptr;
    // What s_fund has to cover. With main_token set, outputs in the native coin go to native_sum
    // and the others to main_sum. Without it, outputs go to main_sum and only fees go to
    // native_sum.
    uint256_t main_sum = {}, native_sum = {};

    // The format indexes are 2 and 3 because the implicit this pointer counts as argument 1. Text
    // beyond 511 characters is cut, and nothing happens when the caller gave no usable error
    // array.
    void error(const char *format, ...) __attribute__((format(printf, 2, 3)))
    {
        if (!errors)
            return;
        va_list ap;
        va_start(ap, format);
        char text[512];
        vsnprintf(text, sizeof(text), format, ap);
        va_end(ap);
        json_object_array_add(errors, json_object_new_string(text));
    }
    // Appends an item it owns (freed here); counted when the transaction takes it.
    bool append(void *item)
    {
        // A null item is how a failed creation arrives here, so callers can nest the create call
        // and test one result.
        if (!item)
            return false;
        bool ok = zyr_chain_datum_tx_add_item(&tx, item) == 1;
        // Freed whether or not the transaction took it, so a caller must read whatever it needs
        // from the item before calling append.
        free(item);
        if (ok)
            ready++;
        return ok;
    }
    // False when either side is null. Without a known native ticker, then, every token counts as
    // foreign.
    bool is_native(const char *ticker) const
    {
        return native && ticker && !strncmp(native, ticker, ZYR_CHAIN_TICKER_SIZE_MAX);
    }
    // sum += value; a sum beyond 256 bits would fund the transaction for a wrapped, far
    // smaller total, so it fails the whole request.
    bool overflow = false;
    void add(uint256_t &sum, uint256_t value)
    {
        if (zyr_uint256_add_checked(sum, value, &sum) == 0)
            return;
        // Reported once per request, however many later additions overflow as well. The flag stays
        // set, and the main function later discards the transaction because of it.
        if (!overflow) {
            log_it(ZYR_LOG_ERROR, "Json TX: the outputs' values add up beyond 2^256 - 1");
            error("Integer overflow: the outputs' values add up beyond 2^256 - 1");
        }
        overflow = true;
    }
};

// The ticker of the output a previous transaction holds at idx (among all outputs), or an
// error text. Returns false when the item is unusable.
bool s_prev_out_ticker(build &b, const zyr_hash_fast_t *prev_hash, const char *hash_text, int64_t idx, std::string *ticker)
{
    // A view without a lookup function, an unknown hash and an index out of range all end in the
    // same "can't find item" error. The INT32_MAX bound is needed because the index is narrowed to
    // int for the item search.
    zyr_chain_datum_tx_t *prev = b.net->tx_find_by_hash ? b.net->tx_find_by_hash(b.net->ledger, prev_hash) : nullptr;
    const uint8_t *item = prev && idx >= 0 && idx <= INT32_MAX
                              ? zyr_chain_datum_tx_item_get_nth(prev, ZYR_CHAIN_TX_ITEM_TYPE_OUT_ALL, (int)idx)
                              : nullptr;
    if (!item) {
        log_it(ZYR_LOG_WARNING, "Invalid 'in' item, can't find item with index %llu in previous tx %s",
               (unsigned long long)idx, hash_text);
        b.error("Unable to create in for transaction. Invalid 'in' item, can't find item with index %llu in previous tx %s",
                (unsigned long long)idx, hash_text);
        return false;
    }
    switch (item[0]) {
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT: {
        // A plain output carries no ticker of its own, so it is asked for by the transaction's
        // hash. An unknown one becomes an empty string, which still counts as a successful lookup.
        const char *t = b.net->tx_get_token_ticker_by_hash ? b.net->tx_get_token_ticker_by_hash(b.net->ledger, prev_hash)
                                                           : nullptr;
        *ticker = t ? t : "";
        return true;
    }
    // The token field may fill its whole array without a terminating zero, hence the bounded
    // length.
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT:
        *ticker = std::string(((const zyr_chain_tx_out_ext_t *)item)->token,
                              strnlen(((const zyr_chain_tx_out_ext_t *)item)->token, ZYR_CHAIN_TICKER_SIZE_MAX));
        return true;
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD:
        *ticker = std::string(((const zyr_chain_tx_out_std_t *)item)->token,
                              strnlen(((const zyr_chain_tx_out_std_t *)item)->token, ZYR_CHAIN_TICKER_SIZE_MAX));
        return true;
    default:
        log_it(ZYR_LOG_WARNING, "Invalid 'in' item, wrong type of item with index %llu in previous tx %s",
               (unsigned long long)idx, hash_text);
        b.error("Unable to create in for transaction. Invalid 'in' item, wrong type of item with index %llu in previous tx %s",
                (unsigned long long)idx, hash_text);
        return false;
    }
}

// Decides whether the inputs spend a token other than the native coin, and must run before any
// output is built. An explicit "token" on an input is tried first, then the output that the input
// refers to. The scan stops at the first foreign token, so a native fee input listed ahead of a
// token input doesn't hide it.
void s_main_token_check(build &b, json_object *items)
{
    size_t n = json_object_array_length(items);
    for (size_t i = 0; i < n && !b.main_token; i++) {
        json_object *it = json_object_array_get_idx(items, i);
        const char *type = json_object_is_type(it, json_type_object) ? s_text(it, "type") : nullptr;
        if (!type || zyr_chain_datum_tx_item_type_from_str_short(type) != ZYR_CHAIN_TX_ITEM_TYPE_IN)
            continue;
        const char *token = s_text(it, "token");
        // Kept even when the token is native, because s_build_out uses it as the ticker of plain
        // outputs that name none.
        if (token)
            b.main_token_text = token;
        if (token && !b.is_native(token)) {
            b.main_token = true;
            break;
        }
        const char *hash_text = s_text(it, "prev_hash");
        int64_t idx;
        // An input without a previous hash and index is a funding request. It has no output to
        // look up, so its "token" is all it can contribute here.
        if (!hash_text || !s_int(it, "out_prev_idx", &idx))
            continue;
        zyr_hash_fast_t h;
        if (zyr_chain_hash_fast_from_str(hash_text, &h)) {
            log_it(ZYR_LOG_WARNING, "Unable to create in for transaction. Invalid 'in' item, bad prev_hash %s", hash_text);
            b.error("Unable to create in for transaction. Invalid 'in' item, bad prev_hash %s", hash_text);
            continue;
        }
        std::string ticker;
        if (s_prev_out_ticker(b, &h, hash_text, idx, &ticker) && !b.is_native(ticker.c_str()))
            b.main_token = true;
    }
}

// Builds one plain, extended or standard output and adds its value to the matching total. The
// value is summed only after the transaction has taken the item, so a refused output is never
// funded.
void s_build_out(build &b, json_object *it, uint8_t type, size_t index)
{
    const char *suffix = type == ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD ? "_std" : type == ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT ? "_ext" : "";
    zyr_chain_addr_t addr;
    uint256_t value = s_amount(s_text(it, "value"));
    const char *addr_text = s_text(it, "addr");
    if (!addr_text || zyr_chain_addr_from_str_ex(&addr, addr_text, 0) || s_is_zero(value)) {
        log_it(ZYR_LOG_WARNING, "Invalid 'out%s' item %zu", suffix, index);
        b.error("For item %zu of type 'out', 'out_ext' or 'out_std' the string representation of the address could "
                "not be converted, or the size of the output sum is 0.",
                index);
        return;
    }
    const char *token = s_text(it, "token");
    if (type != ZYR_CHAIN_TX_ITEM_TYPE_OUT && !token) {
        log_it(ZYR_LOG_WARNING, "Invalid 'out_ext' item %zu", index);
        return;
    }
    // Which item the request becomes.
    uint8_t built = type;
    const char *ticker = token;
    if (!b.net) {
        if (type == ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT && !b.has_signs)
            built = ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD;
    } else if (!b.has_signs) {
        if (type == ZYR_CHAIN_TX_ITEM_TYPE_OUT) {
            built = ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD;
            // First match wins: the output's own token, then the one noted from the inputs, then
            // the native ticker. If all are absent, no item is created and the output is reported
            // as failed.
            ticker = token ? token : b.main_token_text ? b.main_token_text : b.native;
        } else {
            built = b.main_token ? ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD : ZYR_CHAIN_TX_ITEM_TYPE_OUT;
        }
    }
    void *item = nullptr;
    switch (built) {
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT: item = zyr_chain_datum_tx_item_out_create(&addr, value); break;
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT: item = zyr_chain_datum_tx_item_out_ext_create(&addr, value, ticker); break;
    default: item = ticker ? zyr_chain_datum_tx_item_out_std_create(&addr, value, ticker, 0) : nullptr; break;
    }
    if (!b.append(item)) {
        b.error(type == ZYR_CHAIN_TX_ITEM_TYPE_OUT
                    ? "Failed to create transaction out. There may not be enough funds in the wallet."
                    : "Failed to create a out extfor a transaction. There may not be enough funds on the wallet or the "
                      "wrong ticker token is indicated.");
        return;
    }
    // Example with main_token set: a standard output of 7 in the token and one of 5 in the native
    // coin give main_sum 7 and native_sum 5, which s_fund then looks up separately. Without a view
    // s_fund doesn't run, so standard and extended values are left unsummed.
    if (built == ZYR_CHAIN_TX_ITEM_TYPE_OUT)
        b.add(b.main_sum, value);
    else if (b.net)
        b.add(b.main_token && b.is_native(ticker) ? b.native_sum : b.main_sum, value);
}

// Adds a signature made elsewhere, after checking it against the transaction. The caller must have
// seen that "sig_b64" is present, as the text is measured at once. Only items placed before it in
// the array are covered, so one that signs the whole transaction has to come after all the others.
void s_build_sign(build &b, json_object *it)
{
    const char *text = s_text(it, "sig_b64");
    size_t len = strlen(text);
    int64_t sig_size = 0;
    bool has_size = s_int(it, "sig_size", &sig_size);
    if (!has_size)
        log_it(ZYR_LOG_NOTICE, "Json TX: \"sig_size\" unspecified, will be calculated automatically");
    // Eight header bytes followed by the decoded signature. Base64 shrinks to three quarters, so 8
    // characters give at most 6 bytes in an area of 11. The vector starts zeroed, which leaves
    // header bytes 2 and 3 at 0.
    std::vector<uint8_t> item(8 + len + 3);
    size_t decoded = zyr_enc_base64_decode(text, len, item.data() + 8, ZYR_ENC_DATA_BASE64_URL);
    // A wrong "sig_size" is only logged. The decoded length is what goes into the item and into
    // the checks below.
    if (has_size && sig_size != (int64_t)decoded)
        log_it(ZYR_LOG_ERROR, "Json TX: sign size mismatch, %lld != %u!", (long long)sig_size, (unsigned)decoded);
    item[0] = ZYR_CHAIN_TX_ITEM_TYPE_SIG;
    item[1] = ZYR_CHAIN_TX_SIGN_VERSION;
    uint32_t d32 = (uint32_t)decoded;
    memcpy(item.data() + 4, &d32, 4);
    const zyr_sign_t *sign = (const zyr_sign_t *)(item.data() + 8);
    // The lengths inside the signature come from the request, so they must fit the decoded bytes
    // before zyr_sign_verify reads by them. The sum is made in 64 bits so that two large 32-bit
    // sizes can't wrap to a small total.
    bool consistent = decoded > ZYR_SIGN_HEADER_SIZE && sign->header.sign_pkey_size && sign->header.sign_size &&
                      sign->header.type &&
                      (uint64_t)ZYR_SIGN_HEADER_SIZE + sign->header.sign_pkey_size + sign->header.sign_size <= decoded;
    bool verified = false;
    if (consistent) {
        // Over the transaction as built so far, its item-area size read as 0.
        uint32_t saved = b.tx->header.tx_items_size;
        // Taken while the header still holds its real item size. The field is cleared only for the
        // check and restored right after, because adding the next item relies on a correct header.
        size_t total = zyr_chain_datum_tx_get_size(b.tx);
        b.tx->header.tx_items_size = 0;
        verified = zyr_sign_verify(sign, b.tx, total) == 0;
        b.tx->header.tx_items_size = saved;
    }
    if (!verified) {
        b.error("Sign verification failed!");
        log_it(ZYR_LOG_ERROR, "Json TX: sign verification failed!");
        return;
    }
    if (zyr_chain_datum_tx_add_item(&b.tx, item.data()) == 1)
        b.ready++;
}

// Stores the text of "data" under the numeric "type_tsd". The length passed on leaves out the
// terminating zero.
void s_build_data(build &b, json_object *it, size_t index)
{
    int64_t tsd_type;
    const char *data = s_text(it, "data");
    if (!s_int(it, "type_tsd", &tsd_type) || !data) {
        log_it(ZYR_LOG_WARNING, "Invalid 'data' item %zu", index);
        b.error("Invalid 'data' item %zu", index);
        return;
    }
    if (!b.append(zyr_chain_datum_tx_item_tsd_create(data, (uint16_t)tsd_type, strlen(data))))
        b.error("Unable to create data item %zu", index);
}

// The item's service uid: "service_id" as an id, else "service": the name of a registered
// service (the node's; the wallet has none), or an id.
bool s_item_uid(json_object *it, uint64_t *uid)
{
    // A "service_id" that is present but unreadable fails here without a look at "service".
    // s_srv_uid is more lenient and falls through to the name and then to a default.
    if (const char *t = s_text(it, "service_id"))
        return !zyr_id_uint64_parse(t, uid);
    const char *name = s_text(it, "service");
    // The registered name is tried before the number, so a service whose name looks like an id is
    // still found by name.
    return name && (zyr_tx_json::service_uid(name, uid) || !zyr_id_uint64_parse(name, uid));
}

void s_build_event(build &b, json_object *it, size_t index)
{
    const char *group = s_text(it, "group_name");
    int64_t event_type;
    uint64_t uid = 0;
    if (!group || !s_int(it, "event_type", &event_type) || !s_item_uid(it, &uid)) {
        log_it(ZYR_LOG_WARNING, "Invalid 'event' item %zu", index);
        b.error("Invalid 'event' item %zu", index);
        return;
    }
    if (!b.append(zyr_chain_datum_tx_event_create(uid, group, (uint16_t)event_type)))
        b.error("Unable to create event item %zu", index);
}

// Exact, case-sensitive match. 0 means absent or unknown, and both callers refuse the item on it.
uint32_t s_price_unit(const char *text)
{
    if (!text)
        return 0;
    if (!strcmp(text, "sec"))
        return ZYR_CHAIN_SRV_UNIT_SEC;
    if (!strcmp(text, "b") || !strcmp(text, "bytes"))
        return ZYR_CHAIN_SRV_UNIT_B;
    if (!strcmp(text, "pcs") || !strcmp(text, "pieces"))
        return ZYR_CHAIN_SRV_UNIT_PCS;
    return 0;
}

// Receipts: "params" is raw text here, its bytes without the terminating zero.
void s_build_receipt(build &b, json_object *it, size_t index)
{
    uint64_t uid = 0;
    if (!s_item_uid(it, &uid)) {
        log_it(ZYR_LOG_ERROR, "Json TX: bad service_id in TYPE_RECEIPT");
        return;
    }
    uint32_t unit = s_price_unit(s_text(it, "price_unit"));
    if (!unit) {
        log_it(ZYR_LOG_ERROR, "Json TX: bad price_unit in TYPE_RECEIPT");
        return;
    }
    int64_t units;
    if (!s_int(it, "units", &units)) {
        log_it(ZYR_LOG_ERROR, "Json TX: bad units in TYPE_RECEIPT");
        return;
    }
    uint256_t value = s_amount(s_text(it, "value"));
    if (s_is_zero(value)) {
        log_it(ZYR_LOG_ERROR, "Json TX: bad value in TYPE_RECEIPT");
        return;
    }
    const char *prev_text = s_text(it, "prev_tx");
    zyr_hash_fast_t prev;
    if (!prev_text || zyr_chain_hash_fast_from_str(prev_text, &prev)) {
        log_it(ZYR_LOG_ERROR, "Json TX: bad prev_tx in TYPE_RECEIPT");
        return;
    }
    const char *params = s_text(it, "params");
    if (!b.append(zyr_chain_datum_tx_receipt_create(uid, unit, (uint64_t)units, value, params,
                                                    params ? strlen(params) : 0, &prev)))
        b.error("Unable to create receipt out for transaction described by item %zu.", index);
}

// Service uid from "service_id", else from the service named by "service", else the default.
uint64_t s_srv_uid(json_object *it, uint64_t default_uid)
{
    const char *text = s_text(it, "service_id");
    uint64_t uid;
    if (text && !zyr_id_uint64_parse(text, &uid))
        return uid;
    if (zyr_tx_json::service_uid(s_text(it, "service"), &uid))
        return uid;
    return default_uid;
}

// Node address: four groups "%04hX::%04hX::%04hX::%04hX" or "0x%016llx".
bool s_node_addr(const char *text, uint64_t *out)
{
    if (!text)
        return false;
    unsigned short g[4];
    char tail;
    // The extra %c catches trailing characters: a clean address converts exactly four fields,
    // while anything after the last group makes it five and is refused. "0001::0002::0003::0004"
    // becomes 0x0001000200030004, the first group being the highest.
    if (sscanf(text, "%4hX::%4hX::%4hX::%4hX%c", &g[0], &g[1], &g[2], &g[3], &tail) == 4) {
        *out = ((uint64_t)g[0] << 48) | ((uint64_t)g[1] << 32) | ((uint64_t)g[2] << 16) | g[3];
        return true;
    }
    return !strncmp(text, "0x", 2) && !zyr_id_uint64_parse(text, out);
}

// A stake date: exactly six digits YYMMDD (month 01-12, day 01-31), not in the past.
bool s_stake_date(const char *text, uint64_t *out)
{
    // Length and digits are checked first, so the month and day can be computed straight from
    // character positions. A month field of 13, for instance, is refused before the text reaches
    // the time parser.
    if (!text || strlen(text) != 6)
        return false;
    for (int i = 0; i < 6; i++)
        if (text[i] < '0' || text[i] > '9')
            return false;
    int month = (text[2] - '0') * 10 + (text[3] - '0'), day = (text[4] - '0') * 10 + (text[5] - '0');
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    uint64_t t = zyr_time_from_str_simplified(text);
    // 0 is the parser's failure value. A time equal to the current second is still accepted.
    if (!t || t < (uint64_t)zyr_clock_wall_s())
        return false;
    *out = t;
    return true;
}

// Reinvest share: absent 0; coin text up to 100.0, or a whole number up to 100.
bool s_reinvest(const char *text, uint256_t *out)
{
    *out = uint256_t{0, 0};
    if (!text)
        return true;
    // Text that the decimal scanner reads as zero gets a second chance as a whole number, so "0.0"
    // and plain text without a usable value both continue below.
    uint256_t v = zyr_uint256_scan_decimal(text), hundred = zyr_uint256_scan_decimal("100.0");
    if (s_gt(v, hundred))
        return false;
    if (!s_is_zero(v)) {
        *out = v;
        return true;
    }
    // A negative number turns into a huge unsigned value and fails the limit. Text without leading
    // digits reads as 0, meaning no reinvestment. 25 is stored as 25 * 10^18.
    unsigned whole = (unsigned)atoi(text);
    if (whole > 100)
        return false;
    *out = uint256_t{0, (uint128_t)whole * 1000000000000000000ull};
    return true;
}

// Public key of the wallet or certificate the item names (caller frees), or NULL.
zyr_pkey_t *s_item_pkey(json_object *it, const zyr_chain_tx_json_signer_t *signer)
{
    const char *wallet = s_text(it, "wallet"), *cert_name = s_text(it, "cert");
    if (wallet && zyr_chain_tx_json_name_is_safe(wallet) && signer && signer->wallet_key) {
        zyr_enc_key_t *key = signer->wallet_key(signer->ctx, wallet);
        zyr_pkey_t *pkey = key ? zyr_pkey_from_enc_key(key) : nullptr;
        if (key)
            zyr_enc_key_delete(key);
        if (pkey)
            return pkey;
    }
    if (cert_name && zyr_chain_tx_json_name_is_safe(cert_name)) {
        zyr_cert_t *cert = zyr_cert_find_by_name(cert_name);
        if (cert && cert->enc_key)
            return zyr_pkey_from_enc_key(cert->enc_key);
    }
    return nullptr;
}

// Adds an error with a numeric code, unlike build::error, which adds bare text. The text passes
// through "%s", so percent signs in it are not taken as formats.
void s_record(build &b, int code, const char *text)
{
    if (b.errors)
        zyr_json_rpc_error_add(b.errors, code, "%s", text);
}

// Returns the new item, or nullptr once the reason has been recorded and logged. The caller then
// adds a second record that names the item's index. A single unreadable key hash refuses the whole
// item, while an unreadable owner address does not.
void *s_out_cond_wallet_shared(build &b, json_object *it)
{
    auto fail = [&](const char *record, const char *log) -> void * {
        s_record(b, -1, record);
        log_it(ZYR_LOG_ERROR, "%s", log);
        return nullptr;
    };
    const char *value_text = s_text(it, "value");
    if (!value_text)
        return fail("Bad value in OUT_COND_SUBTYPE_WALLET_SHARED", "Json TX: bad value in OUT_COND_SUBTYPE_WALLET_SHARED");
    int64_t min_sig;
    if (!s_int(it, "min_sig_count", &min_sig))
        return fail("Bad min_sig_count in OUT_COND_SUBTYPE_WALLET_SHARED",
                    "Json TX: bad min_sig_count in OUT_COND_SUBTYPE_WALLET_SHARED");
    json_object *hashes_json = nullptr;
    if (!json_object_object_get_ex(it, "owner_pkey_hashes", &hashes_json) ||
        !json_object_is_type(hashes_json, json_type_array))
        return fail("Bad owner_pkey_hashes in OUT_COND_SUBTYPE_WALLET_SHARED",
                    "Json TX: bad owner_pkey_hashes in OUT_COND_SUBTYPE_WALLET_SHARED");
    size_t hash_count = json_object_array_length(hashes_json);
    if (!hash_count)
        return fail("Empty owner_pkey_hashes array in OUT_COND_SUBTYPE_WALLET_SHARED",
                    "Json TX: empty owner_pkey_hashes array in OUT_COND_SUBTYPE_WALLET_SHARED");
    std::vector<zyr_hash_fast_t> hashes(hash_count);
    for (size_t i = 0; i < hash_count; i++) {
        json_object *e = json_object_array_get_idx(hashes_json, i);
        if (!json_object_is_type(e, json_type_string)) {
            char text[96];
            snprintf(text, sizeof(text), "Invalid pkey hash at index %zu", i);
            s_record(b, -1, text);
            log_it(ZYR_LOG_ERROR, "Json TX: invalid pkey hash at index %zu", i);
            return nullptr;
        }
        if (zyr_chain_hash_fast_from_str(json_object_get_string(e), &hashes[i])) {
            if (b.errors)
                zyr_json_rpc_error_add(b.errors, -1, "Can't parse pkey hash '%s' at index %zu", json_object_get_string(e), i);
            log_it(ZYR_LOG_ERROR, "Json TX: can't parse pkey hash '%s' at index %zu", json_object_get_string(e), i);
            return nullptr;
        }
    }
    std::vector<zyr_chain_addr_t> addrs;
    json_object *addrs_json = nullptr;
    if (json_object_object_get_ex(it, "owner_addrs", &addrs_json) && json_object_is_type(addrs_json, json_type_array)) {
        // An entry that isn't a string or doesn't parse stays in place as an all-zero address. The
        // count therefore still matches the array, and the number of leading hashes dropped below
        // does not shift.
        addrs.resize(json_object_array_length(addrs_json));
        for (size_t i = 0; i < addrs.size(); i++) {
            json_object *e = json_object_array_get_idx(addrs_json, i);
            memset(&addrs[i], 0, sizeof(addrs[i]));
            if (json_object_is_type(e, json_type_string) &&
                zyr_chain_addr_from_str_ex(&addrs[i], json_object_get_string(e), 0))
                memset(&addrs[i], 0, sizeof(addrs[i]));
        }
    }
    std::string tag;
    const char *params = s_text(it, "params");
    if (params) {
        // Base58 never decodes to more bytes than it has characters, so this buffer has room to
        // spare and stays zero-terminated. The tag then ends at the first zero byte within the
        // decoded length.
        std::vector<char> decoded(2 * strlen(params) + 2, 0);
        size_t n = zyr_enc_base58_decode(params, decoded.data());
        if (!n) {
            s_record(b, -1, "Failed to decode params");
            log_it(ZYR_LOG_ERROR, "Json TX: failed to decode params in OUT_COND_SUBTYPE_WALLET_SHARED");
            return nullptr;
        }
        tag.assign(decoded.data(), strnlen(decoded.data(), n));
    }
    // When addresses are given and there are at least as many hashes, the leading hashes, one per
    // address, are left out. 5 hashes with 2 addresses pass on the last 3, while 1 hash with 2
    // addresses passes on that 1 unchanged.
    size_t skip = addrs.size() && hash_count >= addrs.size() ? addrs.size() : 0;
    return zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(
        s_srv_uid(it, 0x07), s_amount(value_text), (uint32_t)min_sig, addrs.empty() ? nullptr : addrs.data(),
        addrs.size(), hashes.data() + skip, hash_count - skip, params ? tag.c_str() : nullptr);
}

// Builds one conditional output, with checks chosen by subtype, and adds its value to the totals
// once the item is in. Subtypes that break out of the switch share the append at the end, and
// those with their own error text or total finish inside their case.
void s_build_out_cond(build &b, json_object *it, size_t index, const zyr_chain_tx_json_signer_t *signer)
{
    const char *subtype_text = s_text(it, "subtype");
    const char *name = subtype_text ? subtype_text : "";
    zyr_chain_tx_out_cond_subtype_t subtype = zyr_chain_tx_out_cond_subtype_from_str_short(subtype_text);
    // Two ways to refuse: bad writes only to the log, failed also puts an error into the reply.
    // Both leave the transaction and the totals as they were.
    auto bad = [&](const char *log) { log_it(ZYR_LOG_ERROR, "%s", log); };
    auto failed = [&]() {
        b.error("Unable to create conditional out for transaction can of type %s described in item %zu.", name, index);
    };
    uint256_t value = s_amount(s_text(it, "value"));
    zyr_chain_tx_out_cond_t *item = nullptr;
    switch (subtype) {
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY: {
        uint256_t max_per_unit = s_amount(s_text(it, "value_max_per_unit"));
        uint32_t unit = s_price_unit(s_text(it, "price_unit"));
        if (s_is_zero(value))
            return bad("Json TX: bad value in OUT_COND_SUBTYPE_SRV_PAY");
        if (s_is_zero(max_per_unit))
            return bad("Json TX: bad value_max_per_unit in OUT_COND_SUBTYPE_SRV_PAY");
        if (!unit)
            return bad("Json TX: bad price_unit in OUT_COND_SUBTYPE_SRV_PAY");
        // Fetched last, after the cheap field checks, so that no early return has a key to
        // release. It is freed as soon as the item has been created.
        zyr_pkey_t *pkey = s_item_pkey(it, signer);
        if (!pkey)
            return bad("Json TX: bad pkey in OUT_COND_SUBTYPE_SRV_PAY");
        const char *params = s_text(it, "params");
        item = zyr_chain_datum_tx_item_out_cond_create_srv_pay(pkey, s_srv_uid(it, 0x01), value, max_per_unit, unit,
                                                               params, params ? strlen(params) : 0);
        free(pkey);
        if (!b.append(item)) {
            b.error("Unable to create conditional out for transaction can of type %s described in item %zu.\n", name,
                    index);
            return;
        }
        b.add(b.main_sum, value);
        return;
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE:
        // Exchange orders are made by the exchange service's own command; this form never builds one.
        failed();
        return;
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE: {
        uint256_t fee = s_amount(s_text(it, "fee"));
        zyr_chain_addr_t signing;
        const char *signing_text = s_text(it, "signing_addr");
        uint64_t node = 0;
        if (s_is_zero(value) || s_is_zero(fee))
            return bad("Json TX: bad value in OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE");
        if (!signing_text || zyr_chain_addr_from_str_ex(&signing, signing_text, ZYR_CHAIN_ADDR_PARSE_REFUSE_BLANK))
            return bad("Json TX: bad signing_addr in OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE");
        if (!s_node_addr(s_text(it, "node_addr"), &node))
            return bad("Json TX: bad node_addr in OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE");
        uint256_t zero = {};
        item = zyr_chain_datum_tx_item_out_cond_create_srv_stake(s_srv_uid(it, 0x13), value, &signing, node, nullptr,
                                                                 zero, nullptr);
        break;
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE: {
        uint256_t min = b.net ? b.net->validator_fee_min : uint256_t{0, 0};
        // The view's function overrides its fixed minimum, and if that function fails the minimum
        // becomes 0. A zero fee is refused in every case. With a minimum of 10, a fee of 9 is
        // refused and one of 10 passes.
        if (b.net && b.net->validator_fee_min_get && !b.net->validator_fee_min_get(b.net->ledger, &min))
            min = uint256_t{0, 0};
        if (s_is_zero(value) || s_gt(min, value)) {
            char *v = zyr_uint256_uninteger_to_char(value), *m = zyr_uint256_uninteger_to_char(min);
            if (b.errors)
                zyr_json_rpc_error_add(b.errors, -10, "Fee value %s less than minimum value %s", v ? v : "0", m ? m : "0");
            log_it(ZYR_LOG_ERROR, "Json TX: low value (%s) in OUT_COND_SUBTYPE_FEE (min = %s)", v ? v : "0", m ? m : "0");
            free(v);
            free(m);
            return;
        }
        if (!b.append(zyr_chain_datum_tx_item_out_cond_create_fee(value)))
            return failed();
        // Fees are kept apart from main_sum because they are paid in the native coin even when the
        // transaction moves another token.
        b.add(b.native_sum, value);
        return;
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK: {
        uint64_t unlock = 0;
        uint256_t reinvest;
        if (s_is_zero(value))
            return bad("Json TX: bad value in ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK");
        if (!s_stake_date(s_text(it, "time_staking"), &unlock))
            return bad("Json TX: bad time staking in ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK");
        if (!s_reinvest(s_text(it, "reinvest_percent"), &reinvest))
            return bad("Json TX: bad reinvest percent in ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK");
        item = zyr_chain_datum_tx_item_out_cond_create_srv_stake_lock(s_srv_uid(it, 0x12), value, unlock, reinvest);
        break;
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED: {
        item = (zyr_chain_tx_out_cond_t *)s_out_cond_wallet_shared(b, it);
        if (!item) {
            if (b.errors)
                zyr_json_rpc_error_add(b.errors, -10,
                                       "Unable to create conditional out for transaction of type wallet_shared described in item %zu.",
                                       index);
            return;
        }
        // Read before append, which frees the item.
        uint256_t v = item->value;
        if (!b.append(item))
            return failed();
        b.add(b.main_sum, v);
        return;
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_EXT_LOCK: return;
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX:
        // Exchange orders come from the exchange service's own command.
        failed();
        return;
    default:
        log_it(ZYR_LOG_WARNING, "Undefined subtype: '%s' of 'out_cond' item %zu ", name, index);
        b.error("Specified unknown sub type %s of conditional out on item %zu.", name, index);
        return;
    }
    if (!b.append(item))
        return failed();
    // Uses the local value, since the item has already been freed by append.
    b.add(b.main_sum, value);
}

// Funding of one request; texts as the node command prints them.
void s_fund(build &b, json_object *req)
{
    const char *from_text = s_text(req, "addr_from");
    if (!from_text) {
        log_it(ZYR_LOG_WARNING, "Invalid 'in' item, incorrect addr_from: '%s'", "[null]");
        b.error("Invalid 'in' item, incorrect addr_from: '%s'", "[null]");
        return;
    }
    zyr_chain_addr_t from;
    if (zyr_chain_addr_from_str_ex(&from, from_text, ZYR_CHAIN_ADDR_PARSE_REFUSE_BLANK)) {
        log_it(ZYR_LOG_WARNING, "Invalid element 'in', unable to convert string representation of addr_from: '%s' to binary.",
               from_text);
        b.error("Invalid element 'to', unable to convert string representation of addr_from: '%s' to binary.", from_text);
        return;
    }
    const char *token = s_text(req, "token");
    if (!token) {
        log_it(ZYR_LOG_WARNING, "Invalid 'in' item, not found token name");
        b.error("Invalid 'in' item, not found token name");
        return;
    }
    if (b.overflow)
        return;  // the error is in the reply already; no inputs for a wrapped total
    // A fee alone doesn't count: there must be at least one successfully built output in main_sum.
    if (s_is_zero(b.main_sum)) {
        log_it(ZYR_LOG_WARNING, "Invalid 'in' item, not found value in out items");
        b.error("Invalid 'in' item, not found value in out items");
        return;
    }
    // Collects unspent outputs of the sender that cover the needed sum and stores their total in
    // found. A null list, also given when the view has no such function, is treated as not enough
    // funds.
    auto take = [&](const char *ticker, uint256_t needed, uint256_t *found) -> zyr_list_t * {
        return b.net->outs_unspent_by_addr ? b.net->outs_unspent_by_addr(b.net->ledger, ticker, &from, needed, found)
                                           : nullptr;
    };
    auto no_funds = [&]() {
        log_it(ZYR_LOG_WARNING, "Not enough funds in previous tx to transfer");
        b.error("Can't create in transaction. Not enough funds in previous tx to transfer");
    };
    uint256_t main_found = {};
    zyr_list_t *main_list = nullptr;
    // A foreign token needs two sets of inputs, one for the outputs and one in the native coin for
    // native_sum. Both must be found before either is added, so a shortage leaves the transaction
    // without half of its inputs.
    if (!b.is_native(token)) {
        uint256_t native_found = {};
        main_list = take(token, b.main_sum, &main_found);
        zyr_list_t *native_list = main_list ? take(b.native, b.native_sum, &native_found) : nullptr;
        if (!main_list || !native_list) {
            zyr_list_free_full(main_list, free);
            zyr_list_free_full(native_list, free);
            no_funds();
            return;
        }
        zyr_chain_datum_tx_add_in_item_list(&b.tx, main_list);
        zyr_chain_datum_tx_add_in_item_list(&b.tx, native_list);
        zyr_list_free_full(native_list, free);
        // Native change is returned separately: 12 found for a native_sum of 5 gives an output of
        // 7 back to the sender. An exact match adds no output.
        if (s_gt(native_found, b.native_sum) &&
            !b.append(zyr_chain_datum_tx_item_out_ext_create(&from, s_sub(native_found, b.native_sum), b.native)))
            b.error("Failed to create a out extfor a transaction. There may not be enough funds on the wallet or the "
                    "wrong ticker token is indicated.");
    } else {
        // When everything is in the native coin, a single set of inputs pays both totals. Outputs
        // of 100 and a fee of 5 need 105.
        uint256_t needed = b.main_sum;
        b.add(needed, b.native_sum);
        if (b.overflow)
            return;
        main_list = take(b.native, needed, &main_found);
        if (!main_list) {
            no_funds();
            return;
        }
        zyr_chain_datum_tx_add_in_item_list(&b.tx, main_list);
        // The shared change step below subtracts main_sum, so it has to include the fee by now.
        // With 130 found for 105 needed, the change is 25; without this line it would be 30 and
        // the fee would go unpaid.
        b.main_sum = needed;
    }
    // The lists are still ours after their inputs have been added, so they are released here
    // together with their elements.
    zyr_list_free_full(main_list, free);
    if (s_gt(main_found, b.main_sum)) {
        uint256_t change = s_sub(main_found, b.main_sum);
        // The change takes the form of its token: the extended kind carries a ticker, while the
        // plain kind has none and is used when no input spends a foreign token.
        void *item = b.main_token ? (void *)zyr_chain_datum_tx_item_out_ext_create(&from, change, token)
                                  : (void *)zyr_chain_datum_tx_item_out_create(&from, change);
        if (!b.append(item))
            b.error("Failed to create transaction out. There may not be enough funds in the wallet.");
    }
}

// Signs one request. False when no key could be found or the signature was refused.
bool s_sign_request(build &b, json_object *req, const zyr_chain_tx_json_signer_t *signer)
{
    const char *wallet = s_text(req, "wallet"), *cert_name = s_text(req, "cert");
    // owned is set only for a key received from the wallet callback, which must be deleted here. A
    // certificate's key is merely borrowed and stays with its certificate.
    zyr_enc_key_t *owned = nullptr, *key = nullptr;
    if (wallet && zyr_chain_tx_json_name_is_safe(wallet) && signer && signer->wallet_key)
        key = owned = signer->wallet_key(signer->ctx, wallet);
    if (!key && cert_name && zyr_chain_tx_json_name_is_safe(cert_name)) {
        zyr_cert_t *cert = zyr_cert_find_by_name(cert_name);
        key = cert ? cert->enc_key : nullptr;
    }
    if (!key) {
        b.error("Can't create sign for transactions.");
        log_it(ZYR_LOG_ERROR, "Json TX: Item sign has no wallet or cert of they are invalid ");
        return false;
    }
    bool ok = zyr_chain_datum_tx_add_sign_item(&b.tx, key) == 1;
    if (ok)
        b.ready++;
    else {
        b.error("Can't create sign for transactions.");
        log_it(ZYR_LOG_ERROR, "Json TX: Item sign has invalid enc_key.");
    }
    if (owned)
        zyr_enc_key_delete(owned);
    return ok;
}

} // namespace

extern "C" {

// Applies the wallet naming rule to certificate names as well. Names taken from the JSON pass
// through it before any key lookup.
bool zyr_chain_tx_json_name_is_safe(const char *name)
{
    return zyr_chain_wallet_name_is_safe(name);
}

// Takes over the caller's reference to json once both json and out_tx have been found non-null.
// The two counters are written only after a build has run, not on the early returns. A refused
// item doesn't change the return code, so callers learn of it from errors, the log or the ready
// count.
int zyr_chain_net_tx_create_by_json(json_object *json, const zyr_chain_net_view_t *net, json_object *errors,
                                    const zyr_chain_tx_json_signer_t *signer, zyr_chain_datum_tx_t **out_tx,
                                    size_t *out_items_count, size_t *out_items_ready)
{
    if (!json) {
        log_it(ZYR_LOG_ERROR, "Empty json");
        return ZYR_CHAIN_NET_TX_REQ_NO_JSON;
    }
    if (!out_tx) {
        log_it(ZYR_LOG_ERROR, "a_out_tx is NULL");
        return ZYR_CHAIN_NET_TX_REQ_NO_OUT;
    }
    *out_tx = nullptr;
    // Everything below appends to errors as an array, so any other JSON type is treated as if no
    // list was given.
    if (errors && !json_object_is_type(errors, json_type_array))
        errors = nullptr;
    json_object *items = nullptr;
    size_t count = 0;
    if (!json_object_is_type(json, json_type_object) || !json_object_object_get_ex(json, "items", &items) ||
        !json_object_is_type(items, json_type_array) || !(count = json_object_array_length(items))) {
        json_object_put(json);
        return ZYR_CHAIN_NET_TX_REQ_NO_ITEMS;
    }
    log_it(ZYR_LOG_ERROR, "Json TX: found %zu items", count);
    build b;
    b.errors = errors;
    b.net = net;
    b.native = net ? net->native_ticker : nullptr;
    b.tx = zyr_chain_datum_tx_create();
    if (!b.tx) {
        json_object_put(json);
        return ZYR_CHAIN_NET_TX_REQ_NO_MEMORY;
    }
    int64_t ts = 0;
    // A request with a ready signature has to state the "ts_created" it was signed with. The
    // header is part of the verified bytes, and the current time would make the check fail.
    b.tx->header.ts_created = s_int(json, "ts_created", &ts) ? (uint64_t)ts : (uint64_t)zyr_clock_wall_s();

    // A separate pass, because signature items usually follow the outputs whose kind they
    // influence. Signing requests count here just like ready signatures.
    for (size_t i = 0; i < count; i++) {
        json_object *it = json_object_array_get_idx(items, i);
        const char *type = json_object_is_type(it, json_type_object) ? s_text(it, "type") : nullptr;
        if (type && zyr_chain_datum_tx_item_type_from_str_short(type) == ZYR_CHAIN_TX_ITEM_TYPE_SIG)
            b.has_signs = true;
    }
    if (net)
        s_main_token_check(b, items);

    // Both hold borrowed pointers into the request, in array order, and are worked off after the
    // main loop.
    std::vector<json_object *> funding, signing;
    for (size_t i = 0; i < count; i++) {
        json_object *it = json_object_array_get_idx(items, i);
        const char *type = json_object_is_type(it, json_type_object) ? s_text(it, "type") : nullptr;
        uint8_t kind = zyr_chain_datum_tx_item_type_from_str_short(type);
        switch (kind) {
        case ZYR_CHAIN_TX_ITEM_TYPE_IN: {
            const char *hash_text = s_text(it, "prev_hash");
            int64_t idx;
            // An input that doesn't say which output it spends is a request to find some. It waits
            // until the outputs and fees have been summed.
            if (!hash_text || !s_int(it, "out_prev_idx", &idx)) {
                funding.push_back(it);
                break;
            }
            zyr_hash_fast_t h;
            // The order of the tests matters: the index is narrowed to 32 bits only once it is
            // known to fit, and the item is created only from a hash that parsed.
            if (zyr_chain_hash_fast_from_str(hash_text, &h) || idx < 0 || idx > UINT32_MAX ||
                !b.append(zyr_chain_datum_tx_item_in_create(&h, (uint32_t)idx)))
                b.error("Unable to create in for transaction. Invalid 'in' item, bad prev_hash %s", hash_text);
            break;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT:
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT:
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD: s_build_out(b, it, kind, i); break;
        case ZYR_CHAIN_TX_ITEM_TYPE_SIG:
            // Text under "sig_b64" is a ready signature and is checked at this point of the array.
            // Without it, the item asks for a signature to be made at the end.
            if (s_text(it, "sig_b64"))
                s_build_sign(b, it);
            else
                signing.push_back(it);
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_TSD: s_build_data(b, it, i); break;
        case ZYR_CHAIN_TX_ITEM_TYPE_EVENT: s_build_event(b, it, i); break;
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND: s_build_out_cond(b, it, i, signer); break;
        case ZYR_CHAIN_TX_ITEM_TYPE_RECEIPT: s_build_receipt(b, it, i); break;
        // Known kinds that this request form doesn't build. They are passed over without a log
        // entry, unlike the unknown types below.
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS:
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD:
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_COND:
        case ZYR_CHAIN_TX_ITEM_TYPE_PKEY:
        case ZYR_CHAIN_TX_ITEM_TYPE_VOTING:
        case ZYR_CHAIN_TX_ITEM_TYPE_VOTE: break;
        default:
            log_it(ZYR_LOG_WARNING, "Item %zu has invalid type '%s'", i, type ? type : "");
            break;
        }
    }
    // Finding inputs needs the ledger behind the view. Without a view, funding requests are left
    // alone and only inputs that name their source are added.
    if (net)
        for (json_object *req : funding)
            s_fund(b, req);
    bool signed_all = true;
    // signed_all stands last so that every signer is still tried after one has failed, and the
    // reply then lists all the failures.
    for (json_object *req : signing)
        signed_all = !b.overflow && s_sign_request(b, req, signer) && signed_all;  // never sign such a request

    // Not before this point: the queued requests and main_token_text point into this object.
    json_object_put(json);
    if (out_items_count)
        *out_items_count = count;
    if (out_items_ready)
        *out_items_ready = b.ready;
    // Tested before signed_all, because an overflow with signing requests also clears signed_all
    // and would otherwise be returned as a signing failure.
    if (b.overflow) {
        zyr_chain_datum_tx_delete(b.tx);
        return ZYR_CHAIN_NET_TX_REQ_OVERFLOW;
    }
    if (!signed_all) {
        // A transaction whose requested signature is missing is not a result.
        zyr_chain_datum_tx_delete(b.tx);
        return ZYR_CHAIN_NET_TX_REQ_SIGN_FAILED;
    }
    *out_tx = b.tx;
    return ZYR_CHAIN_NET_TX_REQ_OK;
}

} // extern "C"
