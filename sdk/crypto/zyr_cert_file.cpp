/*
 * Certificate images and files: the writer and reader of the image, its
 * metadata section, file load and save, and the path of a certificate saved
 * into a folder.
 *
 * The reader trusts no length beyond the bytes it was given. Metadata is
 * written in key order and rebuilt middle-first, so the rebuilt tree is
 * balanced. Files hold private keys: they are created readable by their owner
 * only (in folders created 0700), written to a temporary file beside the
 * target, fsynced and renamed over it (or, for the "_new" writers, moved only
 * where nothing is yet), and the folder fsynced, so a failed save neither
 * leaves a partial file nor destroys the previous one; temporary
 * files left by a killed save are removed by the next save or load of a file
 * in their folder, and by zyr_cert_sweep_temporaries at start-up. Only
 * regular files are read, and opening one never blocks.
 */
#include "sdk/crypto/zyr_cert.h"

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_file_tmp.h"
#include "sdk/core/zyr_file_utils.h"
#include "sdk/core/zyr_file_write.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_cert_internal.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#define LOG_TAG "zyr_cert_file"

namespace {

constexpr uint64_t kHdrNameEnd = ZYR_CERT_FILE_HDR_SIZE + ZYR_CERT_ITEM_NAME_MAX; // 89
static_assert(sizeof(zyr_cert_file_hdr_t) == ZYR_CERT_FILE_HDR_SIZE, "packed header");

// Reorder work record of the metadata reader.
struct balance_work {
    uint64_t *indexes;
    uint64_t next;
};

// Appends lo..hi (lo <= hi) in middle-first order: the upper middle first, then the
// left range, then the right one; every index once.
void s_balance_the_tree(balance_work *work, uint64_t lo, uint64_t hi)
{
    if (lo == hi) {
        work->indexes[work->next++] = lo;
        return;
    }
    uint64_t mid = lo + (hi - lo) / 2, root = mid + 1;
    work->indexes[work->next++] = root;
    s_balance_the_tree(work, lo, mid);
    if (root < hi)
        s_balance_the_tree(work, root + 1, hi);
}

uint64_t s_get_le(const uint8_t *p, unsigned n)
{
    uint64_t v = 0;
    for (unsigned i = 0; i < n; i++)
        v |= (uint64_t)p[i] << (8 * i);
    return v;
}

void s_put_le(uint8_t *p, uint64_t v, unsigned n)
{
    for (unsigned i = 0; i < n; i++)
        p[i] = (uint8_t)(v >> (8 * i));
}

bool s_scalar(uint8_t kind)
{
    return kind >= ZYR_CERT_META_BOOL && kind <= ZYR_CERT_META_DATETIME_PERIOD;
}

std::string s_errtext(int code)
{
    return zyr_strerror_(code).s;
}

constexpr char kTempMark[] = ".zyrtmp.";

// Temporary files of a save of `path` are named "<folder>/.<file name>.zyrtmp." and
// six characters from mkstemp; nothing else matches the pattern.
std::string s_temp_prefix(const char *path)
{
    std::string p(path);
    size_t slash = p.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    return folder + "." + name + kTempMark;
}

// ".<any file name>.zyrtmp.XXXXXX": a temporary of a save of any file of the folder.
bool s_is_leftover(int, const char *name, void *)
{
    return zyr_file_tmp_is_ours(name);
}

// A leftover that loads as a certificate (a save killed after its last byte) holds a whole
// key: it is kept, never zeroed.
bool s_holds_whole_cert(int fd, void *)
{
    constexpr size_t kMax = 1u << 20;
    std::vector<uint8_t> bytes(kMax + 1);
    size_t got = 0;
    for (;;) {
        ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += (size_t)n;
        if (got == bytes.size())
            break;
    }
    bool whole = false;
    if (got > 0 && got <= kMax) {
        zyr_cert_t *cert = zyr_cert_mem_load(bytes.data(), got);
        whole = cert != nullptr;
        if (cert)
            zyr_cert_delete(cert);
    }
    zyr_memzero_secure(bytes.data(), got);
    return whole;
}

// A save killed midway leaves its temporary file, often a whole private key; no save
// of this process is writing it, and one wallet runs per data folder.
void s_sweep_beside(const char *path)
{
    char *dir = zyr_path_get_dirname(path);
    if (dir)
        zyr_file_tmp_sweep_keeping(dir, s_is_leftover, s_holds_whole_cert, nullptr);
    free(dir);
}

} // namespace

