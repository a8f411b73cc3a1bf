/*
 * Datum header, constructor, byte-count check and type names.
 */
#include "chain/common/zyr_chain_datum.h"

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

// Builds datums, checks received bytes against the length their header states, and names datum
// types for output. A datum is one contiguous piece of memory, header then data, so its size
// follows from the header alone, and both the constructor and the byte check rest on that. Type
// names come from one constant table that both name functions search.
#define LOG_TAG "zyr_chain_datum"

// Allocation and size checks use the constant while fields are reached through the struct, so
// padding in the struct would make the two disagree.
static_assert(sizeof(zyr_chain_datum_header_t) == ZYR_CHAIN_DATUM_HEADER_SIZE, "datum header is 15 bytes");

namespace {

struct datum_name {
    uint16_t id;
    const char *constant;
    const char *short_name;
};

// Names aren't unique: both WASM code ids share one constant, and several types share "custom", so
// a name can't be mapped back to an id.
constexpr datum_name s_names[] = {
    {ZYR_CHAIN_DATUM_TX, "DATUM_TX", "transaction"},
    {ZYR_CHAIN_DATUM_DECREE, "DATUM_DECREE", "decree"},
    {ZYR_CHAIN_DATUM_WASM_CODE_OLD, "DATUM_WASM_CODE", "custom"},
    {ZYR_CHAIN_DATUM_WASM_CODE, "DATUM_WASM_CODE", "custom"},
    {ZYR_CHAIN_DATUM_WASM_DATA, "DATUM_WASM_DATA", "custom"},
    {ZYR_CHAIN_DATUM_EVM_CODE, "DATUM_EVM_CODE", "custom"},
    {ZYR_CHAIN_DATUM_EVM_DATA, "DATUM_EVM_DATA", "custom"},
    {ZYR_CHAIN_DATUM_ANCHOR, "DATUM_ANCHOR", "anchor"},
    {ZYR_CHAIN_DATUM_CA, "DATUM_CA", "ca"},
    {ZYR_CHAIN_DATUM_SIGNER, "DATUM_SIGNER", "signer"},
    {ZYR_CHAIN_DATUM_TOKEN, "DATUM_TOKEN", "token"},
    {ZYR_CHAIN_DATUM_TOKEN_EMISSION, "DATUM_TOKEN_EMISSION", "emission"},
    {ZYR_CHAIN_DATUM_CUSTOM, "DATUM_CUSTOM", "custom"},
};

const datum_name *s_find(uint16_t id)
{
    for (const auto &n : s_names)
        if (n.id == id)
            return &n;
    return nullptr;
}

} // namespace

// The result comes from calloc and belongs to the caller. With null data and a nonzero size, the
// data area stays zeroed at full length. The limit is checked before anything is allocated.
zyr_chain_datum_t *zyr_chain_datum_create(uint16_t type_id, const void *data, uint64_t data_size)
{
    if (data_size > ZYR_CHAIN_DATUM_DATA_SIZE_MAX) {
        log_it(ZYR_LOG_ERROR, "Data size %zu exceeds max value", (size_t)data_size);
        return nullptr;
    }
    auto *datum = (zyr_chain_datum_t *)calloc(1, ZYR_CHAIN_DATUM_HEADER_SIZE + (size_t)data_size);
    if (!datum) {
        zyr_log_alloc_error();
        return nullptr;
    }
    datum->header.version = ZYR_CHAIN_DATUM_VERSION;
    datum->header.type_id = type_id;
    datum->header.data_size = (uint32_t)data_size;
    datum->header.ts_create = (uint64_t)zyr_clock_wall_s();
    if (data && data_size)
        memcpy(datum->data, data, (size_t)data_size);
    return datum;
}

// Null counts as 0 bytes. The 64-bit sum can't wrap: a data_size of 4294967295 gives 4294967310.
uint64_t zyr_chain_datum_size(const zyr_chain_datum_t *datum)
{
    return datum ? ZYR_CHAIN_DATUM_HEADER_SIZE + (uint64_t)datum->header.data_size : 0;
}

// Returns a view into bytes, not a copy, so it lasts only as long as they do. The length must
// match exactly: 20 bytes pass only with a data_size of 5, and trailing bytes are refused. The
// header length is checked before data_size is read.
const zyr_chain_datum_t *zyr_chain_datum_from_bytes(const void *bytes, size_t size)
{
    if (!bytes || size < ZYR_CHAIN_DATUM_HEADER_SIZE)
        return nullptr;
    const auto *datum = (const zyr_chain_datum_t *)bytes;
    if (zyr_chain_datum_size(datum) != size)
        return nullptr;
    return datum;
}

const char *zyr_datum_type_to_str(uint16_t type_id)
{
    const datum_name *n = s_find(type_id);
    return n ? n->short_name : "custom";
}

// Unlike the short name, the fallback here tells an unlisted id from a listed custom type.
const char *zyr_datum_type_to_const_str(uint16_t type_id)
{
    const datum_name *n = s_find(type_id);
    return n ? n->constant : "DATUM_UNKNOWN";
}
