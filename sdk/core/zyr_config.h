/*
 * Configuration files (".cfg") with their override folders.
 *
 * zyr_config_open("node") reads <config folder>/node.cfg, then every ".cfg"
 * file of <config folder>/node.cfg.d in byte order of the file names; later
 * files override or remove (an empty value) earlier settings. Items are named
 * "section:key" with '-' read as '_'. Every getter gives its default for a
 * NULL configuration, a missing item or an item of another type.
 *
 * Opening and closing run on one thread; a built configuration may then be
 * read from any thread. Integer texts and one-element array views returned by
 * the getters live in per-thread storage until the next such call.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_link_name.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_config zyr_config_t;

/* The process-wide configuration that SDK components read; NULL unless the application sets it. */
extern zyr_config_t *g_config ZYR_LINK_NAME(zyr_g_config);

/* 0; -1 for an empty or non-ASCII folder; -2 when it is not an existing directory. */
[[nodiscard]] int zyr_config_init(const char *folder);
const char *zyr_config_path(void);
/* Name relative to the configuration folder, or absolute; ".cfg" is added when missing. */
zyr_config_t *zyr_config_open(const char *name);
void zyr_config_close(zyr_config_t *config);
void zyr_config_dump(zyr_config_t *config);

bool zyr_config_get_item_bool_default(zyr_config_t *config, const char *section, const char *key, bool def);
int64_t _zyr_config_get_item_int(zyr_config_t *config, const char *section, const char *key, int64_t def)
    ZYR_LINK_NAME(zyr_config_get_item_int_raw);
uint64_t _zyr_config_get_item_uint(zyr_config_t *config, const char *section, const char *key, uint64_t def)
    ZYR_LINK_NAME(zyr_config_get_item_uint_raw);
/* String item; first element of an array; "true"/"false"; decimal text of an integer. */
const char *zyr_config_get_item_str_default(zyr_config_t *config, const char *section, const char *key,
                                            const char *def);
/* The item's elements (not a copy) and their count; another type gives a one-element view. */
char **zyr_config_get_array_str(zyr_config_t *config, const char *section, const char *key, uint16_t *count_out);
/* New string; a relative path is resolved against the configuration file's folder. */
char *zyr_config_get_item_str_path_default(zyr_config_t *config, const char *section, const char *key,
                                           const char *def);
char **zyr_config_get_item_str_path_array(zyr_config_t *config, const char *section, const char *key,
                                          uint16_t *count_out);
void zyr_config_get_item_str_path_array_free(char **paths, uint16_t count);
/* Node addresses "XXXX::XXXX::XXXX::XXXX" or "0x..." into a new array (caller frees, also after -3).
 * 0 (a missing item gives count 0 and no array), -1 bad arguments, -2 no memory, -3 bad element. */
[[nodiscard]] int zyr_config_stream_addrs_parse(zyr_config_t *config, const char *section, const char *key,
                                  zyr_stream_node_addr_t **addrs_out, uint16_t *count_out);

#ifdef __cplusplus
}
#endif
