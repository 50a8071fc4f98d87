#include "celleditors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPixmapCache>
#include <QStylePainter>

namespace
{
// Choice indexes of the bottom heater's mode combo; the top heater's are its first four.
enum Choice {
    ChoiceOff = 0,
    ChoiceStandby,
    ChoiceFixed,
    ChoiceBoardTemp,
    ChoiceBottomTemp,
    ChoiceHold
};
constexpr int kArrowWidth = 9;
constexpr int kTextIndent = 3;

// The choices are shown in the window's face; the table's narrow face is for the numbers.
QFont labelFont()
{
    return QApplication::font();
}

QPixmap arrowPixmap(bool enabled)
{
    const QString path = enabled ? QStringLiteral(":/images/combo-arrow.png")
                                 : QStringLiteral(":/images/combo-arrow-disabled.png");
    QPixmap pixmap;
    if (!QPixmapCache::find(path, &pixmap)) {
        pixmap.load(path);
        QPixmapCache::insert(path, pixmap);
    }
    return pixmap;
}

} // namespace

// A mode without this parameter: the editor keeps its value but shows nothing and cannot be
// edited. clear() blanks only the text, so the value survives for the next table transfer.
void DoubleSpinBoxM::makeInactive()
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setReadOnly(true);
    clear();
    setFrame(false);
}

// The order of decimals and range matters: setDecimals() rounds the current range and value.
void DoubleSpinBoxM::makeActive(double min, double max, int decimals, bool decimalsFirst,
                                double step, double value)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setReadOnly(false);
    if (decimalsFirst)
        setDecimals(decimals);
    setRange(min, max);
    if (!decimalsFirst)
        setDecimals(decimals);
    setSingleStep(step);
    setValue(value);
    setEnabled(true);
    setFrame(false);
}

void DoubleSpinBoxM::set_limits(int index)
{
    switch (index) {
    case ChoiceOff:
    case ChoiceStandby:
    case ChoiceHold:
        makeInactive();
        break;
    case ChoiceFixed: // percent of full power in the station's sixteen levels
        makeActive(6.25, 100.0, 2, true, 6.25, 6.25);
        break;
    case ChoiceBoardTemp:
        makeActive(80.0, 250.0, 0, false, 1.0, 110.0);
        break;
    case ChoiceBottomTemp:
        makeActive(100.0, 500.0, 0, false, 1.0, 120.0);
        break;
    default:
        break;
    }
}

void DoubleSpinBoxM::set__limits(int index)
{
    switch (index) {
    case ChoiceOff:
    case ChoiceStandby:
    case ChoiceFixed:
    case ChoiceHold:
        makeInactive();
        break;
    case ChoiceBoardTemp:
    case ChoiceBottomTemp: // degrees per second
        makeActive(0.5, 2.0, 1, true, 0.1, 1.0);
        break;
    default:
        break;
    }
}

// The cells are narrow: show the start of the unit, not its end.
void LineEditM::showUnit(const QString& unit)
{
    setText(unit);
    setCursorPosition(0);
    setFrame(false);
}

void LineEditM::set_text(int index)
{
    switch (index) {
    case ChoiceOff:
    case ChoiceStandby:
    case ChoiceHold:
        showUnit(QStringLiteral(" "));
        break;
    case ChoiceFixed:
        showUnit(QStringLiteral("%"));
        break;
    case ChoiceBoardTemp:
    case ChoiceBottomTemp:
        showUnit(QStringLiteral("°C"));
        break;
    default:
        break;
    }
}

void LineEditM::set__text(int index)
{
    switch (index) {
    case ChoiceOff:
    case ChoiceStandby:
    case ChoiceFixed:
    case ChoiceHold:
        showUnit(QStringLiteral(" "));
        break;
    case ChoiceBoardTemp:
    case ChoiceBottomTemp:
        showUnit(tr("°C/сек"));
        break;
    default:
        break;
    }
}

SlimComboBox::SlimComboBox(const QStringList& items, QWidget* parent) : QComboBox(parent)
{
    addItems(items);
    setCurrentIndex(0);
    setFrame(false);
}

// What the cell needs for its longest choice beside the slim arrow.
QSize SlimComboBox::sizeHint() const
{
    if (hint.isEmpty()) {
        const QFontMetrics metrics(labelFont());
        int text = 0;
        for (int i = 0; i < count(); ++i)
            text = qMax(text, metrics.horizontalAdvance(itemText(i)));
        hint = {kTextIndent + text + 2 + kArrowWidth, QComboBox::sizeHint().height()};
    }
    return hint;
}

QSize SlimComboBox::minimumSizeHint() const
{
    return sizeHint();
}

void SlimComboBox::changeEvent(QEvent* event)
{
    // Another language renames the choices.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::LanguageChange)
        hint = QSize();
    QComboBox::changeEvent(event);
}

// The list is built on first opening, not with the cell.
void SlimComboBox::showPopup()
{
    // Its choices in the face of the cell's label; set now, as a font change builds the list.
    setFont(labelFont());
    QAbstractItemView* list = view();
    list->setMinimumWidth(
        qMax(list->sizeHintForColumn(0) + 2 * list->frameWidth(), sizeHint().width()));
    QComboBox::showPopup();
}

// The style draws the cell without its own arrow; the label starts 3 px in and the arrow is
// centred in the 9 px strip at the right, where the cells have always shown them.
void SlimComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.subControls &= ~QStyle::SC_ComboBoxArrow;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    const QRect textRect = rect().adjusted(kTextIndent, 0, -kArrowWidth, 0);
    painter.save();
    painter.setClipRect(textRect);
    painter.setFont(labelFont());
    painter.drawItemText(textRect, Qt::AlignLeft | Qt::AlignVCenter, option.palette, isEnabled(),
                         currentText(), QPalette::Text);
    painter.restore();

    const QPixmap arrow = arrowPixmap(isEnabled());
    const QRect arrowRect(width() - kArrowWidth - 1, 0, kArrowWidth, height() - 1);
    QRect place(QPoint(), arrow.size() / arrow.devicePixelRatio());
    place.moveCenter(arrowRect.center());
    painter.drawPixmap(place, arrow);
}
