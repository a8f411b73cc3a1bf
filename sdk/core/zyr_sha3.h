/*
 * SHA-3 and SHAKE (FIPS 202) on the Keccak-f[1600] sponge, with the Keccak Code Package
 * interface: one-call functions, the sponge functions and the incremental hash instance.
 * Also the SDK's 32-byte hash type zyr_hash_fast_t (SHA3-256) and its two text forms:
 * "0x" + 64 upper-case hex digits, and Base58.
 *
 * All functions are reentrant; instances belong to one thread at a time. Results follow
 * XKCP: 0 success, 1 failure.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_link_name.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KeccakWidth1600_SpongeInstance {
    union {
        uint8_t state[200];
        uint64_t lanes[25];
    };
    unsigned int rate;        /* in bits */
    unsigned int byteIOIndex; /* next byte within the current block */
    int squeezing;
} KeccakWidth1600_SpongeInstance;

typedef enum { KECCAK_SUCCESS = 0, KECCAK_FAIL = 1, KECCAK_BAD_HASHLEN = 2 } HashReturn;
typedef unsigned char BitSequence;
typedef size_t BitLength;

typedef struct Keccak_HashInstance {
    KeccakWidth1600_SpongeInstance sponge;
    unsigned int fixedOutputLength; /* in bits */
    unsigned char delimitedSuffix;
} Keccak_HashInstance;

int KeccakWidth1600_SpongeInitialize(KeccakWidth1600_SpongeInstance *instance, unsigned int rate, unsigned int capacity)
    ZYR_LINK_NAME(zyr_KeccakWidth1600_SpongeInitialize);
int KeccakWidth1600_SpongeAbsorb(KeccakWidth1600_SpongeInstance *instance, const unsigned char *data, size_t dataByteLen)
    ZYR_LINK_NAME(zyr_KeccakWidth1600_SpongeAbsorb);
int KeccakWidth1600_SpongeAbsorbLastFewBits(KeccakWidth1600_SpongeInstance *instance, unsigned char delimitedData)
    ZYR_LINK_NAME(zyr_KeccakWidth1600_SpongeAbsorbLastFewBits);
int KeccakWidth1600_SpongeSqueeze(KeccakWidth1600_SpongeInstance *instance, unsigned char *data, size_t dataByteLen)
    ZYR_LINK_NAME(zyr_KeccakWidth1600_SpongeSqueeze);
int KeccakWidth1600_Sponge(unsigned int rate, unsigned int capacity, const unsigned char *input, size_t inputByteLen,
                           unsigned char suffix, unsigned char *output, size_t outputByteLen)
    ZYR_LINK_NAME(zyr_KeccakWidth1600_Sponge);

HashReturn Keccak_HashInitialize(Keccak_HashInstance *instance, unsigned int rate, unsigned int capacity,
                                 unsigned int hashbitlen, unsigned char delimitedSuffix)
    ZYR_LINK_NAME(zyr_Keccak_HashInitialize);
HashReturn Keccak_HashUpdate(Keccak_HashInstance *instance, const BitSequence *data, BitLength databitlen)
    ZYR_LINK_NAME(zyr_Keccak_HashUpdate);
HashReturn Keccak_HashFinal(Keccak_HashInstance *instance, BitSequence *hashval) ZYR_LINK_NAME(zyr_Keccak_HashFinal);
HashReturn Keccak_HashSqueeze(Keccak_HashInstance *instance, BitSequence *data, BitLength databitlen)
    ZYR_LINK_NAME(zyr_Keccak_HashSqueeze);

#define Keccak_HashInitialize_SHA3_256(hi) Keccak_HashInitialize(hi, 1088, 512, 256, 0x06)
#define Keccak_HashInitialize_SHA3_512(hi) Keccak_HashInitialize(hi, 576, 1024, 512, 0x06)
#define Keccak_HashInitialize_SHAKE128(hi) Keccak_HashInitialize(hi, 1344, 256, 0, 0x1F)
#define Keccak_HashInitialize_SHAKE256(hi) Keccak_HashInitialize(hi, 1088, 512, 0, 0x1F)

int SHA3_256(unsigned char *output, const unsigned char *input, size_t inputByteLen) ZYR_LINK_NAME(zyr_SHA3_256);
int SHA3_512(unsigned char *output, const unsigned char *input, size_t inputByteLen) ZYR_LINK_NAME(zyr_SHA3_512);
int SHAKE128(unsigned char *output, size_t outputByteLen, const unsigned char *input, size_t inputByteLen)
    ZYR_LINK_NAME(zyr_SHAKE128);
int SHAKE256(unsigned char *output, size_t outputByteLen, const unsigned char *input, size_t inputByteLen)
    ZYR_LINK_NAME(zyr_SHAKE256);

/* ---- the SDK's hash type ---- */
#define ZYR_HASH_FAST_SIZE 32
#define ZYR_HASH_FAST_STR_SIZE 67 /* "0x" + 64 digits + terminator */

typedef union zyr_chain_hash_fast {
    uint8_t raw[ZYR_HASH_FAST_SIZE];
} zyr_hash_fast_t;
typedef zyr_hash_fast_t zyr_chain_hash_fast_t;

/* SHA3-256 of the data into out; false for a NULL out (or NULL data with a size). */
bool zyr_hash_fast(const void *data, size_t size, zyr_hash_fast_t *out);

/* Writes "0x" + 64 upper-case digits and a terminator into a 67-byte buffer; returns the
 * text length (66), or 0 for NULL arguments. */
int zyr_chain_hash_fast_to_hex_str(const zyr_hash_fast_t *hash, char *text);
/* Hexadecimal form only ("0x", 64 digits of either case): 0, else -1. */
int zyr_chain_hash_fast_from_hex_str(const char *text, zyr_hash_fast_t *out);
/* Hexadecimal form, or a Base58 text of at most 45 characters decoding to 32 bytes: 0, else 1. */
int zyr_chain_hash_fast_from_str(const char *text, zyr_hash_fast_t *out);

#ifdef __cplusplus
}
#endif
