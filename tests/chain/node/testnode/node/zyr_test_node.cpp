// zyr_test_node: one node of a multi-node test, in a process of its own, as a real node is.
//
//     zyr_test_node --config DIR
//
// It starts the node from DIR alone (its configuration DIR/node.cfg, its certificate, its global
// database and every network under DIR/network/: the node's own start, with its reactor, its
// link manager, its listener and the peers its network files name). Then it prints one line,
// {"ready":true,...}, and serves its control channel: one JSON object a line on standard input,
// one JSON reply a line on standard output (the ops are listed at s_ops below). Log lines go to
// standard error and are kept for the "log" op. A node that cannot start prints
// {"ready":false,"error":...} and ends with status 2. End of input ends the node as "exit" does.
//
// Threads: the control channel runs on the main thread; channel packets arrive on the reactor's
// worker and are kept under a mutex.
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <json-c/json.h>
#include <malloc.h>
#include <netinet/in.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/net/zyr_chain_net_load.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "chain/node/base/zyr_chain_ch_pkt.h"
#include "chain/node/sync/zyr_stream_ch_chain_net.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/net/zyr_chain_node_mempool.h"
#include "chain/node/base/zyr_chain_net.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_file_utils.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/io/zyr_cli_server.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_driver.h"
#include "sdk/net/global_db/zyr_global_db_pkt.h"
#include "sdk/net/zyr_cluster.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"
#include "sdk/net/zyr_stream_server_bounds.h"
#include "tests/chain/node/testnode/node/test_node_net.h"
#include "tests/chain/node/testnode/node/test_node_tessal.h"
#include "tests/support/zyr_test_time.h"

#define LOG_TAG "zyr_test_node"

namespace {

constexpr uint8_t c_test_ch = 'T';      // the test channel a peer that dials the listener may ask for
constexpr uint8_t c_type_ping = 1;      // a ping is answered with a pong to its sender's address
constexpr uint8_t c_type_pong = 2;
constexpr size_t c_log_keep = 400;      // log lines kept for the "log" op
constexpr size_t c_line_max = 1 << 20;  // longest control line

std::string s_folder;

// ---- log lines ----
std::mutex s_log_mtx;
std::deque<std::string> s_log;

int s_log_line(zyr_log_level, const char *a_line, size_t a_len) {
    (void)!write(STDERR_FILENO, a_line, a_len);
    std::lock_guard<std::mutex> l(s_log_mtx);
    std::string l_line(a_line, a_len);
    while (!l_line.empty() && (l_line.back() == '\n' || l_line.back() == '\r')) l_line.pop_back();
    s_log.push_back(std::move(l_line));
    if (s_log.size() > c_log_keep) s_log.pop_front();
    return 0;
}

// ---- names, answered from a file ----
// With node.cfg's "test_names:file", the listener's configured host names are asked of that
// file, read again at each ask: a line "<name> <address>..." answers the name with those
// addresses, "<name> silent" holds the ask (a resolver that does not answer) until the line
// says otherwise, and a name with no line resolves to nothing. Each ask and each answer is a
// line of the log. The path is the process's (never freed: an ask held at the exit still
// reads it).
const std::string *s_names_file = nullptr;

// The words of the name's line of the file (none: no line).
std::vector<std::string> s_names_line(const char *a_name) {
    std::string l_text;
    const int l_fd = zyr_file_open_regular(s_names_file->c_str(), O_RDONLY);
    if (l_fd >= 0) {
        char l_buf[4096];
        for (size_t l_n; l_text.size() < (1u << 16) && (l_n = zyr_fd_read_full(l_fd, l_buf, sizeof(l_buf))) > 0;) {
            l_text.append(l_buf, l_n);
            if (l_n < sizeof(l_buf)) break;
        }
        close(l_fd);
    }
    std::istringstream l_lines(l_text);
    for (std::string l_line; std::getline(l_lines, l_line);) {
        std::istringstream l_words(l_line);
        std::vector<std::string> l_out;
        for (std::string w; l_words >> w;) l_out.push_back(w);
        if (!l_out.empty() && l_out[0] == a_name) return std::vector<std::string>(l_out.begin() + 1, l_out.end());
    }
    return {};
}

std::vector<std::string> s_names_resolve(const char *a_name) {
    log_it(ZYR_LOG_NOTICE, "Test resolver asked for %s", a_name);
    std::vector<std::string> l_words;
    while ((l_words = s_names_line(a_name)).size() == 1 && l_words[0] == "silent")
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string l_told;
    for (const std::string &w : l_words) l_told += " " + w;
    log_it(ZYR_LOG_NOTICE, "Test resolver answered %s:%s", a_name, l_told.empty() ? " nothing" : l_told.c_str());
    return l_words;
}

// ---- a full disk, made up ----
// The node's writes (write, writev: the cells' appends and kept copies) to a file under one
// folder may add only so many bytes more; beyond them a write is cut short and the next fails
// with ENOSPC, as on a full file system, without the mount rights a real one needs. Set from
// node.cfg ("test_disk:path", "test_disk:room", so that it holds from the first load) and by
// the "disk_room" op; a room below 0 ends it. Writes of the C library's own buffered streams
// are not seen.
std::mutex s_disk_mtx;
std::atomic<bool> s_disk_on{false};
std::string s_disk_path;  // with a trailing '/'
long long s_disk_room = -1;

// How many of `want` bytes to fd may be written (the room taken), or -1 with ENOSPC.
ssize_t s_disk_allow(int a_fd, size_t a_want) {
    if (!s_disk_on.load(std::memory_order_relaxed)) return (ssize_t)a_want;
    char l_link[64], l_target[4096];
    snprintf(l_link, sizeof(l_link), "/proc/self/fd/%d", a_fd);
    ssize_t l_n = readlink(l_link, l_target, sizeof(l_target) - 1);
    if (l_n <= 0) return (ssize_t)a_want;
    l_target[l_n] = 0;
    std::lock_guard<std::mutex> l(s_disk_mtx);
    if (s_disk_room < 0 || strncmp(l_target, s_disk_path.c_str(), s_disk_path.size()) != 0) return (ssize_t)a_want;
    if (a_want && !s_disk_room) {
        errno = ENOSPC;
        return -1;
    }
    size_t l_allowed = std::min<size_t>(a_want, (size_t)s_disk_room);
    s_disk_room -= (long long)l_allowed;
    return (ssize_t)l_allowed;
}

void s_disk_set(const std::string &a_path, long long a_room) {
    std::lock_guard<std::mutex> l(s_disk_mtx);
    if (!a_path.empty()) s_disk_path = a_path.back() == '/' ? a_path : a_path + "/";
    s_disk_room = a_room;
    s_disk_on.store(a_room >= 0 && !s_disk_path.empty());
}

}  // namespace

extern "C" ssize_t write(int a_fd, const void *a_buf, size_t a_n) {
    ssize_t l_allow = s_disk_allow(a_fd, a_n);
    return l_allow < 0 ? -1 : syscall(SYS_write, a_fd, a_buf, (size_t)l_allow);
}

extern "C" ssize_t writev(int a_fd, const struct iovec *a_iov, int a_cnt) {
    size_t l_total = 0;
    for (int i = 0; i < a_cnt; i++) l_total += a_iov[i].iov_len;
    ssize_t l_allow = s_disk_allow(a_fd, l_total);
    if (l_allow < 0) return -1;
    std::vector<struct iovec> l_cut;
    for (int i = 0; i < a_cnt && (size_t)l_allow > 0; i++) {
        size_t l_take = std::min(a_iov[i].iov_len, (size_t)l_allow);
        l_cut.push_back({a_iov[i].iov_base, l_take});
        l_allow -= (ssize_t)l_take;
    }
    return syscall(SYS_writev, a_fd, l_cut.data(), (int)l_cut.size());
}

