// Feeds arbitrary bytes to the WalletConnect readers. The first byte picks one:
// the pairing link (a usable link has a topic and a 32-byte key), the envelope opening
// (a fixed key: only a sealed envelope opens, and never into more bytes than it carries),
// the relay message reader (a delivery is a delivery whatever else it holds), and the
// stored-session reader (a record read back, written and read again gives the same topic).
#include "app/web3/walletconnect/zyr_wc_crypto.h"
#include "app/web3/walletconnect/zyr_wc_pairing_link.h"
#include "app/web3/walletconnect/zyr_wc_relay_message.h"
#include "app/web3/walletconnect/zyr_wc_session.h"
#include "app/web3/zyr_web3_secret_box.h"
#include "tests/app/web3/web3_stub_protocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// The key's folder lives until the process ends (the box holds its path), and goes at exit.
std::string s_keyDirPath;
void removeKeyDir()
{
    std::error_code ec;
    std::filesystem::remove_all(s_keyDirPath, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static int argc = 1;
    static char name[] = "fuzz_walletconnect";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = [] {
        qInstallMessageHandler(quiet);
        return new QCoreApplication(argc, argv);
    }();
    (void)app;
    static Web3Test::StubProtocol* protocol = new Web3Test::StubProtocol();
    // The key lives in a folder of its own: the box keeps the folder that holds its key private.
    static QTemporaryDir* keyDir = [] {
        auto* dir = new QTemporaryDir();
        s_keyDirPath = dir->path().toStdString();
        std::atexit(removeKeyDir);
        return dir;
    }();
    static Web3::ZyrWeb3SecretBox* box = new Web3::ZyrWeb3SecretBox(keyDir->filePath("zyr_fuzz_wc_secrets.key"));
    static const QByteArray key(32, '\x42');

    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    switch (data[0] % 4) {
    case 0: {
        const Web3::WcPairingLink link = Web3::zyrWcParsePairingLink(QString::fromUtf8(bytes));
        if (link.error.isEmpty() && (link.topic.isEmpty() || link.symKey.size() != 32))
            abort();
        if (Web3::zyrWcLoggablePairingLink(QString::fromUtf8(bytes)).size() > 53)
            abort();
        break;
    }
    case 1: {
        const QByteArray plain = Web3::WcCrypto::decrypt(bytes, key);
        if (plain.size() > bytes.size())
            abort();
        break;
    }
    case 2: {
        const Web3::WcRelayMessage m = Web3::zyrWcReadRelayMessage(bytes, 32);
        if (!m.dropped.isEmpty() && (m.isDelivery || m.hasId))
            abort();
        break;
    }
    case 3: {
        const QJsonDocument doc = QJsonDocument::fromJson(bytes);
        Web3::WcSession a(protocol);
        const bool ok = a.fromJson(doc.object(), *box);
        Web3::WcSession b(protocol);
        if (b.fromJson(QJsonDocument::fromJson(QJsonDocument(a.toJson()).toJson()).object(), *box) != ok)
            abort();
        if (b.topic != a.topic || b.approvedMethods() != a.approvedMethods())
            abort();
        break;
    }
    }
    return 0;
}
