/*
 * The ban list: a process-wide table of network addresses banned by the chain's governance,
 * each with the hash of the decree that banned it. Readers (check, dump) hold the read lock,
 * writers (add, remove) the write lock; what check and dump hand out stays valid afterwards.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "sdk/core/zyr_time.h"

#define ZYR_HTTP_BAN_HASH_SIZE 32

int zyr_http_ban_list_client_init(void);
// 0 when added; -1 when the address is already listed (the first record stays) or on bad input.
int zyr_http_ban_list_client_add(const char *a_addr, const uint8_t *a_decree_hash, zyr_time_t a_created);
// true when listed, with the record's hash and time copied to the outs given.
bool zyr_http_ban_list_client_check(const char *a_addr, uint8_t *a_decree_hash_out, zyr_time_t *a_created_out);
// 0 when removed; -1 when not listed.
int zyr_http_ban_list_client_remove(const char *a_addr);
// A new text for the caller to free: the whole list (a_addr NULL) or one address.
char *zyr_http_ban_list_client_dump(const char *a_addr);
