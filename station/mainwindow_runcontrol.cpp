// Run control: the working profile in the station, and starting and stopping its run.
#include "app/mainwindow.h"

#include "profile/profile.h"
#include "station/profileblock.h"
#include "ui_mainwindow.h"

#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <cstring>

namespace
{

constexpr int kEmptyReplyLength = 3;
constexpr quint8 kBlockFrameLength = 1 + kStepBlockSize; // block number + 8 bytes

} // namespace

quint8 MainWindow::profileBlockCrc()
{
    profile->readFromTable();
    return profileBlockChecksum(*profile, profileNameEdit->text());
}

bool MainWindow::sendProfileBlocks()
{
    const quint8 crc = profileBlockCrc();
    // A failed exchange resets the editor's profile (link fall-back); the steps still to be
    // sent come from this copy, never from the reset profile.
    const ProfileData snapshot = *profile;
    const int n = qMin<int>(snapshot.stepCount, kMaxSteps);
    const QByteArray name = nameBytes6(profileNameEdit->text());

    frameBuf[2] = 0;
    frameBuf[3] = quint8(n);
    std::memcpy(frameBuf + 4, name.constData(), kNameBytes);
    frameBuf[10] = crc;
    frameBuild(frameBuf, Cmd::WriteBlock, kBlockFrameLength);
    if (!exchange(frameBuf, kEmptyReplyLength))
        return false;

    // A lost step would leave the station's profile mixed from old and new blocks under the
    // new header: stop at the first failure and let the caller say so.
    for (int k = 1; k <= n; ++k) {
        feedback.step(k, n);
        const StepBytes bytes = encodeStep(snapshot.steps[k - 1]);
        frameBuf[2] = quint8(k);
        std::memcpy(frameBuf + 3, bytes.data(), kStepBlockSize);
        frameBuild(frameBuf, Cmd::WriteBlock, kBlockFrameLength);
        if (!exchange(frameBuf, kEmptyReplyLength))
            return false;
    }
    return true;
}

void MainWindow::warnNotWritten()
{
    QMessageBox::warning(this, QStringLiteral("Предупреждение"),
                         QStringLiteral("Профиль не записан в станцию"), QMessageBox::Ok);
}

void MainWindow::warnCheckCode()
{
    QMessageBox::warning(this, QStringLiteral("Предупреждение"),
                         QStringLiteral("Ошибка контрольного кода"), QMessageBox::Ok);
}

bool MainWindow::RAM_prof_load()
{
    loadWorkingProfile();
    return false;
}

bool MainWindow::loadWorkingProfile()
{
    profile->readFromTable();
    if (skipNextRamLoad) {
        skipNextRamLoad = 0;
        warnCheckCode();
        return false;
    }
    OperationScope busy(feedback, QStringLiteral("Загрузка профиля в станцию"));
    if (sendProfileBlocks()) {
        confirmDone(QStringLiteral("Профиль «%1» загружен в станцию")
                        .arg(profileNameEdit->text().trimmed()));
        return true;
    }
    // The station's working memory holds a broken profile: nothing may start it.
    ui->PlayStop->setEnabled(false);
    warnNotWritten();
    return false;
}

bool MainWindow::Play_Stop()
{
    quint8 run = 0;
    if (ui->PlayStop->isChecked()) {
        ui->PlayStop->setIcon(QIcon(QStringLiteral(":/images/Stop.png")));
        ui->PlayStop->setText(QStringLiteral("Остановить"));
        run = 1;
    } else {
        setRowHighlight(highlightRow, false);
        ui->PlayStop->setIcon(QIcon(QStringLiteral(":/images/Play.png")));
        ui->PlayStop->setText(QStringLiteral("Выполнить"));
    }
    frameBuf[2] = run;
    frameBuild(frameBuf, Cmd::RunControl, 1);
    return exchange(frameBuf, kEmptyReplyLength);
}
