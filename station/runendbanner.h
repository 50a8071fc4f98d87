#pragma once

#include "station/runprogress.h"

#include <QColor>
#include <QLabel>

// How a run ended, shown large over the chart so that it is seen from across the bench; its
// colour tells a finished run from a stopped one and from one whose end the link did not
// carry. No modal box: the poll goes on underneath. The pointer passes through it to the chart.
class RunEndBanner : public QLabel
{
    Q_OBJECT

public:
    explicit RunEndBanner(QWidget* chartCanvas);

    void showEnd(RunEnd end, const QString& text);
    QColor colour() const { return m_colour; } // the background of the last end shown

    static QColor colourOf(RunEnd end);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(); // centred on the canvas, at most nine tenths of its width

    QColor m_colour;
};
