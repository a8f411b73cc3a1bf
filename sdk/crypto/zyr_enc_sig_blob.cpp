// Kind-tagged key and signature blob heads (see the header).
#include "sdk/crypto/zyr_enc_sig_blob.h"
#include "sdk/core/zyr_log.h"

#include <cstdlib>
#include <cstring>

// Builds and parses the heads that stand in front of key and signature bodies. Both writers share
// s_write and differ only in the extra u64 body length. Both readers check the head against the
// buffer size before they set an output, then hand back a pointer into the caller's buffer, which
// must outlive the body.
#define LOG_TAG "zyr_enc_sig_blob"

namespace {

uint64_t s_get_u64(const uint8_t *p)
{
    uint64_t v;
    // A u64 may start at offset 12, which is not a multiple of 8, so memcpy replaces a direct
    // load.
    memcpy(&v, p, 8);
    return v;
}

uint8_t *s_write(uint32_t kind, const uint8_t *body, size_t body_len, bool with_len, size_t *out_size)
{
    if (out_size)
        *out_size = 0;
    const size_t head = with_len ? ZYR_SIG_BLOB_SIG_HEAD : ZYR_SIG_BLOB_KEY_HEAD;
    // Keeps the sum below from wrapping. A null body passes only with length 0 and gives a bare
    // head.
    if ((!body && body_len) || body_len > SIZE_MAX - head)
        return nullptr;
    const uint64_t total = head + body_len;
    uint8_t *buf = static_cast<uint8_t *>(malloc(size_t(total)));
    if (!buf) {
        zyr_log_alloc_error();
        return nullptr;
    }
    memcpy(buf, &total, 8);
    memcpy(buf + 8, &kind, 4);
    if (with_len) {
        const uint64_t len = body_len;
        memcpy(buf + 12, &len, 8);
    }
    if (body_len)
        memcpy(buf + head, body, body_len);
    if (out_size)
        *out_size = size_t(total);
    return buf;
}

} // namespace

uint8_t *zyr_sig_blob_write_key(uint32_t kind, const uint8_t *body, size_t body_len, size_t *out_size)
{
    return s_write(kind, body, body_len, false, out_size);
}

uint8_t *zyr_sig_blob_write_sig(uint32_t kind, const uint8_t *body, size_t body_len, size_t *out_size)
{
    return s_write(kind, body, body_len, true, out_size);
}

bool zyr_sig_blob_read_key(const uint8_t *buf, size_t size, uint32_t *kind, const uint8_t **body,
                           size_t *body_len)
{
    if (!buf || size < ZYR_SIG_BLOB_KEY_HEAD || s_get_u64(buf) != size)
        return false;
    memcpy(kind, buf + 8, 4);
    *body = buf + ZYR_SIG_BLOB_KEY_HEAD;
    *body_len = size - ZYR_SIG_BLOB_KEY_HEAD;
    return true;
}

bool zyr_sig_blob_read_sig(const uint8_t *buf, size_t size, uint32_t *kind, const uint8_t **body,
                           size_t *body_len)
{
    // The size test comes first so that both loads stay inside the buffer and the subtraction
    // cannot wrap. A 120-byte blob must hold 120 at offset 0 and 100 at offset 12.
    if (!buf || size < ZYR_SIG_BLOB_SIG_HEAD || s_get_u64(buf) != size ||
        s_get_u64(buf + 12) != size - ZYR_SIG_BLOB_SIG_HEAD)
        return false;
    memcpy(kind, buf + 8, 4);
    *body = buf + ZYR_SIG_BLOB_SIG_HEAD;
    *body_len = size - ZYR_SIG_BLOB_SIG_HEAD;
    return true;
}
