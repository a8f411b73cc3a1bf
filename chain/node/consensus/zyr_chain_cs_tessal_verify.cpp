// TESSAL block verification: the check the blocks layer runs on every block before adding it
// (enough valid signatures of known validators, optionally each signer on the validator list the
// block's own metadata reproduces), the proof of signing rights, the signer key cache, and the
// order of signatures in a final block.
//
// The block is never written: the signed image (header with its size field holding the
// signature offset, then the bytes before the signatures) is built in a copy, so a block may be
// checked from read-only storage or by several threads at once. The validator list for the
// signing rights is drawn once per check, and only for a SYNC_ATTEMPT of at most
// c_tessal_sync_attempt_max, so one block costs a bounded number of draws.
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_validators.h"

#include <string.h>

#include <algorithm>
#include <optional>

#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_sign.h"

#define LOG_TAG ZYR_TESSAL_LOG_TAG

namespace {

std::string s_hex(const zyr_hash_fast_t *h)
{
    if (!h)
        return "";
    char buf[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(h, buf);
    return buf;
}

bool s_hash_eq(const zyr_hash_fast_t &a, const zyr_hash_fast_t &b) { return !memcmp(a.raw, b.raw, sizeof(a.raw)); }

// A metadata record's data copied out of the block (records may sit at any alignment).
template <class T> bool s_meta(const zyr_chain_block_t *b, size_t n, uint8_t type, T *out)
{
    const void *p = zyr_chain_block_meta_get(b, n, type);
    if (!p)
        return false;
    memcpy(out, p, sizeof(T));
    return true;
}

bool s_is_emergency_validator(const zyr_chain_tessal_config_t &c, const zyr_hash_fast_t &hash)
{
    for (const zyr_chain_addr_t &a : c.emergency_validators) {
        if (zyr_chain_addr_is_blank(&a)) {
            log_it(ZYR_LOG_ERROR, "Invalid emergency validator address in list");
            continue;
        }
        if (s_hash_eq(a.hash, hash))
            return true;
    }
    return false;
}

// Where the block stands: its chain and number (when known) and its time; loading: it is one of
// the chain's stored blocks, read from its cells.
struct block_where {
    bool placed = false;
    uint64_t chain = 0, number = 0, time = 0;
    bool loading = false;
};

// A key revoked since the block was made (the block stands before the revocation took effect)
// signed it as a validator of its place.
bool s_known_validator(const zyr_chain_tessal_config_t &c, const zyr_chain_addr_t &addr, const block_where &w)
{
    if (c.poa_mode) {
        for (const zyr_chain_tessal_validator_t &v : c.poa_validators)
            if (!zyr_chain_tessal_addr_compare(&v, &addr))
                return true;
        return false;
    }
    return zyr_chain_net_srv_stake_key_delegated(&addr) != 0 ||
           zyr_chain_net_srv_stake_key_valid_at(&addr, w.placed, w.chain, w.number, w.time, w.loading);
}

// The validator list a block's metadata reproduces, drawn once for all its signers.
struct block_round {
    bool ok = false;
    uint8_t round_attempt = 0;
    bool has_round_attempt = false;
    zyr_tessal_validators list;
};

block_round s_block_round(zyr_chain_tessal_t *t, const zyr_chain_block_t *b, size_t n)
{
    block_round r;
    uint64_t sync_attempt = 0;
    if (!s_meta(b, n, ZYR_CHAIN_BLOCK_META_SYNC_ATTEMPT, &sync_attempt)) {
        log_it(ZYR_LOG_ERROR, "Can't get block metadata for SYNC_ATTEMPT");
        return r;
    }
    if (sync_attempt == 0 || sync_attempt > c_tessal_sync_attempt_max) {
        log_it(ZYR_LOG_ERROR, "Block SYNC_ATTEMPT %llu is outside 1 to %llu", (unsigned long long)sync_attempt,
               (unsigned long long)c_tessal_sync_attempt_max);
        return r;
    }
    r.has_round_attempt = s_meta(b, n, ZYR_CHAIN_BLOCK_META_ROUND_ATTEMPT, &r.round_attempt);
    zyr_hash_fast_t seed = {};
    if (!s_meta(b, n, ZYR_CHAIN_BLOCK_META_PREV, &seed) && !zyr_chain_block_meta_get(b, n, ZYR_CHAIN_BLOCK_META_GENESIS)) {
        log_it(ZYR_LOG_ERROR, "Can't get block metadata for PREV_HASH");
        return r;
    }
    const uint8_t *ex = (const uint8_t *)zyr_chain_block_meta_get(b, n, ZYR_CHAIN_BLOCK_META_EXCLUDED_KEYS);
    if (!ex) {
        log_it(ZYR_LOG_ERROR, "Can't get block metadata for EXCLUDED_KEYS");
        return r;
    }
    // The block format checks the record: a u16 byte length, then that many bytes of u16
    // indices. The blocks rounds make carry none (length 0).
    uint16_t length = 0;
    memcpy(&length, ex, sizeof(length));
    const uint16_t count = length / 2;
    std::vector<uint16_t> excluded((size_t)count + 1);  // [0] the count, then the indices
    excluded[0] = count;
    memcpy(excluded.data() + 1, ex + 2, (size_t)count * sizeof(uint16_t));
    r.list = zyr_chain_tessal_get_validators_list(t, &seed, sync_attempt - 1, excluded.data(), count);
    if (r.list.empty()) {
        log_it(ZYR_LOG_ERROR, "Can't get block allowed validators list");
        return r;
    }
    r.ok = true;
    return r;
}

bool s_rights(const block_round &r, const zyr_chain_addr_t *signer, bool submitter)
{
    if (!r.ok)
        return false;
    if (submitter) {
        if (!r.has_round_attempt) {
            log_it(ZYR_LOG_ERROR, "Can't get block metadata for ROUND_ATTEMPT");
            return false;
        }
        if (r.round_attempt == 0)
            return false;
        if (r.list.size() < r.round_attempt) {
            log_it(ZYR_LOG_ERROR, "Round attempt %hhu is greater than length of allowed validators list %zu",
                   r.round_attempt, r.list.size());
            return false;
        }
        return s_hash_eq(r.list[r.round_attempt - 1].signing_addr.hash, signer->hash);
    }
    for (const zyr_chain_tessal_validator_t &v : r.list)
        if (s_hash_eq(v.signing_addr.hash, signer->hash))
            return true;
    return false;
}

}  // namespace

bool zyr_chain_tessal_signer_hash(zyr_chain_tessal_config_t *c, const zyr_sign_t *sign, zyr_hash_fast_t *out)
{
    if (!sign || !sign->header.sign_pkey_size)
        return false;
    if (sign->header.hash_type & ZYR_PKEY_HASHING_FLAG)
        return zyr_sign_get_pkey_hash(sign, out);
    uint64_t size = 0;
    const uint8_t *pkey = zyr_sign_get_pkey(sign, &size);
    zyr_tessal_signer_key_cache &cache = c->signer_key_cache;
    std::lock_guard l(cache.lock);
    std::vector<zyr_tessal_signer_key> &e = cache.entries;
    for (size_t i = 0; i < e.size(); i++) {
        if (e[i].pkey.size() != size || memcmp(e[i].pkey.data(), pkey, size))
            continue;
        e[i].use_count++;
        *out = e[i].pkey_hash;
        size_t j = i;
        while (j > 0 && e[j - 1].use_count < e[i].use_count)
            j--;
        if (j != i)
            std::rotate(e.begin() + (long)j, e.begin() + (long)i, e.begin() + (long)i + 1);
        return true;
    }
    if (!zyr_sign_get_pkey_hash(sign, out))
        return false;
    cache.keys_hashed++;
    try {
        if (cache.cap && e.size() >= cache.cap)
            e.pop_back();  // the least used makes room
        if (cache.cap) {
            zyr_tessal_signer_key k;
            k.pkey_hash = *out;
            k.pkey.assign(pkey, pkey + size);
            e.push_back(std::move(k));
        }
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();  // the hash is known; the cache just stays as it was
    }
    return true;
}

int zyr_chain_tessal_signs_sort(const zyr_tessal_sign_bytes &a, const zyr_tessal_sign_bytes &b)
{
    if (!a.data || !a.size || !b.data || !b.size) {
        log_it(ZYR_LOG_CRITICAL, "Invalid element");
        return 0;
    }
    int r = memcmp(a.data, b.data, std::min(a.size, b.size));
    if (r)
        return r < 0 ? -1 : 1;
    return a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
}

int zyr_chain_tessal_block_verify(zyr_chain_cs_blocks_t *blocks, const zyr_chain_block_t *block,
                                  const zyr_hash_fast_t *block_hash, size_t block_size)
{
    auto *t = blocks ? (zyr_chain_tessal_t *)blocks->_inheritor : nullptr;
    if (!t || !block || block_size < ZYR_CHAIN_BLOCK_HEADER_SIZE) {
        log_it(ZYR_LOG_WARNING, "Block %s is shorter than its header", s_hex(block_hash).c_str());
        return -6;
    }
    zyr_chain_tessal_config_t &c = t->config;
    const bool debug = c.debug.load();
    const std::string bh = s_hex(block_hash);
    // 1. The node's own candidate has been checked when it was made.
    if (t->session && t->session->processing_candidate == (const void *)block) {
        if (block->hdr.version < 2) {
            log_it(ZYR_LOG_ERROR, "Block %s has version %d, which is not supported", bh.c_str(), block->hdr.version);
            return -3;
        }
        if (t->custom_metadata_check && !t->custom_metadata_check(block, block_size)) {
            log_it(ZYR_LOG_WARNING, "Block %s has invalid custom metadata", bh.c_str());
            return -5;
        }
        return 0;
    }
    // 2-3. The distinct signatures.
    const size_t section = block_size - ZYR_CHAIN_BLOCK_HEADER_SIZE;
    const size_t sign_offset = zyr_chain_block_get_sign_offset(block, block_size);
    size_t count = 0;
    zyr_sign_t **signs = nullptr;
    if (sign_offset < section)
        signs = zyr_sign_get_unique_signs((void *)(block->meta_n_datum_n_sign + sign_offset), section - sign_offset,
                                          &count);
    if (!signs || !count) {
        free(signs);
        log_it(ZYR_LOG_ERROR, "No any signatures at all for block %s", bh.c_str());
        return -2;
    }
    std::unique_ptr<zyr_sign_t *, decltype(&free)> signs_owner(signs, &free);
    const uint16_t min = c.min_validators_count;
    if (count < min) {
        log_it(ZYR_LOG_ERROR, "Corrupted block  %s: not enough signs: %zu of %hu", bh.c_str(), count, min);
        return -1;
    }
    // 4. Emergency block.
    const bool emergency = zyr_chain_block_meta_get(block, block_size, ZYR_CHAIN_BLOCK_META_EMERGENCY) != nullptr;
    // 5. The signed image.
    std::vector<uint8_t> image;
    try {
        image.assign((const uint8_t *)block, (const uint8_t *)block + ZYR_CHAIN_BLOCK_HEADER_SIZE + sign_offset);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -4;
    }
    uint32_t image_size_field = (uint32_t)sign_offset;
    memcpy(image.data() + offsetof(zyr_chain_block_hdr_t, meta_n_datum_n_signs_size), &image_size_field,
           sizeof(image_size_field));
    // 6. The walk.
    const uint64_t net_id = blocks->chain ? blocks->chain->net_id : 0;
    block_where where;
    where.loading = zyr_chain_cs_blocks_reading_cells(blocks->chain);
    where.time = block->hdr.ts_created;
    where.chain = blocks->chain ? blocks->chain->id : 0;
    where.placed = blocks->chain && zyr_chain_cs_blocks_verifying_number(blocks->chain, &where.number);
    std::optional<block_round> round;  // drawn on the first signer that needs it
    auto rights = [&](const zyr_chain_addr_t &addr, bool submitter) {
        if (!round)
            round = s_block_round(t, block, block_size);
        return s_rights(*round, &addr, submitter);
    };
    unsigned authorized = 0, known = 0;
    bool restricted = false;
    for (size_t i = 0; i < count; i++) {
        const zyr_sign_t *sign = signs[i];
        zyr_hash_fast_t key_hash;
        if (!zyr_chain_tessal_signer_hash(&c, sign, &key_hash))
            continue;  // a signature that names no key is nobody's
        zyr_chain_addr_t addr;
        zyr_chain_addr_fill(&addr, sign->header.type, &key_hash, net_id);
        const std::string sh = s_hex(&key_hash);
        if (!s_known_validator(c, addr, where)) {
            if (debug)
                log_it(ZYR_LOG_ATTENTION, c.poa_mode ? "Unknown PoA signer %s for block %s" : "Unknown PoS signer %s for block %s",
                       sh.c_str(), bh.c_str());
            continue;
        }
        known++;
        if (i == 0) {
            if (emergency && !s_is_emergency_validator(c, key_hash)) {
                if (debug)
                    log_it(ZYR_LOG_ATTENTION, "Restricted emergency block submitter %s for block %s", sh.c_str(), bh.c_str());
                restricted = true;
            } else if (c.check_signs_structure && !rights(addr, true)) {
                if (debug)
                    log_it(ZYR_LOG_ATTENTION, "Restricted block submitter %s for block %s", sh.c_str(), bh.c_str());
                restricted = true;
            }
        } else if (c.check_signs_structure && !rights(addr, false)) {
            if (debug) {
                if (emergency && !s_is_emergency_validator(c, key_hash))
                    log_it(ZYR_LOG_ATTENTION, "Restricted emergency block signer %s for block %s", sh.c_str(), bh.c_str());
                else
                    log_it(ZYR_LOG_ATTENTION, "Restricted block signer %s for block %s", sh.c_str(), bh.c_str());
            }
            restricted = true;
        }
        if (restricted)
            break;
        int rc;
        if (sign->header.hash_type & ZYR_PKEY_HASHING_FLAG) {
            zyr_pkey_t *pkey = zyr_chain_net_srv_stake_get_pkey_by_hash(net_id, &key_hash);
            rc = pkey ? zyr_sign_verify_by_pkey(sign, image.data(), image.size(), pkey) : -1;
        } else {
            rc = zyr_sign_verify(sign, image.data(), image.size());
        }
        if (rc == 0)
            authorized++;
    }
    // 8. At least one authorised signature, whatever the minimum.
    if (authorized >= std::max<unsigned>(min, 1))
        return 0;
    // A block none of whose signers this chain knows is another network's (one running another
    // validator list under the same name): said once a minute, whatever the debug setting.
    static std::atomic<uint64_t> s_told_ms{0};
    const uint64_t now_ms = zyr_clock_mono_ms();
    uint64_t told_ms = s_told_ms.load();
    if (!known && (!told_ms || now_ms - told_ms >= 60000) && s_told_ms.compare_exchange_strong(told_ms, now_ms))
        log_it(ZYR_LOG_WARNING,
               "Block %s refused: none of its %zu signers is a validator of this chain (a block of a network that "
               "runs another validator list)",
               bh.c_str(), count);
    if (debug)
        log_it(ZYR_LOG_ERROR, "Corrupted block %s: not enough authorized signs: %u of %u", bh.c_str(), authorized,
               (unsigned)min);
    return restricted ? -5 : -4;
}
