/*
 * Builds a window of three tabs and keeps the chosen folder and the optimisation settings in step
 * with the rest of the program. A folder can come from the settings, the drive box, the tree or a
 * newly typed name; m_dirPath holds it, and DirBox_Change copies it to FileLocation, the text that
 * PrefOK_Click stores. Changes made by code go through setDirPath or showDriveOf, which raise
 * m_changing so that the widgets' own signals are not taken for the user's choice. The
 * optimisation fields are copied from LMOpt on loading and back to it by OptionOK_Click.
 */
#include "shell/Preferences.h"

#include "core/ErrorHandling.h"
#include "core/Settings.h"
#include "core/Shared.h"
#include "matrix/InputData.h"
#include "platform/Dialogs.h"
#include "platform/Drives.h"
#include "platform/Values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The three helpers below also set the object name, by which findChild can look a widget up. The
// parent widget owns and deletes what they return.
QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* namedButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

QLineEdit* namedEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// The drive (mounted root) that holds a folder: the longest root that is a prefix of it.
QString driveOf(const QString& path, const QStringList& roots)
{
    // Starting from the file system root gives an answer even when no listed root matches. With
    // the roots "/" and "/media/usb", the folder "/media/usb/data" matches both, and the second
    // wins because its 10 characters beat 1.
    QString best = QDir::rootPath();
    for (const QString& root : roots) {
        // Comparing with the separator included keeps "/media/usb" from claiming a folder such as
        // "/media/usb2/data".
        const QString prefix = folderWithSeparator(root);
        if ((path == root || path.startsWith(prefix)) && root.size() > best.size())
            best = root;
    }
    return best;
}

} // namespace

QString writeProtectedMessage()
{
    return QStringLiteral("It was not possible to save the new FILE LOCATION, since the Tervix program folder (")
           + AppFolder + QStringLiteral(") is write protected. Please contact your system administrator for help.");
}

