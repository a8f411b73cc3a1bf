// Temporary test-only Keccak-f[1600] until the SDK core's permutation is merged.
// Weak, so the core's definition wins as soon as it is linked in. Delete then.
#include <cstdint>

// Permutes the 25 lanes in place over 24 rounds; lane (x, y) is a[x + 5 * y].
extern "C" __attribute__((weak)) void KeccakF1600_StatePermute(uint64_t *a)
{
    static const uint64_t rc[24] = {
        0x0000000000000001ULL, 0x0000000000008082ULL, 0x800000000000808aULL, 0x8000000080008000ULL,
        0x000000000000808bULL, 0x0000000080000001ULL, 0x8000000080008081ULL, 0x8000000000008009ULL,
        0x000000000000008aULL, 0x0000000000000088ULL, 0x0000000080008009ULL, 0x000000008000000aULL,
        0x000000008000808bULL, 0x800000000000008bULL, 0x8000000000008089ULL, 0x8000000000008003ULL,
        0x8000000000008002ULL, 0x8000000000000080ULL, 0x000000000000800aULL, 0x800000008000000aULL,
        0x8000000080008081ULL, 0x8000000000008080ULL, 0x0000000080000001ULL, 0x8000000080008008ULL};
    static const int rot[25] = {0, 1, 62, 28, 27, 36, 44, 6, 55, 20, 3, 10, 43,
                                25, 39, 41, 45, 15, 21, 8, 18, 2, 61, 56, 14};
    // Lane 0 has rotation 0, and without the test it would shift a 64-bit value by 64, which is
    // undefined.
    auto rl = [](uint64_t v, int n) { return n ? (v << n) | (v >> (64 - n)) : v; };
    for (int r = 0; r < 24; r++) {
        uint64_t c[5], b[25];
        // All five column parities are taken before any lane changes, since each d below mixes two
        // of them.
        for (int x = 0; x < 5; x++)
            c[x] = a[x] ^ a[x + 5] ^ a[x + 10] ^ a[x + 15] ^ a[x + 20];
        for (int x = 0; x < 5; x++) {
            uint64_t d = c[(x + 4) % 5] ^ rl(c[(x + 1) % 5], 1);
            for (int y = 0; y < 25; y += 5)
                a[y + x] ^= d;
        }
        // Lanes rotate and move at once, so they go to b rather than over unread ones: a[1] is
        // rotated by 1 and lands in b[10].
        for (int x = 0; x < 5; x++)
            for (int y = 0; y < 5; y++)
                b[y + 5 * ((2 * x + 3 * y) % 5)] = rl(a[x + 5 * y], rot[x + 5 * y]);
        // Reads only b, because each output lane needs two neighbours of its row unaltered.
        for (int y = 0; y < 25; y += 5)
            for (int x = 0; x < 5; x++)
                a[y + x] = b[y + x] ^ (~b[y + (x + 1) % 5] & b[y + (x + 2) % 5]);
        a[0] ^= rc[r];
    }
}
