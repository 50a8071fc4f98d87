// The interface's language switched at run time: every text of the window follows at once and
// comes back exactly in Russian, the texts fit in both languages at the font resolution the run
// was started with (ctest runs it at 96, 120 and 144 dpi), and what is not a text -- the
// report's bytes, "Zelvo.ini"'s choice -- does not depend on the language shown.
#include "app/appearance.h"
#include "app/language.h"
#include "app/mainwindow.h"
#include "noportsdir.h"
#include "profile/profile.h"
#include "profile/profileeditor.h"
#include "record/reportfile.h"
#include "record/runrecording.h"
#include "station/runprogresspanel.h"
#include "station/statusreply.h"
#include "testmain.h"
#include "usersettings.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>
#include <qwt_plot.h>
#include <qwt_plot_item.h>
#include <qwt_text.h>

namespace
{

// Every text of the window and its connection dialog an operator can read, each named by
// where it shows. Data is left out: the profile name typed, the station's profile names, the
// diagnostics log's history.
QMap<QString, QString> shownTexts(MainWindow& w)
{
    QMap<QString, QString> texts;
    const auto add = [&texts](const QObject* owner, const QString& what, const QString& text) {
        if (!text.trimmed().isEmpty())
            texts.insert(QStringLiteral("%1/%2 %3")
                             .arg(owner->metaObject()->className(), owner->objectName(), what),
                         text);
    };
    QList<QWidget*> widgets = w.findChildren<QWidget*>();
    QWidget* dialog = connectionDialog(w);
    widgets << &w << dialog << dialog->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        add(widget, QStringLiteral("window title"),
            widget->isWindow() ? widget->windowTitle() : QString());
        add(widget, QStringLiteral("tool tip"), widget->toolTip());
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(widget, QStringLiteral("text"), label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(widget, QStringLiteral("text"), button->text());
        else if (auto* menu = qobject_cast<QMenu*>(widget))
            add(widget, QStringLiteral("title"), menu->title());
        else if (auto* box = qobject_cast<QComboBox*>(widget)) {
            for (int k = 0; k < box->count(); ++k)
                add(widget, QStringLiteral("item %1 at %2").arg(k).arg(quintptr(box)),
                    box->itemText(k));
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (edit->isReadOnly() || !edit->isEnabled() || edit->objectName().isEmpty())
                add(widget, QStringLiteral("text at %1").arg(quintptr(edit)), edit->text());
        } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
            // The header rows; the station list's rows below are the station's data.
            const int headerRows = table == w.findChild<QTableWidget*>(QStringLiteral("tableProf"))
                                       ? 1
                                       : kFirstStepRow;
            for (int row = 0; row < headerRows; ++row) {
                for (int column = 0; column < table->columnCount(); ++column) {
                    if (const QTableWidgetItem* item = table->item(row, column))
                        add(widget, QStringLiteral("cell %1,%2").arg(row).arg(column),
                            item->text());
                }
            }
        } else if (auto* plot = qobject_cast<QwtPlot*>(widget)) {
            for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
                add(widget, QStringLiteral("axis %1").arg(axis), plot->axisTitle(axis).text());
            for (const QwtPlotItem* item : plot->itemList())
                add(widget, QStringLiteral("item %1").arg(quintptr(item)), item->title().text());
        }
    }
    for (QAction* action : w.findChildren<QAction*>()) {
        // A language keeps its own name in every language.
        if (action->objectName().startsWith(QLatin1String("language_")))
            continue;
        add(action, QStringLiteral("text at %1").arg(quintptr(action)), action->text());
        add(action, QStringLiteral("tool tip at %1").arg(quintptr(action)), action->toolTip());
        add(action, QStringLiteral("status tip at %1").arg(quintptr(action)), action->statusTip());
    }
    return texts;
}

bool hasCyrillic(const QString& text)
{
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Cyrillic)
            return true;
    }
    return false;
}

