#pragma once

#include "station/profileblock.h"
#include "station/stationcommands.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>
#include <optional>

// A store whose blocks the station took but whose store command went unanswered, and the
// verdict once the station answers again, from the list read since: the slot's entry (name and
// step count) against the header block sent. The check sends nothing of its own and nothing
// that changes the station: selecting the slot to read its blocks would make it the working
// profile. It decides what to say; the list panel shows it.
class StoreCheck
{
    Q_DECLARE_TR_FUNCTIONS(StoreCheck)

public:
    struct Store {
        int slot = 0;
        QString name;
        StepBytes header{};     // the header block sent: step count, name bytes, check code
        bool freshSlot = false; // the station handed the slot out as free for this store
    };

    // What the list, read after the station answered again, asks for.
    struct Next {
        enum class Action {
            None,       // no store to check
            RereadList, // an entry did not arrive: the slot may be that one
            Tell,       // the verdict is known: `stored`, `text`
        };
        Action action = Action::None;
        bool stored = false; // known to be stored; false also when the list cannot tell
        QString text;
    };

    void expect(int slot, const QString& name, const StepBytes& header, bool freshSlot);
    void forget() { m_store.reset(); }
    bool pending() const { return m_store.has_value(); }
    const std::optional<Store>& store() const { return m_store; }

    // The warning when the store's answer is lost.
    QString unconfirmedText() const;

    // rows: the entry of each list row (row 1 first) the list holds of the station's
    // `stationCount` profiles, none for a row whose entry did not arrive.
    Next afterList(const QVector<std::optional<StationListEntry>>& rows, int stationCount) const;

private:
    Next verdict(const StationListEntry& entry) const;

    std::optional<Store> m_store;
};
