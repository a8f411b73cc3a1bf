// The shares of the Connect queue: which site a request counts against, and who gives way
// when the queue is full. Blocks and sessions go by the exact origin, never by these keys.
//
// zyrWeb3SiteKey(origin): the registrable domain of the host under the whole public suffix
// list, its private section included, as browsers key sites ("shop.halvern.example" and
// "halvern.example" are one site; "alice.tunnels.example" and "bob.tunnels.example" are two
// when a provider's "tunnels.example" is in the private section). A trailing dot is folded
// ("halvern.example." is "halvern.example"); an IPv6 host stands for its /48
// ("2001:db8:1::/48"); an IPv4 host,
// "localhost" and a host that is a public suffix itself stand for themselves; text that is no
// http(s) origin is its own site; empty text gives empty text.
//
// The list is libpsl's newest of its built-in copy and Debian's file (package
// "publicsuffix", /usr/share/publicsuffix); with neither, the last two labels of the host are
// taken and a warning is logged once. Any thread.
#pragma once

#include <QList>
#include <QString>

namespace Web3 {

QString zyrWeb3SiteKey(const QString& origin);

// The host a block of this site holds for: the host of an origin or address (any scheme and
// port), or text without a scheme read as a host, in lower case and ASCII form, without a
// final dot. A subdomain is a host of its own. Empty when there is no host. Any thread.
QString zyrWeb3BlockHost(const QString& originOrHost);

// The list is read from this file (the public suffix list's text form, with its section
// marks) from now on; an empty path goes back to the system's list. False, with the list
// unchanged, when the file cannot be read. For tests; any thread.
bool zyrWeb3UsePublicSuffixFile(const QString& path);

// The places one share (a site, the local programs, a WalletConnect pairing) may hold.
inline constexpr int kZyrWeb3QueueShare = 4;

inline constexpr char kZyrWeb3ShareRefusal[] =
    "Too many connection requests from this site are waiting; try again later";
inline constexpr char kZyrWeb3QueueFullRefusal[] = "Too many connection requests are waiting; try again later";
// Said to the request that gives its place to a newcomer.
inline constexpr char kZyrWeb3ReplacedRefusal[] =
    "Connection request dropped: the queue is full and this site has the most requests waiting; try again later";
// Said to the oldest request when every share holds one place and a newcomer comes.
inline constexpr char kZyrWeb3OldestRefusal[] =
    "Connection request dropped: the queue is full and this was the oldest request waiting; try again later";

struct ZyrWeb3QueueEntry {
    QString id;
    QString share;
};

struct ZyrWeb3QueueVerdict {
    enum Kind { Admit, RefuseShare, RefuseFull };
    Kind kind = Admit;
    // With Admit: the waiting request that gives its place (refused with
    // kZyrWeb3ReplacedRefusal, or kZyrWeb3OldestRefusal when oldestOfAll), or empty.
    QString replaced;
    bool oldestOfAll = false;
};

// Whether a newcomer of `share` joins a queue holding `waiting` (oldest first): a share that
// holds `perShare` places is refused; in a full queue, a newcomer whose share holds fewer
// places than the share with the most takes the place of that share's oldest request (the
// oldest of them on a tie), and when every share holds one, the oldest request of all gives
// way: an honest site always reaches the user. `oldestOfAll` tells the second case.
ZyrWeb3QueueVerdict zyrWeb3QueueVerdict(const QList<ZyrWeb3QueueEntry>& waiting, const QString& share, int capacity,
                                        int perShare);

}  // namespace Web3
