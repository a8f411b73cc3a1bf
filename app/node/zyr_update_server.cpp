// The update server's address; see zyr_update_server.h.
#include "app/node/zyr_update_server.h"

#include "app/core/config_data_manager.h"

#include <QCoreApplication>
#include <QSettings>

#include <mutex>

namespace Zyr::UpdateServer {

namespace {
std::mutex s_lock;
QString s_override;
}  // namespace

QString address()
{
    {
        std::lock_guard<std::mutex> lock(s_lock);
        if (!s_override.isEmpty())
            return s_override;
    }
    return configured("ZYR_UPDATE_SERVER", SETTINGS_KEY, DEFAULT_ADDRESS);
}

QString configured(const char* envVar, const char* settingsKey, const char* fallback)
{
    const QString env = qEnvironmentVariable(envVar).trimmed();
    if (!env.isEmpty())
        return env;
    if (QCoreApplication::instance()) {
        const QString stored = ConfigDataManger().settings->value(QLatin1String(settingsKey)).toString().trimmed();
        if (!stored.isEmpty())
            return stored;
    }
    return QLatin1String(fallback);
}

void set(const QString& addressText)
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_override = addressText.trimmed();
}

bool parse(const QString& addressText, Target& out)
{
    QString rest = addressText.trimmed();
    out = Target{};
    out.port = 80;
    if (rest.startsWith(QLatin1String("https://"))) {
        rest.remove(0, 8);
        out.tls = true;
        out.port = 443;
    } else if (rest.startsWith(QLatin1String("http://"))) {
        rest.remove(0, 7);
    }
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        rest.truncate(slash);
    const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0 && !rest.startsWith(QLatin1Char('['))) {
        bool ok = false;
        const uint port = rest.mid(colon + 1).toUInt(&ok);
        if (!ok || port == 0 || port > 65535)
            return false;
        out.port = static_cast<quint16>(port);
        rest.truncate(colon);
    }
    out.host = rest;
    return !out.host.isEmpty();
}

}  // namespace Zyr::UpdateServer
