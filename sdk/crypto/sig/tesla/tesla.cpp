// qTESLA key generation, signing and verification over the arithmetic of
// tesla_poly.cpp, with the byte layouts that keys and signatures carry:
//   private key: s (n coefficients), e_0..e_(k-1), seedA (32), seedY (32);
//                coefficients i16 LE for kinds 0-2, i8 for kinds 3-4
//   public key:  k*n coefficients of t in q_log-bit fields (LE bit string), seedA
//   signature:   n coefficients of z in d-bit two's-complement fields, then c (32)
#include "sdk/crypto/sig/tesla/tesla.h"
#include "sdk/crypto/sig/tesla/tesla_poly.h"
#include "sdk/crypto/sig/fips202/fips202.h"
#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_rand.h"
#include "sdk/core/zyr_sha3.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

// Key generation publishes t = a*s + e for small secret s and e, with a expanded from seedA by
// poly_uniform in key generation, signing and verification alike. Signing samples a masking
// polynomial y, hashes the rounded a*y together with the message into c, and answers with z = y +
// s*c, starting over with a new y until z and the rounding pass their range tests. Verification
// computes a*z - t*c, which equals a*y - e*c, and accepts if it rounds and hashes to the same c.
// The kind picks a row of one constant table, and that row sets the sizes, bounds and arithmetic
// path of each step.
#define LOG_TAG "zyr_crypto_sign_tesla"

using namespace zyr_tesla;

// Rows are positional in the field order of tesla_param_t, and the row index must equal kind. In
// each row rejection equals keygen_bound_e and u equals keygen_bound_s; signing relies on both
// equalities. The byte sizes follow from the other fields: for kind 0 a signature is 512*21/8 + 32
// = 1376, a private key 2*512*2 + 64 = 2112 and a public key 512*23/8 + 32 = 1504.
const tesla_param_t tesla_params[TESLA_KIND_MAX + 1] = {
    {0, 512, 9, 23.78f, 27.9988f, 4205569, 23, 3098553343u, 1021, 32, 1048575, 20, 1, 23.78f, 30, 21, 19, 1586,
     1586, 1586, 1586, 113307, 1376, 2112, 1504},
    {1, 1024, 10, 8.49f, 9.9962f, 4206593, 23, 4148178943u, 1021, 32, 1048575, 20, 1, 8.49f, 48, 21, 38, 910, 910,
     910, 910, 1217638, 2720, 4160, 2976},
    {2, 1024, 10, 10.2f, 12.0f, 8404993, 24, 4034936831u, 511, 32, 2097151, 21, 1, 10.2f, 48, 22, 38, 1147, 1147,
     1233, 1233, 237839, 2848, 4160, 3104},
    {3, 1024, 10, 8.5f, 10.0f, 485978113, 29, 3421990911u, 1, 29, 2097151, 21, 4, 8.5f, 25, 22, 108, 554, 554, 554,
     554, 472064468, 2848, 5184, 14880},
    {4, 2048, 11, 8.5f, 10.0f, 1129725953, 31, 861290495u, 15, 34, 8388607, 23, 5, 8.5f, 40, 24, 180, 901, 901, 901,
     901, 851423148, 6176, 12352, 39712},
};

bool tesla_params_init(tesla_param_t *params, uint32_t kind)
{
    if (!params)
        return false;
    // Clearing comes before the kind check, so an unknown kind leaves a zeroed record and not
    // stale values.
    memset(params, 0, sizeof(*params));
    if (kind > TESLA_KIND_MAX)
        return false;
    *params = tesla_params[kind];
    return true;
}

