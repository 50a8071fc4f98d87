#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class Connectport;
class QAction;
class QMenu;
class QWidget;

// The "Порт" menu: which ports the start-up probe found, the port remembered in "Zelvo.ini" (its
// device in the per-user settings) and the operator's choice of another. The station opens and
// closes the line; the menu says which port by its signals, which the window passes on to the
// station.
class PortMenu : public QObject
{
    Q_OBJECT

public:
    struct Widgets {
        QMenu* menu = nullptr;
        QList<QAction*> actions; // COM1 .. COM10
        Connectport* dialog = nullptr;
    };

    // The window is the parent, and the parent of the warning when the port is not remembered.
    PortMenu(const Widgets& widgets, QWidget* window);

    // Each name's device as its action's tips; the ports that open now listed in the dialog and
    // enabled in the menu. Why a port that is there does not open goes with its tips. The menu
    // asks again as it opens.
    void probePorts();
    // An adapter plugged in since: the system is asked again (comRescanPorts) and the ports
    // that open now are added to the menu and the dialog. Those listed stay, names keep their
    // devices.
    void rescanPorts();
    // Why the ports that are there did not open at the last probe, one a line; empty if none.
    QString problems() const { return portProblems.join(QLatin1Char('\n')); }
    // The remembered port when it opens now, else 0: the program starts offline. When the name
    // now stands for another device, the name of the remembered device, else 0 (notice says
    // why).
    int autoConnectPort();
    // The operator chose port n in the menu: the one open is released, n opened, remembered
    // and polled.
    void comSelected(int n);
    void selectComAction(int n); // n checked alone; the port counts as open
    // The dialog's device line again, after the dialog's form retranslated (which empties it).
    void retranslate() { showChosenDevice(); }

    int portsFound() const { return found; }
    bool portOpen() const { return opened; }
    void setPortOpen(bool open) { opened = open; }
    Connectport* dialog() const { return ui.dialog; } // the connection dialog it lists ports in

signals:
    void closeRequested(); // the poll stops and the port open now is released
    void openRequested(const QString& device);
    void pollRequested();
    void notice(const QString& text); // for the status bar: why a port is not used

private:
    QAction* comAction(int n) const;
    void savePort(int n);
    void showChosenDevice();
    void probe(bool atStart);

    Widgets ui;
    QWidget* window;
    QStringList portProblems;
    int found = 0;
    bool opened = false;
};
