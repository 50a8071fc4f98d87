// The first minute without a station: the hint over the chart while no station has answered,
// the operator's guide in the interface's language, and the About box naming the version and
// the folders this program really uses.
#include "app/language.h"
#include "app/mainwindow.h"
#include "common/settingskeys.h"
#include "common/settingsstore.h"
#include "modalanswer.h"
#include "record/runkeeper.h"
#include "record/runrecording.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTextBrowser>
#include <QtTest>
#include <qwt_plot.h>

namespace
{

bool hasCyrillic(const QString& text)
{
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Cyrillic)
            return true;
    }
    return false;
}

} // namespace

class FirstRunTest : public QObject, public WindowFixture
{
    Q_OBJECT

    QLabel* hint() const { return childOf<QLabel>(*w, QStringLiteral("firstStartHint")); }

private slots:
    void cleanup()
    {
        if (Language::current() != QLatin1String(Language::kRussian))
            Language::apply(QString::fromLatin1(Language::kRussian));
        stop();
    }

    // Shown where the operator looks once no station answered for a few polls (at once when no
    // port was chosen), gone with the first answer and not back for a single missed poll.
    void hintUntilTheStationAnswers_data()
    {
        QTest::addColumn<bool>("portChosen");
        QTest::addColumn<int>("silentPolls");
        QTest::addColumn<bool>("shownWhileSilent");
        QTest::addColumn<bool>("thenAnswers");

        QTest::newRow("no port chosen") << false << 0 << true << false;
        QTest::newRow("the station answers at once") << true << 0 << false << true;
        QTest::newRow("one poll missed") << true << 1 << false << true;
        QTest::newRow("the station silent") << true << 4 << true << false;
        QTest::newRow("silent, then it answers") << true << 4 << true << true;
    }

    void hintUntilTheStationAnswers()
    {
        QFETCH(bool, portChosen);
        QFETCH(int, silentPolls);
        QFETCH(bool, shownWhileSilent);
        QFETCH(bool, thenAnswers);

        QVERIFY2(start(portChosen), qPrintable(errorString()));
        QCOMPARE(hint()->parentWidget(), ui->myPlot->canvas());
        QCOMPARE(hint()->isHidden(), portChosen);
        QVERIFY(hint()->text().contains(QStringLiteral("«Параметры» → «Порт»")));
        QVERIFY(hint()->text().contains(QStringLiteral("zelvo --demo")));

        if (silentPolls > 0) {
            model().setFault(Fault::Silence, FaultPlan::kUntilCleared);
            for (int k = 0; k < silentPolls; ++k)
                QVERIFY(!tick());
            model().clearFaults();
        }
        QCOMPARE(!hint()->isHidden(), shownWhileSilent);

        if (thenAnswers) {
            for (int k = 0; k < 3; ++k)
                tick();
            QCOMPARE(linkText(), QStringLiteral("Подключена"));
            QVERIFY(hint()->isHidden());
            // Once the station has answered, a later outage has its own message.
            model().setFault(Fault::Silence, FaultPlan::kUntilCleared);
            for (int k = 0; k < 4; ++k)
                QVERIFY(!tick());
            QVERIFY(hint()->isHidden());
            model().clearFaults();
        }
    }

    // F1 and "Справка" → "Руководство оператора": the guide in the interface's language,
    // following a language chosen while it is open.
    void guideInTheInterfaceLanguage()
    {
        QVERIFY2(start(false), qPrintable(errorString()));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(ui->guide->shortcut(), QKeySequence(Qt::Key_F1));
        QVERIFY(ui->menu_4->actions().contains(ui->guide));
        ui->guide->trigger();
        auto* guide = w->findChild<QDialog*>(QStringLiteral("operatorGuide"));
        QVERIFY(guide);
        QVERIFY(guide->isVisible());
        QVERIFY(!guide->isModal());
        auto* text = guide->findChild<QTextBrowser*>();
        QVERIFY(text);
        const QString russian = text->toPlainText();
        for (const char* words :
             {"руководство оператора", "Редактор", "Пайка", "Регистратор", "«Параметры» → «Порт»",
              "~/Documents/Отчеты", "runs", "Zelvo.ini", "zelvo --demo"})
            QVERIFY2(russian.contains(QString::fromUtf8(words)), words);

        // The folders keep their Russian names; nothing else of the text is Russian.
        const auto english = [text] {
            return text->toPlainText()
                .remove(QStringLiteral("Профили"))
                .remove(QStringLiteral("Отчеты"));
        };
        Language::apply(QString::fromLatin1(Language::kEnglish));
        QCOMPARE(guide->windowTitle(), QStringLiteral("Operator's guide"));
        QVERIFY2(!hasCyrillic(english()), qPrintable(english()));
        for (const char* words : {"operator's guide", "Profile editor", "Soldering", "Recorder",
                                  "“Settings” → “Port”", "zelvo --demo"})
            QVERIFY2(english().contains(QString::fromUtf8(words)), words);

        // Asked again, the same guide comes to the front.
        ui->guide->trigger();
        QCOMPARE(w->findChildren<QDialog*>(QStringLiteral("operatorGuide")).size(), 1);
        Language::apply(QString::fromLatin1(Language::kRussian));
        QCOMPARE(text->toPlainText(), russian);
    }

    // "zelvo --demo" says so in the title, in either language.
    void demonstrationInTheTitle()
    {
        QVERIFY2(start(false), qPrintable(errorString()));
        const QString title = w->windowTitle();
        QVERIFY(!title.contains(QStringLiteral("демонстрация")));
        w->showDemonstration();
        QCOMPARE(w->windowTitle(), title + QStringLiteral(" — демонстрация"));
        Language::apply(QString::fromLatin1(Language::kEnglish));
        QVERIFY2(w->windowTitle().endsWith(QStringLiteral(" — demonstration")),
                 qPrintable(w->windowTitle()));
        Language::apply(QString::fromLatin1(Language::kRussian));
        QCOMPARE(w->windowTitle(), title + QStringLiteral(" — демонстрация"));
    }

    // The fixture's HOME and working folder are temporary, so the paths shown can only be the
    // ones asked of the system and the working folder.
    void aboutNamesVersionAndFolders()
    {
        QVERIFY2(start(false), qPrintable(errorString()));
        auto answer = answerNextMessageBox(QMessageBox::Ok);
        ui->programm->trigger();
        QVERIFY2(answer->answered, qPrintable(answer->error));
        QCOMPARE(answer->title, QStringLiteral("О программе"));
        const QString text = answer->text;
        QCOMPARE(text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Zelvo v" ZELVO_VERSION));
        const QString port = QDir(fx->dir()).absoluteFilePath(Ini::kFileName);
        QVERIFY(port.startsWith(fx->dir()));
        for (const QString& path :
             {SettingsStore::userFilePath(), port, RunKeeper::defaultJournalFolder(),
              RunRecording::reportsFolder()}) {
            QVERIFY2(path.startsWith(QDir::tempPath()), qPrintable(path));
            QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
        }
    }
};

ZELVO_TEST_MAIN(FirstRunTest)
#include "tst_firstrun.moc"
