/*
 * Keeps a strip table of run results judged against a chosen process window, and a dashed liquidus
 * line on the plot. The preset choice, the custom window and the rate window are read from user
 * settings at construction. They are saved when the operator changes them, and a profile's own
 * preset can replace the choice. refresh computes results from the opened report if there is one,
 * otherwise from the live record. It adds the reference curve's results while that curve is
 * visible, and fill then rewrites the table. While a run goes on, later samples are coalesced
 * through a single-shot timer.
 */
#include "resultspanel.h"

#include "common/filesave.h"
#include "common/settingsstore.h"
#include "record/chartpanel.h"
#include "record/processwindowdialog.h"
#include "record/resultssummary.h"
#include "record/runrecording.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_text.h>

namespace
{

// The figures after the judged five that give way, last first, when the strip is too narrow
// for all of them (the window at its first size); PWI stays.
constexpr int kFirstOptional = 5;
// Columns 5 to 8 are hidden from 8 downward.
constexpr int kLastOptional = 8;

// At most this often while a run goes on; a sample costs a recomputation of about a
// millisecond, but a test or a recovered journal may store thousands at once.
constexpr int kLiveIntervalMs = 250;

// ReferenceRow exists only while showsReference is set.
enum Row { ValueRow, WindowRow, ReferenceRow };

// The bottom curve is paired by sample index. Where it is shorter, the bottom value is 0.
QVector<RunPoint> referencePoints(const ChartPanel& chart)
{
    const QwtPlotCurve* board = chart.referenceBoardCurve();
    const QwtPlotCurve* bottom = chart.referenceBottomCurve();
    QVector<RunPoint> points;
    const int n = int(board->dataSize());
    points.reserve(n);
    for (int k = 0; k < n; ++k) {
        const QPointF b = board->sample(k);
        const double under = k < int(bottom->dataSize()) ? bottom->sample(k).y() : 0.0;
        points.append({b.x(), b.y(), under, 0.0});
    }
    return points;
}

} // namespace

// The settings are read before showPreset uses chosen and custom. setupArea runs before
// showPreset, because showPreset selects an item in presetChoice.
ResultsPanel::ResultsPanel(const ResultsPanelWidgets& widgets, RunRecording* recording,
                           ChartPanel* chart, ResultsPanelHooks hooks, QObject* parent)
    : QObject(parent), ui(widgets), recording(recording), chart(chart), hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("resultsPanel"));
    {
        const std::unique_ptr<QSettings> settings = SettingsStore::readUser();
        custom = ProcessWindow::readCustom(*settings);
        rateSeconds = readRateWindow(*settings);
        chosen = readChosenPreset(*settings);
    }

    liquidusLine = new QwtPlotMarker;
    liquidusLine->setLineStyle(QwtPlotMarker::HLine);
    liquidusLine->setLinePen(QColor(230, 120, 0), 1, Qt::DashLine);
    // At the left, where a run starts cold and no curve crosses the label.
    liquidusLine->setLabelAlignment(Qt::AlignLeft | Qt::AlignTop);
    liquidusLine->setZ(15);        // over the grid, under the curves
    liquidusLine->attach(ui.plot); // the plot owns and deletes it

    liveTimer = new QTimer(this);
    // The timer is started only when it is not already running, so at most one refresh follows
    // each 250 ms.
    liveTimer->setSingleShot(true);
    liveTimer->setInterval(kLiveIntervalMs);
    connect(liveTimer, &QTimer::timeout, this, &ResultsPanel::refresh);

    setupArea();
    showPreset(chosen);

    connect(recording, &RunRecording::sampleStored, this, &ResultsPanel::sampleStored);
    connect(recording, &RunRecording::idlePolled, this, &ResultsPanel::idlePolled);
    connect(recording, &RunRecording::cleared, this, [this] {
        running = false;
        refresh();
    });
    // An opened report may belong to a profile that names its own preset.
    connect(chart, &ChartPanel::reportShown, this, [this] {
        running = false;
        profileChosen();
        refresh();
    });
    connect(chart, &ChartPanel::referenceChanged, this, &ResultsPanel::refresh);
    connect(chart, &ChartPanel::reportWritten, this, &ResultsPanel::writeSummary);
    refresh();
}

