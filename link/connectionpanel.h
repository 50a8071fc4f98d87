#pragma once

#include "link/linkfault.h"
#include "link/portmenu.h"

#include <QObject>
#include <QString>
#include <functional>

class Connectport;
class QLabel;
class QStatusBar;
class QWidget;

// What the operator is told about the link and does with it: the link label, why the link went
// and since when (status bar and the label's tooltip), why a port did not open, the port menu,
// the connection dialog's buttons and its diagnostics log, and an adapter pulled out and
// plugged back in. The station opens and closes the line; the panel asks for it by its hooks.
class ConnectionPanel : public QObject
{
    Q_OBJECT

public:
    struct Widgets {
        QLabel* linkLabel = nullptr; // lCountError
        QStatusBar* statusBar = nullptr;
        Connectport* dialog = nullptr;
        QMenu* portMenu = nullptr;     // "Порт"
        QList<QAction*> comActions;    // COM1 .. COM10
        QWidget* hintCanvas = nullptr; // the chart's canvas, where the first-start hint shows
        int hintMaxWidth = 420;        // in the screen's pixels
    };
    struct Hooks {
        // The station opens device; done(opened) comes back on this thread once it tried.
        std::function<void(const QString& device, std::function<void(bool opened)> done)> openPort;
        std::function<void()> closePort;
        std::function<void(bool on)> setPolling;
        // A progress text would hide the link's loss: it stays quiet until its work ends.
        std::function<void()> silenceProgress;
    };

    enum class LinkLabel { NotConnected, Lost, Connected };

    // The window is the parent, and the parent of the port menu's warnings.
    ConnectionPanel(const Widgets& widgets, Hooks hooks, QWidget* window);

    // The "Порт" menu, made here with the menu's widgets; the window passes its close and poll
    // requests on to the station.
    PortMenu* ports() const { return portMenu; }

    void showLinkLabel(LinkLabel state);
    // Appends to the diagnostics log, at its end even when the operator has clicked inside it.
    void log(const QString& text);

    // The connection dialog: shown with the ports found again; "Подключить" opens the port
    // chosen in it and starts the poll, "Отключить" stops the poll and releases the port.
    void showDialog();
    void connectChosen();
    void disconnectPort();

    // The station closed the port because its device went away.
    void adapterGone(const QString& device);
    // An exchange failed: the label says so, and a device gone is looked for again. Until the
    // station has answered once, a few failed polls show the hint saying how to connect.
    void exchangeFailed();
    // No port to open at start: the hint shows at once.
    void noPortAtStart();
    // The station answered: the operator knows the way; a later loss has its own message.
    void stationAnswered();
    // The link's fall-back and restore, as the operator is told of them.
    void reportLinkLoss(LinkFault fault);
    void reportLinkBack();

    // The link label and the link's loss told again in the language now installed; a status-bar
    // message in the language left goes.
    void retranslate();

private:
    void openRequested(const QString& device);
    void reopenVanished();
    void showNotice(const QString& text);
    QString makeLinkLossText() const;
    void makeHint();
    void retellHint();
    void showHintIfSilent();

    Widgets ui;
    Hooks hooks;
    PortMenu* portMenu = nullptr;
    LinkLabel linkLabel = LinkLabel::NotConnected;
    QString linkLossText; // the status-bar text of the latest link loss
    QString linkLossTime; // and what it was made of
    LinkFault linkLossFault{};
    QString portOpenProblem;  // why the port last tried did not open; empty when it opened
    QString vanishedDevice;   // the device that went away under the open port, until reopened
    QString vanishedName;     // its port's name, whose device is looked for again
    QString vanishedIdentity; // what it was (comDeviceIdentity), for the same path coming back
    bool reopening = false;
    QLabel* hint = nullptr; // over the chart while no station has answered yet
    int unansweredPolls = 0;
    bool answered = false;
};
