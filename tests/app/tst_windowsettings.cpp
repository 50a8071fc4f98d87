// What the window remembers (group "Window"): written, read back, damaged values ignored, the
// other groups left alone (here in an older "Zelvo.ini" with the port, in its code page), and
// which folder a file dialog opens in. The per-user file is QSettings' own for the program.
#include "app/windowsettings.h"
#include "common/dialogfolder.h"
#include "common/settingskeys.h"
#include "common/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class WindowSettingsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString ini() const { return dir.filePath(QStringLiteral("Zelvo.ini")); }

private slots:
    void roundTripKeepsOtherGroups()
    {
        {
            QSettings s(ini(), QSettings::IniFormat);
            s.setIniCodec(Ini::kCodec);
            s.setValue(QStringLiteral("COM/Port"), 3);
            s.setValue(QStringLiteral("Devices/COM1"), QStringLiteral("/dev/ttyUSB0"));
        }
        WindowSettings w;
        w.geometry = QRect(-20, 15, 1024, 700);
        w.maximized = true;
        w.reportStep = 1;
        w.profilesFolder = dir.filePath(QStringLiteral("Профили старые"));
        w.diagnostics = false;
        w.language = QStringLiteral("en");
        {
            QSettings s(ini(), QSettings::IniFormat);
            s.setIniCodec(Ini::kCodec);
            w.write(s);
        }
        QSettings s(ini(), QSettings::IniFormat);
        s.setIniCodec(Ini::kCodec);
        const WindowSettings r = WindowSettings::read(s);
        QCOMPARE(r.geometry, w.geometry);
        QCOMPARE(r.maximized, true);
        QCOMPARE(r.reportStep, 1);
        QCOMPARE(r.profilesFolder, w.profilesFolder);
        QCOMPARE(r.reportsFolder, QString());
        QCOMPARE(r.diagnostics, false);
        QCOMPARE(r.language, QStringLiteral("en"));
        QCOMPARE(s.value(QStringLiteral("COM/Port")).toInt(), 3);
        QCOMPARE(s.value(QStringLiteral("Devices/COM1")).toString(),
                 QStringLiteral("/dev/ttyUSB0"));
        // Defaults are not written: the file keeps only what the operator chose.
        QVERIFY(!s.contains(QStringLiteral("Window/ReportsFolder")));
        // The folder name is in the file's code page.
        QFile raw(ini());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(raw.readAll().contains(QByteArray("\xcf\xf0\xee\xf4\xe8\xeb\xe8"))); // "Профили"
    }

    void missingOrDamagedValuesGiveDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("geometry words") << "Geometry"
                                        << "left top";
        QTest::newRow("geometry tiny") << "Geometry"
                                       << "0 0 10 10";
        QTest::newRow("geometry far away") << "Geometry"
                                           << "999999 0 800 600";
        QTest::newRow("step 7") << "ReportStep"
                                << "7";
        QTest::newRow("step text") << "ReportStep"
                                   << "five";
        QTest::newRow("maximized text") << "Maximized"
                                        << "perhaps";
        QTest::newRow("diagnostics text") << "Diagnostics"
                                          << "perhaps";
        QTest::newRow("relative folder") << "ProfilesFolder"
                                         << "Профили";
        QTest::newRow("language not spoken") << "Language"
                                             << "de";
        QTest::newRow("nothing") << ""
                                 << "";
    }
    void missingOrDamagedValuesGiveDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFile::remove(ini());
        QSettings s(ini(), QSettings::IniFormat);
        s.setIniCodec(Ini::kCodec);
        if (!key.isEmpty())
            s.setValue(QStringLiteral("Window/") + key, value);
        const WindowSettings r = WindowSettings::read(s);
        const WindowSettings d;
        QVERIFY(r.geometry.isNull());
        QCOMPARE(r.maximized, d.maximized);
        QCOMPARE(r.reportStep, d.reportStep);
        QCOMPARE(r.diagnostics, d.diagnostics);
        QCOMPARE(r.profilesFolder, QString());
        QCOMPARE(r.reportsFolder, QString());
        QCOMPARE(r.language, d.language);
    }

    // The file other tools and the desktop look for: QSettings' default for organisation "Zelvo"
    // and application "Zelvo" (~/.config/Zelvo/Zelvo.conf), read where the environment says now.
    void userFileIsQSettingsOwn()
    {
        const QSettings native(QSettings::NativeFormat, QSettings::UserScope,
                               QStringLiteral("Zelvo"), QStringLiteral("Zelvo"));
        QCOMPARE(SettingsStore::userFilePath(), native.fileName());
        QVERIFY(SettingsStore::userFilePath().endsWith(QLatin1String("/Zelvo/Zelvo.conf")));
    }

    void dialogFolders()
    {
        const QString fallback = dir.filePath(QStringLiteral("default"));
        const QString other = dir.filePath(QStringLiteral("other"));
        QVERIFY(QDir().mkpath(fallback));
        QVERIFY(QDir().mkpath(other));
        QCOMPARE(DialogFolder::folderToRemember(other + QStringLiteral("/a.prf"), fallback), other);
        QCOMPARE(DialogFolder::folderToRemember(fallback + QStringLiteral("/a.prf"), fallback),
                 QString());
        QCOMPARE(DialogFolder::folderOr(other, fallback), other);
        QCOMPARE(DialogFolder::folderOr(QString(), fallback), fallback);
        // A remembered folder that was removed since: the default again.
        QCOMPARE(DialogFolder::folderOr(dir.filePath(QStringLiteral("gone")), fallback), fallback);
    }
};

QTEST_GUILESS_MAIN(WindowSettingsTest)
#include "tst_windowsettings.moc"
