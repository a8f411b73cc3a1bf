// The process-wide registry of dApp connection protocols, by protocol id.
//
// Each protocol registers a creator while the program starts (a file-scope registrar
// object); the Web3 module later asks for a protocol by id and receives a new one built from
// the id's default configuration overlaid with the configuration it passes. Ids are
// compared exactly (case-sensitive). instance() is a function-local static so registrations
// from other files' static initialisation always find it constructed. Registration runs
// during static initialisation; everything else on the main thread; no locks.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QObject;

namespace Web3 {

class IWeb3Protocol;

class Web3ProtocolFactory {
public:
    // Returns a new protocol owned by the caller (in practice by `parent`), or null.
    using ProtocolCreator = std::function<IWeb3Protocol*(const QVariantMap& config, QObject* parent)>;

    static Web3ProtocolFactory& instance();

    void registerProtocol(const QString& protocolId, ProtocolCreator creator);
    // The id's default configuration stays.
    void unregisterProtocol(const QString& protocolId);
    void setDefaultConfig(const QString& protocolId, const QVariantMap& config);
    QVariantMap defaultConfig(const QString& protocolId) const;
    // New protocol (owned by the caller/parent), not started; null for an unknown id or a
    // creator that fails.
    IWeb3Protocol* createProtocol(const QString& protocolId, const QVariantMap& config, QObject* parent) const;
    // Ids with a creator, ascending.
    QStringList availableProtocols() const;
    bool hasProtocol(const QString& protocolId) const;

private:
    Web3ProtocolFactory() = default;
    // Declared so that the default configurations go before the creators at exit.
    QMap<QString, ProtocolCreator> m_creators;
    QMap<QString, QVariantMap> m_defaultConfigs;
};

}  // namespace Web3
