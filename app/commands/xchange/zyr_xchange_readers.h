// Readers of the exchange service's replies, apart from the node calls so that a fuzz target
// can feed them any bytes. Each takes the reply's "result" member (of whatever kind) and
// never throws; what it cannot read it leaves out with the warning of its command's tag.
#pragma once

#include "app/json/json_value.h"

#include <string>

namespace ZyrXchangeReaders {

// One network of the order list: its normalised orders stored under `network` in `out`, or
// nothing (and a warning) when the reply holds no order array.
void readOrders(const ZyrJsonValue& result, const std::string& network, ZyrJsonObject& out);

// One network's token pairs appended to `out` as {"tokenFrom", "tokenTo", "network"}.
void readPairs(const ZyrJsonValue& result, const std::string& network, ZyrJsonArray& out);

// The rate points of one rate-history query appended to `out`; `reverse` inverts the rates.
void readRateHistory(const ZyrJsonValue& result, bool reverse, ZyrJsonArray& out);

// The transaction hashes of one network appended to `out` as {"hash"}.
void readTxList(const ZyrJsonValue& result, ZyrJsonArray& out);

// 1 / rate as coin text, the rate read as a decimal number ("2" and "2.0" alike); "0.0" for
// a rate that is not a finite number greater than zero. `tag` names the warning's command.
std::string invertRate(const std::string& rate, const char* tag);

// The node's "ts_created" ("Mon, 02 Jan 2023 10:00:00 GMT") as milliseconds since the epoch
// in decimal, read as UTC; "0" when the text does not have that form.
std::string nodeTimeMillis(const std::string& text);

}  // namespace ZyrXchangeReaders
