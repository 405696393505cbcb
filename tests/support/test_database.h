#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include "row_table.h"

// A fresh database with the tables and initial rows (optionally the demo
// data) in a temporary folder that stands for the program's folder. Each
// kind is built once per test program and copied for every test case.
class TestDatabase {
public:
    explicit TestDatabase(bool demo = false);
    ~TestDatabase();

    QString folder() const { return m_dir.path(); }
    QString path() const;
    static QString adminPassword() { return QStringLiteral("Clave-Prueba-1"); }

    // Direct SQL for arranging and checking, outside the program's own classes.
    RowTable query(const QString& sql, const QVariantList& binds = {}) const;
    QVariant scalar(const QString& sql, const QVariantList& binds = {}) const;
    void exec(const QString& sql, const QVariantList& binds = {}) const;

    // Another program's file whose tables bear this program's twelve table
    // names, with other columns and no application id, in rollback-journal
    // mode.
    static void writeLookAlike(const QString& path);

private:
    QTemporaryDir m_dir;
};
