// Block building and reading. All walks are bounded by the block size given by the caller.
#include "chain/common/zyr_chain_block.h"

#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_rand.h"
#include "sdk/crypto/zyr_pkey.h"
#include "chain/common/zyr_chain_datum.h"

#define LOG_TAG "zyr_chain_block"

namespace {

constexpr size_t c_hdr = ZYR_CHAIN_BLOCK_HEADER_SIZE;
bool s_debug_more = false; // no setter: adds the "Empty sign" lines

struct meta_info {
    uint8_t type;
    const char *name;
    int fixed; // data size of a valid record; -1 any non-empty, -2 excluded keys
};
const meta_info c_metas[] = {
    {ZYR_CHAIN_BLOCK_META_GENESIS, "GENESIS", 0},          {ZYR_CHAIN_BLOCK_META_PREV, "PREV", 32},
    {ZYR_CHAIN_BLOCK_META_ANCHOR, "ANCHOR", 32},           {ZYR_CHAIN_BLOCK_META_LINK, "LINK", 32},
    {ZYR_CHAIN_BLOCK_META_NONCE, "NONCE", 8},              {ZYR_CHAIN_BLOCK_META_NONCE2, "NONCE2", 8},
    {ZYR_CHAIN_BLOCK_META_MERKLE, "MERKLE_ROOT", 32},      {ZYR_CHAIN_BLOCK_META_EMERGENCY, "EMERGENCY", 0},
    {ZYR_CHAIN_BLOCK_META_SYNC_ATTEMPT, "SYNC_ATTEMPT", 8}, {ZYR_CHAIN_BLOCK_META_ROUND_ATTEMPT, "ROUND_ATTEMPT", 1},
    {ZYR_CHAIN_BLOCK_META_EXCLUDED_KEYS, "EXCLUDED_KEYS", -2}, {ZYR_CHAIN_BLOCK_META_EVM_DATA, "EVM_DATA", -1},
    {ZYR_CHAIN_BLOCK_META_BLOCKGEN, "BLOCKGEN", 0},
};
const meta_info *s_meta_info(uint8_t type)
{
    for (const auto &m : c_metas)
        if (m.type == type)
            return &m;
    return nullptr;
}

const uint8_t *s_section(const zyr_chain_block_t *b) { return (const uint8_t *)b + c_hdr; }

uint16_t s_meta_size_at(const zyr_chain_block_t *b, size_t off)
{
    uint16_t s;
    memcpy(&s, s_section(b) + off + 1, 2);
    return s;
}

// Walk of the meta records. strict: at least one byte must follow a record header (readers).
// Returns false when a record does not fit; *end then holds where the walk stopped and *read the records read.
bool s_meta_walk(const zyr_chain_block_t *b, size_t size, bool strict, size_t *end, size_t *read)
{
    size_t off = 0, i = 0;
    bool ok = true;
    for (; i < b->hdr.meta_count; i++) {
        if (strict ? off + c_hdr + 3 >= size : off + c_hdr + 3 > size) {
            ok = false;
            break;
        }
        size_t next = off + 3 + s_meta_size_at(b, off);
        if (next + c_hdr > size) {
            ok = false;
            break;
        }
        off = next;
    }
    if (end)
        *end = off;
    if (read)
        *read = i;
    return ok;
}

uint64_t s_datum_size_at(const uint8_t *section, size_t off)
{
    uint32_t ds;
    memcpy(&ds, section + off + 3, 4);
    return ZYR_CHAIN_DATUM_HEADER_SIZE + (uint64_t)ds;
}

const char c_present = 1; // marker of an empty flag record

// Value of one record by the rules of its type, or NULL with a warning.
void *s_meta_value(const zyr_chain_block_meta_t *m)
{
    const meta_info *info = s_meta_info(m->hdr.type);
    uint16_t ds = m->hdr.data_size;
    if (!info) {
        log_it(ZYR_LOG_WARNING,
               "Unknown meta type 0x%02x (size %u), possible corrupted block or you need to upgrade your software",
               m->hdr.type, ds);
        return nullptr;
    }
    switch (info->fixed) {
    case 0:
        if (ds) {
            log_it(ZYR_LOG_WARNING, "Meta %s has wrong size %hu when expecting zero size", info->name, ds);
            return nullptr;
        }
        return (void *)&c_present;
    case -1:
        if (!ds) {
            log_it(ZYR_LOG_WARNING, "Meta %s has zero size", info->name);
            return nullptr;
        }
        return (void *)m->data;
    case -2: {
        uint16_t l = 0;
        if (ds >= 2)
            memcpy(&l, m->data, 2);
        if (ds < 2 || (l & 1) || (size_t)l + 2 != ds) {
            log_it(ZYR_LOG_WARNING, "Meta %s has wrong size %hu", info->name, ds);
            return nullptr;
        }
        return (void *)m->data;
    }
    default:
        if (ds != info->fixed) {
            log_it(ZYR_LOG_WARNING, "Meta %s has wrong size %hu when expecting %zu", info->name, ds,
                   (size_t)info->fixed);
            return nullptr;
        }
        return (void *)m->data;
    }
}

// Grows the block by n bytes at section offset `at` (moving what follows); new size or 0.
size_t s_insert_gap(zyr_chain_block_t **ref, size_t size, size_t at, size_t n)
{
    auto *nb = (zyr_chain_block_t *)realloc(*ref, size + n);
    if (!nb) {
        zyr_log_alloc_error();
        return 0;
    }
    uint8_t *sec = (uint8_t *)nb + c_hdr;
    memmove(sec + at + n, sec + at, size - c_hdr - at);
    nb->hdr.meta_n_datum_n_signs_size += (uint32_t)n;
    *ref = nb;
    return size + n;
}

} // namespace

