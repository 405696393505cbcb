#include "list_completion.h"

#include <QComboBox>
#include <QHash>
#include <QIdentityProxyModel>

#include "completion_click.h"
#include "screen_support.h"

namespace {

const int kFoldedRole = Qt::UserRole + 64;

// The list's own entries, each also without accents and letter case (under
// kFoldedRole), which is what the popup matches the typed text against.
// Being a proxy of the list's model, a picked row maps back to the list.
class FoldedEntries : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != kFoldedRole) return QIdentityProxyModel::data(index, role);
        const QString text = QIdentityProxyModel::data(index, Qt::DisplayRole).toString();
        // Every typed letter matches the whole list again: fold each text once.
        auto found = m_folded.constFind(text);
        if (found == m_folded.constEnd()) found = m_folded.insert(text, ScreenSupport::foldedText(text));
        return *found;
    }

private:
    mutable QHash<QString, QString> m_folded;
};

}  // namespace

ListCompletion::ListCompletion(QComboBox* list) : QCompleter(list) {
    auto* entries = new FoldedEntries(this);
    entries->setSourceModel(list->model());
    setModel(entries);
    setCompletionRole(kFoldedRole);
    setCompletionMode(QCompleter::PopupCompletion);
    setFilterMode(Qt::MatchContains);
    setCaseSensitivity(Qt::CaseInsensitive);
    setModelSorting(QCompleter::UnsortedModel);
}

void ListCompletion::attach(QComboBox* list) {
    if (!list || !list->isEditable() || qobject_cast<ListCompletion*>(list->completer())) return;
    list->setCompleter(new ListCompletion(list));
    // One click on "BUSCAR" after typing both closes the pop-up and searches.
    CompletionClick::attach(list);
}

QList<int> ListCompletion::matches(const QComboBox* list, const QString& text) {
    QList<int> found;
    const QString key = ScreenSupport::foldedText(text.trimmed());
    if (key.isEmpty()) return found;
    for (int i = 0; i < list->count(); ++i)
        if (ScreenSupport::foldedText(list->itemText(i)).contains(key)) found << i;
    return found;
}

void ListCompletion::offer(QComboBox* list) {
    QCompleter* completer = list->completer();
    if (!completer) return;
    completer->setCompletionPrefix(list->currentText());
    completer->complete();
}

QStringList ListCompletion::splitPath(const QString& path) const { return {ScreenSupport::foldedText(path)}; }

// What a picked entry puts into the list: its own text, not the folded one.
QString ListCompletion::pathFromIndex(const QModelIndex& index) const {
    return index.data(Qt::DisplayRole).toString();
}