extern "C" {

uint8_t *zyr_cert_serialize_meta(zyr_cert_t *cert, size_t *out_size)
{
    zyr_return_val_if_fail(cert && cert->enc_key, nullptr);
    zyr_enc_key_t *key = cert->enc_key;
    if (key->inheritor_size && key->inheritor)
        zyr_cert_add_meta(cert, "inheritor", ZYR_CERT_META_CUSTOM, key->inheritor, key->inheritor_size);
    zyr_list_t *records = zyr_binary_tree_inorder_list(cert->metadata);
    if (!records)
        return nullptr;
    uint8_t *buf = nullptr;
    size_t size = 0;
    for (zyr_list_t *it = records; it; it = it->next) {
        auto *meta = (const zyr_cert_metadata_t *)it->data;
        size_t key_len = strlen(meta->key) + 1;
        size_t rec = key_len + 5 + meta->length;
        auto *grown = (uint8_t *)realloc(buf, size + rec);
        if (!grown) {
            log_it(ZYR_LOG_CRITICAL, "Insufficient memory");
            free(buf);
            zyr_list_free(records);
            return nullptr;
        }
        buf = grown;
        uint8_t *p = buf + size;
        memcpy(p, meta->key, key_len);
        s_put_le(p + key_len, meta->length, 4);
        p[key_len + 4] = meta->type;
        if (meta->length)
            memcpy(p + key_len + 5, meta->value, meta->length);
        size += rec;
    }
    zyr_list_free(records);
    if (out_size)
        *out_size = size;
    return buf;
}

void zyr_cert_deserialize_meta(zyr_cert_t *cert, const uint8_t *data, size_t size)
{
    zyr_return_if_fail(cert && cert->enc_key && (data || !size));
    std::vector<zyr_cert_metadata_t *> kept;
    bool alloc_failed = false;
    size_t pos = 0;
    while (pos < size) {
        const uint8_t *nul = (const uint8_t *)memchr(data + pos, 0, size - pos);
        if (!nul || (size_t)(nul - data) == size - 1)
            break;
        const char *key = (const char *)data + pos;
        size_t p = (size_t)(nul - data) + 1;
        if (size - p < 5)
            break;
        uint32_t length = (uint32_t)s_get_le(data + p, 4);
        uint8_t kind = data[p + 4];
        p += 5;
        if (length > size - p)
            break;
        const uint8_t *value = data + p;
        if (kind == ZYR_CERT_META_CUSTOM && !strcmp(key, "inheritor")) {
            zyr_enc_key_t *k = cert->enc_key;
            if (k->inheritor) {
                log_it(ZYR_LOG_DEBUG, "Few inheritor records in cert metadata");
                break;
            }
            if (!length)
                break;
            void *copy = zyr_memdup(value, length);
            if (!copy)
                break;
            k->inheritor = copy;
            k->inheritor_size = length;
            pos = p + length;
            continue;
        }
        if (kind > ZYR_CERT_META_CUSTOM ||
            (s_scalar(kind) && length != 1 && length != 2 && length != 4 && length != 8))
            break;
        // Scalars are stored little-endian in their width: the bytes are the value.
        zyr_cert_metadata_t *meta = zyr_cert_new_meta(key, (zyr_cert_metadata_type_t)kind, value, length);
        if (!meta)
            break;
        try {
            kept.push_back(meta);
        } catch (const std::bad_alloc &) {
            free(meta);
            log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
            alloc_failed = true;
            break;
        }
        pos = p + length;
    }
    if (alloc_failed || kept.empty()) {
        for (auto *m : kept)
            free(m);
        return;
    }
    std::vector<uint64_t> order(kept.size());
    balance_work work = {order.data(), 0};
    s_balance_the_tree(&work, 0, kept.size() - 1);
    zyr_binary_tree_clear(cert->metadata);
    cert->metadata = nullptr;
    for (uint64_t idx : order)
        zyr_cert_insert_meta(cert, kept[idx]);
}

uint8_t *zyr_cert_mem_save(zyr_cert_t *cert, uint32_t *out_size)
{
    if (out_size)
        *out_size = 0;
    zyr_return_val_if_fail(cert && cert->enc_key, nullptr);
    zyr_enc_key_t *key = cert->enc_key;
    size_t pub_size = 0, priv_size = 0, meta_size = 0;
    uint8_t *pub = key->public_key && key->public_key_size ? zyr_enc_key_serialize_pub_key(key, &pub_size) : nullptr;
    uint8_t *priv =
        key->private_key && key->private_key_size ? zyr_enc_key_serialize_priv_key(key, &priv_size) : nullptr;
    uint8_t *meta = zyr_cert_serialize_meta(cert, &meta_size);
    if (!pub)
        pub_size = 0;
    if (!priv)
        priv_size = 0;
    if (!meta)
        meta_size = 0;
    uint8_t *image = nullptr;
    uint64_t total = kHdrNameEnd + (uint64_t)pub_size + priv_size + meta_size;
    if (!pub && !priv) {
        log_it(ZYR_LOG_ERROR, "Neither pvt, nor pub key in certificate, nothing to do");
    } else if (total > UINT32_MAX) {
        log_it(ZYR_LOG_ERROR, "Certificate image of %llu bytes is too large", (unsigned long long)total);
    } else if (!(image = (uint8_t *)malloc(total))) {
        zyr_log_alloc_error();
    } else {
        zyr_cert_file_hdr_t hdr = {};
        hdr.signature = ZYR_CERT_FILE_HDR_SIGN;
        hdr.version = ZYR_CERT_FILE_VERSION;
        hdr.type = priv ? ZYR_CERT_FILE_TYPE_PRIVATE : ZYR_CERT_FILE_TYPE_PUBLIC;
        hdr.sign_type = zyr_sign_type_from_key_type(key->type);
        hdr.data_size = pub_size;
        hdr.data_pvt_size = priv_size;
        hdr.metadata_size = meta_size;
        hdr.timestamp = key->last_used_time;
        memcpy(image, &hdr, sizeof hdr);
        memcpy(image + ZYR_CERT_FILE_HDR_SIZE, cert->name, ZYR_CERT_ITEM_NAME_MAX);
        uint8_t *p = image + kHdrNameEnd;
        if (pub_size)
            memcpy(p, pub, pub_size);
        p += pub_size;
        if (priv_size)
            memcpy(p, priv, priv_size);
        p += priv_size;
        if (meta_size)
            memcpy(p, meta, meta_size);
        if (out_size)
            *out_size = (uint32_t)total;
    }
    if (priv)
        zyr_memzero_secure(priv, priv_size);
    free(priv);
    free(pub);
    free(meta);
    return image;
}

zyr_cert_t *zyr_cert_mem_load(const void *data_in, size_t size)
{
    if (!data_in) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", __func__, __LINE__, "No data provided to load cert from");
        return nullptr;
    }
    if (size <= ZYR_CERT_FILE_HDR_SIZE) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", __func__, __LINE__, "Inconsistent cert data");
        return nullptr;
    }
    const auto *data = (const uint8_t *)data_in;
    zyr_cert_file_hdr_t hdr;
    memcpy(&hdr, data, sizeof hdr);
    if (hdr.signature != ZYR_CERT_FILE_HDR_SIGN) {
        log_it(ZYR_LOG_ERROR, "Wrong cert signature, corrupted header!");
        return nullptr;
    }
    if (hdr.version <= 0) {
        log_it(ZYR_LOG_ERROR, "Unrecognizable certificate version, corrupted file or your software is deprecated");
        return nullptr;
    }
    uint64_t need = kHdrNameEnd, parts[3] = {hdr.data_size, hdr.data_pvt_size, hdr.metadata_size};
    bool overflow = false;
    for (uint64_t part : parts) {
        overflow |= part > UINT64_MAX - need;
        need = overflow ? UINT64_MAX : need + part;
    }
    if (overflow || need > size) {
        log_it(ZYR_LOG_ERROR, "Cert data size exeeds file size, %zu > %zu", (size_t)need, size);
        return nullptr;
    }
    // The image is exactly its parts: bytes left over mean a damaged size field, and reading
    // on would give a certificate short of its private key without a word.
    if (need != size) {
        log_it(ZYR_LOG_ERROR, "Cert data size %zu does not add up to the image size %zu", (size_t)need, size);
        return nullptr;
    }
    char name[ZYR_CERT_ITEM_NAME_MAX] = {};
    memcpy(name, data + ZYR_CERT_FILE_HDR_SIZE, ZYR_CERT_ITEM_NAME_MAX - 1);
    zyr_cert_t *cert = zyr_cert_new(name);
    if (!cert) {
        log_it(ZYR_LOG_ERROR, "Can't create cert '%s'", name);
        return nullptr;
    }
    zyr_enc_key_type_t key_type = zyr_sign_type_to_key_type(hdr.sign_type);
    cert->enc_key = key_type == ZYR_ENC_KEY_TYPE_INVALID ? nullptr : zyr_enc_key_new(key_type);
    if (!cert->enc_key) {
        log_it(ZYR_LOG_ERROR, "Can't init new key with sign type %s", zyr_sign_type_to_str(hdr.sign_type));
        zyr_cert_delete(cert);
        return nullptr;
    }
    zyr_enc_key_t *key = cert->enc_key;
    key->last_used_time = hdr.timestamp;
    const uint8_t *p = data + kHdrNameEnd;
    // A part the header announces but the key type refuses is damage: refused, not loaded as a
    // certificate without that part.
    const char *unread = hdr.data_size && zyr_enc_key_deserialize_pub_key(key, p, hdr.data_size) != 0 ? "public"
                         : hdr.data_pvt_size &&
                                 zyr_enc_key_deserialize_priv_key(key, p + hdr.data_size, hdr.data_pvt_size) != 0
                             ? "private"
                             : nullptr;
    if (unread) {
        log_it(ZYR_LOG_ERROR, "Cert '%s': its %s key does not read", name, unread);
        zyr_cert_delete(cert);
        return nullptr;
    }
    p += hdr.data_size + hdr.data_pvt_size;
    if (hdr.metadata_size)
        zyr_cert_deserialize_meta(cert, p, hdr.metadata_size);
    zyr_enc_key_update(key);
    return cert;
}

