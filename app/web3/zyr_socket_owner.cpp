#include "app/web3/zyr_socket_owner.h"

#include "app/core/zyr_user_name.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace Web3 {

namespace {

const char kTable4[] = "/proc/net/tcp";
const char kTable6[] = "/proc/net/tcp6";

// The whole of a /proc table (its size reads as 0, so it is read to its end).
std::optional<QByteArray> s_readTable(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray text;
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(chunk, got);
    }
    ::close(fd);
    return text;
}

// The kernel prints each 32-bit word of an address as it lies in memory, read as a native
// number: the same bytes read back the same way give the address.
QByteArray s_hexWords(const quint8* bytes, int words)
{
    QByteArray out;
    for (int i = 0; i < words; ++i) {
        quint32 word = 0;
        std::memcpy(&word, bytes + 4 * i, 4);
        char buf[9];
        std::snprintf(buf, sizeof buf, "%08X", word);
        out.append(buf, 8);
    }
    return out;
}

QByteArray s_hexPort(quint16 port)
{
    char buf[5];
    std::snprintf(buf, sizeof buf, "%04X", port);
    return QByteArray(buf, 4);
}

// An end as the IPv4 table lists it; empty for an address that is not IPv4.
QByteArray s_end4(const ZyrSocketEnd& end)
{
    bool isV4 = false;
    const quint32 v4 = end.address.toIPv4Address(&isV4);
    if (!isV4)
        return {};
    const quint8 bytes[4] = {quint8(v4 >> 24), quint8(v4 >> 16), quint8(v4 >> 8), quint8(v4)};
    return s_hexWords(bytes, 1) + ':' + s_hexPort(end.port);
}

// An end as the IPv6 table lists it (IPv4 in its mapped form).
QByteArray s_end6(const ZyrSocketEnd& end)
{
    const Q_IPV6ADDR v6 = end.address.toIPv6Address();
    return s_hexWords(v6.c, 4) + ':' + s_hexPort(end.port);
}

// The uid field of a table line (the eighth field).
std::optional<uid_t> s_lineUid(const QByteArray& line)
{
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 8)
        return std::nullopt;
    bool ok = false;
    const qulonglong uid = fields.at(7).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<uid_t>(uid);
}

std::optional<uid_t> s_findPair(const QByteArray& table, const QByteArray& local, const QByteArray& remote)
{
    if (local.isEmpty())
        return std::nullopt;
    const QByteArray pair = ' ' + local + ' ' + remote + ' ';
    const qsizetype at = table.indexOf(pair);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = table.lastIndexOf('\n', at) + 1;
    qsizetype end = table.indexOf('\n', at);
    if (end < 0)
        end = table.size();
    return s_lineUid(table.mid(start, end - start));
}

// The bytes of an address as a table lists it (8 or 32 hex digits); empty when malformed.
QByteArray s_addressBytes(const QByteArray& hex)
{
    if (hex.size() != 8 && hex.size() != 32)
        return {};
    QByteArray bytes;
    for (qsizetype i = 0; i < hex.size(); i += 8) {
        bool ok = false;
        const quint32 word = hex.mid(i, 8).toUInt(&ok, 16);
        if (!ok)
            return {};
        char raw[4];
        std::memcpy(raw, &word, 4);
        bytes.append(raw, 4);
    }
    return bytes;
}

// A listener at this address keeps a loopback listener of the same port off it: a loopback
// or wildcard address, IPv4 or IPv4-mapped.
bool s_blocksLoopback(const QByteArray& hex)
{
    QByteArray bytes = s_addressBytes(hex);
    if (bytes.size() == 16) {
        if (bytes == QByteArray(16, '\0') || bytes == QByteArray(15, '\0') + '\1')
            return true;
        if (!bytes.startsWith(QByteArray(10, '\0') + QByteArray(2, '\xff')))
            return false;
        bytes = bytes.mid(12);
    }
    return bytes.size() == 4 && (bytes == QByteArray(4, '\0') || quint8(bytes.at(0)) == 127);
}

#if defined(__linux__)
// The kernel's own lookup of one socket by its four ends (sock_diag): one answer, however
// many sockets the machine has, where reading the tables costs a walk of them all.
enum class DiagAnswer { Found, NotListed, Unavailable };

