/*
 * The listener's own (not part of the SDK's interface): how its tables are shared out among the
 * peers that reach it.
 *
 * A peer's address gives two names: its source (an IPv4 address, or an IPv6 /64, what one
 * machine or one customer line holds) and its group (an IPv4 /16, an IPv6 /32, what one network
 * operator holds). A table's places are shared by group, then by source within the group, under
 * a total: a newcomer past its group's share or past the total takes the place of an entry of
 * the source holding the most in the group holding the most (its own group when that one holds
 * as much), so a crowd that fills a table pays for each newcomer, never a peer that holds fewer
 * places than the crowd's members. Of such entries none goes that is owed a step of the node's
 * (a connection whose request came whole and waits for its answer, a stream asked for and not
 * opened yet within its time); nor a proven one (its link carried useful work: a block, a record
 * the node took, an answer it asked for) that one of several criteria protects: the most
 * recently useful of its group (c_protect_useful), the older half of its group's proven by the
 * time they linked. No single signal decides: a crowd that sends records often takes the first
 * criterion and never the second, one that linked early has no useful work to show. Of the rest
 * the unproven go first (a connection that sent nothing before one that began its request),
 * the youngest first (of unfinished handshakes, the one that waited longest: see
 * zyr_stream_server_share): a "last heard" a crowd refreshes at will decides
 * nothing, and a crowd's newcomers take each other's places, never that of a peer that came
 * before them. When none may go the newcomer is refused (a 503, or a refusal the peer reads
 * as one); with a_own_oldest a source that holds the most loses its own oldest place instead.
 * Addresses the node keeps
 * (peers of its own configuration, zyr_stream_server_keep_address) take places of their own,
 * past the strangers' total and out of their reach, up to a bound of kept places.
 *
 * The costly step of a handshake (a signature per key exchange) has a rate per source, per
 * group and in all (token buckets); a source of few tries (its first two in ten seconds) passes a
 * full group or total on a rate of its own for such newcomers, so a crowd's flood from a set of
 * sources delays a lone peer by at most that rate's wait. A crowd of ever new sources in one
 * group spends no more than that group's share of the newcomers' rate, and holds no more than
 * its share of the buckets by which sources are told apart, so that a peer of another group is
 * not held by it even when other groups spend the total. That share is the newcomers' rate split
 * among the groups that spent it lately and one more, so that however many groups a crowd
 * spreads over, a group of its own is left a part. A key exchange body answered once is not
 * answered again (a crowd replaying one signed body costs the node one signature). A kept address
 * has a bucket of its own (not its /64's), and so has a peer whose node address the node keeps
 * (a configured peer) or linked before, spent only once the body's records verify.
 *
 * Kept addresses, kept node addresses and the node addresses linked before are the process's
 * (the listener's tables stay through a stop and a start).
 *
 * Nothing here locks: each table's owner holds its own lock around its calls. Times are the
 * caller's (the monotonic clock of sdk/core).
 */
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <sys/socket.h>

#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Where a peer comes from, as the listener's tables share by it.
struct zyr_stream_server_origin {
    std::string address;  // the whole address text
    std::string source;   // an IPv4 address, an IPv6 /64
    std::string group;    // an IPv4 /16, an IPv6 /32
    bool kept = false;    // a peer address the node keeps places for
};

// The origin of a peer's socket address; an address of another family is a source and a group
// of its own ("?").
zyr_stream_server_origin zyr_stream_server_origin_of(const struct sockaddr_storage *a_addr);

// The share of a table: per source, per group, strangers in all, and kept places in all. With
// waited_first (the unfinished handshakes' table) the place that waited longest goes first, not
// the youngest: a peer sends its request as soon as it connects and is answered at once, so a
// connection that has not finished its request after the longest wait is the crowd's, and a
// newcomer whose request its worker has not read yet is not the next newcomer's victim. No
// packet makes a place younger.
// With quiet_reserve, that many places of each group's share and of the total are left to
// quiet sources (judge's a_quiet): a crowd that connects without pause fills the rest, and a
// peer that connects now and then still finds a place once one is given back.
struct zyr_stream_server_share {
    size_t per_source, per_group, total, kept;
    bool waited_first = false;
    size_t quiet_reserve = 0;
};

// One table's places by origin. Entries are named by the caller's 64-bit ids.
class zyr_stream_server_places {
public:
    explicit zyr_stream_server_places(zyr_stream_server_share a_share) : m_share(a_share) {}

