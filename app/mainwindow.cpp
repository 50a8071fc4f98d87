#include "mainwindow.h"

#include "app/appearance.h"

#include "app/operatorhelp.h"
#include "link/connectionpanel.h"
#include "profile/profileeditor.h"
#include "record/reportstepcontrol.h"
#include "station/stationthread.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

// The icons live in the GUI library, which is static: register them explicitly.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), ui(new Ui_MainWindow)
{
    initResources();
    ui->setupUi(this);
    // The form's sizes grow with desktop scaling; a remembered frame replaces the first size.
    resize(scaled(width()), scaled(height()));
    scaleFormSizes();
    // Built in, so the window has its icon wherever it is started from.
    setWindowIcon(QIcon(QStringLiteral(":/images/Micro.ico")));

    station = new StationThread(this);

    // The cell editors' numbers ("100.00" beside its arrows) need a narrower face than the
    // rest of the form to fit the 45-pixel columns. Set before the 210 cells exist, so they
    // take it when made instead of each being re-laid out.
    applyStepTableFont(ui->tableWidget);
    setupProfileEditor();
    setupStatusBar();
    makeConnections();

    setupChart();
    setupResults();
    setupStationList();
    setupRunControl();

    help = new OperatorHelp(this, QSize(scaled(640), scaled(560)));
    setupPorts();
    autoConnect();

    connection->showLinkLabel(ConnectionPanel::LinkLabel::NotConnected);
    runPanel->showBlankReadouts();
    runPanel->showFan(false);

    editor->initialProfile();

    ui->Open->setEnabled(true);
    ui->Open_graph->setEnabled(true);
    ui->new_prof->setEnabled(true);
    editor->setRowEditingEnabled(true);

    restartRecording();
    setupRunProgress();
    setupAlarms();
    setupLanguage();
    setupComfort();
}

MainWindow::~MainWindow()
{
    // The station's last work ends and its results are dropped before what they would update.
    delete station;
    station = nullptr;
    // A list read cut short holds the operation feedback, a member, which goes before the
    // window's children would.
    delete stationList;
    stationList = nullptr;
    delete ui;
}

// Leaving the program also closes the connection dialog and any other window of it: one left
// open would keep the event loop, the poll and the port going behind the hidden main window.
void MainWindow::closeEvent(QCloseEvent* event)
{
    station->setPolling(false);
    station->closePort();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->close();
    }
    QMainWindow::closeEvent(event);
}

// In the steps desktops scale by (125 %, 150 %, ...), so a screen a little off 96 dpi keeps the
// sizes the form was laid out with.
int MainWindow::scaled(int pixels) const
{
    const double factor = qMax(1.0, qRound(logicalDpiY() / 96.0 * 4) / 4.0);
    return qRound(pixels * factor);
}

// The form's maximum sizes, in pixels at 96 dpi, grow with the font.
void MainWindow::scaleFormSizes()
{
    if (scaled(96) == 96)
        return;
    for (QWidget* widget : ui->centralWidget->findChildren<QWidget*>()) {
        const QSize most = widget->maximumSize();
        if (most.width() < QWIDGETSIZE_MAX || most.height() < QWIDGETSIZE_MAX)
            widget->setMaximumSize(
                most.width() < QWIDGETSIZE_MAX ? scaled(most.width()) : QWIDGETSIZE_MAX,
                most.height() < QWIDGETSIZE_MAX ? scaled(most.height()) : QWIDGETSIZE_MAX);
    }
}

void MainWindow::setupStatusBar()
{
    ui->statusBar->setMaximumHeight(scaled(ui->statusBar->maximumHeight()));
    auto* spacer = new QLabel(this);
    spacer->setFixedSize(scaled(45), scaled(20));

    // Made here, after the spacer, so that they follow it in the focus chain.
    editor->makeStatusBarWidgets();
    reportStepControl = new ReportStepControl(this);

    // The controls are permanent widgets, which a status-bar message never hides; the messages
    // show in a label of their own after them, taking the room that is left. QStatusBar draws
    // a message itself only left of the first permanent widget, where there is no room.
    for (QWidget* w :
         {static_cast<QWidget*>(spacer), static_cast<QWidget*>(editor->removeRowButton()),
          static_cast<QWidget*>(editor->addRowButton()),
          static_cast<QWidget*>(editor->profileNameLabel()),
          static_cast<QWidget*>(editor->profileNameEdit()),
          static_cast<QWidget*>(reportStepControl->label()),
          static_cast<QWidget*>(reportStepControl->combo())})
        ui->statusBar->addPermanentWidget(w);
    auto* messageLabel = new QLabel(this);
    // A long message is cut at the label's edge instead of widening the window; its tool tip
    // holds it whole.
    messageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    messageLabel->setTextFormat(Qt::PlainText);
    ui->statusBar->addPermanentWidget(messageLabel, 1);
    connect(ui->statusBar, &QStatusBar::messageChanged, messageLabel,
            [messageLabel](const QString& text) {
                messageLabel->setText(text);
                messageLabel->setToolTip(text);
            });
}

