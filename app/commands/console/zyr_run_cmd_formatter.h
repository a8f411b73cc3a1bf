// The confirmation of a console line that a dApp or script asks to run: the line itself (secret
// option values masked) and where it runs, the node's command server or the node's tool
// program on this computer, read from the mode as the command will read it.
#pragma once

#include "app/formatters/zyr_ui_formatter_factory.h"

class ZyrRunCmdFormatter : public IUIFormatter {
public:
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QStringLiteral("ZyrRunCmdCommand"); }
};
