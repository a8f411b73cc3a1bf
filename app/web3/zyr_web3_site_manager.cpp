// Site list of the Web3 module; see zyr_web3_site_manager.h.
#include "app/web3/zyr_web3_site_manager.h"

#include "app/core/config_data_manager.h"
#include "app/web3/zyr_web3_site_key.h"

#include <QDebug>
#include <QSettings>
#include <QUrl>

namespace Web3 {

namespace {

// "," and ";" separate the stored form; a site text keeps neither.
QString storable(QString text)
{
    // "Shop, Inc; EU" becomes "Shop Inc EU": each separator turns into a space, then runs of
    // spaces shrink to one. A separator left in a name would shift the fields that load() splits.
    text.replace(QLatin1Char(','), QLatin1Char(' ')).replace(QLatin1Char(';'), QLatin1Char(' '));
    return text.simplified();
}

}  // namespace

Web3SiteManager::Web3SiteManager(QObject* parent) : QAbstractListModel(parent)
{
    load();
}

Web3SiteManager::~Web3SiteManager()
{
    save();
}

// Turns text sent by a peer into plain text: "My%20Shop" gives "My Shop". The words "undefined"
// and "null", which scripts send for a missing value, count as no text.
QString Web3SiteManager::sanitize(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("undefined") || text == QLatin1String("null"))
        return {};
    QString decoded = QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
    // Percent decoding leaves "+" alone, so the form style of writing a space is handled
    // separately.
    decoded.replace(QLatin1Char('+'), QLatin1Char(' '));
    return decoded.trimmed();
}

// Gives a host only for text that spells out http or https; a bare "halvern.example" gives empty,
// which siteMatches() uses to tell a name from an address.
QString Web3SiteManager::hostOf(const QString& text)
{
    const QString lower = text.trimmed().toLower();
    if (!lower.startsWith(QLatin1String("http://")) && !lower.startsWith(QLatin1String("https://")))
        return {};
    return QUrl(lower).host();
}

QString Web3SiteManager::originOf(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // An IPv6 literal has no ASCII form of its own: it stays in brackets, as origins write it.
    const QString named = url.host(QUrl::FullyEncoded);
    const QString host = named.contains(QLatin1Char(':')) ? QLatin1Char('[') + named + QLatin1Char(']')
                                                          : QString::fromLatin1(QUrl::toAce(url.host()));
    if (!url.isValid() || scheme.isEmpty() || host.isEmpty())
        return {};
    const int port = url.port();
    // QUrl reports -1 when no port is written; that and the scheme's own port must give the same
    // origin, or one site would get two entries.
    const bool defaultPort = port < 0 || (scheme == QLatin1String("http") && port == 80) ||
                             (scheme == QLatin1String("https") && port == 443);
    return scheme + QLatin1String("://") + host.toLower() + (defaultPort ? QString() : QStringLiteral(":%1").arg(port));
}

bool Web3SiteManager::siteMatches(const QString& entrySite, const QString& peerText)
{
    const QString peer = sanitize(peerText);
    if (peer.isEmpty() || entrySite.isEmpty())
        return false;
    if (entrySite.compare(peer, Qt::CaseInsensitive) == 0)
        return true;
    const QString peerHost = hostOf(peer);
    if (peerHost.isEmpty())
        return false;
    const QString entryHost = hostOf(entrySite);
    return peerHost == (entryHost.isEmpty() ? entrySite.toLower() : entryHost);
}

void Web3SiteManager::registerSite(const QString& name, const QString& url)
{
    registerSites({{name, url}});
}

// Keeps m_names: for each name key, how many entries each origin has. Entries without an origin
// count under the empty string. It takes no lock, so call it with m_mutex held, once for every
// entry added or removed.
void Web3SiteManager::countName(const SiteEntry& e, int step)
{
    QHash<QString, int>& origins = m_names[nameKey(e.site)];
    // Origins that fall to zero are removed, since sharesName() reads the number of origins from
    // the size of this hash.
    if ((origins[e.origin] += step) <= 0)
        origins.remove(e.origin);
    if (origins.isEmpty())
        m_names.remove(nameKey(e.site));
}

bool Web3SiteManager::sharesName(const SiteEntry& e) const
{
    const auto it = m_names.constFind(nameKey(e.site));
    if (it == m_names.constEnd())
        return false;
    // Two entries "Shop" from different origins give size 2, so both are marked; two from the same
    // origin give size 1 and neither is. Call with m_mutex held.
    return it->size() > 1 || (it->size() == 1 && !it->contains(e.origin));
}

