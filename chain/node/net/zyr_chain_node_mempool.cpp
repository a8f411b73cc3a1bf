/*
 * Node mempool processing.
 */
#include "chain/node/net/zyr_chain_node_mempool.h"

#include "chain/common/zyr_chain_datum_token.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/ledger/zyr_ledger_codes.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/net/zyr_chain_net_verify.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_driver.h"
#include "sdk/net/global_db/zyr_global_db_pkt.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/net/zyr_cluster.h"
#include "sdk/net/zyr_stream.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#define LOG_TAG "zyr_chain_node"

namespace {

bool s_debug_more()
{
    return zyr_config_get_item_bool_default(g_config, "node", "debug_more", false);
}

// The consensus minimum fee of the chain's network (zero without a session).
uint256_t s_consensus_min_fee(const zyr_chain_t *a_chain)
{
    return zyr_chain_tessal_get_fee(a_chain->net_id);
}

int s_cmp(const uint256_t &a, const uint256_t &b)
{
    if (a.hi != b.hi)
        return a.hi < b.hi ? -1 : 1;
    if (a.lo != b.lo)
        return a.lo < b.lo ? -1 : 1;
    return 0;
}

std::string s_coins(uint256_t a_value)
{
    const char *l_coins = nullptr;
    (void)zyr_uint256_to_char(a_value, &l_coins);
    return l_coins ? l_coins : "0.0";
}

bool s_autoproc(const zyr_chain_t *a_chain, uint16_t a_type)
{
    for (uint16_t i = 0; i < a_chain->autoproc_datum_types_count; i++)
        if (a_chain->autoproc_datum_types && a_chain->autoproc_datum_types[i] == a_type)
            return true;
    return false;
}

// The fee rule of "tessal" chains: false when the transaction must wait (told when a_tell).
bool s_fee_passes(zyr_chain_t *a_chain, zyr_chain_net_t *a_net, const zyr_chain_datum_t *a_datum, const char *a_key,
                  bool a_tell)
{
    const auto *l_tx = (const zyr_chain_datum_tx_t *)a_datum->data;
    uint256_t l_fee = uint256_0;
    if (!zyr_chain_datum_tx_get_fee_value(l_tx, &l_fee) && (l_fee.hi || l_fee.lo)) {
        uint256_t l_min = s_consensus_min_fee(a_chain);
        if (s_cmp(l_fee, l_min) < 0) {
            if (!a_tell)
                return false;
            std::string l_fee_text = s_coins(l_fee);
            log_it(ZYR_LOG_WARNING, "Fee %s is lower than minimum fee %s for tx %s", l_fee_text.c_str(),
                   s_coins(l_min).c_str(), a_key);
            return false;
        }
        return true;
    }
    if (a_net && zyr_ledger_tx_poa_signed(a_net->ledger, l_tx)) {
        log_it(ZYR_LOG_DEBUG, "Process service tx without fee");
        return true;
    }
    if (a_tell)
        log_it(ZYR_LOG_WARNING, "Can't get fee value from tx %s", a_key);
    return false;
}

// Datums that stay because they may become valid later (their previous transaction, an
// emission, signatures or a decree not there yet), per chain, by record key: when this node
// first found each waiting, and its code. Each is logged once, when it starts waiting; a
// transaction waits at most "waiting_ttl" seconds, and at most "waiting_max" transactions wait
// per chain, both in section "mempool". Entries of records no longer in the mempool go at the
// end of each pass, so the table never outgrows the group.
//
// The waiting places are shared out by the key that signed a transaction (its first signature)
// and by where its mempool record came from: the links it came in over (noted by the sync
// channel as it stores a peer's records, zyr_chain_mempool_arrival_note; of a record that came
// over several, the one with the fewest waiting transactions in the pass, so a peer that races
// another's records to this node does not pull them into its own share), or, for a record with
// no such note (this node's own, or one stored before a restart), the node that signed the
// record when that is this node or one of the group's links, else one share for all other
// signers. A record's signer is whoever its sender chose; the link is not. Past the count
// bound the largest share loses one of its own until the bound holds: the larger of the
// largest key share and the largest origin share, and within it a part of its largest share of
// the other kind, the keys seen only now counting together (s_evict_by_share). One key's or
// one peer's flood so evicts its own transactions, never another's, and a flood under keys of
// its own loses its surplus before a user's several transactions in the same share.
//
// Lines per datum (" ! Datum … remains", " ! Delete datum …") are logged at most
// c_datum_lines_per_minute a minute per chain; the rest are counted in the pass's summary line.
// The one clock's monotonic reading, as a std::chrono clock.
struct waiting_clock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<waiting_clock>;
    static time_point now() { return time_point(duration((rep)zyr_clock_mono_ns())); }
};
struct waiting_entry {
    waiting_clock::time_point since;
    int code = 0;
    bool tx = false;
    bool dropped = false;  // deleted by a bound: a copy read before the deletion landed is not new
    uint64_t pass = 0;
    uint64_t first_pass = 0;  // the pass that first found it waiting
    std::string signer;  // key hash of the transaction's first signature, empty without one
    std::string origin;  // for the pass: "L" and a link's node address, else record_signer
    std::string record_signer;  // the record's signer's share (s_record_signer)
    std::vector<uint64_t> links;  // the links the record came over (at most ZYR_CHAIN_MEMPOOL_ARRIVAL_LINKS)
};
struct chain_waiting {
    std::unordered_map<std::string, waiting_entry> by_key;
    uint64_t pass = 0;
    // The notes' number before the last pass read: notes up to it that this pass does not take
    // go at its end. A note is made before its record is stored, so a pass that read between
    // the two must leave it to the next pass.
    uint64_t arrival_mark = 0;
    waiting_clock::time_point lines_since;
    size_t lines = 0;
    bool read_whole = false;   // a pass read the group whole since the table was made
    uint64_t judged_state = 0; // the network's state (s_net_state) the waiting datums were last judged in
    // Datums handed to the chain (its block in the making) that are still in the group, with
    // when they were handed: a round that ends without its block drops what it held, so what is
    // still here after c_offer_again is handed again (the oldest first, at most c_read_page a
    // pass), as a whole read once did at every pass.
    std::unordered_map<std::string, waiting_clock::time_point> offered;
    // Datums whose waiting was told, the latest c_told_max: a datum that goes from the group and
    // comes back (a peer's record given back for its sender's share and brought again by the
    // synchronisation) waits again untold.
    std::unordered_set<std::string> told;
    std::deque<std::string> told_order;
};
constexpr auto c_offer_again = std::chrono::seconds(10);
constexpr size_t c_told_max = 4096;

