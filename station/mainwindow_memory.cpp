// Station profile memory: the list of stored profiles, reading, storing and deleting them.
#include "app/mainwindow.h"

#include "profile/profile.h"
#include "station/profileblock.h"
#include "station/stationlistkeys.h"
#include "station/stationthread.h"
#include "ui_mainwindow.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTableWidget>
#include <QTableWidgetItem>

namespace
{

constexpr int kNoSlot = -1; // a list row whose entry was not received names no slot

constexpr char kWarningTitle[] = QT_TRANSLATE_NOOP("MainWindow", "Предупреждение");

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
    // Sized for the font's resolution; the list is as wide as its columns and shows at least
    // its title row and five profiles.
    table->verticalHeader()->setDefaultSectionSize(scaled(20));
    table->setColumnWidth(0, scaled(30));
    table->setColumnWidth(1, scaled(60));
    table->setColumnWidth(2, scaled(47));
    table->setFixedWidth(2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width() +
                         table->columnWidth(0) + table->columnWidth(1) + table->columnWidth(2));
    table->setMinimumHeight(2 * table->frameWidth() +
                            6 * table->verticalHeader()->defaultSectionSize());
    for (int row = 1; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            auto* item = new QTableWidgetItem;
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            table->setItem(row, column, item);
        }
    }
    for (int row = 1; row <= kStationListRows; ++row)
        slotNumbers[row] = kNoSlot;

    auto* keys = new StationListKeys(
        table, [this](int row) { return isListedRow(row, lastListedRow, slotNumbers); });
    connect(keys, &StationListKeys::rowChosen, this, [this](int row) {
        ui->tableProf->setCurrentCell(row, 1);
        ReadProfToBlock(row, 1);
    });
}

// The tick's last station work: the list check, then what the list tells, then the tick ends.
void MainWindow::refreshStationDirectory()
{
    station->checkList(StationThread::Lane::Tick, directoryRefreshPending != 0,
                       [this](const StationListCheck& check) {
                           applyStationList(check);
                           if (stationProfileLoaded == 1 && ui->redaktor->isChecked()) {
                               for (QAction* action : {ui->save_prof, ui->remove_prof,
                                                       ui->SaveAS_File, ui->Save_File})
                                   action->setEnabled(true);
                               recording->setSavedReportPath(QString());
                               stationProfileLoaded = 0;
                           }
                           if (stationProfileLoaded == 1 && ui->paika->isChecked()) {
                               ui->SaveAS_File->setEnabled(true);
                               ui->Save_File->setEnabled(true);
                               stationProfileLoaded = 0;
                           }
                           checkUnconfirmedStore();
                           HandlerTimer();
                       });
}

void MainWindow::applyStationList(const StationListCheck& check)
{
    listReadScope.reset();
    if (!check.answered)
        return;
    stationProfileCount = check.count;
    if (!check.reread)
        return;

    directoryRefreshPending = 0;
    QTableWidget* table = ui->tableProf;
    for (int row = 1; row <= kStationListRows; ++row) {
        for (int column = 0; column < 3; ++column)
            table->item(row, column)->setText(QStringLiteral(" "));
        slotNumbers[row] = kNoSlot;
    }
    lastListedRow = 0;

    if (stationProfileCount > kStationListRows) {
        if (!listOverflowLogged) {
            logText(tr("В станции %1 профилей, в списке показаны первые %2\n")
                        .arg(stationProfileCount)
                        .arg(kStationListRows));
            listOverflowLogged = true;
        }
    } else {
        listOverflowLogged = false;
    }

    const int listed = qMin(int(check.entries.size()), kStationListRows);
    for (int p = 1; p <= listed; ++p) {
        const std::optional<StationListEntry>& entry = check.entries.at(p - 1);
        if (!entry)
            continue;
        table->item(p, 0)->setText(QString::number(p));
        table->item(p, 1)->setText(entry->name);
        table->item(p, 2)->setText(QString::number(entry->stepCount));
        slotNumbers[p] = entry->slot;
        lastListedRow = p;
        if (profileIsNew && entry->slot == targetSlot) {
            selectedRow = p;
            profileIsNew = 0;
        }
    }
    showTiedRow();
}