ResultsPanel::~ResultsPanel() = default;

void ResultsPanel::setupArea()
{
    QWidget* area = ui.area;
    auto* layout = new QHBoxLayout(area);
    // In line with the step table under it.
    layout->setContentsMargins(36, 4, 0, 4);
    layout->setSpacing(6);

    auto* choice = new QVBoxLayout;
    choice->setSpacing(2);
    presetChoice = new QComboBox(area);
    presetChoice->setObjectName(QStringLiteral("processWindowChoice"));
    presetChoice->addItem(QStringLiteral("SAC305"), int(ProcessPreset::Sac305));
    presetChoice->addItem(QStringLiteral("Sn63Pb37"), int(ProcessPreset::Sn63Pb37));
    presetChoice->addItem(QString(), int(ProcessPreset::Custom));
    editButton = new QPushButton(area);
    editButton->setObjectName(QStringLiteral("editProcessWindow"));
    nameControls();
    choice->addWidget(presetChoice);
    choice->addWidget(editButton);
    choice->addStretch(1);
    layout->addLayout(choice);

    strip = new QTableWidget(area);
    strip->setObjectName(QStringLiteral("resultsTable"));
    strip->setEditTriggers(QAbstractItemView::NoEditTriggers);
    strip->setSelectionMode(QAbstractItemView::NoSelection);
    strip->setFocusPolicy(Qt::NoFocus);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    strip->setWordWrap(false);
    strip->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    strip->horizontalHeader()->setHighlightSections(false);
    strip->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    strip->verticalHeader()->setHighlightSections(false);
    strip->verticalHeader()->setDefaultSectionSize(strip->fontMetrics().height() + 2);
    strip->installEventFilter(this);
    layout->addWidget(strip, 1);

    // activated fires only on the operator's choice. setCurrentIndex in showPreset therefore never
    // reaches choosePreset or writes the settings again.
    connect(presetChoice, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        choosePreset(ProcessPreset(presetChoice->itemData(index).toInt()));
    });
    connect(editButton, &QPushButton::clicked, this, &ResultsPanel::editCustomWindow);
}

void ResultsPanel::nameControls()
{
    // The Custom item was added with empty text, so it is found by its data.
    presetChoice->setItemText(presetChoice->findData(int(ProcessPreset::Custom)), tr("Свое окно"));
    presetChoice->setToolTip(tr("Окно процесса, по которому оцениваются результаты"));
    editButton->setText(tr("Изменить..."));
    editButton->setToolTip(tr("Свое окно процесса: ликвидус, пределы, отрезок скорости"));
}

void ResultsPanel::retranslate()
{
    nameControls();
    showPreset(chosen);
    refresh();
}

ProcessWindow ResultsPanel::window() const
{
    return chosen == ProcessPreset::Custom ? custom : ProcessWindow::preset(chosen);
}

QVector<ResultLine> ResultsPanel::lines() const
{
    return resultLines(shown, window(), rateSeconds, !running);
}

ChartImageTable ResultsPanel::imageTable() const
{
    ChartImageTable table;
    // No samples give an empty table, with neither caption nor lines.
    if (shown.sampleCount == 0)
        return table;
    table.caption = tr("Окно процесса: %1").arg(presetChoice->currentText());
    table.lines = lines();
    return table;
}

// The choice goes to user settings and, when a profile is known, to the profile's side file.
// Failing the second is logged and shown, naming the side file.
void ResultsPanel::choosePreset(ProcessPreset preset)
{
    showPreset(preset);
    SettingsStore::changeUser(
        [preset](QSettings& settings) { writeChosenPreset(settings, preset); });
    const QString profile = hooks.profilePath ? hooks.profilePath() : QString();
    if (!profile.isEmpty() && !writeProfilePreset(profile, preset)) {
        const QString text = tr("Окно процесса не записано для профиля: %1")
                                 .arg(QFileInfo(presetSidePath(profile)).fileName());
        emit logLine(text);
        emit statusMessage(text);
    }
    refresh();
}

