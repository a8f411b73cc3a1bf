// The locally installed node's certificate folders as QML and the certificates module ask
// for them: the default one (var/lib/ca) and the shared one (share/ca) under the node's
// folder. One process-wide instance, made on first use and kept until the process ends.
// Main thread only.
#pragma once

#include <QObject>
#include <QString>

class VortelineNodeConfig : public QObject {
    Q_OBJECT
public:
    // The path is not used; every call returns the same instance.
    static VortelineNodeConfig* instance(const QString& path = QString());

    Q_INVOKABLE QString getDefaultCADir();
    Q_INVOKABLE QString getShareCADir();
    // Nothing to parse: the folders are fixed at start-up. Always true.
    Q_INVOKABLE bool parseConfig(QString cfgPath);

private:
    VortelineNodeConfig() = default;
};
