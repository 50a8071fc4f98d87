#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

class QDialog;
class QWidget;

// The help an operator finds without a manual at hand: the operator's guide (F1) in the
// interface's language, the About box naming the version and where files are, and the title's
// word that the station is the simulated one of "zelvo --demo".
class OperatorHelp : public QObject
{
    Q_OBJECT

public:
    // The window is the parent of the guide and the owner of the title.
    OperatorHelp(QWidget* window, QSize guideSize);

    void showGuide();
    void showAbout();
    void showDemonstration();
    // After the form's own texts came back in the language now installed.
    void retranslate();

private:
    QWidget* window;
    QSize guideSize;
    QPointer<QDialog> guide;
    bool demonstration = false;
};
