// The order-creation answer readers; see zyr_vpn_replies.h.
#include "app/commands/vpn/zyr_vpn_replies.h"

#include <cctype>

namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool isHashEnd(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '.' || c == ',' || c == ';' ||
           c == '}' || c == ']' || c == ')';
}

bool isLineStart(const std::string& text, size_t pos)
{
    if (pos == 0)
        return true;
    const char before = text[pos - 1];
    return std::isspace(static_cast<unsigned char>(before)) || before == '"' || before == '[';
}

}  // namespace

namespace ZyrVpnReplies {

std::string oneLine(const std::string& answer)
{
    std::string out;
    out.reserve(answer.size());
    for (size_t i = 0; i < answer.size(); ++i) {
        const char c = answer[i];
        if (c == '\\' && i + 1 < answer.size() && answer[i + 1] == 'n') {
            out += ' ';
            ++i;
        } else if (c == '\r' || c == '\n') {
            while (i + 1 < answer.size() && (answer[i + 1] == '\r' || answer[i + 1] == '\n'))
                ++i;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string createdOrderHash(const std::string& answer)
{
    static const std::string kWords = "Created order 0x";
    for (size_t pos = answer.find(kWords); pos != std::string::npos; pos = answer.find(kWords, pos + 1)) {
        if (!isLineStart(answer, pos))
            continue;
        const size_t start = pos + kWords.size();
        size_t end = start;
        while (end < answer.size() && isHex(answer[end]))
            ++end;
        if (end == start || (end < answer.size() && !isHashEnd(answer[end])))
            continue;
        return answer.substr(pos + kWords.size() - 2, end - start + 2);
    }
    return std::string();
}

}  // namespace ZyrVpnReplies
