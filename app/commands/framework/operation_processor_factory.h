// Picks and builds the operation processor of an accepted request: a read, a queued write
// (its command goes through the transaction queue) or an unqueued write. No state.
#pragma once

#include "app/commands/framework/operation_processor.h"
#include "app/commands/framework/ports.h"

namespace CommandExecution {

class ICommandDescriptor;
struct CommandRequest;

class OperationProcessorFactory {
public:
    OperationProcessorFactory() = delete;

    // Read for a read descriptor; otherwise WriteQueued or WriteNoQueue by the descriptor's
    // transaction-queue flag. A null descriptor counts as a read.
    static OperationType determineType(const ICommandDescriptor* descriptor);
    // A new processor without parent, owned by the caller.
    static IOperationProcessor* create(const CommandRequest& request, const ICommandDescriptor* descriptor,
                                       const NodeConfig& nodeConfig);
    static IOperationProcessor* createReadProcessor(const CommandRequest& request, const ICommandDescriptor* descriptor,
                                                    const NodeConfig& nodeConfig);
    static IOperationProcessor* createQueuedWriteProcessor(const CommandRequest& request,
                                                           const ICommandDescriptor* descriptor,
                                                           const NodeConfig& nodeConfig);
    static IOperationProcessor* createNoQueueWriteProcessor(const CommandRequest& request,
                                                            const ICommandDescriptor* descriptor,
                                                            const NodeConfig& nodeConfig);
};

}  // namespace CommandExecution
