/*
 * The ban list, kept in insertion order and indexed by address text.
 */
#include "sdk/io/zyr_http_ban_list.h"

#include <pthread.h>
#include <stdlib.h>
#include <string.h>

#include <list>
#include <string>
#include <unordered_map>

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_string.h"

// Maps an address text to the hash and time of its ban, with a hash index for lookups and a linked
// list for ordered output. Adding creates the table on first use and then fills list and index
// together; removing takes the entry out of both. The table pointer is itself guarded by the lock,
// so it is tested for null only after locking, and a null table reads as an empty list. Addresses
// are compared as exact text, so two spellings of one address are two entries.
#define LOG_TAG "http_ban_list"

namespace {

struct ban_record {
    uint8_t decree_hash[ZYR_HTTP_BAN_HASH_SIZE];
    zyr_time_t created;
    std::string address;
};

// Each index value points at the list node holding the same address. List iterators stay valid
// while other records come and go, so one insert or removal leaves the rest of the index usable.
struct ban_table {
    std::list<ban_record> records;  // insertion order
    std::unordered_map<std::string, std::list<ban_record>::iterator> index;
};

// Statically initialised, so the list works without a prior call to the init function.
pthread_rwlock_t s_ban_list_lock = PTHREAD_RWLOCK_INITIALIZER;
ban_table *s_ban_list = nullptr;  // created with the first record; lives until the process ends

// Reads the record in place, so the caller must hold the lock. The 32 hash bytes need 64 hex
// digits plus a terminator, 65 characters.
void s_dump_record(zyr_string_t *a_out, const ban_record &a_rec) {
    char l_hash[2 * ZYR_HTTP_BAN_HASH_SIZE + 1];
    zyr_bin2hex(l_hash, a_rec.decree_hash, ZYR_HTTP_BAN_HASH_SIZE);
    char l_time[32] = "";
    zyr_time_to_str_rfc822(l_time, sizeof(l_time), a_rec.created);
    zyr_string_append_printf(a_out, "0x%s\n\t\t\tAddress: %s\n\t\t\tCreated at %s\n\n", l_hash, a_rec.address.c_str(), l_time);
}

}  // namespace

int zyr_http_ban_list_client_init(void) { return 0; }

int zyr_http_ban_list_client_add(const char *a_addr, const uint8_t *a_decree_hash, zyr_time_t a_created) {
    if (!a_addr || !a_decree_hash) {
        zyr_log_sanity();
        return -1;
    }
    // Stays -1 for a duplicate address, since only a completed insert sets 0.
    int l_rc = -1;
    pthread_rwlock_wrlock(&s_ban_list_lock);
    // Exceptions are caught here so that the unlock below is reached; one that escaped would leave
    // the write lock held and block later callers.
    try {
        if (!s_ban_list) s_ban_list = new ban_table;
        if (!s_ban_list->index.count(a_addr)) {
            ban_record l_rec;
            memcpy(l_rec.decree_hash, a_decree_hash, ZYR_HTTP_BAN_HASH_SIZE);
            l_rec.created = a_created;
            l_rec.address = a_addr;
            s_ban_list->records.push_back(std::move(l_rec));
            try {
                // If this throws, the new record must leave the list again, or dump would show an
                // address that check and remove cannot find.
                s_ban_list->index.emplace(a_addr, std::prev(s_ban_list->records.end()));
            } catch (...) {
                s_ban_list->records.pop_back();  // the list stays as it was
                throw;
            }
            l_rc = 0;
        }
    } catch (...) {
        zyr_log_alloc_error();
        l_rc = -1;
    }
    pthread_rwlock_unlock(&s_ban_list_lock);
    return l_rc;
}

bool zyr_http_ban_list_client_check(const char *a_addr, uint8_t *a_decree_hash_out, zyr_time_t *a_created_out) {
    if (!a_addr) return false;
    bool l_found = false;
    pthread_rwlock_rdlock(&s_ban_list_lock);
    if (s_ban_list) {
        auto l_it = s_ban_list->index.find(a_addr);
        if (l_it != s_ban_list->index.end()) {
            l_found = true;
            // Copied while the read lock is held, because a remove may free the record right after
            // the unlock.
            if (a_decree_hash_out) memcpy(a_decree_hash_out, l_it->second->decree_hash, ZYR_HTTP_BAN_HASH_SIZE);
            if (a_created_out) *a_created_out = l_it->second->created;
        }
    }
    pthread_rwlock_unlock(&s_ban_list_lock);
    return l_found;
}

int zyr_http_ban_list_client_remove(const char *a_addr) {
    if (!a_addr) return -1;
    int l_rc = -1;
    pthread_rwlock_wrlock(&s_ban_list_lock);
    if (s_ban_list) {
        auto l_it = s_ban_list->index.find(a_addr);
        if (l_it != s_ban_list->index.end()) {
            // The list node goes first: its iterator is stored in the index entry that the next
            // line destroys.
            s_ban_list->records.erase(l_it->second);
            s_ban_list->index.erase(l_it);
            l_rc = 0;
        }
    }
    pthread_rwlock_unlock(&s_ban_list_lock);
    return l_rc;
}

char *zyr_http_ban_list_client_dump(const char *a_addr) {
    zyr_string_t *l_out = zyr_string_new(nullptr);
    if (!l_out) return nullptr;
    pthread_rwlock_rdlock(&s_ban_list_lock);
    if (a_addr) {
        // Without a table this iterator is a mere placeholder; the pointer test below fails first,
        // so it is never compared.
        auto l_it = s_ban_list ? s_ban_list->index.find(a_addr) : decltype(s_ban_list->index.end())();
        if (s_ban_list && l_it != s_ban_list->index.end())
            s_dump_record(l_out, *l_it->second);
        else
            zyr_string_append_printf(l_out, "Address %s is not banlisted", a_addr);
    } else if (s_ban_list) {
        int l_pos = 0;
        for (const ban_record &l_rec : s_ban_list->records) {
            zyr_string_append_printf(l_out, "\t\t%d. ", ++l_pos);
            s_dump_record(l_out, l_rec);
        }
    }
    pthread_rwlock_unlock(&s_ban_list_lock);
    return zyr_string_free(l_out, false);
}