void ResultsPanel::editCustomWindow()
{
    // When another preset is chosen, editing starts from that preset's values.
    ProcessWindowDialog dialog(chosen == ProcessPreset::Custom ? custom : window(), rateSeconds,
                               ui.area->window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    custom = dialog.window();
    rateSeconds = dialog.rateWindow();
    SettingsStore::changeUser([this](QSettings& settings) {
        custom.writeCustom(settings);
        writeRateWindow(settings, rateSeconds);
    });
    // Selects the edited window and refreshes the results with it.
    choosePreset(ProcessPreset::Custom);
}

void ResultsPanel::profileChosen()
{
    const QString profile = hooks.profilePath ? hooks.profilePath() : QString();
    const ProcessPreset named =
        profile.isEmpty() ? ProcessPreset::None : readProfilePreset(profile);
    // A profile naming no preset leaves the operator's choice alone. A named one is only shown,
    // not saved to the user settings.
    if (named != ProcessPreset::None && named != chosen) {
        showPreset(named);
        refresh();
    }
}

void ResultsPanel::showPreset(ProcessPreset preset)
{
    // None falls back to SAC305.
    chosen = preset == ProcessPreset::None ? ProcessPreset::Sac305 : preset;
    presetChoice->setCurrentIndex(presetChoice->findData(int(chosen)));
    const double liquidus = window().liquidus;
    liquidusLine->setYValue(liquidus);
    QwtText label(tr("Ликвидус %1 °C").arg(liquidus));
    QFont font = label.font();
    font.setPointSize(7);
    label.setFont(font);
    label.setColor(QColor(200, 100, 0));
    liquidusLine->setLabel(label);
    ui.plot->replot();
}

void ResultsPanel::sampleStored()
{
    // The first sample of a run refreshes at once and re-reads the profile's preset. Later samples
    // wait for the timer.
    if (!running) {
        running = true;
        profileChosen();
        refresh();
        return;
    }
    if (!liveTimer->isActive())
        liveTimer->start();
}

// The first idle poll after a run: the run has ended and is judged.
void ResultsPanel::idlePolled()
{
    // Only the first idle poll after a run refreshes. Later ones return here.
    if (!running)
        return;
    running = false;
    liveTimer->stop();
    refresh();
}

void ResultsPanel::refresh()
{
    const RunResultsOptions options = window().options(rateSeconds);
    // An opened report takes precedence over the live record.
    if (recording->hasOpened()) {
        shown = computeRunResults(runPoints(recording->openedRows(), recording->openedCount()),
                                  options);
        shownLabel = tr("Отчет");
    } else {
        shown = computeRunResults(runPoints(recording->live()), options);
        shownLabel = running ? tr("Сейчас") : tr("Процесс");
    }
    showsReference = chart->referenceBoardCurve()->isVisible();
    reference = showsReference ? computeRunResults(referencePoints(*chart), options) : RunResults();
    fill();
}

void ResultsPanel::fill()
{
    const QVector<ResultLine> shownLines = lines();
    const QVector<ResultLine> referenceLines =
        showsReference ? resultLines(reference, window(), rateSeconds, true)
                       : QVector<ResultLine>();
    // The reference row is added only while the reference curve is visible.
    const int rows = showsReference ? 3 : 2;
    strip->setRowCount(rows);
    strip->setColumnCount(shownLines.size());
    strip->setVerticalHeaderLabels({shownLabel, tr("Окно"), tr("Эталон")});
    // Existing items are reused. An unjudged cell drops any earlier colours and tooltip, and
    // window-row text is grey.
    const auto put = [this](int row, int column, const QString& text, ResultState state) {
        QTableWidgetItem* item = strip->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            strip->setItem(row, column, item);
        }
        item->setText(text);
        if (state == ResultState::NotJudged) {
            item->setData(Qt::BackgroundRole, QVariant());
            item->setData(Qt::ForegroundRole,
                          row == WindowRow ? QVariant(QColor(Qt::darkGray)) : QVariant());
            item->setToolTip(QString());
        } else {
            item->setBackground(resultBackground(state));
            item->setForeground(resultForeground(state));
            item->setToolTip(state == ResultState::Inside ? tr("В окне процесса")
                                                          : tr("Вне окна процесса"));
        }
    };
    QStringList names;
    for (int k = 0; k < shownLines.size(); ++k) {
        const ResultLine& line = shownLines[k];
        names << line.name;
        put(ValueRow, k, line.value, line.state);
        put(WindowRow, k, line.window, ResultState::NotJudged);
        if (showsReference)
            put(ReferenceRow, k, referenceLines[k].value, referenceLines[k].state);
    }
    strip->setHorizontalHeaderLabels(names);
    for (int k = 0; k < shownLines.size(); ++k)
        strip->horizontalHeaderItem(k)->setToolTip(shownLines[k].hint);

    // The strip is fixed at the header plus one default height per row and the frame, so it never
    // scrolls.
    const int height = strip->horizontalHeader()->sizeHint().height() +
                       rows * strip->verticalHeader()->defaultSectionSize() +
                       2 * strip->frameWidth();
    strip->setFixedHeight(height);
    fitColumns();
}

