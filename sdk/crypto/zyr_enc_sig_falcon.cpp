/*
 * SIG_FALCON key type: records, blobs and the calls into the Falcon module.
 * New keys are Falcon-512, compressed signatures, dynamic signing; keys and
 * signatures read from storage keep the parameters they carry (logn 9 or 10,
 * formats 1-3, type 0 or 1). Every blob is checked before it reaches
 * verification. Private key bytes are wiped with zeros before they are freed.
 */
#include "sdk/crypto/zyr_enc_sig_falcon.h"

#include <cstdlib>
#include <cstring>

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/sig/falcon/falcon.h"

// Connects the key framework's void pointers to the Falcon module: zyr_enc_sig_falcon_key_new
// installs the sign and verify callbacks, generation or a reader builds the heap records, and the
// callbacks cast the pointers back and pass the encoded bytes on. A signature takes degree, kind
// and type from the private key, so verification can demand that they equal the public key's. A
// key's length follows from its degree alone, while a signature carries its own. A key record's
// data must therefore stay as long as its degree says, because wiping, signing and writing derive
// the length from it.
#define LOG_TAG "zyr_enc_sig_falcon"

namespace {

// Only zyr_enc_sig_falcon_key_new_generate uses these defaults, so changing them leaves stored
// keys readable. The degree also sizes a stack array there and has to stay a compile-time
// constant.
const uint32_t s_falcon_sign_degree = FALCON_SIGN_DEGREE_512;
const uint32_t s_falcon_kind = FALCON_COMPRESSED;
const uint32_t s_falcon_type = FALCON_DYNAMIC;

// In bytes, 8 + 4 + 4 + 4 = 20 before a key, and 8 more, 28, before a signature. Readers subtract
// these from the buffer length to find the payload, so they must change together with the field
// lists of the writers and readers.
constexpr size_t s_key_head = 20;  /* u64 total, u32 degree, u32 kind, u32 type */
constexpr size_t s_sig_head = 28;  /* ... then u64 signature length */

// Guards the module's size macros, which work for these degrees only. The range is wider than the
// 9 or 10 that s_deserialised_sign_check admits: a record with degree 5 can be written, but its
// blob is refused on reading.
bool s_degree_ok(uint32_t degree)
{
    return degree >= 1 && degree <= 10;
}

/* Largest signature of a format for a degree (0 for an unknown format). */
size_t s_sig_buffer_size(uint32_t kind, uint32_t degree)
{
    switch (kind) {
    case FALCON_COMPRESSED: return FALCON_SIG_COMPRESSED_MAXSIZE(degree);
    case FALCON_PADDED: return FALCON_SIG_PADDED_SIZE(degree);
    case FALCON_CONSTANT_TIME: return FALCON_SIG_CT_SIZE(degree);
    default: return 0;
    }
}

// Tests the header fields shared by keys and signatures in a fixed order and returns a different
// negative code for the first that fails, which the readers log. Comparing the stored total with
// the real buffer length refuses a cut blob as well as one with trailing bytes: a 917-byte buffer
// whose total says 916 gives -1. Payload length against degree is left to s_read_key, since
// signatures vary in length.
int s_deserialised_sign_check(uint64_t buflen, uint64_t total, uint32_t degree, uint32_t kind, uint32_t type)
{
    if (buflen != total) {
        log_it(ZYR_LOG_ERROR, "Buflen  %llu is not equal to sign size ( %llu)", (unsigned long long)buflen,
               (unsigned long long)total);
        return -1;
    }
    if (degree != FALCON_SIGN_DEGREE_512 && degree != FALCON_SIGN_DEGREE_1024) {
        log_it(ZYR_LOG_ERROR, "Degree %u is not supported", degree);
        return -2;
    }
    if (kind != FALCON_COMPRESSED && kind != FALCON_PADDED && kind != FALCON_CONSTANT_TIME) {
        log_it(ZYR_LOG_ERROR, "Kind %u is not supported", kind);
        return -3;
    }
    if (type != FALCON_DYNAMIC && type != FALCON_TREE) {
        log_it(ZYR_LOG_ERROR, "Type %u is not supported", type);
        return -4;
    }
    return 0;
}

// Releases the bytes and the record together. Null records and null data are accepted, so error
// paths can pass half-built records. wipe_len must not exceed the allocation; 0 skips the wipe and
// suits data that holds no secret.
void s_key_record_free(falcon_private_key_t *rec, size_t wipe_len)
{
    if (!rec)
        return;
    if (rec->data) {
        if (wipe_len)
            zyr_memzero_secure(rec->data, wipe_len);
        free(rec->data);
    }
    free(rec);
}

// Serves both halves of a pair, since the public record is a typedef of the private one. The blob
// puts degree before kind, unlike the struct. For a Falcon-512 public key, key_len 897 gives a
// total of 917. out_size is written only on success, and the returned buffer belongs to the
// caller.
uint8_t *s_write_key(const falcon_private_key_t *rec, size_t key_len, size_t *out_size)
{
    uint64_t total = s_key_head + key_len;
    uint8_t *buf = (uint8_t *)zyr_serialize_multy(nullptr, total, &total, (uint64_t)sizeof(uint64_t), &rec->degree,
                                                  (uint64_t)sizeof(uint32_t), &rec->kind, (uint64_t)sizeof(uint32_t),
                                                  &rec->type, (uint64_t)sizeof(uint32_t), rec->data,
                                                  (uint64_t)key_len, ZYR_END_OF_LIST);
    if (buf && out_size)
        *out_size = (size_t)total;
    return buf;
}

/* Shared reader of private and public key blobs. */
falcon_private_key_t *s_read_key(const uint8_t *buf, size_t buflen, bool is_private)
{
    // Refusing short buffers first keeps the subtraction below from wrapping round to a huge
    // key_len.
    if (!buf || buflen < s_key_head) {
        zyr_log_sanity();
        return nullptr;
    }
    uint64_t key_len = buflen - s_key_head;
    if (key_len == 0) {
        zyr_log_alloc_error();
        return nullptr;
    }
    falcon_private_key_t *rec = ZYR_NEW_Z(falcon_private_key_t);
    if (!rec) {
        zyr_log_alloc_error();
        return nullptr;
    }
    // Sized from the bytes really present and not from anything the blob claims, so the copy fits
    // even though the header fields are still unchecked at that point.
    rec->data = (uint8_t *)calloc(1, key_len);
    if (!rec->data) {
        zyr_log_alloc_error();
        free(rec);
        return nullptr;
    }
    uint64_t total = 0;
    int rc = zyr_deserialize_multy(buf, buflen, &total, (uint64_t)sizeof(uint64_t), &rec->degree,
                                   (uint64_t)sizeof(uint32_t), &rec->kind, (uint64_t)sizeof(uint32_t), &rec->type,
                                   (uint64_t)sizeof(uint32_t), rec->data, key_len, ZYR_END_OF_LIST);
    if (rc == 0)
        rc = s_deserialised_sign_check(buflen, total, rec->degree, rec->kind, rec->type);
    if (rc == 0) {
        // Only here is the degree known to be 9 or 10, so an expected length can be computed. A
        // blob marked degree 10 with 897 public key bytes passes the header checks with a total of
        // 917 and stops here, because degree 10 needs 1793.
        size_t expected = is_private ? zyr_enc_sig_falcon_private_key_bytes(rec->degree)
                                     : zyr_enc_sig_falcon_public_key_bytes(rec->degree);
        if (key_len != expected) {
            if (is_private)
                log_it(ZYR_LOG_ERROR, "::read_private_key() l_skey_len %llu is not equal to expected size %u",
                       (unsigned long long)key_len, (unsigned)expected);
            else
                log_it(ZYR_LOG_ERROR, "::read_public_key() l_pkey_len %llu is not equal to expected size %u",
                       (unsigned long long)key_len, (unsigned)expected);
            s_key_record_free(rec, (size_t)key_len);
            return nullptr;
        }
    }
    if (rc != 0) {
        if (is_private)
            log_it(ZYR_LOG_ERROR, "::read_private_key() deserialise private, err code %d", rc);
        else
            log_it(ZYR_LOG_ERROR, "::read_public_key() deserialise public key, err code %d", rc);
        // Wiped by key_len, not by degree, because the degree may be unread or unsupported on this
        // path.
        s_key_record_free(rec, (size_t)key_len);
        return nullptr;
    }
    return rec;
}

}  // namespace

