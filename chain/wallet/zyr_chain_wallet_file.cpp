/*
 * Reading and writing ".vwallet" files (layout in zyr_chain_wallet.h).
 *
 * The reader trusts no length in the file: a record body longer than the
 * 32768-byte buffer is refused before anything is read into it, and a file
 * version it does not know is refused. A wallet opens with every record of its
 * file or not at all (a record cut short or whose certificate does not load
 * whole refuses the file), so a save never writes fewer keys than the file
 * held. Plain images and the password key are wiped as soon as they are no
 * longer needed.
 *
 * The writer builds the new file beside the old one and swaps it in with a
 * rename; see s_replace_file for the order of steps.
 */
#include "chain/wallet/zyr_chain_wallet_internal.h"

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_crc.h"
#include "sdk/core/zyr_file_tmp.h"
#include "sdk/core/zyr_file_utils.h"
#include "sdk/core/zyr_file_write.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#define LOG_TAG "zyr_chain_wallet"

namespace {

constexpr size_t kRecHdr = sizeof(zyr_chain_wallet_record_hdr_t);
constexpr size_t kIvSize = 8;

static_assert(sizeof(zyr_chain_wallet_file_hdr_t) == ZYR_CHAIN_WALLET_FILE_HDR_SIZE, "packed header");
static_assert(sizeof(zyr_chain_wallet_record_hdr_t) == 8, "packed record header");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the file is little-endian");

// A buffer that is wiped when it goes out of scope (plain images, passwords).
struct secret_buf {
    std::vector<uint8_t> bytes;
    explicit secret_buf(size_t n) : bytes(n) {}
    ~secret_buf() { zyr_memzero_secure(bytes.data(), bytes.size()); }
    uint8_t *data() { return bytes.data(); }
};

// Reads exactly n bytes unless the file ends first; returns the count read, or -1
// with errno on a read error.
ssize_t s_read_full(int fd, void *buf, size_t n)
{
    size_t done = 0;
    while (done < n) {
        ssize_t r = read(fd, (uint8_t *)buf + done, n - done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        done += (size_t)r;
    }
    return (ssize_t)done;
}

// 0, or the system error (EIO when a write made no progress without one).
int s_write_full(int fd, const void *buf, size_t n)
{
    return zyr_file_write_full(fd, buf, n);
}

zyr_enc_key_t *s_password_key(const char *password, size_t len)
{
    return zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_GOST_OFB, nullptr, 0, password, len, 32);
}

struct key_guard {
    zyr_enc_key_t *key;
    ~key_guard()
    {
        if (key)
            zyr_enc_key_delete(key);
    }
};

void s_fsync_dir(const std::string &dir)
{
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

std::string s_dir_of(const char *path)
{
    char *dir = zyr_path_get_dirname(path);
    std::string out = dir ? dir : ".";
    free(dir);
    return out;
}

// The loader leaves a key part it refuses empty; a wallet holding such a certificate
// would save it back without that part.
bool s_holds_whole_key(const zyr_cert_t *cert)
{
    const zyr_enc_key_t *k = cert->enc_key;
    return k && k->private_key && k->private_key_size && k->public_key && k->public_key_size;
}

// What killed saves leave: temporaries of our one pattern (".<file>.zyrtmp.XXXXXX",
// zyr_file_tmp.h) in a wallets folder. Nothing else: "<wallet>.vwallet.bak" or any other
// name a person may give a file is theirs.
bool s_is_leftover(int, const char *name, void *)
{
    return zyr_file_tmp_is_ours(name);
}

// Whether a leftover holds a whole wallet (a save killed after its last byte and before its
// rename): a header this reader takes, then only whole records with at least one key, and for
// a password wallet its checksum record last. Such a file is kept, never zeroed.
bool s_holds_whole_wallet(int fd, void *)
{
    uint8_t hdr[ZYR_CHAIN_WALLET_FILE_HDR_SIZE];
    if (s_read_full(fd, hdr, sizeof hdr) != (ssize_t)sizeof hdr)
        return false;
    zyr_chain_wallet_file_hdr_t head;
    memcpy(&head, hdr, sizeof head);
    if (head.signature != ZYR_CHAIN_WALLET_FILE_SIGNATURE ||
        (head.version != ZYR_CHAIN_WALLET_FILE_VERSION_PLAIN && head.version != ZYR_CHAIN_WALLET_FILE_VERSION_PASSWORD) ||
        head.name_len > ZYR_CHAIN_WALLET_NAME_MAX)
        return false;
    if (lseek(fd, head.name_len, SEEK_CUR) < 0)
        return false;
    std::vector<uint8_t> body(ZYR_CHAIN_WALLET_RECORD_MAX);
    size_t keys = 0;
    for (;;) {
        zyr_chain_wallet_record_hdr_t rh;
        const ssize_t got = s_read_full(fd, &rh, kRecHdr);
        if (got == 0)
            return head.version == ZYR_CHAIN_WALLET_FILE_VERSION_PLAIN && keys > 0;
        if (got != (ssize_t)kRecHdr || rh.size > ZYR_CHAIN_WALLET_RECORD_MAX ||
            s_read_full(fd, body.data(), rh.size) != (ssize_t)rh.size)
            return false;
        if (head.version == ZYR_CHAIN_WALLET_FILE_VERSION_PASSWORD && rh.type == ZYR_CHAIN_WALLET_RECORD_CHECKSUM) {
            uint8_t extra;
            return rh.size == sizeof(uint32_t) && keys > 0 && s_read_full(fd, &extra, 1) == 0;
        }
        keys += rh.type == ZYR_CHAIN_WALLET_RECORD_CERT;
    }
}

// Sweeps the folder of path of what killed saves of any wallet there left.
void s_sweep_beside(const char *path)
{
    zyr_file_tmp_sweep_keeping(s_dir_of(path).c_str(), s_is_leftover, s_holds_whole_wallet, nullptr);
}

// The file content for one save: header, name, records, checksum record.
int s_write_records(int fd, const zyr_chain_wallet_t *wallet, zyr_enc_key_t *key, const char *path)
{
    const zyr_chain_wallet_internal_t *priv = wallet->_internal;
    const char *name = wallet->name[0] ? wallet->name : ZYR_CHAIN_WALLET_DEFAULT_NAME;
    size_t name_len = strnlen(name, ZYR_CHAIN_WALLET_NAME_MAX);
    zyr_chain_wallet_file_hdr_t head = {};
    head.signature = ZYR_CHAIN_WALLET_FILE_SIGNATURE;
    head.version = key ? ZYR_CHAIN_WALLET_FILE_VERSION_PASSWORD : ZYR_CHAIN_WALLET_FILE_VERSION_PLAIN;
    head.type = key ? 1 : 0;
    head.name_len = (uint16_t)name_len;
    uint8_t hdr[ZYR_CHAIN_WALLET_FILE_HDR_SIZE + ZYR_CHAIN_WALLET_NAME_MAX];
    memcpy(hdr, &head, sizeof head);
    memcpy(hdr + ZYR_CHAIN_WALLET_FILE_HDR_SIZE, name, name_len);
    size_t hdr_len = ZYR_CHAIN_WALLET_FILE_HDR_SIZE + name_len;
    if (int err = s_write_full(fd, hdr, hdr_len)) {
        log_it(ZYR_LOG_ERROR, "Error write Wallet header to file '%s', err %d", path, err);
        return -err;
    }
    uint32_t crc = crc32c(ZYR_CHAIN_WALLET_CRC_START, hdr, hdr_len);
    secret_buf rec(kRecHdr + ZYR_CHAIN_WALLET_RECORD_MAX);
    const size_t image_max = key ? ZYR_CHAIN_WALLET_RECORD_MAX - kIvSize : ZYR_CHAIN_WALLET_RECORD_MAX;
    for (size_t i = 0; i < priv->certs_count; i++) {
        if (!priv->certs[i]) {
            log_it(ZYR_LOG_WARNING, "Certificate #%zu cannot be obtained, go next ...", i);
            continue;  // a slot whose key was never made holds nothing to keep
        }
        uint32_t image_size = 0;
        uint8_t *image = zyr_cert_mem_save(priv->certs[i], &image_size);
        if (!image) {
            // Writing the others would drop this key from the file.
            log_it(ZYR_LOG_ERROR, "Certificate #%zu cannot be serialised; the wallet is not saved", i);
            return -EIO;
        }
        if (image_size > image_max) {
            // A record the reader could not take back would lose this key.
            log_it(ZYR_LOG_ERROR, "Certificate #%zu image of %u bytes does not fit a wallet record (%zu)", i,
                   image_size, image_max);
            zyr_memzero_secure(image, image_size);
            free(image);
            return -EFBIG;
        }
        crc = crc32c(crc, image, image_size);
        size_t body = image_size;
        if (key) {
            body = key->enc_fast(key, image, image_size, rec.data() + kRecHdr, ZYR_CHAIN_WALLET_RECORD_MAX);
        } else {
            memcpy(rec.data() + kRecHdr, image, image_size);
        }
        zyr_memzero_secure(image, image_size);
        free(image);
        if (!body) {
            log_it(ZYR_LOG_ERROR, "Certificate #%zu cannot be enciphered", i);
            return -EIO;
        }
        const zyr_chain_wallet_record_hdr_t rh = {ZYR_CHAIN_WALLET_RECORD_CERT, (uint32_t)body};
        memcpy(rec.data(), &rh, sizeof rh);
        if (int err = s_write_full(fd, rec.data(), kRecHdr + body)) {
            log_it(ZYR_LOG_ERROR, "Error writing %zu octets of cert to file '%s', err %d", kRecHdr + body, path,
                   err);
            return -err;
        }
    }
    if (key) {
        const zyr_chain_wallet_record_hdr_t rh = {ZYR_CHAIN_WALLET_RECORD_CHECKSUM, sizeof crc};
        uint8_t sum[kRecHdr + sizeof crc];
        memcpy(sum, &rh, sizeof rh);
        memcpy(sum + kRecHdr, &crc, sizeof crc);
        if (int err = s_write_full(fd, sum, sizeof sum)) {
            log_it(ZYR_LOG_ERROR, "Error writing %zu octets of cert to file '%s', err %d", sizeof sum, path, err);
            return -err;
        }
    }
    return 0;
}

// Moves the written temporary to path only when nothing is there, in one step: a no-replace
// rename, or on a file system without it a hard link (as exclusive; the temporary is then
// removed). On a file system that folds case the kernel's lookup finds "Savings" for
// "savings", so a name that differs only by case is refused as the same name. 0 or errno.
int s_place_new(const std::string &tmp, const char *path)
{
    if (renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path, RENAME_NOREPLACE) == 0)
        return 0;
    int err = errno ? errno : EIO;
    if (err == EINVAL || err == ENOSYS) {
        err = link(tmp.c_str(), path) == 0 ? 0 : (errno ? errno : EIO);
        unlink(tmp.c_str());
        return err;
    }
    unlink(tmp.c_str());
    return err;
}

// Order of a save, so that the path always names a whole wallet:
//   1. write ".<name>.zyrtmp.XXXXXX" (created 0600) beside it and fsync it;
//   2. rename the temporary over the path (the rename replaces the old file in one step) and
//      fsync the folder.
// A failure before step 2 removes the temporary and leaves the old file as it was. A new
// wallet (exclusive) is never put in place of anything at its path: step 2 then refuses
// with EEXIST (see s_place_new), and a symbolic link there counts as a file.
int s_replace_file(const zyr_chain_wallet_t *wallet, zyr_enc_key_t *key, bool exclusive)
{
    std::string target = wallet->_internal->file_path;
    if (exclusive) {
        struct stat st;
        if (lstat(target.c_str(), &st) == 0)
            return -EEXIST;
    } else {
        // A wallet file that is a symbolic link is saved into the file it names: the link stays.
        char *resolved = zyr_file_write_target(wallet->_internal->file_path);
        if (!resolved)
            return -ENOMEM;
        target = resolved;
        free(resolved);
    }
    const char *path = target.c_str();
    std::string dir = s_dir_of(path);
    if (!zyr_dir_test(dir.c_str()) && mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        int err = errno;
        log_it(ZYR_LOG_ERROR, "Cant open file %s for writing, errno=%d", path, err);
        return -err;
    }
    s_sweep_beside(path);
    const char *base = strrchr(path, '/');
    std::string tmp = dir + "/." + (base ? base + 1 : path) + ZYR_FILE_TMP_MARK "XXXXXX";
    zyr_file_tmp_id_t tmp_id;
    int fd = zyr_file_tmp_create(tmp.data(), &tmp_id);
    if (fd < 0) {
        int err = errno;
        log_it(ZYR_LOG_ERROR, "Cant open file %s for writing, errno=%d", path, err);
        return -err;
    }
    struct tmp_guard {
        zyr_file_tmp_id_t id;
        ~tmp_guard() { zyr_file_tmp_done(&id); }
    } tmp_done = {tmp_id};
    int rc = s_write_records(fd, wallet, key, path);
    if (rc) {
        close(fd);
    } else if (int err = zyr_file_sync_close(fd)) {
        rc = -err;
        log_it(ZYR_LOG_ERROR, "Can't flush wallet file '%s' to disk, err %d", path, err);
    }
    if (rc) {
        unlink(tmp.c_str());
        return rc;
    }
    if (exclusive) {
        if (int err = s_place_new(tmp, path)) {
            log_it(err == EEXIST ? ZYR_LOG_WARNING : ZYR_LOG_ERROR,
                   "Can't put the new wallet file at '%s' (a file of that name is kept), errno=%d", path, err);
            return -err;
        }
    } else if (rename(tmp.c_str(), path) != 0) {
        int err = errno;
        log_it(ZYR_LOG_ERROR, "Can't put the new wallet file in place of '%s', errno=%d", path, err);
        unlink(tmp.c_str());
        return -err;
    }
    s_fsync_dir(dir);
    return 0;
}

} // namespace

