/*
 * Falcon per-degree constants, hashing of a message to a point modulo q
 * (variable-time and constant-time forms, equal whenever enough samples are
 * accepted) and the final squared-norm check against the degree's bound.
 */
#include "sdk/crypto/sig/falcon/falcon_inner.h"

namespace zyr_falcon {

const uint8_t falcon_inner_max_fg_bits[11] = {0, 8, 8, 8, 8, 8, 7, 7, 6, 6, 5};
const uint8_t falcon_inner_max_FG_bits[11] = {0, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
const uint8_t falcon_inner_max_sig_bits[11] = {0, 10, 11, 11, 12, 12, 12, 12, 12, 12, 12};

namespace {

const uint32_t s_l2bound[11] = {0, 101498, 208714, 428865, 892039, 1852696,
                                3842630, 7959734, 16468416, 34034726, 70265242};
const uint16_t s_overtab[11] = {0, 65, 67, 71, 77, 86, 100, 122, 154, 205, 287};

}  // namespace

void falcon_inner_hash_to_point_vartime(falcon_shake256_ctx *sc, uint16_t *x, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    while (n > 0) {
        uint8_t buf[2];
        falcon_inner_i_shake256_extract(sc, buf, 2);
        uint32_t w = ((uint32_t)buf[0] << 8) | buf[1];
        if (w < 61445) {
            while (w >= 12289)
                w -= 12289;
            *x++ = (uint16_t)w;
            n--;
        }
    }
}

void falcon_inner_hash_to_point_ct(falcon_shake256_ctx *sc, uint16_t *x, unsigned logn, uint8_t *tmp)
{
    size_t n = (size_t)1 << logn;
    size_t n2 = n << 1;
    size_t over = s_overtab[logn];
    size_t m = n + over;
    uint16_t *tt1 = (uint16_t *)tmp;
    /* Samples beyond 2n occur only for small degrees: at most 63 of them. */
    uint16_t tt2[63];

    auto slot = [&](size_t u) -> uint16_t * {
        if (u < n)
            return &x[u];
        if (u < n2)
            return &tt1[u - n];
        return &tt2[u - n2];
    };

    for (size_t u = 0; u < m; u++) {
        uint8_t buf[2];
        falcon_inner_i_shake256_extract(sc, buf, 2);
        uint32_t w = ((uint32_t)buf[0] << 8) | (uint32_t)buf[1];
        uint32_t wr = w - (24578 & (((w - 24578) >> 31) - 1));
        wr = wr - (24578 & (((wr - 24578) >> 31) - 1));
        wr = wr - (12289 & (((wr - 12289) >> 31) - 1));
        wr |= ((w - 61445) >> 31) - 1;
        *slot(u) = (uint16_t)wr;
    }

    /*
     * Move accepted values over the rejected markers (0xFFFF): in pass p each
     * value moves back by p when bit p of the count of markers before it is
     * set. The sequence of operations does not depend on the samples.
     */
    for (size_t p = 1; p <= over; p <<= 1) {
        size_t v = 0;
        for (size_t u = 0; u < m; u++) {
            uint16_t *s = slot(u);
            uint32_t sv = *s;
            size_t j = u - v;
            uint32_t mk = (sv >> 15) - 1U;
            v -= mk;
            if (u < p)
                continue;
            uint16_t *d = slot(u - p);
            uint32_t dv = *d;
            mk &= -(uint32_t)((((uint32_t)j & (uint32_t)p) + 0x1FF) >> 9);
            *s = (uint16_t)(sv ^ (mk & (sv ^ dv)));
            *d = (uint16_t)(dv ^ (mk & (sv ^ dv)));
        }
    }
}

int falcon_inner_is_short(const int16_t *s1, const int16_t *s2, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    uint32_t s = 0, ng = 0;
    for (size_t u = 0; u < n; u++) {
        int32_t z = s1[u];
        s += (uint32_t)(z * z);
        ng |= s;
        z = s2[u];
        s += (uint32_t)(z * z);
        ng |= s;
    }
    s |= -(ng >> 31);
    return s <= s_l2bound[logn];
}

int falcon_inner_is_short_half(uint32_t sqn, const int16_t *s2, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    uint32_t ng = -(sqn >> 31);
    for (size_t u = 0; u < n; u++) {
        int32_t z = s2[u];
        sqn += (uint32_t)(z * z);
        ng |= sqn;
    }
    sqn |= -(ng >> 31);
    return sqn <= s_l2bound[logn];
}

}  // namespace zyr_falcon
