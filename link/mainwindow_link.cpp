// The window's side of the line: every station command goes through exchange(), which
// validates the reply, logs frames and falls back once when the station stops answering.
#include "app/mainwindow.h"
#include "link/frame.h"
#include "link/linkfault.h"
#include "link/serialport.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace
{

// Requests and replies with codes below this are polls; only their failures are logged.
constexpr quint8 kFirstLoggedCode = 32;

// The log stays open for days, often with the station off: it keeps at most kLogMaxLines,
// dropping the oldest kLogDroppedLines at once. Each removal at its start lays the whole text
// out again (tens of ms while the dialog is shown), too slow to do for every new line.
constexpr int kLogMaxLines = 10000;
constexpr int kLogDroppedLines = 1000;

} // namespace

bool MainWindow::exchange(quint8* buf, int expectedLength)
{
    // The wait for the reply runs the event loop; nothing that fires there may start another
    // exchange, and the refused one leaves the line, the buffers and the link state alone.
    if (!lineGate.enter()) {
        qWarning("exchange refused: another exchange is in progress");
        return false;
    }
    const bool diagnostics = connectport.cBoxDiagn->isChecked();
    if (buf[0] >= kFirstLoggedCode && diagnostics)
        logText(QStringLiteral("\nЗапрос: ") + frameDump(buf));

    // Without a port, or with a reply too short to be a frame, the station is as good as
    // gone: remove_prof goes too. A checksum failure keeps it.
    auto fail = [this](bool portOrShort, LinkFault fault) {
        tickCount = 0;
        restoredThisTick = false;
        linkUp = 0;
        ui->lCountError->setText(QStringLiteral("Не подключена"));
        if (linkFailCount > 0)
            return false;
        reportLinkLoss(fault);
        linkFailCount = 1; // before the slots below run: they read it
        // The offline editor keeps the operator's profile and the recording: a glitch on the
        // line must not cost unsaved edits or a run's samples.
        fallingBack = true;
        Redaktor();
        fallingBack = false;
        for (QAction* action : {ui->paika, ui->redaktor, ui->registrator, ui->PlayStop,
                                ui->Save_graph, ui->SaveAS_graph})
            action->setEnabled(false);
        if (portOrShort)
            ui->remove_prof->setEnabled(false);
        return false;
    };

    const int received = comTransact(buf, buf[1] + 3, expectedLength);
    lineGate.leave();
    const ReplyVerdict verdict = replyVerdict(buf, received, expectedLength);
    if (verdict == ReplyVerdict::NoPort) {
        if (diagnostics)
            logText(QStringLiteral("Ошибка: Порт закрыт!!!\n"));
        return fail(true, LinkFault::PortClosed);
    }
    if (verdict == ReplyVerdict::Short) {
        if (diagnostics)
            logText(QStringLiteral("Ответ:  ") + frameDump(buf) +
                    QStringLiteral("Ошибка: Сообщение неполное.\n"));
        return fail(true, classifyReply(received, buf));
    }
    if (verdict == ReplyVerdict::Valid) {
        if (buf[0] >= kFirstLoggedCode && diagnostics)
            logText(QStringLiteral("Ответ:  ") + frameDump(buf));
        linkFailCount = 0;
        linkUp = 1;
        // Later exchanges of the same poll must not undo what the run monitor locked after
        // the first one restored the mode.
        if (tickCount == 1 && !restoredThisTick) {
            restoredThisTick = true;
            for (QAction* action : {ui->Open_graph, ui->paika, ui->registrator, ui->redaktor})
                action->setEnabled(true);
            // The mode comes back with the operator's profile and recording as they are.
            linkReturning = true;
            if (ui->paika->isChecked())
                Paika();
            if (ui->registrator->isChecked())
                Registrator();
            if (ui->redaktor->isChecked())
                Redaktor();
            linkReturning = false;
            // The editor may have changed while offline; the run monitor shows the station's
            // running profile again at its next sample.
            if (paikaBusy || registratorBusy)
                runningProfileStale = true;
            ui->lCountError->setText(QStringLiteral("Подключена"));
            reportLinkBack();
        }
        return true;
    }
    if (diagnostics) {
        const quint8 crcCount = quint8(qMin(buf[1] + 2, kFrameBufSize));
        logText(QStringLiteral("Ответ:  ") + frameDump(buf) +
                QStringLiteral("Ошибка: Контрольной суммы. ") +
                QString::number(crc8(buf, crcCount), 16) + QStringLiteral(" \n"));
    }
    return fail(false, classifyReply(received, buf));
}

// Text goes to the end of the log even when the operator has clicked somewhere inside it.
void MainWindow::logText(const QString& text)
{
    QTextBrowser* log = connectport.textBrowser;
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

void MainWindow::ExchangeOn()
{
    pollTimer->start();
}

void MainWindow::ExchangeOff()
{
    pollTimer->stop();
    tickCount = 0;
    restoredThisTick = false;
    linkFailCount = 0;
}

// A poll tick that fires while an exchange waits for its reply is dropped whole (both of its
// slots); the next tick polls as usual.
bool MainWindow::skipPollTick()
{
    if (!lineGate.exchanging())
        return false;
    if (connectport.cBoxDiagn->isChecked())
        logText(QStringLiteral("Опрос пропущен: идёт обмен со станцией\n"));
    return true;
}

void MainWindow::HandlerTimer()
{
    if (lineGate.exchanging())
        return;
    ++tickCount;
    restoredThisTick = false;
}

void MainWindow::connectToGit()
{
    pollTimer->start();
    ui->lCountError->setText(QStringLiteral("Подключена"));
    const QString name = connectport.cBoxSelectPort->currentText();
    // A port opened earlier (start-up or the port menu) is released first, so it is never
    // left open without a handle.
    comClose();
    portOpenResult = comOpen(name);
    if (portOpenResult != 0) {
        logText(QStringLiteral("Подключиться к порту ") + name + QStringLiteral(" не удалось\n"));
        return;
    }
    logText(QStringLiteral("Подключение к порту ") + name + QStringLiteral(" прошло удачно\n"));
    connectport.pButtonConnect->setEnabled(false);
    connectport.pButtonDiConnect->setEnabled(true);
}

void MainWindow::diconnectToGit()
{
    pollTimer->stop();
    ui->lCountError->setText(QStringLiteral(" Не подключена"));
    comClose();
    connectport.pButtonConnect->setEnabled(true);
    connectport.pButtonDiConnect->setEnabled(false);
    logText(QStringLiteral("Соединение разорвано\n"));
}

void MainWindow::Connect_port()
{
    connectport.setModal(false);
    connectport.show();
    connectport.raise();
}
