// Arbitrary bytes as stored node records: the node info record's size checks and the node
// states record reader (both layouts), whose link count must stay within the input.
//
// Input: byte 0 bit 0 picks the reader (0 info, 1 states), the rest is the stored value.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "chain/node/net/zyr_chain_node.h"
#include "sdk/core/zyr_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool s_quiet = (zyr_log_level_set(ZYR_LOG_CRITICAL), true);
    (void)s_quiet;
    if (!size)
        return 0;
    std::vector<uint8_t> l_value(data + 1, data + size);  // exactly as long as the value
    if (!(data[0] & 1)) {
        if (zyr_chain_node_info_holds_host(l_value.data(), l_value.size())) {
            const auto *l_info = (const zyr_chain_node_info_record_t *)l_value.data();
            uint8_t l_sum = 0;
            for (size_t i = 0; i < l_info->ext_host_len; i++)
                l_sum = (uint8_t)(l_sum + (uint8_t)l_info->ext_host[i]);
            __asm__ volatile("" : : "r"(l_sum));
        }
        (void)zyr_chain_node_info_expected_size(l_value.data(), l_value.size());
        return 0;
    }
    zyr_chain_node_net_states_info_t l_states;
    uint64_t *l_links = nullptr;
    if (zyr_chain_node_states_parse(l_value.data(), l_value.size(), &l_states, &l_links)) {
        uint64_t l_count = (uint64_t)l_states.uplinks_count + l_states.downlinks_count;
        if (l_count * 8 > l_value.size())
            abort();  // more links than the input can hold
        uint64_t l_sum = 0;
        for (uint64_t i = 0; i < l_count; i++)
            l_sum += l_links[i];
        __asm__ volatile("" : : "r"(l_sum));
    }
    free(l_links);
    return 0;
}
