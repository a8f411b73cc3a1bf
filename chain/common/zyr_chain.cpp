// Chain records, their registry, creation from configuration files and loading of cells.
#include "chain/common/zyr_chain.h"

#include <cctype>
#include <dirent.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <json-c/json.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_strfuncs.h"
#include "chain/common/zyr_chain_cell.h"
#include "chain/common/zyr_chain_cs.h"

// Keeps the registry of chains and carries a chain from creation, bare or from a configuration,
// through the loading of its cell files to its deletion. Three locks split the state: one guards
// the registry map, one the holder counts, and each chain's own rwlock its notifier lists. Where
// the first two are taken together, the registry's comes first. Notifications copy a list under
// the chain's lock and run the callbacks after releasing it. Atom lookups go through the chain's
// callback table, whose entries are tested for null before use.
#define LOG_TAG "zyr_chain"

// A node of a chain's singly linked notifier lists. The callback is stored untyped and cast back
// by the notify function that walks the list, so a node must sit in the list that matches its
// callback's real type.
struct zyr_chain_notifier {
    int kind; /* 0 atom, 1 timer, 2 confirmed */
    void *callback;
    // Only atom notifiers carry a context; the other two adders store null here.
    void *context;
    void *arg;
    uint64_t confirmations;
    zyr_chain_notifier *next;
};

