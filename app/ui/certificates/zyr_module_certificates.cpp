// Certificates module; see zyr_module_certificates.h.
#include "app/ui/certificates/zyr_module_certificates.h"

#include "app/commands/certificates/register_certificate_commands.h"
#include "app/core/zyr_module_host.h"
#include "app/core/zyr_paths.h"
#include "app/core/zyr_private_files.h"
#include "app/core/zyr_thread_checks.h"
#include "app/json/json_document.h"
#include "app/json/json_variant.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/certificates/zyr_certificates_proxy_model.h"
#include "app/ui/wallet/zyr_hash_manager.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/common/zyr_json_reading.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include <sys/stat.h>

namespace {

// The largest certificate file copied to a folder, as the readers of ".vcert" files take.
constexpr qint64 kMaxCertificateBytes = 1024 * 1024;

// Used in four ways: as a folder to list and watch in local mode, as the mark of node ownership,
// as the target of a copy to "Node", and as the test that picks the export command.
QString s_nodePrivateDir()
{
    return QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::DEFAULT_CA_DIR);
}

QString s_nodeShareDir()
{
    return QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::SHARE_CA_DIR);
}

// The command's reply as the module reads it: {"result": ...} for a certificate result, the
// reply itself when it carried no certificate result (a text answer stays the text), and
// {"error", "errorCode"} for a refusal or a command's own error.
ZyrJsonValue s_reply(const ZyrCommandResult& result)
{
    ZyrJsonObject reply;
    if (!result.ok) {
        // A refusal without data of its own carries the message text as its error.
        reply.insert("error", result.data.isNull() ? ZyrJsonValue(result.message.toStdString()) : result.data);
        reply.insert("errorCode", ZyrJsonValue(result.errorCode));
        return reply;
    }
    // An object without "status" or a plain text passes through unchanged. Everything else is
    // wrapped: {"status": "OK", "data": [...]} becomes {"result": {"status": "OK", "data":
    // [...]}}, the shape that mergeList and mergeDetails unwrap.
    if ((result.data.isObject() && !result.data.toObject().contains("status")) || result.data.isString())
        return result.data;
    reply.insert("result", result.data);
    return reply;
}

// The reply's object; a text answer is the command's own text, read once here.
ZyrJsonObject s_object(const ZyrJsonValue& reply)
{
    return reply.isString() ? ZyrJsonDocument::fromJson(reply.toString("")).object() : reply.toObject();
}

// The pair that identifies a record, as one set key: "alice" in "/a/b" gives "alice@/a/b". The
// directory is used as spelled, without the cleaning that arePathsEqual does.
QString s_key(const QString& name, const QString& directory)
{
    return name + QLatin1Char('@') + directory;
}

}  // namespace

