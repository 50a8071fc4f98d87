// The operator's guide, the About box and the demonstration's title.
#include "app/operatorhelp.h"

#include "app/language.h"
#include "common/settingsstore.h"
#include "record/runkeeper.h"
#include "record/runrecording.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

// The guide installed with the package (share/doc/zelvo beside the program's bin folder), else
// the copy built into the program, so that a build tree has it too.
QUrl guideUrl(const QString& language)
{
    // The language string goes into the file name as it is, so each language needs its own guide
    // file under this name.
    const QString name = QStringLiteral("guide_%1.html").arg(language);
    // Resolved against the executable's folder, not the working directory, so the guide is found
    // wherever the program was started from.
    const QString installed = QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral("../share/doc/zelvo/") + name);
    // canonicalFilePath resolves the ".." so that the URL holds an absolute path.
    if (QFileInfo(installed).isFile())
        return QUrl::fromLocalFile(QFileInfo(installed).canonicalFilePath());
    return QUrl(QStringLiteral("qrc:/doc/") + name);
}

} // namespace

// With the window as the QObject parent, this helper is destroyed together with the window.
OperatorHelp::OperatorHelp(QWidget* window, QSize guideSize)
    : QObject(window), window(window), guideSize(guideSize)
{
    setObjectName(QStringLiteral("operatorHelp"));
}

void OperatorHelp::showGuide()
{
    // The guide is a QPointer and is deleted when it closes, so the pointer turns null and the
    // next call builds a fresh dialog; while the dialog is open, F1 only raises it.
    if (!guide) {
        guide = new QDialog(window);
        guide->setObjectName(QStringLiteral("operatorGuide"));
        guide->setAttribute(Qt::WA_DeleteOnClose);
        auto* text = new QTextBrowser(guide);
        text->setObjectName(QStringLiteral("guideText"));
        text->setOpenExternalLinks(true);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, guide);
        // The Close button's rejected signal calls close(), which under WA_DeleteOnClose destroys
        // the dialog and clears the guide pointer.
        connect(buttons, &QDialogButtonBox::rejected, guide.data(), &QDialog::close);
        auto* layout = new QVBoxLayout(guide);
        layout->addWidget(text);
        layout->addWidget(buttons);
        guide->resize(guideSize);
        guide->setWindowTitle(tr("Руководство оператора"));
        // The language is read when the dialog is built; retranslate loads the page again if the
        // language changes while the guide is open.
        text->setSource(guideUrl(Language::current()));
    }
    guide->show();
    guide->raise();
    guide->activateWindow();
}

// The paths are the ones the program uses on this computer, asked where they are decided.
void OperatorHelp::showAbout()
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

void OperatorHelp::showDemonstration()
{
    // Kept so that retranslate can add the suffix back after the form resets the title.
    demonstration = true;
    window->setWindowTitle(window->windowTitle() + tr(" — демонстрация"));
}

void OperatorHelp::retranslate()
{
    // Only a guide that is currently open is updated; it holds a single QTextBrowser, which
    // findChild returns.
    if (guide) {
        guide->setWindowTitle(tr("Руководство оператора"));
        guide->findChild<QTextBrowser*>()->setSource(guideUrl(Language::current()));
    }
    // The suffix is appended to whatever the title is now, so this must run after the form has
    // reset the title, otherwise the suffix appears twice.
    if (demonstration)
        window->setWindowTitle(window->windowTitle() + tr(" — демонстрация"));
}
