/*
 * Identifier generators and GUUID texts.
 *
 * A generated value is SHAKE128 over a small seed of random words, the current
 * second and a process-wide counter, so two values differ even when the random
 * source fails (counter) and cannot be predicted when it works (random words).
 * The counter is atomic: the generators are safe from any thread.
 */
#include "sdk/core/zyr_uuid.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_rand.h"
#include "sdk/core/zyr_sha3.h"

#define LOG_TAG "zyr_uuid"

namespace {

std::atomic<uint32_t> s_global_counter{0};

void s_put_le(uint8_t *p, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; i++)
        p[i] = (uint8_t)(v >> (8 * i));
}

uint16_t s_random16() {
    uint16_t v = 0;
    if (randombytes(&v, sizeof v) != 0)
        return 0;
    return v;
}

/* A random word other than all ones (up to 100 draws); 0 when none came. */
uint32_t s_random32() {
    for (int i = 0; i < 100; i++) {
        uint32_t v;
        if (randombytes(&v, sizeof v) != 0)
            return 0;
        if (v != UINT32_MAX)
            return v;
    }
    return 0;
}

} // namespace

extern "C" {

uint64_t zyr_uuid_generate_uint64(void) {
    uint8_t seed[8];
    uint32_t counter = s_global_counter.fetch_add(1);
    s_put_le(seed, s_random16(), 2);
    s_put_le(seed + 2, (uint64_t)time(nullptr), 2);
    s_put_le(seed + 4, counter, 2);
    s_put_le(seed + 6, s_random16(), 2);
    uint8_t out[8];
    SHAKE128(out, sizeof out, seed, sizeof seed);
    uint64_t id = 0;
    for (int i = 0; i < 8; i++)
        id |= (uint64_t)out[i] << (8 * i);
    return id;
}

void zyr_uuid_generate_nonce(void *out, size_t size) {
    if (!out || !size)
        return;
    uint8_t seed[16];
    uint32_t counter = s_global_counter.fetch_add(1);
    s_put_le(seed, s_random32(), 4);
    s_put_le(seed + 4, (uint64_t)time(nullptr), 4);
    s_put_le(seed + 8, counter, 4);
    s_put_le(seed + 12, s_random32(), 4);
    SHAKE128((unsigned char *)out, size, seed, sizeof seed);
}

zyr_guuid_str_t zyr_guuid_to_hex_str_(zyr_guuid_t value) {
    zyr_guuid_str_t r;
    snprintf(r.s, sizeof r.s, "0x%016llX%016llX", (unsigned long long)value.first,
             (unsigned long long)value.second);
    return r;
}

zyr_guuid_t zyr_guuid_from_hex_str(const char *text, bool *ok) {
    zyr_guuid_t r = {0, 0};
    bool good = text && strlen(text) == 34 && text[0] == '0' && text[1] == 'x';
    if (good) {
        char half[19] = "0x";
        uint64_t first, second;
        memcpy(half + 2, text + 2, 16);
        half[18] = '\0';
        good = zyr_id_uint64_parse(half, &first) == 0;
        memcpy(half + 2, text + 18, 16);
        good = good && zyr_id_uint64_parse(half, &second) == 0;
        if (good) {
            r.first = first;
            r.second = second;
        }
    }
    if (ok)
        *ok = good;
    return r;
}

} // extern "C"
