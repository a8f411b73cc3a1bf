// Feeds arbitrary text to the console's readers and the conditional-transaction answers: the
// console text of a command-server reply (with and without the console tail), the help-name
// picker, the text of a help reply's "result", the history file's lines, and the history and
// info answers. The first byte picks the reader; the rest is the text.
#include "app/commands/conditional/zyr_tx_cond_reader.h"
#include "app/commands/console/zyr_console_text.h"
#include "app/json/json_document.h"
#include "sdk/core/zyr_log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    zyr_log_level_set(ZYR_LOG_CRITICAL + 1);  // keep the run quiet
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 6) {
    case 0: {
        const std::string whole = ZyrConsoleText::serverOutput(text, false);
        const std::string tail = ZyrConsoleText::serverOutput(text, true);
        if (tail.size() > ZyrConsoleText::kConsoleTailBytes || whole.size() < tail.size())
            std::abort();
        // A text result loses its brackets; JSON keeps them.
        if (ZyrJsonDocument::fromJson(text).object().value("result").isString() &&
            whole.find_first_of("[](){}") != std::string::npos)
            std::abort();
        break;
    }
    case 1:
        for (const std::string& name : ZyrConsoleText::helpCommandNames(text))
            if (name.empty() || name.find(':') != std::string::npos || name.find('\n') != std::string::npos)
                std::abort();
        break;
    case 2:
        (void)ZyrConsoleText::helpResultText(ZyrJsonDocument::fromJson(text).object().value("result"));
        break;
    case 3: {
        size_t bytes = 0;
        for (const std::string& line : ZyrConsoleText::historyLines(text)) {
            if (line.find('\n') != std::string::npos)
                std::abort();
            bytes += line.size();
        }
        if (bytes > text.size())
            std::abort();
        if (ZyrConsoleText::historyLine(0, text).find_first_of("\r\n") != std::string::npos)
            std::abort();
        break;
    }
    default: {
        const ZyrJsonObject answer = ZyrTxCondReader::answer(
            text, data[0] % 6 == 4 ? ZyrTxCondReader::Kind::History : ZyrTxCondReader::Kind::Info);
        const ZyrJsonObject result = answer.value("result").toObject();
        if (!result.contains("message_key"))
            std::abort();
        if (answer.contains("error") && answer.value("error").toString().empty())
            std::abort();
        break;
    }
    }
    return 0;
}
