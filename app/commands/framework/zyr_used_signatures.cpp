// Record of used dApp signatures; see zyr_used_signatures.h.
#include "app/commands/framework/zyr_used_signatures.h"

#include "app/core/zyr_json_parses.h"
#include "app/core/zyr_private_files.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char kTag[] = "[UsedSignatures]";
// Format 2: a first line "used-signatures <format> sha256 <hex>" whose digest covers every
// byte after that line (the record as JSON); format 1 was the JSON alone.
constexpr int kVersion = 2;
constexpr char kHead[] = "used-signatures ";
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

qint64 s_seconds(const QJsonValue& v)
{
    const double d = v.toDouble(-1);
    return (d >= 0 && d < 9.2e15) ? static_cast<qint64>(d) : -1;
}

QByteArray s_digest(const QByteArray& body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
}

// The record's JSON when the first line's digest holds for it (format in `format`), else
// empty (format 0: no such line, a record of format 1 or damage).
QByteArray s_checkedBody(const QByteArray& content, int* format)
{
    *format = 0;
    const qsizetype eol = content.indexOf('\n');
    if (!content.startsWith(kHead) || eol < 0)
        return {};
    const QList<QByteArray> head = content.left(eol).mid(qsizetype(sizeof kHead) - 1).split(' ');
    bool ok = false;
    const int stated = head.size() == 3 ? head[0].toInt(&ok) : 0;
    if (!ok || stated < 2 || head[1] != "sha256" || head[2].size() != 64)
        return {};
    const QByteArray body = content.mid(eol + 1);
    if (s_digest(body) != head[2])
        return {};
    *format = stated;
    return body;
}

}  // namespace

ZyrUsedSignatures::ZyrUsedSignatures(const QString& path, qint64 window) : m_path(path), m_window(window)
{
    ZYR_ASSERT_MAIN_THREAD();
    load();
}

void ZyrUsedSignatures::load()
{
    Zyr::PrivateFiles::sweepSaveTemporaries(m_path);
    QByteArray content;
    QString keptAs;
    const Zyr::PrivateFiles::ReadResult read =
        Zyr::PrivateFiles::readDataFile(m_path, &content, &keptAs, nullptr, kMaxFileBytes);
    if (read == Zyr::PrivateFiles::ReadResult::Missing)
        return;
    if (read == Zyr::PrivateFiles::ReadResult::NotRegular) {
        // Set aside by the reader (a FIFO there would hold the router for ever); what ran is
        // not known.
        m_floorForAll = -1;
        qWarning().noquote() << kTag << "The record of used dApp signatures is not a regular file; it is"
                             << (keptAs != m_path ? "kept as " + keptAs : QStringLiteral("left in place"))
                             << "and signed calls go to the user for a while";
        return;
    }
    // A record is taken only whole and as written: a nonce or a time edited so that the file
    // still parses fails its digest and counts as a record that cannot be read.
    int format = 0;
    const QByteArray body = read == Zyr::PrivateFiles::ReadResult::Read && content.size() <= kMaxFileBytes
                                ? s_checkedBody(content, &format)
                                : QByteArray();
    QJsonParseError err;
    const QJsonDocument doc = Zyr::JsonParses::fromQtJson(body, &err);
    const QJsonObject root = doc.object();
    const bool readable = format >= kVersion && err.error == QJsonParseError::NoError && doc.isObject();
    if (!readable) {
        // Which signatures ran is not known: for one window past this start, every signed
        // call goes to the user. A record of the first format (no digest) is treated so too:
        // its content cannot be told from an edited one.
        const QString aside = m_path + QStringLiteral(".unreadable");
        QFile::remove(aside);
        QFile::rename(m_path, aside);
        m_floorForAll = -1;  // set by the first reading of the clock
        qWarning().noquote() << kTag << "The record of used dApp signatures cannot be read or fails its check; it is"
                             << "kept as" << aside << "and signed calls go to the user for a while";
        return;
    }
    if (format > kVersion)
        Zyr::PrivateFiles::keepNewerFormat(m_path, content, format, kVersion);
    m_latestNow = qMax<qint64>(0, s_seconds(root.value(QLatin1String("latest"))));
    m_floorForAll = qMax<qint64>(0, s_seconds(root.value(QLatin1String("floorForAll"))));
    const QJsonObject certs = root.value(QLatin1String("certificates")).toObject();
    for (auto it = certs.constBegin(); it != certs.constEnd(); ++it) {
        const QJsonObject c = it.value().toObject();
        Certificate& cert = m_certificates[it.key()];
        cert.floor = qMax<qint64>(0, s_seconds(c.value(QLatin1String("floor"))));
        const QJsonObject nonces = c.value(QLatin1String("nonces")).toObject();
        for (auto n = nonces.constBegin(); n != nonces.constEnd(); ++n) {
            const qint64 at = s_seconds(n.value());
            if (at < 0 || n.key().isEmpty() || n.key().size() > kMaxNonceChars)
                continue;
            if (m_total >= kTotal || cert.nonces.size() >= kPerCertificate) {
                // More than this version holds: what cannot be kept counts in the floor.
                cert.floor = qMax(cert.floor, at);
                continue;
            }
            cert.nonces.insert(n.key(), at);
            ++m_total;
        }
    }
}