// The models, the seed manager and the timer are children of the module and live as long as it
// does. Neither the timer nor the watcher starts here; both wait for setStatusProcessing(true).
ZyrModuleCertificates::ZyrModuleCertificates(ZyrModuleHost* controller)
    : ZyrAbstractModule(controller),
      m_model(new ZyrCertificatesModel(this)),
      m_proxy(new ZyrCertificatesProxyModel(this)),
      m_seed(new ZyrHashManager(this)),
      m_timer(new QTimer(this))
{
    m_model->setObjectName(QStringLiteral("certificatesSourceModel"));
    m_proxy->setObjectName(QStringLiteral("certificatesModel"));
    m_seed->setObjectName(QStringLiteral("certSeedManager"));
    // The proxy reacts to this call by linking itself to the model's sizeChanged.
    m_proxy->setSourceModel(m_model);
    // Without a controller or an engine the module still works, but QML gets neither of the two
    // names.
    if (controller && controller->engine()) {
        QQmlContext* context = controller->engine()->rootContext();
        context->setContextProperty(QStringLiteral("certificatesModel"), m_proxy);
        context->setContextProperty(QStringLiteral("certSeedManager"), m_seed);
    }
    m_timer->setInterval(kCheckIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &ZyrModuleCertificates::onTimerCheckCertList);
    // Which folders are listed depends on the node mode, so the rows read under the old mode are
    // dropped. clearData asks for no new list; the next one read fills the model again.
    if (controller)
        connect(controller, &ZyrModuleHost::sigNodeModeChagned, this, &ZyrModuleCertificates::clearData);

    for (const QString& dir :
         {Zyr::WalletDefines::WalletStorage::DEFAULT_CA_DIR, Zyr::WalletDefines::WalletStorage::SHARE_CA_DIR}) {
        // Both certificate folders and the "ca" folder above them are owner-only (0700): the
        // public certificates still tell which keys the user holds.
        if (dir.isEmpty())
            continue;
        // Taken before makeFolder, so that the "Created" line is logged just for a folder that was
        // not there.
        const bool existed = QFileInfo(dir).isDir();
        // A false from makeFolder counts as a failure only if the folder is missing as well.
        if (!Zyr::PrivateFiles::makeFolder(dir) && !QFileInfo(dir).isDir())
            qWarning() << "[ZyrModuleCertificates] Failed to create certificate directory:" << dir
                       << "- certificate operations may fail. Check permissions.";
        else if (!existed)
            qDebug() << "[ZyrModuleCertificates] Created certificate directory:" << dir;
        // The folder above is tightened too, unless it is the data folder itself. With "/d" as the
        // data folder, "/d/ca/x" gets "/d/ca" tightened, while for "/d/x" the parent "/d" is left
        // alone. Both paths are made absolute before they are compared.
        const QString parent = QFileInfo(dir).absolutePath();
        if (QFileInfo(parent).absoluteFilePath() != QFileInfo(Zyr::WalletDefines::WalletStorage::DATA_PATH).absoluteFilePath() &&
            QFileInfo(parent).isDir())
            Zyr::PrivateFiles::tighten(parent);
    }
}

ZyrModuleCertificates::~ZyrModuleCertificates() = default;

// Read afresh for each list and each watcher start, so a changed node mode counts from the next
// call on. Local mode gives four folders, with the node's two first; other modes give the wallet's
// two.
QStringList ZyrModuleCertificates::certificateDirectories()
{
    QStringList dirs;
    if (ZyrNodeMode::getNodeMode() == ZyrNodeMode::LOCAL)
        dirs << s_nodePrivateDir() << s_nodeShareDir();
    dirs << Zyr::WalletDefines::WalletStorage::DEFAULT_CA_DIR << Zyr::WalletDefines::WalletStorage::SHARE_CA_DIR;
    return dirs;
}

QStringList ZyrModuleCertificates::watchedDirectories() const
{
    ZYR_ASSERT_MAIN_THREAD();
    // Without a watcher, which is the state while processing is off, the list is empty.
    return m_watcher ? m_watcher->directories() : QStringList();
}

// --- Records -------------------------------------------------------------------------------

ZyrCertificateItem ZyrModuleCertificates::createCertificateItem(const QVariantMap& entry)
{
    ZyrCertificateItem item;
    item.fileName = entry.value(QStringLiteral("fileName")).toString();
    item.completeBaseName = entry.value(QStringLiteral("completeBaseName")).toString();
    item.filePath = entry.value(QStringLiteral("filePath")).toString();
    item.directory = entry.value(QStringLiteral("directory")).toString();
    item.accessKeyType = entry.value(QStringLiteral("accessKeyType")).toLongLong();
    item.publicKey = entry.value(QStringLiteral("publicKey")).toString();
    // The list entry has no signature, sizes or metadata; they keep their defaults until
    // mergeDetails fills them and sets this flag.
    item.isDetailed = false;
    // Both texts are derived here, not read from the entry, and the proxy's filter compares them
    // exactly. An entry without accessKeyType reads as 0 and so becomes "public".
    item.privacy = determinePrivacy(item.accessKeyType);
    item.ownership = determineOwnership(item.directory);
    return item;
}

