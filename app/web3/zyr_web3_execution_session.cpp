// Web3 execution session; see zyr_web3_execution_session.h.
#include "app/web3/zyr_web3_execution_session.h"

#include "app/web3/zyr_http_session.h"
#include "app/web3/zyr_web3_protocol.h"

#include <QCryptographicHash>
#include <QDebug>

#include <algorithm>

namespace Web3 {

namespace {

std::vector<std::string> qStringListToStdVector(const QStringList& list)
{
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(list.size()));
    for (const QString& item : list)
        out.push_back(item.toStdString());
    return out;
}

ZyrJsonArray toJsonArray(const QStringList& list)
{
    ZyrJsonArray out;
    for (const QString& item : list)
        out.append(ZyrJsonValue(item.toStdString()));
    return out;
}

}  // namespace

// Works from its argument alone, because the constructor calls it to build the base class before
// any member is set. A null session gives an empty id, and an HTTP session whose token is empty
// also keeps an empty id instead of a digest of nothing.
std::string Web3ExecutionSession::executionIdFor(const IWeb3Session* web3Session)
{
    if (!web3Session)
        return {};
    const QString id = web3Session->sessionId();
    // An HTTP session's id is the dApp's bearer token, and the framework logs session ids:
    // such a session is known there by a digest of the token instead.
    if (id.isEmpty() || !qobject_cast<const HttpSession*>(web3Session))
        return id.toStdString();
    // SHA-256 yields 32 bytes, so 64 hex digits; the first 24 are kept, which makes the finished
    // id 29 characters long with its prefix. The same token gives the same id each time, so the id
    // can be computed again from the session to find this object.
    const QByteArray digest = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return "http-" + digest.toStdString();
}

// A null session is accepted: the id is then empty, no connection is made and state() reads
// Terminated.
Web3ExecutionSession::Web3ExecutionSession(IWeb3Session* web3Session)
    : CommandExecution::ExecutionSessionBase(executionIdFor(web3Session)),
      m_web3Session(web3Session)
{
    if (!m_web3Session)
        return;
    setupFromWeb3Session();
    // The context object is the Web3 session, so Qt drops the connection when that session dies,
    // but not when this object does. The lambda captures this, so the handle is kept for the
    // destructor to cut the connection; otherwise a later stateChanged would call into a deleted
    // object.
    m_stateConnection =
        QObject::connect(m_web3Session, &IWeb3Session::stateChanged, m_web3Session, [this] { onWeb3StateChanged(); });
}

Web3ExecutionSession::~Web3ExecutionSession()
{
    QObject::disconnect(m_stateConnection);
}

// The values last copied into the base class stay as they were; the getters here that test
// m_web3Session turn to empty results. Disconnecting again in the destructor does no harm.
void Web3ExecutionSession::detach()
{
    QObject::disconnect(m_stateConnection);
    m_web3Session = nullptr;
}

std::string Web3ExecutionSession::protocolId() const
{
    return m_web3Session ? m_web3Session->protocolId().toStdString() : std::string();
}

// Reads the peer name live and falls back to the base class when the name is empty or the session
// has been detached.
std::string Web3ExecutionSession::displayName() const
{
    if (m_web3Session && !m_web3Session->peerName().isEmpty())
        return m_web3Session->peerName().toStdString();
    return ExecutionSessionBase::displayName();
}

// Expiry is tested before activity, so a session that still reports itself active after expiring
// is Terminated, not Active. One that is neither expired nor active is Suspended.
CommandExecution::SessionState Web3ExecutionSession::state() const
{
    using CommandExecution::SessionState;
    if (!m_web3Session || m_web3Session->isExpired())
        return SessionState::Terminated;
    return m_web3Session->isActive() ? SessionState::Active : SessionState::Suspended;
}

