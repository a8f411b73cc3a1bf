/*
 * Whole-file writes that never leave a short or failed file in place.
 *
 * zyr_file_replace writes the new content into a temporary file beside the target
 * (".<target name>.zyrtmp.XXXXXX", created 0600), checks every write, the sync to disk and the close,
 * and only then renames it over the target and syncs the folder. On any failure the
 * temporary is removed and the target keeps its old bytes: a full disk or a read-only
 * folder costs the change, never the file. A target that is a symbolic link is written
 * through it: the link stays, the file it names gets the new content; a link that names no
 * file is not written through (-ENOENT): what it names is never made.
 *
 * A file system that cannot store modes (FAT, exFAT, some network folders) refuses the mode
 * change (EPERM, ENOSYS, EOPNOTSUPP): the file is written all the same, with whatever mode
 * that file system gives it, and the hook set by zyr_file_mode_refused_hook_set hears of it,
 * so the program can tell the user that the folder cannot keep files private.
 *
 * Every write of the wallet's files goes through zyr_file_write_full, and every sync and
 * close through zyr_file_sync_close, so switches can make them fail as a full disk (or a
 * failing device) would: zyr_file_fault_set and zyr_file_fault_sync_set, for tests on
 * systems where no small file system can be mounted; zyr_file_fault_chmod_set makes the mode
 * change fail as FAT refuses it.
 *
 * Threads: any thread; the fault switch is atomic.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Writes all size bytes to fd (a signal that interrupts a write is not a failure).
 * 0, or the errno of the failure (a write that makes no progress counts as ENOSPC). */
int zyr_file_write_full(int fd, const void *data, size_t size);

/* fsync fd: 0, or its errno. */
int zyr_file_sync(int fd);

/* close fd: 0, or its errno (fd is closed either way; an interrupted close is not a failure). */
int zyr_file_close(int fd);

/* zyr_file_sync, then zyr_file_close: 0, or the errno of the first that failed (fd is closed
 * either way). A close that fails after the sync succeeded leaves the data on disk. */
int zyr_file_sync_close(int fd);

/* New string: where a write to path lands. A symbolic link gives the file it names (also
 * through several links; a dangling link names its target as written, beside the link),
 * anything else path itself. NULL when out of memory. */
char *zyr_file_write_target(const char *path);

/* Replaces the file at path with size bytes of data as described above. The new file's
 * mode is mode, narrowed to the old file's mode when there was one (0600 stays 0600 under
 * mode 0644; 0644 becomes 0600 under mode 0600). 0, or -errno. */
int zyr_file_replace(const char *path, const void *data, size_t size, unsigned mode);

/* Creates the file at path with size bytes of data, the same way (temporary file, every write,
 * the sync and the close checked), but moves it into place only when nothing is at path: the
 * test and the move are one step, so a file that appears meanwhile is kept. A symbolic link at
 * path counts as something there. The file's mode is mode (0777 at most). 0, -EEXIST when
 * something is at path, or -errno. */
int zyr_file_create(const char *path, const void *data, size_t size, unsigned mode);

/* Test switch: from now on, writes through zyr_file_write_full fail with err (ENOSPC for a
 * full disk) once after_bytes more bytes were written in total; err 0 switches it off. */
void zyr_file_fault_set(int err, size_t after_bytes);

/* Test switch: zyr_file_sync (and so zyr_file_sync_close) reports sync_err (the data stays
 * written in the page cache, as when a device fails to store it), and zyr_file_close reports
 * close_err (the descriptor is closed all the same); 0 switches either off. */
void zyr_file_fault_sync_set(int sync_err, int close_err);

/* Test switch: the mode change of zyr_file_replace fails with err (EPERM as on FAT); 0 off. */
void zyr_file_fault_chmod_set(int err);

/* chmod(path, mode) under the mode-change test switch: 0, or the errno. */
int zyr_file_set_mode(const char *path, unsigned mode);

/* True for the errors with which a file system says it cannot store modes. */
bool zyr_file_mode_unsupported(int err);

/* Called (on the writing thread) for each file zyr_file_replace wrote while its file system
 * refused to set the mode: path as written, and that error. The hook must be thread-safe and
 * must not write through zyr_file_replace; NULL removes it. */
typedef void (*zyr_file_mode_refused_hook_t)(const char *path, int err);
void zyr_file_mode_refused_hook_set(zyr_file_mode_refused_hook_t hook);

#ifdef __cplusplus
}
#endif
