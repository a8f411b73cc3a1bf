// The process-wide record of the network's hooks (see the header).
#include "chain/node/base/zyr_chain_net_hooks.h"

#include <atomic>

namespace {

const zyr_chain_net_hooks_t c_none = {};
std::atomic<const zyr_chain_net_hooks_t *> s_hooks{nullptr};

}  // namespace

extern "C" void zyr_chain_net_hooks_set(const zyr_chain_net_hooks_t *hooks) { s_hooks.store(hooks); }

extern "C" const zyr_chain_net_hooks_t *zyr_chain_net_hooks_get(void)
{
    const zyr_chain_net_hooks_t *h = s_hooks.load();
    return h ? h : &c_none;
}
