// The parameters of one operation as the node requests see them.
//
// Only what the requests read lives here for now: the node the operation talks to,
// "local" for the node installed on this machine or a remote node's address, empty when
// the operation names none. A plain value: copied into every request made for it.
#pragma once

#include <string>

class OperationContext {
public:
    OperationContext() = default;
    explicit OperationContext(std::string url) : nodeUrl(std::move(url)) {}

    std::string nodeUrl;
};
