/*
 * Falcon's SHAKE256 context: absorbed and squeezed byte by byte over the SDK
 * core's Keccak-f[1600] permutation, with an output stream that continues
 * across calls. It is both the message hash and the random generator of key
 * generation and signing; seeding from the system takes 48 bytes of the
 * operating system's cryptographic random source.
 */
#include "sdk/core/zyr_rand.h"
#include <cstring>

#include <cerrno>

#include "sdk/crypto/sig/falcon/falcon_inner.h"
#include "sdk/core/zyr_keccak_f1600.h"

namespace zyr_falcon {

namespace {

constexpr size_t s_rate = 136;

inline void s_xor_byte(falcon_shake256_ctx *sc, size_t k, uint8_t b)
{
    sc->st[k >> 3] ^= (uint64_t)b << ((k & 7) << 3);
}

inline uint8_t s_get_byte(const falcon_shake256_ctx *sc, size_t k)
{
    return (uint8_t)(sc->st[k >> 3] >> ((k & 7) << 3));
}

}  // namespace

int falcon_inner_get_seed(void *seed, size_t len)
{
    // Seeds come from the SDK's system random source; 1 on success, 0 on failure.
    uint8_t *p = (uint8_t *)seed;
    while (len > 0) {
        uint32_t chunk = len > 0x10000 ? 0x10000 : (uint32_t)len;
        if (randombytes(p, chunk) != 0)
            return 0;
        p += chunk;
        len -= chunk;
    }
    return 1;
}

void falcon_inner_i_shake256_init(falcon_shake256_ctx *sc)
{
    memset(sc->st, 0, sizeof sc->st);
    sc->dptr = 0;
}

void falcon_inner_i_shake256_inject(falcon_shake256_ctx *sc, const uint8_t *in, size_t len)
{
    size_t dptr = (size_t)sc->dptr;
    while (len > 0) {
        size_t clen = s_rate - dptr;
        if (clen > len)
            clen = len;
        for (size_t u = 0; u < clen; u++)
            s_xor_byte(sc, dptr + u, in[u]);
        dptr += clen;
        in += clen;
        len -= clen;
        if (dptr == s_rate) {
            KeccakF1600_StatePermute(sc->st);
            dptr = 0;
        }
    }
    sc->dptr = dptr;
}

void falcon_inner_i_shake256_flip(falcon_shake256_ctx *sc)
{
    s_xor_byte(sc, (size_t)sc->dptr, 0x1F);
    s_xor_byte(sc, s_rate - 1, 0x80);
    sc->dptr = s_rate;
}

void falcon_inner_i_shake256_extract(falcon_shake256_ctx *sc, uint8_t *out, size_t len)
{
    size_t dptr = (size_t)sc->dptr;
    while (len > 0) {
        if (dptr == s_rate) {
            KeccakF1600_StatePermute(sc->st);
            dptr = 0;
        }
        size_t clen = s_rate - dptr;
        if (clen > len)
            clen = len;
        for (size_t u = 0; u < clen; u++)
            out[u] = s_get_byte(sc, dptr + u);
        dptr += clen;
        out += clen;
        len -= clen;
    }
    sc->dptr = dptr;
}

void shake256_init_prng_from_seed(falcon_shake256_ctx *ctx, const void *seed, size_t seed_len)
{
    falcon_inner_i_shake256_init(ctx);
    falcon_inner_i_shake256_inject(ctx, (const uint8_t *)seed, seed_len);
    falcon_inner_i_shake256_flip(ctx);
}

int shake256_init_prng_from_system(falcon_shake256_ctx *ctx)
{
    uint8_t seed[48];
    if (!falcon_inner_get_seed(seed, sizeof seed))
        return -1;
    shake256_init_prng_from_seed(ctx, seed, sizeof seed);
    volatile uint8_t *vs = seed;
    for (size_t u = 0; u < sizeof seed; u++)
        vs[u] = 0;
    return 0;
}

}  // namespace zyr_falcon