namespace {

bool s_level1(const tesla_param_t *p) { return p->kind == 0 || p->kind == 3; }

// Kinds 0 and 3 use SHAKE128, the others SHAKE256. Seed expansion and the challenge hash both go
// through here, so changing the choice changes keys and signatures.
void s_shake(const tesla_param_t *p, uint8_t *out, size_t outlen, const uint8_t *in, size_t inlen)
{
    if (s_level1(p))
        shake128(out, outlen, in, inlen);
    else
        shake256(out, outlen, in, inlen);
}

// Coefficients of s and e in the private key: 2 bytes for kinds 0-2, 1 for kinds 3-4.
unsigned s_coef_bytes(const tesla_param_t *p) { return p->kind <= 2 ? 2 : 1; }

// count values of `bits` bits each, value j at bits j*bits.. of a little-endian bit string.
void s_pack(uint8_t *out, const int64_t *v, size_t count, unsigned bits)
{
    const size_t len = (count * bits + 7) / 8;
    // The loop below only ORs bits in, so the buffer has to start at zero.
    memset(out, 0, len);
    const uint64_t mask = (uint64_t(1) << bits) - 1;
    for (size_t j = 0; j < count; j++) {
        // The mask keeps the low bits of a negative value, which is its two's-complement field;
        // with 21 bits, -1 becomes 2097151.
        uint64_t x = uint64_t(v[j]) & mask;
        size_t bit = j * bits;
        for (unsigned b = 0; b < bits;) {
            // Takes what is left of the current byte or of the value, whichever is smaller. With
            // 21-bit fields, value 1 starts at bit 21, so it puts 3 bits in byte 2, 8 in byte 3, 8
            // in byte 4 and 2 in byte 5.
            unsigned take = std::min(8 - unsigned(bit % 8), bits - b);
            out[bit / 8] |= uint8_t(((x >> b) & ((1u << take) - 1)) << (bit % 8));
            bit += take;
            b += take;
        }
    }
}

// Reads field j back by the same byte-wise walk as s_pack. The result is the raw unsigned field; a
// caller that stored signed values must extend the sign itself.
uint64_t s_unpack_one(const uint8_t *in, size_t j, unsigned bits)
{
    uint64_t x = 0;
    size_t bit = j * bits;
    for (unsigned b = 0; b < bits;) {
        unsigned take = std::min(8 - unsigned(bit % 8), bits - b);
        x |= uint64_t((in[bit / 8] >> (bit % 8)) & ((1u << take) - 1)) << b;
        bit += take;
        b += take;
    }
    return x;
}

// Sum of the h largest absolute values must not exceed bound.
bool s_check_es(const int16_t *v, const tesla_param_t *p, uint32_t bound)
{
    // A coefficient of s*c or e*c is a signed sum of h coefficients of s or e, so the h largest
    // magnitudes bound it. This is what lets signing use u and rejection as fixed margins.
    std::vector<uint16_t> a(p->n);
    for (uint32_t i = 0; i < p->n; i++)
        a[i] = uint16_t(v[i] < 0 ? -v[i] : v[i]);
    std::partial_sort(a.begin(), a.begin() + p->h, a.end(), std::greater<uint16_t>());
    uint32_t sum = 0;
    for (uint32_t i = 0; i < p->h; i++)
        sum += a[i];
    return sum <= bound;
}

// Maps a residue in 0..q-1 to the range around zero: q-1 becomes -1, while q/2 stays as it is.
int64_t s_centre(int64_t x, const tesla_param_t *p) { return x > int64_t(p->q / 2) ? x - p->q : x; }

// Takes v - e*c and accepts it only if adding back a term of size up to rejection cannot change
// its rounded high part. That makes the verifier's hash input equal to the one the signer hashed.
bool s_test_v(const poly *v, const tesla_param_t *p)
{
    const int64_t half = p->q / 2;
    const int64_t dh = int64_t(1) << (p->d - 1);
    for (uint32_t i = 0; i < p->n; i++) {
        const int64_t x = s_centre(v[i], p);
        // Keeps clear of the ends of the centred range, where a small change would wrap around q.
        // For kind 0 the magnitude must stay below 2102784 - 1586 = 2101198.
        if ((x < 0 ? -x : x) >= half - int64_t(p->rejection))
            return false;
        // Rounds to the nearest multiple of 2^d, with exact halves going down, the same tie rule
        // as in s_hash_vm. The remainder must then keep its distance from the rounding edge: for
        // kind 0, below 1048576 - 1586 = 1046990.
        const int32_t hi = int32_t((x + dh - 1) >> p->d);
        const int64_t r = x - (int64_t(hi) << p->d);
        if ((r < 0 ? -r : r) >= dh - int64_t(p->rejection))
            return false;
    }
    return true;
}

// Hashes one byte of rounded high part per coefficient of v, followed by the message. Signer and
// verifier both call it, so a change to rounding or order invalidates existing signatures.
void s_hash_vm(uint8_t c[TESLA_CRYPTO_C_BYTES], const poly *v, const uint8_t *m, uint64_t mlen,
               const tesla_param_t *p)
{
    const size_t kn = size_t(p->k) * p->n;
    std::vector<uint8_t> t(kn + mlen);
    const int64_t dmod = int64_t(1) << p->d;
    for (size_t i = 0; i < kn; i++) {
        const int64_t x = s_centre(v[i], p);
        int64_t low = x & (dmod - 1);
        // Moves the low part into (-2^(d-1), 2^(d-1)], so the shift below is exact. With d = 21, x
        // = 1048577 gives low = -1048575 and high part 1, while x = 1048576 gives high part 0.
        if (low > dmod / 2)
            low -= dmod;
        t[i] = uint8_t((x - low) >> p->d);
    }
    if (mlen)
        memcpy(t.data() + kn, m, mlen);
    s_shake(p, c, TESLA_CRYPTO_C_BYTES, t.data(), t.size());
}

// Secret coefficient i of the private key's array starting at byte `off`.
int64_t s_sk_coef(const uint8_t *sk, size_t i, const tesla_param_t *p)
{
    // The int16_t cast restores the sign after the two bytes are joined; the one-byte form gets it
    // from int8_t.
    if (s_coef_bytes(p) == 2)
        return int16_t(uint16_t(sk[2 * i] | (sk[2 * i + 1] << 8)));
    return int8_t(sk[i]);
}

// s times c, or e_i times c, read from the private key's bytes.
void s_sk_sparse(poly *out, const uint8_t *sk_poly, const uint32_t *pos, const int16_t *sign,
                 const tesla_param_t *p)
{
    if (s_coef_bytes(p) == 2) {
        // Two-byte coefficients are rebuilt one at a time, so neither the alignment of the key
        // buffer nor the host's byte order matters. One-byte coefficients can be used in place.
        std::vector<int16_t> s(p->n);
        for (uint32_t i = 0; i < p->n; i++)
            s[i] = int16_t(s_sk_coef(sk_poly, i, p));
        sparse_mul16(out, s.data(), pos, sign, p);
    } else {
        sparse_mul8(out, reinterpret_cast<const int8_t *>(sk_poly), pos, sign, p);
    }
}

} // namespace

