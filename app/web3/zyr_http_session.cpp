#include "app/web3/zyr_http_session.h"
#include "app/core/zyr_clock_now.h"

#include <utility>

#include "app/core/zyr_thread_checks.h"

#include <QJsonArray>

#include <limits>

namespace Web3 {

namespace {

HttpSession::MethodNamesLookup& methodNamesLookup()
{
    static HttpSession::MethodNamesLookup lookup;
    return lookup;
}

HttpSession::NowFunction s_now = nullptr;

QDateTime now()
{
    return s_now ? s_now() : ZyrClock::now();
}

QStringList readStringList(const QJsonValue& value)
{
    QStringList out;
    for (const QJsonValue& item : value.toArray())
        out << item.toString();
    return out;
}

// The last second a stored time may name: 9999-12-31T23:59:59Z.
constexpr qint64 kLastSecond = 253402300799;

// A stored record is outside input: a value past any real date reads as the epoch rather
// than overflowing the conversion.
QDateTime readEpochSeconds(const QJsonValue& value)
{
    const double d = value.toDouble(0);
    constexpr double kLimit = static_cast<double>(kLastSecond);
    return QDateTime::fromSecsSinceEpoch((d >= -kLimit && d <= kLimit) ? static_cast<qint64>(d) : 0);
}

// An expiry some days after a time; a lifetime reaching past the last storable second
// ends there, so the saved record reads back with the same expiry.
QDateTime expiryAfter(const QDateTime& from, int days)
{
    // Compared in days first: adding a count of days near the integer's limit wraps into
    // the past.
    const QDateTime last = QDateTime::fromSecsSinceEpoch(kLastSecond);
    if (!from.isValid() || days > from.daysTo(last))
        return last;
    const QDateTime expiry = from.addDays(days);
    return expiry <= last ? expiry : last;
}

int readLifetime(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    // The range first: converting a double past the target type's range is undefined.
    const double d = value.toDouble();
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
        return 0;
    const int days = static_cast<int>(d);
    return static_cast<double>(days) == d ? days : 0;
}

}  // namespace

HttpSession::MethodNamesLookup HttpSession::setMethodNamesLookup(MethodNamesLookup lookup)
{
    return std::exchange(methodNamesLookup(), std::move(lookup));
}

void HttpSession::setNowFunction(NowFunction nowFunction)
{
    s_now = nowFunction;
}

HttpSession::HttpSession(IWeb3Protocol* protocol, const QString& clientId)
    : IWeb3Session(protocol), m_protocol(protocol), m_sessionId(clientId),
      m_connectedAt(now())
{
    ZYR_ASSERT_MAIN_THREAD();
}

QString HttpSession::peerName() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_peerName.isEmpty() ? QStringLiteral("HTTP Client") : m_peerName;
}

bool HttpSession::isExpired() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_expiresAt.isValid() && now() > m_expiresAt;
}

void HttpSession::setLifetimeDays(int days)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_lifetimeDays = days < 0 ? 0 : days;
    m_expiresAt = days >= 1 ? expiryAfter(m_connectedAt, days) : QDateTime();
}

void HttpSession::touch()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_lifetimeDays > 0)
        m_expiresAt = expiryAfter(now(), m_lifetimeDays);
}

bool HttpSession::isMethodAllowed(const QString& method) const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_allowedMethods.isEmpty() || m_allowedMethods.contains(method))
        return true;
    const MethodNamesLookup& lookup = methodNamesLookup();
    if (!lookup)
        return false;
    for (const QString& name : lookup(method))
        if (m_allowedMethods.contains(name))
            return true;
    return false;
}

QJsonObject HttpSession::toJson() const
{
    ZYR_ASSERT_MAIN_THREAD();
    QJsonObject json{{QStringLiteral("clientId"), m_sessionId},
                     {QStringLiteral("peerName"), m_peerName},
                     {QStringLiteral("peerUrl"), m_peerUrl},
                     {QStringLiteral("active"), m_active},
                     {QStringLiteral("connectedAt"), m_connectedAt.toSecsSinceEpoch()},
                     {QStringLiteral("lifetimeDays"), m_lifetimeDays}};
    if (m_expiresAt.isValid())
        json.insert(QStringLiteral("expiresAt"), m_expiresAt.toSecsSinceEpoch());
    if (!m_connectedWallets.isEmpty())
        json.insert(QStringLiteral("connectedWallets"), QJsonArray::fromStringList(m_connectedWallets));
    if (!m_pKeyHashCert.isEmpty())
        json.insert(QStringLiteral("pKeyHashCert"), m_pKeyHashCert);
    if (!m_allowedMethods.isEmpty())
        json.insert(QStringLiteral("allowedMethods"), QJsonArray::fromStringList(m_allowedMethods));
    if (m_asker != Asker::Unknown)
        json.insert(QStringLiteral("localProgram"), m_asker == Asker::LocalProgram);
    return json;
}

bool HttpSession::fromJson(const QJsonObject& json)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!json.contains(QStringLiteral("clientId")))
        return false;
    m_sessionId = json.value(QStringLiteral("clientId")).toString();
    m_peerName = json.value(QStringLiteral("peerName")).toString();
    m_peerUrl = json.value(QStringLiteral("peerUrl")).toString();
    m_active = json.value(QStringLiteral("active")).toBool(true);
    m_connectedAt = readEpochSeconds(json.value(QStringLiteral("connectedAt")));
    m_lifetimeDays = readLifetime(json.value(QStringLiteral("lifetimeDays")));
    if (json.contains(QStringLiteral("expiresAt")))
        m_expiresAt = readEpochSeconds(json.value(QStringLiteral("expiresAt")));
    else
        m_expiresAt = m_lifetimeDays >= 1 ? expiryAfter(m_connectedAt, m_lifetimeDays) : QDateTime();
    if (json.contains(QStringLiteral("connectedWallets")))
        m_connectedWallets = readStringList(json.value(QStringLiteral("connectedWallets")));
    m_pKeyHashCert = json.value(QStringLiteral("pKeyHashCert")).toString();
    if (json.contains(QStringLiteral("allowedMethods")))
        m_allowedMethods = readStringList(json.value(QStringLiteral("allowedMethods")));
    // A record without the mark (an earlier version's), or with one that is no boolean, does
    // not tell a web page from a program: its address is never taken as a seen origin.
    const QJsonValue local = json.value(QStringLiteral("localProgram"));
    m_asker = !local.isBool() ? Asker::Unknown : local.toBool() ? Asker::LocalProgram : Asker::WebPage;
    return !m_sessionId.isEmpty();
}

HttpSession* HttpSession::createFromJson(IWeb3Protocol* protocol, const QJsonObject& json)
{
    if (json.value(QStringLiteral("clientId")).toString().isEmpty())
        return nullptr;
    auto* session = new HttpSession(protocol, json.value(QStringLiteral("clientId")).toString());
    if (!session->fromJson(json)) {
        delete session;
        return nullptr;
    }
    return session;
}

}  // namespace Web3
