#pragma once

#include "station/profileblock.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>
#include <optional>

// A store whose blocks the station took but whose store command went unanswered, and the
// verdict once the station answers again: the slot's place in the list, its header block read
// back and compared byte for byte with the one sent (the check code tells an older version of
// the same name). It decides what to read and what to say; the list panel asks and shows.
class StoreCheck
{
    Q_DECLARE_TR_FUNCTIONS(StoreCheck)

public:
    struct Store {
        int slot = 0;
        QString name;
        StepBytes header{}; // the header block sent: step count, name bytes, check code
    };

    // What the list, read after the station answered again, asks for.
    struct Next {
        enum class Action {
            None,       // no store to check
            RereadList, // an entry did not arrive: the slot may be that one
            ReadHeader, // the slot is listed at `row`: read its header back
            Tell,       // the verdict is known: `stored`, `text`
        };
        Action action = Action::None;
        int row = 0;
        bool stored = false;
        QString text;
    };

    void expect(int slot, const QString& name, const StepBytes& header);
    void forget() { m_store.reset(); }
    bool pending() const { return m_store.has_value(); }
    const std::optional<Store>& store() const { return m_store; }

    // The warning when the store's answer is lost.
    QString unconfirmedText() const;

    // rowSlots: the slot of each list row (row 1 first) the list holds of the station's
    // `stationCount` profiles, -1 for a row whose entry did not arrive.
    Next afterList(const QVector<int>& rowSlots, int stationCount) const;
    // The slot's header read back, with the name and step count the list shows for it.
    Next compare(const StepBytes& header, const QString& listedName,
                 const QString& listedSteps) const;

private:
    std::optional<Store> m_store;
};