extern "C" {

size_t zyr_enc_sig_falcon_private_key_bytes(uint32_t degree)
{
    return s_degree_ok(degree) ? FALCON_PRIVKEY_SIZE(degree) : 0;
}

size_t zyr_enc_sig_falcon_public_key_bytes(uint32_t degree)
{
    return s_degree_ok(degree) ? FALCON_PUBKEY_SIZE(degree) : 0;
}

// Sets the type, the enc pointer and the two callbacks; key pointers and sizes keep whatever they
// held.
void zyr_enc_sig_falcon_key_new(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    key->type = ZYR_ENC_KEY_TYPE_SIG_FALCON;
    key->enc = nullptr;
    key->get_sign = zyr_enc_sig_falcon_get_sign;
    key->verify_sign = zyr_enc_sig_falcon_verify_sign;
}

// Builds the pair in two separate records and attaches them to the key only after the module has
// succeeded. Until then both are owned here, so each later failure path frees both and puts the
// sizes back to 0, which the sign and verify callbacks refuse as an invalid key. A non-empty seed
// fixes the generator's input, so the same seed gives the same pair; otherwise the system's random
// source is used.
void zyr_enc_sig_falcon_key_new_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size,
                                         const void *seed, size_t seed_size, size_t key_size)
{
    (void)kex_buf;
    (void)kex_size;
    (void)key_size;
    zyr_return_if_fail(key);
    zyr_enc_sig_falcon_key_new(key);
    // These sizes are those of the record structs, not of the encoded keys. The callbacks compare
    // them with sizeof to see that the pointers hold Falcon records.
    key->private_key_size = sizeof(falcon_private_key_t);
    key->public_key_size = sizeof(falcon_public_key_t);

    const uint32_t degree = s_falcon_sign_degree;
    const size_t sk_len = FALCON_PRIVKEY_SIZE(degree), pk_len = FALCON_PUBKEY_SIZE(degree);
    falcon_private_key_t *sk = ZYR_NEW_Z(falcon_private_key_t);
    falcon_public_key_t *pk = ZYR_NEW_Z(falcon_public_key_t);
    if (sk)
        sk->data = (uint8_t *)calloc(1, sk_len);
    if (pk)
        pk->data = (uint8_t *)calloc(1, pk_len);
    // One test covers any mix of failed allocations, because s_key_record_free copes with null.
    // Nothing secret has been written yet, hence the wipe length of 0.
    if (!sk || !pk || !sk->data || !pk->data) {
        zyr_log_alloc_error();
        s_key_record_free(sk, 0);
        s_key_record_free(pk, 0);
        key->private_key_size = key->public_key_size = 0;
        return;
    }
    sk->kind = pk->kind = s_falcon_kind;
    sk->degree = pk->degree = degree;
    sk->type = pk->type = s_falcon_type;

    falcon_shake256_ctx rng;
    if (seed && seed_size) {
        shake256_init_prng_from_seed(&rng, seed, seed_size);
    } else if (shake256_init_prng_from_system(&rng) != 0) {
        log_it(ZYR_LOG_ERROR, "Failed to initialize PRNG");
        s_key_record_free(sk, sk_len);
        s_key_record_free(pk, 0);
        key->private_key_size = key->public_key_size = 0;
        return;
    }
    uint8_t tmp[FALCON_TMPSIZE_KEYGEN(s_falcon_sign_degree)];
    int rc = falcon_keygen_make(&rng, degree, sk->data, sk_len, pk->data, pk_len, tmp, sizeof tmp);
    // The work area and the generator state both relate to the new private key. They are wiped
    // before rc is tested so that the failure path is covered too; a plain memset on locals about
    // to go out of scope could be optimised away.
    zyr_memzero_secure(tmp, sizeof tmp);
    zyr_memzero_secure(&rng, sizeof rng);
    if (rc != 0) {
        log_it(ZYR_LOG_ERROR, "Failed to generate falcon key");
        s_key_record_free(sk, sk_len);
        s_key_record_free(pk, 0);
        key->private_key_size = key->public_key_size = 0;
        return;
    }
    key->private_key = sk;
    key->public_key = pk;
}

