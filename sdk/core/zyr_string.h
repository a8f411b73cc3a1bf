/*
 * Growable, always-terminated string for building texts piece by piece.
 * Invariant: len + 1 <= allocated_len; the buffer grows to the smallest power of two that
 * holds the text and its terminator. A failed growth changes nothing (logged).
 * Module tag "zyr_string". Not synchronised: callers guard strings they share.
 */
#pragma once

#include <stdarg.h>
#include <stdbool.h>
#include <stdint.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_string {
    char *str;
    uint64_t len;           /* bytes in use, terminator not counted */
    uint64_t allocated_len; /* buffer size */
} zyr_string_t;

zyr_string_t *zyr_string_new(const char *init);
/* Frees the structure; returns the text (caller owns it), or frees it too and returns NULL. */
char *zyr_string_free(zyr_string_t *string, bool free_text);
/* pos < 0 appends; length < 0 takes strlen(bytes). bytes may point into the string itself. */
zyr_string_t *zyr_string_insert_len(zyr_string_t *string, ssize_t pos, const char *bytes, ssize_t length);
zyr_string_t *zyr_string_append(zyr_string_t *string, const char *text);
zyr_string_t *zyr_string_append_len(zyr_string_t *string, const char *bytes, ssize_t length);
zyr_string_t *zyr_string_append_c(zyr_string_t *string, char c);
void zyr_string_append_printf(zyr_string_t *string, const char *format, ...) __attribute__((format(printf, 2, 3)));
void zyr_string_prepend_printf(zyr_string_t *string, const char *format, ...) __attribute__((format(printf, 2, 3)));
void zyr_string_append_vprintf(zyr_string_t *string, const char *format, va_list args) __attribute__((format(printf, 2, 0)));
void zyr_string_prepend_vprintf(zyr_string_t *string, const char *format, va_list args) __attribute__((format(printf, 2, 0)));

#ifdef __cplusplus
}
#endif
