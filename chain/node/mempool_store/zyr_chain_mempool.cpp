/*
 * The mempool datum store: adding, reading and cleaning a chain's mempool group, the spent-
 * output test and the listing of waiting shared-funds takes.
 */
#include "chain/node/mempool_store/zyr_chain_mempool.h"

#include <json-c/json.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <time.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "chain/common/zyr_chain_datum_decree.h"
#include "chain/common/zyr_chain_datum_token.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "chain/node/base/zyr_chain_node_internal.h"
#include "chain/node/base/zyr_chain_net.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_time.h"
#include "sdk/net/global_db/zyr_global_db.h"

#define LOG_TAG "zyr_chain_mempool"

namespace {

constexpr uint64_t c_stale_s = 259200;      // three days
constexpr uint16_t c_tsd_shared_take = 20;  // marks a take from shared funds
constexpr size_t c_decree_header_size = 46;

const char *s_kind_word(uint16_t a_type)
{
    switch (a_type) {
    case 0xF000: return "token";
    case 0xF100: return "emission";
    case 0x0100: return "transaction";
    case 0x0200: return "DATUM_DECREE";
    case 0x0300:
    case 0x0900: return "DATUM_WASM_CODE";
    case 0x0901: return "DATUM_WASM_DATA";
    case 0x0910: return "DATUM_EVM_CODE";
    case 0x0911: return "DATUM_EVM_DATA";
    case 0x0A00: return "DATUM_ANCHOR";
    case 0x0C00: return "DATUM_CA";
    case 0x0C01: return "DATUM_SIGNER";
    case 0xFFFF: return "DATUM_CUSTOM";
    default: return "DATUM_UNKNOWN";
    }
}

std::string s_hex(const zyr_hash_fast_t &a_hash) { return zyr_node::hash_hex(a_hash); }

std::string s_hash_text(const zyr_hash_fast_t &a_hash, const char *a_out_type)
{
    if (a_out_type && !strcmp(a_out_type, "hex"))
        return s_hex(a_hash);
    return zyr_enc_base58_encode_hash_to_str_static_(&a_hash).text;
}

// A stored value that is a whole datum: at least a header and 15 + payload size bytes.
const zyr_chain_datum_t *s_datum(const uint8_t *a_value, size_t a_size)
{
    return a_value ? zyr_chain_datum_from_bytes(a_value, a_size) : nullptr;
}

// The transaction inside a stored value, when the value is a whole transaction datum.
const zyr_chain_datum_tx_t *s_tx(const uint8_t *a_value, size_t a_size)
{
    const zyr_chain_datum_t *l_datum = s_datum(a_value, a_size);
    if (!l_datum || l_datum->header.type_id != ZYR_CHAIN_DATUM_TX)
        return nullptr;
    return zyr_chain_datum_tx_from_bytes(l_datum->data, l_datum->header.data_size);
}

uint32_t s_le32(const uint8_t *a_p)
{
    return (uint32_t)a_p[0] | (uint32_t)a_p[1] << 8 | (uint32_t)a_p[2] << 16 | (uint32_t)a_p[3] << 24;
}

bool s_decree_well_sized(const zyr_chain_datum_t *a_datum)
{
    size_t l_size = a_datum->header.data_size;
    if (l_size < c_decree_header_size)
        return false;
    return (uint64_t)l_size == c_decree_header_size + (uint64_t)s_le32(a_datum->data + 38) + s_le32(a_datum->data + 42);
}

// The links records came in over: per mempool group, key -> the links it came over (each with
// its note's number), and per link its notes in the order they came, over all groups (a link's
// oldest note goes when its notes cost too many bytes, and, past the bound of all notes' bytes,
// the oldest of the link holding the most; an entry whose note was taken or forgotten is
// skipped, and dropped at the next forget). Links are ordered by the bytes of their entries.
struct arrival_note {
    uint64_t link = 0, seq = 0;
};
struct order_entry {
    std::string group, key;
    uint64_t seq = 0;
    size_t cost = 0;  // zyr_chain_mempool_arrival_note_cost of group and key
};
// The entry (its two strings' control blocks and number), the note, the key's node in its
// group's table, its share of the table's buckets and the allocations' headers and rounding;
// the strings themselves are counted twice, once in the entry and once as the table's names.
constexpr size_t c_note_overhead = 256;
// What a link holding notes costs beside them, counted in the bytes of all links: its node in
// the table of links (with the first block of its list of entries, which a list allocates with
// its first entry) and its places in the orders by bytes.
constexpr size_t c_link_overhead = 1024;
using group_notes = std::unordered_map<std::string, std::vector<arrival_note>>;
std::mutex s_arrivals_lock;
std::map<std::string, group_notes, std::less<>> s_arrivals;
struct link_order {
    std::deque<order_entry> entries;
    size_t bytes = 0;  // the entries' costs
};
std::unordered_map<uint64_t, link_order> s_order;
std::set<std::pair<size_t, uint64_t>> s_order_by_size;  // (bytes, link)
// Groups a pass has read, and per link the bytes of its entries in groups none has (never
// read): past the bound of all notes the link holding the most of those loses first.
std::set<std::string, std::less<>> s_read_groups;
std::unordered_map<uint64_t, size_t> s_unread;
std::set<std::pair<size_t, uint64_t>> s_order_by_unread;  // (bytes never read, link), none of 0
size_t s_order_total = 0;  // bytes of all links' entries, and c_link_overhead a link holding them

bool s_group_unread(const std::string &a_group) { return !s_read_groups.count(a_group); }

// The link's bytes of entries in never-read groups grow by a_add and shrink by a_sub (under
// the lock).
void s_unread_add(uint64_t a_link, size_t a_add, size_t a_sub)
{
    size_t &l_n = s_unread[a_link];
    if (l_n)
        s_order_by_unread.erase({l_n, a_link});
    l_n = l_n + a_add - a_sub;
    if (l_n)
        s_order_by_unread.insert({l_n, a_link});
    else
        s_unread.erase(a_link);
}
uint64_t s_arrival_seq = 0;

constexpr char c_mempool_suffix[] = ".mempool";

// Drops the group's key's note of that number, if it is still there (under the lock).
void s_note_drop(const std::string &a_group, const std::string &a_key, uint64_t a_seq)
{
    auto g = s_arrivals.find(a_group);
    if (g == s_arrivals.end())
        return;
    auto it = g->second.find(a_key);
    if (it == g->second.end())
        return;
    std::vector<arrival_note> &l_notes = it->second;
    l_notes.erase(std::remove_if(l_notes.begin(), l_notes.end(), [&](const arrival_note &n) { return n.seq == a_seq; }),
                  l_notes.end());
    if (l_notes.empty())
        g->second.erase(it);
    if (g->second.empty())
        s_arrivals.erase(g);
}

bool s_note_is(const order_entry &a_entry)
{
    auto g = s_arrivals.find(a_entry.group);
    if (g == s_arrivals.end())
        return false;
    auto it = g->second.find(a_entry.key);
    return it != g->second.end() && std::any_of(it->second.begin(), it->second.end(),
                                                [&](const arrival_note &n) { return n.seq == a_entry.seq; });
}

// The link's oldest note goes (under the lock).
void s_order_pop(uint64_t a_link)
{
    auto it = s_order.find(a_link);
    if (it == s_order.end() || it->second.entries.empty())
        return;
    link_order &l_link = it->second;
    const order_entry &l_front = l_link.entries.front();
    s_order_by_size.erase({l_link.bytes, a_link});
    if (s_group_unread(l_front.group))
        s_unread_add(a_link, 0, l_front.cost);
    s_note_drop(l_front.group, l_front.key, l_front.seq);
    l_link.bytes -= l_front.cost;
    s_order_total -= l_front.cost;
    l_link.entries.pop_front();
    if (l_link.entries.empty()) {
        s_order.erase(it);
        s_order_total -= c_link_overhead;
    } else
        s_order_by_size.insert({l_link.bytes, a_link});
}

} // namespace

