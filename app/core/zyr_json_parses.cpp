// The process-wide parse count; see zyr_json_parses.h.
#include "app/core/zyr_json_parses.h"

#include "sdk/core/json/zyr_json_parse_count.h"

#include <QByteArray>
#include <QJsonParseError>

#include <atomic>

namespace Zyr::JsonParses {

namespace {
// Adds the parses noted here, held in one relaxed atomic, to the SDK's own count.
std::atomic<std::uint64_t> s_noted{0};
}  // namespace

std::uint64_t count()
{
    return zyr_json_parse_count() + s_noted.load(std::memory_order_relaxed);
}

void note()
{
    s_noted.fetch_add(1, std::memory_order_relaxed);
}

QJsonDocument fromQtJson(const QByteArray& text, QJsonParseError* error)
{
    // Counted before the parse, so text that fails to parse counts too.
    note();
    return QJsonDocument::fromJson(text, error);
}

}  // namespace Zyr::JsonParses
