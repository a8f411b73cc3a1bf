// Feeds arbitrary bytes to the local Web3 server's readers. The first byte picks one:
// the framing of a request (a complete frame never runs past the buffer or its bounds),
// the request parser (never fails; a method implies a GET or POST),
// and the stored-session reader (a record read back writes the same record).
#include "app/web3/zyr_http_request.h"
#include "app/web3/zyr_http_session.h"
#include "app/web3/zyr_web_server_controller.h"
#include "tests/app/web3/web3_stub_protocol.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static int argc = 1;
    static char name[] = "fuzz_web3_http";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = [] {
        qInstallMessageHandler(quiet);
        return new QCoreApplication(argc, argv);
    }();
    (void)app;
    static Web3Test::StubProtocol* protocol = new Web3Test::StubProtocol();

    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    switch (data[0] % 3) {
    case 0: {
        const Web3::ZyrHttpFrame frame = Web3::zyrFrameHttpRequest(bytes, 256, 512);
        if (frame.status == Web3::ZyrHttpFrameStatus::Complete && (frame.length > bytes.size() || frame.length > 256 + 512))
            abort();
        if (frame.status != Web3::ZyrHttpFrameStatus::Complete && frame.length != 0)
            abort();
        break;
    }
    case 1: {
        const Web3::HttpRequest r = Web3::zyrParseHttpRequest(QString::fromUtf8(bytes), 1, QString());
        if (!r.method.isEmpty() && r.httpMethod != 1 && r.httpMethod != 2)
            abort();
        break;
    }
    default: {
        const QJsonObject json = QJsonDocument::fromJson(bytes).object();
        Web3::HttpSession* session = Web3::HttpSession::createFromJson(protocol, json);
        if (session) {
            Web3::HttpSession again(protocol, QString());
            if (!again.fromJson(session->toJson()) || again.toJson() != session->toJson())
                abort();
            delete session;
        }
        break;
    }
    }
    return 0;
}
