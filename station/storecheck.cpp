#include "station/storecheck.h"

void StoreCheck::expect(int slot, const QString& name, const StepBytes& header)
{
    m_store = Store{slot, name, header};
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

StoreCheck::Next StoreCheck::afterList(const QVector<int>& rowSlots, int stationCount) const
{
    Next next;
    if (!m_store)
        return next;
    const Store& store = *m_store;

    int row = 0;
    for (int r = 1; r <= rowSlots.size(); ++r) {
        if (rowSlots.at(r - 1) < 0) {
            next.action = Next::Action::RereadList;
            return next;
        }
        if (rowSlots.at(r - 1) == store.slot)
            row = r;
    }

    if (row != 0) {
        // The list shows name and step count only; the header block's check code tells the
        // profile sent from an older one of the same name.
        next.action = Next::Action::ReadHeader;
        next.row = row;
        return next;
    }
    next.action = Next::Action::Tell;
    if (stationCount > rowSlots.size()) {
        // Slots past the listed rows are never read: the list cannot tell.
        next.text = tr("Связь восстановлена, но проверить запись профиля «%1» в ячейку %2 "
                       "не удалось: в станции больше %3 профилей.")
                        .arg(store.name)
                        .arg(store.slot)
                        .arg(rowSlots.size());
    } else {
        next.text = tr("Связь восстановлена: профиль «%1» не записан в станцию, ячейка %2 "
                       "пуста.")
                        .arg(store.name)
                        .arg(store.slot);
    }
    return next;
}

StoreCheck::Next StoreCheck::compare(const StepBytes& header, const QString& listedName,
                                     const QString& listedSteps) const
{
    Next next;
    if (!m_store)
        return next;
    const Store& store = *m_store;
    next.action = Next::Action::Tell;
    next.stored = header == store.header;
    const bool sameName =
        listedName == nameFromBytes(store.header.data() + 1, kNameBytes).trimmed();
    if (next.stored)
        next.text = tr("Связь восстановлена: профиль «%1» записан в станцию, ячейка %2.")
                        .arg(store.name)
                        .arg(store.slot);
    else
        next.text = tr("Связь восстановлена: профиль «%1» не записан в станцию, в ячейке "
                       "%2 хранится %3 «%4», шагов: %5.")
                        .arg(store.name)
                        .arg(store.slot)
                        .arg(sameName ? tr("прежняя версия профиля") : tr("профиль"))
                        .arg(listedName, listedSteps);
    return next;
}
