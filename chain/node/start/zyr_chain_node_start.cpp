// The node side's one start-up (zyr_chain_node_start.h).
#include "chain/node/start/zyr_chain_node_start.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "chain/node/cli/dex/zyr_dex_cli.h"
#include "chain/node/cli/zyr_chain_node_cli_commands.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/dex/zyr_dex.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/ledger/zyr_ledger_tx_check.h"
#include "chain/node/mempool/shared/zyr_chain_wallet_shared.h"
#include "chain/node/net/zyr_chain_net_load.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/services/order/zyr_chain_net_srv.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "chain/node/services/xchange/zyr_chain_net_srv_xchange.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_file_utils.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_driver.h"
#include "sdk/net/zyr_cluster.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_server.h"

#define LOG_TAG "zyr_chain_node_start"

namespace {

struct cond_check {
    zyr_chain_tx_out_cond_subtype_t subtype;
    zyr_ledger_cond_check_callback_t check;
};

// Every conditional output subtype and the service that judges its spending.
const cond_check c_checks[] = {
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY, zyr_chain_net_srv_pay_verificator},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE, zyr_chain_net_srv_xchange_verificator},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, zyr_chain_net_srv_stake_delegate_verificator},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE, zyr_chain_net_srv_fee_verificator},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, zyr_chain_net_srv_dex_verificator},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK, zyr_chain_net_srv_stake_lock_verificator},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED, zyr_chain_wallet_shared_verificator},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_EXT_LOCK, zyr_chain_net_srv_stake_lock_verificator},
};

bool s_services_started = false;

// The services this node runs, by the names transactions described in JSON may give.
zyr_chain_net_srv_t s_srv_xchange = {ZYR_CHAIN_NET_SRV_XCHANGE_UID}, s_srv_dex = {ZYR_DEX_SRV_UID},
                    s_srv_stake = {ZYR_CHAIN_NET_SRV_STAKE_FEE_UID};
const struct {
    const char *name;
    zyr_chain_net_srv_t *srv;
} c_services[] = {{"srv_xchange", &s_srv_xchange}, {"srv_dex", &s_srv_dex}, {"srv_stake", &s_srv_stake}};

// ---- the node's identity and its global database ----
// The node's certificate, "node-addr", is kept in its configuration folder ("ca/node-addr.vcert",
// readable by its owner only) and made there at the first start; the node's address is the one
// its key stands for, and the global database signs with the same key, so that what the node
// writes is known by its address.
constexpr char c_node_cert_name[] = "node-addr";
zyr_cert_t *s_node_cert = nullptr;          // owned when s_node_cert_own
bool s_node_cert_own = false;
zyr_global_db_instance_t *s_dbi = nullptr;  // made by the start (a database already set up is kept)
zyr_cluster_t *s_local_links = nullptr;     // the "local" links cluster the database left to its maker

std::string s_node_cert_path()
{
    const char *l_root = zyr_config_path();
    return std::string(l_root ? l_root : ".") + "/ca/" + c_node_cert_name + ".vcert";
}

zyr_stream_node_addr_t s_addr_of_key(zyr_enc_key_t *a_key)
{
    zyr_stream_node_addr_t l_addr = {};
    if (zyr_sign_t *l_sign = a_key ? zyr_sign_create(a_key, "", 0) : nullptr) {
        l_addr = zyr_stream_node_addr_from_sign(l_sign);
        free(l_sign);
    }
    return l_addr;
}

