// Test main of the confirmation QML components: one GUI application, offscreen unless a
// platform is chosen, with the program's controls style (its buttons, focus rings and text
// areas are what the user sees).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickStyle>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("ZyrStyle"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
