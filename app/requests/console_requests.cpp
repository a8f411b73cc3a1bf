// Whole typed lines: the console's node and tool paths and the help dictionary. The line
// is the user's own and goes out as typed.
#include "app/node/vorteline_node.h"
#include "app/requests/zyr_request_tables.h"

using namespace zyr_request_tables;

namespace {

constexpr const char* kNoCommand = "The command is not specified.";

// Node URL, then the line under `key`: empty `out` with `error` set on a refusal.
bool wholeLine(const ZyrRequestBase& request, const ZyrRequestParams& params, const char* key, std::string& url,
               std::string& line, std::string& error)
{
    url = request.getNodeUrl(params);
    line = ZyrRequestBase::paramGet(params, key);
    error = url.empty() ? kUrl : line.empty() ? kNoCommand : "";
    return error.empty();
}

Zyr::ZyrJsonResult parsed(std::string reply)
{
    return Zyr::ZyrJsonResult::fromText(std::move(reply));
}

}  // namespace

Zyr::ZyrJsonResult ZyrRunNodeCmdRequest::requestToNode(const ZyrRequestParams& params)
{
    std::string url, line, error;
    if (!wholeLine(*this, params, "commandKey", url, line, error))
        return getError(error);
    return parsed(Zyr::vorteline_node::getVortelineNodeInterface(url)->nodeCommand(line, true));
}

Zyr::ZyrJsonResult ZyrRunToolCmdRequest::requestToNode(const ZyrRequestParams& params)
{
    std::string url, line, error;
    if (!wholeLine(*this, params, "commandKey", url, line, error))
        return getError(error);
    return parsed(Zyr::vorteline_node::getVortelineNodeInterface(url)->toolCommand(line));
}

Zyr::ZyrJsonResult ZyrHelpDictionaryRequest::requestToNode(const ZyrRequestParams& params)
{
    std::string url, line, error;
    if (!wholeLine(*this, params, "command", url, line, error))
        return getError(error);
    return requestToNodeJSON(line, url);
}
