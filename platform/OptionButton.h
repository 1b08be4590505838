#pragma once
// The program's option button. Its caption may wrap onto further lines within the button's
// height, as the option buttons the windows were laid out with do: the mark stands at the left,
// centred on the button's height, and the caption breaks between words to the button's width.
// The property is named as a label's ("wordWrap"), so that anything measuring captions can see
// it.
//
// Its group (the buttons of its QButtonGroup, or else the auto-exclusive option buttons beside
// it in its parent) takes the keys as on the desktop: Tab and Shift+Tab enter the group at its
// selected button (the keyboard's home gives the keys to a group so too, core/Keyboard.h), and
// an arrow key selects the next (Right, Down) or the previous (Left, Up) button that can take
// the focus, wrapping at the ends, and runs its click. A click run so
// knows it (`chosenByArrow`): the user is walking the group, and a handler that would take
// the focus elsewhere leaves it, so that the next arrow goes on.
#include <QRadioButton>

#include <vector>

namespace platform {

class OptionButton : public QRadioButton {
    Q_OBJECT
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)
public:
    explicit OptionButton(QWidget* parent = nullptr) : OptionButton(QString(), parent) {}
    explicit OptionButton(const QString& text, QWidget* parent = nullptr);

    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);

    // Set on a button while the group hands it the focus that came to another of its buttons
    // (a dynamic property, so that whoever follows the focus can read it without this class).
    static constexpr const char* kHandedOn = "tervixFocusHandedOn";

    // True while this button's click runs because an arrow key moved the selection onto it.
    bool chosenByArrow() const { return m_byArrow; }

    // The buttons of this button's group in their order (the group's, or the parent's children).
    std::vector<QAbstractButton*> groupButtons() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The whole button takes a click, the wrapped lines included.
    bool hitButton(const QPoint& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool m_wordWrap = false;
    bool m_byArrow = false;
};

} // namespace platform