bool zyr_chain_mempool_group_is(const char *group)
{
    const size_t l_len = group ? strlen(group) : 0, l_suffix = sizeof c_mempool_suffix - 1;
    return l_len > l_suffix && !strcmp(group + l_len - l_suffix, c_mempool_suffix) && strstr(group, ".chain-");
}

size_t zyr_chain_mempool_arrival_note_cost(const char *group, const char *key)
{
    return c_note_overhead + 2 * ((group ? strlen(group) : 0) + (key ? strlen(key) : 0));
}

bool zyr_chain_mempool_record_fits(const char *key, const void *value, size_t value_len)
{
    const zyr_chain_datum_t *l_datum = key ? s_datum((const uint8_t *)value, value_len) : nullptr;
    zyr_hash_fast_t l_hash;
    return l_datum && zyr_chain_datum_calc_hash(l_datum, &l_hash) && s_hex(l_hash) == key;
}

bool zyr_chain_mempool_arrival_note_fits(const char *group, const char *key)
{
    if (!group || !key || strncmp(key, "0x", 2) || strlen(key) != 66)
        return false;
    for (const char *p = key + 2; *p; p++)
        if (!((*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'F')))
            return false;
    return zyr_chain_mempool_group_chain(group) != nullptr;
}

zyr_chain_t *zyr_chain_mempool_group_chain(const char *group)
{
    if (!group || !zyr_chain_mempool_group_is(group))
        return nullptr;
    for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n))
        for (size_t i = 0; i < n->chains_count; i++) {
            char *l_group = n->chains[i] ? zyr_chain_mempool_group_new(n->chains[i]) : nullptr;
            const bool l_same = l_group && !strcasecmp(l_group, group);
            free(l_group);
            if (l_same)
                return n->chains[i];
        }
    return nullptr;
}

