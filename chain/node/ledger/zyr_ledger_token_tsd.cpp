/*
 * The TSD walk of a token datum: one routine run twice, a trial that changes nothing and the
 * applying run. Signer keys, the signatures needed and the four address lists are changed on
 * working copies that replace the record's at the end of a successful walk; flags, supply,
 * delegation, description and the UTXO blocklist are written at once while applying.
 *
 * Every read stays inside the area: a record's header and data are checked against the bytes
 * left before they are read, with sums that cannot overflow. The caller holds the ledger's
 * tokens lock (for writing when applying).
 */
#include "chain/node/ledger/zyr_ledger_token_pvt.h"

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_sign.h"

#include <ctime>
#include <new>
#include <set>
#include <unordered_set>

// Turns the sections of a token datum into changes of a token record.
// zyr_ledger_pvt_token_tsd_parse cuts the area into sections, s_section picks a handler by type,
// and the handlers share one tsd_work, so a key or list section sees what earlier ones of the same
// walk did to the working copies. The first refusal ends the walk and its code is returned; the
// destructor of tsd_work then drops the copies. After the last section the keys are counted
// against the signatures needed, and when applying the copies move into the record and its entry
// is refreshed.
#define LOG_TAG "zyr_ledger"

using namespace zyr_ledger_detail;

namespace {

// Offset of the TSD area in the datum; the signatures follow that area.
constexpr size_t c_hdr = ZYR_CHAIN_DATUM_TOKEN_SIZE;
constexpr size_t c_tsd_hdr = sizeof(zyr_tsd_t);

// The values index tsd_work::lists, and the commit loop casts 0 to 3 back to this type, so they
// must stay consecutive from 0. A further list also needs a case in s_record_list, a larger array
// and a higher loop bound.
enum list_id { RECV_ALLOW, RECV_BLOCK, SEND_ALLOW, SEND_BLOCK };

struct list_section {
    uint16_t type;
    const char *name;
    list_id list;
    enum { ADD, REMOVE, CLEAR } op;
};

// One row per address list section: s_section finds the row by its type, and s_list_section takes
// the list, the operation and the name for the log from it. The order of the rows does not matter.
constexpr list_section c_list_sections[] = {
    {0x0014, "TX_RECEIVER_ALLOWED_ADD", RECV_ALLOW, list_section::ADD},
    {0x0015, "TX_RECEIVER_ALLOWED_REMOVE", RECV_ALLOW, list_section::REMOVE},
    {0x0016, "TX_RECEIVER_ALLOWED_CLEAR", RECV_ALLOW, list_section::CLEAR},
    {0x0017, "TX_RECEIVER_BLOCKED_ADD", RECV_BLOCK, list_section::ADD},
    {0x0018, "TX_RECEIVER_BLOCKED_REMOVE", RECV_BLOCK, list_section::REMOVE},
    {0x0019, "TX_RECEIVER_BLOCKED_CLEAR", RECV_BLOCK, list_section::CLEAR},
    {0x0020, "TX_SENDER_ALLOWED_ADD", SEND_ALLOW, list_section::ADD},
    {0x0021, "TX_SENDER_ALLOWED_REMOVE", SEND_ALLOW, list_section::REMOVE},
    {0x0022, "TX_SENDER_ALLOWED_CLEAR", SEND_ALLOW, list_section::CLEAR},
    {0x0023, "TX_SENDER_BLOCKED_ADD", SEND_BLOCK, list_section::ADD},
    {0x0024, "TX_SENDER_BLOCKED_REMOVE", SEND_BLOCK, list_section::REMOVE},
    {0x0025, "TX_SENDER_BLOCKED_CLEAR", SEND_BLOCK, list_section::CLEAR},
};

addr_list_t &s_record_list(zyr_ledger_token_item_t *a_token, list_id a_id)
{
    switch (a_id) {
    case RECV_ALLOW: return a_token->tx_recv_allow;
    case RECV_BLOCK: return a_token->tx_recv_block;
    case SEND_ALLOW: return a_token->tx_send_allow;
    // SEND_BLOCK comes through the default, so each path returns a reference.
    default: return a_token->tx_send_block;
    }
}

// Identity of a key as the duplicate tests compare it: kind as written, size, bytes.
std::string s_key_id(uint16_t a_kind, uint32_t a_size, const uint8_t *a_bytes)
{
    // Kind and size have fixed widths and come before the bytes, so two ids are equal just when
    // all three parts are equal. The explicit lengths keep zero bytes inside the string.
    std::string l_id((const char *)&a_kind, sizeof a_kind);
    l_id.append((const char *)&a_size, sizeof a_size);
    l_id.append((const char *)a_bytes, a_size);
    return l_id;
}

std::string s_key_id(const zyr_pkey_t *a_key)
{
    return s_key_id(a_key->header.type, a_key->header.size, a_key->pkey);
}

// Compares addresses by all bytes of the structure; the length is passed because an address may
// contain zero bytes.
std::string s_addr_id(const zyr_chain_addr_t &a_addr)
{
    return std::string((const char *)&a_addr, sizeof a_addr);
}

// The working state of one run; the copies it owns are freed unless committed. Lookups go
// through hash indexes, so a datum with many sections stays linear.
struct tsd_work {
    zyr_ledger_token_item_t *token;
    uint64_t signs_valid = 0;
    // keys_made says that the copies were taken, keys_changed that they are to replace the
    // record's arrays. A walk that copies the keys but skips each section as a duplicate leaves
    // the record's arrays alone.
    bool keys_made = false, keys_changed = false;
    std::vector<zyr_pkey_t *> keys;
    std::vector<zyr_hash_fast_t> hashes;
    std::unordered_set<std::string> key_ids; // of `keys`
    // Positions of each hash in `hashes`, lowest first (the removal takes the first).
    std::unordered_map<zyr_hash_fast_t, std::set<size_t>, hash_key_hasher, hash_key_eq> hash_pos;
    bool record_ids_made = false, sign_ids_made = false;
    std::unordered_set<std::string> record_ids, sign_ids; // the record's keys; the datum's signers
    // `pos` gives the index of an address in `entries`; both must change together, or a later
    // section removes the wrong entry.
    struct {
        bool made = false, changed = false;
        addr_list_t entries;
        std::unordered_map<std::string, size_t> pos;
    } lists[4];

