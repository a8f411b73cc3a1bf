/*
 * Wallet addresses, the network view, the address cache and balances
 * (see zyr_chain_wallet_net.h).
 */
#include "chain/wallet/zyr_chain_wallet_internal.h"
#include "chain/wallet/zyr_chain_wallet_net.h"

#include "sdk/core/zyr_common.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <pthread.h>
#include <string>
#include <unordered_map>
#include <vector>

#define LOG_TAG "zyr_chain_wallet"

namespace {

std::atomic<const zyr_chain_wallet_net_view_t *> s_net_view{nullptr};

struct addr_record {
    char name[ZYR_CHAIN_WALLET_NAME_MAX + 1];
    zyr_chain_addr_t addr;
};

pthread_rwlock_t s_wallet_addr_cache_lock = PTHREAD_RWLOCK_INITIALIZER;
// Keyed by the 77 address bytes; records are never removed while the process runs.
std::unordered_map<std::string, std::unique_ptr<addr_record>> s_wallet_addr_cache;

std::string s_addr_key(const zyr_chain_addr_t *addr)
{
    return std::string((const char *)addr, sizeof *addr);
}

void s_wallet_addr_cache_add(const zyr_chain_addr_t *addr, const char *name)
{
    std::string key = s_addr_key(addr);
    pthread_rwlock_wrlock(&s_wallet_addr_cache_lock);
    if (!s_wallet_addr_cache.count(key)) {
        try {
            auto rec = std::make_unique<addr_record>();
            memcpy(rec->name, name, strnlen(name, ZYR_CHAIN_WALLET_NAME_MAX));
            rec->addr = *addr;
            s_wallet_addr_cache.emplace(std::move(key), std::move(rec));
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();
        }
    }
    pthread_rwlock_unlock(&s_wallet_addr_cache_lock);
}

} // namespace

namespace zyr_wallet_detail {

const zyr_chain_wallet_net_view_t *net_view()
{
    return s_net_view.load();
}

std::vector<zyr_chain_wallet_net_t> networks()
{
    const zyr_chain_wallet_net_view_t *view = s_net_view.load();
    std::vector<zyr_chain_wallet_net_t> nets;
    if (!view)
        return nets;
    for (;;) {
        size_t room = nets.size();
        size_t n = view->list(nets.data(), room);
        if (n <= room) {
            nets.resize(n);
            return nets;
        }
        nets.resize(n);
    }
}

void addr_cache_fill(const zyr_chain_wallet_t *wallet)
{
    for (const zyr_chain_wallet_net_t &net : networks()) {
        zyr_chain_addr_t *addr = zyr_chain_wallet_get_addr(wallet, net.id);
        if (addr && !zyr_chain_addr_is_blank(addr))
            s_wallet_addr_cache_add(addr, wallet->name);
        free(addr);
    }
}

} // namespace zyr_wallet_detail

extern "C" {

void zyr_chain_wallet_set_net_view(const zyr_chain_wallet_net_view_t *view)
{
    s_net_view.store(view);
}

zyr_chain_addr_t *zyr_chain_wallet_get_addr(const zyr_chain_wallet_t *wallet, uint64_t net_id)
{
    zyr_return_val_if_fail(wallet && wallet->_internal, nullptr);
    if (!net_id)
        return nullptr;
    const zyr_chain_wallet_internal_t *priv = wallet->_internal;
    auto *addr = (zyr_chain_addr_t *)calloc(1, sizeof(zyr_chain_addr_t));
    if (!addr) {
        zyr_log_alloc_error();
        return nullptr;
    }
    zyr_enc_key_t *key = priv->certs_count ? zyr_cert_get_keys_from_certs(priv->certs, priv->certs_count, 0) : nullptr;
    if (key) {
        if (zyr_chain_addr_fill_from_key(addr, key, net_id) != 0)
            memset(addr, 0, sizeof *addr);
        zyr_enc_key_delete(key);
    }
    return addr;
}

uint256_t zyr_chain_wallet_get_balance(const zyr_chain_wallet_t *wallet, uint64_t net_id, const char *ticker)
{
    uint256_t value = uint256_0;
    zyr_chain_addr_t *addr = zyr_chain_wallet_get_addr(wallet, net_id);
    const zyr_chain_wallet_net_view_t *view = s_net_view.load();
    if (addr && ticker && view) {
        for (const zyr_chain_wallet_net_t &net : zyr_wallet_detail::networks())
            if (net.id == net_id) {
                value = view->balance(net_id, addr, ticker);
                break;
            }
    }
    free(addr);
    return value;
}

const char *zyr_chain_wallet_addr_cache_get_name(const zyr_chain_addr_t *addr)
{
    if (!addr)
        return nullptr;
    std::string key = s_addr_key(addr);
    const char *name = nullptr;
    pthread_rwlock_rdlock(&s_wallet_addr_cache_lock);
    auto it = s_wallet_addr_cache.find(key);
    if (it != s_wallet_addr_cache.end())
        name = it->second->name;
    pthread_rwlock_unlock(&s_wallet_addr_cache_lock);
    return name;
}

zyr_list_t *zyr_chain_wallet_get_local_addr(void)
{
    zyr_list_t *list = nullptr;
    pthread_rwlock_rdlock(&s_wallet_addr_cache_lock);
    for (const auto &entry : s_wallet_addr_cache) {
        auto *copy = (zyr_chain_addr_t *)zyr_memdup(&entry.second->addr, sizeof(zyr_chain_addr_t));
        if (!copy) {
            zyr_log_alloc_error();
            break;
        }
        list = zyr_list_prepend(list, copy);
    }
    pthread_rwlock_unlock(&s_wallet_addr_cache_lock);
    return list;
}

} // extern "C"
