#pragma once

#include <QCompleter>
#include <QList>

class QComboBox;

// The completion of an editable search list: what is typed narrows a popup
// to the entries that hold it anywhere, whatever its letter case and accents
// ("roble" offers "CONSTRUCTORA EL ROBLE S.A.S.", "suarez" offers "PEDRO
// ANTONIO SUÁREZ"); picking one chooses that entry of the list. The client
// and provider screens and the sales screens' client lists share it.
class ListCompletion : public QCompleter {
    Q_OBJECT
public:
    // Once per list; the popup follows the list's entries as it is refilled.
    static void attach(QComboBox* list);
    // The positions of the entries that hold text anywhere, compared as
    // above; none for a blank text.
    static QList<int> matches(const QComboBox* list, const QString& text);
    // Drops the popup down with the entries that hold the list's text.
    static void offer(QComboBox* list);

protected:
    QStringList splitPath(const QString& path) const override;
    QString pathFromIndex(const QModelIndex& index) const override;

private:
    explicit ListCompletion(QComboBox* list);
};
