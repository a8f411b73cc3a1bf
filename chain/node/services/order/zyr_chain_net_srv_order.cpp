/*
 * Service order records and their store. Every reader of stored bytes goes through the check,
 * which bounds the signature record by the stored size before anything reads it.
 */
#include "chain/node/services/order/zyr_chain_net_srv_order.h"

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/core/zyr_time.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/net/global_db/zyr_global_db.h"

#include <json-c/json.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <mutex>
#include <string>
#include <unordered_set>

// Builds, signs, stores, finds and prints service orders. A record is one block: a fixed part, an
// extension of ext_size bytes and a signature record. Composing fills the first two, signs them
// and appends the signature; saving stores the whole under the hex hash of all its bytes, in the
// network's common or service group. Reading back recomputes that hash and verifies the signature,
// so a record that no longer matches its key is not returned. The find functions give heap blocks
// that the caller must free.
#define LOG_TAG "zyr_chain_net_srv_order"

namespace {

constexpr size_t c_fixed = sizeof(zyr_chain_net_srv_order_t);
// The least size at which a stored record is looked at: the version, direction and ext_size fields
// are read only after this bound holds.
constexpr size_t c_min_size = c_fixed + ZYR_SIGN_HEADER_SIZE;

const char *const c_continents[] = {"None",           "Africa", "Europe",  "North America", "South America",
                                    "Southeast Asia", "Asia",   "Oceania", "Antarctica"};

// The high half decides and the low half counts only when the high halves are equal: {hi 1, lo 0}
// is greater than {hi 0, lo 9}.
int s_cmp(const uint256_t &a, const uint256_t &b)
{
    if (a.hi != b.hi)
        return a.hi < b.hi ? -1 : 1;
    if (a.lo != b.lo)
        return a.lo < b.lo ? -1 : 1;
    return 0;
}

bool s_is_zero(const uint256_t &a)
{
    return !a.hi && !a.lo;
}

std::string s_group(const zyr_chain_net_t *a_net, bool a_common)
{
    // For a network named "alpha" this gives "alpha.orders" for the common group and
    // "alpha.service.orders" for the other. Stored orders are found by these names, so changing a
    // suffix would hide them.
    return std::string(a_net && a_net->name ? a_net->name : "") + (a_common ? ".orders" : ".service.orders");
}

std::string s_hash_hex(const zyr_hash_fast_t &a_hash)
{
    char l_buf[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&a_hash, l_buf);
    return l_buf;
}

// The signature record of an order that fits in size bytes, or NULL (unsigned or not fitting).
const zyr_sign_t *s_sign_of(const zyr_chain_net_srv_order_t *a_order, size_t a_size)
{
    size_t l_total = zyr_chain_net_srv_order_get_size(a_order, a_size);
    // A total of just four bytes past the extension means there is no signature record. With
    // ext_size 7, a total of c_fixed + 11 is unsigned, and anything larger has its signature at
    // offset c_fixed + 7.
    if (!l_total || l_total == c_fixed + a_order->ext_size + sizeof(uint32_t))
        return nullptr;
    return (const zyr_sign_t *)(a_order->ext_n_sign + a_order->ext_size);
}

// Why a stored record is not a valid order: 0 valid, 1 a sanity cause (logged), 2 size, hash or
// signature.
int s_invalid(const char *a_hash_text, const void *a_value, size_t a_size)
{
    const auto *l_order = (const zyr_chain_net_srv_order_t *)a_value;
    if (!a_value || a_size < c_min_size || l_order->version != ZYR_CHAIN_NET_SRV_ORDER_VERSION ||
        l_order->direction > SERV_DIR_SELL)
        return 1;
    // The computed size must equal the stored size exactly, so trailing bytes are refused as well
    // as truncated records.
    if (zyr_chain_net_srv_order_get_size(l_order, a_size) != a_size)
        return 2;
    zyr_hash_fast_t l_key, l_hash;
    // The key must be the hash of the whole record, signature included, so a record copied under
    // another key is refused.
    if (!a_hash_text || zyr_chain_hash_fast_from_str(a_hash_text, &l_key) || !zyr_hash_fast(a_value, a_size, &l_hash) ||
        memcmp(&l_key, &l_hash, sizeof(l_hash)))
        return 2;
    // A signed order is the signer's only when its signature verifies with the key it carries.
    if (const zyr_sign_t *l_sign = s_sign_of(l_order, a_size);
        l_sign && zyr_sign_verify(l_sign, a_value, c_fixed + l_order->ext_size))
        return 3;
    return 0;
}

// A record whose signature does not verify is left where it is (the fault may be this node's
// verifier, and the record another node's) and skipped; it is logged once per key.
void s_log_unverified(const std::string &a_group, const char *a_key)
{
    static std::mutex s_unverified_lock;
    static std::unordered_set<std::string> s_unverified_logged;
    constexpr size_t c_logged_max = 4096;
    std::string l_id = a_group + "/" + (a_key ? a_key : "");
    {
        // The lock covers only the set, and the log call follows after its release. The set and
        // its mutex are static, so all groups share them; the group name in the id keeps equal
        // keys of different groups apart.
        std::lock_guard<std::mutex> l(s_unverified_lock);
        if (s_unverified_logged.count(l_id))
            return;
        // This bounds the memory: when a new id arrives with 4096 already held, the set is emptied
        // first, so earlier keys may be logged once more.
        if (s_unverified_logged.size() >= c_logged_max)
            s_unverified_logged.clear();
        s_unverified_logged.insert(l_id);
    }
    log_it(ZYR_LOG_WARNING, "Order %s in group %s: signature does not verify, order skipped", a_key ? a_key : "",
           a_group.c_str());
}

bool s_expired(const zyr_chain_net_srv_order_t *a_order)
{
    // Zero means the order has no expiry. The comparison is strict: an order with ts_expires 1000
    // is still live at second 1000 and expired at 1001.
    return a_order->ts_expires && a_order->ts_expires < (uint64_t)zyr_clock_wall_s();
}

// A checked, unexpired copy of the record in the group under the key, or NULL.
zyr_chain_net_srv_order_t *s_read(const std::string &a_group, const char *a_key, bool *a_found)
{
    size_t l_size = 0;
    uint8_t *l_value = zyr_global_db_get_sync(a_group.c_str(), a_key, &l_size, nullptr, nullptr);
    *a_found = l_value != nullptr;
    if (!l_value)
        return nullptr;
    int l_why = s_invalid(a_key, l_value, l_size);
    if (l_why == 1)
        zyr_log_sanity();
    if (l_why || s_expired((const zyr_chain_net_srv_order_t *)l_value)) {
        free(l_value);
        return nullptr;
    }
    return (zyr_chain_net_srv_order_t *)l_value;
}

} // namespace

