// The wallet's own file and folder picker (commonComponents/ZyrOpenFilePicker.qml), which every
// open and choose-folder action of both layouts uses, offscreen at the desktop's and the compact
// window's sizes with the program's icons: each row's size and date on a line of their own
// below its name and a folder's row without a size, the start in the documents folder, the
// "up" button's drawn glyph and its name, a folder picker that writes where its highlight (or,
// with none, the folder shown) says, and the keyboard: Tab through the controls, the arrows
// through the rows, Return opening or choosing, Escape closing the picker alone. With
// ZYR_WALLET_SHOTS set to a folder, the pickers are also saved there as screenshots.
#include "app/ui/common/zyr_file_paths.h"
#include "tests/app/ui/quick_item_find.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const char kScene[] = R"QML(
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"
ApplicationWindow {
    width: %1; height: %2; visible: true; color: "#1f2230"
    Popup {
        objectName: "outerPopup"
        parent: Overlay.overlay
        modal: true; focus: true; width: 200; height: 200
        closePolicy: Popup.CloseOnEscape
        Button { objectName: "outerButton"; text: "Import" }
    }
    ZyrOpenFilePicker {
        objectName: "openPicker"
        title: "Open"
        nameFilters: ["Wallet files (*.vwallet)", "All files (*)"]
    }
    ZyrOpenFilePicker {
        objectName: "folderPicker"
        title: "Folder"
        selectFolder: true
    }
}
)QML";

struct Size {
    const char* layout;
    int width;
    int height;
};
const Size kSizes[] = {{"horizontal", 1280, 800}, {"vertical", 369, 800}};

struct PickerScene {
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QTemporaryDir dir;

    PickerScene(const Size& size)
    {
        ZyrFilePaths::registerQmlType();
        engine.rootContext()->setContextProperty("pt", 1.0);
        QQmlComponent component(&engine);
        component.setData(QByteArray(kScene).replace("%1", QByteArray::number(size.width)).replace("%2", QByteArray::number(size.height)),
                          QUrl(QStringLiteral("qrc:/file_pickers_scene.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_TRUE(window) << component.errorString().toStdString();
        EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window.get(), zyr_test::scaled_ms(5000)));
        // A folder with two folders and two files, one of them of another type.
        EXPECT_TRUE(QDir(dir.path()).mkpath("first"));
        EXPECT_TRUE(QDir(dir.path()).mkpath("second"));
        for (const char* name : {"alpha.vwallet", "notes.txt"}) {
            QFile file(dir.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(3000, 'x'));
        }
    }
    QObject* find(const char* name) const { return window->findChild<QObject*>(QLatin1String(name)); }
    QQuickItem* item(const QString& name) const { return QuickFind::item(window.get(), name); }
    bool wait(const std::function<bool()>& done, int ms = 5000) const { return QTest::qWaitFor(done, zyr_test::scaled_ms(ms)); }
    QUrl dirUrl(const QString& sub = QString()) const { return QUrl::fromLocalFile(sub.isEmpty() ? dir.path() : dir.filePath(sub)); }
    // Opens `picker` on the fixture folder and waits for its rows.
    QObject* open(const char* name, const QString& firstRow)
    {
        QObject* picker = find(name);
        EXPECT_TRUE(picker);
        if (!picker)
            return nullptr;
        picker->setProperty("currentFolder", dirUrl());
        QMetaObject::invokeMethod(picker, "open");
        EXPECT_TRUE(wait([&] { return picker->property("opened").toBool() && item(QLatin1String(name) + "Entry_" + firstRow); }));
        return picker;
    }
    void click(QQuickItem* it, bool twice = false) const
    {
        ASSERT_TRUE(it);
        const QPoint at = it->mapToScene(QPointF(it->width() / 2, it->height() / 2)).toPoint();
        if (twice)
            QTest::mouseDClick(window.get(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(window.get(), Qt::LeftButton, {}, at);
    }
    void key(Qt::Key k) const { QTest::keyClick(window.get(), k); }
    QString focused() const { return window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString(); }
    void shot(const QString& name) const
    {
        const QByteArray folder = qgetenv("ZYR_WALLET_SHOTS");
        if (folder.isEmpty())
            return;
        QTest::qWait(100);
        window->grabWindow().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
    }
};

QString s_text(QQuickItem* row, const char* name)
{
    QQuickItem* text = row ? row->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
    return text && text->isVisible() ? text->property("text").toString() : QStringLiteral("<none>");
}

}  // namespace

// Every row names its entry above a line of its own for the size and date; a folder's line
// holds its date alone. Both pickers start in the documents folder, whatever folder the
// program runs in, and the picker keeps the folder it was left in.
TEST(FilePickers, RowsKeepSizeAndDateApartAndFoldersHaveNoSize)
{
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.layout);
        PickerScene s(size);
        for (const char* name : {"openPicker", "folderPicker"})
            EXPECT_EQ(s.find(name)->property("currentFolder").toUrl(), ZyrFilePaths::startFolder()) << name;
        QObject* picker = s.open("openPicker", "alpha.vwallet");
        ASSERT_TRUE(picker);
        QQuickItem* file = s.item("openPickerEntry_alpha.vwallet");
        QQuickItem* folder = s.item("openPickerEntry_first");
        ASSERT_TRUE(file && folder);
        EXPECT_FALSE(s.item("openPickerEntry_notes.txt"));  // the first filter's type only
        const QString sizeText = QLocale().formattedDataSize(3000);
        EXPECT_TRUE(s_text(file, "pickerEntryDetails").startsWith(sizeText + "  ·  ")) << s_text(file, "pickerEntryDetails").toStdString();
        const QString folderDetails = s_text(folder, "pickerEntryDetails");
        EXPECT_FALSE(folderDetails.contains(QLatin1String("B")) || folderDetails.contains(QLatin1String("·")))
            << folderDetails.toStdString();
        EXPECT_NE(folderDetails, QStringLiteral("<none>"));  // its date
        for (QQuickItem* row : {file, folder}) {
            QQuickItem* name = row->findChild<QQuickItem*>("pickerEntryName");
            QQuickItem* details = row->findChild<QQuickItem*>("pickerEntryDetails");
            ASSERT_TRUE(name && details);
            EXPECT_GE(details->mapToScene(QPointF(0, 0)).y(), name->mapToScene(QPointF(0, name->height())).y());
            EXPECT_LE(details->mapToScene(QPointF(details->width(), 0)).x(), row->mapToScene(QPointF(row->width(), 0)).x());
        }
        s.shot(QStringLiteral("file-picker-%1").arg(QLatin1String(size.layout)));

        // A folder opened, the picker closed without a choice: it opens there again.
        s.click(folder);
        ASSERT_TRUE(s.wait([&] { return picker->property("currentFolder").toUrl() == s.dirUrl("first"); }));
        QSignalSpy rejected(picker, SIGNAL(rejected()));
        QMetaObject::invokeMethod(picker, "close");
        ASSERT_TRUE(s.wait([&] { return !picker->property("visible").toBool(); }));
        EXPECT_EQ(rejected.count(), 1);
        QMetaObject::invokeMethod(picker, "open");
        ASSERT_TRUE(s.wait([&] { return picker->property("opened").toBool(); }));
        EXPECT_EQ(picker->property("currentFolder").toUrl(), s.dirUrl("first"));
        EXPECT_EQ(s.item("openPickerFolder")->property("text").toString(), s.dir.filePath("first"));
    }
}

