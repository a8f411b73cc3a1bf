// Fuzz target of the dApps repository's listing parser: arbitrary bytes as the listing page.
//  - every name found is a whole archive name ("[A-Za-z0-9_.-]+.zip") that occurs in the text;
//  - no name is listed twice;
//  - a name the download accepts never holds a separator and never starts with a dot.
#include "app/web3/dapps/zyr_dapps_network_manager.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_dapp_listing: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))  // the client never reads more than kMaxListingBytes
        return 0;
    static const QRegularExpression whole(QStringLiteral("^[a-zA-Z0-9_\\-\\.]+\\.zip$"));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList names = ZyrDappsNetworkManager::parseListing(text);
    QSet<QString> seen;
    for (const QString& name : names) {
        check(whole.match(name).hasMatch(), "a name that is not an archive name");
        check(text.contains(name), "a name that is not in the text");
        check(!seen.contains(name), "a name listed twice");
        seen.insert(name);
        if (ZyrDappsNetworkManager::isArchiveName(name)) {
            check(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')), "a separator accepted");
            check(!name.startsWith(QLatin1Char('.')), "a leading dot accepted");
        }
    }
    // The download's own test holds for any text, listed or not.
    const QString raw = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(qMin<size_t>(size, 256)));
    if (ZyrDappsNetworkManager::isArchiveName(raw))
        check(whole.match(raw).hasMatch() && !raw.startsWith(QLatin1Char('.')), "a download name outside the rule");
    return 0;
}
