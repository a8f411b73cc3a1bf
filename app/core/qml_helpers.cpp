// QML helper objects; see qml_helpers.h.
#include "app/core/qml_helpers.h"

#include "app/core/zyr_image_file.h"
#include "app/core/zyr_private_files.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSet>
#include <QTranslator>
#include <QWindow>

namespace {
// One value for the whole process, not one per translator: setLanguage writes it, and both locale
// functions below read it. It starts as the source language, so a locale asked for before the
// first setLanguage is English.
QString s_interfaceLanguage = QString::fromLatin1(QMLTranslator::kSourceLanguage);

// Walks two trees, since an item's visual parent need not be its QObject parent: the QObject
// children first, then the visual ones. The object itself comes last, so inner layouts are
// polished before the layout that holds them.
void s_settleLayouts(QObject* object, QSet<QObject*>& seen)
{
    // Most items can be reached through both trees; the set keeps each to one visit and ends the
    // recursion should the two trees lead back to an object already entered.
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    for (QObject* child : object->children())
        s_settleLayouts(child, seen);
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        for (QQuickItem* child : item->childItems())
            s_settleLayouts(child, seen);
        // Tested by class name because the layout base class is private to Qt Quick Layouts and
        // has no public header to cast to.
        if (item->inherits("QQuickLayout"))
            item->ensurePolished();
    }
}
}  // namespace

void zyr_settle_windowless_layouts(QQmlEngine* engine)
{
    // Only an application engine knows its root objects; for a plain engine or null the cast gives
    // null and nothing is done.
    auto* appEngine = qobject_cast<QQmlApplicationEngine*>(engine);
    if (!appEngine)
        return;
    QSet<QObject*> seen;
    for (QObject* root : appEngine->rootObjects())
        s_settleLayouts(root, seen);
}

// English is pinned to the United States form; another code goes to QLocale as it is, and one that
// QLocale cannot parse gives the "C" locale.
QLocale QMLTranslator::interfaceLocale()
{
    return s_interfaceLanguage == QLatin1String(kSourceLanguage) ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                                  : QLocale(s_interfaceLanguage);
}

namespace {

// Differs from interfaceLocale under English only: QLocale() is the default locale, so an English
// interface on a German system reads "1,5" with a decimal comma.
QLocale s_amountLocale()
{
    return s_interfaceLanguage == QLatin1String(QMLTranslator::kSourceLanguage) ? QLocale()
                                                                                : QLocale(s_interfaceLanguage);
}

}  // namespace

QString QMLTranslator::decimalPoint() const
{
    return s_amountLocale().decimalPoint();
}

QString QMLTranslator::groupSeparator() const
{
    return s_amountLocale().groupSeparator();
}

QMLTranslator::QMLTranslator(QQmlEngine* engine, QObject* parent)
    : QObject(parent), m_translator(new QTranslator(this)), m_engine(engine)
{
}

