// How the listener's tables are shared out by address group (see zyr_stream_server_bounds.h).
#include "sdk/net/zyr_stream_server_bounds.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <thread>
#include <system_error>
#include <atomic>
#include <cassert>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "sdk/core/zyr_clock.h"

#include "sdk/net/zyr_addr_group.h"
#include "sdk/net/zyr_stream_server_places.h"

namespace {

// Kept addresses: those given as addresses (for the process), and those the configured names
// resolve to now (each name's own list, replaced at each resolution). An address counts once
// for each of them that names it.
std::mutex s_kept_mtx;
std::unordered_map<std::string, size_t> s_kept;
std::unordered_set<std::string> s_kept_literal;
constexpr size_t c_kept_addresses_max = 1024;
constexpr size_t c_name_addresses_max = 16;  // of one name's answer, the first kept

std::string s_hex(const uint8_t *a_bytes, size_t a_count) {
    std::string l_out;
    char l_two[3];
    for (size_t i = 0; i < a_count; i++) {
        snprintf(l_two, sizeof(l_two), "%02x", a_bytes[i]);
        l_out += l_two;
    }
    return l_out;
}

zyr_stream_server_origin s_origin_v4(const struct in_addr &a_addr) {
    zyr_stream_server_origin l_o;
    char l_text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &a_addr, l_text, sizeof(l_text));
    struct sockaddr_storage l_ss = {};
    l_ss.ss_family = AF_INET;
    ((struct sockaddr_in *)&l_ss)->sin_addr = a_addr;
    char l_group[ZYR_ADDR_GROUP_SIZE];
    zyr_addr_group_of(&l_ss, l_group);
    l_o.address = l_o.source = l_text;
    l_o.group = l_group;
    return l_o;
}

zyr_stream_server_origin s_origin_v6(const struct in6_addr &a_addr) {
    // An IPv4 address mapped into IPv6 is that IPv4 address.
    if (IN6_IS_ADDR_V4MAPPED(&a_addr)) {
        struct in_addr l_v4;
        memcpy(&l_v4, a_addr.s6_addr + 12, 4);
        return s_origin_v4(l_v4);
    }
    zyr_stream_server_origin l_o;
    char l_text[INET6_ADDRSTRLEN] = "";
    inet_ntop(AF_INET6, &a_addr, l_text, sizeof(l_text));
    // One that carries an IPv4 host's address (6to4, Teredo, NAT64) is that host's source and
    // group, under its own address.
    struct in_addr l_carried;
    if (zyr_addr_v4_in_v6(&a_addr, &l_carried)) {
        l_o = s_origin_v4(l_carried);
        l_o.address = l_text;
        return l_o;
    }
    l_o.address = l_text;
    struct sockaddr_storage l_ss = {};
    l_ss.ss_family = AF_INET6;
    ((struct sockaddr_in6 *)&l_ss)->sin6_addr = a_addr;
    char l_group[ZYR_ADDR_GROUP_SIZE];
    zyr_addr_group_of(&l_ss, l_group);
    l_o.source = "6:" + s_hex(a_addr.s6_addr, 8);
    l_o.group = l_group;
    return l_o;
}

bool s_address_kept(const std::string &a_address) {
    std::lock_guard<std::mutex> l(s_kept_mtx);
    return s_kept.count(a_address) != 0;
}

zyr_stream_server_origin s_with_kept(zyr_stream_server_origin a_o) {
    a_o.kept = s_address_kept(a_o.address);
    return a_o;
}

// The origin of an address text (an IPv4 or IPv6 address); a text that is neither is a source
// and a group of its own.
zyr_stream_server_origin s_origin_of_text(const std::string &a_address) {
    struct in_addr l_v4;
    struct in6_addr l_v6;
    if (inet_pton(AF_INET, a_address.c_str(), &l_v4) == 1) return s_with_kept(s_origin_v4(l_v4));
    if (inet_pton(AF_INET6, a_address.c_str(), &l_v6) == 1) return s_with_kept(s_origin_v6(l_v6));
    zyr_stream_server_origin l_o;
    l_o.address = a_address;
    l_o.source = l_o.group = "?" + a_address;
    return l_o;
}

}  // namespace

zyr_stream_server_origin zyr_stream_server_origin_of(const struct sockaddr_storage *a_addr) {
    if (a_addr->ss_family == AF_INET) return s_with_kept(s_origin_v4(((const struct sockaddr_in *)a_addr)->sin_addr));
    if (a_addr->ss_family == AF_INET6)
        return s_with_kept(s_origin_v6(((const struct sockaddr_in6 *)a_addr)->sin6_addr));
    zyr_stream_server_origin l_o;
    l_o.source = l_o.group = "?";
    return l_o;
}

