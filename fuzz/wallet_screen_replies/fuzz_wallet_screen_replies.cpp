// Fuzz target of the wallet screens' readers of outside input. The first byte picks the
// reader, the rest is the input:
//  0  the token-list reply: a list, or not; never more malformed entries than entries;
//  1  the network model's networks-state reply (as the answer's value): false leaves the rows as they were, true
//     leaves no more rows than the reply has elements;
//  2  the same for the smaller network list, whose link counts are whole-number texts.
#include "app/ui/networks/zyr_network_list.h"
#include "app/ui/networks/zyr_network_model.h"
#include "app/json/json_document.h"
#include "app/json/json_variant.h"
#include "app/ui/tokens/zyr_token_reply_reader.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_wallet_screen_replies: %s\n", what);
        std::abort();
    }
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// The input as the networks screens receive an answer: its value, made into variants.
QVariant answerValue(const QByteArray& text)
{
    return Zyr::toNestedQVariant(ZyrJsonDocument::fromJson(text.constData(), size_t(text.size())).root());
}

int elements(const QVariant& answer)
{
    return answer.typeId() == QMetaType::QVariantMap ? int(answer.toMap().value(QStringLiteral("result")).toList().size())
                                                     : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = (qInstallMessageHandler(quiet), true);
    (void)installed;
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0: {
        int skipped = -1;
        const bool list = ZyrTokenReply::read(input, &skipped);
        if (list) {
            // Counted with the parser the reader uses (it takes texts Qt's parser refuses, such
            // as a name that is not UTF-8).
            const ZyrJsonArray result =
                ZyrJsonDocument::fromJson(input.constData(), size_t(input.size())).object().value("result").toArray();
            int tokens = 0;
            for (const ZyrJsonValue& n : result.elements())
                tokens += n.toObject().value("tokens").toArray().size();
            check(skipped >= 0 && skipped <= result.size() + tokens, "skipped count");
        }
        break;
    }
    case 1: {
        ZyrNetworkModel model;
        NetworkInfo before;
        before.networkName = QStringLiteral("Dunmoor");
        model.add(before);
        const QVariant answer = answerValue(input);
        if (model.updateNetworksInfo(answer))
            check(model.size() <= elements(answer), "more rows than elements");
        else
            check(model.size() == 1 && model.value(0).networkName == QLatin1String("Dunmoor"), "rows changed");
        break;
    }
    default: {
        ZyrNetworkList list;
        const QVariant answer = answerValue(input);
        if (list.updateNetworksInfo(answer)) {
            check(list.size() <= elements(answer), "more rows than elements");
            for (int i = 0; i < list.size(); ++i) {
                ZyrNetworkListItem item = list.value(i);
                ZyrNetworkList::_setValue(item, int(ZyrNetworkList::FieldId::linksCount), item.linksCount);
                bool ok = false;
                item.linksCount.toInt(&ok);
                check(ok, "link count is no whole number");
            }
        } else {
            check(list.isEmpty(), "rows appeared");
        }
        break;
    }
    }
    return 0;
}
