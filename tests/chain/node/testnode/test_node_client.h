// Starts test nodes (zyr_test_node), one process each, whose network files name their peers
// (linked over the nodes' listeners), and drives them over their control channels.
//
//     ZyrTestNodes nodes;                                  // folders under a fresh temporary folder
//     size_t a = nodes.add("a"), b = nodes.add("b");       // addresses of keys made from their names
//     nodes.addNetwork(a, "Dunmoor", 0xD01, "ZORB", {"main"});
//     nodes.peer(a, b);                                    // or peerOneWay(a, b), peerPairwise()
//     ASSERT_TRUE(nodes.startAll()) << nodes.error();
//     ZyrTestNodeReply r = nodes.command(a, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})");
//     ASSERT_TRUE(nodes.waitPeersUp("Dunmoor"));
//
// Every wait is bounded; a failed wait fails the test and prints the last log lines of every
// node. The destructor ends every node still running ("exit", then SIGKILL by process id after a
// bounded wait) and reaps it; a SIGABRT of the test process kills them too, and each node has
// SIGKILL as its parent-death signal, so no node outlives the test. The temporary folder is
// removed unless the test failed (its path is printed then). Header only; needs
// zyr_test::test_node_binary(). Use from the test's own thread.
#pragma once

#include "tests/support/zyr_test_paths.h"
#include <gtest/gtest.h>
#include <json-c/json.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "chain/wallet/zyr_chain_wallet.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/net/zyr_stream.h"
#include "tests/support/zyr_test_time.h"

// One reply line, parsed (an unparsable or missing line gives an empty object, ok() false).
class ZyrTestNodeReply {
public:
    explicit ZyrTestNodeReply(std::string line = {}) : m_text(std::move(line))
    {
        json_object *o = m_text.empty() ? nullptr : json_tokener_parse(m_text.c_str());
        if (o && !json_object_is_type(o, json_type_object)) {
            json_object_put(o);
            o = nullptr;
        }
        m_obj.reset(o ? o : json_object_new_object(), json_object_put);
    }
    const std::string &text() const { return m_text; }
    bool ok() const { return flag("ok"); }
    json_object *get(const char *key) const
    {
        json_object *v = nullptr;
        return json_object_object_get_ex(m_obj.get(), key, &v) ? v : nullptr;
    }
    std::string str(const char *key) const
    {
        json_object *v = get(key);
        return v && json_object_is_type(v, json_type_string) ? json_object_get_string(v) : std::string();
    }
    bool flag(const char *key) const
    {
        json_object *v = get(key);
        return v && json_object_is_type(v, json_type_boolean) && json_object_get_boolean(v);
    }
    int64_t num(const char *key) const
    {
        json_object *v = get(key);
        return v ? json_object_get_int64(v) : 0;
    }
    // Length of an array field (0 when it is none).
    size_t count(const char *key) const
    {
        json_object *v = get(key);
        return v && json_object_is_type(v, json_type_array) ? json_object_array_length(v) : 0;
    }
    // The array field's elements as JSON texts (strings as their bare text).
    std::vector<std::string> list(const char *key) const
    {
        std::vector<std::string> out;
        for (size_t i = 0; i < count(key); i++) {
            json_object *e = json_object_array_get_idx(get(key), i);
            out.push_back(json_object_is_type(e, json_type_string)
                              ? json_object_get_string(e)
                              : json_object_to_json_string_ext(e, JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE));
        }
        return out;
    }
    // The array field's objects, each as a reply of its own.
    std::vector<ZyrTestNodeReply> objects(const char *key) const
    {
        std::vector<ZyrTestNodeReply> out;
        for (const std::string &e : list(key))
            out.emplace_back(e);
        return out;
    }

private:
    std::string m_text;
    std::shared_ptr<json_object> m_obj;
};

class ZyrTestNodes {
public:
    // Deadlines of a quiet machine; every wait scales them by the harness's time factor.
    static constexpr int c_start_ms = 10000;  // to the ready line (certificate, networks)
    static constexpr int c_reply_ms = 5000;   // to any control reply
    static constexpr int c_exit_ms = 2000;    // from "exit" (or a signal) to the process's end

