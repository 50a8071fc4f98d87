#pragma once

// The main() of every widget test: QTEST_MAIN's, except that the application and Qt's platform
// start-up are made with the leak checker paused. Qt's platform plugin keeps its screen, cursor
// and a few caches until the process ends; everything the tests and the program allocate later
// is checked, so a leak of ours fails the sanitizer run.
#include <QApplication>
#include <QWidget>
#include <QtTest>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#define ZELVO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELVO_LEAK_CHECKED 1
#endif
#endif
#ifdef ZELVO_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

inline std::unique_ptr<QApplication> startTestApplication(int& argc, char** argv)
{
#ifdef ZELVO_LEAK_CHECKED
    __lsan::ScopedDisabler platformStartUp;
#endif
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    auto app = std::make_unique<QApplication>(argc, argv);
    // One window shown and closed: the plugin makes its lazily created parts (backing store,
    // fonts, cursor) here rather than inside the first test.
    QWidget desktopTouch;
    desktopTouch.show();
    QCoreApplication::processEvents();
    desktopTouch.close();
    return app;
}

#define ZELVO_TEST_MAIN(TestObject)                                                                \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        const std::unique_ptr<QApplication> app = startTestApplication(argc, argv);                \
        QTEST_DISABLE_KEYPAD_NAVIGATION                                                            \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
