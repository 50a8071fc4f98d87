// ".prf" profile files: the editor's open and save commands and the "Профили" folder.
#include "common/filesave.h"
#include "profile/profile.h"
#include "profile/profileeditor.h"
#include "profile/profilefile.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTextCodec>

namespace
{

const QString kFilter = QStringLiteral("(*.prf)");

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

void ProfileEditor::warn(const QString& text)
{
    QMessageBox::warning(m_ui.window, tr("Предупреждение"), text, QMessageBox::Ok);
}

QString ProfileEditor::profilesFolder() const
{
    QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const QString name = QStringLiteral("Профили");
    // The documents folder too: without it the dialogs would open in the working directory.
    QDir().mkpath(documents.filePath(name));
    return documents.filePath(name);
}

void ProfileEditor::loadProfileFile(const QString& path)
{
    m_profile->stepCount = 0;
    ProfileFile::readSteps(path, *m_profile);
    m_profile->refreshTable();
}

// One write of the whole file, which replaces the old one only when complete; a failure is
// reported here, so the operator never believes the profile saved.
bool ProfileEditor::writeProfileFile(const QString& path)
{
    const quint8 crc = m_hooks.profileCheckCode();
    FileSave::Error error;
    if (!ProfileFile::write(path, m_profileNameEdit->text(), *m_profile, crc, &error)) {
        warn(error.notOpened ? tr("Невозможно открыть профиль") : error.text());
        return false;
    }
    markProfileClean();
    m_hooks.confirmDone(tr("Профиль сохранен в файл %1").arg(QFileInfo(path).fileName()));
    return true;
}

void ProfileEditor::loadFile()
{
    const QString folder = profileDialogFolder();
    const QString chosen =
        QFileDialog::getOpenFileName(m_ui.window, tr("Открыть профиль"), folder, kFilter);
    if (chosen.isEmpty()) {
        m_profileFilePath.clear(); // a cancelled open forgets the file, so Save asks for a name
        return;
    }
    rememberProfileFolder(chosen);
    // The editor's own file stays while the question may save the changes into it.
    if (!m_hooks.confirmReplacing(
            tr("Открыть профиль «%1»?").arg(QFileInfo(chosen).completeBaseName())))
        return;
    m_profileFilePath = chosen;

    newProf(false);
    m_hooks.discardRecording(); // a new profile's run starts from nothing, never from half a run
    m_hooks.markProfileNew();   // no slot of its own in the station
    m_hooks.forgetSavedReport();

    const ProfileFile::Header header = ProfileFile::readHeader(m_profileFilePath);
    m_profileNameEdit->setText(header.name);
    loadProfileFile(m_profileFilePath);

    // The check code is computed from what the editor shows, so a value the editors had to
    // change (out of range, unknown mode) also counts as damage.
    if (int(m_hooks.profileCheckCode()) == header.crc) {
        m_ui.saveFileAs->setEnabled(true);
        m_ui.saveFile->setEnabled(true);
        if (m_hooks.linkUp()) {
            m_hooks.loadWorkingProfile([this](bool loaded) {
                if (loaded)
                    m_hooks.profileLoaded();
            });
            if (m_ui.redaktor->isChecked())
                m_ui.storeProfile->setEnabled(true);
        }
    } else {
        m_skipNextRamLoad = 1;
        warn(tr("Ошибка контрольного кода"));
        m_hooks.profileRefused();
    }
    // With a station mode on, the table shows what the station holds and is not edited.
    if (m_hooks.linkUp() && (m_ui.paika->isChecked() || m_ui.registrator->isChecked()))
        setStepCellsEnabled(false);
    m_hooks.drawProfile();
    markProfileClean();
}

void ProfileEditor::saveAsFile()
{
    const QString proposal = m_saveAsPath.isEmpty() ? proposedFileName(m_profileNameEdit->text())
                                                    : m_saveAsPath.section(QLatin1Char('/'), -1);
    const QString folder = profileDialogFolder();
    const QString path = m_hooks.askSaveFileName(
        tr("Сохранить профиль как..."),
        proposal.isEmpty() ? folder : QDir(folder).filePath(proposal), kFilter);
    if (path.isEmpty()) {
        if (m_saveAsPath.isEmpty())
            m_profileFilePath.clear();
        return;
    }
    m_saveAsPath = path;
    rememberProfileFolder(path);
    // The file becomes the profile's own only once it holds the profile.
    if (writeProfileFile(m_saveAsPath))
        m_profileFilePath = m_saveAsPath;
}

void ProfileEditor::saveFile()
{
    if (m_profileFilePath.isEmpty()) {
        saveAsFile();
        return;
    }
    writeProfileFile(m_profileFilePath);
}