// Overwrites each detail field, so a key missing from details leaves an empty text or 0, not the
// earlier value. Name, folder and path stay as they are, and with them the record's identity and
// its place in the list.
void ZyrModuleCertificates::updateCertificateItemWithDetails(ZyrCertificateItem& item, const QVariantMap& details)
{
    item.signature = details.value(QStringLiteral("signature")).toString();
    item.publicKey = details.value(QStringLiteral("publicKey")).toString();
    item.privateKeySize = details.value(QStringLiteral("privateKeySize")).toLongLong();
    item.publicKeySize = details.value(QStringLiteral("publicKeySize")).toLongLong();
    item.metaSectionCount = details.value(QStringLiteral("metaSectionCount")).toLongLong();
    item.signatureChainSize = details.value(QStringLiteral("signatureChainSize")).toLongLong();
    item.metadata = details.value(QStringLiteral("metadata")).toList();
    item.isDetailed = true;
    qDebug() << "[ZyrModuleCertificates] Updated certificate item with details:"
             << "signature:" << item.signature << "privateKeySize:" << item.privateKeySize
             << "publicKeySize:" << item.publicKeySize << "metaSectionCount:" << item.metaSectionCount;
}

// Only 0 is public; any other value, negative ones included, is private.
QString ZyrModuleCertificates::determinePrivacy(qint64 accessKeyType)
{
    return accessKeyType == 0 ? QStringLiteral("public") : QStringLiteral("private");
}

// The node's folders are tested first, so a folder that served both the node and the wallet would
// count as the node's. The three texts are the ones the proxy's filter knows.
QString ZyrModuleCertificates::determineOwnership(const QString& directory)
{
    if (arePathsEqual(directory, s_nodePrivateDir()) || arePathsEqual(directory, s_nodeShareDir()))
        return QStringLiteral("node");
    if (arePathsEqual(directory, Zyr::WalletDefines::WalletStorage::DEFAULT_CA_DIR) ||
        arePathsEqual(directory, Zyr::WalletDefines::WalletStorage::SHARE_CA_DIR))
        return QStringLiteral("wallet");
    return QStringLiteral("unknown");
}

bool ZyrModuleCertificates::arePathsEqual(const QString& a, const QString& b)
{
    // An empty path equals nothing, not even another empty one; otherwise a record without a
    // folder would be assigned to whichever owner had an empty folder setting.
    if (a.isEmpty() || b.isEmpty())
        return false;
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // File systems on these two platforms ignore case by default.
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    // Compares the cleaned texts: "/a/b/", "/a/./b" and "/a/x/../b" are all equal. The disk is not
    // consulted, so a symbolic link and its target stay different.
    return QDir::cleanPath(QDir::fromNativeSeparators(a)).compare(QDir::cleanPath(QDir::fromNativeSeparators(b)), cs) == 0;
}

// Gives the certificate name and the local path, or two empty strings, which checkedPath turns
// into the user's error. Whether the file exists is not tested.
QPair<QString, QString> ZyrModuleCertificates::parsePath(const QString& path)
{
    qDebug() << "[ZyrModuleCertificates] Selected file:" << path;
    // File dialogs in QML hand over "file:" URLs, other callers plain paths; both end as a local
    // path.
    const QString local = path.startsWith(QLatin1String("file:")) ? QUrl(path).toLocalFile() : path;
    const QFileInfo info(local);
    // The suffix is the part after the last dot, in any case, and the name is all before it:
    // "my.key.VCERT" gives "my.key".
    if (info.suffix().compare(QLatin1String("vcert"), Qt::CaseInsensitive) != 0) {
        qDebug() << "[ZyrModuleCertificates] unidentified file path";
        return {};
    }
    const QString name = info.completeBaseName();
    // A file called just ".vcert" has the right suffix but no name.
    if (name.isEmpty()) {
        qDebug() << "[ZyrModuleCertificates] empty certificate name";
        return {};
    }
    return {name, local};
}

// --- Commands ------------------------------------------------------------------------------

void ZyrModuleCertificates::run(const QString& command, const QVariantMap& params, Session session,
                                void (ZyrModuleCertificates::*signal)(QVariant))
{
    // The reply goes out through whichever result signal the caller passed. Nothing here touches
    // the rows: a created, copied or removed certificate shows in the model once a list is read,
    // which the watcher triggers while processing is on.
    ZyrCommandClient::run(
        command, params, this,
        [this, signal](const ZyrCommandResult& result) { emit(this->*signal)(Zyr::toNestedQVariant(s_reply(result))); },
        session == Session::UI ? ZyrCommandClient::Session::UI : ZyrCommandClient::Session::System);
}