qint64 ZyrUsedSignatures::floorOf(const QString& certificate) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return qMax(m_floorForAll, m_certificates.value(certificate).floor);
}

void ZyrUsedSignatures::foldOldest(Certificate& cert)
{
    auto oldest = cert.nonces.begin();
    for (auto it = cert.nonces.begin(); it != cert.nonces.end(); ++it)
        if (it.value() < oldest.value())
            oldest = it;
    if (oldest == cert.nonces.end())
        return;
    cert.floor = qMax(cert.floor, oldest.value());
    cert.nonces.erase(oldest);
    --m_total;
}

void ZyrUsedSignatures::foldOlderThan(qint64 oldest)
{
    for (auto c = m_certificates.begin(); c != m_certificates.end(); ++c) {
        for (auto it = c->nonces.begin(); it != c->nonces.end();) {
            if (it.value() < oldest) {
                c->floor = qMax(c->floor, it.value());
                it = c->nonces.erase(it);
                --m_total;
            } else {
                ++it;
            }
        }
    }
}

ZyrUsedSignatures::Verdict ZyrUsedSignatures::use(const QString& certificate, const QString& nonce, qint64 signedAt,
                                                  qint64 now)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (nonce.isEmpty() || nonce.size() > kMaxNonceChars)
        return Verdict::Refused;
    if (m_floorForAll < 0)
        m_floorForAll = now + m_window;
    m_latestNow = qMax(m_latestNow, now);
    // Signing times this far behind the latest reading pass the window again only on a clock
    // set back: their certificates' floors keep them out from here on.
    foldOlderThan(m_latestNow - 2 * m_window);
    Certificate& cert = m_certificates[certificate];
    if (cert.nonces.contains(nonce))
        return Verdict::Repeated;
    if (signedAt <= qMax(m_floorForAll, cert.floor))
        return Verdict::BelowFloor;
    cert.nonces.insert(nonce, signedAt);
    ++m_total;
    while (cert.nonces.size() > kPerCertificate)
        foldOldest(cert);
    // Over the total, the certificate holding the most gives way: one dApp's calls never
    // push out another's.
    while (m_total > kTotal) {
        auto largest = m_certificates.begin();
        for (auto it = m_certificates.begin(); it != m_certificates.end(); ++it)
            if (it->nonces.size() > largest->nonces.size())
                largest = it;
        foldOldest(*largest);
    }
    const int err = Zyr::PrivateFiles::writeWhole(m_path, bytes());
    if (err != 0) {
        // Held as used all the same; the user decides this call.
        qWarning().noquote() << kTag << "The record of used dApp signatures cannot be saved; the call goes to the user:"
                             << Zyr::PrivateFiles::writeFailureText(err);
        return Verdict::NotSaved;
    }
    return Verdict::Fresh;
}

QByteArray ZyrUsedSignatures::bytes() const
{
    QJsonObject certs;
    for (auto c = m_certificates.constBegin(); c != m_certificates.constEnd(); ++c) {
        if (c->floor == 0 && c->nonces.isEmpty())
            continue;
        QJsonObject nonces;
        for (auto it = c->nonces.constBegin(); it != c->nonces.constEnd(); ++it)
            nonces.insert(it.key(), it.value());
        certs.insert(c.key(), QJsonObject{{QStringLiteral("floor"), c->floor}, {QStringLiteral("nonces"), nonces}});
    }
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("version"), kVersion},
                                                      {QStringLiteral("latest"), m_latestNow},
                                                      {QStringLiteral("floorForAll"), qMax<qint64>(0, m_floorForAll)},
                                                      {QStringLiteral("certificates"), certs}})
                                .toJson(QJsonDocument::Compact);
    return kHead + QByteArray::number(kVersion) + " sha256 " + s_digest(body) + '\n' + body;
}
