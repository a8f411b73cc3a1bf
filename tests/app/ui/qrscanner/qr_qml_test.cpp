// The QR scan button, the scanner popup and the address-QR popup and screen, offscreen, with
// the real module behind "qrScannerModule". With ZYR_QR_SHOTS set to a folder, the address-QR
// views and the scanner popup are also saved there as screenshots.
#include "app/ui/qrcode/zyr_qr_code_quick_item.h"
#include "app/ui/qrscanner/zyr_module_qr_scanner.h"
#include "qr_test_images.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <QDir>
#include <QFile>

#include <memory>

#include <sys/stat.h>

namespace {

// Drives one QML window from C++: images of QR codes are written to a temporary folder, handed to
// the scanner popup as file URLs, and the outcome is read back from signals, properties and items
// found by object name. The scene reaches the real module through the context property
// qrScannerModule, so the module has to exist before the scene is created and outlive it. Decoding
// and popup transitions finish later, so the tests wait on conditions with scaled time limits
// instead of reading results straight away. The window also counts accepted scans itself, which
// checks the QML handler as well as the signal.
const char kScene[] = R"(
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"
import "qrc:/horizontal"
import "qrc:/vertical"

ApplicationWindow {
    id: window
    width: 480
    height: 800
    visible: true
    color: "#1f2230"
    property int scans: 0
    property string lastScan: ""
    property int dialogs: 0

    ZyrQrScanButton {
        id: scanButton
        x: 20; y: 20
        tooltipText: qrScannerModule.cameraAvailable ? qsTr("Scan QR code with camera") : qsTr("Scan QR from file")
        onClicked: {
            if (qrScannerModule.cameraAvailable) { scanner.scanMode = "address"; scanner.open() }
            else { dialogs++; fileDialog.open() }
        }
    }
    ZyrQrImageDialog { id: fileDialog }
    ZyrQrScannerPopup {
        id: scanner
        onQrCodeScanned: function (uri) { window.scans++; window.lastScan = uri }
    }
    ZyrAddressQrPopup { id: addressPopup }
    ZyrReceiveScreen { id: receive; visible: false; anchors.fill: parent }

    function findIn(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        var kids = item.children || []
        for (var i = 0; i < kids.length; ++i) {
            var f = findIn(kids[i], name)
            if (f) return f
        }
        if (item.contentItem && item.contentItem !== item) return findIn(item.contentItem, name)
        return null
    }
}
)";

// Each test gets a new fixture object, and with it its own module, engine, window and folder, so
// scan counts and file names such as link.png don't carry over.
class QrQmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The type must be registered before the component below is compiled, because QML that
        // uses QrCodeQuickItem fails to load while the type is unknown.
        qmlRegisterType<QrCodeQuickItem>("Quorvex", 1, 0, "QrCodeQuickItem");
        m_module = std::make_unique<QrScanner::ZyrModuleQrScanner>(nullptr);
        m_engine = std::make_unique<QQmlEngine>();
        // Set before create(), since the button's tooltip binding reads
        // qrScannerModule.cameraAvailable as soon as the scene is built. The engine doesn't take
        // ownership of a context property; m_module keeps it.
        m_engine->rootContext()->setContextProperty("qrScannerModule", m_module.get());
        QQmlComponent component(m_engine.get());
        // The text comes from kScene; the URL just gives the scene a base address and a name for
        // error messages.
        component.setData(kScene, QUrl("qrc:/qr_test_scene.qml"));
        m_root.reset(component.create());
        // create() returns null when the scene or something it imports doesn't compile, and
        // errorString() then tells which QML line was at fault.
        ASSERT_TRUE(m_root) << component.errorString().toStdString();
        m_window = qobject_cast<QQuickWindow*>(m_root.get());
        ASSERT_TRUE(m_window);
        // Clicks and popup transitions need a window that is really shown, so no test starts
        // before it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window, zyr_test::scaled_ms(5000)));
    }
    void TearDown() override
    {
        // The order matters: the scene's bindings use both the engine and the module, so the scene
        // goes first and the module last. m_window dangles from here on.
        m_root.reset();
        m_engine.reset();
        m_module.reset();
    }

    QObject* child(const char* id) const { return m_root->findChild<QObject*>(QString::fromLatin1(id)); }
    // Runs the scene's findIn, which walks visual children and content items, so it reaches items
    // inside a popup that findChild may not see. Gives null when nothing has that name.
    QObject* named(QObject* within, const QString& name) const
    {
        QVariant found;
        // A QML function with untyped parameters is exposed with QVariant arguments and a QVariant
        // result, so the call must use exactly these types to be matched.
        QMetaObject::invokeMethod(m_root.get(), "findIn", Q_RETURN_ARG(QVariant, found),
                                  Q_ARG(QVariant, QVariant::fromValue(within)), Q_ARG(QVariant, name));
        return found.value<QObject*>();
    }
    // Writes the picture, with the format taken from the suffix, and returns its file URL as text,
    // the form decodeFile is given. A null image from codeImage fails the check here.
    QString save(const QImage& img, const QString& name)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(img.save(path));
        return QUrl::fromLocalFile(path).toString();
    }
    // Does nothing unless the variable names a folder. The pause lets a running transition settle
    // before the window is grabbed; the folder isn't created here.
    void shot(const QString& name)
    {
        const QByteArray dir = qgetenv("ZYR_QR_SHOTS");
        if (dir.isEmpty())
            return;
        QTest::qWait(200);
        m_window->grabWindow().save(QString::fromLocal8Bit(dir) + "/" + name);
    }

    // Removed with everything in it when the fixture is destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<QrScanner::ZyrModuleQrScanner> m_module;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_root;
    // The same object as m_root, seen as a window; m_root owns it.
    QQuickWindow* m_window = nullptr;
};

}  // namespace

