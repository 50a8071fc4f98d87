// The link as the operator sees it: the label, the messages of its loss and of ports that do not
// open, the connection dialog and its log, and the port of an adapter pulled out and back.
#include "link/connectionpanel.h"

#include "link/connectport.h"
#include "link/portaccess.h"
#include "link/portnames.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTime>

namespace
{

// The log stays open for days, often with the station off: it keeps at most kLogMaxLines,
// dropping the oldest kLogDroppedLines at once. Each removal at its start lays the whole text
// out again (tens of ms while the dialog is shown), too slow to do for every new line.
constexpr int kLogMaxLines = 10000;
constexpr int kLogDroppedLines = 1000;

// Why a port is not used stays in the status bar long enough to be read and acted on.
constexpr int kPortNoticeMs = 30000;
// The link's loss does not stay for good; its reason also stays in the link label's tooltip.
constexpr int kLinkLossMs = 15000;

// A station being switched on or a slow adapter misses a poll or two; after this many polls
// without an answer the operator is told what to do.
constexpr int kSilentPollsBeforeHint = 3;

} // namespace

ConnectionPanel::ConnectionPanel(const Widgets& widgets, Hooks hooks, QWidget* window)
    : QObject(window), ui(widgets), hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("connectionPanel"));
    portMenu = new PortMenu({ui.portMenu, ui.comActions, ui.dialog}, window);
    connect(portMenu, &PortMenu::openRequested, this, &ConnectionPanel::openRequested);
    connect(portMenu, &PortMenu::notice, this, &ConnectionPanel::showNotice);
    if (ui.hintCanvas)
        makeHint();
}

void ConnectionPanel::makeHint()
{
    hint = new QLabel(ui.hintCanvas);
    hint->setObjectName(QStringLiteral("firstStartHint"));
    hint->setWordWrap(true);
    hint->setTextFormat(Qt::PlainText);
    hint->setAlignment(Qt::AlignCenter);
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint->setStyleSheet(QStringLiteral(
        "QLabel{background: #fff8d0; border: 1px solid #c0a040; padding: 8px; color: black;}"));
    hint->setMaximumWidth(ui.hintMaxWidth);
    // Centred on the canvas; the alarm strip, also a child of the canvas, places itself. The
    // hint never makes the chart ask for more room.
    auto* layout = new QGridLayout(ui.hintCanvas);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(hint, 0, 0, Qt::AlignCenter);
    hint->hide();
    retellHint();
}

void ConnectionPanel::retellHint()
{
    hint->setText(tr("Станция не отвечает.\n"
                     "Подключите станцию к компьютеру и выберите ее порт: «Параметры» → «Порт».\n"
                     "Без станции программу можно попробовать с имитатором станции: zelvo --demo"));
}

void ConnectionPanel::showHintIfSilent()
{
    if (hint)
        hint->setVisible(!answered && unansweredPolls >= kSilentPollsBeforeHint);
}

void ConnectionPanel::noPortAtStart()
{
    unansweredPolls += kSilentPollsBeforeHint;
    showHintIfSilent();
}

void ConnectionPanel::stationAnswered()
{
    answered = true;
    showHintIfSilent();
}

// The link label's three texts; which one shows is kept so that another language makes it again.
void ConnectionPanel::showLinkLabel(LinkLabel state)
{
    linkLabel = state;
    switch (state) {
    case LinkLabel::NotConnected:
        ui.linkLabel->setText(QLatin1Char(' ') + tr("Не подключена"));
        break;
    case LinkLabel::Lost:
        ui.linkLabel->setText(tr("Не подключена"));
        break;
    case LinkLabel::Connected:
        ui.linkLabel->setText(tr("Подключена"));
        break;
    }
}

void ConnectionPanel::log(const QString& text)
{
    QTextBrowser* log = ui.dialog->textBrowser;
    QTextCursor cursor = log->textCursor();
    cursor.movePosition(QTextCursor::End);
    log->setTextCursor(cursor);
    log->insertPlainText(text);

    QTextDocument* document = log->document();
    if (document->blockCount() > kLogMaxLines) {
        QTextCursor oldest(document);
        oldest.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor,
                            document->blockCount() - (kLogMaxLines - kLogDroppedLines));
        oldest.removeSelectedText();
    }
}

void ConnectionPanel::showDialog()
{
    portMenu->rescanPorts();
    ui.dialog->setModal(false);
    ui.dialog->show();
    ui.dialog->raise();
}

