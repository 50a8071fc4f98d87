#pragma once

#include <QApplication>
#include <QFont>

// The window's fixed sizes (readouts 150 px, table columns 45 px) are laid out for an 8-point
// interface font; larger desktop defaults would cut their texts. The start-up benchmarks use it
// too, so they measure the program as it starts.
inline void applyInterfaceFont()
{
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
}
