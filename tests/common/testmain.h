#pragma once

// The main() of every widget test: QTEST_MAIN's, except that the application and Qt's platform
// start-up are made with the leak checker paused. Qt's platform plugin keeps its screen, cursor
// and a few caches until the process ends; everything the tests and the program allocate later
// is checked, so a leak of ours fails the sanitizer run.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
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

// A modal box or dialog that no helper answers would hold its test until QtTest's own watchdog
// ends the whole program after five minutes, and every later test function with it. This one
// fails the running test function once the same modal widget has been up for kUnansweredMs,
// naming it and its text, and closes it, so the test goes on to its end and the next one runs.
class ModalWatchdog : public QObject
{
public:
    static constexpr int kUnansweredMs = 5000;

    explicit ModalWatchdog(QObject* parent = nullptr) : QObject(parent)
    {
        m_timer.setInterval(250);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { check(); });
        m_timer.start();
    }

private:
    void check()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal != m_seen) {
            m_seen = modal;
            m_since.start();
            return;
        }
        if (m_since.elapsed() < kUnansweredMs)
            return;
        m_seen = nullptr;
        const auto* box = qobject_cast<QMessageBox*>(modal);
        const QString what =
            QStringLiteral("a modal %1 that no test answered was closed after %2 s: "
                           "\"%3\" %4")
                .arg(QLatin1String(modal->metaObject()->className()))
                .arg(kUnansweredMs / 1000)
                .arg(modal->windowTitle(), box ? box->text() : QString());
        QTest::qFail(what.toUtf8().constData(), __FILE__, __LINE__);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTimer m_timer;
    QPointer<QWidget> m_seen;
    QElapsedTimer m_since;
};

#define ZELVO_TEST_MAIN(TestObject)                                                                \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        const std::unique_ptr<QApplication> app = startTestApplication(argc, argv);                \
        QTEST_DISABLE_KEYPAD_NAVIGATION                                                            \
        ModalWatchdog watchdog;                                                                    \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
