// ".prf" profile files: the open and save commands of the main window.
#include "app/mainwindow.h"
#include "app/savedialog.h"
#include "common/filesave.h"

#include "profile/profile.h"
#include "profile/profilefile.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTextCodec>

namespace
{

const QString kFilter = QStringLiteral("(*.prf)");

void warn(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, MainWindow::tr("Предупреждение"), text, QMessageBox::Ok);
}

// The first six windows-1251 bytes of the profile name, as the file name a save starts with.
// Characters a file name cannot hold become '_', so the proposal stays in the profiles folder.
QString proposedFileName(const QString& profileName)
{
    if (profileName.isEmpty())
        return QString();
    QTextCodec* codec = QTextCodec::codecForName("windows-1251");
    QString name = codec->toUnicode(codec->fromUnicode(profileName).left(6));
    for (QChar& c : name) {
        if (c < QLatin1Char(' ') || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    return name + QStringLiteral(".prf");
}

} // namespace

QString MainWindow::profilesFolder()
{
    QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const QString name = QStringLiteral("Профили");
    // The documents folder too: without it the dialogs would open in the working directory.
    QDir().mkpath(documents.filePath(name));
    return documents.filePath(name);
}

void MainWindow::loadProfileFile(const QString& path)
{
    profile->stepCount = 0;
    ProfileFile::readSteps(path, *profile);
    profile->refreshRows();
    profile->writeToTable();
}

// One write of the whole file, which replaces the old one only when complete; a failure is
// reported here, so the operator never believes the profile saved.
bool MainWindow::writeProfileFile(const QString& path)
{
    const quint8 crc = profileBlockCrc(); // reads the table into the profile
    FileSave::Error error;
    if (!ProfileFile::write(path, profileNameEdit->text(), *profile, crc, &error)) {
        warn(this, error.notOpened ? tr("Невозможно открыть профиль") : error.text());
        return false;
    }
    markProfileClean();
    confirmDone(tr("Профиль сохранен в файл %1").arg(QFileInfo(path).fileName()));
    return true;
}

void MainWindow::Load_File()
{
    const QString folder = profileDialogFolder();
    const QString chosen =
        QFileDialog::getOpenFileName(this, tr("Открыть профиль"), folder, kFilter);
    if (chosen.isEmpty()) {
        profileFilePath.clear(); // a cancelled open forgets the file, so Save asks for a name
        return;
    }
    rememberProfileFolder(chosen);
    // The editor's own file stays while the question may save the changes into it.
    if (!confirmReplacing(tr("Открыть профиль «%1»?").arg(QFileInfo(chosen).completeBaseName())))
        return;
    profileFilePath = chosen;

    NewProf();
    discardRecording();            // a new profile's run starts from nothing, never from half a run
    stationList->markProfileNew(); // no slot of its own in the station
    recording->setSavedReportPath(QString());

    const ProfileFile::Header header = ProfileFile::readHeader(profileFilePath);
    profileNameEdit->setText(header.name);
    loadProfileFile(profileFilePath);

    // The check code is computed from what the editor shows, so a value the editors had to
    // change (out of range, unknown mode) also counts as damage.
    if (int(profileBlockCrc()) == header.crc) {
        ui->SaveAS_File->setEnabled(true);
        ui->Save_File->setEnabled(true);
        if (supervision.linkUp) {
            loadWorkingProfile([this](bool loaded) {
                if (loaded)
                    updatePlayStop(PlayStopEvent::ProfileLoaded);
            });
            if (ui->redaktor->isChecked())
                ui->save_prof->setEnabled(true);
        }
    } else {
        skipNextRamLoad = 1;
        warn(this, tr("Ошибка контрольного кода"));
        updatePlayStop(PlayStopEvent::ProfileRefused);
    }
    // With a station mode on, the table shows what the station holds and is not edited.
    if (supervision.linkUp == 1 && (ui->paika->isChecked() || ui->registrator->isChecked()))
        setStepCellsEnabled(false);
    GraphProf();
    markProfileClean();
}

void MainWindow::SaveAS_File()
{
    const QString proposal = saveAsPath.isEmpty() ? proposedFileName(profileNameEdit->text())
                                                  : saveAsPath.section(QLatin1Char('/'), -1);
    const QString folder = profileDialogFolder();
    const QString path =
        askSaveFileName(this, tr("Сохранить профиль как..."),
                        proposal.isEmpty() ? folder : QDir(folder).filePath(proposal), kFilter);
    if (path.isEmpty()) {
        if (saveAsPath.isEmpty())
            profileFilePath.clear();
        return;
    }
    saveAsPath = path;
    rememberProfileFolder(path);
    // The file becomes the profile's own only once it holds the profile.
    if (writeProfileFile(saveAsPath))
        profileFilePath = saveAsPath;
}

void MainWindow::Save_File()
{
    if (profileFilePath.isEmpty()) {
        SaveAS_File();
        return;
    }
    writeProfileFile(profileFilePath);
}
