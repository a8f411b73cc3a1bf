// Registers the wallet and history commands of this folder with the worker factory under
// their catalogue names (run once at start-up, on the main thread).
#pragma once

class ZyrWorkerFactory;

class ZyrWalletHistoryCommandSet {
public:
    static void registerWorkers(ZyrWorkerFactory& factory);
};
