/*
 * Marks a combo box as taking only its entries, makes its field read-only and sets a key filter on
 * it that turns letters into picks. The filter searches the entries by first letter and sends the
 * list's pick signals itself, since setCurrentIndex does not send them. Choosing by name bypasses
 * the filter.
 */
#include "platform/FixedEntries.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace platform {

namespace {

// A letter typed picks the next entry after the chosen one that it begins, from the first again
// after the last, as a drop-down list steps through its entries by their first letters.
class EntryLetters : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* list = qobject_cast<QComboBox*>(watched);
        if (!list || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (!isEntryLetter(key))
            return false;
        const int entry = entryBegunBy(list, key->text().at(0));
        if (entry >= 0 && entry != list->currentIndex()) {
            list->setCurrentIndex(entry);
            emit list->activated(entry);
            emit list->textActivated(list->itemText(entry));
        }
        // The letter is used up even when no entry matches, so the list never sees it.
        return true;
    }

private:
    static int entryBegunBy(const QComboBox* list, QChar letter)
    {
        const int n = list->count();
        const int from = std::max(list->currentIndex(), -1);
        for (int i = 1; i <= n; ++i) {
            // With three entries and the last one chosen, i = 1 gives (2 + 1) % 3 = 0; with none
            // chosen, from is -1 and the search starts at 0.
            const int at = (from + i) % n;
            if (list->itemText(at).startsWith(letter, Qt::CaseInsensitive))
                return at;
        }
        return -1;
    }
};

} // namespace

void takeOnlyEntries(QComboBox* list)
{
    if (list->property(kTakesOnlyEntries).toBool())
        return;
    list->setProperty(kTakesOnlyEntries, true);
    if (QLineEdit* field = list->lineEdit())
        field->setReadOnly(true);
    list->installEventFilter(new EntryLetters(list));
}

bool chooseEntryNamed(QComboBox* list, const QString& text)
{
    const int entry = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry < 0)
        return false;
    list->setCurrentIndex(entry);
    if (list->isEditable())
        list->setEditText(list->itemText(entry));
    return true;
}

} // namespace platform
