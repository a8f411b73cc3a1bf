// How the application reaches a node: the node mode, the RPC address of each remote
// mode and whether the node link is ready to be polled.
//
// Class-wide state only. The mode and readiness are single atomic words; the two
// addresses are replaced under a reader-writer lock, so a reader on a worker thread never
// sees a text half replaced. Written on the main thread, read from any thread.
#pragma once

#include <QString>
#include <string>

class ZyrNodeMode {
public:
    enum NodeMode : int { LOCAL = 0, REMOTE = 1, LIGHT = 2 };
    enum ReadinessState : int { NotInitialized = 0, Configuring = 1, Ready = 2 };

    // The built-in public RPC host of the superLight mode.
    static std::string defaultLightAddress();

    static NodeMode getNodeMode();
    static void setNodeMode(NodeMode mode);
    static void resetNodeMode();  // superLight
    static std::string getNodeModeString();

    // The address of the current remote mode; empty in local (or an unknown) mode.
    static std::string getRPCAddress();
    // "local" in local mode, otherwise the RPC address with white space simplified.
    static QString getNodeUrl();
    static void setRPCAddress(const std::string& address);
    static void setRPCAddressRemote(const std::string& address);
    static void setRPCAddressLight(const std::string& address);
    static void resetRPCAddress();

    static ReadinessState getReadinessState();
    static bool isReady();
    static void setReadinessState(ReadinessState state);
};