// Each wipe length comes from the record's degree, so the degree must not change after data has
// been allocated. With the pointers cleared, a second call finds nothing to free.
void zyr_enc_sig_falcon_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    falcon_private_key_t *sk = (falcon_private_key_t *)key->private_key;
    falcon_public_key_t *pk = (falcon_public_key_t *)key->public_key;
    if (sk)
        s_key_record_free(sk, zyr_enc_sig_falcon_private_key_bytes(sk->degree));
    if (pk)
        s_key_record_free(pk, zyr_enc_sig_falcon_public_key_bytes(pk->degree));
    key->private_key = nullptr;
    key->public_key = nullptr;
    key->private_key_size = 0;
    key->public_key_size = 0;
}

// Fills a falcon_signature_t supplied by the caller, so signature_size is the size of that record
// and not of the signature bytes. On success sig_data is a new heap buffer, to be released with
// falcon_signature_delete. Returns -1 for bad arguments or no memory, -10 for a wrong record size
// and -11 for an unusable key; other non-zero values come from the module.
int zyr_enc_sig_falcon_get_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *signature,
                                size_t signature_size)
{
    if (!key || !signature || (!msg && msg_size)) {
        zyr_log_sanity();
        return -1;
    }
    if (signature_size != sizeof(falcon_signature_t)) {
        log_it(ZYR_LOG_ERROR, "Invalid falcon signature size");
        return -10;
    }
    const falcon_private_key_t *sk = (const falcon_private_key_t *)key->private_key;
    if (key->private_key_size != sizeof(falcon_private_key_t) || !sk || !sk->data || !s_degree_ok(sk->degree)) {
        log_it(ZYR_LOG_ERROR, "Invalid falcon key");
        return -11;
    }
    falcon_shake256_ctx rng;
    int rc = shake256_init_prng_from_system(&rng);
    if (rc != 0) {
        log_it(ZYR_LOG_ERROR, "Failed to initialize PRNG");
        return rc;
    }
    falcon_signature_t *sig = (falcon_signature_t *)signature;
    // Verification compares these three with the public key, so they must be the private key's own
    // values.
    sig->kind = sk->kind;
    sig->degree = sk->degree;
    sig->type = sk->type;
    size_t cap = s_sig_buffer_size(sk->kind, sk->degree);
    // calloc with size 0 may return null, which would look like memory running out. For an unknown
    // kind one byte is allocated, while the signer is still told that the capacity is 0.
    sig->sig_data = (uint8_t *)calloc(1, cap ? cap : 1);
    if (!sig->sig_data) {
        log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        return -1;
    }
    /* Keys of the tree type sign with the dynamic signer too: the same signatures, no expanded tree kept. */
    uint8_t tmp[FALCON_TMPSIZE_SIGNDYN(10)];
    // Goes in as the capacity and comes back as the length written. Compressed signatures differ
    // in length from one to the next, so the record takes its sig_len from here and not from cap.
    size_t sig_len = cap;
    rc = falcon_sign_dyn(&rng, sig->sig_data, &sig_len, (int)sk->kind, sk->data, FALCON_PRIVKEY_SIZE(sk->degree),
                         msg, msg_size, tmp, FALCON_TMPSIZE_SIGNDYN(sk->degree));
    zyr_memzero_secure(tmp, FALCON_TMPSIZE_SIGNDYN(sk->degree));
    if (rc != 0) {
        log_it(ZYR_LOG_ERROR, "Failed to sign message");
        // The record stays with the caller, so its pointer is cleared as well; a later
        // falcon_signature_delete then frees null instead of the same bytes twice.
        free(sig->sig_data);
        sig->sig_data = nullptr;
        sig->sig_len = 0;
        return rc;
    }
    sig->sig_len = sig_len;
    return 0;
}

