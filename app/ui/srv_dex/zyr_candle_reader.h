// Candles from the node's OHLC history replies. The node and older nodes spell the fields
// several ways: long or one-letter price keys, the time under "ts", "time", "timestamp" or
// "t" as seconds, milliseconds (any number above 10^12), digit text or ISO 8601 text (UTC
// when it carries no offset), the volume in base units or only in quote units.
//
// The replies are outside input: a reply's text over kMaxReplyBytes is refused, an element that is
// not an object, has no positive price, or has no usable time (not above 0, beyond the
// 64-bit range) is skipped, and prices or volumes that do not read as finite numbers read as
// 0. Nothing here logs except the refusal of a whole reply. Stateless; any thread.
#pragma once

#include "app/json/json_value.h"

#include <QByteArray>
#include <QList>

struct ZyrCandleData {
    qint64 time = 0; // start of the candle, seconds since the Unix epoch (UTC)
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double volume = 0; // base-token units
};

class ZyrCandleReader {
public:
    static constexpr qsizetype kMaxReplyBytes = 16 * 1024 * 1024;

    // The candles of the array's elements, ascending by time (an unstable sort: repeated
    // times stay, adjacent, in no set order).
    static QList<ZyrCandleData> parseOhlcArray(const ZyrJsonArray& array);

    // The candle array of a history answer: the root array; or, under "result" (an object
    // or the first element of an array), its "ohlc" or "candles" array; or a "result" array
    // of candle objects itself. Empty (and ok false) for any other answer.
    static ZyrJsonArray ohlcArrayOf(const ZyrJsonValue& answer, bool* ok = nullptr);
    // The same for a reply's text from outside the process (a recorded reply, a fuzz input):
    // also empty for a text over the limit or one that does not parse.
    static ZyrJsonArray ohlcArrayOfReply(const QByteArray& json, bool* ok = nullptr);
};