    // base: the folder the nodes' folders go into; empty: a fresh temporary folder of the
    // helper's own.
    explicit ZyrTestNodes(std::string base = {})
    {
        s_install_abort_handler();
        if (base.empty()) {
            std::string tmpl = (std::filesystem::temp_directory_path() / "zyr-test-nodes-XXXXXX").string();
            if (!mkdtemp(tmpl.data()))
                ADD_FAILURE() << "cannot make a temporary folder";
            m_base = tmpl;
            m_own_base = true;
        } else {
            m_base = base;
            std::filesystem::create_directories(m_base);
        }
    }
    ~ZyrTestNodes()
    {
        for (size_t i = 0; i < m_nodes.size(); i++)
            stop(i);
        if (m_own_base) {
            if (testing::Test::HasFailure())
                std::fprintf(stderr, "test nodes' folders kept in %s\n", m_base.c_str());
            else {
                std::error_code ec;
                std::filesystem::remove_all(m_base, ec);
            }
        }
    }
    ZyrTestNodes(const ZyrTestNodes &) = delete;
    ZyrTestNodes &operator=(const ZyrTestNodes &) = delete;

    // ---- set-up, before start ----

    // A node with its folder (node.cfg: its address, the in-memory global database, its
    // certificate folder "ca"; in "ca" its certificate "node-addr", made from key_seed, or from its
    // name when empty, so that the node's address, the one of its key, is known before it
    // starts); its index.
    size_t add(const std::string &name, const std::string &key_seed = {})
    {
        node n;
        n.name = name;
        n.folder = m_base + "/" + name;
        std::filesystem::create_directories(n.folder + "/network");
        n.addr = s_save_cert(n.folder + "/ca", "node-addr", key_seed.empty() ? "zyr test node " + name : key_seed);
        if (!n.addr)
            ADD_FAILURE() << "cannot make the certificate of node " << name;
        s_write(n.folder + "/node.cfg", "[general]\nnode_addr=" + s_addr_text(n.addr) +
                                            "\n[global_db]\ndriver=memory\n[resources]\nthreads_cnt=1\nca_folders=[" + n.folder + "/ca]\n");
        m_nodes.push_back(std::move(n));
        return m_nodes.size() - 1;
    }
    // One more line of node.cfg's section "general" (such as "seed_mode=true"), before start.
    void addGeneral(size_t i, const std::string &line) { addLine(i, "general", line); }
    // One more line of a section node.cfg has, before start.
    void addLine(size_t i, const std::string &section, const std::string &line)
    {
        const std::string path = m_nodes[i].folder + "/node.cfg", head = "[" + section + "]\n";
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string cfg = text.str();
        const size_t at = cfg.find(head);
        if (at == std::string::npos) {
            ADD_FAILURE() << path << " has no section " << section;
            return;
        }
        cfg.insert(at + head.size(), line + "\n");
        s_write(path, cfg);
    }
    // A wallet the node's commands find by its name (in its folder "wallets", which node.cfg
    // names), its one Dilithium key made from the seed; that key (the caller deletes it), NULL
    // when the wallet could not be made.
    zyr_enc_key_t *addWallet(size_t i, const std::string &name, const std::string &seed)
    {
        const std::string dir = m_nodes[i].folder + "/wallets";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const zyr_sign_type_t type = ZYR_SIGN_TYPE_DILITHIUM;
        zyr_chain_wallet_t *w =
            zyr_chain_wallet_create_with_seed_multi(name.c_str(), dir.c_str(), &type, 1, seed.data(), seed.size(), nullptr);
        zyr_enc_key_t *key = w ? zyr_chain_wallet_get_key(w, 0) : nullptr;
        if (w)
            zyr_chain_wallet_close(w);
        if (!key) {
            ADD_FAILURE() << "cannot make the wallet " << name;
            return nullptr;
        }
        if (!m_nodes[i].wallets_named) {
            addLine(i, "resources", "wallets_path=" + dir);
            m_nodes[i].wallets_named = true;
        }
        return key;
    }
    // A certificate the node finds by its name in its certificate folder, made from a seed the
    // test shares (an authority's key that every node knows).
    void addCert(size_t i, const std::string &name, const std::string &seed)
    {
        if (!s_save_cert(m_nodes[i].folder + "/ca", name, seed))
            ADD_FAILURE() << "cannot make the certificate " << name;
    }
    // The same certificate without its private key: another node's key, as its public
    // certificate names it.
    void addPublicCert(size_t i, const std::string &name, const std::string &seed)
    {
        if (!s_save_cert(m_nodes[i].folder + "/ca", name, seed, false))
            ADD_FAILURE() << "cannot make the public certificate " << name;
    }
    uint64_t addr(size_t i) const { return m_nodes[i].addr; }
    // The network's file and one file per chain (a transaction chain of blocks) in the node's folder.
    void addNetwork(size_t i, const std::string &net, uint64_t id, const std::string &ticker,
                    const std::vector<std::string> &chains, const std::string &general_extra = "")
    {
        const std::string dir = m_nodes[i].folder + "/network/";
        char idtext[24];
        std::snprintf(idtext, sizeof(idtext), "0x%016llX", (unsigned long long)id);
        s_write(dir + net + ".cfg", "[general]\nid=" + std::string(idtext) + "\nname=" + net + "\nnative_ticker=" + ticker +
                                          "\nnode-role=full\n" + general_extra);
        std::filesystem::create_directories(dir + net);
        uint64_t chain_id = 1;
        for (const std::string &c : chains)
            s_write(dir + net + "/" + c + ".cfg", "[chain]\nid=" + std::to_string(chain_id++) + "\nname=" + c +
                                                      "\nconsensus=none\ndatum_types=[transaction]\n"
                                                      "default_datum_types=[transaction]\n");
    }
    // Node i takes its peers' links: its node.cfg's section "server" listens on a loopback
    // address of its own (127.0.0.2 on, by index) at a port free now, and its link manager
    // retries within a second (section "link_manager"). Before start; the host and port, as
    // "host:port".
    std::string listen(size_t i)
    {
        node &n = m_nodes[i];
        if (!n.listen.empty())
            return n.listen;
        const std::string host = "127.0.0." + std::to_string(2 + i % 250);
        const uint16_t port = s_free_port(host);
        if (!port) {
            ADD_FAILURE() << "no free port on " << host;
            return {};
        }
        n.listen = host + ":" + std::to_string(port);
        std::ofstream(n.folder + "/node.cfg", std::ios::app)
            << "[server]\nenabled=true\nlisten-address=[" << n.listen << "]\n"
            << "[link_manager]\nreconnect_delay=1\ntimer_update_states=250\n";
        return n.listen;
    }
    // The lines of a network file's section "general" that name these nodes as its permanent
    // peers, by address and by the host and port each listens on (listen() is called for each).
    std::string peerLines(const std::vector<size_t> &peers)
    {
        std::string addrs, hosts;
        for (size_t j : peers) {
            addrs += (addrs.empty() ? "" : ",") + addrText(j);
            hosts += (hosts.empty() ? "" : ",") + listen(j);
        }
        return "permanent_nodes_addrs=[" + addrs + "]\npermanent_nodes_hosts=[" + hosts + "]\n";
    }
    // Nodes a and b name each other as permanent peers in every network file of theirs, by
    // address and by the host and port each listens on (listen()), so that their link managers
    // dial each other once the network leaves OFFLINE: the link a node's configuration makes.
    // Written into the files at each node's start.
    void peer(size_t a, size_t b)
    {
        listen(a);
        listen(b);
        m_peers.emplace_back(a, b);
    }
    // Only `from` names `to` (and dials it); `to` takes the link on its listener, as a node
    // takes one from a peer that is no permanent node of its own.
    void peerOneWay(size_t from, size_t to)
    {
        listen(to);
        m_dials.emplace_back(from, to);
    }
    void peerPairwise()
    {
        for (size_t a = 0; a < m_nodes.size(); a++)
            for (size_t b = a + 1; b < m_nodes.size(); b++)
                peer(a, b);
    }
    const std::string &folder(size_t i) const { return m_nodes[i].folder; }
    std::string addrText(size_t i) const { return s_addr_text(m_nodes[i].addr); }
    size_t size() const { return m_nodes.size(); }

