// The node's install state and its configuration files, as the screens reach them: whether
// the node is installed, one configuration value read, one written. It stands over a node of
// the node interface, given (tests give their own) or, when none is given, the node a target
// names ("local", or an RPC address), looked up at each call. Copies share the node. As
// thread-safe as the node under it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace Zyr::vorteline_node {
class IVortelineNode;
}

class ZyrNodeFiles {
public:
    // Without a node: over the local node, looked up at each call.
    ZyrNodeFiles() = default;
    ZyrNodeFiles(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): "no node" reads as the default
    // Over `node` (any node of the node interface; null as above).
    template <class Node>
    ZyrNodeFiles(std::shared_ptr<Node> node) : m_node(std::move(node))  // NOLINT(google-explicit-constructor)
    {
    }
    // The node `target` names, looked up now: "local" (exactly) or an RPC address.
    static ZyrNodeFiles at(const std::string& target);

    bool isSet() const { return m_node != nullptr; }
    // False without a node.
    bool installed() const;
    // The value of `key` in `section` of the configuration `file`; empty without a node.
    std::string value(const std::string& file, const std::string& section, const std::string& key) const;
    // Writes the value and returns the node's answer; empty without a node.
    std::string setValue(const std::string& file, const std::string& section, const std::string& key,
                         const std::string& value) const;

private:
    std::shared_ptr<Zyr::vorteline_node::IVortelineNode> node() const;

    std::shared_ptr<Zyr::vorteline_node::IVortelineNode> m_node;
};