namespace {

struct kind_name {
    int kind;
    const char *name;
    uint16_t datum_type;
};
// The one table behind all three conversions below, between kind, configuration name and datum
// type. A kind without a row here cannot be named in a configuration.
const kind_name c_kinds[] = {
    {CHAIN_TYPE_TOKEN, "token", ZYR_CHAIN_DATUM_TOKEN},     {CHAIN_TYPE_EMISSION, "emission", ZYR_CHAIN_DATUM_TOKEN_EMISSION},
    {CHAIN_TYPE_TX, "transaction", ZYR_CHAIN_DATUM_TX},     {CHAIN_TYPE_CA, "ca", ZYR_CHAIN_DATUM_CA},
    {CHAIN_TYPE_SIGNER, "signer", ZYR_CHAIN_DATUM_SIGNER}, {CHAIN_TYPE_DECREE, "decree", ZYR_CHAIN_DATUM_DECREE},
    {CHAIN_TYPE_ANCHOR, "anchor", ZYR_CHAIN_DATUM_ANCHOR},
};

using chain_key_t = std::pair<uint64_t, uint64_t>; // chain id, network id

// A function-local static is built on first use, in a thread-safe way, so the registry also works
// when called from another file's static initialiser.
std::shared_mutex &s_registry_lock()
{
    static std::shared_mutex m;
    return m;
}
// The key puts the chain id first, while the public lookups take the network id first, so each of
// them swaps the order when it builds a key.
std::map<chain_key_t, zyr_chain_t *> &s_registry()
{
    static std::map<chain_key_t, zyr_chain_t *> r;
    return r;
}

std::atomic<zyr_chain_notify_sender_t> s_notify_sender{nullptr};

// The holders of every chain are counted under this lock; a delete waits on the condition until
// its chain has none, at most this long.
std::mutex s_holders_lock;
std::condition_variable s_holders_gone;
constexpr int c_holders_wait_ms = 5000;

// Takes no lock itself; the caller must hold the chain's write lock and reset the list head
// afterwards, as it would still point to freed nodes.
void s_notifiers_free(zyr_chain_notifier *n)
{
    while (n) {
        zyr_chain_notifier *next = n->next;
        free(n);
        n = next;
    }
}

// Appends a record under the object lock; false when memory runs out.
bool s_notifier_append(zyr_chain_t *chain, zyr_chain_notifier **list, int kind, void *callback, void *context,
                       void *arg, uint64_t confirmations)
{
    // Allocated before the lock is taken, which keeps the locked part short. It comes from calloc
    // because s_notifiers_free releases nodes with free.
    auto *n = (zyr_chain_notifier *)calloc(1, sizeof(zyr_chain_notifier));
    if (!n)
        return false;
    *n = {kind, callback, context, arg, confirmations, nullptr};
    pthread_rwlock_wrlock(&chain->rwlock);
    // Walking a pointer to the link, not to the node, makes an empty list no special case.
    // Appending at the end keeps the callbacks in the order they were registered.
    zyr_chain_notifier **tail = list;
    while (*tail)
        tail = &(*tail)->next;
    *tail = n;
    pthread_rwlock_unlock(&chain->rwlock);
    return true;
}

// The two public notifier adders: checks and their error lines.
void s_notifier_add_checked(zyr_chain_t *chain, zyr_chain_notifier **list, int kind, void *callback, void *context,
                            void *arg, uint64_t confirmations)
{
    if (!chain) {
        log_it(ZYR_LOG_ERROR, "NULL chain passed to zyr_chain_add_callback_notify()");
        return;
    }
    if (!callback) {
        log_it(ZYR_LOG_ERROR, "NULL callback passed to zyr_chain_add_callback_notify()");
        return;
    }
    if (!s_notifier_append(chain, list, kind, callback, context, arg, confirmations))
        log_it(ZYR_LOG_ERROR, "Can't allocate memory for notifier in zyr_chain_add_callback_notify()");
}

// Sends a progress notification every period while a cell loads, and once more at the end.
class progress_timer {
  public:
    progress_timer(zyr_chain_t *chain, std::chrono::milliseconds period)
        : chain_(chain), period_(period), thread_([this] { run(); })
    {
    }
    // The flag is set under the mutex so that the thread cannot miss it between testing it and
    // going to sleep. The last notification is sent after the join, so no periodic one can follow
    // it.
    ~progress_timer()
    {
        {
            std::lock_guard<std::mutex> g(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
        zyr_chain_download_notify_callback(chain_);
    }

  private:
    // wait_for returns false when the period passes without a stop, and that is when a
    // notification goes out. Setting the flag ends the wait at once, so a cell that loads in 10 ms
    // is not held up for a whole period.
    void run()
    {
        std::unique_lock<std::mutex> l(m_);
        while (!cv_.wait_for(l, period_, [this] { return stop_; }))
            zyr_chain_download_notify_callback(chain_);
    }
    zyr_chain_t *chain_;
    std::chrono::milliseconds period_;
    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    // Must stay the last member. Members are built in the order they are declared, and the thread
    // uses the mutex, the condition and the flag as soon as it starts.
    std::thread thread_;
};

// The name must be longer than the suffix, so a file called just ".vchaincell" does not match.
bool s_has_suffix(const char *name, const char *suffix)
{
    size_t n = strlen(name), s = strlen(suffix);
    return n > s && !strcmp(name + n - s, suffix);
}

} // namespace

extern "C" {

// Kinds outside the table all read as "custom". That name has no row, so converting it back gives
// CHAIN_TYPE_INVALID.
const char *zyr_chain_type_to_str(int kind)
{
    for (const auto &k : c_kinds)
        if (k.kind == kind)
            return k.name;
    return "custom";
}

// The comparison is exact and case-sensitive; a null or unknown name gives CHAIN_TYPE_INVALID,
// which the configuration loader skips.
int zyr_chain_type_from_str(const char *name)
{
    if (name)
        for (const auto &k : c_kinds)
            if (!strcmp(k.name, name))
                return k.kind;
    return CHAIN_TYPE_INVALID;
}

uint16_t zyr_chain_type_to_datum_type(int kind)
{
    for (const auto &k : c_kinds)
        if (k.kind == kind)
            return k.datum_type;
    return 0;
}

// Returns a registered chain that the caller ends with zyr_chain_delete, or null. Both names are
// copied, so the caller keeps its own strings.
zyr_chain_t *zyr_chain_create(const char *net_name, const char *chain_name, uint64_t net_id, uint64_t chain_id)
{
    if (!net_name || !chain_name) {
        zyr_log_sanity();
        return nullptr;
    }
    // Held from the duplicate check to the insertion; otherwise two threads could both find the
    // ids free and both register a chain under them.
    std::unique_lock lock(s_registry_lock());
    chain_key_t key{chain_id, net_id};
    if (s_registry().count(key)) {
        log_it(ZYR_LOG_ERROR, "Chain id %llu in net %llu already exists", (unsigned long long)chain_id,
               (unsigned long long)net_id);
        return nullptr;
    }
    // Zeroed memory matters here: empty lists, null callbacks and a holder count of zero are what
    // the other functions take as "none".
    auto *chain = (zyr_chain_t *)calloc(1, sizeof(zyr_chain_t));
    if (!chain) {
        zyr_log_alloc_error();
        return nullptr;
    }
    chain->id = chain_id;
    chain->net_id = net_id;
    chain->load_priority = 100;
    chain->name = zyr_strdup(chain_name);
    chain->net_name = zyr_strdup(net_name);
    chain->is_mapped = zyr_config_get_item_bool_default(g_config, "ledger", "mapped", true);
    pthread_rwlock_init(&chain->rwlock, nullptr);
    pthread_rwlock_init(&chain->cell_rwlock, nullptr);
    if (!chain->name || !chain->net_name) {
        zyr_log_alloc_error();
        free(chain->name);
        free(chain->net_name);
        pthread_rwlock_destroy(&chain->rwlock);
        pthread_rwlock_destroy(&chain->cell_rwlock);
        free(chain);
        return nullptr;
    }
    try {
        s_registry().emplace(key, chain);
    } catch (...) {
        zyr_log_alloc_error();
        free(chain->name);
        free(chain->net_name);
        free(chain);
        return nullptr;
    }
    return chain;
}

// Works in a fixed order: unregister, wait for the holders, empty the notifier lists, let the
// consensus clean up, then free cells, configuration and memory. The consensus callback runs while
// the chain's cells, names and locks still exist.
void zyr_chain_delete(zyr_chain_t *chain)
{
    if (!chain)
        return;
    {
        std::unique_lock lock(s_registry_lock());
        auto it = s_registry().find({chain->id, chain->net_id});
        // The entry is erased only if it is this very chain, so a different chain registered under
        // the same ids stays in place.
        if (it != s_registry().end() && it->second == chain)
            s_registry().erase(it);
        else
            log_it(ZYR_LOG_WARNING, "Trying to remove non-existent 0x%16llX:0x%16llX chain",
                   (unsigned long long)chain->id, (unsigned long long)chain->net_id);
    }
    // Unregistered, so no new holder finds it: the holders still in flight (a synchronisation
    // exchange's iterator, its release queued on a processing thread) end and let it go first.
    __atomic_store_n(&chain->deleting, true, __ATOMIC_RELEASE);
    {
        std::unique_lock lock(s_holders_lock);
        // The condition is shared by all chains, so a wake-up may concern another one; the
        // predicate tests this chain's own count each time.
        if (!s_holders_gone.wait_for(lock, std::chrono::milliseconds(c_holders_wait_ms),
                                     [chain] { return chain->holders == 0; })) {
            // Freeing it would free it under them: leave it.
            log_it(ZYR_LOG_ERROR, "Chain %s of net %s still has %u holder(s), left allocated", chain->name,
                   chain->net_name, chain->holders);
            return;
        }
    }
    // Under the object lock the notifications read the lists with, and emptied: a notification
    // still queued before the consensus below has waited for it finds no notifier.
    pthread_rwlock_wrlock(&chain->rwlock);
    s_notifiers_free(chain->atom_notifiers);
    s_notifiers_free(chain->atom_notifiers_extra[0]);
    s_notifiers_free(chain->atom_notifiers_extra[1]);
    s_notifiers_free(chain->timer_notifiers);
    s_notifiers_free(chain->confirmed_notifiers);
    chain->atom_notifiers = chain->atom_notifiers_extra[0] = chain->atom_notifiers_extra[1] = nullptr;
    chain->timer_notifiers = chain->confirmed_notifiers = nullptr;
    pthread_rwlock_unlock(&chain->rwlock);
    if (chain->cb.callback_delete)
        chain->cb.callback_delete(chain);
    zyr_chain_cell_delete_all(chain);
    if (chain->config)
        zyr_config_close(chain->config);
    free(chain->storage_path);
    free(chain->name);
    free(chain->net_name);
    free(chain->datum_types);
    free(chain->default_datum_types);
    free(chain->autoproc_datum_types);
    free(chain->authorized_nodes_addrs);
    free(chain->_inheritor);
    pthread_rwlock_destroy(&chain->rwlock);
    pthread_rwlock_destroy(&chain->cell_rwlock);
    free(chain);
}

// The pointer is not counted as held, so nothing here stops a delete from freeing the chain while
// the caller uses it. zyr_chain_find_and_hold gives that protection.
zyr_chain_t *zyr_chain_find_by_id(uint64_t net_id, uint64_t chain_id)
{
    std::shared_lock lock(s_registry_lock());
    auto it = s_registry().find({chain_id, net_id});
    return it == s_registry().end() ? nullptr : it->second;
}

// Each successful call needs one zyr_chain_unhold. A holder that never lets go makes a delete wait
// out its full time and then leave the chain allocated.
zyr_chain_t *zyr_chain_find_and_hold(uint64_t net_id, uint64_t chain_id)
{
    // Counted under the registry's lock: a delete unregisters first, so it either sees this
    // holder or this lookup finds nothing.
    std::shared_lock lock(s_registry_lock());
    auto it = s_registry().find({chain_id, net_id});
    if (it == s_registry().end())
        return nullptr;
    std::lock_guard g(s_holders_lock);
    it->second->holders++;
    return it->second;
}

void zyr_chain_unhold(zyr_chain_t *chain)
{
    if (!chain)
        return;
    std::lock_guard g(s_holders_lock);
    // The first test keeps an extra release from wrapping the unsigned count below zero. Going
    // from 2 to 1 wakes nobody; going from 1 to 0 wakes every waiting delete, since they share one
    // condition. The chain is not touched after the lock is released.
    if (chain->holders && !--chain->holders)
        s_holders_gone.notify_all();
}

// The acquire load pairs with the release store in zyr_chain_delete. A null chain counts as not
// being deleted.
bool zyr_chain_deleting(const zyr_chain_t *chain)
{
    return chain && __atomic_load_n(&chain->deleting, __ATOMIC_ACQUIRE);
}

// On success the chain takes over the configuration and zyr_chain_delete closes it; when null is
// returned it still belongs to the caller. That is why every failure path either comes before the
// assignment to chain->config or clears it first.
zyr_chain_t *zyr_chain_load_from_cfg(const char *net_name, uint64_t net_id, zyr_config_t *config)
{
    if (!net_name || !config)
        return nullptr;
    const char *name = zyr_config_get_item_str_default(config, "chain", "name", nullptr);
    const char *id_text = zyr_config_get_item_str_default(config, "chain", "id", nullptr);
    uint64_t id = 0;
    bool id_ok = false;
    if (id_text && *id_text) {
        char *end = nullptr;
        errno = 0;
        bool hex = id_text[0] == '0' && (id_text[1] == 'x' || id_text[1] == 'X');
        const char *digits = hex ? id_text + 2 : id_text;
        // strtoull takes a sign and wraps a negative number ("-5" would be id 2^64 - 5).
        if (isxdigit((unsigned char)digits[0])) {
            // The whole text has to be a number: "0x10" gives 16 and "10" gives 10, while "12abc"
            // leaves text behind and "0x" has no digit after the prefix. A value beyond 64 bits
            // sets errno, and that refuses it too.
            id = strtoull(digits, &end, hex ? 16 : 10);
            id_ok = !errno && end && !*end && end != digits;
        }
    }
    if (!name || !id_ok) {
        log_it(ZYR_LOG_ERROR, "Invalid chain name and/or id, fix \"%s\"", zyr_config_path() ? zyr_config_path() : "");
        return nullptr;
    }
    std::string id_str(id_text);
    log_it(ZYR_LOG_INFO, "Loading chain %s, id 0x%016llx: \"%s\" for net \"%s\" from config \"%s\"", name,
           (unsigned long long)id, id_str.c_str(), net_name, zyr_config_path() ? zyr_config_path() : "");
    zyr_chain_t *chain = zyr_chain_create(net_name, name, net_id, id);
    if (!chain) {
        log_it(ZYR_LOG_ERROR, "Can't create this chain!");
        return nullptr;
    }
    // The configuration is not yet stored in the chain here, so deleting the chain on failure
    // leaves it open for the caller.
    if (zyr_chain_cs_create(chain, config)) {
        const char *cs = zyr_config_get_item_str_default(config, "chain", "consensus", nullptr);
        log_it(ZYR_LOG_ERROR, "Can't init consensus \"%s\" for chain \"%s\"", cs ? cs : "<unknown>", chain->name);
        zyr_chain_delete(chain);
        return nullptr;
    }
    log_it(ZYR_LOG_INFO, "Consensus %s initialized for chain id 0x%016llx", zyr_chain_get_cs_type(chain),
           (unsigned long long)id);

    char *storage = zyr_config_get_item_str_path_default(config, "files", "storage_dir", nullptr);
    if (storage) {
        // The chain keeps this string and frees it when deleted. Without one, zyr_chain_load_all
        // has no directory to read and returns 0, unless the chain has a loader of its own.
        chain->storage_path = storage;
        // Passing an error code selects the overload that reports failures without throwing.
        std::error_code ec;
        std::filesystem::create_directories(storage, ec);
    } else
        log_it(ZYR_LOG_INFO, "Not set file storage path, will not stored in files");
    if (chain->storage_path && !chain->cells)
        zyr_chain_cell_create_fill(chain, 0);

    chain->config = config;
    chain->load_priority = (uint16_t)_zyr_config_get_item_uint(config, "chain", "load_priority", 100);

    // Accepted kinds, then the defaults among them.
    uint16_t count = 0;
    char **types = zyr_config_get_array_str(config, "chain", "datum_types", &count);
    if (types && count) {
        chain->datum_types = (zyr_chain_type_t *)calloc(count, sizeof(zyr_chain_type_t));
        if (!chain->datum_types)
            goto alloc_fail;
        // Unknown names are skipped, so the stored count can be smaller than the configured one;
        // later code must go by datum_types_count.
        for (uint16_t i = 0; i < count; i++) {
            int kind = zyr_chain_type_from_str(types[i]);
            if (kind != CHAIN_TYPE_INVALID)
                chain->datum_types[chain->datum_types_count++] = (zyr_chain_type_t)kind;
        }
    } else
        log_it(ZYR_LOG_WARNING, "Can't read chain datum types for chain %s", id_str.c_str());
    // Set back to zero so that the length of the previous list cannot carry over to this one.
    count = 0;
    types = zyr_config_get_array_str(config, "chain", "default_datum_types", &count);
    if (types && count) {
        chain->default_datum_types = (zyr_chain_type_t *)calloc(count, sizeof(zyr_chain_type_t));
        if (!chain->default_datum_types)
            goto alloc_fail;
        for (uint16_t i = 0; i < count; i++) {
            int kind = zyr_chain_type_from_str(types[i]);
            // A default is kept only if it is also an accepted kind. The break adds it at most
            // once per configured entry, so the array sized by that count cannot overflow.
            for (uint16_t j = 0; kind != CHAIN_TYPE_INVALID && j < chain->datum_types_count; j++)
                if (chain->datum_types[j] == kind) {
                    chain->default_datum_types[chain->default_datum_types_count++] = (zyr_chain_type_t)kind;
                    break;
                }
        }
    } else
        log_it(ZYR_LOG_WARNING, "Can't read chain default datum types for chain %s", id_str.c_str());
    count = 0;
    types = zyr_config_get_array_str(config, "chain", "mempool_auto_types", &count);
    if (types && count) {
        // Auto types need at least one accepted kind to choose from; without one the whole chain
        // is refused.
        if (!chain->datum_types_count)
            goto alloc_fail;
        chain->autoproc_datum_types = (uint16_t *)calloc(chain->datum_types_count, sizeof(uint16_t));
        if (!chain->autoproc_datum_types)
            goto alloc_fail;
        for (uint16_t i = 0; i < count; i++) {
            // "all" takes every accepted kind and ends the list. It writes from index 0 and sets
            // the count afresh, so names that came before it are replaced and not doubled.
            if (!strcmp(types[i], "all")) {
                for (uint16_t j = 0; j < chain->datum_types_count; j++)
                    chain->autoproc_datum_types[j] = zyr_chain_type_to_datum_type(chain->datum_types[j]);
                chain->autoproc_datum_types_count = chain->datum_types_count;
                break;
            }
            int kind = zyr_chain_type_from_str(types[i]);
            for (uint16_t j = 0; kind != CHAIN_TYPE_INVALID && j < chain->datum_types_count; j++)
                if (chain->datum_types[j] == kind &&
                    chain->autoproc_datum_types_count < chain->datum_types_count) {
                    chain->autoproc_datum_types[chain->autoproc_datum_types_count++] =
                        zyr_chain_type_to_datum_type(kind);
                    break;
                }
        }
    } else
        log_it(ZYR_LOG_WARNING, "Can't read chain mempool auto types for chain %s", id_str.c_str());

    // Only the chain with id 0 reads the authorised nodes. A list that fails to parse refuses the
    // chain, while an empty one only brings a warning.
    if (chain->id == 0) {
        zyr_stream_node_addr_t *addrs = nullptr;
        uint16_t n = 0;
        if (zyr_config_stream_addrs_parse(config, "chain", "authorized_nodes_addrs", &addrs, &n)) {
            free(addrs);
            chain->config = nullptr; // stays the caller's
            zyr_chain_delete(chain);
            return nullptr;
        }
        if (!n)
            log_it(ZYR_LOG_WARNING, "Can't read PoA nodes addresses");
        // The parsed addresses are kept under a plain 64-bit type, which works only while both
        // types have the same size; the build stops if that changes.
        static_assert(sizeof(zyr_stream_node_addr_t) == sizeof(uint64_t), "node address is 64 bits");
        chain->authorized_nodes_addrs = (uint64_t *)addrs;
        chain->authorized_nodes_count = n;
    }
    return chain;

alloc_fail:
    zyr_log_alloc_error();
    // Detached first, because zyr_chain_delete closes any configuration the chain still holds, and
    // this one goes back to the caller.
    chain->config = nullptr;
    zyr_chain_delete(chain);
    return nullptr;
}

// Runs on the progress timer's thread while the cell loads on another, hence the atomic read of
// the progress.
bool zyr_chain_download_notify_callback(zyr_chain_t *chain)
{
    if (!chain)
        return true;
    int progress = __atomic_load_n(&chain->load_progress, __ATOMIC_RELAXED);
    json_object *o = json_object_new_object();
    json_object_object_add(o, "class", json_object_new_string("chain_init"));
    json_object_object_add(o, "net", json_object_new_string(chain->net_name));
    json_object_object_add(o, "chain_id", json_object_new_uint64(chain->id));
    json_object_object_add(o, "load_progress", json_object_new_int(progress));
    // Loaded once into a local, so the pointer tested is the pointer called even if another thread
    // replaces the sender in between.
    zyr_chain_notify_sender_t sender = s_notify_sender.load();
    if (sender)
        sender(json_object_to_json_string_ext(o, JSON_C_TO_STRING_PLAIN));
    // The text given to the sender belongs to this JSON object and goes away with it, so a sender
    // that needs it later must copy it.
    json_object_put(o);
    log_it(ZYR_LOG_DEBUG, "Loading net \"%s\", chain \"%s\", ID 0x%016llx [%d%%]", chain->net_name, chain->name,
           (unsigned long long)chain->id, progress);
    return true;
}

void zyr_chain_set_notify_sender(zyr_chain_notify_sender_t sender) { s_notify_sender.store(sender); }

// Returns 0 when all went well or there was nothing to read, -2 for a null chain and -3 when the
// directory cannot be opened. Otherwise it is the sum of the cells' results, with -1 for each cell
// that could not be created; one bad cell does not stop the rest.
int zyr_chain_load_all(zyr_chain_t *chain)
{
    if (!chain)
        return -2;
    // A chain with its own loader reads no cell files here, and its mapped flag is cleared before
    // that loader runs.
    if (chain->cb.callback_load) {
        chain->is_mapped = false;
        chain->cb.callback_load(chain);
        return 0;
    }
    if (!chain->storage_path)
        return 0;
    DIR *dir = opendir(chain->storage_path);
    if (!dir) {
        log_it(ZYR_LOG_ERROR, "Cannot open directory %s", chain->storage_path);
        return -3;
    }
    int sum = 0;
    struct dirent *de;
    while ((de = readdir(dir))) {
        if (!s_has_suffix(de->d_name, ".vchaincell"))
            continue;
        char *end = nullptr;
        uint64_t cell_id = strtoull(de->d_name, &end, 16);
        // The cell id is the hexadecimal part before the suffix: "1a.vchaincell" is cell 26. In
        // "1a.old.vchaincell" the number ends at ".old", so the file is passed over.
        if (!end || strcmp(end, ".vchaincell"))
            continue; // not a cell name
        zyr_chain_cell_t *cell = zyr_chain_cell_create_fill(chain, cell_id);
        if (!cell) {
            sum += -1;
            continue;
        }
        int rc;
        {
            // Optional, because starting a thread can throw; the cell then loads all the same.
            // Leaving this block destroys the timer before the next cell begins.
            std::optional<progress_timer> timer;
            try {
                timer.emplace(chain, std::chrono::milliseconds(5000));
            } catch (...) { // no thread: load without periodic notifications
                log_it(ZYR_LOG_WARNING, "Can't start the progress notifications of chain %s", chain->name);
            }
            rc = zyr_chain_cell_load(chain, cell);
            if (chain->cells_rewritten) {
                char *tmp = zyr_strdup_printf("%s.new", zyr_chain_cell_get_path(cell));
                if (tmp && remove(tmp))
                    log_it(ZYR_LOG_ERROR, "File %s doesn't exist", tmp);
                free(tmp);
            }
        } // the timer stops and sends the final notification
        sum += rc;
    }
    closedir(dir);
    return sum;
}

void zyr_chain_add_callback_notify(zyr_chain_t *chain, zyr_chain_callback_notify_t callback, void *context, void *arg)
{
    // The address of the list is formed only for a non-null chain; the null itself is reported by
    // the checked adder.
    s_notifier_add_checked(chain, chain ? &chain->atom_notifiers : nullptr, 0, (void *)callback, context, arg, 0);
}

void zyr_chain_atom_confirmed_notify_add(zyr_chain_t *chain, zyr_chain_callback_confirmed_t callback, void *arg,
                                         uint64_t confirmations)
{
    s_notifier_add_checked(chain, chain ? &chain->confirmed_notifiers : nullptr, 2, (void *)callback, nullptr, arg,
                           confirmations);
}

// Unlike the two adders above, this one tells its caller what went wrong: -1 for a null argument,
// -2 when memory runs out.
int zyr_chain_add_callback_timer(zyr_chain_t *chain, zyr_chain_callback_timer_t callback, void *arg)
{
    if (!chain || !callback) {
        zyr_log_sanity();
        return -1;
    }
    if (!s_notifier_append(chain, &chain->timer_notifiers, 1, (void *)callback, nullptr, arg, 0)) {
        zyr_log_alloc_error();
        return -2;
    }
    return 0;
}

// The callbacks and arguments of a list, copied under the object lock so that none runs
// with the lock held.
static std::vector<std::pair<void *, void *>> s_notifiers_copy(zyr_chain_t *chain, zyr_chain_notifier *const *list)
{
    std::vector<std::pair<void *, void *>> out;
    pthread_rwlock_rdlock(&chain->rwlock);
    for (const zyr_chain_notifier *n = *list; n; n = n->next)
        out.emplace_back(n->callback, n->arg);
    pthread_rwlock_unlock(&chain->rwlock);
    return out;
}

void zyr_chain_timer_notify(zyr_chain_t *chain, uint64_t time, bool reverse)
{
    if (!chain)
        return;
    // Works on a copy, so a callback may register another notifier without deadlocking on the
    // chain's lock; the new one is first called at the next notification.
    for (auto [cb, arg] : s_notifiers_copy(chain, &chain->timer_notifiers))
        ((zyr_chain_callback_timer_t)cb)(chain, time, arg, reverse);
}

void zyr_chain_atom_notify(zyr_chain_t *chain, uint64_t cell_id, const zyr_hash_fast_t *atom_hash, void *atom,
                           size_t atom_size)
{
    if (!chain || !atom_hash)
        return;
    // Atom callbacks also need their context, which the pairs from s_notifiers_copy do not carry,
    // so this function copies the three values itself.
    struct entry {
        void *callback, *context, *arg;
    };
    std::vector<entry> list;
    pthread_rwlock_rdlock(&chain->rwlock);
    for (const zyr_chain_notifier *n = chain->atom_notifiers; n; n = n->next)
        list.push_back({n->callback, n->context, n->arg});
    pthread_rwlock_unlock(&chain->rwlock);
    for (const entry &e : list)
        ((zyr_chain_callback_notify_t)e.callback)(e.context, chain, cell_id, atom_hash, atom, atom_size, e.arg);
}

void zyr_chain_atom_confirmed_notify(zyr_chain_t *chain, uint64_t cell_id, const zyr_hash_fast_t *atom_hash,
                                     void *atom, size_t atom_size, uint64_t atom_time)
{
    if (!chain)
        return;
    for (auto [cb, arg] : s_notifiers_copy(chain, &chain->confirmed_notifiers))
        ((zyr_chain_callback_confirmed_t)cb)(arg, chain, cell_id, atom_hash, atom, atom_size, atom_time);
}

void *zyr_chain_get_atom_by_hash(zyr_chain_t *chain, const zyr_hash_fast_t *atom_hash, size_t *out_size)
{
    if (!chain || !atom_hash || !chain->cb.callback_atom_iter_create || !chain->cb.callback_atom_find_by_hash)
        return nullptr;
    uint64_t ids[64];
    size_t n = zyr_chain_cell_ids(chain, ids, sizeof(ids) / sizeof(ids[0]));
    if (!n)
        ids[n++] = 0; // a chain without cell files still has its atoms in cell 0
    // Cells are tried in the order listed, each with an iterator of its own that is deleted before
    // the result is looked at. A cell whose iterator cannot be made is skipped, and out_size is
    // written only when the atom is found.
    for (size_t i = 0; i < n; i++) {
        uint64_t id = ids[i];
        zyr_chain_atom_iter_t *iter = chain->cb.callback_atom_iter_create(chain, id, nullptr);
        if (!iter)
            continue;
        size_t size = 0;
        void *atom = chain->cb.callback_atom_find_by_hash(iter, atom_hash, &size);
        if (chain->cb.callback_atom_iter_delete)
            chain->cb.callback_atom_iter_delete(iter);
        if (atom) {
            if (out_size)
                *out_size = size;
            return atom;
        }
    }
    return nullptr;
}

// Either output may be null, but not both. True means that the cell's iterator could be made, not
// that the cell has an atom.
bool zyr_chain_get_atom_last_hash_num(zyr_chain_t *chain, uint64_t cell_id, zyr_hash_fast_t *out_hash,
                                      uint64_t *out_number)
{
    if (!out_hash && !out_number) {
        zyr_log_sanity();
        return false;
    }
    if (!chain || !chain->cb.callback_atom_iter_create || !chain->cb.callback_atom_iter_get)
        return false;
    zyr_chain_atom_iter_t *iter = chain->cb.callback_atom_iter_create(chain, cell_id, nullptr);
    if (!iter)
        return false;
    chain->cb.callback_atom_iter_get(iter, ZYR_CHAIN_ITER_OP_LAST, nullptr);
    if (out_hash) {
        // With no last atom there is no hash to copy, so the output is zeroed and never left with
        // the caller's old bytes.
        if (iter->cur_hash)
            *out_hash = *iter->cur_hash;
        else
            memset(out_hash, 0, sizeof(*out_hash));
    }
    if (out_number)
        *out_number = iter->cur_num;
    if (chain->cb.callback_atom_iter_delete)
        chain->cb.callback_atom_iter_delete(iter);
    return true;
}

// The name belongs to the chain's consensus and is not copied, so it should not be used after the
// chain is deleted. It is null when no consensus is set.
const char *zyr_chain_get_cs_type(zyr_chain_t *chain)
{
    if (!chain) {
        log_it(ZYR_LOG_DEBUG, "zyr_get_chain_type. Chain object is 0");
        return nullptr;
    }
    return chain->cs ? chain->cs->name : nullptr;
}

} // extern "C"
