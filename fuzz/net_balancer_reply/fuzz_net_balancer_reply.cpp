// Arbitrary bytes as a seed balancer's HTTP reply (a u64 count and 266-byte link records): the
// reply's size check, then every link it admits read as the balancer reads them.
//
// Input: byte 0 is the required links count, the rest the reply body.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "chain/node/net/zyr_chain_net_balancer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!size)
        return 0;
    std::vector<uint8_t> l_body(data + 1, data + size);  // exactly as long as the body
    long l_count = zyr_chain_net_balancer_reply_check(l_body.data(), l_body.size(), data[0]);
    if (l_count <= 0)
        return 0;
    if (8 + (size_t)l_count * ZYR_BALANCER_LINK_SIZE > l_body.size() || l_count > data[0])
        abort();  // admitted more links than the body holds or than were asked for
    for (long i = 0; i < l_count; i++) {
        zyr_balancer_link_t l_link;
        memcpy(&l_link, l_body.data() + 8 + (size_t)i * ZYR_BALANCER_LINK_SIZE, sizeof(l_link));
        char l_host[sizeof(l_link.host) + 1] = {};
        memcpy(l_host, l_link.host, sizeof(l_link.host));
        volatile size_t l_len = strlen(l_host);
        (void)l_len;
    }
    return 0;
}
