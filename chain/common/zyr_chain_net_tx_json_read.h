// Small readers shared by the transaction JSON readers and the composition (internal
// linkage: every function here is inline in an unnamed-by-export namespace).
#pragma once
#include <cstring>

#include <json-c/json.h>

#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_math_types.h"
#include "sdk/crypto/zyr_enc_key.h"

namespace zyr_tx_json {

inline bool is_zero(uint256_t a) { return !a.hi && !a.lo; }
inline int compare(uint256_t a, uint256_t b)
{
    if (a.hi != b.hi)
        return a.hi < b.hi ? -1 : 1;
    if (a.lo != b.lo)
        return a.lo < b.lo ? -1 : 1;
    return 0;
}
// a + b into out; false on overflow (out untouched).
inline bool add(uint256_t a, uint256_t b, uint256_t *out) { return zyr_uint256_add_checked(a, b, out) == 0; }
// a - b; the caller makes sure a >= b.
inline uint256_t sub(uint256_t a, uint256_t b)
{
    uint256_t r;
    r.lo = a.lo - b.lo;
    r.hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
    return r;
}

// An amount text: "." and no "+" is a coin amount, anything else an integer count of
// mivanto (exponent forms too); unreadable text is 0.
inline uint256_t amount_from_str(const char *t)
{
    if (!t)
        return uint256_0;
    if (strchr(t, '.') && !strchr(t, '+'))
        return zyr_uint256_scan_decimal(t);
    return zyr_uint256_scan_uninteger(t);
}

// The member's text when it is a JSON string, else NULL.
inline const char *text(json_object *o, const char *key)
{
    json_object *v = nullptr;
    if (!o || !json_object_is_type(o, json_type_object) || !json_object_object_get_ex(o, key, &v) ||
        !json_object_is_type(v, json_type_string))
        return nullptr;
    return json_object_get_string(v);
}

inline uint256_t amount(json_object *o, const char *key) { return amount_from_str(text(o, key)); }

// First key of the named wallet through the installed provider (caller deletes), or NULL;
// unsafe names never reach the provider.
zyr_enc_key_t *wallet_key(const char *name);

// The uid of the service registered under the name, through the installed lookup (none in the
// wallet): false for a missing name or an unknown service.
bool service_uid(const char *name, uint64_t *uid);
// The item's service uid: "service_id" ("0x%016llx"), else the service named by "service".
bool item_service_uid(json_object *item, uint64_t *uid);

} // namespace zyr_tx_json
