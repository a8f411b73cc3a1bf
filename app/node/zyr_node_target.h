// What a node request needs to know of the node it talks to, and the node configuration the
// command framework and the data managers follow. Plain values.
#pragma once

#include <QString>

#include <string>

// The node a request is sent to: its address ("local" for the local node's command line).
struct ZyrNodeTarget {
    std::string nodeUrl;
};

struct NodeConfig {
    QString nodeUrl;   // "local" in local mode, else the RPC address
    QString nodeMode;  // "local", "remote" or "superLight"
    bool operator==(const NodeConfig& o) const { return nodeUrl == o.nodeUrl && nodeMode == o.nodeMode; }
};