// The node's certificate (registered, found by its name), and the node address from its key;
// a configured "general" "node_addr" must be that address. 0, or -2.
int s_identity_start()
{
    if ((s_node_cert = zyr_cert_find_by_name(c_node_cert_name)))
        s_node_cert_own = false;  // the program set one up already
    else {
        const std::string l_path = s_node_cert_path();
        // Looked for first, so that a first start (no file yet) says nothing of a file it
        // could not open; whatever stands there is read, and an unreadable one is told.
        struct stat l_st;
        const bool l_there = lstat(l_path.c_str(), &l_st) == 0 || errno != ENOENT;
        zyr_cert_t *l_cert = l_there ? zyr_cert_file_load_unregistered(l_path.c_str()) : nullptr;
        if (!l_cert && l_there) {
            log_it(ZYR_LOG_ERROR, "The node's certificate %s can't be read; it is left as it is", l_path.c_str());
            return -2;
        }
        if (!l_cert) {
            l_cert = zyr_cert_generate_mem(c_node_cert_name, ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
            int rc = l_cert ? zyr_cert_file_save_new(l_cert, l_path.c_str()) : -3;
            if (rc) {
                log_it(ZYR_LOG_ERROR, "Can't make the node's certificate %s (code %d)", l_path.c_str(), rc);
                zyr_cert_delete(l_cert);
                return -2;
            }
            log_it(ZYR_LOG_NOTICE, "The node's certificate is made: %s", l_path.c_str());
        }
        if (zyr_cert_add(l_cert) != 0) {
            log_it(ZYR_LOG_ERROR, "Can't register the node's certificate");
            zyr_cert_delete(l_cert);
            return -2;
        }
        s_node_cert = l_cert;
        s_node_cert_own = true;
    }
    zyr_stream_node_addr_t l_addr = s_addr_of_key(s_node_cert->enc_key);
    if (!l_addr.uint64) {
        log_it(ZYR_LOG_ERROR, "The node's certificate gives no node address");
        return -2;
    }
    if (const char *l_text = zyr_config_get_item_str_default(g_config, "general", "node_addr", nullptr)) {
        zyr_stream_node_addr_t *l_conf = nullptr;
        uint16_t l_conf_count = 0;
        bool l_read = !zyr_config_stream_addrs_parse(g_config, "general", "node_addr", &l_conf, &l_conf_count) &&
                      l_conf_count == 1;
        bool l_same = l_read && l_conf[0].uint64 == l_addr.uint64;
        free(l_conf);
        if (!l_same) {
            log_it(ZYR_LOG_ERROR, "The configured node address \"%s\" is not the address of the node's key, %s",
                   l_text, zyr_stream_node_addr_to_str_static_(l_addr).s);
            return -2;
        }
    }
    g_node_addr = l_addr;
    log_it(ZYR_LOG_NOTICE, "Node address %s", zyr_stream_node_addr_to_str_static_(l_addr).s);
    return 0;
}

void s_identity_stop()
{
    if (s_node_cert && s_node_cert_own)
        zyr_cert_delete(s_node_cert);
    s_node_cert = nullptr;
    s_node_cert_own = false;
}

// The node's prefix: the configuration folder, or its parent when the folder is the "etc" of an
// installed node's tree.
std::string s_node_prefix()
{
    const char *l_root = zyr_config_path();
    std::string l_prefix = l_root && *l_root ? l_root : ".";
    while (l_prefix.size() > 1 && l_prefix.back() == '/')
        l_prefix.pop_back();
    const size_t l_slash = l_prefix.rfind('/');
    if (l_slash != std::string::npos && l_prefix.compare(l_slash + 1, std::string::npos, "etc") == 0)
        l_prefix = l_slash ? l_prefix.substr(0, l_slash) : "/";
    return l_prefix;
}

// ---- the run's lock ----
// A node's folder is one run's at a time: the cells of its chains, its database file and its
// certificate are written by the run that holds an exclusive lock on "<prefix>/var/run/node.lock"
// (a lock on the open file, gone with the process however it ends; the file itself stays). A
// second node started over the same folder is refused before it touches any of them, whatever
// its database driver.
int s_run_lock_fd = -1;

int s_run_lock_start()
{
    if (s_run_lock_fd >= 0)
        return 0;
    const std::string l_path = s_node_prefix() + "/var/run/node.lock";
    char *l_dir = zyr_path_get_dirname(l_path.c_str());
    const int l_mk = l_dir ? zyr_mkdir_with_parents(l_dir) : -1;
    free(l_dir);
    if (l_mk) {
        log_it(ZYR_LOG_ERROR, "The node's lock file %s can't be made (errno %d); the node does not start",
               l_path.c_str(), errno);
        return -6;
    }
    for (int l_try = 0; l_try < 2; l_try++) {
        const int l_made = open(l_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (l_made >= 0)
            close(l_made);
        const int l_fd = zyr_file_open_regular(l_path.c_str(), O_NOFOLLOW);
        if (l_fd == ZYR_FILE_NOT_REGULAR || l_fd == -ELOOP) {
            // Something else stands there: it is kept aside, and a lock file made in its place.
            char l_stamp[32];
            const time_t l_now = (time_t)zyr_clock_wall_s();
            struct tm l_tm;
            gmtime_r(&l_now, &l_tm);
            strftime(l_stamp, sizeof(l_stamp), "%Y%m%d-%H%M%S", &l_tm);
            const std::string l_base = l_path + ".not-a-file-" + l_stamp;
            std::string l_kept = l_base;
            struct stat l_st;
            for (int i = 1; lstat(l_kept.c_str(), &l_st) == 0; i++)  // never over a copy kept before
                l_kept = l_base + "-" + std::to_string(i);
            if (rename(l_path.c_str(), l_kept.c_str()) != 0) {
                log_it(ZYR_LOG_ERROR, "The node's lock file %s is no regular file and can't be moved aside (errno %d); "
                       "the node does not start", l_path.c_str(), errno);
                return -6;
            }
            log_it(ZYR_LOG_WARNING, "The node's lock file %s was no regular file; it is kept as %s", l_path.c_str(),
                   l_kept.c_str());
            continue;
        }
        if (l_fd < 0) {
            log_it(ZYR_LOG_ERROR, "The node's lock file %s can't be opened (errno %d); the node does not start",
                   l_path.c_str(), -l_fd);
            return -6;
        }
        if (flock(l_fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            close(l_fd);
            if (e == EWOULDBLOCK)
                log_it(ZYR_LOG_ERROR, "Another node runs over this folder (it holds %s); this one does not start",
                       l_path.c_str());
            else
                log_it(ZYR_LOG_ERROR, "The node's lock file %s can't be locked (errno %d); the node does not start",
                       l_path.c_str(), e);
            return -6;
        }
        s_run_lock_fd = l_fd;
        return 0;
    }
    log_it(ZYR_LOG_ERROR, "The node's lock file %s can't be made; the node does not start", l_path.c_str());
    return -6;
}

void s_run_lock_stop()
{
    if (s_run_lock_fd >= 0)
        close(s_run_lock_fd);
    s_run_lock_fd = -1;
}

// The database folder: "global_db" "path", every "%s" in it standing for the node's prefix, a
// relative path taken from the configuration folder; "<prefix>/var/lib/global_db" by default.
std::string s_db_folder()
{
    const std::string l_prefix = s_node_prefix();
    const char *l_conf = zyr_config_get_item_str_default(g_config, "global_db", "path", nullptr);
    std::string l_path = l_conf && *l_conf ? l_conf : "%s/var/lib/global_db";
    for (size_t at = 0; (at = l_path.find("%s", at)) != std::string::npos; at += l_prefix.size())
        l_path.replace(at, 2, l_prefix);
    if (zyr_path_is_absolute(l_path.c_str()))
        return l_path;
    const char *l_root = zyr_config_path();
    char *l_full = zyr_canonicalize_path(l_path.c_str(), l_root && *l_root ? l_root : ".");
    std::string l_ret = l_full ? l_full : l_path;
    free(l_full);
    return l_ret;
}

// The global database over the configured driver ("global_db" "driver": "sqlite", the default,
// keeps it in a file of the database folder across restarts; "memory" keeps it in memory for
// the process's life), signed with the node's key, with the node's own groups ("local.*",
// never synchronised). A database the program set up already is kept. 0, or -3.
int s_db_start()
{
    if (zyr_global_db_instance_get_default())
        return 0;
    const char *l_driver = zyr_config_get_item_str_default(g_config, "global_db", "driver", "sqlite");
    const std::string l_folder = strcmp(l_driver, "memory") ? s_db_folder() : std::string();
    if (zyr_global_db_driver_open(l_driver, l_folder.c_str()) != 0) {
        log_it(ZYR_LOG_ERROR, "Can't open the global database (driver \"%s\")", l_driver);
        return -3;
    }
    if (!l_folder.empty())
        log_it(ZYR_LOG_NOTICE, "Global database: driver \"%s\", file %s/%s", l_driver, l_folder.c_str(),
               ZYR_GLOBAL_DB_SQLITE_FILE);
    if (!(s_dbi = zyr_global_db_instance_new(0, s_node_cert->enc_key, 30))) {
        log_it(ZYR_LOG_ERROR, "Can't open the global database");
        zyr_global_db_driver_close();
        return -3;
    }
    zyr_global_db_instance_set_default(s_dbi);
    zyr_global_db_cluster_t *l_local =
        zyr_global_db_cluster_add(s_dbi, "local", {0x6c6f63616c000000ULL, 1}, "local.*", 0, false, ZYR_GDB_ROLE_ROOT, 0);
    if (!l_local) {
        log_it(ZYR_LOG_ERROR, "Can't add the node's local cluster to the global database");
        return -3;
    }
    s_local_links = l_local->links_cluster_owned ? l_local->links_cluster : nullptr;
    return 0;
}

void s_db_stop()
{
    if (!s_dbi)
        return;
    zyr_global_db_instance_set_default(nullptr);
    zyr_global_db_instance_delete(s_dbi);
    zyr_global_db_driver_close();
    s_dbi = nullptr;
    if (s_local_links)
        zyr_cluster_delete(s_local_links);
    s_local_links = nullptr;
}

// The reactor (its workers and processing threads), unless the program runs it already:
// "resources" "threads_cnt" workers, the machine's processors by default. The network layer's
// link manager and node states publisher run on it, so they start with the node. 0, or -4.
bool s_own_reactor = false;

int s_reactor_start()
{
    if (zyr_events_thread_get_count() && zyr_proc_thread_get_auto())
        return 0;
    uint64_t l_threads = _zyr_config_get_item_uint(g_config, "resources", "threads_cnt", 0);
    if (!l_threads || l_threads > 256)
        l_threads = zyr_get_cpu_count() ? zyr_get_cpu_count() : 1;
    if (zyr_events_init((uint32_t)l_threads, 0) != 0 || zyr_events_start() != 0) {
        log_it(ZYR_LOG_ERROR, "Can't start the reactor");
        return -4;
    }
    s_own_reactor = true;
    return 0;
}

// The accepting side of the node's links, when section "server" says so: "enabled" true, on each
// "listen-address" entry (host:port), else on every address at "listen-port-tcp". The handshake
// answers are signed with the node's key. 0, or -5 (enabled, and no address or one that cannot
// be listened on).
bool s_server_started = false;

int s_server_start()
{
    if (!zyr_config_get_item_bool_default(g_config, "server", "enabled", false))
        return 0;
    uint16_t l_count = 0;
    char **l_addrs = zyr_config_get_array_str(g_config, "server", "listen-address", &l_count);
    std::vector<std::string> l_list;
    for (uint16_t i = 0; l_addrs && i < l_count; i++)
        if (l_addrs[i] && *l_addrs[i])
            l_list.emplace_back(l_addrs[i]);
    uint64_t l_port = _zyr_config_get_item_uint(g_config, "server", "listen-port-tcp", 0);
    if (l_list.empty() && l_port && l_port <= UINT16_MAX)
        l_list.push_back("0.0.0.0:" + std::to_string(l_port));
    if (l_list.empty()) {
        log_it(ZYR_LOG_ERROR, "Invalid server IP address, check [server] section in the node's configuration");
        return -5;
    }
    std::vector<const char *> l_ptrs;
    for (const std::string &l_a : l_list)
        l_ptrs.push_back(l_a.c_str());
    if (int rc = zyr_stream_server_start(l_ptrs.data(), l_ptrs.size(), s_node_cert->enc_key)) {
        log_it(ZYR_LOG_ERROR, "Can't listen for links (code %d)", rc);
        return -5;
    }
    s_server_started = true;
    return 0;
}

void s_server_stop()
{
    if (s_server_started)
        zyr_stream_server_stop();
    s_server_started = false;
}

// The chain types and consensuses the node's chains may name: chains of blocks (their flags from
// the configuration), under no consensus ("none") or TESSAL (with its channel 'E' and the stake
// service's validators).
void s_registrations_start()
{
    zyr_chain_cs_blocks_type_register();
    zyr_chain_cs_add("none", zyr_chain_cs_blocks_init);
    if (zyr_chain_cs_tessal_init() != 0)
        log_it(ZYR_LOG_ERROR, "Can't start the TESSAL consensus module");
}

// A transaction described in JSON may name one of this node's services instead of its uid.
bool s_service_uid(const char *a_name, uint64_t *a_uid)
{
    const zyr_chain_net_srv_t *l_srv = zyr_chain_net_srv_get_by_name(a_name);
    if (!l_srv)
        return false;
    *a_uid = l_srv->uid;
    return true;
}

// Chain-loading progress goes out through the node's notification server.
void s_notify_send(const char *a_json) { (void)zyr_notify_server_send_mt(a_json); }

}  // namespace

extern "C" int zyr_chain_node_services_start(void)
{
    if (s_services_started)
        return 0;
    for (const cond_check &c : c_checks)
        if (zyr_ledger_verificator_add(c.subtype, c.check, nullptr, nullptr) < 0)
            log_it(ZYR_LOG_ERROR, "Can't register the check of conditional outputs of subtype %d", (int)c.subtype);
    // One seller's exchange and DEX orders in a transaction are judged together.
    if (!zyr_chain_net_srv_xchange_orders_join() || !zyr_chain_net_srv_dex_orders_join())
        log_it(ZYR_LOG_ERROR, "Can't judge the exchange's and the DEX's orders together");
    for (const auto &c : c_services)
        if (zyr_chain_net_srv_register(c.name, c.srv) != 0)
            log_it(ZYR_LOG_ERROR, "Can't register the service %s", c.name);
    s_services_started = true;
    return zyr_chain_net_srv_dex_init();
}

extern "C" void zyr_chain_node_net_attach(zyr_chain_net_t *net)
{
    if (!net || !net->ledger)
        return;
    if (zyr_ledger_srv_callback_decree_add(net->ledger, ZYR_DEX_SRV_UID, zyr_chain_net_srv_dex_decree_callback) < 0)
        log_it(ZYR_LOG_WARNING, "Network %s: the DEX decree decision is not registered", net->name);
    if (zyr_chain_net_srv_dex_net_attach(net) != 0)
        log_it(ZYR_LOG_WARNING, "Network %s: the DEX service does not follow its ledger", net->name);
}

extern "C" int zyr_chain_node_start(void)
{
    // What a failed step leaves is taken back: the certificate, then the database, then the lock.
    if (int rc = s_run_lock_start())
        return rc;
    if (int rc = s_identity_start()) {
        s_identity_stop();
        s_run_lock_stop();
        return rc;
    }
    if (int rc = s_db_start()) {
        s_db_stop();
        s_identity_stop();
        s_run_lock_stop();
        return rc;
    }
    s_registrations_start();
    if (int rc = s_reactor_start()) {
        s_db_stop();
        s_identity_stop();
        s_run_lock_stop();
        return rc;
    }
    if (zyr_chain_node_services_start() != 0)
        log_it(ZYR_LOG_ERROR, "Can't bind the \"srv_dex\" command");
    zyr_chain_net_set_loaded_notifier(zyr_chain_node_net_attach);
    zyr_chain_set_notify_sender(s_notify_send);
    zyr_chain_net_tx_set_service_lookup(s_service_uid);
    // The wallet layer's composers see this node's networks and ledgers.
    zyr_chain_wallet_set_net_view(zyr_chain_net_wallet_view());
    // The node's command words ("net", "block", "mempool", ...).
    if (zyr_chain_node_cli_commands_init() != 0)
        log_it(ZYR_LOG_ERROR, "Can't bind every node command");
    if (int rc = zyr_chain_net_init())
        return rc;
    if (int l_failed = zyr_chain_net_load_all())
        log_it(ZYR_LOG_WARNING, "%d network(s) did not load", l_failed);
    // Last: a peer's stream finds every channel and network of the node.
    return s_server_start();
}

extern "C" void zyr_chain_node_stop(void)
{
    // Nothing comes in or goes out any more: the listener, the links, then the reactor that
    // carried them (its own), so that no stream or timer works on a network being deleted.
    s_server_stop();
    zyr_chain_net_links_stop();
    zyr_chain_tessal_timers_end();  // their ticks run on the processing threads stopped next
    if (s_own_reactor)
        zyr_events_stop_all();
    zyr_chain_net_deinit();
    zyr_chain_net_set_loaded_notifier(nullptr);
    zyr_chain_set_notify_sender(nullptr);
    zyr_chain_net_tx_set_service_lookup(nullptr);
    zyr_chain_wallet_set_net_view(nullptr);
    zyr_chain_node_cli_commands_deinit();
    s_db_stop();
    s_identity_stop();
    s_run_lock_stop();  // the folder's files are written no more
    if (s_own_reactor) {
        // Last: the processing threads' repeating timers go with the threads.
        zyr_proc_thread_deinit();
        s_own_reactor = false;
    }
    if (!s_services_started)
        return;
    zyr_chain_net_srv_dex_deinit();
    for (const auto &c : c_services)
        zyr_chain_net_srv_unregister(c.srv);
    for (const cond_check &c : c_checks)
        (void)zyr_ledger_verificator_remove(c.subtype);
    s_services_started = false;
}
