// RPC address history; see zyr_ip_address_history.h.
#include "app/node/zyr_ip_address_history.h"

#include "app/core/config_data_manager.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSettings>

namespace {
const QRegularExpression& s_ipv4Pattern()
{
    static const QRegularExpression re(QStringLiteral(
        "^((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)$"));
    return re;
}

const QRegularExpression& s_hostPattern()
{
    static const QRegularExpression re(QStringLiteral(
        "^[a-zA-Z0-9]([a-zA-Z0-9\\-]{0,61}[a-zA-Z0-9])?(\\.[a-zA-Z0-9]([a-zA-Z0-9\\-]{0,61}[a-zA-Z0-9])?)*$"));
    return re;
}

// host[:port] with the host checked by `pattern`; an empty port is ignored.
bool s_hostAndPort(const QString& text, const QRegularExpression& pattern)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() > 2 || !pattern.match(parts[0]).hasMatch())
        return false;
    return parts.size() < 2 || parts[1].isEmpty() || ZyrIPAddressHistoryManager::isValidPort(parts[1]);
}
}  // namespace

ZyrIPAddressHistoryManager::ZyrIPAddressHistoryManager(QObject* parent)
    : QObject(parent), m_settings(new QSettings(this))
{
    loadHistory();
}

ZyrIPAddressHistoryManager::~ZyrIPAddressHistoryManager()
{
    saveHistory();
}

QStringList ZyrIPAddressHistoryManager::getHistory() const
{
    return m_history;
}

int ZyrIPAddressHistoryManager::getHistorySize() const
{
    return int(m_history.size());
}

void ZyrIPAddressHistoryManager::addToHistory(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        qWarning() << "IPAddressHistoryManager: Cannot add empty address to history";
        return;
    }
    if (!isValidAddress(trimmed)) {
        qWarning() << "IPAddressHistoryManager: Invalid address format:" << address;
        return;
    }
    m_history.removeAll(trimmed);
    m_history.prepend(trimmed);
    while (m_history.size() > MAX_HISTORY)
        m_history.removeLast();
    saveHistory();
    emit sigHistoryChanged();
    qDebug() << "IPAddressHistoryManager: Added address to history:" << trimmed;
}

void ZyrIPAddressHistoryManager::removeFromHistory(const QString& address)
{
    if (m_history.removeAll(address.trimmed()) > 0) {
        saveHistory();
        emit sigHistoryChanged();
        qDebug() << "IPAddressHistoryManager: Removed address from history:" << address;
    }
    if (m_history.isEmpty())
        emit sigHistoryIsEmpty();
}

void ZyrIPAddressHistoryManager::clearHistory()
{
    m_history.clear();
    saveHistory();
    emit sigHistoryChanged();
    emit sigHistoryIsEmpty();
    qDebug() << "IPAddressHistoryManager: History cleared";
}

bool ZyrIPAddressHistoryManager::isValidAddress(const QString& address) const
{
    // The node link takes full addresses ("http://127.0.0.1:8079/"), so an http or https
    // scheme and a path after the host are allowed; the host and port are what is checked.
    QString host = address.trimmed();
    const int scheme = host.indexOf(QLatin1String("://"));
    if (scheme >= 0) {
        const QString name = host.left(scheme).toLower();
        if (name != QLatin1String("http") && name != QLatin1String("https"))
            return false;
        host = host.mid(scheme + 3);
    }
    host = host.section(QLatin1Char('/'), 0, 0);
    if (host.isEmpty())
        return false;
    return isValidIPAddress(host) || isValidDomainName(host);
}

bool ZyrIPAddressHistoryManager::isValidPort(const QString& port)
{
    bool ok = false;
    const int value = port.toInt(&ok, 10);
    return ok && value >= 1 && value <= 65535;
}

bool ZyrIPAddressHistoryManager::isValidIPAddress(const QString& text)
{
    return s_hostAndPort(text, s_ipv4Pattern());
}

bool ZyrIPAddressHistoryManager::isValidDomainName(const QString& text)
{
    return s_hostAndPort(text, s_hostPattern());
}

void ZyrIPAddressHistoryManager::loadHistory()
{
    m_history = m_settings->value(QLatin1String(Zyr::SettingsKeys::IP_ADDRESS_HISTORY)).toStringList();
    qDebug() << "IPAddressHistoryManager: Loaded" << m_history.size() << "addresses from history";
}

void ZyrIPAddressHistoryManager::saveHistory()
{
    m_settings->setValue(QLatin1String(Zyr::SettingsKeys::IP_ADDRESS_HISTORY), m_history);
    qDebug() << "IPAddressHistoryManager: Saved" << m_history.size() << "addresses to history";
}