// Builds the tabs first and connects the signals last, so filling the widgets here runs none of
// the handlers. Settings and the folder are not read here but in Form_Load.
Preferences::Preferences() : ChildWindow(QStringLiteral("Preferences"), QStringLiteral("Preferences"))
{
    auto* layout = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    layout->addWidget(SSTab1);

    // Information
    auto* info = new QWidget(SSTab1);
    auto* infoLayout = new QVBoxLayout(info);
    Label7 = namedLabel(QStringLiteral("Label7"), QStringLiteral("Tervix for Linux"), info);
    QFont titleFont = Label7->font();
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    Label7->setFont(titleFont);
    Label7->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    Label8 = namedLabel(QStringLiteral("Label8"), QStringLiteral("for"), info);
    Label5 = namedLabel(QStringLiteral("Label5"),
                        QStringLiteral("Calculation of Chemical Equilibrium Compositions in Aqueous Solution."), info);
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    Label5->setWordWrap(true);
    Label9 = namedLabel(QStringLiteral("Label9"),
                        QStringLiteral("Tervix builds on the equilibrium data and methods that chemists have "
                                       "published and shared over many years. Thank you to all of them."),
                        info);
    Label9->setFont(bold);
    Label9->setWordWrap(true);
    Label9->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label9->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    PrefDone = namedButton(QStringLiteral("PrefDone"), QStringLiteral("Done"), info);
    for (QLabel* l : {Label7, Label8, Label5})
        l->setAlignment(Qt::AlignCenter);
    infoLayout->addWidget(Label7);
    infoLayout->addWidget(Label8);
    infoLayout->addWidget(Label5);
    infoLayout->addWidget(Label9);
    infoLayout->addStretch();
    infoLayout->addWidget(PrefDone, 0, Qt::AlignRight);
    SSTab1->addTab(info, QStringLiteral("Information"));

    // Location
    auto* location = new QWidget(SSTab1);
    auto* loc = new QGridLayout(location);
    Label1 = namedLabel(QStringLiteral("Label1"), QStringLiteral("Browse to the default File Location:"), location);
    QFont underlined = Label1->font();
    underlined.setUnderline(true);
    Label1->setFont(underlined);
    DriveBox = new QComboBox(location);
    DriveBox->setObjectName(QStringLiteral("DriveBox"));
    DriveBox->addItems(platform::driveRoots());
    m_model = new QFileSystemModel(this);
    // Lists folders only, so whatever is picked in the tree can serve as a file location.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setReadOnly(true);
    DirBox = new QTreeView(location);
    DirBox->setObjectName(QStringLiteral("DirBox"));
    DirBox->setModel(m_model);
    // Column 0 holds the folder name; the size, type and date columns are hidden.
    for (int c = 1; c < m_model->columnCount(); ++c)
        DirBox->hideColumn(c);
    DirBox->header()->hide();
    PrefNewFolder = namedButton(QStringLiteral("PrefNewFolder"), QStringLiteral("Create New Folder"), location);
    FolderLabel = namedLabel(QStringLiteral("FolderLabel"), QStringLiteral("Enter Folder Name:"), location);
    FolderNamn = namedEdit(QStringLiteral("FolderNamn"), location);
    // The name entry stays out of sight until PrefNewFolder_Click shows it, and
    // FolderNamn_KeyPress hides it again.
    FolderLabel->setVisible(false);
    FolderNamn->setVisible(false);
    Label3 = namedLabel(QStringLiteral("Label3"), QStringLiteral("File Location:"), location);
    FileLocation = namedEdit(QStringLiteral("FileLocation"), location);
    // The text changes only through DirBox_Change, so what PrefOK_Click saves is a folder that was
    // picked, not typed.
    FileLocation->setReadOnly(true);
    FileLocation->setText(QDir::rootPath());
    PrefOK = namedButton(QStringLiteral("PrefOK"), QStringLiteral("OK"), location);
    PrefCancel = namedButton(QStringLiteral("PrefCancel"), QStringLiteral("Cancel"), location);
    loc->addWidget(Label1, 0, 0, 1, 3);
    loc->addWidget(DriveBox, 1, 0, 1, 2);
    loc->addWidget(DirBox, 2, 0, 4, 2);
    loc->addWidget(PrefNewFolder, 2, 2);
    loc->addWidget(FolderLabel, 3, 2);
    loc->addWidget(FolderNamn, 4, 2);
    loc->addWidget(Label3, 6, 0);
    loc->addWidget(FileLocation, 6, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PrefOK);
    buttons->addWidget(PrefCancel);
    loc->addLayout(buttons, 7, 0, 1, 3);
    // Row 5 lies under the tree but beside no other widget, so spare height goes to the tree while
    // the button and the name entry stay together at the top.
    loc->setRowStretch(5, 1);
    loc->setColumnStretch(1, 1);
    SSTab1->addTab(location, QStringLiteral("Location"));

    // Optimisation options
    auto* options = new QWidget(SSTab1);
    auto* opt = new QGridLayout(options);
    EpsF_txt = namedEdit(QStringLiteral("EpsF_txt"), options);
    EpsF_txt->setAlignment(Qt::AlignCenter);
    EpsX_txt = namedEdit(QStringLiteral("EpsX_txt"), options);
    EpsG_txt = namedEdit(QStringLiteral("EpsG_txt"), options);
    MaxIts_txt = namedEdit(QStringLiteral("MaxIts_txt"), options);
    DeltaF = namedLabel(QStringLiteral("DeltaF"), QString(), options);
    DeltaX = namedLabel(QStringLiteral("DeltaX"), QString(), options);
    DeltaG = namedLabel(QStringLiteral("DeltaG"), QString(), options);
    opt->addWidget(namedLabel(QStringLiteral("Label12"), QStringLiteral("Values from last calculation"), options), 0, 2);
    opt->addWidget(namedLabel(QStringLiteral("Label2"), QStringLiteral("EpsF:"), options), 1, 0);
    opt->addWidget(EpsF_txt, 1, 1);
    opt->addWidget(DeltaF, 1, 2);
    opt->addWidget(namedLabel(QStringLiteral("Label6"), QStringLiteral("EpsX:"), options), 2, 0);
    opt->addWidget(EpsX_txt, 2, 1);
    opt->addWidget(DeltaX, 2, 2);
    opt->addWidget(namedLabel(QStringLiteral("Label4"), QStringLiteral("EpsG:"), options), 3, 0);
    opt->addWidget(EpsG_txt, 3, 1);
    opt->addWidget(DeltaG, 3, 2);
    opt->addWidget(namedLabel(QStringLiteral("Label10"), QStringLiteral("MaxIts:"), options), 4, 0);
    opt->addWidget(MaxIts_txt, 4, 1);
    auto* label11 = namedLabel(
        QStringLiteral("Label11"),
        QStringLiteral("See \"Optimisation information\" for detailed descriptions of the variables"), options);
    label11->setWordWrap(true);
    opt->addWidget(label11, 5, 0, 1, 3);
    OptionOK = namedButton(QStringLiteral("OptionOK"), QStringLiteral("OK"), options);
    opt->addWidget(OptionOK, 6, 2, Qt::AlignRight);
    opt->setRowStretch(5, 1);
    SSTab1->addTab(options, QStringLiteral("Optimisation options"));

    connect(PrefDone, &QPushButton::clicked, this, [this] { PrefDone_Click(); });
    connect(PrefCancel, &QPushButton::clicked, this, [this] { PrefCancel_Click(); });
    connect(PrefOK, &QPushButton::clicked, this, [this] { PrefOK_Click(); });
    connect(OptionOK, &QPushButton::clicked, this, [this] { OptionOK_Click(); });
    connect(PrefNewFolder, &QPushButton::clicked, this, [this] { PrefNewFolder_Click(); });
    // setDirPath and showDriveOf move this box themselves. Without the m_changing test, that would
    // call DriveBox_Change and replace the chosen folder by the top folder of its drive.
    connect(DriveBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_changing)
            DriveBox_Change();
    });
    // The selection model must be fetched after setModel, which gives the view a new one; a
    // connection made earlier would stay with the old model.
    connect(DirBox->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (m_changing || !index.isValid())
                    return;
                // The path has to be stored first, because DirBox_Change takes it from m_dirPath.
                m_dirPath = m_model->filePath(index);
                DirBox_Change();
            });
    FolderNamn->installEventFilter(this);
    // The folder list fills in the background: bring the chosen folder into view once
    // its parents are read.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] {
        if (DirBox->currentIndex().isValid())
            DirBox->scrollTo(DirBox->currentIndex(), QAbstractItemView::PositionAtCenter);
    });

    // A twip is 1/1440 inch, so this is 5 inches wide and just under 4 inches high.
    setFixedSizeTwips(7200, 5700);
}

