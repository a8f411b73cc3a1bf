/*
 * Keeps two tables keyed by protocol id, creators and default configurations, and builds protocols
 * from them. The tables are independent: defaults may be stored before a creator is registered.
 * Creation finds the creator, lays the caller's settings over the defaults and passes on the
 * merged map.
 */
#include "app/web3/zyr_web3_protocol_factory.h"

#include "app/web3/zyr_web3_protocol.h"

#include <QDebug>

namespace Web3 {

Web3ProtocolFactory& Web3ProtocolFactory::instance()
{
    static Web3ProtocolFactory factory;
    return factory;
}

void Web3ProtocolFactory::registerProtocol(const QString& protocolId, ProtocolCreator creator)
{
    // Must come before the insert, which replaces an existing creator silently.
    if (m_creators.contains(protocolId))
        qWarning().noquote() << "[Web3Factory] Overwriting protocol:" << protocolId;
    m_creators.insert(protocolId, std::move(creator));
    qInfo().noquote() << "[Web3Factory] Registered protocol:" << protocolId;
}

void Web3ProtocolFactory::unregisterProtocol(const QString& protocolId)
{
    if (m_creators.remove(protocolId) > 0)
        qInfo().noquote() << "[Web3Factory] Unregistered protocol:" << protocolId;
}

void Web3ProtocolFactory::setDefaultConfig(const QString& protocolId, const QVariantMap& config)
{
    // Replaces the id's whole map; keys from an earlier call are not kept.
    m_defaultConfigs.insert(protocolId, config);
}

QVariantMap Web3ProtocolFactory::defaultConfig(const QString& protocolId) const
{
    return m_defaultConfigs.value(protocolId);
}

IWeb3Protocol* Web3ProtocolFactory::createProtocol(const QString& protocolId, const QVariantMap& config,
                                                   QObject* parent) const
{
    const auto it = m_creators.constFind(protocolId);
    if (it == m_creators.constEnd()) {
        qWarning().noquote() << "[Web3Factory] Unknown protocol:" << protocolId;
        return nullptr;
    }
    // A copy, so the stored defaults stay unchanged. Defaults {a:1, b:2} with config {b:3} give
    // {a:1, b:3}; a nested map is replaced whole, not merged.
    QVariantMap merged = m_defaultConfigs.value(protocolId);
    for (auto c = config.constBegin(); c != config.constEnd(); ++c)
        merged.insert(c.key(), c.value());
    IWeb3Protocol* protocol = (*it)(merged, parent);
    if (protocol)
        qInfo().noquote() << "[Web3Factory] Created protocol:" << protocolId;
    else
        qWarning().noquote() << "[Web3Factory] Failed to create protocol:" << protocolId;
    return protocol;
}

QStringList Web3ProtocolFactory::availableProtocols() const
{
    return m_creators.keys();
}

bool Web3ProtocolFactory::hasProtocol(const QString& protocolId) const
{
    return m_creators.contains(protocolId);
}

}  // namespace Web3