// Gate for the results of parsePath. On false the user has already been told, so the caller just
// returns.
bool ZyrModuleCertificates::checkedPath(const QPair<QString, QString>& parsed, const char* tag)
{
    if (!parsed.first.isEmpty() && !parsed.second.isEmpty())
        return true;
    qDebug().noquote() << QStringLiteral("[ZyrModuleCertificates][%1] Incorrect certificate path specified")
                              .arg(QLatin1String(tag));
    emit errorMessageSignal(tr("Incorrect certificate path"));
    return false;
}

void ZyrModuleCertificates::createCertificate(QVariantMap data)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Taken out of the map, which is the method's own copy, because "storage" only chooses the
    // command and is not one of its parameters.
    const QString storage = data.take(QStringLiteral("storage")).toString();
    // Only the exact text "Node" chooses the node's command; any other value, or none, creates the
    // certificate in the wallet's folder.
    if (storage == QLatin1String("Node")) {
        run(QString(ZyrCommandName::kCreateCertificate), data, Session::UI,
            &ZyrModuleCertificates::createCertificateResult);
        return;
    }
    // Replaces a "pathCert" that the caller may have put into the map.
    data.insert(QStringLiteral("pathCert"), Zyr::WalletDefines::WalletStorage::DEFAULT_CA_DIR);
    run(QString(ZyrCommandName::kCreateCertificateDirect), data, Session::UI,
        &ZyrModuleCertificates::createCertificateResult);
}

void ZyrModuleCertificates::copyCertificate(const QString& path, const QString& distPath)
{
    ZYR_ASSERT_MAIN_THREAD();
    const auto parsed = parsePath(path);
    if (!checkedPath(parsed, "copy"))
        return;
    // As in createCertificate, anything but "Node" means the wallet's folder.
    const QString destination = distPath == QLatin1String("Node") ? s_nodePrivateDir()
                                                                   : Zyr::WalletDefines::WalletStorage::DEFAULT_CA_DIR;
    // The copy keeps its name, so that name must not be listed yet, whatever the folder; dataCheck
    // reports the refusal itself.
    if (!dataCheck({{QStringLiteral("certName"), parsed.first}}))
        return;
    qDebug() << "[ZyrModuleCertificates][copy] Copy certificate request";
    run(QString(ZyrCommandName::kCopyCertificate),
        {{QStringLiteral("certName"), parsed.first},
         {QStringLiteral("pathCert"), parsed.second},
         {QStringLiteral("distPathCert"), destination}},
        Session::UI, &ZyrModuleCertificates::copyCertificateResult);
}

void ZyrModuleCertificates::removeCertificate(const QString& path)
{
    ZYR_ASSERT_MAIN_THREAD();
    const auto parsed = parsePath(path);
    if (!checkedPath(parsed, "remove"))
        return;
    // The row is not removed here; it goes when a later list no longer contains the certificate.
    qDebug() << "[ZyrModuleCertificates][remove] Remove certificate request";
    run(QString(ZyrCommandName::kDeleteCertificate),
        {{QStringLiteral("certName"), parsed.first}, {QStringLiteral("pathCert"), parsed.second}}, Session::UI,
        &ZyrModuleCertificates::removeCertificateResult);
}

