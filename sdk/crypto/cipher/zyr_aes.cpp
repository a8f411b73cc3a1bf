// AES block functions and the OpenAES engine; see zyr_aes.h.
#include "sdk/crypto/cipher/zyr_aes.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define ZYR_AES_X86 1
#include <cpuid.h>
#include <immintrin.h>
#else
#define ZYR_AES_X86 0
#endif

#include "sdk/core/zyr_rand.h"

namespace zyr_aes {

namespace {

struct AesTables {
    uint8_t oaes_sub_byte_value[256];
    uint8_t oaes_inv_sub_byte_value[256];
    // x * 2, 3, 9, 11, 13, 14 in GF(2^8) mod x^8 + x^4 + x^3 + x + 1
    uint8_t oaes_gf_mul_2[256], oaes_gf_mul_3[256], oaes_gf_mul_9[256];
    uint8_t oaes_gf_mul_b[256], oaes_gf_mul_d[256], oaes_gf_mul_e[256];
};

uint8_t s_xtime(uint8_t x) { return (uint8_t)((x << 1) ^ ((x & 0x80) ? 0x1B : 0)); }

uint8_t s_gmul(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    while (b) {
        if (b & 1)
            r ^= a;
        a = s_xtime(a);
        b >>= 1;
    }
    return r;
}

// The S-box is derived, not typed in: inverse in GF(2^8) followed by the affine map.
const AesTables &s_aes() {
    static const AesTables t = [] {
        AesTables tb{};
        for (int x = 0; x < 256; x++) {
            uint8_t inv = 0;
            if (x)
                for (int y = 1; y < 256; y++)
                    if (s_gmul((uint8_t)x, (uint8_t)y) == 1) {
                        inv = (uint8_t)y;
                        break;
                    }
            uint8_t s = inv;
            for (int i = 1; i <= 4; i++)
                s ^= (uint8_t)((inv << i) | (inv >> (8 - i)));
            s ^= 0x63;
            tb.oaes_sub_byte_value[x] = s;
            tb.oaes_inv_sub_byte_value[s] = (uint8_t)x;
            tb.oaes_gf_mul_2[x] = s_gmul((uint8_t)x, 2);
            tb.oaes_gf_mul_3[x] = s_gmul((uint8_t)x, 3);
            tb.oaes_gf_mul_9[x] = s_gmul((uint8_t)x, 9);
            tb.oaes_gf_mul_b[x] = s_gmul((uint8_t)x, 11);
            tb.oaes_gf_mul_d[x] = s_gmul((uint8_t)x, 13);
            tb.oaes_gf_mul_e[x] = s_gmul((uint8_t)x, 14);
        }
        return tb;
    }();
    return t;
}

const uint8_t oaes_gf_8[10] = {1, 2, 4, 8, 16, 32, 64, 128, 27, 54};

// FIPS 197 KeyExpansion: nk key words -> 4 * (nk + 7) words, as bytes.
void s_expand(const uint8_t *key, int nk, uint8_t *w) {
    const uint8_t *sb = s_aes().oaes_sub_byte_value;
    const int total = 4 * (nk + 7);
    std::memcpy(w, key, 4 * nk);
    for (int i = nk; i < total; i++) {
        uint8_t t[4];
        std::memcpy(t, w + 4 * (i - 1), 4);
        if (i % nk == 0) {
            uint8_t r = t[0];
            t[0] = (uint8_t)(sb[t[1]] ^ oaes_gf_8[i / nk - 1]);
            t[1] = sb[t[2]];
            t[2] = sb[t[3]];
            t[3] = sb[r];
        } else if (nk > 6 && i % nk == 4) {
            for (auto &b : t)
                b = sb[b];
        }
        for (int j = 0; j < 4; j++)
            w[4 * i + j] = w[4 * (i - nk) + j] ^ t[j];
    }
}

void s_add_round_key(uint8_t *st, const uint8_t *rk) {
    for (int i = 0; i < 16; i++)
        st[i] ^= rk[i];
}

void s_encrypt_block(const uint8_t *in, uint8_t *out, const uint8_t *w, int nr) {
    const uint8_t *sb = s_aes().oaes_sub_byte_value;
    uint8_t st[16];
    std::memcpy(st, in, 16);
    s_add_round_key(st, w);
    for (int round = 1; round <= nr; round++) {
        uint8_t t[16];
        for (int c = 0; c < 4; c++)  // SubBytes + ShiftRows
            for (int r = 0; r < 4; r++)
                t[4 * c + r] = sb[st[4 * ((c + r) % 4) + r]];
        if (round != nr)
            for (int c = 0; c < 4; c++)
                oaes_mix_cols(t + 4 * c);
        std::memcpy(st, t, 16);
        s_add_round_key(st, w + 16 * round);
    }
    std::memcpy(out, st, 16);
}

void s_decrypt_block(const uint8_t *in, uint8_t *out, const uint8_t *w, int nr) {
    const uint8_t *isb = s_aes().oaes_inv_sub_byte_value;
    uint8_t st[16];
    std::memcpy(st, in, 16);
    s_add_round_key(st, w + 16 * nr);
    for (int round = nr - 1; round >= 0; round--) {
        uint8_t t[16];
        for (int c = 0; c < 4; c++)  // InvShiftRows + InvSubBytes
            for (int r = 0; r < 4; r++)
                t[4 * ((c + r) % 4) + r] = isb[st[4 * c + r]];
        s_add_round_key(t, w + 16 * round);
        if (round != 0)
            for (int c = 0; c < 4; c++)
                oaes_inv_mix_cols(t + 4 * c);
        std::memcpy(st, t, 16);
    }
    std::memcpy(out, st, 16);
}

void s_words_to_bytes(const uint32_t *words, int count, uint8_t *bytes) {
    for (int i = 0; i < count; i++) {
        bytes[4 * i] = (uint8_t)(words[i] >> 24);
        bytes[4 * i + 1] = (uint8_t)(words[i] >> 16);
        bytes[4 * i + 2] = (uint8_t)(words[i] >> 8);
        bytes[4 * i + 3] = (uint8_t)words[i];
    }
}

void s_wipe(void *p, size_t n) {
    volatile uint8_t *v = (volatile uint8_t *)p;
    while (n--)
        *v++ = 0;
}

#if ZYR_AES_X86
bool s_cpu_has_ni() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    return (c & (1u << 25)) && (c & (1u << 19));  // AES-NI, SSE4.1
}

// VAES with AVX-512 F/BW/VL, and the system saving the zmm and mask registers (XCR0).
bool s_cpu_has_vaes512() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & (1u << 27)))  // OSXSAVE
        return false;
    if (__get_cpuid_max(0, nullptr) < 7)
        return false;
    __cpuid_count(7, 0, a, b, c, d);
    const bool cpu = (b & (1u << 16)) && (b & (1u << 30)) && (b & (1u << 31)) && (c & (1u << 9));
    if (!cpu)
        return false;
    unsigned lo = 0, hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (lo & 0xE6u) == 0xE6u;  // SSE, AVX, opmask, ZMM_Hi256, Hi16_ZMM
}