    // What a newcomer of that origin may do: take a free place (PLACE), take *a_victim's place
    // once the caller has removed it (EVICT), or nothing (REFUSE). With a_own_oldest, a source
    // that holds the most loses its own oldest place instead of being refused. The ids in
    // a_spared go for no newcomer this time (the caller found bytes of theirs not yet read).
    enum verdict { PLACE, EVICT, REFUSE };
    verdict judge(const zyr_stream_server_origin &a_origin, bool a_own_oldest, uint64_t *a_victim,
                  bool a_quiet = false, const std::unordered_set<uint64_t> *a_spared = nullptr) const;
    // Takes a place for the id (judge said PLACE, or the victim is gone) at a_since; a_owed:
    // owed a step of the node's from the start.
    void add(uint64_t a_id, const zyr_stream_server_origin &a_origin, uint64_t a_since, bool a_owed = false);
    // Owed a step of the node's (it never goes for a newcomer), or no longer.
    void owe(uint64_t a_id, bool a_owed);
    // Its peer began its request (a connection that sent something): of the unproven, those
    // that sent nothing go first. Whether, not when: no later byte changes its turn.
    void started(uint64_t a_id);
    bool has_started(uint64_t a_id) const;
    // Its peer's link carried useful work, last at a_at (a later time than the one held only):
    // proven from then.
    void useful(uint64_t a_id, uint64_t a_at);
    // Of a group's proven entries, the most recently useful that no newcomer takes.
    static constexpr size_t c_protect_useful = 4;
    // Gives the place back; false when the id holds none.
    bool remove(uint64_t a_id);
    bool holds(uint64_t a_id) const { return m_places.count(a_id) != 0; }
    size_t size() const { return m_places.size(); }
    size_t of_source(const std::string &a_source) const;
    size_t of_group(const std::string &a_group) const;
    void clear();

private:
    struct place {
        std::string source, group;
        bool kept;
        uint64_t since;   // taken
        uint64_t useful;  // its link's last useful work (0: none, unproven)
        bool owed;
        bool started;
    };
    // Whether a goes before b: the unproven before the proven, those that sent nothing before
    // those that began, then the younger (the older where the share says so).
    bool goes_first(const place &a, const place &b) const;
    // The ids of the group's places that may go for a newcomer (not kept, not owed, not
    // protected as proven).
    std::vector<uint64_t> may_go(const std::string &a_group, const std::unordered_set<uint64_t> *a_spared) const;
    // The place that goes of the sources holding the most strangers' places in the group
    // (goes_first among them), of those that may go; 0 when none may. *a_count: that source's
    // places.
    uint64_t victim_of_largest_source(const std::string &a_group, size_t *a_count,
                                      const std::unordered_set<uint64_t> *a_spared) const;
    uint64_t victim_of_source(const std::string &a_source) const;

    zyr_stream_server_share m_share;
    std::unordered_map<uint64_t, place> m_places;
    std::unordered_map<std::string, size_t> m_by_source, m_by_group;  // strangers' places
    std::unordered_map<std::string, size_t> m_kept_by_source;
    size_t m_strangers = 0, m_kept = 0;
};

// The rate of key exchanges: per source, per group and in all, with a rate for newcomers.
struct zyr_stream_server_rate_share {
    double per_source, per_group, total, newcomer;  // exchanges a second
    double burst;                                   // a bucket holds this many seconds of its rate
    uint64_t newcomer_quiet_ms;                     // a source quiet this long is a newcomer
    double newcomer_per_group;                      // of the newcomers' rate, what one group takes
};

class zyr_stream_server_rate {
public:
    explicit zyr_stream_server_rate(zyr_stream_server_rate_share a_share) : m_share(a_share) {}
    // Spends one exchange for the origin at a_now_ms: true when it may go on. A kept origin
    // is bound only by a rate of its address's own (per_source).
    bool spend(const zyr_stream_server_origin &a_origin, uint64_t a_now_ms);
    // Spends one exchange of a peer known by its node address whose records verified, from
    // a_origin: its own per_source rate; a node kept (a_kept: of the node's configuration) no
    // more, one linked before also its origin group's part of the total rate for all such
    // peers (that rate split among the groups that spent it lately and one more, per_group at
    // most), so that strangers' node keys linked before take no configured peer's rate nor, from
    // however many groups, another group's part.
    bool spend_node(uint64_t a_node_addr, const zyr_stream_server_origin &a_origin, bool a_kept, uint64_t a_now_ms);
    // Before the records of a body claiming a known node are verified past spent rates: the
    // verifications of that node's claims from the origin's group have a rate of their own
    // (2 * per_source), under c_claims_total a second in all, so that bodies claiming a node
    // with records that do not verify cost a bounded number of checks, and a crowd of one
    // group spends no claims of that node from another. That total is split among the groups
    // that spent it lately and one more (a quarter of it at most for one), and claims of kept
    // nodes (a_kept) have a total of their own, which claims of nodes linked before spend none
    // of.
    bool spend_claim(uint64_t a_node_addr, const zyr_stream_server_origin &a_origin, bool a_kept, uint64_t a_now_ms);
    static constexpr double c_claims_total = 512;
    // A body's digest: false when a body of that digest was answered within c_replay_ms (a
    // replay); else true, and the digest is held from then when a_hold.
    bool first_sight(const std::string &a_digest, uint64_t a_now_ms, bool a_hold);
    void clear();
    static constexpr uint64_t c_replay_ms = 600000;
    static constexpr size_t c_replays_max = 16384;  // digests held (the oldest go first)
    // The groups whose newcomers spent within this time split the newcomers' rate.
    static constexpr uint64_t c_newcomer_groups_ms = 2000;
    // Buckets held (sources, groups, groups' shares of the newcomers' rate, kept addresses' and
    // known nodes' own, known nodes' claims by group), which a flood of sources bounds: full
    // buckets are dropped past half of c_buckets_max, each map holding at most c_buckets_max.
    size_t buckets() const {
        return m_sources.size() + m_groups.size() + m_group_newcomers.size() + m_nodes.size() + m_kept_own.size() +
               m_claims.size() +
               m_linked.groups.size() + m_claims_linked.groups.size() + m_claims_kept.groups.size();
    }
    static constexpr size_t c_buckets_max = 4096;
    // Of the sources' buckets, what one group holds: a group of ever new sources (an IPv6 /48
    // holds 65,536 /64s) fills its own share, never the buckets of other groups' newcomers.
    static constexpr size_t c_sources_per_group_max = c_buckets_max / 8;
    // A source is a newcomer for its first tries of each newcomer_quiet_ms window.
    static constexpr uint32_t c_newcomer_tries = 2;

private:
    struct bucket {
        double tokens = -1;  // -1: not filled yet (a new bucket starts full)
        uint64_t at_ms = 0, last_spent_ms = 0;  // the last try (sources), the last spend (others)
        uint64_t window_ms = 0;                 // a source's tries since then (its window)
        uint32_t window_tries = 0;
        bool spent = false;
        std::string group;  // a source's group
    };
    void fill(bucket &a_b, double a_rate, uint64_t a_now_ms) const;
    void trim(std::unordered_map<std::string, bucket> &a_map, double a_rate, uint64_t a_now_ms, bool a_force = false);
    static constexpr uint64_t c_forced_trim_ms = 100;