// Both the tooltip and the click handler choose by cameraAvailable, so the expectations here hold
// only where the module reports no camera.
TEST_F(QrQmlTest, ScanButtonOpensTheFileDialogWithoutACamera)
{
    QQuickItem* button = m_root->findChild<QQuickItem*>("qrScanButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->property("tooltipText").toString(), "Scan QR from file");
    // A real click at the button's inner point (10, 10); with the button placed at (20, 20) it
    // lands at (30, 30) in the window.
    QTest::mouseClick(m_window, Qt::LeftButton, {}, button->mapToScene(QPointF(10, 10)).toPoint());
    EXPECT_EQ(m_root->property("dialogs").toInt(), 1);
    QObject* dialog = m_root->findChild<QObject*>("qrImageDialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->property("title").toString(), "Select QR Code Image");
    // The second filter lets a user pick any file at all, which is why the popup must cope with
    // picks that are no images.
    EXPECT_EQ(dialog->property("nameFilters").toStringList(),
              QStringList({"Images (*.png *.jpg *.jpeg *.bmp *.gif)", "All files (*)"}));
    EXPECT_TRUE(dialog->property("visible").toBool());
    QMetaObject::invokeMethod(dialog, "close");
    QObject* popup = m_root->findChild<QObject*>("qrScannerPopup");
    ASSERT_TRUE(popup);
    // The other branch of the handler would have opened the scanner, so a closed popup shows that
    // only the file dialog was chosen.
    EXPECT_FALSE(popup->property("visible").toBool());
}

TEST_F(QrQmlTest, PopupAcceptsOneLinkPerOpeningAndChecksAddresses)
{
    QObject* popup = m_root->findChild<QObject*>("qrScannerPopup");
    ASSERT_TRUE(popup);
    const QString link = save(qrtest::codeImage("wc:5e6f@2?relay-protocol=irn&symKey=c0ffee"), "link.png");
    // The signal is declared in QML and has no C++ member pointer, so the spy connects by its text
    // signature.
    QSignalSpy scanned(popup, SIGNAL(qrCodeScanned(QString)));

    QMetaObject::invokeMethod(popup, "open");
    // "opened" turns true after the enter transition has ended, while "visible" is already true at
    // its start.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return bool(popup->property("opened").toBool()); }, zyr_test::scaled_ms(5000)));
    // Opening asks for the camera permission, but without a camera it isn't granted, so the
    // no-permission view takes the place of the picture.
    EXPECT_FALSE(popup->property("hasPermission").toBool());
    EXPECT_TRUE(popup->property("permissionRequested").toBool());
    QObject* noPermission = named(popup, "qrNoPermissionView");
    ASSERT_TRUE(noPermission);
    EXPECT_TRUE(noPermission->property("visible").toBool());
    shot("qr-scanner-popup-no-camera.png");

    // Read off the window's thread; the module both signals the text and answers the pick:
    // one scan.
    QMetaObject::invokeMethod(popup, "decodeFile", Q_ARG(QVariant, link));
    ASSERT_TRUE(QTest::qWaitFor([&]() { return scanned.count() >= 1; }, zyr_test::scaled_ms(5000)));
    // The wait accepts one or more signals and this line demands exactly one, so a result reported
    // twice fails here.
    EXPECT_EQ(scanned.count(), 1);
    EXPECT_EQ(m_root->property("scans").toInt(), 1);
    EXPECT_TRUE(named(popup, "qrSuccessOverlay")->property("visible").toBool());
    // Nobody closes the popup here: after a successful scan it shows the overlay and then closes
    // by itself.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return bool(!popup->property("visible").toBool()); }, zyr_test::scaled_ms(3000)));

    // Reopened in address mode: cleared, and a link is not an address.
    popup->setProperty("scanMode", "address");
    QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(QTest::qWaitFor([&]() { return bool(popup->property("opened").toBool()); }, zyr_test::scaled_ms(5000)));
    EXPECT_EQ(popup->property("detectedUri").toString(), QString());
    EXPECT_FALSE(named(popup, "qrSuccessOverlay")->property("visible").toBool());
    // The same file that was accepted a moment ago, so the refusal can come only from the address
    // mode.
    QMetaObject::invokeMethod(popup, "decodeFile", Q_ARG(QVariant, link));
    QObject* error = named(popup, "qrScanError");
    ASSERT_TRUE(QTest::qWaitFor([&]() { return error->property("visible").toBool(); }, zyr_test::scaled_ms(5000)));
    EXPECT_EQ(scanned.count(), 1);
    EXPECT_EQ(error->property("text").toString(), "Could not find valid QR code in image");
    // A refused pick leaves the popup open, and the next pick below is made in the same opening.
    EXPECT_TRUE(popup->property("visible").toBool());

    const QString address = save(qrtest::codeImage(qrtest::walletAddress()), "address.png");
    QMetaObject::invokeMethod(popup, "decodeFile", Q_ARG(QVariant, address));
    // The spy counts across openings: one link and now one address make two.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return scanned.count() >= 2; }, zyr_test::scaled_ms(5000)));
    ASSERT_EQ(scanned.count(), 2);
    EXPECT_EQ(scanned.at(1).at(0).toString(), QString::fromLatin1(qrtest::walletAddress()));

    // Cancel emits cancelled and closes.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return bool(!popup->property("visible").toBool()); }, zyr_test::scaled_ms(3000)));
    // Reopened only after the popup has closed by itself; otherwise "opened" could still be true
    // from the accepted scan.
    QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(QTest::qWaitFor([&]() { return bool(popup->property("opened").toBool()); }, zyr_test::scaled_ms(5000)));
    QSignalSpy cancelled(popup, SIGNAL(cancelled()));
    QMetaObject::invokeMethod(popup, "cancel");
    EXPECT_EQ(cancelled.count(), 1);
}

// A FIFO, a socket or a folder picked as the QR image holds nothing: the window stays live and
// answers at once with the refusal in words, naming the file; a picture picked next is read.
TEST_F(QrQmlTest, APickedFileThatIsNoImageFileIsRefusedInWordsAtOnce)
{
    QObject* popup = m_root->findChild<QObject*>("qrScannerPopup");
    ASSERT_TRUE(popup);
    QSignalSpy scanned(popup, SIGNAL(qrCodeScanned(QString)));
    QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(QTest::qWaitFor([&]() { return bool(popup->property("opened").toBool()); }, zyr_test::scaled_ms(5000)));
    QObject* error = named(popup, "qrScanError");
    ASSERT_TRUE(error);
    // Both names end in .png, so the refusal has to come from the kind of file and not from its
    // suffix.
    const QString fifo = m_dir.filePath("code.png");
    // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would hang; the
    // short wait in the loop would catch that.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = m_dir.filePath("photos.png");
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString& path : {fifo, folder}) {
        SCOPED_TRACE(path.toStdString());
        // Hidden by hand so that the second pass can't succeed on the message left by the first.
        error->setProperty("visible", false);
        QMetaObject::invokeMethod(popup, "decodeFile", Q_ARG(QVariant, QUrl::fromLocalFile(path).toString()));
        ASSERT_TRUE(QTest::qWaitFor([&]() { return error->property("visible").toBool(); }, zyr_test::scaled_ms(2000)))
            << "no answer within 2 s";
        const QString said = error->property("text").toString();
        EXPECT_TRUE(said.contains("is not a regular file")) << said.toStdString();
        EXPECT_TRUE(said.contains(path)) << said.toStdString();
        EXPECT_EQ(scanned.count(), 0);
        EXPECT_TRUE(popup->property("visible").toBool());
        if (path == fifo)
            shot("qr-scanner-popup-refused-fifo.png");
    }
    // lstat looks at the entry without opening it, so the check itself can't block on the FIFO.
    struct stat st{};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the user's file is left where it is";
    const QString link = save(qrtest::codeImage("wc:5e6f@2?relay-protocol=irn&symKey=c0ffee"), "link.png");
    QMetaObject::invokeMethod(popup, "decodeFile", Q_ARG(QVariant, link));
    // The scan mode was not set in this test, so a link is accepted, and reading it shows that the
    // refused picks don't hold up later ones.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return scanned.count() == 1; }, zyr_test::scaled_ms(5000)));
}

TEST_F(QrQmlTest, AddressQrPopupAndScreenShowAndSaveTheCode)
{
    const QString address = QString::fromLatin1(qrtest::walletAddress());
    QObject* popup = m_root->findChild<QObject*>("addressQrPopup");
    ASSERT_TRUE(popup);
    popup->setProperty("walletName", "zorb-savings");
    popup->setProperty("address", address);
    QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(QTest::qWaitFor([&]() { return bool(popup->property("opened").toBool()); }, zyr_test::scaled_ms(5000)));
    QObject* code = named(popup, "addressQrCode");
    ASSERT_TRUE(code);
    // The item holds bytes, and a Base58 address is plain ASCII, so the Latin-1 form is the same
    // text.
    EXPECT_EQ(code->property("data").toByteArray(), address.toLatin1());
    EXPECT_EQ(named(popup, "addressQrText")->property("text").toString(), address);
    EXPECT_EQ(named(popup, "addressQrWalletName")->property("text").toString(), "zorb-savings");
    QObject* saveButton = named(popup, "addressQrSaveButton");
    EXPECT_EQ(saveButton->property("text").toString(), "Save QR image");
    shot("address-qr-popup-horizontal.png");

    // Saving writes a PNG that reads back as the address, and shows the notice.
    QObject* content = named(popup, "addressQrSaveButton")->parent();
    const QUrl url = QUrl::fromLocalFile(m_dir.filePath("saved.png"));
    QVariant ok;
    // saveTo belongs to the save button's parent and takes the target URL, so calling it directly
    // saves without going through a file dialog.
    QMetaObject::invokeMethod(content, "saveTo", Q_RETURN_ARG(QVariant, ok), Q_ARG(QVariant, url));
    EXPECT_TRUE(ok.toBool());
    EXPECT_TRUE(named(popup, "addressQrNotice")->property("visible").toBool());
    EXPECT_EQ(named(popup, "addressQrNotice")->property("text").toString(), "QR code saved");
    // Reads the saved file back through the scanner module, so the picture is checked by its
    // content and not just by its existence.
    EXPECT_EQ(m_module->decodeFromFile(url.toString()), address);
    QMetaObject::invokeMethod(popup, "close");

    QObject* screen = m_root->findChild<QObject*>("receiveScreen");
    ASSERT_TRUE(screen);
    screen->setProperty("walletName", "zorb-savings");
    screen->setProperty("address", address);
    screen->setProperty("visible", true);
    // The code item may appear only some time after the screen is shown, so the wait is for its
    // existence. Searching below the screen keeps the popup's item of the same name out.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return bool(named(screen, "addressQrCode")); }, zyr_test::scaled_ms(5000)));
    EXPECT_EQ(named(screen, "addressQrCode")->property("data").toByteArray(), address.toLatin1());
    EXPECT_EQ(named(screen, "addressQrText")->property("text").toString(), address);
    shot("receive-screen-vertical.png");
}
