#include "connectport.h"

Connectport::Connectport(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
}
