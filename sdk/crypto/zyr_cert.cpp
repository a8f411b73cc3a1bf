/*
 * Certificate objects, their metadata records, the registry of loaded
 * certificates and lookup by name.
 *
 * The registry keeps the certificates that files were loaded into (lookups
 * hand them out borrowed) and refers to those registered with zyr_cert_add;
 * entries keep their order of registration. One mutex guards it; no lock is held while a
 * file is loaded (the loader registers through zyr_cert_add). Names that
 * become file names are checked: no path separator, no "..", not empty.
 */
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_cert_internal.h"

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_config.h"
#include "sdk/crypto/zyr_enc_sig_dilithium.h"
#include "sdk/crypto/zyr_enc_sig_falcon.h"
#include "sdk/crypto/zyr_enc_sig_multisign.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_sign.h"

#include <cerrno>
#include <sys/stat.h>

#include <array>
#include <cstring>
#include <set>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#define LOG_TAG "zyr_cert"

namespace {

// One entry per certificate the registry refers to. Name lookups and listings see
// only entries `by_name` (one per name); a file loaded under a name already taken
// is kept as an entry that only its path finds again (by the image it came from).
struct entry {
    std::string name;
    zyr_cert_t *cert;
    bool by_name;
    bool from_image;
    zyr_hash_fast_t image; // SHA3-256 of the image a loaded certificate came from
};

struct registry {
    std::mutex lock;
    std::vector<entry> entries; // registration order
};

// The entry that name lookups find under the name, or NULL. Called with the lock held.
entry *s_by_name(registry &r, const std::string &name)
{
    for (auto &e : r.entries)
        if (e.by_name && e.name == name)
            return &e;
    return nullptr;
}

// The registry lives as long as the process: a certificate still registered at exit (one the
// node looked up by name and shares) stays reachable, and a user that deletes its certificate
// during the exit finds the registry whole.
registry &s_certs()
{
    static registry *r = new registry;
    return *r;
}

std::string s_reg_name(const char *name)
{
    return std::string(name, strnlen(name, ZYR_CERT_ITEM_NAME_MAX - 1));
}

zyr_binary_tree_t *s_tree_find(zyr_binary_tree_t *root, const char *key)
{
    while (root) {
        int c = strcmp(key, root->key);
        if (!c)
            return root;
        root = c < 0 ? root->left : root->right;
    }
    return nullptr;
}

void s_free_signs(zyr_cert_signs_t *signs)
{
    if (!signs)
        return;
    for (zyr_cert_sign_item_t *it = signs->head; it;) {
        zyr_cert_sign_item_t *next = it->next;
        free(it->sign);
        free(it);
        it = next;
    }
    free(signs);
}

} // namespace

extern "C" void zyr_cert_insert_meta(zyr_cert_t *cert, zyr_cert_metadata_t *meta)
{
    if (!cert || !meta) {
        zyr_log_sanity();
        free(meta);
        return;
    }
    zyr_binary_tree_t *node = s_tree_find(cert->metadata, meta->key);
    if (node) {
        void *old = node->value;
        node->key = meta->key;
        node->value = meta;
        free(old);
        return;
    }
    zyr_binary_tree_t *root = zyr_binary_tree_insert(cert->metadata, meta->key, meta);
    if (!root || !s_tree_find(root, meta->key)) {
        free(meta); // the tree could not take it (allocation failure, logged there)
        return;
    }
    cert->metadata = root;
}