DiagAnswer s_diagLookup(int family, const ZyrSocketEnd& local, const ZyrSocketEnd& remote, uid_t* uid)
{
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST;
    message.request.sdiag_family = quint8(family);
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = ~0u;
    inet_diag_sockid& id = message.request.id;
    id.idiag_sport = htons(local.port);
    id.idiag_dport = htons(remote.port);
    id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    const auto place = [family](const QHostAddress& address, __be32* out) {
        if (family == AF_INET) {
            bool isV4 = false;
            const quint32 v4 = address.toIPv4Address(&isV4);
            if (!isV4)
                return false;
            out[0] = htonl(v4);
            return true;
        }
        const Q_IPV6ADDR v6 = address.toIPv6Address();
        std::memcpy(out, v6.c, 16);
        return true;
    };
    if (!place(local.address, id.idiag_src) || !place(remote.address, id.idiag_dst))
        return DiagAnswer::NotListed;

    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return DiagAnswer::Unavailable;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) !=
        ssize_t(sizeof message)) {
        ::close(fd);
        return DiagAnswer::Unavailable;
    }
    alignas(nlmsghdr) char buffer[8192];
    ssize_t got;
    do {
        got = ::recv(fd, buffer, sizeof buffer, 0);
    } while (got < 0 && errno == EINTR);
    ::close(fd);
    if (got < ssize_t(sizeof(nlmsghdr)))
        return DiagAnswer::Unavailable;
    const auto* reply = reinterpret_cast<const nlmsghdr*>(buffer);
    if (!NLMSG_OK(reply, static_cast<unsigned>(got)))
        return DiagAnswer::Unavailable;
    if (reply->nlmsg_type == NLMSG_ERROR) {
        const auto* error = static_cast<const nlmsgerr*>(NLMSG_DATA(reply));
        return error->error == -ENOENT ? DiagAnswer::NotListed : DiagAnswer::Unavailable;
    }
    if (reply->nlmsg_type != SOCK_DIAG_BY_FAMILY || reply->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
        return DiagAnswer::Unavailable;
    *uid = static_cast<const inet_diag_msg*>(NLMSG_DATA(reply))->idiag_uid;
    return DiagAnswer::Found;
}
#endif

}  // namespace

bool zyrSocketTablesReadable()
{
#if defined(__linux__)
    if (const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG); fd >= 0) {
        ::close(fd);
        return true;
    }
#endif
    return ::access(kTable4, R_OK) == 0 || ::access(kTable6, R_OK) == 0;
}

std::optional<uid_t> zyrSocketOwner(const ZyrSocketEnd& local, const ZyrSocketEnd& remote)
{
#if defined(__linux__)
    // A dual-stack client's IPv4 connection is found by its IPv4 ends, and otherwise in the
    // IPv6 table in its mapped form.
    bool isV4 = false;
    local.address.toIPv4Address(&isV4);
    bool diagAnswered = true;
    for (const int family : {AF_INET, AF_INET6}) {
        if (family == AF_INET && !isV4)
            continue;
        uid_t uid = 0;
        const DiagAnswer answer = s_diagLookup(family, local, remote, &uid);
        if (answer == DiagAnswer::Found)
            return uid;
        diagAnswered = diagAnswered && answer == DiagAnswer::NotListed;
    }
    if (diagAnswered)
        return std::nullopt;
#endif
    return zyrSocketOwnerFromTables(local, remote);
}

std::optional<uid_t> zyrSocketOwnerFromTables(const ZyrSocketEnd& local, const ZyrSocketEnd& remote)
{
    if (const auto table = s_readTable(kTable4); table) {
        if (const auto uid = s_findPair(*table, s_end4(local), s_end4(remote)))
            return uid;
    }
    if (const auto table = s_readTable(kTable6); table)
        return s_findPair(*table, s_end6(local), s_end6(remote));
    return std::nullopt;
}

std::optional<uid_t> zyrLoopbackListenerOwner(quint16 port)
{
    const QByteArray portHex = s_hexPort(port);
    for (const char* path : {kTable4, kTable6}) {
        const auto table = s_readTable(path);
        if (!table)
            continue;
        for (const QByteArray& line : table->split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 8 || fields.at(3) != "0A")  // listening
                continue;
            const QList<QByteArray> end = fields.at(1).split(':');
            if (end.size() != 2 || end.at(1) != portHex || !s_blocksLoopback(end.at(0)))
                continue;
            if (const auto uid = s_lineUid(line))
                return uid;
        }
    }
    return std::nullopt;
}

QString zyrUserName(uid_t uid)
{
    return Zyr::userName(uid);
}

}  // namespace Web3
