/*
 * The JSON form of a transaction: how a transaction travels inside the wallet between the
 * composition calls and the transaction commands. Every item is written in stored order
 * with the SHA3-256 hash of its bytes, so a reader can rebuild each item and prove the
 * rebuilt bytes equal the ones described. Objects are json-c objects.
 *
 * No state and no locks; any thread.
 */
#pragma once

#include "chain/common/zyr_chain_datum_tx.h"

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

/* Adds "datum_hash", "ts_created", "datum_type" and "items" to a caller's JSON object (an
 * existing key is replaced in place). 0 when filled; 21 when tx or out is missing. The
 * caller keeps both. An item that cannot be sized ends the items (those before it are
 * written). A data item whose record declares more data than the item holds is written
 * with the declared "data_size" and only the bytes the item holds in "data". */
int zyr_chain_net_tx_to_json(const zyr_chain_datum_tx_t *tx, struct json_object *out);

#ifdef __cplusplus
}
#endif
