// Address groups (see zyr_addr_group.h).
#include "sdk/net/zyr_addr_group.h"

#include <netinet/in.h>
#include <stdio.h>
#include <string.h>

#include "sdk/io/zyr_events.h"

// Reduces a socket address to a short text key, so that addresses with the same leading bytes
// compare equal. An IPv6 address is first searched for an embedded IPv4 one and is keyed by its
// own bytes only when none is found. A stream takes the key of its socket's address, or its node
// address when that key is empty.
extern "C" int zyr_addr_v4_in_v6(const struct in6_addr *a_v6, struct in_addr *a_v4) {
    static const uint8_t c_nat64[12] = {0x00, 0x64, 0xff, 0x9b};
    const uint8_t *c = a_v6->s6_addr;
    uint8_t l_v4[4];
    if (IN6_IS_ADDR_V4MAPPED(a_v6) || !memcmp(c, c_nat64, sizeof(c_nat64))) {
        memcpy(l_v4, c + 12, 4);
    } else if (c[0] == 0x20 && c[1] == 0x02) {
        memcpy(l_v4, c + 2, 4);
    } else if (c[0] == 0x20 && c[1] == 0x01 && !c[2] && !c[3]) {
        // Trailing bytes 3f ff fd fe, for example, become 192.0.2.1.
        for (int i = 0; i < 4; i++) l_v4[i] = (uint8_t)~c[12 + i];
    } else {
        return 0;
    }
    memcpy(&a_v4->s_addr, l_v4, 4);
    return 1;
}

extern "C" void zyr_addr_group_of(const struct sockaddr_storage *a_addr, char *a_out) {
    a_out[0] = '\0';
    const uint8_t *b = nullptr;
    struct in_addr l_carried;
    if (a_addr->ss_family == AF_INET) {
        b = (const uint8_t *)&((const struct sockaddr_in *)a_addr)->sin_addr;
    } else if (a_addr->ss_family == AF_INET6) {
        const struct in6_addr *l_v6 = &((const struct sockaddr_in6 *)a_addr)->sin6_addr;
        if (!zyr_addr_v4_in_v6(l_v6, &l_carried)) {
            const uint8_t *c = l_v6->s6_addr;
            snprintf(a_out, ZYR_ADDR_GROUP_SIZE, "6:%02x%02x%02x%02x", c[0], c[1], c[2], c[3]);
            return;
        }
        b = (const uint8_t *)&l_carried.s_addr;
    }
    if (b) snprintf(a_out, ZYR_ADDR_GROUP_SIZE, "4:%u.%u", b[0], b[1]);
}

extern "C" void zyr_stream_link_group(const zyr_stream_t *a_stream, char *a_out) {
    a_out[0] = '\0';
    if (a_stream->esocket) zyr_addr_group_of(&a_stream->esocket->addr_storage, a_out);
    if (!a_out[0]) snprintf(a_out, ZYR_ADDR_GROUP_SIZE, "n:%016llx", (unsigned long long)a_stream->node.uint64);
}
