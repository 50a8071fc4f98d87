#pragma once

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>

// Small helpers shared by the benchmark programs. Every figure is printed as one line
// "name value" on standard output; bench/run.sh gathers them into the table.
namespace bench
{

inline qint64 realtimeNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

inline qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"); -1 where there is none.
inline long procStatusKb(const char* field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

inline double median(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double minimum(const QVector<double>& values)
{
    return values.isEmpty() ? 0 : *std::min_element(values.begin(), values.end());
}

inline void result(const QByteArray& name, double value)
{
    std::printf("%s %.3f\n", name.constData(), value);
    std::fflush(stdout);
}

// Time since the shell stamped ZELVO_BENCH_T0 (ns since the epoch) just before starting us.
inline double msSinceLaunch()
{
    const qint64 t0 = qgetenv("ZELVO_BENCH_T0").toLongLong();
    return t0 > 0 ? double(realtimeNs() - t0) / 1e6 : -1;
}

// Start-up as the operator sees it: from the launch until the window's first paint is done.
// Prints startup_ms and peak_kb (VmHWM) under the given prefix, then quits the application.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget* window, const char* prefix) : m_window(window), m_prefix(prefix)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && object->isWidgetType() &&
            static_cast<QWidget*>(object)->window() == m_window) {
            m_seen = true;
            // Queued: runs once the whole window has been painted and flushed.
            QTimer::singleShot(0, this, [this] {
                const double ms = msSinceLaunch();
                const long peak = procStatusKb("VmHWM");
                result(m_prefix + "startup_ms", ms);
                result(m_prefix + "peak_kb", double(peak));
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    QWidget* m_window;
    QByteArray m_prefix;
    bool m_seen = false;
};

} // namespace bench
