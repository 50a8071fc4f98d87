/*
 * Creates the report-step label and a disabled drop-down offering 1, 5 and 10, with 5 selected.
 * setStep selects by text, and retranslate resets the label text.
 */
#include "record/reportstepcontrol.h"

#include <QComboBox>
#include <QLabel>

ReportStepControl::ReportStepControl(QWidget* window) : QObject(window)
{
    setObjectName(QStringLiteral("reportStepControl"));
    stepLabel = new QLabel(tr("Шаг отчета"), window);
    stepLabel->setStyleSheet(QStringLiteral("QLabel{font: bold 11px;}"));
    stepCombo = new QComboBox(window);
    stepCombo->addItems({QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("10")});
    stepCombo->setCurrentIndex(1);
    stepCombo->setEnabled(false);
}

void ReportStepControl::setStep(int step)
{
    stepCombo->setCurrentText(QString::number(step));
}

void ReportStepControl::retranslate()
{
    stepLabel->setText(tr("Шаг отчета"));
}
