// Picnic parameter sets, key pairs and the serialised signature:
//   challenge bits (numBytes(2T)), then per repetition: third-view commitment,
//   [Unruh: third-view G, unruh_g_input_bytes when e = 0 else unruh_g_bytes],
//   communicated bits, seed 1, seed 2, [input share when e is 1 or 2].
#include "sdk/crypto/sig/picnic/picnic.h"
#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_rand.h"
#include "sdk/core/zyr_sha3.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zyr_picnic {

namespace {

// The public plaintext of a seeded key has its own derivation, so that it
// neither equals nor reveals the secret key derived from the same seed.
constexpr char s_plaintext_domain[] = "Picnic public plaintext";

void s_unsupported(uint32_t set)
{
    fprintf(stderr, "%s: Unsupported Picnic parameter set (%d). \n", "get_param_set", int(set));
}

// The names table is indexed with set - 1, so this range check must come before any such lookup.
bool s_known(uint32_t set) { return set >= PICNIC_SET_MIN && set <= PICNIC_SET_MAX; }

// Bytes of repetition i's fields for challenge e.
size_t s_proof_bytes(const picnic_paramset_t *p, int e)
{
    size_t n = p->digest_bytes + p->and_bytes + 2 * size_t(p->seed_bytes);
    if (e != 0)
        n += p->state_bytes;
    // With the transform the size is the same for every e, because for e = 0 the longer G makes up
    // for the absent input share. Set 2: 32 + 75 + 2 * 16 = 139 bytes, then 107 for e = 0, or 16 +
    // 91 = 107 otherwise, giving 246 both ways.
    if (p->transform)
        n += e == 0 ? p->unruh_g_input_bytes : p->unruh_g_bytes;
    return n;
}


// Calls f(field, length) for repetition fields in their serialised order.
template <typename F> void s_proof_fields(const picnic_proof_t &pr, int e, const picnic_paramset_t *p, F &&f)
{
    // The lengths passed here must add up to s_proof_bytes for the same e, since the buffer checks
    // of both serialisers rely on that sum. The const reference protects only the pointers, so f
    // may still write into the buffers behind them.
    f(pr.view3Commitment, p->digest_bytes);
    if (p->transform)
        f(pr.view3UnruhG, e == 0 ? p->unruh_g_input_bytes : p->unruh_g_bytes);
    f(pr.communicatedBits, p->and_bytes);
    f(pr.seed1, p->seed_bytes);
    f(pr.seed2, p->seed_bytes);
    if (e != 0)
        f(pr.inputShare, p->state_bytes);
}

} // namespace

// Rounds up without computing bits + 7, which could wrap for huge values; zero is split off
// because bits - 1 would wrap. 438 bits give (437 >> 3) + 1 = 55 bytes.
size_t numBytes(size_t bits) { return bits == 0 ? 0 : ((bits - 1) >> 3) + 1; }

int get_param_set(uint32_t set, picnic_paramset_t *p)
{
    if (!p)
        return -1;
    // Cleared before the set is checked, so a rejected set leaves all sizes zero, and sets without
    // the transform keep zero unruh sizes.
    memset(p, 0, sizeof(*p));
    if (!s_known(set)) {
        s_unsupported(set);
        return -1;
    }
    static const uint32_t rounds[3] = {20, 30, 38}, reps[3] = {219, 329, 438};
    // Sets come in pairs per level: 1 and 2 give 0, 3 and 4 give 1, 5 and 6 give 2. The even one
    // of each pair uses the transform.
    const int level = int(set - 1) / 2;
    p->rounds = rounds[level];
    p->sboxes = 10;
    p->state_bits = 128 + 64 * uint32_t(level);
    p->state_bytes = p->state_bits / 8;
    p->state_words = p->state_bits / 32;
    // Three bits per S-box per round: level 0 has 3 * 10 * 20 = 600 bits, 75 bytes; level 1 has
    // 900 bits, which round up to 113 bytes.
    p->and_bytes = uint32_t(numBytes(3 * size_t(p->sboxes) * p->rounds));
    p->repetitions = reps[level];
    p->seed_bytes = uint32_t(numBytes(p->state_bits));
    p->digest_bytes = 32 + 16 * uint32_t(level);
    p->transform = (set % 2 == 0) ? 1 : 0;
    if (p->transform) {
        p->unruh_g_bytes = p->seed_bytes + p->and_bytes;
        p->unruh_g_input_bytes = p->unruh_g_bytes + p->state_bytes;
    }
    return 0;
}

