// The network object moved to chain/node/net/; this forward keeps older includes building.
#pragma once

#include "chain/node/net/zyr_chain_net.h"
