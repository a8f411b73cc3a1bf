// The settings file and its one-time migration from the native store; see config_data_manager.h.
#include "app/core/config_data_manager.h"

#include "app/core/zyr_paths.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

ConfigDataManger::ConfigDataManger(QObject* parent)
    : ConfigDataManger(Zyr::WalletDefines::WalletStorage::DATA_PATH + QStringLiteral("/config.conf"), parent)
{
}

namespace {

// The file holds protected tokens: it is made owner-only before the settings
// object first writes it (rewrites keep the permissions of the file they
// replace), and a file left readable by others is tightened.
void keepOwnerOnly(const QString& filePath)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(filePath);
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(filePath).absolutePath());
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
            file.close();
    }
    if (file.exists() && (file.permissions() & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)) &&
        !file.setPermissions(ownerOnly))
        qWarning() << "[ConfigDataManger]" << "can't restrict permissions of" << filePath;
}

}  // namespace

ConfigDataManger::ConfigDataManger(const QString& filePath, QObject* parent)
    : QObject(parent)
{
    keepOwnerOnly(filePath);
    settings = new QSettings(filePath, QSettings::IniFormat);
    // Each save writes a temporary file beside it, syncs it to disk and renames it over the
    // old one, so a crash mid-save leaves the former settings whole (the toolkit's default,
    // kept explicit: no direct write into the file when the folder refuses a temporary file).
    settings->setAtomicSyncRequired(true);
}

ConfigDataManger::~ConfigDataManger()
{
    delete settings;
}

void ConfigDataManger::migrateNativeToFile()
{
    qDebug() << "[ConfigDataManger]" << "file " << settings->fileName();
    settings->setFallbacksEnabled(false);
    qDebug() << "[ConfigDataManger]" << "current keys " << settings->allKeys();
    settings->sync();
    if (!settings->contains(m_formerProductName + m_migrateSuffix))
        migrateBrand(m_formerProductName);
    if (!settings->contains(m_productName + m_migrateSuffix))
        migrateBrand(m_productName);
}

void ConfigDataManger::migrateBrand(const QString& brand)
{
    QSettings native(QStringLiteral("Vorteline Network"), brand);
    native.setFallbacksEnabled(false);
    const QStringList keys = native.allKeys();
    qDebug() << "[ConfigDataManger]" << "file " << native.fileName();
    qDebug() << "[ConfigDataManger]" << "brand " << brand << " keys " << keys;
    for (const QString& key : keys) {
        if (!settings->contains(key))
            settings->setValue(key, native.value(key));
    }
    settings->sync();
    settings->setValue(brand + m_migrateSuffix, QString());
    qDebug() << "[ConfigDataManger]" << QStringLiteral("Migration %1 was successful.").arg(brand);
}
