/*
 * HTTP header lists: parsing of header lines and blocks, lookup, and building of blocks.
 */
#include "sdk/io/zyr_http_header.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "sdk/core/zyr_log.h"

// Turns header text into doubly linked lists and back. Block parsing cuts the input into lines,
// has each one split into name and value, and collects the entries in a private list that moves to
// the caller's list once the closing empty line is seen. Building checks the bytes of every entry
// before writing it, since entries can also be added directly, without passing the parser. Add and
// remove do the linking and keep the first entry's prev on the last entry, which makes appending
// independent of the list's length.
#define LOG_TAG "http_header"

zyr_http_header_t *zyr_http_header_add(zyr_http_header_t **a_top, const char *a_name, const char *a_value) {
    if (!a_top || !a_name || !a_value) return nullptr;
    // The zeroed memory supplies the terminators: at most 255 and 1023 bytes are copied below, so
    // the last byte of each array stays NUL.
    zyr_http_header_t *l_hdr = (zyr_http_header_t *)calloc(1, sizeof(zyr_http_header_t));
    if (!l_hdr) {
        log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        return nullptr;
    }
    l_hdr->name_len = strnlen(a_name, ZYR_HTTP_HEADER_NAME_SIZE - 1);
    memcpy(l_hdr->name, a_name, l_hdr->name_len);
    l_hdr->value_len = strnlen(a_value, ZYR_HTTP_HEADER_VALUE_SIZE - 1);
    memcpy(l_hdr->value, a_value, l_hdr->value_len);
    if (!*a_top) {
        // A single entry is both first and last, so its prev is itself.
        l_hdr->prev = l_hdr;
        *a_top = l_hdr;
    } else {
        zyr_http_header_t *l_last = (*a_top)->prev;
        l_last->next = l_hdr;
        l_hdr->prev = l_last;
        (*a_top)->prev = l_hdr;
    }
    return l_hdr;
}

// Comparing lengths first keeps a prefix from matching, such as "Host" against "Hostname". A
// searched name above 255 characters finds nothing, as stored names are cut.
zyr_http_header_t *zyr_http_header_find(zyr_http_header_t *a_top, const char *a_name) {
    if (!a_name) return nullptr;
    size_t l_len = strlen(a_name);
    for (zyr_http_header_t *l_hdr = a_top; l_hdr; l_hdr = l_hdr->next)
        if (l_hdr->name_len == l_len && !strncasecmp(l_hdr->name, a_name, l_len)) return l_hdr;
    return nullptr;
}

// The entry must belong to this list, as its neighbours are relinked unchecked. It is freed here,
// so a caller walking the list reads next beforehand.
void zyr_http_header_remove(zyr_http_header_t **a_top, zyr_http_header_t *a_hdr) {
    if (!a_top || !*a_top || !a_hdr) return;
    zyr_http_header_t *l_head = *a_top;
    if (a_hdr == l_head) {
        *a_top = a_hdr->next;
        // The new first entry inherits the link to the last one: with three entries, removing the
        // first leaves the second's prev on the third.
        if (*a_top) (*a_top)->prev = a_hdr->prev;
    } else {
        a_hdr->prev->next = a_hdr->next;
        if (a_hdr->next)
            a_hdr->next->prev = a_hdr->prev;
        else
            l_head->prev = a_hdr->prev;
    }
    free(a_hdr);
}

void zyr_http_header_remove_all(zyr_http_header_t **a_top) {
    if (!a_top) return;
    while (*a_top) zyr_http_header_remove(a_top, *a_top);
}

