/*
 * Item layouts, the size rule, short names and the constructors of single items.
 */
#include "chain/common/zyr_chain_datum_tx_items.h"

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_time.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

// Builds single transaction items and works out how many bytes an item takes. Each constructor
// checks its arguments, gets a zeroed block with the type byte set from s_new_item, and fills in
// the fields; the caller frees the block. zyr_chain_datum_item_tx_get_size goes the other way: it
// picks a layout by the type byte and, for variable items, adds or reads the size stored inside.
// The two sides must agree, because appending copies as many bytes as the size rule reports. The
// rest maps types to names, writes events to JSON and frees event records.
#define LOG_TAG "zyr_chain_datum_tx_items"

// These sizes are what the size rule returns or adds to, so a changed layout would shift the start
// of every item that follows in an area.
static_assert(sizeof(zyr_chain_tx_in_t) == 40);
static_assert(sizeof(zyr_chain_tx_in_cond_t) == 44);
static_assert(sizeof(zyr_chain_tx_in_ems_t) == 52);
static_assert(sizeof(zyr_chain_tx_in_reward_t) == 33);
static_assert(sizeof(zyr_chain_tx_out_old_t) == 93);
static_assert(sizeof(zyr_chain_tx_out_t) == 110);
static_assert(sizeof(zyr_chain_tx_out_ext_t) == 120);
static_assert(sizeof(zyr_chain_tx_out_std_t) == 129);
static_assert(sizeof(zyr_chain_tx_pkey_t) == 9);
static_assert(sizeof(zyr_chain_tx_sign_t) == 8);
static_assert(sizeof(zyr_chain_tx_tsd_t) == 16);
static_assert(sizeof(zyr_chain_tx_receipt_t) == 113);
// s_size_receipt reads an 8-byte size at this offset, which differs between the two receipt
// layouts.
static_assert(offsetof(zyr_chain_tx_receipt_t, size) == 97);
static_assert(sizeof(zyr_chain_tx_receipt_old_t) == 81);
static_assert(offsetof(zyr_chain_tx_receipt_old_t, size) == 65);
static_assert(sizeof(zyr_chain_tx_vote_t) == 41);
static_assert(sizeof(zyr_chain_tx_item_event_t) == 22);

namespace {

// Little-endian field readers over unaligned bytes.
uint64_t s_read_le(const uint8_t *p, size_t width)
{
    // Assembling byte by byte needs no alignment and does not depend on the host's byte order: 34
    // 12 in hex gives 0x1234. The width may be at most 8.
    uint64_t v = 0;
    for (size_t i = 0; i < width; i++)
        v |= (uint64_t)p[i] << (8 * i);
    return v;
}

// Fixed part plus a declared variable part read at size_offset; bounded by bytes_left.
size_t s_size_var(const uint8_t *p, size_t bytes_left, size_t fixed, size_t size_offset, size_t size_width)
{
    // The fixed part must be present before the size field inside it is read. A bytes_left of 0
    // switches both bounds off, so the caller then vouches for the whole item.
    if (bytes_left && bytes_left < fixed)
        return 0;
    uint64_t declared = s_read_le(p + size_offset, size_width);
    // Matters for 8-byte size fields, where the sum could wrap round to a small total that passes
    // the bound below.
    if (declared > SIZE_MAX - fixed)
        return 0;
    // A signature item with 8 fixed bytes and a declared size of 100 gives 108; with 50 bytes left
    // it gives 0.
    size_t total = fixed + (size_t)declared;
    if (bytes_left && total > bytes_left)
        return 0;
    return total;
}

// Receipts carry their whole size; it must at least hold their own fixed part.
size_t s_size_receipt(const uint8_t *p, size_t bytes_left, size_t fixed, size_t size_offset, bool old)
{
    // Both the version byte and the size field lie inside the fixed part, so it has to be there
    // before either is read.
    if (bytes_left && bytes_left < fixed)
        return 0;
    // The offset comes from the current layout but serves the old one too, so the version byte
    // must keep the same place in both.
    uint8_t version = p[offsetof(zyr_chain_tx_receipt_t, receipt_info) + offsetof(zyr_chain_tx_receipt_info_t, version)];
    // The old type accepts versions 0 and 1, the current one exactly the version that
    // zyr_chain_datum_tx_receipt_create writes.
    if (old ? version > 1 : version != ZYR_CHAIN_TX_RECEIPT_VERSION)
        return 0;
    uint64_t size = s_read_le(p + size_offset, 8);
    // Unlike in s_size_var, the stored number already includes the fixed part, so nothing is
    // added. A current receipt claiming 112 bytes is refused, as its fixed part alone is 113.
    if (size < fixed || (bytes_left && size > bytes_left))
        return 0;
    return (size_t)size;
}

struct item_name {
    const char *name;
    zyr_chain_tx_item_type_t type;
};

// Two names, "in_ems" and "token", lead to the same type when parsing. The reverse lookup takes
// the first entry that matches, so order counts for types listed twice.
constexpr item_name s_names[] = {
    {"in", ZYR_CHAIN_TX_ITEM_TYPE_IN},           {"in_ems", ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS},
    {"in_reward", ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD}, {"out", ZYR_CHAIN_TX_ITEM_TYPE_OUT},
    {"out_ext", ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT}, {"out_std", ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD},
    {"pkey", ZYR_CHAIN_TX_ITEM_TYPE_PKEY},       {"sign", ZYR_CHAIN_TX_ITEM_TYPE_SIG},
    {"token", ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS},    {"in_cond", ZYR_CHAIN_TX_ITEM_TYPE_IN_COND},
    {"out_cond", ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND}, {"receipt", ZYR_CHAIN_TX_ITEM_TYPE_RECEIPT},
    {"data", ZYR_CHAIN_TX_ITEM_TYPE_TSD},        {"voting", ZYR_CHAIN_TX_ITEM_TYPE_VOTING},
    {"vote", ZYR_CHAIN_TX_ITEM_TYPE_VOTE},       {"event", ZYR_CHAIN_TX_ITEM_TYPE_EVENT},
};

// T must start with its type byte, since the tag is written to the first byte of the block. A
// caller with a variable part passes the full size. Fields a constructor leaves alone stay zero,
// and the block is released with plain free.
template <class T> T *s_new_item(uint8_t type, size_t size = sizeof(T))
{
    auto *item = (T *)calloc(1, size);
    if (!item) {
        zyr_log_alloc_error();
        return nullptr;
    }
    *(uint8_t *)item = type;
    return item;
}

bool s_is_zero(uint256_t v) { return !v.hi && !v.lo; }

} // namespace

