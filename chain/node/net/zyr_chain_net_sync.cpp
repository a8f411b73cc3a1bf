// The network's synchronisation driver.
#include "chain/node/net/zyr_chain_net_pvt.h"

void zyr_chain_net_sync_detach(zyr_chain_net_t *) {}