// The line needs no terminator, since a_len bounds every read. Parts too long for their buffers
// are cut, not refused, and both outputs are terminated when 0 is returned.
int zyr_http_header_parse_line(const char *a_line, size_t a_len, char *a_name, size_t a_name_size, char *a_value,
                               size_t a_value_size) {
    if (!a_line || !a_name || !a_value || !a_name_size || !a_value_size) return -1;
    if (a_len == 2 && a_line[0] == '\r' && a_line[1] == '\n') return 1;
    // The first colon splits the line, so "Host: a:80" keeps "a:80" as its value.
    const char *l_colon = (const char *)memchr(a_line, ':', a_len);
    if (!l_colon || l_colon == a_line) return -1;
    size_t l_name_len = (size_t)(l_colon - a_line);
    if (l_name_len > a_name_size - 1) l_name_len = a_name_size - 1;
    memcpy(a_name, a_line, l_name_len);
    a_name[l_name_len] = '\0';
    const char *l_val = l_colon + 1, *l_end = a_line + a_len;
    while (l_val < l_end && isspace((unsigned char)*l_val)) l_val++;
    // For "Host:  a \r\n" (11 bytes) the value starts at 7, the end moves from 11 to 9 here and to
    // 8 below, leaving "a". With an empty value the loop above has already consumed the CR LF,
    // hence the length test.
    if (l_end - l_val >= 2 && l_end[-2] == '\r' && l_end[-1] == '\n') l_end -= 2;
    while (l_end > l_val && isspace((unsigned char)l_end[-1])) l_end--;
    size_t l_val_len = (size_t)(l_end - l_val);
    if (l_val_len > a_value_size - 1) l_val_len = a_value_size - 1;
    memcpy(a_value, l_val, l_val_len);
    a_value[l_val_len] = '\0';
    return 0;
}

int zyr_http_header_parse_block(const char *a_block, size_t a_size, zyr_http_header_t **a_top) {
    if (!a_block || !a_top) return -1;
    zyr_http_header_t *l_list = nullptr;
    int l_count = 0;
    size_t l_pos = 0;
    for (;;) {
        const char *l_line = a_block + l_pos;
        const char *l_lf = (const char *)memchr(l_line, '\n', a_size - l_pos);
        size_t l_line_end = l_lf ? (size_t)(l_lf - a_block) + 1 : a_size;
        // Tested before the missing-LF case, so 20000 bytes without any line end give -2 rather
        // than -1. Bytes after the closing empty line are never counted.
        if (l_line_end > ZYR_HTTP_HEADER_BLOCK_MAX) {
            zyr_http_header_remove_all(&l_list);
            return -2;
        }
        // The l_lf == l_line test must precede l_lf[-1], which would otherwise read before the
        // current line.
        if (!l_lf || l_lf == l_line || l_lf[-1] != '\r') break;  // unterminated, bare LF
        size_t l_len = l_line_end - l_pos;
        char l_name[ZYR_HTTP_HEADER_NAME_SIZE], l_value[ZYR_HTTP_HEADER_VALUE_SIZE];
        int l_rc = zyr_http_header_parse_line(l_line, l_len, l_name, sizeof(l_name), l_value, sizeof(l_value));
        if (l_rc == 1) {
            // Concatenate onto the caller's list only now that the whole block is good.
            while (l_list) {
                zyr_http_header_t *l_first = l_list;
                zyr_http_header_add(a_top, l_first->name, l_first->value);
                zyr_http_header_remove(&l_list, l_first);
            }
            return l_count;
        }
        // A header name is a token: no blanks or controls before the colon.
        bool l_bad = l_rc < 0;
        for (const char *p = l_name; !l_bad && *p; p++) l_bad = *p <= ' ' || *p == 0x7f;
        if (l_bad || !zyr_http_header_add(&l_list, l_name, l_value)) break;
        l_count++;
        l_pos = l_line_end;
    }
    zyr_http_header_remove_all(&l_list);
    return -1;
}

// An empty list gives an empty text, not NULL.
char *zyr_http_header_block_build(const zyr_http_header_t *a_top) {
    std::string l_text;
    for (const zyr_http_header_t *l_hdr = a_top; l_hdr; l_hdr = l_hdr->next) {
        if (!l_hdr->name_len) return nullptr;
        for (size_t i = 0; i < l_hdr->name_len; i++) {
            unsigned char c = (unsigned char)l_hdr->name[i];
            if (c <= ' ' || c == ':' || c == 0x7f) return nullptr;
        }
        for (size_t i = 0; i < l_hdr->value_len; i++) {
            char c = l_hdr->value[i];
            if (c == '\r' || c == '\n' || c == '\0') return nullptr;
        }
        l_text.append(l_hdr->name, l_hdr->name_len).append(": ").append(l_hdr->value, l_hdr->value_len).append("\r\n");
        // Checked after each append, so the text outgrows the limit by one entry at most before
        // the build stops; exactly 16384 bytes still pass.
        if (l_text.size() > ZYR_HTTP_HEADER_BLOCK_MAX) return nullptr;
    }
    // NUL bytes were refused above, so strdup copies the whole text, into memory the caller can
    // release with free.
    return strdup(l_text.c_str());
}
