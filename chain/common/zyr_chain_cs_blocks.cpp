// The blocks chain type: verification, the add path, iterators, counters, purge and delete.
#include "chain/common/zyr_chain_cs_blocks.h"

#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <new>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "chain/common/zyr_chain_cell.h"
#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks_internal.h"

#define LOG_TAG "zyr_chain_cs_blocks"

using zyr_blocks::fork_branch;

namespace {

std::atomic<bool> s_seed_mode{false};
std::atomic<bool> s_debug_more{false};

constexpr size_t c_hdr = ZYR_CHAIN_BLOCK_HEADER_SIZE;

struct hash_text {
    char s[67];
    explicit hash_text(const zyr_hash_fast_t *h) { zyr_chain_hash_fast_to_hex_str(h, s); }
};

zyr_chain_cs_blocks_state_t *s_state(zyr_chain_t *chain)
{
    zyr_chain_cs_blocks_t *b = zyr_chain_cs_blocks_get(chain);
    return b ? b->state : nullptr;
}

bool s_hard_accepted(const zyr_chain_cs_blocks_state_t *st, const zyr_hash_fast_t *hash)
{
    return st->hard_accept.count(*hash) != 0;
}

bool s_hash_eq(const zyr_hash_fast_t *a, const zyr_hash_fast_t *b) { return !memcmp(a, b, sizeof(*a)); }

// `stored`: the block is read back from this node's own cell, where it went only once accepted;
// the rule for new genesis blocks (seed mode or the static genesis) judges what a peer or the
// consensus offers, not what the node already holds.
// The chain and the number of the block this thread's verificator is judging (-1: not known).
struct verifying_place {
    const zyr_chain_t *chain = nullptr;
    int64_t number = -1;
};
thread_local verifying_place t_verifying;

long s_fork_point(zyr_chain_cs_blocks_state_t *st, const fork_branch *br);

zyr_chain_atom_verdict_t s_verify(zyr_chain_t *chain, void *atom, size_t size, const zyr_hash_fast_t *hash,
                                  bool stored)
{
    zyr_chain_cs_blocks_t *blocks = zyr_chain_cs_blocks_get(chain);
    if (!chain || !atom || !size || !hash || !blocks || !blocks->state) {
        zyr_log_sanity();
        return ATOM_REJECT;
    }
    zyr_chain_cs_blocks_state_t *st = blocks->state;
    auto *block = (const zyr_chain_block_t *)atom;
    hash_text ht(hash);
    if (size <= c_hdr) {
        log_it(ZYR_LOG_WARNING, "Size of block %s is %zd that is equal or less then block's header size %zd", ht.s,
               (ssize_t)size, (ssize_t)c_hdr);
        return ATOM_REJECT;
    }
    size_t off = zyr_chain_block_get_sign_offset(block, size);
    if (!off) {
        log_it(ZYR_LOG_WARNING, "Block %s with size %zu parsing error", ht.s, size);
        return ATOM_REJECT;
    }
    size_t declared = c_hdr + block->hdr.meta_n_datum_n_signs_size;
    bool hdr_ok = (block->hdr.version <= 1 && off == block->hdr.meta_n_datum_n_signs_size) || size == declared;
    if (!hdr_ok && !s_hard_accepted(st, hash)) {
        log_it(ZYR_LOG_WARNING, "Incorrect size %zu of block %s, expected %zu", declared, ht.s, size);
        return ATOM_REJECT;
    }
    // Signatures must fill the block exactly.
    while (off + c_hdr + ZYR_SIGN_HEADER_SIZE < size) {
        const auto *s = (const zyr_sign_t *)(block->meta_n_datum_n_sign + off);
        uint64_t ss = (uint64_t)ZYR_SIGN_HEADER_SIZE + s->header.sign_pkey_size + s->header.sign_size;
        if (ss > size - c_hdr - off)
            break; // would pass the end: leave the remainder as trailing bytes
        off += ss;
    }
    if (size != c_hdr + off && !s_hard_accepted(st, hash)) {
        log_it(ZYR_LOG_WARNING, "Incorrect size %zu of block %s, expected %zu", c_hdr + off, ht.s, size);
        return ATOM_REJECT;
    }
    uint64_t now = (uint64_t)zyr_clock_wall_s();
    if (!block->hdr.ts_created || block->hdr.ts_created > now + 600) {
        log_it(ZYR_LOG_WARNING, "Incorrect block %s timestamp", ht.s);
        return ATOM_REJECT;
    }
    zyr_chain_atom_verdict_t verdict = ATOM_REJECT;
    int64_t number = -1;  // the block's number where it would stand (its branch's, for a fork)
    if (zyr_chain_block_meta_get(block, size, ZYR_CHAIN_BLOCK_META_GENESIS)) {
        number = 0;
        static const zyr_hash_fast_t zero{};
        if (st->blocks_count.load()) {
            log_it(ZYR_LOG_WARNING, "Can't accept genesis block %s: already present data in blockchain", ht.s);
            return ATOM_REJECT;
        }
        if (stored) {
            log_it(ZYR_LOG_NOTICE, "Accepting stored genesis block %s", ht.s);
            verdict = ATOM_ACCEPT;
        } else if (s_seed_mode.load()) {
            log_it(ZYR_LOG_NOTICE, "Accepting new genesis block %s", ht.s);
            verdict = ATOM_ACCEPT;
        } else if (s_hash_eq(hash, &st->static_genesis_hash) && !s_hash_eq(hash, &zero)) {
            log_it(ZYR_LOG_NOTICE, "Accepting static genesis block %s", ht.s);
            verdict = ATOM_ACCEPT;
        } else {
            hash_text sg(&st->static_genesis_hash);
            log_it(ZYR_LOG_WARNING,
                   "Can't accept genesis block %s: seed mode not enabled or hash mismatch with static genesis block "
                   "%s in configuration",
                   ht.s, sg.s);
            return ATOM_REJECT;
        }
    } else {
        auto *prev = (const zyr_hash_fast_t *)zyr_chain_block_meta_get(block, size, ZYR_CHAIN_BLOCK_META_PREV);
        if (!prev) {
            log_it(ZYR_LOG_WARNING, "Block %s isn't a genesis one but not contains previous block hash in metadata",
                   ht.s);
            return ATOM_REJECT;
        }
        bool dbg = s_debug_more.load();
        if (dbg) {
            hash_text pt(prev);
            log_it(ZYR_LOG_DEBUG, "Verify new block with hash %s. Previous block hash is %s", ht.s, pt.s);
        }
        // The tip is read without the lock: the count is published after the entry.
        zyr_chain_block_cache_t *tip = nullptr;
        if (st->blocks_count.load()) {
            pthread_rwlock_rdlock(&st->main_lock);
            tip = st->blocks.empty() ? nullptr : st->blocks.back();
            pthread_rwlock_unlock(&st->main_lock);
        }
        if (tip && s_hash_eq(&tip->block_hash, prev)) {
            verdict = ATOM_ACCEPT;
            number = (int64_t)tip->block_number + 1;
        } else {
            bool placed = false;
            pthread_rwlock_rdlock(&st->main_lock);
            pthread_rwlock_rdlock(&st->fork_lock);
            for (fork_branch *br : st->forks) {
                if (br->entries.empty())
                    continue;
                if (br->by_hash.count(*hash)) {
                    if (dbg)
                        log_it(ZYR_LOG_DEBUG, "Block already exist in forked branch.");
                    pthread_rwlock_unlock(&st->fork_lock);
                    pthread_rwlock_unlock(&st->main_lock);
                    return ATOM_PASS;
                }
                if (s_hash_eq(&br->entries.back()->block_hash, prev)) {
                    if (dbg)
                        log_it(ZYR_LOG_DEBUG, "Accept block to a forked branch.");
                    verdict = ATOM_ACCEPT;
                    placed = true;
                    const long point = s_fork_point(st, br);
                    if (point >= 0)
                        number = point + 1 + (int64_t)br->entries.size();
                    break;
                }
                if (br->by_hash.count(*prev)) {
                    if (dbg)
                        log_it(ZYR_LOG_DEBUG, "Found previous block in forked branch. Can't add block into branch "
                                              "because previous block is not last in the branch.");
                    pthread_rwlock_unlock(&st->fork_lock);
                    pthread_rwlock_unlock(&st->main_lock);
                    return ATOM_PASS;
                }
            }
            pthread_rwlock_unlock(&st->fork_lock);
            // The main chain is searched through its hash index, however far back the block
            // names: a branch of any length that passes verification reaches the fork choice.
            if (!placed && st->by_hash.count(*hash)) {
                if (dbg)
                    log_it(ZYR_LOG_DEBUG, "Block is already exist in main branch.");
                pthread_rwlock_unlock(&st->main_lock);
                return ATOM_PASS;
            }
            if (!placed) {
                auto it = st->by_hash.find(*prev);
                if (it != st->by_hash.end()) {
                    placed = true;
                    number = (int64_t)it->second->block_number + 1;
                    if (it->second->block_number + 1 < st->blocks.size()) {
                        if (dbg)
                            log_it(ZYR_LOG_DEBUG, "New fork!");
                        verdict = ATOM_FORK;
                    } else {
                        if (dbg)
                            log_it(ZYR_LOG_DEBUG, "Accept block to a main branch.");
                        verdict = ATOM_ACCEPT;
                    }
                }
            }
            pthread_rwlock_unlock(&st->main_lock);
            if (!placed) {
                if (dbg)
                    log_it(ZYR_LOG_DEBUG, "Can't find valid previous block in chain or forked branches.");
                return ATOM_REJECT;
            }
        }
    }
    const verifying_place was_verifying = t_verifying;
    t_verifying = {chain, number};
    const int verified = blocks->callback_block_verify ? blocks->callback_block_verify(blocks, block, hash, size) : 0;
    t_verifying = was_verifying;
    if (verified) {
        if (s_hard_accepted(st, hash))
            return verdict;
        log_it(ZYR_LOG_WARNING, "Block %s rejected by block verificator", ht.s);
        return ATOM_REJECT;
    }
    return verdict;
}

// Indexes the datums of a new main-chain entry.
void s_index_datums(zyr_chain_cs_blocks_state_t *st, zyr_chain_block_cache_t *e)
{
    pthread_rwlock_wrlock(&st->datum_lock);
    for (size_t i = 0; i < e->datum_count; i++) {
        if (e->datum[i]->header.type_id == ZYR_CHAIN_DATUM_TX)
            st->tx_count.fetch_add(1);
        if (st->datum_index.count(e->datum_hash[i]))
            continue;
        auto *idx = (zyr_chain_block_datum_index_t *)calloc(1, sizeof(zyr_chain_block_datum_index_t));
        if (!idx) {
            zyr_log_alloc_error();
            break;
        }
        idx->datum_hash = e->datum_hash[i];
        idx->block_cache = e;
        idx->datum_index = i;
        strcpy(idx->token_ticker, "0");
        idx->order = st->datum_order.size();
        st->datum_order.push_back(idx);
        st->datum_index.emplace(idx->datum_hash, idx);
    }
    pthread_rwlock_unlock(&st->datum_lock);
}

zyr_chain_atom_verdict_t s_callback_atom_verify(zyr_chain_t *chain, void *atom, size_t size,
                                                const zyr_hash_fast_t *hash)
{
    return s_verify(chain, atom, size, hash, false);
}

std::atomic<zyr_chain_cs_blocks_switch_notify_t> s_switch_notify{nullptr};
std::atomic<zyr_chain_cs_blocks_load_notify_t> s_load_notify{nullptr};
// The chain whose block read from a cell this thread is checking.
thread_local const zyr_chain_t *t_reading_cells = nullptr;

// Takes the main chain's entries after index `keep` out (newest first out of the indexes);
// returns them oldest first. Under the main lock for writing.
std::vector<zyr_chain_block_cache_t *> s_main_cut(zyr_chain_t *chain, zyr_chain_cs_blocks_state_t *st, size_t keep)
{
    std::vector<zyr_chain_block_cache_t *> cut(st->blocks.begin() + (long)keep, st->blocks.end());
    st->blocks.resize(keep);
    std::unordered_set<const zyr_chain_block_cache_t *> gone(cut.begin(), cut.end());
    for (zyr_chain_block_cache_t *e : cut)
        st->by_hash.erase(e->block_hash);
    if (!st->blocks.empty())
        st->blocks.back()->next = nullptr;
    pthread_rwlock_wrlock(&st->datum_lock);
    for (zyr_chain_block_cache_t *e : cut)
        for (size_t i = 0; i < e->datum_count; i++)
            if (e->datum[i]->header.type_id == ZYR_CHAIN_DATUM_TX)
                st->tx_count.fetch_sub(1);
    // The datums are indexed in main-chain order: those of the cut entries are the last ones.
    while (!st->datum_order.empty() && gone.count(st->datum_order.back()->block_cache)) {
        st->datum_index.erase(st->datum_order.back()->datum_hash);
        free(st->datum_order.back());
        st->datum_order.pop_back();
    }
    pthread_rwlock_unlock(&st->datum_lock);
    st->blocks_count.store(st->blocks.size());
    chain->atom_num_last = st->blocks.size();
    return cut;
}

// Appends the entries to the main chain, numbered and linked. Under the main lock for writing.
void s_main_append(zyr_chain_t *chain, zyr_chain_cs_blocks_state_t *st, zyr_chain_block_cache_t *e)
{
    e->block_number = st->blocks.size();
    e->prev = st->blocks.empty() ? nullptr : st->blocks.back();
    e->next = nullptr;
    if (e->prev)
        e->prev->next = e;
    st->blocks.push_back(e);
    st->by_hash.emplace(e->block_hash, e);
    st->blocks_count.store(st->blocks.size());
    chain->atom_num_last = st->blocks.size();
}

// The main-chain index of the block a branch grows from, or -1 when the main chain does not
// hold it. Under the main lock.
long s_fork_point(zyr_chain_cs_blocks_state_t *st, const fork_branch *br)
{
    const zyr_chain_block_cache_t *first = br->entries.empty() ? nullptr : br->entries.front();
    auto *prev = first ? (const zyr_hash_fast_t *)zyr_chain_block_meta_get(first->block, first->block_size,
                                                                            ZYR_CHAIN_BLOCK_META_PREV)
                       : nullptr;
    auto it = prev ? st->by_hash.find(*prev) : st->by_hash.end();
    return it == st->by_hash.end() ? -1 : (long)it->second->block_number;
}

// True when the branch growing from main-chain block `point` takes the main chain's place: it
// is longer than the `after` blocks the main chain holds past that block, or as long and its
// first block's hash is the lower (compared byte by byte). Under the main and fork locks.
bool s_branch_wins(zyr_chain_cs_blocks_state_t *st, const fork_branch *br, size_t point, size_t after)
{
    if (br->entries.size() != after)
        return br->entries.size() > after;
    return after && memcmp(&br->entries.front()->block_hash, &st->blocks[point + 1]->block_hash,
                           sizeof(zyr_hash_fast_t)) < 0;
}

zyr_chain_atom_verdict_t s_callback_atom_add(zyr_chain_t *chain, void *atom, size_t size, const zyr_hash_fast_t *hash,
                                             bool new_atom)
{
    zyr_chain_cs_blocks_t *blocks = zyr_chain_cs_blocks_get(chain);
    if (!blocks || !atom || !hash)
        return ATOM_REJECT;
    zyr_chain_cs_blocks_state_t *st = blocks->state;
    std::lock_guard<std::recursive_mutex> adding(st->add_mutex);
    // The consensus's check asks whether the block is one read from the cells.
    const zyr_chain_t *was_reading = t_reading_cells;
    t_reading_cells = new_atom ? nullptr : chain;
    zyr_chain_atom_verdict_t verdict = s_verify(chain, atom, size, hash, !new_atom);
    t_reading_cells = was_reading;
    if (verdict != ATOM_ACCEPT && verdict != ATOM_FORK)
        return verdict;
    auto *block = (zyr_chain_block_t *)atom;
    if (new_atom) { // a block from the network or the consensus: keep a copy and store it
        void *copy = malloc(size);
        if (!copy) {
            zyr_log_alloc_error();
            return ATOM_REJECT;
        }
        memcpy(copy, atom, size);
        block = (zyr_chain_block_t *)copy;
    }
    auto *prev = (const zyr_hash_fast_t *)zyr_chain_block_meta_get(block, size, ZYR_CHAIN_BLOCK_META_PREV);
    pthread_rwlock_wrlock(&st->main_lock);
    bool to_main = verdict == ATOM_ACCEPT && (st->blocks.empty() ? !prev : prev && s_hash_eq(&st->blocks.back()->block_hash, prev));
    // A new block is stored before the chain takes it: the chain holds what its cells hold, so
    // a block that cannot be written is refused (the cell says so once) and comes again later.
    if (new_atom && chain->storage_path) {
        zyr_chain_cell_t *cell = zyr_chain_cell_create_fill(chain, block->hdr.cell_id);
        if (!cell || zyr_chain_cell_file_append(cell, block, size)) {
            pthread_rwlock_unlock(&st->main_lock);
            if (s_debug_more.load()) {
                hash_text ht(hash);
                log_it(ZYR_LOG_DEBUG, "Block %s not taken: it can't be stored in its cell", ht.s);
            }
            free(block);
            return ATOM_REJECT;
        }
    }
    zyr_chain_block_cache_t *e =
        zyr_chain_block_cache_new(hash, block, size, to_main ? st->blocks.size() : 0);
    if (!e) {
        pthread_rwlock_unlock(&st->main_lock);
        if (new_atom)
            free(block);
        return ATOM_REJECT;
    }
    if (new_atom || !chain->is_mapped)
        st->owned_blocks.push_back(block);
    std::vector<zyr_chain_block_cache_t *> dropped, taken;
    if (to_main) {
        s_main_append(chain, st, e);
    } else {
        pthread_rwlock_wrlock(&st->fork_lock);
        fork_branch *target = nullptr;
        for (fork_branch *br : st->forks)
            if (prev && !br->entries.empty() && s_hash_eq(&br->entries.back()->block_hash, prev))
                target = br;
        const bool starts = !target;
        if (!target) {
            target = new (std::nothrow) fork_branch();
            if (!target) {
                pthread_rwlock_unlock(&st->fork_lock);
                pthread_rwlock_unlock(&st->main_lock);
                zyr_log_alloc_error();
                zyr_chain_block_cache_delete(e);
                return ATOM_REJECT;  // its bytes stay the chain's: a later offer finds them stored
            }
            st->forks.push_back(target);
        }
        target->entries.push_back(e);
        target->by_hash.emplace(e->block_hash, e);
        const long point = s_fork_point(st, target);
        const size_t after = point < 0 ? 0 : st->blocks.size() - (size_t)point - 1;
        if (starts) {
            hash_text ht(hash);
            log_it(ZYR_LOG_WARNING, "Chain %s.%s: block %s starts a fork branch after main-chain block %ld of %zu",
                   chain->net_name, chain->name, ht.s, point, st->blocks.size());
        }
        // Every block of the branch passed the consensus's verification on its way in: a branch
        // longer than the main chain after their common block takes its place, and what it
        // replaces stays as a branch. Of two as long, the one whose first block after the
        // common block has the lower hash holds it, on every node alike, so that linked halves
        // of a network that made blocks at the same pace meet on one head.
        if (point >= 0 && s_branch_wins(st, target, (size_t)point, after)) {
            taken = std::move(target->entries);
            dropped = s_main_cut(chain, st, (size_t)point + 1);
            for (zyr_chain_block_cache_t *t : taken)
                s_main_append(chain, st, t);
            target->entries = dropped;
            target->by_hash.clear();
            for (zyr_chain_block_cache_t *d : dropped)
                target->by_hash.emplace(d->block_hash, d);
            if (dropped.empty()) {  // nothing was left after the fork point: no branch stays
                st->forks.erase(std::find(st->forks.begin(), st->forks.end(), target));
                delete target;
            }
            hash_text ht(hash);
            log_it(ZYR_LOG_WARNING,
                   "Chain %s.%s: a fork branch of %zu blocks after main-chain block %ld, now ending with %s, is "
                   "%s the %zu main-chain blocks after it: the main chain switches to it, and the blocks "
                   "it replaces stay a fork branch",
                   chain->net_name, chain->name, taken.size(), point, ht.s,
                   taken.size() > dropped.size() ? "longer than" : "as long as, and first by its first block's hash of,",
                   dropped.size());
        }
        pthread_rwlock_unlock(&st->fork_lock);
    }
    pthread_rwlock_unlock(&st->main_lock);
    st->taken_count.fetch_add(1);
    if (to_main)
        s_index_datums(st, e);
    // A block read from the cells is told as it joins the main chain, alone or with its branch.
    zyr_chain_cs_blocks_load_notify_t load_notify = new_atom ? nullptr : s_load_notify.load();
    if (taken.empty()) {
        if (to_main && load_notify)
            load_notify(chain, nullptr, 0, &e, 1);
        return to_main ? verdict : ATOM_FORK;
    }
    for (zyr_chain_block_cache_t *t : taken)
        s_index_datums(st, t);
    if (zyr_chain_cs_blocks_switch_notify_t notify = s_switch_notify.load(); notify && new_atom)
        notify(chain, dropped.data(), dropped.size(), taken.data(), taken.size());
    if (load_notify)
        load_notify(chain, dropped.data(), dropped.size(), taken.data(), taken.size());
    return ATOM_ACCEPT;
}

// Loading: the main branch's last block is taken out again when the refused block after it
// does not name it as its previous one (a block's bytes are covered only by the next block's
// link, so the damage may be in either). Its datums were indexed last and leave the index.
bool s_callback_atom_drop_last(zyr_chain_t *chain, const zyr_hash_fast_t *last_hash, const void *next,
                               size_t next_size)
{
    zyr_chain_cs_blocks_state_t *st = s_state(chain);
    if (!st || !last_hash)
        return false;
    const zyr_hash_fast_t *named = nullptr;
    if (next && next_size > c_hdr && zyr_chain_block_get_sign_offset((const zyr_chain_block_t *)next, next_size))
        named = (const zyr_hash_fast_t *)zyr_chain_block_meta_get((const zyr_chain_block_t *)next, next_size,
                                                                  ZYR_CHAIN_BLOCK_META_PREV);
    if (named && s_hash_eq(named, last_hash))
        return false; // it follows: the damage is in the refused block alone
    std::lock_guard<std::recursive_mutex> adding(st->add_mutex);
    pthread_rwlock_rdlock(&st->main_lock);
    zyr_chain_block_cache_t *e =
        st->blocks.empty() || !s_hash_eq(&st->blocks.back()->block_hash, last_hash) ? nullptr : st->blocks.back();
    pthread_rwlock_unlock(&st->main_lock);
    if (!e)
        return false;
    // Who followed its datums as it loaded takes them back first, while the entry is whole.
    if (zyr_chain_cs_blocks_load_notify_t notify = s_load_notify.load())
        notify(chain, &e, 1, nullptr, 0);
    pthread_rwlock_wrlock(&st->main_lock);
    st->blocks.pop_back();
    st->by_hash.erase(e->block_hash);
    if (e->prev)
        e->prev->next = nullptr;
    st->blocks_count.store(st->blocks.size());
    chain->atom_num_last = st->blocks.size();
    pthread_rwlock_wrlock(&st->datum_lock);
    for (size_t i = 0; i < e->datum_count; i++)
        if (e->datum[i]->header.type_id == ZYR_CHAIN_DATUM_TX)
            st->tx_count.fetch_sub(1);
    while (!st->datum_order.empty() && st->datum_order.back()->block_cache == e) {
        st->datum_index.erase(st->datum_order.back()->datum_hash);
        free(st->datum_order.back());
        st->datum_order.pop_back();
    }
    pthread_rwlock_unlock(&st->datum_lock);
    void *bytes = e->block;
    zyr_chain_block_cache_delete(e);
    if (!st->owned_blocks.empty() && st->owned_blocks.back() == bytes) {
        free(bytes);
        st->owned_blocks.pop_back();
    }
    pthread_rwlock_unlock(&st->main_lock);
    return true;
}

size_t s_callback_atom_get_static_hdr_size(void) { return c_hdr; }

uint64_t s_callback_atom_get_timestamp(const void *atom)
{
    return atom ? ((const zyr_chain_block_t *)atom)->hdr.ts_created : 0;
}

void s_iter_set(zyr_chain_atom_iter_t *it, zyr_chain_block_cache_t *e)
{
    it->cur_item = e;
    it->cur = e ? e->block : nullptr;
    it->cur_size = e ? e->block_size : 0;
    it->cur_hash = e ? &e->block_hash : nullptr;
    it->cur_num = e ? e->block_number : 0;
}

zyr_chain_atom_iter_t *s_callback_atom_iter_create(zyr_chain_t *chain, uint64_t cell_id, const zyr_hash_fast_t *hash)
{
    auto *it = (zyr_chain_atom_iter_t *)calloc(1, sizeof(zyr_chain_atom_iter_t));
    if (!it) {
        zyr_log_alloc_error();
        return nullptr;
    }
    it->chain = chain;
    it->cell_id = cell_id;
    if (hash)
        s_iter_set(it, zyr_chain_block_cache_get_by_hash(zyr_chain_cs_blocks_get(chain), hash));
    return it;
}

void *s_callback_atom_iter_get(zyr_chain_atom_iter_t *it, int op, size_t *out_size)
{
    zyr_chain_cs_blocks_state_t *st = it ? s_state(it->chain) : nullptr;
    if (!st)
        return nullptr;
    pthread_rwlock_rdlock(&st->main_lock);
    auto *cur = (zyr_chain_block_cache_t *)it->cur_item;
    zyr_chain_block_cache_t *e = nullptr;
    if (op == ZYR_CHAIN_ITER_OP_LAST)
        e = st->blocks.empty() ? nullptr : st->blocks.back();
    else if (op == 0) // first
        e = st->blocks.empty() ? nullptr : st->blocks.front();
    else if (op == 2) // next
        e = cur ? cur->next : nullptr;
    else if (op == 3) // previous
        e = cur ? cur->prev : nullptr;
    s_iter_set(it, e);
    pthread_rwlock_unlock(&st->main_lock);
    if (out_size)
        *out_size = it->cur_size;
    return it->cur;
}

void *s_callback_atom_find_by_hash(zyr_chain_atom_iter_t *it, const zyr_hash_fast_t *hash, size_t *out_size)
{
    if (!it)
        return nullptr;
    s_iter_set(it, zyr_chain_block_cache_get_by_hash(zyr_chain_cs_blocks_get(it->chain), hash));
    if (out_size)
        *out_size = it->cur_size;
    return it->cur;
}

void *s_callback_atom_iter_get_by_num(zyr_chain_atom_iter_t *it, uint64_t number)
{
    zyr_chain_cs_blocks_state_t *st = it ? s_state(it->chain) : nullptr;
    if (!st)
        return nullptr;
    pthread_rwlock_rdlock(&st->main_lock);
    zyr_chain_block_cache_t *e = nullptr;
    for (zyr_chain_block_cache_t *c : st->blocks)
        if (c->block_number == number) {
            e = c;
            break;
        }
    s_iter_set(it, e);
    pthread_rwlock_unlock(&st->main_lock);
    return it->cur;
}

void s_callback_atom_iter_delete(zyr_chain_atom_iter_t *it) { free(it); }

uint64_t s_callback_count_atom(zyr_chain_t *chain)
{
    zyr_chain_cs_blocks_state_t *st = s_state(chain);
    return st ? st->blocks_count.load() : 0;
}
uint64_t s_callback_count_txs(zyr_chain_t *chain)
{
    zyr_chain_cs_blocks_state_t *st = s_state(chain);
    return st ? st->tx_count.load() : 0;
}
uint64_t s_callback_count_tx_decrease(zyr_chain_t *chain)
{
    zyr_chain_cs_blocks_state_t *st = s_state(chain);
    return st ? st->tx_count.fetch_sub(1) : 0;
}

// Datum iterator over the datum index, newest first.
void s_datum_iter_fill(zyr_chain_datum_iter_t *it, zyr_chain_block_datum_index_t *idx)
{
    zyr_chain_t *chain = it->chain;
    memset(it, 0, sizeof(*it));
    it->chain = chain;
    it->cur_item = idx;
    if (!idx)
        return;
    zyr_chain_block_cache_t *e = idx->block_cache;
    if (!e || !e->datum || idx->datum_index >= e->datum_count) {
        log_it(ZYR_LOG_ERROR, "Chains was deleted with errors");
        it->cur_item = nullptr;
        return;
    }
    it->cur = e->datum[idx->datum_index];
    it->cur_size = it->cur ? ZYR_CHAIN_DATUM_HEADER_SIZE + it->cur->header.data_size : 0;
    it->cur_hash = &idx->datum_hash;
    it->cur_atom_hash = &e->block_hash;
    it->action = idx->action;
    it->uid = idx->service_uid;
    it->ret_code = idx->ret_code;
    it->token_ticker = strcmp(idx->token_ticker, "0") ? idx->token_ticker : nullptr;
}

zyr_chain_datum_iter_t *s_chain_callback_datum_iter_create(zyr_chain_t *chain)
{
    auto *it = (zyr_chain_datum_iter_t *)calloc(1, sizeof(zyr_chain_datum_iter_t));
    if (!it) {
        zyr_log_alloc_error();
        return nullptr;
    }
    it->chain = chain;
    return it;
}

zyr_chain_datum_t *s_datum_iter_move(zyr_chain_datum_iter_t *it, int op)
{
    zyr_chain_cs_blocks_state_t *st = it ? s_state(it->chain) : nullptr;
    if (!st)
        return nullptr;
    pthread_rwlock_rdlock(&st->datum_lock);
    auto *cur = (zyr_chain_block_datum_index_t *)it->cur_item;
    zyr_chain_block_datum_index_t *idx = nullptr;
    size_t n = st->datum_order.size();
    if (op == 0)
        idx = n ? st->datum_order.front() : nullptr;
    else if (op == 1)
        idx = n ? st->datum_order.back() : nullptr;
    else if (op == 2)
        idx = cur && cur->order + 1 < n ? st->datum_order[cur->order + 1] : nullptr;
    else if (op == 3)
        idx = cur && cur->order > 0 ? st->datum_order[cur->order - 1] : nullptr;
    s_datum_iter_fill(it, idx);
    pthread_rwlock_unlock(&st->datum_lock);
    return it->cur;
}
zyr_chain_datum_t *s_chain_callback_datum_iter_get_first(zyr_chain_datum_iter_t *it) { return s_datum_iter_move(it, 0); }
zyr_chain_datum_t *s_chain_callback_datum_iter_get_last(zyr_chain_datum_iter_t *it) { return s_datum_iter_move(it, 1); }
zyr_chain_datum_t *s_chain_callback_datum_iter_get_next(zyr_chain_datum_iter_t *it) { return s_datum_iter_move(it, 2); }
zyr_chain_datum_t *s_chain_callback_datum_iter_get_prev(zyr_chain_datum_iter_t *it) { return s_datum_iter_move(it, 3); }
void s_chain_callback_datum_iter_delete(zyr_chain_datum_iter_t *it) { free(it); }

zyr_chain_datum_t *s_callback_datum_find_by_hash(zyr_chain_t *chain, const zyr_hash_fast_t *hash,
                                                 zyr_hash_fast_t *out_atom_hash, int *out_ret_code)
{
    zyr_chain_cs_blocks_state_t *st = s_state(chain);
    if (!st || !hash)
        return nullptr;
    zyr_chain_datum_t *d = nullptr;
    pthread_rwlock_rdlock(&st->datum_lock);
    auto it = st->datum_index.find(*hash);
    if (it != st->datum_index.end()) {
        zyr_chain_block_datum_index_t *idx = it->second;
        d = idx->block_cache->datum[idx->datum_index];
        if (out_atom_hash)
            *out_atom_hash = idx->block_cache->block_hash;
        if (out_ret_code)
            *out_ret_code = idx->ret_code;
    }
    pthread_rwlock_unlock(&st->datum_lock);
    return d;
}

void s_callback_cs_blocks_purge(zyr_chain_t *chain)
{
    zyr_chain_cs_blocks_state_t *st = s_state(chain);
    if (!st)
        return;
    pthread_rwlock_wrlock(&st->fork_lock);
    for (fork_branch *br : st->forks) {
        for (zyr_chain_block_cache_t *e : br->entries)
            zyr_chain_block_cache_delete(e);
        delete br;
    }
    st->forks.clear();
    pthread_rwlock_unlock(&st->fork_lock);

    pthread_rwlock_wrlock(&st->main_lock);
    for (zyr_chain_block_cache_t *e : st->blocks)
        zyr_chain_block_cache_delete(e);
    st->blocks.clear();
    st->by_hash.clear();
    st->blocks_count.store(0);
    st->taken_count.store(0);
    for (void *p : st->owned_blocks)
        free(p);
    st->owned_blocks.clear();
    pthread_rwlock_unlock(&st->main_lock);

    pthread_rwlock_wrlock(&st->datum_lock);
    for (zyr_chain_block_datum_index_t *idx : st->datum_order)
        free(idx);
    st->datum_order.clear();
    st->datum_index.clear();
    pthread_rwlock_unlock(&st->datum_lock);

    zyr_chain_cell_delete_all(chain);
}

void s_callback_delete(zyr_chain_t *chain)
{
    zyr_chain_cs_blocks_t *blocks = zyr_chain_cs_blocks_get(chain);
    if (!blocks || !blocks->state)
        return;
    s_callback_cs_blocks_purge(chain);
    zyr_chain_cs_blocks_state_t *st = blocks->state;
    // The consensus stops its own threads here, and they may be reading blocks (a timer tick
    // asking for the last block): it must not wait for them while this holds the blocks'
    // lock. Taking the lock afterwards waits for any reader still inside.
    if (blocks->callback_cs_delete)
        blocks->callback_cs_delete(blocks);
    pthread_rwlock_wrlock(&st->main_lock);
    pthread_rwlock_unlock(&st->main_lock);
    pthread_rwlock_destroy(&st->main_lock);
    pthread_rwlock_destroy(&st->datum_lock);
    pthread_rwlock_destroy(&st->fork_lock);
    free(blocks->block_new);
    blocks->block_new = nullptr;
    free(blocks->_inheritor);
    blocks->_inheritor = nullptr;
    delete st;
    blocks->state = nullptr;
    log_it(ZYR_LOG_INFO, "Block destructed");
}

struct json_object *s_callback_atom_dump_json(struct json_object **reply, zyr_chain_t *chain, const void *atom,
                                              size_t size, const char *hash_out_type, int version)
{
    return zyr_chain_cs_blocks_atom_dump_json(reply, chain, atom, size, hash_out_type, version);
}

} // namespace