int tesla_crypto_sign_keypair(tesla_public_key_t *public_key, tesla_private_key_t *private_key, uint32_t kind,
                              const void *seed, size_t seed_size)
{
    tesla_param_t p;
    if (!public_key || !private_key || !tesla_params_init(&p, kind))
        return -1;
    // Earlier data pointers in the records are overwritten, not freed, so pass records that own no
    // buffer. A null record or unknown kind returns before either record is touched.
    public_key->kind = kind;
    public_key->data = static_cast<uint8_t *>(calloc(1, p.crypto_publickeybytes));
    private_key->kind = kind;
    private_key->data = static_cast<uint8_t *>(calloc(1, p.crypto_secretkeybytes));
    // Leaves both data pointers null, so the caller has no half-made key to free. The private
    // buffer is wiped before release.
    auto fail = [&] {
        free(public_key->data);
        public_key->data = nullptr;
        if (private_key->data)
            zyr_memzero_secure(private_key->data, p.crypto_secretkeybytes);
        free(private_key->data);
        private_key->data = nullptr;
        return -1;
    };
    if (!public_key->data || !private_key->data)
        return fail();

    uint8_t seed32[TESLA_SEED_BYTES];
    if (seed && seed_size) {
        // Hashing brings a caller seed of whatever length to the fixed 32 bytes that feed the
        // expansion below.
        SHA3_256(seed32, static_cast<const uint8_t *>(seed), seed_size);
    } else if (randombytes(seed32, sizeof(seed32)) != 0) {
        log_it(ZYR_LOG_ERROR, "System random source failed");
        return fail();
    }
    const uint32_t n = p.n, k = p.k;
    // R holds k seeds for e_0..e_(k-1), then one for s, then seedA, then seedY. For kind 3 that is
    // 7 seeds, or 224 bytes.
    std::vector<uint8_t> R((k + 3) * TESLA_SEED_BYTES);
    s_shake(&p, R.data(), R.size(), seed32, sizeof(seed32));
    zyr_memzero_secure(seed32, sizeof(seed32));

    std::vector<int16_t> e(size_t(k) * n), s(n);
    // One counter runs through all the samples, starting at 1. A rejected polynomial is drawn
    // again from the same seed, so the nonce is the input that makes the retry differ.
    uint32_t nonce = 0;
    for (uint32_t i = 0; i < k; i++) {
        do {
            if (!sample_gauss_poly(&e[size_t(i) * n], &R[i * TESLA_SEED_BYTES], ++nonce, &p))
                return fail();
        } while (!s_check_es(&e[size_t(i) * n], &p, p.keygen_bound_e));
    }
    do {
        if (!sample_gauss_poly(s.data(), &R[k * TESLA_SEED_BYTES], ++nonce, &p))
            return fail();
    } while (!s_check_es(s.data(), &p, p.keygen_bound_s));

    const uint8_t *seed_a = &R[(k + 1) * TESLA_SEED_BYTES];
    std::vector<poly> a(size_t(k) * n), t(size_t(k) * n), sp(n), ep(n);
    if (!poly_uniform(a.data(), seed_a, &p))
        return fail();
    for (uint32_t j = 0; j < n; j++)
        sp[j] = s[j];
    // Kinds 0-2 have k = 1, so one product covers the whole of t. Kinds 3-4 transform s once and
    // reuse it for the k products.
    if (kind <= 2) {
        poly_mul(t.data(), a.data(), sp.data(), &p);
        for (uint32_t j = 0; j < n; j++)
            ep[j] = e[j];
        poly_add(t.data(), t.data(), ep.data(), &p);
    } else {
        std::vector<poly> sh(n);
        poly_ntt(sh.data(), sp.data(), &p);
        for (uint32_t i = 0; i < k; i++) {
            poly *ti = &t[size_t(i) * n];
            poly_mul(ti, &a[size_t(i) * n], sh.data(), &p);
            for (uint32_t j = 0; j < n; j++) {
                ti[j] += e[size_t(i) * n + j];
                if (ti[j] > int64_t(p.q))
                    ti[j] -= p.q;
            }
        }
    }
    // s_pack just cuts to q_log bits, so negative residues must first be lifted by q. For kind 0,
    // -1 has to be stored as 4205568; unlifted it would be packed as 8388607.
    for (auto &x : t)
        if (x < 0)
            x += p.q;

    // Private key: s, e_i, seedA, seedY.
    uint8_t *sk = private_key->data;
    const unsigned cb = s_coef_bytes(&p);
    size_t off = 0;
    auto put = [&](int16_t v) {
        sk[off++] = uint8_t(v);
        if (cb == 2)
            sk[off++] = uint8_t(uint16_t(v) >> 8);
    };
    // Signing finds e_i at (i + 1) polynomial lengths from the start and the two seeds by counting
    // back from the end, so this order and width are fixed.
    for (uint32_t j = 0; j < n; j++)
        put(s[j]);
    for (auto v : e)
        put(v);
    memcpy(sk + off, seed_a, TESLA_SEED_BYTES);
    memcpy(sk + off + TESLA_SEED_BYTES, &R[(k + 2) * TESLA_SEED_BYTES], TESLA_SEED_BYTES);

    s_pack(public_key->data, t.data(), t.size(), p.q_log);
    // n is a multiple of 8, so the packed t ends on a byte boundary and the seed follows directly,
    // at byte 1472 for kind 0.
    memcpy(public_key->data + size_t(k) * n * p.q_log / 8, seed_a, TESLA_SEED_BYTES);

    zyr_memzero_secure(R.data(), R.size());
    zyr_memzero_secure(s.data(), s.size() * sizeof(s[0]));
    zyr_memzero_secure(e.data(), e.size() * sizeof(e[0]));
    zyr_memzero_secure(sp.data(), sp.size() * sizeof(sp[0]));
    return 0;
}

