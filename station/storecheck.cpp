/*
 * Tracks at most one store whose answer was lost and turns a later list read into what the
 * operator is told. expect records the slot, name, header block and whether the slot was fresh.
 * afterList scans the rows the list holds and asks for another read when a row is missing. If the
 * store's slot is listed, verdict judges that entry; otherwise the text says whether the slot is
 * empty or lies past the rows read. forget drops the record, and without one afterList returns
 * Action::None and unconfirmedText returns an empty string.
 */
#include "station/storecheck.h"

void StoreCheck::expect(int slot, const QString& name, const StepBytes& header, bool freshSlot)
{
    // A second expect replaces the first, so only the latest store is checked.
    m_store = Store{slot, name, header, freshSlot};
}

QString StoreCheck::unconfirmedText() const
{
    if (!m_store)
        return QString();
    return tr("Станция не подтвердила запись профиля «%1» в ячейку %2.\n"
              "Когда связь восстановится, программа проверит, что "
              "хранится в ячейке.")
        .arg(m_store->name)
        .arg(m_store->slot);
}

StoreCheck::Next StoreCheck::afterList(const QVector<std::optional<StationListEntry>>& rows,
                                       int stationCount) const
{
    Next next;
    if (!m_store)
        return next;
    const Store& store = *m_store;

    const StationListEntry* listed = nullptr;
    // The first missing row ends the scan with RereadList, even when an earlier row already
    // matched the slot. With rows {slot 3, none} and a store into slot 3, the list is read again.
    for (const std::optional<StationListEntry>& row : rows) {
        if (!row) {
            next.action = Next::Action::RereadList;
            return next;
        }
        // When a slot appears in two rows, the later row wins.
        if (row->slot == store.slot)
            listed = &*row;
    }
    if (listed)
        return verdict(*listed);

    next.action = Next::Action::Tell;
    // With 60 profiles and 50 rows, the unread slots could hold the store, so the text only says
    // it cannot tell. With 50 profiles and 50 rows, an unlisted slot is empty.
    if (stationCount > rows.size()) {
        // Slots past the listed rows are never read: the list cannot tell.
        next.text = tr("Связь восстановлена, но проверить запись профиля «%1» в ячейку %2 "
                       "не удалось: в станции больше %3 профилей.")
                        .arg(store.name)
                        .arg(store.slot)
                        .arg(rows.size());
    } else {
        next.text = tr("Связь восстановлена: профиль «%1» не записан в станцию, ячейка %2 "
                       "пуста.")
                        .arg(store.name)
                        .arg(store.slot);
    }
    return next;
}

// The list shows a slot's name and step count, not its steps or check code: a difference says
// the profile was not stored; a match says so only for a slot that was free before the store.
StoreCheck::Next StoreCheck::verdict(const StationListEntry& entry) const
{
    const Store& store = *m_store;
    Next next;
    next.action = Next::Action::Tell;
    // The header block holds the step count at byte 0 and the name bytes from byte 1. Both names
    // go through comparableName, so only the forms it keeps are compared.
    const bool sameName = comparableName(entry.name) ==
                          comparableName(nameFromBytes(store.header.data() + 1, kNameBytes));
    const bool sameSteps = entry.stepCount == store.header[0];

    // Only a fresh slot with a matching name and step count counts as stored. `stored` stays false
    // in the other two branches, even in the middle one where both match.
    if (sameName && sameSteps && store.freshSlot) {
        next.stored = true;
        next.text = tr("Связь восстановлена: профиль «%1» записан в станцию, ячейка %2.")
                        .arg(store.name)
                        .arg(store.slot);
    } else if (sameName && sameSteps) {
        next.text = tr("Связь восстановлена: в ячейке %2 хранится профиль «%1», шагов: %3 — "
                       "имя и число шагов те же, что у записанного, но сами шаги сравнить не "
                       "удалось. Если нужна уверенность, запишите профиль еще раз.")
                        .arg(store.name)
                        .arg(store.slot)
                        .arg(entry.stepCount);
    } else {
        // A matching name on a slot that was not fresh, with a different step count, is called the
        // profile's previous version. The same mismatch on a fresh slot, or any other name, is
        // called just a profile.
        next.text =
            tr("Связь восстановлена: профиль «%1» не записан в станцию, в ячейке "
               "%2 хранится %3 «%4», шагов: %5.")
                .arg(store.name)
                .arg(store.slot)
                .arg(sameName && !store.freshSlot ? tr("прежняя версия профиля") : tr("профиль"))
                .arg(entry.name.trimmed())
                .arg(entry.stepCount);
    }
    return next;
}
