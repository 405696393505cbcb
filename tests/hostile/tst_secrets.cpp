/*
 * Takes a set of known passwords through the life of a user and then searches everything produced
 * on the way for them and for their hashes. The program itself first creates a demo database in a
 * temporary folder, and the test then works on that same folder in its own process. One long test
 * creates a user, changes the password, logs in, writes a quotation and makes a backup. It gathers
 * screen texts as it goes and searches them, the messages, the log, the files and the database
 * once the hashes are known.
 */
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "test_files.h"
#include "admin_users.h"
#include "c_connections.h"
#include "current_user.h"
#include "flex_grid.h"
#include "frmlogin.h"
#include "invoiceandquotation.h"
#include "menubrasko.h"
#include "recording_message_service.h"
#include "screen_modes.h"
#include "screen_test.h"

using namespace ScreenTest;

// Passwords and their hashes never leave the password column of Users: not
// into the program's output, its message boxes, its screens, its workbooks,
// the names of its files, or any other place of its database.
namespace {

using TestFiles::contents;

// Each password is used at one stage only, so a find tells where the leak began. They are long and
// unusual enough not to occur by chance, and one has accents and both kinds of quotes to try
// encoding and quoting.
const QString kAdmin = QStringLiteral("Admin-Secreto-Inicial-71");
const QString kFirst = QStringLiteral("Ñandú-Secreto'42\"x");
const QString kSecond = QStringLiteral("Segunda-Clave-Secreta-93");
const QString kWrong = QStringLiteral("Adivinanza-Secreta-58");

// Global because a Qt message handler is a plain function and can carry no state of its own.
QStringList g_log;

// Stores the text and passes nothing on, so while it is installed Qt's messages go only to the
// list that is searched at the end.
void recordLog(QtMsgType, const QMessageLogContext&, const QString& text) { g_log << text; }

// Every text a screen shows in its boxes, labels, lists and grids.
QStringList shownTexts(const QWidget* screen) {
    // The search for line edits goes through all descendants, so the text typed into an editable
    // list is included along with its entries.
    QStringList out;
    // A password box shows its text as "*"; what it holds is not on show.
    for (const auto* w : screen->findChildren<QLineEdit*>()) out << w->displayText();
    for (const auto* w : screen->findChildren<QPlainTextEdit*>()) out << w->toPlainText();
    for (const auto* w : screen->findChildren<QLabel*>()) out << w->text();
    for (const auto* w : screen->findChildren<QComboBox*>())
        for (int i = 0; i < w->count(); ++i) out << w->itemText(i);
    for (const auto* g : screen->findChildren<QTableWidget*>())
        for (int r = 0; r < g->rowCount(); ++r)
            for (int c = 0; c < g->columnCount(); ++c)
                if (const QTableWidgetItem* item = g->item(r, c)) out << item->text();
    return out;
}

// Every entry of a workbook package, unpacked.
QByteArray unpacked(const QString& path) {
    // The entries of an .xlsx package are usually compressed, so a password inside would not show
    // in the raw file. The script joins the unpacked content of all entries into one stream of
    // bytes.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                            "sys.stdout.buffer.write(b''.join(z.read(n) for n in z.namelist()))"),
             path});
    // Empty on a timeout or an error. The caller has to treat that as a failure, since an empty
    // result would contain no secret and look like success.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QByteArray();
    return p.readAllStandardOutput();
}

}  // namespace