// Returns 0 only when the module accepts the signature. Kind, degree and type must first equal the
// key's: a padded signature under a key marked compressed gives -1 without reaching the module.
int zyr_enc_sig_falcon_verify_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *signature,
                                   size_t signature_size)
{
    if (!key || !signature || (!msg && msg_size)) {
        zyr_log_sanity();
        return -1;
    }
    const falcon_public_key_t *pk = (const falcon_public_key_t *)key->public_key;
    if (key->public_key_size != sizeof(falcon_public_key_t) || !pk || !pk->data || !s_degree_ok(pk->degree)) {
        log_it(ZYR_LOG_ERROR, "Invalid falcon key");
        return -11;
    }
    const falcon_signature_t *sig = (const falcon_signature_t *)signature;
    if (signature_size != sizeof(falcon_signature_t) || sig->kind != pk->kind || sig->degree != pk->degree
        || sig->type != pk->type || !sig->sig_data)
        return -1;
    // The array needs a constant size, so it is made for degree 10, the largest that s_degree_ok
    // admits, while the module is told only the part this key's degree calls for.
    uint8_t tmp[FALCON_TMPSIZE_VERIFY(10)];
    int rc = falcon_verify(sig->sig_data, (size_t)sig->sig_len, (int)sig->kind, pk->data,
                           FALCON_PUBKEY_SIZE(pk->degree), msg, msg_size, tmp, FALCON_TMPSIZE_VERIFY(pk->degree));
    if (rc != 0)
        log_it(ZYR_LOG_ERROR, "Failed to verify signature");
    return rc;
}