// Turns both Enter keys in the folder name entry into the character code 13 that
// FolderNamn_KeyPress expects. Returning true keeps the key from going further; other events pass
// to the base class.
bool Preferences::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FolderNamn && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            FolderNamn_KeyPress(13);
            return true;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

void Preferences::Form_Load()
{
    runWithHandler(QStringLiteral("-(Pre4)"), [this] {
        // This moves the working folder of the whole process. A relative location read below would
        // be resolved against it in setDirPath.
        QDir::setCurrent(AppFolder);
        ++FileNo;
        // The optimisation tab belongs to a problem with "&Optimisation" ticked.
        const bool optimising = isLoaded<Input_Data>() && win<Input_Data>().Optim_chk->isChecked();
        // Tab 2 is the third one, "Optimisation options". While it is disabled its fields are left
        // unfilled.
        SSTab1->setTabEnabled(2, optimising);
        if (optimising) {
            // LMOpt counts from 1 in the order EpsF, EpsX, EpsG, MaxIts. OptionOK_Click writes
            // back by the same positions, so the two must change together.
            EpsF_txt->setText(platform::formatGeneral(LMOpt(1)));
            EpsX_txt->setText(platform::formatGeneral(LMOpt(2)));
            EpsG_txt->setText(platform::formatGeneral(LMOpt(3)));
            MaxIts_txt->setText(platform::formatGeneral(LMOpt(4)));
        }
        // A settings file that went missing since start-up must not end the program
        // from here: the location in force is shown instead.
        QString location;
        try {
            // PrefOK_Click stores the location as a fixed-width field, so the padding is taken off
            // before the text is used as a path.
            location = trimTrailingSpaces(readSettingsItem(settingsFilePath()));
        } catch (const platform::RuntimeError&) {
            location = DefaultFileLocation;
        }
        // An empty location, or a folder that is gone, falls back to the file system root, so the
        // window opens with a folder chosen.
        if (!setDirPath(location))
            setDirPath(QDir::rootPath());
    });
}

// Shows a folder in the drive box, the tree and FileLocation together. The tests come before any
// change, so a false result means the window is as it was and the caller picks the fallback.
bool Preferences::setDirPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists() || !info.isDir())
        return false;
    // The path is made absolute and tidy before driveOf compares prefixes: "/home/a/../b/" becomes
    // "/home/b".
    const QString folder = QDir::cleanPath(info.absoluteFilePath());
    const QString root = driveOf(folder, platform::driveRoots());

    // From here to the reset below, the drive box and tree handlers ignore the signals these calls
    // cause.
    m_changing = true;
    int d = DriveBox->findText(root);
    // The box was filled once, in the constructor, so a drive mounted since then may be absent and
    // is added now.
    if (d < 0) {
        DriveBox->addItem(root);
        d = DriveBox->count() - 1;
    }
    DriveBox->setCurrentIndex(d);
    m_model->setRootPath(root);
    // The tree is rooted at the drive before the folder is selected, so that the folder lies
    // within the part shown.
    DirBox->setRootIndex(m_model->index(root));
    const QModelIndex index = m_model->index(folder);
    DirBox->setCurrentIndex(index);
    DirBox->scrollTo(index);
    m_changing = false;

    // The tree's handler was held off above, so the stored path and FileLocation are brought up to
    // date by hand.
    m_dirPath = folder;
    DirBox_Change();
    return true;
}

QString Preferences::drivePath() const
{
    return DriveBox->currentText();
}

