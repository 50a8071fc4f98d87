// The station's profile list, reading a stored profile, storing and deleting, against the
// simulated station.
#include "modalanswer.h"
#include "simprofiles.h"
#include "windowfixture.h"

#include "profile/profile.h"
#include "shownprofile.h"
#include "station/operationfeedback.h"
#include "testmain.h"

#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

namespace
{

// The title every warning box in these tests is checked against.
const QString kTitle = QStringLiteral("Предупреждение");

} // namespace

// Runs the main window, set up by WindowFixture, against the simulated station. Tests invoke
// window slots by name and let polls run with tick and settle. They then check the station model's
// request log and stored profiles alongside the station list's state.
class MainWindowTest : public QObject, public WindowFixture
{
    Q_OBJECT
    QString cell(int row, int column) const { return ui->tableProf->item(row, column)->text(); }

    // Replaces the station's stored profiles and lets the next poll re-read the list.
    bool storeInStation(const QVector<StationProfile>& profiles)
    {
        model().setStoredProfiles(profiles);
        // With a refresh requested, the next poll re-reads the entries even in list state 0, as
        // listStateDecidesReread shows.
        stationList()->requestRefresh();
        return tick();
    }

    // The window's read returns once asked; this waits until the read is applied too.
    bool click(int row)
    {
        bool ok = false;
        // ReadProfToBlock is called with the row and 1; its bool says whether the read was asked
        // for.
        QMetaObject::invokeMethod(w.get(), "ReadProfToBlock", Q_RETURN_ARG(bool, ok),
                                  Q_ARG(int, row), Q_ARG(int, 1));
        // settle is evaluated first, so a refused read still gets time to finish before the caller
        // looks at the log.
        return settle() && ok;
    }

    void call(const char* slot)
    {
        QMetaObject::invokeMethod(w.get(), slot);
        // The slot's effects, including any station traffic it starts, are complete only after
        // settle.
        QVERIFY(settle());
    }

    // The station's own read of a stored profile over the line the window lets go, for what
    // the window's read (whose result is applied, not returned) found complete.
    std::optional<StationProfileRead> readOnOwnLine(int slot)
    {
        // Destroying the window frees its port for this StationThread; the tests call this last,
        // since no window remains afterwards.
        w.reset();
        StationThread station;
        std::optional<bool> opened;
        // openPort answers through a callback; qWaitFor keeps the event loop running so the answer
        // can arrive.
        station.openPort(fx->devicePath(), [&opened](const bool& ok) { opened = ok; });
        // A timeout or failed open gives nullopt, which every caller asserts against.
        if (!QTest::qWaitFor([&opened] { return opened.has_value(); }, kWaitMs) || !*opened)
            return std::nullopt;
        std::optional<StationProfileRead> read;
        station.readStoredProfile(slot, ProfileData(),
                                  [&read](const StationProfileRead& r) { read = r; });
        // A read that never reports back within kWaitMs also gives nullopt.
        if (!QTest::qWaitFor([&read] { return read.has_value(); }, kWaitMs))
            return std::nullopt;
        return read;
    }

private slots:
    // Each test starts connected, after the start-up refresh has read the station's four profiles.
    void init() { QVERIFY2(startConnected(), qPrintable(errorString())); }
    void cleanup() { stopCheckingCheckCodes(); }

    void listShowsStationEntries()
    {
        // The start-up refresh has read the station's four profiles.
        QCOMPARE(stationList()->stationProfileCount(), 4);
        // Rows are 1-based; row 0 is the titles row.
        QCOMPARE(stationList()->lastListedRow(), 4);
        const QStringList names = {QStringLiteral("Sn63"), QStringLiteral("БГА-95"),
                                   QStringLiteral("Прогр"), QStringLiteral("T1")};
        const QStringList steps = {QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("2"),
                                   QStringLiteral("1")};
        // Rows map to slots 1, 2, 4 and 7, so a row number cannot stand in for a slot.
        const int slotsExpected[] = {1, 2, 4, 7};
        for (int row = 1; row <= 4; ++row) {
            QCOMPARE(cell(row, 0), QString::number(row));
            QCOMPARE(cell(row, 1), names[row - 1]);
            QCOMPARE(cell(row, 2), steps[row - 1]);
            QCOMPARE(stationList()->slotOfRow(row), slotsExpected[row - 1]);
        }
        // The row after the list holds a single blank, not empty text.
        QCOMPARE(cell(5, 1), QStringLiteral(" "));
        // The refresh set the station's list state back to 0.
        QCOMPARE(model().listState(), 0);
    }