void zyr_chain_mempool_arrival_note(const char *group, const char *key, uint64_t link_addr)
{
    if (!group || !key || !link_addr)
        return;
    try {
        std::lock_guard l_lock(s_arrivals_lock);
        std::vector<arrival_note> &l_notes = s_arrivals[group][key];
        if (std::any_of(l_notes.begin(), l_notes.end(), [&](const arrival_note &n) { return n.link == link_addr; }))
            return;  // the same record again over the same link
        // A full list gives way from the link holding the most notes, when it holds more than
        // this one: links that race every record here first never push out the link a user's
        // record came over (its entry stays with that link, skipped once its note is gone).
        size_t l_replace = SIZE_MAX;
        if (l_notes.size() >= ZYR_CHAIN_MEMPOOL_ARRIVAL_LINKS) {
            auto l_bytes = [&](uint64_t a_link) {
                auto it = s_order.find(a_link);
                return it == s_order.end() ? (size_t)0 : it->second.bytes;
            };
            size_t l_most = 0;
            for (size_t i = 1; i < l_notes.size(); i++)
                if (l_bytes(l_notes[i].link) > l_bytes(l_notes[l_most].link))
                    l_most = i;
            if (l_bytes(l_notes[l_most].link) <= l_bytes(link_addr))
                return;  // the links it came over first keep it
            l_replace = l_most;
        }
        const size_t l_cost = zyr_chain_mempool_arrival_note_cost(group, key);
        link_order &l_mine = s_order[link_addr];
        const bool l_new_link = l_mine.entries.empty();
        // The entry first: a note is never without its entry (an entry without its note is
        // skipped).
        l_mine.entries.push_back({group, key, s_arrival_seq + 1, l_cost});
        s_order_by_size.erase({l_mine.bytes, link_addr});
        l_mine.bytes += l_cost;
        s_order_total += l_cost + (l_new_link ? c_link_overhead : 0);
        s_order_by_size.insert({l_mine.bytes, link_addr});
        if (l_replace != SIZE_MAX)
            l_notes[l_replace] = {link_addr, ++s_arrival_seq};
        else
            l_notes.push_back({link_addr, ++s_arrival_seq});
        if (s_group_unread(l_mine.entries.back().group))
            s_unread_add(link_addr, l_cost, 0);
        while (s_order.count(link_addr) && s_order[link_addr].bytes > ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_PER_LINK)
            s_order_pop(link_addr);
        // Past the bound of all: the link holding the most bytes of notes no pass has read loses
        // its oldest, and only when no link holds such notes, the link holding the most.
        while (s_order_total > ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_ALL && !s_order_by_size.empty())
            s_order_pop(!s_order_by_unread.empty() ? s_order_by_unread.rbegin()->second
                                                   : s_order_by_size.rbegin()->second);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();  // the record is shared out by its signer instead
    }
}