// The bytes of a regular file of at most max_size bytes. Checked before opening (opening a
// FIFO waits for a writer), and again on what was opened, which never waits.
static bool s_read_regular(const char *path, std::vector<uint8_t> &bytes, size_t max_size)
{
    s_sweep_beside(path);
    struct stat st;
    bool regular_before = stat(path, &st) != 0 || S_ISREG(st.st_mode);
    int fd = regular_before ? open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY) : -1;
    if (regular_before && fd < 0) {
        int err = errno;
        log_it(ZYR_LOG_ERROR, "Can't open cert file '%s', error %d: \"%s\"", path, err, s_errtext(err).c_str());
        return false;
    }
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (uint64_t)st.st_size > UINT32_MAX) {
        log_it(ZYR_LOG_ERROR, "'%s' is not a certificate file", path);
        if (fd >= 0)
            close(fd);
        return false;
    }
    if ((uint64_t)st.st_size > max_size) {
        log_it(ZYR_LOG_ERROR, "Cert file '%s' of %llu bytes is larger than %zu bytes", path,
               (unsigned long long)st.st_size, max_size);
        close(fd);
        return false;
    }
    size_t size = (size_t)st.st_size, got = 0;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc &) {
        size = SIZE_MAX;
    }
    if (size != SIZE_MAX)
        got = zyr_fd_read_full(fd, bytes.data(), size);
    close(fd);
    if (got < size) {
        log_it(ZYR_LOG_ERROR, "Can't read %zu bytes from the disk!", (size_t)st.st_size);
        zyr_memzero_secure(bytes.data(), bytes.size());
        return false;
    }
    return true;
}

