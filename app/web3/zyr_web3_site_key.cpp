#include "app/web3/zyr_web3_site_key.h"

#include <QHostAddress>
#include <QUrl>

#include <libpsl.h>

namespace Web3 {

QString zyrWeb3SiteKey(const QString& origin)
{
    if (origin.isEmpty())
        return {};
    const QUrl url(origin, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return origin;
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (!QHostAddress(host).isNull() || host == QLatin1String("localhost"))
        return host;
    // The newest of the built-in list and the system's (Debian's "publicsuffix"); loaded once.
    static const psl_ctx_t* const psl = psl_latest(nullptr);
    const QByteArray ascii = host.toLatin1();
    const char* domain = psl ? psl_registrable_domain(psl, ascii.constData()) : nullptr;
    return domain ? QString::fromLatin1(domain) : host;
}

}  // namespace Web3
