/*
 * The blob heads shared by the lattice key types whose records carry a kind:
 *   key:       u64 total, u32 kind, body
 *   signature: u64 total, u32 kind, u64 body length, body
 * all little-endian. The readers check the heads only; the key type checks the
 * body length against its kind. Returned buffers belong to the caller (free()).
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#define ZYR_SIG_BLOB_KEY_HEAD 12
#define ZYR_SIG_BLOB_SIG_HEAD 20

#ifdef __cplusplus
extern "C" {
#endif

/* A new key blob of ZYR_SIG_BLOB_KEY_HEAD + body_len bytes, its length in *out_size
 * (set to 0 first); NULL when memory runs out. */
uint8_t *zyr_sig_blob_write_key(uint32_t kind, const uint8_t *body, size_t body_len, size_t *out_size);
/* The same for a signature blob with its u64 body length. */
uint8_t *zyr_sig_blob_write_sig(uint32_t kind, const uint8_t *body, size_t body_len, size_t *out_size);

/* Head of a key blob: true when size covers the head and the u64 total equals size;
 * *kind and the body (borrowed, inside buf) are set. */
bool zyr_sig_blob_read_key(const uint8_t *buf, size_t size, uint32_t *kind, const uint8_t **body,
                           size_t *body_len);
/* Head of a signature blob: also the u64 body length must equal the bytes that follow. */
bool zyr_sig_blob_read_sig(const uint8_t *buf, size_t size, uint32_t *kind, const uint8_t **body,
                           size_t *body_len);

#ifdef __cplusplus
}
#endif