void Web3SiteManager::nameMarksChanged(const QSet<QString>& keys)
{
    if (keys.isEmpty())
        return;
    QList<int> rows;
    {
        QMutexLocker lock(&m_mutex);
        for (int i = 0; i < m_sites.size(); ++i)
            if (keys.contains(nameKey(m_sites.at(i).site)))
                rows << i;
    }
    // Emitted after the lock is released: a view answers dataChanged by calling data(), which
    // takes m_mutex itself.
    for (const int row : std::as_const(rows))
        emit dataChanged(index(row), index(row), {SharesNameRole});
}

// Works in two stages: under the lock it sorts the peers into known ones, older entries that gain
// an origin, and new rows gathered in `added`; then it inserts those rows in one step and sends
// the signals with the lock released. An entry that gains an origin keeps its name and its blocked
// state.
void Web3SiteManager::registerSites(const QList<std::pair<QString, QString>>& peers)
{
    QList<SiteEntry> added;
    bool learned = false;
    QSet<QString> marks;  // names whose older rows may now share them
    int first = 0;
    {
        QMutexLocker lock(&m_mutex);
        first = static_cast<int>(m_sites.size());
        // The list as it is, indexed once: the origins it holds, and its entries without one by
        // name (the first of each; an index at or past `first` is one of `added`).
        QSet<QString> origins;
        QHash<QString, int> byText;
        for (int i = 0; i < m_sites.size(); ++i) {
            if (!m_sites.at(i).origin.isEmpty())
                origins.insert(m_sites.at(i).origin);
            else if (!byText.contains(nameKey(m_sites.at(i).site)))
                byText.insert(nameKey(m_sites.at(i).site), i);
        }
        // With 5 stored entries, index 6 means added[1], so one number can address both lists.
        const auto entryAt = [&](int i) -> SiteEntry& { return i < first ? m_sites[i] : added[i - first]; };
        for (const auto& [name, url] : peers) {
            const QString cleanName = storable(sanitize(name));
            const QString cleanUrl = storable(sanitize(url));
            const QString origin = storable(originOf(cleanUrl));
            const QString site = cleanName.isEmpty() ? cleanUrl : cleanName;
            if (site.isEmpty())
                continue;
            // An entry without an origin that goes by the site's name or its address.
            int older = byText.value(nameKey(site), -1);
            if (older < 0 && !cleanUrl.isEmpty())
                older = byText.value(nameKey(cleanUrl), -1);
            if (!origin.isEmpty()) {
                // The origin's entry, whatever name it goes by now.
                if (origins.contains(origin))
                    continue;
                // Recorded at once, so a second peer with this origin in the same call is skipped.
                origins.insert(origin);
                if (older >= 0) {
                    // An entry of an older list learns where its site connects from.
                    SiteEntry& e = entryAt(older);
                    // An entry can take only one origin. If "Shop" comes from two origins, the
                    // first goes to the older entry and the second gets a row of its own.
                    byText.remove(nameKey(e.site));
                    if (older < first) {
                        // Counts are kept by origin, so the entry must be taken out under the old
                        // one before the change and put back under the new one after it.
                        countName(e, -1);
                        e.origin = origin;
                        countName(e, +1);
                        marks.insert(nameKey(e.site));
                        learned = true;
                    } else {
                        // Entries in `added` are not counted yet; that happens when they join
                        // m_sites.
                        e.origin = origin;
                    }
                    continue;
                }
            } else if (older >= 0) {
                continue;
            }
            // Lets a later peer of this call find the entry by name, and perhaps give it its
            // origin.
            if (origin.isEmpty())
                byText.insert(nameKey(site), first + static_cast<int>(added.size()));
            added.append({site, true, origin});
        }
        for (const SiteEntry& e : std::as_const(added)) {
            // m_names does not hold the new entries yet, so a hit means that rows already on show
            // have this name and may need their mark redrawn.
            if (m_names.contains(nameKey(e.site)))
                marks.insert(nameKey(e.site));
        }
    }
    if (!added.isEmpty()) {
        // Model signals go out with the lock released, as views call rowCount() and data() in
        // reply. The counts are updated before endInsertRows(), so the new rows show the right
        // mark when first read.
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(added.size()) - 1);
        {
            QMutexLocker lock(&m_mutex);
            for (const SiteEntry& e : std::as_const(added)) {
                m_sites.append(e);
                countName(e, +1);
            }
        }
        endInsertRows();
    }
    // The rows of a name now shared by another origin show it.
    nameMarksChanged(marks);
    if (!added.isEmpty())
        emit countChanged();
    // A learned origin must be stored even when no row was added.
    if (learned || !added.isEmpty())
        save();
    for (const SiteEntry& e : std::as_const(added))
        qInfo().noquote() << "[Web3SiteManager] Registered new site:" << e.site << e.origin;
}

