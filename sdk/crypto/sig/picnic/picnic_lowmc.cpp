// LowMC for Picnic: the instance constants and encryption in the clear.
// The constants are those of the LowMC constant generator (an 80-bit Grain
// LFSR in self-shrinking mode, state all ones, first 160 bits discarded):
// first the `rounds` linear-layer matrices (drawn again until invertible), then
// the `rounds` round constants, then the `rounds` + 1 key matrices (drawn again
// until of full rank). A drawn bit j of row i is bit j of that row, bit 0 being
// the most significant bit of byte 0. They are built once per state size.
#include "sdk/crypto/sig/picnic/picnic.h"

#include <array>
#include <cstring>
#include <vector>

namespace zyr_picnic {

namespace {

struct instance {
    uint32_t n, bytes, rounds;
    std::vector<uint8_t> L, C, K;
};

class grain {
  public:
    grain()
    {
        s_.fill(1);
        for (int i = 0; i < 160; i++)
            step();
    }
    uint8_t next()
    {
        for (;;) {
            const uint8_t choice = step();
            const uint8_t bit = step();
            if (choice)
                return bit;
        }
    }

  private:
    // Updates the current cell from its taps, returns it, moves on.
    uint8_t step()
    {
        uint8_t &c = s_[idx_];
        c ^= s_[(idx_ + 13) % 80] ^ s_[(idx_ + 23) % 80] ^ s_[(idx_ + 38) % 80] ^ s_[(idx_ + 51) % 80] ^
             s_[(idx_ + 62) % 80];
        const uint8_t v = c;
        idx_ = (idx_ + 1) % 80;
        return v;
    }
    std::array<uint8_t, 80> s_{};
    unsigned idx_ = 0;
};

// Rank over GF(2) of n rows of n bits.
uint32_t s_rank(const uint8_t *m, uint32_t n, uint32_t bytes)
{
    std::vector<std::array<uint64_t, 4>> rows(n);
    for (uint32_t i = 0; i < n; i++) {
        rows[i].fill(0);
        for (uint32_t j = 0; j < n; j++)
            if (getBit(m + size_t(i) * bytes, j))
                rows[i][j / 64] |= uint64_t(1) << (j % 64);
    }
    uint32_t rank = 0;
    for (uint32_t col = 0; col < n && rank < n; col++) {
        const uint64_t bit = uint64_t(1) << (col % 64);
        uint32_t piv = rank;
        while (piv < n && !(rows[piv][col / 64] & bit))
            piv++;
        if (piv == n)
            continue;
        std::swap(rows[rank], rows[piv]);
        for (uint32_t i = 0; i < n; i++)
            if (i != rank && (rows[i][col / 64] & bit))
                for (int w = 0; w < 4; w++)
                    rows[i][w] ^= rows[rank][w];
        rank++;
    }
    return rank;
}

void s_draw_matrix(grain &g, uint8_t *out, uint32_t n, uint32_t bytes)
{
    do {
        memset(out, 0, size_t(n) * bytes);
        for (uint32_t i = 0; i < n; i++)
            for (uint32_t j = 0; j < n; j++)
                setBit(out + size_t(i) * bytes, j, g.next());
    } while (s_rank(out, n, bytes) < n);
}

instance s_build(uint32_t n, uint32_t rounds)
{
    instance in;
    in.n = n;
    in.bytes = n / 8;
    in.rounds = rounds;
    const size_t msize = size_t(n) * in.bytes;
    in.L.resize(msize * rounds);
    in.C.assign(size_t(in.bytes) * rounds, 0);
    in.K.resize(msize * (rounds + 1));
    grain g;
    for (uint32_t r = 0; r < rounds; r++)
        s_draw_matrix(g, &in.L[msize * r], n, in.bytes);
    for (uint32_t r = 0; r < rounds; r++)
        for (uint32_t j = 0; j < n; j++)
            setBit(&in.C[size_t(in.bytes) * r], j, g.next());
    for (uint32_t r = 0; r <= rounds; r++)
        s_draw_matrix(g, &in.K[msize * r], n, in.bytes);
    return in;
}

const instance &s_instance(const picnic_paramset_t *p)
{
    switch (p->state_bits) {
    case 128: {
        static const instance i128 = s_build(128, 20);
        return i128;
    }
    case 192: {
        static const instance i192 = s_build(192, 30);
        return i192;
    }
    default: {
        static const instance i256 = s_build(256, 38);
        return i256;
    }
    }
}

void s_substitution(uint8_t *state, const picnic_paramset_t *p)
{
    for (uint32_t s = 0; s < p->sboxes; s++) {
        const uint8_t a = getBit(state, 3 * s + 2), b = getBit(state, 3 * s + 1), c = getBit(state, 3 * s);
        setBit(state, 3 * s + 2, a ^ (b & c));
        setBit(state, 3 * s + 1, a ^ b ^ (a & c));
        setBit(state, 3 * s, a ^ b ^ c ^ (a & b));
    }
}

} // namespace

const uint8_t *KMatrix(uint32_t round, const picnic_paramset_t *p)
{
    const instance &in = s_instance(p);
    return &in.K[size_t(in.n) * in.bytes * round];
}

const uint8_t *LMatrix(uint32_t round, const picnic_paramset_t *p)
{
    const instance &in = s_instance(p);
    return &in.L[size_t(in.n) * in.bytes * round];
}

const uint8_t *RConstant(uint32_t round, const picnic_paramset_t *p)
{
    const instance &in = s_instance(p);
    return &in.C[size_t(in.bytes) * round];
}

void matrix_mul(uint8_t *out, const uint8_t *matrix, const uint8_t *vector, const picnic_paramset_t *p)
{
    const uint32_t bytes = p->state_bytes, words = bytes / 8;
    uint64_t v[4], row[4];
    memcpy(v, vector, bytes);
    uint8_t tmp[PICNIC_MAX_STATE_BYTES] = {};
    for (uint32_t i = 0; i < p->state_bits; i++) {
        memcpy(row, matrix + size_t(i) * bytes, bytes);
        uint64_t acc = 0;
        for (uint32_t w = 0; w < words; w++)
            acc ^= row[w] & v[w];
        setBit(tmp, i, uint8_t(__builtin_parityll(acc)));
    }
    memcpy(out, tmp, bytes);
}

void LowMCEnc(const uint8_t *plaintext, uint8_t *output, const uint8_t *key, const picnic_paramset_t *p)
{
    const uint32_t bytes = p->state_bytes;
    uint8_t rk[PICNIC_MAX_STATE_BYTES], state[PICNIC_MAX_STATE_BYTES];
    matrix_mul(rk, KMatrix(0, p), key, p);
    for (uint32_t i = 0; i < bytes; i++)
        state[i] = plaintext[i] ^ rk[i];
    for (uint32_t r = 1; r <= p->rounds; r++) {
        matrix_mul(rk, KMatrix(r, p), key, p);
        s_substitution(state, p);
        matrix_mul(state, LMatrix(r - 1, p), state, p);
        const uint8_t *c = RConstant(r - 1, p);
        for (uint32_t i = 0; i < bytes; i++)
            state[i] ^= c[i] ^ rk[i];
    }
    memcpy(output, state, bytes);
}

} // namespace zyr_picnic