extern "C" {

zyr_cert_t *zyr_cert_new(const char *name)
{
    auto *cert = (zyr_cert_t *)calloc(1, sizeof(zyr_cert_t));
    auto *signs = (zyr_cert_signs_t *)calloc(1, sizeof(zyr_cert_signs_t));
    if (!cert || !signs) {
        zyr_log_alloc_error();
        free(cert);
        free(signs);
        return nullptr;
    }
    if (name)
        strncpy(cert->name, name, ZYR_CERT_ITEM_NAME_MAX - 1);
    cert->signatures = signs;
    return cert;
}

zyr_cert_t *zyr_cert_generate_mem_with_seed(const char *name, zyr_enc_key_type_t key_type, const void *seed,
                                            size_t seed_size)
{
    zyr_enc_key_t *key = zyr_enc_key_new_generate(key_type, nullptr, 0, seed, seed_size, 0);
    if (!key || !key->private_key) {
        log_it(ZYR_LOG_ERROR, "Can't generate key in memory!");
        if (key)
            zyr_enc_key_delete(key);
        return nullptr;
    }
    zyr_cert_t *cert = zyr_cert_new(name);
    if (!cert) {
        zyr_enc_key_delete(key);
        return nullptr;
    }
    cert->enc_key = key;
    return cert;
}

zyr_cert_t *zyr_cert_generate_mem(const char *name, zyr_enc_key_type_t key_type)
{
    return zyr_cert_generate_mem_with_seed(name, key_type, nullptr, 0);
}

int zyr_cert_add(zyr_cert_t *cert)
{
    zyr_return_val_if_fail(cert, -1);
    registry &r = s_certs();
    std::lock_guard<std::mutex> guard(r.lock);
    std::string name = s_reg_name(cert->name);
    if (s_by_name(r, name)) {
        log_it(ZYR_LOG_WARNING, "Certificate with name %s already present in memory", name.c_str());
        return -2;
    }
    try {
        r.entries.push_back(entry{std::move(name), cert, true, false, {}});
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -3;
    }
    return 0;
}

zyr_cert_t *zyr_cert_registry_adopt(zyr_cert_t *cert, const zyr_hash_fast_t *image_hash)
{
    zyr_return_val_if_fail(cert && image_hash, nullptr);
    zyr_cert_t *same = nullptr;
    bool kept = false;
    {
        registry &r = s_certs();
        std::lock_guard<std::mutex> guard(r.lock);
        std::string name = s_reg_name(cert->name);
        for (auto &e : r.entries)
            if (e.from_image && e.name == name && !memcmp(e.image.raw, image_hash->raw, sizeof e.image.raw)) {
                same = e.cert;
                break;
            }
        if (!same) {
            try {
                bool by_name = !s_by_name(r, name);
                r.entries.push_back(entry{std::move(name), cert, by_name, true, *image_hash});
                kept = true;
            } catch (const std::bad_alloc &) {
                zyr_log_alloc_error();
            }
        }
    }
    if (!kept)
        zyr_cert_delete(cert); // in no entry: this only frees it
    return same ? same : kept ? cert : nullptr;
}

bool zyr_cert_name_is_file_safe(const char *name)
{
    if (!name || !*name || strchr(name, '/') || strchr(name, '\\') || strstr(name, ".."))
        return false;
    for (const char *p = name; *p; p++)
        if ((unsigned char)*p < 0x20 || *p == 0x7f)
            return false; // control characters make names that listings and shells garble
    return true;
}

zyr_cert_t *zyr_cert_find_by_name(const char *name_in)
{
    if (!name_in)
        return nullptr;
    // Windows-style separators name the same paths; the caller's text stays as it is.
    std::string name(name_in);
    for (char &c : name)
        if (c == '\\')
            c = '/';
    if (name.find('/') != std::string::npos) {
        std::string path = name.find(".vcert") != std::string::npos ? name : name + ".vcert";
        return zyr_cert_file_load(path.c_str());
    }
    {
        registry &r = s_certs();
        std::lock_guard<std::mutex> guard(r.lock);
        if (entry *e = s_by_name(r, s_reg_name(name.c_str())))
            return e->cert;
    }
    if (!zyr_cert_name_is_file_safe(name.c_str())) {
        log_it(ZYR_LOG_WARNING, "Certificate name '%s' can't be used as a file name", name.c_str());
        return nullptr;
    }
    uint16_t count = 0;
    char **folders = zyr_config_get_item_str_path_array(g_config, "resources", "ca_folders", &count);
    zyr_cert_t *found = nullptr;
    for (uint16_t i = 0; folders && i < count && !found; i++) {
        std::string path = std::string(folders[i]) + "/" + name + ".vcert";
        // A folder without the file is passed over quietly; a file there that can't be read is told.
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 && errno == ENOENT)
            continue;
        found = zyr_cert_file_load(path.c_str());
    }
    if (folders)
        zyr_config_get_item_str_path_array_free(folders, count);
    if (!found)
        log_it(ZYR_LOG_DEBUG, "Can't load cert '%s'", name.c_str());
    return found;
}

