// Readers of the node's answer to a service order creation ("net_srv ... order create"); the
// answer is outside input. Stateless.
#pragma once

#include <string>

namespace ZyrVpnReplies {

// The answer read as one line: every escaped line break ("\\" "n") and every run of carriage
// returns and line feeds becomes one blank.
std::string oneLine(const std::string& answer);

// The hash of a line "Created order 0x<hex digits>" in the answer (the words start the text or
// follow a blank, a JSON quote or "[", and the hash ends at the end of the text, a blank or
// punctuation). Empty when the answer holds no such line.
std::string createdOrderHash(const std::string& answer);

}  // namespace ZyrVpnReplies
