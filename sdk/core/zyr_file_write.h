/*
 * Whole-file writes that never leave a short or failed file in place.
 *
 * zyr_file_replace writes the new content into a temporary file beside the target
 * (".<target name>.zyrtmp.XXXXXX", created 0600), checks every write, the sync to disk and the close,
 * and only then renames it over the target and syncs the folder. On any failure the
 * temporary is removed and the target keeps its old bytes: a full disk or a read-only
 * folder costs the change, never the file. A target that is a symbolic link is written
 * through it: the link stays, the file it names gets the new content.
 *
 * Every write of the wallet's files goes through zyr_file_write_full, so one switch can make
 * them fail as a full disk would: zyr_file_fault_set, for tests on systems where no small
 * file system can be mounted.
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

/* fsync, then close fd: 0, or the errno of the first that failed (fd is closed either way). */
int zyr_file_sync_close(int fd);

/* New string: where a write to path lands. A symbolic link gives the file it names (also
 * through several links; a dangling link names its target as written, beside the link),
 * anything else path itself. NULL when out of memory. */
char *zyr_file_write_target(const char *path);

/* Replaces the file at path with size bytes of data as described above. The new file's
 * mode is mode, narrowed to the old file's mode when there was one (0600 stays 0600 under
 * mode 0644; 0644 becomes 0600 under mode 0600). 0, or -errno. */
int zyr_file_replace(const char *path, const void *data, size_t size, unsigned mode);

/* Test switch: from now on, writes through zyr_file_write_full fail with err (ENOSPC for a
 * full disk) once after_bytes more bytes were written in total; err 0 switches it off. */
void zyr_file_fault_set(int err, size_t after_bytes);

#ifdef __cplusplus
}
#endif
