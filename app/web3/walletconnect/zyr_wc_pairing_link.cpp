#include "app/web3/walletconnect/zyr_wc_pairing_link.h"

#include <QUrlQuery>

namespace Web3 {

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
    const QString topic = rest.left(at);
    // The version between "@" and "?" is never empty.
    const qsizetype q = rest.indexOf(QLatin1Char('?'), at + 2);
    const QString query = q < 0 ? QString() : rest.mid(q + 1);
    QString keyText = QUrlQuery(query).queryItemValue(QStringLiteral("symKey"), QUrl::FullyDecoded).trimmed();
    for (const QChar c : {QLatin1Char(' '), QLatin1Char('\t'), QLatin1Char('\r'), QLatin1Char('\n')})
        keyText.remove(c);
    if (topic.isEmpty() || keyText.isEmpty()) {
        link.error = QStringLiteral("Invalid URI: missing topic or symKey");
        return link;
    }
    const QByteArray key = QByteArray::fromHex(keyText.toLatin1());
    if (key.size() != 32) {
        link.error = QStringLiteral("Invalid symKey");
        return link;
    }
    link.topic = topic;
    link.symKey = key;
    return link;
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
