// MempoolCheckCommand: where one datum stands ("mempool check -net N -datum H"): waiting in
// the mempool, in a chain, or nowhere. Always answers {"result": object}: the node's own
// description of the datum (the first element of its "result", members unchanged), or an
// empty object when the check could not be made; failures go to the log, and when the node
// answered with an error its words (at most 1024 bytes) go in "node_error" too, so a node
// that answers is never taken for a silent one. One object per execution on a worker thread.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

class MempoolCheckCommand : public ZyrAbstractCommand {
public:
    explicit MempoolCheckCommand(const std::string& name);
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};