namespace {

// ---- a fault at the links, made up ----
// Hosts toward which this node's links are cut, as a firewall that rejects a peer would cut
// them: a connect to one fails at once as a refused one does, and "link_block" shuts every
// socket this node holds toward it. Each node of a test listens on a loopback address of its
// own, so that a host stands for one peer; the peer's end is cut at the peer (it blocks this
// node in turn), as both ends of a pulled cable see it. Set from node.cfg ("test_links:blocked",
// so that it holds from the first dial) and by the "link_block" and "link_unblock" ops.
std::mutex s_block_mtx;
std::set<in_addr_t> s_blocked;
std::atomic<bool> s_block_on{false};

bool s_is_blocked(const struct sockaddr *a_addr, socklen_t a_len) {
    if (!s_block_on.load(std::memory_order_relaxed) || !a_addr || a_len < (socklen_t)sizeof(sockaddr_in) ||
        a_addr->sa_family != AF_INET)
        return false;
    std::lock_guard<std::mutex> l(s_block_mtx);
    return s_blocked.count(((const sockaddr_in *)a_addr)->sin_addr.s_addr) != 0;
}

// The host ("a.b.c.d", or "a.b.c.d:port") blocked or let through again; false when it is no
// IPv4 address.
bool s_block_set(const std::string &a_host, bool a_blocked) {
    const std::string l_ip = a_host.substr(0, a_host.find(':'));
    in_addr l_a;
    if (inet_pton(AF_INET, l_ip.c_str(), &l_a) != 1) return false;
    std::lock_guard<std::mutex> l(s_block_mtx);
    if (a_blocked)
        s_blocked.insert(l_a.s_addr);
    else
        s_blocked.erase(l_a.s_addr);
    s_block_on.store(!s_blocked.empty());
    return true;
}

// Shuts both ways every socket of this process whose peer is a blocked host; how many.
size_t s_block_shut_sockets() {
    size_t l_shut = 0;
    DIR *l_dir = opendir("/proc/self/fd");
    if (!l_dir) return 0;
    std::vector<int> l_fds;
    while (struct dirent *e = readdir(l_dir)) {
        char *l_end = nullptr;
        long l_fd = strtol(e->d_name, &l_end, 10);
        if (l_end != e->d_name && !*l_end && l_fd != dirfd(l_dir)) l_fds.push_back((int)l_fd);
    }
    closedir(l_dir);
    for (int l_fd : l_fds) {
        sockaddr_storage l_peer = {};
        socklen_t l_len = sizeof(l_peer);
        if (getpeername(l_fd, (sockaddr *)&l_peer, &l_len) == 0 && s_is_blocked((sockaddr *)&l_peer, l_len) &&
            shutdown(l_fd, SHUT_RDWR) == 0)
            l_shut++;
    }
    return l_shut;
}

}  // namespace

extern "C" int connect(int a_fd, const struct sockaddr *a_addr, socklen_t a_len) {
    if (s_is_blocked(a_addr, a_len)) {
        errno = ECONNREFUSED;
        return -1;
    }
    return (int)syscall(SYS_connect, a_fd, a_addr, a_len);
}

