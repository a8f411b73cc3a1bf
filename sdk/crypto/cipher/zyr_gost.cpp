// Kuznyechik and GOST 28147-89 (Magma) with OFB mode; see zyr_gost.h.
#include "sdk/crypto/cipher/zyr_gost.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace zyr_gost {

namespace {

// s_tables inverts this table entry by entry for funcReverseS, so it has to stay a permutation: a
// repeated value would leave another slot of the inverse unset.
const uint8_t kPi[256] = {
    252, 238, 221, 17,  207, 110, 49,  22,  251, 196, 250, 218, 35,  197, 4,   77,
    233, 119, 240, 219, 147, 46,  153, 186, 23,  54,  241, 187, 20,  205, 95,  193,
    249, 24,  101, 90,  226, 92,  239, 33,  129, 28,  60,  66,  139, 1,   142, 79,
    5,   132, 2,   174, 227, 106, 143, 160, 6,   11,  237, 152, 127, 212, 211, 31,
    235, 52,  44,  81,  234, 200, 72,  171, 242, 42,  104, 162, 253, 58,  206, 204,
    181, 112, 14,  86,  8,   12,  118, 18,  191, 114, 19,  71,  156, 183, 93,  135,
    21,  161, 150, 41,  16,  123, 154, 199, 243, 145, 120, 111, 157, 158, 178, 177,
    50,  117, 25,  61,  255, 53,  138, 126, 109, 84,  198, 128, 195, 189, 13,  87,
    223, 245, 36,  169, 62,  168, 67,  201, 215, 121, 214, 246, 124, 34,  185, 3,
    224, 15,  236, 222, 122, 148, 176, 188, 220, 232, 40,  80,  78,  51,  10,  74,
    167, 151, 96,  115, 30,  0,   98,  68,  26,  184, 56,  130, 100, 159, 38,  65,
    173, 69,  70,  146, 39,  94,  85,  47,  140, 163, 165, 125, 105, 213, 149, 59,
    7,   88,  179, 64,  134, 172, 29,  247, 48,  55,  107, 228, 136, 217, 231, 137,
    225, 27,  131, 73,  76,  63,  248, 254, 141, 83,  170, 144, 202, 216, 133, 97,
    32,  113, 103, 164, 45,  43,  9,   91,  203, 155, 37,  208, 190, 229, 108, 82,
    89,  166, 116, 210, 230, 244, 180, 192, 209, 102, 175, 194, 57,  75,  99,  182,
};

// Substitutions of the 64-bit cipher (parameter set id-tc26-gost-28147-param-Z);
// row k serves bits 4k..4k+3 of a word.
const uint8_t p[8][16] = {
    {12, 4, 6, 2, 10, 5, 11, 9, 14, 8, 13, 7, 0, 3, 15, 1},
    {6, 8, 2, 3, 9, 10, 5, 12, 1, 14, 4, 7, 11, 13, 0, 15},
    {11, 3, 5, 8, 2, 15, 10, 13, 14, 1, 7, 4, 12, 9, 6, 0},
    {12, 8, 2, 1, 13, 4, 15, 6, 7, 0, 10, 5, 3, 14, 9, 11},
    {7, 15, 5, 10, 8, 1, 6, 13, 0, 9, 3, 14, 11, 4, 2, 12},
    {5, 13, 15, 6, 9, 2, 12, 10, 11, 7, 8, 1, 4, 3, 14, 0},
    {8, 14, 2, 5, 6, 9, 1, 12, 15, 4, 11, 0, 13, 10, 3, 7},
    {1, 7, 14, 13, 0, 5, 8, 3, 4, 15, 10, 6, 9, 12, 11, 2},
};

struct Tables {
    uint8_t kReversePi[256];
    uint8_t multTable[256 * 256];  // entry 256*a + b is a*b in GF(2^8) mod x^8+x^7+x^6+x+1
};

// Builds the tables on the first call. A static local is initialised once even when several
// threads arrive together, and the object is never deleted, so the reference stays valid for the
// life of the process.
const Tables &s_tables() {
    static const Tables *t = [] {
        auto *tb = new Tables;
        for (int i = 0; i < 256; i++)
            tb->kReversePi[kPi[i]] = (uint8_t)i;
        for (int a = 0; a < 256; a++) {
            for (int b = 0; b < 256; b++) {
                unsigned x = (unsigned)a, y = (unsigned)b, r = 0;
                // Shift-and-add multiplication: each set bit of b XORs in the matching multiple of
                // a, and XOR with 0x1C3 brings x back to eight bits after a carry. For a = 128, b
                // = 2 the first pass only turns x into 0x100 ^ 0x1C3 = 195; the second adds it, so
                // the entry is 195.
                while (y) {
                    if (y & 1)
                        r ^= x;
                    x <<= 1;
                    if (x & 0x100)
                        x ^= 0x1C3;
                    y >>= 1;
                }
                tb->multTable[a * 256 + b] = (uint8_t)r;
            }
        }
        return tb;
    }();
    return *t;
}

// Weights of the block bytes in s_ell, byte 0 first. The final weight has to be 1, since
// funcReverseR recovers the dropped byte by plain XOR.
const uint8_t kLCoef[16] = {148, 32, 133, 16, 194, 192, 1, 251, 1, 192, 194, 16, 133, 32, 148, 1};

// Weighted sum of the sixteen bytes in GF(2^8), where addition is XOR. A block that is zero except
// for byte 15 = 1 gives 1; with the 1 in byte 0 instead it gives 148.
uint8_t s_ell(const uint8_t *in) {
    const uint8_t *m = s_tables().multTable;
    uint8_t r = 0;
    for (int i = 0; i < 16; i++)
        r ^= m[kLCoef[i] * 256 + in[i]];
    return r;
}

inline uint32_t s_load_be32(const uint8_t *b) {
    // The casts come before the shifts because a byte promotes to signed int, where 0x80 or more
    // shifted by 24 does not fit.
    return (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3];
}
inline void s_store_be32(uint8_t *b, uint32_t v) {
    b[0] = (uint8_t)(v >> 24);
    b[1] = (uint8_t)(v >> 16);
    b[2] = (uint8_t)(v >> 8);
    b[3] = (uint8_t)v;
}

// Known-answer data: the OFB examples of GOST R 34.13-2015.
const uint8_t kKatKey14[32] = {
    0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
    0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10, 0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
const uint8_t kKatIv14[32] = {
    0x12, 0x34, 0x56, 0x78, 0x90, 0xab, 0xce, 0xf0, 0xa1, 0xb2, 0xc3, 0xd4, 0xe5, 0xf0, 0x01, 0x12,
    0x23, 0x34, 0x45, 0x56, 0x67, 0x78, 0x89, 0x90, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19};
const uint8_t kKatPlain14[64] = {
    0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x00, 0xff, 0xee, 0xdd, 0xcc, 0xbb, 0xaa, 0x99, 0x88,
    0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xee, 0xff, 0x0a,
    0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xee, 0xff, 0x0a, 0x00,
    0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xee, 0xff, 0x0a, 0x00, 0x11};
const uint8_t kKatCipher14[64] = {
    0x81, 0x80, 0x0a, 0x59, 0xb1, 0x84, 0x2b, 0x24, 0xff, 0x1f, 0x79, 0x5e, 0x89, 0x7a, 0xbd, 0x95,
    0xed, 0x5b, 0x47, 0xa7, 0x04, 0x8c, 0xfa, 0xb4, 0x8f, 0xb5, 0x21, 0x36, 0x9d, 0x93, 0x26, 0xbf,
    0x66, 0xa2, 0x57, 0xac, 0x3c, 0xa0, 0xb8, 0xb1, 0xc8, 0x0f, 0xe7, 0xfc, 0x10, 0x28, 0x8a, 0x13,
    0x20, 0x3e, 0xbb, 0xc0, 0x66, 0x13, 0x86, 0x60, 0xa0, 0x29, 0x22, 0x43, 0xf6, 0x90, 0x31, 0x50};

const uint8_t kKatKey89[32] = {
    0xff, 0xee, 0xdd, 0xcc, 0xbb, 0xaa, 0x99, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x00,
    0xf0, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa, 0xfb, 0xfc, 0xfd, 0xfe, 0xff};
const uint8_t kKatIv89[16] = {0x12, 0x34, 0x56, 0x78, 0x90, 0xab, 0xcd, 0xef,
                              0x23, 0x45, 0x67, 0x89, 0x0a, 0xbc, 0xde, 0xf1};
const uint8_t kKatPlain89[32] = {
    0x92, 0xde, 0xf0, 0x6b, 0x3c, 0x13, 0x0a, 0x59, 0xdb, 0x54, 0xc7, 0x04, 0xf8, 0x18, 0x9d, 0x20,
    0x4a, 0x98, 0xfb, 0x2e, 0x67, 0xa8, 0x02, 0x4c, 0x89, 0x12, 0x40, 0x9b, 0x17, 0xb5, 0x7e, 0x41};
const uint8_t kKatCipher89[32] = {
    0xdb, 0x37, 0xe0, 0xe2, 0x66, 0x90, 0x3c, 0x83, 0x0d, 0x46, 0x64, 0x4c, 0x1f, 0x9a, 0x08, 0x9c,
    0xa0, 0xf8, 0x30, 0x62, 0x43, 0x0e, 0x32, 0x7e, 0xc8, 0x24, 0xef, 0xb8, 0xbd, 0x4f, 0xdb, 0x05};

// Takes the pointer by reference to null it, so a second release of the same buffer does nothing.
// size has to match the allocation.
void s_free_buf(uint8_t *&b, uint64_t size) {
    if (b) {
        std::memset(b, 0, size);
        std::free(b);
        b = nullptr;
    }
}

}  // namespace

// ---------------------------------------------------------------- Kuznyechik kernels

int funcX(const uint8_t *a, const uint8_t *b, uint8_t *out, zyr_gost_byte_hook_t) {
    if (!a || !b || !out)
        return -1;
    for (int i = 0; i < kBlockLen14; i++)
        out[i] = a[i] ^ b[i];
    return 0;
}

int funcS(const uint8_t *in, uint8_t *out, zyr_gost_byte_hook_t) {
    if (!in || !out)
        return -1;
    // Works in place, as funcLSX needs: each output byte depends only on the input byte at the
    // same index.
    for (int i = 0; i < kBlockLen14; i++)
        out[i] = kPi[in[i]];
    return 0;
}

int funcReverseS(const uint8_t *in, uint8_t *out, zyr_gost_byte_hook_t) {
    if (!in || !out)
        return -1;
    const uint8_t *rp = s_tables().kReversePi;
    for (int i = 0; i < kBlockLen14; i++)
        out[i] = rp[in[i]];
    return 0;
}

// One step of a shift register: the weighted sum of the block enters at byte 0, the other bytes
// move up one place and the old byte 15 drops out.
int funcR(const uint8_t *in, uint8_t *out, zyr_gost_byte_hook_t) {
    if (!in || !out)
        return -1;
    // funcL passes one buffer as both in and out. Without the temporary, byte 0 would be
    // overwritten before it moved to byte 1.
    uint8_t t[16];
    t[0] = s_ell(in);
    for (int i = 1; i < 16; i++)
        t[i] = in[i - 1];
    std::memcpy(out, t, 16);
    return 0;
}

// Inverts funcR. in[0] is the weighted sum of the fifteen surviving bytes XOR the dropped one,
// whose weight is 1. Running s_ell over the rotated block adds the same fifteen terms again, so
// they cancel and the dropped byte remains.
int funcReverseR(const uint8_t *in, uint8_t *out, zyr_gost_byte_hook_t) {
    if (!in || !out)
        return -1;
    uint8_t rot[16], t[16];
    for (int i = 0; i < 15; i++)
        rot[i] = in[i + 1];
    rot[15] = in[0];
    for (int i = 0; i < 15; i++)
        t[i] = in[i + 1];
    t[15] = s_ell(rot);
    std::memcpy(out, t, 16);
    return 0;
}

int funcL(const uint8_t *in, uint8_t *out, zyr_gost_byte_hook_t hook) {
    if (!in || !out)
        return -1;
    uint8_t t[16];
    std::memcpy(t, in, 16);
    // Sixteen steps replace every byte with a computed one; after fifteen, the original byte 0
    // would still sit in byte 15.
    for (int i = 0; i < 16; i++)
        funcR(t, t, hook);
    std::memcpy(out, t, 16);
    return 0;
}

int funcReverseL(const uint8_t *in, uint8_t *out, zyr_gost_byte_hook_t hook) {
    if (!in || !out)
        return -1;
    uint8_t t[16];
    std::memcpy(t, in, 16);
    for (int i = 0; i < 16; i++)
        funcReverseR(t, t, hook);
    std::memcpy(out, t, 16);
    return 0;
}

int funcLSX(const uint8_t *k, const uint8_t *a, uint8_t *out, zyr_gost_byte_hook_t hook) {
    if (!k || !a || !out)
        return -1;
    uint8_t t[16];
    funcX(k, a, t, hook);
    funcS(t, t, hook);
    funcL(t, out, hook);
    return 0;
}

// Begins with the key XOR as well, so the key to pass is the one added after the round being
// undone. The linear step is then reversed before the substitution, the opposite order to funcLSX.
int funcReverseLSX(const uint8_t *k, const uint8_t *a, uint8_t *out, zyr_gost_byte_hook_t hook) {
    if (!k || !a || !out)
        return -1;
    uint8_t t[16];
    funcX(k, a, t, hook);
    funcReverseL(t, t, hook);
    funcReverseS(t, out, hook);
    return 0;
}

// One Feistel step of the key schedule: out1 = LSX(k1, c) ^ k2, out2 = the old k1. ExpandKey
// passes k1 and k2 as outputs too, so k1 is saved first and out2 is written only after k2 has been
// read.
int funcF(const uint8_t *k1, const uint8_t *k2, const uint8_t *c, uint8_t *out1, uint8_t *out2,
          zyr_gost_byte_hook_t hook) {
    if (!k1 || !k2 || !c || !out1 || !out2)
        return -1;
    uint8_t t[16], old_k1[16];
    std::memcpy(old_k1, k1, 16);
    funcLSX(k1, c, t, hook);
    funcX(t, k2, out1, hook);  // may overwrite k1 when called in place
    std::memcpy(out2, old_k1, 16);
    return 0;
}

// Puts the number in the last byte and mixes it with funcL. For number 1 the first step brings 1
// to byte 0 and the second puts 148 in front of it; fourteen more shifts leave 148 and 1 in bytes
// 14 and 15.
int funcC(uint8_t number, uint8_t *out, zyr_gost_byte_hook_t hook) {
    if (!out)
        return -1;
    uint8_t t[16] = {0};
    t[15] = number;
    return funcL(t, out, hook);
}

// round_keys has to hold 160 bytes, ten keys of 16. The halves of the key are the first pair, and
// every eight Feistel steps yield the next one, using constants 1 to 32 once each.
int ExpandKey(const uint8_t *key, uint8_t *round_keys, zyr_gost_byte_hook_t hook) {
    if (!key || !round_keys)
        return -1;
    uint8_t k1[16], k2[16], c[16];
    std::memcpy(k1, key, 16);
    std::memcpy(k2, key + 16, 16);
    std::memcpy(round_keys, k1, 16);
    std::memcpy(round_keys + 16, k2, 16);
    for (int j = 0; j < 4; j++) {
        for (int i = 1; i <= 8; i++) {
            funcC((uint8_t)(8 * j + i), c, hook);
            funcF(k1, k2, c, k1, k2, hook);
        }
        // The pairs land at offsets 32, 64, 96 and 128, so the last write ends at byte 160.
        std::memcpy(round_keys + 32 * (j + 1), k1, 16);
        std::memcpy(round_keys + 32 * (j + 1) + 16, k2, 16);
    }
    std::memset(k1, 0, sizeof k1);
    std::memset(k2, 0, sizeof k2);
    return 0;
}

int Encrypt_14(const uint8_t *in, uint8_t *out, const uint8_t *rk, zyr_gost_byte_hook_t hook) {
    if (!in || !out || !rk)
        return -1;
    uint8_t t[16];
    std::memcpy(t, in, 16);
    // Nine full rounds use keys 0 to 8; key 9 is only XORed in. Working in t lets out be the same
    // buffer as in.
    for (int i = 0; i < 9; i++)
        funcLSX(rk + 16 * i, t, t, hook);
    funcX(t, rk + 16 * 9, out, hook);
    return 0;
}

int Decrypt_14(const uint8_t *in, uint8_t *out, const uint8_t *rk, zyr_gost_byte_hook_t hook) {
    if (!in || !out || !rk)
        return -1;
    uint8_t t[16];
    std::memcpy(t, in, 16);
    // Each call removes the key added last and then the round before it, which leaves only the XOR
    // with key 0 for the end.
    for (int i = 9; i >= 1; i--)
        funcReverseLSX(rk + 16 * i, t, t, hook);
    funcX(t, rk, out, hook);
    return 0;
}

// ---------------------------------------------------------------- GOST 28147-89 kernels

uint32_t funcT(uint32_t a, zyr_gost_word_hook_t) {
    uint32_t r = 0;
    for (int k = 0; k < 8; k++)
        r |= (uint32_t)p[k][(a >> (4 * k)) & 0xF] << (4 * k);
    return r;
}

namespace {

// One round without the swap of the halves: the new left half a1 ^ rotl11(t(a0 + k)).
// The last round is exactly this; the others swap the halves afterwards.
uint32_t RoundShtrih(uint32_t a1, uint32_t a0, uint32_t k, zyr_gost_word_hook_t hook) {
    // The sum wraps modulo 2^32, as the cipher defines it.
    uint32_t g = funcT(a0 + k, hook);
    return a1 ^ ((g << 11) | (g >> 21));
}

}  // namespace

// Runs 32 Feistel rounds over two big-endian halves. key_order holds 32 indices, each 0 to 7,
// choosing a 4-byte word of the key. The input is loaded completely before anything is written, so
// out may equal in.
int CryptBlock(const uint8_t *in, uint8_t *out, const uint8_t *key, const uint8_t *key_order,
               zyr_gost_word_hook_t hook) {
    if (!in || !out || !key || !key_order)
        return -1;
    uint32_t a1 = s_load_be32(in), a0 = s_load_be32(in + 4);
    for (int round = 0; round < 31; round++) {
        uint32_t nb = RoundShtrih(a1, a0, s_load_be32(key + 4 * key_order[round]), hook);
        a1 = a0;
        a0 = nb;
    }
    // Because the halves stay in place here, a second run with the key order reversed meets them
    // where its first round needs them and undoes the block.
    a1 = RoundShtrih(a1, a0, s_load_be32(key + 4 * key_order[31]), hook);  // no swap after the last round
    s_store_be32(out, a1);
    s_store_be32(out + 4, a0);
    return 0;
}

namespace {
const uint8_t kEncOrder[32] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7,
                               0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0};
// Exactly kEncOrder read backwards, so a change to either order needs the mirrored change in the
// other.
const uint8_t kDecOrder[32] = {0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0,
                               7, 6, 5, 4, 3, 2, 1, 0, 7, 6, 5, 4, 3, 2, 1, 0};
}  // namespace

