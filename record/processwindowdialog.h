#pragma once

#include "record/processwindow.h"

#include <QDialog>

class QDoubleSpinBox;
class QPushButton;

// The operator's own process window: the liquidus, the soak band and each judged figure's
// limits, and the rate window the rates are taken over. OK only while the window is sane.
class ProcessWindowDialog : public QDialog
{
    Q_OBJECT

public:
    ProcessWindowDialog(const ProcessWindow& window, double rateWindow, QWidget* parent = nullptr);

    ProcessWindow window() const;
    double rateWindow() const;

private:
    void fill(const ProcessWindow& window);
    void check();

    QDoubleSpinBox* liquidus = nullptr;
    // low and high of: soak band, peak, time above liquidus, rise, fall, soak time
    QDoubleSpinBox* low[6] = {};
    QDoubleSpinBox* high[6] = {};
    QDoubleSpinBox* rateSeconds = nullptr;
    QPushButton* ok = nullptr;
};
