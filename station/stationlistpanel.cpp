/*
 * Keeps the table of the station's stored profiles in step with the station, and turns the
 * operator's list actions into station requests. Each tick's list check (refresh) lands in
 * applyList, which fills the rows from the entries and keeps a map from row to slot. isListedRow,
 * m_selectedRow and m_profileIsNew tie the table to the editor's profile. Reads, deletes and
 * stores go through StationThread, and the callback holds an OperationScope so the feedback lasts
 * until the reply arrives. A store whose answer was lost is judged later by StoreCheck against a
 * following list read.
 */
#include "station/stationlistpanel.h"

#include "profile/profile.h"
#include "station/operationfeedback.h"
#include "station/stationcommands.h"
#include "station/stationlistkeys.h"
#include "station/stationthread.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTableWidgetItem>

namespace
{

constexpr int kNoSlot = -1; // a list row whose entry was not received names no slot
constexpr int kNoRow = 100; // the selection when a click or a store found no listed row

constexpr char kWarningTitle[] = QT_TRANSLATE_NOOP("StationListPanel", "Предупреждение");

// The station pads names with blanks: a name of blanks only is no name.
bool isBlankName(const QString& text)
{
    return comparableName(text).trimmed().isEmpty();
}

} // namespace

StationListPanel::StationListPanel(const StationListWidgets& widgets, StationThread* station,
                                   Profile* profile, OperationFeedback* feedback,
                                   StationListHooks hooks, QObject* parent)
    : QObject(parent), m_ui(widgets), m_station(station), m_profile(profile), m_feedback(feedback),
      m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("stationListPanel"));
    QTableWidget* table = m_ui.list;
    // Row 0 is left alone; from row 1 on, every cell gets an item that cannot be edited, so
    // applyList can set texts without creating items.
    for (int row = 1; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            auto* item = new QTableWidgetItem;
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            table->setItem(row, column, item);
        }
    }
    for (int row = 1; row <= kStationListRows; ++row)
        m_slotNumbers[row] = kNoSlot;

    // Keys choose only rows isListedRow accepts, and a chosen row is handled as a click would be:
    // the current cell moves to the name column and readStored asks before loading.
    auto* keys = new StationListKeys(table, [this](int row) { return isListedRow(row); });
    connect(keys, &StationListKeys::rowChosen, this, [this](int row) {
        m_ui.list->setCurrentCell(row, 1);
        readStored(row);
    });
}

StationListPanel::~StationListPanel() = default;

bool StationListPanel::isListedRow(int row) const
{
    // A row whose entry reply was lost has no slot, so it stays unlisted even below
    // m_lastListedRow.
    return row >= 1 && row <= m_lastListedRow && row <= kStationListRows &&
           m_slotNumbers[row] != kNoSlot;
}

int StationListPanel::slotOfRow(int row) const
{
    return row >= 1 && row <= kStationListRows ? m_slotNumbers[row] : kNoSlot;
}

// Boxes belong to the window the list is in.
QWidget* StationListPanel::dialogParent() const
{
    return m_ui.list->window();
}

void StationListPanel::refresh()
{
    // Runs as a follow-up of the current tick, so no operator request comes between the status
    // poll and this list check.
    m_station->checkList(StationThread::Lane::Tick, m_refreshPending,
                         [this](const StationListCheck& check) {
                             applyList(check);
                             // Once the list has been checked after a stored profile was loaded,
                             // the commands for the current mode are enabled again; the flag is
                             // cleared so later ticks leave them alone.
                             if (m_stationProfileLoaded && m_ui.redaktor->isChecked()) {
                                 for (QAction* action : {m_ui.storeProfile, m_ui.removeProfile,
                                                         m_ui.saveProfileAs, m_ui.saveProfileFile})
                                     action->setEnabled(true);
                                 m_hooks.forgetSavedReport();
                                 m_stationProfileLoaded = false;
                             }
                             if (m_stationProfileLoaded && m_ui.paika->isChecked()) {
                                 m_ui.saveProfileAs->setEnabled(true);
                                 m_ui.saveProfileFile->setEnabled(true);
                                 m_stationProfileLoaded = false;
                             }
                             // The unconfirmed store is judged only after applyList has taken in
                             // the fresh entries.
                             checkUnconfirmedStore();
                             // Ends the held tick, which lets the operator's queued requests run.
                             m_hooks.endTick();
                         });
}