// Whether the datum's waiting is still to be told, noting it told (the caller holds the lock).
bool s_first_tell(chain_waiting &a_waiting, const std::string &a_key)
{
    if (!a_waiting.told.insert(a_key).second)
        return false;
    a_waiting.told_order.push_back(a_key);
    while (a_waiting.told_order.size() > c_told_max) {
        a_waiting.told.erase(a_waiting.told_order.front());
        a_waiting.told_order.pop_front();
    }
    return true;
}
constexpr uint64_t c_waiting_ttl_default = 600;
constexpr uint64_t c_waiting_max_default = 1000;
constexpr size_t c_datum_lines_per_minute = 100;

// True while the chain may log one more line per datum this minute (the caller holds the lock).
bool s_datum_line_allowed(chain_waiting &a_waiting, waiting_clock::time_point a_now)
{
    if (a_now - a_waiting.lines_since >= std::chrono::minutes(1)) {
        a_waiting.lines_since = a_now;
        a_waiting.lines = 0;
    }
    if (a_waiting.lines >= c_datum_lines_per_minute)
        return false;
    a_waiting.lines++;
    return true;
}

std::string s_waiting_share_id(const zyr_hash_fast_t &a_hash)
{
    return std::string((const char *)a_hash.raw, sizeof a_hash.raw);
}

// The key hash of the transaction's first signature, or empty.
std::string s_tx_signer(const zyr_chain_datum_t *a_datum)
{
    const auto *l_tx = (const zyr_chain_datum_tx_t *)a_datum->data;
    const size_t l_size = a_datum->header.data_size;
    // Only a transaction whole within the datum's bytes is walked.
    if (l_size < ZYR_CHAIN_DATUM_TX_HEADER_SIZE || l_tx->header.tx_items_size > l_size - ZYR_CHAIN_DATUM_TX_HEADER_SIZE)
        return {};
    zyr_sign_t *l_sign = zyr_chain_datum_tx_get_sign(l_tx, 0);
    zyr_hash_fast_t l_hash;
    return l_sign && zyr_sign_get_pkey_hash(l_sign, &l_hash) ? s_waiting_share_id(l_hash) : std::string();
}

// The share of a record with no note of its link, by its signer: the key hash of this node's
// key or of a node among the group's links; any other signer (a key the sender may make afresh
// for every record) shares one ("U"), as does an unsigned record (empty).
std::string s_record_signer(const zyr_store_obj_t &a_obj, const char *a_group)
{
    zyr_hash_fast_t l_hash;
    if (!a_obj.sign || !zyr_sign_get_pkey_hash(a_obj.sign, &l_hash))
        return std::string();
    zyr_global_db_instance_t *l_dbi = zyr_global_db_instance_get_default();
    zyr_hash_fast_t l_own;
    if (l_dbi && l_dbi->signing_key && !zyr_enc_key_get_pkey_hash(l_dbi->signing_key, &l_own) &&
        !memcmp(&l_own, &l_hash, sizeof l_hash))
        return s_waiting_share_id(l_hash);
    zyr_global_db_cluster_t *l_cluster = l_dbi ? zyr_global_db_cluster_by_group(l_dbi, a_group) : nullptr;
    const zyr_stream_node_addr_t l_addr = zyr_stream_node_addr_from_sign(a_obj.sign);
    if (l_cluster && l_cluster->links_cluster && l_addr.uint64 &&
        zyr_cluster_member_find_role(l_cluster->links_cluster, &l_addr) >= 0)
        return s_waiting_share_id(l_hash);
    return "U";
}

// The share name of a link: "L" and its node address.
std::string s_link_origin(uint64_t a_link)
{
    std::string l_out(1 + sizeof a_link, 'L');
    memcpy(l_out.data() + 1, &a_link, sizeof a_link);
    return l_out;
}