    explicit tsd_work(zyr_ledger_token_item_t *a_token) : token(a_token)
    {
        // Starts from the record's number, so a datum without a SIGNS_VALID section is still
        // tested against it: removing too many keys is refused. Without a record the number starts
        // at 0.
        if (a_token)
            signs_valid = a_token->auth_signs_valid;
    }
    ~tsd_work()
    {
        // On success the commit has emptied `keys`, so this frees copies of a trial or a refused
        // walk.
        for (zyr_pkey_t *k : keys)
            free(k);
    }
    // Copies the record's keys the first time a key section needs them (throws bad_alloc).
    bool make_keys()
    {
        if (keys_made)
            return true;
        // Set before copying, so the copy is tried once. A failure halfway leaves a partial set,
        // which is harmless since the callers answer it with NO_MEMORY and the walk ends.
        keys_made = true;
        if (!token)
            return true;
        // With the room reserved, push_back below cannot throw and lose a fresh copy; from then on
        // the destructor owns it, even if the insert into key_ids throws.
        keys.reserve(token->auth_pkeys.size());
        for (const zyr_pkey_t *k : token->auth_pkeys) {
            size_t l_size = zyr_pkey_get_size(k);
            auto *l_copy = (zyr_pkey_t *)malloc(l_size);
            if (!l_copy)
                return false;
            memcpy(l_copy, k, l_size);
            keys.push_back(l_copy);
            key_ids.insert(s_key_id(l_copy));
        }
        hashes = token->auth_pkey_hashes;
        for (size_t i = 0; i < hashes.size(); i++)
            hash_pos[hashes[i]].insert(i);
        return true;
    }
    // Before the first key section the working set is still the record's, so its size is taken
    // without copying anything.
    size_t key_count() const { return keys_made ? keys.size() : (token ? token->auth_pkeys.size() : 0); }
    // Takes out key i, moving the last key into its place.
    void remove_key(size_t i)
    {
        size_t l_last = keys.size() - 1;
        // The id is built from the key's bytes, so it has to be erased before the key is freed.
        key_ids.erase(s_key_id(keys[i]));
        free(keys[i]);
        // Drops position i from its hash; an emptied set goes too, because s_pkeys_remove takes
        // the first element of any set it finds.
        auto &l_at_i = hash_pos[hashes[i]];
        l_at_i.erase(i);
        if (l_at_i.empty())
            hash_pos.erase(hashes[i]);
        // Fills the gap with the last key, which saves shifting the rest: removing 0 from A, B, C
        // leaves C, B. The moved key's position changes from 2 to 0 in hash_pos. When i is already
        // the last, the erase above has done all of that.
        if (i != l_last) {
            auto &l_at_last = hash_pos[hashes[l_last]];
            l_at_last.erase(l_last);
            l_at_last.insert(i);
            keys[i] = keys[l_last];
            hashes[i] = hashes[l_last];
        }
        keys.pop_back();
        hashes.pop_back();
    }
    // Looks at the record's keys as they were before the walk, not at the working copy. The set is
    // built at the first question and kept for the rest of the run.
    bool in_record(const std::string &a_id)
    {
        if (!record_ids_made) {
            record_ids_made = true;
            for (const zyr_pkey_t *k : token ? token->auth_pkeys : std::vector<zyr_pkey_t *>{})
                record_ids.insert(s_key_id(k));
        }
        return record_ids.count(a_id) != 0;
    }
    // Keys of the datum's own distinct-key signatures, taken once per run.
    bool in_datum_signs(const zyr_chain_datum_token_t *a_datum, size_t a_datum_size, size_t a_tsd_size,
                        const std::string &a_id)
    {
        if (!sign_ids_made) {
            // Set even if the test below fails; the set then stays empty and each question is
            // answered with no.
            sign_ids_made = true;
            uint64_t l_tsd_total = a_datum->header_private_decl.tsd_total_size;
            // Signatures are read for PRIVATE and NATIVE datums that announce some. The announced
            // TSD length must lie within the area being walked and leave at least one byte after
            // it, so the start and the length passed below stay inside the datum. The subtraction
            // cannot wrap because the walk refused a datum shorter than c_hdr.
            if (a_datum->signs_total &&
                (a_datum->subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE ||
                 a_datum->subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE) &&
                l_tsd_total >= 1 && l_tsd_total <= a_tsd_size && l_tsd_total < a_datum_size - c_hdr) {
                // Goes in as the announced number and is read back as the number of signatures
                // returned.
                size_t l_count = a_datum->signs_total;
                zyr_sign_t **l_signs = zyr_sign_get_unique_signs((uint8_t *)a_datum + c_hdr + l_tsd_total,
                                                                 a_datum_size - c_hdr - l_tsd_total, &l_count);
                for (size_t i = 0; l_signs && i < l_count; i++) {
                    zyr_pkey_t *l_key = zyr_pkey_get_from_sign(l_signs[i]);
                    if (l_key)
                        sign_ids.insert(s_key_id(l_key));
                    // The key made from a signature is needed just for its id and is freed at
                    // once; free accepts NULL, so the failed case needs no branch.
                    free(l_key);
                }
                free(l_signs);
            }
        }
        return sign_ids.count(a_id) != 0;
    }
    auto &list(list_id a_id)
    {
        auto &l = lists[a_id];
        if (!l.made) {
            // The record's list is copied at the first use in a run; later sections work on the
            // same copy, so removing an address and adding it again in one datum succeeds.
            l.made = true;
            if (token)
                l.entries = s_record_list(token, a_id);
            for (size_t i = 0; i < l.entries.size(); i++)
                l.pos.emplace(s_addr_id(l.entries[i].addr), i);
        }
        return l;
    }
};

int s_size_warning(const char *a_name, uint32_t a_size)
{
    // The logged size includes the six header bytes: 35 bytes of data are reported as 41. The cast
    // comes before the addition, so a size near 2^32 does not wrap.
    log_it(ZYR_LOG_WARNING, "Wrong %s TSD size %llu, exiting TSD parse", a_name, (unsigned long long)a_size + 6);
    return ZYR_LEDGER_CHECK_BAD_SIZE;
}

// Gives the key kind for a kind field that holds either a key kind or a signature type. 0 means
// unknown and makes s_pkeys_add refuse the datum. All codes share one switch, so the compiler
// rejects two that have the same value.
uint16_t s_key_kind(uint16_t a_kind)
{
    switch (a_kind) {
    case ZYR_PKEY_TYPE_SIGN_BLISS:
    case ZYR_PKEY_TYPE_SIGN_TESLA:
    case ZYR_PKEY_TYPE_SIGN_DILITHIUM:
    case ZYR_PKEY_TYPE_SIGN_PICNIC:
    case ZYR_PKEY_TYPE_SIGN_FALCON:
    case ZYR_PKEY_TYPE_SIGN_SPHINCSPLUS:
    case ZYR_PKEY_TYPE_SIGN_ECDSA:
    case ZYR_PKEY_TYPE_SIGN_SHIPOVNIK:
    case ZYR_PKEY_TYPE_MULTI_CHAINED: return a_kind;
    case ZYR_SIGN_TYPE_BLISS: return ZYR_PKEY_TYPE_SIGN_BLISS;
    case ZYR_SIGN_TYPE_TESLA: return ZYR_PKEY_TYPE_SIGN_TESLA;
    case ZYR_SIGN_TYPE_PICNIC: return ZYR_PKEY_TYPE_SIGN_PICNIC;
    case ZYR_SIGN_TYPE_DILITHIUM: return ZYR_PKEY_TYPE_SIGN_DILITHIUM;
    case ZYR_SIGN_TYPE_FALCON: return ZYR_PKEY_TYPE_SIGN_FALCON;
    case ZYR_SIGN_TYPE_SPHINCSPLUS: return ZYR_PKEY_TYPE_SIGN_SPHINCSPLUS;
    case ZYR_SIGN_TYPE_ECDSA: return ZYR_PKEY_TYPE_SIGN_ECDSA;
    case ZYR_SIGN_TYPE_SHIPOVNIK: return ZYR_PKEY_TYPE_SIGN_SHIPOVNIK;
    case ZYR_SIGN_TYPE_MULTI_CHAINED: return ZYR_PKEY_TYPE_MULTI_CHAINED;
    default: return 0;
    }
}

int s_pkeys_remove(tsd_work &w, const uint8_t *a_data, uint32_t a_size)
{
    // The data is the hash of the key to remove, not the key itself.
    if (a_size != sizeof(zyr_hash_fast_t))
        return s_size_warning("TOTAL_PKEYS_REMOVE", a_size);
    zyr_hash_fast_t l_hash;
    memcpy(l_hash.raw, a_data, sizeof l_hash);
    try {
        if (!w.make_keys()) {
            zyr_log_alloc_error();
            return ZYR_LEDGER_CHECK_NO_MEMORY;
        }
        auto l_it = w.hash_pos.find(l_hash);
        // An unknown hash is logged and the walk goes on; it does not refuse the datum.
        if (l_it == w.hash_pos.end())
            log_it(ZYR_LOG_WARNING,
                   "TSD param TOTAL_PKEYS_REMOVE has public key hash %s thats not present in list, skipping removal",
                   hash_text(l_hash).c_str());
        else
            w.remove_key(*l_it->second.begin());
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return ZYR_LEDGER_CHECK_NO_MEMORY;
    }
    w.keys_changed = true;
    return ZYR_LEDGER_TX_CHECK_OK;
}

int s_pkeys_add(tsd_work &w, const zyr_chain_datum_token_t *a_datum, size_t a_datum_size, size_t a_tsd_size,
                const uint8_t *a_data, uint32_t a_size)
{
    uint32_t l_key_size = 0;
    // Reads the length from the key header, and only when the section is long enough to hold one.
    if (a_size >= ZYR_PKEY_HEADER_SIZE)
        memcpy(&l_key_size, a_data + 4, 4);
    // The key must fill the section exactly: a header and 100 bytes of data must announce 100. The
    // first test guards the subtraction in the second from wrapping.
    if (a_size < ZYR_PKEY_HEADER_SIZE || l_key_size != a_size - ZYR_PKEY_HEADER_SIZE)
        return s_size_warning("TOTAL_PKEYS_ADD", a_size);
    try {
        if (!w.make_keys()) {
            zyr_log_alloc_error();
            return ZYR_LEDGER_CHECK_NO_MEMORY;
        }
        uint16_t l_written;
        memcpy(&l_written, a_data, 2);
        uint16_t l_kind = s_key_kind(l_written);
        if (!l_kind) {
            log_it(ZYR_LOG_WARNING, "Unknonw public key type %hu", l_written);
            return ZYR_LEDGER_CHECK_BAD_STRUCTURE;
        }
        const uint8_t *l_bytes = a_data + ZYR_PKEY_HEADER_SIZE;
        zyr_hash_fast_t l_hash;
        // Hashes the key bytes without their header; a later TOTAL_PKEYS_REMOVE section finds the
        // key by this hash.
        zyr_hash_fast(l_bytes, l_key_size, &l_hash);
        const std::string l_id = s_key_id(l_written, l_key_size, l_bytes);
        const char *l_dup = nullptr;
        if (w.key_ids.count(l_id))
            l_dup = "already present in new list, skipping duplicate";
        else if (w.in_record(l_id))
            l_dup = "already present in existing token keys, skipping duplicate";
        else if (w.in_datum_signs(a_datum, a_datum_size, a_tsd_size, l_id))
            l_dup = "already present in current datum signatures (will be added via signature), skipping duplicate";
        // A duplicate is skipped as a success and leaves keys_changed as it was, so repeating a
        // known key neither refuses the datum nor replaces the record's arrays.
        if (l_dup) {
            log_it(ZYR_LOG_WARNING, "TSD param TOTAL_PKEYS_ADD has pkey %s thats %s", hash_text(l_hash).c_str(),
                   l_dup);
            return ZYR_LEDGER_TX_CHECK_OK;
        }
        auto *l_key = (zyr_pkey_t *)malloc(a_size);
        if (!l_key) {
            zyr_log_alloc_error();
            return ZYR_LEDGER_CHECK_NO_MEMORY;
        }
        memcpy(l_key, a_data, a_size);
        // Stores the key kind even when the section carried a signature type, so the record's
        // kinds are in one numbering.
        l_key->header.type = l_kind;
        w.keys.reserve(w.keys.size() + 1);
        w.hashes.reserve(w.hashes.size() + 1);
        w.key_ids.insert(s_key_id(l_key));
        // The size before the push is the index the new hash will get: with three keys present it
        // is 3. Both pushes must therefore come after this line.
        w.hash_pos[l_hash].insert(w.hashes.size());
        w.keys.push_back(l_key); // reserved: no throw from here
        w.hashes.push_back(l_hash);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return ZYR_LEDGER_CHECK_NO_MEMORY;
    }
    w.keys_changed = true;
    return ZYR_LEDGER_TX_CHECK_OK;
}

int s_list_section(tsd_work &w, const list_section &a_sec, const uint8_t *a_data, uint32_t a_size, bool a_apply)
{
    if (a_sec.op == list_section::CLEAR) {
        if (a_size)
            return s_size_warning(a_sec.name, a_size);
        auto &l = w.lists[a_sec.list];
        // Marks the list as loaded without loading it. Otherwise the next section for this list
        // would copy the record's entries in again and undo the clearing.
        l.made = true;
        l.entries.clear();
        l.pos.clear();
        l.changed = true;
        return ZYR_LEDGER_TX_CHECK_OK;
    }
    if (a_size != sizeof(zyr_chain_addr_t))
        return s_size_warning(a_sec.name, a_size);
    zyr_chain_addr_t l_addr;
    memcpy(&l_addr, a_data, sizeof l_addr);
    // Tested before the list is touched, so a damaged address cannot enter a list, nor can a
    // removal be looked up by one.
    if (zyr_chain_addr_check_sum(&l_addr) != 0) {
        log_it(ZYR_LOG_WARNING, "Wrong address checksum in TSD param %s", a_sec.name);
        return ZYR_LEDGER_TOKEN_BAD_ADDR_FORMAT;
    }
    try {
        auto &l = w.list(a_sec.list);
        const std::string l_id = s_addr_id(l_addr);
        auto l_it = l.pos.find(l_id);
        // Unlike a repeated key, a repeated address refuses the datum, which keeps each address at
        // most once in a list.
        if (a_sec.op == list_section::ADD) {
            if (l_it != l.pos.end()) {
                log_it(ZYR_LOG_WARNING, "TSD param %s has address %s thats already present in list", a_sec.name,
                       zyr_chain_addr_to_str_static_(&l_addr).s);
                return ZYR_LEDGER_TOKEN_ADDR_DOUBLE_OR_ABSENT;
            }
            // A sender block added in the trial is not kept, so a repeated one is caught when applied.
            if (a_apply || a_sec.list != SEND_BLOCK) {
                // Room is made first so that push_back cannot fail after `pos` has already
                // received the new index.
                l.entries.reserve(l.entries.size() + 1);
                l.pos.emplace(l_id, l.entries.size());
                l.entries.push_back({l_addr, (uint64_t)zyr_clock_wall_s()});
            }
        } else {
            if (l_it == l.pos.end()) {
                log_it(ZYR_LOG_WARNING, "TSD param %s has address %s thats not present in list", a_sec.name,
                       zyr_chain_addr_to_str_static_(&l_addr).s);
                return ZYR_LEDGER_TOKEN_ADDR_DOUBLE_OR_ABSENT;
            }
            // The index is read before the erase, which invalidates the iterator. The last entry
            // then fills the gap: taking A out of A, B, C gives C, B, and C's position becomes 0.
            // The order of a list therefore carries no meaning.
            size_t i = l_it->second, l_last = l.entries.size() - 1;
            l.pos.erase(l_it);
            if (i != l_last) {
                l.entries[i] = l.entries[l_last];
                l.pos[s_addr_id(l.entries[i].addr)] = i;
            }
            l.entries.pop_back();
        }
        l.changed = true;
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return ZYR_LEDGER_CHECK_NO_MEMORY;
    }
    return ZYR_LEDGER_TX_CHECK_OK;
}

int s_total_supply(tsd_work &w, const uint8_t *a_data, uint32_t a_size, bool a_apply)
{
    if (a_size != sizeof(uint256_t))
        return s_size_warning("TOTAL_SUPPLY", a_size);
    zyr_ledger_token_item_t *t = w.token;
    // A missing record means the trial of a declaration, where this section is forbidden.
    if (!t) {
        log_it(ZYR_LOG_WARNING, "Unexpected TOTAL_SUPPLY TSD section in datum token declaration");
        return ZYR_LEDGER_TOKEN_TSD_FORBIDDEN;
    }
    // A total of 0 means unlimited, and this section cannot make such a token limited again.
    if (u256_is_zero(t->total_supply)) {
        log_it(ZYR_LOG_WARNING,
               "Cannot update total_supply for token %s because the current value is set to infinity.", t->ticker);
        return ZYR_LEDGER_TOKEN_SUPPLY_NOT_GREATER;
    }
    uint256_t l_new;
    memcpy(&l_new, a_data, sizeof l_new);
    // The new total must be 0 (unlimited) or larger than the old one; an equal value is refused as
    // well.
    if (!u256_is_zero(l_new) && u256_cmp(l_new, t->total_supply) <= 0) {
        log_it(ZYR_LOG_WARNING,
               "Can't update token with ticker '%s' because the new 'total_supply' can't be smaller than the old one",
               t->ticker);
        return ZYR_LEDGER_TOKEN_SUPPLY_NOT_GREATER;
    }
    if (a_apply) {
        // An unlimited token has nothing left to count down: its current supply is 0.
        t->current_supply = u256_is_zero(l_new) ? uint256_0
                                                : u256_add(t->current_supply, u256_sub(l_new, t->total_supply));
        // Written last because the line above needs the old total. With a total of 1000 and 400
        // left, a new total of 1500 gives 400 + 500 = 900 left. As long as the current supply does
        // not exceed the old total, the sum does not exceed the new one and cannot wrap.
        t->total_supply = l_new;
    }
    return ZYR_LEDGER_TX_CHECK_OK;
}

int s_delegate(tsd_work &w, const zyr_chain_datum_token_t *a_datum, zyr_ledger_t *a_ledger, const uint8_t *a_data,
               uint32_t a_size, bool a_apply)
{
    if (a_datum->subtype != ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE) {
        log_it(ZYR_LOG_WARNING, "TSD section DELEGATE_EMISSION_FROM_STAKE_LOCK allowed for NATIVE subtype only");
        return ZYR_LEDGER_TOKEN_TSD_FORBIDDEN;
    }
    // Both accepted sizes cover the bytes read below: 9 of the base ticker from offset 0 and 32 of
    // the rate from offset 10, which end at 42.
    if (a_size != 46 && a_size != 302)
        return s_size_warning("DELEGATE_EMISSION_FROM_STAKE_LOCK", a_size);
    // Nine bytes at most are copied into a zeroed buffer of ten, so the text is terminated
    // whatever the section holds.
    char l_base[10] = {};
    memcpy(l_base, a_data, 9);
    // The delegated ticker must be "m" and the base ticker: base "ABC" needs "mABC". Eleven bytes
    // hold the prefix, nine characters and the terminator.
    char l_expected[11] = "m";
    memcpy(l_expected + 1, l_base, strlen(l_base) + 1);
    if (strcmp(a_datum->ticker, l_expected)) {
        log_it(ZYR_LOG_WARNING, "Unexpected delegated token ticker %s (expected %s)", a_datum->ticker, l_expected);
        return ZYR_LEDGER_TOKEN_BAD_DELEGATED_TICKER;
    }
    // The locked lookup is needed here, because the caller already holds the tokens lock and the
    // other one would take it again.
    zyr_ledger_token_item_t *l_base_token = zyr_ledger_pvt_find_token_locked(a_ledger, l_base);
    if (!l_base_token) {
        log_it(ZYR_LOG_WARNING, "Basic token ticker %s for delegated token isn't found", l_base);
        return ZYR_LEDGER_CHECK_UNKNOWN_TICKER;
    }
    uint256_t l_rate;
    memcpy(&l_rate, a_data + 10, sizeof l_rate);
    if (u256_is_zero(l_rate)) {
        log_it(ZYR_LOG_WARNING, "Emission rate for delegated toke should not be a zero");
        return ZYR_LEDGER_CHECK_ZERO_VALUE;
    }
    if (a_apply) {
        w.token->is_delegated = true;
        memcpy(w.token->delegated_from, l_base_token->ticker, 9);
        w.token->delegated_from[9] = 0;
        w.token->emission_rate = l_rate;
    }
    return ZYR_LEDGER_TX_CHECK_OK;
}

int s_description(tsd_work &w, const uint8_t *a_data, uint32_t a_size, bool a_apply)
{
    // The last byte must be the terminator, so strdup below cannot run past the section. "abc" has
    // to arrive as 4 bytes; a single zero byte is accepted and gives an empty text. The size is
    // tested first, since a size of 0 has no last byte.
    if (!a_size || a_data[a_size - 1]) {
        log_it(ZYR_LOG_ERROR, "Wrong TOKEN_DESCRIPTION TSD format or size %llu, exiting TSD parse",
               (unsigned long long)a_size + 6);
        return ZYR_LEDGER_CHECK_BAD_SIZE;
    }
    if (a_apply) {
        // The new text is made before the old one is retired, so when memory runs out the record
        // keeps its present description.
        char *l_text = strdup((const char *)a_data);
        if (!l_text) {
            zyr_log_alloc_error();
            return ZYR_LEDGER_CHECK_NO_MEMORY;
        }
        try {
            if (w.token->description)
                w.token->retired_descriptions.push_back(w.token->description);
        } catch (const std::bad_alloc &) {
            free(l_text);
            zyr_log_alloc_error();
            return ZYR_LEDGER_CHECK_NO_MEMORY;
        }
        w.token->description = l_text;
    }
    return ZYR_LEDGER_TX_CHECK_OK;
}

int s_utxo_section(tsd_work &w, const zyr_chain_datum_token_t *a_datum, zyr_ledger_t *a_ledger, uint16_t a_type,
                   const uint8_t *a_data, uint32_t a_size, bool a_apply, const zyr_hash_fast_t *a_datum_hash)
{
    // The trial of a declaration has no record yet: its header flags are what the record
    // will start with.
    uint32_t l_flags = w.token ? w.token->flags : a_datum->header_private_decl.flags;
    const char *l_ticker = a_datum->ticker;
    if (a_type == ZYR_LEDGER_TOKEN_TSD_UTXO_FLAGS) {
        if (a_size != 4) {
            log_it(ZYR_LOG_WARNING, "Wrong UTXO_FLAGS TSD size %llu, expected %zu", (unsigned long long)a_size + 6,
                   (size_t)4);
            return ZYR_LEDGER_CHECK_BAD_SIZE;
        }
        if (a_apply) {
            uint32_t l_value;
            memcpy(&l_value, a_data, 4);
            // Flags are added to those already set; no bit can be cleared by this section.
            w.token->flags |= l_value;
            log_it(ZYR_LOG_INFO, "Applied UTXO flags 0x%08X to token %s (total flags: 0x%08X)", l_value, l_ticker,
                   w.token->flags);
        }
        return ZYR_LEDGER_TX_CHECK_OK;
    }
    if (a_type == ZYR_LEDGER_TOKEN_TSD_UTXO_BLOCKED_CLEAR) {
        if (a_size)
            return s_size_warning("UTXO_BLOCKED_CLEAR", a_size);
        if (l_flags & ZYR_CHAIN_DATUM_TOKEN_UTXO_BLOCKING_DISABLED) {
            log_it(ZYR_LOG_WARNING, "UTXO blocking is disabled for token %s, cannot clear blocklist", l_ticker);
            return ZYR_LEDGER_TOKEN_TSD_FORBIDDEN;
        }
        if (l_flags & ZYR_CHAIN_DATUM_TOKEN_UTXO_STATIC_BLOCKLIST) {
            log_it(ZYR_LOG_WARNING, "UTXO blocklist is static for token %s, cannot clear", l_ticker);
            return ZYR_LEDGER_TOKEN_TSD_FORBIDDEN;
        }
        // The trial stops at the flag tests, since the call is reached just when applying.
        if (a_apply && zyr_ledger_utxo_block_clear(w.token, a_datum_hash, a_ledger) != 0) {
            log_it(ZYR_LOG_ERROR, "Failed to clear UTXO blocklist for token %s", l_ticker);
            return ZYR_LEDGER_CHECK_NOT_APPLICABLE;
        }
        return ZYR_LEDGER_TX_CHECK_OK;
    }
    const bool l_add = a_type == ZYR_LEDGER_TOKEN_TSD_UTXO_BLOCKED_ADD;
    // 36 bytes are a 32-byte transaction hash and a 4-byte output index; 44 add an 8-byte time,
    // which is when blocking starts for an addition and when it ends for a removal.
    if (a_size != 36 && a_size != 44) {
        if (l_add)
            log_it(ZYR_LOG_WARNING, "Wrong UTXO_BLOCKED_ADD TSD size %llu, expected %zu or %zu, exiting TSD parse",
                   (unsigned long long)a_size + 6, (size_t)36, (size_t)44);
        else
            log_it(ZYR_LOG_WARNING, "Wrong UTXO_BLOCKED_REMOVE TSD size %llu, expected %zu (basic) or %zu (extended)",
                   (unsigned long long)a_size + 6, (size_t)36, (size_t)44);
        return ZYR_LEDGER_CHECK_BAD_SIZE;
    }
    if (l_flags & ZYR_CHAIN_DATUM_TOKEN_UTXO_BLOCKING_DISABLED) {
        log_it(ZYR_LOG_WARNING, l_add ? "UTXO blocking is disabled for token %s, cannot add UTXO to blocklist"
                                      : "UTXO blocking is disabled for token %s, cannot remove UTXO from blocklist",
               l_ticker);
        return ZYR_LEDGER_TOKEN_TSD_FORBIDDEN;
    }
    if (l_flags & ZYR_CHAIN_DATUM_TOKEN_UTXO_STATIC_BLOCKLIST) {
        log_it(ZYR_LOG_WARNING, "UTXO blocklist is static for token %s, cannot modify", l_ticker);
        return ZYR_LEDGER_TOKEN_TSD_FORBIDDEN;
    }
    zyr_hash_fast_t l_tx_hash;
    uint32_t l_idx;
    // Without a time in the section a removal keeps this 0 and takes effect at once, while an
    // addition replaces it with the blockchain time below.
    uint64_t l_time = 0;
    memcpy(l_tx_hash.raw, a_data, sizeof l_tx_hash);
    memcpy(&l_idx, a_data + 32, 4);
    if (a_size == 44)
        memcpy(&l_time, a_data + 36, 8);
    std::string l_hash_text = hash_text(l_tx_hash);
    if (l_add) {
        if (a_size == 44)
            log_it(ZYR_LOG_DEBUG, "UTXO blocking with delayed activation at %llu", (unsigned long long)l_time);
        else
            l_time = zyr_ledger_get_blockchain_time(a_ledger);
        // The lookups below serve the log of the applying run, so the trial leaves before them.
        if (!a_apply)
            return ZYR_LEDGER_TX_CHECK_OK;
        zyr_ledger_tx_item_t *l_item = nullptr;
        zyr_chain_datum_tx_t *l_tx = zyr_ledger_tx_find_datum_by_hash(a_ledger, &l_tx_hash, &l_item, false);
        // None of these findings refuses the section: an output may be blocked before its
        // transaction is known, and a spent one is just reported.
        if (!l_tx)
            log_it(ZYR_LOG_DEBUG, "UTXO validation: transaction %s not found in ledger (may not exist yet)",
                   l_hash_text.c_str());
        else if (l_idx > INT32_MAX || !zyr_chain_datum_tx_item_get_nth(l_tx, ZYR_CHAIN_TX_ITEM_TYPE_OUT_ALL, (int)l_idx))
            log_it(ZYR_LOG_NOTICE, "UTXO validation: output index %u not found in tx %s (may not exist yet)", l_idx,
                   l_hash_text.c_str());
        else if (l_idx < l_item->cache.out_count) {
            static const zyr_hash_fast_t s_blank = {};
            if (memcmp(&l_item->cache.spender_hashes[l_idx], &s_blank, sizeof s_blank))
                log_it(ZYR_LOG_NOTICE, "UTXO validation: output %s:%u is already spent", l_hash_text.c_str(), l_idx);
        }
        if (zyr_ledger_utxo_block_add(w.token, &l_tx_hash, l_idx, l_time, a_datum_hash, a_ledger) != 0) {
            log_it(ZYR_LOG_ERROR, "Failed to add UTXO to blocklist: tx=%s, out_idx=%u", l_hash_text.c_str(), l_idx);
            return ZYR_LEDGER_CHECK_NOT_APPLICABLE;
        }
        return ZYR_LEDGER_TX_CHECK_OK;
    }
    // A failed removal is logged and still counts as success, unlike a failed addition, so naming
    // an output that is not listed does not stop the datum.
    if (a_apply && zyr_ledger_utxo_block_remove(w.token, &l_tx_hash, l_idx, l_time, a_datum_hash, a_ledger) != 0) {
        if (!l_time)
            log_it(ZYR_LOG_WARNING, "Failed to remove UTXO from blocklist (may not exist): tx=%s, out_idx=%u",
                   l_hash_text.c_str(), l_idx);
        else
            log_it(ZYR_LOG_WARNING,
                   "Failed to schedule UTXO unblocking (may not exist): tx=%s, out_idx=%u, unblock_time=%llu",
                   l_hash_text.c_str(), l_idx, (unsigned long long)l_time);
    }
    return ZYR_LEDGER_TX_CHECK_OK;
}

int s_section(tsd_work &w, const zyr_chain_datum_token_t *a_datum, size_t a_datum_size, zyr_ledger_t *a_ledger,
              size_t a_tsd_size, uint16_t a_type, const uint8_t *a_data, uint32_t a_size, bool a_apply,
              const zyr_hash_fast_t *a_datum_hash)
{
    switch (a_type) {
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_SET_FLAGS:
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_UNSET_FLAGS: {
        const bool l_set = a_type == ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_SET_FLAGS;
        if (a_size != 2)
            return s_size_warning(l_set ? "SET_FLAGS" : "UNSET_FLAGS", a_size);
        uint16_t l_value;
        memcpy(&l_value, a_data, 2);
        // Two bytes of data reach the lower half of the flag word. The complement is taken on 32
        // bits, so UNSET_FLAGS leaves the upper half alone: 0x10003 without 0x0001 becomes
        // 0x10002.
        if (a_apply) {
            if (l_set)
                w.token->flags |= l_value;
            else
                w.token->flags &= ~(uint32_t)l_value;
        }
        return ZYR_LEDGER_TX_CHECK_OK;
    }
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_SIGNS_VALID: {
        if (a_size != 2)
            return s_size_warning("SIGNS_VALID", a_size);
        uint16_t l_value;
        memcpy(&l_value, a_data, 2);
        // Kept in the working state and compared with the keys after the last section, so a datum
        // may raise the number before the sections that add the keys. If the section is repeated,
        // the last value counts.
        w.signs_valid = l_value;
        return ZYR_LEDGER_TX_CHECK_OK;
    }
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_PKEYS_REMOVE: return s_pkeys_remove(w, a_data, a_size);
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_PKEYS_ADD:
        return s_pkeys_add(w, a_datum, a_datum_size, a_tsd_size, a_data, a_size);
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_SUPPLY: return s_total_supply(w, a_data, a_size, a_apply);
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DELEGATE_EMISSION_FROM_STAKE_LOCK:
        return s_delegate(w, a_datum, a_ledger, a_data, a_size, a_apply);
    case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DESCRIPTION: return s_description(w, a_data, a_size, a_apply);
    case ZYR_LEDGER_TOKEN_TSD_UTXO_BLOCKED_ADD:
    case ZYR_LEDGER_TOKEN_TSD_UTXO_BLOCKED_REMOVE:
    case ZYR_LEDGER_TOKEN_TSD_UTXO_BLOCKED_CLEAR:
    case ZYR_LEDGER_TOKEN_TSD_UTXO_FLAGS:
        return s_utxo_section(w, a_datum, a_ledger, a_type, a_data, a_size, a_apply, a_datum_hash);
    default:
        // The types without a case of their own are looked up in the table; one that is not there
        // either refuses the datum and is not skipped.
        for (const list_section &l_sec : c_list_sections)
            if (l_sec.type == a_type)
                return s_list_section(w, l_sec, a_data, a_size, a_apply);
        log_it(ZYR_LOG_ERROR, "Unexpected TSD type %hu", a_type);
        return ZYR_LEDGER_CHECK_BAD_STRUCTURE;
    }
}

} // namespace

