#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "c_connections.h"
#include "database.h"
#include "database_file.h"
#include "database_setup.h"
#include "frmlogin.h"
#include "password_hash.h"
#include "recording_message_service.h"
#include "schema.h"
#include "shell_startup.h"
#include "test_database.h"

namespace {

const uid_t kNobody = 65534;

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The login window on the database of a folder, in a process of its own;
// prints each message box and the number of nicks listed.
int loginChild(int argc, char* argv[]) {
    QApplication app(argc, argv);
    C_Connections::setProgramFolder(QString::fromLocal8Bit(argv[2]));
    RecordingMessageService boxes;
    frmLogin login;
    for (const QString& text : boxes.texts()) std::printf("box:%s\n", qPrintable(QString(text).replace('\r', ' ')));
    std::printf("items:%d\n", login.findChild<QComboBox*>(QStringLiteral("txtUserName"))->count());
    return 0;
}

// What the program does first: takes the admin password out of the
// environment. Prints what it got and whether the text is still anywhere in
// the process's environment.
int takePasswordChild() {
    const QString password = ShellStartup::takeAdminPassword();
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
    void killedCreationLeavesNoDatabaseOrAWholeOne_data() {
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
        QVERIFY(init.waitForStarted());
        const QString building = path + ".init-" + QString::number(init.processId());
        const std::function<bool()> reached =
            moment == "temporary" ? std::function<bool()>([&] { return QFileInfo::exists(building); })
            : moment == "working" ? std::function<bool()>([&] { return QFileInfo::exists(building + "-wal"); })
                                  : std::function<bool()>([&] { return QFileInfo(building + "-wal").size() > 0; });
        const bool caught = waitUntil(init, reached);
        init.kill();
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
        QCOMPARE(again.exitCode(), existed ? 1 : 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{C_Connections::databaseFileName(), "velmora"}));

        C_Connections::setProgramFolder(dir.path());
        RowTable users;
        DbError error;
        QVERIFY2(Database::select(C_Connections::StringConnect_Access(), "SELECT Password FROM Users", {}, &users, &error),
                 qPrintable(error.description));
        QCOMPARE(users.rowCount(), 4);
        if (!existed) QVERIFY(PasswordHash::verify(users.text(0, 0), "Clave-De-Inicio-7"));
        RowTable check;
        QVERIFY(Database::select(C_Connections::StringConnect_Access(), "PRAGMA integrity_check", {}, &check, &error));
        QCOMPARE(check.text(0, 0), QStringLiteral("ok"));
        Database::closeAll();
        C_Connections::setProgramFolder(QString());
    }

    void adminPasswordLeavesTheEnvironment() {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELMORA_ADMIN_PASSWORD", "Secreto-De-Prueba-42");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--take-admin-password"});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"got:Secreto-De-Prueba-42", "set:0", "proc:0"}));
    }

    // The user must be able to fix these, so the login says what and where.
    // A privileged user may write anywhere: the login then runs as nobody.
    void placesThatCannotBeWrittenAreExplainedAtLogin_data() {
        QTest::addColumn<bool>("folderReadOnly");
        QTest::addColumn<QString>("expected");
        QTest::newRow("read-only folder") << true << "La carpeta FOLDER es de solo lectura";
        QTest::newRow("read-only file") << false << "El archivo de la base de datos FILE es de solo lectura";
    }

    void placesThatCannotBeWrittenAreExplainedAtLogin() {
        QFETCH(bool, folderReadOnly);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString place = dir.filePath("programa");
        QVERIFY(QDir().mkdir(place));
        const QString path = place + "/" + C_Connections::databaseFileName();
        QString password = "x", error;
        QVERIFY(DatabaseSetup::create(path, true, &password, &error));
        const bool root = ::geteuid() == 0;
        if (root) {
            QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
            QCOMPARE(::chown(QFile::encodeName(place).constData(), kNobody, kNobody), 0);
            QCOMPARE(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
        }
        QCOMPARE(::chmod(QFile::encodeName(place).constData(), folderReadOnly ? 0555 : 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), folderReadOnly ? 0600 : 0400), 0);
        const QByteArray before = contents(path);

        QProcess child;
        if (root)
            child.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(90);
            });
        child.start(QCoreApplication::applicationFilePath(), {"--login", place});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        const QStringList lines = QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        expected.replace("FOLDER", QDir::toNativeSeparators(place)).replace("FILE", QDir::toNativeSeparators(path));
        QVERIFY2(lines[0].startsWith("box:" + expected), qPrintable(lines[0]));
        QVERIFY(lines[0].contains("Dé permiso de escritura"));
        QCOMPARE(lines[1], QStringLiteral("items:0"));

        ::chmod(QFile::encodeName(place).constData(), 0755);
        QCOMPARE(contents(path), before);
        QCOMPARE(QDir(place).entryList(QDir::Files), QStringList{C_Connections::databaseFileName()});
    }

    void fileHeldByAnotherProgramIsExplainedAtLogin() {
        TestDatabase db(true);
        Database::setBusyTimeout(100);
        RecordingMessageService boxes;
        const QString holderName = QStringLiteral("other-program");
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holderName);
            holder.setDatabaseName(db.path());
            QVERIFY(holder.open());
            QSqlQuery q(holder);
            QVERIFY(q.exec("PRAGMA locking_mode=EXCLUSIVE"));
            QVERIFY(q.exec("BEGIN EXCLUSIVE"));
            {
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
        QSqlDatabase::removeDatabase(holderName);

        // Once the other program lets go, the list fills again.
        boxes.clear();
        frmLogin login;
        QCOMPARE(login.findChild<QComboBox*>(QStringLiteral("txtUserName"))->count(), 4);
        QCOMPARE(boxes.count(), 0);
        Database::setBusyTimeout(5000);
    }
};

int main(int argc, char* argv[]) {
    if (argc >= 2 && std::strcmp(argv[1], "--take-admin-password") == 0) return takePasswordChild();
    if (argc >= 3 && std::strcmp(argv[1], "--login") == 0) return loginChild(argc, argv);
    QApplication app(argc, argv);
    TstStartChecks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_start_checks.moc"
