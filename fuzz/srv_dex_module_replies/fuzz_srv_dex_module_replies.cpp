// Feeds arbitrary bytes to the DEX trading module's reply readers as a command's answer: the
// first byte picks how the answer arrives (the JSON the bytes hold, the bytes as a text answer,
// or a refusal whose message they are). Whatever the bytes, the readers end without a crash.
#include "app/json/json_document.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/srv_dex/zyr_srv_dex_replies.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    ZyrJsonValue answer;
    switch (data[0] % 3) {
    case 0: {
        const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(text);
        answer = doc.hasError() ? ZyrJsonValue(text) : doc.root();
        break;
    }
    case 1: answer = ZyrJsonValue(text); break;
    default: {
        const ZyrCommandResult refusal{false, -32000, QString::fromStdString(text), {}, {}};
        answer = ZyrSrvDexReplies::answerOf(refusal);
        if (!answer.isObject())
            std::abort();
        break;
    }
    }
    (void)ZyrSrvDexReplies::hasAnswer(answer);
    (void)ZyrSrvDexReplies::checkResponseErrors(answer);
    (void)ZyrSrvDexReplies::extractOhlcArray(answer);
    return 0;
}