// The byte hook cannot be handed on, since CryptBlock takes the word type; the parameter makes the
// signature fit zyr_gost_block_fn.
int Encrypt_89(const uint8_t *in, uint8_t *out, const uint8_t *key, zyr_gost_byte_hook_t) {
    return CryptBlock(in, out, key, kEncOrder, nullptr);
}

int Decrypt_89(const uint8_t *in, uint8_t *out, const uint8_t *key, zyr_gost_byte_hook_t) {
    return CryptBlock(in, out, key, kDecOrder, nullptr);
}

// ---------------------------------------------------------------- OFB

namespace {

// Fills a context; the key material buffer is given already prepared.
int s_init_ofb(zyr_ofb_context_t *ctx, uint8_t kind, uint64_t n, uint64_t s, const uint8_t *iv,
               uint64_t m, uint8_t *keys, zyr_gost_byte_hook_t bh, zyr_gost_word_hook_t wh) {
    // kind, n and m are set before anything can fail, because free_ofb derives the buffer sizes
    // from them.
    ctx->kind = kind;
    ctx->n = n;
    ctx->s = s;
    ctx->m = m;
    ctx->byte_hook = bh;
    ctx->word_hook = wh;
    ctx->encrypt = kind == kAlg14 ? Encrypt_14 : Encrypt_89;
    ctx->decrypt = kind == kAlg14 ? Decrypt_14 : Decrypt_89;
    ctx->keys = keys;
    ctx->reg = (uint8_t *)std::malloc(m);
    ctx->gamma = (uint8_t *)std::calloc(1, n);
    ctx->tmp = (uint8_t *)std::calloc(1, m);
    if (!ctx->reg || !ctx->gamma || !ctx->tmp) {
        free_ofb(ctx);
        return -1;
    }
    std::memcpy(ctx->reg, iv, m);
    return 0;
}

int s_kat_14() {
    zyr_ofb_context_t kat{};
    uint8_t *rk = (uint8_t *)std::calloc(1, 160);
    if (!rk)
        return -1;
    ExpandKey(kKatKey14, rk, nullptr);
    // rk is not released here, because s_init_ofb has already freed it when it fails.
    if (s_init_ofb(&kat, kAlg14, 16, 16, kKatIv14, 32, rk, nullptr, nullptr))
        return -1;
    uint8_t out[64];
    int rc = crypt_ofb(&kat, kKatPlain14, out, 64);
    free_ofb(&kat);
    return rc == 0 && std::memcmp(out, kKatCipher14, 64) == 0 ? 0 : -1;
}

// Checks the block cipher with its own OFB loop, without a context or allocation. The front block
// of reg is encrypted, the back one moves forward and the result joins at the end.
int s_kat_89() {
    uint8_t reg[16], y[8];
    std::memcpy(reg, kKatIv89, 16);
    for (int i = 0; i < 4; i++) {
        Encrypt_89(reg, y, kKatKey89, nullptr);
        std::memmove(reg, reg + 8, 8);
        std::memcpy(reg + 8, y, 8);
        for (int j = 0; j < 8; j++)
            if ((uint8_t)(y[j] ^ kKatPlain89[8 * i + j]) != kKatCipher89[8 * i + j])
                return -1;
    }
    return 0;
}

}  // namespace

