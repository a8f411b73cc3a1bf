/*
 * Wallets: the ".vwallet" file, the open wallet object, activation of
 * password-protected wallets, and the wallet's description.
 *
 * File (little-endian, packed): a 23-byte header (u64 signature
 * 0x1a167bef15feea18, u32 version 1 plain / 2 password, u8 type 0 / 1,
 * 8 reserved zero bytes, u16 name length N <= 64), the N name bytes, then
 * records {u32 type, u32 body size S, S body bytes}. Type 1 holds one
 * certificate image (".vcert"); in version 2 the body is an 8-byte IV and the
 * image enciphered with GOST 28147-89 in OFB mode under SHA3-256 of the
 * password (the node reads this form, so no salt and no MAC). Version 2 ends
 * with a type-2 record holding the CRC-32C of header, name and the plain
 * images, started from 0xEDB88320. A record body is at most 32768 bytes.
 *
 * Saving never truncates the wallet in place: the new file is written beside
 * it (".<file>.zyrtmp.XXXXXX", 0600), flushed to disk and renamed over it, so
 * after a crash at any point the file opens as either the old or the new
 * wallet; no step needs a hard link. What a killed save leaves behind is swept
 * when a file of its folder is opened or saved, and at start-up: a temporary
 * holding a whole wallet is kept as "<file>.unsaved-XXXXXX" (zyr_file_tmp.h),
 * any other one zeroed and removed.
 *
 * Activation keeps a wallet's password in a process-wide table for a number
 * of minutes; opening by name takes the password from there. Passwords, keys
 * derived from them and decrypted images are wiped when released.
 *
 * Threads: any thread may open, save, close, activate or describe wallets; a
 * wallet object is used by one thread at a time. The password table and the
 * address cache have their own locks.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_list.h"
#include "sdk/core/zyr_math_types.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/crypto/zyr_sign.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_CHAIN_WALLET_FILE_SIGNATURE 0x1a167bef15feea18ULL
#define ZYR_CHAIN_WALLET_FILE_VERSION_PLAIN 1
#define ZYR_CHAIN_WALLET_FILE_VERSION_PASSWORD 2
#define ZYR_CHAIN_WALLET_FILE_HDR_SIZE 23
#define ZYR_CHAIN_WALLET_EXT ".vwallet"
#define ZYR_CHAIN_WALLET_DEFAULT_NAME "DefaultWalletName"
#define ZYR_CHAIN_WALLET_NAME_MAX 64
#define ZYR_CHAIN_WALLET_PASSWORD_MAX 64
#define ZYR_CHAIN_WALLET_PATH_MAX 260
/* Largest record body; a version-2 image is at most this less the 8-byte IV. */
#define ZYR_CHAIN_WALLET_RECORD_MAX 32768
#define ZYR_CHAIN_WALLET_RECORD_CERT 1
#define ZYR_CHAIN_WALLET_RECORD_CHECKSUM 2
/* Start value of the file checksum (the CRC-32C register starts at its complement). */
#define ZYR_CHAIN_WALLET_CRC_START 0xEDB88320u

/* Flags of an open wallet: both are set when the file was deciphered with a password. */
#define ZYR_CHAIN_WALLET_FLAG_ENCRYPTED 0x1u
#define ZYR_CHAIN_WALLET_FLAG_PROTECTED 0x2u

/* Reading error codes (error out of open and open_file). */
enum {
    ZYR_CHAIN_WALLET_OK = 0,
    ZYR_CHAIN_WALLET_ERR_OPEN = 1,      /* file cannot be opened */
    ZYR_CHAIN_WALLET_ERR_HEADER = 2,    /* header not read whole */
    ZYR_CHAIN_WALLET_ERR_SIGNATURE = 3, /* not a wallet file */
    ZYR_CHAIN_WALLET_ERR_LOCKED = 4,    /* version 2 and no password */
    ZYR_CHAIN_WALLET_ERR_NAME_LEN = 5,  /* name length above 64 */
    ZYR_CHAIN_WALLET_ERR_READ = 6,      /* name or a record body unreadable or oversized */
    ZYR_CHAIN_WALLET_ERR_NO_CERTS = 7,  /* no certificate record */
    ZYR_CHAIN_WALLET_ERR_KEY = 8,       /* password key not made */
    ZYR_CHAIN_WALLET_ERR_MEMORY = 9,
    ZYR_CHAIN_WALLET_ERR_CHECKSUM = 11, /* checksum mismatch, also a wrong password */
    ZYR_CHAIN_WALLET_ERR_VERSION = 12,  /* a file version this program does not know */
    ZYR_CHAIN_WALLET_ERR_RECORD = 13    /* a record cut short, data after the checksum, or a
                                           certificate that does not load (the log names it) */
};