#define ZYR_AES_NI __attribute__((target("aes,sse4.1")))

ZYR_AES_NI void s_ni_dec_keys(const uint8_t *enc, uint8_t *dec) {
    const __m128i *e = (const __m128i *)enc;
    __m128i *o = (__m128i *)dec;
    _mm_store_si128(o, _mm_load_si128(e + 14));
    for (int i = 1; i < 14; i++)
        _mm_store_si128(o + i, _mm_aesimc_si128(_mm_load_si128(e + 14 - i)));
    _mm_store_si128(o + 14, _mm_load_si128(e));
}

// CBC encryption is one chain of block ciphers, so its speed is the latency of the AES
// instructions on the chain. The first round key of the next block is folded into the last
// round of this one: aesenclast(x, k14 ^ k0 ^ p[b+1]) is this block's ciphertext already
// XORed with the next plaintext block and the first round key, so the chain holds the 14
// AES instructions and no XOR; the ciphertext itself comes off the chain with one XOR.
ZYR_AES_NI void s_ni_cbc_encrypt(const uint8_t *rk, uint8_t *iv, const uint8_t *in, uint8_t *out, size_t blocks) {
    if (!blocks)
        return;
    const __m128i *k = (const __m128i *)rk;
    __m128i key[15];
    for (int i = 0; i < 15; i++)
        key[i] = _mm_load_si128(k + i);
    const __m128i *src = (const __m128i *)in;
    __m128i *dst = (__m128i *)out;
    __m128i x = _mm_xor_si128(_mm_loadu_si128((const __m128i *)iv), _mm_xor_si128(_mm_loadu_si128(src), key[0]));
    for (size_t b = 0; b + 1 < blocks; b++) {
        // Off the chain: the next plaintext block with the first and last round keys.
        const __m128i q = _mm_xor_si128(_mm_loadu_si128(src + b + 1), key[0]);
        const __m128i last = _mm_xor_si128(q, key[14]);
        for (int i = 1; i < 14; i++)
            x = _mm_aesenc_si128(x, key[i]);
        x = _mm_aesenclast_si128(x, last);
        _mm_storeu_si128(dst + b, _mm_xor_si128(x, q));
    }
    for (int i = 1; i < 14; i++)
        x = _mm_aesenc_si128(x, key[i]);
    x = _mm_aesenclast_si128(x, key[14]);
    _mm_storeu_si128(dst + blocks - 1, x);
    _mm_storeu_si128((__m128i *)iv, x);
    for (auto &y : key)
        y = _mm_setzero_si128();
}

