// The reference for start-up time and memory: a main window holding nothing but an empty plot,
// in the program's interface font. With the argument "cells" the plot has the step table below
// it, 17 x 15 with the 210 cell widgets every step table holds (combo boxes, spin boxes and line
// edits, no frames), and nothing else of the program: what those widgets alone cost.
#include "app/appearance.h"
#include "benchsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QTableWidget>
#include <QVBoxLayout>
#include <qwt_plot.h>

namespace
{

QWidget* combo(const QStringList& items)
{
    auto* box = new QComboBox;
    box->addItems(items);
    box->setFrame(false);
    return box;
}

QWidget* spin()
{
    auto* box = new QDoubleSpinBox;
    box->setFrame(false);
    return box;
}

QWidget* edit()
{
    auto* line = new QLineEdit;
    line->setFrame(false);
    line->setReadOnly(true);
    return line;
}

QTableWidget* stepTable()
{
    auto* table = new QTableWidget(17, 15);
    table->setMaximumSize(628, 143);
    const QStringList modes = {QStringLiteral("Откл"), QStringLiteral("Деж"),
                               QStringLiteral("Фикс"), QStringLiteral("Tп"),
                               QStringLiteral("Tн"),   QStringLiteral("Удер")};
    for (int row = 2; row < 17; ++row) {
        int column = 1;
        for (const QStringList& heaterModes : {modes, QStringList(modes.mid(0, 4))}) {
            table->setCellWidget(row, column++, combo(heaterModes));
            for (int k = 0; k < 2; ++k) {
                table->setCellWidget(row, column++, spin());
                table->setCellWidget(row, column++, edit());
            }
        }
        table->setCellWidget(row, 11, spin());
        table->setCellWidget(row, 12, edit());
        table->setCellWidget(row, 13, combo({QStringLiteral("Отк"), QStringLiteral("Вкл")}));
        table->setCellWidget(row, 14,
                             combo({QStringLiteral("Нет"), QStringLiteral("1д"),
                                    QStringLiteral("1к"), QStringLiteral("2к")}));
    }
    return table;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    applyInterfaceFont(app);
    const bool cells = argc > 1 && QByteArray(argv[1]) == "cells";
    const QByteArray prefix = cells ? "cells_" : "minimal_";
    bench::result(prefix + "app_ms", bench::msSinceLaunch());
    QMainWindow window;
    if (cells) {
        auto* central = new QWidget(&window);
        auto* layout = new QVBoxLayout(central);
        layout->addWidget(new QwtPlot(central));
        layout->addWidget(stepTable());
        window.setCentralWidget(central);
    } else {
        window.setCentralWidget(new QwtPlot(&window));
    }
    window.resize(852, 562); // the main window's size
    bench::result(prefix + "constructed_ms", bench::msSinceLaunch());
    bench::FirstPaint probe(&window, prefix);
    window.show();
    return app.exec();
}
