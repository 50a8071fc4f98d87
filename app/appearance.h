#pragma once

class QApplication;
class QWidget;

// The interface font the window's fixed sizes were laid out for: an 8-point sans face with
// the widths of the classic Windows interface font (Liberation Sans, metric-compatible with
// Arial), or the desktop's own face at 8 points where none of those is installed.
void applyInterfaceFont(QApplication& app);

// Qt's own Russian texts for its standard dialogs and buttons ("Открыть", "Отмена", "Да").
// False when the translation is not installed: the dialogs then stay in English.
bool installQtTranslation(QApplication& app);

// The step table and its cell editors: the narrow face of the same family at the interface
// font's size, where it is installed; otherwise the table keeps the interface font.
void applyStepTableFont(QWidget* table);
