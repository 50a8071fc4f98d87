// Station profile memory: the list of stored profiles, reading, storing and deleting them.
#include "app/mainwindow.h"

#include "profile/profile.h"
#include "station/profileblock.h"
#include "ui_mainwindow.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidgetItem>

namespace
{

constexpr int kEmptyReplyLength = 3;
constexpr int kByteReplyLength = 4;
constexpr int kVarReplyLength = 5;
constexpr int kBlockReplyLength = 11;
constexpr int kNoSlot = -1; // a list row whose entry was not received names no slot

const QString kWarningTitle = QStringLiteral("Предупреждение");

// A row the latest refresh filled from the station; only such a row names a slot.
bool isListedRow(int row, int lastRow, const int* slotTable)
{
    return row >= 1 && row <= lastRow && row <= kStationListRows && slotTable[row] != kNoSlot;
}

// Names are compared as the station holds them: up to six bytes, blank-padded.
QByteArray comparableName(const QString& text)
{
    QByteArray bytes = nameBytes6(text);
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return padName(bytes);
}

// The station pads names with blanks: a name of blanks only is no name.
bool isBlankName(const QString& text)
{
    return comparableName(text).trimmed().isEmpty();
}

} // namespace

void MainWindow::setupStationList()
{
    QTableWidget* table = ui->tableProf;
    table->setColumnWidth(0, 30);
    table->setColumnWidth(1, 60);
    table->setColumnWidth(2, 47);
    for (int row = 1; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            auto* item = new QTableWidgetItem;
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            table->setItem(row, column, item);
        }
    }
    for (int row = 1; row <= kStationListRows; ++row)
        slotNumbers[row] = kNoSlot;
}

void MainWindow::refreshStationDirectory()
{
    frameBuf[2] = quint8(StationVar::ProfileList & 0xFF);
    frameBuf[3] = quint8(StationVar::ProfileList >> 8);
    frameBuild(frameBuf, Cmd::ReadVar, 2);
    if (!exchange(frameBuf, kVarReplyLength))
        return;
    stationProfileCount = frameBuf[2];
    const int listState = frameBuf[3];

    // State 1: the station changed its list; 2 and 3: it is busy with it, so even a pending
    // refresh waits.
    const bool reread =
        listState == 1 || (directoryRefreshPending && listState != 2 && listState != 3);
    if (!reread)
        return;

    directoryRefreshPending = 0;
    QTableWidget* table = ui->tableProf;
    for (int row = 1; row <= kStationListRows; ++row) {
        for (int column = 0; column < 3; ++column)
            table->item(row, column)->setText(QStringLiteral(" "));
        slotNumbers[row] = kNoSlot;
    }
    lastListedRow = 0;

    const int listed = qMin(stationProfileCount, kStationListRows);
    if (stationProfileCount > kStationListRows) {
        if (!listOverflowLogged) {
            logText(QStringLiteral("В станции %1 профилей, в списке показаны первые %2\n")
                        .arg(stationProfileCount)
                        .arg(kStationListRows));
            listOverflowLogged = true;
        }
    } else {
        listOverflowLogged = false;
    }

    OperationScope busy(feedback, QStringLiteral("Чтение списка профилей"));
    for (int p = 1; p <= listed; ++p) {
        feedback.step(p, listed);
        frameBuf[2] = quint8(p);
        frameBuild(frameBuf, Cmd::ReadListEntry, 1);
        if (!exchange(frameBuf, kBlockReplyLength))
            continue;
        const int slot = frameBuf[9];
        table->item(p, 0)->setText(QString::number(p));
        table->item(p, 1)->setText(nameFromBytes(frameBuf + 3, kNameBytes));
        table->item(p, 2)->setText(QString::number(frameBuf[2]));
        slotNumbers[p] = slot;
        lastListedRow = p;
        if (profileIsNew && slot == targetSlot) {
            selectedRow = p;
            profileIsNew = 0;
        }
    }

    frameBuf[2] = quint8(StationVar::ProfileList & 0xFF);
    frameBuf[3] = quint8(StationVar::ProfileList >> 8);
    frameBuf[4] = 0;
    frameBuf[5] = 0;
    frameBuild(frameBuf, Cmd::WriteVar, 4);
    exchange(frameBuf, kEmptyReplyLength);
    showTiedRow();
}

bool MainWindow::ReadProfToBlock(int row, int /*column*/)
{
    if (linkUp != 1)
        return true;
    selectedRow = row > lastListedRow ? 100 : row;

    bool ok = true;
    if (isListedRow(selectedRow, lastListedRow, slotNumbers)) {
        NewProf();
        stationProfileLoaded = 1;
        if (ui->paika->isChecked())
            ui->PlayStop->setEnabled(true);
        profileIsNew = 0;
        ui->save_prof->setEnabled(true);

        ok = false;
        OperationScope busy(feedback, QStringLiteral("Чтение профиля"));
        frameBuf[2] = quint8(slotNumbers[selectedRow]);
        frameBuild(frameBuf, Cmd::SelectStored, 1);
        if (exchange(frameBuf, kBlockReplyLength)) {
            frameBuf[2] = 0;
            frameBuild(frameBuf, Cmd::ReadBlock, 1);
            if (exchange(frameBuf, kBlockReplyLength)) {
                profileNameEdit->setText(nameFromBytes(frameBuf + 3, kNameBytes));
                const int count = frameBuf[2];
                ok = count <= kMaxSteps;
                for (int k = 1; ok && k <= count; ++k) {
                    feedback.step(k, count);
                    frameBuf[2] = quint8(k);
                    frameBuild(frameBuf, Cmd::ReadBlock, 1);
                    ok = exchange(frameBuf, kBlockReplyLength);
                    if (ok)
                        decodeStep(*profile, k, frameBuf + 2);
                }
            }
        }

        if (ok) {
            profile->refreshRows();
            profile->writeToTable();
            GraphProf();
        } else {
            profile->readFromTable();
        }
    }

    if (!ui->redaktor->isChecked())
        setStepCellsEnabled(false);
    return ok;
}

