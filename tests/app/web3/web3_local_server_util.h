// A Web3 module whose one protocol is the real local server on a free port.
#pragma once

#include "app/core/config_data_manager.h"
#include "app/web3/zyr_http_protocol.h"
#include "app/web3/zyr_module_web3.h"

#include <QSettings>

#include <memory>

namespace Web3Test {

// Made after the stored sites, local sessions and tokens are forgotten.
inline std::unique_ptr<Web3::ZyrModuleWeb3> localServerModule()
{
    {
        ConfigDataManger config;
        config.settings->remove(Zyr::SettingsKeys::WEB3_SITES);
        config.settings->remove(Zyr::SettingsKeys::WEB3_HTTP_SESSIONS);
        config.settings->remove(Zyr::SettingsKeys::WEB3_HTTP_TOKENS);
    }
    return std::make_unique<Web3::ZyrModuleWeb3>(
        nullptr, [](const QString& id, const QVariantMap&, QObject* parent) -> Web3::IWeb3Protocol* {
            if (id != "http")
                return nullptr;
            return new Web3::HttpProtocol(QVariantMap{{"port", 0}}, parent);
        });
}

}  // namespace Web3Test