namespace {

// The address text as the listener writes it; "" when the text is no address.
std::string s_address_text(const std::string &a_text) {
    const zyr_stream_server_origin l_o = s_origin_of_text(a_text);
    return l_o.address.empty() || l_o.source[0] == '?' ? std::string() : l_o.address;
}

// Under s_kept_mtx.
void s_kept_add(const std::string &a_address) { s_kept[a_address]++; }
void s_kept_drop(const std::string &a_address) {
    auto it = s_kept.find(a_address);
    if (it != s_kept.end() && !--it->second) s_kept.erase(it);
}

int s_keep_text(const std::string &a_text) {
    const std::string l_address = s_address_text(a_text);
    if (l_address.empty()) return -1;
    std::lock_guard<std::mutex> l(s_kept_mtx);
    if (s_kept_literal.count(l_address)) return 1;
    if (!s_kept.count(l_address) && s_kept.size() >= c_kept_addresses_max) return -2;
    s_kept_literal.insert(l_address);
    const bool l_new = !s_kept.count(l_address);
    s_kept_add(l_address);
    return l_new ? 0 : 1;
}

// Host names given to zyr_stream_server_keep_address, each resolved on a thread of its own (the
// resolver may wait without end): when it was last asked, what it answered then (its
// addresses, kept from then until its next answer), whether an answer is awaited, and whether
// addresses came that no call has been told of yet.
struct name_state {
    uint64_t asked_ms = 0;
    bool asking = false, answered = false, told = true;
    bool full = false;  // the kept list had no room for some of its addresses
    std::vector<std::string> addresses;
};
std::mutex s_names_mtx;
std::unordered_map<std::string, name_state> s_names;
size_t s_resolutions = 0, s_resolving = 0;
constexpr uint64_t c_name_resolve_ms = 60000;
constexpr size_t c_resolving_max = 8;  // resolver threads at once (one that never returns holds one)
// The resolver, replaceable by tests: the addresses a name has now (empty: none).
std::atomic<zyr_stream_server_resolver_t> s_resolver{nullptr};
// Set as the process ends (before the tables above go): a resolver thread that answers then
// leaves them alone.
std::atomic<bool> s_ending{false};
struct ending_guard {
    ~ending_guard() { s_ending.store(true); }
} s_ending_guard;

std::vector<std::string> s_resolve_system(const char *a_name) {
    std::vector<std::string> l_out;
    struct addrinfo l_hints = {}, *l_res = nullptr;
    l_hints.ai_socktype = SOCK_STREAM;
    if (getaddrinfo(a_name, nullptr, &l_hints, &l_res) != 0 || !l_res) return l_out;
    for (struct addrinfo *l_ai = l_res; l_ai; l_ai = l_ai->ai_next) {
        if (l_ai->ai_family != AF_INET && l_ai->ai_family != AF_INET6) continue;
        struct sockaddr_storage l_ss = {};
        memcpy(&l_ss, l_ai->ai_addr, std::min((size_t)l_ai->ai_addrlen, sizeof(l_ss)));
        l_out.push_back(zyr_stream_server_origin_of(&l_ss).address);
    }
    freeaddrinfo(l_res);
    return l_out;
}

// A name's answer came: its kept addresses are those of the answer (the first
// c_name_addresses_max distinct ones, as far as the kept list has room), and no others.
void s_name_answered(const std::string &a_name, const std::vector<std::string> &a_answer) {
    std::vector<std::string> l_now;
    for (const std::string &l_a : a_answer) {
        const std::string l_text = s_address_text(l_a);
        if (!l_text.empty() && std::find(l_now.begin(), l_now.end(), l_text) == l_now.end() &&
            l_now.size() < c_name_addresses_max)
            l_now.push_back(l_text);
    }
    std::lock_guard<std::mutex> ln(s_names_mtx);
    name_state &l_n = s_names[a_name];
    l_n.asking = false;
    l_n.answered = true;
    std::lock_guard<std::mutex> lk(s_kept_mtx);
    for (const std::string &l_a : l_n.addresses) s_kept_drop(l_a);
    std::vector<std::string> l_kept;
    l_n.full = false;
    for (const std::string &l_a : l_now) {
        if (!s_kept.count(l_a) && s_kept.size() >= c_kept_addresses_max) {
            l_n.full = true;
            continue;
        }
        if (std::find(l_n.addresses.begin(), l_n.addresses.end(), l_a) == l_n.addresses.end()) l_n.told = false;
        s_kept_add(l_a);
        l_kept.push_back(l_a);
    }
    l_n.addresses.swap(l_kept);
}

std::mutex s_nodes_mtx;
std::unordered_set<uint64_t> s_nodes_kept;
// Node addresses linked before, shared by the address group each linked from: past the bound
// the group holding the most loses its oldest, so a crowd's ever new node keys push out only
// its own.
struct linked_node {
    uint64_t turn;
    std::string group;
};
std::unordered_map<uint64_t, linked_node> s_nodes_linked;
std::unordered_map<std::string, std::deque<std::pair<uint64_t, uint64_t>>> s_nodes_linked_order;  // by group
std::unordered_map<std::string, size_t> s_nodes_linked_by_group;
uint64_t s_nodes_linked_turn = 0;

// Drops the oldest node of the group (stale turns of nodes linked again are skipped); false
// when it held none.
bool s_linked_drop_oldest(const std::string &a_group) {
    auto &l_order = s_nodes_linked_order[a_group];
    bool l_dropped = false;
    while (!l_order.empty() && !l_dropped) {
        const auto [l_node, l_turn] = l_order.front();
        l_order.pop_front();
        auto it = s_nodes_linked.find(l_node);
        if (it == s_nodes_linked.end() || it->second.turn != l_turn) continue;
        s_nodes_linked.erase(it);
        if (!--s_nodes_linked_by_group[a_group]) s_nodes_linked_by_group.erase(a_group);
        l_dropped = true;
    }
    if (l_order.empty()) s_nodes_linked_order.erase(a_group);
    return l_dropped;
}

}  // namespace

