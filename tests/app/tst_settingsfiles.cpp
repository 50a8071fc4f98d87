// Where the window's settings go: the per-user settings under XDG_CONFIG_HOME. "Zelvo.ini" in the
// working folder holds the port only and is written only when the operator chooses one: an exit
// leaves a file written by hand byte for byte, and what an older version kept there is taken over
// once.
#include "filebytes.h"
#include "testmain.h"
#include "usersettings.h"
#include "windowfixture.h"

#include "record/alarmpanel.h"
#include "record/chartpanel.h"

#include <QComboBox>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <QTextCodec>

class SettingsFilesTest : public QObject
{
    Q_OBJECT

    WindowFixture app;

    // A path that does not exist, with a name in windows-1251 (as the file holds it).
    QByteArray missingPortBytes(int n) const
    {
        return QTextCodec::codecForName(Ini::kCodec)
            ->fromUnicode(app.fx->missingPortPath(n) + QStringLiteral("-адаптер"));
    }

    // The station on COM1, the other names on paths that do not exist, as an operator writes
    // the file: a comment, CRLF, the groups and keys in no order QSettings would keep, and
    // `extra` (its own CRLF lines) at the end.
    void writeHandIni(bool portChosen, const QByteArray& extra = QByteArray())
    {
        QByteArray ini = "; the station's adapter, kept by hand\r\n[Devices]\r\n";
        for (int n = 10; n >= 2; --n)
            ini += "COM" + QByteArray::number(n) + '=' + missingPortBytes(n) + "\r\n";
        ini += "COM1=" + app.fx->devicePath().toUtf8() + "\r\n";
        if (portChosen)
            ini += "\r\n[COM]\r\nPort=1\r\n";
        ini += extra;
        QFile file(app.fx->iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(ini) == ini.size());
    }

    void newFixture()
    {
        app.w.reset();
        app.fx = std::make_unique<SimFixture>();
        QVERIFY2(app.fx->isValid(), qPrintable(app.fx->errorString()));
    }

private slots:
    void initTestCase() { qApp->setQuitOnLastWindowClosed(false); }

    void cleanup()
    {
        app.ui.reset();
        app.w.reset();
        app.fx.reset();
    }

    // The window's frame and report step land in Zelvo.conf; "Zelvo.ini" stays as written,
    // whether or not it names a port, and no other file appears beside it.
    void anExitLeavesZelvoIniAsItWas_data()
    {
        QTest::addColumn<bool>("portChosen");
        QTest::newRow("the port remembered") << true;
        QTest::newRow("no port chosen yet") << false;
    }
    void anExitLeavesZelvoIniAsItWas()
    {
        QFETCH(bool, portChosen);
        newFixture();
        writeHandIni(portChosen);
        const QByteArray before = readAll(app.fx->iniPath());
        const QStringList filesBefore = QDir(app.fx->dir()).entryList(QDir::Files);

        app.makeWindow();
        QCOMPARE(app.ui->COM1->isChecked(), portChosen);
        app.w->show();
        app.w->setGeometry(QRect(40, 30, 900, 640));
        reportStepComboOf(*app.w)->setCurrentText(QStringLiteral("10"));
        QVERIFY(app.w->close());

        QCOMPARE(readAll(app.fx->iniPath()), before);
        QCOMPARE(QDir(app.fx->dir()).entryList(QDir::Files), filesBefore);
        const QString conf =
            QDir(app.fx->dir()).filePath(QStringLiteral(".config/Zelvo/Zelvo.conf"));
        QCOMPARE(SettingsStore::userFilePath(), conf);
        QSettings user(conf, QSettings::IniFormat);
        QCOMPARE(user.value(QStringLiteral("Window/ReportStep")).toString(), QStringLiteral("10"));
        QCOMPARE(user.value(QStringLiteral("Window/Geometry")).toString(),
                 QStringLiteral("40 30 900 640"));
        QCOMPARE(user.childGroups(), QStringList{QStringLiteral("Window")});
    }