// Goes by text alone, whatever origin an entry has. A site that is not listed is not blocked.
bool Web3SiteManager::isSiteBlocked(const QString& site) const
{
    if (sanitize(site).isEmpty())
        return false;
    QMutexLocker lock(&m_mutex);
    for (const SiteEntry& e : m_sites) {
        if (!e.enabled && siteMatches(e.site, site))
            return true;
    }
    return false;
}

bool Web3SiteManager::isOriginBlocked(const QString& origin) const
{
    const QString wanted = originOf(origin);
    const QString host = zyrWeb3BlockHost(wanted);
    if (wanted.isEmpty() || host.isEmpty())
        return false;
    QMutexLocker lock(&m_mutex);
    for (const SiteEntry& e : m_sites)
        if (!e.enabled && !e.origin.isEmpty() && zyrWeb3BlockHost(e.origin) == host)
            return true;
    return false;
}

bool Web3SiteManager::isPeerBlocked(const QString& name, const QString& url) const
{
    // Called before the lock below is taken, because isOriginBlocked() locks m_mutex itself.
    if (isOriginBlocked(sanitize(url)))
        return true;
    const bool hasOrigin = !originOf(sanitize(url)).isEmpty();
    QMutexLocker lock(&m_mutex);
    for (const SiteEntry& e : m_sites) {
        if (e.enabled)
            continue;
        // An entry of another origin under the same name is another site.
        if (!e.origin.isEmpty() && hasOrigin)
            continue;
        // Reached by blocked entries without an origin, or by all blocked entries when the peer
        // gives no usable address; then name and address text are all there is to go by.
        if (siteMatches(e.site, name) || siteMatches(e.site, url))
            return true;
    }
    return false;
}

