/*
 * Address groups: the share a network operator holds of the address space (an IPv4 /16, an
 * IPv6 /32), by which the node shares out what peers may take of it (the listener's tables, the
 * turns of the global database channel), so that many addresses of one operator count as one
 * crowd rather than as many peers.
 */
#pragma once

#include <stddef.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "sdk/net/zyr_stream.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_ADDR_GROUP_SIZE 32

/* The group of a socket address into a_out (ZYR_ADDR_GROUP_SIZE bytes): "4:" and the first two
 * bytes as "a.b" for IPv4 (and an IPv4 address carried in IPv6), "6:" and the first four bytes
 * in hex for IPv6; "" for another family. */
void zyr_addr_group_of(const struct sockaddr_storage *a_addr, char *a_out);
/* The IPv4 address an IPv6 address carries for its host, into *a_v4: mapped (::ffff:a.b.c.d),
 * 6to4 (2002:aabb:ccdd::/48), Teredo (2001:0::/32, the client's address inverted in its last
 * four bytes) and the NAT64 prefix (64:ff9b::/96); 0 when it carries none. Such a peer is that
 * IPv4 host: its group and source are the IPv4 address's. */
int zyr_addr_v4_in_v6(const struct in6_addr *a_v6, struct in_addr *a_v4);
/* The group of the link a stream's packets come over (its socket's peer, or the address it
 * dialled); a stream with no such address is a group of its node alone ("n:" and the node
 * address). */
void zyr_stream_link_group(const zyr_stream_t *a_stream, char *a_out);

#ifdef __cplusplus
}
#endif