    // Named peers a and b (peer(), peerOneWay()) start cut off from each other, as halves of a
    // network a firewall parts: each refuses to connect to the other's host (node.cfg's section
    // "test_links") until linkLive(a, b) lifts it. Before their start.
    void block(size_t a, size_t b)
    {
        if (!named_peers(a, b))
            ADD_FAILURE() << "nodes " << m_nodes[a].name << " and " << m_nodes[b].name << " are no named peers";
        else if (!blocked(a, b))
            m_blocked.emplace_back(a, b);
    }
    // Named peers that were cut off (block(), cut()) connect again, as two nodes that come to
    // reach each other: each node lets the other's host through and their link managers dial
    // as they dial any peer they lost. False (with error()) when one refused or they are no
    // named peers.
    bool linkLive(size_t a, size_t b)
    {
        if (!hosts_op(a, b, "link_unblock", "let through"))
            return false;
        m_blocked.erase(std::remove_if(m_blocked.begin(), m_blocked.end(),
                                       [&](const auto &p) {
                                           return (p.first == a && p.second == b) || (p.first == b && p.second == a);
                                       }),
                        m_blocked.end());
        return true;
    }

    // A fault at the link between running named peers a and b, as a pulled cable or a firewall
    // would make it: each shuts its sockets toward the other's host and refuses to connect to
    // it again (op "link_block") until linkLive. False (with error()) when one refused or they
    // are no named peers.
    bool cut(size_t a, size_t b)
    {
        if (!hosts_op(a, b, "link_block", "cut"))
            return false;
        if (!blocked(a, b))
            m_blocked.emplace_back(a, b);
        return true;
    }

