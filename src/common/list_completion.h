#pragma once

#include <QCompleter>

class PagedList;
class QComboBox;

// The completion of an editable search list: what is typed narrows a popup
// to the entries that hold it anywhere, whatever its letter case and accents
// ("roble" offers "CONSTRUCTORA EL ROBLE S.A.S.", "suarez" offers "PEDRO
// ANTONIO SUÁREZ"); picking one chooses that entry of the list. The client
// and provider screens and the sales screens' client lists share it.
class ListCompletion : public QCompleter {
    Q_OBJECT
public:
    // Once per list. Without source the popup offers the list's own entries
    // as it is refilled. A long list kept in the database gives its source
    // instead: the popup then offers the entries the source reads for what
    // is typed, a page at a time, and none are loaded beforehand.
    static void attach(QComboBox* list, PagedList* source = nullptr);
    // Drops the popup down with the entries that hold the list's text.
    static void offer(QComboBox* list);

protected:
    QStringList splitPath(const QString& path) const override;
    QString pathFromIndex(const QModelIndex& index) const override;

private:
    ListCompletion(QComboBox* list, PagedList* source);
    // An entry picked from the source: the list shows it, chosen when it is
    // among the entries the list has read.
    void picked(const QModelIndex& index);

    QComboBox* m_list;
    PagedList* m_source;
    // Set while offer() asks for the entries holding the list's text.
    bool m_offering = false;
};
