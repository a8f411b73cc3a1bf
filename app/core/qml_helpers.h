// Small objects the GUI application hands to the QML interface: the translator, a
// clipboard, a window-frame query, the "resize" image provider (adds a transparent margin)
// and a stand-in of the service controller. All run on the GUI thread, except
// ResizeImageProvider::requestImage, which the engine calls on its loader thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QQuickImageProvider>
#include <QRect>
#include <QString>
#include <QVariant>

class QClipboard;
class QQmlEngine;
class QTranslator;

// A layout forgets a removed child only when it is polished, and one without a window (in a
// closed popup) is never polished: its next resize (a change of the window's scale) measured
// children already destroyed and crashed. A retranslation makes such children in numbers (it
// reads every binding again, and a Repeater whose model holds translated texts makes its rows
// anew). This polishes every layout of the engine's windows, the inner ones first, as an
// outer one measures them; after a retranslation and before a change of scale.
void zyr_settle_windowless_layouts(QQmlEngine* engine);

// Switches the interface language. Catalogues are embedded in the program as
// ":/translations/Translation_<code>.qm" (from resources/translations/*.ts); a catalogue
// of that name in "translations/" beside the program is the fallback; without either the
// source (English) texts show.
class QMLTranslator : public QObject {
    Q_OBJECT
public:
    QMLTranslator(QQmlEngine* engine, QObject* parent);

    // The decimal and group separators an amount the user types is read with: the interface
    // language's ("," in Russian, whatever the system's locale), the system's under English.
    Q_PROPERTY(QString decimalPoint READ decimalPoint NOTIFY languageChanged)
    Q_PROPERTY(QString groupSeparator READ groupSeparator NOTIFY languageChanged)

    Q_INVOKABLE void setLanguage(QString language);
    QString decimalPoint() const;
    QString groupSeparator() const;
    Q_INVOKABLE QString getLanguage();
    // The locale of the interface language last set (English before any), for texts such as
    // dates that follow the language rather than the system; set and read on the GUI thread.
    static QLocale interfaceLocale();

    // The bytes of a language's catalogue: the one built into the program, else the one in
    // besideFolder, read through the one reader (a regular file only, opened without blocking:
    // a FIFO or a device under its name is not read); empty when there is neither.
    static QByteArray catalogueOf(const QString& language, const QString& besideFolder);

    static constexpr char kCatalogueFolder[] = ":/translations";
    static constexpr char kSourceLanguage[] = "en";  // the language of the texts in the code

signals:
    void languageChanged();

private:
    QString m_language;
    QTranslator* m_translator;
    QByteArray m_catalogue;  // the bytes m_translator reads in place
    QQmlEngine* m_engine;
};

class QMLClipboard : public QObject {
    Q_OBJECT
public:
    explicit QMLClipboard(QObject* parent = nullptr);

    Q_INVOKABLE void setText(QString text);
    Q_INVOKABLE QString getText();

private:
    QClipboard* m_clipboard;
};

class WindowFrameRect : public QObject {
    Q_OBJECT
public:
    explicit WindowFrameRect(QObject* parent = nullptr);

    // The window's geometry with its frame; the null rectangle for anything else.
    Q_INVOKABLE QRect getFrameRect(QObject* window);
};

class ResizeImageProvider : public QQuickImageProvider {
public:
    ResizeImageProvider();

    // The file and the picture it holds are refused above these (a null image).
    static constexpr qint64 kMaxFileBytes = 32LL * 1024 * 1024;
    static constexpr qint64 kMaxPixels = 25LL * 1000 * 1000;

    // Loads the image named by the id (without its first three characters when it has
    // three or more) through the one reader (a FIFO or a device there gives a null image at
    // once) and returns it with a transparent margin of 2% of its width. The engine always
    // calls it on its loader thread, never on the window's.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

class TestController : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TestController(QObject* parent = nullptr);

    Q_INVOKABLE void requestToService(const QString& asServiceName, const QVariant& arg1 = QVariant(),
                                      const QVariant& arg2 = QVariant(), const QVariant& arg3 = QVariant(),
                                      const QVariant& arg4 = QVariant(), const QVariant& arg5 = QVariant(),
                                      const QVariant& arg6 = QVariant(), const QVariant& arg7 = QVariant(),
                                      const QVariant& arg8 = QVariant(), const QVariant& arg9 = QVariant(),
                                      const QVariant& arg10 = QVariant());

signals:
    void walletHistoryReceived(const QList<QObject*>& walletHistory);
};
