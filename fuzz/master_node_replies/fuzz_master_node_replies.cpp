// Feeds arbitrary bytes to the seven master-node reply readers. Whatever the bytes, a reader
// gives one outcome; an error carries the reader's code, and a found stake check carries all
// nine entries.
#include "app/ui/master_node/zyr_master_node_collector_replies.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString net = QStringLiteral("Dunmoor");
    const QString addr = QStringLiteral("AB12::CD34::EF56::7890");

    auto codeIn = [](const ZyrCollectorOutcome& o, std::initializer_list<int> codes) {
        if (o.kind != ZyrCollectorOutcome::Error)
            return;
        for (int c : codes)
            if (o.code == c)
                return;
        abort();
    };
    codeIn(ZyrCollectorReplies::nodeIp(reply, addr), {200, 201});
    codeIn(ZyrCollectorReplies::listKeys(reply, net, addr), {14});
    codeIn(ZyrCollectorReplies::listKeys(reply, net, {}), {14});
    const ZyrCollectorOutcome check = ZyrCollectorReplies::stakeCheck(reply);
    codeIn(check, {103, 104});
    if (check.kind == ZyrCollectorOutcome::Found && check.entry.size() != 9)
        abort();
    codeIn(ZyrCollectorReplies::txHistory(reply), {100, 101});
    codeIn(ZyrCollectorReplies::blockCount(reply, net), {14});
    const ZyrCollectorOutcome signedBlocks = ZyrCollectorReplies::signedBlocks(reply, net);
    codeIn(signedBlocks, {14});
    if (signedBlocks.kind == ZyrCollectorOutcome::Found && signedBlocks.entry.value("networkName") != net)
        abort();
    codeIn(ZyrCollectorReplies::reward(reply, net, addr), {14});
    return 0;
}