namespace {

// ---- the test channel ----
// A peer of the test's own that dials this node's listener may ask for the test channel 'T':
// its pings are answered and its packets counted by its node address.
struct link_rec {
    zyr_stream_node_addr_t addr;
    uint64_t received = 0, sent = 0;  // test-channel packets
};
struct packet_rec {
    uint64_t from;  // the node address of the link it came in on
    uint8_t type;
    std::string data;
};
std::mutex s_pkt_mtx;
std::deque<link_rec> s_counts;
std::vector<packet_rec> s_packets;

std::string s_addr_text(zyr_stream_node_addr_t a_addr) { return zyr_stream_node_addr_to_str_static_(a_addr).s; }
std::string s_addr_text(uint64_t a_addr) {
    zyr_stream_node_addr_t l_a;
    l_a.uint64 = a_addr;
    return s_addr_text(l_a);
}

bool s_parse_addr(const std::string &a_text, zyr_stream_node_addr_t *a_out) {
    unsigned short w[4];
    char l_tail;
    if (a_text.size() != 22 || sscanf(a_text.c_str(), "%4hx::%4hx::%4hx::%4hx%c", &w[0], &w[1], &w[2], &w[3], &l_tail) != 4)
        return false;
    a_out->uint64 = ((uint64_t)w[0] << 48) | ((uint64_t)w[1] << 32) | ((uint64_t)w[2] << 16) | w[3];
    return a_out->uint64 != 0;
}

// The test-channel counts of the peer at the address, made at its first packet (or when the
// "links" op asks for it).
link_rec *s_counts_of(uint64_t a_addr) {
    for (auto &l : s_counts)
        if (l.addr.uint64 == a_addr) return &l;
    zyr_stream_node_addr_t l_addr;
    l_addr.uint64 = a_addr;
    s_counts.push_back({l_addr, 0, 0});
    return &s_counts.back();
}

bool s_test_ch_packet_in(zyr_stream_ch_t *a_ch, void *a_arg) {
    auto *l_pkt = (zyr_stream_ch_pkt_t *)a_arg;
    zyr_stream_node_addr_t l_from = a_ch->stream->node;
    std::string l_data((const char *)l_pkt->data, l_pkt->hdr.data_size);
    {
        std::lock_guard<std::mutex> l(s_pkt_mtx);
        s_packets.push_back({l_from.uint64, l_pkt->hdr.type, l_data});
        s_counts_of(l_from.uint64)->received++;
    }
    log_it(ZYR_LOG_INFO, "Test channel packet type %u, %zu bytes, from node %s", l_pkt->hdr.type, l_data.size(),
           s_addr_text(l_from).c_str());
    if (l_pkt->hdr.type == c_type_ping && !l_data.empty()) {
        int l_rc = zyr_stream_ch_pkt_send_by_addr(l_from, c_test_ch, c_type_pong, l_data.data(), l_data.size());
        if (l_rc) log_it(ZYR_LOG_WARNING, "Cannot answer node %s: %d", s_addr_text(l_from).c_str(), l_rc);
    }
    return false;
}

// ---- the control channel ----
// Lines from standard input.
std::string s_ctl_buf;

bool s_ctl_getline(std::string *a_line) {
    for (;;) {
        size_t l_nl = s_ctl_buf.find('\n');
        if (l_nl != std::string::npos) {
            a_line->assign(s_ctl_buf, 0, l_nl);
            s_ctl_buf.erase(0, l_nl + 1);
            return true;
        }
        char l_buf[65536];
        ssize_t l_n = read(STDIN_FILENO, l_buf, sizeof(l_buf));
        if (l_n < 0 && errno == EINTR) continue;
        if (l_n <= 0) {
            if (s_ctl_buf.empty()) return false;
            *a_line = std::move(s_ctl_buf);
            s_ctl_buf.clear();
            return true;
        }
        s_ctl_buf.append(l_buf, (size_t)l_n);
    }
}

// ---- replies ----
json_object *s_error(const std::string &a_text) {
    json_object *o = json_object_new_object();
    json_object_object_add(o, "ok", json_object_new_boolean(false));
    json_object_object_add(o, "error", json_object_new_string(a_text.c_str()));
    return o;
}
json_object *s_ok() {
    json_object *o = json_object_new_object();
    json_object_object_add(o, "ok", json_object_new_boolean(true));
    return o;
}
void s_print(json_object *a_obj) {
    std::string l_text = json_object_to_json_string_ext(a_obj, JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE);
    json_object_put(a_obj);
    l_text += '\n';
    fwrite(l_text.data(), 1, l_text.size(), stdout);
    fflush(stdout);
}

// A string field of the request, or nullptr.
const char *s_str(json_object *a_req, const char *a_key) {
    json_object *v = nullptr;
    return json_object_object_get_ex(a_req, a_key, &v) && json_object_is_type(v, json_type_string)
               ? json_object_get_string(v)
               : nullptr;
}

struct net_args {
    zyr_chain_net_t *net = nullptr;
    zyr_chain_t *chain = nullptr;
};
// The request's "net" (and, with a_chain, "chain"); an error reply when missing.
json_object *s_net_args(json_object *a_req, bool a_chain, net_args *a_out) {
    const char *l_net = s_str(a_req, "net");
    if (!l_net) return s_error("\"net\" is missing");
    if (!(a_out->net = test_node::net_by_name(l_net))) return s_error(std::string("no network ") + l_net);
    if (!a_chain) return nullptr;
    const char *l_chain = s_str(a_req, "chain");
    if (!l_chain) return s_error("\"chain\" is missing");
    if (!(a_out->chain = test_node::net_chain(a_out->net, l_chain)))
        return s_error(std::string("no chain ") + l_chain + " in network " + l_net);
    return nullptr;
}

const char *const c_state_names[] = {"LOADING", "OFFLINE", "LINKS_PREPARE", "LINKS_CONNECTING",
                                     "LINKS_ESTABLISHED", "SYNC_CHAINS", "ONLINE"};

std::string s_hash_hex(const zyr_hash_fast_t &a_hash) {
    char l_buf[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&a_hash, l_buf);
    return l_buf;
}

// ---- ops ----
bool s_exit_requested = false;

json_object *op_net_load(json_object *a_req) {
    const char *l_net = s_str(a_req, "net");
    if (!l_net) return s_error("\"net\" is missing");
    std::string l_err = test_node::net_load(s_folder, l_net);
    return l_err.empty() ? s_ok() : s_error(l_err);
}

json_object *op_net_info(json_object *a_req) {
    net_args a;
    if (json_object *e = s_net_args(a_req, false, &a)) return e;
    json_object *o = s_ok();
    char l_id[24];
    snprintf(l_id, sizeof(l_id), "0x%016llX", (unsigned long long)a.net->id);
    json_object_object_add(o, "id", json_object_new_string(l_id));
    json_object_object_add(o, "name", json_object_new_string(a.net->name));
    json_object_object_add(o, "native_ticker", json_object_new_string(a.net->native_ticker));
    int l_state = zyr_chain_net_get_state(a.net);
    json_object_object_add(o, "state", json_object_new_string(l_state >= 0 && l_state <= NET_STATE_ONLINE
                                                                  ? c_state_names[l_state]
                                                                  : "UNKNOWN"));
    json_object *l_chains = json_object_new_array();
    for (size_t i = 0; i < a.net->chains_count; i++) json_object_array_add(l_chains, json_object_new_string(a.net->chains[i]->name));
    json_object_object_add(o, "chains", l_chains);
    return o;
}

// Waits until the network's state has left OFFLINE: the state machine leaves it on its next
// pass, which a request for a state only schedules (and the link manager then dials the peers
// the network files name). False when it did not within the harness's deadline.
bool s_wait_out_of_offline(zyr_chain_net_t *a_net) {
    return zyr_test::wait_until([&] { return zyr_chain_net_get_state(a_net) != NET_STATE_OFFLINE; },
                                std::chrono::seconds(5));
}

json_object *op_net_state(json_object *a_req) {
    net_args a;
    if (json_object *e = s_net_args(a_req, false, &a)) return e;
    const char *l_state = s_str(a_req, "state");
    for (int i = 0; l_state && i <= NET_STATE_ONLINE; i++)
        if (!strcmp(l_state, c_state_names[i])) {
            zyr_chain_net_set_state(a.net, i);
            if (i > NET_STATE_OFFLINE && !s_wait_out_of_offline(a.net))
                return s_error(std::string("the network did not leave OFFLINE for state ") + l_state);
            return s_ok();
        }
    return s_error(std::string("unknown state ") + (l_state ? l_state : "(none)"));
}

json_object *op_chain_info(json_object *a_req) {
    net_args a;
    if (json_object *e = s_net_args(a_req, true, &a)) return e;
    uint64_t l_atoms = a.chain->cb.callback_count_atom ? a.chain->cb.callback_count_atom(a.chain) : 0;
    zyr_hash_fast_t l_last = {};
    uint64_t l_num = 0;
    if (!zyr_chain_get_atom_last_hash_num(a.chain, 0, &l_last, &l_num)) memset(&l_last, 0, sizeof(l_last));
    json_object *o = s_ok();
    json_object_object_add(o, "atoms", json_object_new_uint64(l_atoms));
    json_object_object_add(o, "last_hash", json_object_new_string(s_hash_hex(l_last).c_str()));
    json_object_object_add(o, "fork_branches",
                           json_object_new_uint64(zyr_chain_cs_blocks_fork_count(zyr_chain_cs_blocks_get(a.chain))));
    return o;
}

json_object *op_net_go(json_object *a_req) {
    net_args a;
    if (json_object *e = s_net_args(a_req, false, &a)) return e;
    const char *l_state = s_str(a_req, "state");
    for (int i = 0; l_state && i <= NET_STATE_ONLINE; i++)
        if (!strcmp(l_state, c_state_names[i])) {
            int l_rc = zyr_chain_net_state_go_to(a.net, i);
            if (l_rc)
                return s_error("the network refused state " + std::string(l_state) + ": " + std::to_string(l_rc));
            if (i > NET_STATE_OFFLINE && !s_wait_out_of_offline(a.net))
                return s_error(std::string("the network did not leave OFFLINE for state ") + l_state);
            return s_ok();
        }
    return s_error(std::string("unknown state ") + (l_state ? l_state : "(none)"));
}

// The members of the network's cluster of live links, by node address.
json_object *op_net_links(json_object *a_req) {
    net_args a;
    if (json_object *e = s_net_args(a_req, false, &a)) return e;
    size_t l_count = 0;
    zyr_cluster_t *l_cluster = zyr_chain_net_get_links_cluster(a.net);
    zyr_stream_node_addr_t *l_addrs = l_cluster ? zyr_cluster_get_all_members_addrs(l_cluster, &l_count, -1) : nullptr;
    std::vector<std::string> l_texts;
    for (size_t i = 0; i < l_count; i++) l_texts.push_back(s_addr_text(l_addrs[i]));
    free(l_addrs);
    std::sort(l_texts.begin(), l_texts.end());
    json_object *l_list = json_object_new_array();
    for (const std::string &t : l_texts) json_object_array_add(l_list, json_object_new_string(t.c_str()));
    json_object *o = s_ok();
    json_object_object_add(o, "links", l_list);
    return o;
}

json_object *op_chain_atoms(json_object *a_req) {
    net_args a;
    if (json_object *e = s_net_args(a_req, true, &a)) return e;
    json_object *l_list = json_object_new_array();
    zyr_chain_t *c = a.chain;
    zyr_chain_atom_iter_t *it = c->cb.callback_atom_iter_create ? c->cb.callback_atom_iter_create(c, 0, nullptr) : nullptr;
    static const char c_hex[] = "0123456789abcdef";
    for (void *l_atom = it ? c->cb.callback_atom_iter_get(it, 0, nullptr) : nullptr; l_atom;
         l_atom = c->cb.callback_atom_iter_get(it, 2, nullptr)) {
        std::string l_text;
        const uint8_t *b = (const uint8_t *)it->cur;
        for (size_t i = 0; i < it->cur_size; i++) {
            l_text += c_hex[b[i] >> 4];
            l_text += c_hex[b[i] & 15];
        }
        json_object_array_add(l_list, json_object_new_string(l_text.c_str()));
    }
    if (it) c->cb.callback_atom_iter_delete(it);
    json_object *o = s_ok();
    json_object_object_add(o, "atoms", l_list);
    return o;
}

json_object *op_mempool_add(json_object *a_req) {
    net_args a;
    if (json_object *e = s_net_args(a_req, true, &a)) return e;
    const char *l_data = s_str(a_req, "data");
    if (!l_data || !*l_data) return s_error("\"data\" is missing");
    zyr_chain_datum_t *l_datum = zyr_chain_datum_create(ZYR_CHAIN_DATUM_CUSTOM, l_data, strlen(l_data));
    char *l_hash = l_datum ? zyr_chain_mempool_datum_add(l_datum, a.chain, "hex") : nullptr;
    free(l_datum);
    if (!l_hash) return s_error("the datum was not placed");
    json_object *o = s_ok();
    json_object_object_add(o, "hash", json_object_new_string(l_hash));
    free(l_hash);
    return o;
}

// The bytes of a hexadecimal text; false when it is not one.
bool s_unhex(const char *a_text, std::vector<uint8_t> *a_out) {
    const size_t l_len = a_text ? strlen(a_text) : 0;
    if (!l_len || l_len % 2) return false;
    auto l_nibble = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
    for (size_t i = 0; i < l_len; i += 2) {
        int l_hi = l_nibble(a_text[i]), l_lo = l_nibble(a_text[i + 1]);
        if (l_hi < 0 || l_lo < 0) return false;
        a_out->push_back((uint8_t)(l_hi << 4 | l_lo));
    }
    return true;
}

json_object *op_mempool_add_datum(json_object *a_req) {
    net_args a;
    if (json_object *e = s_net_args(a_req, true, &a)) return e;
    json_object *l_kind = nullptr;
    std::vector<uint8_t> l_payload;
    if (!json_object_object_get_ex(a_req, "kind", &l_kind) || !s_unhex(s_str(a_req, "payload"), &l_payload))
        return s_error("\"kind\" and a hexadecimal \"payload\" are needed");
    zyr_chain_datum_t *l_datum =
        zyr_chain_datum_create((uint16_t)json_object_get_int(l_kind), l_payload.data(), l_payload.size());
    char *l_hash = l_datum ? zyr_chain_mempool_datum_add(l_datum, a.chain, "hex") : nullptr;
    free(l_datum);
    if (!l_hash) return s_error("the datum was not placed");
    json_object *o = s_ok();
    json_object_object_add(o, "hash", json_object_new_string(l_hash));
    free(l_hash);
    return o;
}

// A chain whose consensus takes no datums (the test networks' "none") takes none, so that a
// mempool pass still checks its records and holds its waiting ones to their bounds.
size_t s_take_no_datums(zyr_chain_t *, zyr_chain_datum_t **, size_t) { return 0; }

json_object *op_mempool_pass(json_object *a_req) {
    net_args a;
    if (json_object *e = s_net_args(a_req, true, &a)) return e;
    if (!a.chain->cb.callback_add_datums) a.chain->cb.callback_add_datums = s_take_no_datums;
    zyr_chain_node_mempool_process_all(a.chain, true);
    return s_ok();
}

// The keys of the chain's mempool, read in pages as the node's own mempool pass reads a group
// (a test's reading of a flooded mempool held the whole group once: 64 MiB more resident memory
// on each node it asked, counted as the flood's cost).
json_object *op_mempool_list(json_object *a_req) {
    net_args a;
    if (json_object *e = s_net_args(a_req, true, &a)) return e;
    char *l_group = zyr_chain_mempool_group_new(a.chain);
    json_object *l_list = json_object_new_array();
    constexpr size_t c_page = 256;
    zyr_global_db_driver_hash_t l_cursor = c_zyr_global_db_driver_hash_blank;
    for (bool l_end = !l_group; !l_end;) {
        size_t l_n = c_page, l_recs = 0, l_bytes = 0;
        zyr_store_obj_t *l_objs = zyr_global_db_driver_cond_read(l_group, l_cursor, &l_n, false);
        if (!l_objs) l_n = 0;
        for (size_t i = 0; i < l_n; i++) {
            const zyr_global_db_driver_hash_t h = zyr_global_db_driver_hash_get(&l_objs[i]);
            if (zyr_global_db_driver_hash_is_blank(&h)) continue;
            l_cursor = h;
            l_recs++;
            l_bytes += l_objs[i].value_len;
            json_object_array_add(l_list, json_object_new_string(l_objs[i].key));
        }
        l_end = l_recs < c_page;
        zyr_store_obj_free(l_objs, l_n);
        zyr_global_db_memory_freed(l_bytes);
    }
    free(l_group);
    json_object *o = s_ok();
    json_object_object_add(o, "hashes", l_list);
    return o;
}

// How many datums wait, counted by the database: a test that watches a mempool fill to tens of
// megabytes reads no record for it.
json_object *op_mempool_count(json_object *a_req) {
    net_args a;
    if (json_object *e = s_net_args(a_req, true, &a)) return e;
    char *l_group = zyr_chain_mempool_group_new(a.chain);
    if (!l_group) return s_error("the chain has no mempool group");
    const size_t l_count = zyr_global_db_driver_count(l_group, c_zyr_global_db_driver_hash_blank, false);
    free(l_group);
    json_object *o = s_ok();
    json_object_object_add(o, "count", json_object_new_int64((int64_t)l_count));
    return o;
}

json_object *op_gdb_set(json_object *a_req) {
    const char *l_group = s_str(a_req, "group"), *l_key = s_str(a_req, "key"), *l_value = s_str(a_req, "value");
    if (!l_group || !l_key || !l_value) return s_error("\"group\", \"key\" and \"value\" are needed");
    int l_rc = zyr_global_db_set_sync(l_group, l_key, l_value, strlen(l_value) + 1, false);
    return l_rc ? s_error("the record was not written: " + std::to_string(l_rc)) : s_ok();
}

// One batch of records in a group, written as one call: each of "records" is {"key","value"} (a
// fresh record under the node's key, made now) or {"key","again":true} (the record stored under
// the key, as stored: one the node already holds). Answers the batch's code and, per record,
// whether the node holds it afterwards.
json_object *op_gdb_set_batch(json_object *a_req) {
    const char *l_group = s_str(a_req, "group");
    json_object *l_records = nullptr;
    if (!l_group || !json_object_object_get_ex(a_req, "records", &l_records) ||
        !json_object_is_type(l_records, json_type_array) || !json_object_array_length(l_records))
        return s_error("\"group\" and \"records\" are needed");
    zyr_global_db_instance_t *l_dbi = zyr_global_db_instance_get_default();
    if (!l_dbi) return s_error("no database");
    const size_t l_count = json_object_array_length(l_records);
    std::vector<zyr_store_obj_t> l_objs(l_count);
    std::vector<zyr_store_obj_t *> l_held(l_count, nullptr);  // the stored copies sent again
    std::string l_error;
    const uint64_t l_now = zyr_clock_wall_ns();
    for (size_t i = 0; i < l_count && l_error.empty(); i++) {
        json_object *l_rec = json_object_array_get_idx(l_records, i), *l_again = nullptr;
        const char *l_key = s_str(l_rec, "key"), *l_value = s_str(l_rec, "value");
        if (!l_key) {
            l_error = "a record without \"key\"";
        } else if (json_object_object_get_ex(l_rec, "again", &l_again) && json_object_get_boolean(l_again)) {
            if (!(l_held[i] = zyr_global_db_get_raw_sync(l_group, l_key)))
                l_error = std::string("no record stored under ") + l_key;
            else
                l_objs[i] = *l_held[i];
        } else if (!l_value) {
            l_error = "a fresh record without \"value\"";
        } else {
            zyr_store_obj_t &o = l_objs[i];
            o.group = (char *)l_group;
            o.key = (char *)l_key;
            o.value = (uint8_t *)l_value;
            o.value_len = strlen(l_value) + 1;
            o.flags = ZYR_GLOBAL_DB_RECORD_NEW;
            o.timestamp = l_now + i;
            o.sign = zyr_store_obj_sign(&o, l_dbi->signing_key, &o.crc);
            if (!o.sign) l_error = std::string("the record under ") + l_key + " could not be signed";
        }
    }
    int l_rc = l_error.empty() ? zyr_global_db_set_raw_sync(l_objs.data(), l_count) : 0;
    json_object *o = l_error.empty() ? s_ok() : s_error(l_error);
    if (l_error.empty()) {
        json_object_object_add(o, "rc", json_object_new_int(l_rc));
        json_object *l_list = json_object_new_array();
        for (size_t i = 0; i < l_count; i++) {
            const char *l_key = s_str(json_object_array_get_idx(l_records, i), "key");
            size_t l_len = 0;
            uint8_t *l_value = zyr_global_db_get_sync(l_group, l_key, &l_len, nullptr, nullptr);
            json_object_array_add(l_list, json_object_new_boolean(l_value != nullptr));
            free(l_value);
        }
        json_object_object_add(o, "held", l_list);
    }
    for (size_t i = 0; i < l_count; i++) {
        if (l_held[i])
            zyr_store_obj_free(l_held[i], 1);
        else
            free(l_objs[i].sign);
    }
    return o;
}

json_object *op_gdb_get(json_object *a_req) {
    const char *l_group = s_str(a_req, "group"), *l_key = s_str(a_req, "key");
    if (!l_group || !l_key) return s_error("\"group\" and \"key\" are needed");
    size_t l_len = 0;
    uint8_t *l_value = zyr_global_db_get_sync(l_group, l_key, &l_len, nullptr, nullptr);
    json_object *o = s_ok();
    json_object_object_add(o, "found", json_object_new_boolean(l_value != nullptr));
    // A tombstone's time (0 when none is stored under the key).
    json_object_object_add(o, "del_ts", json_object_new_int64((int64_t)zyr_global_db_get_del_ts_sync(l_group, l_key)));
    // A live record under the key, an empty value's too.
    zyr_store_obj_t *l_raw = zyr_global_db_get_raw_sync(l_group, l_key);
    json_object_object_add(o, "held", json_object_new_boolean(l_raw && !(l_raw->flags & ZYR_GLOBAL_DB_RECORD_DEL)));
    zyr_store_obj_free(l_raw, 1);
    if (l_value) json_object_object_add(o, "value", json_object_new_string_len((const char *)l_value, (int)strnlen((const char *)l_value, l_len)));
    free(l_value);
    return o;
}

json_object *op_balance(json_object *a_req) {
    net_args a;
    if (json_object *e = s_net_args(a_req, false, &a)) return e;
    const char *l_addr_text = s_str(a_req, "addr"), *l_ticker = s_str(a_req, "ticker");
    if (!l_addr_text || !l_ticker) return s_error("\"addr\" and \"ticker\" are needed");
    zyr_chain_addr_t *l_addr = zyr_chain_addr_from_str(l_addr_text);
    if (!l_addr) return s_error(std::string("bad address ") + l_addr_text);
    uint256_t l_balance = zyr_ledger_calc_balance(a.net->ledger, l_addr, l_ticker);
    free(l_addr);
    const char *l_coins = nullptr;
    const char *l_datoshi = zyr_uint256_to_char(l_balance, &l_coins);
    json_object *o = s_ok();
    json_object_object_add(o, "balance", json_object_new_string(l_datoshi ? l_datoshi : ""));
    json_object_object_add(o, "coins", json_object_new_string(l_coins ? l_coins : ""));
    return o;
}

// The request's "hash" as a hash; false when missing or malformed.
bool s_hash_arg(json_object *a_req, zyr_hash_fast_t *a_out) {
    const char *l_text = s_str(a_req, "hash");
    return l_text && zyr_chain_hash_fast_from_str(l_text, a_out) == 0;
}

json_object *op_ledger_tx(json_object *a_req) {
    net_args a;
    if (json_object *e = s_net_args(a_req, false, &a)) return e;
    zyr_hash_fast_t l_hash;
    if (!s_hash_arg(a_req, &l_hash)) return s_error("\"hash\" is missing or not a hash");
    const zyr_chain_datum_tx_t *l_tx =
        a.net->ledger ? zyr_ledger_tx_find_datum_by_hash(a.net->ledger, &l_hash, nullptr, false) : nullptr;
    const char *l_ticker = l_tx ? zyr_ledger_tx_get_token_ticker_by_hash(a.net->ledger, &l_hash) : nullptr;
    json_object *o = s_ok();
    json_object_object_add(o, "found", json_object_new_boolean(l_tx != nullptr));
    json_object_object_add(o, "ticker", json_object_new_string(l_ticker ? l_ticker : ""));
    return o;
}

// An output as the chain's blocks object sees it, through the ledger the network hung on it.
json_object *op_out_used(json_object *a_req) {
    net_args a;
    if (json_object *e = s_net_args(a_req, true, &a)) return e;
    zyr_hash_fast_t l_hash;
    if (!s_hash_arg(a_req, &l_hash)) return s_error("\"hash\" is missing or not a hash");
    json_object *l_idx = nullptr;
    int l_out = json_object_object_get_ex(a_req, "idx", &l_idx) ? json_object_get_int(l_idx) : 0;
    zyr_chain_cs_blocks_t *l_blocks = zyr_chain_cs_blocks_get(a.chain);
    const zyr_chain_block_ledger_t *l_ledger = l_blocks ? l_blocks->ledger : nullptr;
    json_object *o = s_ok();
    json_object_object_add(o, "ledger", json_object_new_boolean(l_ledger != nullptr));
    json_object_object_add(o, "used", json_object_new_boolean(l_ledger && l_ledger->tx_out_is_used &&
                                                              l_ledger->tx_out_is_used(l_ledger->ledger, &l_hash, l_out)));
    return o;
}

json_object *op_send(json_object *a_req) {
    const char *l_to = s_str(a_req, "addr"), *l_data = s_str(a_req, "data");
    zyr_stream_node_addr_t l_addr;
    if (!l_to || !s_parse_addr(l_to, &l_addr)) return s_error("\"addr\" is missing or not a node address");
    if (!l_data || !*l_data) return s_error("\"data\" is missing");
    json_object *l_type = nullptr;
    int l_t = json_object_object_get_ex(a_req, "type", &l_type) ? json_object_get_int(l_type) : c_type_ping;
    if (l_t < 0 || l_t > 255) return s_error("\"type\" is not a byte");
    json_object *l_count = nullptr;
    int l_n = json_object_object_get_ex(a_req, "count", &l_count) ? json_object_get_int(l_count) : 1;
    if (l_n < 1 || l_n > 100000) return s_error("\"count\" is not between 1 and 100000");
    // "size": the data repeated to that many bytes (packets larger than a control line).
    std::string l_body = l_data;
    json_object *l_size = nullptr;
    if (json_object_object_get_ex(a_req, "size", &l_size)) {
        const int64_t l_want = json_object_get_int64(l_size);
        if (l_want < 1 || l_want > (int64_t)ZYR_STREAM_PKT_PAYLOAD_LIMIT) return s_error("\"size\" is out of range");
        l_body.clear();
        while (l_body.size() < (size_t)l_want) l_body += l_data;
        l_body.resize((size_t)l_want);
    }
    int l_refused = 0;
    for (int i = 0; i < l_n && !l_refused; i++) {
        int l_rc = zyr_stream_ch_pkt_send_by_addr(l_addr, c_test_ch, (uint8_t)l_t, l_body.data(), l_body.size());
        if (l_rc == -1) return s_error("no link to node " + std::string(l_to));
        if (l_rc) {
            l_refused = l_n - i;  // the link holds too much and is being closed
            break;
        }
        std::lock_guard<std::mutex> l(s_pkt_mtx);
        s_counts_of(l_addr.uint64)->sent++;
    }
    json_object *o = s_ok();
    json_object_object_add(o, "refused", json_object_new_int(l_refused));
    return o;
}

json_object *op_received(json_object *a_req) {
    json_object *l_list = json_object_new_array();
    std::lock_guard<std::mutex> l(s_pkt_mtx);
    for (const packet_rec &p : s_packets) {
        json_object *e = json_object_new_object();
        json_object_object_add(e, "from", json_object_new_string(s_addr_text(p.from).c_str()));
        json_object_object_add(e, "type", json_object_new_int(p.type));
        json_object_object_add(e, "data", json_object_new_string_len(p.data.data(), (int)p.data.size()));
        json_object_array_add(l_list, e);
    }
    json_object *l_clear = nullptr;
    if (json_object_object_get_ex(a_req, "clear", &l_clear) && json_object_get_boolean(l_clear)) s_packets.clear();
    json_object *o = s_ok();
    json_object_object_add(o, "packets", l_list);
    return o;
}

json_object *op_links(json_object *a_req) {
    json_object *l_list = json_object_new_array();
    std::lock_guard<std::mutex> l(s_pkt_mtx);
    // "addrs": peers to report besides (a peer that dialled this node and sent no test packet).
    json_object *l_addrs = nullptr;
    if (json_object_object_get_ex(a_req, "addrs", &l_addrs) && json_object_is_type(l_addrs, json_type_array))
        for (size_t i = 0; i < json_object_array_length(l_addrs); i++) {
            zyr_stream_node_addr_t l_addr;
            const char *l_text = json_object_get_string(json_object_array_get_idx(l_addrs, i));
            if (l_text && s_parse_addr(l_text, &l_addr)) s_counts_of(l_addr.uint64);
        }
    for (const link_rec &r : s_counts) {
        json_object *e = json_object_new_object();
        json_object_object_add(e, "addr", json_object_new_string(s_addr_text(r.addr).c_str()));
        json_object_object_add(e, "up", json_object_new_boolean(zyr_stream_find_by_addr(r.addr, nullptr) != 0));
        json_object_object_add(e, "received", json_object_new_uint64(r.received));
        json_object_object_add(e, "sent", json_object_new_uint64(r.sent));
        // What the node holds for the link (queued copies and unsent output), -1 once it is gone.
        const size_t l_held = zyr_stream_out_held_by_addr(r.addr);
        json_object_object_add(e, "held", json_object_new_int64(l_held == SIZE_MAX ? -1 : (int64_t)l_held));
        json_object_array_add(l_list, e);
    }
    json_object *o = s_ok();
    json_object_object_add(o, "links", l_list);
    return o;
}

// {"room"[,"path"]}: the made-up full disk (see s_disk_allow); a room below 0 ends it.
json_object *op_disk_room(json_object *a_req) {
    json_object *l_room = nullptr;
    if (!json_object_object_get_ex(a_req, "room", &l_room)) return s_error("no room");
    const char *l_path = s_str(a_req, "path");
    s_disk_set(l_path ? l_path : "", json_object_get_int64(l_room));
    return s_ok();
}
json_object *op_log(json_object *a_req) {
    json_object *l_n = nullptr;
    int64_t l_want = json_object_object_get_ex(a_req, "lines", &l_n) ? json_object_get_int64(l_n) : 50;
    json_object *l_list = json_object_new_array();
    std::lock_guard<std::mutex> l(s_log_mtx);
    size_t l_from = l_want > 0 && (size_t)l_want < s_log.size() ? s_log.size() - (size_t)l_want : 0;
    for (size_t i = l_from; i < s_log.size(); i++) json_object_array_add(l_list, json_object_new_string(s_log[i].c_str()));
    json_object *o = s_ok();
    json_object_object_add(o, "lines", l_list);
    return o;
}

// The hash of the signing key of the network's first TESSAL chain.
json_object *op_sign_key_hash(json_object *a_req) {
    net_args a;
    if (json_object *e = s_net_args(a_req, false, &a)) return e;
    for (size_t i = 0; i < a.net->chains_count; i++) {
        const char *l_cs = zyr_chain_get_cs_type(a.net->chains[i]);
        zyr_enc_key_t *l_key = l_cs && !strcmp(l_cs, "tessal") ? zyr_chain_tessal_get_sign_key(a.net->chains[i]) : nullptr;
        zyr_hash_fast_t l_hash;
        if (!l_key || zyr_enc_key_get_pkey_hash(l_key, &l_hash) != 0) continue;
        json_object *o = s_ok();
        json_object_object_add(o, "hash", json_object_new_string(s_hash_hex(l_hash).c_str()));
        return o;
    }
    return s_error("no TESSAL chain with a signing key");
}

// The remote validator check of the stake service, asked of the linked node over channel 'N'.
json_object *op_validator_check(json_object *a_req) {
    net_args a;
    if (json_object *e = s_net_args(a_req, false, &a)) return e;
    const char *l_to = s_str(a_req, "addr");
    zyr_stream_node_addr_t l_addr;
    if (!l_to || !s_parse_addr(l_to, &l_addr)) return s_error("\"addr\" is missing or not a node address");
    zyr_hash_fast_t l_key_hash;
    if (!s_hash_arg(a_req, &l_key_hash)) return s_error("\"hash\" is missing or not a hash");
    json_object *l_ms = nullptr;
    int l_wait = json_object_object_get_ex(a_req, "ms", &l_ms) ? json_object_get_int(l_ms) : 3000;
    zyr_stream_ch_t *l_ch = zyr_stream_ch_chain_net_find_by_addr(l_addr.uint64);
    if (!l_ch) return s_error("no channel N to node " + std::string(l_to));
    zyr_validator_check_result_t l_res = {};
    int l_rc = zyr_chain_net_srv_stake_check_validator_on_channel(l_ch, a.net->id, &l_key_hash, &l_res, l_wait);
    json_object *o = s_ok();
    json_object_object_add(o, "rc", json_object_new_int(l_rc));
    json_object_object_add(o, "sign_correct", json_object_new_boolean(l_res.sign_correct));
    json_object_object_add(o, "flags", json_object_new_int(l_res.flags));
    json_object_object_add(o, "version", json_object_new_string_len(l_res.version, (int)strnlen(l_res.version, sizeof(l_res.version))));
    return o;
}

// ---- channel 'C' as an older peer speaks it ----
// Once captured, the node's own channel 'C' handler no longer sees packets: the test answers
// them with chain_ch_send, as a version 1 peer would.
struct chain_pkt_rec {
    uint64_t from;  // the node address of the link it came in on
    uint8_t type;
    zyr_chain_ch_pkt_hdr_t hdr;
    std::string payload;
};
std::mutex s_chain_pkt_mtx;
std::vector<chain_pkt_rec> s_chain_pkts;

bool s_chain_ch_capture_in(zyr_stream_ch_t *a_ch, void *a_arg) {
    auto *l_pkt = (zyr_stream_ch_pkt_t *)a_arg;
    if (l_pkt->hdr.data_size < sizeof(zyr_chain_ch_pkt_hdr_t)) return false;
    chain_pkt_rec r;
    r.from = a_ch->stream->node.uint64;
    r.type = l_pkt->hdr.type;
    memcpy(&r.hdr, l_pkt->data, sizeof(r.hdr));
    r.payload.assign((const char *)l_pkt->data + sizeof(r.hdr), l_pkt->hdr.data_size - sizeof(r.hdr));
    std::lock_guard<std::mutex> l(s_chain_pkt_mtx);
    s_chain_pkts.push_back(std::move(r));
    return false;
}

json_object *op_chain_ch_capture(json_object *) {
    zyr_stream_ch_proc_t *l_proc = zyr_stream_ch_proc_find(ZYR_CHAIN_CH_ID);
    if (!l_proc) return s_error("channel 'C' is not registered");
    zyr_stream_ch_proc_add(ZYR_CHAIN_CH_ID, l_proc->new_callback, l_proc->delete_callback, s_chain_ch_capture_in,
                           l_proc->packet_out_callback);
    return s_ok();
}

json_object *op_chain_ch_send(json_object *a_req) {
    net_args a;
    if (json_object *e = s_net_args(a_req, true, &a)) return e;
    const char *l_to = s_str(a_req, "addr");
    zyr_stream_node_addr_t l_addr;
    if (!l_to || !s_parse_addr(l_to, &l_addr)) return s_error("\"addr\" is missing or not a node address");
    json_object *l_type = nullptr, *l_version = nullptr;
    if (!json_object_object_get_ex(a_req, "type", &l_type)) return s_error("\"type\" is missing");
    int l_v = json_object_object_get_ex(a_req, "version", &l_version) ? json_object_get_int(l_version) : 1;
    std::vector<uint8_t> l_payload;
    const char *l_hex = s_str(a_req, "payload");
    if (l_hex && *l_hex && !s_unhex(l_hex, &l_payload)) return s_error("\"payload\" is not hexadecimal");
    // "count" packets; "size": the payload repeated to that many bytes (packets larger than a
    // control line).
    json_object *l_count = nullptr, *l_size = nullptr;
    const int l_n = json_object_object_get_ex(a_req, "count", &l_count) ? json_object_get_int(l_count) : 1;
    if (l_n < 1 || l_n > 100000) return s_error("\"count\" is not between 1 and 100000");
    if (json_object_object_get_ex(a_req, "size", &l_size)) {
        const int64_t l_want = json_object_get_int64(l_size);
        const int64_t l_max =
            (int64_t)(ZYR_STREAM_PKT_PAYLOAD_LIMIT - ZYR_STREAM_CH_HDR_SIZE - sizeof(zyr_chain_ch_pkt_hdr_t));
        if (l_payload.empty() || l_want < 1 || l_want > l_max)
            return s_error("\"size\" is out of range or there is no payload to repeat");
        std::vector<uint8_t> l_body;
        while (l_body.size() < (size_t)l_want) l_body.insert(l_body.end(), l_payload.begin(), l_payload.end());
        l_body.resize((size_t)l_want);
        l_payload.swap(l_body);
    }
    // "num": the atom number the header carries (none when absent).
    json_object *l_num = nullptr;
    const uint64_t l_num_plus1 =
        json_object_object_get_ex(a_req, "num", &l_num) ? (uint64_t)json_object_get_int64(l_num) + 1 : 0;
    int l_refused = 0;
    for (int i = 0; i < l_n; i++) {
        int l_rc = zyr_chain_ch_pkt_send_by_addr(l_addr, (uint8_t)json_object_get_int(l_type), a.net->id,
                                                 a.chain->id, 0, l_payload.data(), l_payload.size(), (uint8_t)l_v,
                                                 l_num_plus1);
        if (l_rc == -1 && !i) return s_error("no link to node " + std::string(l_to));
        if (l_rc && !i)
            return s_error("the link to node " + std::string(l_to) + " refused the packet: " + std::to_string(l_rc));
        if (l_rc) {
            l_refused = l_n - i;  // the link is gone or holds too much and is being closed
            break;
        }
    }
    json_object *o = s_ok();
    json_object_object_add(o, "refused", json_object_new_int(l_refused));
    return o;
}

// [{"clear":true}]: the channel 'C' packets captured: the node they came from, type, version,
// chain id, payload size, the payload's SHA3-256 and, up to 8 KiB, the payload as hexadecimal
// bytes.
json_object *op_chain_ch_received(json_object *a_req) {
    static const char c_hex[] = "0123456789abcdef";
    json_object *l_list = json_object_new_array();
    std::lock_guard<std::mutex> l(s_chain_pkt_mtx);
    for (const chain_pkt_rec &p : s_chain_pkts) {
        json_object *e = json_object_new_object();
        json_object_object_add(e, "from", json_object_new_string(s_addr_text(p.from).c_str()));
        json_object_object_add(e, "type", json_object_new_int(p.type));
        json_object_object_add(e, "version", json_object_new_int(p.hdr.version));
        json_object_object_add(e, "chain", json_object_new_uint64(p.hdr.chain_id));
        json_object_object_add(e, "size", json_object_new_uint64(p.payload.size()));
        zyr_hash_fast_t l_hash;
        zyr_hash_fast(p.payload.data(), p.payload.size(), &l_hash);
        json_object_object_add(e, "hash", json_object_new_string(s_hash_hex(l_hash).c_str()));
        if (p.payload.size() <= 8192) {
            std::string l_text;
            for (unsigned char c : p.payload) {
                l_text += c_hex[c >> 4];
                l_text += c_hex[c & 15];
            }
            json_object_object_add(e, "payload", json_object_new_string(l_text.c_str()));
        }
        json_object_array_add(l_list, e);
    }
    json_object *l_clear = nullptr;
    if (json_object_object_get_ex(a_req, "clear", &l_clear) && json_object_get_boolean(l_clear)) s_chain_pkts.clear();
    json_object *o = s_ok();
    json_object_object_add(o, "packets", l_list);
    return o;
}

// The heap as glibc's allocator tells it (mallinfo2): what is in use (small blocks and mapped
// ones), what the arenas hold free, and the arenas' own size; with "trim", free heap goes back
// to the system first (malloc_trim). A resident size that grows while "in_use" stays flat is
// the allocator's room, not a leak. "sqlite": what the database engine holds of it (its page
// cache, bounded by the engine's cache size).
json_object *op_mem_info(json_object *a_req) {
    json_object *l_trim = nullptr;
    if (json_object_object_get_ex(a_req, "trim", &l_trim) && json_object_get_boolean(l_trim)) (void)malloc_trim(0);
    const struct mallinfo2 l_mi = mallinfo2();
    json_object *o = s_ok();
    json_object_object_add(o, "in_use", json_object_new_uint64(l_mi.uordblks + l_mi.hblkhd));
    json_object_object_add(o, "free", json_object_new_uint64(l_mi.fordblks));
    json_object_object_add(o, "arena", json_object_new_uint64(l_mi.arena));
    json_object_object_add(o, "mapped", json_object_new_uint64(l_mi.hblkhd));
    json_object_object_add(o, "sqlite", json_object_new_int64(sqlite3_memory_used()));  // its page cache among it
    return o;
}

// {"host"}: the links toward the host are cut (see s_block_set): connects to it fail, and
// every socket held toward it is shut both ways; how many were.
json_object *op_link_block(json_object *a_req) {
    const char *l_host = s_str(a_req, "host");
    if (!l_host || !s_block_set(l_host, true)) return s_error("\"host\" is missing or not an IPv4 address");
    json_object *o = s_ok();
    json_object_object_add(o, "shut", json_object_new_uint64(s_block_shut_sockets()));
    return o;
}

// {"host"}: connects to the host go through again (the link manager dials it as it dials any
// peer it lost).
json_object *op_link_unblock(json_object *a_req) {
    const char *l_host = s_str(a_req, "host");
    if (!l_host || !s_block_set(l_host, false)) return s_error("\"host\" is missing or not an IPv4 address");
    return s_ok();
}

// {"words":[...]}: one line of a node command, dispatched as the command server dispatches it
// (its first word a command's name or an alias); rc and the reply text. Every word of the node
// answers in the JSON form (an array in the reply slot, given back as its text) but "node",
// which answers with a text (chain/node/cli/zyr_chain_node_cli_commands.h lists them): the slot
// is read by the word, whatever the request's "json" says (a JSON reply read as a text lost its
// array and gave back its bytes).
json_object *op_cli(json_object *a_req) {
    json_object *l_words = nullptr;
    if (!json_object_object_get_ex(a_req, "words", &l_words) || !json_object_is_type(l_words, json_type_array) ||
        !json_object_array_length(l_words))
        return s_error("\"words\" is missing");
    std::vector<std::string> l_args;
    for (size_t i = 0; i < json_object_array_length(l_words); i++)
        l_args.emplace_back(json_object_get_string(json_object_array_get_idx(l_words, i)));
    std::vector<char *> l_argv;
    for (std::string &w : l_args) l_argv.push_back(w.data());
    l_argv.push_back(nullptr);
    void *l_slot = nullptr;
    int l_rc = 0;
    const zyr_cli_cmd_t *l_cmd = zyr_cli_server_cmd_resolve(l_args[0].c_str(), nullptr);
    const bool l_json = l_cmd && strcmp(l_cmd->name, "node") != 0;
    if (!zyr_cli_server_cmd_exec((int)l_args.size(), l_argv.data(), &l_slot, 2, &l_rc))
        return s_error("no command " + l_args[0]);
    json_object *o = s_ok();
    json_object_object_add(o, "rc", json_object_new_int(l_rc));
    if (l_json) {
        json_object *l_reply = static_cast<json_object *>(l_slot);
        json_object_object_add(o, "text", json_object_new_string(l_reply ? json_object_to_json_string(l_reply) : ""));
        json_object_put(l_reply);
    } else {
        json_object_object_add(o, "text", json_object_new_string(l_slot ? static_cast<char *>(l_slot) : ""));
        free(l_slot);
    }
    return o;
}

// {"net"}: the network's transaction fee and the wallet it goes to, as its decrees left them.
json_object *op_net_fee(json_object *a_req) {
    net_args a;
    if (json_object *e = s_net_args(a_req, false, &a)) return e;
    uint256_t l_fee = {};
    zyr_chain_addr_t l_addr = {};
    json_object *o = s_ok();
    const bool l_set = zyr_chain_net_tx_get_fee(a.net->id, &l_fee, &l_addr);
    json_object_object_add(o, "set", json_object_new_boolean(l_set));
    json_object_object_add(o, "fee", json_object_new_string(zyr_uint256_to_char(l_fee, nullptr)));
    json_object_object_add(o, "addr", json_object_new_string(l_set ? zyr_chain_addr_to_str_static_(&l_addr).s : ""));
    return o;
}

json_object *op_exit(json_object *) {
    s_exit_requested = true;
    return s_ok();
}

const std::map<std::string, std::function<json_object *(json_object *)>> s_ops = {
    {"net_load", op_net_load},         // {"net"}: loads or reloads the network from the folder
    {"net_info", op_net_info},         // {"net"}: id, name, native ticker, state, chains
    {"net_state", op_net_state},       // {"net","state"}: "OFFLINE", "ONLINE", ... set at once
    {"net_go", op_net_go},             // {"net","state"}: asks the network's state machine for it
    {"net_links", op_net_links},       // {"net"}: the node addresses in the network's cluster of live links
    {"chain_atoms", op_chain_atoms},   // {"net","chain"}: every atom in order, as hexadecimal bytes
    {"chain_info", op_chain_info},     // {"net","chain"}: atom count, last atom hash, fork branches
    {"mempool_add", op_mempool_add},   // {"net","chain","data"}: a custom datum; its hash
    {"mempool_list", op_mempool_list}, // {"net","chain"}: the hashes waiting
    {"mempool_count", op_mempool_count}, // {"net","chain"}: how many datums wait
    {"mempool_add_datum", op_mempool_add_datum}, // {"net","chain","kind","payload"}: a datum; its hash
    {"mempool_pass", op_mempool_pass}, // {"net","chain"}: one pass of the node's mempool processing
    {"gdb_set", op_gdb_set},           // {"group","key","value"}
    {"gdb_get", op_gdb_get},           // {"group","key"}: found, value, del_ts, held
    {"gdb_set_batch", op_gdb_set_batch},  // {"group","records":[{"key","value"}|{"key","again":true}]}: rc, held
    {"balance", op_balance},           // {"net","addr","ticker"}: the ledger's balance
    {"ledger_tx", op_ledger_tx},       // {"net","hash"}: found in the ledger, its main ticker
    {"out_used", op_out_used},         // {"net","chain","hash","idx"}: spent, as the chain's blocks see it
    {"send", op_send},                 // {"addr","data"[,"type","count","size"]}: test-channel packets by address; refused
                                       // (the link held too much): how many were not sent
    {"received", op_received},         // [{"clear":true}]: test-channel packets received
    {"links", op_links},               // [{"addrs"}]: every peer of test-channel packets
                                       // and those asked for: up, packets received and sent, what the node holds for it
    {"log", op_log},                   // [{"lines":N}]: the last log lines
    {"disk_room", op_disk_room},       // {"room"[,"path"]}: writes under the folder may add room bytes more
    {"tessal_start", test_node::op_tessal_start},  // {"net","chain","key","validators"}: a session
    {"tessal_send", test_node::op_tessal_send},    // {"net","chain","type"[,"candidate","data"]}
    {"tessal_flood", test_node::op_tessal_flood},  // {"net","chain","type","key"[,"count","size","first"]}
    {"tessal_info", test_node::op_tessal_info},    // {"net","chain"}: messages, peer versions, parked, timer
    {"tessal_round", test_node::op_tessal_round},  // {"net","chain"}: rounds run from here on
    {"sign_key_hash", op_sign_key_hash},    // {"net"}: hash of the first TESSAL chain's signing key
    {"validator_check", op_validator_check}, // {"net","addr","hash"[,"ms"]}: the stake check over channel N
    {"chain_ch_capture", op_chain_ch_capture},   // {}: channel 'C' packets are kept, not handled
    {"chain_ch_send", op_chain_ch_send},         // {"net","chain","addr","type"[,"version","payload","num",
                                                 // "count","size"]}: refused: how many were not sent
    {"chain_ch_received", op_chain_ch_received}, // [{"clear":true}]: channel 'C' packets kept
    {"mem_info", op_mem_info},         // [{"trim":true}]: in_use, free, arena, mapped (mallinfo2), sqlite
    {"link_block", op_link_block},     // {"host"}: links toward the host cut: connects refused, sockets shut
    {"link_unblock", op_link_unblock}, // {"host"}: connects toward the host go through again
    {"net_fee", op_net_fee},           // {"net"}: set, fee, addr: the network's transaction fee
    {"cli", op_cli},                   // {"words"}: a node command line; rc, text
    {"exit", op_exit},
};

json_object *s_handle(const std::string &a_line) {
    if (a_line.size() > c_line_max) return s_error("control line too long");
    json_tokener *l_tok = json_tokener_new();
    json_object *l_req = json_tokener_parse_ex(l_tok, a_line.c_str(), (int)a_line.size());
    bool l_whole = json_tokener_get_error(l_tok) == json_tokener_success &&
                   l_tok->char_offset == (int)a_line.size();
    json_tokener_free(l_tok);
    if (!l_req || !l_whole || !json_object_is_type(l_req, json_type_object)) {
        json_object_put(l_req);
        return s_error("a control line is one JSON object");
    }
    const char *l_op = s_str(l_req, "op");
    auto it = l_op ? s_ops.find(l_op) : s_ops.end();
    json_object *l_reply = it == s_ops.end() ? s_error(std::string("unknown op ") + (l_op ? l_op : "(none)"))
                                             : it->second(l_req);
    json_object_put(l_req);
    return l_reply;
}

// ---- start-up ----
[[noreturn]] void s_fail_start(const std::string &a_error) {
    log_it(ZYR_LOG_ERROR, "Test node cannot start: %s", a_error.c_str());
    json_object *o = json_object_new_object();
    json_object_object_add(o, "ready", json_object_new_boolean(false));
    json_object_object_add(o, "error", json_object_new_string(a_error.c_str()));
    s_print(o);
    _exit(2);
}

}  // namespace

