/*
 * Registries of chain types and consensuses, each a table of names with their
 * constructors. Both are filled at start-up before any network loads its chains and only
 * read afterwards, so they carry no lock. Registering a name twice keeps both entries;
 * lookups find the newest one. Names are cut to 31 characters.
 */
#pragma once

#include "chain/common/zyr_chain.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*zyr_chain_cs_init_t)(zyr_chain_t *chain, zyr_config_t *config);
typedef void (*zyr_chain_cs_start_t)(zyr_chain_t *chain);

struct zyr_chain_cs_entry {
    char name[32];
    zyr_chain_cs_init_t init;
    zyr_chain_cs_start_t start;
};

void zyr_chain_cs_type_add(const char *name, zyr_chain_cs_init_t init, zyr_chain_cs_start_t start);
/* The chain type's init result; -1 when the name is not registered or has no init. */
int zyr_chain_cs_type_create(const char *name, zyr_chain_t *chain, zyr_config_t *config);
void zyr_chain_cs_type_start(const char *name, zyr_chain_t *chain);

void zyr_chain_cs_add(const char *name, zyr_chain_cs_init_t init);
/* Consensus named by "chain:consensus": its init result (0 without init); -1 when none. */
int zyr_chain_cs_create(zyr_chain_t *chain, zyr_config_t *config);

/* Whether a chain type, or a consensus, is registered under the name. */
bool zyr_chain_cs_type_registered(const char *name);
bool zyr_chain_cs_registered(const char *name);
/* Empties both registries (tests and shutdown). */
void zyr_chain_cs_registries_clear(void);

#ifdef __cplusplus
}
#endif
