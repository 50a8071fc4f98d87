/*
 * Keeps a pool of red labels on the chart canvas, one per alarm line, laid out across the canvas's
 * top. setLines grows or trims the pool, sets the texts, then calls place before showing the
 * strip. place sizes the font and geometry from the canvas and emits reaches. A canvas resize,
 * seen through the event filter, runs place again while any line stands.
 */
#include "alarmstrip.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

constexpr int kMargin = 4; // from the canvas's edges, so its frame stays seen

} // namespace

AlarmStrip::AlarmStrip(QWidget* chartCanvas) : QWidget(chartCanvas)
{
    setObjectName(QStringLiteral("alarmStrip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    hide();
    chartCanvas->installEventFilter(this);
}

QColor AlarmStrip::colour()
{
    return QColor(0xc6, 0x28, 0x28);
}

void AlarmStrip::setLines(const QStringList& lines)
{
    // Labels are reused: with three labels and one line, the last two are deleted and the first
    // gets the new text.
    while (labels.size() > lines.size())
        delete labels.takeLast();
    while (labels.size() < lines.size()) {
        auto* label = new QLabel(this);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Plain text, so an alarm's text is never read as rich text markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        layout()->addWidget(label);
        labels.append(label);
    }
    for (int k = 0; k < lines.size(); ++k)
        labels[k]->setText(lines[k]);
    if (lines.isEmpty()) {
        hide();
        emit reaches(0);
        return;
    }
    place();
    show();
    raise();
}

QStringList AlarmStrip::lines() const
{
    QStringList out;
    for (const QLabel* label : labels)
        out.append(label->text());
    return out;
}

bool AlarmStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && !labels.isEmpty())
        place();
    return QWidget::eventFilter(watched, event);
}

void AlarmStrip::place()
{
    const QWidget* canvas = parentWidget();
    // The letters grow a little with the chart, to be read from the bench.
    const int pixels = qBound(12, canvas->height() / 28, 20);
    const QColor back = colour();
    const QString style = QStringLiteral("QLabel{color: white; background: rgba(%1,%2,%3,235);"
                                         " font: bold %4px; border-radius: 4px;"
                                         " padding: 3px 8px;}")
                              .arg(back.red())
                              .arg(back.green())
                              .arg(back.blue())
                              .arg(pixels);
    for (QLabel* label : labels)
        label->setStyleSheet(style);
    const int w = qMax(0, canvas->width() - 2 * kMargin);
    int h = 0;
    for (QLabel* label : labels) {
        // The style sheet must be applied before measuring, since the font size it sets changes
        // the wrapped height.
        label->ensurePolished();
        h += label->heightForWidth(w);
    }
    h += layout()->spacing() * (labels.size() - 1);
    // More alarms than the canvas holds keep the first ones whole.
    setGeometry(kMargin, kMargin, w, qMin(h, qMax(0, canvas->height() - 2 * kMargin)));
    // bottom() is the last pixel row: a strip at 4 with height 30 ends at 33, so 38 is reported.
    emit reaches(geometry().bottom() + 1 + kMargin);
}