    // The port menu's choice is written at once: "Port" alone in group "COM" (a device an older
    // version wrote beside it goes), the devices named by hand kept in their code page; the exit
    // after it writes nothing more into the file.
    void choosingAPortWritesItIntoZelvoIni_data()
    {
        QTest::addColumn<QByteArray>("comGroup");
        QTest::newRow("no port chosen yet") << QByteArray();
        QTest::newRow("an older version's port and device")
            << QByteArray("\r\n[COM]\r\nPort=2\r\nPortDevice=/dev/serial/by-id/usb-old\r\n");
    }
    void choosingAPortWritesItIntoZelvoIni()
    {
        QFETCH(QByteArray, comGroup);
        newFixture();
        writeHandIni(false, comGroup);
        app.makeWindow();
        QVERIFY(!app.ui->COM1->isChecked());
        app.ui->COM1->trigger();
        QVERIFY(app.ui->COM1->isChecked());

        // QSettings' own layout: groups and keys sorted, the comment gone.
        QByteArray expected =
            "[COM]\nPort=1\n\n[Devices]\nCOM1=" + app.fx->devicePath().toUtf8() + '\n';
        for (int n : {10, 2, 3, 4, 5, 6, 7, 8, 9})
            expected += "COM" + QByteArray::number(n) + '=' + missingPortBytes(n) + '\n';
        const QByteArray chosen = readAll(app.fx->iniPath());
        QCOMPARE(chosen, expected);

        reportStepComboOf(*app.w)->setCurrentText(QStringLiteral("1"));
        QVERIFY(app.w->close());
        QCOMPARE(readAll(app.fx->iniPath()), chosen);
        QCOMPARE(userValue(QStringLiteral("Window/ReportStep")).toString(), QStringLiteral("1"));
        QVERIFY(!userValue(QStringLiteral("COM/Port")).isValid());

        // The next start connects to the port chosen.
        app.makeWindow();
        QVERIFY(app.ui->COM1->isChecked());
    }

    // Settings an older version kept in "Zelvo.ini" come back at the first start, and from then
    // on the per-user file alone counts: a value set back to its default is not read from the
    // old file again. "Zelvo.ini" keeps them all the same.
    void oldSettingsInZelvoIniAreTakenOnce()
    {
        newFixture();
        writeHandIni(true, "\r\n[Window]\r\nReportStep=10\r\nDiagnostics=false\r\n"
                           "\r\n[Alarms]\r\nStopRun=true\r\n");
        const QByteArray before = readAll(app.fx->iniPath());
        QVERIFY(!QFileInfo::exists(SettingsStore::userFilePath()));

        app.makeWindow();
        QCOMPARE(chartOf(*app.w)->reportStep(), 10);
        QVERIFY(!connectionDialog(*app.w)->cBoxDiagn->isChecked());
        QVERIFY(alarmPanelOf(*app.w)->settings().stopRun);
        QCOMPARE(userValue(QStringLiteral("Window/ReportStep")).toString(), QStringLiteral("10"));
        QCOMPARE(userValue(QStringLiteral("Alarms/StopRun")).toString(), QStringLiteral("true"));
        QVERIFY(!userValue(QStringLiteral("Devices/COM1")).isValid());

        reportStepComboOf(*app.w)->setCurrentText(QStringLiteral("5"));
        QVERIFY(app.w->close());
        app.makeWindow();
        QCOMPARE(chartOf(*app.w)->reportStep(), 5);
        QVERIFY(!connectionDialog(*app.w)->cBoxDiagn->isChecked());
        QVERIFY(app.w->close());
        QCOMPARE(readAll(app.fx->iniPath()), before);
    }
};

ZELVO_TEST_MAIN(SettingsFilesTest)
#include "tst_settingsfiles.moc"
