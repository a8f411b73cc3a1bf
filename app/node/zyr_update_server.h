// Where the update server is: the address (scheme, host and optional port, no path) that
// the wallet version check and the node installer locator ask. It is a setting: the
// environment variable ZYR_UPDATE_SERVER, else "update_server" in "config.conf", else the
// built-in address; set() replaces it for the running process (tests). The wallet's other
// servers (telemetry) are read the same way (configured()), and get() is the one way the
// screens ask any of them. Any thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace Zyr::UpdateServer {

inline constexpr char SETTINGS_KEY[] = "update_server";
inline constexpr char DEFAULT_ADDRESS[] = "https://update.vorteline.network";

QString address();
void set(const QString& address);  // empty: back to the configured address

// A server address setting as the wallet reads every such one: the environment variable, else
// the key in "config.conf" (when an application exists), else the built-in fallback.
QString configured(const char* envVar, const char* settingsKey, const char* fallback);

// An address split for a client: host, port, and whether it is reached over TLS. "https://"
// gives TLS and port 443, "http://" or no scheme port 80; an explicit ":port" after the
// host wins. False when no host or a bad port is left.
struct Target {
    QString host;
    quint16 port = 0;
    bool tls = false;
};
bool parse(const QString& address, Target& out);

// The outcome of one get(): done when the server answered (status and body, redirects
// followed) or the transport failed (failed, with the client's error code and text); neither
// when the wait ran out or was stopped.
struct Reply {
    bool done = false;
    bool failed = false;
    int status = 0;
    int errorCode = 0;
    QString errorText;
    QByteArray body;
};
// A GET of `path` on the server, waited for in slices of 100 ms until it ends, `waitMs` pass,
// or `stop` (when given) returns true. Blocks the calling thread: worker threads only.
Reply get(const Target& target, const QString& path, int waitMs, const std::function<bool()>& stop = {});

}  // namespace Zyr::UpdateServer
