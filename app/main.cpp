#include "app/appearance.h"
#include "app/mainwindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The window's fixed sizes (readouts 150 px, table columns 45 px) are laid out for an
    // 8-point interface font; larger desktop defaults would cut their texts.
    applyInterfaceFont(app);
    installQtTranslation(app);
    int result = 0;
    {
        MainWindow window;
        window.show();
        result = app.exec();
    }
    return result;
}
