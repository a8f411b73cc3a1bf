// Shared by the key, record and multi-signature tests: a log capture and a
// small scripted signature scheme that can stand in a table row.
#pragma once

#include "sdk/core/zyr_log.h"
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace keys_test {

// Collects every log line while alive (level DEBUG and up).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    bool has(const std::string &fragment) const;
    size_t count(const std::string &fragment) const;
    void clear();
    static std::vector<std::string> &lines();

  private:
    zyr_log_print_callback_t prev_;
    zyr_log_level level_;
};

/*
 * A toy signature scheme with the shape of the real ones:
 *   key records: struct fake_key { u32 id } (private and public alike);
 *   serialised key: "FKPR" / "FKPB" + u32 id (8 bytes);
 *   signature record: struct fake_sig { u32 key_id; u32 len; u8 msg[64] },
 *   serialised as u32 key_id, u32 len, msg[len];
 *   signing copies the message; verifying compares it (else -7).
 * install() puts it in place of a row; the destructor restores the row.
 */
struct fake_key {
    uint32_t id;
};
struct fake_sig {
    uint32_t key_id;
    uint32_t len;
    uint8_t msg[64];
};

class FakeScheme {
  public:
    explicit FakeScheme(zyr_enc_key_type_t type, bool with_verify = true);
    ~FakeScheme();
    zyr_enc_key_callbacks_t row{};
    static int signature_deletes;
    // Serialised public key of the key made from seed id.
    static std::vector<uint8_t> ser_pub(uint32_t id);

  private:
    zyr_enc_key_type_t type_;
    const zyr_enc_key_callbacks_t *old_;
};

// Key of the fake scheme, generated from one seed byte (its id).
zyr_enc_key_t *fake_key_new(zyr_enc_key_type_t type, uint8_t id);

std::vector<uint8_t> bytes(const void *p, size_t n);
std::vector<uint8_t> from_hex(const std::string &hex);
// Lower-case hexadecimal text of the bytes.
std::string to_hex(const std::vector<uint8_t> &v);
void put_le(std::vector<uint8_t> &v, uint64_t x, unsigned n);

struct KeyDel {
    void operator()(zyr_enc_key_t *k) const { zyr_enc_key_delete(k); }
};
using KeyPtr = std::unique_ptr<zyr_enc_key_t, KeyDel>;

// A key of the type generated from the text seed (NULL: from the random source).
KeyPtr key_generate(zyr_enc_key_type_t type, const char *seed);
// Takes a writer's new buffer (the size is read after the call has set it) and frees it.
template <typename F> std::vector<uint8_t> take(F &&write)
{
    size_t n = 0;
    uint8_t *p = write(&n);
    std::vector<uint8_t> b(p, p + (p ? n : 0));
    free(p);
    return b;
}

// The key's serialised public and private blobs.
std::vector<uint8_t> pub_blob(const zyr_enc_key_t *key);
std::vector<uint8_t> priv_blob(const zyr_enc_key_t *key);

} // namespace keys_test