extern "C" {

static int s_save(zyr_chain_wallet_t *wallet, const char *password, bool exclusive)
{
    if (!wallet || !wallet->_internal) {
        log_it(ZYR_LOG_ERROR, "Wallet is null, can't save it to file!");
        return -22;
    }
    key_guard key = {nullptr};
    if (password) {
        key.key = s_password_key(password, strlen(password));
        if (!key.key) {
            log_it(ZYR_LOG_ERROR, "Error create key context");
            return -22;
        }
    }
    int rc = s_replace_file(wallet, key.key, exclusive);
    if (!rc)
        log_it(ZYR_LOG_NOTICE, "Wallet '%s' has been saved into the '%s'", wallet->name, wallet->_internal->file_path);
    return rc;
}

int zyr_chain_wallet_save(zyr_chain_wallet_t *wallet, const char *password)
{
    return s_save(wallet, password, false);
}

int zyr_chain_wallet_save_new(zyr_chain_wallet_t *wallet, const char *password)
{
    return s_save(wallet, password, true);
}

zyr_chain_wallet_t *zyr_chain_wallet_open_file_n(const char *path, const char *password, size_t password_len,
                                                 unsigned int *error)
{
    unsigned int err_dummy;
    unsigned int &err = error ? *error : err_dummy;
    err = 0;
    zyr_return_val_if_fail(path && (password || !password_len), nullptr);
    s_sweep_beside(path);
    // Without blocking (a FIFO in the file's place would hold the reader for ever), and only a
    // regular file is read.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        log_it(ZYR_LOG_ERROR, "Cant open file %s for read, error %d", path, errno);
        err = ZYR_CHAIN_WALLET_ERR_OPEN;
        return nullptr;
    }
    struct fd_guard {
        int fd;
        ~fd_guard() { close(fd); }
    } fd_closer = {fd};
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        log_it(ZYR_LOG_ERROR, "Wallet file %s is not a regular file", path);
        err = ZYR_CHAIN_WALLET_ERR_OPEN;
        return nullptr;
    }

    uint8_t hdr[ZYR_CHAIN_WALLET_FILE_HDR_SIZE + ZYR_CHAIN_WALLET_NAME_MAX + 1] = {};
    if (s_read_full(fd, hdr, ZYR_CHAIN_WALLET_FILE_HDR_SIZE) != ZYR_CHAIN_WALLET_FILE_HDR_SIZE) {
        log_it(ZYR_LOG_ERROR, "Error reading Wallet file (%s) header, err %d", path, errno);
        err = ZYR_CHAIN_WALLET_ERR_HEADER;
        return nullptr;
    }
    zyr_chain_wallet_file_hdr_t head;
    memcpy(&head, hdr, sizeof head);
    if (head.signature != ZYR_CHAIN_WALLET_FILE_SIGNATURE) {
        log_it(ZYR_LOG_ERROR, "Wallet (%s) signature mismatch (%llX != %llX)", path,
               (unsigned long long)head.signature,
               (unsigned long long)ZYR_CHAIN_WALLET_FILE_SIGNATURE);
        err = ZYR_CHAIN_WALLET_ERR_SIGNATURE;
        return nullptr;
    }
    uint32_t version = head.version;
    if (version != ZYR_CHAIN_WALLET_FILE_VERSION_PLAIN && version != ZYR_CHAIN_WALLET_FILE_VERSION_PASSWORD) {
        log_it(ZYR_LOG_ERROR, "Wallet (%s) has unknown file version %u", path, version);
        err = ZYR_CHAIN_WALLET_ERR_VERSION;
        return nullptr;
    }
    if (version == ZYR_CHAIN_WALLET_FILE_VERSION_PASSWORD && !password) {
        log_it(ZYR_LOG_DEBUG, "Wallet (%s) version 2 cannot be processed w/o password", path);
        err = ZYR_CHAIN_WALLET_ERR_LOCKED;
        return nullptr;
    }
    if (version == ZYR_CHAIN_WALLET_FILE_VERSION_PLAIN && password)
        log_it(ZYR_LOG_NOTICE, "Wallet (%s) has no password; the given one is not used", path);
    size_t name_len = head.name_len;
    if (name_len > ZYR_CHAIN_WALLET_NAME_MAX) {
        log_it(ZYR_LOG_ERROR, "Invalid Wallet name (%s) length ( >%d)", path, ZYR_CHAIN_WALLET_NAME_MAX);
        err = ZYR_CHAIN_WALLET_ERR_NAME_LEN;
        return nullptr;
    }
    uint8_t *name = hdr + ZYR_CHAIN_WALLET_FILE_HDR_SIZE;
    if (s_read_full(fd, name, name_len) != (ssize_t)name_len) {
        log_it(ZYR_LOG_ERROR, "Error reading Wallet name, err %d", errno);
        err = ZYR_CHAIN_WALLET_ERR_READ;
        return nullptr;
    }
    uint32_t crc = crc32c(ZYR_CHAIN_WALLET_CRC_START, hdr, ZYR_CHAIN_WALLET_FILE_HDR_SIZE + name_len);

    key_guard key = {nullptr};
    bool protect = version == ZYR_CHAIN_WALLET_FILE_VERSION_PASSWORD;
    if (protect) {
        key.key = s_password_key(password, password_len);
        if (!key.key) {
            log_it(ZYR_LOG_ERROR, "Error create key context");
            err = ZYR_CHAIN_WALLET_ERR_KEY;
            return nullptr;
        }
    }

    // One pass over the records: each body is checked against the buffer before it
    // is read, deciphered, added to the checksum and loaded. Every record must be
    // whole and load: a wallet that opened without one of its keys would lose that
    // key at its next save. A version-2 certificate that does not load is reported
    // after the checksum, since a wrong password is the likely cause.
    std::vector<zyr_cert_t *> certs;
    auto free_certs = [&certs]() {
        for (zyr_cert_t *c : certs)
            zyr_cert_delete(c);
        certs.clear();
    };
    auto refuse = [&](unsigned code) -> zyr_chain_wallet_t * {
        free_certs();
        err = code;
        return nullptr;
    };
    secret_buf body(ZYR_CHAIN_WALLET_RECORD_MAX), plain(ZYR_CHAIN_WALLET_RECORD_MAX);
    uint32_t stored = ZYR_CHAIN_WALLET_CRC_START;
    bool bad_checksum_record = false;
    size_t records = 0, unloaded = SIZE_MAX;
    unsigned long long offset = ZYR_CHAIN_WALLET_FILE_HDR_SIZE + name_len, unloaded_at = 0;
    for (;; records++) {
        zyr_chain_wallet_record_hdr_t rh;
        errno = 0;
        ssize_t got = s_read_full(fd, &rh, kRecHdr);
        if (got == 0)
            break;
        if (got < 0) {
            log_it(ZYR_LOG_ERROR, "Wallet file (%s) I/O error reading record #%zu at offset %llu, error %d", path,
                   records, offset, errno);
            return refuse(ZYR_CHAIN_WALLET_ERR_READ);
        }
        if (got != (ssize_t)kRecHdr) {
            log_it(ZYR_LOG_ERROR, "Wallet file (%s) ends inside the header of record #%zu at offset %llu", path,
                   records, offset);
            return refuse(ZYR_CHAIN_WALLET_ERR_RECORD);
        }
        uint32_t type = rh.type, size = rh.size;
        if (size > ZYR_CHAIN_WALLET_RECORD_MAX) {
            log_it(ZYR_LOG_ERROR, "Wallet file (%s) record #%zu at offset %llu of %u bytes is larger than %d", path,
                   records, offset, size, ZYR_CHAIN_WALLET_RECORD_MAX);
            return refuse(ZYR_CHAIN_WALLET_ERR_READ);
        }
        errno = 0;
        got = s_read_full(fd, body.data(), size);
        if (got < 0) {
            log_it(ZYR_LOG_ERROR, "Wallet file (%s) I/O error reading the body of record #%zu at offset %llu, error %d",
                   path, records, offset, errno);
            return refuse(ZYR_CHAIN_WALLET_ERR_READ);
        }
        if (got != (ssize_t)size) {
            log_it(ZYR_LOG_ERROR, "Wallet file (%s) ends inside record #%zu at offset %llu (%zd of %u body bytes)",
                   path, records, offset, got, size);
            return refuse(ZYR_CHAIN_WALLET_ERR_RECORD);
        }
        if (protect && type == ZYR_CHAIN_WALLET_RECORD_CHECKSUM) {
            bad_checksum_record = size != sizeof stored;
            if (bad_checksum_record)
                break;
            memcpy(&stored, body.data(), sizeof stored);
            uint8_t extra;
            if (s_read_full(fd, &extra, 1) != 0) {
                // Nothing the format knows follows the checksum, and a save would drop it.
                log_it(ZYR_LOG_ERROR, "Wallet file (%s) has data after its checksum record (offset %llu)", path,
                       offset + kRecHdr + size);
                return refuse(ZYR_CHAIN_WALLET_ERR_RECORD);
            }
            break;
        }
        const uint8_t *image = body.data();
        size_t image_size = size;
        if (protect) {
            image_size = size > kIvSize ? key.key->dec_fast(key.key, body.data(), size, plain.data(),
                                                            ZYR_CHAIN_WALLET_RECORD_MAX)
                                        : 0;
            image = plain.data();
        }
        crc = crc32c(crc, image, image_size);
        zyr_cert_t *cert = image_size ? zyr_cert_mem_load(image, image_size) : nullptr;
        if (cert && !s_holds_whole_key(cert)) {
            zyr_cert_delete(cert);
            cert = nullptr;
        }
        // The format has no checksum for a plain wallet: a changed key byte would load as a
        // key that can no longer sign, and the next save would keep it so.
        if (cert && zyr_cert_check_key_pair(cert) != 0) {
            log_it(ZYR_LOG_ERROR, "Wallet file (%s) record #%zu at offset %llu holds a key pair that does not match",
                   path, records, offset);
            zyr_cert_delete(cert);
            cert = nullptr;
        }
        if (!cert) {
            if (!protect) {
                log_it(ZYR_LOG_ERROR, "Wallet file (%s) record #%zu at offset %llu holds no loadable certificate", path,
                       records, offset);
                return refuse(ZYR_CHAIN_WALLET_ERR_RECORD);
            }
            if (unloaded == SIZE_MAX) {
                unloaded = records;
                unloaded_at = offset;
            }
        } else {
            try {
                certs.push_back(cert);
            } catch (const std::bad_alloc &) {
                zyr_cert_delete(cert);
                zyr_log_alloc_error();
                return refuse(ZYR_CHAIN_WALLET_ERR_MEMORY);
            }
        }
        offset += kRecHdr + size;
    }
    if (!records) {
        log_it(ZYR_LOG_ERROR, "No certificate (-s) in the wallet file (%s)", path);
        return refuse(ZYR_CHAIN_WALLET_ERR_NO_CERTS);
    }
    if (protect && (bad_checksum_record || crc != stored)) {
        log_it(ZYR_LOG_ERROR, "Wallet checksum mismatch, %#x <> %#x", crc, stored);
        return refuse(ZYR_CHAIN_WALLET_ERR_CHECKSUM);
    }
    if (unloaded != SIZE_MAX) {
        log_it(ZYR_LOG_ERROR, "Wallet file (%s) record #%zu at offset %llu holds no loadable certificate", path,
               unloaded, unloaded_at);
        return refuse(ZYR_CHAIN_WALLET_ERR_RECORD);
    }
    assert(certs.size() == records);
    zyr_chain_wallet_t *wallet = zyr_wallet_detail::wallet_new((const char *)name, path, certs.size());
    if (!wallet) {
        free_certs();
        err = ZYR_CHAIN_WALLET_ERR_MEMORY;
        return nullptr;
    }
    for (size_t i = 0; i < certs.size(); i++)
        wallet->_internal->certs[i] = certs[i];
    if (protect)
        wallet->flags |= ZYR_CHAIN_WALLET_FLAG_ENCRYPTED | ZYR_CHAIN_WALLET_FLAG_PROTECTED;
    zyr_wallet_detail::addr_cache_fill(wallet);
    return wallet;
}

int zyr_chain_wallet_sweep_temporaries(const char *folder)
{
    zyr_return_val_if_fail(folder, -1);
    return zyr_file_tmp_sweep_keeping(folder, s_is_leftover, s_holds_whole_wallet, nullptr);
}

zyr_chain_wallet_t *zyr_chain_wallet_open_file(const char *path, const char *password, unsigned int *error)
{
    return zyr_chain_wallet_open_file_n(path, password, password ? strlen(password) : 0, error);
}

} // extern "C"
