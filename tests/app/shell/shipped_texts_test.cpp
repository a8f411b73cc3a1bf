// Texts that C++ code hands to the screens, read through the catalogues the program ships
// (":/translations/Translation_<code>.qm") under the context the code asks for: a context
// that does not match the catalogue's would leave the text in English in every language.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace {

TEST(ShippedTexts, TheQueuesTextsReadInEveryShippedLanguage)
{
    const struct {
        const char* context;
        const char* source;
    } texts[] = {
        {"QueuedWriteProcessor", "You cancelled the transaction"},
        {"QueuedWriteProcessor", "Transaction cancelled"},
        {"ZyrTransactionQueueController", "Not enough %1: the operation needs %2 %1, the balance is %3 %1."},
    };
    const struct {
        const char* code;
        const char* cancelled;  // the first text in that language
    } languages[] = {
        {"ru", "Вы отменили транзакцию"}, {"cs", "Transakci jste zrušili"}, {"nl", "U hebt de transactie geannuleerd"},
        {"pt", "Cancelou a transação"},   {"zh", "您已取消该交易"},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.code);
        auto translator = std::make_unique<QTranslator>();
        ASSERT_TRUE(translator->load(QStringLiteral(":/translations/Translation_%1.qm").arg(QLatin1String(language.code))));
        QCoreApplication::installTranslator(translator.get());
        EXPECT_EQ(QCoreApplication::translate(texts[0].context, texts[0].source), QString::fromUtf8(language.cancelled));
        for (const auto& text : texts) {
            const QString translated = QCoreApplication::translate(text.context, text.source);
            EXPECT_NE(translated, QString::fromUtf8(text.source)) << text.source;
            EXPECT_FALSE(translated.isEmpty()) << text.source;
        }
        QCoreApplication::removeTranslator(translator.get());
    }
}

}  // namespace