int main(int argc, char **argv) {
    signal(SIGPIPE, SIG_IGN);
    // Buffers of peers' bytes (unsent output, queued copies, reassemblies) come and go in large
    // blocks: a fixed threshold keeps them in mappings of their own, returned to the system when
    // freed, instead of letting the allocator raise it and keep them in the heap after a flood.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    zyr_log_set_print_callback(s_log_line);
    zyr_log_level_set(ZYR_LOG_INFO);
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--config" && i + 1 < argc)
            s_folder = argv[++i];
        else
            s_fail_start("unknown argument " + a + "; usage: zyr_test_node --config DIR");
    }
    if (s_folder.empty()) s_fail_start("no --config DIR");
    if (zyr_config_init(s_folder.c_str()) != 0) s_fail_start("configuration folder " + s_folder + " does not exist");
    if (!(g_config = zyr_config_open("node"))) s_fail_start("no readable node.cfg in " + s_folder);
    if (const char *l_disk = zyr_config_get_item_str_default(g_config, "test_disk", "path", nullptr))
        s_disk_set(l_disk, _zyr_config_get_item_int(g_config, "test_disk", "room", -1));
    if (const char *l_names = zyr_config_get_item_str_default(g_config, "test_names", "file", nullptr)) {
        s_names_file = new std::string(l_names);
        zyr_stream_server_set_resolver_internal(s_names_resolve);
    }
    uint16_t l_blocked_count = 0;
    char **l_blocked = zyr_config_get_array_str(g_config, "test_links", "blocked", &l_blocked_count);
    for (uint16_t i = 0; l_blocked && i < l_blocked_count; i++)
        if (!s_block_set(l_blocked[i], true)) s_fail_start(std::string("bad test_links:blocked host ") + l_blocked[i]);
    // The test channel 'T' is the test's own: a peer of the test's that dials the listener may
    // ask for it. The node's links open the node's channels alone.
    zyr_stream_ch_proc_add(c_test_ch, nullptr, nullptr, s_test_ch_packet_in, nullptr);
    std::string l_net_err = test_node::net_init(s_folder);
    if (!l_net_err.empty()) s_fail_start(l_net_err);
    json_object *l_nets = json_object_new_array();
    for (const std::string &l_name : test_node::net_names())
        json_object_array_add(l_nets, json_object_new_string(l_name.c_str()));
    log_it(ZYR_LOG_NOTICE, "Test node %s is up", s_addr_text(g_node_addr).c_str());
    json_object *l_hello = json_object_new_object();
    json_object_object_add(l_hello, "ready", json_object_new_boolean(true));
    json_object_object_add(l_hello, "addr", json_object_new_string(s_addr_text(g_node_addr).c_str()));
    json_object_object_add(l_hello, "pid", json_object_new_int((int)getpid()));
    json_object_object_add(l_hello, "nets", l_nets);
    s_print(l_hello);

    std::string l_line;
    while (!s_exit_requested && s_ctl_getline(&l_line)) s_print(s_handle(l_line));
    log_it(ZYR_LOG_NOTICE, "Test node %s ends", s_addr_text(g_node_addr).c_str());
    test_node::net_unload_all();
    zyr_config_close(g_config);
    g_config = nullptr;
    // Last: the processing threads' repeating timers (the link manager's, the synchronisation
    // driver's) are released with the threads.
    zyr_proc_thread_deinit();
    return 0;
}