void ConnectionPanel::connectChosen()
{
    showLinkLabel(LinkLabel::Connected);
    const QString name = ui.dialog->cBoxSelectPort->currentText();
    const QString device = comDevicePath(name);
    // A port opened earlier (start-up or the port menu) is released first, so it is never
    // left open without a handle (the line refuses to open the port it already holds).
    hooks.closePort();
    vanishedDevice.clear();
    hooks.openPort(device, [this, name, device](bool opened) {
        portMenu->setPortOpen(opened);
        if (!opened) {
            // An empty list: no port opened; the ports that are there say why.
            portOpenProblem = name.isEmpty() ? portMenu->problems() : portProblem(device);
            log(name.isEmpty() ? tr("Подключиться не удалось: ни один порт не открывается\n")
                               : tr("Подключиться к порту %1 не удалось\n").arg(name));
            if (!portOpenProblem.isEmpty()) {
                log(portOpenProblem + QLatin1Char('\n'));
                portOpenProblem.replace(QLatin1Char('\n'), QLatin1String("; "));
                ui.statusBar->showMessage(portOpenProblem, kPortNoticeMs);
            }
            return;
        }
        portOpenProblem.clear();
        log(tr("Подключение к порту %1 прошло удачно\n").arg(name));
        ui.dialog->pButtonConnect->setEnabled(false);
        ui.dialog->pButtonDiConnect->setEnabled(true);
    });
    hooks.setPolling(true);
}

void ConnectionPanel::disconnectPort()
{
    hooks.setPolling(false);
    showLinkLabel(LinkLabel::NotConnected);
    vanishedDevice.clear();
    hooks.closePort();
    ui.dialog->pButtonConnect->setEnabled(true);
    ui.dialog->pButtonDiConnect->setEnabled(false);
    log(tr("Соединение разорвано\n"));
}

void ConnectionPanel::openRequested(const QString& device)
{
    vanishedDevice.clear();
    hooks.openPort(device, [this, device](bool opened) {
        portOpenProblem = opened ? QString() : portProblem(device);
        if (!portOpenProblem.isEmpty())
            ui.statusBar->showMessage(portOpenProblem, kPortNoticeMs);
    });
}

void ConnectionPanel::showNotice(const QString& text)
{
    ui.statusBar->showMessage(text, kPortNoticeMs);
}

// The polls go on, failing at once on the closed port; each failure looks for the device.
void ConnectionPanel::adapterGone(const QString& device)
{
    vanishedDevice = device;
    vanishedName.clear();
    for (int n = 1; n <= kPortCount && vanishedName.isEmpty(); ++n) {
        if (comDevicePath(comPortName(n)) == device)
            vanishedName = comPortName(n);
    }
    vanishedIdentity = comDeviceIdentity(device, comReportedPorts());
    portOpenProblem = tr("Адаптер %1 отключен").arg(device);
    ui.statusBar->showMessage(portOpenProblem);
    log(portOpenProblem + QLatin1Char('\n'));
}

void ConnectionPanel::exchangeFailed()
{
    if (!vanishedDevice.isEmpty())
        reopenVanished();
    showLinkLabel(LinkLabel::Lost);
    ++unansweredPolls;
    showHintIfSilent();
}

// The name's device as "Zelvo.ini" and the names given say now: one the operator has pinned to
// the name since, or the same adapter back under the same path. A pseudo-terminal's number is
// handed to whatever program opens one next, so the same path is not the same device there.
void ConnectionPanel::reopenVanished()
{
    const QString device = vanishedName.isEmpty() ? vanishedDevice : comDevicePath(vanishedName);
    if (reopening || !QFileInfo::exists(device))
        return;
    if (device == vanishedDevice &&
        (isPseudoTerminal(deviceNode(device)) ||
         comDeviceIdentity(device, comReportedPorts()) != vanishedIdentity))
        return;
    reopening = true;
    hooks.openPort(device, [this, device](bool opened) {
        reopening = false;
        if (!opened || vanishedDevice.isEmpty())
            return;
        vanishedDevice.clear();
        portOpenProblem.clear();
        log(tr("Адаптер %1 снова подключен\n").arg(device));
    });
}

void ConnectionPanel::reportLinkLoss(LinkFault fault)
{
    linkLossTime = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    linkLossFault = fault;
    linkLossText = makeLinkLossText();
    ui.statusBar->showMessage(linkLossText, kLinkLossMs);
    hooks.silenceProgress();
    ui.linkLabel->setToolTip(linkLossText);
}

QString ConnectionPanel::makeLinkLossText() const
{
    QString text =
        tr("Нет связи со станцией с %1: %2").arg(linkLossTime, linkFaultText(linkLossFault));
    // Why the port is not open (no rights, a terminal's pseudo-terminal, the adapter gone).
    if (!portOpenProblem.isEmpty())
        text += QStringLiteral(". ") + portOpenProblem;
    return text;
}

void ConnectionPanel::reportLinkBack()
{
    if (!linkLossText.isEmpty() && ui.statusBar->currentMessage() == linkLossText)
        ui.statusBar->clearMessage();
    linkLossText.clear();
    ui.linkLabel->setToolTip(QString());
}

// After the form's retranslateUi emptied the label and the dialog's device line. The tip and a
// loss still in the status bar are told again; another message, in the language left, goes.
void ConnectionPanel::retranslate()
{
    portMenu->retranslate();
    if (hint)
        retellHint();
    showLinkLabel(linkLabel);
    const bool lossShown =
        !linkLossText.isEmpty() && ui.statusBar->currentMessage() == linkLossText;
    ui.statusBar->clearMessage();
    if (linkLossText.isEmpty())
        return;
    linkLossText = makeLinkLossText();
    ui.linkLabel->setToolTip(linkLossText);
    if (lossShown)
        ui.statusBar->showMessage(linkLossText, kLinkLossMs);
}
