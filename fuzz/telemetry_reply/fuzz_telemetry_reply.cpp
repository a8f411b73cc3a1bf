// Fuzz target of the telemetry server's reply reader: any bytes as the body of the keys and
// of the view reply, the first keys of the view tracked.
//  - a body that does not parse leaves the stored reply as it was;
//  - every tracked node lands either in the data or in the missing list, once;
//  - no untracked key is a tracked one;
//  - every node's sizes are display text (a memory figure may stay "blocked"); an element
//    that was no node object stays empty.
#include "app/ui/diagnostics/zyr_diag_figures.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_telemetry_reply: %s\n", what);
        std::abort();
    }
}

// A size as the screen shows it, or the dash of a figure the tool did not send.
bool isSizeText(const QJsonValue& v)
{
    const QString s = v.toString();
    return s == QStringLiteral("\u2014") || s == QLatin1String("0 KB") || s.endsWith(QLatin1String(" KB")) || s.endsWith(QLatin1String(" MB"))
        || s.endsWith(QLatin1String(" GB")) || s.endsWith(QLatin1String(" TB"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ZyrDiagFigures;
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));

    const QJsonObject before{{QStringLiteral("kept"), 1}};
    QJsonObject view = before;
    const bool viewRead = readViewReply(body, view);
    check(viewRead || view == before, "an unparsable view reply changed the map");
    QJsonArray keys{QStringLiteral("kept")};
    const bool keysRead = readKeysReply(body, keys);
    check(keysRead || keys == QJsonArray{QStringLiteral("kept")}, "an unparsable keys reply changed the list");

    QJsonArray tracked;
    int n = 0;
    for (auto it = view.constBegin(); it != view.constEnd() && n < 3; ++it, ++n)
        tracked.append(QJsonObject{{QStringLiteral("mac"), it.key()}});
    tracked.append(QJsonObject{{QStringLiteral("mac"), QStringLiteral("never-known")}});

    QJsonArray missing;
    const QJsonArray nodes = trackedData(view, tracked, missing);
    check(nodes.size() + missing.size() == tracked.size(), "a tracked node lost or doubled");
    for (const QJsonValue& node : nodes) {
        if (node.toObject().isEmpty())
            continue; // an element that was no node object stays an empty one
        const QJsonObject process = node[QLatin1String("process")].toObject();
        for (const char* k : {"memory_use_value", "log_size", "DB_size", "chain_size"})
            check(isSizeText(process.value(QLatin1String(k))), "a process size is no size text");
        const QJsonObject memory = node[QLatin1String("system")][QLatin1String("memory")].toObject();
        for (const char* k : {"total", "free"}) {
            const QJsonValue v = memory.value(QLatin1String(k));
            check(isSizeText(v) || v == QLatin1String("blocked"), "a memory figure is no size text");
        }
    }
    for (const QJsonValue& k : untrackedKeys(keys, tracked))
        check(!containsMember(tracked, k[QLatin1String("mac")].toString(), QStringLiteral("mac")), "a tracked key offered");
    return 0;
}
