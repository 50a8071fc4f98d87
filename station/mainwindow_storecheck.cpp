// What a profile transfer that the line cut short left in the station: the offer to send an
// incomplete profile again, and the check of a store whose acknowledgement was lost.
#include "app/mainwindow.h"

#include "profile/profile.h"
#include "station/profileblock.h"
#include "station/stationthread.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidgetItem>

namespace
{

constexpr char kWarningTitle[] = QT_TRANSLATE_NOOP("MainWindow", "Предупреждение");

} // namespace

bool MainWindow::askSendAgain(int blocksTaken)
{
    const QString where = blocksTaken == 0
                              ? tr("Станция не подтвердила заголовок профиля: профиль в ее рабочей "
                                   "памяти может быть неполным.")
                              : tr("Связь прервалась при передаче шага %1 из %2: профиль в рабочей "
                                   "памяти станции неполный.")
                                    .arg(blocksTaken)
                                    .arg(qMin<int>(profile->stepCount, kMaxSteps));
    const auto answer = QMessageBox::question(
        this, tr(kWarningTitle),
        tr("Профиль не записан в станцию.\n%1\nОтправить профиль снова?").arg(where),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    return answer == QMessageBox::Yes;
}

void MainWindow::warnStoreUnconfirmed()
{
    QMessageBox::warning(this, tr(kWarningTitle),
                         tr("Станция не подтвердила запись профиля «%1» в ячейку %2.\n"
                            "Когда связь восстановится, программа проверит, что "
                            "хранится в ячейке.")
                             .arg(unconfirmedStore->name)
                             .arg(unconfirmedStore->slot),
                         QMessageBox::Ok);
}

void MainWindow::checkUnconfirmedStore()
{
    // Once the station answers again and the list has been read since, and never under another
    // dialog or while the station runs a profile (selecting a slot changes its working profile).
    if (!unconfirmedStore || supervision.linkUp != 1 || directoryRefreshPending ||
        runMonitor.currentStep() != 0 || QApplication::activeModalWidget())
        return;
    const UnconfirmedStore store = *unconfirmedStore;

    int row = 0;
    const int listed = qMin(stationProfileCount, kStationListRows);
    for (int r = 1; r <= listed; ++r) {
        if (slotNumbers[r] < 0) {
            // An entry did not arrive: the slot may be that one. Read the list again first.
            directoryRefreshPending = 1;
            return;
        }
        if (slotNumbers[r] == store.slot)
            row = r;
    }

    bool stored = false;
    QString text;
    if (row == 0 && stationProfileCount > kStationListRows) {
        // Slots past the listed rows are never read: the list cannot tell.
        text = tr("Связь восстановлена, но проверить запись профиля «%1» в ячейку %2 "
                  "не удалось: в станции больше %3 профилей.")
                   .arg(store.name)
                   .arg(store.slot)
                   .arg(kStationListRows);
    } else if (row == 0) {
        text = tr("Связь восстановлена: профиль «%1» не записан в станцию, ячейка %2 "
                  "пуста.")
                   .arg(store.name)
                   .arg(store.slot);
    } else {
        // The list shows name and step count only; the header block's check code tells the
        // profile sent from an older one of the same name.
        station->readStoredHeader(StationThread::Lane::Tick, store.slot,
                                  [this, row](const std::optional<StepBytes>& header) {
                                      if (header && unconfirmedStore)
                                          compareStoredHeader(row, *header);
                                  });
        return;
    }
    tellStoreCheck(stored, text);
}

void MainWindow::compareStoredHeader(int row, const StepBytes& header)
{
    const UnconfirmedStore store = *unconfirmedStore;
    const bool stored = header == store.header;
    const QString listedName = ui->tableProf->item(row, 1)->text().trimmed();
    const bool sameName =
        listedName == nameFromBytes(store.header.data() + 1, kNameBytes).trimmed();
    QString text;
    if (stored)
        text = tr("Связь восстановлена: профиль «%1» записан в станцию, ячейка %2.")
                   .arg(store.name)
                   .arg(store.slot);
    else
        text = tr("Связь восстановлена: профиль «%1» не записан в станцию, в ячейке "
                  "%2 хранится %3 «%4», шагов: %5.")
                   .arg(store.name)
                   .arg(store.slot)
                   .arg(sameName ? tr("прежняя версия профиля") : tr("профиль"))
                   .arg(listedName, ui->tableProf->item(row, 2)->text().trimmed());
    tellStoreCheck(stored, text);
}

void MainWindow::tellStoreCheck(bool stored, const QString& text)
{
    unconfirmedStore.reset();

    if (stored && ui->redaktor->isChecked())
        ui->remove_prof->setEnabled(true);
    // Told from the event loop, after the poll that found it out.
    QMetaObject::invokeMethod(
        this,
        [this, stored, text] {
            if (stored)
                QMessageBox::information(this, tr("Запись профиля"), text, QMessageBox::Ok);
            else
                QMessageBox::warning(this, tr(kWarningTitle), text, QMessageBox::Ok);
        },
        Qt::QueuedConnection);
}
