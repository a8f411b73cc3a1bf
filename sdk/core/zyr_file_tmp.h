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
 * overwritten with zeros before it is removed, unless the caller's check finds it
 * whole (a killed save that had written everything): such a file is never zeroed
 * but kept, renamed to a name of its own, and remembered for the caller to tell.
 *
 * The pattern of our own temporaries is one for every writer:
 * ".<file name>.zyrtmp." and mkstemp's six letters or digits, beside the file.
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

/* The mark of our temporaries' names, and whether name is one: ".<at least one byte>" +
 * ZYR_FILE_TMP_MARK + six letters or digits. */
#define ZYR_FILE_TMP_MARK ".zyrtmp."
bool zyr_file_tmp_is_ours(const char *name);

/* True when the leftover open read-only on fd holds a whole file (the caller's format). */
typedef bool (*zyr_file_tmp_whole_t)(int fd, void *ctx);

/* zyr_file_tmp_sweep, but a leftover that whole accepts is kept: renamed in its folder to
 * "<file name>.unsaved-<suffix>" (".a.vwallet.zyrtmp.Ab12Cd" becomes
 * "a.vwallet.unsaved-Ab12Cd"), never zeroed, and its new path remembered for
 * zyr_file_tmp_take_kept. Number of files removed, as zyr_file_tmp_sweep. */
int zyr_file_tmp_sweep_keeping(const char *folder, zyr_file_tmp_match_t match, zyr_file_tmp_whole_t whole,
                               void *ctx);

/* New string (free() it): the paths kept by sweeps since the last call, one per line, each
 * ending in a line break; NULL when there are none. */
char *zyr_file_tmp_take_kept(void);

#ifdef __cplusplus
}
#endif