void ZyrModuleCertificates::exportCertificate(const QString& path)
{
    ZYR_ASSERT_MAIN_THREAD();
    const auto parsed = parsePath(path);
    if (!checkedPath(parsed, "export"))
        return;
    QVariantMap params{{QStringLiteral("certName"), parsed.first}, {QStringLiteral("pathCert"), parsed.second}};
    // Where the file lies decides the command, so both paths are made absolute before the prefix
    // test.
    const QString file = QFileInfo(parsed.second).absoluteFilePath();
    QString nodeDir = QFileInfo(s_nodePrivateDir()).absoluteFilePath();
    // The closing slash keeps a sibling folder out: with "/n/p/" as prefix, "/n/p/a.vcert" matches
    // and "/n/p2/a.vcert" doesn't.
    if (!nodeDir.endsWith(QLatin1Char('/')))
        nodeDir += QLatin1Char('/');
    if (file.startsWith(nodeDir, Qt::CaseInsensitive)) {
        run(QString(ZyrCommandName::kExportPublicCertificateToFile), params, Session::UI,
            &ZyrModuleCertificates::exportCertificateResult);
        return;
    }
    // Only the direct command is told its target folder, the wallet's shared one.
    params.insert(QStringLiteral("distPathCert"), Zyr::WalletDefines::WalletStorage::SHARE_CA_DIR);
    run(QString(ZyrCommandName::kExportPublicCertificateToFileDirect), params, Session::UI,
        &ZyrModuleCertificates::exportCertificateResult);
}

// Copies the file itself, without a command. Each failure ends in one errorMessageSignal and no
// result; success uses the same result signal as exportCertificate.
void ZyrModuleCertificates::exportCertificateToDirectory(const QString& certFilePath, const QString& destinationDir)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (certFilePath.isEmpty() || destinationDir.isEmpty()) {
        emit errorMessageSignal(tr("Invalid source or destination path"));
        return;
    }
    auto local = [](const QString& p) { return p.startsWith(QLatin1String("file:")) ? QUrl(p).toLocalFile() : p; };
    const QString source = local(certFilePath);
    const QString dir = local(destinationDir);
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists() || !sourceInfo.isFile()) {
        emit errorMessageSignal(tr("Source certificate file does not exist"));
        return;
    }
    // mkpath also makes missing parent folders. A folder made here stays even if the copy fails
    // later.
    if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir)) {
        emit errorMessageSignal(tr("Cannot create destination directory"));
        return;
    }
    const QString target = QDir(dir).filePath(sourceInfo.fileName());
    qDebug() << "[ZyrModuleCertificates][exportToDir] Copy" << source << "->" << target;
    // exists() follows links and is false for one whose target is gone, so isSymLink is asked as
    // well; such a link counts as a taken name.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        emit errorMessageSignal(tr("Destination file already exists"));
        return;
    }
    // Read whole (certificate files are small), then written by the checked write that never
    // replaces a file: one that appears meanwhile is kept, and a full disk leaves no short copy.
    QByteArray bytes;
    // A file of exactly 1048576 bytes still passes; one byte more counts as a failed read.
    const bool read = Zyr::PrivateFiles::readRegular(source, &bytes, nullptr, kMaxCertificateBytes) ==
                          Zyr::PrivateFiles::ReadResult::Read &&
                      bytes.size() <= kMaxCertificateBytes;
    // The copy keeps the source's mode (owner-only for a private certificate), never wider than 0644.
    struct stat st {};
    // Worked modes: 0600 stays 0600, 0755 becomes 0644, and 0400 becomes 0600, since the owner can
    // always read and write the copy. If stat fails, the copy is owner-only.
    const unsigned mode = ::stat(QFile::encodeName(source).constData(), &st) == 0 ? (st.st_mode & 0644) | 0600 : 0600;
    // A failed read is given an error code too, so it takes the general failure branch below and
    // nothing is written.
    const int err = read ? Zyr::PrivateFiles::writeNew(target, bytes, mode) : EIO;
    if (err == EEXIST) {
        emit errorMessageSignal(tr("Destination file already exists"));
        return;
    }
    if (err != 0) {
        emit errorMessageSignal(tr("Failed to copy certificate"));
        return;
    }
    // Built in the shape of a command's reply, with the certificate result under "result", so a
    // listener handles both exports alike.
    const QJsonObject result{
        {QStringLiteral("status"), QStringLiteral("OK")},
        {QStringLiteral("errorMessage"), QString()},
        {QStringLiteral("data"),
         QJsonObject{{QStringLiteral("filePath"), target}, {QStringLiteral("fileName"), sourceInfo.fileName()}}}};
    emit exportCertificateResult(QVariantMap{{QStringLiteral("result"), result.toVariantMap()}});
}

