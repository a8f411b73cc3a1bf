// Chain-type and consensus registries. Entries live until zyr_chain_cs_registries_clear;
// a chain keeps a pointer to its consensus entry, so entries never move (node-based map).
#include "chain/common/zyr_chain_cs.h"

#include <map>
#include <memory>
#include <string>

#include "sdk/core/zyr_log.h"

#define LOG_TAG "zyr_chain_cs"

namespace {

using registry_t = std::multimap<std::string, std::unique_ptr<zyr_chain_cs_entry_t>>;

registry_t &s_types()
{
    static registry_t r;
    return r;
}
registry_t &s_consensuses()
{
    static registry_t r;
    return r;
}

void s_add(registry_t &reg, const char *name, zyr_chain_cs_init_t init, zyr_chain_cs_start_t start)
{
    if (!name) {
        zyr_log_sanity();
        return;
    }
    auto e = std::unique_ptr<zyr_chain_cs_entry_t>(new (std::nothrow) zyr_chain_cs_entry_t{});
    if (!e) {
        zyr_log_alloc_error();
        return;
    }
    snprintf(e->name, sizeof(e->name), "%s", name);
    e->init = init;
    e->start = start;
    std::string key(e->name);
    reg.emplace(std::move(key), std::move(e));
}

// The entry registered last under the name.
const zyr_chain_cs_entry_t *s_find(registry_t &reg, const char *name)
{
    if (!name)
        return nullptr;
    auto range = reg.equal_range(name);
    if (range.first == range.second)
        return nullptr;
    return std::prev(range.second)->second.get();
}

} // namespace

extern "C" {

void zyr_chain_cs_type_add(const char *name, zyr_chain_cs_init_t init, zyr_chain_cs_start_t start)
{
    s_add(s_types(), name, init, start);
}

int zyr_chain_cs_type_create(const char *name, zyr_chain_t *chain, zyr_config_t *config)
{
    const zyr_chain_cs_entry_t *e = s_find(s_types(), name);
    if (!e || !e->init)
        return -1;
    return e->init(chain, config);
}

void zyr_chain_cs_type_start(const char *name, zyr_chain_t *chain)
{
    const zyr_chain_cs_entry_t *e = s_find(s_types(), name);
    if (e && e->start)
        e->start(chain);
}

void zyr_chain_cs_add(const char *name, zyr_chain_cs_init_t init) { s_add(s_consensuses(), name, init, nullptr); }

int zyr_chain_cs_create(zyr_chain_t *chain, zyr_config_t *config)
{
    const char *name = config ? zyr_config_get_item_str_default(config, "chain", "consensus", nullptr) : nullptr;
    if (!name) {
        log_it(ZYR_LOG_ERROR, "Can't find consensus \"%s\"", "(null)");
        return -1;
    }
    const zyr_chain_cs_entry_t *e = s_find(s_consensuses(), name);
    if (!e) {
        log_it(ZYR_LOG_ERROR, "Can't find consensus \"%s\"", name);
        return -1;
    }
    log_it(ZYR_LOG_NOTICE, "Consensus \"%s\" found, prepare to parse config file", name);
    int rc = e->init ? e->init(chain, config) : 0;
    if (chain)
        chain->cs = e;
    return rc;
}

bool zyr_chain_cs_type_registered(const char *name) { return s_find(s_types(), name) != nullptr; }

bool zyr_chain_cs_registered(const char *name) { return s_find(s_consensuses(), name) != nullptr; }

void zyr_chain_cs_registries_clear(void)
{
    s_types().clear();
    s_consensuses().clear();
}

} // extern "C"
