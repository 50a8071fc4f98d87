/*
 * A plain-text label placed in the chart canvas's bottom right corner that says where a run's
 * report was kept. showKept stores the text and the path, then places the label and shows it. The
 * event filter on the canvas places it again after every resize while it is visible, so the path
 * is shortened anew for the new width.
 */
#include "keptreportnote.h"

#include <QDir>
#include <QEvent>

KeptReportNote::KeptReportNote(QWidget* chartCanvas) : QLabel(chartCanvas)
{
    setObjectName(QStringLiteral("keptReportNote"));
    setTextFormat(Qt::PlainText);
    setStyleSheet(QStringLiteral("QLabel{color: #1b3a57; background: rgba(255,255,255,225);"
                                 " border: 1px solid #8aa4bf; border-radius: 4px;"
                                 " padding: 2px 6px;}"));
    hide();
    // The label watches its parent canvas, which place() also measures.
    chartCanvas->installEventFilter(this);
}

void KeptReportNote::showKept(const QString& text, const QString& reportPath)
{
    whole = text;
    // With native separators the path matches how it appears at the end of the text, which place()
    // relies on when shortening.
    path = QDir::toNativeSeparators(reportPath);
    setToolTip(text);
    place();
    show();
    raise();
}

bool KeptReportNote::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}

void KeptReportNote::place()
{
    const QWidget* canvas = parentWidget();
    ensurePolished();
    const QMargins frame = contentsMargins();
    // The frame plus the style sheet's 6-pixel padding on each side, and 4 pixels more.
    const int spare = frame.left() + frame.right() + 2 * 6 + 4;
    // For example, an 800-pixel canvas and a 2-pixel frame on each side leave 720 − 20 = 700
    // pixels.
    const int room = qMax(0, canvas->width() * 9 / 10 - spare);
    QString shown = whole;
    // A path too long for the chart loses its middle, so the folder's start and the file's
    // name stay readable.
    if (fontMetrics().horizontalAdvance(shown) > room && whole.endsWith(path)) {
        const QString lead = whole.left(whole.size() - path.size());
        shown =
            lead + fontMetrics().elidedText(path, Qt::ElideMiddle,
                                            qMax(0, room - fontMetrics().horizontalAdvance(lead)));
    }
    setText(shown);
    adjustSize();
    if (width() > canvas->width())
        resize(canvas->width(), height());
    const int margin = 6;
    // 6 pixels from the bottom right corner; qMax keeps the label on the canvas when the canvas is
    // smaller than the label.
    move(qMax(0, canvas->width() - width() - margin),
         qMax(0, canvas->height() - height() - margin));
}