// The certificate of a regular file, owned by the caller, and the hash of the file's image.
static zyr_cert_t *s_file_read(const char *path, zyr_hash_fast_t *image_hash, size_t max_size = UINT32_MAX)
{
    std::vector<uint8_t> bytes;
    if (!s_read_regular(path, bytes, max_size))
        return nullptr;
    SHA3_256(image_hash->raw, bytes.data(), bytes.size());
    zyr_cert_t *cert = zyr_cert_mem_load(bytes.data(), bytes.size());
    zyr_memzero_secure(bytes.data(), bytes.size()); // the file holds a private key
    if (!cert) {
        log_it(ZYR_LOG_ERROR, "Can't load cert from file");
        return nullptr;
    }
    // No checksum guards the key bytes: a pair that no longer signs is refused, not loaded.
    if (zyr_cert_check_key_pair(cert) != 0) {
        log_it(ZYR_LOG_ERROR, "Cert file '%s' holds a key pair that does not match", path);
        zyr_cert_delete(cert);
        return nullptr;
    }
    return cert;
}

zyr_cert_t *zyr_cert_file_load(const char *path)
{
    zyr_return_val_if_fail(path, nullptr);
    zyr_hash_fast_t image_hash;
    zyr_cert_t *cert = s_file_read(path, &image_hash);
    return cert ? zyr_cert_registry_adopt(cert, &image_hash) : nullptr;
}

