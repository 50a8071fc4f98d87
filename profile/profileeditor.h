#pragma once

#include "profile/profilemodel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class Profile;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class QwtPlot;

// The form's widgets the editor works with besides its own status-bar controls.
struct ProfileEditorWidgets {
    QWidget* window = nullptr;         // parent of the status-bar controls and of the dialogs
    QTableWidget* stepTable = nullptr; // tableWidget
    QwtPlot* plot = nullptr;           // redrawn when a new profile empties the chart
    QAction* saveFileAs = nullptr;     // SaveAS_File
    QAction* saveFile = nullptr;       // Save_File
    QAction* storeProfile = nullptr;   // save_prof
    QAction* redaktor = nullptr;       // editor mode
    QAction* paika = nullptr;          // soldering mode
    QAction* registrator = nullptr;    // recorder mode
};

// What the editor needs of the rest of the window.
struct ProfileEditorHooks {
    std::function<int(int pixels)> scaled; // a size laid out for 96 dpi, grown with the font
    std::function<bool()> linkUp;
    // The operator's leave to drop the editor's changes (saved or discarded); false: cancelled.
    std::function<bool()> confirmProfileChanges;
    // The operator's leave to replace the editor's profile and the recording; false: keep both.
    std::function<bool(const QString& question)> confirmReplacing;
    std::function<void()> markProfileNew; // the station list: the profile has no slot of its own
    std::function<void()> clearCurves;
    std::function<void()> clearOverlayCurves;
    std::function<void()> discardRecording; // the recorded run, dropped whole
    std::function<void()> forgetSavedReport;
    std::function<void()> hideRunEnd;  // the run's end banner, once the operator goes on
    std::function<void()> drawProfile; // the profile over the chart (GraphProf)
    // The editor's profile into the station's working memory; then after(loaded).
    std::function<void(std::function<void(bool loaded)> after)> loadWorkingProfile;
    std::function<void()> profileLoaded;      // the station runs the opened file's profile
    std::function<void()> profileRefused;     // the opened file is damaged: nothing to run
    std::function<quint8()> profileCheckCode; // settles the profile, then its check code
    std::function<void(const QString& text)> confirmDone; // a status-bar confirmation
    std::function<QString(const QString& caption, const QString& proposal, const QString& filter)>
        askSaveFileName;
};

// The profile editor: the step table bound to the window's one Profile, its row commands, the
// profile name, whether the profile changed since it was loaded, stored or saved, and ".prf"
// files (profile/profilefiles.cpp) with the folder their dialogs remember.
class ProfileEditor : public QObject
{
    Q_OBJECT

public:
    // Builds the step table's spans, widths and cell editors and binds the profile to it.
    ProfileEditor(const ProfileEditorWidgets& widgets, ProfileEditorHooks hooks, QObject* parent);
    ~ProfileEditor() override;

    // "Удалить строку", "Добавить строку", "Имя профиля" and its field, made off and unplaced:
    // the window puts them in its status bar.
    void makeStatusBarWidgets();
    // The step numbers and units, then the one-step new profile.
    void initialProfile();
    // Its texts again in the language now installed: the cells' choices and units (from the
    // modes chosen) and the status bar's row buttons and name label.
    void retranslate();

    Profile* profile() const { return m_profile; }
    QPushButton* removeRowButton() const { return m_removeRowButton; }
    QPushButton* addRowButton() const { return m_addRowButton; }
    QLabel* profileNameLabel() const { return m_profileNameLabel; }
    QLineEdit* profileNameEdit() const { return m_profileNameEdit; }

    // The operator's commands.
    void addRow();
    void clearRow();
    // Always false. byOperator: the "new profile" command, which asks about the editor's changes
    // first and unties the profile from its stored slot.
    bool newProf(bool byOperator);
    void loadFile();
    void saveFile();
    void saveAsFile();

    void newProfile(bool keepRecording); // newProf's work; the recording may stay for a run
    void markProfileClean();             // what the editor shows now is loaded, stored or saved
    bool profileChanged() const;         // edited since markProfileClean
    void setStepCellsEnabled(bool enabled);
    void setRowEditingEnabled(bool enabled); // the row buttons and the name

    // The file the profile was opened from or saved to; empty: Save asks for a name.
    QString profileFilePath() const { return m_profileFilePath; }
    void setProfileFilePath(const QString& path) { m_profileFilePath = path; }
    // The file "Сохранить профиль как..." wrote last; its name is the next proposal.
    QString saveAsPath() const { return m_saveAsPath; }
    void setSaveAsPath(const QString& path) { m_saveAsPath = path; }
    // 1 while the editor shows a damaged file's profile, which is not loaded into the station.
    int skipNextRamLoad() const { return m_skipNextRamLoad; }
    void setSkipNextRamLoad(int skip) { m_skipNextRamLoad = skip; }
    bool takeSkipNextRamLoad(); // the flag, then spent

    // The profiles' folder: "Профили" in the documents folder, created when missing, and the one
    // the operator last chose in a profile dialog (empty: the default), which the window keeps.
    QString profilesFolder() const;
    QString profileDialogFolder() const;
    void rememberProfileFolder(const QString& chosenPath);
    QString rememberedProfilesFolder() const { return m_rememberedProfilesFolder; }
    void setRememberedProfilesFolder(const QString& folder) { m_rememberedProfilesFolder = folder; }

private:
    // The drop-down cells' items, in the order of their codes.
    struct CellChoices {
        QStringList bottomModes; // the top heater has the first four
        QStringList fanStates;
        QStringList signalCodes;
    };
    static CellChoices cellChoices();
    void nameStatusBarWidgets();
    void setupStepTable();
    void loadProfileFile(const QString& path);
    bool writeProfileFile(const QString& path); // false, said to the operator, when not written
    void warn(const QString& text);

    ProfileEditorWidgets m_ui;
    ProfileEditorHooks m_hooks;
    Profile* m_profile = nullptr; // bound to the step table
    QPushButton* m_removeRowButton = nullptr;
    QPushButton* m_addRowButton = nullptr;
    QLabel* m_profileNameLabel = nullptr;
    QLineEdit* m_profileNameEdit = nullptr;
    int m_skipNextRamLoad = 0; // the damaged file's flag
    QString m_profileFilePath;
    QString m_saveAsPath;
    QString m_rememberedProfilesFolder; // empty: the default folder
    ProfileData m_cleanProfile;         // the editor's profile as last loaded, stored or saved
    QString m_cleanProfileName;
};
