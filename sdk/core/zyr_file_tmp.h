/*
 * Temporary files of saves that hold secrets (wallet and certificate files).
 *
 * Such a save writes a temporary file beside its target and renames it over the
 * target; a process killed in between leaves the temporary behind, often with
 * whole private keys in it. One wallet runs per data folder, so a temporary of
 * our own pattern that no save of this process is writing can only be such a
 * leftover: the process keeps the set of temporaries its saves are writing, and
 * the sweep removes every other file its caller's pattern names.
 *
 * The sweep never follows a symbolic link and touches only regular files of this
 * user whose name the caller's pattern accepts. A file with no other name is
 * overwritten with zeros before it is removed.
 *
 * Threads: any thread; the set has its own lock.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Which file a temporary is, whatever name it has later (device and inode). */
typedef struct zyr_file_tmp_id {
    uint64_t dev;
    uint64_t ino;
} zyr_file_tmp_id_t;

/* mkstemp (mode 0600, close-on-exec) on templ, which ends in "XXXXXX" and receives the
 * name; the file counts as being written until zyr_file_tmp_done(id). The open file
 * descriptor, or -1 with errno (nothing is created then). */
int zyr_file_tmp_create(char *templ, zyr_file_tmp_id_t *id);
/* The save that made id is over (its temporary renamed or removed). */
void zyr_file_tmp_done(const zyr_file_tmp_id_t *id);

/* True when name (a file name without folder) is one of the caller's temporaries;
 * folder_fd is the open folder, for patterns that look at other files. */
typedef bool (*zyr_file_tmp_match_t)(int folder_fd, const char *name, void *ctx);

/* Removes the leftovers in folder that match accepts (see above). Number of files
 * removed; -1 with errno when the folder cannot be read (a missing folder gives 0). */
int zyr_file_tmp_sweep(const char *folder, zyr_file_tmp_match_t match, void *ctx);

/* True when name is prefix followed by exactly six letters or digits (mkstemp's suffix)
 * and nothing else. */
bool zyr_file_tmp_has_suffix(const char *name, const char *prefix);

#ifdef __cplusplus
}
#endif
