#include "app/appearance.h"
#include "app/demostation.h"
#include "app/language.h"
#include "app/mainwindow.h"
#include "common/filesave.h"
#include "common/settingskeys.h"
#include "link/systemports.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <memory>

namespace
{

// Qt's own window-system options, which QApplication takes out of argv itself. Those in the
// first list take a value ("-platform offscreen" or "-platform=offscreen").
const char* const qtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "geometry",      "display", "session",
    "style",       "stylesheet",         "title",         "icon",    "name"};
const char* const qtFlags[] = {"reverse", "widgetcount", "nograb",     "dograb",
                               "sync",    "qdevel",      "testability"};

// The command line without Qt's window-system options, so that ours are checked before the
// window system starts: a wrong option then says so even where no display is.
QStringList ownArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (i == 0 || !arg.startsWith(QLatin1Char('-'))) {
            arguments << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            for (; i < argc; ++i)
                arguments << QString::fromLocal8Bit(argv[i]);
            break;
        }
        const QString name =
            arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1).section('=', 0, 0);
        bool taken = false;
        for (const char* option : qtOptionsWithValue) {
            if (name == QLatin1String(option)) {
                taken = true;
                if (!arg.contains(QLatin1Char('=')))
                    ++i; // its value
                break;
            }
        }
        for (const char* option : qtFlags)
            taken = taken || name == QLatin1String(option);
        if (!taken)
            arguments << arg;
    }
    return arguments;
}

// Makes the working folder and goes there; says why not when it cannot.
bool enterWorkDir(const QString& dir)
{
    QFileInfo info(dir);
    if (info.exists() && !info.isDir()) {
        std::fprintf(stderr, "zelvo: cannot work in %s: not a folder\n", qPrintable(dir));
        return false;
    }
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "zelvo: cannot work in %s: the folder cannot be made\n",
                     qPrintable(dir));
        return false;
    }
    if (!QDir::setCurrent(dir)) {
        std::fprintf(stderr, "zelvo: cannot work in %s: no access\n", qPrintable(dir));
        return false;
    }
    return true;
}

// A desktop menu or a file manager starts a program in the home folder (or the root): there its
// files go to a folder of the program's own, ~/.local/share/zelvo, beside its run journals, and
// not among the user's. Started anywhere else, it works where it was started.
QString defaultWorkDir()
{
    const QString current = QDir::current().canonicalPath();
    if (current != QDir::home().canonicalPath() && current != QDir::rootPath())
        return QString();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Older versions started from the menu kept "Zelvo.ini" in the home folder: its port and
// devices come along once, copied byte for byte; the old file stays where it is.
void takeOldIni(const QString& startFolder)
{
    const QString name = QString::fromLatin1(Ini::kFileName);
    QFile old(QDir(startFolder).filePath(name));
    if (QFileInfo::exists(name) || !old.open(QIODevice::ReadOnly))
        return;
    FileSave::replaceFile(name, old.readAll());
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELVO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Controls and logs an infrared soldering station on a serial port."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption workDir(
        QStringLiteral("workdir"),
        QStringLiteral("Work in <dir>, the folder that holds \"Zelvo.ini\" (default: the current "
                       "folder, or ~/.local/share/zelvo when started in the home folder); it is "
                       "made when missing."),
        QStringLiteral("dir"));
    parser.addOption(workDir);
    const QCommandLineOption language(
        QStringLiteral("lang"),
        QStringLiteral("Speak <code> for this start: ru (Russian) or en (English); the language "
                       "chosen in the program's menu is kept for the next start."),
        QStringLiteral("code"));
    parser.addOption(language);
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Try the program without a station: start the simulated station "
                       "(zelvo-station-sim) and connect to it, in a temporary working folder "
                       "that leaves your own \"Zelvo.ini\" as it is."));
    parser.addOption(demo);
    if (!parser.parse(ownArguments(argc, argv))) {
        std::fprintf(stderr, "zelvo: %s\nTry 'zelvo --help' for the options.\n",
                     qPrintable(parser.errorText()));
        return 1;
    }
    if (parser.isSet(language) && !Language::isKnown(parser.value(language))) {
        std::fprintf(stderr, "zelvo: unknown language %s: use ru or en\n",
                     qPrintable(parser.value(language)));
        return 1;
    }
    if (parser.isSet(demo) && parser.isSet(workDir)) {
        std::fprintf(stderr, "zelvo: --demo works in a folder of its own: leave out --workdir\n");
        return 1;
    }
    if (parser.isSet(help) || parser.isSet(version)) {
        QCoreApplication app(argc, argv); // names the program in the usage line
        if (parser.isSet(help))
            parser.showHelp(0);
        parser.showVersion();
    }
    if (parser.isSet(workDir) && !enterWorkDir(parser.value(workDir)))
        return 2;

    QApplication app(argc, argv);
    // The program's name, which names its data folder, is known from here on.
    if (!parser.isSet(workDir)) {
        const QString started = QDir::currentPath();
        const QString dir = defaultWorkDir();
        if (!dir.isEmpty()) {
            if (!enterWorkDir(dir))
                return 2;
            takeOldIni(started);
        }
    }
    QGuiApplication::setDesktopFileName(QStringLiteral("zelvo"));
    std::unique_ptr<DemoStation> demoStation;
    if (parser.isSet(demo)) {
        demoStation = std::make_unique<DemoStation>();
        if (!demoStation->start(QCoreApplication::applicationDirPath())) {
            std::fprintf(stderr, "zelvo: the demonstration cannot start: %s\n",
                         qPrintable(demoStation->errorString()));
            return 3;
        }
        QDir::setCurrent(demoStation->workDir());
        std::fprintf(stderr, "zelvo: demonstration: the simulated station is on %s (COM1)\n",
                     qPrintable(demoStation->devicePath()));
    }
    Language::setStartChoice(parser.value(language));

    applyInterfaceFont(app);
    installQtTranslation(app);
    // Once, before the window probes the ports: a name keeps its device for the whole run.
    comTakeSystemPorts();
    int result = 0;
    {
        MainWindow window;
        if (demoStation)
            window.showDemonstration();
        window.show();
        window.offerUnfinishedRuns();
        result = app.exec();
    }
    return result;
}
