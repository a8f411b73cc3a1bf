// The node's install state and configuration files; see zyr_node_files.h.
#include "app/node/zyr_node_files.h"

#include "app/node/vorteline_node.h"

ZyrNodeFiles ZyrNodeFiles::at(const std::string& target)
{
    return ZyrNodeFiles(Zyr::vorteline_node::getVortelineNodeInterface(target));
}

std::shared_ptr<Zyr::vorteline_node::IVortelineNode> ZyrNodeFiles::node() const
{
    return m_node ? m_node : Zyr::vorteline_node::getVortelineNodeInterface("local");
}

bool ZyrNodeFiles::installed() const
{
    const auto n = node();
    return n && n->nodeInstalled();
}

std::string ZyrNodeFiles::value(const std::string& file, const std::string& section, const std::string& key) const
{
    const auto n = node();
    return n ? n->configValue(file, section, key) : std::string();
}

std::string ZyrNodeFiles::setValue(const std::string& file, const std::string& section, const std::string& key,
                                   const std::string& value) const
{
    const auto n = node();
    return n ? n->setConfigValue(file, section, key, value) : std::string();
}