int tesla_crypto_sign(tesla_signature_t *signature, const uint8_t *message, uint64_t message_len,
                      const tesla_private_key_t *private_key)
{
    tesla_param_t p;
    if (!signature || !private_key || !tesla_params_init(&p, private_key->kind))
        return 1;
    if (!private_key->data || (!message && message_len))
        return -1;
    const uint32_t n = p.n, k = p.k;
    const uint8_t *sk = private_key->data;
    const size_t epoly = size_t(n) * s_coef_bytes(&p);
    const uint8_t *seed_a = sk + p.crypto_secretkeybytes - 2 * TESLA_SEED_BYTES;
    const uint8_t *seed_y = sk + p.crypto_secretkeybytes - TESLA_SEED_BYTES;

    // The seed for y is a hash of seedY, 32 fresh random bytes and the message, so it depends on
    // the key as well as on the random source.
    std::vector<uint8_t> in(2 * TESLA_SEED_BYTES + message_len);
    memcpy(in.data(), seed_y, TESLA_SEED_BYTES);
    if (randombytes(in.data() + TESLA_SEED_BYTES, TESLA_SEED_BYTES) != 0) {
        log_it(ZYR_LOG_ERROR, "System random source failed");
        return -1;
    }
    if (message_len)
        memcpy(in.data() + 2 * TESLA_SEED_BYTES, message, message_len);
    uint8_t rand[TESLA_SEED_BYTES];
    s_shake(&p, rand, sizeof(rand), in.data(), in.size());
    // Only the first 64 bytes are secret; the rest is a copy of the message.
    zyr_memzero_secure(in.data(), 2 * TESLA_SEED_BYTES);

    std::vector<poly> a(size_t(k) * n), y(n), yh(n), v(size_t(k) * n), sc(n), z(n), ec(n);
    std::vector<uint32_t> pos(p.h);
    std::vector<int16_t> sign(p.h);
    uint8_t c[TESLA_CRYPTO_C_BYTES];
    if (!poly_uniform(a.data(), seed_a, &p))
        return -1;
    // Since |s*c| is at most u, a z within b - u could have come from a y within b whatever s is.
    // For kind 0 the limit is 1048575 - 1586 = 1046989, which also fits the signed 21-bit field.
    const int64_t zmax = int64_t(p.b) - int64_t(p.u);
    uint32_t nonce = 0;
    // There is no cap on attempts: the loop ends when a candidate passes or the sampler fails.
    // rand stays fixed and the nonce changes for each attempt.
    for (;;) {
        if (!sample_y(y.data(), rand, ++nonce, &p))
            return -1;
        if (p.kind <= 2) {
            poly_mul(v.data(), a.data(), y.data(), &p);
        } else {
            poly_ntt(yh.data(), y.data(), &p);
            for (uint32_t i = 0; i < k; i++)
                poly_mul(&v[size_t(i) * n], &a[size_t(i) * n], yh.data(), &p);
        }
        // The hash must be taken before v is overwritten below, because c is bound to the rounding
        // of a*y itself.
        s_hash_vm(c, v.data(), message, message_len, &p);
        encode_c(pos.data(), sign.data(), c, &p);
        s_sk_sparse(sc.data(), sk, pos.data(), sign.data(), &p);
        poly_add(z.data(), y.data(), sc.data(), &p);
        bool ok = true;
        // The z test needs no further products, so it runs first and a failure skips the e_i work.
        for (uint32_t j = 0; j < n && ok; j++)
            ok = z[j] <= zmax && z[j] >= -zmax;
        for (uint32_t i = 0; i < k && ok; i++) {
            s_sk_sparse(ec.data(), sk + epoly * (i + 1), pos.data(), sign.data(), &p);
            // v becomes a*y - e*c, the value the verifier will compute, since a*z - t*c = a*y +
            // a*s*c - (a*s + e)*c.
            poly_sub(&v[size_t(i) * n], &v[size_t(i) * n], ec.data(), &p);
            ok = s_test_v(&v[size_t(i) * n], &p);
        }
        if (ok)
            break;
    }
    zyr_memzero_secure(rand, sizeof(rand));
    // y must not outlive the call: subtracting it from the published z gives s*c.
    zyr_memzero_secure(y.data(), y.size() * sizeof(y[0]));

    uint8_t *out = static_cast<uint8_t *>(malloc(p.crypto_bytes));
    if (!out)
        return -1;
    s_pack(out, z.data(), n, p.d);
    memcpy(out + size_t(n) * p.d / 8, c, TESLA_CRYPTO_C_BYTES);
    // The record is written only once nothing can fail any more, so an error leaves it as it was.
    // An earlier sig_data is replaced without being freed.
    signature->kind = p.kind;
    signature->sig_len = p.crypto_bytes;
    signature->sig_data = out;
    return 0;
}

