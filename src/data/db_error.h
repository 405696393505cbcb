#pragma once

#include <QString>

// A database failure, classified the way the error reports tell them apart.
struct DbError {
    enum Kind {
        None,
        NoRow,        // the query gave no row to read
        Timeout,      // the file stayed locked (busy) past the time-out
        MissingFile,  // the database file is not there
        InUse,        // a delete refused: other records still name this one
        BadReference, // an insert or update naming a record that does not exist
        Unusable,     // a file the program must not or cannot use as it stands
                      // (not its database, read-only, unreadable); the
                      // description says which file and what to do
        Unreachable,  // the database server cannot be reached, or the
                      // connection to it was lost; the description names
                      // the server and what to do
        Other
    };
    Kind kind = None;
    int number = 0;
    QString description;

    bool failed() const { return kind != None; }
};
