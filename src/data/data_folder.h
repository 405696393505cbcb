#pragma once

#include <QProcessEnvironment>
#include <QString>

// Where the program keeps what it writes: the database file, its settings
// (velmora.conf), the workbook and PDF folders and the backups; and where it
// finds what it reads only (the workbook templates, the wallpaper).
//
// The data folder is, in this order: the folder named by --data; the one
// named by the environment variable VELMORA_DATA; the program's own folder
// when it can be written and is not a system folder of programs (as in the
// build tree); otherwise, as for a program installed under /usr, the user's
// data folder, $XDG_DATA_HOME/velmora (~/.local/share/velmora).
class DataFolder {
public:
    enum Source { Option, Environment, BesideProgram, UserFolder };

    struct Choice {
        QString folder;
        Source source = BesideProgram;
        // Why the folder named cannot be used; empty when it can.
        QString problem;
    };

    static QString variableName() { return QStringLiteral("VELMORA_DATA"); }

    // The choice for a program in programFolder, given --data's value
    // (empty without the option), the environment and the user's data home
    // ($XDG_DATA_HOME, or ~/.local/share).
    static Choice choose(const QString& option, const QString& programFolder, const QProcessEnvironment& environment,
                         const QString& userDataHome);

    // Where the templates and the wallpaper are: beside the program in its
    // build tree, share/velmora beside its bin folder once installed.
    static QString resourceFolder(const QString& programFolder);
    // Whether a program in this folder is an installed one.
    static bool installed(const QString& programFolder);

    // --data's value, given before the folder is first asked for.
    static void setOption(const QString& folder);
    // The choice in force for this run (made the first time it is asked for).
    static const Choice& current();
    // How the user is told where the folder came from, e.g. "junto al programa".
    static QString sourceText(Source source);
    // Makes the folder when it is missing; false with why in *error.
    static bool ensure(const QString& folder, QString* error);
};