// The order matters where one signal has two slots: Qt calls them in connection order. The
// window's own slots are connected by name, as a form's connections are: each connection is
// then known by its slot's signature and can be found and undone by it from outside.
void MainWindow::makeConnections()
{
    connect(ui->save_sa_prof, SIGNAL(triggered()), this, SLOT(SaveAsProfStan()));
    connect(ui->new_prof, SIGNAL(triggered()), this, SLOT(NewProfStan()));
    connect(ui->remove_prof, SIGNAL(triggered()), this, SLOT(RemoveProfStan()));
    connect(ui->Open_graph, SIGNAL(triggered()), this, SLOT(Open_graph()));
    connect(ui->Save_graph, SIGNAL(triggered()), this, SLOT(Save_graph()));
    connect(ui->SaveAS_graph, SIGNAL(triggered()), this, SLOT(SaveAS_graph()));
    connect(ui->PlayStop, SIGNAL(triggered()), this, SLOT(Play_Stop()));
    connect(ui->COM1, SIGNAL(triggered()), this, SLOT(Com_1()));
    connect(ui->COM2, SIGNAL(triggered()), this, SLOT(Com_2()));
    connect(ui->COM3, SIGNAL(triggered()), this, SLOT(Com_3()));
    connect(ui->COM4, SIGNAL(triggered()), this, SLOT(Com_4()));
    connect(ui->COM5, SIGNAL(triggered()), this, SLOT(Com_5()));
    connect(ui->COM6, SIGNAL(triggered()), this, SLOT(Com_6()));
    connect(ui->COM7, SIGNAL(triggered()), this, SLOT(Com_7()));
    connect(ui->COM8, SIGNAL(triggered()), this, SLOT(Com_8()));
    connect(ui->COM9, SIGNAL(triggered()), this, SLOT(Com_9()));
    connect(ui->COM10, SIGNAL(triggered()), this, SLOT(Com_10()));
    connect(ui->paika, SIGNAL(triggered()), this, SLOT(Paika()));
    connect(ui->redaktor, SIGNAL(triggered()), this, SLOT(Redaktor()));
    connect(ui->registrator, SIGNAL(triggered()), this, SLOT(Registrator()));
    connect(ui->connect__port, SIGNAL(triggered()), this, SLOT(Connect_port()));
    connect(ui->remove_prof, SIGNAL(triggered()), this, SLOT(Clear_Data_Prof()));
    connect(ui->new_prof, SIGNAL(triggered()), this, SLOT(NewProf()));
    connect(ui->save_prof, SIGNAL(triggered()), this, SLOT(SaveProfStan()));
    connect(connectport.clear_log, &QPushButton::clicked, connectport.textBrowser,
            &QTextBrowser::clear);
    connect(ui->SaveAS_File, SIGNAL(triggered()), this, SLOT(SaveAS_File()));
    connect(ui->Save_File, SIGNAL(triggered()), this, SLOT(Save_File()));
    connect(ui->Open, SIGNAL(triggered()), this, SLOT(Load_File()));
    connect(editor->removeRowButton(), SIGNAL(clicked()), this, SLOT(ClearRow()));
    connect(editor->addRowButton(), SIGNAL(clicked()), this, SLOT(AddRow()));
    connect(ui->guide, SIGNAL(triggered()), this, SLOT(OperatorGuide()));
    connect(ui->programm, SIGNAL(triggered()), this, SLOT(About()));
    connect(ui->exit, &QAction::triggered, this, &MainWindow::close);
    connect(connectport.pButtonConnect, SIGNAL(clicked()), this, SLOT(connectToGit()));
    connect(connectport.pButtonDiConnect, SIGNAL(clicked()), this, SLOT(diconnectToGit()));
    connect(station, &StationThread::polled, this,
            [this](quint64 tick, const std::optional<StatusReply>& status) {
                // A failed poll ends its tick in the station; the verdict did the rest.
                if (status)
                    applyStatus(tick, *status);
            });
    connect(station, &StationThread::judged, this, &MainWindow::applyVerdict);
    connect(station, &StationThread::linkState, this,
            [this](const LinkSupervision& state) { supervision = state; });
    connect(station, &StationThread::progress, this, [this](StationWork work, int k, int n) {
        if (work == StationWork::ListRead)
            stationList->noteListRead();
        feedback.step(k, n);
    });
    connect(connectport.cBoxDiagn, &QCheckBox::toggled, station, &StationThread::setDiagnostics);
    station->setDiagnostics(connectport.cBoxDiagn->isChecked());
    station->setMaxListEntries(kStationListRows);
    // The window follows each tick: the station holds it until HandlerTimer.
    station->setHoldTicks(true);
    connect(ui->tableProf, SIGNAL(cellClicked(int, int)), this, SLOT(ReadProfToBlock(int, int)));
    connect(ui->connect, SIGNAL(triggered()), this, SLOT(ExchangeOn()));
    connect(ui->disconnect, SIGNAL(triggered()), this, SLOT(ExchangeOff()));
}

void MainWindow::OperatorGuide()
{
    help->showGuide();
}

void MainWindow::About()
{
    help->showAbout();
}

void MainWindow::showDemonstration()
{
    help->showDemonstration();
}