zyr_list_t *zyr_cert_get_all_mem(void)
{
    registry &r = s_certs();
    std::lock_guard<std::mutex> guard(r.lock);
    zyr_list_t *list = nullptr;
    for (auto &e : r.entries)
        if (e.by_name)
            list = zyr_list_append(list, e.cert);
    return list;
}

void zyr_cert_delete(zyr_cert_t *cert)
{
    if (!cert)
        return;
    {
        registry &r = s_certs();
        std::lock_guard<std::mutex> guard(r.lock);
        // Only this certificate's own entry: another object of the same name stays registered.
        for (auto it = r.entries.begin(); it != r.entries.end(); ++it)
            if (it->cert == cert) {
                r.entries.erase(it);
                break;
            }
    }
    if (cert->enc_key)
        zyr_enc_key_delete(cert->enc_key); // wipes the private key
    // Records may hold secrets too (the key's inheritor travels as one).
    if (zyr_list_t *records = zyr_binary_tree_inorder_list(cert->metadata)) {
        for (zyr_list_t *it = records; it; it = it->next) {
            auto *meta = (zyr_cert_metadata_t *)it->data;
            zyr_memzero_secure(meta->value, meta->length);
        }
        zyr_list_free(records);
    }
    zyr_binary_tree_clear(cert->metadata);
    s_free_signs(cert->signatures);
    free(cert);
}

size_t zyr_cert_parse_str_list(const char *text, zyr_cert_t ***out_certs, size_t *out_count)
{
    zyr_return_val_if_fail(text && out_certs && out_count, 0);
    std::vector<std::string> names;
    try {
        std::string copy(text);
        size_t start = 0;
        while (start <= copy.size()) {
            size_t comma = copy.find(',', start);
            if (comma == std::string::npos)
                comma = copy.size();
            std::string item = copy.substr(start, comma - start);
            size_t b = item.find_first_not_of(" \t\r\n"), e = item.find_last_not_of(" \t\r\n");
            if (b != std::string::npos)
                names.push_back(item.substr(b, e - b + 1));
            start = comma + 1;
        }
    } catch (const std::bad_alloc &) {
        log_it(ZYR_LOG_ERROR, "Memory allocation error in %s, line %d", __func__, __LINE__);
        return 0;
    }
    *out_count += names.size();
    *out_certs = nullptr;
    if (names.empty())
        return 0;
    auto **certs = (zyr_cert_t **)calloc(names.size(), sizeof(zyr_cert_t *));
    if (!certs) {
        log_it(ZYR_LOG_ERROR, "Memory allocation error in %s, line %d", __func__, __LINE__);
        return 0;
    }
    size_t sum = 0;
    for (size_t i = 0; i < names.size(); i++) {
        certs[i] = zyr_cert_find_by_name(names[i].c_str());
        if (!certs[i]) {
            log_it(ZYR_LOG_WARNING, "Can't load cert %s", names[i].c_str());
            free(certs);
            *out_certs = nullptr;
            *out_count = 0;
            return sum;
        }
        sum += zyr_sign_create_output_unserialized_calc_size(certs[i]->enc_key);
    }
    *out_certs = certs;
    return sum;
}

zyr_enc_key_t *zyr_cert_get_keys_from_certs(zyr_cert_t **certs, size_t count, size_t start)
{
    zyr_return_val_if_fail(certs && count && certs[0] && start < count, nullptr);
    if (count == 1)
        return zyr_enc_key_dup(certs[0]->enc_key);
    std::vector<zyr_enc_key_t *> keys;
    for (size_t i = start; i < count; i++) {
        if (!certs[i] || !certs[i]->enc_key) {
            log_it(ZYR_LOG_WARNING, "Certs with NULL value");
            continue;
        }
        zyr_enc_key_t *copy = zyr_enc_key_dup(certs[i]->enc_key);
        if (copy)
            keys.push_back(copy);
    }
    if (keys.empty())
        return nullptr;
    return zyr_enc_merge_keys_to_multisign_key(keys.data(), keys.size());
}

