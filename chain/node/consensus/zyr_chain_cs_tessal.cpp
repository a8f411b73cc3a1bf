/*
 * The consensus figures other node code reads, per network id.
 */
#include "chain/node/consensus/zyr_chain_cs_tessal.h"

#include <map>
#include <mutex>

namespace {

std::mutex s_lock;
std::map<uint64_t, uint16_t> s_min_validators;

} // namespace

uint16_t zyr_chain_tessal_get_min_validators_count(uint64_t net_id)
{
    std::lock_guard l(s_lock);
    auto it = s_min_validators.find(net_id);
    return it == s_min_validators.end() ? 0 : it->second;
}

void zyr_chain_tessal_set_min_validators_count(const zyr_chain_t *chain, uint16_t count)
{
    if (!chain)
        return;
    std::lock_guard l(s_lock);
    if (count)
        s_min_validators[chain->net_id] = count;
    else
        s_min_validators.erase(chain->net_id);
}