size_t zyr_chain_mempool_arrival_take(const char *group, const char *key, uint64_t *links_out)
{
    if (!group || !key || !links_out)
        return 0;
    std::lock_guard l_lock(s_arrivals_lock);
    auto g = s_arrivals.find(std::string_view(group));
    if (g == s_arrivals.end())
        return 0;
    auto it = g->second.find(key);
    if (it == g->second.end())
        return 0;
    size_t l_count = 0;
    for (const arrival_note &n : it->second)
        links_out[l_count++] = n.link;
    g->second.erase(it);
    if (g->second.empty())
        s_arrivals.erase(g);
    return l_count;
}

uint64_t zyr_chain_mempool_arrival_mark(void)
{
    std::lock_guard l_lock(s_arrivals_lock);
    return s_arrival_seq;
}

void zyr_chain_mempool_arrival_forget_to(const char *group, uint64_t mark)
{
    if (!group)
        return;
    std::lock_guard l_lock(s_arrivals_lock);
    bool l_first_read = false;  // the links' counts of never-read notes change
    try {
        l_first_read = s_read_groups.emplace(group).second;  // a pass reads it
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
    }
    auto g = s_arrivals.find(std::string_view(group));
    if (g == s_arrivals.end() && !l_first_read)
        return;
    if (g != s_arrivals.end()) {
        group_notes &l_group = g->second;
        for (auto it = l_group.begin(); it != l_group.end();) {
            std::vector<arrival_note> &l_notes = it->second;
            l_notes.erase(
                std::remove_if(l_notes.begin(), l_notes.end(), [&](const arrival_note &n) { return n.seq <= mark; }),
                l_notes.end());
            it = l_notes.empty() ? l_group.erase(it) : std::next(it);
        }
        if (l_group.empty())
            s_arrivals.erase(g);
    }
    // Every link's entries of notes no longer there go (taken, forgotten, pushed out).
    s_order_by_size.clear();
    s_order_by_unread.clear();
    s_unread.clear();
    s_order_total = 0;
    for (auto it = s_order.begin(); it != s_order.end();) {
        std::deque<order_entry> &l_entries = it->second.entries;
        l_entries.erase(std::remove_if(l_entries.begin(), l_entries.end(), [](const order_entry &e) { return !s_note_is(e); }),
                        l_entries.end());
        if (l_entries.empty()) {
            it = s_order.erase(it);
            continue;
        }
        size_t l_bytes = 0, l_unread = 0;
        for (const order_entry &e : l_entries) {
            l_bytes += e.cost;
            if (s_group_unread(e.group))
                l_unread += e.cost;
        }
        it->second.bytes = l_bytes;
        s_order_total += l_bytes + c_link_overhead;
        s_order_by_size.insert({l_bytes, it->first});
        if (l_unread) {
            s_unread[it->first] = l_unread;
            s_order_by_unread.insert({l_unread, it->first});
        }
        ++it;
    }
}

bool zyr_chain_datum_calc_hash(const zyr_chain_datum_t *datum, zyr_hash_fast_t *out)
{
    if (!datum || !out)
        return false;
    if (!datum->header.data_size)
        return zyr_hash_fast(&datum->header, ZYR_CHAIN_DATUM_HEADER_SIZE, out);
    return zyr_hash_fast(datum->data, datum->header.data_size, out);
}

