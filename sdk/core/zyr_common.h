/*
 * Small shared services of the SDK: allocation wrappers, hexadecimal and decimal text,
 * numbers written into byte fields, field-list packing (the base of the key, signature
 * and certificate serialisers), system error texts, node-address text, gathered writes
 * and periodic timers.
 *
 * Everything here is reentrant except the timers, whose table is guarded by a
 * reader-writer lock; timer callbacks run on the SDK's timer thread.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>

#include "sdk/core/zyr_link_name.h"
#include "sdk/core/zyr_log.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- allocation ----
 * Plain C allocation (free() releases everything). The _Z forms zero the memory. Size
 * computations of the COUNT forms are overflow-checked (NULL on overflow). */
void *zyr_malloc_count(size_t count, size_t size);
void *zyr_realloc_count(void *ptr, size_t count, size_t size);
void *zyr_memdup(const void *src, size_t size); /* NULL for NULL src or size 0 */
/* Overwrites memory in a way the compiler may not drop (key material before free). */
void zyr_memzero_secure(void *ptr, size_t size);

#define ZYR_NEW_Z(_type) ((_type *)calloc(1, sizeof(_type)))
#define ZYR_NEW_Z_SIZE(_type, _size) ((_type *)calloc(1, (size_t)(_size)))
#define ZYR_NEW_Z_COUNT(_type, _count) ((_type *)calloc((size_t)(_count), sizeof(_type)))
#define ZYR_NEW_COUNT(_type, _count) ((_type *)zyr_malloc_count((size_t)(_count), sizeof(_type)))
#define ZYR_REALLOC_COUNT(_type, _ptr, _count) ((_type *)zyr_realloc_count((_ptr), (size_t)(_count), sizeof(_type)))
#define ZYR_DUP_SIZE(_type, _ptr, _size) ((_type *)zyr_memdup((_ptr), (size_t)(_size)))
#define ZYR_DELETE(_ptr)       \
    do {                       \
        free((void *)(_ptr));  \
        (_ptr) = NULL;         \
    } while (0)

/* Allocate into _var; on failure log "Memory allocation error" (critical) and return _ret. */
#define ZYR_NEW_Z_RET_VAL_IF_FAIL(_var, _type, _ret)  \
    do {                                               \
        (_var) = ZYR_NEW_Z(_type);                     \
        if (!(_var)) {                                 \
            zyr_log_alloc_error();                     \
            return _ret;                               \
        }                                              \
    } while (0)
#define ZYR_NEW_Z_SIZE_RET_VAL_IF_FAIL(_var, _type, _size, _ret) \
    do {                                                          \
        (_var) = ZYR_NEW_Z_SIZE(_type, _size);                    \
        if (!(_var)) {                                            \
            zyr_log_alloc_error();                                \
            return _ret;                                          \
        }                                                         \
    } while (0)

/* ---- text records returned by value ---- */
typedef struct zyr_maxint_str { char s[21]; } zyr_maxint_str_t;        /* decimal 64-bit text */
typedef struct zyr_node_addr_str { char s[23]; } zyr_node_addr_str_t; /* "XXXX::XXXX::XXXX::XXXX" */
typedef struct zyr_errnum_str { char s[256]; } zyr_errnum_str_t;      /* system error text */

/* ---- hexadecimal and decimal text ---- */
/* 2*size upper-case digits and a terminator; returns size (0 for NULL). */
size_t zyr_bin2hex(char *out, const void *in, size_t size);
/* length characters into bytes, high nibble first; an odd length makes the first
 * character a byte of its own. No character is refused. Returns length (0 for NULL). */
ssize_t zyr_hex2bin(void *out, const char *in, ssize_t length);
/* 0 all hex digits (up to length or the text's end), 1 otherwise, -1 NULL or length 0. */
int zyr_is_hex_string(const char *text, size_t length);
zyr_maxint_str_t zyr_itoa_(int64_t value);
zyr_maxint_str_t zyr_utoa_(uint64_t value);
/* Base 16 after "0x"/"0X", else base 10; zeroes size bytes at out and stores the lowest
 * min(size, 8) bytes of the number, least significant first. NULL text: nothing. */