bool MainWindow::ReadProfToBlock(int row, int /*column*/)
{
    if (supervision.linkUp != 1)
        return true;
    const int chosen = row > lastListedRow ? 100 : row;
    // The profile read replaces the editor's and the recording: the operator may keep them.
    if (isListedRow(chosen, lastListedRow, slotNumbers) &&
        !confirmReplacing(
            tr("Загрузить профиль «%1»?").arg(ui->tableProf->item(chosen, 1)->text().trimmed()))) {
        showTiedRow();
        return true;
    }
    selectedRow = chosen;

    if (isListedRow(selectedRow, lastListedRow, slotNumbers)) {
        NewProf();
        discardRecording();
        stationProfileLoaded = 1;
        updatePlayStop(PlayStopEvent::ProfileLoaded);
        profileIsNew = 0;
        ui->save_prof->setEnabled(true);

        auto busy = std::make_shared<OperationScope>(feedback, tr("Чтение профиля"));
        station->readStoredProfile(slotNumbers[selectedRow], *profile,
                                   [this, busy](const StationProfileRead& read) {
                                       if (read.named)
                                           profileNameEdit->setText(read.name);
                                       if (read.complete) {
                                           static_cast<ProfileData&>(*profile) = read.profile;
                                           profile->refreshRows();
                                           profile->writeToTable();
                                           GraphProf();
                                       } else {
                                           profile->readFromTable();
                                       }
                                       markProfileClean();
                                       if (!ui->redaktor->isChecked())
                                           setStepCellsEnabled(false);
                                   });
    }

    if (!ui->redaktor->isChecked())
        setStepCellsEnabled(false);
    return true;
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
        QMessageBox::warning(nullptr, tr(kWarningTitle), tr("Нет профиля для удаления"),
                             QMessageBox::Ok);
        return false;
    }
    auto busy = std::make_shared<OperationScope>(feedback, tr("Удаление профиля из станции"));
    station->removeStored(slotNumbers[selectedRow], [busy](const bool&) {});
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
        QMessageBox::warning(nullptr, tr(kWarningTitle), tr("Не выбран профиль станции"),
                             QMessageBox::Ok);
    } else if (isBlankName(profileNameEdit->text())) {
        warnBlankName();
    } else if (profileIsNew) {
        storeInSlot(0); // the station gives the slot
    } else {
        storeInSlot(slotNumbers[selectedRow]);
    }

    GraphProf();
    return false;
}

void MainWindow::storeInSlot(int slot)
{
    if (slot != 0)
        targetSlot = slot;
    unconfirmedStore.reset();
    const quint8 checkCode = profileBlockCrc();
    const QByteArray name6 = nameBytes6(profileNameEdit->text());
    const StepBytes header = profileHeaderBlock(profile->stepCount, name6, checkCode);
    auto busy = std::make_shared<OperationScope>(feedback, tr("Запись профиля в станцию"));
    station->storeProfile(slot, *profile, name6, checkCode,
                          [this, busy, header](const StationProfileWrite& write) mutable {
                              busy.reset(); // before any question
                              applyStore(write, header);
                          });
}

void MainWindow::applyStore(const StationProfileWrite& write, const StepBytes& header)
{
    if (write.slot == 0) {
        warnNotWritten(); // no slot was given for a new profile
        return;
    }
    targetSlot = write.slot;
    if (!write.sent) {
        if (askSendAgain(write.blocksTaken))
            storeInSlot(write.slot);
        return;
    }
    const QString name = profileNameEdit->text().trimmed();
    if (write.stored) {
        ui->remove_prof->setEnabled(true);
        markProfileClean();
        confirmDone(tr("Профиль «%1» сохранен в станции, ячейка %2").arg(name).arg(write.slot));
        return;
    }
    // The station took every block; only the store's answer is missing, so the slot may well
    // hold the profile.
    unconfirmedStore = UnconfirmedStore{write.slot, name, header};
    warnStoreUnconfirmed();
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
        const auto answer =
            QMessageBox::question(this, tr(kWarningTitle),
                                  tr("Профиль с таким именем уже существует.\nПерезаписать его?"),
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
    QMessageBox::warning(this, tr(kWarningTitle), tr("Профиль без имени не записан в станцию"),
                         QMessageBox::Ok);
}

void MainWindow::NewProfStan() {}
