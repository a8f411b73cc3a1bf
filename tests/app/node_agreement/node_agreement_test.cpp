// The node-agreement suite: node-side handlers (chain/node) and the wallet's own requests and
// readers in one process, so that a line the wallet sends is fed to the handler that answers
// it and the handler's reply to the reader that reads it.
#include "app/commands/xchange/zyr_xchange_readers.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake.h"

#include <gtest/gtest.h>

// Both sides are linked into this one program and can be called from one test.
TEST(NodeAgreementSuite, BothSidesLinkIntoOneProgram)
{
    EXPECT_FALSE(zyr_chain_net_srv_stake_get_fee_validators(nullptr, nullptr, nullptr, nullptr, nullptr));
    ZyrJsonObject out;
    ZyrXchangeReaders::readOrders(ZyrJsonValue(ZyrJsonArray()), "Dunmoor", out);
    EXPECT_FALSE(out.contains("Dunmoor"));  // no order array: nothing stored
}
