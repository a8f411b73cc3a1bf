/*
 * Paths, whole-file reading, directory creation and the user documents folder.
 *
 * Paths follow POSIX rules: '/' is the only separator and an absolute path
 * starts with '/'. The documents-folder lookup that other systems keep in a
 * registry is answered here from the environment: ZYR_DOCUMENTS_DIR when set,
 * else the XDG data folder ($XDG_DATA_HOME, else $HOME/.local/share).
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <uchar.h>

#include "sdk/core/zyr_link_name.h"

#ifdef __cplusplus
extern "C" {
#endif

bool zyr_path_is_absolute(const char *path);
/* Pointer after the leading run of separators of an absolute path; NULL for a relative one. */
const char *zyr_path_skip_root(const char *path);
/* Native form; on this system paths are already native, so nothing changes. */
void zyr_path_to_native_inplace(char *path);
/* New string: the text before the last separator (without the separators before it);
 * "/" for a file in the root; "." for a name without separator. */
char *zyr_path_get_dirname(const char *path);
/* New string: base and path joined by '/' (when both are given), separator runs
 * collapsed, "." dropped, ".." removing the component before it. */
char *zyr_canonicalize_path(const char *path, const char *base);
bool zyr_valid_ascii_symbols(const char *text);
bool zyr_dir_test(const char *path);
/* 0, or -1 with errno EINVAL (NULL or empty) or ENOTDIR (a level cannot be made). */
[[nodiscard]] int zyr_mkdir_with_parents(const char *path);
/* As zyr_mkdir_with_parents, the folders it makes being 0700 (folders that hold keys);
 * folders that exist already are left as they are. */
[[nodiscard]] int zyr_mkdir_with_parents_private(const char *path);
/* The program's data folder, once its start has made it (NULL: none). From then on neither
 * zyr_mkdir_with_parents nor zyr_mkdir_with_parents_private makes that folder again, nor a
 * folder inside it while it is gone: a data folder on a disk that went away (a stick pulled)
 * must not be made again on the machine's own disk by a save. Those calls then fail with
 * errno ENOENT. Any thread; the path is copied. */
void zyr_data_folder_set(const char *path);
/* False when path is the data folder or inside it and the data folder is gone (or is no
 * longer the folder the start made: another device or file there). */
bool zyr_data_folder_may_make(const char *path);
/* What zyr_file_open_regular answers for a name that holds no regular file (a FIFO, a socket,
 * a device, a folder, a link that names nothing). */
#define ZYR_FILE_NOT_REGULAR (-4096)
/* Opens path for reading the one way every file is read: without blocking (a FIFO nobody
 * writes to would hold the open for ever), and kept only when what opened is a regular file
 * (through a link to one). `a_flags` are added to the open's (0, or O_NOFOLLOW: a link is then
 * refused with -ELOOP). The descriptor (close-on-exec, back in blocking mode), or -ENOENT
 * when nothing is there, ZYR_FILE_NOT_REGULAR, or another -errno. */
int zyr_file_open_regular(const char *path, int a_flags);
/* New buffer with the whole file and a terminating zero byte; NULL and size 0 on failure. */
char *zyr_file_get_contents2(const char *path, size_t *size_out);
/* Reads from fd into buf until size bytes came, the end of the file or an error (a signal
 * that interrupts a read is not one); returns how many bytes came. */
size_t zyr_fd_read_full(int fd, void *buf, size_t size);

/* The user documents folder (8-bit and UTF-16), read once and cached for the process;
 * NULL when it cannot be found. */
const char *regGetUsrPath(void) ZYR_LINK_NAME(zyr_reg_get_usr_path);
const char16_t *regWGetUsrPath(void) ZYR_LINK_NAME(zyr_reg_wget_usr_path);
/* Forgets the cached folder so that the next lookup reads the environment again. */
void zyr_usr_path_reset_cache(void);

#ifdef __cplusplus
}
#endif
