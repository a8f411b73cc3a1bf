/*
 * TSD records. Headers are read and written byte-wise (memcpy), so records may
 * start at any offset of a caller's buffer. A record whose declared size runs
 * past the buffer ends the walk: nothing after it can be trusted.
 */
#include "sdk/core/zyr_tsd.h"

#include <cstdlib>
#include <cstring>

#include "sdk/core/zyr_log.h"

#define LOG_TAG "zyr_tsd"

static_assert(sizeof(zyr_tsd_t) == ZYR_TSD_HEADER_SIZE, "packed TSD header");

namespace {

void s_write_header(uint8_t *p, uint16_t type, uint32_t size) {
    // Little-endian regardless of the host.
    p[0] = (uint8_t)type;
    p[1] = (uint8_t)(type >> 8);
    for (int i = 0; i < 4; i++)
        p[2 + i] = (uint8_t)(size >> (8 * i));
}

void s_read_header(const uint8_t *p, uint16_t *type, uint32_t *size) {
    *type = (uint16_t)(p[0] | (p[1] << 8));
    *size = (uint32_t)p[2] | ((uint32_t)p[3] << 8) | ((uint32_t)p[4] << 16) | ((uint32_t)p[5] << 24);
}

/* Calls f(record) for each record of the type until f returns false. */
template <typename F>
void s_walk(const uint8_t *buffer, size_t total, uint16_t type, F f) {
    if (!buffer)
        return;
    size_t offset = 0;
    // A record is examined only when at least one byte follows its header, so a
    // zero-size record ending exactly at the end is not reported; nodes walk record
    // lists the same way, and both sides must see the same records.
    while (total - offset > ZYR_TSD_HEADER_SIZE) {
        uint16_t t;
        uint32_t size;
        s_read_header(buffer + offset, &t, &size);
        if (size > total - offset - ZYR_TSD_HEADER_SIZE)
            return;
        if (t == type && !f((zyr_tsd_t *)(buffer + offset)))
            return;
        offset += ZYR_TSD_HEADER_SIZE + size;
    }
}

} // namespace

extern "C" {

zyr_tsd_t *zyr_tsd_create(uint16_t type, const void *data, size_t size) {
    if (size > UINT32_MAX - ZYR_TSD_HEADER_SIZE) {
        log_it(ZYR_LOG_ERROR, "TSD data of %zu bytes does not fit a record", size);
        return nullptr;
    }
    uint8_t *p = (uint8_t *)calloc(1, ZYR_TSD_HEADER_SIZE + size);
    if (!p) {
        zyr_log_alloc_error();
        return nullptr;
    }
    s_write_header(p, type, (uint32_t)size);
    if (data && size)
        memcpy(p + ZYR_TSD_HEADER_SIZE, data, size);
    return (zyr_tsd_t *)p;
}

uint8_t *zyr_tsd_write(uint8_t *position, uint16_t type, const void *data, size_t size) {
    zyr_return_val_if_fail(position && size <= UINT32_MAX - ZYR_TSD_HEADER_SIZE, nullptr);
    s_write_header(position, type, (uint32_t)size);
    if (data && size) {
        memcpy(position + ZYR_TSD_HEADER_SIZE, data, size);
        return position + ZYR_TSD_HEADER_SIZE + size;
    }
    return position + ZYR_TSD_HEADER_SIZE;
}

zyr_tsd_t *zyr_tsd_find(const uint8_t *buffer, size_t total, uint16_t type) {
    zyr_tsd_t *found = nullptr;
    s_walk(buffer, total, type, [&](zyr_tsd_t *r) {
        found = r;
        return false;
    });
    return found;
}

zyr_list_t *zyr_tsd_find_all(const uint8_t *buffer, size_t total, uint16_t type) {
    zyr_list_t *list = nullptr;
    s_walk(buffer, total, type, [&](zyr_tsd_t *r) {
        list = zyr_list_append(list, r);
        return true;
    });
    return list;
}

} // extern "C"