// Each waiting transaction's origin for the pass: of the links its record came over the one
// with the fewest waiting transactions (each counts on every link it came over), else the
// record's signer.
using waiting_txs = std::vector<std::pair<const std::string *, waiting_entry *>>;
void s_assign_origins(const waiting_txs &a_txs)
{
    std::unordered_map<uint64_t, size_t> l_count;
    for (const auto &[key, e] : a_txs)
        for (uint64_t l : e->links)
            l_count[l]++;
    for (const auto &[key, e] : a_txs) {
        if (e->links.empty()) {
            e->origin = e->record_signer;
            continue;
        }
        uint64_t l_best = e->links.front();
        for (uint64_t l : e->links)
            if (l_count[l] < l_count[l_best])
                l_best = l;
        e->origin = s_link_origin(l_best);
    }
}

// Chooses which of the waiting transactions go so that at most a_max stay: the largest share
// (by signer or by origin, see above) loses one, again and again; a_pass is the pass's number
// (a transaction first seen in it arrived in this pass). Keys of the chosen.
//
// Inside the share, its keys of the other kind (a cell: one signer's part of an origin share,
// or one origin's part of a signer share) are ranked by their part, except that the keys seen
// only now count together as one part: those with one transaction in the share, and those all
// of whose transactions arrived in this pass. A key with several transactions, one of which
// waited before this pass, is ranked by its own part against that one. When the part of the
// keys seen only now is the larger, its keys with several transactions are ranked by their
// part against those with one, which count together again and lose evenly, one at random.
// So a flood of transactions each under a key of its own loses its surplus before a user's
// several transactions in the same share, also after a restart (all arrived in one pass then,
// and the user's key is the one with several), while one key's flood of many is still the
// first of its share to go, new or waiting. Equal parts are ordered at random.
std::vector<std::string> s_evict_by_share(const waiting_txs &a_txs, size_t a_max, uint64_t a_pass)
{
    std::vector<std::string> l_out;
    if (a_txs.size() <= a_max)
        return l_out;
    // Dimension 0: signers; dimension 1: origins. A cell is one (signer, origin) pair.
    std::unordered_map<std::string, size_t> l_ids[2];
    enum class kind { waited, new_several, single };
    struct cell {
        size_t id[2];
        std::vector<const std::string *> keys;
        kind k = kind::single;
        bool waited = false;  // one of its transactions waited before this pass
        size_t single_pos[2] = {0, 0};  // a single's place in its shares' lists of singles
    };
    std::vector<cell> l_cells;
    std::map<std::pair<size_t, size_t>, size_t> l_cell_of;
    for (const auto &[key, e] : a_txs) {
        const std::string *l_names[2] = {&e->signer, &e->origin};
        size_t l_id[2];
        for (int d = 0; d < 2; d++)
            l_id[d] = l_ids[d].try_emplace(*l_names[d], l_ids[d].size()).first->second;
        auto [it, inserted] = l_cell_of.try_emplace({l_id[0], l_id[1]}, l_cells.size());
        if (inserted)
            l_cells.push_back({{l_id[0], l_id[1]}, {}});
        l_cells[it->second].keys.push_back(key);
        if (e->first_pass < a_pass)
            l_cells[it->second].waited = true;
    }
    // Per share: its size, its waited keys by part, its keys with several transactions seen only
    // now by part, its single ones, and the part of all it has seen only now. Equal sizes are
    // ordered by a random tag each share, each cell and each share's two counted-together parts
    // draw: which of them goes first is not the newest or the oldest, nothing a sender can aim
    // for.
    static thread_local std::mt19937_64 s_rng{std::random_device{}()};
    using ranked = std::tuple<size_t, uint64_t, size_t>;  // size, tag, id
    struct share {
        size_t total = 0, now_total = 0;
        uint64_t tag = 0, now_tag = 0, singles_tag = 0;
        std::set<ranked> waited, new_several;
        std::vector<size_t> singles;  // cells
    };
    std::vector<share> l_shares[2] = {std::vector<share>(l_ids[0].size()), std::vector<share>(l_ids[1].size())};
    std::vector<uint64_t> l_cell_tag(l_cells.size());
    std::set<ranked> l_by_size[2];
    for (int d = 0; d < 2; d++)
        for (share &sh : l_shares[d]) {
            sh.tag = s_rng();
            sh.now_tag = s_rng();
            sh.singles_tag = s_rng();
        }
    for (size_t c = 0; c < l_cells.size(); c++) {
        cell &l_cell = l_cells[c];
        l_cell_tag[c] = s_rng();
        l_cell.k = l_cell.keys.size() == 1 ? kind::single : l_cell.waited ? kind::waited : kind::new_several;
        for (int d = 0; d < 2; d++) {
            share &sh = l_shares[d][l_cell.id[d]];
            sh.total += l_cell.keys.size();
            if (l_cell.k != kind::waited)
                sh.now_total += l_cell.keys.size();
            if (l_cell.k == kind::single) {
                l_cell.single_pos[d] = sh.singles.size();
                sh.singles.push_back(c);
            } else {
                (l_cell.k == kind::waited ? sh.waited : sh.new_several).insert({l_cell.keys.size(), l_cell_tag[c], c});
            }
        }
    }
    for (int d = 0; d < 2; d++)
        for (size_t i = 0; i < l_shares[d].size(); i++)
            l_by_size[d].insert({l_shares[d][i].total, l_shares[d][i].tag, i});
    auto larger = [](const std::set<ranked> &a_set, size_t a_size, uint64_t a_tag) {
        return !a_set.empty() && std::make_pair(std::get<0>(*a_set.rbegin()), std::get<1>(*a_set.rbegin())) >
                                     std::make_pair(a_size, a_tag);
    };
    for (size_t n = a_txs.size(); n > a_max; n--) {
        const ranked l_top0 = *l_by_size[0].rbegin(), l_top1 = *l_by_size[1].rbegin();
        const int d = std::get<0>(l_top1) > std::get<0>(l_top0) ? 1 : 0;
        share &l_share = l_shares[d][std::get<2>(d ? l_top1 : l_top0)];
        size_t c;
        if (larger(l_share.waited, l_share.now_total, l_share.now_tag))
            c = std::get<2>(*l_share.waited.rbegin());
        else if (larger(l_share.new_several, l_share.singles.size(), l_share.singles_tag))
            c = std::get<2>(*l_share.new_several.rbegin());
        else
            c = l_share.singles[std::uniform_int_distribution<size_t>(0, l_share.singles.size() - 1)(s_rng)];
        cell &l_cell = l_cells[c];
        const size_t l_pick = std::uniform_int_distribution<size_t>(0, l_cell.keys.size() - 1)(s_rng);
        l_out.push_back(*l_cell.keys[l_pick]);
        l_cell.keys[l_pick] = l_cell.keys.back();
        l_cell.keys.pop_back();
        for (int k = 0; k < 2; k++) {
            const size_t id = l_cell.id[k];
            share &sh = l_shares[k][id];
            l_by_size[k].erase({sh.total, sh.tag, id});
            l_by_size[k].insert({--sh.total, sh.tag, id});
            if (l_cell.k != kind::waited)
                sh.now_total--;
            if (l_cell.k == kind::single) {
                // The single's place goes to the share's last single.
                const size_t l_pos = l_cell.single_pos[k], l_last = sh.singles.back();
                sh.singles[l_pos] = l_last;
                l_cells[l_last].single_pos[k] = l_pos;
                sh.singles.pop_back();
            } else {
                std::set<ranked> &l_set = l_cell.k == kind::waited ? sh.waited : sh.new_several;
                l_set.erase({l_cell.keys.size() + 1, l_cell_tag[c], c});
                if (!l_cell.keys.empty())
                    l_set.insert({l_cell.keys.size(), l_cell_tag[c], c});
            }
        }
    }
    return l_out;
}

