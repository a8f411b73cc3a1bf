/*
 * Key-exchange key types: KYBER (23, Kyber-512 round 3), NEWHOPE_CPA_KEM (8,
 * NewHope1024-CPA-KEM) and MSRLN (11, MSR LN16). Alice generates a key pair
 * and sends her public key; Bob answers with a reply made from it (Bob's
 * shared-key operation) and Alice turns the reply into the same secret
 * (Alice's shared-key operation). Both keys then hold the 32-byte secret as
 * their private part, from which a symmetric key is generated.
 *
 *   type     Alice's public key  Bob's reply  Alice's secret kept in
 *   KYBER    800                 768          inheritor, 1632 bytes
 *   NEWHOPE  1824                2176         inheritor, 1792 bytes
 *   MSRLN    1824                2048         private part, 4096 bytes (1024 u32)
 *
 * A peer's message (Alice's public key for Bob, Bob's reply for Alice) must
 * have exactly the length in the table; any other length is refused.
 * Bob's operation returns the reply size and hands the reply back through
 * *reply (freeing what it held; the caller frees the new one); Alice's
 * returns 32. Both return 0 on failure and then change nothing; every draw
 * from the random source is checked. Keys read back from blobs are used only
 * when their secret part has its exact size.
 */
#pragma once

#include "sdk/crypto/zyr_enc_key.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_ENC_KYBER_PUBLIC_SIZE 800
#define ZYR_ENC_KYBER_REPLY_SIZE 768
#define ZYR_ENC_NEWHOPE_PUBLIC_SIZE 1824
#define ZYR_ENC_NEWHOPE_REPLY_SIZE 2176
#define ZYR_ENC_MSRLN_PUBLIC_SIZE 1824
#define ZYR_ENC_MSRLN_REPLY_SIZE 2048
#define ZYR_ENC_KEX_SECRET_SIZE 32

void zyr_enc_kyber512_key_new(zyr_enc_key_t *key);
void zyr_enc_kyber512_key_new_from_data_public(zyr_enc_key_t *key, const void *in, size_t in_size);
void zyr_enc_kyber512_key_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                                   size_t seed_size, size_t key_size);
void zyr_enc_kyber512_key_delete(zyr_enc_key_t *key);
size_t zyr_enc_kyber512_gen_bob_shared_key(zyr_enc_key_t *bob_key, const void *alice_pub, size_t alice_pub_size,
                                           void **bob_reply);
size_t zyr_enc_kyber512_gen_alice_shared_key(zyr_enc_key_t *alice_key, const void *alice_priv,
                                             size_t bob_reply_size, uint8_t *bob_reply);

void zyr_enc_newhope_kem_key_new(zyr_enc_key_t *key);
void zyr_enc_newhope_kem_key_new_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size,
                                          const void *seed, size_t seed_size, size_t key_size);
void zyr_enc_newhope_kem_key_delete(zyr_enc_key_t *key);
size_t zyr_enc_newhope_gen_bob_shared_key(zyr_enc_key_t *bob_key, const void *alice_pub, size_t alice_pub_size,
                                          void **bob_reply);
size_t zyr_enc_newhope_gen_alice_shared_key(zyr_enc_key_t *alice_key, const void *alice_priv,
                                            size_t bob_reply_size, uint8_t *bob_reply);

void zyr_enc_msrln_key_new(zyr_enc_key_t *key);
void zyr_enc_msrln_key_new_from_data_public(zyr_enc_key_t *key, const void *in, size_t in_size);
void zyr_enc_msrln_key_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                                size_t seed_size, size_t key_size);
void zyr_enc_msrln_key_delete(zyr_enc_key_t *key);
size_t zyr_enc_msrln_gen_bob_shared_key(zyr_enc_key_t *bob_key, const void *alice_pub, size_t alice_pub_size,
                                        void **bob_reply);
/* Alice's secret is the key's own private part; alice_priv, when given, must be it. */
size_t zyr_enc_msrln_gen_alice_shared_key(zyr_enc_key_t *alice_key, const void *alice_priv, size_t bob_reply_size,
                                          uint8_t *bob_reply);

#ifdef __cplusplus
}
#endif
