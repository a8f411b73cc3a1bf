// Operation processor factory; see operation_processor_factory.h.
#include "app/commands/framework/operation_processor_factory.h"

#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_descriptor.h"
#include "app/commands/framework/direct_operation_processors.h"
#include "app/commands/framework/queued_write_processor.h"


namespace CommandExecution {

// Turns a command's descriptor into the processor that will run it. create() asks determineType
// for the kind and passes the request, descriptor and node configuration unchanged to the matching
// builder. The builders can also be called directly, in which case the descriptor's type is not
// checked against the processor built.
OperationType OperationProcessorFactory::determineType(const ICommandDescriptor* descriptor)
{
    // The null test must come first: it short-circuits the type() call and keeps a null descriptor
    // away from the queue flag below.
    if (!descriptor || descriptor->type() == CommandType::Read)
        return OperationType::Read;
    // Any type other than Read lands here, so a write whose usesTransactionQueue() is true becomes
    // WriteQueued and then a QueuedWriteProcessor.
    return descriptor->usesTransactionQueue() ? OperationType::WriteQueued : OperationType::WriteNoQueue;
}

IOperationProcessor* OperationProcessorFactory::create(const CommandRequest& request,
                                                       const ICommandDescriptor* descriptor,
                                                       const NodeConfig& nodeConfig)
{
    const OperationType type = determineType(descriptor);
    switch (type) {
    case OperationType::WriteQueued: return createQueuedWriteProcessor(request, descriptor, nodeConfig);
    case OperationType::WriteNoQueue: return createNoQueueWriteProcessor(request, descriptor, nodeConfig);
    // Read arrives through the default, which also gives the switch a result for any other value.
    default: return createReadProcessor(request, descriptor, nodeConfig);
    }
}

IOperationProcessor* OperationProcessorFactory::createReadProcessor(const CommandRequest& request,
                                                                    const ICommandDescriptor* descriptor,
                                                                    const NodeConfig& nodeConfig)
{
    return new ReadOperationProcessor(request, descriptor, nodeConfig, nullptr);
}

IOperationProcessor* OperationProcessorFactory::createQueuedWriteProcessor(const CommandRequest& request,
                                                                           const ICommandDescriptor* descriptor,
                                                                           const NodeConfig& nodeConfig)
{
    // The null parent matters: a processor ends its own life with deleteLater, so no parent object
    // should own it as well.
    return new QueuedWriteProcessor(request, descriptor, nodeConfig, nullptr);
}

IOperationProcessor* OperationProcessorFactory::createNoQueueWriteProcessor(const CommandRequest& request,
                                                                            const ICommandDescriptor* descriptor,
                                                                            const NodeConfig& nodeConfig)
{
    return new NoQueueWriteProcessor(request, descriptor, nodeConfig, nullptr);
}

}  // namespace CommandExecution
