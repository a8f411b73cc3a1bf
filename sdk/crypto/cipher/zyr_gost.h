// GOST block ciphers: Kuznyechik (128-bit block) and GOST 28147-89 / Magma (64-bit
// block), both with a 256-bit key, and their output-feedback mode.
//
// Blocks and keys are byte strings in the order the standards print them: byte 0 of a
// block is its most significant byte. The kernels keep no state and may run on any
// thread; an OFB context belongs to one caller at a time.
//
// The trace hooks exist in the argument lists only; they are never called, so no key
// material or intermediate block is ever written anywhere.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zyr_gost {

typedef void (*zyr_gost_byte_hook_t)(const char *label, const uint8_t *data, uint64_t size);
typedef void (*zyr_gost_word_hook_t)(const char *label, const uint32_t *data, uint64_t count);

enum { kBlockLen14 = 16, kBlockLen89 = 8, kKeyLen = 32, kAlg14 = 1, kAlg89 = 2 };

typedef int (*zyr_gost_block_fn)(const uint8_t *in, uint8_t *out, const uint8_t *key,
                                 zyr_gost_byte_hook_t hook);

// OFB context; the structure belongs to the caller, its buffers to the context.
typedef struct zyr_ofb_context {
    uint8_t kind;              // kAlg14 or kAlg89
    uint8_t *reg;              // shift register, m bytes
    uint8_t *keys;             // Kuznyechik: 160 bytes of round keys; GOST 28147-89: the key
    uint64_t m;                // register (IV) length
    uint64_t s;                // gamma bytes used per block; 0 once a partial block was used
    uint64_t n;                // block length
    zyr_gost_byte_hook_t byte_hook;
    zyr_gost_word_hook_t word_hook;
    zyr_gost_block_fn encrypt;
    zyr_gost_block_fn decrypt;
    uint8_t *gamma;            // n bytes
    uint8_t *tmp;              // m bytes
} zyr_ofb_context_t;

// Kuznyechik kernels; 0, or -1 when a pointer is missing.
int funcX(const uint8_t *a, const uint8_t *b, uint8_t *out, zyr_gost_byte_hook_t hook);
int funcS(const uint8_t *in, uint8_t *out, zyr_gost_byte_hook_t hook);
int funcReverseS(const uint8_t *in, uint8_t *out, zyr_gost_byte_hook_t hook);
int funcR(const uint8_t *in, uint8_t *out, zyr_gost_byte_hook_t hook);
int funcReverseR(const uint8_t *in, uint8_t *out, zyr_gost_byte_hook_t hook);
int funcL(const uint8_t *in, uint8_t *out, zyr_gost_byte_hook_t hook);
int funcReverseL(const uint8_t *in, uint8_t *out, zyr_gost_byte_hook_t hook);
int funcLSX(const uint8_t *k, const uint8_t *a, uint8_t *out, zyr_gost_byte_hook_t hook);
int funcReverseLSX(const uint8_t *k, const uint8_t *a, uint8_t *out, zyr_gost_byte_hook_t hook);
int funcF(const uint8_t *k1, const uint8_t *k2, const uint8_t *c, uint8_t *out1, uint8_t *out2,
          zyr_gost_byte_hook_t hook);
int funcC(uint8_t number, uint8_t *out, zyr_gost_byte_hook_t hook);

int ExpandKey(const uint8_t *key, uint8_t *round_keys, zyr_gost_byte_hook_t hook);
int Encrypt_14(const uint8_t *in, uint8_t *out, const uint8_t *round_keys, zyr_gost_byte_hook_t hook);
int Decrypt_14(const uint8_t *in, uint8_t *out, const uint8_t *round_keys, zyr_gost_byte_hook_t hook);

// GOST 28147-89 (Magma) kernels.
uint32_t funcT(uint32_t a, zyr_gost_word_hook_t hook);
int CryptBlock(const uint8_t *in, uint8_t *out, const uint8_t *key, const uint8_t *key_order,
               zyr_gost_word_hook_t hook);
int Encrypt_89(const uint8_t *in, uint8_t *out, const uint8_t *key, zyr_gost_byte_hook_t hook);
int Decrypt_89(const uint8_t *in, uint8_t *out, const uint8_t *key, zyr_gost_byte_hook_t hook);

// OFB mode. Both set-ups run the cipher's known-answer test first and fail (-1) when it
// does not match; s is the gamma length (1..n), m the IV length (a non-zero multiple of n).
int init_ofb_14(const uint8_t *key, zyr_ofb_context_t *ctx, uint64_t s, const uint8_t *iv, uint64_t m,
                zyr_gost_byte_hook_t byte_hook, zyr_gost_word_hook_t word_hook);
int init_ofb_89(const uint8_t *key, zyr_ofb_context_t *ctx, uint64_t s, const uint8_t *iv, uint64_t m,
                zyr_gost_byte_hook_t byte_hook, zyr_gost_word_hook_t word_hook);
int crypt_ofb(zyr_ofb_context_t *ctx, const uint8_t *in, uint8_t *out, uint64_t len);
int decrypt_ofb(zyr_ofb_context_t *ctx, const uint8_t *in, uint8_t *out, uint64_t len);
void free_ofb(zyr_ofb_context_t *ctx);

}  // namespace zyr_gost
using namespace zyr_gost;
