/*
 * The key-type table's rows. Each key type defines its row in its own file
 * beside this header (zyr_enc_key_row_<type>.cpp), naming the callbacks of
 * its module; the table in zyr_enc_key_table.cpp only points at the rows.
 * A row whose scheme is not built yet carries its name and empty slots, and
 * the framework then answers that operation with a logged failure.
 */
#pragma once

#include "sdk/crypto/zyr_enc_key.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_iaes;            /*   0 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_oaes;            /*   1 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_bf_cbc;          /*   2 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_bf_ofb;          /*   3 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_gost_ofb;        /*   4 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_kuzn_ofb;        /*   5 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_salsa2012;       /*   6 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_seed_ofb;        /*   7 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_newhope_cpa_kem; /*   8 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_msrln;           /*  11 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_picnic;          /*  18 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_sig_bliss;       /*  19 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_sig_tesla;       /*  20 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_sig_dilithium;   /*  21 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_sig_ringct20;    /*  22 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_kyber;           /*  23 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_sig_falcon;      /*  24 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_sig_sphincsplus; /*  25 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_sig_ecdsa;       /*  26 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_sig_shipovnik;   /*  27 */
extern const zyr_enc_key_callbacks_t g_zyr_enc_key_row_multi_chained;   /* 100 */

/* Picnic's update after its key material was replaced (NULL until Picnic is built);
 * defined beside the Picnic row. */
extern const zyr_enc_callback_key_t g_zyr_enc_key_picnic_update;
/* The multi-signature key's update after its material was replaced: rebuilds its
 * member keys, so that a key read back can sign; defined beside its row. */
extern const zyr_enc_callback_key_t g_zyr_enc_key_multi_chained_update;

/* The row of a type 0..100 (an all-empty row for ids without one), NULL outside. */
const zyr_enc_key_callbacks_t *zyr_enc_key_callbacks_get(zyr_enc_key_type_t type);

/*
 * Tests only: put a stand-in row in place of a type's row and get the old one
 * back, so that the framework and the records can be tested with a scripted
 * key type. Not for production code; not thread-safe.
 */
const zyr_enc_key_callbacks_t *zyr_enc_key_callbacks_replace_for_test(zyr_enc_key_type_t type,
                                                                       const zyr_enc_key_callbacks_t *row);

#ifdef __cplusplus
}
#endif
