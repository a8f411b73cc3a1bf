// The reader of the token-list reply (outside input): whether it carries a token list, and
// how many of its entries are malformed (a network entry that is no object, or a token that
// is no object), which the screens pass over. No state.
#pragma once

#include "app/json/json_value.h"

#include <QByteArray>

namespace ZyrTokenReply {

// True when the answer's "result" (as the command client hands it over) is an array;
// `skipped` (may be null) gets the number of malformed entries.
bool readResult(const ZyrJsonValue& result, int* skipped = nullptr);
// The same for a reply's JSON text: a JSON object whose "result" is an array.
bool read(const QByteArray& reply, int* skipped = nullptr);

}  // namespace ZyrTokenReply
