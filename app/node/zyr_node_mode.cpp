// Node mode and RPC addresses; see zyr_node_mode.h.
#include "app/node/zyr_node_mode.h"

#include <QDebug>

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace {
const char DEFAULT_LIGHT_ADDRESS[] = "https://rpc.vorteline.network";

std::atomic<int> s_mode{ZyrNodeMode::REMOTE};
std::atomic<int> s_readiness{ZyrNodeMode::NotInitialized};
std::shared_mutex s_addrLock;
std::string s_remoteAddr;
std::string s_lightAddr = DEFAULT_LIGHT_ADDRESS;

const char* s_readinessName(int state)
{
    switch (state) {
    case ZyrNodeMode::NotInitialized:
        return "NotInitialized";
    case ZyrNodeMode::Configuring:
        return "Configuring";
    default:
        return "Ready";
    }
}
}  // namespace

std::string ZyrNodeMode::defaultLightAddress()
{
    return DEFAULT_LIGHT_ADDRESS;
}

ZyrNodeMode::NodeMode ZyrNodeMode::getNodeMode()
{
    return static_cast<NodeMode>(s_mode.load());
}

void ZyrNodeMode::setNodeMode(NodeMode mode)
{
    s_mode.store(mode);
}

void ZyrNodeMode::resetNodeMode()
{
    s_mode.store(LIGHT);
}

std::string ZyrNodeMode::getNodeModeString()
{
    switch (s_mode.load()) {
    case REMOTE:
        return "remote";
    case LIGHT:
        return "superLight";
    default:
        return "local";
    }
}

std::string ZyrNodeMode::getRPCAddress()
{
    const int mode = s_mode.load();
    std::shared_lock lock(s_addrLock);
    if (mode == REMOTE)
        return s_remoteAddr;
    if (mode == LIGHT)
        return s_lightAddr;
    return {};
}

QString ZyrNodeMode::getNodeUrl()
{
    if (s_mode.load() == LOCAL)
        return QStringLiteral("local");
    return QString::fromStdString(getRPCAddress()).simplified();
}

void ZyrNodeMode::setRPCAddress(const std::string& address)
{
    const int mode = s_mode.load();
    if (mode == REMOTE)
        setRPCAddressRemote(address);
    else if (mode == LIGHT)
        setRPCAddressLight(address);
}

void ZyrNodeMode::setRPCAddressRemote(const std::string& address)
{
    std::unique_lock lock(s_addrLock);
    s_remoteAddr = address;
}

void ZyrNodeMode::setRPCAddressLight(const std::string& address)
{
    std::unique_lock lock(s_addrLock);
    s_lightAddr = address;
}

void ZyrNodeMode::resetRPCAddress()
{
    std::unique_lock lock(s_addrLock);
    s_remoteAddr.clear();
    s_lightAddr = DEFAULT_LIGHT_ADDRESS;
}

ZyrNodeMode::ReadinessState ZyrNodeMode::getReadinessState()
{
    return static_cast<ReadinessState>(s_readiness.load());
}

bool ZyrNodeMode::isReady()
{
    return s_readiness.load() == Ready;
}

void ZyrNodeMode::setReadinessState(ReadinessState state)
{
    qInfo().noquote() << "[NodeGlobals] Readiness state changed:" << s_readinessName(state);
    s_readiness.store(state);
}
