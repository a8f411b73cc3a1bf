// The reader of the token-list reply (outside input): whether it carries a token list, and
// how many of its entries are malformed (a network entry that is no object, or a token that
// is no object), which the screens pass over. Qt Core only, no state.
#pragma once

#include <QByteArray>

namespace ZyrTokenReply {

// True when the reply is a JSON object whose "result" is an array; `skipped` (may be null)
// gets the number of malformed entries.
bool read(const QByteArray& reply, int* skipped = nullptr);

}  // namespace ZyrTokenReply