// The user's request, run in the UI session; the watcher, the timer and the first list at start
// use the System session.
void ZyrModuleCertificates::getCertificateList()
{
    ZYR_ASSERT_MAIN_THREAD();
    executeGetCertificateList(Session::UI);
}

void ZyrModuleCertificates::executeGetCertificateList(Session session)
{
    ZyrCommandClient::run(
        QString(ZyrCommandName::kGetCertificateList),
        {{QStringLiteral("customPaths"), certificateDirectories()}}, this,
        [this](const ZyrCommandResult& result) {
            const ZyrJsonValue reply = s_reply(result);
            // The rows are merged before the signal goes out, so a listener finds the model
            // already up to date.
            mergeList(reply);
            qDebug() << "[ZyrModuleCertificates] After processing, model rowCount:" << m_model->rowCount();
            emit getCertificateListResult(Zyr::toNestedQVariant(reply));
        },
        session == Session::UI ? ZyrCommandClient::Session::UI : ZyrCommandClient::Session::System);
}

// Has no result signal of its own: success shows as dumUpdated with the file path, and an error
// named in the reply as errorMessageSignal.
void ZyrModuleCertificates::dumpCertificate(const QVariantMap& params)
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrCommandClient::run(QString(ZyrCommandName::kDumpCertificate), params, this,
                          [this](const ZyrCommandResult& result) { mergeDetails(s_reply(result)); });
}

void ZyrModuleCertificates::generateCsr()
{
    ZYR_ASSERT_MAIN_THREAD();
    run(QStringLiteral("GenerateCsrCommand"), {}, Session::UI, &ZyrModuleCertificates::generateCsrResult);
}

void ZyrModuleCertificates::signCsr()
{
    ZYR_ASSERT_MAIN_THREAD();
    run(QStringLiteral("SignCsrCommand"), {}, Session::UI, &ZyrModuleCertificates::signCsrResult);
}

// Compares names only, exactly and across all folders: a listed node certificate "alice" blocks
// "alice" for the wallet, while "Alice" passes. It knows just the rows listed so far. On an empty
// or taken name it emits the error itself.
bool ZyrModuleCertificates::dataCheck(const QVariantMap& params)
{
    ZYR_ASSERT_MAIN_THREAD();
    const QString name = params.value(QStringLiteral("certName")).toString();
    if (name.isEmpty()) {
        emit errorMessageSignal(tr("The certificate name is not specified."));
        return false;
    }
    if (!m_model) {
        qWarning() << "[ZyrModuleCertificates] [dataCheck] The model is not initialized.";
        return false;
    }
    for (const ZyrCertificateItem& item : m_model->getItems()) {
        if (item.completeBaseName == name) {
            emit errorMessageSignal(tr("Certificate name already exists"));
            return false;
        }
    }
    return true;
}

// --- Merges --------------------------------------------------------------------------------

