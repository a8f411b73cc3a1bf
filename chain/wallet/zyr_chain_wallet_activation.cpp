/*
 * Activation: the process-wide table of held wallet passwords.
 *
 * One record per wallet name ever activated; a record is active while its
 * password length is not 0 and its expiry (wall-clock seconds) is not earlier
 * than now. An inactive record holds a zeroed password. Every password copy
 * made here is wiped when it is dropped. One read-write lock guards the table
 * and every record: lookups read, activation, deactivation and the wiping of
 * an expired password write. The wallet file is opened without the lock held.
 */
#include "chain/wallet/zyr_chain_wallet_internal.h"

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_common.h"
#include "sdk/io/zyr_events.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <pthread.h>
#include <string>
#include <unordered_map>

#define LOG_TAG "zyr_chain_wallet"

namespace {

struct pass_record {
    uint16_t name_len;
    char name[ZYR_CHAIN_WALLET_NAME_MAX + 2];
    uint16_t pass_len;
    char pass[ZYR_CHAIN_WALLET_PASSWORD_MAX + 2];
    int64_t expiry;
};

void s_wipe(pass_record *rec)
{
    zyr_memzero_secure(rec->pass, sizeof rec->pass);
    rec->pass_len = 0;
}

struct record_free {
    void operator()(pass_record *rec) const
    {
        zyr_memzero_secure(rec, sizeof *rec);
        free(rec);
    }
};
using record_ptr = std::unique_ptr<pass_record, record_free>;

pthread_rwlock_t s_wallet_n_pass_lock = PTHREAD_RWLOCK_INITIALIZER;
// Records are wiped whenever they are freed, also at process end.
std::unordered_map<std::string, record_ptr> s_wallet_n_pass;

int64_t s_now()
{
    return (int64_t)zyr_clock_wall_s();
}

// The table key: the name up to its first zero byte, at most len bytes.
std::string s_key(const char *name, size_t len)
{
    return std::string(name, strnlen(name, len));
}

class table_lock {
public:
    explicit table_lock(bool write)
    {
        m_err = write ? pthread_rwlock_wrlock(&s_wallet_n_pass_lock) : pthread_rwlock_rdlock(&s_wallet_n_pass_lock);
        if (m_err)
            log_it(ZYR_LOG_ERROR, "Error locking Wallet table, errno=%d", m_err);
    }
    ~table_lock()
    {
        if (!m_err && pthread_rwlock_unlock(&s_wallet_n_pass_lock))
            log_it(ZYR_LOG_ERROR, "Error unlocking Wallet table, errno=%d", errno);
    }
    int error() const { return m_err; }

private:
    int m_err;
};

pass_record *s_find(const std::string &key)
{
    auto it = s_wallet_n_pass.find(key);
    return it == s_wallet_n_pass.end() ? nullptr : it->second.get();
}

// Clears the held password of a record found again by name (it may be gone).
void s_clear(const std::string &key, bool remove)
{
    table_lock lock(true);
    if (lock.error())
        return;
    auto it = s_wallet_n_pass.find(key);
    if (it == s_wallet_n_pass.end())
        return;
    s_wipe(it->second.get());
    if (remove)
        s_wallet_n_pass.erase(it);
}

void s_notify_activated(const char *name, const char *folder)
{
    zyr_json_t *info = zyr_chain_wallet_info_to_json(name, folder);
    zyr_json_t *wallet = zyr_json_object_new(), *note = zyr_json_object_new();
    if (!info || !wallet || !note) {
        zyr_json_object_free(info);
        zyr_json_object_free(wallet);
        zyr_json_object_free(note);
        return;
    }
    // Adding moves the tree; the handles are still released below.
    zyr_json_object_add_object(wallet, name, info);
    zyr_json_object_add_string(wallet, "name", name);
    zyr_json_object_add_string(note, "class", "WalletInfo");
    zyr_json_object_add_object(note, "wallet", wallet);
    zyr_json_object_free(info);
    zyr_json_object_free(wallet);
    if (char *text = zyr_json_to_string(note)) {
        zyr_notify_server_send_mt(text);
        free(text);
    }
    zyr_json_object_free(note);
}

} // namespace

