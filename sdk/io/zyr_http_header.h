/*
 * HTTP header lists: the name and value pairs of one HTTP message.
 *
 * A list is held by a pointer to its first entry; the first entry's prev points to the last
 * entry and the last entry's next is NULL. A list belongs to one request on one worker thread
 * and has no lock; its owner removes every entry when the message is released.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#define ZYR_HTTP_HEADER_NAME_SIZE 256
#define ZYR_HTTP_HEADER_VALUE_SIZE 1024
#define ZYR_HTTP_HEADER_BLOCK_MAX 16384  // largest header block accepted or built

typedef struct zyr_http_header {
    char name[ZYR_HTTP_HEADER_NAME_SIZE];
    char value[ZYR_HTTP_HEADER_VALUE_SIZE];
    uint64_t name_len, value_len;
    struct zyr_http_header *next, *prev;
} zyr_http_header_t;

// Appends a pair (name cut to 255, value to 1023 characters). NULL for NULL arguments or when
// the entry cannot be allocated.
zyr_http_header_t *zyr_http_header_add(zyr_http_header_t **a_top, const char *a_name, const char *a_value);
// First entry whose name equals a_name ignoring letter case, or NULL.
zyr_http_header_t *zyr_http_header_find(zyr_http_header_t *a_top, const char *a_name);
void zyr_http_header_remove(zyr_http_header_t **a_top, zyr_http_header_t *a_hdr);
void zyr_http_header_remove_all(zyr_http_header_t **a_top);
// 1 for the blank line ending a block, 0 with name and value filled, -1 for a malformed line.
int zyr_http_header_parse_line(const char *a_line, size_t a_len, char *a_name, size_t a_name_size,
                               char *a_value, size_t a_value_size);

// Parses a whole header block (lines ending in CR LF, closed by an empty line) into a list.
// Returns the number of entries added; -1 for a malformed line or a block without its closing
// empty line, -2 for a block above ZYR_HTTP_HEADER_BLOCK_MAX bytes. Nothing is added on error.
int zyr_http_header_parse_block(const char *a_block, size_t a_size, zyr_http_header_t **a_top);
// Writes the list as "Name: value\r\n" lines (without the closing empty line). Returns a new
// text for the caller to free, or NULL when a name is empty or holds ':' or a control
// character, a value holds CR, LF or NUL (either would let one header inject another), or the
// block would exceed ZYR_HTTP_HEADER_BLOCK_MAX bytes.
char *zyr_http_header_block_build(const zyr_http_header_t *a_top);
