/*
 * C-string toolkit: NULL-tolerant wrappers of the standard calls, allocation helpers,
 * splitting and joining, trimming, string vectors (NULL-terminated arrays of owned
 * strings) and a locale-independent ASCII character table.
 * Module tag "zyr_strfunc". No shared state.
 */
#pragma once

#include <stdarg.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Character classes, one entry per byte; bytes 0x80..0xFF belong to none. */
enum {
    ZYR_ASCII_ALNUM = 1 << 0,
    ZYR_ASCII_ALPHA = 1 << 1,
    ZYR_ASCII_CNTRL = 1 << 2,
    ZYR_ASCII_DIGIT = 1 << 3,
    ZYR_ASCII_GRAPH = 1 << 4,
    ZYR_ASCII_LOWER = 1 << 5,
    ZYR_ASCII_PRINT = 1 << 6,
    ZYR_ASCII_PUNCT = 1 << 7,
    ZYR_ASCII_SPACE = 1 << 8, /* tab, line feed, form feed, carriage return, space; not vertical tab */
    ZYR_ASCII_UPPER = 1 << 9,
    ZYR_ASCII_XDIGIT = 1 << 10,
};
extern const uint16_t zyr_ascii_table[256];
#define zyr_ascii_is(c, cls) ((zyr_ascii_table[(unsigned char)(c)] & (cls)) != 0)
#define zyr_ascii_isalnum(c) zyr_ascii_is(c, ZYR_ASCII_ALNUM)
#define zyr_ascii_isalpha(c) zyr_ascii_is(c, ZYR_ASCII_ALPHA)
#define zyr_ascii_iscntrl(c) zyr_ascii_is(c, ZYR_ASCII_CNTRL)
#define zyr_ascii_isdigit(c) zyr_ascii_is(c, ZYR_ASCII_DIGIT)
#define zyr_ascii_isgraph(c) zyr_ascii_is(c, ZYR_ASCII_GRAPH)
#define zyr_ascii_islower(c) zyr_ascii_is(c, ZYR_ASCII_LOWER)
#define zyr_ascii_isprint(c) zyr_ascii_is(c, ZYR_ASCII_PRINT)
#define zyr_ascii_ispunct(c) zyr_ascii_is(c, ZYR_ASCII_PUNCT)
#define zyr_ascii_isspace(c) zyr_ascii_is(c, ZYR_ASCII_SPACE)
#define zyr_ascii_isupper(c) zyr_ascii_is(c, ZYR_ASCII_UPPER)
#define zyr_ascii_isxdigit(c) zyr_ascii_is(c, ZYR_ASCII_XDIGIT)

size_t zyr_strlen(const char *s);                             /* 0 for NULL */
int zyr_strcmp(const char *a, const char *b);                 /* -1 when either is NULL */
int zyr_strncmp(const char *a, const char *b, size_t n);      /* -1 when either is NULL */
char *zyr_strdup(const char *s);                              /* NULL for NULL or no memory */
char *zyr_strdup_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
char *zyr_strdup_vprintf(const char *format, va_list args) __attribute__((format(printf, 1, 0)));
/* Copies src with its terminator; returns the terminator written in dest (NULL on NULL args). */
char *zyr_stpcpy(char *dest, const char *src);
/* Copies at most n bytes; dest holds n + 1 bytes. Returns the terminator in dest. */
char *zyr_strncpy(char *dest, const char *src, size_t n);
/* New string: the arguments up to a NULL joined by the separator (NULL: none). */
char *zyr_strjoin(const char *separator, ...);
/* New string vector cut at each delimiter (empty pieces kept); max_tokens < 1: no limit,
 * else at most max_tokens cuts. NULL or empty text/delimiter: warning, NULL. */
char **zyr_strsplit(const char *text, const char *delimiter, int max_tokens);
size_t zyr_str_countv(char **vector);
void zyr_strfreev(char **vector);
/* Moves the strings of src to the end of dest; see the module for details. */
char **zyr_str_appv(char **dest, char **src, size_t *count_io);
char *zyr_strchomp(char *s); /* trailing white space removed in place */
char *zyr_strchug(char *s);  /* leading white space removed in place */
char *zyr_str_replace_char(char *s, char from, char to, bool copy);
size_t zyr_str_symbol_count(const char *s, char c);
/* 1 when every byte is a letter, digit, '-' or '_' (empty counts), else 0. */
int zyr_isstralnum(const char *s);
/* 1 when every byte is in '!'..'~' (size 0 counts), else 0. The wallet password rule. */
int zyr_check_valid_password(const char *data, size_t size);

#ifdef __cplusplus
}
#endif