// The order matters: the language is recorded first, then the catalogue is exchanged, then the
// bindings are read again, so a binding that asks for the locale or a text during retranslate()
// gets the new one.
void QMLTranslator::setLanguage(QString language)
{
    qDebug() << "QMLTranslator::setLanguage" << language;
    s_interfaceLanguage = language;
    if (language == QLatin1String(kSourceLanguage)) {
        // The source texts are English: there is no catalogue to load, only one to take away.
        QCoreApplication::removeTranslator(m_translator);
    } else {
        // The translator reads the bytes in place, so they are kept while it holds them.
        const QString fileName = QStringLiteral("Translation_%1.qm").arg(language);
        // Read into a local first: the translator may still be reading the old bytes in
        // m_catalogue, which must stay until load() has turned it to the new ones.
        QByteArray catalogue =
            catalogueOf(language, QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
        if (!catalogue.isEmpty() &&
            m_translator->load(reinterpret_cast<const uchar*>(catalogue.constData()), catalogue.size())) {
            // Moving hands over the same buffer, so the address given to load() stays valid.
            m_catalogue = std::move(catalogue);
        } else {
            // The catalogue of the language before is let go too: the source texts show.
            QCoreApplication::removeTranslator(m_translator);
            // When the catalogue is empty load() is not even called and the translator still holds
            // the former language. A new one drops that, and the old one must be gone before its
            // bytes are cleared.
            delete m_translator;
            m_translator = new QTranslator(this);
            m_catalogue.clear();
            qDebug() << "Failed to load" << fileName << ", switch to English";
        }
        QCoreApplication::installTranslator(m_translator);
    }
    if (m_engine) {
        m_engine->retranslate();
        // Must follow retranslate(), which is what replaces the rows the layouts would still
        // remember.
        zyr_settle_windowless_layouts(m_engine);
    }
    // Sent last, and also when the load failed, so that the separator properties are read again
    // with the language already recorded.
    emit languageChanged();
}

QByteArray QMLTranslator::catalogueOf(const QString& language, const QString& besideFolder)
{
    const QString fileName = QStringLiteral("Translation_%1.qm").arg(language);
    QByteArray catalogue =
        Zyr::PrivateFiles::readResource(QString::fromLatin1(kCatalogueFolder) + QLatin1Char('/') + fileName);
    // The folder is tried only when the program has no such resource. Clearing after a read that
    // did not succeed keeps anything it left in the buffer from reaching the translator.
    if (catalogue.isEmpty() && Zyr::PrivateFiles::readRegular(besideFolder + QLatin1Char('/') + fileName, &catalogue) !=
                                   Zyr::PrivateFiles::ReadResult::Read)
        catalogue.clear();
    return catalogue;
}

QString QMLTranslator::getLanguage()
{
    return m_language;
}

// The clipboard belongs to the application object, which must exist by now; only the pointer is
// kept.
QMLClipboard::QMLClipboard(QObject* parent) : QObject(parent), m_clipboard(QGuiApplication::clipboard())
{
}

void QMLClipboard::setText(QString text)
{
    if (m_clipboard)
        m_clipboard->setText(text, QClipboard::Clipboard);
}

QString QMLClipboard::getText()
{
    return m_clipboard ? m_clipboard->text(QClipboard::Clipboard) : QString();
}

WindowFrameRect::WindowFrameRect(QObject* parent) : QObject(parent)
{
}

QRect WindowFrameRect::getFrameRect(QObject* window)
{
    if (auto* w = qobject_cast<QWindow*>(window))
        return w->frameGeometry();
    return QRect(0, 0, 0, 0);
}

// The flag makes the engine load on its own thread even for an Image that is not marked
// asynchronous, so decoding a large file does not hold up the window.
ResizeImageProvider::ResizeImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading)
{
}

QImage ResizeImageProvider::requestImage(const QString& id, QSize*, const QSize&)
{
    // "000/tmp/a.png" gives "/tmp/a.png"; "ab" is too short to cut and stays whole, while "abc"
    // leaves an empty path.
    const QString path = id.size() >= 3 ? id.mid(3) : id;
    qDebug() << "ResizeImageProvider::requestImage" << "id" << id << "path" << path;
    Zyr::ImageFiles::Limits limits;
    limits.maxBytes = kMaxFileBytes;
    limits.maxPixels = kMaxPixels;
    const Zyr::ImageFiles::Result read = Zyr::ImageFiles::readImage(path, limits);
    if (read.outcome != Zyr::ImageFiles::Outcome::Read) {
        qWarning().noquote() << "ResizeImageProvider:" << Zyr::ImageFiles::refusalText(read, path, limits);
        return QImage();
    }
    const QImage& source = read.image;
    // Cut to whole pixels and used on all four sides: a 1000 x 500 picture gets 20 and becomes
    // 1040 x 540, while one narrower than 50 pixels gets no margin.
    const int border = static_cast<int>(source.width() * 0.02);
    QImage dest(source.width() + 2 * border, source.height() + 2 * border, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels and the drawing covers only the inner part, so without
    // this the margin would show garbage.
    dest.fill(Qt::transparent);
    qDebug() << "ResizeImageProvider::requestImage" << "borderSize" << border << "destImage.width()" << dest.width();
    QPainter painter(&dest);
    painter.drawImage(border, border, source);
    painter.end();
    return dest;
}

TestController::TestController(QObject* parent) : QObject(parent)
{
}

// Whatever the service name and arguments, the answer is an empty history, emitted before the call
// returns.
void TestController::requestToService(const QString&, const QVariant&, const QVariant&, const QVariant&,
                                      const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                                      const QVariant&, const QVariant&, const QVariant&)
{
    qDebug() << "TestController::requestToService";
    emit walletHistoryReceived({});
}
