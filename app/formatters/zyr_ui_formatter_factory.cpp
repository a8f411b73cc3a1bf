// The formatter factory; see zyr_ui_formatter_factory.h.
#include "app/formatters/zyr_ui_formatter_factory.h"

#include <QDebug>

// Maps command names to formatters made on demand, with both tables behind one mutex. Static
// registrars reach the factory through instance() and leave a creator with registerFormatter(). A
// later getFormatter() tries the kept formatters, then the creator, then the default formatter.
// format() and formatForQueueList() both go through that lookup and run the formatter after the
// lock is released, so the lock does not serialise formatting.
#define ZYR_UI_FORMATTER(Class) extern const int zyr_ui_formatter_link_##Class;
#include "app/formatters/zyr_ui_formatter_list.h"
#undef ZYR_UI_FORMATTER

namespace {

// Reading each formatter's link symbol pulls its object file, and with it its registrar,
// into every program that uses the factory.
int s_linkedFormatters()
{
    // The list is expanded a second time here, now as additions. The registration macro defines
    // each link symbol as 1, so two listed classes give 2.
    int count = 0;
#define ZYR_UI_FORMATTER(Class) count += zyr_ui_formatter_link_##Class;
#include "app/formatters/zyr_ui_formatter_list.h"
#undef ZYR_UI_FORMATTER
    return count;
}

}  // namespace

ZyrUIFormatterFactory* ZyrUIFormatterFactory::instance()
{
    // Registrars in other sources call this during static initialisation, in no fixed order
    // between sources. A local static is made by whichever call comes first, and concurrent first
    // calls wait for it.
    static ZyrUIFormatterFactory* s_instance = [] {
        auto* made = new ZyrUIFormatterFactory;  // lives until the process ends
        made->m_linkedFormatters = s_linkedFormatters();
        return made;
    }();
    return s_instance;
}

ZyrUIFormatterFactory::ZyrUIFormatterFactory(QObject* parent)
    : QObject(parent), m_defaultFormatter(new ZyrDefaultUIFormatter(this))
{
    qInfo() << "[ZyrUIFormatterFactory]" << "Created";
}

// Deletes the formatters that creators made, since registrars construct them without a parent. The
// default formatter is a child of this object, so QObject's destructor deletes it.
ZyrUIFormatterFactory::~ZyrUIFormatterFactory()
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (IUIFormatter* formatter : std::as_const(m_formatters))
        delete formatter;
    m_formatters.clear();
}

void ZyrUIFormatterFactory::registerFormatter(const QString& commandName, Creator creator)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_creators.contains(commandName)) {
            m_creators.insert(commandName, std::move(creator));
            // Clearing the argument marks success: a creator still set after the block means the
            // name was taken.
            creator = nullptr;
        }
    }
    if (creator) {
        qWarning() << "[ZyrUIFormatterFactory]" << "Formatter for" << commandName << "already registered";
        return;
    }
    qDebug() << "[ZyrUIFormatterFactory]" << "Registered formatter for:" << commandName;
}

IUIFormatter* ZyrUIFormatterFactory::getFormatter(const QString& commandName)
{
    IUIFormatter* made = nullptr;
    {
        // The creator runs under the lock, so two first requests make one formatter.
        std::lock_guard<std::mutex> lock(m_lock);
        if (IUIFormatter* cached = m_formatters.value(commandName))
            return cached;
        const Creator creator = m_creators.value(commandName);
        // The mutex is not recursive, so a creator must not call back into the factory. A null
        // result is not stored.
        made = creator ? creator() : nullptr;
        if (made)
            m_formatters.insert(commandName, made);
    }
    if (made) {
        qDebug() << "[ZyrUIFormatterFactory]" << "Created formatter for:" << commandName;
        return made;
    }
    qDebug() << "[ZyrUIFormatterFactory]" << "Using default formatter for:" << commandName;
    return m_defaultFormatter;
}

QVariantMap ZyrUIFormatterFactory::format(const QString& commandName, const CommandExecution::OperationContext& context)
{
    QVariantMap markup = getFormatter(commandName)->format(context);
    // This step applies to markup from every formatter, the default one included; queue-list rows
    // do not get it.
    IUIFormatter::putRequesterFirst(markup, context);
    return markup;
}

QJsonObject ZyrUIFormatterFactory::formatForQueueList(const QString& commandName,
                                                      const CommandExecution::OperationContext& context)
{
    return getFormatter(commandName)->formatForQueueList(context);
}

bool ZyrUIFormatterFactory::hasFormatter(const QString& commandName) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_creators.contains(commandName);
}

QStringList ZyrUIFormatterFactory::registeredCommands() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_creators.keys();
}