void StationListPanel::noteListRead()
{
    // The tick reads the entries only when the list changed: the operation shows then.
    if (!m_listReadScope)
        m_listReadScope =
            std::make_unique<OperationScope>(*m_feedback, tr("Чтение списка профилей"));
}

void StationListPanel::forgetList()
{
    // Dropping m_lastListedRow makes every row unlisted at once, before the reread arrives.
    m_lastListedRow = 0;
    requestRefresh();
}

void StationListPanel::applyList(const StationListCheck& check)
{
    // The scope ends with every answer, even an unanswered check, so the progress never stays up.
    m_listReadScope.reset();
    if (!check.answered)
        return;
    m_stationProfileCount = check.count;
    // Without a reread only the count is new, and the table keeps its previous entries.
    if (!check.reread)
        return;

    m_refreshPending = false;
    QTableWidget* table = m_ui.list;
    // Every row is cleared first, so a row whose entry reply was lost shows blank and unlisted
    // rather than an older profile.
    for (int row = 1; row <= kStationListRows; ++row) {
        for (int column = 0; column < 3; ++column)
            table->item(row, column)->setText(QStringLiteral(" "));
        m_slotNumbers[row] = kNoSlot;
        m_entries[row].reset();
    }
    m_lastListedRow = 0;

    // A count above the table's rows is logged once, and logged again only after the count has fit
    // in between.
    if (m_stationProfileCount > kStationListRows) {
        if (!m_listOverflowLogged) {
            m_hooks.logText(tr("В станции %1 профилей, в списке показаны первые %2\n")
                                .arg(m_stationProfileCount)
                                .arg(kStationListRows));
            m_listOverflowLogged = true;
        }
    } else {
        m_listOverflowLogged = false;
    }

    // Position p of the station list goes to row p: with entries 1 and 3 answered and 2 lost, rows
    // 1 and 3 are listed, row 2 stays blank, and m_lastListedRow becomes 3.
    const int listed = qMin(int(check.entries.size()), kStationListRows);
    for (int p = 1; p <= listed; ++p) {
        const std::optional<StationListEntry>& entry = check.entries.at(p - 1);
        if (!entry)
            continue;
        table->item(p, 0)->setText(QString::number(p));
        table->item(p, 1)->setText(entry->name);
        table->item(p, 2)->setText(QString::number(entry->stepCount));
        m_slotNumbers[p] = entry->slot;
        m_entries[p] = entry;
        m_lastListedRow = p;
        // A profile stored into a slot the station gave becomes the selected row once that slot
        // shows up in the list, and stops being new.
        if (m_profileIsNew && entry->slot == m_targetSlot) {
            m_selectedRow = p;
            m_profileIsNew = false;
        }
    }
    showTiedRow();
}

