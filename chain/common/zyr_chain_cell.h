/*
 * Cells: each keeps a chain's atoms in one append-only file "<folder>/<id in hex>.vchaincell":
 * a 37-byte header (signature 0xFA340BEF153EBA48, version 1, type 0, chain id, network id,
 * cell id; little-endian) and then records of a u64 atom size followed by the atom.
 * Loading offers every stored atom to the chain's atom-add callback and cuts a torn tail
 * (a crash in the middle of an append) back to the end of the last whole record.
 *
 * A cell is read either as a stream or through read-only memory-mapped volumes of 256 MiB
 * (the chain's mapped flag); mapped atoms stay valid while the cell lives. Cells are
 * created and dropped under the chain's cell lock; each cell's file stays open until the
 * cell is dropped.
 */
#pragma once

#include "chain/common/zyr_chain.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_CHAIN_CELL_FILE_SIGNATURE 0xFA340BEF153EBA48ULL
#define ZYR_CHAIN_CELL_FILE_VERSION 1
#define ZYR_CHAIN_CELL_FILE_HEADER_SIZE 37
#define ZYR_CHAIN_CELL_PATH_MAX 260

/* The chain's cell with that id (borrowed), created with its file when missing; NULL on failure. */
zyr_chain_cell_t *zyr_chain_cell_create_fill(zyr_chain_t *chain, uint64_t cell_id);
/* Offers every stored atom to the chain. 0 when every record was read; -1 missing cell, size
 * unknown or a file of at most 36 bytes; -2 unreadable header or a volume that cannot be
 * mapped; -3 wrong signature; -4 version 0 or a zero or partial record size; -5 record size
 * below 8 or no memory; -6 short atom; -7 an atom the chain refused (the load stops before it,
 * and before the atom it does not follow when the chain drops that one too). The records not
 * loaded (a damaged tail, or from a refused one on) are cut off after the file is copied aside
 * as "<file>.damaged-<UTC>"; without that copy the file is left whole and the cell takes no
 * appends until a later append can make the copy and the cut. A refused first record cuts
 * nothing: the file is kept whole and the cell takes no appends. */
int zyr_chain_cell_load(zyr_chain_t *chain, zyr_chain_cell_t *cell);
/* Appends one record (size, atom) at the end of the file. The atom size must be at least 8
 * bytes (smaller records are refused by the loader). 0; -1 bad arguments or closed file; -2
 * failed write (what was written of the record is taken back; said once until an append
 * succeeds); -3 records not loaded still wait to be cut off, or the cell is kept whole for its
 * refused first record. */
int zyr_chain_cell_file_append(zyr_chain_cell_t *cell, const void *atom, size_t atom_size);
/* Closes the file and releases the volumes; a ".new" cell takes the place of its original. */
void zyr_chain_cell_close(zyr_chain_cell_t *cell);
/* Closes and frees every cell of the chain. */
void zyr_chain_cell_delete_all(zyr_chain_t *chain);

/* The file path (borrowed). */
const char *zyr_chain_cell_get_path(const zyr_chain_cell_t *cell);
/* The ids of the chain's cells, in id order, up to max; their number. */
size_t zyr_chain_cell_ids(zyr_chain_t *chain, uint64_t *out_ids, size_t max);
/* True while the chain's cell with that id fails to store atoms (its last append failed: a
 * full disk, a failing device, records not loaded still to be cut off; none has succeeded
 * since) and that last failed append was at or after since_ms (the one clock's monotonic
 * milliseconds; 0: whenever): a failure nothing has tried to store after says nothing of the
 * store now. False for a cell the chain does not have. */
bool zyr_chain_cell_store_failed_since(zyr_chain_t *chain, uint64_t cell_id, uint64_t since_ms);

#ifdef __cplusplus
}
#endif
