#include "runendbanner.h"

#include <QEvent>

RunEndBanner::RunEndBanner(QWidget* chartCanvas) : QLabel(chartCanvas)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setObjectName(QStringLiteral("runEndBanner"));
    hide();
    chartCanvas->installEventFilter(this);
}

QColor RunEndBanner::colourOf(RunEnd end)
{
    switch (end) {
    case RunEnd::Finished:
        return QColor(0x2e, 0x7d, 0x32); // green
    case RunEnd::Stopped:
        return QColor(0xe6, 0x51, 0x00); // deep orange
    case RunEnd::LinkLost:
        break;
    }
    return QColor(0xc6, 0x28, 0x28); // red
}

void RunEndBanner::showEnd(RunEnd end, const QString& text)
{
    m_colour = colourOf(end);
    setText(text);
    place();
    show();
    raise();
}

bool RunEndBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}

void RunEndBanner::place()
{
    const QWidget* canvas = parentWidget();
    QColor back = m_colour;
    back.setAlpha(225);
    const int maxWidth = canvas->width() * 9 / 10;
    const int maxHeight = canvas->height() * 9 / 10;
    // The letters grow with the chart, a tenth of its height (readable from a few metres), and
    // shrink where a long text would not fit on it.
    for (int pixels = qBound(14, canvas->height() / 10, 48);; pixels -= 2) {
        setStyleSheet(QStringLiteral("QLabel{color: white; background: rgba(%1,%2,%3,%4);"
                                     " font: bold %5px; border-radius: 10px;"
                                     " padding: 12px 20px;}")
                          .arg(back.red())
                          .arg(back.green())
                          .arg(back.blue())
                          .arg(back.alpha())
                          .arg(pixels));
        ensurePolished(); // the style sheet's font, for measuring
        // As wide as the text on one line, up to nine tenths of the canvas; a longer one wraps.
        const int oneLine = fontMetrics().horizontalAdvance(text()) + 2 * 20 + 8;
        const int w = qMax(0, qMin(maxWidth, oneLine));
        setFixedSize(w, heightForWidth(w));
        if (height() <= maxHeight || pixels <= 10)
            break;
    }
    move((canvas->width() - width()) / 2, (canvas->height() - height()) / 2);
}