char *zyr_chain_mempool_datum_add(const zyr_chain_datum_t *datum, const zyr_chain_t *chain,
                                  const char *hash_out_type)
{
    if (!datum) {
        zyr_log_sanity();
        return nullptr;
    }
    zyr_hash_fast_t l_hash;
    zyr_chain_datum_calc_hash(datum, &l_hash);
    const std::string l_key = s_hex(l_hash), l_text = s_hash_text(l_hash, hash_out_type);
    const char *l_kind = s_kind_word(datum->header.type_id);
    if (datum->header.type_id == ZYR_CHAIN_DATUM_TOKEN_EMISSION && chain) {
        size_t l_size = datum->header.data_size;
        zyr_chain_datum_token_emission_t *l_ems = zyr_chain_datum_emission_read(datum->data, &l_size);
        uint64_t l_ems_net = l_ems ? l_ems->hdr.address.net_id : 0;
        free(l_ems);
        if (l_ems_net != chain->net_id) {
            log_it(ZYR_LOG_WARNING,
                   "Datum emission with hash %s NOT placed in mempool: wallet addr net ID %llu != %llu chain net ID",
                   l_text.c_str(), (unsigned long long)l_ems_net, (unsigned long long)chain->net_id);
            return nullptr;
        }
    }
    char *l_group = zyr_chain_mempool_group_new(chain);
    int l_rc = l_group ? zyr_global_db_set_sync(l_group, l_key.c_str(), datum, zyr_chain_datum_size(datum), false) : -1;
    if (l_rc) {
        log_it(ZYR_LOG_WARNING, "Can't place datum %s with hash %s in mempool group %s", l_kind, l_text.c_str(),
               l_group ? l_group : "(null)");
        free(l_group);
        return nullptr;
    }
    log_it(ZYR_LOG_NOTICE, "Datum %s with hash %s was placed in mempool group %s", l_kind, l_text.c_str(), l_group);
    free(l_group);
    return strdup(l_text.c_str());
}

zyr_chain_datum_t *zyr_chain_mempool_datum_get(const zyr_chain_t *chain, const char *key_text)
{
    char *l_group = zyr_chain_mempool_group_new(chain);
    if (!l_group || !key_text) {
        free(l_group);
        return nullptr;
    }
    size_t l_size = 0;
    uint8_t *l_value = zyr_global_db_get_sync(l_group, key_text, &l_size, nullptr, nullptr);
    if (!l_value) {
        if (char *l_hex = zyr_enc_base58_to_hex_str_from_str(key_text)) {
            l_value = zyr_global_db_get_sync(l_group, l_hex, &l_size, nullptr, nullptr);
            free(l_hex);
        }
    }
    free(l_group);
    if (l_value && !s_datum(l_value, l_size)) {
        free(l_value);
        return nullptr;
    }
    return (zyr_chain_datum_t *)l_value;
}

void zyr_chain_mempool_filter(const zyr_chain_t *chain, int *removed)
{
    if (removed)
        *removed = 0;
    if (!chain)
        return;
    const uint64_t l_limit = (uint64_t)zyr_clock_wall_s() - c_stale_s;
    char l_limit_str[64] = "";
    zyr_time_to_str_rfc822(l_limit_str, sizeof(l_limit_str), l_limit);
    char *l_group = zyr_chain_mempool_group_new(chain);
    size_t l_count = 0;
    zyr_global_db_obj_t *l_objs = l_group ? zyr_global_db_get_all_sync(l_group, &l_count) : nullptr;
    int l_removed = 0;
    for (size_t i = 0; i < l_count; i++) {
        const zyr_global_db_obj_t &l_obj = l_objs[i];
        const char *l_why = nullptr;
        std::string l_buf;
        const zyr_chain_datum_t *l_datum = nullptr;
        zyr_hash_fast_t l_hash;
        if (!l_obj.value || !l_obj.value_len) {
            l_why = ": empty (possibly trash) value";
        } else if (!(l_datum = s_datum(l_obj.value, l_obj.value_len))) {
            l_why = ". The size of the datum defined by the function and the size specified in the record do not match.";
        } else if (zyr_chain_datum_calc_hash(l_datum, &l_hash), s_hex(l_hash) != (l_obj.key ? l_obj.key : "")) {
            l_why = ". The hash of the contents of the datum does not match the key.";
        } else if (l_datum->header.ts_create < l_limit) {
            l_buf = ". The datum in the mempool was created after the " + std::string(l_limit_str) + ".";
            l_why = l_buf.c_str();
        } else if (l_datum->header.type_id == ZYR_CHAIN_DATUM_DECREE && !s_decree_well_sized(l_datum)) {
            l_why = ". Decree datums do not have a valid size.";
        }
        if (!l_why)
            continue;
        zyr_global_db_del_sync(l_group, l_obj.key);
        l_removed++;
        log_it(ZYR_LOG_NOTICE, "Removed datum from mempool with \"%s\" key group %s%s", l_obj.key, l_group, l_why);
    }
    zyr_global_db_objs_delete(l_objs, l_count);
    free(l_group);
    log_it(ZYR_LOG_NOTICE, "Filter removed: %i records.", l_removed);
    if (removed)
        *removed = l_removed;
}