void zyr_chain_ticker_copy(char *field, const char *ticker)
{
    // Stops one short of the field size, so at least one zero byte ends the text; a longer ticker
    // is cut without notice. The field must span ZYR_CHAIN_TICKER_SIZE_MAX bytes and the ticker
    // must not be null.
    size_t n = strnlen(ticker, ZYR_CHAIN_TICKER_SIZE_MAX - 1);
    memcpy(field, ticker, n);
    // Clearing the whole tail makes equal tickers equal byte for byte, which counts because
    // transactions are hashed as raw bytes.
    memset(field + n, 0, ZYR_CHAIN_TICKER_SIZE_MAX - n);
}

// Returns 0 for an unknown type or an item that does not fit. As a bytes_left of 0 means no bound,
// code stepping through an area must stop at its end rather than ask with 0 bytes left. The type
// byte is read in either case, so at least one byte must be readable.
size_t zyr_chain_datum_item_tx_get_size(const void *item, size_t bytes_left)
{
    if (!item) {
        zyr_log_sanity();
        return 0;
    }
    const auto *p = (const uint8_t *)item;
    size_t fixed = 0;
    switch (p[0]) {
    case ZYR_CHAIN_TX_ITEM_TYPE_IN: fixed = sizeof(zyr_chain_tx_in_t); break;
    case ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD: fixed = sizeof(zyr_chain_tx_in_reward_t); break;
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_OLD: fixed = sizeof(zyr_chain_tx_out_old_t); break;
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT: fixed = sizeof(zyr_chain_tx_out_ext_t); break;
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT: fixed = sizeof(zyr_chain_tx_out_t); break;
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD: fixed = sizeof(zyr_chain_tx_out_std_t); break;
    case ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS: fixed = sizeof(zyr_chain_tx_in_ems_t); break;
    case ZYR_CHAIN_TX_ITEM_TYPE_IN_COND: fixed = sizeof(zyr_chain_tx_in_cond_t); break;
    case ZYR_CHAIN_TX_ITEM_TYPE_VOTE: fixed = sizeof(zyr_chain_tx_vote_t); break;
    // The type byte is the whole item, so any non-zero bytes_left is enough and no bound needs
    // checking.
    case ZYR_CHAIN_TX_ITEM_TYPE_VOTING: return 1;
    case ZYR_CHAIN_TX_ITEM_TYPE_PKEY:
        return s_size_var(p, bytes_left, sizeof(zyr_chain_tx_pkey_t), offsetof(zyr_chain_tx_pkey_t, size), 4);
    case ZYR_CHAIN_TX_ITEM_TYPE_SIG:
        return s_size_var(p, bytes_left, sizeof(zyr_chain_tx_sign_t), offsetof(zyr_chain_tx_sign_t, sig_size), 4);
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND:
        return s_size_var(p, bytes_left, sizeof(zyr_chain_tx_out_cond_t), offsetof(zyr_chain_tx_out_cond_t, tsd_size), 4);
    case ZYR_CHAIN_TX_ITEM_TYPE_EVENT:
        // The name length is a 2-byte field, unlike the 4-byte sizes above: 22 fixed bytes and a
        // 3-letter group name give 25.
        return s_size_var(p, bytes_left, sizeof(zyr_chain_tx_item_event_t),
                          offsetof(zyr_chain_tx_item_event_t, group_name_size), 2);
    case ZYR_CHAIN_TX_ITEM_TYPE_TSD: // a size that would wrap once added to the header sizes to 0
        return s_size_var(p, bytes_left, sizeof(zyr_chain_tx_tsd_t), offsetof(zyr_chain_tx_tsd_t, size), 8);
    case ZYR_CHAIN_TX_ITEM_TYPE_RECEIPT_OLD:
        return s_size_receipt(p, bytes_left, sizeof(zyr_chain_tx_receipt_old_t),
                              offsetof(zyr_chain_tx_receipt_old_t, size), true);
    case ZYR_CHAIN_TX_ITEM_TYPE_RECEIPT:
        return s_size_receipt(p, bytes_left, sizeof(zyr_chain_tx_receipt_t), offsetof(zyr_chain_tx_receipt_t, size),
                              false);
    default: return 0;
    }
    // Reached by the fixed-size types alone; the others have returned from the switch.
    return (bytes_left && bytes_left < fixed) ? 0 : fixed;
}

