// Loading the editor's profile into the station's working memory, and start and stop.
#include "windowfixture.h"

#include "profile/profile.h"
#include "profilebuilders.h"
#include "ui_mainwindow.h"

#include <QLineEdit>
#include <QTest>

namespace
{

// Values the step table shows unchanged, so the editor hands them back as they are.
ProfileData threeSteps()
{
    return profileOf({makeStep(BottomTemp, 150, 20, Off, 0, 0, 0, 0, 30),
                      makeStep(FixedPower, 5000, 0, Standby, 0, 0, 0, 0, 45),
                      makeStep(BoardTemp, 200, 10, BoardTemp, 215, 15, 0, 0, 60)});
}

} // namespace

class MainWindowTest : public QObject, public WindowFixture
{
    Q_OBJECT

    void showInEditor(const ProfileData& data, const QString& name)
    {
        static_cast<ProfileData&>(*w->profile) = data;
        w->profile->refreshRows();
        w->profile->writeToTable();
        w->profileNameEdit->setText(name);
    }

    bool ramLoad()
    {
        bool result = true;
        QMetaObject::invokeMethod(w.get(), "RAM_prof_load", Q_RETURN_ARG(bool, result));
        return result;
    }

private slots:
    void init() { QVERIFY2(startConnected(), qPrintable(errorString())); }
    void cleanup() { stop(); }

    void ramLoadWritesWorkingProfileWithoutStore()
    {
        const ProfileData data = threeSteps();
        showInEditor(data, QStringLiteral("ABC"));
        model().clearRequestLog();

        QVERIFY(!ramLoad());

        QCOMPARE(firstPayloadBytes(Cmd::WriteBlock), (QVector<int>{0, 1, 2, 3}));
        QVERIFY(requests(Cmd::Store).isEmpty());
        const StationProfile expected = StationProfile::fromData(0, QStringLiteral("ABC"), data);
        const StationProfile working = model().workingProfile();
        QVERIFY(working.header == expected.header); // count, name bytes, check code
        for (int i = 0; i < 3; ++i)
            QVERIFY2(working.steps[i] == expected.steps[i], qPrintable(QString::number(i)));
    }

    void wrongCheckCodeSkipsOneLoad()
    {
        showInEditor(threeSteps(), QStringLiteral("ABC"));
        w->skipNextRamLoad = 1;
        model().clearRequestLog();

        QVERIFY(!ramLoad());
        QVERIFY(model().requestLog().isEmpty());
        QCOMPARE(w->skipNextRamLoad, 0);

        QVERIFY(!ramLoad());
        QCOMPARE(firstPayloadBytes(Cmd::WriteBlock), (QVector<int>{0, 1, 2, 3}));
    }

    void failedHeaderSendsNoSteps()
    {
        showInEditor(threeSteps(), QStringLiteral("ABC"));
        model().setFault(Fault::Silence, 1);
        model().clearRequestLog();

        QVERIFY(!ramLoad());
        QCOMPARE(firstPayloadBytes(Cmd::WriteBlock), QVector<int>{0});
    }

    void startAndStop()
    {
        QTableWidget* table = w->ui->tableWidget;
        QAction* playStop = w->ui->PlayStop;
        playStop->setEnabled(true);
        w->highlightRow = 4;
        w->setRowHighlight(4, true);
        model().clearRequestLog();

        playStop->trigger();
        QCOMPARE(model().requestLog(), QVector<QByteArray>{QByteArray::fromHex("010101c8")});
        QVERIFY(model().isRunning());
        QCOMPARE(playStop->text(), QStringLiteral("Остановить"));
        QVERIFY(sameIcon(playStop->icon(), QStringLiteral(":/images/Stop.png")));
        QCOMPARE(backgroundOf(table, 4), QColor(Qt::cyan)); // the poll owns the highlight

        model().clearRequestLog();
        playStop->trigger();
        QCOMPARE(model().requestLog(), QVector<QByteArray>{QByteArray::fromHex("010100f9")});
        QVERIFY(!model().isRunning());
        QCOMPARE(playStop->text(), QStringLiteral("Выполнить"));
        QVERIFY(sameIcon(playStop->icon(), QStringLiteral(":/images/Play.png")));
        QCOMPARE(backgroundOf(table, 4), QColor(Qt::white));
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_runcontrol.moc"