class tst_Secrets : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QStringList secrets{kAdmin, kFirst, kSecond, kWrong};

    // Where a secret or a hash shows in a text; empty when nowhere.
    QString leakIn(const QString& text, const QStringList& hashes) const {
        // Empty strings are skipped because every text contains the empty string. The match that
        // comes back is what the caller tests for emptiness.
        for (const QString& s : secrets + hashes)
            if (!s.isEmpty() && text.contains(s)) return s;
        // The hash's own part alone, without the parameters before it.
        for (const QString& h : hashes) {
            // Takes what follows the last "$", so "$a$b$xyz" gives "xyz". Tails under 16
            // characters are ignored, as a short one could turn up by coincidence.
            const QString tail = h.section(QLatin1Char('$'), -1);
            if (tail.size() >= 16 && text.contains(tail)) return tail;
        }
        return QString();
    }
    bool leaksBytes(const QByteArray& bytes, const QStringList& hashes) const {
        // An empty entry would match any bytes here, so the list must hold none; the test has
        // confirmed the form of every hash before it calls this.
        for (const QString& s : secrets + hashes) {
            if (bytes.contains(s.toUtf8())) return true;
            // The same text as UTF-16 in the machine's byte order, two bytes for each unit. A
            // search for UTF-8 alone would miss text kept in the form QString uses in memory.
            const QByteArray utf16(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
            if (bytes.contains(utf16)) return true;
        }
        return false;
    }

    QStringList hashes() const {
        QStringList out;
        // Registers a named connection of the test's own and leaves it registered after closing.
        // otherCells opens it again by that name, so this function has to run first.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("secrets_check"));
        db.setDatabaseName(C_Connections::databasePath());
        db.open();
        {
            // The inner block ends the query before the connection is closed; an active query
            // would still be holding it.
            QSqlQuery q(QStringLiteral("SELECT Password FROM Users"), db);
            while (q.next()) out << q.value(0).toString();
        }
        db.close();
        return out;
    }

    // Every text cell of the database other than Users.Password.
    QStringList otherCells() const {
        QStringList out;
        {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("secrets_check"));
            db.open();
            // The tables are listed from the database itself, so a new table is searched without
            // any change here. The name is quoted to allow for unusual table names.
            for (const QString& table : db.tables()) {
                QSqlQuery q(QStringLiteral("SELECT * FROM \"%1\"").arg(table), db);
                while (q.next()) {
                    const QSqlRecord r = q.record();
                    // Only the one column that may hold hashes is left out, and only in Users; a
                    // column called Password in another table would be searched.
                    for (int c = 0; c < r.count(); ++c)
                        if (!(table == QLatin1String("Users") && r.fieldName(c) == QLatin1String("Password")))
                            out << q.value(c).toString();
                }
            }
            db.close();
        }
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // The program creates its database beside itself, the admin password
        // taken from the environment.
        const QString program = dir.filePath(QStringLiteral("velmora"));
        // QFile::copy keeps the permissions, so the copy can be run. Working on a copy keeps the
        // database, backups and workbooks inside the temporary folder.
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_PROGRAM), program));
        // The workbook templates the program finds beside itself.
        const QDir programDir = QFileInfo(QStringLiteral(VELMORA_PROGRAM)).dir();
        for (const QString& name : programDir.entryList({QStringLiteral("*.xlsx")}, QDir::Files))
            QVERIFY(QFile::copy(programDir.filePath(name), dir.filePath(name)));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORA_ADMIN_PASSWORD"), kAdmin);
        // Lets the program start on a machine without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(program, {QStringLiteral("--init-db"), QStringLiteral("--demo")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        // No hashes can be given yet because the database has only just been made, so the output
        // is searched for the passwords alone.
        QVERIFY2(leakIn(output, {}).isEmpty(), qPrintable(output));
        // Points this process to the database the program has just created, so the screens and the
        // checks below work on the same file.
        C_Connections::setProgramFolder(dir.path());
        // Installed last, when the set-up has succeeded; the log therefore covers the screens
        // opened by the test and not the set-up.
        qInstallMessageHandler(recordLog);
    }
    void cleanupTestCase() {
        // A null handler brings back Qt's default one, and the empty folder name undoes the change
        // made in the set-up.
        qInstallMessageHandler(nullptr);
        C_Connections::setProgramFolder(QString());
    }

    void noPasswordOrHashLeavesItsColumn() {
        RecordingMessageService messages;
        ScreenModes::setStrict(true);
        // Collected now and searched later: the hashes are complete only after the password
        // change, and the screens are gone by then.
        QStringList seen;

        // A user created and given a new password through the screen.
        CurrentUser::setNick(QStringLiteral("ADMIN"));
        {
            Admin_Users screen;
            ScreenModes::apply(&screen, QStringLiteral("CreateUsers"));
            box(&screen, "TxtName")->setText(QStringLiteral("usuaria secreta"));
            box(&screen, "TxtNick")->setText(QStringLiteral("secreta"));
            auto* roll = list(&screen, "CbnRoll");
            roll->setCurrentIndex(roll->findText(QStringLiteral("ADMINISTRADOR")));
            focusOut(roll);
            box(&screen, "TxtDocument")->setText(QStringLiteral("5566778899"));
            box(&screen, "TxtPhone")->setText(QStringLiteral("300"));
            box(&screen, "TxtPassword")->setText(kFirst);
            box(&screen, "TxtPassword2")->setText(kFirst);
            click(&screen, "BtnCreate");
            QCOMPARE(general(&screen), QStringLiteral("Usuario creado con exito!"));
            // What is left on the screen shows the password only as dots.
            for (auto* w : screen.findChildren<QLineEdit*>())
                if (w->objectName().startsWith(QLatin1String("TxtPassword"))) {
                    // Checked before the box is emptied, while it may still hold the password.
                    QCOMPARE(w->echoMode(), QLineEdit::Password);
                    w->clear();
                }
            seen << shownTexts(&screen);
        }
        {
            Admin_Users screen;
            ScreenModes::apply(&screen, QStringLiteral("UpdateUsers"));
            chooseSearch(&screen, QStringLiteral("usuaria secreta"));
            click(&screen, "BtnSearch");
            QCOMPARE(text(&screen, "TxtName"), QStringLiteral("USUARIA SECRETA"));
            // The stored hash must not be loaded into the password box when a user is opened for
            // editing.
            QCOMPARE(text(&screen, "TxtPassword"), QString());
            // Taken before the new password is typed, so this is the screen as the search left it.
            seen << shownTexts(&screen);
            box(&screen, "TxtPassword")->setText(kSecond);
            box(&screen, "TxtPassword2")->setText(kSecond);
            click(&screen, "BtnCreate");
            QCOMPARE(general(&screen), QStringLiteral("Usuario modificado con exito!"));
            box(&screen, "TxtPassword")->clear();
            box(&screen, "TxtPassword2")->clear();
            seen << shownTexts(&screen);
        }

        // Wrong passwords, then the right one.
        {
            frmLogin login;
            list(&login, "txtUserName")->setEditText(QStringLiteral("secreta"));
            // The second wrong password is the one the user had until the change just made, so the
            // old password is typed into the login screen too.
            for (const QString& wrong : {kWrong, kFirst}) {
                box(&login, "txtPassword")->setText(wrong);
                child<QPushButton>(&login, "cmdOK")->click();
            }
            seen << shownTexts(&login);
            box(&login, "txtPassword")->setText(kSecond);
            child<QPushButton>(&login, "cmdOK")->click();
            QVERIFY(login.mainWindow());
            // The login has changed the current user, so the quotation below is made under the
            // nick of the user whose passwords are being traced.
            QCOMPARE(CurrentUser::nick(), QStringLiteral("SECRETA"));
            seen << shownTexts(login.mainWindow());
        }

        // A quotation of the new user, written as a workbook.
        {
            InvoiceAndQuotation screen;
            ScreenModes::apply(&screen, QStringLiteral("quotation"));
            list(&screen, "CbnSearch")->setEditText(QStringLiteral("80123456"));
            click(&screen, "BtnSearch");
            focus(list(&screen, "CbnImputs"), QEvent::FocusIn);
            list(&screen, "CbnImputs")->setEditText(QStringLiteral("TABLERO MDF"));
            focusOut(list(&screen, "CbnImputs"));
            list(&screen, "CbnMeasure")->setEditText(QStringLiteral("15 MM 1.83 X 2.44 M"));
            focusOut(list(&screen, "CbnMeasure"));
            box(&screen, "TxtQuanty")->setText(QStringLiteral("1"));
            auto* offers = child<FlexGrid>(&screen, "GridList_Input");
            // Row 1 is the first offer below the heading; without it the click would have nothing
            // to hit.
            QVERIFY(offers->item(1, 5));
            QTest::mouseClick(offers->viewport(), Qt::LeftButton, {}, offers->visualItemRect(offers->item(1, 5)).center());
            box(&screen, "TxtDaysEnd")->setText(QStringLiteral("5"));
            child<QPlainTextEdit>(&screen, "TxtDescripProject")->setPlainText(QStringLiteral("MUEBLE"));
            click(&screen, "BtnCreate");
            // The quotation has to succeed, or there would be no workbook to search further down.
            QVERIFY2(general(&screen).contains(QStringLiteral("exito")), qPrintable(general(&screen)));
            seen << shownTexts(&screen);
        }

        const QStringList stored = hashes();
        // Guards against searching for nothing: with an empty list all the later checks for hashes
        // would pass.
        QVERIFY(stored.size() >= 5);
        // Shows that each user's password is stored as an Argon2 hash and also that no entry is
        // empty, which leaksBytes relies on.
        for (const QString& h : stored) QVERIFY2(h.startsWith(QLatin1String("$argon2")), qPrintable(h));

        // The screens, the message boxes and the log.
        for (const QString& t : seen) QVERIFY2(leakIn(t, stored).isEmpty(), qPrintable(t));
        for (const auto& b : messages.boxes) QVERIFY2(leakIn(b.text + b.title, stored).isEmpty(), qPrintable(b.text));
        for (const QString& line : g_log) QVERIFY2(leakIn(line, stored).isEmpty(), qPrintable(line));

        // A copy of the database made from the command line: nothing secret
        // in what it prints, in its name or in its pages but the hashes.
        {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            p.setProcessEnvironment(env);
            // Run as a separate process on the same folder, so the copy is made of the database
            // the screens have just written to.
            p.start(dir.filePath(QStringLiteral("velmora")), {QStringLiteral("--backup")});
            QVERIFY(p.waitForFinished(60000));
            const QString output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
            QVERIFY2(p.exitCode() == 0, qPrintable(output));
            QVERIFY2(leakIn(output, stored).isEmpty(), qPrintable(output));
            const QDir backups(dir.filePath(QStringLiteral("backups")));
            const QStringList copies = backups.entryList(QDir::Files);
            QVERIFY(!copies.isEmpty());
            for (const QString& name : copies) {
                const QByteArray bytes = contents(backups.filePath(name));
                // The copy rightly contains the hashes in its Users table, so its bytes are
                // searched for the passwords only.
                for (const QString& secret : secrets) QVERIFY2(!bytes.contains(secret.toUtf8()), qPrintable(name));
            }
        }

        // The workbooks and the names of every file beside the program.
        int workbooks = 0;
        // Includes hidden entries and folders at every depth, so directory names are searched as
        // well as file names.
        QDirIterator files(dir.path(), QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QVERIFY2(leakIn(path, stored).isEmpty(), qPrintable(path));
            // Every path is checked above, but only quotations are unpacked. The templates copied
            // during set-up are also .xlsx files and are left out by the folder name.
            if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ||
                !path.contains(QLatin1String("COTIZACIONES")))
                continue;
            ++workbooks;
            const QByteArray parts = unpacked(path);
            QVERIFY(!parts.isEmpty());
            QVERIFY2(!leaksBytes(parts, stored), qPrintable(path));
        }
        // Exactly one, for the single quotation made above.
        QCOMPARE(workbooks, 1);

        // The database: no password in any page of the file or its journal,
        // and the hashes in no column but their own.
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-journal")}) {
            const QByteArray bytes = contents(C_Connections::databasePath() + suffix);
            for (const QString& s : secrets) {
                QVERIFY2(!bytes.contains(s.toUtf8()), qPrintable(suffix + QLatin1Char(' ') + s));
                const QByteArray utf16(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
                QVERIFY(!bytes.contains(utf16));
            }
        }
        // The counterpart of the byte search: the hashes are bound to be in the file, so their
        // absence elsewhere has to be checked cell by cell.
        for (const QString& cell : otherCells()) QVERIFY2(leakIn(cell, stored).isEmpty(), qPrintable(cell));
    }
};

QTEST_MAIN(tst_Secrets)
#include "tst_secrets.moc"
