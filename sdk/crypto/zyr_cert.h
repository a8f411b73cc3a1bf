/*
 * Certificates: a named key with typed metadata, the process-wide registry of
 * loaded certificates, lookup by name through the configured certificate
 * folders ("resources"/"ca_folders"), generation and signing; and the
 * certificate image (".vcert" files, also embedded in wallet files).
 *
 * Image (little-endian, packed): u64 magic 0x0F300C4711E29380, i32 version 1,
 * u8 type (0x00 with a private key, 0xF0 public only), u32 sign type,
 * u64 public-key length, u64 private-key length, u64 metadata length,
 * u64 timestamp, 40-byte name field, then the serialised public key, the
 * serialised private key and the metadata section (records in key order:
 * key text + NUL, u32 length, u8 kind, value).
 *
 * The registry is guarded by one lock; certificate objects have none. A
 * registered certificate is shared: lookups return the same object, which the
 * registry owns (see zyr_cert_find_by_name).
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_list.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/crypto/zyr_sign.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_CERT_ITEM_NAME_MAX 40
#define ZYR_CERT_FILE_HDR_SIGN 0x0F300C4711E29380ULL
#define ZYR_CERT_FILE_VERSION 1
#define ZYR_CERT_FILE_HDR_SIZE 49
#define ZYR_CERT_FILE_TYPE_PRIVATE 0x00
#define ZYR_CERT_FILE_TYPE_PUBLIC 0xF0
#define ZYR_CERT_PATH_MAX 260

typedef enum zyr_cert_metadata_type {
    ZYR_CERT_META_STRING = 0,
    ZYR_CERT_META_BOOL = 1,
    ZYR_CERT_META_INT = 2,             /* 4 bytes */
    ZYR_CERT_META_DATETIME = 3,        /* 8 bytes */
    ZYR_CERT_META_DATETIME_PERIOD = 4, /* 8 bytes */
    ZYR_CERT_META_SIGN = 5,
    ZYR_CERT_META_CUSTOM = 6
} zyr_cert_metadata_type_t;

/* One metadata record, one heap block: this head, the value, then the key text. */
typedef struct zyr_cert_metadata {
    const char *key;
    uint32_t length;
    uint8_t type;
    uint8_t value[];
} zyr_cert_metadata_t;

/* Signatures attached to a certificate: a singly linked list of records. */
typedef struct zyr_cert_sign_item {
    zyr_sign_t *sign;
    struct zyr_cert_sign_item *next;
} zyr_cert_sign_item_t;
typedef struct zyr_cert_signs {
    zyr_cert_sign_item_t *head;
} zyr_cert_signs_t;

typedef struct zyr_cert {
    zyr_enc_key_t *enc_key;
    char name[ZYR_CERT_ITEM_NAME_MAX];
    zyr_cert_signs_t *signatures;
    zyr_binary_tree_t *metadata;
} zyr_cert_t;

typedef struct __attribute__((packed)) zyr_cert_file_hdr {
    uint64_t signature;
    int32_t version;
    uint8_t type;
    uint32_t sign_type;
    uint64_t data_size;
    uint64_t data_pvt_size;
    uint64_t metadata_size;
    uint64_t timestamp;
} zyr_cert_file_hdr_t;

/* ---- certificates ---- */
zyr_cert_t *zyr_cert_new(const char *name);
zyr_cert_t *zyr_cert_generate_mem(const char *name, zyr_enc_key_type_t key_type);
zyr_cert_t *zyr_cert_generate_mem_with_seed(const char *name, zyr_enc_key_type_t key_type, const void *seed,
                                            size_t seed_size);
[[nodiscard]] int zyr_cert_add(zyr_cert_t *cert);
/* A name with '/' (or '\\') is a path and is loaded as such; other names are looked up
 * in the registry, then in the certificate folders.
 * Ownership: the result is always borrowed from the registry, never freed by the caller.
 * It stays valid until someone calls zyr_cert_delete on it; a certificate shared this way
 * is deleted by its last user only (or never). The same name, or the same unchanged
 * file, gives the same object again. */
zyr_cert_t *zyr_cert_find_by_name(const char *name);
zyr_list_t *zyr_cert_get_all_mem(void);
/* Unregisters and frees the certificate, wiping its private key and metadata. */
void zyr_cert_delete(zyr_cert_t *cert);
/* *out_certs: a new array (the caller frees it) of certificates borrowed from the
 * registry as zyr_cert_find_by_name gives them. */