extern "C" {

zyr_chain_cs_blocks_t *zyr_chain_cs_blocks_get(zyr_chain_t *chain)
{
    return chain && chain->cb.callback_atom_verify == s_callback_atom_verify ? (zyr_chain_cs_blocks_t *)chain->_inheritor
                                                                              : nullptr;
}

void zyr_chain_cs_blocks_set_flags(bool seed_mode, bool debug_more)
{
    s_seed_mode.store(seed_mode);
    s_debug_more.store(debug_more);
}

int zyr_chain_cs_blocks_init(zyr_chain_t *chain, zyr_config_t *config)
{
    if (!chain || chain->_inheritor) {
        zyr_log_sanity();
        return -1;
    }
    auto *blocks = (zyr_chain_cs_blocks_t *)calloc(1, sizeof(zyr_chain_cs_blocks_t));
    auto *st = new (std::nothrow) zyr_chain_cs_blocks_state_t();
    if (!blocks || !st) {
        zyr_log_alloc_error();
        free(blocks);
        delete st;
        return -1;
    }
    pthread_rwlock_init(&st->main_lock, nullptr);
    pthread_rwlock_init(&st->fork_lock, nullptr);
    pthread_rwlock_init(&st->datum_lock, nullptr);
    const char *sg = zyr_config_get_item_str_default(config, "blocks", "static_genesis_block", nullptr);
    if (sg && zyr_chain_hash_fast_from_str(sg, &st->static_genesis_hash))
        log_it(ZYR_LOG_WARNING, "Can't read static genesis block hash \"%s\"", sg);
    uint16_t n = 0;
    char **list = zyr_config_get_array_str(config, "blocks", "hard_accept_list", &n);
    for (uint16_t i = 0; list && i < n; i++) {
        zyr_hash_fast_t h;
        if (!zyr_chain_hash_fast_from_str(list[i], &h))
            st->hard_accept.insert(h);
    }
    blocks->chain = chain;
    blocks->state = st;
    chain->_inheritor = blocks;
    zyr_chain_callbacks_t &cb = chain->cb;
    cb.callback_delete = s_callback_delete;
    cb.callback_purge = s_callback_cs_blocks_purge;
    cb.callback_atom_add = s_callback_atom_add;
    cb.callback_atom_verify = s_callback_atom_verify;
    cb.callback_atom_find_by_hash = s_callback_atom_find_by_hash;
    cb.callback_datum_find_by_hash = s_callback_datum_find_by_hash;
    cb.callback_atom_iter_create = s_callback_atom_iter_create;
    cb.callback_atom_iter_get = s_callback_atom_iter_get;
    cb.callback_atom_iter_delete = s_callback_atom_iter_delete;
    cb.callback_count_tx = s_callback_count_txs;
    cb.callback_count_atom = s_callback_count_atom;
    cb.callback_datum_iter_create = s_chain_callback_datum_iter_create;
    cb.callback_datum_iter_get_first = s_chain_callback_datum_iter_get_first;
    cb.callback_datum_iter_get_last = s_chain_callback_datum_iter_get_last;
    cb.callback_datum_iter_get_next = s_chain_callback_datum_iter_get_next;
    cb.callback_datum_iter_get_prev = s_chain_callback_datum_iter_get_prev;
    cb.callback_datum_iter_delete = s_chain_callback_datum_iter_delete;
    cb.callback_atom_get_hdr_static_size = s_callback_atom_get_static_hdr_size;
    cb.callback_atom_get_timestamp = s_callback_atom_get_timestamp;
    cb.callback_atom_iter_get_by_num = s_callback_atom_iter_get_by_num;
    cb.callback_atom_dump_json = s_callback_atom_dump_json;
    cb.callback_count_tx_decrease = s_callback_count_tx_decrease;
    cb.callback_atom_drop_last = s_callback_atom_drop_last;
    return 0;
}

void zyr_chain_cs_blocks_type_register(void)
{
    // The module's flags come from the node's configuration, read when the type is set up (a
    // program without one keeps those it set).
    if (g_config)
        zyr_chain_cs_blocks_set_flags(zyr_config_get_item_bool_default(g_config, "general", "seed_mode", false),
                                      zyr_config_get_item_bool_default(g_config, "blocks", "debug_more", false));
    zyr_chain_cs_type_add("blocks", zyr_chain_cs_blocks_init, nullptr);
}

uint64_t zyr_chain_cs_blocks_count(zyr_chain_t *chain) { return s_callback_count_atom(chain); }

zyr_chain_block_cache_t *zyr_chain_cs_blocks_last(zyr_chain_cs_blocks_t *blocks)
{
    if (!blocks || !blocks->state)
        return nullptr;
    pthread_rwlock_rdlock(&blocks->state->main_lock);
    zyr_chain_block_cache_t *e = blocks->state->blocks.empty() ? nullptr : blocks->state->blocks.back();
    pthread_rwlock_unlock(&blocks->state->main_lock);
    return e;
}

void zyr_chain_cs_blocks_walk(zyr_chain_cs_blocks_t *blocks, bool backward,
                              bool (*visit)(zyr_chain_block_cache_t *entry, void *arg), void *arg)
{
    if (!blocks || !blocks->state || !visit)
        return;
    zyr_chain_cs_blocks_state_t *st = blocks->state;
    pthread_rwlock_rdlock(&st->main_lock);
    size_t n = st->blocks.size();
    for (size_t i = 0; i < n; i++)
        if (!visit(st->blocks[backward ? n - 1 - i : i], arg))
            break;
    pthread_rwlock_unlock(&st->main_lock);
}

void zyr_chain_cs_blocks_set_switch_notify(zyr_chain_cs_blocks_switch_notify_t notify) { s_switch_notify.store(notify); }

void zyr_chain_cs_blocks_set_load_notify(zyr_chain_cs_blocks_load_notify_t notify) { s_load_notify.store(notify); }

bool zyr_chain_cs_blocks_reading_cells(const zyr_chain_t *chain) { return chain && t_reading_cells == chain; }

bool zyr_chain_cs_blocks_verifying_number(const zyr_chain_t *chain, uint64_t *number)
{
    if (!chain || t_verifying.chain != chain || t_verifying.number < 0)
        return false;
    if (number)
        *number = (uint64_t)t_verifying.number;
    return true;
}

uint64_t zyr_chain_cs_blocks_taken_count(zyr_chain_cs_blocks_t *blocks)
{
    return blocks && blocks->state ? blocks->state->taken_count.load() : 0;
}

size_t zyr_chain_cs_blocks_fork_count(zyr_chain_cs_blocks_t *blocks)
{
    if (!blocks || !blocks->state)
        return 0;
    pthread_rwlock_rdlock(&blocks->state->fork_lock);
    size_t n = blocks->state->forks.size();
    pthread_rwlock_unlock(&blocks->state->fork_lock);
    return n;
}

} // extern "C"
