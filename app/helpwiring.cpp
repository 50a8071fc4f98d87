// The help an operator finds without a manual at hand: the hint over the chart while no
// station has answered yet, the operator's guide (F1) and the About box.
#include "mainwindow.h"

#include "app/language.h"
#include "common/settingskeys.h"
#include "common/settingsstore.h"
#include "record/runkeeper.h"
#include "record/runrecording.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

namespace
{

// A station being switched on or a slow adapter misses a poll or two; after this many polls
// without an answer the operator is told what to do.
constexpr int kSilentPollsBeforeHint = 3;

// The guide installed with the package (share/doc/zelvo beside the program's bin folder), else
// the copy built into the program, so that a build tree has it too.
QUrl guideUrl(const QString& language)
{
    const QString name = QStringLiteral("guide_%1.html").arg(language);
    const QString installed = QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral("../share/doc/zelvo/") + name);
    if (QFileInfo(installed).isFile())
        return QUrl::fromLocalFile(QFileInfo(installed).canonicalFilePath());
    return QUrl(QStringLiteral("qrc:/doc/") + name);
}

} // namespace

void MainWindow::setupFirstStartHint()
{
    QWidget* canvas = ui->myPlot->canvas();
    firstStartHint = new QLabel(canvas);
    firstStartHint->setObjectName(QStringLiteral("firstStartHint"));
    firstStartHint->setWordWrap(true);
    firstStartHint->setTextFormat(Qt::PlainText);
    firstStartHint->setAlignment(Qt::AlignCenter);
    firstStartHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    firstStartHint->setStyleSheet(QStringLiteral(
        "QLabel{background: #fff8d0; border: 1px solid #c0a040; padding: 8px; color: black;}"));
    firstStartHint->setMaximumWidth(scaled(420));
    // Centred on the canvas; the alarm strip, also a child of the canvas, places itself. The
    // hint never makes the chart ask for more room.
    auto* layout = new QGridLayout(canvas);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(firstStartHint, 0, 0, Qt::AlignCenter);
    firstStartHint->hide();
    retellFirstStartHint();
}

void MainWindow::noteUnansweredPolls(int polls)
{
    unansweredPolls += polls;
    firstStartHint->setVisible(!stationAnswered && unansweredPolls >= kSilentPollsBeforeHint);
}

// Once the station has answered, the operator knows the way; a later loss has its own message.
void MainWindow::noteStationAnswered()
{
    stationAnswered = true;
    firstStartHint->hide();
}

void MainWindow::noteNoPortAtStart()
{
    noteUnansweredPolls(kSilentPollsBeforeHint);
}

void MainWindow::retellFirstStartHint()
{
    firstStartHint->setText(
        tr("Станция не отвечает.\n"
           "Подключите станцию к компьютеру и выберите ее порт: «Параметры» → «Порт».\n"
           "Без станции программу можно попробовать с имитатором станции: zelvo --demo"));
    if (guideDialog) {
        guideDialog->setWindowTitle(tr("Руководство оператора"));
        guideDialog->findChild<QTextBrowser*>()->setSource(guideUrl(Language::current()));
    }
    if (demonstration)
        setWindowTitle(windowTitle() + tr(" — демонстрация"));
}

void MainWindow::showDemonstration()
{
    demonstration = true;
    setWindowTitle(windowTitle() + tr(" — демонстрация"));
}

void MainWindow::OperatorGuide()
{
    if (!guideDialog) {
        guideDialog = new QDialog(this);
        guideDialog->setObjectName(QStringLiteral("operatorGuide"));
        guideDialog->setAttribute(Qt::WA_DeleteOnClose);
        auto* text = new QTextBrowser(guideDialog);
        text->setObjectName(QStringLiteral("guideText"));
        text->setOpenExternalLinks(true);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, guideDialog);
        connect(buttons, &QDialogButtonBox::rejected, guideDialog.data(), &QDialog::close);
        auto* layout = new QVBoxLayout(guideDialog);
        layout->addWidget(text);
        layout->addWidget(buttons);
        guideDialog->resize(scaled(640), scaled(560));
        guideDialog->setWindowTitle(tr("Руководство оператора"));
        text->setSource(guideUrl(Language::current()));
    }
    guideDialog->show();
    guideDialog->raise();
    guideDialog->activateWindow();
}

// The paths are the ones the program uses on this computer, asked where they are decided.
void MainWindow::About()
{
    QMessageBox::about(nullptr, tr("О программе"),
                       tr("Zelvo v%1\n"
                          "Управление инфракрасной паяльной станцией и регистрация термопрофилей.\n"
                          "Распространяется по лицензии MIT.\n"
                          "\n"
                          "Настройки: %2\n"
                          "Порт: %3\n"
                          "Журналы прогонов: %4\n"
                          "Отчеты: %5\n"
                          "Журнал обмена со станцией: «Параметры» → «Установить подключение».\n"
                          "Справка: «Справка» → «Руководство оператора» (F1).")
                           .arg(QStringLiteral(ZELVO_VERSION),
                                QDir::toNativeSeparators(SettingsStore::userFilePath()),
                                QDir::toNativeSeparators(QDir::current().absoluteFilePath(
                                    SettingsStore::portFilePath())),
                                QDir::toNativeSeparators(RunKeeper::defaultJournalFolder()),
                                QDir::toNativeSeparators(RunRecording::reportsFolder())));
}