/* The fixed part of the file, little-endian as on every host this runs on. */
typedef struct __attribute__((packed)) zyr_chain_wallet_file_hdr {
    uint64_t signature;
    uint32_t version;
    uint8_t type; /* 1 with a password; written, not read */
    uint8_t reserved[8];
    uint16_t name_len;
} zyr_chain_wallet_file_hdr_t;

typedef struct __attribute__((packed)) zyr_chain_wallet_record_hdr {
    uint32_t type;
    uint32_t size; /* of the body that follows */
} zyr_chain_wallet_record_hdr_t;

typedef struct zyr_chain_wallet_internal zyr_chain_wallet_internal_t;

typedef struct zyr_chain_wallet {
    char name[ZYR_CHAIN_WALLET_NAME_MAX + 1]; /* as stored in the file */
    uint64_t flags;
    zyr_chain_wallet_internal_t *_internal;   /* path and certificates; owned */
} zyr_chain_wallet_t;

/* ---- files and objects ---- */

/* Opens folder/name.vwallet (a trailing ".vwallet" of name is dropped) with the
 * password activation holds for the name, if any. New wallet (close it) or NULL
 * with *error (may be NULL) set; 0 there means a missing argument or a name that
 * cannot name a file (empty, '/', "." or "..", or a path over 259 characters). */
zyr_chain_wallet_t *zyr_chain_wallet_open(const char *name, const char *folder, unsigned int *error);
/* Reads one wallet file. A version-1 file opens with or without a password (the
 * password is then not used and the flags stay 0). The wallet holds every record
 * of the file (no empty slot); a file with any damaged record is refused.
 * New wallet or NULL. */
zyr_chain_wallet_t *zyr_chain_wallet_open_file(const char *path, const char *password, unsigned int *error);
/* The same with a password of a given length (bytes, no terminating zero needed). */
zyr_chain_wallet_t *zyr_chain_wallet_open_file_n(const char *path, const char *password, size_t password_len,
                                                 unsigned int *error);
/* Writes the wallet to its path: version 2 with a password, else version 1. An
 * empty slot is skipped; a certificate that cannot be serialised fails the save.
 * 0, or a negative code (-22 bad argument or key, -EFBIG an image too large for the
 * format, -EIO a certificate not serialised, else the negated system error; -EIO
 * for a short write without one).
 * The previous file stays intact on failure. */
[[nodiscard]] int zyr_chain_wallet_save(zyr_chain_wallet_t *wallet, const char *password);
/* The same for a new wallet: the file is put at its path only when nothing is there
 * (the test and the move are one step; a name that differs only by case is the same name
 * on a file system that folds case). -EEXIST when something is at the path, which stays
 * as it was. */
[[nodiscard]] int zyr_chain_wallet_save_new(zyr_chain_wallet_t *wallet, const char *password);
/* Creates folder/name.vwallet with one certificate per signature type, all from
 * the seed (a NULL seed draws random keys), saves it and returns it; NULL on failure.
 * A file at the path is replaced (the node's "wallet new -force"). Name and password at
 * most 64 bytes. */
zyr_chain_wallet_t *zyr_chain_wallet_create_with_seed_multi(const char *name, const char *folder,
                                                            const zyr_sign_type_t *sign_types, size_t count,
                                                            const void *seed, size_t seed_size,
                                                            const char *password);
/* The same, but never replacing a file: when something is at the path already (also a name
 * that differs only by case on a file system that folds case, or a link), NULL with errno
 * EEXIST and that file kept. */
