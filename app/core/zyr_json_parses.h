// One count of every JSON parse in the process, whichever parser reads the text: the SDK's
// engine (which the application's JSON model and the chain code use, counted by the SDK),
// Qt's QJsonDocument and json-c. Code in app/ reaches Qt's and json-c's parsers only through
// the counting calls here and in app/commands/transactions/zyr_jsonc_parse.h; a test
// (tests/app/layering/check_app_rules.py) fails on any other call of them, so a text parsed
// again on its way to a screen shows in the count by any route.
//
// Any thread; one relaxed atomic add per parse.
#pragma once

#include <QJsonDocument>

#include <cstdint>

class QByteArray;
struct QJsonParseError;

namespace Zyr::JsonParses {

// The parses so far: the SDK's, and those noted here.
std::uint64_t count();
// Notes one parse by a parser the SDK does not count.
void note();
// QJsonDocument::fromJson, counted.
QJsonDocument fromQtJson(const QByteArray& text, QJsonParseError* error = nullptr);

}  // namespace Zyr::JsonParses