// Decryption has no chain between the block ciphers: eight blocks go through the rounds
// side by side (the AES units take a new instruction before the last one has finished).
ZYR_AES_NI void s_ni_cbc_decrypt(const uint8_t *rk, uint8_t *iv, const uint8_t *in, uint8_t *out, size_t blocks) {
    const __m128i *k = (const __m128i *)rk;
    __m128i key[15];
    for (int i = 0; i < 15; i++)
        key[i] = _mm_load_si128(k + i);
    const __m128i *src = (const __m128i *)in;
    __m128i *dst = (__m128i *)out;
    __m128i prev = _mm_loadu_si128((const __m128i *)iv);
    size_t b = 0;
    // The chaining values are read again from the input rather than held in registers (16 of
    // them would not fit beside the states): the blocks are stored from the last one down, so
    // in place no block is overwritten before the one after it has read it.
    for (; b + 8 <= blocks; b += 8) {
        __m128i x[8];
#pragma GCC unroll 8
        for (int j = 0; j < 8; j++)
            x[j] = _mm_xor_si128(_mm_loadu_si128(src + b + j), key[0]);
        for (int i = 1; i < 14; i++) {
#pragma GCC unroll 8
            for (int j = 0; j < 8; j++)
                x[j] = _mm_aesdec_si128(x[j], key[i]);
        }
        const __m128i next = _mm_loadu_si128(src + b + 7);
#pragma GCC unroll 8
        for (int j = 7; j > 0; j--)
            _mm_storeu_si128(dst + b + j,
                             _mm_xor_si128(_mm_aesdeclast_si128(x[j], key[14]), _mm_loadu_si128(src + b + j - 1)));
        _mm_storeu_si128(dst + b, _mm_xor_si128(_mm_aesdeclast_si128(x[0], key[14]), prev));
        prev = next;
    }
    for (; b < blocks; b++) {
        __m128i c = _mm_loadu_si128(src + b);
        __m128i x = _mm_xor_si128(c, key[0]);
        for (int i = 1; i < 14; i++)
            x = _mm_aesdec_si128(x, key[i]);
        _mm_storeu_si128(dst + b, _mm_xor_si128(_mm_aesdeclast_si128(x, key[14]), prev));
        prev = c;
    }
    _mm_storeu_si128((__m128i *)iv, prev);
    for (auto &x : key)
        x = _mm_setzero_si128();
}
#undef ZYR_AES_NI

#define ZYR_AES_VAES512 __attribute__((target("aes,sse4.1,avx512f,avx512bw,avx512vl,vaes")))

