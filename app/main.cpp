#include "app/appearance.h"
#include "app/mainwindow.h"
#include "link/systemports.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The window's fixed sizes (readouts 150 px, table columns 45 px) are laid out for an
    // 8-point interface font; larger desktop defaults would cut their texts.
    applyInterfaceFont(app);
    installQtTranslation(app);
    // Once, before the window probes the ports: a name keeps its device for the whole run.
    comTakeSystemPorts();
    int result = 0;
    {
        MainWindow window;
        window.show();
        result = app.exec();
    }
    return result;
}
