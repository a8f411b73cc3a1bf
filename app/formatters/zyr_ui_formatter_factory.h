// The formatter factory: command name -> formatter. Each command formatter's source defines
// one static ZyrUIFormatterAutoRegistrar (ZYR_REGISTER_UI_FORMATTER), so the creators are
// registered during static initialisation; the factory makes a formatter the first time its
// name is asked for and keeps it, and answers every other name with the default formatter.
//
// The factory is made on first use and lives until the process ends. Its tables are guarded:
// markup is made on the main thread while the queue-list command builds pending rows on a
// worker. A formatter it hands out is never deleted while the process runs.
#pragma once

#include "app/formatters/zyr_default_ui_formatter.h"
#include "app/formatters/zyr_ui_formatter.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <mutex>

class ZyrUIFormatterFactory : public QObject {
    Q_OBJECT
public:
    using Creator = std::function<IUIFormatter*()>;

    // Never null; the first call makes the factory.
    static ZyrUIFormatterFactory* instance();
    ~ZyrUIFormatterFactory() override;

    // The first creator registered under a name stays; later ones are refused with a warning.
    void registerFormatter(const QString& commandName, Creator creator);
    // The formatter for the name (made once and kept), or the default formatter; never null.
    // A creator that makes nothing is asked again at the next request.
    IUIFormatter* getFormatter(const QString& commandName);
    QVariantMap format(const QString& commandName, const CommandExecution::OperationContext& context);
    QJsonObject formatForQueueList(const QString& commandName, const CommandExecution::OperationContext& context);
    bool hasFormatter(const QString& commandName) const;
    // The registered names in ascending order.
    QStringList registeredCommands() const;

private:
    explicit ZyrUIFormatterFactory(QObject* parent = nullptr);

    mutable std::mutex m_lock;  // guards both tables
    QMap<QString, Creator> m_creators;
    QMap<QString, IUIFormatter*> m_formatters;
    ZyrDefaultUIFormatter* m_defaultFormatter = nullptr;
    int m_linkedFormatters = 0;  // the formatter sources linked in (see zyr_ui_formatter_list.h)
};

template <class T>
class ZyrUIFormatterAutoRegistrar {
public:
    explicit ZyrUIFormatterAutoRegistrar(const QString& commandName)
    {
        ZyrUIFormatterFactory::instance()->registerFormatter(commandName,
                                                             []() -> IUIFormatter* { return new T(nullptr); });
    }
};

// In a formatter's source: registers the class under the command name at start-up. The
// factory's source names every class of app/formatters in zyr_ui_formatter_list.h, which keeps
// the linker from dropping a formatter's object file out of the static library; a command
// family that keeps formatters of its own reads their link symbols in its registration.
#define ZYR_REGISTER_UI_FORMATTER(Class, name)                                                     \
    extern const int zyr_ui_formatter_link_##Class;                                                \
    const int zyr_ui_formatter_link_##Class = 1;                                                   \
    namespace {                                                                                    \
    const ZyrUIFormatterAutoRegistrar<Class> s_registrar_##Class{QString::fromUtf8(name)};          \
    }
