// Wallet version check; see zyr_version_controller.h.
#include "app/ui/settings/zyr_version_controller.h"

#include "app/commands/update/register_update_commands.h"
#include "app/core/zyr_thread_checks.h"
#include "app/core/zyr_first_frame.h"
#include "app/node/zyr_update_server.h"
#include "app/ui/common/zyr_command_client.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

// These names are the keys of the report map, so a changed text here must also change wherever a
// receiver reads the report by key.
const QString ZyrVersionController::LAST_VERSION = QStringLiteral("lastVersion");
const QString ZyrVersionController::HAS_UPDATE = QStringLiteral("hasUpdate");
const QString ZyrVersionController::MESSAGE = QStringLiteral("message");
const QString ZyrVersionController::URL = QStringLiteral("url");

namespace {

// A report as its value: the settings module reads the map, no text is written.
QVariant s_report(const QJsonObject& object)
{
    return QVariant(object.toVariantMap());
}

// A decimal number of a version part; 0 when it is none or does not fit 32 bits.
int s_number(const QString& text)
{
    // The whole text must be a number: "71" gives 71, while "71a" or an empty part gives 0 and
    // then counts as the lowest value in the comparison.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

ZyrVersionController::ZyrVersionController(QObject*) : QObject(nullptr)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_domain = Zyr::UpdateServer::address();
    // The path begins with a slash, so trailing ones are cut from the address; otherwise the
    // joined address would hold a double slash.
    while (m_domain.endsWith(QLatin1Char('/')))
        m_domain.chop(1);
    m_path = QStringLiteral("/%1/%2/%3/%4")
                 .arg(QStringLiteral("windows"), QStringLiteral("vorteline-wallet"), QStringLiteral("master"), m_fileName);
    m_url = m_domain + m_path;
    // The check reaches a remote server; the window need not wait for it to show.
    ZyrFirstFrame::whenShown(this, [this]() { checkActualVersion(); });
}

void ZyrVersionController::checkActualVersion()
{
    ZYR_ASSERT_MAIN_THREAD();
    const QVariantMap params{{QStringLiteral("domain_name"), m_domain}, {QStringLiteral("filePath"), m_path}};
    qDebug() << "[ZyrVersionController] Checking version with domain:" << m_domain << "path:" << m_path;
    ZyrCommandClient::run(
        QString(ZyrCommandName::kCheckUrlWithHttpClient), params, this,
        [this](const ZyrCommandResult& result) { lastVersionRespond(result); }, ZyrCommandClient::Session::System);
}

void ZyrVersionController::lastVersionRespond(const ZyrCommandResult& reply)
{
    // An error leaves the stored file name, version and update flag as they were, so an earlier
    // answer can still be read through getVersionData.
    if (!reply.ok) {
        qDebug() << "[ZyrVersionController] Error respond " << reply.message;
        emit sigVersionInfo(s_report({{MESSAGE, reply.message}, {HAS_UPDATE, false}}));
        return;
    }
    const ZyrJsonObject result = reply.data.toObject();
    if (!result.contains("last_version")) {
        qDebug() << "[ZyrVersionController] last version not found";
        return;
    }
    // The order matters: compareVersion reads the file name stored here and fills m_lastVersion,
    // and getVersionData then reports both together with the flag.
    m_lastVersionFile = QString::fromStdString(result.value("last_version").toString());
    m_hasUpdate = compareVersion();
    emit sigVersionInfo(getVersionData());
}

// Besides returning whether the server's build is newer, this rewrites m_lastVersion from
// m_lastVersionFile. A text that cannot be split as expected counts as no update.
bool ZyrVersionController::compareVersion()
{
    ZYR_ASSERT_MAIN_THREAD();
    const QStringList fields = m_lastVersionFile.split(QLatin1Char('_'));
    if (fields.size() < 2) {
        qDebug() << "[ZyrVersionController] Invalid lastVersion format:" << m_lastVersionFile;
        return false;
    }
    m_lastVersion = fields.at(1);
    // The parts are taken while the text still has its dots, because the replacement below changes
    // the last one: "5.7.71" is kept as "5.7-71", the form in which the wallet writes its own
    // version.
    const QStringList parts = m_lastVersion.split(QLatin1Char('.'));
    if (parts.size() < 3) {
        qDebug() << "[ZyrVersionController] Invalid version format:" << m_lastVersion;
        return false;
    }
    const qsizetype lastDot = m_lastVersion.lastIndexOf(QLatin1Char('.'));
    m_lastVersion.replace(lastDot, 1, QLatin1Char('-'));
    const int lastMajor = s_number(parts.at(0));
    const int lastMinor = s_number(parts.at(1));
    const int lastPatch = s_number(parts.at(2));

    // The wallet's version has another separator before its last number, so it is split in two
    // steps: "4.7-70" gives "4" and "7-70", then "7" and "70".
    const QStringList current = QString::fromLatin1(CURRENT_VERSION).split(QLatin1Char('.'));
    if (current.size() < 2) {
        qDebug() << "[ZyrVersionController] Invalid current version format:" << CURRENT_VERSION;
        return false;
    }
    const QStringList minorPatch = current.at(1).split(QLatin1Char('-'));
    if (minorPatch.size() < 2) {
        qDebug() << "[ZyrVersionController] Invalid current version format - missing minor version";
        return false;
    }
    const int curMajor = s_number(current.at(0));
    const int curMinor = s_number(minorPatch.at(0));
    const int curPatch = s_number(minorPatch.at(1));
    qDebug().nospace() << "Last " << lastMajor << "." << lastMinor << "-" << lastPatch << " ---- "
                       << "Curr " << curMajor << "." << curMinor << "-" << curPatch;
    // The first number that differs decides. Against 4.7-70, 5.0.1 is newer by its major number,
    // 4.6.99 is older by its minor one, and 4.7.71 is newer by its patch. Equal versions give
    // false.
    if (lastMajor != curMajor)
        return lastMajor > curMajor;
    if (lastMinor != curMinor)
        return lastMinor > curMinor;
    return lastPatch > curPatch;
}

QVariant ZyrVersionController::getVersionData() const
{
    ZYR_ASSERT_MAIN_THREAD();
    // The name of the "latest" entry is cut from a copy of the address, leaving the folder with
    // its closing slash; the reported installer's file name is then appended to form the download
    // address.
    QString url = m_url;
    url.remove(m_fileName);
    return s_report({{LAST_VERSION, m_lastVersion},
                     {HAS_UPDATE, m_hasUpdate},
                     {MESSAGE, QStringLiteral("Reply version")},
                     {URL, url + m_lastVersionFile}});
}

bool ZyrVersionController::isCheckVersionData() const
{
    ZYR_ASSERT_MAIN_THREAD();
    // The address is set in the constructor, so in practice the two version fields decide, and
    // both stay empty until a reply has been read.
    return !m_url.isEmpty() && !m_lastVersionFile.isEmpty() && !m_lastVersion.isEmpty();
}