// The English texts of the catalogue that read differently from their Russian sources.
QSet<QString> englishTexts()
{
    QFile file(QStringLiteral(ZELVO_SOURCE_DIR "/resources/translations/zelvo_en.ts"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the catalogue");
    QSet<QString> texts;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            const QString text = xml.readElementText();
            if (text != source)
                texts.insert(text.trimmed());
        }
    }
    return texts;
}

QAction* languageAction(const MainWindow& w, const char* code)
{
    return childOf<QAction>(w, QStringLiteral("language_") + QLatin1String(code));
}

} // namespace

class LanguageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NoPortsDir> dir;
    std::unique_ptr<MainWindow> w;
    std::unique_ptr<FormWidgets> ui;
    ProfileEditor* profileEditor() const { return w->findChild<ProfileEditor*>(); }

    // Found by what it shows in either language, as the status bar's widgets have no names.
    QLabel* reportStepLabel() const
    {
        for (QLabel* label : childOf<QStatusBar>(*w)->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("Шаг отчета") ||
                label->text() == QStringLiteral("Report step"))
                return label;
        }
        qFatal("the status bar has no report step label");
    }

    void choose(const char* code)
    {
        languageAction(*w, code)->trigger();
        QCOMPARE(Language::current(), QString::fromLatin1(code));
        QVERIFY(languageAction(*w, code)->isChecked());
        QCoreApplication::processEvents();
    }

    // A run on the screen: readouts, the step table's rate unit, the progress label, a
    // link-loss tip -- texts made from state rather than from the form.
    void showSomeState()
    {
        profileEditor()->profile()->stepCount = 3;
        profileEditor()->profile()->refreshRows();
        qobject_cast<QComboBox*>(ui->tableWidget->cellWidget(kFirstStepRow, StepCol::BottomMode))
            ->setCurrentIndex(3);
        StatusReply status;
        status.boardTemp = 123;
        status.bottomTemp = 87;
        status.statusBits = 0x80 | 0x40 | 2;
        childOf<RunControlPanel>(*w)->applyStatus(status);
        ui->paika->setChecked(true);
        RunPosition run;
        run.runTime = 75;
        run.currentStep = 2;
        childOf<RunProgressPanel>(*w)->showRunProgress(run);
        ui->paika->setChecked(false);
    }

    static QString plain(const QString& text)
    {
        return text.contains(QLatin1Char('<')) ? QTextDocumentFragment::fromHtml(text).toPlainText()
                                               : text;
    }

    static QString describe(const QWidget* widget, const QString& text, int width, int needed)
    {
        return QStringLiteral("%1 \"%2\": %3 px, needs %4 at %5 dpi (%6)")
            .arg(widget->objectName(), text)
            .arg(width)
            .arg(needed)
            .arg(widget->logicalDpiY())
            .arg(Language::current());
    }

    // Labels and buttons have the room their texts ask for, each header cell shows its text
    // whole and each drop-down cell its longest item.
    void textsFit()
    {
        QList<QLabel*> labels = {
            ui->Stan_,   ui->lCountError, ui->Termo_,   ui->Termo_1,
            ui->Termo_2, ui->Pwr_,        ui->PwrTop_2, ui->PwrBot_2,
            ui->Venti,   ui->Stat_7,      ui->Prof_,    profileEditor()->profileNameLabel()};
        // The status bar's caption; its message and the run's progress are cut at its edge by
        // design, whole in their tool tips.
        labels << reportStepLabel();
        for (QLabel* label : labels) {
            const QSize needed = label->minimumSizeHint().expandedTo(label->sizeHint());
            QVERIFY2(
                label->width() >= needed.width() && label->height() >= needed.height(),
                qPrintable(describe(label, plain(label->text()), label->width(), needed.width())));
        }
        for (QPushButton* button :
             {profileEditor()->removeRowButton(), profileEditor()->addRowButton()}) {
            const QSize needed = button->minimumSizeHint().expandedTo(button->sizeHint());
            QVERIFY2(button->width() >= needed.width(),
                     qPrintable(describe(button, button->text(), button->width(), needed.width())));
        }
        for (QTableWidget* table : {ui->tableWidget, ui->tableProf}) {
            const QFontMetrics metrics(table->font());
            const int headerRows = table == ui->tableProf ? 1 : kFirstStepRow;
            for (int row = 0; row < headerRows; ++row) {
                for (int column = 0; column < table->columnCount(); ++column) {
                    const QTableWidgetItem* item = table->item(row, column);
                    if (!item || item->text().trimmed().isEmpty())
                        continue;
                    const QRect cell = table->visualRect(table->model()->index(row, column));
                    const int needed = metrics.horizontalAdvance(item->text().trimmed()) + 2 * 3;
                    QVERIFY2(cell.width() >= needed,
                             qPrintable(describe(table, item->text(), cell.width(), needed)));
                }
            }
        }
        for (int column : {StepCol::BottomMode, StepCol::TopMode, StepCol::Fan, StepCol::Signal}) {
            auto* box =
                qobject_cast<QComboBox*>(ui->tableWidget->cellWidget(kFirstStepRow, column));
            QVERIFY(box);
            // The cell's own measure: its longest choice beside the slim arrow.
            const int needed = box->sizeHint().width();
            QVERIFY2(
                box->width() >= needed,
                qPrintable(describe(box, box->itemText(box->count() - 1), box->width(), needed)));
        }
    }

