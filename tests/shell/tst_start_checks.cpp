/*
 * Runs the real program, or pieces of its start-up, in separate processes and judges them from
 * outside by exit code, printed text and the files left on disk. The test binary is also its own
 * helper: main looks at the first argument and either becomes one of the small child programs,
 * which report in "box:", "items:", "error:" or "held" lines, or runs the tests that start those
 * children. Other tests copy the built program into a temporary folder and run the copy, so that
 * its data lands there. The program folder, the busy time-out and the open connections are set
 * through static calls and carry over from test to test, so a test that changes them puts them
 * back as its last step.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "test_files.h"
#include "c_connections.h"
#include "daily_backup.h"
#include "data_access.h"
#include "database.h"
#include "database_backup.h"
#include "database_file.h"
#include "database_setup.h"
#include "demo_data.h"
#include "frmlogin.h"
#include "menubrasko.h"
#include "password_hash.h"
#include "recording_message_service.h"
#include "schema.h"
#include "shell_startup.h"
#include "test_database.h"

namespace {

using TestFiles::contents;

// The number serves both as user id and as group id; on Linux it is by convention the unprivileged
// account nobody.
const uid_t kNobody = 65534;

// The login window on the database of a folder, in a process of its own;
// prints each message box and the number of nicks listed.
int loginChild(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The folder has to be set before the window is built, because the login fills its list of
    // nicks from the database found there.
    C_Connections::setProgramFolder(QString::fromLocal8Bit(argv[2]));
    // Declared before the login, so that messages raised while the window is being constructed are
    // already recorded.
    RecordingMessageService boxes;
    frmLogin login;
    // The parent tests split the output at line feeds and count the lines, so a carriage return
    // inside a message becomes a space.
    for (const QString& text : boxes.texts()) std::printf("box:%s\n", qPrintable(QString(text).replace('\r', ' ')));
    std::printf("items:%d\n", login.findChild<QComboBox*>(QStringLiteral("txtUserName"))->count());
    return 0;
}

// The program's start as main runs it: the login window and the day's
// backup beside it, until the backup is over. Prints each message box and
// the number of nicks listed.
int startChild(int argc, char* argv[]) {
    QApplication app(argc, argv);
    C_Connections::setProgramFolder(QString::fromLocal8Bit(argv[2]));
    RecordingMessageService boxes;
    const std::unique_ptr<frmLogin> login = ShellStartup::showLogin();
    // Without a daily backup object there is nothing to wait for: the event loop is not entered
    // and the results are printed straight away.
    if (auto* backup = login->findChild<DailyBackup*>(QStringLiteral("dailyBackup"))) {
        // Queued, so the quit is handled by the event loop after the emission of finished has
        // returned and the slots directly connected to it have run.
        QObject::connect(backup, &DailyBackup::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        app.exec();
    }
    // Printed after the loop has ended, so that a message about a backup that failed is in the
    // list too.
    for (const QString& text : boxes.texts()) std::printf("box:%s\n", qPrintable(QString(text).replace('\r', ' ')));
    std::printf("items:%d\n", login->findChild<QComboBox*>(QStringLiteral("txtUserName"))->count());
    return 0;
}

// velmora --backup on the database of a folder: prints what the command
// would print on failure.
int backupChild(int argc, char* argv[]) {
    // No window is built here, so the application object without a user interface is enough.
    QCoreApplication app(argc, argv);
    C_Connections::setProgramFolder(QString::fromLocal8Bit(argv[2]));
    QString made, error;
    // Success prints nothing and ends with 0; failure prints one "error:" line and ends with 1,
    // which the parent compares with the text the login shows.
    if (DatabaseBackup::make(QDateTime::currentDateTime(), &made, &error)) return 0;
    std::printf("error:%s\n", qPrintable(error));
    return 1;
}

// Another program in the middle of a change: holds a write transaction on
// the file until a line arrives on its input.
int holdWriteChild(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[2]));
    QSqlQuery q(db);
    // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write. The
    // inserted row stays uncommitted, so other processes must not see it. If a step fails the
    // process ends without printing "held", and the waiting parent fails there.
    if (!db.open() || !q.exec(QStringLiteral("BEGIN IMMEDIATE")) ||
        !q.exec(QStringLiteral("INSERT INTO Client (Name, IdDocument, Documents, Id_user) VALUES ('A MEDIAS', 0, 'H1', 1)")))
        return 1;
    // The line tells the parent that the lock is really held. The flush is needed because output
    // to a pipe is buffered and would otherwise stay in this process while it waits.
    std::printf("held\n");
    std::fflush(stdout);
    // With a fourth argument the change is committed by a timer: "300" commits after 300 ms.
    // Without it the change lasts until the parent writes a line, and is then rolled back.
    if (argc >= 4) {
        // A brief change: committed after the given milliseconds.
        QTimer::singleShot(QByteArray(argv[3]).toInt(), &app, [&] {
            q.exec(QStringLiteral("COMMIT"));
            app.quit();
        });
        return app.exec();
    }
    char line[8];
    // Blocks until a line feed arrives. If the input is closed instead, the process simply ends,
    // and SQLite drops the uncommitted change with the connection.
    if (!std::fgets(line, sizeof line, stdin)) return 0;
    q.exec(QStringLiteral("ROLLBACK"));
    return 0;
}

// What the program does first: takes the admin password out of the
// environment. Prints what it got and whether the text is still anywhere in
// the process's environment.
int takePasswordChild() {
    const QString password = ShellStartup::takeAdminPassword();
    // On Linux this file shows the memory in which the process received its environment. Removing
    // a variable from the environment does not by itself erase the text there, so the test of
    // whether the variable is set would not be enough.
    QFile environ(QStringLiteral("/proc/self/environ"));
    const bool inProc = environ.open(QIODevice::ReadOnly) && environ.readAll().contains(password.toUtf8());
    std::printf("got:%s\nset:%d\nproc:%d\n", qPrintable(password), qEnvironmentVariableIsSet("VELMORA_ADMIN_PASSWORD"),
                int(inProc));
    return 0;
}

// Spins (no sleep) until the condition holds or the process ends.
bool waitUntil(QProcess& process, const std::function<bool()>& condition) {
    QElapsedTimer limit;
    limit.start();
    while (!condition()) {
        // A wait of 0 ms only polls, so the loop comes back to the condition as fast as it can;
        // the states it looks for may last very briefly. The result is false when the process
        // ended first or 20 seconds went by.
        if (process.waitForFinished(0) || limit.elapsed() > 20000) return false;
    }
    return true;
}

}  // namespace

// What the program checks about its data file as it starts, seen from
// outside: a creation killed at any moment, files it may not write, a file
// another program holds, and the admin password setting.
class TstStartChecks : public QObject {
    Q_OBJECT

    // A fresh process, as the user would start it.
    static QString program() { return QStringLiteral(VELMORA_PROGRAM); }

private slots:
    // The command line as a user of the installed program meets it: the
    // help, the version with the data folder, --data and what it refuses.
    void commandLine_data() {
        // The rows are written before any temporary folder exists, so paths appear as marks that
        // commandLine replaces once it knows the real ones.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("variable");  // VELMORA_DATA: @DATA@, or @FILE@ for a file
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("printed");   // in the output; @BIN@: the program's folder

        QTest::newRow("help") << QStringList{"--help"} << "" << 0 << "--data CARPETA";
        QTest::newRow("version beside the program")
            << QStringList{"--version"} << "" << 0 << "Carpeta de datos: @BIN@ (junto al programa)";
        QTest::newRow("version, folder chosen with --data")
            << QStringList{"--data", "@DATA@", "--version"} << "" << 0 << "Carpeta de datos: @DATA@ (elegida con --data)";
        QTest::newRow("version, folder chosen with the variable")
            << QStringList{"--version"} << "@DATA@" << 0 << "Carpeta de datos: @DATA@ (elegida con VELMORA_DATA)";
        // The refusal has to come before --init-db does any work: commandLine checks afterwards
        // that nothing was created, for the refused rows as for the others.
        QTest::newRow("--data without a folder") << QStringList{"--init-db", "--data"} << "" << 2
                                                 << "--data espera el nombre de una carpeta.";
        QTest::newRow("--data names a file") << QStringList{"--data", "@FILE@", "--backup"} << "" << 2
                                             << "es un archivo y no una carpeta";
        QTest::newRow("the variable names a file") << QStringList{"--init-db"} << "@FILE@" << 2
                                                   << "La variable de entorno VELMORA_DATA nombra";
    }
    void commandLine() {
        QFETCH(QStringList, args);
        QFETCH(QString, variable);
        QFETCH(int, code);
        QFETCH(QString, printed);
        QTemporaryDir dir;
        const QString binary = dir.filePath(QStringLiteral("velmora"));
        // Running a copy makes "beside the program" mean the temporary folder, which is what @BIN@
        // stands for, and keeps the build folder out of the test.
        QVERIFY(QFile::copy(program(), binary));
        // None of these three nested folders exists, so finding the path afterwards would show
        // that the program had created it.
        const QString data = dir.filePath("datos/del/taller");
        const QString file = dir.filePath("notas.txt");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Takes the text by value because replace changes it in place. In a temporary folder
        // /tmp/x, "Carpeta de datos: @DATA@" becomes "Carpeta de datos: /tmp/x/datos/del/taller".
        const auto place = [&](QString text) {
            return text.replace("@DATA@", data).replace("@FILE@", file).replace("@BIN@", dir.path());
        };
        for (QString& a : args) a = place(a);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A value inherited from the environment of whoever runs the tests would change which
        // folder is reported, so it is removed first and set only for the rows that name one.
        env.remove("VELMORA_DATA");
        if (!variable.isEmpty()) env.insert("VELMORA_DATA", place(variable));
        p.setProcessEnvironment(env);
        p.start(binary, args);
        QVERIFY(p.waitForFinished(60000));
        // Both streams are joined because a row does not say whether its text is an answer or an
        // error.
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        QCOMPARE(p.exitCode(), code);
        QVERIFY2(out.contains(place(printed)), qPrintable(out));
        // Asking never makes the folder, and a refused command writes nothing.
        QVERIFY(!QFileInfo::exists(data));
        // The two entries are the copied program and notas.txt. Folders are counted as well, so
        // even an empty "datos" or "backups" would make three.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    }

    // Creating, copying and the workbooks' folders all follow --data.
    void dataFolderChosenOnTheCommandLine() {
        QTemporaryDir dir;
        const QString binary = dir.filePath(QStringLiteral("velmora"));
        QVERIFY(QFile::copy(program(), binary));
        const QString data = dir.filePath("compartida/velmora");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELMORA_ADMIN_PASSWORD", "Clave-De-Datos-5");
        env.remove("VELMORA_DATA");
        // The order matters: the second command copies the database that the first one creates.
        // Each runs as a new process, so the folder has to be given again.
        for (const QStringList& args : {QStringList{"--data", data, "--init-db"}, QStringList{"--data", data, "--backup"}}) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(binary, args);
            QVERIFY(p.waitForFinished(60000));
            QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        }
        QVERIFY(QFileInfo::exists(data + "/" + C_Connections::databaseFileName()));
        // Exactly one copy, made by the --backup run; the creation itself leaves none.
        QCOMPARE(QDir(data + "/backups").entryList(QDir::Files).size(), 1);
        // Nothing beside the program.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"velmora"});
    }

    void killedCreationLeavesNoDatabaseOrAWholeOne_data() {
        // The rows name successively later stages of a creation; the test turns each into a
        // condition on the files that the process has made so far.
        QTest::addColumn<QString>("moment");
        QTest::newRow("the temporary file made") << "temporary";
        QTest::newRow("the engine's working file made") << "working";
        QTest::newRow("the rows being written") << "writing";
    }

    void killedCreationLeavesNoDatabaseOrAWholeOne() {
        QFETCH(QString, moment);
        QTemporaryDir dir;
        const QString binary = dir.filePath(QStringLiteral("velmora"));
        QVERIFY(QFile::copy(program(), binary));
        const QString path = dir.filePath(C_Connections::databaseFileName());

        QProcess init;
        init.start(binary, {"--init-db", "--demo"});
        // The process id is part of the file name built next, and QProcess gives 0 for a process
        // that is not running, so the start has to be waited for.
        QVERIFY(init.waitForStarted());
        // The database is built under a name of its own and appears under the final name later.
        // For process 4711 the name is the database path followed by ".init-4711".
        const QString building = path + ".init-" + QString::number(init.processId());
        // Each condition asks the file system again on every call. The working file is SQLite's
        // write-ahead log: it first exists with size 0 and grows once pages are written, which
        // tells "working" from "writing".
        const std::function<bool()> reached =
            moment == "temporary" ? std::function<bool()>([&] { return QFileInfo::exists(building); })
            : moment == "working" ? std::function<bool()>([&] { return QFileInfo::exists(building + "-wal"); })
                                  : std::function<bool()>([&] { return QFileInfo(building + "-wal").size() > 0; });
        // The later stages can pass between two polls, so being too late is accepted for them; a
        // creation that had already finished must then simply leave a whole database.
        const bool caught = waitUntil(init, reached);
        // On Unix this sends SIGKILL, which the process cannot handle, so none of its own clean-up
        // code runs.
        init.kill();
        // The files are looked at only after the process is gone; until then they could still
        // change.
        init.waitForFinished();
        if (moment == "temporary") {
            QVERIFY(caught);
            QVERIFY(!QFileInfo::exists(path));  // four password hashes were still to come
        }

        // Whatever was left, the next start creates (or finds) a whole database.
        const bool existed = QFileInfo::exists(path);
        QProcess again;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELMORA_ADMIN_PASSWORD", "Clave-De-Inicio-7");
        again.setProcessEnvironment(env);
        again.start(binary, {"--init-db", "--demo"});
        QVERIFY(again.waitForFinished(60000));
        // --init-db does not replace a database that already has its final name and ends with 1;
        // that is the right answer if the killed process got that far. Otherwise the second run
        // builds it and ends with 0.
        QCOMPARE(again.exitCode(), existed ? 1 : 0);
        // A demo made whole also leaves its provider price list beside it.
        QStringList left = {C_Connections::databaseFileName(), "velmora"};
        // The directory is listed by name, so the expected list has to be in that order too, with
        // the price list first. An exact match also proves that no ".init-" file of the killed
        // process is left.
        if (!existed) left.prepend(DemoData::providerPriceListName());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), left);

        // From here the test process opens the database itself, and the connection text is derived
        // from the program folder.
        C_Connections::setProgramFolder(dir.path());
        RowTable users;
        DbError error;
        QVERIFY2(Database::select(C_Connections::StringConnect_Access(), "SELECT Password FROM Users", {}, &users, &error),
                 qPrintable(error.description));
        QCOMPARE(users.rowCount(), 4);
        // The password was given to the second run only, so it can be checked only if that run
        // created the database.
        if (!existed) QVERIFY(PasswordHash::verify(users.text(0, 0), "Clave-De-Inicio-7"));
        RowTable check;
        // SQLite answers this check with a single row "ok" when it finds no damage in the file.
        QVERIFY(Database::select(C_Connections::StringConnect_Access(), "PRAGMA integrity_check", {}, &check, &error));
        QCOMPARE(check.text(0, 0), QStringLiteral("ok"));
        // The connection is closed before the temporary folder is deleted, and the program folder
        // is put back so that later tests do not look into a folder that is gone.
        Database::closeAll();
        C_Connections::setProgramFolder(QString());
    }

    void adminPasswordLeavesTheEnvironment() {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELMORA_ADMIN_PASSWORD", "Secreto-De-Prueba-42");
        child.setProcessEnvironment(env);
        // The child is this same test binary, which takes the password as its very first action,
        // before any application object exists.
        child.start(QCoreApplication::applicationFilePath(), {"--take-admin-password"});
        QVERIFY(child.waitForFinished(20000));
        // The password must have been received, yet the variable is no longer set and its text can
        // no longer be found in the process's original environment.
        QCOMPARE(QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"got:Secreto-De-Prueba-42", "set:0", "proc:0"}));
    }

    // The user must be able to fix these, so the login says what and where.
    // A privileged user may write anywhere: the login then runs as nobody.
    void placesThatCannotBeWrittenAreExplainedAtLogin_data() {
        // One obstacle at a time: in the first row the folder refuses writing and the file allows
        // it, in the second row the other way round.
        QTest::addColumn<bool>("folderReadOnly");
        QTest::addColumn<QString>("expected");
        QTest::newRow("read-only folder") << true << "La carpeta FOLDER es de solo lectura";
        QTest::newRow("read-only file") << false << "El archivo de la base de datos FILE es de solo lectura";
    }

    void placesThatCannotBeWrittenAreExplainedAtLogin() {
        QFETCH(bool, folderReadOnly);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // A subfolder, so that its owner and mode can be changed while the temporary folder around
        // it stays with the test.
        const QString place = dir.filePath("programa");
        QVERIFY(QDir().mkdir(place));
        const QString path = place + "/" + C_Connections::databaseFileName();
        QString password = "x", error;
        QVERIFY(DatabaseSetup::create(path, true, &password, &error));
        const bool root = ::geteuid() == 0;
        if (root) {
            // A temporary folder is open to its owner alone. Mode 0711 lets nobody pass through it
            // to the subfolder without being able to list it.
            QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
            // Folder and file are handed over to nobody because the modes set below restrict the
            // owner, and the login has to run as that owner.
            QCOMPARE(::chown(QFile::encodeName(place).constData(), kNobody, kNobody), 0);
            QCOMPARE(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
        }
        // 0555 allows listing and entering but no new files, which also blocks the files SQLite
        // makes beside a database. The mode goes back to 0755 after the run, so that the temporary
        // folder can be emptied.
        QCOMPARE(::chmod(QFile::encodeName(place).constData(), folderReadOnly ? 0555 : 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), folderReadOnly ? 0600 : 0400), 0);
        const QByteArray before = contents(path);

        QProcess child;
        if (root)
            child.setChildProcessModifier([] {
                // Runs in the new process before the test binary is loaded. The order is fixed:
                // after setuid the process has no right left to change its groups. _exit leaves
                // without the parent's exit handlers, and code 90 makes the exit code check fail
                // recognisably.
                if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(90);
            });
        child.start(QCoreApplication::applicationFilePath(), {"--login", place});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        const QStringList lines = QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // One message and one count: the problem is reported a single time, not once for each
        // attempt to use the file.
        QCOMPARE(lines.size(), 2);
        expected.replace("FOLDER", QDir::toNativeSeparators(place)).replace("FILE", QDir::toNativeSeparators(path));
        QVERIFY2(lines[0].startsWith("box:" + expected), qPrintable(lines[0]));
        QVERIFY(lines[0].contains("Dé permiso de escritura"));
        QCOMPARE(lines[1], QStringLiteral("items:0"));

        ::chmod(QFile::encodeName(place).constData(), 0755);
        QCOMPARE(contents(path), before);
        // The database is still alone in its folder, so the login left no working file behind.
        QCOMPARE(QDir(place).entryList(QDir::Files), QStringList{C_Connections::databaseFileName()});
    }

    void fileHeldByAnotherProgramIsExplainedAtLogin() {
        TestDatabase db(true);
        // This test runs in one process, so the login would wait the whole time-out for a lock
        // that cannot go away; 100 ms keeps that short.
        Database::setBusyTimeout(100);
        RecordingMessageService boxes;
        const QString holderName = QStringLiteral("other-program");
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holderName);
            holder.setDatabaseName(db.path());
            QVERIFY(holder.open());
            QSqlQuery q(holder);
            // BEGIN EXCLUSIVE alone would still let others read a database with a write-ahead log.
            // Together with the exclusive locking mode reading is shut out as well, so not even
            // the nicks can be listed.
            QVERIFY(q.exec("PRAGMA locking_mode=EXCLUSIVE"));
            QVERIFY(q.exec("BEGIN EXCLUSIVE"));
            {
                // The block ends the first login while the lock is still held; the second one
                // further down starts afresh.
                frmLogin login;
                QCOMPARE(login.findChild<QComboBox*>(QStringLiteral("txtUserName"))->count(), 0);
            }
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.last().text, DatabaseFile::busyText(db.path()));
            QVERIFY(boxes.last().text.contains("otro programa lo tiene bloqueado"));
            QCOMPARE(boxes.last().icon, MessageService::Exclamation);
            q.exec("ROLLBACK");
            q.finish();
            holder.close();
        }
        // Qt wants a connection removed only when no QSqlDatabase or QSqlQuery object uses it any
        // more, which is why the holder lives in a block that has ended by now.
        QSqlDatabase::removeDatabase(holderName);

        // Once the other program lets go, the list fills again.
        boxes.clear();
        frmLogin login;
        QCOMPARE(login.findChild<QComboBox*>(QStringLiteral("txtUserName"))->count(), 4);
        QCOMPARE(boxes.count(), 0);
        // The time-out outlives this test, so the longer one is put back for those that follow.
        Database::setBusyTimeout(5000);
    }

    // Files that cannot be this program's database, or no longer whole: the
    // login says so once, naming the file, and leaves the file as it was.
    void damagedOrForeignFilesAreExplainedAtLogin_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cut short") << "truncated" << "está dañado";
        QTest::newRow("pages overwritten") << "overwritten" << "está dañado";
        QTest::newRow("random bytes") << "random" << "no es un archivo de base de datos";
        QTest::newRow("another program's database") << "other" << "es la base de datos de otro programa";
    }

    void damagedOrForeignFilesAreExplainedAtLogin() {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(C_Connections::databaseFileName());
        if (kind == "truncated") {
            QString password = "x", error;
            QVERIFY(DatabaseSetup::create(path, true, &password, &error));
            QFile file(path);
            // The start of the file, with its valid SQLite header, survives; the pages it refers
            // to in the second half are missing.
            QVERIFY(file.resize(file.size() / 2));
        }
        if (kind == "overwritten") {
            // The header stays; every page after the first is noise.
            QString password = "x", error;
            QVERIFY(DatabaseSetup::create(path, true, &password, &error));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The first 4096 bytes are kept. For a file of 204800 bytes this makes 200704 bytes of
            // noise, filled as 50176 numbers of four bytes.
            QByteArray bytes(int(file.size()) - 4096, Qt::Uninitialized);
            QRandomGenerator(11).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
            QVERIFY(file.seek(4096));
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
        }
        if (kind == "random") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray bytes(64 * 1024, Qt::Uninitialized);
            // The generator has a fixed seed, so each run tests the same 65536 bytes (16384
            // numbers), and here even the header is noise.
            QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
            file.write(bytes);
        }
        if (kind == "other") {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec("CREATE TABLE Clientes (Id INTEGER PRIMARY KEY, Nombre TEXT)"));
            // A sound SQLite file that even has a Users table with the nick ADMIN: finding that
            // table must not be enough to take the file for the program's own.
            QVERIFY(q.exec("CREATE TABLE Users (Id INTEGER PRIMARY KEY, Nick TEXT)"));
            QVERIFY(q.exec("INSERT INTO Users (Nick) VALUES ('ADMIN')"));
            q.finish();
            other.close();
        }
        // Done outside the block above, where the connection and query objects no longer exist.
        if (kind == "other") QSqlDatabase::removeDatabase(QStringLiteral("other"));
        const QByteArray before = contents(path);

        QProcess child;
        // Uses the whole start and not just the login window, so that the daily backup would have
        // its chance to run on the bad file.
        child.start(QCoreApplication::applicationFilePath(), {"--start", dir.path()});
        QVERIFY(child.waitForFinished(30000));
        // Checked before the exit code, which means something only if the process did not crash.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QStringList lines = QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith("box:") && lines[0].contains(expected), qPrintable(lines[0]));
        QVERIFY(lines[0].contains(QDir::toNativeSeparators(path)));
        QCOMPARE(lines[1], QStringLiteral("items:0"));
        QCOMPARE(contents(path), before);
        // No backup is made of a file the program cannot use.
        QVERIFY(!QFileInfo::exists(dir.filePath("backups")));
    }

    // Nothing the program can open where its database should be: the start
    // says what stands there and what to do, once, and goes no further (no
    // copy made, nothing created, the list empty); so does a copy asked for.
    void startWithoutAUsableDatabaseSaysWhatToDo_data() {
        QTest::addColumn<QString>("kind");
        // The first text must open the message, the others may stand anywhere in it; FILE is
        // replaced by the real path in the test.
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no database") << "missing"
                                     << QStringList{"No se encuentra la base de datos FILE", "«velmora --init-db»",
                                                    "«velmora --restore ARCHIVO»"};
        QTest::newRow("a folder in its place") << "folder"
                                               << QStringList{"En el lugar de la base de datos FILE hay una carpeta"};
        QTest::newRow("a disk already full") << "full"
                                             << QStringList{"No hay espacio en el disco para abrir la base de datos "
                                                            "FILE",
                                                            "Libere espacio"};
    }

    void startWithoutAUsableDatabaseSaysWhatToDo() {
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        QString place = dir.path();
        if (kind == "full") {
            place = dir.filePath("disco");
            QVERIFY(QDir().mkdir(place));
            // A disk can be filled without harm only if it is a small one of its own. Mounting it
            // needs root, so the row is skipped for other users and where the mount fails.
            if (::geteuid() != 0 ||
                QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=2m,mode=0700", "tmpfs", place}) != 0)
                QSKIP("no small file system can be mounted here");
        }
        // A failed QVERIFY returns from the function, so the unmounting hangs on a guard that runs
        // on any return from here on. It is declared after the temporary folder and therefore runs
        // before that folder is deleted.
        const auto unmount = qScopeGuard([&] {
            if (kind == "full") QProcess::execute("umount", {place});
        });
        const QString path = place + "/" + C_Connections::databaseFileName();
        if (kind == "folder") QVERIFY(QDir().mkdir(path));
        if (kind == "full") {
            QString password = "x", error;
            QVERIFY2(DatabaseSetup::create(path, false, &password, &error), qPrintable(error));
            // The disk filled to the brim after the program last closed.
            QFile filler(place + "/relleno");
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            // The flush is what notices the full disk, since QFile would otherwise accept a block
            // into its buffer. At 4096 bytes a block, 2 MiB hold at most 512 blocks, less what the
            // database takes, so the loop ends soon.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        const QByteArray before = contents(path);
        // The list is taken after the database and the filler are in place, so that a difference
        // later can come only from the two runs.
        const QStringList filesBefore = QDir(place).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (QString& text : expected) text.replace("FILE", QDir::toNativeSeparators(path));

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--start", place});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QStringList lines = QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith("box:" + expected.first()), qPrintable(lines[0]));
        for (const QString& text : expected) QVERIFY2(lines[0].contains(text), qPrintable(lines[0]));
        // Neither a general "unexpected error" nor SQLite's own wording may reach the user in
        // place of the explanation.
        QVERIFY2(!lines[0].contains("error inesperado") && !lines[0].contains("disk I/O"), qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("items:0"));

        // The same QProcess object can be started again because its first run has finished.
        child.start(QCoreApplication::applicationFilePath(), {"--backup", place});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 1);
        const QString backup = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
        // The command explains the cause in the same words as the login, after a sentence of its
        // own about the backup.
        QVERIFY2(backup.startsWith("error:No se pudo hacer la copia de seguridad. " + expected.first()),
                 qPrintable(backup));

        QCOMPARE(contents(path), before);
        // The engine may have begun its working files beside the database; nothing is in them.
        QStringList filesAfter = QDir(place).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Such a file is taken off the list if it is there and must consist of zero bytes alone;
        // an empty one passes too, as 0 equals 0.
        for (const char* suffix : {"-wal", "-shm"})
            if (filesAfter.removeOne(QFileInfo(path).fileName() + suffix))
                QVERIFY2(contents(path + suffix).count('\0') == contents(path + suffix).size(), suffix);
        QCOMPARE(filesAfter, filesBefore);
    }

    // Another program in the middle of a change: reads go on, a write waits
    // the busy time-out and then names the file; nothing is stored until the
    // other program lets go.
    void fileInTheMiddleOfAnotherProgramsChange() {
        TestDatabase db(true);
        const int clients = db.scalar("SELECT count(*) FROM Client").toInt();
        // Closes this process's connections, so that the login below opens the file while the
        // other program is already in the middle of its change.
        Database::closeAll();
        Database::setBusyTimeout(300);
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {"--hold-write", db.path()});
        // Returns when the child has printed its line, which it does after taking the lock; the
        // steps below thus cannot run ahead of it.
        QVERIFY(holder.waitForReadyRead(30000));
        QCOMPARE(holder.readLine(), QByteArray("held\n"));

        RecordingMessageService boxes;
        {
            // SQLite readers see the last committed state beside an open write, so the list is
            // full and no message appears.
            frmLogin login;
            QCOMPARE(login.findChild<QComboBox*>(QStringLiteral("txtUserName"))->count(), 4);
        }
        QCOMPARE(boxes.count(), 0);
        QElapsedTimer clock;
        clock.start();
        const QString insert =
            QStringLiteral("INSERT INTO Client (Name, IdDocument, Documents, Id_user) VALUES ('NUEVO', 0, 'N1', 1)");
        // A write that failed gives an empty text, a successful one DataAccess::ok().
        QVERIFY(DataAccess::write(C_Connections::StringConnect_Access(), insert, {}, ErrorReports::userNotFoundText())
                    .isEmpty());
        // A wide margin above the 300 ms time-out: it does not measure the wait, it catches one
        // that hardly ends.
        QVERIFY(clock.elapsed() < 10000);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, DatabaseFile::busyText(db.path()));
        QCOMPARE(boxes.last().title, QStringLiteral("Error"));

        // The line feed ends the child's fgets, and the child rolls its insert back.
        holder.write("\n");
        QVERIFY(holder.waitForFinished(30000));
        QCOMPARE(DataAccess::write(C_Connections::StringConnect_Access(), insert, {}, ErrorReports::userNotFoundText()),
                 DataAccess::ok());
        // Only our second attempt counts. With 5 clients at first there are now 6: the refused
        // insert and the row rolled back by the other program left nothing.
        QCOMPARE(db.scalar("SELECT count(*) FROM Client").toInt(), clients + 1);
        QCOMPARE(db.scalar("SELECT count(*) FROM Client WHERE Name = 'A MEDIAS'").toInt(), 0);
        Database::setBusyTimeout(5000);
    }

    // A brief change of another program is waited for (within the busy
    // time-out) rather than failing a save that reads before it writes.
    void briefChangeOfAnotherProgramIsWaitedFor() {
        TestDatabase db(true);
        const int clients = db.scalar("SELECT count(*) FROM Client").toInt();
        Database::closeAll();
        QProcess holder;
        // The child commits by itself after 300 ms, well under the 5000 ms time-out that the tests
        // above put back.
        holder.start(QCoreApplication::applicationFilePath(), {"--hold-write", db.path(), "300"});
        QVERIFY(holder.waitForReadyRead(30000));
        QCOMPARE(holder.readLine(), QByteArray("held\n"));

        RecordingMessageService boxes;
        const QString connection = C_Connections::StringConnect_Access();
        // If a SQLite transaction reads first and another program commits before its first write,
        // that write fails at once, and waiting does not help because the data read is out of
        // date. The wait therefore has to happen before the read.
        const QString answer = DataAccess::transaction(connection, [&] {
            // As the project store does: a read, then the writes.
            const qint64 count = DataAccess::readNumber(connection, "SELECT count(*) FROM Client", {}, QString());
            // The name carries the number that was read, so the checks below can tell whether the
            // read came before or after the other program's commit.
            return DataAccess::write(connection,
                                     "INSERT INTO Client (Name, IdDocument, Documents, Id_user) VALUES (?, 0, 'B1', 1)",
                                     {QStringLiteral("CLIENTE %1").arg(count + 1)},
                                     ErrorReports::userNotFoundText()) == DataAccess::ok();
        });
        QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(" | ")));
        QCOMPARE(answer, DataAccess::ok());
        QVERIFY(holder.waitForFinished(30000));
        // The other program's row and ours, each whole.
        QCOMPARE(db.scalar("SELECT count(*) FROM Client").toInt(), clients + 2);
        // With 5 clients at first, the other program's commit makes 6, the read gives 6 and the
        // name is "CLIENTE 7", that is clients + 2. A read that had not waited would have given
        // "CLIENTE 6".
        QCOMPARE(db.scalar("SELECT Name FROM Client ORDER BY Id DESC LIMIT 1").toString(),
                 QStringLiteral("CLIENTE %1").arg(clients + 2));
    }

    // The day's copy at start; a copy that cannot be made is said once and
    // the login goes on.
    void dailyBackupAtStart_data() {
        QTest::addColumn<bool>("blocked");
        QTest::newRow("copy made") << false;
        QTest::newRow("backup folder cannot be made") << true;
    }

    void dailyBackupAtStart() {
        QFETCH(bool, blocked);
        TestDatabase db(true);
        Database::closeAll();
        const QString folder = db.folder() + "/backups";
        // An empty plain file with the folder's name keeps the folder from being created, and
        // unlike file permissions it stops root as well.
        if (blocked) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--start", db.folder()});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        const QStringList lines = QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        if (blocked) {
            // The failed copy adds one message line before the count; a copy that is made prints
            // nothing, so the count stands alone.
            QCOMPARE(lines.size(), 2);
            QVERIFY2(lines[0].startsWith("box:No se pudo hacer la copia de seguridad"), qPrintable(lines[0]));
            QVERIFY(lines[0].contains(QDir::toNativeSeparators(folder)));
        } else {
            QCOMPARE(lines.size(), 1);
            QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
        }
        // The four nicks are listed in both rows: a failed backup does not keep the user from
        // logging in.
        QCOMPARE(lines.last(), QStringLiteral("items:4"));
    }

    // As the user does it: a copy, a change, the copy put back, a login.
    void backupAndRestoreFromTheCommandLine() {
        QTemporaryDir dir;
        const QString binary = dir.filePath(QStringLiteral("velmora"));
        QVERIFY(QFile::copy(program(), binary));
        // The wallpaper the main window shows, beside the program as built.
        QVERIFY(QFile::copy(QFileInfo(program()).absolutePath() + "/wallpaper.png", dir.filePath("wallpaper.png")));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELMORA_ADMIN_PASSWORD", "Clave-De-Copia-3");
        // Runs one command to its end and hands back both streams. A run over 60 seconds gives -1,
        // which matches none of the codes expected below.
        const auto run = [&](const QStringList& args, QString* out, QString* err) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(binary, args);
            if (!p.waitForFinished(60000)) return -1;
            *out = QString::fromLocal8Bit(p.readAllStandardOutput());
            *err = QString::fromLocal8Bit(p.readAllStandardError());
            return p.exitCode();
        };
        QString out, err;
        QCOMPARE(run({"--init-db", "--demo"}, &out, &err), 0);
        QCOMPARE(run({"--backup"}, &out, &err), 0);
        QVERIFY2(out.startsWith("Copia de seguridad hecha: " + dir.filePath("backups/VELMORA_2003-")), qPrintable(out));
        // Takes what follows the first ": ", so the path stays whole even if it contains that
        // separator itself; trimming removes the line end.
        const QString copy = out.section(": ", 1).trimmed();
        QVERIFY(QFileInfo::exists(copy));

        C_Connections::setProgramFolder(dir.path());
        DbError error;
        // Makes the live database differ from the copy: only ADMIN is left, so four nicks at the
        // login later prove that the copy was put back.
        QVERIFY(Database::exec(C_Connections::StringConnect_Access(), "DELETE FROM Users WHERE Nick <> 'ADMIN'", {},
                               nullptr, &error));
        // A restore is refused while the database is in use, and an open connection of this test
        // process would count as use.
        Database::closeAll();

        const QString notACopy = dir.filePath("notas.mdb");
        QFile text(notACopy);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("no soy una copia");
        text.close();
        QCOMPARE(run({"--restore", notACopy}, &out, &err), 1);
        QVERIFY2(err.startsWith("No se restauró la copia " + notACopy), qPrintable(err));
        // A missing argument gives 2, as the refused command lines do, while a restore that was
        // tried and failed gives 1.
        QCOMPARE(run({"--restore"}, &out, &err), 2);

        // Not while another program has the database open.
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {"--hold-write", C_Connections::databasePath()});
        QVERIFY(holder.waitForReadyRead(30000));
        QCOMPARE(holder.readLine(), QByteArray("held\n"));
        // The refused restore must leave the database byte for byte as it was, not half replaced.
        const QByteArray before = contents(C_Connections::databasePath());
        QCOMPARE(run({"--restore", copy}, &out, &err), 1);
        QVERIFY2(err.contains("está en uso. Cierre POS Velmora"), qPrintable(err));
        QCOMPARE(contents(C_Connections::databasePath()), before);
        // Lets the other program roll back and end; the same restore command then succeeds.
        holder.write("\n");
        QVERIFY(holder.waitForFinished(30000));

        QCOMPARE(run({"--restore", copy}, &out, &err), 0);
        QVERIFY2(out.startsWith("Copia restaurada: " + C_Connections::databasePath()), qPrintable(out));
        QVERIFY(out.contains("La base de datos anterior quedó guardada como " + C_Connections::databasePath() +
                             ".antes-"));

        RecordingMessageService boxes;
        frmLogin login;
        auto* nicks = login.findChild<QComboBox*>(QStringLiteral("txtUserName"));
        QCOMPARE(nicks->count(), 4);
        nicks->setCurrentIndex(nicks->findText("ADMIN"));
        // The password given when the database was created. It is part of the copy, so logging in
        // with it shows that the restored user rows work.
        QTest::keyClicks(login.findChild<QLineEdit*>(QStringLiteral("txtPassword")), "Clave-De-Copia-3");
        QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(" | ")));
        QVERIFY(login.mainWindow());
        QVERIFY(login.mainWindow()->isVisible());
        // The login and main window used the restored file from this process, so its connections
        // are closed before the temporary folder goes.
        Database::closeAll();
        C_Connections::setProgramFolder(QString());
    }
};

// The child programs are chosen before the test's own QApplication is made, because a process may
// have just one application object and the children that need one create it themselves. The
// argument counts make sure that argv[2] exists where a child reads it. Other arguments go on to
// the test framework, which can thus still be asked for a single test.
int main(int argc, char* argv[]) {
    if (argc >= 2 && std::strcmp(argv[1], "--take-admin-password") == 0) return takePasswordChild();
    if (argc >= 3 && std::strcmp(argv[1], "--login") == 0) return loginChild(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--start") == 0) return startChild(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--hold-write") == 0) return holdWriteChild(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--backup") == 0) return backupChild(argc, argv);
    QApplication app(argc, argv);
    TstStartChecks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_start_checks.moc"