void StationListPanel::showTiedRow()
{
    // A new profile, or a selected row that is not listed, clears the highlight rather than
    // pointing at a profile other than the editor's.
    if (!m_profileIsNew && isListedRow(m_selectedRow))
        m_ui.list->setCurrentCell(m_selectedRow, 1,
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        m_ui.list->clearSelection();
}

void StationListPanel::readStored(int row)
{
    if (!m_hooks.linkUp())
        return;
    // A click below the last listed row becomes kNoRow, which isListedRow rejects, so nothing is
    // read.
    const int chosen = row > m_lastListedRow ? kNoRow : row;
    // The profile read replaces the editor's and the recording: the operator may keep them.
    if (isListedRow(chosen) &&
        !m_hooks.confirmReplacing(
            tr("Загрузить профиль «%1»?").arg(m_ui.list->item(chosen, 1)->text().trimmed()))) {
        // Declining puts the highlight back on the row tied to the editor.
        showTiedRow();
        return;
    }
    m_selectedRow = chosen;

    if (isListedRow(m_selectedRow)) {
        // The editor and the recording are cleared before the read, and the profile is no longer
        // new, so a later store goes to this row's slot.
        m_hooks.newProfile();
        m_hooks.discardRecording();
        m_stationProfileLoaded = true;
        m_hooks.profileLoaded();
        m_profileIsNew = false;
        m_ui.storeProfile->setEnabled(true);

        // Shared with the callback, so the feedback lasts until the read's answer arrives.
        auto busy = std::make_shared<OperationScope>(*m_feedback, tr("Чтение профиля"));
        m_station->readStoredProfile(m_slotNumbers[m_selectedRow], *m_profile,
                                     [this, busy](const StationProfileRead& read) {
                                         if (read.named)
                                             m_ui.profileName->setText(read.name);
                                         // Only a complete read replaces the editor's profile;
                                         // otherwise the editor keeps what it held.
                                         if (read.complete) {
                                             static_cast<ProfileData&>(*m_profile) = read.profile;
                                             m_profile->refreshTable();
                                             m_hooks.drawProfile();
                                         } else {
                                             m_profile->settle();
                                         }
                                         m_hooks.markProfileClean();
                                         if (!m_ui.redaktor->isChecked())
                                             m_hooks.setStepCellsEnabled(false);
                                     });
    }

    // Outside the editing mode the step cells stay disabled whatever row was chosen.
    if (!m_ui.redaktor->isChecked())
        m_hooks.setStepCellsEnabled(false);
}

bool StationListPanel::confirmDelete()
{
    if (!isListedRow(m_selectedRow))
        return true; // nothing will be deleted; the delete says so
    const QString name = m_ui.list->item(m_selectedRow, 1)->text().trimmed();
    return QMessageBox::question(
               dialogParent(), tr(kWarningTitle), tr("Удалить профиль «%1» из станции?").arg(name),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void StationListPanel::askDelete()
{
    // Asked here, ahead of the delete, so that No leaves every command as it was.
    if (!confirmDelete()) {
        // Remembered so that the delete which follows returns without doing anything.
        m_deleteDeclined = true;
        return;
    }
    // After Yes, the commands that act on the selected profile are switched off.
    m_ui.removeProfile->setEnabled(false);
    m_ui.saveProfileAs->setEnabled(false);
    m_ui.saveProfileFile->setEnabled(false);
    m_ui.storeProfile->setEnabled(false);
}

void StationListPanel::deleteStored()
{
    // Consumes the No from askDelete; the flag covers one delete only.
    if (m_deleteDeclined) {
        m_deleteDeclined = false;
        return;
    }
    // The list is reread after every delete that askDelete let through, including one that finds
    // no profile to delete.
    m_refreshPending = true;
    m_ui.removeProfile->setEnabled(false);
    if (!isListedRow(m_selectedRow)) {
        QMessageBox::warning(nullptr, tr(kWarningTitle), tr("Нет профиля для удаления"),
                             QMessageBox::Ok);
        return;
    }
    auto busy = std::make_shared<OperationScope>(*m_feedback, tr("Удаление профиля из станции"));
    // The callback only holds the scope; the list read that follows shows what the station now
    // holds.
    m_station->removeStored(m_slotNumbers[m_selectedRow], [busy](const bool&) {});
    // A delete that follows a confirmed overwrite keeps the editor's profile; any other delete
    // starts a new one.
    if (!m_overwriteConfirmed)
        m_hooks.newProfile();
    m_overwriteConfirmed = false;
}

void StationListPanel::store()
{
    // Every store attempt, refused or sent, asks for the list to be reread.
    m_refreshPending = true;
    m_profile->settle();

    // The checks run in order: damaged check code, unknown slot, blank name. Only then is a slot
    // chosen, 0 for a new profile.
    if (m_hooks.takeDamagedProfile()) {
        m_hooks.warnCheckCode();
    } else if (!m_profileIsNew && !isListedRow(m_selectedRow)) {
        // Without a listed row no slot is known to hold this profile: refuse rather than guess.
        QMessageBox::warning(nullptr, tr(kWarningTitle), tr("Не выбран профиль станции"),
                             QMessageBox::Ok);
    } else if (isBlankName(m_ui.profileName->text())) {
        warnBlankName();
    } else if (m_profileIsNew) {
        storeInSlot(0); // the station gives the slot
    } else {
        storeInSlot(m_slotNumbers[m_selectedRow]);
    }

    m_hooks.drawProfile();
}

void StationListPanel::storeInSlot(int slot)
{
    // For slot 0, m_targetSlot keeps its old value until applyStore learns the slot the station
    // gave.
    if (slot != 0)
        m_targetSlot = slot;
    // A new store replaces any unconfirmed store still waiting for the list.
    m_storeCheck.forget();
    const quint8 checkCode = m_hooks.profileCheckCode();
    const QByteArray name6 = nameBytes6(m_ui.profileName->text());
    // The header as the station receives it, kept for StoreCheck to compare with the listed entry
    // later.
    const StepBytes header = profileHeaderBlock(m_profile->stepCount, name6, checkCode);
    auto busy = std::make_shared<OperationScope>(*m_feedback, tr("Запись профиля в станцию"));
    const bool freshSlot = slot == 0;
    m_station->storeProfile(
        slot, *m_profile, name6, checkCode,
        [this, busy, header, freshSlot](const StationProfileWrite& write) mutable {
            busy.reset(); // before any question
            applyStore(write, header, freshSlot);
        });
}

void StationListPanel::applyStore(const StationProfileWrite& write, const StepBytes& header,
                                  bool freshSlot)
{
    // write.slot stays 0 only when no slot was asked for and none was handed out.
    if (write.slot == 0) {
        m_hooks.warnNotWritten(); // no slot was given for a new profile
        return;
    }
    m_targetSlot = write.slot;
    if (!write.sent) {
        // Yes sends the whole profile again into the slot now known, so a retry after a fresh slot
        // does not ask for another one.
        if (askSendAgain(write.blocksTaken))
            storeInSlot(write.slot);
        return;
    }
    const QString name = m_ui.profileName->text().trimmed();
    if (write.stored) {
        m_ui.removeProfile->setEnabled(true);
        m_hooks.markProfileClean();
        m_hooks.confirmDone(
            tr("Профиль «%1» сохранен в станции, ячейка %2").arg(name).arg(write.slot));
        return;
    }
    // The station took every block; only the store's answer is missing, so the slot may well
    // hold the profile. The list read after this tells what it holds.
    m_storeCheck.expect(write.slot, name, header, freshSlot);
    // StoreCheck waits until the entries have been reread.
    m_refreshPending = true;
    QMessageBox::warning(dialogParent(), tr(kWarningTitle), m_storeCheck.unconfirmedText(),
                         QMessageBox::Ok);
}

void StationListPanel::storeAs()
{
    m_overwriteConfirmed = false;
    if (isBlankName(m_ui.profileName->text())) {
        warnBlankName();
        return;
    }
    const QByteArray name = comparableName(m_ui.profileName->text());

    bool matched = false;
    int chosenSlot = kNoSlot;
    // Only the rows covered by the station's count are searched, and never more than the table
    // holds.
    const int rows = qMin(m_stationProfileCount, kStationListRows);
    for (int r = 1; r <= rows; ++r) {
        // The question runs a nested event loop in which polls may refresh the list.
        if (!isListedRow(r))
            continue;
        if (comparableName(m_ui.list->item(r, 1)->text()) != name)
            continue;
        matched = true;
        // The row asked about names this slot now; a refresh during the question may give the
        // row to another profile.
        const int slot = m_slotNumbers[r];
        const auto answer =
            QMessageBox::question(dialogParent(), tr(kWarningTitle),
                                  tr("Профиль с таким именем уже существует.\nПерезаписать его?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        // Every matching row asks in turn; the last Yes decides the slot, and a later No keeps an
        // earlier Yes.
        if (answer == QMessageBox::Yes) {
            m_overwriteConfirmed = true;
            chosenSlot = slot;
        }
    }

    // With no matching name the profile goes into a slot the station gives; when names matched but
    // every answer was No, nothing is stored.
    if (!matched) {
        m_profileIsNew = true;
        store();
    }
    if (m_overwriteConfirmed) {
        // The row that lists the chosen slot now; none when it has gone from the list.
        m_selectedRow = kNoRow;
        // The row is looked up again after the questions, since a refresh during them may have
        // moved the slot; it is kNoRow when the slot has gone.
        for (int r = 1; r <= qMin(m_lastListedRow, kStationListRows); ++r) {
            if (isListedRow(r) && m_slotNumbers[r] == chosenSlot)
                m_selectedRow = r;
        }
        store();
    }
}

void StationListPanel::warnBlankName()
{
    QMessageBox::warning(dialogParent(), tr(kWarningTitle),
                         tr("Профиль без имени не записан в станцию"), QMessageBox::Ok);
}

bool StationListPanel::askSendAgain(int blocksTaken)
{
    // blocksTaken 0 means the header was not acknowledged; otherwise it is the step that was lost:
    // 3 means the header and steps 1 and 2 were taken and step 3 failed.
    const QString where = blocksTaken == 0
                              ? tr("Станция не подтвердила заголовок профиля: профиль в ее рабочей "
                                   "памяти может быть неполным.")
                              : tr("Связь прервалась при передаче шага %1 из %2: профиль в рабочей "
                                   "памяти станции неполный.")
                                    .arg(blocksTaken)
                                    .arg(qMin<int>(m_profile->stepCount, kMaxSteps));
    const auto answer = QMessageBox::question(
        dialogParent(), tr(kWarningTitle),
        tr("Профиль не записан в станцию.\n%1\nОтправить профиль снова?").arg(where),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    return answer == QMessageBox::Yes;
}

void StationListPanel::checkUnconfirmedStore()
{
    // Once the station answers again and the list has been read since, and never under another
    // dialog. The list's entries are all it takes: nothing more goes to the station.
    if (!m_storeCheck.pending() || !m_hooks.linkUp() || m_refreshPending ||
        QApplication::activeModalWidget())
        return;

    // One row per position the count covers, in list order, and empty where an entry was lost.
    QVector<std::optional<StationListEntry>> rows;
    const int listed = qMin(m_stationProfileCount, kStationListRows);
    for (int r = 1; r <= listed; ++r)
        rows.append(m_entries[r]);
    const StoreCheck::Next next = m_storeCheck.afterList(rows, m_stationProfileCount);
    switch (next.action) {
    case StoreCheck::Next::Action::None:
        return;
    case StoreCheck::Next::Action::RereadList:
        // StoreCheck needs a fresh list: the next tick rereads the entries and this check runs
        // again.
        m_refreshPending = true;
        return;
    case StoreCheck::Next::Action::Tell:
        tellStoreCheck(next);
        return;
    }
}

void StationListPanel::tellStoreCheck(const StoreCheck::Next& verdict)
{
    // Forgotten before telling, so the next tick does not tell it again.
    m_storeCheck.forget();

    const bool stored = verdict.stored;
    if (stored && m_ui.redaktor->isChecked())
        m_ui.removeProfile->setEnabled(true);
    // Told from the event loop, after the poll that found it out.
    const QString text = verdict.text;
    // Queued, so the box opens from the event loop after refresh has ended the tick, not inside
    // the tick's callback.
    QMetaObject::invokeMethod(
        this,
        [this, stored, text] {
            if (stored)
                QMessageBox::information(dialogParent(), tr("Запись профиля"), text,
                                         QMessageBox::Ok);
            else
                QMessageBox::warning(dialogParent(), tr(kWarningTitle), text, QMessageBox::Ok);
        },
        Qt::QueuedConnection);
}
