#pragma once

#include <QObject>

class QAbstractItemView;
class QLabel;
class QLineEdit;

// Shows a text that its fixed width cuts as a tooltip when the pointer rests on it: the cells
// of item views and plain-text labels. Texts that fit, and items with a tooltip of their own,
// show nothing extra.
class FullTextTips : public QObject
{
public:
    explicit FullTextTips(QObject* parent) : QObject(parent) {}

    void watch(QAbstractItemView* view);
    void watch(QLabel* label);
    void watch(QLineEdit* edit);

    // True when `text` needs more than `width` pixels in the widget's font.
    static bool isCut(const QWidget* widget, const QString& text, int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
