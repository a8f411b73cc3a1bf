// Console module; see zyr_module_console.h.
#include "app/ui/console/zyr_module_console.h"

#include "app/commands/console/register_console_commands.h"
#include "app/core/zyr_thread_checks.h"
#include "app/commands/framework/command_history_service.h"
#include "app/core/config_data_manager.h"
#include "app/core/zyr_module_host.h"
#include "app/core/zyr_paths.h"
#include "app/json/json_document.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_command_client.h"

#include <QDebug>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>

#include <algorithm>

namespace {

// Held in a function-local static and returned by reference, so setDataFolderForTests writes the
// very string historyFilePath reads. It starts empty, which selects the wallet's own folder.
QString& s_dataFolderForTests()
{
    static QString folder;
    return folder;
}

// Starts as an empty function, which s_now takes as "use the system clock".
std::function<QDateTime()>& s_clock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QDateTime s_now()
{
    return s_clock() ? s_clock()() : QDateTime::currentDateTime();
}

// Matches one stored line, such as "[05.03.24 - 14:07:09] wallet list", giving date, time and
// command as captures 1 to 3. Built once, as every line of a reply is matched against it.
const QRegularExpression& s_historyLinePattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\[(\d{2}\.\d{2}\.\d{2})\s-\s(\d{2}:\d{2}:\d{2})\]\s(.*)$)"));
    return re;
}

// One history line between parsing and merging: the text to show, and the parsed time that only
// serves sorting.
struct ParsedItem {
    QString query;
    QString datetime;
    QDateTime when;  // invalid when the line carried no time
};

}  // namespace

// The model is a child of this object and goes with it. The empty transcript is published at once,
// so QML finds its name before the first command has run.
ZyrModuleConsole::ZyrModuleConsole(ZyrModuleHost* controller)
    : ZyrAbstractModule(controller), m_historyModel(new ZyrConsoleHistoryModel(this))
{
    ZYR_ASSERT_MAIN_THREAD();
    m_mode = ConfigDataManger().settings->value(QLatin1String(Zyr::SettingsKeys::CONSOLE_MODE), 0).toInt();
    m_historyModel->setObjectName(QStringLiteral("consoleHistoryModel"));
    publishTranscript();
    if (controller && controller->engine())
        controller->engine()->rootContext()->setContextProperty(QStringLiteral("consoleHistoryModel"),
                                                                m_historyModel);
}

ZyrModuleConsole::~ZyrModuleConsole() = default;

// Worked out anew on each call, so a folder set by a test takes effect from the next read or
// write.
QString ZyrModuleConsole::historyFilePath()
{
    const QString folder =
        s_dataFolderForTests().isEmpty() ? Zyr::WalletDefines::WalletStorage::DATA_PATH : s_dataFolderForTests();
    return folder + QStringLiteral("/cmd_history.ini");
}

void ZyrModuleConsole::setDataFolderForTests(const QString& folder)
{
    s_dataFolderForTests() = folder;
}

void ZyrModuleConsole::setClockForTests(std::function<QDateTime()> clock)
{
    s_clock() = std::move(clock);
}

QString ZyrModuleConsole::normalizeQuery(const QString& text)
{
    return text.simplified();
}

// Used both for the line typed and for the line a reply reports, so no text reaches the list, the
// transcript or the history file by another route.
QString ZyrModuleConsole::maskCommand(const QString& command)
{
    // The command history's rule finds every secret option (also "-option=value" and quoted
    // values); the words are then joined by single blanks, as the list shows them.
    const std::string masked =
        CommandExecution::CommandHistoryService::maskCommandLine(command.toStdString(), kHidden);
    return normalizeQuery(QString::fromStdString(masked));
}

// Read afresh for each request, so a change of node applies from the next command. Any mode other
// than LOCAL is sent as "remote".
QVariantMap ZyrModuleConsole::nodeParams() const
{
    return {{QStringLiteral("nodeMode"),
             ZyrNodeMode::getNodeMode() == ZyrNodeMode::LOCAL ? QStringLiteral("local") : QStringLiteral("remote")},
            {QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()}};
}