// Keys written or erased in each mempool group a pass has read whole, told by the database as
// each write holds: the next pass reads only those. Past c_changed_keys_max keys, or a group
// erased whole, the next pass reads the group whole again (in pages).
struct group_changes {
    std::unordered_set<std::string> keys;
    bool whole = false;
};
constexpr size_t c_changed_keys_max = 65536;
constexpr size_t c_read_page = 256;  // records a page of a whole read
// Never destroyed: the database may tell a write while the process exits.
std::mutex &s_changes_lock()
{
    static std::mutex *m = new std::mutex;
    return *m;
}
std::unordered_map<std::string, group_changes> &s_changes()
{
    static auto *m = new std::unordered_map<std::string, group_changes>;
    return *m;
}
void s_on_written(const char *a_group, const char *a_key)
{
    if (!a_group)
        return;
    try {
        std::lock_guard l_lock(s_changes_lock());
        auto it = s_changes().find(a_group);
        if (it == s_changes().end() || it->second.whole)
            return;
        if (!a_key || it->second.keys.size() >= c_changed_keys_max) {
            it->second.whole = true;
            it->second.keys.clear();
            return;
        }
        it->second.keys.insert(a_key);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        std::lock_guard l_lock(s_changes_lock());
        if (auto it = s_changes().find(a_group); it != s_changes().end())
            it->second.whole = true;
    }
}

// A number that changes when the network's chains or ledger take or lose something a waiting
// datum may need (a transaction, an emission, a decree arrive in some atom of its chains).
uint64_t s_net_state(const zyr_chain_net_t *a_net)
{
    if (!a_net)
        return 0;
    uint64_t l_state = a_net->ledger ? zyr_ledger_count_from_to(a_net->ledger, 0, 0) * 0x9E3779B97F4A7C15ULL : 0;
    for (size_t i = 0; i < a_net->chains_count; i++) {
        zyr_chain_t *c = a_net->chains ? a_net->chains[i] : nullptr;
        if (c && c->cb.callback_count_atom)
            l_state = (l_state ^ c->cb.callback_count_atom(c)) * 0x100000001B3ULL + i;
    }
    return l_state;
}

std::mutex &s_waiting_lock()
{
    static std::mutex m;
    return m;
}
// Shared: a pass keeps its chain's table while a forget runs beside it.
std::map<std::pair<uint64_t, uint64_t>, std::shared_ptr<chain_waiting>> &s_waiting()
{
    static std::map<std::pair<uint64_t, uint64_t>, std::shared_ptr<chain_waiting>> m;
    return m;
}

enum class process_outcome { unchecked, taken, waits, leaves };

// Verification codes of a datum that may become valid later (what it spends, an emission,
// signatures or a decree not there yet): it waits in the mempool.
bool s_may_wait(int a_code) { return a_code == 8 || a_code == 24 || a_code == 15 || a_code == -1113; }