// The "up" button draws its glyph, is named for the screen reader and opens the folder above.
TEST(FilePickers, UpButtonDrawsItsGlyphAndGoesUp)
{
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.layout);
        PickerScene s(size);
        QObject* picker = s.open("folderPicker", "first");
        ASSERT_TRUE(picker);
        QQuickItem* up = s.item("folderPickerUp");
        ASSERT_TRUE(up);
        EXPECT_EQ(up->property("text").toString(), "Folder above");
        QTest::qWait(50);
        const QImage image = s.window->grabWindow();
        const QRectF r = up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
        int glyph = 0;
        for (int y = int(r.top()); y < int(r.bottom()); ++y)
            for (int x = int(r.left()); x < int(r.right()); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 180 && c.green() > 180 && c.blue() > 180)
                    ++glyph;
            }
        EXPECT_GE(glyph, 10) << "the up button draws no light glyph";
        s.click(up);
        ASSERT_TRUE(s.wait([&] { return picker->property("currentFolder").toUrl() == QUrl::fromLocalFile(QFileInfo(s.dir.path()).absolutePath()); }));
    }
}

// A folder picker writes where it says: with no row highlighted the folder shown, with a row
// highlighted that folder; opening a folder leaves nothing highlighted, so the folder opened
// is the choice. The line above the buttons names the folder chosen at every step.
TEST(FilePickers, FolderPickerChoosesTheFolderItNames)
{
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.layout);
        PickerScene s(size);
        QObject* picker = s.open("folderPicker", "first");
        ASSERT_TRUE(picker);
        QSignalSpy chosen(picker, SIGNAL(folderChosen(QUrl)));
        QQuickItem* entries = s.item("folderPickerEntries");
        ASSERT_TRUE(entries);
        EXPECT_FALSE(s.item("folderPickerEntry_alpha.vwallet"));  // folders only
        EXPECT_EQ(entries->property("currentIndex").toInt(), -1);
        EXPECT_EQ(s.item("folderPickerChosen")->property("text").toString(), "Folder chosen: " + s.dir.path());
        EXPECT_EQ(s.item("folderPickerOpen")->property("text").toString(), "Choose");
        s.shot(QStringLiteral("folder-picker-%1").arg(QLatin1String(size.layout)));
        s.click(s.item("folderPickerOpen"));
        ASSERT_TRUE(s.wait([&] { return chosen.count() == 1; }));
        EXPECT_EQ(chosen.at(0).at(0).toUrl(), s.dirUrl());
        EXPECT_EQ(picker->property("selectedFolder").toUrl(), s.dirUrl());

        // A click highlights "second" and makes it the choice.
        picker = s.open("folderPicker", "second");
        s.click(s.item("folderPickerEntry_second"));
        ASSERT_TRUE(s.wait([&] { return s.item("folderPickerChosen")->property("text").toString() == "Folder chosen: " + s.dir.filePath("second"); }));
        EXPECT_TRUE(s.item("folderPickerEntry_second")->property("highlighted").toBool());
        EXPECT_EQ(picker->property("currentFolder").toUrl(), s.dirUrl());
        s.shot(QStringLiteral("folder-picker-highlight-%1").arg(QLatin1String(size.layout)));
        s.click(s.item("folderPickerOpen"));
        ASSERT_TRUE(s.wait([&] { return chosen.count() == 2; }));
        EXPECT_EQ(chosen.at(1).at(0).toUrl(), s.dirUrl("second"));

        // A double click opens "first": nothing is highlighted and "first" is the choice, which
        // Return in the list takes.
        picker = s.open("folderPicker", "first");
        s.click(s.item("folderPickerEntry_first"), true);
        // "first" holds nothing: its rows are read once none is left.
        ASSERT_TRUE(s.wait([&] { return picker->property("currentFolder").toUrl() == s.dirUrl("first") && entries->property("count").toInt() == 0; }));
        EXPECT_EQ(entries->property("currentIndex").toInt(), -1);
        EXPECT_EQ(s.item("folderPickerChosen")->property("text").toString(), "Folder chosen: " + s.dir.filePath("first"));
        entries->forceActiveFocus();
        s.key(Qt::Key_Return);
        ASSERT_TRUE(s.wait([&] { return chosen.count() == 3; }));
        EXPECT_EQ(chosen.at(2).at(0).toUrl(), s.dirUrl("first"));
    }
}

