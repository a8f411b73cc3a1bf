// The composition table of the staking, poll and shared-funds commands; see
// zyr_staking_compose_calls.h.
#include "app/commands/transactions/zyr_staking_compose_calls.h"

#include <atomic>

namespace {

const ZyrStakingComposeCalls s_sdkCalls;
std::atomic<const ZyrStakingComposeCalls*> s_current{&s_sdkCalls};

}  // namespace

const ZyrStakingComposeCalls& ZyrStakingComposeCalls::current() { return *s_current.load(); }

void ZyrStakingComposeCalls::setForTesting(const ZyrStakingComposeCalls* calls)
{
    s_current.store(calls ? calls : &s_sdkCalls);
}
