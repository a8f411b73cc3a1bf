/*
 * Typed keys. Every key of the system is one zyr_enc_key_t tagged with a key
 * type; what a key of a type can do is decided by that type's row of the
 * constant key-type table (name + thirty operation slots, see
 * zyr_enc_key_callbacks_t). Each key type fills its row from its own source
 * file under sdk/crypto/key_types/; an empty slot means the type cannot do
 * that operation, and the framework then falls back or fails with a log line.
 *
 * Key objects carry no lock: one key is used by one thread at a time. The
 * table is read-only and may be read from any thread.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_base64.h" /* zyr_enc_data_type_t */
#include "sdk/core/zyr_sha3.h"   /* zyr_hash_fast_t */

#ifdef __cplusplus
extern "C" {
#endif

/* A signed int: ids outside the table (from stored blobs) must stay representable. */
typedef int zyr_enc_key_type_t;
enum zyr_enc_key_type {
    ZYR_ENC_KEY_TYPE_INVALID = -1,
    ZYR_ENC_KEY_TYPE_IAES = 0,
    ZYR_ENC_KEY_TYPE_OAES = 1,
    ZYR_ENC_KEY_TYPE_BF_CBC = 2,
    ZYR_ENC_KEY_TYPE_BF_OFB = 3,
    ZYR_ENC_KEY_TYPE_GOST_OFB = 4,
    ZYR_ENC_KEY_TYPE_KUZN_OFB = 5,
    ZYR_ENC_KEY_TYPE_SALSA2012 = 6,
    ZYR_ENC_KEY_TYPE_SEED_OFB = 7,
    ZYR_ENC_KEY_TYPE_NEWHOPE_CPA_KEM = 8,
    ZYR_ENC_KEY_TYPE_MSRLN = 11,
    ZYR_ENC_KEY_TYPE_PICNIC = 18,
    ZYR_ENC_KEY_TYPE_SIG_BLISS = 19,
    ZYR_ENC_KEY_TYPE_SIG_TESLA = 20,
    ZYR_ENC_KEY_TYPE_SIG_DILITHIUM = 21,
    ZYR_ENC_KEY_TYPE_SIG_RINGCT20 = 22,
    ZYR_ENC_KEY_TYPE_KYBER = 23,
    ZYR_ENC_KEY_TYPE_SIG_FALCON = 24,
    ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS = 25,
    ZYR_ENC_KEY_TYPE_SIG_ECDSA = 26,
    ZYR_ENC_KEY_TYPE_SIG_SHIPOVNIK = 27,
    ZYR_ENC_KEY_TYPE_MULTI_CHAINED = 100,
    ZYR_ENC_KEY_TYPE_LAST = 100
};

typedef struct zyr_enc_key zyr_enc_key_t;

/*
 * Operation forms. Records (in-memory key and signature records of a type)
 * are passed as void *; each type casts to its own record inside.
 */
/* enc, dec: into a new buffer (*out, caller frees); returns the output size. */
typedef size_t (*zyr_enc_callback_dataop_t)(zyr_enc_key_t *key, const void *in, size_t in_size, void **out);
/* enc_fast, dec_fast: into the caller's buffer; returns the output size, 0 on failure. */
typedef size_t (*zyr_enc_callback_dataop_na_t)(zyr_enc_key_t *key, const void *in, size_t in_size,
                                                void *out, size_t out_size);
/* dec_fast_ext: ring verification against a list of public keys; 0 = valid. */
typedef int (*zyr_enc_callback_dataop_na_ext_t)(zyr_enc_key_t *key, const void *msg, size_t msg_size,
                                                 void *sig, size_t sig_size, const void *ring, size_t ring_size);
/* get_sign, verify_sign: (key, message, size, signature record, record size); 0 = success / valid. */
typedef int (*zyr_enc_callback_sign_op_t)(zyr_enc_key_t *key, const void *msg, size_t msg_size,
                                          void *sig, size_t sig_size);
/* key_pub_output: derive the public record from the private one; 0 on success. */
typedef int (*zyr_enc_callback_key_pub_output_t)(zyr_enc_key_t *key, void *pub_out);
/* enc_out_size, dec_out_size. */
typedef size_t (*zyr_enc_callback_calc_out_size_t)(size_t in_size);
/* gen_bob_shared_key: (Bob's key, Alice's public key, its size, reply out); returns reply size. */
typedef size_t (*zyr_enc_gen_bob_shared_key_t)(zyr_enc_key_t *bob_key, const void *alice_pub, size_t alice_pub_size,
                                               void **bob_reply);
/* gen_alice_shared_key: (Alice's key, Alice's secret, reply size, reply); returns secret size. */
typedef size_t (*zyr_enc_gen_alice_shared_key_t)(zyr_enc_key_t *alice_key, const void *alice_priv,
                                                 size_t bob_reply_size, uint8_t *bob_reply);
/* write_signature, write_private_key, write_public_key: new buffer, *out_size its length. */
typedef uint8_t *(*zyr_enc_callback_serialize_t)(const void *record, size_t *out_size);
/* ser_public_key_size, ser_private_key_size: serialised length of a record (0 for NULL). */
typedef size_t (*zyr_enc_callback_ser_size_t)(const void *record);
/* read_signature, read_private_key, read_public_key: new record or NULL. */
typedef void *(*zyr_enc_callback_deserialize_t)(const uint8_t *buf, size_t size);
/* deser_sig_size, deser_public_key_size, deser_private_key_size: in-memory record size. */
typedef size_t (*zyr_enc_callback_deser_size_t)(const zyr_enc_key_t *key);
/* key_new, key_delete. */
typedef void (*zyr_enc_callback_key_t)(zyr_enc_key_t *key);
/* key_new_from_data_public. */
typedef void (*zyr_enc_callback_key_from_data_t)(zyr_enc_key_t *key, const void *in, size_t in_size);
/* key_new_generate: (key, key-exchange buffer, its size, seed, seed size, key size);
 * on failure it leaves the key without private key and without inheritor. */
typedef void (*zyr_enc_callback_key_generate_t)(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size,
                                                const void *seed, size_t seed_size, size_t key_size);
/* signature_delete, public_key_delete, private_key_delete: free a record's inner parts
 * (signature_delete) or the whole record (key deletes). */
typedef void (*zyr_enc_callback_delete_t)(void *record);
/* get_ring_keys: replace the key's ring list by a copy of the bytes. */
typedef int (*zyr_enc_get_all_pbk_list_t)(zyr_enc_key_t *key, const void *list, int list_size);

struct zyr_enc_key {
    size_t private_key_size;
    void *private_key;
    size_t public_key_size;
    void *public_key;
    uint64_t last_used_time;
    zyr_enc_key_type_t type;
    zyr_enc_callback_dataop_t enc;
    zyr_enc_callback_dataop_t dec;
    zyr_enc_callback_dataop_na_t enc_fast;
    zyr_enc_callback_dataop_na_t dec_fast;
    zyr_enc_callback_dataop_na_ext_t dec_fast_ext;
    zyr_enc_callback_sign_op_t get_sign;
    zyr_enc_callback_sign_op_t verify_sign;
    zyr_enc_gen_alice_shared_key_t gen_alice_shared_key;
    zyr_enc_gen_bob_shared_key_t gen_bob_shared_key;
    void *ring_keys;
    size_t ring_key_count; /* length of ring_keys in bytes */
    zyr_enc_get_all_pbk_list_t get_ring_keys;
    void *params; /* multi-signature parameters */
    void *inheritor;
    size_t inheritor_size;
};

/* One row of the key-type table: the type's name and its thirty slots, in slot order. */
typedef struct zyr_enc_key_callbacks {
    const char *name;
    zyr_enc_callback_dataop_t enc;                          /*  0 */
    zyr_enc_callback_dataop_t dec;                          /*  1 */
    zyr_enc_callback_dataop_na_t enc_fast;                  /*  2 */
    zyr_enc_callback_dataop_na_t dec_fast;                  /*  3 */
    zyr_enc_callback_dataop_na_ext_t dec_fast_ext;          /*  4 */
    zyr_enc_callback_sign_op_t get_sign;                    /*  5 */
    zyr_enc_callback_sign_op_t verify_sign;                 /*  6 */
    zyr_enc_callback_key_pub_output_t key_pub_output;       /*  7 */
    zyr_enc_callback_calc_out_size_t enc_out_size;          /*  8 */
    zyr_enc_callback_calc_out_size_t dec_out_size;          /*  9 */
    zyr_enc_gen_bob_shared_key_t gen_bob_shared_key;        /* 10 */
    zyr_enc_gen_alice_shared_key_t gen_alice_shared_key;    /* 11 */
    zyr_enc_callback_serialize_t write_signature;           /* 12 */
    zyr_enc_callback_serialize_t write_private_key;         /* 13 */
    zyr_enc_callback_serialize_t write_public_key;          /* 14 */
    zyr_enc_callback_ser_size_t ser_public_key_size;        /* 15 */
    zyr_enc_callback_ser_size_t ser_private_key_size;       /* 16 */
    zyr_enc_callback_deserialize_t read_signature;          /* 17 */
    zyr_enc_callback_deserialize_t read_private_key;        /* 18 */
    zyr_enc_callback_deserialize_t read_public_key;         /* 19 */
    zyr_enc_callback_deser_size_t deser_sig_size;           /* 20 */
    zyr_enc_callback_deser_size_t deser_public_key_size;    /* 21 */
    zyr_enc_callback_deser_size_t deser_private_key_size;   /* 22 */
    zyr_enc_callback_key_t key_new;                         /* 23 */
    zyr_enc_callback_key_from_data_t key_new_from_data_public; /* 24 */
    zyr_enc_callback_key_generate_t key_new_generate;       /* 25 */
    zyr_enc_callback_key_t key_delete;                      /* 26 */
    zyr_enc_callback_delete_t signature_delete;             /* 27 */
    zyr_enc_callback_delete_t public_key_delete;            /* 28 */
    zyr_enc_callback_delete_t private_key_delete;           /* 29 */
} zyr_enc_key_callbacks_t;

/* ---- key framework ---- */
zyr_enc_key_t *zyr_enc_key_new(zyr_enc_key_type_t type);
/* A new key (caller deletes) with fresh material; NULL when the type is unknown or
 * its generator made no key (a type without a generator gives an empty key). */
zyr_enc_key_t *zyr_enc_key_new_generate(zyr_enc_key_type_t type, const void *kex_buf, size_t kex_size,
                                        const void *seed, size_t seed_size, size_t key_size);
void zyr_enc_key_update(zyr_enc_key_t *key);
zyr_enc_key_t *zyr_enc_key_dup(const zyr_enc_key_t *key);
void zyr_enc_key_delete(zyr_enc_key_t *key);
void zyr_enc_key_signature_delete(zyr_enc_key_type_t type, void *signature);
size_t zyr_enc_key_get_enc_size(zyr_enc_key_type_t type, size_t size);
size_t zyr_enc_key_get_dec_size(zyr_enc_key_type_t type, size_t size);
const char *zyr_enc_get_type_name(zyr_enc_key_type_t type);
size_t zyr_enc_calc_signature_unserialized_size(const zyr_enc_key_t *key);
size_t zyr_enc_code(zyr_enc_key_t *key, const void *in, size_t in_size, void *out, size_t out_size,
                    zyr_enc_data_type_t data_type);
size_t zyr_enc_decode(zyr_enc_key_t *key, const void *in, size_t in_size, void *out, size_t out_size,
                      zyr_enc_data_type_t data_type);
size_t zyr_enc_code_out_size(const zyr_enc_key_t *key, size_t in_size, zyr_enc_data_type_t data_type);
size_t zyr_enc_decode_out_size(const zyr_enc_key_t *key, size_t in_size, zyr_enc_data_type_t data_type);
bool zyr_enc_debug_more(void);

/* ---- helpers of the symmetric key types ---- */
/* out_len bytes of the SHA3-256 sponge (rate 1088, suffix 0x06) over the key-exchange
 * buffer followed by the seed; the first 32 bytes are SHA3-256 of the two. */
void zyr_enc_key_derive_sha3(const void *kex_buf, size_t kex_size, const void *seed, size_t seed_size,
                             uint8_t *out, size_t out_len);
/* Overwrites the private part with random bytes (zeros if the source fails), frees it
 * and clears the pointer and size. */
void zyr_enc_key_private_wipe_random(zyr_enc_key_t *key);

/* ---- serialisation ---- */
/* Whole key blob: 44-byte little-endian header, then private, public and inheritor bytes. */
#define ZYR_ENC_KEY_BLOB_HEADER_SIZE 44
uint8_t *zyr_enc_key_serialize(const zyr_enc_key_t *key, size_t *out_size);
zyr_enc_key_t *zyr_enc_key_deserialize(const void *blob, size_t size);
uint8_t *zyr_enc_key_serialize_priv_key(const zyr_enc_key_t *key, size_t *out_size);
uint8_t *zyr_enc_key_serialize_pub_key(const zyr_enc_key_t *key, size_t *out_size);
[[nodiscard]] int zyr_enc_key_deserialize_priv_key(zyr_enc_key_t *key, const void *buf, size_t size);
[[nodiscard]] int zyr_enc_key_deserialize_pub_key(zyr_enc_key_t *key, const void *buf, size_t size);
uint8_t *zyr_enc_key_serialize_sign(zyr_enc_key_type_t type, const void *signature, size_t *size_inout);
void *zyr_enc_key_deserialize_sign(zyr_enc_key_type_t type, const void *buf, size_t *size_inout);
size_t zyr_enc_ser_priv_key_size(const zyr_enc_key_t *key);
size_t zyr_enc_ser_pub_key_size(const zyr_enc_key_t *key);
[[nodiscard]] int zyr_enc_key_get_pkey_hash(const zyr_enc_key_t *key, zyr_hash_fast_t *out_hash);

#ifdef __cplusplus
}
#endif