// Decryption on VAES: four blocks in a zmm register, four registers (16 blocks) through the
// rounds side by side. Each block's chaining value is the ciphertext block before it, taken
// from the registers (never reread from memory: in and out may be one buffer). The masked
// forms with every lane set stand for the plain ones, whose GCC headers start from an
// undefined register and warn.
ZYR_AES_VAES512 void s_vaes512_cbc_decrypt(const uint8_t *rk, uint8_t *iv, const uint8_t *in, uint8_t *out,
                                           size_t blocks) {
    const __m128i *k = (const __m128i *)rk;
    __m512i key[15];
    for (int i = 0; i < 15; i++)
        key[i] = _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_load_si128(k + i));
    // Lane 3 (the fourth block) of `prev` holds the ciphertext block before the next group.
    __m512i prev = _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_loadu_si128((const __m128i *)iv));
    size_t b = 0;
    for (; b + 16 <= blocks; b += 16) {
        const __m512i *src = (const __m512i *)(in + 16 * b);
        const __m512i c0 = _mm512_loadu_si512(src), c1 = _mm512_loadu_si512(src + 1);
        const __m512i c2 = _mm512_loadu_si512(src + 2), c3 = _mm512_loadu_si512(src + 3);
        __m512i x0 = _mm512_xor_si512(c0, key[0]), x1 = _mm512_xor_si512(c1, key[0]);
        __m512i x2 = _mm512_xor_si512(c2, key[0]), x3 = _mm512_xor_si512(c3, key[0]);
        for (int i = 1; i < 14; i++) {
            x0 = _mm512_aesdec_epi128(x0, key[i]);
            x1 = _mm512_aesdec_epi128(x1, key[i]);
            x2 = _mm512_aesdec_epi128(x2, key[i]);
            x3 = _mm512_aesdec_epi128(x3, key[i]);
        }
        // The chaining values: each register's blocks moved up one, the block before in front.
        const __m512i p0 = _mm512_maskz_alignr_epi64(0xFF, c0, prev, 6), p1 = _mm512_maskz_alignr_epi64(0xFF, c1, c0, 6);
        const __m512i p2 = _mm512_maskz_alignr_epi64(0xFF, c2, c1, 6), p3 = _mm512_maskz_alignr_epi64(0xFF, c3, c2, 6);
        x0 = _mm512_xor_si512(_mm512_aesdeclast_epi128(x0, key[14]), p0);
        x1 = _mm512_xor_si512(_mm512_aesdeclast_epi128(x1, key[14]), p1);
        x2 = _mm512_xor_si512(_mm512_aesdeclast_epi128(x2, key[14]), p2);
        x3 = _mm512_xor_si512(_mm512_aesdeclast_epi128(x3, key[14]), p3);
        __m512i *dst = (__m512i *)(out + 16 * b);
        _mm512_storeu_si512(dst, x0);
        _mm512_storeu_si512(dst + 1, x1);
        _mm512_storeu_si512(dst + 2, x2);
        _mm512_storeu_si512(dst + 3, x3);
        prev = c3;
    }
    // The last 0..15 blocks: four at a time, the last group under a mask.
    for (; b < blocks; b += 4) {
        const size_t n = blocks - b < 4 ? blocks - b : 4;
        const __mmask8 m = (__mmask8)((1u << (2 * n)) - 1);
        const __m512i c = _mm512_maskz_loadu_epi64(m, in + 16 * b);
        __m512i x = _mm512_xor_si512(c, key[0]);
        for (int i = 1; i < 14; i++)
            x = _mm512_aesdec_epi128(x, key[i]);
        x = _mm512_xor_si512(_mm512_aesdeclast_epi128(x, key[14]), _mm512_maskz_alignr_epi64(0xFF, c, prev, 6));
        _mm512_mask_storeu_epi64(out + 16 * b, m, x);
        // The last block of this group into lane 3.
        const long long hi = 2 * (long long)n - 1, lo = hi - 1;
        prev = _mm512_maskz_permutexvar_epi64(0xFF, _mm512_set_epi64(hi, lo, hi, lo, hi, lo, hi, lo), c);
    }
    _mm_storeu_si128((__m128i *)iv, _mm512_maskz_extracti32x4_epi32(0xF, prev, 3));
    for (auto &y : key)
        y = _mm512_setzero_si512();
}
#undef ZYR_AES_VAES512
#endif

// The highest kernel aes256_cbc_init may pick (the tests and the benchmark hold it down).
std::atomic<uint8_t> s_aes_kernel_cap{uint8_t(AesKernel::vaes512)};

const uint8_t oaes_header[16] = {'O', 'A', 'E', 'S', 0x01, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

}  // namespace

// ---------------------------------------------------------------- AES-256 kernels

void swap_endian(uint32_t *words, size_t count) {
    for (size_t i = 0; i < count; i++)
        words[i] = __builtin_bswap32(words[i]);
}