// Parameters of the halves must agree before the module compares the keys themselves. Running out
// of memory also gives -1, so the result alone does not prove that the halves differ.
int zyr_enc_sig_falcon_check_key_pair(const zyr_enc_key_t *key)
{
    if (!key)
        return -1;
    const falcon_private_key_t *sk = (const falcon_private_key_t *)key->private_key;
    const falcon_public_key_t *pk = (const falcon_public_key_t *)key->public_key;
    if (key->private_key_size != sizeof(falcon_private_key_t) || key->public_key_size != sizeof(falcon_public_key_t) ||
        !sk || !pk || !sk->data || !pk->data || !s_degree_ok(sk->degree) || sk->degree != pk->degree ||
        sk->kind != pk->kind || sk->type != pk->type)
        return -1;
    uint8_t *tmp = (uint8_t *)malloc(FALCON_TMPSIZE_KEYPAIR_CHECK(sk->degree));
    if (!tmp) {
        zyr_log_alloc_error();
        return -1;
    }
    int rc = falcon_keypair_check(sk->data, FALCON_PRIVKEY_SIZE(sk->degree), pk->data, FALCON_PUBKEY_SIZE(pk->degree),
                                  tmp, FALCON_TMPSIZE_KEYPAIR_CHECK(sk->degree));
    zyr_memzero_secure(tmp, FALCON_TMPSIZE_KEYPAIR_CHECK(sk->degree));
    free(tmp);
    return rc == 0 ? 0 : -1;
}

// Writes sig_len both as a field and as the payload's length, an equality that the reader demands.
// A padded Falcon-512 signature of 666 bytes becomes a blob of 28 + 666 = 694. An empty signature
// is refused, and out_size stays 0 on failure.
uint8_t *zyr_enc_sig_falcon_write_signature(const void *signature, size_t *out_size)
{
    if (out_size)
        *out_size = 0;
    const falcon_signature_t *sig = (const falcon_signature_t *)signature;
    if (!sig || !sig->sig_data || !sig->sig_len) {
        zyr_log_sanity();
        return nullptr;
    }
    uint64_t total = s_sig_head + sig->sig_len;
    uint8_t *buf = (uint8_t *)zyr_serialize_multy(
        nullptr, total, &total, (uint64_t)sizeof(uint64_t), &sig->degree, (uint64_t)sizeof(uint32_t), &sig->kind,
        (uint64_t)sizeof(uint32_t), &sig->type, (uint64_t)sizeof(uint32_t), &sig->sig_len,
        (uint64_t)sizeof(uint64_t), sig->sig_data, sig->sig_len, ZYR_END_OF_LIST);
    if (buf && out_size)
        *out_size = (size_t)total;
    return buf;
}

// The number of bytes copied comes from the degree, so data must hold that many. A Falcon-512
// private key has 1281, which makes a blob of 1301.
uint8_t *zyr_enc_sig_falcon_write_private_key(const void *private_key, size_t *out_size)
{
    if (out_size)
        *out_size = 0;
    const falcon_private_key_t *sk = (const falcon_private_key_t *)private_key;
    if (!sk || !sk->data || !s_degree_ok(sk->degree)) {
        zyr_log_sanity();
        return nullptr;
    }
    return s_write_key(sk, FALCON_PRIVKEY_SIZE(sk->degree), out_size);
}

uint8_t *zyr_enc_sig_falcon_write_public_key(const void *public_key, size_t *out_size)
{
    if (out_size)
        *out_size = 0;
    const falcon_public_key_t *pk = (const falcon_public_key_t *)public_key;
    if (!pk || !pk->data || !s_degree_ok(pk->degree)) {
        zyr_log_sanity();
        return nullptr;
    }
    return s_write_key(pk, FALCON_PUBKEY_SIZE(pk->degree), out_size);
}

// Must give the same number as the total in the blob that zyr_enc_sig_falcon_write_private_key
// makes. Data is not looked at, since the degree decides the length.
size_t zyr_enc_sig_falcon_ser_private_key_size(const void *private_key)
{
    const falcon_private_key_t *sk = (const falcon_private_key_t *)private_key;
    if (!sk || !s_degree_ok(sk->degree))
        return 0;
    return s_key_head + FALCON_PRIVKEY_SIZE(sk->degree);
}

