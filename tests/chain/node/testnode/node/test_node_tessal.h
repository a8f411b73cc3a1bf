// The TESSAL part of the test node: control ops that give a "tessal" chain its session with
// validators the test names, send consensus messages from it and report what its intake kept.
#pragma once

#include <json-c/json.h>

namespace test_node {

// {"net","chain","key","validators":[{"key","addr"}...][,"fee_addr"]}: the chain's session signs
// with the key made from the seed "key"; the round's validators (each delegated in the stake
// registry) are the listed ones, synchronised. With "fee_addr", the fees of the blocks it
// submits are noted for collection to that address.
json_object *op_tessal_start(json_object *a_req);
// {"net","chain","type","candidate" (a byte, repeated),"data"[,"version"]}: one message to every
// validator, each copy in the version its receiver speaks, or all in the given version.
json_object *op_tessal_send(json_object *a_req);
// {"net","chain","type","key"[,"count","size","first"]}: count messages of the type with size
// data bytes, signed with the key made from the seed "key" (any key, not the session's), each
// naming a candidate of its own (numbered from "first"), straight to every other validator of the
// round, as a hostile peer would send them. "sent": the packets handed to the links.
json_object *op_tessal_flood(json_object *a_req);
// {"net","chain"}: the round's messages (type, signer key hash, version), the peer versions and
// the parked START_SYNC copies.
json_object *op_tessal_info(json_object *a_req);
// {"net","chain"[,"empty_block_every"]}: rounds run from here on: the first round is set up and
// the state timer started; a genesis block is accepted as on a seed node.
json_object *op_tessal_round(json_object *a_req);

}  // namespace test_node