    // Over two polls, state 1 re-reads on each poll and drops a pending request. State 0 re-reads
    // once, and only when a refresh is pending. States 2 and 3 read no entry and keep the request
    // pending.
    void listStateDecidesReread_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<int>("rereads"); // over two polls
        QTest::addColumn<bool>("pendingAfter");
        QTest::newRow("state 1") << 1 << false << 2 << false;
        QTest::newRow("state 1, refresh pending") << 1 << true << 2 << false;
        QTest::newRow("state 0, refresh pending") << 0 << true << 1 << false;
        QTest::newRow("state 0") << 0 << false << 0 << false;
        QTest::newRow("state 2, refresh pending") << 2 << true << 0 << true;
        QTest::newRow("state 3, refresh pending") << 3 << true << 0 << true;
    }

    void listStateDecidesReread()
    {
        QFETCH(int, state);
        QFETCH(bool, pending);
        QFETCH(int, rereads);
        QFETCH(bool, pendingAfter);
        // Variable 3 carries the profile count in the low byte and the state in the high byte;
        // four profiles in state 1 give 0x0104.
        model().setVariable(StationVar::ProfileList, quint16(4 | state << 8));
        if (pending)
            stationList()->requestRefresh();
        QCOMPARE(stationList()->refreshPending(), pending);
        model().clearRequestLog();

        QVERIFY(tick());
        QVERIFY(tick());

        QCOMPARE(requests(Cmd::ReadVar).size(), 2); // the list variable, every poll
        // Each re-read fetches all four entries and is followed by one write of variable 3.
        QCOMPARE(requests(Cmd::ReadListEntry).size(), 4 * rereads);
        QCOMPARE(requests(Cmd::WriteVar).size(), rereads);
        for (const QByteArray& r : requests(Cmd::WriteVar))
            QCOMPARE(r.toHex(' '), QByteArray("18 04 03 00 00 00 b6")); // variable 3 = 0
        QCOMPARE(stationList()->refreshPending(), pendingAfter);
    }

    void moreThanFiftyProfilesStayInList()
    {
        QVector<StationProfile> many;
        for (int i = 1; i <= 60; ++i)
            many.append(named(quint8(i), QStringLiteral("P%1").arg(i)));
        model().setStoredProfiles(many);
        // 60 profiles in state 1, so both polls re-read.
        model().setVariable(StationVar::ProfileList, quint16(60 | 1 << 8));
        model().clearRequestLog();

        QVERIFY(tick());
        QVERIFY(tick());

        // Each re-read stops at entry 50, although the station reports 60.
        QCOMPARE(firstPayloadBytes(Cmd::ReadListEntry), countingTo(50) + countingTo(50));
        QCOMPARE(stationList()->stationProfileCount(), 60);
        // The count keeps 60 while only rows 1 to 50 are filled; row 51 stays empty text, not the
        // blank placeholder.
        QCOMPARE(stationList()->lastListedRow(), 50);
        QCOMPARE(cell(50, 1), QStringLiteral("P50"));
        QCOMPARE(stationList()->slotOfRow(50), 50);
        QCOMPARE(cell(51, 0), QString());
        QCOMPARE(cell(51, 1), QString());
        const QString log = connectionDialog(*w)->textBrowser->toPlainText();
        // The connection log names the count of 60 once, although the list was read twice.
        QCOMPARE(log.count(QStringLiteral("60 профилей")), 1);
    }

    // The operator closes the program while the list is being read: the read's progress ends
    // with the window, not after it.
    void closingInTheMiddleOfAListRead()
    {
        stop();
        // startConnected(false) leaves the server at line timing, as memoryAtLineTiming checks, so
        // a 50-entry read is slow enough to be caught while active.
        QVERIFY2(startConnected(false), qPrintable(errorString()));
        QVector<StationProfile> many;
        for (int i = 1; i <= 50; ++i)
            many.append(named(quint8(i), QStringLiteral("P%1").arg(i)));
        model().setStoredProfiles(many);
        model().setVariable(StationVar::ProfileList, quint16(50 | 1 << 8));
        stationThread()->pollNow();
        OperationFeedback* feedback = stationList()->feedback();
        // The read has started and its progress feedback is showing.
        QVERIFY(QTest::qWaitFor([feedback] { return feedback->active(); }, kWaitMs));
        // The window closes and is destroyed mid-read; no check follows, and cleanup runs without
        // a window.
        w->close();
        ui.reset();
        w.reset();
    }

    // Row 0 is the titles row and leaves selectedRow at 0; rows below the list, up to the table's
    // last row 250, leave it at 100.
    void clickOutsideListReadsNothing_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("selected");
        QTest::newRow("titles") << 0 << 0;
        QTest::newRow("first row below the list") << 5 << 100;
        QTest::newRow("last row of the table") << 250 << 100;
    }

    void clickOutsideListReadsNothing()
    {
        QFETCH(int, row);
        QFETCH(int, selected);
        // A listed row is read first, so the checks show the outside click both drops that
        // selection and sends nothing.
        QVERIFY(click(1));
        model().clearRequestLog();

        QVERIFY(click(row));
        QCOMPARE(stationList()->selectedRow(), selected);
        QVERIFY(model().requestLog().isEmpty());

        // With no listed row selected, delete warns and sends nothing, and the station keeps its
        // four profiles.
        const auto box = answerNextMessageBox(QMessageBox::Ok);
        call("Clear_Data_Prof");
        QVERIFY(box->wait());
        QVERIFY2(box->answered, qPrintable(box->error));
        QCOMPARE(box->title, kTitle);
        QCOMPARE(box->text, QStringLiteral("Нет профиля для удаления"));
        QVERIFY(model().requestLog().isEmpty());
        QCOMPARE(model().storedProfiles().size(), 4);
    }

    void clickReadsThenDeleteRemoves()
    {
        model().clearRequestLog();
        QVERIFY(click(2));

        // Row 2 maps to slot 2, so the select names slot 2.
        QCOMPARE(firstPayloadBytes(Cmd::SelectStored), QVector<int>{2});
        // The header block comes first, then steps 1 to 4, as the header announces four steps.
        QCOMPARE(firstPayloadBytes(Cmd::ReadBlock), (QVector<int>{0, 1, 2, 3, 4}));
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("БГА-95"));
        // Row 2 shows the second stored profile, index 1.
        const ProfileData stored = profileDataOf(model().storedProfiles().at(1));
        QCOMPARE(int(profileEditor()->profile()->stepCount), 4);
        for (int i = 0; i < 4; ++i)
            QVERIFY2(sameStep(profileEditor()->profile()->steps[i], stored.steps[i]),
                     qPrintable(QString::number(i)));
        QVERIFY(ui->save_prof->isEnabled());

        model().clearRequestLog();
        call("Clear_Data_Prof");
        // The delete frame carries slot 2, in the layout the commands test uses for slot 7.
        QCOMPARE(requests(Cmd::Delete), QVector<QByteArray>{QByteArray::fromHex("2b01023c")});
        QVERIFY(profileEditor()->profileNameEdit()->text().isEmpty());
        QVERIFY(tick());
        // After the next poll three rows remain, and the later entries move up one row.
        QCOMPARE(stationList()->lastListedRow(), 3);
        QCOMPARE(cell(2, 1), QStringLiteral("Прогр"));
    }

    // A header may announce at most 15 steps; 16 or more reads no step at all.
    void headerStepCountDecidesRead_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("stepReads");
        QTest::newRow("15 steps") << 15 << true << 15;
        QTest::newRow("16 steps") << 16 << false << 0;
        QTest::newRow("255 steps") << 255 << false << 0;
    }

    void headerStepCountDecidesRead()
    {
        QFETCH(int, count);
        QFETCH(bool, ok);
        QFETCH(int, stepReads);
        StationProfile big = named(9, QStringLiteral("BIG"), 15);
        // Only the announced count changes; the stored profile still has 15 steps.
        big.header[0] = quint8(count);
        QVERIFY(storeInStation({big}));
        model().clearRequestLog();

        QVERIFY(click(1));

        // The header is always read; steps 1 to count follow only when the count is accepted.
        QCOMPARE(firstPayloadBytes(Cmd::ReadBlock), QVector<int>{0} + countingTo(stepReads));
        // A failed read leaves what the reset table shows: one step.
        QCOMPARE(int(profileEditor()->profile()->stepCount), ok ? 15 : 1);

        // The window applies its read instead of returning it, so the same slot is read again over
        // the released line to see whether the read was complete.
        const std::optional<StationProfileRead> read = readOnOwnLine(9);
        QVERIFY(read);
        QCOMPARE(read->complete, ok);
        // The name comes from the header, so it is kept even when the count is refused.
        QVERIFY(read->named);
        QCOMPARE(read->name, QStringLiteral("BIG"));
    }

    // The station lists "AB" followed by zero bytes; names compare blank-padded to six bytes,
    // so "AB" and "AB" with four blanks are the same name.
    void saveAsExistingNameAsks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stores");
        QTest::newRow("No") << QStringLiteral("AB") << int(QMessageBox::No) << false;
        QTest::newRow("Yes") << QStringLiteral("AB") << int(QMessageBox::Yes) << true;
        QTest::newRow("typed with blanks, No")
            << QStringLiteral("AB    ") << int(QMessageBox::No) << false;
    }

    void saveAsExistingNameAsks()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(bool, stores);
        QVector<StationProfile> profiles = model().storedProfiles();
        profiles.append(named(3, QStringLiteral("AB")));
        // The stored header holds the name from byte 1 on, padded to six bytes with zeros.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(profiles.last().header.data()) + 1, 6),
                 QByteArray("AB\0\0\0\0", 6));
        QVERIFY(storeInStation(profiles));
        profileEditor()->profileNameEdit()->setText(typed);
        model().clearRequestLog();

        const auto box = answerNextMessageBox(QMessageBox::StandardButton(answer));
        call("SaveAsProfStan");
        QVERIFY(box->wait());
        QVERIFY2(box->answered, qPrintable(box->error));
        QCOMPARE(box->title, kTitle);
        QCOMPARE(box->text,
                 QStringLiteral("Профиль с таким именем уже существует.\nПерезаписать его?"));

        // Saving under an existing name never asks the station for a new slot, whatever the
        // answer.
        QVERIFY(requests(Cmd::NewSlot).isEmpty());
        if (stores) {
            // Yes writes the header and the editor's one step, then stores into slot 3, the
            // existing AB.
            QCOMPARE(firstPayloadBytes(Cmd::WriteBlock), (QVector<int>{0, 1}));
            QCOMPARE(firstPayloadBytes(Cmd::Store), QVector<int>{3});
        } else {
            QVERIFY(requests(Cmd::WriteBlock).isEmpty());
            QVERIFY(requests(Cmd::Store).isEmpty());
        }
    }

    void saveAsNewNameBecomesSelectedRow()
    {
        profileEditor()->profileNameEdit()->setText(QStringLiteral("NEW1"));
        model().clearRequestLog();
        // A guard that answers No to any box within 1000 ms; no box is expected.
        const auto unexpected = answerNextMessageBox(QMessageBox::No, 1000);

        call("SaveAsProfStan");

        QCOMPARE(requests(Cmd::NewSlot).size(), 1);
        QCOMPARE(firstPayloadBytes(Cmd::Store), QVector<int>{3}); // the first free slot
        // The saved profile counts as new until a list read shows it.
        QVERIFY(stationList()->profileIsNew());
        QVERIFY(tick());
        QCOMPARE(cell(5, 1), QStringLiteral("NEW1"));
        // The poll finds NEW1 in row 5 and selects that row, which ends the new state.
        QCOMPARE(stationList()->selectedRow(), 5);
        QVERIFY(!stationList()->profileIsNew());

        // Tied to its row now: the next store overwrites that slot.
        model().clearRequestLog();
        call("SaveProf");
        QVERIFY(requests(Cmd::NewSlot).isEmpty());
        QCOMPARE(firstPayloadBytes(Cmd::Store), QVector<int>{3});
        // Let the guard run out before the next test can show a box.
        QVERIFY(unexpected->wait());
        QVERIFY(!unexpected->answered);
    }

    // "Очистить" unties the editor from the stored profile it showed: storing the cleared
    // profile takes a new slot and leaves the one it replaced as it was.
    void clearedProfileTakesANewSlot()
    {
        QVERIFY(click(2));
        const StationProfile before = model().storedProfiles().at(1);
        // Triggering new_prof drops both the table selection and the tie to slot 2.
        ui->new_prof->trigger();
        QVERIFY(settle());
        QVERIFY(stationList()->profileIsNew());
        QVERIFY(ui->tableProf->selectedItems().isEmpty());

        profileEditor()->profileNameEdit()->setText(QStringLiteral("NEW2"));
        model().clearRequestLog();
        call("SaveProf");
        QCOMPARE(requests(Cmd::NewSlot).size(), 1);
        QCOMPARE(firstPayloadBytes(Cmd::Store), QVector<int>{3}); // the first free slot
        // Slot 2's profile must still be found with its header and steps unchanged.
        bool kept = false;
        for (const StationProfile& p : model().storedProfiles())
            kept = kept ||
                   (p.slot == before.slot && p.header == before.header && p.steps == before.steps);
        QVERIFY(kept);
    }

    void wrongCheckCodeSkipsOneStore()
    {
        QVERIFY(click(1));
        // With the skip count at 1, the next store is refused with the check-code warning and the
        // count drops to 0.
        profileEditor()->setSkipNextRamLoad(1);
        model().clearRequestLog();
        // The skipped store says why.
        const auto told = answerNextMessageBox(QMessageBox::Ok);
        call("SaveProf");
        QVERIFY2(told->answered, qPrintable(told->error));
        QCOMPARE(told->title, kTitle);
        QCOMPARE(told->text, QStringLiteral("Ошибка контрольного кода"));
        QVERIFY(model().requestLog().isEmpty());
        QCOMPARE(profileEditor()->skipNextRamLoad(), 0);

        const auto unexpected = answerNextMessageBox(QMessageBox::Ok, 1000);
        // The second store goes through: the header and four steps of row 1's profile go into slot
        // 1.
        call("SaveProf");
        QCOMPARE(firstPayloadBytes(Cmd::WriteBlock), (QVector<int>{0, 1, 2, 3, 4}));
        QCOMPARE(firstPayloadBytes(Cmd::Store), QVector<int>{1});
        // Let the guard run out before the next test can show a box.
        QVERIFY(unexpected->wait());
        QVERIFY(!unexpected->answered);
    }

    void storeWithoutListedRowIsRefused_data()
    {
        // 0 is nothing clicked, 1 is titles clicked after a row, 2 is the selected row removed
        // from the station, and 3 is the selected row's entry lost on a re-read.
        QTest::addColumn<int>("situation");
        QTest::newRow("nothing clicked") << 0;
        QTest::newRow("titles clicked after a row") << 1;
        QTest::newRow("station list emptied") << 2;
        QTest::newRow("entry of the row not received") << 3;
    }

    void storeWithoutListedRowIsRefused()
    {
        QFETCH(int, situation);
        switch (situation) {
        case 1:
            QVERIFY(click(1));
            QVERIFY(click(0));
            break;
        case 2:
            QVERIFY(click(4));
            // Row 4 was selected, then the next poll finds an empty station.
            QVERIFY(storeInStation({}));
            break;
        case 3:
            QVERIFY(click(2));
            // Replies: status, list variable, entry 1, entry 2 (lost), ...
            stationList()->requestRefresh();
            // Every fourth reply is silent, which on this poll is entry 2; the faults are cleared
            // right after.
            model().setFaultEvery(Fault::Silence, 4);
            QVERIFY(tick());
            model().clearFaults();
            // Row 2 shows the blank placeholder, so the selection points at an entry never
            // received.
            QCOMPARE(cell(2, 1), QStringLiteral(" "));
            break;
        default:
            break;
        }
        const int storedBefore = model().storedProfiles().size();
        model().clearRequestLog();

        // In each situation the store warns that no station profile is chosen and leaves the
        // station untouched.
        const auto box = answerNextMessageBox(QMessageBox::Ok);
        call("SaveProf");
        QVERIFY(box->wait());
        QVERIFY2(box->answered, qPrintable(box->error));
        QCOMPARE(box->title, kTitle);
        QCOMPARE(box->text, QStringLiteral("Не выбран профиль станции"));
        QVERIFY(model().requestLog().isEmpty());
        QCOMPARE(model().storedProfiles().size(), storedBefore);
    }

    // A step that does not arrive ends the read; the model takes back what the table shows.
    void failedStepEndsTheRead()
    {
        model().clearRequestLog();
        // Replies: select, header, step 1, step 2 (lost).
        model().setFault(Fault::Silence, 1, 3);
        // Every box shown during the read is answered Ok, then the answering stops.
        const auto boxes = answerMessageBoxes(QMessageBox::Ok); // whatever the program says
        QVERIFY(click(2));
        boxes->stop();

        // The read ends at the silent step 2; steps 3 and 4 are never requested.
        QCOMPARE(firstPayloadBytes(Cmd::ReadBlock), (QVector<int>{0, 1, 2}));
        const ProfileData read = static_cast<const ProfileData&>(*profileEditor()->profile());
        // The editor's profile must match what the table shows, step by step.
        const ProfileData shown = shownProfile(ui->tableWidget, read);
        QCOMPARE(int(read.stepCount), int(shown.stepCount));
        for (int i = 0; i < shown.stepCount; ++i)
            QVERIFY2(sameStep(read.steps[i], shown.steps[i]), qPrintable(QString::number(i)));
        // Not the station's first step (40 s), read before the lost one.
        QVERIFY(read.steps[0].duration != 40);

        // The read the window asked stopped at the lost step without the profile.
        model().setFault(Fault::Silence, 1, 3);
        // The same fault is set again, so the direct read meets the same silent step.
        const std::optional<StationProfileRead> direct =
            readOnOwnLine(model().storedProfiles().at(1).slot);
        QVERIFY(direct);
        // The header still gave the direct read its name.
        QVERIFY(!direct->complete);
        QVERIFY(direct->named);
    }

    // After "overwrite? Yes" the delete that follows on the same action keeps the editor.
    void deleteAfterConfirmedOverwriteKeepsEditor()
    {
        QVector<StationProfile> profiles = model().storedProfiles();
        // AB in slot 3 with two steps, appended after the four.
        profiles.append(named(3, QStringLiteral("AB"), 2));
        QVERIFY(storeInStation(profiles));
        // The appended profile is row 5 although its slot is 3, so rows follow the stored order,
        // not slot numbers.
        QVERIFY(click(5));
        profileEditor()->profileNameEdit()->setText(QStringLiteral("AB"));
        const auto box = answerNextMessageBox(QMessageBox::Yes);
        call("SaveAsProfStan");
        QVERIFY(box->wait());
        QVERIFY2(box->answered, qPrintable(box->error));
        // The confirmed overwrite leaves a flag that the next delete consumes.
        QVERIFY(stationList()->overwriteConfirmed());

        model().clearRequestLog();
        call("Clear_Data_Prof");
        // The delete goes to slot 3, the AB just overwritten.
        QCOMPARE(requests(Cmd::Delete), QVector<QByteArray>{QByteArray::fromHex("2b01030d")});
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("AB"));
        QCOMPARE(int(profileEditor()->profile()->stepCount), 2);
        QVERIFY(!stationList()->overwriteConfirmed());

        // The flag is spent: the next delete resets the editor.
        QVERIFY(tick());
        // The poll drops the deleted row, then row 1 is read and deleted with the flag already
        // spent.
        QVERIFY(click(1));
        call("Clear_Data_Prof");
        QVERIFY(profileEditor()->profileNameEdit()->text().isEmpty());
    }

    // A header block the station did not acknowledge ends the store there.
    void failedHeaderBlockSendsNothingMore()
    {
        QVERIFY(click(1));
        model().clearRequestLog();
        // The first reply after this, the one to the header block, goes unanswered.
        model().setFault(Fault::Silence);
        const auto boxes = answerMessageBoxes(QMessageBox::Ok); // whatever the store says
        call("SaveProf");
        boxes->stop();
        // No step block follows the unacknowledged header, and nothing else is sent.
        QCOMPARE(firstPayloadBytes(Cmd::WriteBlock), QVector<int>{0});
        QCOMPARE(model().requestLog().size(), 1);
    }

    // The station's memory at 9600 baud: each reply ends the read as soon as it is complete,
    // and nothing the program sends is refused or cut apart.
    void memoryAtLineTiming()
    {
        stop();
        QVERIFY2(startConnected(false), qPrintable(errorString()));
        // The restart without the fast option left the server at line timing.
        QVERIFY(!fx->server().options().fast);

        model().clearRequestLog();
        QVERIFY(click(2));
        QCOMPARE(firstPayloadBytes(Cmd::ReadBlock), (QVector<int>{0, 1, 2, 3, 4}));
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("БГА-95"));

        profileEditor()->profileNameEdit()->setText(QStringLiteral("Линия"));
        call("SaveAsProfStan");
        // Saved under a new name into slot 3, the first free slot.
        QCOMPARE(firstPayloadBytes(Cmd::Store), QVector<int>{3});
        QVERIFY(tick());
        QCOMPARE(cell(5, 1), QStringLiteral("Линия"));
        // The stored copy keeps the four steps read from row 2.
        QCOMPARE(profileDataOf(model().storedProfiles().last()).stepCount, quint8(4));

        // Deletes the new profile, still the selected row, which takes the list back to four rows.
        call("Clear_Data_Prof");
        QVERIFY(tick());
        QCOMPARE(stationList()->lastListedRow(), 4);
        // Across the whole exchange the station saw no malformed frame and no check-code mismatch.
        QCOMPARE(model().malformedRequests(), 0);
        QCOMPARE(model().checkCodeMismatches(), 0);
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_stationmemory.moc"