namespace zyr_wallet_detail {

int pass_lookup(const char *name, size_t name_len, char *buf, size_t *len)
{
    if (name_len > ZYR_CHAIN_WALLET_NAME_MAX) {
        log_it(ZYR_LOG_ERROR, "Wallet's name is too long (%zu > %d)", name_len, ZYR_CHAIN_WALLET_NAME_MAX);
        return -22;
    }
    if (*len < ZYR_CHAIN_WALLET_PASSWORD_MAX) {
        log_it(ZYR_LOG_ERROR, "Wallet's buffer for password is too small (%zu < %d)", *len,
               ZYR_CHAIN_WALLET_PASSWORD_MAX);
        return -22;
    }
    std::string key = s_key(name, name_len);
    int64_t now = s_now();
    {
        table_lock lock(false);
        if (lock.error())
            return -lock.error();
        pass_record *rec = s_find(key);
        if (!rec || !rec->pass_len)
            return -2;
        if (rec->expiry >= now) {
            memcpy(buf, rec->pass, rec->pass_len);
            *len = rec->pass_len;
            return 0;
        }
    }
    // Expired: wiped under the write lock, after checking again that it is still stale.
    table_lock lock(true);
    if (!lock.error())
        if (pass_record *rec = s_find(key); rec && rec->pass_len && rec->expiry < now)
            s_wipe(rec);
    return -2;
}

} // namespace zyr_wallet_detail

extern "C" {

int zyr_chain_wallet_activate(const char *name, ssize_t name_len, const char *folder, const char *password,
                              ssize_t password_len, uint32_t ttl_minutes)
{
    zyr_return_val_if_fail(name && name_len >= 0 && password && password_len >= 0, -22);
    if (name_len > ZYR_CHAIN_WALLET_NAME_MAX) {
        log_it(ZYR_LOG_ERROR, "Wallet's name is too long (%zd > %d)", name_len, ZYR_CHAIN_WALLET_NAME_MAX);
        return -22;
    }
    if (password_len > ZYR_CHAIN_WALLET_PASSWORD_MAX) {
        log_it(ZYR_LOG_ERROR, "Wallet's password is too long (%zd > %d)", password_len,
               ZYR_CHAIN_WALLET_PASSWORD_MAX);
        return -22;
    }
    std::string key = s_key(name, (size_t)name_len);
    {
        table_lock lock(true);
        if (lock.error())
            return -lock.error();
        pass_record *rec = s_find(key);
        if (rec && rec->pass_len && rec->expiry >= s_now()) {
            // Refused: the held password and its expiry stay as they are. An expired
            // password counts as none and is replaced below.
            log_it(ZYR_LOG_ERROR, "Wallet has been activated, do deactivation first");
            return -16;
        }
        if (!rec) {
            record_ptr fresh((pass_record *)calloc(1, sizeof(pass_record)));
            rec = fresh.get();
            try {
                if (rec)
                    s_wallet_n_pass.emplace(key, std::move(fresh));
            } catch (const std::bad_alloc &) {
                rec = nullptr;
            }
            if (!rec) {
                zyr_log_alloc_error();
                return -22;
            }
            rec->name_len = (uint16_t)name_len;
            memcpy(rec->name, name, (size_t)name_len);
        }
        s_wipe(rec);
        memcpy(rec->pass, password, (size_t)password_len);
        rec->pass_len = (uint16_t)password_len;
        // 64-bit arithmetic: the largest ttl gives about 8000 years, no wrap.
        rec->expiry = s_now() + (int64_t)ttl_minutes * 60;
    }
    const char *dir = folder ? folder : zyr_chain_wallet_get_path(nullptr);
    if (!dir) {
        s_clear(key, false);
        log_it(ZYR_LOG_ERROR, "Wallet's path has been not configured");
        return -22;
    }
    zyr_chain_wallet_t *wallet = zyr_chain_wallet_open(key.c_str(), dir, nullptr);
    if (!wallet) {
        s_clear(key, false);
        log_it(ZYR_LOG_ERROR, "Wallet's password is invalid, say <password> again");
        return -11;
    }
    int rc = 0;
    if (wallet->flags & ZYR_CHAIN_WALLET_FLAG_PROTECTED) {
        s_notify_activated(key.c_str(), dir);
    } else {
        s_clear(key, true);
        log_it(ZYR_LOG_ERROR, "Can't activate unprotected wallet");
        rc = -101;
    }
    zyr_chain_wallet_close(wallet);
    return rc;
}

int zyr_chain_wallet_deactivate(const char *name, ssize_t name_len)
{
    zyr_return_val_if_fail(name && name_len >= 0, -22);
    if (name_len > ZYR_CHAIN_WALLET_NAME_MAX) {
        log_it(ZYR_LOG_ERROR, "Wallet's name is too long (%zd > %d)", name_len, ZYR_CHAIN_WALLET_NAME_MAX);
        return -22;
    }
    table_lock lock(true);
    if (lock.error())
        return -lock.error();
    pass_record *rec = s_find(s_key(name, (size_t)name_len));
    if (rec && rec->pass_len) {
        s_wipe(rec);
        return 0;
    }
    log_it(ZYR_LOG_WARNING, "The Wallet %.*s is not active", (int)name_len, name);
    return -16;
}

} // extern "C"