    zyr_stream_server_rate_share m_share;
    std::unordered_map<std::string, bucket> m_sources, m_groups;
    std::unordered_map<std::string, bucket> m_group_newcomers;  // each group's share of the newcomers' rate
    std::unordered_map<std::string, size_t> m_group_sources;    // sources' buckets by group
    bucket m_total, m_newcomers;
    uint64_t m_forced_trim_ms = 0;
    // The groups that spent a rate lately, and their count as last counted (at most every
    // 100 ms): a group's part of that rate.
    struct recent_groups {
        std::unordered_map<std::string, uint64_t> last;  // group -> its last spend
        size_t counted = 0;
        uint64_t counted_ms = 0;
        double share(uint64_t a_now_ms, double a_rate, double a_cap);
        void spent(const std::string &a_group, uint64_t a_now_ms);
        void clear();
    };
    recent_groups m_newcomer_groups;  // of the newcomers' rate
    // A rate shared by groups: each group's part of it, and its total.
    struct shared_rate {
        std::unordered_map<std::string, bucket> groups;
        recent_groups recent;
        bucket total;
    };
    // A group's part of a_rate (a_total a second split among the groups that spent it lately
    // and one more, a_cap at most) and its total: false when either is spent, else both go to
    // a_spent.
    bool group_part(shared_rate &a_rate, double a_total, double a_cap, const std::string &a_group, uint64_t a_now_ms,
                    std::vector<bucket *> *a_spent);
    // Spends one of each bucket (all of them had one).
    static void take(const std::vector<bucket *> &a_spent, uint64_t a_now_ms);
    shared_rate m_linked;                        // exchanges of nodes linked before
    shared_rate m_claims_linked, m_claims_kept;  // checks of claims of those, and of kept nodes
    // Peers known by their node address, and the rate of all of them.
    std::unordered_map<std::string, bucket> m_nodes;     // nodes' own, of those linked before
    std::unordered_map<std::string, bucket> m_kept_own;  // kept addresses' and kept nodes' own
    std::unordered_map<std::string, bucket> m_claims;  // a known node's claims from a group

    // Digests of bodies answered, with when, oldest first.
    std::unordered_map<std::string, uint64_t> m_replays;
    std::deque<std::pair<std::string, uint64_t>> m_replay_order;
};

// A node address given to zyr_stream_server_keep_node.
bool zyr_stream_server_node_kept(uint64_t a_node_addr);
// A node address whose stream this listener opened, from a peer of address group a_group: its
// later key exchanges have a rate of their own. At most c_nodes_linked_max are held, shared by
// group: past it the group holding the most loses the one it linked longest ago.
void zyr_stream_server_node_linked(uint64_t a_node_addr, const std::string &a_group);
bool zyr_stream_server_node_known(uint64_t a_node_addr);
// How many times zyr_stream_server_keep_address asked the resolver (for tests).
size_t zyr_stream_server_resolutions_internal(void);
// The resolver zyr_stream_server_keep_address asks on a thread of its own: a name's addresses
// now (texts; none when it does not resolve). NULL: the system's (for tests).
typedef std::vector<std::string> (*zyr_stream_server_resolver_t)(const char *a_name);
void zyr_stream_server_set_resolver_internal(zyr_stream_server_resolver_t a_resolver);
constexpr size_t c_nodes_linked_max = 4096;