int zyr_cert_get_pkey_hash(const zyr_cert_t *cert, zyr_hash_fast_t *out_hash)
{
    zyr_return_val_if_fail(cert && cert->enc_key && cert->enc_key->public_key && cert->enc_key->public_key_size &&
                               out_hash,
                           -1);
    return zyr_enc_key_get_pkey_hash(cert->enc_key, out_hash);
}

zyr_pkey_t *zyr_cert_to_pkey(const zyr_cert_t *cert)
{
    return cert && cert->enc_key ? zyr_pkey_from_enc_key(cert->enc_key) : nullptr;
}

char *zyr_cert_get_pkey_str(const zyr_cert_t *cert, const char *form)
{
    zyr_pkey_t *pkey = zyr_cert_to_pkey(cert);
    if (!pkey)
        return nullptr;
    char *text = zyr_pkey_to_str(pkey, form);
    free(pkey);
    return text;
}

zyr_sign_t *zyr_cert_sign_with_hash_type(const zyr_cert_t *cert, const void *data, size_t size, uint32_t hash_type)
{
    zyr_return_val_if_fail(cert && cert->enc_key && cert->enc_key->private_key && cert->enc_key->private_key_size &&
                               data && size,
                           nullptr);
    zyr_sign_t *sign = zyr_sign_create_with_hash_type(cert->enc_key, data, size, hash_type);
    if (!sign) {
        log_it(ZYR_LOG_ERROR, "zyr_sign_create return NULL");
        return nullptr;
    }
    log_it(ZYR_LOG_INFO, "Sign sizes: %d %d", (int)sign->header.sign_size, (int)sign->header.sign_pkey_size);
    return sign;
}

const char *zyr_cert_get_str_recommended_sign(void)
{
    return "sig_dil\nsig_falcon\nsig_sphincs\n";
}

zyr_cert_metadata_t *zyr_cert_new_meta(const char *key, zyr_cert_metadata_type_t kind, const void *value,
                                       size_t length)
{
    zyr_return_val_if_fail(key && (unsigned)kind <= ZYR_CERT_META_CUSTOM && (value || !length) && length <= UINT32_MAX,
                           nullptr);
    size_t key_len = strlen(key);
    auto *meta = (zyr_cert_metadata_t *)malloc(sizeof(zyr_cert_metadata_t) + length + key_len + 1);
    if (!meta) {
        zyr_log_alloc_error();
        return nullptr;
    }
    meta->length = (uint32_t)length;
    meta->type = (uint8_t)kind;
    if (length)
        memcpy(meta->value, value, length);
    char *key_copy = (char *)meta->value + length;
    memcpy(key_copy, key, key_len + 1);
    meta->key = key_copy;
    return meta;
}

void zyr_cert_add_meta(zyr_cert_t *cert, const char *key, zyr_cert_metadata_type_t kind, const void *value,
                       size_t length)
{
    zyr_return_if_fail(cert);
    zyr_cert_metadata_t *meta = zyr_cert_new_meta(key, kind, value, length);
    if (!meta) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", __func__, __LINE__, "Can't create metadata item");
        return;
    }
    zyr_cert_insert_meta(cert, meta);
}

void zyr_cert_add_meta_scalar(zyr_cert_t *cert, const char *key, zyr_cert_metadata_type_t kind, uint64_t value,
                              size_t length)
{
    zyr_return_if_fail(cert);
    if (kind == ZYR_CERT_META_STRING || kind == ZYR_CERT_META_SIGN || kind == ZYR_CERT_META_CUSTOM) {
        log_it(ZYR_LOG_WARNING, "Incorrect metadata type for zyr_cert_add_meta_scalar()");
        return;
    }
    zyr_return_if_fail(length == 1 || length == 2 || length == 4 || length == 8);
    uint8_t bytes[8];
    for (size_t i = 0; i < 8; i++)
        bytes[i] = (uint8_t)(value >> (8 * i));
    zyr_cert_add_meta(cert, key, kind, bytes, length);
}

zyr_cert_metadata_t *zyr_cert_get_meta(const zyr_cert_t *cert, const char *key)
{
    if (!cert || !key)
        return nullptr;
    zyr_binary_tree_t *node = s_tree_find(cert->metadata, key);
    return node ? (zyr_cert_metadata_t *)node->value : nullptr;
}