int init_ofb_14(const uint8_t *key, zyr_ofb_context_t *ctx, uint64_t s, const uint8_t *iv, uint64_t m,
                zyr_gost_byte_hook_t byte_hook, zyr_gost_word_hook_t word_hook) {
    if (s_kat_14())
        return -1;
    // crypt_ofb computes m - n unsigned, so a register shorter than one block must not get
    // through. m = 24 is refused, m = 32 accepted. A refusal leaves ctx untouched.
    if (!ctx || !key || !iv || s < 1 || s > kBlockLen14 || m == 0 || m % kBlockLen14)
        return -1;
    uint8_t *rk = (uint8_t *)std::calloc(1, 160);
    if (!rk)
        return -1;
    ExpandKey(key, rk, byte_hook);
    return s_init_ofb(ctx, kAlg14, kBlockLen14, s, iv, m, rk, byte_hook, word_hook);
}

int init_ofb_89(const uint8_t *key, zyr_ofb_context_t *ctx, uint64_t s, const uint8_t *iv, uint64_t m,
                zyr_gost_byte_hook_t byte_hook, zyr_gost_word_hook_t word_hook) {
    if (s_kat_89())
        return -1;
    if (!ctx || !key || !iv || s < 1 || s > kBlockLen89 || m == 0 || m % kBlockLen89)
        return -1;
    // CryptBlock picks its words straight from the 32 key bytes, so nothing is expanded. The
    // context keeps its own copy, and the caller's buffer is not needed after the return.
    uint8_t *k = (uint8_t *)std::malloc(kKeyLen);
    if (!k)
        return -1;
    std::memcpy(k, key, kKeyLen);
    return s_init_ofb(ctx, kAlg89, kBlockLen89, s, iv, m, k, byte_hook, word_hook);
}