// The keyboard: the list has the focus at the opening, the arrows walk the rows, Return opens a
// folder and picks a file, Backspace goes up, Tab walks every control of the picker and stays
// in it, and Escape closes the picker alone (a popup beneath stays open and its button has the
// keyboard again).
TEST(FilePickers, KeyboardWalksRowsAndControlsAndEscapeClosesThePickerAlone)
{
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.layout);
        PickerScene s(size);
        QObject* outer = s.find("outerPopup");
        QMetaObject::invokeMethod(outer, "open");
        ASSERT_TRUE(s.wait([&] { return outer->property("opened").toBool(); }));
        s.item("outerButton")->forceActiveFocus(Qt::TabFocusReason);
        QObject* picker = s.open("openPicker", "alpha.vwallet");
        ASSERT_TRUE(picker);
        QQuickItem* entries = s.item("openPickerEntries");
        ASSERT_TRUE(s.wait([&] { return entries->hasActiveFocus(); }));
        // Rows: first, second, alpha.vwallet.
        EXPECT_EQ(entries->property("currentIndex").toInt(), 0);
        s.key(Qt::Key_Down);
        EXPECT_EQ(entries->property("currentIndex").toInt(), 1);
        s.key(Qt::Key_Up);
        EXPECT_EQ(entries->property("currentIndex").toInt(), 0);
        s.key(Qt::Key_Return);  // opens "first"
        ASSERT_TRUE(s.wait([&] { return picker->property("currentFolder").toUrl() == s.dirUrl("first"); }));
        s.key(Qt::Key_Backspace);
        ASSERT_TRUE(s.wait([&] { return picker->property("currentFolder").toUrl() == s.dirUrl() && s.item("openPickerEntry_alpha.vwallet"); }));

        // Tab from the list: the file type, Cancel, Open, the up button, the list again. Open
        // is enabled once the folder read again has a current row (the model reads it on its
        // own thread), and each Tab is read once the focus has landed.
        ASSERT_TRUE(s.wait([&] { return s.item("openPickerOpen")->isEnabled(); }));
        entries->forceActiveFocus(Qt::TabFocusReason);
        QStringList walk;
        for (int i = 0; i < 5; ++i) {
            s.key(Qt::Key_Tab);
            // The list passes its focus on to its current row.
            s.wait([&] { return entries->hasActiveFocus() || !s.focused().isEmpty(); });
            walk << (entries->hasActiveFocus() ? entries->objectName() : s.focused());
        }
        EXPECT_EQ(walk.join(' ').toStdString(), "openPickerFilter openPickerCancel openPickerOpen openPickerUp openPickerEntries");

        // The file type's list takes Escape for itself.
        s.item("openPickerFilter")->forceActiveFocus(Qt::TabFocusReason);
        s.key(Qt::Key_Space);
        QObject* filterPopup = s.item("openPickerFilter")->property("popup").value<QObject*>();
        ASSERT_TRUE(filterPopup);
        ASSERT_TRUE(s.wait([&] { return filterPopup->property("opened").toBool(); }));
        s.key(Qt::Key_Escape);
        ASSERT_TRUE(s.wait([&] { return !filterPopup->property("visible").toBool(); }));
        EXPECT_TRUE(picker->property("visible").toBool());

        // Escape closes the picker, not the popup beneath it, whose button has the keyboard again
        // and shows it.
        s.key(Qt::Key_Escape);
        ASSERT_TRUE(s.wait([&] { return !picker->property("visible").toBool(); }));
        EXPECT_TRUE(outer->property("visible").toBool());
        EXPECT_TRUE(s.wait([&] { return s.item("outerButton")->hasActiveFocus() && s.item("outerButton")->property("visualFocus").toBool(); }));

        // Return on a file picks it.
        QSignalSpy fileChosen(picker, SIGNAL(fileChosen(QUrl)));
        QSignalSpy accepted(picker, SIGNAL(accepted()));
        picker = s.open("openPicker", "alpha.vwallet");
        ASSERT_TRUE(s.wait([&] { return entries->hasActiveFocus(); }));
        s.key(Qt::Key_Down);
        s.key(Qt::Key_Down);
        s.key(Qt::Key_Down);
        s.key(Qt::Key_Return);
        ASSERT_TRUE(s.wait([&] { return fileChosen.count() == 1; }));
        EXPECT_EQ(fileChosen.at(0).at(0).toUrl(), s.dirUrl("alpha.vwallet"));
        EXPECT_EQ(accepted.count(), 1);
        EXPECT_EQ(picker->property("selectedFile").toUrl(), s.dirUrl("alpha.vwallet"));
        EXPECT_FALSE(picker->property("visible").toBool());
        EXPECT_TRUE(outer->property("visible").toBool());
    }
}