// Without a session the object has no keys at all; with one, the four keys are present even when
// their text is empty.
ZyrJsonObject Web3ExecutionSession::peerMetadata() const
{
    ZyrJsonObject meta;
    if (!m_web3Session)
        return meta;
    meta.insert("name", ZyrJsonValue(m_web3Session->peerName().toStdString()));
    meta.insert("url", ZyrJsonValue(m_web3Session->peerUrl().toStdString()));
    meta.insert("icon", ZyrJsonValue(m_web3Session->peerIcon().toStdString()));
    meta.insert("description", ZyrJsonValue(m_web3Session->peerDescription().toStdString()));
    return meta;
}

std::vector<std::string> Web3ExecutionSession::allowedNetworks() const
{
    return m_web3Session ? extractNetworksFromChains(m_web3Session->connectedChains()) : std::vector<std::string>();
}

std::vector<std::string> Web3ExecutionSession::allowedWallets() const
{
    return m_web3Session ? qStringListToStdVector(m_web3Session->connectedWallets()) : std::vector<std::string>();
}

// Extends the base class's context and returns it unextended once the session is gone. The
// certificate hash and the method list are added for HTTP sessions alone, so a reader must expect
// those two keys to be absent for other protocols.
ZyrJsonObject Web3ExecutionSession::executionContext() const
{
    ZyrJsonObject context = ExecutionSessionBase::executionContext();
    if (!m_web3Session)
        return context;
    context.insert("protocolId", ZyrJsonValue(m_web3Session->protocolId().toStdString()));
    context.insert("peerUrl", ZyrJsonValue(m_web3Session->peerUrl().toStdString()));
    context.insert("peerName", ZyrJsonValue(m_web3Session->peerName().toStdString()));
    context.insert("connectedChains", ZyrJsonValue(toJsonArray(m_web3Session->connectedChains())));
    context.insert("connectedWallets", ZyrJsonValue(toJsonArray(m_web3Session->connectedWallets())));
    if (const auto* http = qobject_cast<const HttpSession*>(m_web3Session)) {
        context.insert("pKeyHashCert", ZyrJsonValue(http->pKeyHashCert().toStdString()));
        context.insert("allowedMethods", ZyrJsonValue(toJsonArray(http->allowedMethods())));
    }
    return context;
}

// Refreshes the copies kept in the base class's fields from the live session. The constructor
// calls it too, at which point state() and displayName() resolve to this class's versions, so
// m_web3Session has to be set first.
void Web3ExecutionSession::setupFromWeb3Session()
{
    if (!m_web3Session)
        return;
    m_displayName = m_web3Session->peerName().toStdString();
    m_state = state();
    m_allowedWallets = qStringListToStdVector(m_web3Session->connectedWallets());
    m_allowedNetworks = extractNetworksFromChains(m_web3Session->connectedChains());
    // Logs m_sessionId, which is the digest for an HTTP session; the Web3 session's own id would
    // put the bearer token in the log.
    qDebug().noquote() << "[Web3ExecutionSession]"
                       << "Setup session:" << QString::fromStdString(m_sessionId)
                       << "peer:" << QString::fromStdString(displayName());
}

// The copies are refreshed before the callback runs, so an owner that reads the base fields from
// inside it finds the new values. The callback runs on each signal, even if the mapped state is
// the same as before.
void Web3ExecutionSession::onWeb3StateChanged()
{
    setupFromWeb3Session();
    if (stateChangeCallback)
        stateChangeCallback(state());
}

// For example "ns:main", "ns:main:acct", "ns:test", "ns" and "ns:" give main and test: the second
// repeats a network, the fourth has no second part and the fifth has an empty one.
std::vector<std::string> Web3ExecutionSession::extractNetworksFromChains(const QStringList& chains) const
{
    std::vector<std::string> out;
    for (const QString& chain : chains) {
        const QStringList parts = chain.split(QLatin1Char(':'));
        if (parts.size() < 2 || parts.at(1).isEmpty())
            continue;
        const std::string network = parts.at(1).toStdString();
        if (std::find(out.begin(), out.end(), network) == out.end())
            out.push_back(network);
    }
    return out;
}

}  // namespace Web3
