// The update server's address; see zyr_update_server.h.
#include "app/node/zyr_update_server.h"

#include "app/core/config_data_manager.h"
#include "app/core/zyr_paths.h"
#include "app/node/zyr_http_client.h"

#include <QCoreApplication>
#include <QSettings>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace Zyr::UpdateServer {

namespace {
// Finds the server's address, splits it and performs a blocking request on it. A caller normally
// takes address(), passes it through parse() and gives the resulting Target to get(). The only
// state kept between calls is the override text, which this mutex guards; each request has its own
// outcome, shared with the client's callbacks.
std::mutex s_lock;
QString s_override;
}  // namespace

QString address()
{
    {
        // The inner block frees the lock before configured() runs, so reading the settings never
        // holds up set().
        std::lock_guard<std::mutex> lock(s_lock);
        if (!s_override.isEmpty())
            return s_override;
    }
    return configured("ZYR_UPDATE_SERVER", SETTINGS_KEY, DEFAULT_ADDRESS);
}

QString configured(const char* envVar, const char* settingsKey, const char* fallback)
{
    // Trimmed before the test, so a variable holding only spaces counts as unset and the settings
    // are tried next.
    const QString env = qEnvironmentVariable(envVar).trimmed();
    if (!env.isEmpty())
        return env;
    if (const QCoreApplication* app = QCoreApplication::instance()) {
        QString stored;
        if (QThread::currentThread() == app->thread()) {
            stored = ConfigDataManger().settings->value(QLatin1String(settingsKey)).toString();
        } else {
            // Fetches ask from pool threads, and the settings manager (its checks, set-asides
            // and saves) is the main thread's: the value as the main thread holds it.
            stored = ConfigDataManger::readFromAnyThread(QLatin1String(settingsKey)).toString();
        }
        stored = stored.trimmed();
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
    // Reset first, so nothing from an earlier address survives in a reused Target. On a false
    // return its fields may be partly filled and are not to be used.
    out = Target{};
    out.port = 80;
    if (rest.startsWith(QLatin1String("https://"))) {
        rest.remove(0, 8);
        out.tls = true;
        out.port = 443;
    } else if (rest.startsWith(QLatin1String("http://"))) {
        rest.remove(0, 7);
    }
    // The path is cut off before the port is looked for, so a colon inside the path is not taken
    // for the port separator.
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        rest.truncate(slash);
    const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0 && !rest.startsWith(QLatin1Char('['))) {
        bool ok = false;
        const uint port = rest.mid(colon + 1).toUInt(&ok);
        // An empty port, as in "host:", fails the conversion. The range is checked before
        // narrowing to 16 bits, where 65537 would otherwise turn into port 1.
        if (!ok || port == 0 || port > 65535)
            return false;
        out.port = static_cast<quint16>(port);
        rest.truncate(colon);
    }
    out.host = rest;
    return !out.host.isEmpty();
}

Reply get(const Target& target, const QString& path, int waitMs, const std::function<bool()>& stop)
{
    // The callbacks may outlive this call (a wait cut short): they touch only the outcome,
    // which they share.
    struct Outcome {
        std::mutex lock;
        std::condition_variable wake;
        // The condition the wait loop tests; both callbacks set it under the lock, so an answer
        // that arrives before the wait begins is still seen.
        bool done = false;
        bool failed = false;
        int status = 0;
        int errorCode = 0;
        std::string errorText;
        QByteArray body;
    };
    auto outcome = std::make_shared<Outcome>();
    ZyrHttpClient client(target.host.toStdString(), target.port);
    client.setUseTls(target.tls);
    client.setAutoRedirect(true);
    client.Get(
        path.toStdString(),
        [outcome](const char* body, uint64_t length, const ZyrHttpClient::Headers&, int status) {
            {
                std::lock_guard<std::mutex> lock(outcome->lock);
                outcome->status = status;
                // Copies the bytes, so the outcome does not depend on the client's buffer after
                // the callback returns.
                if (body && length)
                    outcome->body = QByteArray(body, qsizetype(length));
                outcome->done = true;
            }
            outcome->wake.notify_all();
        },
        [outcome](int code, const std::string& message) {
            {
                std::lock_guard<std::mutex> lock(outcome->lock);
                outcome->errorCode = code;
                outcome->errorText = message;
                outcome->failed = true;
                outcome->done = true;
            }
            outcome->wake.notify_all();
        });

    Reply reply;
    // Taken after the request was issued, on a clock that changes to the system time do not move.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    std::unique_lock<std::mutex> lock(outcome->lock);
    // stop() runs with the outcome locked, so it should return quickly: a callback has to wait for
    // it. Slices are not shortened to fit the deadline: with waitMs 250 and no answer, the loop
    // wakes at about 100, 200 and 300 ms and ends at the last.
    while (!outcome->done && !(stop && stop()) && std::chrono::steady_clock::now() < deadline)
        outcome->wake.wait_for(lock, std::chrono::milliseconds(100));
    // Still under the lock, so a late callback cannot change the fields halfway through the copy.
    reply.done = outcome->done;
    reply.failed = outcome->failed;
    reply.status = outcome->status;
    reply.errorCode = outcome->errorCode;
    reply.errorText = QString::fromStdString(outcome->errorText);
    reply.body = std::move(outcome->body);
    return reply;
}

}  // namespace Zyr::UpdateServer
