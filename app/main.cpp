#include "app/appearance.h"
#include "app/language.h"
#include "app/mainwindow.h"
#include "link/systemports.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// --help and --version only print, so they are answered without a window system: they work on
// a console without a display, too.
bool onlyPrints(int argc, char* argv[])
{
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        for (const char* option : {"-h", "-?", "--help", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

struct CommandLine {
    QString workDir;  // empty: the current folder
    QString language; // empty: the remembered one
};

// Prints help, the version or an error and ends the process where asked to; otherwise returns
// what the command line chose.
CommandLine readCommandLine(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Controls and logs an infrared soldering station on a serial port."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption workDir(
        QStringLiteral("workdir"),
        QStringLiteral("Work in <dir>: the folder that holds \"Zelvo.ini\" and images/Micro.ico "
                       "(default: the current folder)."),
        QStringLiteral("dir"));
    parser.addOption(workDir);
    const QCommandLineOption language(
        QStringLiteral("lang"),
        QStringLiteral("Speak <code> for this start: ru (Russian) or en (English); the language "
                       "chosen in the program's menu is kept for the next start."),
        QStringLiteral("code"));
    parser.addOption(language);
    parser.process(app);
    const QString code = parser.value(language);
    if (parser.isSet(language) && !Language::isKnown(code)) {
        std::fprintf(stderr, "zelvo: unknown language %s: use ru or en\n", qPrintable(code));
        std::exit(1);
    }
    return {parser.value(workDir), code};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELVO_VERSION));
    if (onlyPrints(argc, argv)) {
        QCoreApplication app(argc, argv);
        readCommandLine(app); // exits after printing
        return 0;
    }

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("zelvo"));
    const CommandLine options = readCommandLine(app);
    if (!options.workDir.isEmpty() && !QDir::setCurrent(options.workDir)) {
        std::fprintf(stderr, "zelvo: cannot work in %s: no such folder\n",
                     qPrintable(options.workDir));
        return 2;
    }
    Language::setStartChoice(options.language);

    applyInterfaceFont(app);
    installQtTranslation(app);
    // Once, before the window probes the ports: a name keeps its device for the whole run.
    comTakeSystemPorts();
    int result = 0;
    {
        MainWindow window;
        window.show();
        window.offerUnfinishedRuns();
        result = app.exec();
    }
    return result;
}
