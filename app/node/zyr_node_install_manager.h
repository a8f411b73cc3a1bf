// Where the update server keeps the platform node's installers: the versioned installer
// address (base/vorteline-node-<version>-installer.exe), the "latest" entry for this
// machine (.../master/latest-<arch>), and a background HEAD check of an address whose
// answer (served or not, and the installer file name) comes back as a signal.
//
// The check always asks the configured update server (its host and port, never the
// address's own host), over TLS when the address is https. A 200 takes the file name from
// the asked path, a 301/308 from its Location; anything else, a transport error or no
// answer within the time limit (10 s) reports false with an empty file name.
//
// The manager lives on the main thread; each check runs on the global thread pool with
// its own client and record, and its answer is queued back to the manager while it exists.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class ZyrNodeInstallManager : public QObject {
    Q_OBJECT
public:
    explicit ZyrNodeInstallManager(QObject* parent = nullptr);

    QString getUrl(const QString& version) const;
    QString getUrlForDownload() const;
    void checkUpdateNode(const QString& url);
    QString fileName() const { return m_fileName; }

    // Whether this system gets node installers from the update server: only Windows
    // builds exist; elsewhere the node is installed outside the wallet and no address of
    // this locator is asked or offered.
    static bool installersOffered();

    // Time limit of one check (10000 ms unless changed; tests).
    static void setTimeoutMs(int ms);
    // "latest-" and the architecture ("x86_64" reads "amd64").
    static QString latestLabel(const QString& architecture);

signals:
    void singnalReadyUpdateToNode(bool ready);

private slots:
    void replySlot(QString location);

private:
    void failed();

    QString m_plainBase;
    QString m_secureBase;
    QString m_product = QStringLiteral("/vorteline-node");
    QUrl m_downloadUrl;
    QString m_baseUrl;
    QString m_label;
    QString m_platform;
    QString m_build;
    QString m_fileName;
    QString m_suffix;
};
