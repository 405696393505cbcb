/*
 * Drives the first-start window through its child widgets, found by object name, then checks what
 * it leaves on disk. Before each test or data row, init() points C_Connections at a different
 * folder under one temporary folder, so a database made by one row is not found by the next.
 * create() then takes one of two paths: a row with a problem text expects that text and no
 * database file, while the others expect an accepted dialog and read the new database through
 * scalar().
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "c_connections.h"
#include "demo_data.h"
#include "new_database_dialog.h"
#include "password_hash.h"

// The window offered when the data folder holds no database yet.
class TstNewDatabaseDialog : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    template <typename T>
    T* child(QDialog& d, const char* name) {
        // A missing widget ends the whole run through qFatal, because QVERIFY cannot return from a
        // function that gives back a value.
        T* w = d.findChild<T*>(QString::fromLatin1(name));
        if (!w) qFatal("no %s", name);
        return w;
    }
    // Reads one value from the database the window made.
    QVariant scalar(const QString& sql) {
        QVariant value;
        {
            // The inner block destroys the query and the handle before removeDatabase, which would
            // otherwise warn that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
            db.setDatabaseName(C_Connections::databasePath());
            if (!db.open()) qFatal("cannot open the new database");
            QSqlQuery q(db);
            if (!q.exec(sql) || !q.next()) qFatal("%s", qPrintable(sql));
            value = q.value(0);
        }
        QSqlDatabase::removeDatabase("check");
        return value;
    }

private slots:
    void init() {
        // The row tag names the folder, so "empty database" gives "empty_database". A test without
        // rows has no tag and gets the temporary folder itself.
        QVERIFY(m_dir.isValid());
        // A data folder not made yet, as on the first start of an installed program.
        C_Connections::setProgramFolder(m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')));
    }
    void cleanupTestCase() { C_Connections::setProgramFolder(QString()); }

    void create_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("problem");  // empty: the database is made

        QTest::newRow("empty database") << "Taller-Nuevo-1" << "Taller-Nuevo-1" << false << "";
        QTest::newRow("demo") << "Taller-Demo-22" << "Taller-Demo-22" << true << "";
        QTest::newRow("no password") << "" << "" << false << "al menos 8 caracteres";
        // Six characters, two below the limit named in the message.
        QTest::newRow("too short") << "corta1" << "corta1" << false << "al menos 8 caracteres";
        QTest::newRow("confirmation differs") << "Taller-Nuevo-1" << "Taller-Nuevo-2" << false << "no son iguales";
    }
    void create() {
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(bool, demo);
        QFETCH(QString, problem);

        NewDatabaseDialog dialog;
        QVERIFY(child<QLabel>(dialog, "lblIntro")->text().contains(QDir::toNativeSeparators(C_Connections::dataFolder())));
        QVERIFY(child<QRadioButton>(dialog, "optEmpty")->isChecked());
        if (demo) child<QRadioButton>(dialog, "optDemo")->click();
        QTest::keyClicks(child<QLineEdit>(dialog, "txtPassword"), password);
        QTest::keyClicks(child<QLineEdit>(dialog, "txtConfirm"), confirm);
        child<QPushButton>(dialog, "cmdCreate")->click();

        QLabel* shown = child<QLabel>(dialog, "lblProblem");
        if (!problem.isEmpty()) {
            QVERIFY2(shown->text().contains(problem), qPrintable(shown->text()));
            // The dialog is never shown, so isVisible() would be false even for a label switched
            // on; isHidden() reads the label's own flag.
            QVERIFY(!shown->isHidden());
            // Rejected is also the result of an untouched dialog, so the label checks above are
            // what prove the click was handled.
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QVERIFY(!QFile::exists(C_Connections::databasePath()));
            return;
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(QFile::exists(C_Connections::databasePath()));
        // ADMIN signs in with the password chosen in the window.
        QVERIFY(PasswordHash::verify(scalar("SELECT Password FROM Users WHERE Nick = 'ADMIN'").toString(), password));
        const qint64 documents = scalar("SELECT count(*) FROM Project").toLongLong();
        QVERIFY(demo ? documents > 0 : documents == 0);
        QCOMPARE(QFile::exists(QDir(C_Connections::dataFolder()).filePath(DemoData::providerPriceListName())), demo);
    }

    // "SALIR" leaves the folder as it was.
    void exitCreatesNothing() {
        NewDatabaseDialog dialog;
        QTest::keyClicks(child<QLineEdit>(dialog, "txtPassword"), "Taller-Nuevo-1");
        child<QPushButton>(dialog, "cmdExit")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(C_Connections::databasePath()));
    }
};

QTEST_MAIN(TstNewDatabaseDialog)
#include "tst_new_database_dialog.moc"
