// Operator comfort: keys, tab order, what the window remembers between runs, confirmations
// before work is lost, and status-bar messages that say what happened and why.
#include "mainwindow.h"

#include "app/appearance.h"
#include "app/fulltexttips.h"
#include "app/languagemenu.h"
#include "app/windowsettings.h"
#include "common/dialogfolder.h"
#include "common/settingsstore.h"
#include "link/linkfault.h"
#include "profile/profileeditor.h"
#include "record/reportstepcontrol.h"
#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

namespace
{

constexpr char kWarningTitle[] = QT_TRANSLATE_NOOP("MainWindow", "Предупреждение");
// Messages show beside the status bar's controls; none stays for good.
constexpr int kConfirmationMs = 8000;

constexpr char kRunningText[] =
    QT_TRANSLATE_NOOP("MainWindow", "Станция выполняет профиль, запущенный из программы.");
constexpr char kUnsavedText[] =
    QT_TRANSLATE_NOOP("MainWindow", "Записанный процесс не сохранен в отчет.");

bool askYesNo(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, MainWindow::tr(kWarningTitle), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

void MainWindow::setupComfort()
{
    feedback.setStatusBar(ui->statusBar);

    const struct {
        QAction* action;
        QKeySequence keys;
    } shortcuts[] = {
        {ui->new_prof, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {ui->Open, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {ui->Save_File, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {ui->SaveAS_File, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {ui->exit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {ui->guide, QKeySequence(Qt::Key_F1)},
        {ui->PlayStop, QKeySequence(Qt::Key_F5)},
        {ui->Open_graph, QKeySequence(Qt::CTRL | Qt::Key_R)},
    };
    // A disabled action's key does nothing, so each key follows its command's mode.
    for (const auto& s : shortcuts)
        s.action->setShortcut(s.keys);

    // Left to right, top to bottom: the step table, the station list, then the status bar.
    const QList<QWidget*> windowOrder = {ui->tableWidget,           ui->tableProf,
                                         editor->removeRowButton(), editor->addRowButton(),
                                         editor->profileNameEdit(), reportStepControl->combo()};
    for (int k = 1; k < windowOrder.size(); ++k)
        setTabOrder(windowOrder[k - 1], windowOrder[k]);
    const QList<QWidget*> dialogOrder = {connectport.cBoxSelectPort,   connectport.pButtonConnect,
                                         connectport.pButtonDiConnect, connectport.textBrowser,
                                         connectport.cBoxDiagn,        connectport.clear_log};
    for (int k = 1; k < dialogOrder.size(); ++k)
        QWidget::setTabOrder(dialogOrder[k - 1], dialogOrder[k]);

    // Texts that their fixed widths cut still show in full under the pointer.
    auto* tips = new FullTextTips(this);
    tips->watch(ui->tableProf);
    tips->watch(ui->tableWidget);
    for (QLabel* label : {ui->lCountError, ui->Termo_1, ui->Termo_2, ui->Stat_7})
        tips->watch(label);
    tips->watch(editor->profileNameEdit());

    readWindowSettings();
    installEventFilter(this);
}

void MainWindow::readWindowSettings()
{
    const WindowSettings s = WindowSettings::read(*SettingsStore::readUser());

    if (!s.geometry.isNull()) {
        // A frame remembered on a screen that is gone keeps its size but not its place.
        if (QGuiApplication::screenAt(s.geometry.center()))
            setGeometry(s.geometry);
        else
            resize(s.geometry.size());
    }
    if (s.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    reportStepControl->setStep(s.reportStep);
    editor->setRememberedProfilesFolder(s.profilesFolder);
    rememberedReportsFolder = s.reportsFolder;
    connectport.cBoxDiagn->setChecked(s.diagnostics);
    chart->setRecentReports(s.recentReports);
    language->start(s.language);
}

// Written into the per-user settings beside what they hold already; a failed write leaves the
// old file as it was and says so. "Zelvo.ini" is not touched.
void MainWindow::saveWindowSettings()
{
    auto change = [this](QSettings& ini) {
        WindowSettings s = WindowSettings::read(ini);
        // A window that was never shown has no frame of its own worth keeping.
        if (isVisible()) {
            s.geometry = normalGeometry();
            s.maximized = isMaximized();
        }
        s.reportStep = reportStep();
        s.profilesFolder = editor->rememberedProfilesFolder();
        s.reportsFolder = rememberedReportsFolder;
        s.diagnostics = connectport.cBoxDiagn->isChecked();
        s.recentReports = chart->recentReports();
        s.language = language->remembered();
        s.write(ini);
    };
    FileSave::Error error;
    if (!SettingsStore::changeUser(change, &error))
        QMessageBox::warning(this, tr(kWarningTitle), error.text(), QMessageBox::Ok);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::Close) {
        if (!confirmExit()) {
            event->ignore();
            return true;
        }
        saveWindowSettings();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::runUnsaved() const
{
    return recording->unsaved();
}

bool MainWindow::confirmExit()
{
    if (!confirmProfileChanges())
        return false;
    QStringList reasons;
    if (runMonitor.busy(RunMonitor::Mode::Paika) ||
        (ui->paika->isChecked() && ui->PlayStop->isChecked()))
        reasons << tr(kRunningText);
    if (runUnsaved())
        reasons << tr(kUnsavedText);
    if (reasons.isEmpty())
        return true;
    return askYesNo(this, reasons.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                              tr("Выйти из программы?"));
}

bool MainWindow::confirmLeavingMode(QAction* mode)
{
    if (!runUnsaved())
        return true;
    if (askYesNo(this, tr(kUnsavedText) + QLatin1Char('\n') +
                           tr("Выйти из режима «%1»?").arg(mode->text())))
        return true;
    mode->setChecked(true);
    return false;
}

// As editors do: the changes go to the profile's file (its "Сохранить"), or to a file the
// operator names when it has none; a save that did not happen keeps everything as it was.
bool MainWindow::confirmProfileChanges()
{
    if (!editor->profileChanged())
        return true;
    const QString name = editor->profileNameEdit()->text().trimmed();
    const QString text = name.isEmpty() ? tr("Сохранить изменения профиля?")
                                        : tr("Сохранить изменения профиля «%1»?").arg(name);
    const auto answer = QMessageBox::question(
        this, tr(kWarningTitle), text,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::Save)
        return false;
    Save_File();
    return !editor->profileChanged();
}

bool MainWindow::confirmReplacing(const QString& question)
{
    if (!confirmProfileChanges())
        return false;
    return !runUnsaved() || askYesNo(this, tr(kUnsavedText) + QLatin1Char('\n') + question);
}

void MainWindow::confirmDone(const QString& text)
{
    statusBar()->showMessage(text, kConfirmationMs);
}

QString MainWindow::reportDialogFolder()
{
    return DialogFolder::folderOr(rememberedReportsFolder, reportsFolder());
}

void MainWindow::rememberReportFolder(const QString& chosenPath)
{
    if (!chosenPath.isEmpty())
        rememberedReportsFolder = DialogFolder::folderToRemember(chosenPath, reportsFolder());
}