// A message may be split across calls at multiples of s: with s = 16, calls of 32 and 16 bytes
// give the same result as one of 48. A zero length is an error.
int crypt_ofb(zyr_ofb_context_t *ctx, const uint8_t *in, uint8_t *out, uint64_t len) {
    if (!ctx || !in || !out || len == 0 || ctx->s == 0 || !ctx->reg || !ctx->gamma || !ctx->tmp ||
        !ctx->keys || !ctx->encrypt)
        return -1;
    const uint64_t n = ctx->n, m = ctx->m, s = ctx->s;
    // Encrypts the front n bytes of the register, drops them and appends the whole gamma block,
    // even when s uses only part of it. With n = 16 and m = 32 the first two gammas come from the
    // two halves of the IV, the third from the first gamma.
    auto next_gamma = [&] {
        ctx->encrypt(ctx->reg, ctx->gamma, ctx->keys, ctx->byte_hook);
        std::memcpy(ctx->tmp, ctx->reg + n, m - n);
        std::memcpy(ctx->tmp + m - n, ctx->gamma, n);
        std::memcpy(ctx->reg, ctx->tmp, m);
    };
    uint64_t pos = 0;
    // The subtraction cannot wrap, since pos never exceeds len. With s = 5 and len = 12 the loop
    // handles offsets 0 and 5 and leaves 2 bytes.
    for (; len - pos >= s; pos += s) {
        next_gamma();
        for (uint64_t i = 0; i < s; i++)
            out[pos + i] = in[pos + i] ^ ctx->gamma[i];
    }
    // The unused rest of this gamma is not kept, so the stream cannot resume afterwards; with s at
    // 0 the next call returns -1.
    if (pos < len) {
        next_gamma();
        for (uint64_t i = 0; pos + i < len; i++)
            out[pos + i] = in[pos + i] ^ ctx->gamma[i];
        ctx->s = 0;  // a partial block ends the context's use
    }
    return 0;
}

// The same gamma is XORed in both directions. Decryption needs a context set up with the same key,
// IV and s, not the one that encrypted, whose register has moved on.
int decrypt_ofb(zyr_ofb_context_t *ctx, const uint8_t *in, uint8_t *out, uint64_t len) {
    return crypt_ofb(ctx, in, out, len);
}

// May be called twice, since the pointers are null after the first call; crypt_ofb then returns
// -1. The structure itself is not freed.
void free_ofb(zyr_ofb_context_t *ctx) {
    if (!ctx)
        return;
    s_free_buf(ctx->reg, ctx->m);
    s_free_buf(ctx->keys, ctx->kind == kAlg14 ? 160 : kKeyLen);
    s_free_buf(ctx->gamma, ctx->n);
    s_free_buf(ctx->tmp, ctx->m);
}

}  // namespace zyr_gost
