// Whether the update server offers a newer build of this wallet. It runs the update-server
// check command for the server's "latest" entry of the wallet, reads the version out of
// the installer file name it reports (product_5.7.71_more.exe gives 5.7-71), compares it
// with the wallet's own version and emits a report (a QVariantMap):
// {"lastVersion", "hasUpdate", "message": "Reply version", "url"} or, after a server
// error, {"message": the error, "hasUpdate": false}. A complete answer is kept, so later
// questions need no request (isCheckVersionData / getVersionData).
//
// The server address is the update-server setting. Main thread only; the command runs on
// a worker through the screens' command client and its result arrives on the main thread.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QObject>
#include <QString>
#include <QVariant>

struct ZyrCommandResult;

class ZyrVersionController : public QObject {
    Q_OBJECT
public:
    static const QString LAST_VERSION;
    static const QString HAS_UPDATE;
    static const QString MESSAGE;
    static const QString URL;
    static constexpr char CURRENT_VERSION[] = "4.7-70";

    // Made without a parent whatever is given; the owner deletes it. Starts the first check.
    explicit ZyrVersionController(QObject* parent = nullptr);

    void checkActualVersion();
    QVariant getVersionData() const;
    bool isCheckVersionData() const;
    bool compareVersion();

    QString lastVersion() const { ZYR_ASSERT_MAIN_THREAD(); return m_lastVersion; }
    QString lastVersionFile() const { ZYR_ASSERT_MAIN_THREAD(); return m_lastVersionFile; }

signals:
    void sigVersionInfo(QVariant result);

private:
    void lastVersionRespond(const ZyrCommandResult& reply);

    bool m_hasUpdate = false;
    QString m_url;
    QString m_domain;
    QString m_path;
    QString m_lastVersionFile;
    QString m_lastVersion;
    QString m_fileName = QStringLiteral("latest.amd64");
};
