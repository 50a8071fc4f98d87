#pragma once

#include "ui_connectport.h"

#include <QDialog>

// The port chooser with the diagnostics log; the main window reaches its widgets directly.
class Connectport : public QDialog, public Ui::Connectport
{
    Q_OBJECT

public:
    explicit Connectport(QWidget* parent = nullptr);
};