zyr_chain_tx_item_type_t zyr_chain_datum_tx_item_type_from_str_short(const char *name)
{
    if (name)
        for (const auto &n : s_names)
            if (!strcmp(n.name, name))
                return n.type;
    // Stands for a null name as well as an unknown one, so callers should test for it before using
    // the result as an item's type. The comparison is case-sensitive.
    return ZYR_CHAIN_TX_ITEM_TYPE_ANY;
}

const char *zyr_chain_datum_tx_item_type_to_str_short(zyr_chain_tx_item_type_t type)
{
    // Types whose text should not depend on the table are settled first. "out_old" is produced
    // here but has no table entry, so it does not parse back.
    switch (type) {
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_OLD: return "out_old";
    case ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS: return "in_ems";
    case ZYR_CHAIN_TX_ITEM_TYPE_RECEIPT_OLD: return "UNDEFINED";
    default: break;
    }
    for (const auto &n : s_names)
        if (n.type == type)
            return n.name;
    return "UNDEFINED";
}

zyr_chain_tx_in_t *zyr_chain_datum_tx_item_in_create(const zyr_hash_fast_t *prev_hash, uint32_t prev_idx)
{
    if (!prev_hash)
        return nullptr;
    auto *item = s_new_item<zyr_chain_tx_in_t>(ZYR_CHAIN_TX_ITEM_TYPE_IN);
    if (item) {
        item->prev_hash = *prev_hash;
        item->prev_idx = prev_idx;
    }
    return item;
}

zyr_chain_tx_in_cond_t *zyr_chain_datum_tx_item_in_cond_create(const zyr_hash_fast_t *prev_hash, uint32_t prev_idx,
                                                               uint32_t receipt_idx)
{
    if (!prev_hash)
        return nullptr;
    auto *item = s_new_item<zyr_chain_tx_in_cond_t>(ZYR_CHAIN_TX_ITEM_TYPE_IN_COND);
    if (item) {
        item->prev_hash = *prev_hash;
        item->prev_idx = prev_idx;
        item->receipt_idx = receipt_idx;
    }
    return item;
}

zyr_chain_tx_in_ems_t *zyr_chain_datum_tx_item_in_ems_create(uint64_t chain_id, const zyr_hash_fast_t *ems_hash,
                                                             const char *ticker)
{
    if (!ticker)
        return nullptr;
    // The emission hash is optional and stays all zero when none is given, whereas the ticker is
    // required.
    auto *item = s_new_item<zyr_chain_tx_in_ems_t>(ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS);
    if (item) {
        zyr_chain_ticker_copy(item->ticker, ticker);
        item->chain_id = chain_id;
        if (ems_hash)
            item->ems_hash = *ems_hash;
    }
    return item;
}