void AES256_enc_cernelT(const uint8_t *in, uint8_t *out, const uint32_t *key_words) {
    uint8_t key[32], w[240];
    s_words_to_bytes(key_words, 8, key);
    s_expand(key, 8, w);
    s_encrypt_block(in, out, w, 14);
    s_wipe(key, sizeof key);
    s_wipe(w, sizeof w);
}

bool aes_has_ni() {
#if ZYR_AES_X86
    static const bool has = s_cpu_has_ni();
    return has;
#else
    return false;
#endif
}

AesKernel aes_best_kernel() {
#if ZYR_AES_X86
    static const AesKernel best = !aes_has_ni()         ? AesKernel::portable
                                  : s_cpu_has_vaes512() ? AesKernel::vaes512
                                                        : AesKernel::ni;
    return best;
#else
    return AesKernel::portable;
#endif
}

AesKernel aes_current_kernel() {
    const uint8_t cap = s_aes_kernel_cap.load(std::memory_order_relaxed);
    const AesKernel best = aes_best_kernel();
    return uint8_t(best) < cap ? best : AesKernel(cap);
}

const char *aes_kernel_name(AesKernel k) {
    switch (k) {
    case AesKernel::vaes512:
        return "VAES AVX-512";
    case AesKernel::ni:
        return "AES-NI";
    case AesKernel::portable:
        break;
    }
    return "portable";
}

void aes_force_kernel(AesKernel k) {
    s_aes_kernel_cap.store(uint8_t(k), std::memory_order_relaxed);
}

void aes_force_portable(bool on) {
    aes_force_kernel(on ? AesKernel::portable : AesKernel::vaes512);
}

void aes256_cbc_init(Aes256Cbc *ctx, const uint32_t *key_words) {
    uint8_t key[32];
    s_words_to_bytes(key_words, 8, key);
    s_expand(key, 8, ctx->enc);
    s_wipe(key, sizeof key);
    ctx->kernel = aes_current_kernel();
#if ZYR_AES_X86
    if (ctx->kernel != AesKernel::portable)
        s_ni_dec_keys(ctx->enc, ctx->dec);
#endif
}

void aes256_cbc_encrypt(const Aes256Cbc *ctx, uint8_t iv[16], const uint8_t *in, uint8_t *out, size_t blocks) {
#if ZYR_AES_X86
    // Encryption is serial: the wider registers bring nothing, both kernels run AES-NI.
    if (ctx->kernel != AesKernel::portable) {
        s_ni_cbc_encrypt(ctx->enc, iv, in, out, blocks);
        return;
    }
#endif
    for (size_t b = 0; b < blocks; b++) {
        uint8_t x[16];
        for (int i = 0; i < 16; i++)
            x[i] = (uint8_t)(iv[i] ^ in[16 * b + i]);
        s_encrypt_block(x, iv, ctx->enc, 14);
        std::memcpy(out + 16 * b, iv, 16);
    }
}

void aes256_cbc_decrypt(const Aes256Cbc *ctx, uint8_t iv[16], const uint8_t *in, uint8_t *out, size_t blocks) {
#if ZYR_AES_X86
    if (ctx->kernel == AesKernel::vaes512) {
        s_vaes512_cbc_decrypt(ctx->dec, iv, in, out, blocks);
        return;
    }
    if (ctx->kernel == AesKernel::ni) {
        s_ni_cbc_decrypt(ctx->dec, iv, in, out, blocks);
        return;
    }
#endif
    for (size_t b = 0; b < blocks; b++) {
        uint8_t c[16];
        std::memcpy(c, in + 16 * b, 16);  // in and out may be one buffer
        s_decrypt_block(c, out + 16 * b, ctx->enc, 14);
        for (int i = 0; i < 16; i++)
            out[16 * b + i] ^= iv[i];
        std::memcpy(iv, c, 16);
    }
}

void aes256_cbc_wipe(Aes256Cbc *ctx) {
    s_wipe(ctx, sizeof *ctx);
}

