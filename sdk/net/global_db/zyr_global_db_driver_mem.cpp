/*
 * The in-memory storage driver. Records of a group are kept by key and indexed by record hash,
 * so ordered reads walk the index from a cursor. One recursive mutex guards the store; a
 * transaction holds it from start to end on the opening thread and keeps what each of its
 * changes replaced (an undo log), put back in reverse order when the transaction ends without
 * commit.
 */
#include <stdlib.h>
#include <string.h>

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/core/zyr_log.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_driver.h"

// Serves one process-wide store through a table of callbacks, which zyr_global_db_driver_mem_init
// fills after emptying the store. Changes come in through s_apply, which updates both maps of a
// group together and, inside a transaction, first notes the old state in s_undo for s_roll_back.
// Record reads gather pointers to the chosen records under the lock, and s_make_array turns them
// into deep copies, so a result stays valid once the lock is dropped. Each s_txn_start needs one
// s_txn_end on the same thread, because the lock stays held in between.
#define LOG_TAG "db_driver"

namespace {

using hash_key_t = std::array<uint8_t, sizeof(zyr_global_db_driver_hash_t)>;

struct rec_t {
    std::string key;
    std::vector<uint8_t> value;
    bool has_value = false;
    uint8_t flags = 0;
    std::vector<uint8_t> sign;
    uint64_t timestamp = 0, crc = 0;
};

// The two maps must change together: an entry of by_hash names a key of by_key, and its hash is
// computed from that record's timestamp and crc.
struct group_t {
    std::map<std::string, rec_t> by_key;
    std::map<hash_key_t, std::string> by_hash;
};

using store_t = std::map<std::string, group_t>;

// What one change inside a transaction replaced: a record of a group (or its absence), or a
// whole group when the group was erased.
struct undo_t {
    std::string group;
    bool whole_group = false;
    group_t old_group;  // whole_group: the erased group
    std::string key;
    // False when the key was new; the roll-back then only removes what the transaction wrote.
    bool had_rec = false;
    rec_t old_rec;
    // Read only for record changes: false means the change itself made the group, so the roll-back
    // drops the group again once it is empty.
    bool had_group = false;
};

// Recursive because the thread that holds it for a transaction takes it again in every read and
// change it makes.
std::recursive_mutex s_lock;
store_t s_store;
std::vector<undo_t> s_undo;  // the open transaction's changes, oldest first
int s_txn_depth = 0;

// std::array compares byte by byte from the front, so the bytes of the hash decide the order of
// by_hash; s_read_below relies on that being time order.
hash_key_t s_hkey(const zyr_global_db_driver_hash_t &a_hash) {
    hash_key_t l_key;
    memcpy(l_key.data(), &a_hash, l_key.size());
    return l_key;
}

// Only the timestamp and crc are set on the blank object, so a stored record gives the same index
// key whenever it is recomputed, which is how old entries are found for removal.
hash_key_t s_rec_hkey(const rec_t &a_rec) {
    zyr_store_obj_t l_tmp = {};
    l_tmp.timestamp = a_rec.timestamp;
    l_tmp.crc = a_rec.crc;
    return s_hkey(zyr_global_db_driver_hash_get(&l_tmp));
}

bool s_fill(zyr_store_obj_t *a_obj, const std::string &a_group, const rec_t &a_rec) {
    a_obj->group = strdup(a_group.c_str());
    a_obj->key = strdup(a_rec.key.c_str());
    a_obj->flags = a_rec.flags;
    a_obj->timestamp = a_rec.timestamp;
    a_obj->crc = a_rec.crc;
    bool l_ok = a_obj->group && a_obj->key;
    if (l_ok && a_rec.has_value && !a_rec.value.empty()) {
        if ((a_obj->value = (uint8_t *)malloc(a_rec.value.size()))) {
            memcpy(a_obj->value, a_rec.value.data(), a_rec.value.size());
            // The length is set only after the copy exists, so a null value goes with a length of
            // 0.
            a_obj->value_len = a_rec.value.size();
        } else {
            l_ok = false;
        }
    }
    if (l_ok && !a_rec.sign.empty()) {
        if ((a_obj->sign = (zyr_sign_t *)malloc(a_rec.sign.size())))
            memcpy(a_obj->sign, a_rec.sign.data(), a_rec.sign.size());
        else
            l_ok = false;
    }
    if (!l_ok) zyr_log_alloc_error();
    return l_ok;
}

// Builds an owned array from the chosen records (plus an optional blank end marker).
zyr_store_obj_t *s_make_array(const std::string &a_group, const std::vector<const rec_t *> &a_recs, bool a_marker,
                              size_t *a_count) {
    size_t l_n = a_recs.size() + (a_marker ? 1 : 0);
    *a_count = 0;
    if (!l_n) return nullptr;
    // The zeros matter on failure: entries not filled yet hold null pointers when the whole array
    // is freed.
    zyr_store_obj_t *l_objs = (zyr_store_obj_t *)calloc(l_n, sizeof(zyr_store_obj_t));
    if (!l_objs) {
        zyr_log_alloc_error();
        return nullptr;
    }
    for (size_t i = 0; i < a_recs.size(); i++)
        if (!s_fill(&l_objs[i], a_group, *a_recs[i])) {
            zyr_store_obj_free(l_objs, l_n);
            return nullptr;
        }
    if (a_marker) l_objs[l_n - 1].group = strdup(a_group.c_str());
    *a_count = l_n;
    return l_objs;
}

// Returns 0 when the change is made, 1 when there was nothing to erase, -1 when a record to store
// has no key and -3 when memory runs out.
int s_apply(zyr_store_obj_t *a_obj) {
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    try {
        if (a_obj->flags & ZYR_GLOBAL_DB_RECORD_ERASE) {
            auto l_git = s_store.find(a_obj->group);
            if (l_git == s_store.end()) return 1;
            if (!a_obj->key) {
                if (s_txn_depth) {
                    undo_t &u = s_undo.emplace_back();
                    u.group = a_obj->group;
                    u.whole_group = true;
                    // Moved, not copied, since the emptied group is erased from the store right
                    // after.
                    u.old_group = std::move(l_git->second);
                }
                s_store.erase(l_git);
                return 0;
            }
            auto l_rit = l_git->second.by_key.find(a_obj->key);
            if (l_rit == l_git->second.by_key.end()) return 1;
            if (s_txn_depth) {
                undo_t &u = s_undo.emplace_back();
                u.group = a_obj->group;
                u.key = a_obj->key;
                u.had_group = u.had_rec = true;
                u.old_rec = l_rit->second;
            }
            // Must come before the erase from by_key, because the index key is computed from the
            // record that goes away there.
            l_git->second.by_hash.erase(s_rec_hkey(l_rit->second));
            l_git->second.by_key.erase(l_rit);
            // A group goes with its last record, so s_groups_by_mask stops listing it.
            if (l_git->second.by_key.empty()) s_store.erase(l_git);
            return 0;
        }
        if (!a_obj->key) return -1;
        rec_t l_rec;
        l_rec.key = a_obj->key;
        // A null value and one of length 0 are stored alike and both read back as null.
        l_rec.has_value = a_obj->value && a_obj->value_len;
        if (l_rec.has_value) l_rec.value.assign(a_obj->value, a_obj->value + a_obj->value_len);
        l_rec.flags = a_obj->flags & (uint8_t)~ZYR_GLOBAL_DB_RECORD_NEW;
        if (a_obj->sign) {
            const uint8_t *l_s = (const uint8_t *)a_obj->sign;
            l_rec.sign.assign(l_s, l_s + zyr_sign_get_size(a_obj->sign));
        }
        l_rec.timestamp = a_obj->timestamp;
        l_rec.crc = a_obj->crc;
        // The old state is looked up before s_store[...] below, which creates a missing group and
        // would make had_group true every time.
        if (s_txn_depth) {
            undo_t &u = s_undo.emplace_back();
            u.group = a_obj->group;
            u.key = l_rec.key;
            auto l_git = s_store.find(a_obj->group);
            u.had_group = l_git != s_store.end();
            if (u.had_group) {
                auto l_rit = l_git->second.by_key.find(l_rec.key);
                if ((u.had_rec = l_rit != l_git->second.by_key.end()))
                    u.old_rec = l_rit->second;
            }
        }
        group_t &l_group = s_store[a_obj->group];
        auto l_old = l_group.by_key.find(l_rec.key);
        // Without this a changed timestamp would leave two index entries for one key: when "a" at
        // time 5 is replaced at time 9, the entry for 5 goes and the one for 9 is added, so a walk
        // meets "a" once.
        if (l_old != l_group.by_key.end()) l_group.by_hash.erase(s_rec_hkey(l_old->second));
        // The index is written first because the next line moves l_rec away.
        l_group.by_hash[s_rec_hkey(l_rec)] = l_rec.key;
        l_group.by_key[l_rec.key] = std::move(l_rec);
        return 0;
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -3;
    }
}

// The iterator points into the shared store, so the caller must already hold s_lock and keep it
// while using the result.
store_t::iterator s_find_group(const char *a_group) { return a_group ? s_store.find(a_group) : s_store.end(); }

// Records of a group in hash order, optionally with deleted ones.
template <typename F>
void s_walk(const group_t &a_group, const hash_key_t *a_after, bool a_with_deleted, F a_fn) {
    // The cursor itself is left out and need not exist: with hashes 3, 5 and 8, a cursor of 5 or
    // of 6 starts at 8.
    auto l_it = a_after ? a_group.by_hash.upper_bound(*a_after) : a_group.by_hash.begin();
    for (; l_it != a_group.by_hash.end(); ++l_it) {
        // at() throws when the index names a key that by_key lacks, so every change has to keep
        // the two maps in step.
        const rec_t &l_rec = a_group.by_key.at(l_it->second);
        // Skipped before a_fn sees them, so deleted records do not use up a caller's limit.
        if (!a_with_deleted && (l_rec.flags & ZYR_GLOBAL_DB_RECORD_DEL)) continue;
        if (!a_fn(l_rec)) break;
    }
}

zyr_store_obj_t *s_read(const char *a_group, const char *a_key, size_t *a_count, bool a_with_deleted) {
    // The count is read as the limit (0 for none) and then zeroed, so each early return reports no
    // records. A read by key ignores the limit.
    size_t l_limit = *a_count;
    *a_count = 0;
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    auto l_git = s_find_group(a_group);
    if (l_git == s_store.end()) return nullptr;
    // These pointers lead into by_key and hold only while the lock is kept, so the copies are made
    // before the guard ends.
    std::vector<const rec_t *> l_recs;
    if (a_key) {
        auto l_rit = l_git->second.by_key.find(a_key);
        if (l_rit != l_git->second.by_key.end() &&
            (a_with_deleted || !(l_rit->second.flags & ZYR_GLOBAL_DB_RECORD_DEL)))
            l_recs.push_back(&l_rit->second);
    } else {
        s_walk(l_git->second, nullptr, a_with_deleted, [&](const rec_t &r) {
            l_recs.push_back(&r);
            return !l_limit || l_recs.size() < l_limit;
        });
    }
    return s_make_array(l_git->first, l_recs, false, a_count);
}

zyr_store_obj_t *s_read_last(const char *a_group, bool a_with_deleted) {
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    auto l_git = s_find_group(a_group);
    if (l_git == s_store.end()) return nullptr;
    const rec_t *l_last = nullptr;
    // Walks the whole group and keeps the last record accepted, so the cost grows with the group.
    s_walk(l_git->second, nullptr, a_with_deleted, [&](const rec_t &r) {
        l_last = &r;
        return true;
    });
    size_t l_n = 0;
    return l_last ? s_make_array(l_git->first, {l_last}, false, &l_n) : nullptr;
}

zyr_store_obj_t *s_read_below(const char *a_group, uint64_t a_limit, size_t *a_count) {
    size_t l_max = *a_count;
    *a_count = 0;
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    auto l_git = s_find_group(a_group);
    if (l_git == s_store.end()) return nullptr;
    std::vector<const rec_t *> l_recs;
    s_walk(l_git->second, nullptr, true, [&](const rec_t &r) {
        // The limit itself is excluded: with a limit of 100, a record at 99 is taken and one at
        // 100 ends the walk.
        if (r.timestamp >= a_limit) return false;  // hash order is time order
        l_recs.push_back(&r);
        return !l_max || l_recs.size() < l_max;
    });
    return s_make_array(l_git->first, l_recs, false, a_count);
}

zyr_store_obj_t *s_read_cond(const char *a_group, zyr_global_db_driver_hash_t a_hash, size_t *a_count,
                             bool a_with_deleted) {
    size_t l_max = *a_count;
    *a_count = 0;
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    auto l_git = s_find_group(a_group);
    if (l_git == s_store.end()) return nullptr;
    std::vector<const rec_t *> l_recs;
    bool l_more = false;
    hash_key_t l_after = s_hkey(a_hash);
    s_walk(l_git->second, &l_after, a_with_deleted, [&](const rec_t &r) {
        // Stops only on meeting one record beyond the page, which proves that more follow. With a
        // limit of 2, three records after the cursor give 2 entries and no marker; exactly two
        // give 3 entries, the last being the marker; none gives the marker alone.
        if (l_max && l_recs.size() == l_max) {
            l_more = true;
            return false;
        }
        l_recs.push_back(&r);
        return true;
    });
    return s_make_array(l_git->first, l_recs, !l_more, a_count);
}

size_t s_count(const char *a_group, zyr_global_db_driver_hash_t a_hash, bool a_with_deleted) {
    if (!a_group) return 0;
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    auto l_git = s_store.find(a_group);
    if (l_git == s_store.end()) return 0;
    size_t l_n = 0;
    hash_key_t l_after = s_hkey(a_hash);
    s_walk(l_git->second, &l_after, a_with_deleted, [&](const rec_t &) { return ++l_n, true; });
    return l_n;
}

zyr_list_t *s_groups_by_mask(const char *a_mask) {
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    zyr_list_t *l_ret = nullptr;
    for (auto &l_pair : s_store)
        if (zyr_global_db_group_match_mask(l_pair.first.c_str(), a_mask))
            l_ret = zyr_list_append(l_ret, strdup(l_pair.first.c_str()));
    return l_ret;
}

// The flags are not looked at, so a record marked deleted but still stored counts as present.
bool s_is_obj(const char *a_group, const char *a_key) {
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    auto l_git = s_store.find(a_group);
    return l_git != s_store.end() && l_git->second.by_key.count(a_key);
}

bool s_is_hash(const char *a_group, zyr_global_db_driver_hash_t a_hash) {
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    auto l_git = s_store.find(a_group);
    return l_git != s_store.end() && l_git->second.by_hash.count(s_hkey(a_hash));
}

int s_txn_start(void) {
    s_lock.lock();
    // Only the outermost start empties the log; a nested one must keep the changes noted so far.
    if (!s_txn_depth++) s_undo.clear();
    return 0;
}

// Puts back what the open transaction's changes replaced, newest first.
void s_roll_back() {
    for (auto l_it = s_undo.rbegin(); l_it != s_undo.rend(); ++l_it) {
        undo_t &u = *l_it;
        if (u.whole_group) {
            // Later changes to this group are already undone at this point, so the erased group
            // goes back without losing anything.
            s_store[u.group] = std::move(u.old_group);
            continue;
        }
        group_t &l_group = s_store[u.group];
        auto l_cur = l_group.by_key.find(u.key);
        if (l_cur != l_group.by_key.end()) {
            l_group.by_hash.erase(s_rec_hkey(l_cur->second));
            l_group.by_key.erase(l_cur);
        }
        if (u.had_rec) {
            l_group.by_hash[s_rec_hkey(u.old_rec)] = u.key;
            l_group.by_key[u.key] = std::move(u.old_rec);
        }
        if (!u.had_group && l_group.by_key.empty()) s_store.erase(u.group);
    }
}

int s_txn_end(bool a_commit) {
    // Succeeds for the owning thread and also when nobody holds the lock; in that second case the
    // depth is 0 and the answer is -1 as well.
    if (!s_lock.try_lock()) return -1;  // not this thread's transaction
    bool l_open = s_txn_depth > 0;
    // Only the outermost end looks at a_commit. After two starts the depth is 2: the first end
    // lowers it to 1 and keeps the log, the second reaches 0 and commits or rolls back.
    if (l_open && !--s_txn_depth) {
        if (!a_commit) {
            try {
                s_roll_back();
            } catch (const std::bad_alloc &) {
                zyr_log_alloc_error();  // the store keeps part of the transaction
            }
        }
        s_undo.clear();
    }
    // Releases the hold of the try_lock above; the next line releases that of the start, so the
    // lock is free for others after the outermost end.
    s_lock.unlock();
    if (l_open) s_lock.unlock();  // the hold taken by the matching start
    return l_open ? 0 : -1;
}

// The records live in memory alone, so there is nothing to write out.
int s_flush(void) { return 0; }

}  // namespace

extern "C" void zyr_global_db_driver_mem_init(zyr_global_db_driver_callbacks_t *a_callbacks) {
    {
        std::lock_guard<std::recursive_mutex> l_guard(s_lock);
        s_store.clear();
    }
    // A null table is allowed and makes the call a plain reset of the store.
    if (!a_callbacks) return;
    *a_callbacks = {};
    a_callbacks->apply_store_obj = s_apply;
    a_callbacks->read_store_obj = s_read;
    a_callbacks->read_last_store_obj = s_read_last;
    a_callbacks->read_obj_below_timestamp = s_read_below;
    a_callbacks->read_cond_store = s_read_cond;
    a_callbacks->read_count_store = s_count;
    a_callbacks->get_groups_by_mask = s_groups_by_mask;
    a_callbacks->is_obj = s_is_obj;
    a_callbacks->is_hash = s_is_hash;
    a_callbacks->transaction_start = s_txn_start;
    a_callbacks->transaction_end = s_txn_end;
    a_callbacks->flush = s_flush;
}