    // ---- running ----

    // Starts every node not started yet; false (with error()) at the first that does not come up.
    bool startAll()
    {
        for (size_t i = 0; i < m_nodes.size(); i++)
            if (!m_nodes[i].pid && !start(i))
                return false;
        return true;
    }
    // Waits (bounded) until the network's cluster of live links on every node holds each node it
    // is a peer of (peer(), peerOneWay()) and is not cut off from (block(), cut()): their link
    // managers dialled, the networks announced themselves and counted the link. Links named so
    // come up once the networks leave OFFLINE. Nodes not running are left out.
    bool waitPeersUp(const std::string &net, int ms = 20000)
    {
        for (size_t i = 0; i < m_nodes.size(); i++) {
            std::vector<std::string> expected;
            for (const auto *pairs : {&m_peers, &m_dials})
                for (const auto &[a, b] : *pairs)
                    if ((a == i || b == i) && !blocked(a, b) && m_nodes[a == i ? b : a].pid)
                        expected.push_back(addrText(a == i ? b : a));
            if (expected.empty() || !m_nodes[i].pid)
                continue;
            if (!waitFor(i, "{\"op\":\"net_links\",\"net\":\"" + net + "\"}", [&](const ZyrTestNodeReply &r) {
                    const std::vector<std::string> got = r.list("links");
                    return std::all_of(expected.begin(), expected.end(), [&](const std::string &e) {
                        return std::find(got.begin(), got.end(), e) != got.end();
                    });
                }, ms))
                return false;
        }
        return true;
    }
    // Starts the node and waits (bounded) for its ready line; false when it ended or failed
    // instead, with error() saying how (its exit status and its error line).
    bool start(size_t i)
    {
        node &n = m_nodes[i];
        int ctl[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ctl) != 0)
            return fail("socketpair failed");
        if (!write_peers(i) || !write_blocked(i))
            return false;
        std::vector<std::string> args{zyr_test::test_node_binary(), "--config", n.folder};
        std::vector<char *> argv;
        for (auto &s : args)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        const std::string log = n.folder + "/node.log";
        int log_fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        pid_t parent = getpid();
        pid_t pid = fork();
        if (pid == 0) {
            // Only async-signal-safe calls until exec.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127);
            dup2(ctl[1], 0);
            dup2(ctl[1], 1);
            if (log_fd >= 0)
                dup2(log_fd, 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
        s_close(ctl[1]);
        s_close(log_fd);
        if (pid < 0) {
            s_close(ctl[0]);
            return fail("fork failed");
        }
        n.pid = pid;
        n.ctl = ctl[0];
        s_register_pid(pid);
        std::string line;
        if (!read_line(i, c_start_ms, &line)) {
            reap(i, c_exit_ms);
            return fail("node " + n.name + " did not start: " + statusText(i) + "\n" + logTail(i, 20));
        }
        ZyrTestNodeReply hello(line);
        if (!hello.flag("ready")) {
            reap(i, c_exit_ms);
            return fail("node " + n.name + " did not start: " + statusText(i) + ": " + hello.str("error"));
        }
        return true;
    }
    const std::string &error() const { return m_error; }

    // One control line; its reply (a failed test and an empty reply when none came in time).
    ZyrTestNodeReply command(size_t i, const std::string &json_line)
    {
        return command_ex(i, json_line, true);
    }
    // Sends the control line until the predicate holds for its reply, or the time (a quiet
    // machine's ms, scaled) is over (then the test fails with every node's last log lines).
    bool waitFor(size_t i, const std::string &json_line, const std::function<bool(const ZyrTestNodeReply &)> &pred,
                 int ms = 3000)
    {
        ZyrTestNodeReply last;
        if (reaches(i, json_line, pred, ms, &last))
            return true;
        ADD_FAILURE() << "node " << m_nodes[i].name << ": " << json_line << " did not reach the condition in "
                      << zyr_test::scaled_ms(ms) << " ms; last reply: " << last.text() << "\n"
                      << allLogTails(15);
        return false;
    }
    // The same wait for a state that may not come, whose absence is no failure (a probe: the
    // caller goes on and asks again); its last reply in `last` when given.
    bool reaches(size_t i, const std::string &json_line, const std::function<bool(const ZyrTestNodeReply &)> &pred,
                 int ms, ZyrTestNodeReply *last = nullptr)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(zyr_test::scaled_ms(ms));
        ZyrTestNodeReply reply;
        for (;;) {
            reply = command_ex(i, json_line, false);
            if (pred(reply))
                break;
            if (std::chrono::steady_clock::now() > end || !running(i)) {
                if (last)
                    *last = std::move(reply);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (last)
            *last = std::move(reply);
        return true;
    }

    // Sends the signal and waits (bounded) for the process to end; false when it did not.
    bool kill(size_t i, int sig = SIGKILL)
    {
        if (!m_nodes[i].pid)
            return false;
        ::kill(m_nodes[i].pid, sig);
        return reap(i, c_exit_ms);
    }
    // Ends the node: "exit", then SIGKILL after a bounded wait. True when it ended by itself
    // with status 0.
    bool stop(size_t i)
    {
        node &n = m_nodes[i];
        if (!n.pid)
            return n.ended && WIFEXITED(n.status) && WEXITSTATUS(n.status) == 0;
        s_send(n.ctl, "{\"op\":\"exit\"}\n");
        if (!reap(i, c_exit_ms)) {
            ::kill(n.pid, SIGKILL);
            if (!reap(i, c_exit_ms))
                ADD_FAILURE() << "node " << n.name << " (pid " << n.pid << ") did not end after SIGKILL";
            return false;
        }
        return WIFEXITED(n.status) && WEXITSTATUS(n.status) == 0;
    }
    bool running(size_t i)
    {
        if (m_nodes[i].pid)
            reap(i, 0);
        return m_nodes[i].pid != 0;
    }
    // The process id (0 once ended), and how it ended.
    pid_t pid(size_t i) const { return m_nodes[i].pid; }
    std::string statusText(size_t i) const
    {
        const node &n = m_nodes[i];
        if (!n.ended)
            return n.pid ? "running" : "not started";
        if (WIFEXITED(n.status))
            return "exited with status " + std::to_string(WEXITSTATUS(n.status));
        if (WIFSIGNALED(n.status))
            return "killed by signal " + std::to_string(WTERMSIG(n.status));
        return "ended";
    }
    // The last lines of the node's log file (also after it ended).
    std::string logTail(size_t i, size_t lines) const
    {
        std::ifstream f(m_nodes[i].folder + "/node.log");
        std::vector<std::string> all;
        for (std::string l; std::getline(f, l);)
            all.push_back(l);
        std::string out;
        for (size_t k = all.size() > lines ? all.size() - lines : 0; k < all.size(); k++)
            out += "  " + all[k] + "\n";
        return out;
    }
    std::string allLogTails(size_t lines) const
    {
        std::string out;
        for (size_t i = 0; i < m_nodes.size(); i++)
            out += "--- node " + m_nodes[i].name + " (" + statusText(i) + "), last log lines:\n" + logTail(i, lines);
        return out;
    }

private:
    struct node {
        std::string name, folder;
        uint64_t addr = 0;
        pid_t pid = 0;
        int ctl = -1;
        std::string buf;
        bool ended = false;
        int status = 0;
        std::string listen;  // "host:port" it listens on, empty when it does not
        bool cut_off = false;  // its node.cfg has named hosts it is cut off from (write_blocked)
        bool wallets_named = false;  // its node.cfg names its folder "wallets"
    };

    // The peers of node i (peer()) into each of its network files: "permanent_nodes_addrs"
    // lists them first (with the ones the file named before after them) and
    // "permanent_nodes_hosts" their hosts, position by position.
    bool write_peers(size_t i)
    {
        std::vector<size_t> peers;
        for (const auto &[a, b] : m_peers)
            if (a == i || b == i)
                peers.push_back(a == i ? b : a);
        for (const auto &[from, to] : m_dials)
            if (from == i)
                peers.push_back(to);
        if (peers.empty())
            return true;
        std::error_code ec;
        for (const auto &e : std::filesystem::directory_iterator(m_nodes[i].folder + "/network", ec)) {
            if (!e.is_regular_file() || e.path().extension() != ".cfg")
                continue;
            std::ifstream in(e.path());
            std::vector<std::string> lines, named;
            for (std::string l; std::getline(in, l);) {
                if (l.rfind("permanent_nodes_addrs=[", 0) == 0 && l.back() == ']') {
                    std::stringstream list(l.substr(23, l.size() - 24));
                    for (std::string item; std::getline(list, item, ',');)
                        named.push_back(item);
                    continue;
                }
                if (l.rfind("permanent_nodes_hosts=", 0) == 0)
                    continue;
                lines.push_back(l);
            }
            std::string addrs, hosts;
            for (size_t j : peers) {
                addrs += (addrs.empty() ? "" : ",") + addrText(j);
                hosts += (hosts.empty() ? "" : ",") + m_nodes[j].listen;
            }
            for (const std::string &other : named)
                if (std::none_of(peers.begin(), peers.end(), [&](size_t j) { return addrText(j) == other; }))
                    addrs += "," + other;
            std::string text;
            for (const std::string &l : lines) {
                text += l + "\n";
                if (l == "[general]")
                    text += "permanent_nodes_addrs=[" + addrs + "]\npermanent_nodes_hosts=[" + hosts + "]\n";
            }
            s_write(e.path().string(), text);
        }
        return true;
    }
    // Named peers a and b each get the op with the other's host (a node that only dials has no
    // host of its own: its peer's host is handled at it alone). False (with error()) when one
    // refused or they are no named peers.
    bool hosts_op(size_t a, size_t b, const std::string &op, const std::string &what)
    {
        if (!named_peers(a, b))
            return fail("nodes " + m_nodes[a].name + " and " + m_nodes[b].name + " are no named peers");
        for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
            if (m_nodes[y].listen.empty())
                continue;
            ZyrTestNodeReply r = command(x, "{\"op\":\"" + op + "\",\"host\":\"" + m_nodes[y].listen + "\"}");
            if (!r.ok())
                return fail("node " + m_nodes[x].name + " did not " + what + " " + m_nodes[y].name + ": " + r.text());
        }
        return true;
    }
    // One names the other (peer(), peerOneWay()).
    bool named_peers(size_t a, size_t b) const
    {
        auto pair_of = [&](const auto &p) {
            return (p.first == a && p.second == b) || (p.first == b && p.second == a);
        };
        return std::any_of(m_peers.begin(), m_peers.end(), pair_of) ||
               std::any_of(m_dials.begin(), m_dials.end(), pair_of);
    }
    bool blocked(size_t a, size_t b) const
    {
        return std::any_of(m_blocked.begin(), m_blocked.end(), [&](const auto &p) {
            return (p.first == a && p.second == b) || (p.first == b && p.second == a);
        });
    }
    // Node i's section "test_links" of node.cfg: the hosts of the peers it is cut off from now,
    // in place of the ones it named at an earlier start. A node never cut off keeps its file
    // as the test left it.
    bool write_blocked(size_t i)
    {
        std::string hosts;
        for (const auto &[a, b] : m_blocked)
            if ((a == i || b == i) && !m_nodes[a == i ? b : a].listen.empty())
                hosts += (hosts.empty() ? "" : ",") + m_nodes[a == i ? b : a].listen;
        if (hosts.empty() && !m_nodes[i].cut_off)
            return true;
        m_nodes[i].cut_off = true;
        const std::string path = m_nodes[i].folder + "/node.cfg";
        std::ifstream in(path);
        std::string text;
        bool skip = false;
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l[0] == '[')
                skip = l == "[test_links]";
            if (!skip)
                text += l + "\n";
        }
        if (!hosts.empty())
            text += "[test_links]\nblocked=[" + hosts + "]\n";
        s_write(path, text);
        return true;
    }
    bool fail(const std::string &text)
    {
        m_error = text;
        return false;
    }

    ZyrTestNodeReply command_ex(size_t i, const std::string &json_line, bool report)
    {
        node &n = m_nodes[i];
        std::string line;
        if (!n.pid || !s_send(n.ctl, json_line + "\n") || !read_line(i, c_reply_ms, &line)) {
            if (report)
                ADD_FAILURE() << "node " << n.name << " (" << statusText(i) << ") gave no reply to " << json_line
                              << "\n"
                              << logTail(i, 20);
            return ZyrTestNodeReply();
        }
        return ZyrTestNodeReply(line);
    }

    // One line from the node's control channel within ms (a quiet machine's, scaled); false on
    // time-out or its end.
    bool read_line(size_t i, int ms, std::string *out)
    {
        node &n = m_nodes[i];
        auto end = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::milliseconds(ms));
        for (;;) {
            size_t nl = n.buf.find('\n');
            if (nl != std::string::npos) {
                *out = n.buf.substr(0, nl);
                n.buf.erase(0, nl + 1);
                return true;
            }
            int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            if (left <= 0 || n.ctl < 0)
                return false;
            pollfd p = {n.ctl, POLLIN, 0};
            int rc = poll(&p, 1, left);
            if (rc < 0 && errno == EINTR)
                continue;
            if (rc <= 0)
                return false;
            char chunk[4096];
            ssize_t got = recv(n.ctl, chunk, sizeof(chunk), 0);
            if (got <= 0) {
                s_close(n.ctl);
                reap(i, c_exit_ms);
                return false;
            }
            n.buf.append(chunk, (size_t)got);
        }
    }

    // Waits up to ms (a quiet machine's, scaled) for the process's end; true once it ended (and
    // was reaped).
    bool reap(size_t i, int ms)
    {
        node &n = m_nodes[i];
        if (!n.pid)
            return true;
        auto end = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::milliseconds(ms));
        for (;;) {
            pid_t r = waitpid(n.pid, &n.status, WNOHANG);
            if (r == n.pid || (r < 0 && errno == ECHILD)) {
                s_unregister_pid(n.pid);
                n.pid = 0;
                n.ended = true;
                s_close(n.ctl);
                return true;
            }
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    static std::string s_addr_text(uint64_t a)
    {
        char buf[24];
        std::snprintf(buf, sizeof(buf), "%04X::%04X::%04X::%04X", (unsigned)(a >> 48) & 0xFFFF,
                      (unsigned)(a >> 32) & 0xFFFF, (unsigned)(a >> 16) & 0xFFFF, (unsigned)a & 0xFFFF);
        return buf;
    }
    // Saves folder/name.vcert, a certificate whose key is made from the seed (its public part
    // alone unless with_private); the node address its key stands for (0 when it could not be made).
    static uint64_t s_save_cert(const std::string &folder, const std::string &name, const std::string &seed,
                                bool with_private = true)
    {
        zyr_cert_t *cert =
            zyr_cert_generate_mem_with_seed(name.c_str(), ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, seed.data(), seed.size());
        if (!cert)
            return 0;
        uint64_t addr = 0;
        if (zyr_sign_t *sign = zyr_sign_create(cert->enc_key, "", 0)) {
            addr = zyr_stream_node_addr_from_sign(sign).uint64;
            free(sign);
        }
        if (!with_private) {
            // The same key, its public part alone.
            size_t size = 0;
            uint8_t *pub = zyr_enc_key_serialize_pub_key(cert->enc_key, &size);
            zyr_enc_key_t *key = pub ? zyr_enc_key_new(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM) : nullptr;
            const bool ok = key && zyr_enc_key_deserialize_pub_key(key, pub, size) == 0;
            free(pub);
            if (!ok) {
                zyr_enc_key_delete(key);
                zyr_cert_delete(cert);
                return 0;
            }
            zyr_enc_key_delete(cert->enc_key);
            cert->enc_key = key;
        }
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (zyr_cert_file_save(cert, (folder + "/" + name + ".vcert").c_str()) != 0)
            addr = 0;
        zyr_cert_delete(cert);
        return addr;
    }
    // A port for a node to listen on, its own among all the test processes of the machine. A
    // port found free by bind(0) and let go could be taken by another test before the node
    // listened on it (the node then ended with errno 98 at its start, once in a 15-core run).
    // So the port comes from below the kernel's range of ephemeral ports (those bind(0) and
    // outgoing links take), and is claimed by a lock on its byte of one file that every test
    // process shares, held until this process ends (restarts of the node keep it), and only
    // once it is free on the host. Where the file cannot be opened, the probe alone chooses.
    static uint16_t s_free_port(const std::string &host)
    {
        static std::mutex s_lock;
        static std::set<uint16_t> s_claimed;  // this process's: its own locks do not refuse it
        static int s_fd = -2;
        std::lock_guard<std::mutex> l(s_lock);
        if (s_fd == -2)
            s_fd = open("/tmp/zyr-test-node-ports.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        if (inet_pton(AF_INET, host.c_str(), &a.sin_addr) != 1)
            return 0;
        const auto bindable = [&](uint16_t port) {
            int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in b = a;
            b.sin_port = htons(port);
            socklen_t len = sizeof(b);
            const bool ok = fd >= 0 && bind(fd, (sockaddr *)&b, sizeof(b)) == 0 && getsockname(fd, (sockaddr *)&b, &len) == 0;
            if (fd >= 0)
                close(fd);
            return ok ? ntohs(b.sin_port) : uint16_t(0);
        };
        if (s_fd < 0)
            return bindable(0);
        unsigned low = 10000, ephemeral = 32768;
        if (FILE *f = fopen("/proc/sys/net/ipv4/ip_local_port_range", "r")) {
            if (fscanf(f, "%u", &ephemeral) != 1)
                ephemeral = 32768;
            fclose(f);
        }
        if (ephemeral <= low + 1000)
            return bindable(0);
        const unsigned span = ephemeral - low;
        const unsigned first = (unsigned)getpid() * 7919u % span;  // processes start apart
        for (unsigned i = 0; i < span; i++) {
            const uint16_t port = uint16_t(low + (first + i) % span);
            if (s_claimed.count(port))
                continue;
            struct flock fl = {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            fl.l_start = port;
            fl.l_len = 1;
            if (fcntl(s_fd, F_OFD_SETLK, &fl) != 0)
                continue;  // another test process holds it
            if (bindable(port) == port) {
                s_claimed.insert(port);
                return port;
            }
            fl.l_type = F_UNLCK;
            (void)fcntl(s_fd, F_OFD_SETLK, &fl);
        }
        return bindable(0);
    }
    static void s_write(const std::string &path, const std::string &text)
    {
        std::ofstream f(path, std::ios::trunc);
        f << text;
        if (!f)
            ADD_FAILURE() << "cannot write " << path;
    }
    static void s_close(int &fd)
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    static bool s_send(int fd, const std::string &text)
    {
        size_t off = 0;
        while (fd >= 0 && off < text.size()) {
            ssize_t n = send(fd, text.data() + off, text.size() - off, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            off += (size_t)n;
        }
        return fd >= 0;
    }

    // The process ids a SIGABRT of the test process kills.
    static constexpr size_t c_pid_slots = 64;
    static std::atomic<pid_t> *s_pids()
    {
        static std::atomic<pid_t> pids[c_pid_slots];
        return pids;
    }
    static void s_register_pid(pid_t pid)
    {
        for (size_t k = 0; k < c_pid_slots; k++) {
            pid_t zero = 0;
            if (s_pids()[k].compare_exchange_strong(zero, pid))
                return;
        }
    }
    static void s_unregister_pid(pid_t pid)
    {
        for (size_t k = 0; k < c_pid_slots; k++) {
            pid_t p = pid;
            s_pids()[k].compare_exchange_strong(p, 0);
        }
    }
    static void s_on_abort(int sig)
    {
        for (size_t k = 0; k < c_pid_slots; k++) {
            pid_t p = s_pids()[k].load();
            if (p > 0)
                ::kill(p, SIGKILL);
        }
        signal(sig, SIG_DFL);
        raise(sig);
    }
    static void s_install_abort_handler()
    {
        static bool installed = false;
        if (installed)
            return;
        installed = true;
        struct sigaction sa = {};
        sa.sa_handler = s_on_abort;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND;
        sigaction(SIGABRT, &sa, nullptr);
    }

    std::string m_base;
    bool m_own_base = false;
    std::vector<node> m_nodes;
    std::vector<std::pair<size_t, size_t>> m_peers;  // peer(): named in each other's network files
    std::vector<std::pair<size_t, size_t>> m_dials;  // peerOneWay(): (from, to), named in from's files
    std::vector<std::pair<size_t, size_t>> m_blocked;  // block(), cut(): named peers cut off from each other
    std::string m_error;
};
