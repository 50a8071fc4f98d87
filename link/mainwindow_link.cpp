// The window's side of the line: every station command goes through exchange(), which logs
// the frames and applies the link supervision's verdict on the reply.
#include "app/mainwindow.h"
#include "link/frame.h"
#include "link/serialport.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QTextCursor>
#include <QTimer>

namespace
{

// Requests and replies with codes below this are polls; only their failures are logged.
constexpr quint8 kFirstLoggedCode = 32;

// The log's text for a reply; empty for a valid reply to a poll.
QString replyLogText(LinkReply reply, const quint8* buf)
{
    switch (reply) {
    case LinkReply::Valid:
        return buf[0] >= kFirstLoggedCode ? QStringLiteral("Ответ:  ") + frameDump(buf) : QString();
    case LinkReply::PortClosed:
        return QStringLiteral("Ошибка: Порт закрыт!!!\n");
    case LinkReply::Incomplete:
        return QStringLiteral("Ответ:  ") + frameDump(buf) +
               QStringLiteral("Ошибка: Сообщение неполное.\n");
    case LinkReply::ChecksumError:
        break;
    }
    const quint8 crcCount = quint8(qMin(buf[1] + 2, kFrameBufSize));
    return QStringLiteral("Ответ:  ") + frameDump(buf) +
           QStringLiteral("Ошибка: Контрольной суммы. ") +
           QString::number(crc8(buf, crcCount), 16) + QStringLiteral(" \n");
}

} // namespace

bool MainWindow::exchange(quint8* buf, int expectedLength)
{
    const bool diagnostics = connectport.cBoxDiagn->isChecked();
    if (diagnostics && buf[0] >= kFirstLoggedCode)
        logText(QStringLiteral("\nЗапрос: ") + frameDump(buf));
    const int received = comTransact(buf, buf[1] + 3, expectedLength);
    const LinkVerdict verdict = supervision.judge(received, buf);
    const QString replyText = diagnostics ? replyLogText(verdict.reply, buf) : QString();
    if (!replyText.isEmpty())
        logText(replyText);
    if (!verdict.valid())
        ui->lCountError->setText(QStringLiteral("Не подключена"));
    if (verdict.fallBack)
        fallBack(verdict.stationGone());
    if (verdict.restore)
        restoreMode();
    return verdict.valid();
}

// The offline editor keeps the operator's profile and the recording: a glitch on the line
// must not cost unsaved edits or a run's samples.
void MainWindow::fallBack(bool stationGone)
{
    applyRedaktor(ModeCause::FallBack);
    for (QAction* action :
         {ui->paika, ui->redaktor, ui->registrator, ui->PlayStop, ui->Save_graph, ui->SaveAS_graph})
        action->setEnabled(false);
    if (stationGone)
        ui->remove_prof->setEnabled(false);
}

// The mode comes back with the operator's profile and recording as they are.
void MainWindow::restoreMode()
{
    for (QAction* action : {ui->Open_graph, ui->paika, ui->registrator, ui->redaktor})
        action->setEnabled(true);
    if (ui->paika->isChecked())
        Paika();
    if (ui->registrator->isChecked())
        applyRegistrator(ModeCause::Restore);
    if (ui->redaktor->isChecked())
        applyRedaktor(ModeCause::Restore);
    // The editor may have changed while offline; the run monitor shows the station's running
    // profile again at its next sample.
    if (paikaBusy || registratorBusy)
        runningProfileStale = true;
    ui->lCountError->setText(QStringLiteral("Подключена"));
}

// Text goes to the end of the log even when the operator has clicked somewhere inside it.
void MainWindow::logText(const QString& text)
{
    QTextBrowser* log = connectport.textBrowser;
    QTextCursor cursor = log->textCursor();
    cursor.movePosition(QTextCursor::End);
    log->setTextCursor(cursor);
    log->insertPlainText(text);
}

void MainWindow::ExchangeOn()
{
    pollTimer->start();
}

void MainWindow::ExchangeOff()
{
    pollTimer->stop();
    supervision.stop();
}

void MainWindow::HandlerTimer()
{
    supervision.tick();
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
