/*
 * Turns the text of a pairing link into topic, key, version and expiry, and judges in a second
 * step whether that link may be joined now. Parsing stops at the first failing check and puts its
 * reason in `error`; topic and key are filled only after the checks on both have passed. The
 * second step needs the caller's clock and expects a link that parsed without error.
 */
#include "app/web3/walletconnect/zyr_wc_pairing_link.h"

#include "app/web3/walletconnect/zyr_wc_crypto.h"

#include <QCoreApplication>
#include <QUrlQuery>

namespace Web3 {
namespace {

bool isHex(const QString& text)
{
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return !text.isEmpty();
}

}  // namespace

WcPairingLink zyrWcParsePairingLink(const QString& uri)
{
    WcPairingLink link;
    if (!uri.startsWith(QLatin1String("wc:"))) {
        link.error = QStringLiteral("Invalid WalletConnect URI");
        return link;
    }
    const QString rest = uri.mid(3);
    const qsizetype at = rest.indexOf(QLatin1Char('@'));
    if (at < 0) {
        link.error = QStringLiteral("Invalid URI: missing @");
        return link;
    }
    // A relay topic is a SHA-256 digest in hex; anything else cannot be a pairing the dApp
    // made, and letting it through would let a link name any topic the wallet listens on.
    const QString topic = rest.left(at).toLower();
    // The version between "@" and "?" is never empty.
    const qsizetype q = rest.indexOf(QLatin1Char('?'), at + 2);
    const QString query = q < 0 ? QString() : rest.mid(q + 1);
    // For "ab@2?x", `at` is 2 and `q` is 4, so the version is mid(3, 1), "2". Without a "?" the
    // length -1 takes the rest of the text and the query stays empty, which ends in the missing
    // symKey error.
    link.version = rest.mid(at + 1, q < 0 ? -1 : q - at - 1);
    QString keyText = QUrlQuery(query).queryItemValue(QStringLiteral("symKey"), QUrl::FullyDecoded).trimmed();
    for (const QChar c : {QLatin1Char(' '), QLatin1Char('\t'), QLatin1Char('\r'), QLatin1Char('\n')})
        keyText.remove(c);
    if (topic.isEmpty() || keyText.isEmpty()) {
        link.error = QStringLiteral("Invalid URI: missing topic or symKey");
        return link;
    }
    if (!isHex(topic) || topic.size() != 64) {
        link.error = QStringLiteral("Invalid URI: the topic is not 64 hexadecimal digits");
        return link;
    }
    // fromHex skips characters that are not hex digits, so the size test alone would accept 64
    // digits with stray characters among them; the isHex test on the text is needed as well.
    const QByteArray key = QByteArray::fromHex(keyText.toLatin1());
    if (!isHex(keyText) || key.size() != 32) {
        link.error = QStringLiteral("Invalid symKey");
        return link;
    }
    link.topic = topic;
    link.symKey = key;
    bool ok = false;
    const qint64 expiry =
        QUrlQuery(query).queryItemValue(QStringLiteral("expiryTimestamp"), QUrl::FullyDecoded).trimmed().toLongLong(&ok);
    // An expiry that is absent, unreadable, zero or negative becomes 0, which
    // zyrWcPairingLinkProblem takes as no expiry.
    link.expiry = ok && expiry > 0 ? expiry : 0;
    return link;
}

QString zyrWcPairingLinkProblem(const WcPairingLink& link, qint64 nowSecs)
{
    // The expiry second itself still counts as valid: a link with expiry 1000 is refused from 1001
    // on.
    if (link.expiry > 0 && link.expiry < nowSecs)
        return QCoreApplication::translate("Web3::WcProtocol",
                                           "This WalletConnect link has expired. Copy a fresh link from the dApp.");
    if (link.version == QLatin1String("2") && WcCrypto::deriveSessionTopic(link.symKey) != link.topic)
        return QCoreApplication::translate("Web3::WcProtocol",
                                           "This link's topic does not belong to its key, so no dApp made it; it is "
                                           "refused. Copy a fresh link from the dApp.");
    return {};
}

QString zyrWcLoggablePairingLink(const QString& uri)
{
    QString shown = uri.left(50);
    const qsizetype q = shown.indexOf(QLatin1Char('?'));
    if (q >= 0)
        shown = shown.left(q);
    return shown + QStringLiteral("...");
}

}  // namespace Web3