// Sends the line, announces it and puts it in the history without looking at the outcome, so a
// refused command is listed too. Only the first request carries the raw text; everything after it
// uses the masked copy.
void ZyrModuleConsole::runCommand(const QString& command)
{
    ZYR_ASSERT_MAIN_THREAD();
    const QString masked = maskCommand(command);
    QVariantMap params = nodeParams();
    params.insert(QStringLiteral("commandKey"), command);  // the node gets the line as typed
    params.insert(QStringLiteral("isConsole"), true);
    params.insert(QStringLiteral("consoleMode"), m_mode);
    // The masked line is captured by value because a refusal brings no query back, and getAnswer
    // then needs it for the transcript.
    ZyrCommandClient::run(QString(ZyrCommandName::kRunCmd), params, this,
                          [this, masked](const ZyrCommandResult& result) { getAnswer(result, masked); });

    // One reading of the clock serves both the announcement and the list row, so the two can't
    // differ by a second.
    const QString time = s_now().toString(QLatin1String(kTimeFormat));
    emit sigCommandSent(QStringLiteral("[") + time + QStringLiteral("] ") + masked);

    // Removing the older row first makes a repeated command move to the top instead of appearing
    // twice: with rows [b, a], running a gives [a, b].
    m_historyModel->removeItemsByField(QStringLiteral("query"), masked);
    m_historyModel->insert(0, ZyrConsoleHistoryItem{masked, time});
    // The insert added one row, so a list that was full loses its oldest: with a limit of 20, the
    // 21st row goes. A negative limit counts as zero.
    if (m_historyModel->size() > std::max(0, m_historySize))
        m_historyModel->remove(m_historyModel->size() - 1);

    // The file gets the masked line. No callback is passed, since the list already shows the
    // command.
    ZyrCommandClient::run(QString(ZyrCommandName::kSaveHistoryExecutedCmd),
                          {{QStringLiteral("commandKey"), masked}, {QStringLiteral("filePath"), historyFilePath()}},
                          this, nullptr);
}

// A successful answer is an array whose first two elements are the command and its output. Any
// other successful shape leaves both texts empty and adds no entry, yet completion is still
// signalled.
void ZyrModuleConsole::getAnswer(const ZyrCommandResult& result, const QString& maskedLine)
{
    QString query;
    QString response;
    if (result.ok) {
        if (result.data.isArray() && result.data.toArray().size() > 1) {
            const ZyrJsonArray answer = result.data.toArray();
            // An element that isn't a string becomes empty text instead of being converted.
            auto text = [](const ZyrJsonValue& v) {
                return v.isString() ? QString::fromStdString(v.toString()) : QString();
            };
            query = text(answer.at(0));
            response = text(answer.at(1));
        }
    } else {
        // A refusal (rights, approval, a failed request) still shows in the transcript, so the
        // user sees why nothing ran.
        query = maskedLine;
        response = QStringLiteral("Error: ") + result.message;
    }
    if (!query.isEmpty() || !response.isEmpty()) {
        // Masked again because on success the query comes from the reply, not from the line masked
        // in runCommand.
        m_transcript.append(QVariant::fromValue(ZyrConsoleInfo{maskCommand(query), response}));
        publishTranscript();
    }
    // Emitted on every path, so a listener waiting for the end of a command also gets it after a
    // refusal or an empty answer.
    emit sigCommandCompleted();
}

// The context property holds a copy of the list, so QML sees a change to m_transcript only after
// this runs again. Without a controller or engine the transcript is just kept.
void ZyrModuleConsole::publishTranscript()
{
    if (m_modulesController && m_modulesController->engine())
        m_modulesController->engine()->rootContext()->setContextProperty(QStringLiteral("modelConsoleCommand"),
                                                                         m_transcript);
}

void ZyrModuleConsole::clearModel()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_transcript.clear();
    publishTranscript();
}

// The argument limits how many lines are asked for; how many rows the list keeps is decided by
// m_historySize when the reply is merged.
void ZyrModuleConsole::getHistoryCommand(int historySize)
{
    ZYR_ASSERT_MAIN_THREAD();
    QVariantMap params = nodeParams();
    params.insert(QStringLiteral("amount"), historySize);
    params.insert(QStringLiteral("filePath"), historyFilePath());
    ZyrCommandClient::run(QString(ZyrCommandName::kGetHistoryExecutedCmd), params, this,
                          [this](const ZyrCommandResult& result) {
                              // On a refusal the list stays as it was, and the empty value tells
                              // listeners that the read ended without data.
                              if (!result.ok) {
                                  qWarning() << "[ZyrModuleConsole] history not read:" << result.message;
                                  emit sigHistoryExecutedCmdReceived(QVariant());
                                  return;
                              }
                              // The data is wrapped as {"result": ...} and turned into text
                              // because the slot parses that form.
                              ZyrJsonObject reply;
                              reply.insert("result", result.data);
                              const QVariant text = QString::fromStdString(ZyrJsonDocument(reply).toJson(false));
                              // Merged before the signal, so a listener already finds the new rows
                              // in the model.
                              slotHistoryExecutedCmdReceived(text);
                              emit sigHistoryExecutedCmdReceived(text);
                          });
}

