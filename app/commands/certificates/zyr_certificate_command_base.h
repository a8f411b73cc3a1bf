// ZyrAbstractCertificateCommand: what the certificate commands share. It keeps no state:
// the name rules, the check of creation parameters, the run of the local node's tool
// program, the parameter normaliser and the two builders of the certificate command
// result {"status": "OK" | "FAIL", "errorMessage", "data"}, which every certificate command
// answers inside {"result": R} or {"error": R}.
//
// Words for the tool program are handed over one argument each, never as a line that the
// tool would split again; names that reach the tool must also pass isSafeToolName. A seed
// is a secret: it reaches the tool's arguments and nothing else (no log line, no answer).
//
// Threads: every request has its own command object on one worker thread.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

#include <string>
#include <vector>

class ZyrAbstractCertificateCommand : public ZyrAbstractCommand {
public:
    explicit ZyrAbstractCertificateCommand(const std::string& name);

    // Not empty and no ".." anywhere; every other character is left to the caller.
    static bool isValidCertName(const std::string& name);
    // A name that may be handed to the tool program and used as a file name: a valid name
    // without blanks, quotes, control characters or path separators, not starting with "-".
    static bool isSafeToolName(const std::string& name);
    // False with the reason in `error` (replaced), or true leaving `error` as it was.
    static bool validateCreateParams(const ZyrJsonObject& params, std::string& error);
    static ZyrJsonObject parseCommonParams(const ZyrJsonObject& params);
    static ZyrJsonObject createSuccessResult(const ZyrJsonValue& data);
    static ZyrJsonObject createErrorResult(const std::string& message);

    // The text view of a parameter: strings as they are, numbers and booleans as text,
    // anything else (missing included) empty.
    static std::string text(const ZyrJsonObject& params, const std::string& key);
    // {"result": R} or {"error": R}.
    static ZyrJsonValue reply(const char* member, const ZyrJsonObject& result);

protected:
    // Runs the local node's tool program with these arguments and returns what it printed;
    // empty at once when no local node is installed. Blocks until the program has ended.
    std::string requestToNode(const std::vector<std::string>& arguments) const;
};