void ZyrModuleCertificates::mergeList(const ZyrJsonValue& reply)
{
    // An empty reply is not an empty list: the rows stay. The same holds for each early return
    // below, so only a reply with a "data" array can remove rows.
    if (reply.isNull() || (reply.isString() && reply.toString("").empty()))
        return;
    const ZyrJsonObject object = s_object(reply);
    const QString error = ZyrJsonReading::text(object, "errorMessage");
    if (!error.isEmpty()) {
        qWarning() << "[ZyrModuleCertificates] Error:" << error;
        emit errorMessageSignal(error);
        return;
    }
    const ZyrJsonValue result = object.value("result");
    if (!result.isObject()) {
        qWarning() << "[ZyrModuleCertificates] 'result' field is not an object";
        return;
    }
    if (!result.toObject().contains("data")) {
        qWarning() << "[ZyrModuleCertificates] No 'data' field found in result";
        return;
    }
    const ZyrJsonValue data = result.toObject().value("data");
    if (!data.isArray()) {
        qWarning() << "[ZyrModuleCertificates] 'data' field is not an array";
        return;
    }
    const ZyrJsonArray array = data.toArray();
    qDebug() << "[ZyrModuleCertificates] Found certificate array with" << array.size() << "items";

    QList<QVariantMap> entries;
    QSet<QString> keys;
    // Elements that are not objects are skipped, so they neither add a row nor keep one.
    for (const ZyrJsonValue& element : array.elements()) {
        if (!element.isObject())
            continue;
        const QVariantMap entry = ZyrJsonReading::variantMap(element.toObject());
        entries << entry;
        keys.insert(s_key(entry.value(QStringLiteral("completeBaseName")).toString(),
                          entry.value(QStringLiteral("directory")).toString()));
    }

    int removed = 0;
    // Runs from the last row to the first, because a removal shifts the rows after it and a
    // forward loop would skip one. An empty array removes every row.
    for (int row = m_model->size() - 1; row >= 0; --row) {
        const ZyrCertificateItem& item = m_model->at(row);
        // Rows still listed are left untouched, so details loaded by mergeDetails survive a
        // refresh.
        if (keys.contains(s_key(item.completeBaseName, item.directory)))
            continue;
        qDebug() << "[ZyrModuleCertificates] Removing certificate not in new list:" << item.completeBaseName << "from"
                 << item.directory;
        m_model->remove(row);
        ++removed;
    }

    // Stable, so entries of the same name from different folders keep the order of the reply.
    std::stable_sort(entries.begin(), entries.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return a.value(QStringLiteral("completeBaseName")).toString() <
               b.value(QStringLiteral("completeBaseName")).toString();
    });
    int added = 0;
    for (const QVariantMap& entry : std::as_const(entries)) {
        const ZyrCertificateItem item = createCertificateItem(entry);
        const QList<ZyrCertificateItem>& rows = m_model->getItems();
        // Looks at the model again for each entry, so a duplicate within one reply finds the row
        // its twin has just added and is skipped.
        const bool exists = std::any_of(rows.begin(), rows.end(), [&](const ZyrCertificateItem& r) {
            return r.completeBaseName == item.completeBaseName && r.directory == item.directory;
        });
        if (exists) {
            qDebug() << "[ZyrModuleCertificates] Certificate already exists:" << item.completeBaseName << "in"
                     << item.directory;
            continue;
        }
        // Finds the place that keeps the rows in name order: before the first greater name, so
        // after equal ones. For rows a, b, d a second b goes to index 2, before d; an e finds no
        // greater name and goes to the end.
        int at = int(rows.size());
        int lastEqual = -1;
        for (int row = 0; row < rows.size(); ++row) {
            if (rows.at(row).completeBaseName > item.completeBaseName) {
                at = row;
                break;
            }
            if (rows.at(row).completeBaseName == item.completeBaseName)
                lastEqual = row;
        }
        // Applies when no greater name was found. With rows in name order the last equal one is
        // also the last row, so the place doesn't change.
        if (at == rows.size() && lastEqual >= 0)
            at = lastEqual + 1;
        m_model->insert(at, item);
        ++added;
    }
    qDebug() << "[ZyrModuleCertificates] Processing complete! Removed" << removed << "old certificates, added" << added
             << "new certificates, total rowCount:" << m_model->rowCount();
}

void ZyrModuleCertificates::mergeDetails(const ZyrJsonValue& reply)
{
    qDebug() << "[ZyrModuleCertificates] updateCertificateDetails called";
    if (reply.isNull() || (reply.isString() && reply.toString("").empty()))
        return;
    const ZyrJsonObject object = s_object(reply);
    const QString error = ZyrJsonReading::text(object, "errorMessage");
    if (!error.isEmpty()) {
        qWarning() << "[ZyrModuleCertificates] Error:" << error;
        emit errorMessageSignal(error);
        return;
    }
    const ZyrJsonValue data = object.value("result").toObject().value("data");
    if (!data.isObject())
        return;
    const QVariantMap details = ZyrJsonReading::variantMap(data.toObject());
    const QString filePath = details.value(QStringLiteral("filePath")).toString();
    // The path is the only link between the details and a row, so details without one are dropped.
    if (filePath.isEmpty())
        return;
    for (int row = 0; row < m_model->size(); ++row) {
        if (m_model->at(row).filePath != filePath)
            continue;
        // The record is changed as a copy and put back whole with set. dumUpdated comes after
        // that, so its listener reads the detailed record. If no row has the path, the details are
        // dropped without a signal.
        ZyrCertificateItem item = m_model->at(row);
        updateCertificateItemWithDetails(item, details);
        m_model->set(row, item);
        emit dumUpdated(filePath);
        return;
    }
}