extern "C" int zyr_stream_server_keep_address(const char *a_host) {
    if (!a_host || !*a_host) return -1;
    // An address text as it stands; a name by each address it resolves to now.
    const int l_rc = s_keep_text(a_host);
    if (l_rc != -1) return l_rc;
    // Only a text with a host name's form goes to the resolver.
    const size_t l_len = strlen(a_host);
    if (l_len > 253 || a_host[0] == '-' || a_host[0] == '.') return -1;
    for (size_t i = 0; i < l_len; i++) {
        const char c = a_host[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'))
            return -1;
    }
    // Asked at most once each c_name_resolve_ms (the link manager names its configured peers at
    // each of its passes), on a thread of its own: the call answers at once from the last
    // answer, and never waits for the resolver.
    const std::string l_name(a_host);
    const uint64_t l_now = zyr_clock_mono_ms();
    bool l_ask = false;
    int l_out;
    {
        std::lock_guard<std::mutex> l(s_names_mtx);
        auto it = s_names.find(l_name);
        if (it == s_names.end() && s_names.size() >= c_kept_addresses_max) return -2;
        name_state &l_n = s_names[l_name];
        if (!l_n.asking && s_resolving < c_resolving_max &&
            (!l_n.asked_ms || l_now < l_n.asked_ms || l_now - l_n.asked_ms >= c_name_resolve_ms)) {
            l_n.asking = l_ask = true;
            l_n.asked_ms = l_now ? l_now : 1;
            s_resolutions++;
            s_resolving++;
        }
        if (!l_n.answered) l_out = -3;
        else if (!l_n.told) l_out = 0;
        else if (!l_n.addresses.empty()) l_out = 1;
        else l_out = l_n.full ? -2 : -1;
        if (l_n.answered) l_n.told = true;
    }
    if (l_ask) {
        try {
            std::thread([l_name] {
                const zyr_stream_server_resolver_t l_hook = s_resolver.load();
                const std::vector<std::string> l_answer = l_hook ? l_hook(l_name.c_str()) : s_resolve_system(l_name.c_str());
                if (s_ending.load()) return;
                s_name_answered(l_name, l_answer);
                std::lock_guard<std::mutex> l(s_names_mtx);
                s_resolving--;
            }).detach();
        } catch (const std::system_error &) {
            std::lock_guard<std::mutex> l(s_names_mtx);
            s_names[l_name].asking = false;
            s_resolving--;
        }
    }
    return l_out;
}

void zyr_stream_server_set_resolver_internal(zyr_stream_server_resolver_t a_resolver) { s_resolver.store(a_resolver); }

size_t zyr_stream_server_resolutions_internal(void) {
    std::lock_guard<std::mutex> l(s_names_mtx);
    return s_resolutions;
}

extern "C" void zyr_stream_server_keep_node(uint64_t a_node_addr) {
    if (!a_node_addr) return;
    std::lock_guard<std::mutex> l(s_nodes_mtx);
    if (s_nodes_kept.size() < c_kept_addresses_max) s_nodes_kept.insert(a_node_addr);
}

bool zyr_stream_server_node_kept(uint64_t a_node_addr) {
    std::lock_guard<std::mutex> l(s_nodes_mtx);
    return a_node_addr && s_nodes_kept.count(a_node_addr);
}

void zyr_stream_server_node_linked(uint64_t a_node_addr, const std::string &a_group) {
    if (!a_node_addr) return;
    std::lock_guard<std::mutex> l(s_nodes_mtx);
    const uint64_t l_turn = ++s_nodes_linked_turn;
    auto it = s_nodes_linked.find(a_node_addr);
    if (it != s_nodes_linked.end() && !--s_nodes_linked_by_group[it->second.group]) {
        s_nodes_linked_by_group.erase(it->second.group);
        s_nodes_linked_order.erase(it->second.group);  // only stale turns left there
    }
    s_nodes_linked[a_node_addr] = {l_turn, a_group};
    s_nodes_linked_by_group[a_group]++;
    auto &l_order = s_nodes_linked_order[a_group];
    l_order.emplace_back(a_node_addr, l_turn);
    if (l_order.size() > 2 * s_nodes_linked_by_group[a_group] + 16) {  // stale turns of nodes linked again
        std::deque<std::pair<uint64_t, uint64_t>> l_live;
        for (const auto &l_e : l_order) {
            auto n = s_nodes_linked.find(l_e.first);
            if (n != s_nodes_linked.end() && n->second.turn == l_e.second) l_live.push_back(l_e);
        }
        l_order.swap(l_live);
    }
    while (s_nodes_linked.size() > c_nodes_linked_max) {
        const std::string *l_most = nullptr;
        size_t l_most_count = 0;
        for (const auto &[l_group, l_count] : s_nodes_linked_by_group)
            if (l_count > l_most_count) {
                l_most = &l_group;
                l_most_count = l_count;
            }
        if (!l_most || !s_linked_drop_oldest(std::string(*l_most))) break;
    }
}

bool zyr_stream_server_node_known(uint64_t a_node_addr) {
    std::lock_guard<std::mutex> l(s_nodes_mtx);
    return a_node_addr && (s_nodes_kept.count(a_node_addr) || s_nodes_linked.count(a_node_addr));
}

// ---- places ----

zyr_stream_server_places::verdict zyr_stream_server_places::judge(const zyr_stream_server_origin &a_origin,
                                                                  bool a_own_oldest, uint64_t *a_victim,
                                                                  bool a_quiet,
                                                                  const std::unordered_set<uint64_t> *a_spared) const {
    *a_victim = 0;
    auto l_refuse_or_own = [&]() {
        if (!a_own_oldest) return REFUSE;
        *a_victim = victim_of_source(a_origin.source);
        return *a_victim ? EVICT : REFUSE;
    };
    if (a_origin.kept) {
        auto it = m_kept_by_source.find(a_origin.source);
        const size_t l_mine = it == m_kept_by_source.end() ? 0 : it->second;
        if (l_mine >= m_share.per_source) return l_refuse_or_own();
        if (m_kept < m_share.kept) return PLACE;
        // Kept places full: it stands with the strangers.
    }
    const size_t l_source = of_source(a_origin.source), l_group = of_group(a_origin.group);
    if (l_source >= m_share.per_source) return l_refuse_or_own();
    const size_t l_reserve = a_quiet ? 0 : m_share.quiet_reserve;
    if (l_group + l_reserve >= m_share.per_group) {
        size_t l_largest = 0;
        uint64_t l_id = victim_of_largest_source(a_origin.group, &l_largest, a_spared);
        if (!l_id || l_largest <= l_source) return l_refuse_or_own();
        *a_victim = l_id;
        return EVICT;
    }
    if (m_strangers + l_reserve < m_share.total) return PLACE;
    // The group holding the most pays; the newcomer's own when it holds as much, else of the
    // groups holding as many the one whose place goes first.
    size_t l_most_count = l_group;
    for (const auto &[l_name, l_count] : m_by_group) l_most_count = std::max(l_most_count, l_count);
    if (l_most_count == l_group) {
        size_t l_largest = 0;
        const uint64_t l_id = victim_of_largest_source(a_origin.group, &l_largest, a_spared);
        if (!l_id || l_largest <= l_source) return l_refuse_or_own();
        *a_victim = l_id;
        return EVICT;
    }
    uint64_t l_best = 0;
    size_t l_best_count = 0;
    for (const auto &[l_name, l_count] : m_by_group) {
        if (l_count != l_most_count) continue;
        size_t l_largest = 0;
        const uint64_t l_id = victim_of_largest_source(l_name, &l_largest, a_spared);
        if (l_id && (!l_best || l_largest > l_best_count ||
                     (l_largest == l_best_count && goes_first(m_places.at(l_id), m_places.at(l_best))))) {
            l_best = l_id;
            l_best_count = l_largest;
        }
    }
    if (!l_best) return l_refuse_or_own();
    *a_victim = l_best;
    return EVICT;
}

void zyr_stream_server_places::add(uint64_t a_id, const zyr_stream_server_origin &a_origin, uint64_t a_since,
                                   bool a_owed) {
    assert(!m_places.count(a_id));
    const bool l_kept = a_origin.kept && m_kept < m_share.kept;
    m_places[a_id] = {a_origin.source, a_origin.group, l_kept, a_since, 0, a_owed, false};
    if (l_kept) {
        m_kept++;
        m_kept_by_source[a_origin.source]++;
    } else {
        m_strangers++;
        m_by_source[a_origin.source]++;
        m_by_group[a_origin.group]++;
    }
}

void zyr_stream_server_places::owe(uint64_t a_id, bool a_owed) {
    auto it = m_places.find(a_id);
    if (it != m_places.end()) it->second.owed = a_owed;
}

void zyr_stream_server_places::started(uint64_t a_id) {
    auto it = m_places.find(a_id);
    if (it != m_places.end()) it->second.started = true;
}

bool zyr_stream_server_places::has_started(uint64_t a_id) const {
    auto it = m_places.find(a_id);
    return it != m_places.end() && it->second.started;
}

void zyr_stream_server_places::useful(uint64_t a_id, uint64_t a_at) {
    auto it = m_places.find(a_id);
    if (it != m_places.end()) it->second.useful = std::max(it->second.useful, a_at);
}

bool zyr_stream_server_places::goes_first(const place &a, const place &b) const {
    if ((a.useful != 0) != (b.useful != 0)) return !a.useful;
    if (a.started != b.started) return !a.started;
    if (m_share.waited_first) return a.since < b.since;
    return a.since > b.since;
}

std::vector<uint64_t> zyr_stream_server_places::may_go(const std::string &a_group,
                                                      const std::unordered_set<uint64_t> *a_spared) const {
    std::vector<uint64_t> l_out;
    std::vector<std::pair<uint64_t, const place *>> l_proven;
    for (const auto &[l_id, l_p] : m_places) {
        if (l_p.kept || l_p.owed || l_p.group != a_group) continue;
        if (a_spared && a_spared->count(l_id)) continue;
        if (l_p.useful) l_proven.emplace_back(l_id, &l_p);
        else l_out.push_back(l_id);
    }
    if (l_proven.empty()) return l_out;
    // Protected by either criterion: the most recently useful, and the older half by the time
    // they linked (ties by id, the order they came in).
    std::vector<bool> l_protected(l_proven.size(), false);
    std::vector<size_t> l_order(l_proven.size());
    for (size_t i = 0; i < l_order.size(); i++) l_order[i] = i;
    std::sort(l_order.begin(), l_order.end(), [&](size_t x, size_t y) {
        const place &a = *l_proven[x].second, &b = *l_proven[y].second;
        return a.useful != b.useful ? a.useful > b.useful : l_proven[x].first < l_proven[y].first;
    });
    for (size_t i = 0; i < l_order.size() && i < c_protect_useful; i++) l_protected[l_order[i]] = true;
    std::sort(l_order.begin(), l_order.end(), [&](size_t x, size_t y) {
        const place &a = *l_proven[x].second, &b = *l_proven[y].second;
        return a.since != b.since ? a.since < b.since : l_proven[x].first < l_proven[y].first;
    });
    for (size_t i = 0; i < (l_order.size() + 1) / 2; i++) l_protected[l_order[i]] = true;
    for (size_t i = 0; i < l_proven.size(); i++)
        if (!l_protected[i]) l_out.push_back(l_proven[i].first);
    return l_out;
}

bool zyr_stream_server_places::remove(uint64_t a_id) {
    auto it = m_places.find(a_id);
    if (it == m_places.end()) return false;
    auto l_less = [](std::unordered_map<std::string, size_t> &a_map, const std::string &a_key) {
        auto c = a_map.find(a_key);
        if (c != a_map.end() && !--c->second) a_map.erase(c);
    };
    if (it->second.kept) {
        m_kept--;
        l_less(m_kept_by_source, it->second.source);
    } else {
        m_strangers--;
        l_less(m_by_source, it->second.source);
        l_less(m_by_group, it->second.group);
    }
    m_places.erase(it);
    return true;
}

size_t zyr_stream_server_places::of_source(const std::string &a_source) const {
    auto it = m_by_source.find(a_source);
    return it == m_by_source.end() ? 0 : it->second;
}

size_t zyr_stream_server_places::of_group(const std::string &a_group) const {
    auto it = m_by_group.find(a_group);
    return it == m_by_group.end() ? 0 : it->second;
}

void zyr_stream_server_places::clear() {
    m_places.clear();
    m_by_source.clear();
    m_by_group.clear();
    m_kept_by_source.clear();
    m_strangers = m_kept = 0;
}

uint64_t zyr_stream_server_places::victim_of_largest_source(const std::string &a_group, size_t *a_count,
                                                            const std::unordered_set<uint64_t> *a_spared) const {
    uint64_t l_best = 0;
    size_t l_best_count = 0;
    for (uint64_t l_id : may_go(a_group, a_spared)) {
        const place &l_p = m_places.at(l_id);
        const size_t l_count = of_source(l_p.source);
        if (l_count > l_best_count || (l_count == l_best_count && goes_first(l_p, m_places.at(l_best)))) {
            l_best = l_id;
            l_best_count = l_count;
        }
    }
    *a_count = l_best_count;
    return l_best;
}

uint64_t zyr_stream_server_places::victim_of_source(const std::string &a_source) const {
    // The source's own oldest of those not owed a step.
    uint64_t l_best = 0;
    const place *l_best_p = nullptr;
    for (const auto &[l_id, l_p] : m_places)
        if (l_p.source == a_source && !l_p.owed && (!l_best_p || l_p.since < l_best_p->since)) {
            l_best = l_id;
            l_best_p = &l_p;
        }
    return l_best;
}

// ---- the rate of key exchanges ----

void zyr_stream_server_rate::fill(bucket &a_b, double a_rate, uint64_t a_now_ms) const {
    const double l_cap = std::max(1.0, a_rate * m_share.burst);
    if (a_b.tokens < 0 || a_now_ms < a_b.at_ms) {
        a_b.tokens = a_b.tokens < 0 ? l_cap : a_b.tokens;
        a_b.at_ms = a_now_ms;
        return;
    }
    a_b.tokens = std::min(l_cap, a_b.tokens + a_rate * (double)(a_now_ms - a_b.at_ms) / 1000.0);
    a_b.at_ms = a_now_ms;
}

void zyr_stream_server_rate::trim(std::unordered_map<std::string, bucket> &a_map, double a_rate, uint64_t a_now_ms,
                                  bool a_force) {
    if (a_map.size() < c_buckets_max / 2 && !a_force) return;
    // Full buckets say nothing a new one would not: dropped.
    for (auto it = a_map.begin(); it != a_map.end();) {
        fill(it->second, a_rate, a_now_ms);
        const bool l_full = it->second.tokens >= std::max(1.0, a_rate * m_share.burst) &&
                            a_now_ms - it->second.last_spent_ms >= m_share.newcomer_quiet_ms;
        if (l_full && !it->second.group.empty()) {
            auto c = m_group_sources.find(it->second.group);
            if (c != m_group_sources.end() && !--c->second) m_group_sources.erase(c);
        }
        it = l_full ? a_map.erase(it) : std::next(it);
    }
}

bool zyr_stream_server_rate::spend(const zyr_stream_server_origin &a_origin, uint64_t a_now_ms) {
    if (a_origin.kept) {
        // Its address's own rate: not shared with strangers of its /64.
        trim(m_kept_own, m_share.per_source, a_now_ms);
        if (!m_kept_own.count("a " + a_origin.address) && m_kept_own.size() >= c_buckets_max) return false;
        bucket &l_own = m_kept_own["a " + a_origin.address];
        fill(l_own, m_share.per_source, a_now_ms);
        if (l_own.tokens < 1) return false;
        l_own.tokens -= 1;
        l_own.spent = true;
        l_own.last_spent_ms = a_now_ms;
        return true;
    }
    trim(m_sources, m_share.per_source, a_now_ms);
    trim(m_groups, m_share.per_group, a_now_ms);
    trim(m_group_newcomers, m_share.newcomer_per_group, a_now_ms);
    bucket *l_source = nullptr;
    if (!a_origin.kept && !m_sources.count(a_origin.source) && m_group_sources.count(a_origin.group) &&
        m_group_sources[a_origin.group] >= c_sources_per_group_max &&
        (a_now_ms < m_forced_trim_ms || a_now_ms - m_forced_trim_ms >= c_forced_trim_ms)) {
        // A group at its share of sources' buckets: those at rest go (at most once in a while,
        // the sweep costing a pass over every bucket).
        m_forced_trim_ms = a_now_ms;
        trim(m_sources, m_share.per_source, a_now_ms, true);
    }
    auto l_src_it = m_sources.find(a_origin.source);
    if (l_src_it != m_sources.end()) {
        l_source = &l_src_it->second;
    } else if (m_sources.size() < c_buckets_max &&
               (a_origin.kept || m_group_sources[a_origin.group] < c_sources_per_group_max)) {
        l_source = &m_sources[a_origin.source];
        l_source->group = a_origin.group;
        m_group_sources[a_origin.group]++;
    } else if (!m_group_sources[a_origin.group]) {
        m_group_sources.erase(a_origin.group);
    }
    // Past the bound of buckets, the whole or its group's (a flood of sources that spend and
    // never rest) a new source is judged by its group and the total alone, as a newcomer is not.
    bool l_newcomer = false;
    if (l_source) {
        // Tries count as the source's, passed or not: a crowd refused is no newcomer after its
        // first few, while a peer that retries a few times in the window still is.
        if (!l_source->spent || a_now_ms - l_source->window_ms >= m_share.newcomer_quiet_ms ||
            a_now_ms < l_source->window_ms) {
            l_source->window_ms = a_now_ms;
            l_source->window_tries = 0;
        }
        l_newcomer = ++l_source->window_tries <= c_newcomer_tries;
        l_source->spent = true;
        l_source->last_spent_ms = a_now_ms;
        fill(*l_source, m_share.per_source, a_now_ms);
        if (l_source->tokens < 1) return false;
    }
    auto l_take = [&](bucket *a_b) {
        if (!a_b) return;
        a_b->tokens -= 1;
        a_b->spent = true;
        a_b->last_spent_ms = a_now_ms;
    };
    bucket *l_group = nullptr;
    if (m_groups.count(a_origin.group) || m_groups.size() < c_buckets_max) l_group = &m_groups[a_origin.group];
    if (l_group) fill(*l_group, m_share.per_group, a_now_ms);
    fill(m_total, m_share.total, a_now_ms);
    const bool l_room = (!l_group || l_group->tokens >= 1) && m_total.tokens >= 1;
    if (!l_room) {
        // A full group or total: a source quiet till now passes on the newcomers' rate.
        // Its group takes no more than its share of that rate.
        fill(m_newcomers, m_share.newcomer, a_now_ms);
        bucket *l_group_newcomers = nullptr;
        if (l_group && (m_group_newcomers.count(a_origin.group) || m_group_newcomers.size() < c_buckets_max))
            l_group_newcomers = &m_group_newcomers[a_origin.group];
        if (l_group_newcomers)
            fill(*l_group_newcomers, m_newcomer_groups.share(a_now_ms, m_share.newcomer, m_share.newcomer_per_group),
                 a_now_ms);
        if (!l_newcomer || m_newcomers.tokens < 1 || (l_group_newcomers && l_group_newcomers->tokens < 1))
            return false;
        l_take(&m_newcomers);
        l_take(l_group_newcomers);
        l_take(l_source);
        m_newcomer_groups.spent(a_origin.group, a_now_ms);
        return true;
    }
    l_take(l_source);
    l_take(l_group);
    l_take(&m_total);
    return true;
}

double zyr_stream_server_rate::recent_groups::share(uint64_t a_now_ms, double a_rate, double a_cap) {
    if (!counted_ms || a_now_ms < counted_ms || a_now_ms - counted_ms >= 100) {
        counted_ms = a_now_ms ? a_now_ms : 1;
        for (auto it = last.begin(); it != last.end();)
            it = a_now_ms < it->second || a_now_ms - it->second >= c_newcomer_groups_ms ? last.erase(it) : std::next(it);
        counted = last.size();
    }
    // The groups that spent it lately and one more (a group new to it) share the rate.
    return std::min(a_cap, a_rate / (double)(counted + 1));
}

void zyr_stream_server_rate::recent_groups::spent(const std::string &a_group, uint64_t a_now_ms) {
    if (last.count(a_group) || last.size() < c_buckets_max) last[a_group] = a_now_ms;
}

void zyr_stream_server_rate::recent_groups::clear() {
    last.clear();
    counted = 0;
    counted_ms = 0;
}

bool zyr_stream_server_rate::group_part(shared_rate &a_rate, double a_total, double a_cap, const std::string &a_group,
                                        uint64_t a_now_ms, std::vector<bucket *> *a_spent) {
    trim(a_rate.groups, a_cap, a_now_ms);
    if (!a_rate.groups.count(a_group) && a_rate.groups.size() >= c_buckets_max) return false;
    bucket &l_group = a_rate.groups[a_group];
    fill(l_group, a_rate.recent.share(a_now_ms, a_total, a_cap), a_now_ms);
    fill(a_rate.total, a_total, a_now_ms);
    if (l_group.tokens < 1 || a_rate.total.tokens < 1) return false;
    a_rate.recent.spent(a_group, a_now_ms);
    a_spent->push_back(&l_group);
    a_spent->push_back(&a_rate.total);
    return true;
}

void zyr_stream_server_rate::take(const std::vector<bucket *> &a_spent, uint64_t a_now_ms) {
    for (bucket *l_b : a_spent) {
        l_b->tokens -= 1;
        l_b->spent = true;
        l_b->last_spent_ms = a_now_ms;
    }
}

bool zyr_stream_server_rate::spend_node(uint64_t a_node_addr, const zyr_stream_server_origin &a_origin, bool a_kept,
                                        uint64_t a_now_ms) {
    // A kept node's own bucket is among the kept ones (the node's configuration bounds them), out
    // of reach of strangers' keys; past the bound of buckets a node linked before is judged by
    // its group's part and the total alone.
    auto &l_map = a_kept ? m_kept_own : m_nodes;
    trim(l_map, m_share.per_source, a_now_ms);
    const std::string l_key = "n " + std::to_string(a_node_addr);
    std::vector<bucket *> l_spent;
    if (l_map.count(l_key) || l_map.size() < c_buckets_max) {
        bucket &l_own = l_map[l_key];
        fill(l_own, m_share.per_source, a_now_ms);
        if (l_own.tokens < 1) return false;
        l_spent.push_back(&l_own);
    } else if (a_kept) {
        return false;
    }
    // Linked before (any stranger links, with as many node keys as it makes): also its group's
    // part of the total for all of them.
    if (!a_kept && !group_part(m_linked, m_share.total, m_share.per_group, a_origin.group, a_now_ms, &l_spent))
        return false;
    take(l_spent, a_now_ms);
    return true;
}

bool zyr_stream_server_rate::spend_claim(uint64_t a_node_addr, const zyr_stream_server_origin &a_origin, bool a_kept,
                                         uint64_t a_now_ms) {
    trim(m_claims, 2 * m_share.per_source, a_now_ms);
    const std::string l_key = std::to_string(a_node_addr) + " " + a_origin.group;
    std::vector<bucket *> l_spent;
    // Past the bound of buckets (a crowd claiming its many keys fills them) a claim is judged by
    // its group's part and the total alone.
    if (m_claims.count(l_key) || m_claims.size() < c_buckets_max) {
        bucket &l_claims = m_claims[l_key];
        fill(l_claims, 2 * m_share.per_source, a_now_ms);
        if (l_claims.tokens < 1) return false;
        l_spent.push_back(&l_claims);
    }
    if (!group_part(a_kept ? m_claims_kept : m_claims_linked, c_claims_total, c_claims_total / 4, a_origin.group,
                    a_now_ms, &l_spent))
        return false;
    take(l_spent, a_now_ms);
    return true;
}

bool zyr_stream_server_rate::first_sight(const std::string &a_digest, uint64_t a_now_ms, bool a_hold) {
    while (!m_replay_order.empty() && (m_replay_order.size() > c_replays_max || a_now_ms < m_replay_order.front().second ||
                                       a_now_ms - m_replay_order.front().second >= c_replay_ms)) {
        auto it = m_replays.find(m_replay_order.front().first);
        if (it != m_replays.end() && it->second == m_replay_order.front().second) m_replays.erase(it);
        m_replay_order.pop_front();
    }
    if (m_replays.count(a_digest)) return false;
    if (a_hold) {
        m_replays[a_digest] = a_now_ms;
        m_replay_order.emplace_back(a_digest, a_now_ms);
    }
    return true;
}

void zyr_stream_server_rate::clear() {
    m_newcomer_groups.clear();
    for (shared_rate *l_r : {&m_linked, &m_claims_linked, &m_claims_kept}) *l_r = shared_rate();
    m_nodes.clear();
    m_kept_own.clear();
    m_claims.clear();
    m_replays.clear();
    m_replay_order.clear();
    m_sources.clear();
    m_groups.clear();
    m_group_newcomers.clear();
    m_group_sources.clear();
    m_total = bucket();
    m_newcomers = bucket();
    m_forced_trim_ms = 0;
}