int tesla_crypto_sign_open(const tesla_signature_t *signature, const uint8_t *message, uint64_t message_len,
                           const tesla_public_key_t *public_key)
{
    tesla_param_t p;
    if (!public_key || !tesla_params_init(&p, public_key->kind))
        return -1;
    if (!signature || !signature->sig_data || signature->sig_len < p.crypto_bytes || !public_key->data ||
        (!message && message_len))
        return -1;
    const uint32_t n = p.n, k = p.k;
    const uint8_t *sig = signature->sig_data;
    const int64_t zmax = int64_t(p.b) - int64_t(p.u);
    std::vector<poly> z(n);
    for (uint32_t j = 0; j < n; j++) {
        uint64_t raw = s_unpack_one(sig, j, p.d);
        // Shifts the field's top bit up to bit 63 and back down to extend the sign. With d = 21
        // the shift is 43, and raw 2097151 becomes -1.
        int64_t v = int64_t(raw << (64 - p.d)) >> (64 - p.d);
        // Same limit as the signer's, so a z that signing would have rejected is refused before
        // any polynomial arithmetic.
        if (v < -zmax || v > zmax)
            return -2;
        z[j] = v;
    }
    const uint8_t *c = sig + size_t(n) * p.d / 8;

    const uint8_t *pk = public_key->data;
    // The widest field is 31 bits, for kind 4, so each unpacked value fits a non-negative int32_t.
    std::vector<int32_t> t(size_t(k) * n);
    for (size_t j = 0; j < t.size(); j++)
        t[j] = int32_t(s_unpack_one(pk, j, p.q_log));
    const uint8_t *seed_a = pk + size_t(k) * n * p.q_log / 8;
    std::vector<poly> a(size_t(k) * n), w(size_t(k) * n), zh(n), tc(n);
    if (!poly_uniform(a.data(), seed_a, &p))
        return -1;
    std::vector<uint32_t> pos(p.h);
    std::vector<int16_t> sign(p.h);
    encode_c(pos.data(), sign.data(), c, &p);
    // Rebuilds w = a*z - t*c along the same kind split as signing, with z transformed once for all
    // k rows in kinds 3-4.
    if (p.kind <= 2) {
        poly_mul(w.data(), a.data(), z.data(), &p);
        sparse_mul32(tc.data(), t.data(), pos.data(), sign.data(), &p);
        poly_sub(w.data(), w.data(), tc.data(), &p);
    } else {
        poly_ntt(zh.data(), z.data(), &p);
        for (uint32_t i = 0; i < k; i++) {
            poly *wi = &w[size_t(i) * n];
            poly_mul(wi, &a[size_t(i) * n], zh.data(), &p);
            sparse_mul32(tc.data(), &t[size_t(i) * n], pos.data(), sign.data(), &p);
            poly_sub(wi, wi, tc.data(), &p);
        }
    }
    uint8_t c2[TESLA_CRYPTO_C_BYTES];
    s_hash_vm(c2, w.data(), message, message_len, &p);
    return memcmp(c, c2, TESLA_CRYPTO_C_BYTES) == 0 ? 0 : -3;
}

// Frees the record as well as its buffer, so the record itself must come from the heap. Its kind
// must still be the one the buffer was made for, because it sets how many bytes are wiped.
void tesla_private_key_delete(tesla_private_key_t *private_key)
{
    zyr_return_if_fail(private_key);
    if (private_key->data) {
        tesla_param_t p;
        if (tesla_params_init(&p, private_key->kind))
            zyr_memzero_secure(private_key->data, p.crypto_secretkeybytes);
        free(private_key->data);
    }
    free(private_key);
}

void tesla_public_key_delete(tesla_public_key_t *public_key)
{
    zyr_return_if_fail(public_key);
    free(public_key->data);
    free(public_key);
}

void tesla_signature_delete(tesla_signature_t *signature)
{
    zyr_return_if_fail(signature);
    free(signature->sig_data);
    // With the pointer cleared, a second call on the same record does no harm.
    signature->sig_data = nullptr;
}

// Either pointer may be null, and the other key is still released.
void tesla_private_and_public_keys_delete(tesla_private_key_t *private_key, tesla_public_key_t *public_key)
{
    if (private_key)
        tesla_private_key_delete(private_key);
    if (public_key)
        tesla_public_key_delete(public_key);
}