// --- Processing and watching ---------------------------------------------------------------

void ZyrModuleCertificates::setStatusProcessing(bool processing)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Must be read before the base class stores the new state, or the step from off to on could
    // not be recognized.
    const bool was = statusProcessing();
    ZyrAbstractModule::setStatusProcessing(processing);
    if (!processing) {
        qDebug() << "[ZyrModuleCertificates] Stopping processing - disabling certificate watcher";
        m_timer->stop();
        // A change still waiting for its second read is forgotten; the next start reads the whole
        // list anyway.
        m_refreshPending = false;
        stopWatcher();
        return;
    }
    // The watcher starts before the first list is requested, so a file that appears while the list
    // is being read is still reported.
    startWatcher();
    // A repeated true reads no list; it only renews the watched folders and restarts the timer.
    if (!was) {
        qDebug() << "[ZyrModuleCertificates] Trigger initial getCertificateList on start";
        executeGetCertificateList(Session::System);
    }
    m_timer->start();
}

// Can be called while already watching: the watcher object is reused and its paths are replaced,
// so folders of another node mode drop out and the current ones come in.
void ZyrModuleCertificates::startWatcher()
{
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this,
                &ZyrModuleCertificates::onWatchedDirectoryChanged);
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &ZyrModuleCertificates::onWatchedDirectoryChanged);
    }
    const QStringList old = m_watcher->directories() + m_watcher->files();
    // QFileSystemWatcher warns about an empty path list, hence the test here and before addPaths.
    if (!old.isEmpty())
        m_watcher->removePaths(old);
    QStringList existing;
    // Only existing folders can be watched; one made later is picked up by the next start.
    for (const QString& dir : certificateDirectories())
        if (QFileInfo(dir).isDir())
            existing << dir;
    if (!existing.isEmpty())
        m_watcher->addPaths(existing);
    qDebug() << "[ZyrModuleCertificates] Watcher started for directories:" << m_watcher->directories();
}

void ZyrModuleCertificates::stopWatcher()
{
    if (!m_watcher)
        return;
    const QStringList old = m_watcher->directories() + m_watcher->files();
    if (!old.isEmpty())
        m_watcher->removePaths(old);
    delete m_watcher;
    // A null pointer means "not watching": startWatcher then makes a new watcher, and
    // watchedDirectories answers with an empty list.
    m_watcher = nullptr;
    qDebug() << "[ZyrModuleCertificates] Watcher stopped";
}

void ZyrModuleCertificates::onWatchedDirectoryChanged(const QString& /*path*/)
{
    // Each change moves this time on, which puts off the timer's second read, while the list below
    // is requested at once.
    m_lastChange = QDateTime::currentDateTimeUtc();
    m_refreshPending = true;
    qDebug() << "[ZyrModuleCertificates] Filesystem change detected, refreshing certificates";
    executeGetCertificateList(Session::System);
}

void ZyrModuleCertificates::onTimerCheckCertList()
{
    // One more read once the directories have been quiet for a whole interval catches a
    // file that was still being written at the change; then nothing until the next change.
    if (!m_refreshPending || !m_lastChange.isValid() ||
        m_lastChange.msecsTo(QDateTime::currentDateTimeUtc()) < kCheckIntervalMs)
        return;
    // Cleared before the request, so one change leads to one late read. With ticks every T and
    // changes at 0.2 T and 0.6 T, the tick at T sees 0.4 T of quiet and waits, and the tick at 2 T
    // sees 1.4 T and reads.
    m_refreshPending = false;
    qDebug() << "[ZyrModuleCertificates] [onTimerCheckCertList] refreshing certificates";
    executeGetCertificateList(Session::System);
}

// Empties the rows only; the filter, the watcher, the timer and the seed words keep their state.
void ZyrModuleCertificates::clearData()
{
    m_model->clear();
}
