/*
 * Signing a file together with chosen facts about it (its path, short name, size, change
 * date, content kind). The signed message is the SHA3-256 hash of the contents, then the
 * texts of the selected items in bit order without their zero bytes, then one zero byte.
 * No state; certificates are only read; any thread.
 */
#pragma once

#include "sdk/crypto/zyr_sign.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Item bits; an item list selecting nothing known selects them all. */
#define ZYR_CHAIN_NODE_CLI_SIGNER_FILENAME 0x01
#define ZYR_CHAIN_NODE_CLI_SIGNER_FILENAME_SHORT 0x02
#define ZYR_CHAIN_NODE_CLI_SIGNER_FILESIZE 0x04
#define ZYR_CHAIN_NODE_CLI_SIGNER_DATE 0x08
#define ZYR_CHAIN_NODE_CLI_SIGNER_MIME_MAGIC 0x10
#define ZYR_CHAIN_NODE_CLI_SIGNER_ALL_FLAGS 0x1F

/* The item bits an item list names ("SIGNER_FILENAME,SIGNER_FILESIZE"; tokens are runs of
 * letters, digits and underscores); ZYR_CHAIN_NODE_CLI_SIGNER_ALL_FLAGS for none. */
unsigned zyr_chain_node_cli_file_sign_items(const char *items);

/* Signs the file and the items the list selects with the named certificate. 0 with
 * *sign_out a new record (the caller frees it); -6 file missing, unreadable or empty; -7 out
 * of memory; -8 no certificate of that name; -9 signing failed. */
int zyr_chain_node_cli_file_sign(const char *path, const char *items, const char *cert_name, zyr_sign_t **sign_out);

#ifdef __cplusplus
}
#endif
