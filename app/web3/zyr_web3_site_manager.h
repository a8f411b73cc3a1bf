// The dApp sites that have connected, each allowed or blocked, kept under "web3/sites" as
// "site,true;other,false,http://other.example": a third field, when present, is the origin
// the site connected from (older lists without it still load, and an entry learns its
// origin when the site connects again). The Web3 module registers a site on every new
// session (but a program on this computer's, which is no site) and asks whether a
// proposal's peer is blocked; the settings screen lists, toggles and removes them.
// A site is its origin: the name a dApp gives itself is a label shown beside it, so a second
// origin under a known name is a second entry (marked as sharing a name), and one origin
// under a new name stays its entry. An entry without an origin (an older list's, or a peer
// that named no address) goes by its text. A blocked entry blocks its origin's host under
// every spelling (any scheme and port, with or without the final dot; not its subdomains),
// whatever name a later request gives itself; an entry without an origin matches its own
// text or the host of a URL, in any letter case; pieces of a word never match, so a short
// entry cannot block unrelated sites. Main thread; the list has its own lock, never held
// while a model signal or a save runs.
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QMutex>
#include <QString>

#include <utility>

namespace Web3 {

class Web3SiteManager : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // OlderEntryRole: the entry has no origin (an older version stored it by name only): a
    // block then holds for that name from any origin but not for the site under a new name.
    // OriginRole: the entry's origin (empty when not known). SharesNameRole: another entry
    // of another origin goes by the same name.
    enum Roles {
        SiteRole = Qt::UserRole + 1,
        EnabledRole = Qt::UserRole + 2,
        OlderEntryRole = Qt::UserRole + 3,
        OriginRole = Qt::UserRole + 4,
        SharesNameRole = Qt::UserRole + 5
    };

    struct SiteEntry {
        QString site;
        bool enabled = true;
        QString origin;  // "scheme://host[:port]" in lower case; empty when not known
    };

    explicit Web3SiteManager(QObject* parent = nullptr);
    ~Web3SiteManager() override;

    // `url` is the origin the session was made from when it is a web address.
    void registerSite(const QString& name, const QString& url);
    // registerSite for each peer (name, url) in turn, in one pass over the list and with one
    // save: the sessions a start restores (thousands of them) are registered so.
    void registerSites(const QList<std::pair<QString, QString>>& peers);
    bool isSiteBlocked(const QString& site) const;
    // Whether a blocked entry was registered from this origin's host.
    bool isOriginBlocked(const QString& origin) const;
    // Whether a peer with this name, at this address (the origin seen, or the address it
    // claims), is blocked: by its address's host when it has one, else by an entry's text;
    // an entry without an origin matches the name or address as isSiteBlocked does.
    bool isPeerBlocked(const QString& name, const QString& url) const;
    // The entry of a peer: the entry of its address's origin, else an entry without an
    // origin that goes by its name; -1 when none.
    int findPeer(const QString& name, const QString& url) const;
    // "scheme://host[:port]" of a web address in lower case, the host in ASCII form and the
    // scheme's default port left out; empty text for anything else (a bare peer address).
    static QString originOf(const QString& text);
    // Whether the enabled or blocked entry `site` stands for this peer (its name or URL).
    static bool siteMatches(const QString& entrySite, const QString& peerText);
    int findSite(const QString& site) const;
    int count() const;
    QList<SiteEntry> entries() const;
    static QString sanitize(const QString& text);
    // The host of an http(s) address in lower case, or empty text for anything else.
    static QString hostOf(const QString& text);

    void load();
    void save() const;

    Q_INVOKABLE void setSiteEnabled(int index, bool enabled);
    Q_INVOKABLE void removeSite(int index);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    // `origin`: the entry's origin, empty for an entry without one.
    void siteBlockedChanged(QString site, bool blocked, QString origin);

private:
    // The name an entry is compared by (case folded).
    static QString nameKey(const QString& site) { return site.toCaseFolded(); }
    // The entries of each name by origin: name key -> origin -> entries. SharesNameRole reads
    // it, so the mark costs no scan of the list.
    void countName(const SiteEntry& e, int step);
    bool sharesName(const SiteEntry& e) const;
    // Emits SharesNameRole's change for the rows whose name key is in `keys`.
    void nameMarksChanged(const QSet<QString>& keys);

    QList<SiteEntry> m_sites;
    QHash<QString, QHash<QString, int>> m_names;
    mutable QMutex m_mutex;
};

}  // namespace Web3