void zyr_digit_from_string(const char *text, void *out, size_t size);

/* ---- node addresses ---- */
typedef union zyr_stream_node_addr {
    uint64_t uint64;
    uint16_t words[4]; /* host order: words[3] is the most significant group on little-endian */
    uint8_t raw[8];
} zyr_stream_node_addr_t;

zyr_node_addr_str_t zyr_stream_node_addr_to_str_static_(zyr_stream_node_addr_t address);

/* ---- field-list packing ----
 * Arguments after total: pairs (const void *pointer, uint64_t size) closed by ZYR_END_OF_LIST.
 * From C, pass sizes as 64-bit values (sizeof() or a uint64_t): a plain int is not read
 * correctly through the variable argument list. C++ callers get them widened (below). */
extern const uint8_t doof ZYR_LINK_NAME(zyr_end_of_list_marker);
#define ZYR_END_OF_LIST ((const void *)&doof)

/* NULL buffer: allocates total zeroed bytes (caller frees). NULL on size mismatch. */
void *zyr_serialize_multy(void *buffer, uint64_t total, ...);
/* 0 ok (a warning when bytes are left over), -2 sizes pass total, -1 bad arguments. */
int zyr_deserialize_multy(const void *buffer, uint64_t total, ...);

/* ---- system error texts ---- */
zyr_errnum_str_t zyr_strerror_(long long code);
/* NT status texts do not exist on this system: empty text (logged once, critical). */
zyr_errnum_str_t zyr_str_ntstatus_(long long code);

/* ---- gathered writes ----
 * Writes each buffer in order (continuing after partial writes); returns the total
 * bytes, or -1 with errno stored through error_out (when given). */
ssize_t zyr_writev(int fd, const char *name, const struct iovec *buffers, size_t count, int *error_out);

/* ---- periodic timers ----
 * The callback runs every interval_ms on the SDK's timer thread (first run after one
 * interval). Returns a handle, or NULL. */
typedef void (*zyr_timer_callback_t)(void *arg);
typedef struct zyr_interval_timer zyr_interval_timer_t;
zyr_interval_timer_t *zyr_interval_timer_create(unsigned int interval_ms, zyr_timer_callback_t callback, void *arg);
/* Stops and frees a timer; when it returns, the callback is not running and will not
 * run again (unless called from the callback itself). 0 ok, -1 unknown handle. */
int zyr_interval_timer_delete(zyr_interval_timer_t *timer);

#ifdef __cplusplus
}

#include <type_traits>

/* C++ callers: the sizes of the field lists are widened to 64 bits whatever their type
 * (int literals, uint32_t lengths), so the variable argument list is always read right. */
namespace zyr_multy_detail {
template <typename T>
inline auto widen(T v)
{
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return (uint64_t)v;
    else
        return v;
}
}  // namespace zyr_multy_detail

template <typename... A>
inline void *zyr_serialize_multy(void *buffer, uint64_t total, A... args)
{
    void *(*fn)(void *, uint64_t, ...) = ::zyr_serialize_multy;
    return fn(buffer, total, zyr_multy_detail::widen(args)...);
}

template <typename... A>
inline int zyr_deserialize_multy(const void *buffer, uint64_t total, A... args)
{
    int (*fn)(const void *, uint64_t, ...) = ::zyr_deserialize_multy;
    return fn(buffer, total, zyr_multy_detail::widen(args)...);
}

/* Buffer-writing forms used by callers that keep their own text buffer. */
inline char *zyr_strerror_(char *buffer, long long code)
{
    zyr_errnum_str_t r = zyr_strerror_(code);
    memcpy(buffer, r.s, sizeof(r.s));
    return buffer;
}
inline char *zyr_stream_node_addr_to_str_static_(char *buffer, zyr_stream_node_addr_t address)
{
    zyr_node_addr_str_t r = zyr_stream_node_addr_to_str_static_(address);
    memcpy(buffer, r.s, sizeof(r.s));
    return buffer;
}
#endif