process_outcome s_process(zyr_chain_t *chain, zyr_chain_datum_t *datum, const char *hash_text, int *code_out)
{
    if (s_debug_more()) {
        if (datum && datum->header.type_id == ZYR_CHAIN_DATUM_TOKEN_EMISSION)
            log_it(ZYR_LOG_INFO, "Processing EMISSION datum, hash=%s", hash_text ? hash_text : "NULL");
        log_it(ZYR_LOG_DEBUG, "zyr_chain_node_mempool_process: datum type_id=%u, hash=%s",
               datum ? (unsigned)datum->header.type_id : 0u, hash_text ? hash_text : "NULL");
    }
    if (!chain || !datum)
        return process_outcome::unchecked;
    if (!chain->cb.callback_add_datums) {
        log_it(ZYR_LOG_ERROR, "Not found chain callback for datums processing");
        return process_outcome::unchecked;
    }
    zyr_hash_fast_t l_key_hash, l_real_hash;
    if (!hash_text || zyr_chain_hash_fast_from_hex_str(hash_text, &l_key_hash)) {
        log_it(ZYR_LOG_WARNING, "Can't get datum hash from hash string");
        return process_outcome::unchecked;
    }
    if (!zyr_chain_datum_calc_hash(datum, &l_real_hash) || memcmp(&l_key_hash, &l_real_hash, sizeof l_real_hash)) {
        log_it(ZYR_LOG_WARNING, "Datum hash from mempool key and real datum hash are different");
        return process_outcome::unchecked;
    }
    int l_code = zyr_chain_net_verify_datum_for_add(chain, datum, &l_key_hash);
    if (code_out)
        *code_out = l_code;
    if (l_code == 0) {
        (void)chain->cb.callback_add_datums(chain, &datum, 1);
        return process_outcome::taken;
    }
    return s_may_wait(l_code) ? process_outcome::waits : process_outcome::leaves;
}

void s_delete(const char *a_group, const std::string &a_key, int a_code, bool a_log = true)
{
    if (a_log)
        log_it(ZYR_LOG_INFO, " ! Delete datum %s from mempool", a_key.c_str());
    char l_reason[16];
    int l_len = snprintf(l_reason, sizeof l_reason, "%d", a_code);
    (void)zyr_global_db_del_ex(a_group, a_key.c_str(), l_reason, (size_t)l_len + 1, nullptr, nullptr);
}

} // namespace

bool zyr_chain_node_mempool_process(zyr_chain_t *chain, zyr_chain_datum_t *datum, const char *hash_text, int *code_out)
{
    int l_code = 0;
    if (s_process(chain, datum, hash_text, &l_code) != process_outcome::leaves)
        return false;
    if (code_out)
        *code_out = l_code;
    return true;
}

bool zyr_chain_node_mempool_peer_record_keep(zyr_chain_t *chain, const void *value, size_t value_len,
                                             const char *hash_text, int *code_out)
{
    if (code_out)
        *code_out = 0;
    if (!chain)
        return true;
    if (!value || value_len <= ZYR_CHAIN_DATUM_HEADER_SIZE)
        return true;  // not a datum: the mempool pass sets it aside as it always did
    auto *l_datum = (zyr_chain_datum_t *)value;
    if (value_len != ZYR_CHAIN_DATUM_HEADER_SIZE + (uint64_t)l_datum->header.data_size)
        return true;
    const uint16_t l_type = l_datum->header.type_id;
    zyr_hash_fast_t l_key_hash, l_real_hash;
    const bool l_keyed = hash_text && !zyr_chain_hash_fast_from_hex_str(hash_text, &l_key_hash) &&
                         zyr_chain_datum_calc_hash(l_datum, &l_real_hash) &&
                         !memcmp(&l_key_hash, &l_real_hash, sizeof l_real_hash);
    if (l_type == ZYR_CHAIN_DATUM_TX) {
        // Under a key that is not its hash, or not a transaction's bytes: no pass would ever take it.
        if (!l_keyed || !zyr_chain_datum_tx_from_bytes(l_datum->data, l_datum->header.data_size))
            return false;
    }
    // What the pass judges, judged as the pass would now: a datum the chain refuses for a reason
    // no later datum mends (a bad signature, wrong amounts, an output already spent, an unknown
    // token, below the network's fee) goes now, not after it was stored and passed on. One that
    // waits for what this node does not hold yet (the transaction it spends, an emission,
    // signatures, a decree) is kept; the pass bounds how long and how many wait. A "tessal"
    // validator's minimum fee is its own price, not the chain's: a transaction below it waits
    // in the mempool for a validator that takes it, so it is kept and passed on here.
    if (!l_keyed || !s_autoproc(chain, l_type))
        return true;
    // The checks' own lines (one a datum, and again each time a peer offers a refused one) are
    // left out up to errors: the channel tells a sender's refused records in one counted line.
    const zyr_log_level l_quiet = zyr_log_thread_quiet_below(ZYR_LOG_CRITICAL);
    const int l_code = zyr_chain_net_verify_datum_for_add(chain, l_datum, &l_key_hash);
    // Too few valid signatures waits for more of them (another datum, signed further); a first
    // signature that does not verify over this datum's own bytes never will.
    const bool l_bad_sign = l_code == ZYR_LEDGER_CHECK_FEW_VALID_SIGNS && l_type == ZYR_CHAIN_DATUM_TX &&
                            zyr_chain_datum_tx_verify_sign((zyr_chain_datum_tx_t *)l_datum->data, 0) != 0;
    (void)zyr_log_thread_quiet_below(l_quiet);
    if (l_code == 0 || (s_may_wait(l_code) && !l_bad_sign))
        return true;
    if (code_out)
        *code_out = l_code;
    return false;
}