// The folder shown is read again while the picker is open (on the model's own thread, when a
// file comes or goes): the highlighted row stays the one the user chose, and Open with it, even
// with the keyboard on another control, so Tab from the list always meets Open.
TEST(FilePickers, HighlightAndOpenOutliveTheFolderReadAgain)
{
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.layout);
        PickerScene s(size);
        QObject* picker = s.open("openPicker", "alpha.vwallet");
        ASSERT_TRUE(picker);
        QQuickItem* entries = s.item("openPickerEntries");
        QQuickItem* open = s.item("openPickerOpen");
        ASSERT_TRUE(entries && open);
        ASSERT_TRUE(s.wait([&] { return entries->hasActiveFocus() && entries->property("currentIndex").toInt() == 0; }));
        s.key(Qt::Key_Down);
        s.key(Qt::Key_Down);  // first, second, alpha.vwallet
        ASSERT_EQ(entries->property("currentIndex").toInt(), 2);
        s.item("openPickerCancel")->forceActiveFocus(Qt::TabFocusReason);
        // Files come before and after the highlighted one, and one goes.
        for (const char* name : {"aaa.vwallet", "zed.vwallet"}) {
            QFile file(s.dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(s.wait([&] { return s.item("openPickerEntry_aaa.vwallet") && s.item("openPickerEntry_zed.vwallet"); }));
        ASSERT_TRUE(QFile::remove(s.dir.filePath("zed.vwallet")));
        // The highlight goes back to the kept file once the list has moved its row (at once or
        // at the next turn of the event loop).
        EXPECT_TRUE(s.wait([&] {
            QQuickItem* alpha = s.item("openPickerEntry_alpha.vwallet");
            return !s.item("openPickerEntry_zed.vwallet") && alpha && alpha->property("highlighted").toBool() &&
                   open->isEnabled();
        }));
        EXPECT_EQ(entries->property("currentIndex").toInt(), 3);  // aaa, first, second, alpha
        QSignalSpy fileChosen(picker, SIGNAL(fileChosen(QUrl)));
        s.click(open);
        ASSERT_TRUE(s.wait([&] { return fileChosen.count() == 1; }));
        EXPECT_EQ(fileChosen.at(0).at(0).toUrl(), s.dirUrl("alpha.vwallet"));
    }
}