void Preferences::DirBox_Change()
{
    runWithHandler(QStringLiteral("-(Pre2)"), [this] { FileLocation->setText(m_dirPath); });
}

void Preferences::DriveBox_Change()
{
    // A drive that cannot be shown leaves the list on the drive of the folder shown.
    if (!setDirPath(DriveBox->currentText()))
        showDriveOf(m_dirPath);
}

// Moves only the drive box, leaving the tree and the stored path alone. If the drive is not in the
// list, the box stays where it is.
void Preferences::showDriveOf(const QString& path)
{
    m_changing = true;
    const int d = DriveBox->findText(driveOf(path, platform::driveRoots()));
    if (d >= 0)
        DriveBox->setCurrentIndex(d);
    m_changing = false;
}

void Preferences::PrefNewFolder_Click()
{
    FolderLabel->setVisible(true);
    FolderNamn->setVisible(true);
    FolderNamn->setFocus();
}

// Creates the typed folder inside the one shown in FileLocation and selects it. Keys other than 13
// (Enter) are ignored.
void Preferences::FolderNamn_KeyPress(int keyAscii)
{
    if (keyAscii != 13)
        return;
    runWithHandler(QStringLiteral("-(Pre3)"), [this] {
        const QString name = FolderNamn->text();
        // Hiding the entry before the checks means that each way out below, the refusals included,
        // leaves it closed.
        FolderLabel->setVisible(false);
        FolderNamn->setVisible(false);
        if (name.trimmed().isEmpty())
            return;
        // A slash would point to another level of the tree, while "." and ".." stand for the
        // current and the parent folder, so none of them can name a new one.
        if (name.contains(u'/') || name == QStringLiteral(".") || name == QStringLiteral("..")) {
            platform::msgBox(QStringLiteral("\"") + name + QStringLiteral("\" cannot be used as a folder name."));
            return;
        }
        const QString folder = folderWithSeparator(FileLocation->text()) + name;
        // A folder that exists already is simply chosen.
        if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
            // mkdir makes one level only; it fails if the parent is missing or not writable, or if
            // a file already has that name. The earlier choice then stays in force.
            platform::msgBox(QStringLiteral("It was not possible to create the folder ") + folder + QStringLiteral("."));
            return;
        }
        setDirPath(folder);
    });
}

// Writes the file first and changes the program's folders only after that succeeds. On failure the
// old location stays in force and the window remains open for another try.
void Preferences::PrefOK_Click()
{
    runWithHandler(QStringLiteral("-(Pre5)"), [this] {
        QDir::setCurrent(AppFolder);
        ++FileNo;
        const QString field = fixedWidthField(FileLocation->text(), SettingsLineWidth);
        if (!writeSettingsFile(settingsFilePath(), field)) {
            platform::msgBox(writeProtectedMessage());
            return;
        }
        // Taken from the field that was written rather than from FileLocation, so the running
        // program uses the same text that Form_Load will read back.
        DefaultFileLocation = trimTrailingSpaces(field);
        const QString folder = folderWithSeparator(DefaultFileLocation);
        OpenFolder = folder;
        SaveFolder = folder;
        ExportFolder = folder;
        ChartFolder = folder;
        closeWindow();
    });
}

// Nothing needs undoing, since a picked folder reaches the settings only through PrefOK_Click. A
// folder created meanwhile stays on disk.
void Preferences::PrefCancel_Click() { closeWindow(); }
void Preferences::PrefDone_Click() { closeWindow(); }

void Preferences::OptionOK_Click()
{
    // Each setting on its own: a text that is no number keeps the old value.
    const QLineEdit* eps[3] = {EpsF_txt, EpsX_txt, EpsG_txt};
    // Index i maps to LMOpt(i + 1), so eps[1], the EpsX field, goes to LMOpt(2). With "abc" there,
    // LMOpt(2) is unchanged while the other two are still stored.
    for (int i = 0; i < 3; ++i)
        if (auto v = platform::parseNumber(eps[i]->text()))
            LMOpt(i + 1) = *v;
    // This text must parse as a number and then convert to a 16-bit integer; if either step gives
    // nothing, LMOpt(4) keeps its value.
    if (auto v = platform::parseNumber(MaxIts_txt->text()))
        if (auto its = platform::toInteger16(*v))
            LMOpt(4) = *its;
    closeWindow();
}

// Unloading ends the use of this window, so the handlers call this as their last step and touch no
// member afterwards.
void Preferences::closeWindow()
{
    hide();
    unload<Preferences>();
}

// The tab is chosen after the window is shown, so it also changes when the window was already
// open. Tabs count from 0: Information, Location, Optimisation options.
void showPreferences(int tab)
{
    Preferences& p = win<Preferences>();
    p.showAndFocus();
    p.SSTab1->setCurrentIndex(tab);
}
