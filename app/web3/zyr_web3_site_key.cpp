#include "app/web3/zyr_web3_site_key.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QUrl>

#include <libpsl.h>

#include <algorithm>

namespace Web3 {

namespace {

// The list in use: the system's (loaded once, never freed) or one a test named.
struct SuffixList {
    QMutex mutex;
    const psl_ctx_t* system = nullptr;
    bool systemLoaded = false;
    psl_ctx_t* chosen = nullptr;

    const psl_ctx_t* current()
    {
        if (chosen)
            return chosen;
        if (!systemLoaded) {
            systemLoaded = true;
            system = psl_latest(nullptr);
            if (!system)
                qWarning().noquote() << "[Web3] No public suffix list (neither libpsl's own nor"
                                     << psl_dist_filename() << "); sites are told apart by their last two labels";
        }
        return system;
    }
};

SuffixList& suffixList()
{
    static SuffixList list;
    return list;
}

// The registrable domain of an ASCII host under the whole list, its private section
// included, as browsers key sites: the longest suffix the list names (any top-level label
// counts, as the list's "*" rule has it) and one label before it. A host that is such a
// suffix stands for itself.
QString registrable(const psl_ctx_t* psl, const QByteArray& host)
{
    qsizetype previous = -1;
    qsizetype at = 0;
    for (;;) {
        if (psl ? psl_is_public_suffix2(psl, host.constData() + at, PSL_TYPE_ANY) != 0 : host.indexOf('.', at) < 0)
            return QString::fromLatin1(previous < 0 ? host : host.mid(previous));
        const qsizetype dot = host.indexOf('.', at);
        if (dot < 0)
            return QString::fromLatin1(host);
        previous = at;
        at = dot + 1;
    }
}

// One end site is commonly handed a /48: its /64s are one sender.
QString ipv6Prefix(const QHostAddress& address)
{
    Q_IPV6ADDR bytes = address.toIPv6Address();
    for (int i = 6; i < 16; ++i)
        bytes[i] = 0;
    return QHostAddress(bytes).toString() + QStringLiteral("/48");
}

}  // namespace

QString zyrWeb3SiteKey(const QString& origin)
{
    if (origin.isEmpty())
        return {};
    const QUrl url(origin, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return origin;
    QString host = url.host(QUrl::FullyEncoded).toLower();
    while (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    if (host.isEmpty())
        return origin;
    const QHostAddress address(host);
    if (!address.isNull()) {
        bool isV4 = false;
        const quint32 v4 = address.toIPv4Address(&isV4);
        if (isV4)
            return QHostAddress(v4).toString();
        return ipv6Prefix(address);
    }
    if (host == QLatin1String("localhost"))
        return host;
    SuffixList& list = suffixList();
    QMutexLocker lock(&list.mutex);
    return registrable(list.current(), host.toLatin1());
}

QString zyrWeb3BlockHost(const QString& originOrHost)
{
    QString text = originOrHost.trimmed();
    if (text.isEmpty())
        return {};
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    QString host = url.host().toLower();
    while (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    if (host.isEmpty())
        return {};
    const QString ace = QString::fromLatin1(QUrl::toAce(host));
    return ace.isEmpty() ? host : ace.toLower();
}

bool zyrWeb3UsePublicSuffixFile(const QString& path)
{
    SuffixList& list = suffixList();
    psl_ctx_t* loaded = nullptr;
    if (!path.isEmpty()) {
        loaded = psl_load_file(QFile::encodeName(path).constData());
        if (!loaded)
            return false;
    }
    QMutexLocker lock(&list.mutex);
    psl_free(list.chosen);
    list.chosen = loaded;
    return true;
}

ZyrWeb3QueueVerdict zyrWeb3QueueVerdict(const QList<ZyrWeb3QueueEntry>& waiting, const QString& share, int capacity,
                                        int perShare)
{
    QHash<QString, int> held;
    for (const ZyrWeb3QueueEntry& e : waiting)
        ++held[e.share];
    const int own = held.value(share);
    if (own >= perShare)
        return {ZyrWeb3QueueVerdict::RefuseShare, {}};
    if (waiting.size() < capacity)
        return {};
    int most = 0;
    for (const int n : std::as_const(held))
        most = std::max(most, n);
    // Every share holds one: the oldest request goes, so that a newcomer always reaches the user.
    if (most == 1 && !waiting.isEmpty())
        return {ZyrWeb3QueueVerdict::Admit, waiting.first().id, true};
    if (own < most) {
        for (const ZyrWeb3QueueEntry& e : waiting)
            if (held.value(e.share) == most)
                return {ZyrWeb3QueueVerdict::Admit, e.id};
    }
    return {ZyrWeb3QueueVerdict::RefuseFull, {}};
}

}  // namespace Web3