int zyr_ledger_pvt_token_tsd_parse(zyr_ledger_token_item_t *token, const zyr_chain_datum_token_t *datum,
                                   size_t datum_size, zyr_ledger_t *ledger, const uint8_t *tsd, size_t tsd_size,
                                   bool apply, const zyr_hash_fast_t *datum_hash)
{
    // Comes before the argument test, so an empty area succeeds whatever the other arguments are.
    // It changes nothing, so the record's entry is not refreshed either.
    if (!tsd_size) {
        if (token)
            log_it(ZYR_LOG_NOTICE, "No TSD sections in datum token");
        return ZYR_LEDGER_TX_CHECK_OK;
    }
    // A record is required for applying but not for a trial. The minimum datum size is what
    // in_datum_signs relies on when it subtracts c_hdr.
    if ((apply && !token) || !datum || !ledger || !tsd || datum_size < c_hdr) {
        zyr_log_sanity();
        return ZYR_LEDGER_CHECK_BAD_ARGS;
    }
    tsd_work w(token);
    for (size_t l_off = 0; l_off < tsd_size;) {
        // l_off is below tsd_size here, so the subtraction cannot wrap; leftover bytes too few for
        // a header refuse the datum.
        if (tsd_size - l_off < c_tsd_hdr) {
            log_it(ZYR_LOG_WARNING, "Incorrect TSD section size, less than header");
            return ZYR_LEDGER_CHECK_BAD_SIZE;
        }
        // Copied with memcpy because a section may start at an odd address, depending on the sizes
        // before it.
        uint16_t l_type;
        uint32_t l_size;
        memcpy(&l_type, tsd + l_off, 2);
        memcpy(&l_size, tsd + l_off + 2, 4);
        // Compares with the bytes left instead of adding to the offset. In an area of 50 bytes
        // with a section at 20, the six header bytes leave 24: a size of 24 passes, 25 is refused.
        if (l_size > tsd_size - l_off - c_tsd_hdr) {
            log_it(ZYR_LOG_WARNING, "Wrong TSD size %llu, exiting TSD parse", (unsigned long long)l_size + 6);
            return ZYR_LEDGER_CHECK_BAD_SIZE;
        }
        int l_rc = s_section(w, datum, datum_size, ledger, tsd_size, l_type, tsd + l_off + c_tsd_hdr, l_size, apply,
                             datum_hash);
        if (l_rc)
            return l_rc;
        // Moves at least one header further, so the loop ends even for a row of empty sections.
        l_off += c_tsd_hdr + l_size;
    }
    // Tested on the final state, and in the trial as well: with 3 signatures needed, a walk that
    // leaves 2 keys is refused before keys or lists reach the record.
    if (w.key_count() < w.signs_valid)
        return ZYR_LEDGER_CHECK_FEW_VALID_SIGNS;
    if (!apply)
        return ZYR_LEDGER_TX_CHECK_OK;
    try {
        // Lists no section changed are left alone. The swapped-out entries are freed together with
        // the working state.
        for (int i = 0; i < 4; i++)
            if (w.lists[i].changed)
                s_record_list(token, (list_id)i).swap(w.lists[i].entries);
        token->auth_signs_valid = w.signs_valid;
        if (w.keys_changed) {
            // token_find hands out the old array: it stays allocated until the record goes.
            token->retired_pkeys.push_back(std::move(token->auth_pkeys));
            token->auth_pkeys = std::move(w.keys);
            // A moved-from vector has no guaranteed content; clearing it makes sure that the
            // destructor frees none of the keys the record now owns.
            w.keys.clear();
            token->auth_pkey_hashes = std::move(w.hashes);
            token->auth_signs_total = token->auth_pkeys.size();
        }
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return ZYR_LEDGER_CHECK_NO_MEMORY;
    }
    // Comes after the commit, so that the entry handed to readers is rebuilt from the new keys,
    // signature number and flags.
    zyr_ledger_pvt_token_entry_refresh(token);
    return ZYR_LEDGER_TX_CHECK_OK;
}
