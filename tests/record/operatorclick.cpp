// Loaded into the real program with LD_PRELOAD by tst_runkill: it does what the operator does
// before a recorded run, a click on "Регистратор" once the link has enabled it, and says so on
// standard output. The program has no switch for its mode, and a test must not add one.
#include <QAction>
#include <QApplication>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace
{

bool clickRegistrator()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* action = window->findChild<QAction*>(QStringLiteral("registrator"));
        if (action && action->isEnabled()) {
            if (!action->isChecked())
                action->trigger();
            std::printf("registrator %s\n", action->isChecked() ? "on" : "off");
            std::fflush(stdout);
            return true;
        }
    }
    return false;
}

// Runs while the application is being made: the watch starts with its event loop.
void watchForTheLink()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            auto* timer = new QTimer(QCoreApplication::instance());
            timer->setInterval(100);
            QObject::connect(timer, &QTimer::timeout, timer, [timer] {
                if (clickRegistrator())
                    timer->stop();
            });
            timer->start();
        },
        Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForTheLink)