size_t zyr_cert_parse_str_list(const char *text, zyr_cert_t ***out_certs, size_t *out_count);
zyr_enc_key_t *zyr_cert_get_keys_from_certs(zyr_cert_t **certs, size_t count, size_t start);
[[nodiscard]] int zyr_cert_get_pkey_hash(const zyr_cert_t *cert, zyr_hash_fast_t *out_hash);
char *zyr_cert_get_pkey_str(const zyr_cert_t *cert, const char *form);
zyr_pkey_t *zyr_cert_to_pkey(const zyr_cert_t *cert);
zyr_sign_t *zyr_cert_sign_with_hash_type(const zyr_cert_t *cert, const void *data, size_t size, uint32_t hash_type);
/* Whether the certificate's private key belongs to its public key: a fixed message signed
 * with the one must verify with the other (the key files carry no checksum, so a changed key
 * byte would otherwise load as a key that can no longer sign). 0 when it does, or when there
 * is nothing to check (no private key, a key type that does not sign, a ring key); -1 when
 * the pair does not match. A pair once found good is remembered for the process (by the
 * hash of its serialised keys), so a wallet opened again is not signed for again. */
[[nodiscard]] int zyr_cert_check_key_pair(const zyr_cert_t *cert);
const char *zyr_cert_get_str_recommended_sign(void);
zyr_cert_metadata_t *zyr_cert_new_meta(const char *key, zyr_cert_metadata_type_t kind, const void *value,
                                       size_t length);
void zyr_cert_add_meta(zyr_cert_t *cert, const char *key, zyr_cert_metadata_type_t kind, const void *value,
                       size_t length);
void zyr_cert_add_meta_scalar(zyr_cert_t *cert, const char *key, zyr_cert_metadata_type_t kind, uint64_t value,
                              size_t length);
/* Takes over a record made by zyr_cert_new_meta; one under the same key is replaced
 * and freed. */
void zyr_cert_insert_meta(zyr_cert_t *cert, zyr_cert_metadata_t *meta);
/* The record under key, or NULL. */
zyr_cert_metadata_t *zyr_cert_get_meta(const zyr_cert_t *cert, const char *key);
size_t zyr_cert_count_cert_sign(const zyr_cert_t *cert);
/* True when the name can name a file in a folder: not empty, no path separator, no "..",
 * no control character. */
bool zyr_cert_name_is_file_safe(const char *name);
/* Writes folder/name.vcert; -1 when the name is not file-safe or the path does not fit. */
[[nodiscard]] int zyr_cert_save_to_folder(zyr_cert_t *cert, const char *folder);
/* The same, but never replaces a file: -5 when anything is at folder/name.vcert. */
[[nodiscard]] int zyr_cert_save_to_folder_new(zyr_cert_t *cert, const char *folder);

/* ---- images and files ---- */
uint8_t *zyr_cert_mem_save(zyr_cert_t *cert, uint32_t *out_size);
zyr_cert_t *zyr_cert_mem_load(const void *data, size_t size);
/* 0, -1 directory not created, -2 file not opened, -3 image not made, -4 short write.
 * The file is readable by its owner only, folders it creates are 0700; a failed save
 * leaves an existing file as it was. */
[[nodiscard]] int zyr_cert_file_save(zyr_cert_t *cert, const char *path);
/* The same, but the file is created only when nothing is at path: -5 otherwise, and what
 * is there stays as it was. The test and the creation are one step (a no-replace move). */
[[nodiscard]] int zyr_cert_file_save_new(zyr_cert_t *cert, const char *path);
/* Copies the certificate file source to target as zyr_cert_file_save_new writes (0600,
 * temporary file, no-replace move), byte for byte. -6 when source is not a regular file of
 * at most max_size bytes that decodes as a certificate; -5 when anything is at target;
 * other codes as zyr_cert_file_save. */
[[nodiscard]] int zyr_cert_file_copy_new(const char *source, const char *target, size_t max_size);
/* Loads a regular file (anything else is refused without blocking). The result is
 * borrowed from the registry, as for zyr_cert_find_by_name. Saving and loading sweep
 * the file's folder as zyr_cert_sweep_temporaries does. */
zyr_cert_t *zyr_cert_file_load(const char *path);
/* The same checks and reading; the result is owned by the caller (zyr_cert_delete) and not
 * entered in the registry. */
zyr_cert_t *zyr_cert_file_load_unregistered(const char *path);
/* zyr_cert_file_load_unregistered for files of at most max_size bytes; a larger file is
 * refused before it is read. */
zyr_cert_t *zyr_cert_file_load_limited(const char *path, size_t max_size);
/* Removes the temporaries (".<file>.zyrtmp.XXXXXX") that killed saves left in folder
 * and that no save of this process is writing (see zyr_file_tmp.h). Call it at
 * start-up, when this process is the only wallet of its data folder. Number of files
 * removed, -1 when the folder cannot be read (a missing folder gives 0). */
int zyr_cert_sweep_temporaries(const char *folder);
uint8_t *zyr_cert_serialize_meta(zyr_cert_t *cert, size_t *out_size);
void zyr_cert_deserialize_meta(zyr_cert_t *cert, const uint8_t *data, size_t size);

#ifdef __cplusplus
}
#endif
