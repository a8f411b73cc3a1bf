/*
 * Supplies the behaviour that dApp protocols and sessions share: a default for pairing, the expiry
 * test, and snapshots of their state as key-value maps. The snapshots are built from the virtual
 * getters at each call and nothing is cached, so an override in a derived class shows up in them
 * by itself. Apart from the destructors, the functions here assert that they run on the main
 * thread.
 */
#include "app/web3/zyr_web3_protocol.h"
#include "app/core/zyr_clock_now.h"

#include "app/core/zyr_thread_checks.h"

namespace Web3 {

IWeb3Protocol::IWeb3Protocol(QObject* parent) : QObject(parent)
{
    ZYR_ASSERT_MAIN_THREAD();
}

IWeb3Protocol::~IWeb3Protocol() = default;

QVariantMap IWeb3Protocol::capabilities() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return {{QStringLiteral("canInitiatePairing"), canInitiatePairing()},
            {QStringLiteral("hasRelayConnection"), hasRelayConnection()},
            {QStringLiteral("supportsMultipleSessions"), supportsMultipleSessions()}};
}

bool IWeb3Protocol::initiatePairing(const QString&)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Agrees with the default canInitiatePairing(); a protocol that can pair overrides both.
    return false;
}

QVariantMap IWeb3Protocol::statusInfo() const
{
    ZYR_ASSERT_MAIN_THREAD();
    // Fetched once so that the count and the flag describe the same list.
    const QList<IWeb3Session*> sessions = activeSessions();
    return {{QStringLiteral("protocolId"), protocolId()},
            {QStringLiteral("protocolName"), protocolName()},
            {QStringLiteral("running"), isRunning()},
            {QStringLiteral("connected"), isRelayConnected()},
            {QStringLiteral("sessionCount"), static_cast<qint64>(sessions.size())},
            {QStringLiteral("hasActiveSession"), !sessions.isEmpty()}};
}

IWeb3Session::~IWeb3Session() = default;

bool IWeb3Session::isExpired() const
{
    ZYR_ASSERT_MAIN_THREAD();
    const QDateTime end = expiresAt();
    // An invalid end means no expiry and has to be ruled out before comparing. The end itself
    // still counts as live; the session expires just after it.
    return end.isValid() && ZyrClock::now() > end;
}

QVariantMap IWeb3Session::toVariantMap() const
{
    ZYR_ASSERT_MAIN_THREAD();
    // Read once so that both expiry entries agree. "expiryTimestamp" is in seconds since the
    // epoch, with 0 for a session that does not expire.
    const QDateTime end = expiresAt();
    return {{QStringLiteral("sessionId"), sessionId()},
            {QStringLiteral("protocolId"), protocolId()},
            {QStringLiteral("peerName"), peerName()},
            {QStringLiteral("peerUrl"), peerUrl()},
            {QStringLiteral("peerIcon"), peerIcon()},
            {QStringLiteral("peerDescription"), peerDescription()},
            {QStringLiteral("isActive"), isActive()},
            {QStringLiteral("connectedAt"), connectedAt()},
            {QStringLiteral("expiresAt"), end},
            {QStringLiteral("expiryTimestamp"), end.isValid() ? end.toSecsSinceEpoch() : qint64(0)},
            {QStringLiteral("connectedChains"), connectedChains()},
            {QStringLiteral("connectedAccounts"), connectedAccounts()},
            {QStringLiteral("connectedWallets"), connectedWallets()},
            {QStringLiteral("localProgram"), localProgram()},
            {QStringLiteral("askerUnknown"), askerUnknown()}};
}

}  // namespace Web3