size_t zyr_cert_count_cert_sign(const zyr_cert_t *cert)
{
    size_t n = 0;
    if (cert && cert->signatures)
        for (zyr_cert_sign_item_t *it = cert->signatures->head; it; it = it->next)
            n++;
    return n;
}

} // extern "C"

namespace {

// Pairs found good in this process, by the SHA3-256 of their serialised keys; bounded, so a
// process that loads many keys forgets the oldest and checks them again.
std::mutex s_pair_mutex;
std::set<std::array<uint8_t, 32>> s_pairs_good;
constexpr size_t kPairsGoodMax = 4096;

bool s_pair_digest(const zyr_enc_key_t *key, std::array<uint8_t, 32> &out)
{
    size_t priv_size = 0, pub_size = 0;
    uint8_t *priv = zyr_enc_key_serialize_priv_key(key, &priv_size);
    uint8_t *pub = zyr_enc_key_serialize_pub_key(key, &pub_size);
    bool ok = priv && pub;
    if (ok) {
        std::vector<uint8_t> both(priv_size + pub_size + 4);
        both[0] = (uint8_t)key->type;
        both[1] = (uint8_t)(key->type >> 8);
        memcpy(both.data() + 4, priv, priv_size);
        memcpy(both.data() + 4 + priv_size, pub, pub_size);
        SHA3_256(out.data(), both.data(), both.size());
        zyr_memzero_secure(both.data(), both.size());
    }
    if (priv) {
        zyr_memzero_secure(priv, priv_size);
        free(priv);
    }
    free(pub);
    return ok;
}

} // namespace

extern "C" int zyr_cert_check_key_pair(const zyr_cert_t *cert)
{
    zyr_return_val_if_fail(cert, -1);
    const zyr_enc_key_t *key = cert->enc_key;
    if (!key || !key->private_key || !key->private_key_size)
        return 0;
    if (key->type == ZYR_ENC_KEY_TYPE_SIG_RINGCT20)
        return 0; // its signatures need the ring
    if (key->type != ZYR_ENC_KEY_TYPE_MULTI_CHAINED && (!key->get_sign || !key->verify_sign))
        return 0; // a key that does not sign (key exchange, ciphers)
    if (!key->public_key || !key->public_key_size)
        return -1;
    std::array<uint8_t, 32> digest{};
    const bool has_digest = s_pair_digest(key, digest);
    if (has_digest) {
        std::lock_guard<std::mutex> lock(s_pair_mutex);
        if (s_pairs_good.count(digest))
            return 0;
    }
    const auto remember_good = [&]() {
        if (!has_digest)
            return;
        std::lock_guard<std::mutex> lock(s_pair_mutex);
        if (s_pairs_good.size() >= kPairsGoodMax)
            s_pairs_good.clear();
        s_pairs_good.insert(digest);
    };
    int rc = 0;
    // Where the scheme lets the public key be derived from the private one, that settles it
    // byte for byte: damage to parts a signature uses only now and then (a lattice key's low
    // bits, t0, tr) makes some messages sign wrongly yet passes any few sample messages.
    if (key->type == ZYR_ENC_KEY_TYPE_SIG_DILITHIUM || key->type == ZYR_ENC_KEY_TYPE_SIG_FALCON) {
        rc = key->type == ZYR_ENC_KEY_TYPE_SIG_DILITHIUM ? zyr_enc_sig_dilithium_check_key_pair(key)
                                                          : zyr_enc_sig_falcon_check_key_pair(key);
        if (rc == 0)
            remember_good();
        return rc;
    }
    // Other schemes: some damage to a private key still lets one message sign; a few fixed
    // messages make a pass by chance rare.
    static const char *const kMessages[] = {"Vorteline key pair check 1", "Vorteline key pair check 2",
                                            "Vorteline key pair check 3", "Vorteline key pair check 4"};
    for (const char *message : kMessages) {
        const size_t size = strlen(message);
        zyr_sign_t *sign = zyr_cert_sign_with_hash_type(cert, message, size, ZYR_SIGN_HASH_TYPE_DEFAULT);
        rc = sign && zyr_sign_verify(sign, message, size) == 0 ? 0 : -1;
        free(sign);
        if (rc)
            break;
    }
    if (rc == 0)
        remember_good();
    return rc;
}
