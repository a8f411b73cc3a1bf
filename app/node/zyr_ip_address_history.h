// The node RPC addresses the user has set for the remote node mode, newest first, at most
// 15 and no two equal, kept in the native settings store under "ip_address_history" so
// the address inputs can offer them again. GUI thread only.
#pragma once

#include <QObject>
#include <QStringList>

class QSettings;

class ZyrIPAddressHistoryManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList history READ getHistory NOTIFY sigHistoryChanged)
    Q_PROPERTY(int historySize READ getHistorySize NOTIFY sigHistoryChanged)
public:
    static constexpr int MAX_HISTORY = 15;

    explicit ZyrIPAddressHistoryManager(QObject* parent = nullptr);
    ~ZyrIPAddressHistoryManager() override;

    Q_INVOKABLE QStringList getHistory() const;
    Q_INVOKABLE int getHistorySize() const;
    Q_INVOKABLE void addToHistory(const QString& address);
    Q_INVOKABLE void removeFromHistory(const QString& address);
    Q_INVOKABLE void clearHistory();
    // A host (dotted IPv4 address or host name), optionally ":" and a port 1..65535, with
    // an optional "http://" or "https://" before it and a path after it.
    Q_INVOKABLE bool isValidAddress(const QString& address) const;

    static bool isValidPort(const QString& port);

signals:
    void sigHistoryChanged();
    void sigHistoryIsEmpty();

private:
    void loadHistory();
    void saveHistory();
    static bool isValidIPAddress(const QString& text);
    static bool isValidDomainName(const QString& text);

    QStringList m_history;
    QSettings* m_settings = nullptr;
};