private slots:
    void initTestCase()
    {
        applyInterfaceFont(*qApp);
        const QByteArray asked = qgetenv("QT_FONT_DPI");
        if (!asked.isEmpty())
            QCOMPARE(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()),
                     asked.toInt());
    }

    void init()
    {
        dir = std::make_unique<NoPortsDir>();
        QVERIFY(dir->isValid());
        w = std::make_unique<MainWindow>();
        ui = std::make_unique<FormWidgets>(w.get());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(Language::current(), QStringLiteral("ru"));
        QVERIFY(languageAction(*w, Language::kRussian)->isChecked());
    }

    void cleanup()
    {
        if (Language::current() != QLatin1String(Language::kRussian))
            Language::apply(QString::fromLatin1(Language::kRussian));
        ui.reset();
        w.reset();
        dir.reset();
    }

    // In English no text of the program's own is left in Russian; back in Russian every text
    // is again exactly what it was, with no English one left.
    void everyTextFollows()
    {
        showSomeState();
        const QMap<QString, QString> russian = shownTexts(*w);
        QVERIFY(russian.size() > 50);

        choose(Language::kEnglish);
        const QMap<QString, QString> english = shownTexts(*w);
        for (auto it = english.cbegin(); it != english.cend(); ++it)
            QVERIFY2(!hasCyrillic(it.value()),
                     qPrintable(QStringLiteral("%1: %2").arg(it.key(), it.value())));
        // Nothing went missing on the way: each text has its English one.
        for (auto it = russian.cbegin(); it != russian.cend(); ++it)
            QVERIFY2(english.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(ui->Termo_1->text(), QStringLiteral("Board sensor: 123 °C"));
        QCOMPARE(ui->Termo_2->text(), QStringLiteral("Bottom heater: 87 °C"));

        choose(Language::kRussian);
        const QMap<QString, QString> back = shownTexts(*w);
        const QSet<QString> englishOnly = englishTexts();
        for (auto it = back.cbegin(); it != back.cend(); ++it)
            QVERIFY2(!englishOnly.contains(it.value().trimmed()),
                     qPrintable(QStringLiteral("%1: %2").arg(it.key(), it.value())));
        QCOMPARE(back, russian);
    }

    // The texts made from what the window shows are made again, not looked up.
    void stateTextsAreMadeAgain()
    {
        // The readouts without values keep their Russian spacing to the letter.
        const QString board = ui->Termo_1->text();
        const QString bottom = ui->Termo_2->text();
        QCOMPARE(board, QStringLiteral("Термодатчик:") + QString(11, QLatin1Char(' ')) +
                            QStringLiteral("°C"));
        QCOMPARE(bottom, QStringLiteral("Н.нагреватель:") + QString(8, QLatin1Char(' ')) +
                             QStringLiteral("°C"));
        choose(Language::kEnglish);
        QCOMPARE(ui->Termo_1->text(), QStringLiteral("Board sensor: – °C"));
        QCOMPARE(ui->lCountError->text(), QStringLiteral(" Not connected"));
        QCOMPARE(ui->PlayStop->text(), QStringLiteral("Run"));
        choose(Language::kRussian);
        QCOMPARE(ui->Termo_1->text(), board);
        QCOMPARE(ui->Termo_2->text(), bottom);
        QCOMPARE(ui->lCountError->text(), QStringLiteral(" Не подключена"));
        QCOMPARE(ui->PlayStop->text(), QStringLiteral("Выполнить"));
    }

    void textsFitInBothLanguages_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QSize>("size");
        for (const char* code : {Language::kRussian, Language::kEnglish}) {
            QTest::addRow("%s, first size", code) << QString::fromLatin1(code) << QSize();
            QTest::addRow("%s, smallest", code) << QString::fromLatin1(code) << QSize(1, 1);
        }
    }

    void textsFitInBothLanguages()
    {
        QFETCH(QString, code);
        QFETCH(QSize, size);
        showSomeState();
        choose(code.toLatin1().constData());
        if (size.isValid())
            w->resize(size);
        QTest::qWait(0);
        QCoreApplication::processEvents();
        textsFit();
    }

    // The same run saved in either language is the same file, byte for byte.
    void reportIsTheSameInBothLanguages()
    {
        RunRecording* recording = recordingOf(*w);
        for (int k = 0; k < 12; ++k) {
            StatusReply status;
            status.boardTemp = quint16(25 + 10 * k);
            status.bottomTemp = quint16(30 + 12 * k);
            status.topPowerRaw = quint8(k % 17);
            status.bottomPowerRaw = quint8((k * 3) % 17);
            status.statusBits = 0x40 | 1;
            status.timeWord = quint16(2 * k);
            recording->append(status);
        }
        profileEditor()->profileNameEdit()->setText(QStringLiteral("BGA1"));
        QDir(QDir::currentPath()).mkpath(QStringLiteral("reports"));
        QByteArray saved[2];
        int k = 0;
        for (const char* code : {Language::kRussian, Language::kEnglish}) {
            choose(code);
            const QString path =
                QDir::current().filePath(QStringLiteral("reports/%1.csv").arg(QLatin1String(code)));
            recording->setOpenedReportPath(path);
            callSlot(*w, "Save_graph");
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            saved[k++] = file.readAll();
        }
        // The header and a row for every fifth sample, as in Russian.
        QVERIFY(saved[0].contains(reportHeaderBytes() + "\r\n"));
        QCOMPARE(saved[0].count("\r\n"), 2 + 12 / 5 + 1);
        QCOMPARE(saved[1], saved[0]);
    }

    // The menu's choice is remembered under a key of its own; a start in English (--lang)
    // leaves the remembered choice alone.
    void choiceIsRemembered()
    {
        choose(Language::kEnglish);
        w->close();
        QCOMPARE(userValue(QStringLiteral("Window/Language")).toString(), QStringLiteral("en"));
        Language::apply(QString::fromLatin1(Language::kRussian));
        ui.reset();
        w = std::make_unique<MainWindow>();
        QCOMPARE(Language::current(), QStringLiteral("en"));
        QVERIFY(languageAction(*w, Language::kEnglish)->isChecked());
        QCOMPARE(w->windowTitle(), QStringLiteral("Zelvo v2.0"));
        QCOMPARE(childOf<QMenu>(*w, QStringLiteral("languageMenu"))->title(),
                 QStringLiteral("Language"));

        choose(Language::kRussian);
        w->close();
        QVERIFY(!userValue(QStringLiteral("Window/Language")).isValid());
        Language::setStartChoice(QStringLiteral("en"));
        w = std::make_unique<MainWindow>();
        Language::setStartChoice(QString());
        QCOMPARE(Language::current(), QStringLiteral("en"));
        w->close();
        QVERIFY(!userValue(QStringLiteral("Window/Language")).isValid());
    }
};

ZELVO_TEST_MAIN(LanguageTest)
#include "tst_language.moc"