const char *picnic_get_param_name(uint32_t set)
{
    static const char *names[] = {"Picnic_L1_FS", "Picnic_L1_UR", "Picnic_L3_FS",
                                  "Picnic_L3_UR", "Picnic_L5_FS", "Picnic_L5_UR"};
    return s_known(set) ? names[set - 1] : "Unknown parameter set";
}

size_t picnic_signature_size(uint32_t set)
{
    picnic_paramset_t p;
    if (get_param_set(set, &p) != 0)
        return PICNIC_MAX_SIGNATURE_SIZE;
    // Upper bound, not the exact length: a repetition with e = 0 is shorter without the transform.
    // Set 1 gives 55 + 219 * 155 = 34000 bytes.
    return numBytes(2 * size_t(p.repetitions)) + p.repetitions * s_proof_bytes(&p, 1);
}

int picnic_keys_gen(picnic_privatekey_t *sk, picnic_publickey_t *pk, uint32_t set, const void *seed,
                    size_t seed_size)
{
    picnic_paramset_t p;
    if (!sk || !pk || get_param_set(set, &p) != 0)
        return -1;
    memset(sk, 0, sizeof(*sk));
    memset(pk, 0, sizeof(*pk));
    sk->params = pk->params = set;
    const uint32_t sb = p.state_bytes;
    // A non-empty seed makes the whole key pair deterministic; a null or empty one selects the
    // random branch.
    if (seed && seed_size) {
        const auto *s = static_cast<const uint8_t *>(seed);
        if (sb == 32)
            SHA3_256(sk->data, s, seed_size);
        else
            SHAKE128(sk->data, sb, s, seed_size);
        Keccak_HashInstance h;
        Keccak_HashInitialize_SHAKE256(&h);
        // The Keccak_Hash calls count in bits, hence the factors of 8; the - 1 drops the string's
        // terminating zero.
        Keccak_HashUpdate(&h, reinterpret_cast<const uint8_t *>(s_plaintext_domain),
                          8 * (sizeof(s_plaintext_domain) - 1));
        Keccak_HashUpdate(&h, s, 8 * seed_size);
        Keccak_HashFinal(&h, nullptr);
        Keccak_HashSqueeze(&h, pk->plaintext, 8 * sb);
    } else if (randombytes(sk->data, sb) != 0 || randombytes(pk->plaintext, sb) != 0) {
        // The second draw may fail after the first has filled the secret, so the private key is
        // wiped before returning.
        zyr_memzero_secure(sk, sizeof(*sk));
        return -1;
    }
    LowMCEnc(pk->plaintext, pk->ciphertext, sk->data, &p);
    // Copied last, once the ciphertext is in place, so the private key embeds the complete public
    // key.
    sk->pk = *pk;
    return 0;
}

int picnic_validate_keypair(const picnic_privatekey_t *sk, const picnic_publickey_t *pk)
{
    picnic_paramset_t p;
    if (!pk || get_param_set(pk->params, &p) != 0)
        return -1;
    if (!sk || sk->params != pk->params)
        return -1;
    uint8_t out[PICNIC_MAX_STATE_BYTES];
    // Re-encrypts the public plaintext under the secret key and compares ciphertexts; the public
    // key copy inside sk is not consulted.
    LowMCEnc(pk->plaintext, out, sk->data, &p);
    return memcmp(out, pk->ciphertext, p.state_bytes) == 0 ? 0 : -1;
}

