// The site an origin belongs to, for sharing bounded queues fairly: its registrable domain
// ("shop.halvern.example" and "halvern.example" are one site; "a.github.io" and
// "b.github.io" are two), from the public suffix list of libpsl. A host that is an IP
// address, "localhost" or has no registrable part stands for itself; text that is no
// http(s) origin is its own site. Empty text gives empty text. Any thread.
#pragma once

#include <QString>

namespace Web3 {

QString zyrWeb3SiteKey(const QString& origin);

}  // namespace Web3
