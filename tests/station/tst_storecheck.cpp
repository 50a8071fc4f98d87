// Profile transfers the line cut short, used as an operator would against the simulated station:
// a store whose acknowledgement was lost is checked once the station answers again, and a
// profile that reached the station's working memory only in part is offered again.
#include "modalanswer.h"
#include "simprofiles.h"
#include "testmain.h"
#include "windowsession.h"

#include "profile/profile.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

namespace
{

const QString kEdited = QStringLiteral("БГА-95");

// The question after a block the station did not take, for a failure at block `blocksTaken`.
QString sendAgainQuestion(int blocksTaken, int steps)
{
    return QStringLiteral("Профиль не записан в станцию.\nСвязь прервалась при передаче шага %1 "
                          "из %2: профиль в рабочей памяти станции неполный.\nОтправить профиль "
                          "снова?")
        .arg(blocksTaken)
        .arg(steps);
}

} // namespace

class MainWindowTest : public QObject, public WindowSession
{
    Q_OBJECT

    void clickStationRow(const QString& name)
    {
        const int row = stationRowOf(name);
        QVERIFY2(row > 0, qPrintable(name));
        QTableWidget* list = ui->tableProf;
        QVERIFY(list->isEnabled());
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // The editor with kEdited read by a click, its first step 10 s longer than stored.
    void editStored()
    {
        STEP(use(ui->redaktor));
        STEP(clickStationRow(kEdited));
        app.timerTick();
        QCOMPARE(profileEditor()->profileNameEdit()->text(), kEdited);
        spin(kFirstStepRow, StepCol::Duration)
            ->setValue(profileDataOf(storedProfile(kEdited)).steps[0].duration + 10);
    }

    ProfileData editorProfile() { return *profileEditor()->profile(); }

    // The command codes of the requests the station got since its log was cleared.
    QVector<int> requestCodes()
    {
        QVector<int> codes;
        for (const QByteArray& request : station().requestLog())
            codes.append(quint8(request.at(0)));
        return codes;
    }

    static QString codesText(const QVector<int>& codes)
    {
        QStringList text;
        for (int code : codes)
            text << QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0'));
        return text.join(QLatin1Char(' '));
    }

private slots:
    void initTestCase() { qApp->setQuitOnLastWindowClosed(false); }

    void init()
    {
        QVERIFY2(start(), qPrintable(app.errorString()));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    void cleanup() { app.stop(); }

    // The station took every block but the store command got no answer: the program says it
    // does not know yet, and once the station answers again it looks the slot up in the list it
    // reads anyway (name and step count) and says what is known, once. The check sends nothing
    // that changes the station: no slot is selected, so the working profile stays as it was.
    void lostStoreAnswerCheckedOnReturn_data()
    {
        QTest::addColumn<bool>("asNew");
        QTest::addColumn<bool>("carriedOut"); // the station stored it, only the answer was lost
        QTest::addColumn<bool>("crowded");    // the new profile lands past the listed rows
        QTest::addColumn<bool>("dropStep");   // the edit drops a step: the step count differs
        QTest::newRow("own slot, answer lost") << false << true << false << false;
        QTest::newRow("own slot, store command lost") << false << false << false << false;
        QTest::newRow("own slot, a step less, answer lost") << false << true << false << true;
        QTest::newRow("own slot, a step less, store command lost")
            << false << false << false << true;
        QTest::newRow("new slot, answer lost") << true << true << false << false;
        QTest::newRow("new slot, store command lost") << true << false << false << false;
        QTest::newRow("new slot past the listed rows") << true << true << true << false;
    }

    void lostStoreAnswerCheckedOnReturn()
    {
        QFETCH(bool, asNew);
        QFETCH(bool, carriedOut);
        QFETCH(bool, crowded);
        QFETCH(bool, dropStep);
        if (crowded) {
            QVector<StationProfile> all = station().storedProfiles();
            QVector<int> used;
            for (const StationProfile& p : all)
                used.append(p.slot);
            for (int slot = 1; all.size() <= kStationListRows; ++slot) {
                if (!used.contains(slot))
                    all.append(named(quint8(slot), QStringLiteral("P%1").arg(slot)));
            }
            station().setStoredProfiles(all);
            station().setListState(1);
            app.timerTick();
        }
        STEP(editStored());
        const StationProfile before = storedProfile(kEdited);
        if (dropStep) {
            ui->tableWidget->setCurrentCell(kFirstStepRow + before.decodedSteps().size() - 1, 0);
            QTest::mouseClick(profileEditor()->removeRowButton(), Qt::LeftButton);
        }
        const QString name = asNew ? QStringLiteral("Новый") : kEdited;
        profileEditor()->profileNameEdit()->setText(name);
        const ProfileData edited = editorProfile();
        QCOMPARE(int(edited.stepCount), before.decodedSteps().size() - (dropStep ? 1 : 0));

        // The store command follows the new slot's request (when new) and every block.
        const int ahead = (asNew ? 1 : 0) + 1 + edited.stepCount;
        station().clearRequestLog();
        station().setFault(carriedOut ? Fault::Silence : Fault::Lost, 1, ahead);
        auto told = answerNextMessageBox(QMessageBox::Ok);
        STEP(use(asNew ? ui->save_sa_prof : ui->save_prof));
        QVERIFY2(told->answered, qPrintable(told->error));
        const int slot = asNew ? stationList()->targetSlot() : before.slot;
        QCOMPARE(told->text, QStringLiteral("Станция не подтвердила запись профиля «%1» в ячейку "
                                            "%2.\nКогда связь восстановится, программа проверит, "
                                            "что хранится в ячейке.")
                                 .arg(name)
                                 .arg(slot));
        QCOMPARE(app.requests(Cmd::Store).size(), 1);
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Не подключена"));
        const StationProfile working = station().workingProfile();
        QVERIFY(sameSteps(profileDataOf(working), edited));

        station().clearRequestLog();
        auto result = answerMessageBoxes(QMessageBox::Ok);
        for (int i = 0; i < 4; ++i)
            app.timerTick();
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Подключена"));
        QCOMPARE(result->seen, 1);
        QString expected;
        if (crowded)
            expected = QStringLiteral("Связь восстановлена, но проверить запись профиля «%1» в "
                                      "ячейку %2 не удалось: в станции больше 50 профилей.")
                           .arg(name)
                           .arg(slot);
        else if (asNew && carriedOut)
            expected = QStringLiteral("Связь восстановлена: профиль «%1» записан в станцию, "
                                      "ячейка %2.")
                           .arg(name)
                           .arg(slot);
        else if (asNew)
            expected = QStringLiteral("Связь восстановлена: профиль «%1» не записан в станцию, "
                                      "ячейка %2 пуста.")
                           .arg(name)
                           .arg(slot);
        else if (dropStep && !carriedOut)
            expected = QStringLiteral("Связь восстановлена: профиль «%1» не записан в станцию, "
                                      "в ячейке %2 хранится прежняя версия профиля «%1», шагов: "
                                      "%3.")
                           .arg(name)
                           .arg(slot)
                           .arg(before.decodedSteps().size());
        else // the list shows the name and step count sent: the steps cannot be told apart
            expected = QStringLiteral("Связь восстановлена: в ячейке %2 хранится профиль «%1», "
                                      "шагов: %3 — имя и число шагов те же, что у записанного, "
                                      "но сами шаги сравнить не удалось. Если нужна "
                                      "уверенность, запишите профиль еще раз.")
                           .arg(name)
                           .arg(slot)
                           .arg(edited.stepCount);
        QCOMPARE(result->text, expected);
        result->stop();

        // The check asked the list only: nothing selected, written, stored, deleted or started,
        // and the station's working profile is still the one the store sent.
        const QVector<int> sent = requestCodes();
        QVERIFY2(sent.contains(Cmd::ReadListEntry), qPrintable(codesText(sent)));
        for (int code : {Cmd::SelectStored, Cmd::WriteBlock, Cmd::Store, Cmd::NewSlot, Cmd::Delete,
                         Cmd::RunControl, Cmd::ReadBlock})
            QVERIFY2(!sent.contains(code), qPrintable(codesText(sent)));
        QCOMPARE(station().workingProfile().header, working.header);
        QVERIFY(sameSteps(profileDataOf(station().workingProfile()), edited));

        // What was said is what the station holds.
        const StationProfile held = storedProfile(name);
        if (carriedOut)
            QVERIFY(sameSteps(profileDataOf(held), edited));
        else if (asNew)
            QCOMPARE(held.name(), QString());
        else
            QVERIFY(sameSteps(profileDataOf(held), profileDataOf(before)));
        QVERIFY(sameSteps(profileDataOf(storedProfile(kEdited)),
                          carriedOut && !asNew ? edited : profileDataOf(before)));
    }

    // A store that loses a block says that the station's working profile is incomplete and
    // offers to send it again: Yes sends the whole profile again and stores it, No leaves it.
    void incompleteProfileOfferedAgain_data()
    {
        QTest::addColumn<bool>("again");
        QTest::newRow("sent again") << true;
        QTest::newRow("declined") << false;
    }

    void incompleteProfileOfferedAgain()
    {
        QFETCH(bool, again);
        STEP(editStored());
        const ProfileData before = profileDataOf(storedProfile(kEdited));
        const ProfileData edited = editorProfile();
        QVERIFY(edited.stepCount >= 3);

        station().clearRequestLog();
        station().setFault(Fault::Lost, 1, 2); // step 2 never arrives
        auto asked = answerNextMessageBox(again ? QMessageBox::Yes : QMessageBox::No);
        STEP(use(ui->save_prof));
        QVERIFY2(asked->answered, qPrintable(asked->error));
        QCOMPARE(asked->title, QStringLiteral("Предупреждение"));
        QCOMPARE(asked->text, sendAgainQuestion(2, edited.stepCount));

        const QVector<QByteArray> blocks = app.requests(Cmd::WriteBlock);
        if (again) {
            // The first attempt's blocks 0..2, then the whole profile, then the store.
            QCOMPARE(blocks.size(), 3 + edited.stepCount + 1);
            QCOMPARE(app.requests(Cmd::Store).size(), 1);
            QVERIFY(sameSteps(profileDataOf(storedProfile(kEdited)), edited));
            QVERIFY(sameSteps(profileDataOf(station().workingProfile()), edited));
            QCOMPARE(w->statusBar()->currentMessage(),
                     QStringLiteral("Профиль «%1» сохранен в станции, ячейка %2")
                         .arg(kEdited)
                         .arg(storedProfile(kEdited).slot));
        } else {
            QCOMPARE(blocks.size(), 3);
            QVERIFY(app.requests(Cmd::Store).isEmpty());
            QVERIFY(sameSteps(profileDataOf(storedProfile(kEdited)), before));
        }
    }

    // Opening a ".prf" in soldering mode loads it into the working memory; a load that loses a
    // block is offered again, and sent again it can be started.
    void incompleteLoadOfferedAgain()
    {
        const QString prf = documents(QStringLiteral("Профили/a.prf"));
        STEP(editStored());
        STEP(useWithFile(ui->SaveAS_File, prf));
        const ProfileData edited = editorProfile();
        STEP(use(ui->redaktor));
        STEP(use(ui->paika));

        station().clearRequestLog();
        station().setFault(Fault::Lost, 1, 1); // step 1 never arrives
        auto asked = answerNextMessageBox(QMessageBox::Yes);
        STEP(useWithFile(ui->Open, prf));
        QVERIFY2(asked->answered, qPrintable(asked->error));
        QCOMPARE(asked->text, sendAgainQuestion(1, edited.stepCount));
        QCOMPARE(app.requests(Cmd::WriteBlock).size(), 2 + edited.stepCount + 1);
        QVERIFY(sameSteps(profileDataOf(station().workingProfile()), edited));
        QVERIFY(ui->PlayStop->isEnabled());
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_storecheck.moc"
