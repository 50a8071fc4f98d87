#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

class QLabel;

// The alarms standing now, one red line each, across the top of the chart's canvas: the middle
// is the run-end banner's and the bottom right the report note's. No modal box; the pointer
// passes through to the chart.
class AlarmStrip : public QWidget
{
    Q_OBJECT

public:
    explicit AlarmStrip(QWidget* chartCanvas);

    // One line per alarm, in the order they rose; none hides the strip.
    void setLines(const QStringList& lines);
    QStringList lines() const;

    static QColor colour(); // the lines' background

signals:
    // How far down the canvas the strip reaches (with its margin); 0 when none stands.
    void reaches(int pixels);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QList<QLabel*> labels;
};
