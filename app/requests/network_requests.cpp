// Network and node control requests: "net", "node", "exit", "version", "remove".
#include "app/requests/zyr_request_tables.h"

using namespace zyr_request_tables;

// As in the other requests here, the second argument pairs parameter names with messages and the
// third lists the pieces of the command in their order.
Zyr::ZyrJsonResult ZyrListNetworksRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{URL, kUrl}}, {{W, "net list"}});
}

Zyr::ZyrJsonResult ZyrFeeRequest::requestToNode(const ZyrRequestParams& params)
{
    // The network option stands between "net" and "get fee", giving "net -net <network> get fee".
    return sendTable(params, {{"network", kNetName}, {URL, kUrl}}, {{W, "net"}, {V, "-net", "network"}, {W, "get fee"}});
}

Zyr::ZyrJsonResult ZyrNetFeeRequest::requestToNode(const ZyrRequestParams& params)
{
    // Here the option follows the words instead, as in "net get fee -net <network>"; the order of
    // the pieces is what sets this request apart from ZyrFeeRequest.
    return sendTable(params, {{"network", kNetName}, {URL, kUrl}}, {{W, "net get fee"}, {V, "-net", "network"}});
}

Zyr::ZyrJsonResult ZyrNetworkIdRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetwork}, {URL, kUrl}}, {{W, "net"}, {V, "-net", "network"}, {W, "get id"}});
}

Zyr::ZyrJsonResult ZyrNetworkStatusRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetName}, {URL, kUrl}},
                     {{W, "net"}, {V, "-net", "network"}, {W, "get status"}});
}

Zyr::ZyrJsonResult ZyrNetGoRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params,
                     {{"network", kNetName}, {URL, kUrl}, {"network_active_type", "The netActiveType is not specified."}},
                     {{W, "net"}, {V, "-net", "network"}, {W, "go"}, {V, "", "network_active_type"}});
}

Zyr::ZyrJsonResult ZyrNodeAddRequest::requestToNode(const ZyrRequestParams& params)
{
    // "port" is used in the command but has no message in the list before it.
    return sendTable(params, {{"network", kNetName}, {URL, kUrl}},
                     {{W, "node add"}, {V, "-net", "network"}, {S, "-port", "port"}});
}

Zyr::ZyrJsonResult ZyrNodeDelRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetName}, {URL, kUrl}, {"addr", "The address is not specified."}},
                     {{W, "node del"}, {V, "-net", "network"}, {V, "-addr", "addr"}});
}

Zyr::ZyrJsonResult ZyrNodeDumpRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetName}, {URL, kUrl}}, {{W, "node dump"}, {V, "-net", "network"}});
}

Zyr::ZyrJsonResult ZyrNodeListRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetName}, {URL, kUrl}}, {{W, "node list"}, {V, "-net", "network"}});
}

// Works on the raw reply text, not on a parsed document.
std::string ZyrNodeListRequest::requestToNodeText(const ZyrRequestParams& params)
{
    return resultTextOf(requestToNode(params).text);
}

// Takes the first quoted string after the "result" key and undoes its escapes. A missing key,
// colon or opening quote gives an empty text; a string that is never closed gives everything up to
// the end.
std::string ZyrNodeListRequest::resultTextOf(const std::string& text)
{
    size_t pos = text.find("\"result\"");
    if (pos == std::string::npos)
        return {};
    // 8 is the length of "result" with its two quotes, so the search begins just behind the key.
    pos = text.find(':', pos + 8);
    if (pos == std::string::npos)
        return {};
    // Looks for the next quote wherever it stands, so brackets are passed over: {"result": ["a"]}
    // gives a.
    pos = text.find('"', pos + 1);
    if (pos == std::string::npos)
        return {};
    std::string out;
    for (size_t i = pos + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            break;
        // A backslash that ends the text has nothing to escape and is kept as it is. Otherwise the
        // next character is consumed with it, so an escaped quote does not end the string.
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const char e = text[++i];
        out += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
    }
    return out;
}

Zyr::ZyrJsonResult ZyrExitRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{URL, kUrl}}, {{W, "exit"}});
}

Zyr::ZyrJsonResult ZyrVersionRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{URL, kUrl}}, {{W, "version"}});
}

// The chains of "network", or of every network ("-all") when none is named: clearing the
// node's data from the settings screen removes them all.
Zyr::ZyrJsonResult ZyrRemoveChainsRequest::requestToNode(const ZyrRequestParams& params)
{
    // "network" has no message in the list, since leaving it out is a valid choice.
    return sendTable(params, {{URL, kUrl}},
                     {{W, "remove -chains"}, {S, "-net", "network", 1}, {W, "-all", nullptr, 1}});
}

Zyr::ZyrJsonResult ZyrRemoveGDBRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{URL, kUrl}}, {{W, "remove -gdb"}});
}
