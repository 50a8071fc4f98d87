#pragma once

#include <QObject>

class QComboBox;
class QLabel;
class QWidget;

// "Шаг отчета" and its drop-down in the status bar: a report keeps every n-th sample of the run.
// The window places the two widgets; the chart panel and the run keeper read the step.
class ReportStepControl : public QObject
{
    Q_OBJECT

public:
    // The widgets are the window's children until the status bar takes them.
    explicit ReportStepControl(QWidget* window);

    QLabel* label() const { return stepLabel; }
    QComboBox* combo() const { return stepCombo; }

    void setStep(int step); // 1, 5 or 10; another number leaves the step as it was
    void retranslate();

private:
    QLabel* stepLabel = nullptr;
    QComboBox* stepCombo = nullptr;
};