zyr_chain_wallet_t *zyr_chain_wallet_create_new(const char *name, const char *folder, const zyr_sign_type_t *sign_types,
                                                size_t count, const void *seed, size_t seed_size,
                                                const char *password);
/* Removes what killed saves left in a wallets folder: temporaries of our pattern
 * (".<file>.zyrtmp.XXXXXX") that no save of this process is writing; one that holds
 * a whole wallet is kept as "<file>.unsaved-XXXXXX" instead, never zeroed (see
 * zyr_file_tmp.h; zyr_file_tmp_take_kept names it). No other name is touched.
 * Opening or saving a wallet file sweeps the temporaries of its folder too. Call it
 * at start-up, when this process is the only wallet of its data folder. Number of
 * files removed, -1 when the folder cannot be read (a missing folder gives 0). */
int zyr_chain_wallet_sweep_temporaries(const char *folder);
/* Releases the wallet, wiping its certificates' keys. NULL only logs. */
void zyr_chain_wallet_close(zyr_chain_wallet_t *wallet);

/* The file the wallet was read from or is written to (borrowed, lives with the wallet). */
const char *zyr_chain_wallet_get_file_path(const zyr_chain_wallet_t *wallet);
size_t zyr_chain_wallet_get_certs_number(const zyr_chain_wallet_t *wallet);
/* Certificate of a slot (borrowed, lives with the wallet), NULL for an empty slot. */
zyr_cert_t *zyr_chain_wallet_get_cert(const zyr_chain_wallet_t *wallet, size_t index);
/* New key over the certificates from index to the last (a copy of the only key of a
 * one-certificate wallet); the caller deletes it. NULL when index is out of range. */
zyr_enc_key_t *zyr_chain_wallet_get_key(const zyr_chain_wallet_t *wallet, uint32_t index);
/* New public-key record of certificate index (caller frees), or NULL. */
zyr_pkey_t *zyr_chain_wallet_get_pkey(const zyr_chain_wallet_t *wallet, uint32_t index);
/* 0, -1 missing argument, -2 no certificate or key, or the key-hash routine's code. */
[[nodiscard]] int zyr_chain_wallet_get_pkey_hash(const zyr_chain_wallet_t *wallet, zyr_hash_fast_t *out);
/* New text of the first certificate's public key: hexadecimal for "hex", else Base58. */
char *zyr_chain_wallet_get_pkey_str(const zyr_chain_wallet_t *wallet, const char *form);
/* Static text: "" when all is well, else a warning for the user ending in a line feed. */
const char *zyr_chain_wallet_check_sign(const zyr_chain_wallet_t *wallet);

/* The wallets folder (resources / wallets_path) of config, or of g_config when NULL;
 * module-owned, kept once found; NULL when not configured. */
const char *zyr_chain_wallet_get_path(zyr_config_t *config);

/* ---- activation ---- */

/* Holds password for the wallet name for ttl_minutes after proving it on the file
 * folder/name.vwallet (folder NULL: the configured wallets folder).
 * 0; -22 name or password over 64 bytes, no memory or no folder; -16 already active
 * (nothing changes); -11 the file does not open with the password; -101 the wallet
 * has no password; minus the error number when the table lock fails. */
[[nodiscard]] int zyr_chain_wallet_activate(const char *name, ssize_t name_len, const char *folder, const char *password,
                              ssize_t password_len, uint32_t ttl_minutes);
/* Forgets the held password (wiped). 0, -22 name over 64 bytes, -16 not active, or
 * minus the lock error number. */
[[nodiscard]] int zyr_chain_wallet_deactivate(const char *name, ssize_t name_len);

/* ---- description ---- */

/* New JSON object describing the wallet (caller frees); never NULL except when out of
 * memory. {"status": "protected-inactive"} for a locked wallet, {"status": "invalid"}
 * for any other failure, {} for a missing name or folder. */
zyr_json_t *zyr_chain_wallet_info_to_json(const char *name, const char *folder);

#ifdef __cplusplus
}
#endif