zyr_cert_t *zyr_cert_file_load_unregistered(const char *path)
{
    zyr_return_val_if_fail(path, nullptr);
    zyr_hash_fast_t image_hash;
    return s_file_read(path, &image_hash);
}

} // extern "C"

// Writes bytes as the file at path: a temporary beside it (mode 0600), fsynced, then moved
// into place and the folder fsynced. With replace an existing file is replaced; without it
// the move is refused when anything is at path (checked by the move itself, so two writers
// never both win). Codes as zyr_cert_file_save, -5 for a target that exists.
static int s_write_image(const char *given, const uint8_t *image, uint32_t size, bool replace)
{
    // A replaced certificate that is a symbolic link is written into the file it names; a new
    // one refuses anything at its path, a link included.
    char *resolved = replace ? zyr_file_write_target(given) : strdup(given);
    if (!resolved) {
        zyr_log_alloc_error();
        return -1;
    }
    const std::string target = resolved;
    free(resolved);
    const char *path = target.c_str();
    char *dir = zyr_path_get_dirname(path);
    bool dir_ok = dir && (zyr_dir_test(dir) || zyr_mkdir_with_parents_private(dir) == 0);
    if (!dir_ok) {
        log_it(ZYR_LOG_ERROR, "Can't create dir \"%s\"", dir ? dir : path);
        free(dir);
        return -1;
    }
    s_sweep_beside(path);
    // mkstemp creates the file with mode 0600.
    std::string tmp = s_temp_prefix(path) + "XXXXXX";
    zyr_file_tmp_id_t tmp_id;
    int fd = zyr_file_tmp_create(tmp.data(), &tmp_id);
    struct tmp_guard {
        const zyr_file_tmp_id_t *id;
        ~tmp_guard()
        {
            if (id)
                zyr_file_tmp_done(id);
        }
    } tmp_done = {fd < 0 ? nullptr : &tmp_id};
    if (fd < 0) {
        int err = errno;
        log_it(ZYR_LOG_ERROR, "Can't open file '%s' for write, error %d: \"%s\"", path, err, s_errtext(err).c_str());
        free(dir);
        return -2;
    }
    int werr = zyr_file_write_full(fd, image, size);
    bool synced = !werr && zyr_file_sync_close(fd) == 0;
    if (werr)
        close(fd);
    if (!synced) {
        log_it(ZYR_LOG_ERROR, "Can't write cert to disk, error %d", werr ? werr : EIO);
        unlink(tmp.c_str());
        free(dir);
        return -4;
    }
    int moved = 0, err = 0;
    if (replace) {
        moved = rename(tmp.c_str(), path);
        err = moved ? errno : 0;
    } else {
        moved = renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path, RENAME_NOREPLACE);
        err = moved ? errno : 0;
        if (moved && (err == EINVAL || err == ENOSYS)) {
            // A file system without the no-replace move: a hard link is just as exclusive.
            moved = link(tmp.c_str(), path);
            err = moved ? errno : 0;
            unlink(tmp.c_str());
        }
    }
    if (moved != 0) {
        unlink(tmp.c_str());
        free(dir);
        if (err == EEXIST) {
            log_it(ZYR_LOG_WARNING, "File '%s' already exists and is kept", path);
            return -5;
        }
        log_it(ZYR_LOG_ERROR, "Can't open file '%s' for write, error %d: \"%s\"", path, err, s_errtext(err).c_str());
        return -2;
    }
    // The move reaches the disk with the folder.
    int dfd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || fsync(dfd) != 0)
        log_it(ZYR_LOG_WARNING, "Can't flush folder \"%s\" to disk", dir);
    if (dfd >= 0)
        close(dfd);
    free(dir);
    return 0;
}