// Searches the whole list by origin before trying names, so an exact origin in row 3 wins over an
// entry in row 0 that merely has the same name. The name pass takes only entries without an
// origin. The row is good until the list changes.
int Web3SiteManager::findPeer(const QString& name, const QString& url) const
{
    const QString origin = originOf(sanitize(url));
    const QString clean = sanitize(name);
    QMutexLocker lock(&m_mutex);
    for (int i = 0; i < m_sites.size(); ++i)
        if (!origin.isEmpty() && m_sites.at(i).origin == origin)
            return i;
    for (int i = 0; i < m_sites.size(); ++i)
        if (m_sites.at(i).origin.isEmpty() && !clean.isEmpty() &&
            m_sites.at(i).site.compare(clean, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Web3SiteManager::findSite(const QString& site) const
{
    const QString clean = sanitize(site);
    if (clean.isEmpty())
        return -1;
    QMutexLocker lock(&m_mutex);
    for (int i = 0; i < m_sites.size(); ++i) {
        if (m_sites.at(i).site.compare(clean, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Web3SiteManager::count() const
{
    QMutexLocker lock(&m_mutex);
    return static_cast<int>(m_sites.size());
}

QList<Web3SiteManager::SiteEntry> Web3SiteManager::entries() const
{
    QMutexLocker lock(&m_mutex);
    // A copy, so the caller can walk it without holding the lock.
    return m_sites;
}

void Web3SiteManager::setSiteEnabled(int index, bool enabled)
{
    if (index < 0 || index >= count())
        return;
    // Goes through setData(), which also saves and tells listeners.
    setData(this->index(index, 0), enabled, EnabledRole);
}

void Web3SiteManager::removeSite(int index)
{
    QString site;
    {
        QMutexLocker lock(&m_mutex);
        if (index < 0 || index >= m_sites.size())
            return;
        // Kept because the marks and the log need the name after the entry is gone.
        site = m_sites.at(index).site;
    }
    beginRemoveRows(QModelIndex(), index, index);
    {
        QMutexLocker lock(&m_mutex);
        // Must come before removeAt(), while the entry can still be read.
        countName(m_sites.at(index), -1);
        m_sites.removeAt(index);
    }
    endRemoveRows();
    // If two origins shared the name, the row that is left loses its mark.
    nameMarksChanged({nameKey(site)});
    emit countChanged();
    save();
    qInfo().noquote() << "[Web3SiteManager] Removed site:" << site;
}

int Web3SiteManager::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant Web3SiteManager::data(const QModelIndex& index, int role) const
{
    QMutexLocker lock(&m_mutex);
    if (!index.isValid() || index.row() >= m_sites.size())
        return {};
    if (role == SiteRole)
        return m_sites.at(index.row()).site;
    if (role == EnabledRole)
        return m_sites.at(index.row()).enabled;
    const SiteEntry& entry = m_sites.at(index.row());
    if (role == OlderEntryRole)
        return entry.origin.isEmpty();
    if (role == OriginRole)
        return entry.origin;
    // sharesName() relies on the lock taken above.
    if (role == SharesNameRole)
        return sharesName(entry);
    return {};
}

bool Web3SiteManager::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the enabled flag can be edited; names and origins change through registration.
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.column() < 0 || role != EnabledRole)
        return false;
    const bool enabled = value.toBool();
    QString site;
    QString origin;
    {
        QMutexLocker lock(&m_mutex);
        if (index.row() >= m_sites.size())
            return false;
        SiteEntry& e = m_sites[index.row()];
        // No change counts as success, but nothing is saved or signalled.
        if (e.enabled == enabled)
            return true;
        e.enabled = enabled;
        site = e.site;
        origin = e.origin;
    }
    emit dataChanged(index, index, {EnabledRole});
    save();
    // The signal carries the blocked state, hence the negation.
    emit siteBlockedChanged(site, !enabled, origin);
    qInfo().noquote() << "[Web3SiteManager] Site" << site << (enabled ? "enabled" : "blocked");
    return true;
}

Qt::ItemFlags Web3SiteManager::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // ItemIsEnabled concerns the row, not the site: a blocked site's row stays usable, so it can
    // be allowed again.
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

QHash<int, QByteArray> Web3SiteManager::roleNames() const
{
    return {{SiteRole, "site"},
            {EnabledRole, "enabled"},
            {OlderEntryRole, "olderEntry"},
            {OriginRole, "origin"},
            {SharesNameRole, "sharesName"}};
}

void Web3SiteManager::load()
{
    QString stored;
    {
        ConfigDataManger config;
        stored = config.settings->value(QLatin1String(Zyr::SettingsKeys::WEB3_SITES)).toString();
    }
    if (stored.isEmpty())
        return;
    beginResetModel();
    int loaded = 0;
    {
        QMutexLocker lock(&m_mutex);
        m_sites.clear();
        for (const QString& part : stored.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList fields = part.split(QLatin1Char(','));
            // A part without a flag is dropped; the origin is optional, as older lists lack it.
            if (fields.size() < 2)
                continue;
            // QVariant reads "false", "0" and empty text as false, thus blocked, and other text as
            // true. An origin that does not parse becomes empty, which makes the entry an older
            // one.
            m_sites.append({fields.at(0).trimmed(), QVariant(fields.at(1).trimmed()).toBool(),
                            fields.size() > 2 ? originOf(fields.at(2)) : QString()});
        }
        loaded = static_cast<int>(m_sites.size());
        // Rebuilt from nothing, so counts match the entries just read.
        m_names.clear();
        for (const SiteEntry& e : std::as_const(m_sites))
            countName(e, +1);
    }
    endResetModel();
    emit countChanged();
    qInfo().noquote() << "[Web3SiteManager] Loaded" << loaded << "sites from settings";
}

void Web3SiteManager::save() const
{
    QStringList parts;
    {
        QMutexLocker lock(&m_mutex);
        for (const SiteEntry& e : m_sites)
            parts << e.site + QLatin1Char(',') + (e.enabled ? QLatin1String("true") : QLatin1String("false")) +
                         (e.origin.isEmpty() ? QString() : QLatin1Char(',') + e.origin);
    }
    ConfigDataManger config;
    config.settings->setValue(QLatin1String(Zyr::SettingsKeys::WEB3_SITES), parts.join(QLatin1Char(';')));
}

}  // namespace Web3
