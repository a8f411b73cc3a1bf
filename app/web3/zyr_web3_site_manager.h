// The dApp sites that have connected, each allowed or blocked, kept under "web3/sites" as
// "site,true;other,false,http://other.example": a third field, when present, is the origin
// the site connected from (older lists without it still load, and an entry learns its
// origin when the site connects again). The Web3 module registers a site on every new
// session (but a program on this computer's, which is no site) and asks whether a
// proposal's peer is blocked; the settings screen lists, toggles and removes them.
// A blocked entry matches its own text or the host of a URL, in any letter case; pieces of
// a word never match, so a short entry cannot block unrelated sites. A blocked entry also
// blocks its origin, whatever name a later request gives itself. Main thread; the list
// has its own lock, never held while a model signal or a save runs.
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QMutex>
#include <QString>

namespace Web3 {

class Web3SiteManager : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // OlderEntryRole: the entry has no origin (an older version stored it by name only): a
    // block then holds for that name from any origin but not for the site under a new name.
    enum Roles { SiteRole = Qt::UserRole + 1, EnabledRole = Qt::UserRole + 2, OlderEntryRole = Qt::UserRole + 3 };

    struct SiteEntry {
        QString site;
        bool enabled = true;
        QString origin;  // "scheme://host[:port]" in lower case; empty when not known
    };

    explicit Web3SiteManager(QObject* parent = nullptr);
    ~Web3SiteManager() override;

    // `url` is the origin the session was made from when it is a web address.
    void registerSite(const QString& name, const QString& url);
    bool isSiteBlocked(const QString& site) const;
    // Whether a blocked entry was registered from this origin.
    bool isOriginBlocked(const QString& origin) const;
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
    void siteBlockedChanged(QString site, bool blocked);

private:
    QList<SiteEntry> m_sites;
    mutable QMutex m_mutex;
};

}  // namespace Web3