bool zyr_chain_mempool_out_is_used(uint64_t net_id, const zyr_hash_fast_t *tx_hash, int out_idx)
{
    char *l_group = zyr_chain_net_get_gdb_group_mempool_by_chain_type(zyr_chain_net_by_id(net_id), CHAIN_TYPE_TX);
    if (!l_group) {
        const zyr_chain_net_view_t *l_net = zyr_chain_net_view_by_id(net_id);
        log_it(ZYR_LOG_ERROR, "%s: mempool group not found\n", l_net && l_net->name ? l_net->name : "(null)");
        return false;
    }
    if (!tx_hash) {
        free(l_group);
        return false;
    }
    size_t l_count = 0;
    zyr_global_db_obj_t *l_objs = zyr_global_db_get_all_sync(l_group, &l_count);
    free(l_group);
    bool l_used = false;
    for (size_t i = 0; i < l_count && !l_used; i++) {
        const zyr_chain_datum_tx_t *l_tx = s_tx(l_objs[i].value, l_objs[i].value_len);
        if (!l_tx)
            continue;
        zyr_tx_walk(l_tx, [&](uint8_t *a_item, size_t, size_t) {
            // in and in_cond share the layout of their previous hash and index
            if (*a_item == ZYR_CHAIN_TX_ITEM_TYPE_IN || *a_item == ZYR_CHAIN_TX_ITEM_TYPE_IN_COND) {
                const zyr_chain_tx_in_t *l_in = (const zyr_chain_tx_in_t *)a_item;
                if (l_in->prev_idx == (uint32_t)out_idx && !memcmp(&l_in->prev_hash, tx_hash, sizeof(*tx_hash)))
                    l_used = true;
            }
            return !l_used;
        });
    }
    zyr_global_db_objs_delete(l_objs, l_count);
    return l_used;
}

int zyr_chain_shared_tx_find_in_mempool(const zyr_chain_t *chain, const zyr_hash_fast_t *final_tx_hash,
                                        json_object *hashes)
{
    if (!final_tx_hash || !hashes)
        return 0;
    char *l_group = zyr_chain_mempool_group_new(chain);
    size_t l_count = 0;
    zyr_global_db_obj_t *l_objs = l_group ? zyr_global_db_get_all_sync(l_group, &l_count) : nullptr;
    free(l_group);
    int l_found = 0;
    for (size_t i = 0; i < l_count; i++) {
        const zyr_chain_datum_tx_t *l_tx = s_tx(l_objs[i].value, l_objs[i].value_len);
        if (!l_tx || !zyr_chain_datum_tx_item_get_tsd_by_type(l_tx, c_tsd_shared_take))
            continue;
        bool l_spends = false;
        zyr_tx_walk(l_tx, [&](uint8_t *a_item, size_t, size_t) {
            if (*a_item == ZYR_CHAIN_TX_ITEM_TYPE_IN_COND &&
                !memcmp(&((const zyr_chain_tx_in_cond_t *)a_item)->prev_hash, final_tx_hash, sizeof(*final_tx_hash)))
                l_spends = true;
            return !l_spends;
        });
        if (!l_spends)
            continue;
        zyr_hash_fast_t l_hash;
        zyr_chain_datum_tx_get_hash(l_tx, &l_hash);
        json_object_array_add(hashes, json_object_new_string(s_hex(l_hash).c_str()));
        l_found++;
    }
    zyr_global_db_objs_delete(l_objs, l_count);
    return l_found;
}
