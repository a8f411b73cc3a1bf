// ZyrCheckUrlWithHttpClient: asks the update server which installer file one of its entries
// stands for. One GET of "filePath" on the server "domain_name", redirects not followed,
// answered by a 301..308 whose Location ends in the file name or by a 200 whose body does.
// Result {"result": {"last_version": F}} or {"error": {"message_key": M}}.
//
// Runs on a task-runner worker thread and blocks it for at most the wait bound (30 s);
// the HTTP callbacks run on the HTTP worker thread and share one record with the waiting
// thread: the first callback claims it, stores its answer under the lock and wakes the
// waiter; a callback after the wait ended finds the record alive and is ignored.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

#include <string>

class ZyrCheckUrlWithHttpClient : public ZyrAbstractCommand {
public:
    static constexpr char NAME[] = "ZyrCheckUrlWithHttpClient";

    explicit ZyrCheckUrlWithHttpClient(const std::string& name);

    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;

    // The first installer file name in `text` (the last path segment ending in a known
    // installer extension), or "".
    std::string extractVersionFromUrl(const std::string& text) const;
    ZyrJsonValue createErrorResponse(const std::string& message) const;
    ZyrJsonValue createSuccessResponse(const std::string& version) const;

    // Longest wait for the server's answer (30000 ms unless changed; tests).
    static void setWaitMs(int ms);
};