void ZyrModuleConsole::slotHistoryExecutedCmdReceived(const QVariant& commandData)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Text that is no JSON object leaves the list alone. An object without a "result" array,
    // however, counts as an empty history and clears it.
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(commandData.toString().toStdString());
    if (doc.hasError() || !doc.isObject())
        return;
    const ZyrJsonValue result = doc.object().value("result");
    QList<ParsedItem> items;
    if (result.isArray()) {
        const ZyrJsonArray lines = result.toArray();
        for (const ZyrJsonValue& element : lines.elements()) {
            const QString line = element.isString() ? QString::fromStdString(element.toString()) : QString();
            const QRegularExpressionMatch m = s_historyLinePattern().match(line);
            ParsedItem item;
            if (m.hasMatch()) {
                item.datetime = m.captured(1) + QStringLiteral(" - ") + m.captured(2);
                item.query = normalizeQuery(m.captured(3));
                // The pattern checks digits only. "31.02.24 - 10:00:00" matches but is no real
                // date, so the time stays invalid and the item sorts with the untimed lines while
                // keeping its text.
                item.when = QDateTime::fromString(item.datetime, QLatin1String(kTimeFormat));
            } else {
                item.datetime = QStringLiteral("undefined");
                item.query = normalizeQuery(line);
            }
            items.append(std::move(item));
        }
    }
    // Newest first, lines without a time after every timed one; among equal times the later
    // line of the file is the newer use.
    std::reverse(items.begin(), items.end());
    // Two untimed items compare as equal, so the stable sort leaves them in the reversed file
    // order. Lines at 10:00, without time and at 12:00 come out as 12:00, 10:00, without time.
    std::stable_sort(items.begin(), items.end(), [](const ParsedItem& a, const ParsedItem& b) {
        if (a.when.isValid() != b.when.isValid())
            return a.when.isValid();
        return a.when.isValid() && a.when > b.when;
    });
    QList<ZyrConsoleHistoryItem> kept;
    QSet<QString> seen;
    // The items are already newest first, so the first sight of a query is its latest use and
    // later ones are dropped.
    for (const ParsedItem& item : items) {
        if (seen.contains(item.query))
            continue;
        seen.insert(item.query);
        kept.append(ZyrConsoleHistoryItem{item.query, item.datetime});
    }
    // Cut only after the duplicates are gone, so repeats don't use up places in the list.
    while (kept.size() > std::max(0, m_historySize))
        kept.removeLast();
    mergeHistory(kept);
}

// Expects rows without duplicates, in final order and already cut to the limit. Changes the model
// row by row where it can instead of resetting it.
void ZyrModuleConsole::mergeHistory(const QList<ZyrConsoleHistoryItem>& kept)
{
    ZyrConsoleHistoryModel* model = m_historyModel;
    if (kept.isEmpty()) {
        if (model->size() > 0)
            model->clear();
        return;
    }
    if (model->isEmpty()) {
        model->insertItems(0, kept);
    } else {
        // Rows already present stay where they are as far as possible, so the list keeps its
        // scroll position when the file did not change.
        for (int row = model->size() - 1; row >= 0; --row)
            if (!kept.contains(model->at(row)))
                model->remove(row);
        // After step p, rows 0 to p match the wanted ones. From [a, b] to [c, a, b], step 0
        // inserts c in front, and steps 1 and 2 find a and b already in place.
        for (int p = 0; p < kept.size(); ++p) {
            const int i = model->indexOf(kept[p]);
            if (i < 0) {
                model->insert(std::min(p, model->size()), kept[p]);
            } else {
                model->set(i, kept[p]);
                // A row found elsewhere is moved by taking it out and inserting it at p; the index
                // is capped at the list's end, as the removal shortened it.
                if (i != p) {
                    model->remove(i);
                    model->insert(std::min(p, model->size()), kept[p]);
                }
            }
        }
    }
    emit model->sizeChanged();
    emit model->sigSizeChanged(model->size());
}

// Stored at once, so the constructor picks it up at the next start; runCommand sends it with each
// command.
void ZyrModuleConsole::setMode(int mode)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_mode = mode;
    ConfigDataManger().settings->setValue(QLatin1String(Zyr::SettingsKeys::CONSOLE_MODE), mode);
    emit ModeChanged();
}
