// Who owns a TCP socket of this machine, from the kernel's socket tables (on Linux a
// sock_diag query for the one socket, else /proc/net/tcp and /proc/net/tcp6). The local Web3 API asks it for the peer of
// each loopback connection, so that only programs of the wallet's own user are served, and
// for the program holding the API's port when the server cannot listen.
//
// Where the system cannot tell (no such tables: another system, or a /proc that is not
// there), every answer is "unknown" and the API trusts every local user.
#pragma once

#include <QHostAddress>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace Web3 {

struct ZyrSocketEnd {
    QHostAddress address;
    quint16 port = 0;
};

// Whether this system can tell who owns a socket at all.
bool zyrSocketTablesReadable();

// The user owning the socket whose own end is `local` and whose peer is `remote`: for a
// connection the server accepted, pass the peer's end as `local` and the server's end as
// `remote`. An IPv4 end also matches the IPv4-mapped form in the IPv6 table (a dual-stack
// client socket). Empty when no such socket is listed.
std::optional<uid_t> zyrSocketOwner(const ZyrSocketEnd& local, const ZyrSocketEnd& remote);
// The same from the /proc tables alone (what zyrSocketOwner falls back on when the kernel
// does not answer its query).
std::optional<uid_t> zyrSocketOwnerFromTables(const ZyrSocketEnd& local, const ZyrSocketEnd& remote);

// The user of a program listening on `port` at an address that keeps a loopback listener
// off that port (a loopback address, the wildcard address, or their IPv4-mapped forms).
// Empty when none is listed.
std::optional<uid_t> zyrLoopbackListenerOwner(quint16 port);

// The user's login name, or the number when the system has no name for it.
QString zyrUserName(uid_t uid);

}  // namespace Web3
