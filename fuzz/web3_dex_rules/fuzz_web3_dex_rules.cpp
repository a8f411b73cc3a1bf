// Feeds arbitrary parameter maps (a JSON object, or a plain text under one of the keys the
// rules read) to the order-book exchange rules. They must never add or rewrite a key, a
// leftover flag must not outlive a blank rate, and a fill policy that stays is a real one.
#include "app/web3/zyr_web3_dex_params.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

namespace {

void check(const QVariantMap& before, const QVariantMap& after)
{
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()) || before.value(it.key()) != it.value())
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    QVariantMap map = QJsonDocument::fromJson(bytes).object().toVariantMap();
    static const char* const keys[] = {"leftover_rate", "leftover_enabled", "fill_policy", "min_fill_value"};
    if (data[0] & 0x80)
        map.insert(QString::fromLatin1(keys[data[0] % 4]), QString::fromUtf8(bytes));

    const QVariantMap original = map;
    Web3::SrvDexParams::normalizeLeftoverParams(map);
    check(original, map);
    if (map.value(QStringLiteral("leftover_rate")).toString().trimmed().isEmpty() &&
        map.contains(QStringLiteral("leftover_enabled")))
        std::abort();

    const QVariantMap leftover = map;
    Web3::SrvDexParams::normalizeFillPolicyParams(map);
    check(leftover, map);
    const QString policy = map.value(QStringLiteral("fill_policy")).toString().trimmed();
    if (map.contains(QStringLiteral("fill_policy")) && (policy.isEmpty() || policy == QLatin1String("any")))
        std::abort();
    if (!map.contains(QStringLiteral("fill_policy")) && map.contains(QStringLiteral("min_fill_value")))
        std::abort();
    return 0;
}