bool allocateSignature(picnic_signature_t *sig, const picnic_paramset_t *p)
{
    // Zeroed memory matters here: if a later allocation fails, freeSignature walks all repetitions
    // and must find null in the pointers not yet set.
    sig->proofs = static_cast<picnic_proof_t *>(calloc(p->repetitions, sizeof(picnic_proof_t)));
    sig->challengeBits = static_cast<uint8_t *>(calloc(1, numBytes(2 * size_t(p->repetitions))));
    bool ok = sig->proofs && sig->challengeBits;
    for (uint32_t i = 0; ok && i < p->repetitions; i++) {
        picnic_proof_t &pr = sig->proofs[i];
        pr.seed1 = static_cast<uint8_t *>(calloc(1, p->seed_bytes));
        pr.seed2 = static_cast<uint8_t *>(calloc(1, p->seed_bytes));
        pr.inputShare = static_cast<uint8_t *>(calloc(1, p->state_bytes));
        pr.communicatedBits = static_cast<uint8_t *>(calloc(1, p->and_bytes));
        pr.view3Commitment = static_cast<uint8_t *>(calloc(1, p->digest_bytes));
        // Sized for e = 0, the larger case, so one allocation serves any challenge.
        if (p->transform)
            pr.view3UnruhG = static_cast<uint8_t *>(calloc(1, p->unruh_g_input_bytes));
        ok = pr.seed1 && pr.seed2 && pr.inputShare && pr.communicatedBits && pr.view3Commitment &&
             (!p->transform || pr.view3UnruhG);
    }
    if (!ok)
        freeSignature(sig, p);
    return ok;
}

void freeSignature(picnic_signature_t *sig, const picnic_paramset_t *p)
{
    if (!sig)
        return;
    if (sig->proofs) {
        // p must have the same repetition count as at allocation, as it bounds this walk over
        // proofs.
        for (uint32_t i = 0; i < p->repetitions; i++) {
            picnic_proof_t &pr = sig->proofs[i];
            free(pr.seed1);
            free(pr.seed2);
            free(pr.inputShare);
            free(pr.communicatedBits);
            free(pr.view3Commitment);
            free(pr.view3UnruhG);
        }
    }
    free(sig->proofs);
    free(sig->challengeBits);
    // Nulling the pointers makes a repeated call do nothing; the sig struct itself stays with the
    // caller.
    sig->proofs = nullptr;
    sig->challengeBits = nullptr;
}

int serializeSignature(const picnic_signature_t *sig, uint8_t *buf, size_t buf_len, const picnic_paramset_t *p)
{
    const uint32_t t = p->repetitions;
    const size_t cb = numBytes(2 * size_t(t));
    // Demands room for the worst case up front, so put needs no checks of its own, even if the
    // result turns out shorter.
    if (!sig || !buf || buf_len < cb + t * s_proof_bytes(p, 1))
        return -1;
    uint8_t *o = buf;
    auto put = [&](const uint8_t *src, size_t n) {
        memcpy(o, src, n);
        o += n;
    };
    put(sig->challengeBits, cb);
    for (uint32_t i = 0; i < t; i++)
        s_proof_fields(sig->proofs[i], getChallenge(sig->challengeBits, i), p, put);
    return int(o - buf);
}

int deserializeSignature(picnic_signature_t *sig, const uint8_t *buf, size_t buf_len, const picnic_paramset_t *p)
{
    const uint32_t t = p->repetitions;
    const size_t cb = numBytes(2 * size_t(t));
    if (!sig || !sig->proofs || !sig->challengeBits || !buf || buf_len < cb)
        return 1;
    // First pass: the challenges alone fix the total length, so everything is measured before sig
    // is written, and a rejected input leaves sig unchanged.
    size_t need = cb;
    for (uint32_t i = 0; i < t; i++) {
        const int e = getChallenge(buf, i);
        // Two bits can hold 3, but only 0, 1 and 2 are challenges.
        if (e == 3)
            return 1;
        need += s_proof_bytes(p, e);
    }
    if (buf_len < need)
        return 1;
    memcpy(sig->challengeBits, buf, cb);
    const uint8_t *in = buf + cb;
    auto get = [&](uint8_t *dst, size_t n) {
        memcpy(dst, in, n);
        in += n;
    };
    // Copies into buffers that allocateSignature must have made for the same parameter set. For e
    // = 0 the inputShare buffer is not written and keeps its old content.
    for (uint32_t i = 0; i < t; i++)
        s_proof_fields(sig->proofs[i], getChallenge(buf, i), p, get);
    return 0;
}

} // namespace zyr_picnic
