/*
 * Address groups: the share a network operator holds of the address space (an IPv4 /16, an
 * IPv6 /32), by which the node shares out what peers may take of it (the listener's tables, the
 * turns of the global database channel), so that many addresses of one operator count as one
 * crowd rather than as many peers.
 */
#pragma once

#include <stddef.h>
#include <sys/socket.h>

#include "sdk/net/zyr_stream.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_ADDR_GROUP_SIZE 32

/* The group of a socket address into a_out (ZYR_ADDR_GROUP_SIZE bytes): "4:" and the first two
 * bytes as "a.b" for IPv4 (and an IPv4 address mapped into IPv6), "6:" and the first four bytes
 * in hex for IPv6; "" for another family. */
void zyr_addr_group_of(const struct sockaddr_storage *a_addr, char *a_out);
/* The group of the link a stream's packets come over (its socket's peer, or the address it
 * dialled); a stream with no such address is a group of its node alone ("n:" and the node
 * address). */
void zyr_stream_link_group(const zyr_stream_t *a_stream, char *a_out);

#ifdef __cplusplus
}
#endif
