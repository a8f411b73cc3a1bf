/*
 * Falcon top-level operations: key pair generation, signing and verification
 * over caller-supplied work areas, with the round-3 key and signature
 * encodings (header byte, 40-byte nonce, compressed / padded / constant-time
 * signature forms). Results are the FALCON_ERR_* codes of falcon.h.
 */
#include <cstring>

#include "sdk/crypto/sig/falcon/falcon_inner.h"

namespace zyr_falcon {

namespace {

// Rounds the address up to a multiple of a, which must be a power of two because the mask is built
// from a - 1. With a = 8, address 13 becomes (13 + 7) & ~7 = 16, while 16 stays 16. Up to a - 1
// bytes are skipped, so a work area needs that much to spare.
inline uint8_t *s_align(void *p, size_t a)
{
    uintptr_t x = (uintptr_t)p;
    x = (x + a - 1) & ~(uintptr_t)(a - 1);
    return (uint8_t *)x;
}

// f, g and F of an encoded private key of degree logn (its header byte already checked);
// false when the encoding does not decode to exactly its length.
bool s_decode_private(const uint8_t *sk, size_t sk_len, unsigned logn, int8_t *f, int8_t *g, int8_t *F)
{
    // The three polynomials lie back to back after the header byte, so u starts at 1 and moves on
    // by what each decoder consumed. For logn 9 the widths are 6, 6 and 8 bits, giving 1 + 384 +
    // 384 + 512 = 1281 bytes. A zero return means short input, a forbidden value or non-zero
    // padding.
    size_t u = 1;
    size_t v = falcon_inner_trim_i8_decode(f, logn, falcon_inner_max_fg_bits[logn], sk + u, sk_len - u);
    if (v == 0)
        return false;
    u += v;
    v = falcon_inner_trim_i8_decode(g, logn, falcon_inner_max_fg_bits[logn], sk + u, sk_len - u);
    if (v == 0)
        return false;
    u += v;
    v = falcon_inner_trim_i8_decode(F, logn, falcon_inner_max_FG_bits[logn], sk + u, sk_len - u);
    // The sum has to reach the end exactly, so an encoding with trailing bytes is refused even
    // when all three polynomials decode.
    return v != 0 && u + v == sk_len;
}

}  // namespace

// Arguments and sizes are checked before the generator is touched, so a refused call consumes no
// randomness. A null pubkey skips the public half. After FALCON_ERR_INTERNAL the output buffers
// may be partly written and must not be used.
int falcon_keygen_make(falcon_shake256_ctx *rng, unsigned logn,
                       void *privkey, size_t privkey_len,
                       void *pubkey, size_t pubkey_len,
                       void *tmp, size_t tmp_len)
{
    if (logn < 1 || logn > 10)
        return FALCON_ERR_BADARG;
    // The lengths are minimums here, whereas the functions that read keys back demand the exact
    // size. A caller with a larger buffer must pass on FALCON_PRIVKEY_SIZE(logn) bytes later, not
    // the buffer's capacity.
    if (privkey_len < FALCON_PRIVKEY_SIZE(logn) || (pubkey != nullptr && pubkey_len < FALCON_PUBKEY_SIZE(logn))
        || tmp_len < FALCON_TMPSIZE_KEYGEN(logn))
        return FALCON_ERR_SIZE;

    size_t n = (size_t)1 << logn;
    // Work area layout: f, g and F take n bytes each, then comes the generator's scratch space on
    // an 8-byte boundary.
    int8_t *f = (int8_t *)tmp;
    int8_t *g = f + n;
    int8_t *F = g + n;
    uint8_t *atmp = s_align(F + n, 8);
    // G and h are not requested: the private encoding stores only f, g and F, and signing rebuilds
    // G with falcon_inner_complete_private.
    falcon_inner_keygen(rng, f, g, F, nullptr, nullptr, logn, atmp);

    uint8_t *sk = (uint8_t *)privkey;
    size_t sk_len = FALCON_PRIVKEY_SIZE(logn);
    // The high nibble marks a private key and the low nibble carries logn, so degree 512 gives
    // 0x59. Readers take the degree from this byte alone.
    sk[0] = (uint8_t)(0x50 + logn);
    size_t u = 1;
    size_t v = falcon_inner_trim_i8_encode(sk + u, sk_len - u, f, logn, falcon_inner_max_fg_bits[logn]);
    if (v == 0)
        return FALCON_ERR_INTERNAL;
    u += v;
    v = falcon_inner_trim_i8_encode(sk + u, sk_len - u, g, logn, falcon_inner_max_fg_bits[logn]);
    if (v == 0)
        return FALCON_ERR_INTERNAL;
    u += v;
    v = falcon_inner_trim_i8_encode(sk + u, sk_len - u, F, logn, falcon_inner_max_FG_bits[logn]);
    if (v == 0)
        return FALCON_ERR_INTERNAL;
    u += v;
    // Catches any disagreement between the size macro and the coefficient width tables, which
    // would otherwise leave unwritten bytes at the end of the key.
    if (u != sk_len)
        return FALCON_ERR_INTERNAL;

    if (pubkey != nullptr) {
        // F is already encoded by now, so h and the scratch space behind it reuse its memory. f
        // and g lie below that point and must survive, as the public key is computed from them.
        // Moving this block above the encoding of F would corrupt the private key.
        uint16_t *h = (uint16_t *)s_align(F, 2);
        uint8_t *htmp = (uint8_t *)(h + n);
        if (!falcon_inner_compute_public(h, f, g, logn, htmp))
            return FALCON_ERR_INTERNAL;
        uint8_t *pk = (uint8_t *)pubkey;
        size_t pk_len = FALCON_PUBKEY_SIZE(logn);
        // A public key has a zero high nibble, so its header is simply logn, for example 0x09 for
        // degree 512.
        pk[0] = (uint8_t)(0x00 + logn);
        v = falcon_inner_modq_encode(pk + 1, pk_len - 1, h, logn);
        if (v != pk_len - 1)
            return FALCON_ERR_INTERNAL;
    }
    return 0;
}

// Rebuilds the public key from the private one and compares the two. FALCON_ERR_FORMAT means an
// encoding is malformed, FALCON_ERR_SIZE that the work area is too small, and FALCON_ERR_BADSIG
// that both encodings are well formed but the values do not belong together.
int falcon_keypair_check(const void *privkey, size_t privkey_len, const void *pubkey, size_t pubkey_len, void *tmp,
                         size_t tmp_len)
{
    const uint8_t *sk = (const uint8_t *)privkey;
    const uint8_t *pk = (const uint8_t *)pubkey;
    if (!privkey || !pubkey || privkey_len == 0 || (sk[0] & 0xF0) != 0x50)
        return FALCON_ERR_FORMAT;
    unsigned logn = sk[0] & 0x0F;
    // The order of the tests matters: pk[0] is read only once pubkey_len has matched a non-zero
    // size.
    if (logn < 1 || logn > 10 || privkey_len != FALCON_PRIVKEY_SIZE(logn) || pubkey_len != FALCON_PUBKEY_SIZE(logn) ||
        pk[0] != (uint8_t)(0x00 + logn))
        return FALCON_ERR_FORMAT;
    if (tmp_len < FALCON_TMPSIZE_KEYPAIR_CHECK(logn))
        return FALCON_ERR_SIZE;
    size_t n = (size_t)1 << logn;
    int8_t *f = (int8_t *)tmp;
    int8_t *g = f + n;
    int8_t *F = g + n;
    int8_t *G = F + n;
    // Two arrays of n values modulo q: h is recomputed from the private key, h_stored is decoded
    // from the caller's bytes. Both need 2-byte alignment, which the four byte arrays before them
    // do not promise.
    uint16_t *h = (uint16_t *)s_align(G + n, 2);
    uint16_t *h_stored = h + n;
    uint8_t *atmp = s_align(h_stored + n, 8);
    if (!s_decode_private(sk, privkey_len, logn, f, g, F))
        return FALCON_ERR_FORMAT;
    // G must exist (f G - g F = q with small G), and h = g / f mod q must be the public key.
    if (!falcon_inner_complete_private(G, f, g, F, logn, atmp) || !falcon_inner_compute_public(h, f, g, logn, atmp))
        return FALCON_ERR_BADSIG;
    if (falcon_inner_modq_decode(h_stored, logn, pk + 1, pubkey_len - 1) != pubkey_len - 1)
        return FALCON_ERR_FORMAT;
    // Comparing raw memory is enough because falcon_inner_modq_decode refuses values of 12289 and
    // up, so a residue has a single representation.
    return memcmp(h, h_stored, n * sizeof(uint16_t)) == 0 ? 0 : FALCON_ERR_BADSIG;
}

// Draws a fresh nonce, absorbs nonce then message, and hands the still unflipped hash state to
// falcon_sign_dyn_finish. The nonce is taken before the key and sizes are checked, so a call that
// fails there has still advanced rng.
int falcon_sign_dyn(falcon_shake256_ctx *rng, void *sig, size_t *sig_len, int sig_type,
                    const void *privkey, size_t privkey_len,
                    const void *data, size_t data_len,
                    void *tmp, size_t tmp_len)
{
    uint8_t nonce[FALCON_NONCE_SIZE];
    falcon_shake256_ctx hd;
    falcon_inner_i_shake256_extract(rng, nonce, sizeof nonce);
    falcon_inner_i_shake256_init(&hd);
    falcon_inner_i_shake256_inject(&hd, nonce, sizeof nonce);
    falcon_inner_i_shake256_inject(&hd, (const uint8_t *)data, data_len);
    return falcon_sign_dyn_finish(rng, sig, sig_len, sig_type, privkey, privkey_len, &hd, nonce, tmp, tmp_len);
}

// Expects hash_data to have absorbed this same nonce followed by the message, without having been
// flipped. The nonce argument is only copied into the signature, so a different one would yield a
// signature that does not verify. *sig_len is the capacity on entry and the signature length on
// success; on error it is left as it was.
int falcon_sign_dyn_finish(falcon_shake256_ctx *rng, void *sig, size_t *sig_len, int sig_type,
                           const void *privkey, size_t privkey_len,
                           falcon_shake256_ctx *hash_data, const void *nonce,
                           void *tmp, size_t tmp_len)
{
    const uint8_t *sk = (const uint8_t *)privkey;
    if (privkey_len == 0 || (sk[0] & 0xF0) != 0x50)
        return FALCON_ERR_FORMAT;
    unsigned logn = sk[0] & 0x0F;
    if (logn < 1 || logn > 10)
        return FALCON_ERR_FORMAT;
    if (privkey_len != FALCON_PRIVKEY_SIZE(logn))
        return FALCON_ERR_FORMAT;
    if (tmp_len < FALCON_TMPSIZE_SIGNDYN(logn))
        return FALCON_ERR_SIZE;
    // Header byte plus 40-byte nonce. The test also keeps the later *sig_len - 41 from wrapping
    // around.
    if (*sig_len < 41)
        return FALCON_ERR_SIZE;
    switch (sig_type) {
    // The compressed length depends on the sampled values, so no minimum can be tested here; lack
    // of room shows up later as a zero from the encoder.
    case FALCON_SIG_COMPRESSED:
        break;
    case FALCON_SIG_PADDED:
        if (*sig_len < FALCON_SIG_PADDED_SIZE(logn))
            return FALCON_ERR_SIZE;
        break;
    case FALCON_SIG_CT:
        if (*sig_len < FALCON_SIG_CT_SIZE(logn))
            return FALCON_ERR_SIZE;
        break;
    default:
        return FALCON_ERR_BADARG;
    }

    /* f, g, F, G, then the hashed point (later s2), then the signer's area. */
    size_t n = (size_t)1 << logn;
    // Starting at an even address keeps hm even as well, since the four arrays before it take 4n
    // bytes.
    int8_t *f = (int8_t *)s_align(tmp, 2);
    int8_t *g = f + n;
    int8_t *F = g + n;
    int8_t *G = F + n;
    uint16_t *hm = (uint16_t *)(G + n);
    // The signature vector shares memory with the hashed point, so falcon_inner_sign_dyn replaces
    // hm with its result. Each new attempt therefore has to hash again.
    int16_t *sv = (int16_t *)hm;
    double *atmp = (double *)s_align(hm + n, 8);

    if (!s_decode_private(sk, privkey_len, logn, f, g, F))
        return FALCON_ERR_FORMAT;
    if (!falcon_inner_complete_private(G, f, g, F, logn, (uint8_t *)atmp))
        return FALCON_ERR_FORMAT;

    falcon_inner_i_shake256_flip(hash_data);
    // Taken after the flip, so restoring this copy restarts the output stream from its beginning.
    // Without it a second attempt would read later output and hash to a different point than the
    // verifier does.
    falcon_shake256_ctx sav_hd = *hash_data;
    uint8_t *es = (uint8_t *)sig;
    // Only the padded form can go round again; the other two return on the first pass, with a
    // signature or an error. rng is not rewound between passes, which is what makes the next
    // attempt differ.
    for (;;) {
        *hash_data = sav_hd;
        if (sig_type == FALCON_SIG_CT)
            falcon_inner_hash_to_point_ct(hash_data, hm, logn, (uint8_t *)atmp);
        else
            falcon_inner_hash_to_point_vartime(hash_data, hm, logn);
        falcon_inner_sign_dyn(sv, rng, f, g, F, G, hm, logn, atmp);

        // Compressed and padded signatures share the 0x30 marker and the constant-time form uses
        // 0x50. For logn 9 this gives 0x39 or 0x59, so a verifier cannot tell padded from
        // compressed by the header.
        es[0] = (uint8_t)((sig_type == FALCON_SIG_CT ? 0x50 : 0x30) + logn);
        memcpy(es + 1, nonce, FALCON_NONCE_SIZE);
        size_t es_len, v;
        if (sig_type == FALCON_SIG_COMPRESSED) {
            v = falcon_inner_comp_encode(es + 41, *sig_len - 41, sv, logn);
            if (v == 0)
                return FALCON_ERR_SIZE;
            es_len = 41 + v;
        } else if (sig_type == FALCON_SIG_PADDED) {
            size_t pad = FALCON_SIG_PADDED_SIZE(logn);
            // The limit is the fixed padded size, not the caller's capacity, so a roomy buffer
            // cannot let an overlong encoding through.
            v = falcon_inner_comp_encode(es + 41, pad - 41, sv, logn);
            if (v == 0)
                continue; /* too long for the fixed size: same nonce, new sampling */
            // The verifier requires every byte after the encoded values to be zero.
            memset(es + 41 + v, 0, pad - 41 - v);
            es_len = pad;
        } else {
            // The width is fixed per degree, so the length does not depend on the values: for logn
            // 9 it is 512 * 12 / 8 = 768 bytes after the 41-byte prefix.
            v = falcon_inner_trim_i16_encode(es + 41, *sig_len - 41, sv, logn, falcon_inner_max_sig_bits[logn]);
            if (v == 0)
                return FALCON_ERR_SIZE;
            es_len = 41 + v;
        }
        *sig_len = es_len;
        return 0;
    }
}

int falcon_verify(const void *sig, size_t sig_len, int sig_type,
                  const void *pubkey, size_t pubkey_len,
                  const void *data, size_t data_len,
                  void *tmp, size_t tmp_len)
{
    // Must precede the hashing below, which reads the nonce from bytes 1 to 40 of the signature.
    if (sig_len < 41)
        return FALCON_ERR_FORMAT;
    falcon_shake256_ctx hd;
    falcon_inner_i_shake256_init(&hd);
    falcon_inner_i_shake256_inject(&hd, (const uint8_t *)sig + 1, FALCON_NONCE_SIZE);
    falcon_inner_i_shake256_inject(&hd, (const uint8_t *)data, data_len);
    return falcon_verify_finish(sig, sig_len, sig_type, pubkey, pubkey_len, &hd, tmp, tmp_len);
}

// Expects hash_data to hold nonce and message, not yet flipped. Header and length checks come
// first, then both decodings, and only then is the hash state consumed, so a call refused earlier
// leaves hash_data untouched.
int falcon_verify_finish(const void *sig, size_t sig_len, int sig_type,
                         const void *pubkey, size_t pubkey_len,
                         falcon_shake256_ctx *hash_data,
                         void *tmp, size_t tmp_len)
{
    const uint8_t *es = (const uint8_t *)sig;
    const uint8_t *pk = (const uint8_t *)pubkey;
    if (sig_len < 41 || pubkey_len == 0)
        return FALCON_ERR_FORMAT;
    if ((pk[0] & 0xF0) != 0x00)
        return FALCON_ERR_FORMAT;
    unsigned logn = pk[0] & 0x0F;
    if (logn < 1 || logn > 10)
        return FALCON_ERR_FORMAT;
    // A degree mismatch counts as a signature that does not fit this key, hence FALCON_ERR_BADSIG
    // instead of a format error.
    if ((es[0] & 0x0F) != logn)
        return FALCON_ERR_BADSIG;

    // Selects both the coefficient decoder and the hashing variant, which have to follow the
    // choice made when signing.
    int ct = 0;
    switch (sig_type) {
    case FALCON_SIG_ANY:
        // With FALCON_SIG_ANY the header nibble decides. 0x30 covers both compressed and padded
        // signatures; which one it is gets settled after decoding, from the bytes left over.
        switch (es[0] & 0xF0) {
        case 0x30:
            break;
        case 0x50:
            if (sig_len != FALCON_SIG_CT_SIZE(logn))
                return FALCON_ERR_FORMAT;
            ct = 1;
            break;
        default:
            return FALCON_ERR_BADSIG;
        }
        break;
    case FALCON_SIG_COMPRESSED:
        if ((es[0] & 0xF0) != 0x30)
            return FALCON_ERR_FORMAT;
        break;
    case FALCON_SIG_PADDED:
        if ((es[0] & 0xF0) != 0x30 || sig_len != FALCON_SIG_PADDED_SIZE(logn))
            return FALCON_ERR_FORMAT;
        break;
    case FALCON_SIG_CT:
        if ((es[0] & 0xF0) != 0x50 || sig_len != FALCON_SIG_CT_SIZE(logn))
            return FALCON_ERR_FORMAT;
        ct = 1;
        break;
    default:
        return FALCON_ERR_BADARG;
    }

    if (pubkey_len != FALCON_PUBKEY_SIZE(logn))
        return FALCON_ERR_FORMAT;
    if (tmp_len < FALCON_TMPSIZE_VERIFY(logn))
        return FALCON_ERR_SIZE;

    size_t n = (size_t)1 << logn;
    // h, hm and sv take n 16-bit values each, 6n bytes together. atmp therefore stays 2-byte
    // aligned, as the constant-time hash needs when it stores 16-bit samples there.
    uint16_t *h = (uint16_t *)s_align(tmp, 2);
    uint16_t *hm = h + n;
    int16_t *sv = (int16_t *)(hm + n);
    uint8_t *atmp = (uint8_t *)(sv + n);

    if (falcon_inner_modq_decode(h, logn, pk + 1, pubkey_len - 1) != pubkey_len - 1)
        return FALCON_ERR_FORMAT;

    size_t u = 41;
    size_t v;
    if (ct)
        v = falcon_inner_trim_i16_decode(sv, logn, falcon_inner_max_sig_bits[logn], es + u, sig_len - u);
    else
        v = falcon_inner_comp_decode(sv, logn, es + u, sig_len - u);
    if (v == 0)
        return FALCON_ERR_FORMAT;
    // Decoders report how many bytes they consumed. A signature declared FALCON_SIG_COMPRESSED
    // must end exactly there, even if the extra bytes are zero.
    if ((u + v) != sig_len) {
        /* Trailing bytes: only the zero padding of the padded format. */
        if ((sig_type == FALCON_SIG_ANY && sig_len == FALCON_SIG_PADDED_SIZE(logn))
            || sig_type == FALCON_SIG_PADDED) {
            while (u + v < sig_len) {
                if (es[u + v] != 0)
                    return FALCON_ERR_FORMAT;
                v++;
            }
        } else {
            return FALCON_ERR_FORMAT;
        }
    }

    falcon_inner_i_shake256_flip(hash_data);
    if (ct)
        falcon_inner_hash_to_point_ct(hash_data, hm, logn, atmp);
    else
        falcon_inner_hash_to_point_vartime(hash_data, hm, logn);
    // Transforms h in place for falcon_inner_verify_raw; from here on it no longer holds the
    // decoded public key values.
    falcon_inner_to_ntt_monty(h, logn);
    if (!falcon_inner_verify_raw(hm, sv, h, logn, atmp))
        return FALCON_ERR_BADSIG;
    return 0;
}

}  // namespace zyr_falcon
