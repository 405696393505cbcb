#include "list_completion.h"

#include <QComboBox>
#include <QHash>
#include <QIdentityProxyModel>
#include <QLineEdit>

#include "completion_click.h"
#include "folded_text.h"
#include "paged_list.h"
#include "screen_support.h"

namespace {

// The list's own entries, each also without accents and letter case (under
// PagedList::foldedRole), which is what the popup matches the typed text
// against. Being a proxy of the list's model, a picked row maps back to the list.
class FoldedEntries : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != PagedList::foldedRole()) return QIdentityProxyModel::data(index, role);
        const QString text = QIdentityProxyModel::data(index, Qt::DisplayRole).toString();
        // Every typed letter matches the whole list again: fold each text once.
        auto found = m_folded.constFind(text);
        if (found == m_folded.constEnd()) found = m_folded.insert(text, FoldedText::of(text));
        return *found;
    }

private:
    mutable QHash<QString, QString> m_folded;
};

}  // namespace

ListCompletion::ListCompletion(QComboBox* list, PagedList* source)
    : QCompleter(list), m_list(list), m_source(source) {
    if (source) {
        source->setParent(this);
        setModel(source);
    } else {
        auto* entries = new FoldedEntries(this);
        entries->setSourceModel(list->model());
        setModel(entries);
    }
    setCompletionRole(PagedList::foldedRole());
    setCompletionMode(QCompleter::PopupCompletion);
    setFilterMode(Qt::MatchContains);
    setCaseSensitivity(Qt::CaseInsensitive);
    setModelSorting(QCompleter::UnsortedModel);
}

void ListCompletion::attach(QComboBox* list, PagedList* source) {
    if (!list || !list->isEditable() || qobject_cast<ListCompletion*>(list->completer())) return;
    auto* completer = new ListCompletion(list, source);
    list->setCompleter(completer);
    if (source) {
        // The list would look the picked entry up among the entries it has
        // read and, not finding it there, show nothing chosen.
        disconnect(completer, nullptr, list, nullptr);
        connect(completer, qOverload<const QModelIndex&>(&QCompleter::activated), completer,
                &ListCompletion::picked);
    }
    // One click on "BUSCAR" after typing both closes the pop-up and searches.
    CompletionClick::attach(list);
}

void ListCompletion::offer(QComboBox* list) {
    QCompleter* completer = list->completer();
    if (!completer) return;
    auto* own = qobject_cast<ListCompletion*>(completer);
    if (own) own->m_offering = true;
    completer->setCompletionPrefix(list->currentText());
    if (own) own->m_offering = false;
    completer->complete();
}

QStringList ListCompletion::splitPath(const QString& path) const {
    // The source reads the entries for what the user typed before the popup
    // filters them. The list also hands its completer the text of every
    // entry it comes to show (a choice, a refill): the database is not asked
    // for those, nothing being offered then.
    const QLineEdit* edit = m_list->lineEdit();
    if (m_source && (m_offering || (edit && edit->isModified()))) m_source->hold(path);
    return {FoldedText::of(path)};
}

// What a picked entry puts into the list: its own text, not the folded one.
QString ListCompletion::pathFromIndex(const QModelIndex& index) const {
    return index.data(Qt::DisplayRole).toString();
}

void ListCompletion::picked(const QModelIndex& index) {
    ScreenSupport::showEntry(m_list, index.data(Qt::DisplayRole).toString());
}
