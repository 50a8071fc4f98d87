// The check of a store whose answer was lost: what the list read after the station answered
// again asks for, and the verdict on the slot's entry. The window tests (tst_storecheck)
// cover the outcomes an operator meets most; these are the ones they do not reach.
#include "station/storecheck.h"

#include <QtTest>

namespace
{

using Action = StoreCheck::Next::Action;
using Rows = QVector<std::optional<StationListEntry>>;

// A header block: step count, six name bytes (windows-1251, zero-filled), check code.
StepBytes header(int steps, const QByteArray& name, int checkCode)
{
    StepBytes bytes{};
    bytes[0] = quint8(steps);
    for (int i = 0; i < kNameBytes && i < name.size(); ++i)
        bytes[size_t(i + 1)] = quint8(name.at(i));
    bytes[7] = quint8(checkCode);
    return bytes;
}

std::optional<StationListEntry> entry(int slot, const QString& name = QStringLiteral("X"),
                                      int steps = 1)
{
    StationListEntry e;
    e.slot = slot;
    e.name = name;
    e.stepCount = steps;
    return e;
}

// The slots of the rows, -1 for an entry that did not arrive.
Rows rowsOf(const QVector<int>& slotNumbers)
{
    Rows rows;
    for (int slot : slotNumbers)
        rows.append(slot < 0 ? std::optional<StationListEntry>() : entry(slot));
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(StoreCheck::Next::Action)

class StoreCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void nothingPendingAsksNothing()
    {
        StoreCheck check;
        QCOMPARE(check.afterList(rowsOf({1, 2, 3}), 3).action, Action::None);
        check.expect(3, QStringLiteral("AB"), header(2, "AB", 7), false);
        QVERIFY(check.pending());
        check.forget();
        QVERIFY(!check.pending());
        QCOMPARE(check.afterList(rowsOf({3}), 1).action, Action::None);
    }

    void listDecidesWhatToSay_data()
    {
        QTest::addColumn<QVector<int>>("rowSlots");
        QTest::addColumn<int>("count");
        QTest::addColumn<Action>("action");
        // The slot listed after a missing entry could still be the one: read the list first.
        QTest::newRow("entry missing before the slot")
            << QVector<int>{1, -1, 5} << 3 << Action::RereadList;
        QTest::newRow("entry missing after the slot")
            << QVector<int>{5, 2, -1} << 3 << Action::RereadList;
        QTest::newRow("slot listed") << QVector<int>{1, 2, 5} << 3 << Action::Tell;
        QTest::newRow("slot not listed") << QVector<int>{1, 2} << 2 << Action::Tell;
        QTest::newRow("empty list") << QVector<int>{} << 0 << Action::Tell;
    }

    void listDecidesWhatToSay()
    {
        QFETCH(QVector<int>, rowSlots);
        QFETCH(int, count);
        QFETCH(Action, action);
        StoreCheck check;
        check.expect(5, QStringLiteral("AB"), header(2, "AB", 7), false);
        const StoreCheck::Next next = check.afterList(rowsOf(rowSlots), count);
        QCOMPARE(next.action, action);
        QVERIFY(!next.stored);
        QCOMPARE(check.pending(), true); // told or not, the panel forgets it when it tells
    }

    // The slot's entry against the header sent: only a difference tells for certain, and a
    // match only for a slot that was free before the store.
    void entryDecidesVerdict_data()
    {
        QTest::addColumn<bool>("freshSlot");
        QTest::addColumn<QString>("listedName");
        QTest::addColumn<int>("listedSteps");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("text");
        const QString unknown = QStringLiteral(
            "Связь восстановлена: в ячейке 5 хранится профиль «AB», шагов: 2 — имя и число "
            "шагов те же, что у записанного, но сами шаги сравнить не удалось. Если нужна "
            "уверенность, запишите профиль еще раз.");
        QTest::newRow("own slot, same name and steps") << false << "AB" << 2 << false << unknown;
        // The station may pad a name with blanks.
        QTest::newRow("own slot, name padded") << false << "AB    " << 2 << false << unknown;
        QTest::newRow("new slot, same name and steps")
            << true << "AB" << 2 << true
            << QStringLiteral("Связь восстановлена: профиль «AB» записан в станцию, ячейка 5.");
        QTest::newRow("own slot, older version")
            << false << "AB" << 3 << false
            << QStringLiteral("Связь восстановлена: профиль «AB» не записан в станцию, в "
                              "ячейке 5 хранится прежняя версия профиля «AB», шагов: 3.");
        QTest::newRow("own slot, another profile")
            << false << "CD" << 2 << false
            << QStringLiteral("Связь восстановлена: профиль «AB» не записан в станцию, в "
                              "ячейке 5 хранится профиль «CD», шагов: 2.");
        QTest::newRow("new slot, another step count")
            << true << "AB" << 4 << false
            << QStringLiteral("Связь восстановлена: профиль «AB» не записан в станцию, в "
                              "ячейке 5 хранится профиль «AB», шагов: 4.");
    }

    void entryDecidesVerdict()
    {
        QFETCH(bool, freshSlot);
        QFETCH(QString, listedName);
        QFETCH(int, listedSteps);
        QFETCH(bool, stored);
        QFETCH(QString, text);
        StoreCheck check;
        check.expect(5, QStringLiteral("AB"), header(2, "AB", 7), freshSlot);
        const StoreCheck::Next next =
            check.afterList({entry(1), entry(5, listedName, listedSteps)}, 2);
        QCOMPARE(next.action, Action::Tell);
        QCOMPARE(next.stored, stored);
        QCOMPARE(next.text, text);
    }

    // Past the listed rows the list cannot tell; within them a slot not listed is empty.
    void slotNotListed_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("list complete")
            << 2
            << QStringLiteral("Связь восстановлена: профиль «AB» не записан в станцию, ячейка 5 "
                              "пуста.");
        QTest::newRow("more profiles than rows")
            << 3
            << QStringLiteral("Связь восстановлена, но проверить запись профиля «AB» в ячейку 5 "
                              "не удалось: в станции больше 2 профилей.");
    }

    void slotNotListed()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        StoreCheck check;
        check.expect(5, QStringLiteral("AB"), header(2, "AB", 7), true);
        const StoreCheck::Next next = check.afterList(rowsOf({1, 2}), count);
        QCOMPARE(next.action, Action::Tell);
        QVERIFY(!next.stored);
        QCOMPARE(next.text, text);
    }
};

QTEST_APPLESS_MAIN(StoreCheckTest)
#include "tst_storecheckunit.moc"
