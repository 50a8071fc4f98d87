/*
 * Builds a modal form for editing a process window: one box for the liquidus, a low/high pair for
 * each of six ranges, and one for the rate window in seconds. fill copies a window into the boxes
 * and window() reads them back. Both go through ranges(), so index k of low, high and the rows
 * table names the same member. Every box change reruns check, which enables OK only while the
 * read-back window is valid. Two preset buttons refill the boxes from the built-in windows.
 */
#include "processwindowdialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The range is 0..most. Boxes with decimals step by 0.5 (the one-decimal rate rows) and the others
// by 1.
QDoubleSpinBox* spinBox(double most, int decimals, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0.0, most);
    box->setDecimals(decimals);
    box->setSingleStep(decimals > 0 ? 0.5 : 1.0);
    box->setAlignment(Qt::AlignRight);
    return box;
}

WindowRange* ranges(ProcessWindow& w, int k)
{
    // This order must match the rows table in the constructor and the low/high arrays: k = 3 is
    // rise here and the heating-rate row there.
    WindowRange* all[6] = {&w.soakBand, &w.peak, &w.aboveLiquidus, &w.rise, &w.fall, &w.soak};
    return all[k];
}

} // namespace

ProcessWindowDialog::ProcessWindowDialog(const ProcessWindow& window, double rateWindow,
                                         QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Свое окно процесса"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("от"), this), 0, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(tr("до"), this), 0, 2, Qt::AlignCenter);

    int row = 1;
    // row is captured by reference, so each call fills the next grid line and advances it.
    const auto addRow = [&](const QString& name, QWidget* first, QWidget* second,
                            const QString& unit) {
        grid->addWidget(new QLabel(name, this), row, 0);
        grid->addWidget(first, row, 1);
        if (second)
            grid->addWidget(second, row, 2);
        grid->addWidget(new QLabel(unit, this), row, 3);
        ++row;
    };
    const QString degrees = QStringLiteral("°C");
    const QString seconds = tr("с");
    const QString rate = tr("°C/с");
    liquidus = spinBox(500.0, 0, this);
    addRow(tr("Ликвидус"), liquidus, nullptr, degrees);
    // QT_TR_NOOP only marks the names for translation; tr() at the loop translates them when the
    // label is made.
    const struct {
        const char* name;
        double most;
        int decimals;
        QString unit;
    } rows[6] = {
        {QT_TR_NOOP("Зона выдержки"), 500.0, 0, degrees},
        {QT_TR_NOOP("Пик"), 500.0, 0, degrees},
        {QT_TR_NOOP("Время выше ликвидуса"), 7600.0, 0, seconds},
        {QT_TR_NOOP("Скорость нагрева"), 100.0, 1, rate},
        {QT_TR_NOOP("Скорость остывания"), 100.0, 1, rate},
        {QT_TR_NOOP("Время выдержки"), 7600.0, 0, seconds},
    };
    for (int k = 0; k < 6; ++k) {
        low[k] = spinBox(rows[k].most, rows[k].decimals, this);
        high[k] = spinBox(rows[k].most, rows[k].decimals, this);
        addRow(tr(rows[k].name), low[k], high[k], rows[k].unit);
    }
    // The minimum is raised after spinBox set the range to 0..60, so the segment is 1..60 s.
    rateSeconds = spinBox(60.0, 0, this);
    rateSeconds->setMinimum(1.0);
    addRow(tr("Скорость по отрезку"), rateSeconds, nullptr, seconds);
    // The note spans all four columns in the row after the last box.
    grid->addWidget(new QLabel(tr("Нижняя граница 0: только верхний предел."), this), row, 0, 1, 4);

    // The presets as a starting point for the operator's own.
    auto* fromSac = new QPushButton(tr("Как SAC305"), this);
    auto* fromSnPb = new QPushButton(tr("Как Sn63Pb37"), this);
    // fill sets every box, and each set reruns check.
    connect(fromSac, &QPushButton::clicked, this,
            [this] { fill(ProcessWindow::preset(ProcessPreset::Sac305)); });
    connect(fromSnPb, &QPushButton::clicked, this,
            [this] { fill(ProcessWindow::preset(ProcessPreset::Sn63Pb37)); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(fromSac, QDialogButtonBox::ResetRole);
    buttons->addButton(fromSnPb, QDialogButtonBox::ResetRole);
    // Kept so check can enable or disable it.
    ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // The boxes are filled before any is connected, so the initial values run check only once,
    // below.
    fill(window);
    rateSeconds->setValue(rateWindow);
    // This catches every spin box made with this as parent: the liquidus, the twelve range boxes
    // and rateSeconds.
    for (QDoubleSpinBox* box : findChildren<QDoubleSpinBox*>())
        connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &ProcessWindowDialog::check);
    check();
}

void ProcessWindowDialog::fill(const ProcessWindow& window)
{
    ProcessWindow w = window;
    liquidus->setValue(w.liquidus);
    for (int k = 0; k < 6; ++k) {
        low[k]->setValue(ranges(w, k)->low);
        high[k]->setValue(ranges(w, k)->high);
    }
}

ProcessWindow ProcessWindowDialog::window() const
{
    ProcessWindow w;
    w.liquidus = liquidus->value();
    for (int k = 0; k < 6; ++k)
        *ranges(w, k) = {low[k]->value(), high[k]->value()};
    return w;
}

double ProcessWindowDialog::rateWindow() const
{
    return rateSeconds->value();
}

// A range whose low is not below its high would judge every value outside.
void ProcessWindowDialog::check()
{
    // rateSeconds takes no part here, because window() does not read it.
    ok->setEnabled(window().valid());
}
