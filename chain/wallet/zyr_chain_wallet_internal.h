/*
 * What the wallet sources share and nobody else uses: the private part of the
 * wallet object and the password lookup that opening by name makes.
 */
#pragma once

#include "chain/wallet/zyr_chain_wallet.h"
#include "chain/wallet/zyr_chain_wallet_net.h"

#include <string>
#include <vector>

struct zyr_chain_wallet_internal {
    char file_path[ZYR_CHAIN_WALLET_PATH_MAX];
    size_t certs_count;
    zyr_cert_t **certs; /* certs_count slots, owned; a slot may be NULL */
};

namespace zyr_wallet_detail {

// New wallet object with count empty slots, or nullptr (logged) when out of memory.
zyr_chain_wallet_t *wallet_new(const char *name, const char *path, size_t count);

// Copies the held password of a wallet into buf (at least 64 bytes); *len in: the
// buffer size, out: the password length. 0, -2 none held (an expired one is wiped),
// -22 name over 64 bytes or buffer too small, minus the lock error number.
int pass_lookup(const char *name, size_t name_len, char *buf, size_t *len);

// The installed network view (nullptr: none) and its networks in registry order.
const zyr_chain_wallet_net_view_t *net_view();
std::vector<zyr_chain_wallet_net_t> networks();

// Adds the wallet's addresses for every known network to the address cache.
void addr_cache_fill(const zyr_chain_wallet_t *wallet);

} // namespace zyr_wallet_detail
