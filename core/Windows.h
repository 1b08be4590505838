#pragma once
// Child windows of the main window and the registry that loads them by reference.
//
// A window is a ChildWindow inside the main window's QMdiArea, one loaded instance per class.
// win<W>() returns it, creating it on first reference and running its Form_Load then;
// unload<W>() forgets it first, then runs its Form_Unload and hides it, and the next reference
// loads a new one: inside its Form_Unload the window no longer counts as loaded (isLoaded<W>()
// is false, and win<W>() there would load a new one). The old window is deleted only when the event loop next runs (deleteLater), since
// it may be unloading itself from its own handler: until then it lives on, hidden, beside the
// new one, and a reference to it taken before the unload still reaches the old one.
//
// Setting a control's value from code runs its change or click handler, as the windows rely on.
// Qt emits its change signals only on a real change and `clicked` only for the user: call the
// handler outright where it must run for an unchanged value, and connect to the change signals
// (toggled, currentIndexChanged, textChanged) otherwise. GridUpdating is checked where the
// documented handlers check it.
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QMdiArea;
namespace platform {
class FlexGrid;
}

class ChildWindow : public QWidget {
public:
    // name: the window's documented name (its objectName); caption: its title.
    ChildWindow(const QString& name, const QString& caption);
    ~ChildWindow() override;

    // Run by the registry: once after creation, and once before destruction.
    virtual void Form_Load() {}
    virtual void Form_Unload() {}

    // A cell of one of the window's grids made current and entered as after a move to it, its
    // editor opened. Returns the control that is to take the keys (the editor, else the grid).
    virtual QWidget* enterCell(platform::FlexGrid* grid, int row, int col);
    // The same where the program gives the keys back to a cell whose editor it closed
    // (core/Keyboard.h): the editor opened as the user left it.
    QWidget* giveBackCell(platform::FlexGrid* grid, int row, int col);
    // A control left with the keys that the program has hidden since (a list shown over a
    // grid's cell), shown again as the user left it; null where it cannot come back.
    virtual QWidget* giveBackHidden(QWidget*) { return nullptr; }

    // The MDI frame around the window (null when there is no main window). Whenever shown, it
    // holds the window at the window's own size, however and whenever it was loaded, and stands
    // inside the area's visible part: moved in just far enough where the window's place would
    // leave it, at the area's edge where the window is larger, the area then scrolling to the rest.
    // A press on it acts on the part under the pointer then: one click on the close box closes
    // the window, wherever the pointer came from (off the title after a double-click on it too).
    QMdiSubWindow* frame() const { return m_frame; }
    // Showing or hiding the window shows or hides its frame as well.
    void setVisible(bool visible) override;
    // A window chosen from a menu, or shown again by a command that means the user to go on in
    // it (the add-in's end): shown, brought forward and given the keyboard where core/Keyboard.h
    // says.
    void showAndFocus();
    // A window of a fixed border, size in twips: the user can neither resize nor maximise its
    // frame (no drag on its edges, no resize cursor over them, no maximise button, no "Size" in
    // its menu), and it has no minimise button unless setFrameButtons gives it one.
    void setFixedSizeTwips(int widthTwips, int heightTwips);
    // The buttons of the frame's title bar (Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
    // Qt::WindowCloseButtonHint ...; none: left through its own buttons only).
    void setFrameButtons(Qt::WindowFlags buttons);
    // Sizes the window in twips; in its frame, through the frame, whose border stays.
    void setSizeTwips(int widthTwips, int heightTwips);

protected:
    // Enter presses the window's default button (QPushButton::setDefault) where the focus does
    // not take Enter itself: a push button with the focus presses itself, and what keeps the
    // key (an open list, a cell editor, a box of several lines) never passes it on.
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend void attachWindow(ChildWindow*);
    void applyFrameFlags();
    QPointer<QMdiSubWindow> m_frame;
    bool m_syncing = false;
    bool m_fixed = false;
    std::optional<Qt::WindowFlags> m_frameButtons;
};

namespace windows {

// The area that child windows are placed in (set by the main window).
void setMdiArea(QMdiArea* area);
QMdiArea* mdiArea();

namespace detail {
// Puts a new window into the area (hidden) and records how to forget it.
void registerWindow(ChildWindow* window, void (*forget)());
// Runs the unload handler of a window already forgotten, hides the window and deletes it when
// the event loop next runs.
void unloadWindow(ChildWindow* window);
// Destroys a window whose load failed, without its unload handler.
void discardWindow(ChildWindow* window);

template <class W>
QPointer<W>& slot()
{
    static QPointer<W> instance;
    return instance;
}
template <class W>
void forget()
{
    slot<W>() = nullptr;
}
} // namespace detail

// The loaded window of class W, loading it (and running its Form_Load) when needed.
template <class W>
W& win()
{
    QPointer<W>& p = detail::slot<W>();
    if (!p) {
        W* w = new W;
        p = w;
        detail::registerWindow(w, &detail::forget<W>);
        try {
            w->Form_Load();
        } catch (...) {
            // A load that failed leaves nothing behind.
            p = nullptr;
            detail::discardWindow(w);
            throw;
        }
    }
    return *p;
}

template <class W>
bool isLoaded()
{
    return !detail::slot<W>().isNull();
}

// Unloads W if it is loaded: it is forgotten at once, then its Form_Unload runs and it is
// hidden, and it is deleted when the event loop next runs.
template <class W>
void unload()
{
    QPointer<W>& p = detail::slot<W>();
    if (!p)
        return;
    W* w = p;
    p = nullptr;
    detail::unloadWindow(w);
}

// Unloads every loaded window, the most recently loaded first.
void unloadAll();

} // namespace windows

using windows::isLoaded;
using windows::unload;
using windows::win;