void MainWindow::RemoveProfStan()
{
    // Asked here, ahead of the slot that deletes, so that No leaves every command as it was.
    if (!confirmDelete()) {
        deleteDeclined = true;
        return;
    }
    ui->remove_prof->setEnabled(false);
    ui->SaveAS_File->setEnabled(false);
    ui->Save_File->setEnabled(false);
    ui->save_prof->setEnabled(false);
}

bool MainWindow::Clear_Data_Prof()
{
    if (deleteDeclined) {
        deleteDeclined = false;
        return false;
    }
    directoryRefreshPending = 1;
    ui->remove_prof->setEnabled(false);
    if (!isListedRow(selectedRow, lastListedRow, slotNumbers)) {
        QMessageBox::warning(nullptr, kWarningTitle, QStringLiteral("Нет профиля для удаления"),
                             QMessageBox::Ok);
        return false;
    }
    OperationScope busy(feedback, QStringLiteral("Удаление профиля из станции"));
    frameBuf[2] = quint8(slotNumbers[selectedRow]);
    frameBuild(frameBuf, Cmd::Delete, 1);
    exchange(frameBuf, kEmptyReplyLength);
    if (!overwriteConfirmed)
        NewProf();
    overwriteConfirmed = 0;
    return false;
}

void MainWindow::SaveProfStan()
{
    SaveProf();
}

bool MainWindow::SaveProf()
{
    directoryRefreshPending = 1;
    profile->readFromTable();

    if (skipNextRamLoad) {
        skipNextRamLoad = 0;
        warnCheckCode();
    } else if (!profileIsNew && !isListedRow(selectedRow, lastListedRow, slotNumbers)) {
        // Without a listed row no slot is known to hold this profile: refuse rather than guess.
        QMessageBox::warning(nullptr, kWarningTitle, QStringLiteral("Не выбран профиль станции"),
                             QMessageBox::Ok);
    } else if (isBlankName(profileNameEdit->text())) {
        warnBlankName();
    } else if (profileIsNew) {
        frameBuild(frameBuf, Cmd::NewSlot, 0);
        if (exchange(frameBuf, kByteReplyLength))
            storeInSlot(frameBuf[2]);
        else
            warnNotWritten();
    } else {
        storeInSlot(slotNumbers[selectedRow]);
    }

    GraphProf();
    return false;
}

void MainWindow::storeInSlot(int slot)
{
    targetSlot = slot;
    OperationScope busy(feedback, QStringLiteral("Запись профиля в станцию"));
    bool stored = sendProfileBlocks();
    if (stored) {
        frameBuf[2] = quint8(targetSlot);
        frameBuild(frameBuf, Cmd::Store, 1);
        stored = exchange(frameBuf, kEmptyReplyLength);
    }
    if (stored) {
        ui->remove_prof->setEnabled(true);
        confirmDone(QStringLiteral("Профиль «%1» сохранен в станции, ячейка %2")
                        .arg(profileNameEdit->text().trimmed())
                        .arg(targetSlot));
    } else {
        warnNotWritten();
    }
}

void MainWindow::SaveAsProfStan()
{
    overwriteConfirmed = 0;
    if (isBlankName(profileNameEdit->text())) {
        warnBlankName();
        return;
    }
    const QByteArray name = comparableName(profileNameEdit->text());

    bool matched = false;
    int chosenSlot = kNoSlot;
    const int rows = qMin(stationProfileCount, kStationListRows);
    for (int r = 1; r <= rows; ++r) {
        // The question runs a nested event loop in which polls may refresh the list.
        if (!isListedRow(r, lastListedRow, slotNumbers))
            continue;
        if (comparableName(ui->tableProf->item(r, 1)->text()) != name)
            continue;
        matched = true;
        // The row asked about names this slot now; a refresh during the question may give the
        // row to another profile.
        const int slot = slotNumbers[r];
        const auto answer = QMessageBox::question(
            this, kWarningTitle,
            QStringLiteral("Профиль с таким именем уже существует.\nПерезаписать его?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes) {
            overwriteConfirmed = 1;
            chosenSlot = slot;
        }
    }

    if (!matched) {
        profileIsNew = 1;
        SaveProf();
    }
    if (overwriteConfirmed) {
        // The row that lists the chosen slot now; none when it has gone from the list.
        selectedRow = 100;
        for (int r = 1; r <= qMin(lastListedRow, kStationListRows); ++r) {
            if (isListedRow(r, lastListedRow, slotNumbers) && slotNumbers[r] == chosenSlot)
                selectedRow = r;
        }
        SaveProf();
    }
}

void MainWindow::warnBlankName()
{
    QMessageBox::warning(this, kWarningTitle,
                         QStringLiteral("Профиль без имени не записан в станцию"), QMessageBox::Ok);
}

void MainWindow::NewProfStan() {}
