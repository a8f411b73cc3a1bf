// Picnic (first version): signatures that prove knowledge of a LowMC key by
// simulating a three-party computation of the encryption (ZKB++), made
// non-interactive with the Fiat-Shamir (odd parameter sets) or Unruh (even sets)
// transform. Six parameter sets 1..6 for 128-, 192- and 256-bit LowMC states.
// Signing is deterministic: its seeds come from the key, the message and the
// public key alone.
//
// Key records are wire formats (the key framework stores them byte for byte):
//   public key  68 bytes: u32 set (LE), plaintext[32], ciphertext[32]
//   private key 104 bytes: u32 set, secret key[32], public key
// only the first state_bytes of each 32-byte field are used; the rest are zero.
//
// Everything lives in namespace zyr_picnic. All calls are reentrant; the LowMC
// constants are built once, on first use, from the LowMC constant generator.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zyr_picnic {

constexpr uint32_t PICNIC_SET_MIN = 1;
constexpr uint32_t PICNIC_SET_MAX = 6;
constexpr uint32_t PICNIC_MAX_STATE_BYTES = 32;
constexpr uint32_t PICNIC_MAX_SIGNATURE_SIZE = 209474;

struct picnic_paramset_t {
    uint32_t rounds;
    uint32_t sboxes;
    uint32_t state_bits;
    uint32_t state_bytes;
    uint32_t state_words;
    uint32_t and_bytes;
    uint32_t unruh_g_bytes;
    uint32_t unruh_g_input_bytes;
    uint32_t repetitions;
    uint32_t seed_bytes;
    uint32_t digest_bytes;
    uint32_t transform; // 0 Fiat-Shamir, 1 Unruh
};

struct picnic_publickey_t {
    uint32_t params;
    uint8_t plaintext[PICNIC_MAX_STATE_BYTES];
    uint8_t ciphertext[PICNIC_MAX_STATE_BYTES];
};
static_assert(sizeof(picnic_publickey_t) == 68, "wire format");

struct picnic_privatekey_t {
    uint32_t params;
    uint8_t data[PICNIC_MAX_STATE_BYTES];
    picnic_publickey_t pk;
};
static_assert(sizeof(picnic_privatekey_t) == 104, "wire format");

struct picnic_proof_t {
    uint8_t *seed1;
    uint8_t *seed2;
    uint8_t *inputShare;       // state_bytes
    uint8_t *communicatedBits; // and_bytes
    uint8_t *view3Commitment;  // digest_bytes
    uint8_t *view3UnruhG;      // unruh_g_input_bytes (Unruh sets only)
};

struct picnic_signature_t {
    picnic_proof_t *proofs; // repetitions
    uint8_t *challengeBits; // numBytes(2 * repetitions)
};

size_t numBytes(size_t bits);

// 0 and params filled for sets 1..6; -1 (with a message on stderr) otherwise.
int get_param_set(uint32_t set, picnic_paramset_t *params);
const char *picnic_get_param_name(uint32_t set);
// The largest serialised signature of the set; PICNIC_MAX_SIGNATURE_SIZE for an unknown set.
size_t picnic_signature_size(uint32_t set);

// 0, or -1 for an unknown set or a failed random source. With seed bytes the pair
// is a function of the seed; the plaintext comes from its own derivation.
int picnic_keys_gen(picnic_privatekey_t *sk, picnic_publickey_t *pk, uint32_t set, const void *seed,
                    size_t seed_size);
// 0 when the pair belongs together, else -1.
int picnic_validate_keypair(const picnic_privatekey_t *sk, const picnic_publickey_t *pk);

// false when memory runs out (nothing left allocated).
bool allocateSignature(picnic_signature_t *sig, const picnic_paramset_t *params);
void freeSignature(picnic_signature_t *sig, const picnic_paramset_t *params);
// Bytes written, or -1 when buf_len is below the set's maximum size.
int serializeSignature(const picnic_signature_t *sig, uint8_t *buf, size_t buf_len, const picnic_paramset_t *params);
// 0, or 1 for malformed or short input. sig must be allocated for params.
int deserializeSignature(picnic_signature_t *sig, const uint8_t *buf, size_t buf_len,
                         const picnic_paramset_t *params);

// 0; 1 when working memory cannot be had.
int sign(const uint8_t *privateKey, const uint8_t *pubKey, const uint8_t *plaintext, const uint8_t *message,
         size_t messageByteLength, picnic_signature_t *sig, const picnic_paramset_t *params);
// 0 valid, 1 invalid.
int verify(const picnic_signature_t *sig, const uint8_t *pubKey, const uint8_t *plaintext, const uint8_t *message,
           size_t messageByteLength, const picnic_paramset_t *params);

// output = LowMC(plaintext) under key; output may be the plaintext buffer.
void LowMCEnc(const uint8_t *plaintext, uint8_t *output, const uint8_t *key, const picnic_paramset_t *params);
// The instance's matrices and constants (state_bits rows of state_bytes each; constants state_bytes).
const uint8_t *KMatrix(uint32_t round, const picnic_paramset_t *params);
const uint8_t *LMatrix(uint32_t round, const picnic_paramset_t *params);
const uint8_t *RConstant(uint32_t round, const picnic_paramset_t *params);
// out = matrix * vector (bit i = parity of row i AND vector); out may be vector.
void matrix_mul(uint8_t *out, const uint8_t *matrix, const uint8_t *vector, const picnic_paramset_t *params);

inline uint8_t getBit(const uint8_t *a, uint32_t k) { return (a[k >> 3] >> (7 - (k & 7))) & 1; }
inline void setBit(uint8_t *a, uint32_t k, uint8_t v)
{
    a[k >> 3] = uint8_t((a[k >> 3] & ~(1u << (7 - (k & 7)))) | ((v & 1u) << (7 - (k & 7))));
}

// Repetition i's challenge e = b(2i) + 2 b(2i+1), 0..3 (3 is malformed).
inline uint8_t getChallenge(const uint8_t *bits, uint32_t i)
{
    return uint8_t(getBit(bits, 2 * i) | (getBit(bits, 2 * i + 1) << 1));
}

} // namespace zyr_picnic
