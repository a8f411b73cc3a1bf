/*
 * Registry of network records, by id.
 */
#include "chain/common/zyr_chain_net_view.h"

#include <mutex>
#include <vector>

namespace {

// Keeps one process-wide list of borrowed record pointers, at most one per id, and scans it
// linearly. Registration, removal and lookup take the same lock, so the list cannot change during
// a scan.
std::mutex s_lock;
std::vector<const zyr_chain_net_view_t *> &s_nets()
{
    static std::vector<const zyr_chain_net_view_t *> nets;
    return nets;
}

} // namespace

extern "C" {

int zyr_chain_net_view_register(const zyr_chain_net_view_t *net)
{
    if (!net)
        return -1;
    std::lock_guard<std::mutex> guard(s_lock);
    for (auto &n : s_nets())
        if (n->id == net->id) {
            n = net;
            return 0;
        }
    s_nets().push_back(net);
    return 0;
}

void zyr_chain_net_view_unregister(uint64_t net_id)
{
    std::lock_guard<std::mutex> guard(s_lock);
    auto &nets = s_nets();
    for (size_t i = 0; i < nets.size(); i++)
        if (nets[i]->id == net_id) {
            nets.erase(nets.begin() + (long)i);
            return;
        }
}

// The lock covers only the search, so the record's owner must keep it alive while a caller still
// holds the returned pointer.
const zyr_chain_net_view_t *zyr_chain_net_view_by_id(uint64_t net_id)
{
    std::lock_guard<std::mutex> guard(s_lock);
    for (auto *n : s_nets())
        if (n->id == net_id)
            return n;
    return nullptr;
}

} // extern "C"
