#pragma once

#include <QLabel>

// Where the run's report was kept without asking, in a corner of the chart, where the operator
// looks at the run's end; the status bar beside the editor's controls has no room for a path.
// The pointer passes through it to the chart; its tool tip holds the path whole.
class KeptReportNote : public QLabel
{
    Q_OBJECT

public:
    explicit KeptReportNote(QWidget* chartCanvas);

    void showKept(const QString& text, const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(); // bottom right, at most nine tenths of the canvas wide, the path cut inside

    QString whole;
    QString path;
};
