// The window at common desktop scalings: run at the font resolution in QT_FONT_DPI (96, 120 and
// 144 dpi, 100 % to 150 %), with the program's interface font. The fixed texts fit where they
// are shown, and the step table and the profile list take the height the window gives them.
#include "app/appearance.h"
#include "app/mainwindow.h"
#include "noportsdir.h"
#include "profile/profile.h"
#include "profile/profileeditor.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QtTest>
#include <memory>

class MainWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NoPortsDir> dir;
    std::unique_ptr<MainWindow> w;
    ProfileEditor* profileEditor() const { return w->findChild<ProfileEditor*>(); }
    std::unique_ptr<FormWidgets> ui; // the form of `w`

    static QString describe(const QWidget* widget, const QString& text)
    {
        return QStringLiteral("%1 \"%2\": %3x%4, needs %5x%6")
            .arg(widget->objectName(), text)
            .arg(widget->width())
            .arg(widget->height())
            .arg(widget->minimumSizeHint().width())
            .arg(widget->minimumSizeHint().height());
    }

    // A label or button shows its whole text when it has the room its text asks for.
    static void fitsItsText(const QWidget* widget, const QString& text)
    {
        QVERIFY2(widget->isVisible(), qPrintable(describe(widget, text)));
        const QSize needed = widget->minimumSizeHint().expandedTo(widget->sizeHint());
        QVERIFY2(widget->width() >= needed.width() && widget->height() >= needed.height(),
                 qPrintable(describe(widget, text)));
    }

    // Every header cell of a table shows its text: the width of its merged cells less the
    // cell's margins, and the height of a line.
    static void headerTextsFit(const QTableWidget* table, int headerRows)
    {
        const QFontMetrics metrics(table->font());
        for (int row = 0; row < headerRows; ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                const QTableWidgetItem* item = table->item(row, column);
                if (!item || item->text().trimmed().isEmpty())
                    continue;
                const QRect cell = table->visualRect(table->model()->index(row, column));
                const int textWidth = metrics.horizontalAdvance(item->text().trimmed());
                QVERIFY2(cell.width() - 2 * 3 >= textWidth && cell.height() >= metrics.height(),
                         qPrintable(QStringLiteral("%1 \"%2\": %3x%4, needs %5x%6")
                                        .arg(table->objectName(), item->text())
                                        .arg(cell.width())
                                        .arg(cell.height())
                                        .arg(textWidth + 6)
                                        .arg(metrics.height())));
            }
        }
    }

    // Rows of a table shown whole from the top, from `first` on.
    static int wholeRowsShown(const QTableWidget* table, int first)
    {
        int shown = 0;
        const int bottom = table->viewport()->height();
        for (int row = first; row < table->rowCount(); ++row) {
            if (table->isRowHidden(row))
                continue;
            if (table->rowViewportPosition(row) + table->rowHeight(row) > bottom)
                break;
            ++shown;
        }
        return shown;
    }

    void showAt(const QSize& size)
    {
        w->resize(size);
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        applyInterfaceFont(*qApp);
        // The run is at the resolution it was started for (ctest runs it at each).
        const QByteArray asked = qgetenv("QT_FONT_DPI");
        if (!asked.isEmpty())
            QCOMPARE(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()),
                     asked.toInt());
        qInfo("font resolution %d dpi",
              qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()));
    }

    void init()
    {
        dir = std::make_unique<NoPortsDir>();
        QVERIFY(dir->isValid());
        w = std::make_unique<MainWindow>();
        ui = std::make_unique<FormWidgets>(w.get());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    void cleanup()
    {
        ui.reset();
        w.reset();
        dir.reset();
    }

    // The readout column's captions and values, the power labels, the header cells of the
    // step table and of the profile list, and the status bar's controls, at the window's
    // first size and at its smallest.
    void fixedTextsFit()
    {
        for (const QSize& size : {w->size(), QSize(1, 1)}) {
            showAt(size);
            const QList<QLabel*> labels = {ui->Stan_,
                                           ui->lCountError,
                                           ui->Termo_,
                                           ui->Termo_1,
                                           ui->Termo_2,
                                           ui->Pwr_,
                                           ui->PwrTop_2,
                                           ui->PwrBot_2,
                                           ui->Venti,
                                           ui->Stat_7,
                                           ui->Prof_,
                                           profileEditor()->profileNameLabel(),
                                           reportStepLabelOf(*w)};
            for (QLabel* label : labels)
                fitsItsText(label,
                            label->text().contains(QLatin1Char('<'))
                                ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                : label->text());
            for (QPushButton* button :
                 {profileEditor()->removeRowButton(), profileEditor()->addRowButton()})
                fitsItsText(button, button->text());
            headerTextsFit(ui->tableWidget, kFirstStepRow);
            headerTextsFit(ui->tableProf, 1);
        }
    }

    // A taller window gives the step table and the profile list more rows; the smallest window
    // still shows five steps and five profiles.
    void tablesUseTheHeightGiven()
    {
        profileEditor()->profile()->stepCount = 15;
        profileEditor()->profile()->refreshRows();

        showAt(QSize(1, 1));
        const int steps = wholeRowsShown(ui->tableWidget, kFirstStepRow);
        const int profiles = wholeRowsShown(ui->tableProf, 1);
        QVERIFY2(steps >= 5, qPrintable(QString::number(steps)));
        QVERIFY2(profiles >= 5, qPrintable(QString::number(profiles)));

        const QSize large = w->minimumSizeHint() + QSize(200, 400);
        showAt(large);
        QVERIFY2(wholeRowsShown(ui->tableWidget, kFirstStepRow) > steps,
                 qPrintable(QStringLiteral("%1 rows in %2 px, window %3 of %4, chart %5")
                                .arg(wholeRowsShown(ui->tableWidget, kFirstStepRow))
                                .arg(ui->tableWidget->height())
                                .arg(w->height())
                                .arg(large.height())
                                .arg(ui->myPlot->height())));
        QVERIFY(wholeRowsShown(ui->tableProf, 1) > profiles);
        // The chart grows too.
        const int chartAtLarge = ui->myPlot->height();
        showAt(QSize(1, 1));
        QVERIFY(ui->myPlot->height() < chartAtLarge);
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_scaling.moc"