void zyr_chain_node_mempool_process_all(zyr_chain_t *chain, bool force)
{
    if (!chain)
        return;
    zyr_chain_net_t *l_net = zyr_chain_net_by_id(chain->net_id);
    if (!force && (!l_net || !l_net->mempool_autoproc))
        return;
    char *l_group = zyr_chain_mempool_group_new(chain);
    if (!l_group)
        return;
    static std::once_flag s_listening;
    std::call_once(s_listening, [] { zyr_global_db_written_cb_set(s_on_written); });
    // Notes of the links records came in over up to here: what the next pass's read does not
    // take either is of records no longer there (or never stored), and goes at its end.
    const uint64_t l_arrival_mark = zyr_chain_mempool_arrival_mark();
    const bool l_tessal = zyr_chain_get_cs_type(chain) && !strcmp(zyr_chain_get_cs_type(chain), "tessal");
    const uint64_t l_ttl_s = _zyr_config_get_item_uint(g_config, "mempool", "waiting_ttl", c_waiting_ttl_default);
    const uint64_t l_max = _zyr_config_get_item_uint(g_config, "mempool", "waiting_max", c_waiting_max_default);
    const auto l_ttl = std::chrono::seconds(std::min<uint64_t>(l_ttl_s, UINT32_MAX));
    const waiting_clock::time_point l_now = waiting_clock::now();
    const uint64_t l_state = s_net_state(l_net);
    size_t l_dropped_old = 0, l_lines_held = 0;
    std::shared_ptr<chain_waiting> l_waiting;
    uint64_t l_pass = 0, l_forget_to = 0;
    // What this pass reads: the whole group the first time (and when too much changed), else the
    // keys written since the last pass; and the waiting datums again only when the network took
    // or lost something since they were judged, or something new came into the group.
    bool l_whole = false, l_rejudge = false;
    std::vector<std::string> l_changed;
    try {
        {
            std::lock_guard l_lock(s_waiting_lock());
            std::shared_ptr<chain_waiting> &l_slot = s_waiting()[{chain->net_id, chain->id}];
            if (!l_slot)
                l_slot = std::make_shared<chain_waiting>();
            l_waiting = l_slot;
            l_pass = ++l_waiting->pass;
            l_forget_to = l_waiting->arrival_mark;
            l_waiting->arrival_mark = std::max(l_waiting->arrival_mark, l_arrival_mark);
            l_whole = !l_waiting->read_whole;
            l_waiting->read_whole = true;
            l_rejudge = l_waiting->judged_state != l_state;
            l_waiting->judged_state = l_state;
        }
        std::lock_guard l_lock(s_changes_lock());
        auto [it, inserted] = s_changes().try_emplace(l_group);
        l_whole = l_whole || inserted || it->second.whole;
        if (!l_whole)
            l_changed.assign(it->second.keys.begin(), it->second.keys.end());
        it->second.keys.clear();
        it->second.whole = false;
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        free(l_group);
        return;
    }
    l_rejudge = l_rejudge || !l_changed.empty();
    // One line per datum while the chain's budget lasts; afterwards counted for the summary.
    // Whether the budget takes one more line; a line it does not take is counted for the summary.
    auto line_allowed = [&] {
        bool l_allowed;
        {
            std::lock_guard l_lock(s_waiting_lock());
            l_allowed = s_datum_line_allowed(*l_waiting, waiting_clock::now());
        }
        if (!l_allowed)
            l_lines_held++;
        return l_allowed;
    };
    auto datum_line = [&](const char *a_format, const char *a_key) {
        if (line_allowed())
            log_it(ZYR_LOG_INFO, a_format, a_key);
    };
    std::unordered_set<std::string> l_seen;  // keys read in this pass
    size_t l_count = 0;
    bool l_offered_again = false;  // the datum judged is one handed to the chain before (told once)
    // Judges one record of the group (deleted ones too: they only take their link notes).
    auto judge = [&](zyr_store_obj_t &l_obj) {
        if (!l_obj.key)
            return;
        l_count++;
        try {
            l_seen.insert(l_obj.key);
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();
        }
        uint64_t l_links[ZYR_CHAIN_MEMPOOL_ARRIVAL_LINKS];
        const size_t l_link_count = zyr_chain_mempool_arrival_take(l_group, l_obj.key, l_links);
        if (l_obj.flags & ZYR_GLOBAL_DB_RECORD_DEL)
            return;
        if (!l_obj.value || l_obj.value_len <= ZYR_CHAIN_DATUM_HEADER_SIZE)
            return;
        auto *l_datum = (zyr_chain_datum_t *)l_obj.value;
        if (l_obj.value_len != ZYR_CHAIN_DATUM_HEADER_SIZE + (uint64_t)l_datum->header.data_size)
            return;
        if (l_datum->header.type_id == ZYR_CHAIN_DATUM_TOKEN && s_debug_more()) {
            const auto *l_token = (const zyr_chain_datum_token_t *)l_datum->data;
            char l_ticker[sizeof l_token->ticker + 1] = "";
            if (l_datum->header.data_size >= sizeof(zyr_chain_datum_token_t))
                memcpy(l_ticker, l_token->ticker, sizeof l_token->ticker);
            log_it(ZYR_LOG_DEBUG, "Checking if token datum '%s' needs processing in chain '%s' (autoproc_count=%u)",
                   l_ticker, chain->name, (unsigned)chain->autoproc_datum_types_count);
        }
        if (!s_autoproc(chain, l_datum->header.type_id))
            return;
        int l_dropped_code = 0;
        bool l_known = false;
        {
            std::lock_guard l_lock(s_waiting_lock());
            auto it = l_waiting->by_key.find(l_obj.key);
            l_known = it != l_waiting->by_key.end();
            if (l_known && it->second.dropped) {
                it->second.pass = l_pass;
                l_dropped_code = it->second.code;
            }
        }
        if (l_dropped_code) {
            s_delete(l_group, l_obj.key, l_dropped_code, false);
            return;
        }
        const bool l_tx = l_datum->header.type_id == ZYR_CHAIN_DATUM_TX;
        int l_code = 0;
        process_outcome l_outcome;
        // Whether a datum that starts waiting is told: once a datum, not again when it waits
        // again after it went from the group and came back.
        auto first_tell = [&] {
            try {
                std::lock_guard l_lock(s_waiting_lock());
                return s_first_tell(*l_waiting, l_obj.key);
            } catch (const std::bad_alloc &) {
                zyr_log_alloc_error();
                return true;
            }
        };
        // A transaction below the fee rule waits like one whose input is not there yet (told
        // once, when it starts waiting; the waiting bounds hold for it).
        if (l_tx && l_tessal && !s_fee_passes(chain, l_net, l_datum, l_obj.key, false)) {
            // Within the chain's lines a minute, as every line a datum: the rest counted.
            if (!l_known && first_tell() && line_allowed())
                (void)s_fee_passes(chain, l_net, l_datum, l_obj.key, true);
            l_outcome = process_outcome::waits;
            l_code = ZYR_LEDGER_TX_FEE_TOO_LOW;
        } else {
            l_outcome = s_process(chain, l_datum, l_obj.key, &l_code);
        }
        try {
            std::lock_guard l_lock(s_waiting_lock());
            if (l_outcome == process_outcome::taken)
                l_waiting->offered[l_obj.key] = l_now;
            else
                l_waiting->offered.erase(l_obj.key);
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();  // handed again only by a later whole read
        }
        if (l_outcome == process_outcome::leaves) {
            datum_line(" ! Delete datum %s from mempool", l_obj.key);
            s_delete(l_group, l_obj.key, l_code, false);
            return;
        }
        if (l_outcome != process_outcome::waits) {
            if (!l_offered_again)
                datum_line(" ! Datum %s remains in mempool", l_obj.key);
            return;
        }
        bool l_fresh = false, l_expired = false;
        try {
            // Read outside the table's lock: it asks the database's clusters.
            const std::string l_record_signer = l_known ? std::string() : s_record_signer(l_obj, l_group);
            std::lock_guard l_lock(s_waiting_lock());
            auto [it, inserted] = l_waiting->by_key.try_emplace(l_obj.key);
            waiting_entry &e = it->second;
            if (inserted) {
                e.since = l_now;
                e.first_pass = l_pass;
                if (l_tx)
                    e.signer = s_tx_signer(l_datum);
                e.record_signer = l_record_signer;
            }
            for (size_t k = 0; k < l_link_count; k++)
                if (e.links.size() < ZYR_CHAIN_MEMPOOL_ARRIVAL_LINKS &&
                    std::find(e.links.begin(), e.links.end(), l_links[k]) == e.links.end())
                    e.links.push_back(l_links[k]);
            l_fresh = inserted;
            e.code = l_code;
            e.tx = l_tx;
            e.pass = l_pass;
            l_expired = l_tx && l_now - e.since >= l_ttl;
            e.dropped = l_expired;
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();  // it is looked at again on the next pass
        }
        if (l_expired) {
            l_dropped_old++;
            s_delete(l_group, l_obj.key, l_code, false);
        } else if (l_fresh && l_code != ZYR_LEDGER_TX_FEE_TOO_LOW && first_tell()) {
            datum_line(" ! Datum %s remains in mempool", l_obj.key);
        }
    };
    if (l_whole) {
        // In pages, so a large group is never held whole; its pages go back to the system.
        zyr_global_db_driver_hash_t l_cursor = c_zyr_global_db_driver_hash_blank;
        for (bool l_end = false; !l_end;) {
            size_t l_n = c_read_page;
            zyr_store_obj_t *l_objs = zyr_global_db_driver_cond_read(l_group, l_cursor, &l_n, true);
            if (!l_objs)
                l_n = 0;
            size_t l_recs = 0, l_bytes = 0;
            for (size_t i = 0; i < l_n; i++) {
                zyr_global_db_driver_hash_t h = zyr_global_db_driver_hash_get(&l_objs[i]);
                if (zyr_global_db_driver_hash_is_blank(&h))
                    continue;
                l_cursor = h;
                l_recs++;
                l_bytes += l_objs[i].value_len;
                judge(l_objs[i]);
            }
            l_end = l_recs < c_read_page;
            zyr_store_obj_free(l_objs, l_n);
            zyr_global_db_memory_freed(l_bytes);
        }
    } else {
        auto read_key = [&](const std::string &a_key) {
            if (l_seen.count(a_key))
                return;
            zyr_store_obj_t *l_obj = zyr_global_db_get_raw_sync(l_group, a_key.c_str());
            if (!l_obj) {
                (void)l_seen.insert(a_key);  // gone: its entry goes
                std::lock_guard l_lock(s_waiting_lock());
                l_waiting->offered.erase(a_key);
                return;
            }
            judge(*l_obj);
            zyr_store_obj_free(l_obj, 1);
        };
        try {
            for (const std::string &k : l_changed)
                read_key(k);
            if (l_rejudge) {
                std::vector<std::string> l_waiting_keys;
                {
                    std::lock_guard l_lock(s_waiting_lock());
                    for (const auto &[k, e] : l_waiting->by_key)
                        if (!e.dropped)
                            l_waiting_keys.push_back(k);
                }
                for (const std::string &k : l_waiting_keys)
                    read_key(k);
            }
            // What was handed to the chain a while ago and is still here is handed again.
            std::vector<std::pair<waiting_clock::time_point, std::string>> l_again;
            {
                std::lock_guard l_lock(s_waiting_lock());
                for (const auto &[k, t] : l_waiting->offered)
                    if (l_now - t >= c_offer_again && !l_seen.count(k))
                        l_again.emplace_back(t, k);
            }
            if (l_again.size() > c_read_page) {
                std::nth_element(l_again.begin(), l_again.begin() + c_read_page, l_again.end());
                l_again.resize(c_read_page);
            }
            l_offered_again = true;
            for (const auto &a : l_again)
                read_key(a.second);
            l_offered_again = false;
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();
        }
    }
    if (l_whole) {
        // A whole read found every datum still here: what it did not find is gone.
        std::lock_guard l_lock(s_waiting_lock());
        for (auto it = l_waiting->offered.begin(); it != l_waiting->offered.end();)
            it = l_seen.count(it->first) ? std::next(it) : l_waiting->offered.erase(it);
    }
    log_it(ZYR_LOG_DEBUG, "zyr_chain_node_mempool_process_all: Found %zu datums in mempool for chain '%s' (group: %s)",
           l_count, chain->name, l_group);
    if (l_forget_to)
        zyr_chain_mempool_arrival_forget_to(l_group, l_forget_to);
    // Entries of records gone from the mempool (taken, deleted, or removed by others) go: all
    // those a whole read did not find, those of keys read and not found waiting. A waiting
    // transaction not read again still waits only its time; past the count bound the largest
    // shares lose their own.
    std::vector<std::pair<std::string, int>> l_over, l_old;
    {
        std::lock_guard l_lock(s_waiting_lock());
        waiting_txs l_txs;
        try {
            for (auto it = l_waiting->by_key.begin(); it != l_waiting->by_key.end();) {
                waiting_entry &e = it->second;
                if (e.pass < l_pass && (l_whole || l_seen.count(it->first))) {
                    it = l_waiting->by_key.erase(it);  // a later pass running beside this one keeps its own
                    continue;
                }
                if (e.pass < l_pass) {
                    e.pass = l_pass;
                    if (e.tx && !e.dropped && l_now - e.since >= l_ttl) {
                        e.dropped = true;
                        l_old.push_back({it->first, e.code});
                    }
                }
                if (e.tx && !e.dropped)
                    l_txs.push_back({&it->first, &e});
                ++it;
            }
            if (l_txs.size() > l_max) {
                s_assign_origins(l_txs);
                for (std::string &key : s_evict_by_share(l_txs, (size_t)l_max, l_pass)) {
                    waiting_entry &e = l_waiting->by_key[key];
                    e.dropped = true;
                    l_over.push_back({std::move(key), e.code});
                }
            }
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();
            l_over.clear();
        }
    }
    l_dropped_old += l_old.size();
    for (const auto &o : l_old)
        s_delete(l_group, o.first, o.second, false);
    for (const auto &o : l_over)
        s_delete(l_group, o.first, o.second, false);
    if (l_dropped_old || !l_over.empty())
        log_it(ZYR_LOG_WARNING,
               "Chain '%s': %zu transactions waited longer than %llu s and %zu more than the %llu that may wait "
               "were deleted from the mempool",
               chain->name, l_dropped_old, (unsigned long long)l_ttl_s, l_over.size(), (unsigned long long)l_max);
    if (l_lines_held)
        log_it(ZYR_LOG_INFO, "Chain '%s': %zu more datums stay or leave the mempool (past %zu lines a minute, not logged one by one)",
               chain->name, l_lines_held, c_datum_lines_per_minute);
    free(l_group);
}

void zyr_chain_node_mempool_forget(const zyr_chain_t *chain)
{
    if (!chain)
        return;
    {
        std::lock_guard l_lock(s_waiting_lock());
        s_waiting().erase({chain->net_id, chain->id});
    }
    // The next pass reads the group whole again.
    if (char *l_group = zyr_chain_mempool_group_new(chain)) {
        std::lock_guard l_lock(s_changes_lock());
        s_changes().erase(l_group);
        free(l_group);
    }
}
