// Points the SDK's configuration system at the configuration folder of the node
// installed on this machine and opens the node's main configuration ("vorteline-node")
// for the rest of the process; typed getters read it with defaults.
//
// The opened configuration is never closed: the SDK keeps using it. Constructed on the
// main thread before the services start; the getters may then be called from any thread.
#pragma once

#include <QString>

struct zyr_config;

class ZyrConfigReader {
public:
    ZyrConfigReader();
    // Opens the folder given instead of the installed node's (for tools and tests).
    explicit ZyrConfigReader(const QString& configFolder);

    bool getConfigStatus() const { return m_status; }
    static QString getConfigPath();
    int getItemInt(const char* section, const char* key, int defaultValue) const;
    bool getItemBool(const char* section, const char* key, bool defaultValue) const;
    QString getItemString(const char* section, const char* key, const char* defaultValue) const;

private:
    void open(const QString& folder);
    zyr_config* m_config = nullptr;
    bool m_status = false;
};
