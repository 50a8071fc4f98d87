// The window's side of the line: every station command goes through exchange(), which
// validates the reply, logs frames and falls back once when the station stops answering.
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

} // namespace

bool MainWindow::exchange(quint8* buf, int expectedLength)
{
    const bool diagnostics = connectport.cBoxDiagn->isChecked();
    if (buf[0] >= kFirstLoggedCode && diagnostics)
        logText(QStringLiteral("\nЗапрос: ") + frameDump(buf));

    // Without a port, or with a reply too short to be a frame, the station is as good as
    // gone: remove_prof goes too. A checksum failure keeps it.
    auto fail = [this](bool portOrShort) {
        tickCount = 0;
        restoredThisTick = false;
        linkUp = 0;
        ui->lCountError->setText(QStringLiteral("Не подключена"));
        if (linkFailCount > 0)
            return false;
        linkFailCount = 1; // before the slots below run: they read it
        fallingBack = true;
        Redaktor();
        NewProf();
        fallingBack = false;
        for (QAction* action : {ui->paika, ui->redaktor, ui->registrator, ui->PlayStop,
                                ui->Save_graph, ui->SaveAS_graph})
            action->setEnabled(false);
        if (portOrShort)
            ui->remove_prof->setEnabled(false);
        return false;
    };

    const int received = comTransact(buf, buf[1] + 3, expectedLength);
    const ReplyVerdict verdict = replyVerdict(buf, received, expectedLength);
    if (verdict == ReplyVerdict::NoPort) {
        if (diagnostics)
            logText(QStringLiteral("Ошибка: Порт закрыт!!!\n"));
        return fail(true);
    }
    if (verdict == ReplyVerdict::Short) {
        if (diagnostics)
            logText(QStringLiteral("Ответ:  ") + frameDump(buf) +
                    QStringLiteral("Ошибка: Сообщение неполное.\n"));
        return fail(true);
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
            if (ui->paika->isChecked())
                Paika();
            if (ui->registrator->isChecked()) {
                linkReturning = true;
                Registrator();
                linkReturning = false;
            }
            if (ui->redaktor->isChecked())
                Redaktor();
            ui->lCountError->setText(QStringLiteral("Подключена"));
        }
        return true;
    }
    if (diagnostics) {
        const quint8 crcCount = quint8(qMin(buf[1] + 2, kFrameBufSize));
        logText(QStringLiteral("Ответ:  ") + frameDump(buf) +
                QStringLiteral("Ошибка: Контрольной суммы. ") +
                QString::number(crc8(buf, crcCount), 16) + QStringLiteral(" \n"));
    }
    return fail(false);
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
    tickCount = 0;
    restoredThisTick = false;
    linkFailCount = 0;
}

void MainWindow::HandlerTimer()
{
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
