// AES (FIPS 197) block functions shared by the two AES key types, and the OpenAES
// engine with its message envelope.
//
// One block implementation serves both: the OpenAES engine (128/192/256-bit keys,
// byte-oriented) and the AES-256 kernel functions of the IAES key type, whose keys
// and blocks are handled as big-endian 32-bit words.
//
// Nothing here keeps global state; an OpenAES context belongs to one key object and
// is used by one thread at a time (its IV advances with every encryption).
#pragma once

#include <cstddef>
#include <cstdint>

namespace zyr_aes {

// ---------------------------------------------------------------- AES-256 kernels
// Blocks are 16 bytes in FIPS 197 byte order; the key is eight 32-bit words, word i
// holding key bytes 4i..4i+3 with byte 4i most significant (see swap_endian).
void AES256_enc_cernelT(const uint8_t *in, uint8_t *out, const uint32_t *key_words);
// Expands the key words into the 60 words of decryption round keys.
void Key_Shedule_for_decrypT(const uint32_t *key_words, uint32_t *round_keys);
void AES256_dec_cernelT(const uint8_t *in, uint8_t *out, const uint32_t *round_keys);

// AES-256 in CBC mode over a key schedule expanded once, on the best kernel the processor
// has (found at run time with cpuid): VAES on 512-bit registers (AVX-512) for decryption,
// AES-NI, or the portable block functions above; every kernel gives the same bytes. `iv` is
// the chaining value, updated to the last ciphertext block; in and out may be the same buffer.
enum class AesKernel : uint8_t {
    portable = 0,
    ni = 1,       // AES-NI, 128-bit registers
    vaes512 = 2,  // AES-NI for encryption (a serial chain), VAES on zmm registers for decryption
};
struct Aes256Cbc {
    alignas(16) uint8_t enc[240];  // FIPS 197 round keys 0..14
    alignas(16) uint8_t dec[240];  // AES-NI and VAES: the equivalent inverse cipher's keys
    AesKernel kernel;
};
void aes256_cbc_init(Aes256Cbc *ctx, const uint32_t *key_words);
void aes256_cbc_encrypt(const Aes256Cbc *ctx, uint8_t iv[16], const uint8_t *in, uint8_t *out, size_t blocks);
void aes256_cbc_decrypt(const Aes256Cbc *ctx, uint8_t iv[16], const uint8_t *in, uint8_t *out, size_t blocks);
void aes256_cbc_wipe(Aes256Cbc *ctx);
bool aes_has_ni();
// The best kernel this processor runs, and the one aes256_cbc_init picks now (the best, or
// lower while held down by aes_force_kernel / aes_force_portable).
AesKernel aes_best_kernel();
AesKernel aes_current_kernel();
const char *aes_kernel_name(AesKernel k);
// Holds aes256_cbc_init to at most the given kernel (the tests and the benchmark);
// process-wide. aes_force_portable(true) holds it to the portable code, (false) lets go.
void aes_force_kernel(AesKernel k);
void aes_force_portable(bool on);

// Reverses the byte order of each of count 32-bit words in place.
void swap_endian(uint32_t *words, size_t count);

// ---------------------------------------------------------------- OpenAES engine

typedef enum {
    OAES_RET_SUCCESS = 0,
    OAES_RET_UNKNOWN = 1,
    OAES_RET_ARG1 = 2,
    OAES_RET_ARG2 = 3,
    OAES_RET_ARG3 = 4,
    OAES_RET_ARG4 = 5,
    OAES_RET_ARG5 = 6,
    OAES_RET_NOKEY = 7,
    OAES_RET_MEM = 8,
    OAES_RET_BUF = 9,
    OAES_RET_HEADER = 10,
} OAES_RET;

enum { OAES_OPTION_ECB = 1, OAES_OPTION_CBC = 2, OAES_BLOCK_SIZE = 16 };

typedef struct oaes_ctx {
    uint64_t key_len;       // 0, 16, 24 or 32
    uint8_t key[32];
    uint64_t exp_data_len;  // round keys * 16
    uint8_t exp_data[240];
    uint64_t num_keys;      // key_len / 4 + 7
    uint64_t key_base;      // key_len / 4
    uint16_t options;
    uint8_t iv[16];
} oaes_ctx;

// A zeroed context with CBC options and a random IV; NULL when memory or the random
// source fails.
oaes_ctx *oaes_alloc(void);
OAES_RET oaes_free(oaes_ctx **ctx);
OAES_RET oaes_key_import_data(oaes_ctx *ctx, const uint8_t *data, size_t data_len);
OAES_RET oaes_key_expand(oaes_ctx *ctx);
// Envelope: "OAES", version 1, type 2, options (u16 LE), flags, 7 zero bytes, the IV,
// then the CBC blocks. With c == NULL only *c_len is set (a size query).
OAES_RET oaes_encrypt(oaes_ctx *ctx, const uint8_t *m, size_t m_len, uint8_t *c, size_t *c_len);
OAES_RET oaes_decrypt(oaes_ctx *ctx, const uint8_t *c, size_t c_len, uint8_t *m, size_t *m_len);
void oaes_mix_cols(uint8_t *column);
void oaes_inv_mix_cols(uint8_t *column);

}  // namespace zyr_aes
using namespace zyr_aes;