// Each figure as wide as its texts, the room left shared out; the optional figures give way
// when the strip cannot hold them all.
void ResultsPanel::fitColumns()
{
    // Example: 9 columns need 700 px of 600. Hiding column 8 (60 px) leaves 640, and hiding column
    // 7 (50 px) leaves 590. The 10 px left over give each of the 7 shown columns 10 / 7 = 1 px
    // more.
    const int columns = strip->columnCount();
    for (int k = 0; k < columns; ++k)
        strip->setColumnHidden(k, false);
    strip->resizeColumnsToContents();
    // The viewport follows the table's own size only later: reckon from the table's.
    const int available =
        strip->width() - 2 * strip->frameWidth() -
        (strip->verticalHeader()->isVisible() ? strip->verticalHeader()->width() : 0);
    int needed = 0;
    for (int k = 0; k < columns; ++k)
        needed += strip->columnWidth(k);
    for (int k = kLastOptional; k >= kFirstOptional && k < columns && needed > available; --k) {
        needed -= strip->columnWidth(k);
        strip->setColumnHidden(k, true);
    }
    int shownColumns = 0;
    for (int k = 0; k < columns; ++k)
        shownColumns += strip->isColumnHidden(k) ? 0 : 1;
    // A strip still too wide after hiding keeps the content widths.
    if (shownColumns == 0 || needed >= available)
        return;
    const int extra = (available - needed) / shownColumns;
    for (int k = 0; k < columns; ++k) {
        if (!strip->isColumnHidden(k))
            strip->setColumnWidth(k, strip->columnWidth(k) + extra);
    }
}

bool ResultsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Resizing the strip refits its columns.
    if (watched == strip && event->type() == QEvent::Resize)
        fitColumns();
    return QObject::eventFilter(watched, event);
}

void ResultsPanel::writeSummary(const QString& reportPath)
{
    // Computed anew from the same source refresh uses, so the summary matches what was written
    // even if the last timed refresh is pending.
    const RunResults results = computeRunResults(
        recording->hasOpened() ? runPoints(recording->openedRows(), recording->openedCount())
                               : runPoints(recording->live()),
        window().options(rateSeconds));
    const QString path = resultsSummaryPath(reportPath);
    FileSave::Error error;
    // An opened report's run left no alarms behind; the live run's are the keeper's.
    const QVector<AlarmEvent> alarms =
        recording->hasOpened() || !hooks.runAlarms ? QVector<AlarmEvent>() : hooks.runAlarms();
    // Success returns quietly. Failure logs the error text and shows the file name.
    if (FileSave::replaceFile(
            path, resultsSummaryBytes(results, window(), chosen, rateSeconds, alarms), &error))
        return;
    const QString text = tr("Сводка результатов не записана: %1").arg(QFileInfo(path).fileName());
    emit logLine(text + QStringLiteral(": ") + error.text());
    emit statusMessage(text);
}
