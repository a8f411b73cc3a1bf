/*
 * The storage-driver layer of the global database: a table of callbacks a storage engine
 * registers once before use, and the thin wrappers every other module calls. The wrappers add
 * the blank-hash and printable-name checks and batch several objects into one driver
 * transaction, committed only when the whole batch was written.
 *
 * The table is read without locks; a driver makes each callback safe to call from several
 * threads and keeps a transaction for the thread that opened it.
 */
#pragma once

#include "sdk/net/global_db/zyr_global_db_pkt.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_global_db_driver_callbacks {
    int (*apply_store_obj)(zyr_store_obj_t *a_obj);
    zyr_store_obj_t *(*read_store_obj)(const char *a_group, const char *a_key, size_t *a_count, bool a_with_deleted);
    zyr_store_obj_t *(*read_last_store_obj)(const char *a_group, bool a_with_deleted);
    zyr_store_obj_t *(*read_obj_below_timestamp)(const char *a_group, uint64_t a_limit, size_t *a_count);
    zyr_store_obj_t *(*read_cond_store)(const char *a_group, zyr_global_db_driver_hash_t a_hash, size_t *a_count,
                                        bool a_with_deleted);
    void *reserved5;
    size_t (*read_count_store)(const char *a_group, zyr_global_db_driver_hash_t a_hash, bool a_with_deleted);
    zyr_list_t *(*get_groups_by_mask)(const char *a_mask);
    bool (*is_obj)(const char *a_group, const char *a_key);
    bool (*is_hash)(const char *a_group, zyr_global_db_driver_hash_t a_hash);
    void *reserved10;
    int (*transaction_start)(void);
    int (*transaction_end)(bool a_commit);
    void *reserved13;
    int (*flush)(void);
    void *reserved15;
} zyr_global_db_driver_callbacks_t;

// Installs a driver (copied); NULL callbacks empty the table.
void zyr_global_db_driver_register(const char *a_name, const zyr_global_db_driver_callbacks_t *a_callbacks);
const char *zyr_global_db_driver_name(void);

// The in-memory driver: fills *a_callbacks and clears its store. Its reads return arrays the
// caller frees with zyr_store_obj_free; a cond read appends the blank end marker (counted).
void zyr_global_db_driver_mem_init(zyr_global_db_driver_callbacks_t *a_callbacks);

// The SQLite driver over the database file at a_path (its folder is made when missing): WAL,
// synchronous=FULL, one SQL transaction per transaction_start/transaction_end, the file held
// exclusively while open. A FIFO, folder or symbolic link at the path is moved aside as
// "<file>.not-a-file-<UTC>", a damaged file (not a database, or failing the check at open) as
// "<file>.damaged-<UTC>", a database of another program as "<file>.foreign-<UTC>", each told in
// the log, and a new database is made. Fills *a_callbacks. 0; -1 bad arguments; -2 the
// database cannot be opened (told in the log; nothing moved or emptied).
int zyr_global_db_driver_sqlite_init(const char *a_path, zyr_global_db_driver_callbacks_t *a_callbacks);
// Closes the SQLite driver's database (what was committed stays in the file).
void zyr_global_db_driver_sqlite_deinit(void);

// Test seam: a_fn (NULL: none) is called with the file's path after the checks of what stands
// there and before the engine opens it, so a test can swap something in between. Not
// thread-safe; not for production code.
void zyr_global_db_driver_sqlite_before_open_for_test(void (*a_fn)(const char *a_path));

// The SQLite driver's file in the configured database folder.
#define ZYR_GLOBAL_DB_SQLITE_FILE "gdb-sqlite.db"

// Opens the driver of that name and registers it, after closing one opened before: "memory"
// (an empty store in memory, a_path unused) or "sqlite" (the file ZYR_GLOBAL_DB_SQLITE_FILE in
// the folder a_path). 0; -1 no driver of that name; -2 the driver cannot open.
int zyr_global_db_driver_open(const char *a_name, const char *a_path);
// Unregisters the driver zyr_global_db_driver_open opened and closes it.
void zyr_global_db_driver_close(void);

int zyr_global_db_driver_apply(zyr_store_obj_t *a_objs, size_t a_count);
int zyr_global_db_driver_delete(zyr_store_obj_t *a_objs, size_t a_count);
zyr_store_obj_t *zyr_global_db_driver_read(const char *a_group, const char *a_key, size_t *a_count,
                                           bool a_with_deleted);
zyr_store_obj_t *zyr_global_db_driver_read_last(const char *a_group, bool a_with_deleted);
zyr_store_obj_t *zyr_global_db_driver_read_obj_below_timestamp(const char *a_group, uint64_t a_limit,
                                                               size_t *a_count);
zyr_store_obj_t *zyr_global_db_driver_cond_read(const char *a_group, zyr_global_db_driver_hash_t a_hash,
                                                size_t *a_count, bool a_with_deleted);
size_t zyr_global_db_driver_count(const char *a_group, zyr_global_db_driver_hash_t a_hash, bool a_with_deleted);
zyr_list_t *zyr_global_db_driver_get_groups_by_mask(const char *a_mask);  // owned names (zyr_list_free_full)
bool zyr_global_db_driver_is(const char *a_group, const char *a_key);
bool zyr_global_db_driver_is_hash(const char *a_group, zyr_global_db_driver_hash_t a_hash);
int zyr_global_db_driver_txn_start(void);
int zyr_global_db_driver_txn_end(bool a_commit);
int zyr_global_db_driver_flush(void);
// Ends the transaction a batch opened (commit when a_commit) and gives the batch's result a_rc,
// or, when a driver with transactions could not commit, the driver's failure.
int zyr_global_db_driver_txn_close(bool a_commit, int a_rc);

#ifdef __cplusplus
}
#endif