void Key_Shedule_for_decrypT(const uint32_t *key_words, uint32_t *round_keys) {
    uint8_t key[32], w[240];
    s_words_to_bytes(key_words, 8, key);
    s_expand(key, 8, w);
    for (int i = 0; i < 60; i++)
        round_keys[i] = (uint32_t)w[4 * i] << 24 | (uint32_t)w[4 * i + 1] << 16 |
                        (uint32_t)w[4 * i + 2] << 8 | w[4 * i + 3];
    s_wipe(key, sizeof key);
    s_wipe(w, sizeof w);
}

void AES256_dec_cernelT(const uint8_t *in, uint8_t *out, const uint32_t *round_keys) {
    uint8_t w[240];
    s_words_to_bytes(round_keys, 60, w);
    s_decrypt_block(in, out, w, 14);
    s_wipe(w, sizeof w);
}

// ---------------------------------------------------------------- OpenAES engine

void oaes_mix_cols(uint8_t *c) {
    const AesTables &t = s_aes();
    const uint8_t *m2 = t.oaes_gf_mul_2, *m3 = t.oaes_gf_mul_3;
    uint8_t a0 = c[0], a1 = c[1], a2 = c[2], a3 = c[3];
    c[0] = m2[a0] ^ m3[a1] ^ a2 ^ a3;
    c[1] = a0 ^ m2[a1] ^ m3[a2] ^ a3;
    c[2] = a0 ^ a1 ^ m2[a2] ^ m3[a3];
    c[3] = m3[a0] ^ a1 ^ a2 ^ m2[a3];
}

void oaes_inv_mix_cols(uint8_t *c) {
    const AesTables &t = s_aes();
    const uint8_t *m9 = t.oaes_gf_mul_9, *mb = t.oaes_gf_mul_b, *md = t.oaes_gf_mul_d, *me = t.oaes_gf_mul_e;
    uint8_t a0 = c[0], a1 = c[1], a2 = c[2], a3 = c[3];
    c[0] = me[a0] ^ mb[a1] ^ md[a2] ^ m9[a3];
    c[1] = m9[a0] ^ me[a1] ^ mb[a2] ^ md[a3];
    c[2] = md[a0] ^ m9[a1] ^ me[a2] ^ mb[a3];
    c[3] = mb[a0] ^ md[a1] ^ m9[a2] ^ me[a3];
}

oaes_ctx *oaes_alloc(void) {
    oaes_ctx *ctx = (oaes_ctx *)std::calloc(1, sizeof(oaes_ctx));
    if (!ctx)
        return nullptr;
    // The IV comes from the system random source (never from the C library's rand).
    if (randombytes(ctx->iv, sizeof ctx->iv) != 0) {
        std::free(ctx);
        return nullptr;
    }
    ctx->options = OAES_OPTION_CBC;
    return ctx;
}

OAES_RET oaes_free(oaes_ctx **ctx) {
    if (!ctx)
        return OAES_RET_ARG1;
    if (!*ctx)
        return OAES_RET_SUCCESS;
    s_wipe(*ctx, sizeof(oaes_ctx));
    std::free(*ctx);
    *ctx = nullptr;
    return OAES_RET_SUCCESS;
}

OAES_RET oaes_key_expand(oaes_ctx *ctx) {
    if (!ctx)
        return OAES_RET_ARG1;
    if (ctx->key_len < 16)
        return OAES_RET_NOKEY;
    ctx->key_base = ctx->key_len / 4;
    ctx->num_keys = ctx->key_base + 7;
    ctx->exp_data_len = ctx->num_keys * 16;
    std::memset(ctx->exp_data, 0, sizeof ctx->exp_data);
    s_expand(ctx->key, (int)ctx->key_base, ctx->exp_data);
    return OAES_RET_SUCCESS;
}

OAES_RET oaes_key_import_data(oaes_ctx *ctx, const uint8_t *data, size_t data_len) {
    if (!ctx)
        return OAES_RET_ARG1;
    if (!data)
        return OAES_RET_ARG2;
    if (data_len != 16 && data_len != 24 && data_len != 32)
        return OAES_RET_ARG3;
    s_wipe(ctx->key, sizeof ctx->key);
    s_wipe(ctx->exp_data, sizeof ctx->exp_data);
    std::memcpy(ctx->key, data, data_len);
    ctx->key_len = data_len;
    OAES_RET rc = oaes_key_expand(ctx);
    if (rc != OAES_RET_SUCCESS) {
        s_wipe(ctx->key, sizeof ctx->key);
        s_wipe(ctx->exp_data, sizeof ctx->exp_data);
        ctx->key_len = ctx->exp_data_len = 0;
        return OAES_RET_UNKNOWN;
    }
    return OAES_RET_SUCCESS;
}