zyr_chain_tx_in_reward_t *zyr_chain_datum_tx_item_in_reward_create(const zyr_hash_fast_t *block_hash)
{
    if (!block_hash)
        return nullptr;
    auto *item = s_new_item<zyr_chain_tx_in_reward_t>(ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD);
    if (item)
        item->block_hash = *block_hash;
    return item;
}

zyr_chain_tx_out_t *zyr_chain_datum_tx_item_out_create(const zyr_chain_addr_t *addr, uint256_t value)
{
    // An output of value zero is refused like a missing address, and the append helpers built on
    // this report -1.
    if (!addr || s_is_zero(value))
        return nullptr;
    auto *item = s_new_item<zyr_chain_tx_out_t>(ZYR_CHAIN_TX_ITEM_TYPE_OUT);
    if (item) {
        item->value = value;
        item->addr = *addr;
    }
    return item;
}

zyr_chain_tx_out_ext_t *zyr_chain_datum_tx_item_out_ext_create(const zyr_chain_addr_t *addr, uint256_t value,
                                                               const char *ticker)
{
    if (!addr || !ticker || s_is_zero(value))
        return nullptr;
    auto *item = s_new_item<zyr_chain_tx_out_ext_t>(ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT);
    if (item) {
        item->value = value;
        item->addr = *addr;
        zyr_chain_ticker_copy(item->token, ticker);
    }
    return item;
}

zyr_chain_tx_out_std_t *zyr_chain_datum_tx_item_out_std_create(const zyr_chain_addr_t *addr, uint256_t value,
                                                               const char *ticker, uint64_t ts_unlock)
{
    // The unlock time is stored as given, without a check; the other arguments follow the same
    // rules as for an out_ext item.
    if (!addr || !ticker || s_is_zero(value))
        return nullptr;
    auto *item = s_new_item<zyr_chain_tx_out_std_t>(ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD);
    if (item) {
        zyr_chain_ticker_copy(item->token, ticker);
        item->value = value;
        item->addr = *addr;
        item->ts_unlock = ts_unlock;
    }
    return item;
}

zyr_chain_tx_tsd_t *zyr_chain_datum_tx_item_tsd_create(const void *data, uint16_t type, size_t data_size)
{
    // An empty record is refused. The upper limit also keeps the size sums below from wrapping
    // where size_t has 64 bits.
    if (!data || !data_size || data_size > UINT32_MAX) {
        zyr_log_sanity();
        return nullptr;
    }
    size_t record = ZYR_TSD_HEADER_SIZE + data_size;
    auto *item = s_new_item<zyr_chain_tx_tsd_t>(ZYR_CHAIN_TX_ITEM_TYPE_TSD, sizeof(zyr_chain_tx_tsd_t) + record);
    if (item) {
        // Counts the TSD header and the data but not the item's own 16 bytes, which the size rule
        // adds. For 10 data bytes it holds ZYR_TSD_HEADER_SIZE + 10.
        item->size = record;
        zyr_tsd_write(item->tsd, type, data, data_size);
    }
    return item;
}

zyr_chain_tx_receipt_t *zyr_chain_datum_tx_receipt_create(uint64_t srv_uid, uint32_t units_type, uint64_t units,
                                                          uint256_t value, const void *exts, size_t exts_size,
                                                          const zyr_hash_fast_t *prev_tx_cond_hash)
{
    // Checked before the addition, since a wrapped size would allocate a block too small for the
    // copy below.
    if (exts_size > SIZE_MAX - sizeof(zyr_chain_tx_receipt_t))
        return nullptr;
    size_t size = sizeof(zyr_chain_tx_receipt_t) + exts_size;
    auto *item = s_new_item<zyr_chain_tx_receipt_t>(ZYR_CHAIN_TX_ITEM_TYPE_RECEIPT, size);
    if (!item)
        return nullptr;
    item->receipt_info.srv_uid = srv_uid;
    item->receipt_info.units_type = units_type;
    // s_size_receipt refuses any other version for this type, so a receipt without it could not be
    // appended.
    item->receipt_info.version = ZYR_CHAIN_TX_RECEIPT_VERSION;
    item->receipt_info.units = units;
    item->receipt_info.value_datoshi = value;
    if (prev_tx_cond_hash)
        item->prev_tx_cond_hash = *prev_tx_cond_hash;
    // The whole receipt, fixed part included: 20 bytes of extensions give 133.
    item->size = size;
    if (exts && exts_size) {
        memcpy(item->exts_n_signs, exts, exts_size);
        // Tells how many of the bytes after the fixed part are extensions, whereas size covers
        // everything.
        item->exts_size = exts_size;
    }
    return item;
}

