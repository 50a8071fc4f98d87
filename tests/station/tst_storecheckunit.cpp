// The check of a store whose answer was lost: what the list read after the station answered
// again asks for, and the verdict on the header read back. The window tests (tst_storecheck)
// cover the outcomes an operator meets most; these are the ones they do not reach.
#include "station/storecheck.h"

#include <QtTest>

namespace
{

using Action = StoreCheck::Next::Action;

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

} // namespace

Q_DECLARE_METATYPE(StoreCheck::Next::Action)

class StoreCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void nothingPendingAsksNothing()
    {
        StoreCheck check;
        QCOMPARE(check.afterList({1, 2, 3}, 3).action, Action::None);
        QCOMPARE(
            check.compare(header(2, "AB", 7), QStringLiteral("AB"), QStringLiteral("2")).action,
            Action::None);
        check.expect(3, QStringLiteral("AB"), header(2, "AB", 7));
        QVERIFY(check.pending());
        check.forget();
        QVERIFY(!check.pending());
        QCOMPARE(check.afterList({3}, 1).action, Action::None);
    }

    void listDecidesWhatToRead_data()
    {
        QTest::addColumn<QVector<int>>("rowSlots");
        QTest::addColumn<int>("count");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("row");
        // The slot listed after a missing entry could still be the one: read the list first.
        QTest::newRow("entry missing before the slot")
            << QVector<int>{1, -1, 5} << 3 << Action::RereadList << 0;
        QTest::newRow("entry missing after the slot")
            << QVector<int>{5, 2, -1} << 3 << Action::RereadList << 0;
        QTest::newRow("slot listed") << QVector<int>{1, 2, 5} << 3 << Action::ReadHeader << 3;
        QTest::newRow("slot not listed") << QVector<int>{1, 2} << 2 << Action::Tell << 0;
        QTest::newRow("empty list") << QVector<int>{} << 0 << Action::Tell << 0;
    }

    void listDecidesWhatToRead()
    {
        QFETCH(QVector<int>, rowSlots);
        QFETCH(int, count);
        QFETCH(Action, action);
        QFETCH(int, row);
        StoreCheck check;
        check.expect(5, QStringLiteral("AB"), header(2, "AB", 7));
        const StoreCheck::Next next = check.afterList(rowSlots, count);
        QCOMPARE(next.action, action);
        QCOMPARE(next.row, row);
        QVERIFY(!next.stored);
        QCOMPARE(check.pending(), true); // told or not, the panel forgets it when it tells
    }

    // The slot holds another header: an older version of the same name, or another profile.
    void headerDecidesVerdict_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("checkCode");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("text");
        QTest::newRow("the header sent")
            << QByteArray("AB") << 7 << QStringLiteral("AB") << true
            << QStringLiteral("Связь восстановлена: профиль «AB» записан в станцию, ячейка 5.");
        QTest::newRow("older version")
            << QByteArray("AB") << 8 << QStringLiteral("AB") << false
            << QStringLiteral("Связь восстановлена: профиль «AB» не записан в станцию, в "
                              "ячейке 5 хранится прежняя версия профиля «AB», шагов: 2.");
        QTest::newRow("another profile")
            << QByteArray("CD") << 7 << QStringLiteral("CD") << false
            << QStringLiteral("Связь восстановлена: профиль «AB» не записан в станцию, в "
                              "ячейке 5 хранится профиль «CD», шагов: 2.");
    }

    void headerDecidesVerdict()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, checkCode);
        QFETCH(QString, listed);
        QFETCH(bool, stored);
        QFETCH(QString, text);
        StoreCheck check;
        check.expect(5, QStringLiteral("AB"), header(2, "AB", 7));
        const StoreCheck::Next next =
            check.compare(header(2, name, checkCode), listed, QStringLiteral("2"));
        QCOMPARE(next.action, Action::Tell);
        QCOMPARE(next.stored, stored);
        QCOMPARE(next.text, text);
    }
};

QTEST_APPLESS_MAIN(StoreCheckTest)
#include "tst_storecheckunit.moc"
