// The shares of the Connect queue: which site a request counts against, and who gives way
// when the queue is full. Blocks and sessions go by the exact origin, never by these keys.
//
// zyrWeb3SiteKey(origin): the registrable domain of the host under the ICANN section of the
// public suffix list ("shop.halvern.example" and "halvern.example" are one site; names a
// provider hands out under its own domain, which the list's private section names, are one
// site too: the provider's). A trailing dot is folded ("halvern.example." is
// "halvern.example"); an IPv6 host stands for its /64 ("2001:db8:1:2::/64"); an IPv4 host,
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

struct ZyrWeb3QueueEntry {
    QString id;
    QString share;
};

struct ZyrWeb3QueueVerdict {
    enum Kind { Admit, RefuseShare, RefuseFull };
    Kind kind = Admit;
    // With Admit: the waiting request that gives its place (refused with
    // kZyrWeb3ReplacedRefusal), or empty.
    QString replaced;
};

// Whether a newcomer of `share` joins a queue holding `waiting` (oldest first): a share that
// holds `perShare` places is refused; a full queue takes it only when its share holds fewer
// than the share with the most, even after the swap (so two shares never push each other
// out in turn), and then the oldest request of that share (the oldest of them on a tie)
// gives way.
ZyrWeb3QueueVerdict zyrWeb3QueueVerdict(const QList<ZyrWeb3QueueEntry>& waiting, const QString& share, int capacity,
                                        int perShare);

}  // namespace Web3