static int s_save(zyr_cert_t *cert, const char *path, bool replace)
{
    zyr_return_val_if_fail(cert && path && *path, -1);
    uint32_t size = 0;
    uint8_t *image = zyr_cert_mem_save(cert, &size);
    if (!image) {
        log_it(ZYR_LOG_ERROR, "Can't serialize certificate in memory");
        // The folder is made even so, as a save always did.
        char *dir = zyr_path_get_dirname(path);
        bool dir_ok = dir && (zyr_dir_test(dir) || zyr_mkdir_with_parents_private(dir) == 0);
        free(dir);
        return dir_ok ? -3 : -1;
    }
    int rc = s_write_image(path, image, size, replace);
    zyr_memzero_secure(image, size);
    free(image);
    return rc;
}

static int s_save_to_folder(zyr_cert_t *cert, const char *folder, bool replace)
{
    zyr_return_val_if_fail(cert && folder, -1);
    if (!zyr_cert_name_is_file_safe(cert->name)) {
        log_it(ZYR_LOG_ERROR, "Certificate name '%s' can't be used as a file name", cert->name);
        return -1;
    }
    char path[ZYR_CERT_PATH_MAX];
    int n = snprintf(path, sizeof path, "%s/%s.vcert", folder, cert->name);
    if (n < 0 || (size_t)n >= sizeof path) {
        // A cut path would name another file.
        log_it(ZYR_LOG_ERROR, "Certificate file path is longer than %d characters", ZYR_CERT_PATH_MAX - 1);
        return -1;
    }
    return s_save(cert, path, replace);
}

extern "C" {

int zyr_cert_file_save(zyr_cert_t *cert, const char *path)
{
    return s_save(cert, path, true);
}

int zyr_cert_file_save_new(zyr_cert_t *cert, const char *path)
{
    return s_save(cert, path, false);
}

zyr_cert_t *zyr_cert_file_load_limited(const char *path, size_t max_size)
{
    zyr_return_val_if_fail(path, nullptr);
    zyr_hash_fast_t image_hash;
    return s_file_read(path, &image_hash, max_size);
}

int zyr_cert_file_copy_new(const char *source, const char *target, size_t max_size)
{
    zyr_return_val_if_fail(source && target && *target, -1);
    std::vector<uint8_t> bytes;
    if (!s_read_regular(source, bytes, max_size))
        return -6;
    zyr_cert_t *cert = zyr_cert_mem_load(bytes.data(), bytes.size());
    int rc = -6;
    if (!cert)
        log_it(ZYR_LOG_ERROR, "'%s' is not a certificate file", source);
    else
        rc = s_write_image(target, bytes.data(), (uint32_t)bytes.size(), false);
    zyr_cert_delete(cert);
    zyr_memzero_secure(bytes.data(), bytes.size()); // the file holds a private key
    return rc;
}

int zyr_cert_sweep_temporaries(const char *folder)
{
    zyr_return_val_if_fail(folder, -1);
    return zyr_file_tmp_sweep_keeping(folder, s_is_leftover, s_holds_whole_cert, nullptr);
}

int zyr_cert_save_to_folder(zyr_cert_t *cert, const char *folder)
{
    return s_save_to_folder(cert, folder, true);
}

int zyr_cert_save_to_folder_new(zyr_cert_t *cert, const char *folder)
{
    return s_save_to_folder(cert, folder, false);
}

} // extern "C"
