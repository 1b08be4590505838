#pragma once
// The Preferences window: information, the default file location and the
// minimiser settings.
#include "core/Windows.h"

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeView;

class Preferences : public ChildWindow {
public:
    Preferences();

    void Form_Load() override;
    void DriveBox_Change();
    void DirBox_Change();
    void PrefNewFolder_Click();
    // Only Enter acts: creates the typed folder under the chosen one and goes there.
    void FolderNamn_KeyPress(int keyAscii);
    void PrefOK_Click();
    void PrefCancel_Click();
    void PrefDone_Click();
    void OptionOK_Click();

    // The folder list's current folder, and moving it (false when it cannot be shown).
    QString dirPath() const { return m_dirPath; }
    bool setDirPath(const QString& path);
    // The drive list's current root.
    QString drivePath() const;

    QTabWidget* SSTab1 = nullptr;
    // Information
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label9 = nullptr;
    QPushButton* PrefDone = nullptr;
    // Location
    QLabel* Label1 = nullptr;
    QComboBox* DriveBox = nullptr;
    QTreeView* DirBox = nullptr;
    QPushButton* PrefNewFolder = nullptr;
    QLabel* FolderLabel = nullptr;
    QLineEdit* FolderNamn = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* FileLocation = nullptr;
    QPushButton* PrefOK = nullptr;
    QPushButton* PrefCancel = nullptr;
    // Optimisation options
    QLineEdit* EpsF_txt = nullptr;
    QLineEdit* EpsX_txt = nullptr;
    QLineEdit* EpsG_txt = nullptr;
    QLineEdit* MaxIts_txt = nullptr;
    QLabel* DeltaF = nullptr;
    QLabel* DeltaX = nullptr;
    QLabel* DeltaG = nullptr;
    QPushButton* OptionOK = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeWindow();
    void showDriveOf(const QString& path);

    QFileSystemModel* m_model = nullptr;
    QString m_dirPath;
    bool m_changing = false;
};

// Shows the Preferences window on a tab: 0 information, 1 location, 2 optimisation options.
void showPreferences(int tab);

// The message when the settings file cannot be written in the program folder.
QString writeProtectedMessage();