zyr_chain_tx_vote_t *zyr_chain_datum_tx_item_vote_create(const zyr_hash_fast_t *voting_hash,
                                                         const uint64_t *answer_idx)
{
    if (!voting_hash)
        return nullptr;
    auto *item = s_new_item<zyr_chain_tx_vote_t>(ZYR_CHAIN_TX_ITEM_TYPE_VOTE);
    if (item) {
        item->voting_hash = *voting_hash;
        // A missing answer is stored as 0 and cannot be told from an explicit 0 afterwards.
        item->answer_idx = answer_idx ? *answer_idx : 0;
    }
    return item;
}

zyr_chain_tx_voting_t *zyr_chain_datum_tx_item_voting_create(void)
{
    // The size rule counts 1 byte for this type, so an append copies the type byte and nothing
    // else.
    return s_new_item<zyr_chain_tx_voting_t>(ZYR_CHAIN_TX_ITEM_TYPE_VOTING);
}

zyr_chain_tx_item_event_t *zyr_chain_datum_tx_event_create(uint64_t srv_uid, const char *group_name,
                                                           uint16_t event_type)
{
    if (!group_name) {
        zyr_log_sanity();
        return nullptr;
    }
    size_t len = strlen(group_name);
    // The length has to fit the 2-byte field; a cut value would make the size rule stop short of
    // the name's end.
    if (len > UINT16_MAX)
        return nullptr;
    auto *item = s_new_item<zyr_chain_tx_item_event_t>(ZYR_CHAIN_TX_ITEM_TYPE_EVENT,
                                                       sizeof(zyr_chain_tx_item_event_t) + len);
    if (!item)
        return nullptr;
    item->version = ZYR_CHAIN_TX_EVENT_VERSION;
    item->event_type = event_type;
    // Must be set before the item is appended, as the size rule reads it to find the item's end.
    item->group_name_size = (uint16_t)len;
    item->timestamp = (uint64_t)zyr_clock_wall_s();
    item->srv_uid = srv_uid;
    // No terminating zero is stored, so readers must go by group_name_size and not treat the name
    // as a C string.
    memcpy(item->group_name, group_name, len);
    return item;
}

// Returns string literals, which the caller must not free.
const char *zyr_chain_tx_item_event_type_to_str(uint16_t event_type)
{
    switch (event_type) {
    case ZYR_CHAIN_TX_EVENT_TYPE_STAKE_EXT_STARTED: return "stake_ext_started";
    case ZYR_CHAIN_TX_EVENT_TYPE_STAKE_EXT_LOCKED: return "stake_ext_locked";
    case ZYR_CHAIN_TX_EVENT_TYPE_STAKE_EXT_ENDED: return "stake_ext_ended";
    case ZYR_CHAIN_TX_EVENT_TYPE_STAKE_EXT_CANCELLED: return "stake_ext_cancelled";
    default: return "unknown";
    }
}

int zyr_chain_datum_tx_item_event_to_json(struct json_object *json, const zyr_chain_tx_item_event_t *event)
{
    zyr_return_val_if_fail(json && event, -1);
    // Starts empty so that the JSON string below is well defined even if the formatter writes
    // nothing.
    char ts[64] = "";
    zyr_time_to_str_rfc822(ts, sizeof(ts), event->timestamp);
    // json-c hands ownership of each added value to the parent object, so nothing is released
    // here.
    json_object_object_add(json, "timestamp", json_object_new_string(ts));
    json_object_object_add(json, "srv_uid", json_object_new_uint64(event->srv_uid));
    // The type is written as text, so different unlisted types all read "unknown" and their
    // numbers are not kept.
    json_object_object_add(json, "event_type",
                           json_object_new_string(zyr_chain_tx_item_event_type_to_str(event->event_type)));
    json_object_object_add(json, "event_version", json_object_new_int(event->version));
    // The explicit length is needed because the name in the item has no terminator.
    json_object_object_add(json, "event_group",
                           json_object_new_string_len((const char *)event->group_name, event->group_name_size));
    return 0;
}

void zyr_chain_datum_tx_event_delete(void *event)
{
    // Expects a zyr_chain_tx_event_t, whose name and data are separate heap blocks, not the
    // zyr_chain_tx_item_event_t made by zyr_chain_datum_tx_event_create. That item is one block
    // and takes a single free.
    auto *e = (zyr_chain_tx_event_t *)event;
    if (!e)
        return;
    // Members go before the record that holds their pointers; either may be null, which free
    // ignores.
    free(e->group_name);
    free(e->event_data);
    free(e);
}