extern "C" {

char *zyr_chain_net_srv_order_get_gdb_group(const zyr_chain_net_t *net)
{
    return net ? strdup(s_group(net, false).c_str()) : nullptr;
}

char *zyr_chain_net_srv_order_get_common_group(const zyr_chain_net_t *net)
{
    return net ? strdup(s_group(net, true).c_str()) : nullptr;
}

const zyr_chain_net_srv_order_t *zyr_chain_net_srv_order_check(const char *hash_text, const void *value, size_t size)
{
    int l_why = s_invalid(hash_text, value, size);
    if (l_why == 1)
        zyr_log_sanity();
    return l_why ? nullptr : (const zyr_chain_net_srv_order_t *)value;
}

// Rewrites the extension as the byte 'R', a continent byte and, if there is a region, its text
// with a closing NUL. A zero continent or NULL region keeps what an 'R' extension already holds;
// an extension of another kind is overwritten. The block is resized to end at the extension, so
// this must run before signing: a signature behind it would be lost.
bool zyr_chain_net_srv_order_set_continent_region(zyr_chain_net_srv_order_t **order_ref, int8_t continent,
                                                  const char *region)
{
    zyr_chain_net_srv_order_t *l_order = order_ref ? *order_ref : nullptr;
    if (!l_order || (!continent && !region))
        return false;
    int8_t l_continent = continent;
    // The region is copied before the realloc below, which may move the block; the same holds for
    // the old region text taken over from the order.
    std::string l_region = region ? region : "";
    bool l_has_region = region != nullptr;
    if (l_order->ext_size > 0 && l_order->ext_n_sign[0] == 'R') {
        // A stored 0xFF is read as 0, the same as no continent.
        if (!continent && l_order->ext_size > 1)
            l_continent = l_order->ext_n_sign[1] == 0xFF ? 0 : (int8_t)l_order->ext_n_sign[1];
        if (l_order->ext_size > 2 && !region) {
            const char *l_old = (const char *)l_order->ext_n_sign + 2;
            l_region.assign(l_old, strnlen(l_old, l_order->ext_size - 2));
            l_has_region = true;
        }
    }
    // Two bytes hold the tag and the continent, and a region adds its length and the NUL: "Oslo"
    // gives 3 + 4 = 7. An empty but non-NULL region still gives 3.
    uint32_t l_ext_size = l_has_region ? (uint32_t)(3 + l_region.size()) : 2;
    auto *l_new = (zyr_chain_net_srv_order_t *)realloc(l_order, c_fixed + l_ext_size);
    // A failed realloc leaves the old block valid, and *order_ref still points to it, so the
    // caller keeps ownership of an unchanged order.
    if (!l_new) {
        zyr_log_alloc_error();
        return false;
    }
    l_new->ext_size = l_ext_size;
    l_new->ext_n_sign[0] = 'R';
    l_new->ext_n_sign[1] = (uint8_t)l_continent;
    if (l_has_region)
        memcpy(l_new->ext_n_sign + 2, l_region.c_str(), l_region.size() + 1);
    *order_ref = l_new;
    return true;
}

void zyr_chain_net_srv_order_get_continent_region(const zyr_chain_net_srv_order_t *order, char *continent_out,
                                                  size_t continent_size, char *region_out, size_t region_size)
{
    std::string l_continent = "None", l_region = "None";
    if (order && order->ext_size > 0 && order->ext_n_sign[0] == 'R') {
        if (order->ext_size > 1) {
            // Bytes 0x80 to 0xFE turn negative in the cast and fail the range test below, as do
            // numbers past the end of the table; the name then stays "None".
            int l_num = order->ext_n_sign[1] == 0xFF ? 0 : (int8_t)order->ext_n_sign[1];
            if (l_num >= 0 && l_num < (int)(sizeof(c_continents) / sizeof(*c_continents)))
                l_continent = c_continents[l_num];
        }
        if (order->ext_size > 2) {
            const char *l_text = (const char *)order->ext_n_sign + 2;
            // The region need not be NUL-terminated in a stored order, so the length is capped by
            // what ext_size leaves after the two leading bytes.
            l_region.assign(l_text, strnlen(l_text, order->ext_size - 2));
        }
    }
    if (continent_out && continent_size)
        snprintf(continent_out, continent_size, "%s", l_continent.c_str());
    if (region_out && region_size)
        snprintf(region_out, region_size, "%s", l_region.c_str());
}

// Returns an unsaved, signed order in one heap block that the caller frees, or NULL. A non-zero
// ext_size makes the extension come from ext, and region and continent are then ignored; otherwise
// they form the extension, which stays empty when neither is given.
zyr_chain_net_srv_order_t *zyr_chain_net_srv_order_compose(const zyr_chain_net_t *net, uint8_t direction,
                                                           uint64_t srv_uid, uint64_t node_addr,
                                                           const zyr_hash_fast_t *tx_cond_hash, const uint256_t *price,
                                                           uint32_t price_unit, const char *price_ticker,
                                                           const void *ext, uint32_t ext_size, uint64_t units,
                                                           const char *region, int8_t continent, zyr_enc_key_t *key)
{
    if (!net) {
        log_it(ZYR_LOG_WARNING, "Order mast have a network");
        return nullptr;
    }
    if (!key) {
        log_it(ZYR_LOG_WARNING, "The key with which the order should be signed is not specified.");
        return nullptr;
    }
    zyr_chain_net_srv_order_t *l_order;
    if (ext_size) {
        // Zeroed memory matters because every byte is signed and hashed: fields not set below,
        // ts_expires among them, stay zero, and a NULL ext leaves a zero-filled extension.
        l_order = (zyr_chain_net_srv_order_t *)calloc(1, c_fixed + ext_size);
        if (!l_order) {
            zyr_log_alloc_error();
            return nullptr;
        }
        if (ext)
            memcpy(l_order->ext_n_sign, ext, ext_size);
        l_order->ext_size = ext_size;
    } else {
        l_order = (zyr_chain_net_srv_order_t *)calloc(1, c_fixed);
        if (!l_order) {
            zyr_log_alloc_error();
            return nullptr;
        }
        zyr_chain_net_srv_order_set_continent_region(&l_order, continent, region);
    }
    l_order->version = ZYR_CHAIN_NET_SRV_ORDER_VERSION;
    l_order->srv_uid.uint64 = srv_uid;
    l_order->direction = direction;
    l_order->ts_created = (uint64_t)zyr_clock_wall_s();
    if (node_addr)
        l_order->node_addr = node_addr;
    if (tx_cond_hash)
        l_order->tx_cond_hash = *tx_cond_hash;
    if (price)
        l_order->price = *price;
    l_order->price_unit = price_unit;
    // Copying at most one byte less than the field keeps the final zero from calloc, so a longer
    // ticker is cut but stays terminated.
    if (price_ticker)
        strncpy(l_order->price_ticker, price_ticker, sizeof(l_order->price_ticker) - 1);
    l_order->units = units;
    // All fields must be final here. The signature covers the fixed part and the extension, the
    // same span that s_invalid verifies, so a later change to either would make the order
    // unreadable.
    size_t l_signed = c_fixed + l_order->ext_size;
    zyr_sign_t *l_sign = zyr_sign_create_with_hash_type(key, l_order, l_signed, ZYR_SIGN_HASH_TYPE_DEFAULT);
    if (!l_sign) {
        free(l_order);
        return nullptr;
    }
    size_t l_sign_size = (size_t)zyr_sign_get_size(l_sign);
    // The signature is appended in place, so the block grows by its size. When that fails the old
    // block still exists, and both it and the signature are freed.
    auto *l_grown = (zyr_chain_net_srv_order_t *)realloc(l_order, l_signed + l_sign_size);
    if (!l_grown) {
        zyr_log_alloc_error();
        free(l_sign);
        free(l_order);
        return nullptr;
    }
    memcpy((uint8_t *)l_grown + l_signed, l_sign, l_sign_size);
    free(l_sign);
    return l_grown;
}

// Returns the key as a string the caller frees, or NULL when the size, the hash or the write
// fails. The order stays the caller's.
char *zyr_chain_net_srv_order_save(const zyr_chain_net_t *net, const zyr_chain_net_srv_order_t *order, bool common)
{
    if (!net || !order)
        return nullptr;
    // A composed record sits in its own allocation; its size is its own.
    size_t l_size = zyr_chain_net_srv_order_get_size(order, SIZE_MAX);
    zyr_hash_fast_t l_hash;
    // The hash covers the signature too, so the key can only be computed once the order is signed.
    if (!l_size || !zyr_hash_fast(order, l_size, &l_hash))
        return nullptr;
    std::string l_key = s_hash_hex(l_hash);
    if (zyr_global_db_set_sync(s_group(net, common).c_str(), l_key.c_str(), order, l_size, true))
        return nullptr;
    return strdup(l_key.c_str());
}

char *zyr_chain_net_srv_order_create(const zyr_chain_net_t *net, uint8_t direction, uint64_t srv_uid,
                                     uint64_t node_addr, zyr_hash_fast_t tx_cond_hash, const uint256_t *price,
                                     uint32_t price_unit, const char *price_ticker, const void *ext,
                                     uint32_t ext_size, uint64_t units, const char *region, int8_t continent,
                                     zyr_enc_key_t *key)
{
    zyr_chain_net_srv_order_t *l_order =
        zyr_chain_net_srv_order_compose(net, direction, srv_uid, node_addr, &tx_cond_hash, price, price_unit,
                                        price_ticker, ext, ext_size, units, region, continent, key);
    if (!l_order)
        return nullptr;
    // A created order goes to the service group, not the common one. A NULL result covers both a
    // failed compose and a failed save; the order block is freed either way.
    char *l_key = zyr_chain_net_srv_order_save(net, l_order, false);
    free(l_order);
    return l_key;
}

zyr_chain_net_srv_order_t *zyr_chain_net_srv_order_find_by_hash_str(const zyr_chain_net_t *net, const char *hash_text)
{
    if (!net || !hash_text)
        return nullptr;
    bool l_found = false;
    zyr_chain_net_srv_order_t *l_common = s_read(s_group(net, true), hash_text, &l_found);
    // A common record that exists but is refused or expired ends the search, even if the service
    // group holds a good one.
    if (l_found && !l_common)
        return nullptr;
    // l_found is overwritten here and now speaks for the service group. If a record exists there
    // its result wins, NULL included, and the common copy is freed; only when there is none is the
    // common order returned.
    zyr_chain_net_srv_order_t *l_service = s_read(s_group(net, false), hash_text, &l_found);
    if (!l_found)
        return l_common;
    free(l_common);
    return l_service;
}

// Deletes from both groups but returns the service group's result; the common group's is dropped.
// A missing argument gives -2.
int zyr_chain_net_srv_order_delete_by_hash_str_sync(const zyr_chain_net_t *net, const char *hash_text)
{
    if (!net || !hash_text)
        return -2;
    (void)zyr_global_db_del_sync(s_group(net, true).c_str(), hash_text);
    return zyr_global_db_del_sync(s_group(net, false).c_str(), hash_text);
}

// Collects copies of matching live orders, common group first; an order stored in both groups
// appears twice. Zero or NULL filters match everything. On -1 the outputs are not written; on 0
// the caller owns the list and each copy in it, and an empty result is a NULL list with count 0.
int zyr_chain_net_srv_order_find_all_by(const zyr_chain_net_t *net, uint8_t direction, uint64_t srv_uid,
                                        uint32_t price_unit, const char *price_ticker, uint256_t price_min,
                                        uint256_t price_max, zyr_list_t **out_list, size_t *out_count)
{
    if (!net || !out_list || !out_count)
        return -1;
    zyr_list_t *l_list = nullptr;
    size_t l_count = 0;
    for (bool l_common : {true, false}) {
        std::string l_group = s_group(net, l_common);
        size_t l_n = 0;
        zyr_global_db_obj_t *l_objs = zyr_global_db_get_all_sync(l_group.c_str(), &l_n);
        if (g_zyr_log_level <= ZYR_LOG_DEBUG)
            log_it(ZYR_LOG_DEBUG, "Loaded %zu orders", l_n);
        for (size_t i = 0; i < l_n; i++) {
            const zyr_global_db_obj_t &o = l_objs[i];
            int l_why = s_invalid(o.key, o.value, o.value_len);
            // Code 3 must be handled before the general case, which deletes the record from the
            // store.
            if (l_why == 3) {
                s_log_unverified(l_group, o.key);
                continue;
            }
            // This listing also prunes: records that fail the sanity, size or hash checks are
            // deleted from the group as they are met. Expired orders are merely skipped further
            // down.
            if (l_why) {
                if (l_why == 1)
                    zyr_log_sanity();
                if (o.key)
                    (void)zyr_global_db_del_sync(l_group.c_str(), o.key);
                continue;
            }
            const auto *l_order = (const zyr_chain_net_srv_order_t *)o.value;
            const uint256_t l_price = l_order->price;
            // Both price bounds are inclusive: with a minimum of 5 and a maximum of 9, prices 5
            // and 9 pass while 4 and 10 do not. A zero bound leaves that side open.
            if (s_expired(l_order) || (direction && direction != l_order->direction) ||
                (srv_uid && srv_uid != l_order->srv_uid.uint64) || (price_unit && price_unit != l_order->price_unit) ||
                (!s_is_zero(price_min) && s_cmp(price_min, l_price) > 0) ||
                (!s_is_zero(price_max) && s_cmp(price_max, l_price) < 0) ||
                (price_ticker && strncmp(price_ticker, l_order->price_ticker, sizeof(l_order->price_ticker))))
                continue;
            void *l_copy = malloc(o.value_len);
            zyr_list_t *l_grown = l_copy ? zyr_list_append(l_list, l_copy) : nullptr;
            // One branch serves both failures: l_copy is NULL if malloc failed, which free
            // accepts, or an unlisted block if the append failed. The objects of this group and
            // the copies listed so far are released too.
            if (!l_grown) {
                free(l_copy);
                zyr_global_db_objs_delete(l_objs, l_n);
                zyr_list_free_full(l_list, free);
                zyr_log_alloc_error();
                return -1;
            }
            memcpy(l_copy, o.value, o.value_len);
            l_list = l_grown;
            l_count++;
        }
        zyr_global_db_objs_delete(l_objs, l_n);
    }
    *out_list = l_list;
    *out_count = l_count;
    return 0;
}

void zyr_chain_net_srv_order_dump_to_json(const zyr_chain_net_srv_order_t *order, size_t size, json_object *json,
                                          const char *hash_out_type, const char *native_ticker, int version)
{
    // With fewer bytes than the fixed part nothing is added. This test also keeps size - c_fixed
    // further down from wrapping around.
    if (!order || !json || size < c_fixed)
        return;
    const bool v1 = version == 1;
    const bool l_hex = hash_out_type && !strcmp(hash_out_type, "hex");
    auto l_hash_text = [&](const zyr_hash_fast_t &h) {
        return l_hex ? s_hash_hex(h) : std::string(zyr_enc_base58_encode_hash_to_str_static_(&h).text);
    };
    zyr_hash_fast_t l_hash = {};
    // If the order does not fit the given size, the hash stays all zero and is printed like that;
    // the fixed fields are still shown.
    if (size_t l_size = zyr_chain_net_srv_order_get_size(order, size))
        (void)zyr_hash_fast(order, l_size, &l_hash);
    json_object_object_add(json, "order", json_object_new_string(l_hash_text(l_hash).c_str()));
    json_object_object_add(json, "version", json_object_new_int(order->version));
    static const char *const c_dirs[] = {"SERV_DIR_UNDEFINED", "SERV_DIR_BUY", "SERV_DIR_SELL"};
    // The bound guards the table index; an unknown direction leaves the member out.
    if (order->direction <= SERV_DIR_SELL)
        json_object_object_add(json, "direction", json_object_new_string(c_dirs[order->direction]));
    char l_time[64] = "";
    zyr_time_to_str_rfc822(l_time, sizeof(l_time), (zyr_time_t)order->ts_created);
    json_object_object_add(json, "created", json_object_new_string(l_time));
    json_object_object_add(json, "timestamp", json_object_new_int64((int64_t)order->ts_created));
    char l_buf[96];
    snprintf(l_buf, sizeof(l_buf), "0x%016llX", (unsigned long long)order->srv_uid.uint64);
    json_object_object_add(json, "srv_uid", json_object_new_string(l_buf));
    const char *l_coins = nullptr;
    const char *l_mivanto = zyr_uint256_to_char(order->price, &l_coins);
    // Version 1 output spells these member names with spaces and other versions use underscores,
    // so a new member of this kind needs both forms.
    json_object_object_add(json, v1 ? "price coins" : "price_coins", json_object_new_string(l_coins ? l_coins : "0.0"));
    json_object_object_add(json, v1 ? "price mivanto" : "price_mivanto",
                           json_object_new_string(l_mivanto ? l_mivanto : "0"));
    // The ticker may fill its field without a NUL, so its length is capped by the field size. An
    // empty one falls back to the native ticker.
    std::string l_ticker(order->price_ticker, strnlen(order->price_ticker, sizeof(order->price_ticker)));
    json_object_object_add(json, v1 ? "price token" : "price_token",
                           json_object_new_string(!l_ticker.empty() ? l_ticker.c_str()
                                                                    : (native_ticker ? native_ticker : "")));
    snprintf(l_buf, sizeof(l_buf), "%llu", (unsigned long long)order->units);
    json_object_object_add(json, "units", json_object_new_string(l_buf));
    if (order->price_unit) {
        const char *l_unit = order->price_unit == SERV_UNIT_SEC ? "sec"
                             : order->price_unit == SERV_UNIT_B ? "bytes"
                             : order->price_unit == SERV_UNIT_PCS ? "pieces"
                                                                  : "UNKNOWN";
        json_object_object_add(json, v1 ? "price unit" : "price_unit", json_object_new_string(l_unit));
    }
    if (order->node_addr) {
        uint64_t a = order->node_addr;
        // The address is printed as four 16-bit groups, highest first: 0x0001000200030004 becomes
        // "0001::0002::0003::0004".
        snprintf(l_buf, sizeof(l_buf), "%04hX::%04hX::%04hX::%04hX", (unsigned short)(a >> 48),
                 (unsigned short)(a >> 32), (unsigned short)(a >> 16), (unsigned short)a);
        json_object_object_add(json, "node_addr", json_object_new_string(l_buf));
    }
    // The extension is read only as far as the given bytes hold it.
    std::string l_continent = "None", l_region = "None";
    if (order->ext_size && order->ext_size <= size - c_fixed) {
        // The region buffer holds 255 characters and a NUL; longer text is cut in the output only.
        char l_c[32], l_r[256];
        zyr_chain_net_srv_order_get_continent_region(order, l_c, sizeof(l_c), l_r, sizeof(l_r));
        l_continent = l_c;
        l_region = l_r;
    }
    json_object_object_add(json, "node_location", json_object_new_string((l_continent + " - " + l_region).c_str()));
    static const zyr_hash_fast_t s_blank = {};
    if (memcmp(&order->tx_cond_hash, &s_blank, sizeof(s_blank)))
        json_object_object_add(json, "tx_cond_hash", json_object_new_string(l_hash_text(order->tx_cond_hash).c_str()));
    json_object_object_add(json, "ext_size", json_object_new_int64(order->ext_size));
    zyr_hash_fast_t l_pkey_hash = {};
    // Without a signature record the key hash stays zero. It is printed in hex whatever
    // hash_out_type says, unlike the order and tx_cond_hash members.
    if (const zyr_sign_t *l_sign = s_sign_of(order, size))
        (void)zyr_sign_get_pkey_hash(l_sign, &l_pkey_hash);
    json_object_object_add(json, "pkey", json_object_new_string(s_hash_hex(l_pkey_hash).c_str()));
}

} // extern "C"