size_t zyr_enc_sig_falcon_ser_public_key_size(const void *public_key)
{
    const falcon_public_key_t *pk = (const falcon_public_key_t *)public_key;
    if (!pk || !s_degree_ok(pk->degree))
        return 0;
    return s_key_head + FALCON_PUBKEY_SIZE(pk->degree);
}

// The caller owns the returned record and passes it to falcon_private_key_delete, or attaches it
// to a key that zyr_enc_sig_falcon_key_delete will clear.
void *zyr_enc_sig_falcon_read_private_key(const uint8_t *buf, size_t buflen)
{
    return s_read_key(buf, buflen, true);
}

void *zyr_enc_sig_falcon_read_public_key(const uint8_t *buf, size_t buflen)
{
    return s_read_key(buf, buflen, false);
}

// Works like s_read_key, except that the payload is measured against the blob's own length field
// instead of the degree: a 694-byte blob leaves 666 bytes, and sig_len must say 666. The caller
// owns both the record and its bytes, and since falcon_signature_delete leaves the record alone,
// that needs its own free.
void *zyr_enc_sig_falcon_read_signature(const uint8_t *buf, size_t buflen)
{
    if (!buf || buflen < s_sig_head) {
        zyr_log_sanity();
        return nullptr;
    }
    uint64_t bytes = buflen - s_sig_head;
    if (bytes == 0) {
        zyr_log_alloc_error();
        return nullptr;
    }
    falcon_signature_t *sig = ZYR_NEW_Z(falcon_signature_t);
    if (!sig) {
        zyr_log_alloc_error();
        return nullptr;
    }
    sig->sig_data = (uint8_t *)calloc(1, bytes);
    if (!sig->sig_data) {
        zyr_log_alloc_error();
        free(sig);
        return nullptr;
    }
    uint64_t total = 0;
    int rc = zyr_deserialize_multy(buf, buflen, &total, (uint64_t)sizeof(uint64_t), &sig->degree,
                                   (uint64_t)sizeof(uint32_t), &sig->kind, (uint64_t)sizeof(uint32_t), &sig->type,
                                   (uint64_t)sizeof(uint32_t), &sig->sig_len, (uint64_t)sizeof(uint64_t),
                                   sig->sig_data, bytes, ZYR_END_OF_LIST);
    if (rc == 0)
        rc = s_deserialised_sign_check(buflen, total, sig->degree, sig->kind, sig->type);
    if (rc == 0 && sig->sig_len != bytes)
        rc = -5;  /* the length field must describe exactly the bytes present */
    if (rc != 0) {
        log_it(ZYR_LOG_ERROR, "Error deserialise signature, err code %d", rc);
        free(sig->sig_data);
        free(sig);
        return nullptr;
    }
    return sig;
}

// Covers the fixed record only; the signature bytes sit in a separate buffer.
size_t zyr_enc_sig_falcon_deser_sig_size(const zyr_enc_key_t *key)
{
    (void)key;
    return sizeof(falcon_signature_t);
}

size_t zyr_enc_sig_falcon_deser_private_key_size(const zyr_enc_key_t *key)
{
    (void)key;
    return sizeof(falcon_private_key_t);
}

size_t zyr_enc_sig_falcon_deser_public_key_size(const zyr_enc_key_t *key)
{
    (void)key;
    return sizeof(falcon_public_key_t);
}

void falcon_private_key_delete(void *private_key)
{
    if (!private_key) {
        zyr_log_sanity();
        return;
    }
    falcon_private_key_t *sk = (falcon_private_key_t *)private_key;
    s_key_record_free(sk, zyr_enc_sig_falcon_private_key_bytes(sk->degree));
}

void falcon_public_key_delete(void *public_key)
{
    if (!public_key) {
        zyr_log_sanity();
        return;
    }
    falcon_public_key_t *pk = (falcon_public_key_t *)public_key;
    s_key_record_free(pk, zyr_enc_sig_falcon_public_key_bytes(pk->degree));
}

// Pointer and length are reset because the record outlives this call, which makes a repeated
// delete harmless.
void falcon_signature_delete(void *signature)
{
    if (!signature) {
        zyr_log_sanity();
        return;
    }
    falcon_signature_t *sig = (falcon_signature_t *)signature;
    free(sig->sig_data);
    sig->sig_data = nullptr;
    sig->sig_len = 0;
}

}  // extern "C"