extern "C" {

const char *zyr_chain_block_meta_type_to_str(uint8_t type)
{
    const meta_info *m = s_meta_info(type);
    return m ? m->name : "UNKNOWN";
}

zyr_chain_block_t *zyr_chain_block_new(const zyr_hash_fast_t *prev_hash, size_t *out_size)
{
    if (out_size)
        *out_size = 0;
    auto *b = (zyr_chain_block_t *)calloc(1, c_hdr);
    if (!b) {
        log_it(ZYR_LOG_CRITICAL, "Can't allocate memory for the new block");
        return nullptr;
    }
    b->hdr.signature = ZYR_CHAIN_BLOCK_SIGNATURE;
    b->hdr.version = ZYR_CHAIN_BLOCK_VERSION;
    b->hdr.ts_created = (uint64_t)zyr_clock_wall_s();
    size_t size = c_hdr;
    if (prev_hash)
        size = zyr_chain_block_meta_add(&b, size, ZYR_CHAIN_BLOCK_META_PREV, prev_hash, sizeof(*prev_hash));
    else {
        size = zyr_chain_block_meta_add(&b, size, ZYR_CHAIN_BLOCK_META_GENESIS, nullptr, 0);
        log_it(ZYR_LOG_INFO, "Genesis block produced");
    }
    uint64_t nonce = 0;
    randombytes(&nonce, sizeof(nonce));
    if (size)
        size = zyr_chain_block_meta_add(&b, size, ZYR_CHAIN_BLOCK_META_NONCE, &nonce, sizeof(nonce));
    if (!size) {
        log_it(ZYR_LOG_ERROR, "Can't add meta to block");
        free(b);
        return nullptr;
    }
    if (out_size)
        *out_size = size;
    return b;
}

size_t zyr_chain_block_meta_add(zyr_chain_block_t **block_ref, size_t block_size, uint8_t type, const void *data,
                                size_t data_size)
{
    if (!block_ref || !*block_ref || (data_size && !data) || data_size > UINT16_MAX) {
        zyr_log_sanity();
        return 0;
    }
    zyr_chain_block_t *b = *block_ref;
    if (block_size < c_hdr) {
        log_it(ZYR_LOG_ERROR, "Meta add: Corrupted block size %zd thats smaller then block header size %zd ",
               (ssize_t)block_size, (ssize_t)c_hdr);
        return 0;
    }
    if (b->hdr.meta_count == UINT16_MAX) {
        log_it(ZYR_LOG_ERROR, "Meta add: Can't add more, maximum meta count %hu is achieved", (uint16_t)UINT16_MAX);
        return 0;
    }
    size_t rec = 3 + data_size;
    if ((uint64_t)b->hdr.meta_n_datum_n_signs_size + rec > UINT32_MAX) {
        log_it(ZYR_LOG_ERROR, "Meta add: Can't add more, maximum block data section size %u achieved", UINT32_MAX);
        return 0;
    }
    size_t at = 0;
    if (!s_meta_walk(b, block_size, false, &at, nullptr))
        at = 0;
    size_t new_size = s_insert_gap(block_ref, block_size, at, rec);
    if (!new_size)
        return 0;
    b = *block_ref;
    uint8_t *p = (uint8_t *)b + c_hdr + at;
    p[0] = type;
    uint16_t ds = (uint16_t)data_size;
    memcpy(p + 1, &ds, 2);
    if (data_size)
        memcpy(p + 3, data, data_size);
    b->hdr.meta_count++;
    return new_size;
}

void *zyr_chain_block_meta_get(const zyr_chain_block_t *block, size_t block_size, uint8_t type)
{
    if (!block)
        return nullptr;
    if (block_size < c_hdr) {
        log_it(ZYR_LOG_ERROR, "Get meta: corrupted block size %zu thats smaller then block header size %zu", block_size,
               c_hdr);
        return nullptr;
    }
    size_t off = 0;
    for (size_t i = 0; i < block->hdr.meta_count; i++) {
        if (off + c_hdr + 3 > block_size || off + 3 + s_meta_size_at(block, off) + c_hdr > block_size) {
            log_it(ZYR_LOG_WARNING, "Get meta: corrupted block, can read only %zu from %hu metas", i,
                   block->hdr.meta_count);
            return nullptr;
        }
        auto *m = (const zyr_chain_block_meta_t *)(s_section(block) + off);
        if (m->hdr.type == type)
            return s_meta_value(m);
        off += 3 + m->hdr.data_size;
    }
    return nullptr;
}

int zyr_chain_block_meta_extract(const zyr_chain_block_t *block, size_t block_size, zyr_hash_fast_t *prev_hash,
                                 zyr_hash_fast_t *anchor_hash, zyr_hash_fast_t *merkle_root, zyr_hash_fast_t **links,
                                 size_t *links_count, bool *is_genesis, uint64_t *nonce, uint64_t *nonce2,
                                 bool *is_blockgen)
{
    if (!block || !block_size) {
        zyr_log_sanity();
        return -1;
    }
    if (block_size < c_hdr) {
        log_it(ZYR_LOG_ERROR, "Get meta: corrupted block size %zu thats smaller then block header size %zu", block_size,
               c_hdr);
        return -2;
    }
    struct once {
        uint8_t type;
        void *out;
        size_t width;
        const char *dup;
        bool seen;
    } singles[] = {
        {ZYR_CHAIN_BLOCK_META_GENESIS, is_genesis, 0, "Genesis meta could be only one in the block, meta #%zu is ignored ", false},
        {ZYR_CHAIN_BLOCK_META_PREV, prev_hash, 32, "Prev meta could be only one in the block, meta #%zu is ignored ", false},
        {ZYR_CHAIN_BLOCK_META_ANCHOR, anchor_hash, 32, "Anchor meta could be only one in the block, meta #%zu is ignored ", false},
        {ZYR_CHAIN_BLOCK_META_NONCE, nonce, 8, "NONCE could be only one in the block, meta #%zu is ignored ", false},
        {ZYR_CHAIN_BLOCK_META_NONCE2, nonce2, 8, "NONCE2 could be only one in the block, meta #%zu is ignored ", false},
        {ZYR_CHAIN_BLOCK_META_MERKLE, merkle_root, 32, "Merckle root could be only one in the block, meta #%zu is ignored ", false},
        {ZYR_CHAIN_BLOCK_META_BLOCKGEN, is_blockgen, 0, "Blockgen could be only one in the block, meta #%zu is ignored ", false},
    };
    size_t links_cap = 0, links_used = 0;
    if (links)
        *links = nullptr;
    if (links_count)
        *links_count = 0;
    size_t off = 0;
    for (size_t i = 0; i < block->hdr.meta_count; i++) {
        if (off + c_hdr + 3 >= block_size)
            return 0;
        auto *m = (const zyr_chain_block_meta_t *)(s_section(block) + off);
        if (off + 3 + m->hdr.data_size + c_hdr > block_size) {
            log_it(ZYR_LOG_WARNING, "Get meta: corrupted block, can read only %zu from %hu metas", i,
                   block->hdr.meta_count);
            return -3;
        }
        off += 3 + m->hdr.data_size;
        uint8_t t = m->hdr.type;
        bool handled = false;
        for (auto &s : singles) {
            if (s.type != t)
                continue;
            handled = true;
            if (s.seen) {
                log_it(ZYR_LOG_WARNING, s.dup, i);
                break;
            }
            s.seen = true;
            if (!s.out)
                break;
            void *v = s_meta_value(m);
            if (!s.width)
                *(bool *)s.out = v != nullptr;
            else if (!v)
                return -4;
            else
                memcpy(s.out, v, s.width);
            break;
        }
        if (handled)
            continue;
        switch (t) {
        case ZYR_CHAIN_BLOCK_META_LINK: {
            if (!links)
                break;
            void *v = s_meta_value(m);
            if (!v)
                return -4;
            if (links_used == links_cap) {
                size_t cap = links_cap ? links_cap * 2 : 5;
                auto *nl = (zyr_hash_fast_t *)realloc(*links, cap * sizeof(zyr_hash_fast_t));
                if (!nl) {
                    zyr_log_alloc_error();
                    return -5;
                }
                *links = nl;
                links_cap = cap;
            }
            memcpy(&(*links)[links_used++], v, 32);
            if (links_count)
                *links_count = links_used;
            break;
        }
        case ZYR_CHAIN_BLOCK_META_EMERGENCY:
        case ZYR_CHAIN_BLOCK_META_SYNC_ATTEMPT:
        case ZYR_CHAIN_BLOCK_META_ROUND_ATTEMPT:
        case ZYR_CHAIN_BLOCK_META_EXCLUDED_KEYS:
            break;
        default:
            log_it(ZYR_LOG_WARNING,
                   "Unknown meta #%zu type 0x%02x (size %u), possible corrupted block or you need to upgrade your "
                   "software",
                   i, t, m->hdr.data_size);
        }
    }
    return 0;
}

bool zyr_chain_block_get_datums_offset(const zyr_chain_block_t *block, size_t block_size, size_t *out_offset)
{
    size_t off = 0;
    bool ok = block && block_size >= c_hdr && s_meta_walk(block, block_size, false, &off, nullptr);
    if (out_offset)
        *out_offset = ok ? off : 0;
    return ok;
}

size_t zyr_chain_block_get_sign_offset(const zyr_chain_block_t *block, size_t block_size)
{
    if (!block || !block_size) {
        zyr_log_sanity();
        return 0;
    }
    if (block_size <= c_hdr) {
        log_it(ZYR_LOG_ERROR, "Get sign: corrupted block, block size %zd is lesser than block header size %zd",
               (ssize_t)block_size, (ssize_t)c_hdr);
        return 0;
    }
    size_t off = 0;
    zyr_chain_block_get_datums_offset(block, block_size, &off);
    if (!block->hdr.datum_count)
        return off;
    for (size_t i = 0; i < block->hdr.datum_count; i++) {
        if (off + c_hdr + ZYR_CHAIN_DATUM_HEADER_SIZE > block_size)
            return 0;
        off += s_datum_size_at(s_section(block), off);
        if (off + c_hdr > block_size) {
            log_it(ZYR_LOG_ERROR, "Offset %zd with block header %zu is bigger than block size %zu", (ssize_t)off, c_hdr,
                   block_size);
            return 0;
        }
    }
    return off;
}

// Walks the signature records to `index` (or all of them when index is UINT32_MAX).
// Returns the record reached or NULL; *count gets the number of whole records passed.
static const zyr_sign_t *s_sign_walk(const zyr_chain_block_t *block, size_t block_size, uint32_t index,
                                     uint16_t *count, bool errors_as_error)
{
    size_t off = zyr_chain_block_get_sign_offset(block, block_size);
    uint16_t n = 0;
    while (off + c_hdr + ZYR_SIGN_HEADER_SIZE < block_size) {
        const auto *s = (const zyr_sign_t *)(s_section(block) + off);
        uint64_t ss = (uint64_t)ZYR_SIGN_HEADER_SIZE + s->header.sign_pkey_size + s->header.sign_size;
        if (!s->header.sign_size && !s->header.sign_pkey_size) {
            if (s_debug_more)
                log_it(errors_as_error ? ZYR_LOG_ERROR : ZYR_LOG_WARNING, "Empty sign #%hu", n);
            break;
        }
        if (ss > block_size - c_hdr - off) {
            log_it(ZYR_LOG_ERROR, "Corrupted sign #%hu size %zu", n, (size_t)ss);
            break;
        }
        if (n == index)
            return s;
        n++;
        off += ss;
    }
    if (count)
        *count = n;
    return nullptr;
}

uint16_t zyr_chain_block_get_signs_count(const zyr_chain_block_t *block, size_t block_size)
{
    if (!block || block_size <= c_hdr)
        return 0;
    uint16_t n = 0;
    s_sign_walk(block, block_size, UINT32_MAX, &n, false);
    return n;
}

zyr_sign_t *zyr_chain_block_sign_get(const zyr_chain_block_t *block, size_t block_size, uint16_t index)
{
    if (!block || block_size <= c_hdr)
        return nullptr;
    return (zyr_sign_t *)s_sign_walk(block, block_size, index, nullptr, true);
}

bool zyr_chain_block_sign_is_made_by(const zyr_sign_t *sign, const zyr_pkey_t *pkey)
{
    if (!sign || !pkey)
        return false;
    static const struct {
        uint16_t pkey_type;
        int key_type;
    } c_map[] = {{0x0901, 19}, {0x0902, 20}, {0x0903, 21}, {0x0904, 18}, {0x0905, 24},
                 {0x0906, 25}, {0x0907, 26}, {0x0908, 27}, {0xFFFE, 100}};
    int key_type = -1;
    for (const auto &m : c_map)
        if (m.pkey_type == (uint16_t)pkey->header.type)
            key_type = m.key_type;
    if (key_type < 0 || (int)zyr_sign_type_to_key_type((zyr_sign_type_t)sign->header.type) != key_type)
        return false;
    return sign->header.sign_pkey_size == pkey->header.size &&
           !memcmp(sign->pkey_n_sign, pkey->pkey, pkey->header.size);
}

bool zyr_chain_block_sign_match_pkey(const zyr_chain_block_t *block, size_t block_size, const zyr_pkey_t *pkey)
{
    if (!block || !block_size) {
        zyr_log_sanity();
        return false;
    }
    uint16_t count = zyr_chain_block_get_signs_count(block, block_size);
    for (uint16_t i = 0; i < count; i++)
        if (zyr_chain_block_sign_is_made_by(zyr_chain_block_sign_get(block, block_size, i), pkey))
            return true;
    return false;
}

size_t zyr_chain_block_datum_del_by_hash(zyr_chain_block_t **block_ref, size_t block_size,
                                         const zyr_hash_fast_t *datum_hash)
{
    if (!block_ref || !*block_ref || !datum_hash)
        return block_size;
    zyr_chain_block_t *b = *block_ref;
    if (block_size < c_hdr) {
        log_it(ZYR_LOG_ERROR, "Corrupted block, block size %zd is less than block header size %zd",
               (ssize_t)block_size, (ssize_t)c_hdr);
        return 0;
    }
    if (!b->hdr.datum_count)
        return block_size;
    size_t off = 0, sec_len = block_size - c_hdr;
    zyr_chain_block_get_datums_offset(b, block_size, &off);
    for (size_t i = 0; i < b->hdr.datum_count && off < sec_len; i++) {
        if (off + ZYR_CHAIN_DATUM_HEADER_SIZE > sec_len || s_datum_size_at(s_section(b), off) > sec_len - off) {
            log_it(ZYR_LOG_ERROR,
                   "Datum size is too big %zu thats with offset %zu is bigger than block size %zu(without hdr)",
                   off + ZYR_CHAIN_DATUM_HEADER_SIZE > sec_len ? (size_t)0
                                                                : (size_t)s_datum_size_at(s_section(b), off),
                   off, sec_len);
            return block_size;
        }
        size_t ds = (size_t)s_datum_size_at(s_section(b), off);
        zyr_hash_fast_t h;
        zyr_hash_fast(s_section(b) + off, ds, &h);
        if (!memcmp(&h, datum_hash, sizeof(h))) {
            uint8_t *sec = (uint8_t *)b + c_hdr;
            memmove(sec + off, sec + off + ds, sec_len - off - ds);
            b->hdr.meta_n_datum_n_signs_size -= (uint32_t)ds;
            b->hdr.datum_count--;
            auto *nb = (zyr_chain_block_t *)realloc(b, block_size - ds);
            if (nb)
                *block_ref = nb;
            return block_size - ds;
        }
        off += ds;
    }
    if (off > sec_len)
        log_it(ZYR_LOG_ERROR, "Offset %zd is bigger than block size %zd (without header)", (ssize_t)off,
               (ssize_t)sec_len);
    return block_size;
}

size_t zyr_chain_block_datum_add(zyr_chain_block_t **block_ref, size_t block_size, const void *datum,
                                 size_t datum_size)
{
    if (!block_ref || !*block_ref || !datum || datum_size < ZYR_CHAIN_DATUM_HEADER_SIZE ||
        datum_size != s_datum_size_at((const uint8_t *)datum, 0) || block_size < c_hdr) {
        zyr_log_sanity();
        return 0;
    }
    zyr_chain_block_t *b = *block_ref;
    if (b->hdr.datum_count == UINT16_MAX || (uint64_t)b->hdr.meta_n_datum_n_signs_size + datum_size > UINT32_MAX)
        return 0;
    size_t at = block_size > c_hdr ? zyr_chain_block_get_sign_offset(b, block_size) : 0;
    if (!at && block_size > c_hdr && b->hdr.datum_count)
        return 0; // datums that do not fit: refuse to build on them
    size_t ns = s_insert_gap(block_ref, block_size, at, datum_size);
    if (!ns)
        return 0;
    b = *block_ref;
    memcpy((uint8_t *)b + c_hdr + at, datum, datum_size);
    b->hdr.datum_count++;
    return ns;
}

size_t zyr_chain_block_sign_add(zyr_chain_block_t **block_ref, size_t block_size, const zyr_sign_t *sign)
{
    uint64_t ss = sign ? zyr_sign_get_size(sign) : 0;
    if (!block_ref || !*block_ref || !ss || block_size < c_hdr ||
        (uint64_t)(*block_ref)->hdr.meta_n_datum_n_signs_size + ss > UINT32_MAX) {
        zyr_log_sanity();
        return 0;
    }
    size_t ns = s_insert_gap(block_ref, block_size, block_size - c_hdr, (size_t)ss);
    if (ns)
        memcpy((uint8_t *)*block_ref + block_size, sign, (size_t)ss);
    return ns;
}

} // extern "C"
