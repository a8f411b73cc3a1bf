// File-dialog results as local paths; see zyr_file_paths.h.
#include "app/ui/common/zyr_file_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>

QString ZyrFilePaths::localPath(const QUrl& selected, const QUrl& folder)
{
    if (selected.isEmpty())
        return {};
    if (selected.isLocalFile())
        return QDir::cleanPath(selected.toLocalFile());
    if (!selected.scheme().isEmpty())
        return {};
    QString path = selected.path();
    if (path.isEmpty())
        return {};
    // "<folder>//<typed absolute path>": the typed path is what the user meant.
    const qsizetype doubled = path.lastIndexOf(QStringLiteral("//"));
    if (doubled >= 0)
        path = path.mid(doubled + 1);
    if (QDir::isRelativePath(path)) {
        const QString base = folder.isLocalFile() ? folder.toLocalFile() : folder.path();
        if (base.isEmpty())
            return {};
        path = base + QLatin1Char('/') + path;
    }
    return QDir::cleanPath(path);
}

bool ZyrFilePaths::fileExists(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

QString ZyrFilePaths::fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

void ZyrFilePaths::registerQmlType()
{
    static const bool registered = [] {
        qmlRegisterSingletonType<ZyrFilePaths>("Quorvex", 1, 0, "ZyrFiles",
                                               [](QQmlEngine*, QJSEngine*) -> QObject* { return new ZyrFilePaths; });
        return true;
    }();
    (void)registered;
}
