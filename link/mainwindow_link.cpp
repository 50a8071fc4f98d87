// The window's side of the line: every station command goes through exchange(), which logs
// the frames and applies the link supervision's verdict on the reply.
#include "app/mainwindow.h"
#include "link/frame.h"
#include "link/portnames.h"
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

// The log's text for a reply; empty for a valid reply to a poll.
QString replyLogText(ReplyVerdict reply, const quint8* buf, int expectedLength)
{
    const QString answer = QStringLiteral("Ответ:  ") + frameDump(buf);
    switch (reply) {
    case ReplyVerdict::Valid:
        return buf[0] >= kFirstLoggedCode ? answer : QString();
    case ReplyVerdict::NoPort:
        return QStringLiteral("Ошибка: Порт закрыт!!!\n");
    case ReplyVerdict::Short:
        return answer + QStringLiteral("Ошибка: Сообщение неполное.\n");
    case ReplyVerdict::OtherCommand:
        return answer + QStringLiteral("Ошибка: Ответ на другую команду.\n");
    case ReplyVerdict::WrongLength:
        return answer + QStringLiteral("Ошибка: Длина ответа %1 байт вместо %2.\n")
                            .arg(buf[1] + 3)
                            .arg(expectedLength);
    case ReplyVerdict::BadChecksum:
        break;
    }
    const quint8 crcCount = quint8(qMin(buf[1] + 2, kFrameBufSize));
    return answer + QStringLiteral("Ошибка: Контрольной суммы. ") +
           QString::number(crc8(buf, crcCount), 16) + QStringLiteral(" \n");
}

// The log's lines for bytes on the line that were no part of a reply.
QString noiseLogText(const LineNoise& noise)
{
    QString text;
    auto add = [&text](const QString& what, const QByteArray& bytes) {
        if (!bytes.isEmpty())
            text +=
                what + bytesDump(reinterpret_cast<const quint8*>(bytes.constData()), bytes.size());
    };
    add(QStringLiteral("Отброшено до запроса:"), noise.beforeRequest);
    add(QStringLiteral("Пропущено перед ответом:"), noise.beforeReply);
    add(QStringLiteral("Отброшено после ответа:"), noise.afterReply);
    return text;
}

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
    const quint8 requestCode = buf[0];
    if (diagnostics && requestCode >= kFirstLoggedCode)
        logText(QStringLiteral("\nЗапрос: ") + frameDump(buf));
    LineNoise noise;
    const int received = line.transact(buf, buf[1] + 3, &noise);
    lineGate.leave();
    const LinkVerdict verdict = supervision.judge(buf, received, requestCode, expectedLength);
    if (diagnostics) {
        const QString text = noiseLogText(noise) + replyLogText(verdict.reply, buf, expectedLength);
        if (!text.isEmpty())
            logText(text);
    }
    if (!verdict.valid())
        ui->lCountError->setText(QStringLiteral("Не подключена"));
    if (verdict.fallBack)
        fallBack(verdict);
    if (verdict.restore)
        restoreMode();
    return verdict.valid();
}

// The offline editor keeps the operator's profile and the recording: a glitch on the line
// must not cost unsaved edits or a run's samples.
void MainWindow::fallBack(const LinkVerdict& verdict)
{
    noteLinkLoss();
    reportLinkLoss(verdict.fault);
    applyRedaktor(ModeCause::FallBack);
    for (QAction* action :
         {ui->paika, ui->redaktor, ui->registrator, ui->PlayStop, ui->Save_graph, ui->SaveAS_graph})
        action->setEnabled(false);
    // A run the program started goes on in the station: it can be stopped whatever the line does.
    updatePlayStop(PlayStopEvent::RunGoing);
    if (verdict.stationGone())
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
    reportLinkBack();
    noteLinkBack();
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
    supervision.stop();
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
    supervision.tick();
}

void MainWindow::connectToGit()
{
    pollTimer->start();
    ui->lCountError->setText(QStringLiteral("Подключена"));
    const QString name = connectport.cBoxSelectPort->currentText();
    // A port opened earlier (start-up or the port menu) is released first, so it is never
    // left open without a handle.
    line.close();
    portOpenResult = line.open(comDevicePath(name)) ? 0 : -1;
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
    line.close();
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
