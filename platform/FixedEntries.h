#pragma once
// A list of fixed entries takes only its entries. Its field shows the entry chosen and takes no
// typing, paste or deletion, so that a text naming no entry is never its value, shown or saved
// ("7" typed into "None" made "No7ne"). A letter typed picks the next entry it begins, as a
// drop-down list does, and that pick runs the list's handler as a pick from its list does; a
// letter that begins no entry changes nothing. The field still takes a press, its cursor and its
// selection: the list holds the keys as every box does. A list whose choice may be typed (the
// Donnan H+ list, the predominance diagram's component) is not made one of these.
#include <QComboBox>
#include <QKeyEvent>

class QString;

namespace platform {

inline constexpr const char* kTakesOnlyEntries = "tervixTakesOnlyEntries";

void takeOnlyEntries(QComboBox* list);
inline bool takesOnlyEntries(const QComboBox* list) { return list && list->property(kTakesOnlyEntries).toBool(); }
// A key such a list takes as a letter picking an entry: a printable character, no Ctrl, Alt or
// Meta held.
inline bool isEntryLetter(const QKeyEvent* key)
{
    return !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !key->text().isEmpty()
        && key->text().at(0).isPrint();
}
// The entry that `text` names exactly becomes the list's choice (no handler runs); a text that
// names none changes nothing. Whether it named one.
bool chooseEntryNamed(QComboBox* list, const QString& text);

} // namespace platform
