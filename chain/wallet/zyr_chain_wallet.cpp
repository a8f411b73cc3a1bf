/*
 * The wallet object: making and releasing it, opening a wallet by name with
 * the password activation holds, creating a wallet from a seed, the
 * accessors for keys and public keys, the deprecated-signature check and the
 * wallets folder.
 *
 * Invariant: an object from wallet_new has a private part whose slot array has
 * certs_count entries; every non-empty slot is owned by the object.
 */
#include "chain/wallet/zyr_chain_wallet_internal.h"

#include "sdk/core/zyr_common.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#define LOG_TAG "zyr_chain_wallet"

namespace {

// A wallet name that names one file in the folder: no separator, not "." or "..".
bool s_name_is_file_safe(const std::string &name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// folder/name.vwallet, or "" when it would not fit (a cut path names another file).
std::string s_wallet_path(const char *folder, const std::string &name)
{
    std::string path = std::string(folder) + "/" + name + ZYR_CHAIN_WALLET_EXT;
    if (path.size() >= ZYR_CHAIN_WALLET_PATH_MAX) {
        log_it(ZYR_LOG_ERROR, "Wallet file path is longer than %d characters", ZYR_CHAIN_WALLET_PATH_MAX - 1);
        return {};
    }
    return path;
}

std::mutex s_path_lock;
std::string s_wallets_path;

const char *s_deprecated_text = "The Bliss, Picnic and Tesla signatures is deprecated. We recommend you to create a "
                                "new wallet with another available signature and transfer funds there.\n";
const char *s_undefined_text = "The wallet contains an undefined certificate.\n";

} // namespace

namespace zyr_wallet_detail {

zyr_chain_wallet_t *wallet_new(const char *name, const char *path, size_t count)
{
    auto *wallet = (zyr_chain_wallet_t *)calloc(1, sizeof(zyr_chain_wallet_t));
    auto *priv = (zyr_chain_wallet_internal_t *)calloc(1, sizeof(zyr_chain_wallet_internal_t));
    auto *certs = (zyr_cert_t **)calloc(count ? count : 1, sizeof(zyr_cert_t *));
    if (!wallet || !priv || !certs) {
        zyr_log_alloc_error();
        free(wallet);
        free(priv);
        free(certs);
        return nullptr;
    }
    if (name)
        strncpy(wallet->name, name, ZYR_CHAIN_WALLET_NAME_MAX);
    if (path)
        strncpy(priv->file_path, path, ZYR_CHAIN_WALLET_PATH_MAX - 1);
    priv->certs_count = count;
    priv->certs = certs;
    wallet->_internal = priv;
    return wallet;
}

} // namespace zyr_wallet_detail

extern "C" {

void zyr_chain_wallet_close(zyr_chain_wallet_t *wallet)
{
    zyr_return_if_fail(wallet);
    if (zyr_chain_wallet_internal_t *priv = wallet->_internal) {
        for (size_t i = 0; i < priv->certs_count; i++)
            if (priv->certs[i])
                zyr_cert_delete(priv->certs[i]); // the key's delete wipes its private part
        free(priv->certs);
        free(priv);
    }
    free(wallet);
}

zyr_chain_wallet_t *zyr_chain_wallet_open(const char *name, const char *folder, unsigned int *error)
{
    if (error)
        *error = 0;
    zyr_return_val_if_fail(name && folder, nullptr);
    std::string wallet_name = name;
    size_t ext = wallet_name.find(ZYR_CHAIN_WALLET_EXT);
    if (ext != std::string::npos)
        wallet_name.resize(ext);
    if (!s_name_is_file_safe(wallet_name)) {
        log_it(ZYR_LOG_ERROR, "Wallet name '%s' can't be used as a file name", wallet_name.c_str());
        return nullptr;
    }
    std::string path = s_wallet_path(folder, wallet_name);
    if (path.empty())
        return nullptr;
    char pass[ZYR_CHAIN_WALLET_PASSWORD_MAX + 1] = {};
    size_t pass_len = sizeof pass;
    bool have_pass = wallet_name.size() <= ZYR_CHAIN_WALLET_NAME_MAX &&
                     zyr_wallet_detail::pass_lookup(wallet_name.c_str(), wallet_name.size(), pass, &pass_len) == 0 &&
                     pass_len;
    zyr_chain_wallet_t *wallet =
        zyr_chain_wallet_open_file_n(path.c_str(), have_pass ? pass : nullptr, have_pass ? pass_len : 0, error);
    zyr_memzero_secure(pass, sizeof pass);
    return wallet;
}

static zyr_chain_wallet_t *s_create(const char *name, const char *folder, const zyr_sign_type_t *sign_types,
                                    size_t count, const void *seed, size_t seed_size, const char *password,
                                    bool exclusive)
{
    zyr_return_val_if_fail(name && folder && sign_types && count && (seed || !seed_size), nullptr);
    if (strlen(name) > ZYR_CHAIN_WALLET_NAME_MAX) {
        log_it(ZYR_LOG_ERROR, "Wallet's name is too long ( > %d)", ZYR_CHAIN_WALLET_NAME_MAX);
        return nullptr;
    }
    if (password && strlen(password) > ZYR_CHAIN_WALLET_PASSWORD_MAX) {
        log_it(ZYR_LOG_ERROR, "Wallet's password is too long ( > %d)", ZYR_CHAIN_WALLET_PASSWORD_MAX);
        return nullptr;
    }
    if (!s_name_is_file_safe(name)) {
        log_it(ZYR_LOG_ERROR, "Wallet name '%s' can't be used as a file name", name);
        return nullptr;
    }
    std::string path = s_wallet_path(folder, name);
    if (path.empty())
        return nullptr;
    zyr_chain_wallet_t *wallet = zyr_wallet_detail::wallet_new(name, path.c_str(), count);
    if (!wallet)
        return nullptr;
    size_t made = 0;
    for (size_t i = 0; i < count; i++) {
        zyr_enc_key_type_t key_type = zyr_sign_type_to_key_type(sign_types[i]);
        if (key_type != ZYR_ENC_KEY_TYPE_INVALID)
            wallet->_internal->certs[i] = zyr_cert_generate_mem_with_seed(name, key_type, seed, seed_size);
        made += wallet->_internal->certs[i] != nullptr;
    }
    if (!made) {
        // A file without a certificate could never be opened again.
        log_it(ZYR_LOG_ERROR, "No key of the requested signature types can be made for wallet %s", name);
        zyr_chain_wallet_close(wallet);
        return nullptr;
    }
    const auto save = [&]() {
        return exclusive ? zyr_chain_wallet_save_new(wallet, password) : zyr_chain_wallet_save(wallet, password);
    };
    int rc = save();
    if (rc != 0 && rc != -EEXIST)
        rc = save();
    if (rc != 0) {
        log_it(ZYR_LOG_ERROR, "Can't save the new wallet (%s) to disk, errno=%d", path.c_str(), -rc);
        zyr_chain_wallet_close(wallet);
        errno = rc < 0 && rc != -22 ? -rc : EIO;
        return nullptr;
    }
    log_it(ZYR_LOG_INFO, "Wallet %s has been created (%s)", name, path.c_str());
    return wallet;
}

zyr_chain_wallet_t *zyr_chain_wallet_create_with_seed_multi(const char *name, const char *folder,
                                                            const zyr_sign_type_t *sign_types, size_t count,
                                                            const void *seed, size_t seed_size, const char *password)
{
    return s_create(name, folder, sign_types, count, seed, seed_size, password, false);
}

zyr_chain_wallet_t *zyr_chain_wallet_create_new(const char *name, const char *folder, const zyr_sign_type_t *sign_types,
                                                size_t count, const void *seed, size_t seed_size, const char *password)
{
    return s_create(name, folder, sign_types, count, seed, seed_size, password, true);
}

const char *zyr_chain_wallet_get_file_path(const zyr_chain_wallet_t *wallet)
{
    return wallet && wallet->_internal ? wallet->_internal->file_path : nullptr;
}

size_t zyr_chain_wallet_get_certs_number(const zyr_chain_wallet_t *wallet)
{
    return wallet && wallet->_internal ? wallet->_internal->certs_count : 0;
}

zyr_cert_t *zyr_chain_wallet_get_cert(const zyr_chain_wallet_t *wallet, size_t index)
{
    zyr_return_val_if_fail(wallet && wallet->_internal, nullptr);
    return index < wallet->_internal->certs_count ? wallet->_internal->certs[index] : nullptr;
}

zyr_enc_key_t *zyr_chain_wallet_get_key(const zyr_chain_wallet_t *wallet, uint32_t index)
{
    zyr_return_val_if_fail(wallet && wallet->_internal, nullptr);
    const zyr_chain_wallet_internal_t *priv = wallet->_internal;
    if (index >= priv->certs_count) {
        log_it(ZYR_LOG_WARNING, "No key with index %u in the wallet (total size %zu)", index, priv->certs_count);
        return nullptr;
    }
    return zyr_cert_get_keys_from_certs(priv->certs, priv->certs_count, index);
}

zyr_pkey_t *zyr_chain_wallet_get_pkey(const zyr_chain_wallet_t *wallet, uint32_t index)
{
    zyr_return_val_if_fail(wallet && wallet->_internal, nullptr);
    const zyr_chain_wallet_internal_t *priv = wallet->_internal;
    if (index >= priv->certs_count) {
        log_it(ZYR_LOG_WARNING, "No pkey with index %u in the wallet (total size %zu)", index, priv->certs_count);
        return nullptr;
    }
    return zyr_cert_to_pkey(priv->certs[index]);
}

int zyr_chain_wallet_get_pkey_hash(const zyr_chain_wallet_t *wallet, zyr_hash_fast_t *out)
{
    zyr_return_val_if_fail(wallet && wallet->_internal && out, -1);
    const zyr_chain_wallet_internal_t *priv = wallet->_internal;
    if (!priv->certs_count) {
        log_it(ZYR_LOG_WARNING, "No key with index %u in the wallet (total size %zu)", 0u, (size_t)0);
        return -2;
    }
    zyr_enc_key_t *key = zyr_cert_get_keys_from_certs(priv->certs, priv->certs_count, 0);
    if (!key)
        return -2;
    int rc = zyr_enc_key_get_pkey_hash(key, out);
    zyr_enc_key_delete(key);
    return rc;
}

char *zyr_chain_wallet_get_pkey_str(const zyr_chain_wallet_t *wallet, const char *form)
{
    zyr_return_val_if_fail(wallet && wallet->_internal, nullptr);
    zyr_pkey_t *pkey = zyr_chain_wallet_get_pkey(wallet, 0);
    if (!pkey)
        return nullptr;
    char *text = zyr_pkey_to_str(pkey, form && !strcmp(form, "hex") ? "hex" : "base58");
    free(pkey);
    return text;
}

const char *zyr_chain_wallet_check_sign(const zyr_chain_wallet_t *wallet)
{
    zyr_return_val_if_fail(wallet && wallet->_internal && wallet->_internal->certs, "");
    const zyr_chain_wallet_internal_t *priv = wallet->_internal;
    for (size_t i = 0; i < priv->certs_count; i++) {
        const zyr_cert_t *cert = priv->certs[i];
        if (!cert || !cert->enc_key) {
            zyr_log_sanity();
            return s_undefined_text;
        }
        if (zyr_sign_type_is_deprecated(zyr_sign_type_from_key_type(cert->enc_key->type)))
            return s_deprecated_text;
    }
    return "";
}

const char *zyr_chain_wallet_get_path(zyr_config_t *config)
{
    std::lock_guard<std::mutex> guard(s_path_lock);
    if (s_wallets_path.empty()) {
        char *path = zyr_config_get_item_str_path_default(config ? config : g_config, "resources", "wallets_path",
                                                          nullptr);
        if (path)
            s_wallets_path = path;
        free(path);
    }
    return s_wallets_path.empty() ? nullptr : s_wallets_path.c_str();
}

} // extern "C"
