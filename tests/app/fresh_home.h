// A home folder of its own for the length of a test: HOME and XDG_CONFIG_HOME point into a
// fresh temporary folder (no documents folder, nothing configured) and are put back on
// destruction, also when the test fails.
#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

class ZyrFreshHome {
public:
    ZyrFreshHome()
        : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME")),
          m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(".config").toUtf8());
    }
    ~ZyrFreshHome()
    {
        qputenv("HOME", m_home);
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_config);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    ZyrFreshHome(const ZyrFreshHome&) = delete;
    ZyrFreshHome& operator=(const ZyrFreshHome&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_home;
    QByteArray m_config;
    bool m_hadConfig;
};