OAES_RET oaes_encrypt(oaes_ctx *ctx, const uint8_t *m, size_t m_len, uint8_t *c, size_t *c_len) {
    if (!ctx)
        return OAES_RET_ARG1;
    if (!m)
        return OAES_RET_ARG2;
    if (!c_len)
        return OAES_RET_ARG5;
    const size_t pad = (16 - m_len % 16) % 16;
    const size_t need = 32 + m_len + pad;
    const size_t have = *c_len;
    *c_len = need;
    if (!c)
        return OAES_RET_SUCCESS;
    if (have < need)
        return OAES_RET_BUF;
    if (ctx->key_len < 16)
        return OAES_RET_UNKNOWN;

    std::memcpy(c, oaes_header, 16);
    c[6] = (uint8_t)(ctx->options & 0xFF);
    c[7] = (uint8_t)(ctx->options >> 8);
    c[8] = pad ? 0x01 : 0x00;
    std::memcpy(c + 16, ctx->iv, 16);
    uint8_t *data = c + 32;
    if (m_len)
        std::memcpy(data, m, m_len);
    for (size_t i = 0; i < pad; i++)
        data[m_len + i] = (uint8_t)(i + 1);
    const int nr = (int)ctx->num_keys - 1;
    for (size_t off = 0; off < m_len + pad; off += 16) {
        uint8_t *blk = data + off;
        if (ctx->options & OAES_OPTION_CBC)
            for (int i = 0; i < 16; i++)
                blk[i] ^= ctx->iv[i];
        s_encrypt_block(blk, blk, ctx->exp_data, nr);
        if (ctx->options & OAES_OPTION_CBC)
            std::memcpy(ctx->iv, blk, 16);
    }
    return OAES_RET_SUCCESS;
}

OAES_RET oaes_decrypt(oaes_ctx *ctx, const uint8_t *c, size_t c_len, uint8_t *m, size_t *m_len) {
    if (!ctx)
        return OAES_RET_ARG1;
    if (!c)
        return OAES_RET_ARG2;
    if (c_len % 16)
        return OAES_RET_ARG3;
    if (!m_len)
        return OAES_RET_ARG5;
    // An envelope shorter than header and IV has no plaintext capacity at all.
    const size_t cap = c_len >= 32 ? c_len - 32 : 0;
    const size_t have = *m_len;
    *m_len = cap;
    if (!m)
        return OAES_RET_SUCCESS;
    if (c_len < 32 || have < cap)
        return OAES_RET_BUF;
    if (ctx->key_len < 16)
        return OAES_RET_NOKEY;
    if (std::memcmp(c, "OAES", 4) != 0 || c[4] != 0x01 || c[5] != 0x02)
        return OAES_RET_HEADER;
    const uint16_t options = (uint16_t)(c[6] | c[7] << 8);
    if (options != OAES_OPTION_ECB && options != OAES_OPTION_CBC)
        return OAES_RET_HEADER;
    const uint8_t flags = c[8];
    if (flags > 1)
        return OAES_RET_HEADER;

    const uint8_t *iv = c + 16;
    const uint8_t *data = c + 32;
    const int nr = (int)ctx->num_keys - 1;
    for (size_t off = 0; off < cap; off += 16) {
        s_decrypt_block(data + off, m + off, ctx->exp_data, nr);
        if (options == OAES_OPTION_CBC) {
            const uint8_t *prev = off == 0 ? iv : data + off - 16;
            for (int i = 0; i < 16; i++)
                m[off + i] ^= prev[i];
        }
    }
    if (flags) {
        if (cap == 0)
            return OAES_RET_HEADER;
        const uint8_t p = m[cap - 1];
        if (p == 0 || p > 15)
            return OAES_RET_HEADER;
        for (uint8_t i = 0; i < p; i++)
            if (m[cap - p + i] != i + 1)
                return OAES_RET_HEADER;
        std::memset(m + cap - p, 0, p);
        *m_len = cap - p;
    }
    return OAES_RET_SUCCESS;
}

}  // namespace zyr_aes
