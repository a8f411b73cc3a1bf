// Tokens module; see zyr_module_tokens.h.
#include "app/ui/tokens/zyr_module_tokens.h"

#include "app/commands/node/register_node_commands.h"
#include "app/core/zyr_thread_checks.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/tokens/zyr_token_reply_reader.h"

#include <QDebug>
#include <QPointer>

// Returns before any outcome is known to the caller: the result goes to rcvTokenList, which emits
// the signal. Repeated calls are not merged.
void ZyrModuleTokens::updateListTokens()
{
    ZYR_ASSERT_MAIN_THREAD();
    const QVariantMap params{
        {"nodeMode", ZyrNodeMode::getNodeMode() == ZyrNodeMode::LOCAL ? QStringLiteral("local") : QStringLiteral("remote")},
        {"nodeUrl", ZyrNodeMode::getNodeUrl()},
    };
    // A failed command reaches nobody: the screen keeps the lists it has.
    QPointer<ZyrModuleTokens> self(this);
    ZyrCommandClient::run(QString(ZyrCommandName::kGetListTokens), params, this,
                          [self](const ZyrCommandResult& result) {
                              // The QPointer turns null when the module is destroyed, so a late
                              // result does not touch a deleted object.
                              if (self)
                                  self->rcvTokenList(result);
                          });
}

void ZyrModuleTokens::rcvTokenList(const ZyrCommandResult& result)
{
    // Null data is not an array, so without this return it would end in the "isEqual" notice
    // below.
    if (result.ok && result.data.isNull())
        return;
    int skipped = 0;
    if (!result.ok || !ZyrTokenReply::readResult(result.data, &skipped)) {
        qDebug() << "tokensListReceived isEqual";
        emit signalTokensListReceived(QStringLiteral("isEqual"));
        return;
    }
    // Malformed entries are only counted: the check removes nothing from the result, so QML code
    // must tolerate them.
    if (skipped > 0)
        qWarning() << "[ZyrModuleTokens] Token list: skipped malformed entries:" << skipped;
    // As a map ({"result": [...]}), so that QML reads the lists as they are.
    emit signalTokensListReceived(result.answerVariant());
}
