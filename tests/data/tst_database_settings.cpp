/*
 * Checks how a settings file and environment variables become a choice of engine, host, port,
 * database and user, and which words come back when they cannot. The read and place tests are
 * driven by data rows: each row gets its own temporary folder and an explicit environment, so the
 * machine's variables stay out. A further test carries a wrong file through C_Connections,
 * Database::probe and ErrorReports; there the process environment counts, and the program folder
 * is shared state to be put back. The last test compares the SQL SqlDialect makes from one schema
 * for the two engines.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "c_connections.h"
#include "database.h"
#include "database_settings.h"
#include "error_reports.h"
#include "recording_message_service.h"
#include "schema.h"
#include "sql_dialect.h"
#include "test_files.h"

// Where the data lives: the settings file beside the program and the
// environment, and the server's words for the schema.
class TstDatabaseSettings : public QObject {
    Q_OBJECT

    static QProcessEnvironment environment(const QStringList& pairs) {
        // Starts empty instead of from the system environment, so a row sees its own pairs and no
        // variable of the machine running the test.
        QProcessEnvironment env;
        // The name ends at the first '=' and the value is all that follows, so a value may hold
        // further '=' signs: "VELMORA_DB_HOST=b" inserts VELMORA_DB_HOST with the value b.
        for (const QString& pair : pairs) env.insert(pair.section('=', 0, 0), pair.section('=', 1));
        return env;
    }

private slots:
    void read_data() {
        QTest::addColumn<QString>("file");  // empty: no settings file
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QString>("expected");  // engine|host|port|database|user, or the problem's words

        QTest::newRow("nothing set: the file beside the program") << "" << QStringList() << "sqlite||0||";
        // Both '#' and ';' open a comment, and a section without live keys counts as nothing set.
        QTest::newRow("every key commented out")
            << "[database]\n#engine = postgresql\n; host = x\n" << QStringList() << "sqlite||0||";
        // The quotes around the database name are not part of it: "velmora" in the file is
        // expected as plain velmora.
        QTest::newRow("a server, every key")
            << "# taller\n[database]\nengine = postgresql\nhost = 10.0.0.5\nport = 6543\n"
               "database = \"velmora\"\nuser = taller\n"
            << QStringList() << "postgresql|10.0.0.5|6543|velmora|taller";
        // The section heading may be left out and the engine's name is read in either case. Host
        // and user left empty and port 0 mean "not given".
        QTest::newRow("only the database: libpq's defaults for the rest")
            << "engine=PostgreSQL\ndatabase=velmora\n" << QStringList() << "postgresql||0|velmora|";
        // Keys are merged one at a time: host b replaces a, uno stays because no variable names
        // the database, and caja comes from the environment alone.
        QTest::newRow("the environment wins key by key")
            << "engine = postgresql\nhost = a\ndatabase = uno\n"
            << QStringList{"VELMORA_DB_HOST=b", "VELMORA_DB_USER=caja"} << "postgresql|b|0|uno|caja";
        QTest::newRow("the environment alone")
            << "" << QStringList{"VELMORA_DB_ENGINE=postgresql", "VELMORA_DB_NAME=velmora", "VELMORA_DB_PORT=5432"}
            << "postgresql||5432|velmora|";
        // Going back to sqlite also drops the server's fields: the file still names velmora, yet
        // the database is expected empty.
        QTest::newRow("the environment back to the file")
            << "engine = postgresql\ndatabase = velmora\n" << QStringList{"VELMORA_DB_ENGINE=sqlite"} << "sqlite||0||";
        QTest::newRow("unknown engine") << "engine = mysql\n" << QStringList()
                                        << "dice «mysql»: el motor es «sqlite»";
        // The whole value must be a number: "54x" is refused, not read as 54. The %1 is the
        // settings file's path, known only once read() has made its folder.
        QTest::newRow("port not a number")
            << "engine = postgresql\ndatabase = v\nport = 54x\n" << QStringList()
            << "La clave «port» de %1 dice «54x»: el puerto es un número de 1 a 65535";
        // 70000 is a number but lies above 65535. The words name the variable, not the file,
        // because that is where the value came from.
        QTest::newRow("port out of range")
            << "engine = postgresql\ndatabase = v\n" << QStringList{"VELMORA_DB_PORT=70000"}
            << "La variable de entorno VELMORA_DB_PORT dice «70000»";
        // Host, port and user may be left out, the database may not.
        QTest::newRow("a server without its database") << "engine = postgresql\n" << QStringList()
                                                       << "Falta el nombre de la base de datos del servidor";
        // Lines are counted from 1, so the third line is the password's. The settings are complete
        // without it and are still refused.
        QTest::newRow("a password in the file")
            << "engine = postgresql\ndatabase = v\npassword = secreto\n" << QStringList()
            << "en la línea 3 nombra una contraseña: el programa no la lee de allí";
        // The variable is a problem by itself, even with no engine chosen.
        QTest::newRow("a password in the environment")
            << "" << QStringList{"VELMORA_DB_PASSWORD=secreto"}
            << "La variable de entorno VELMORA_DB_PASSWORD nombra una contraseña";
        QTest::newRow("unknown key") << "engine = postgresql\nhots = x\n" << QStringList()
                                     << "en la línea 2, tiene la clave desconocida «hots». Las claves son: engine, "
                                        "host, port, database, user.";
        QTest::newRow("no key and value") << "engine postgresql\n" << QStringList()
                                          << "no tiene la forma «clave = valor»: engine postgresql";
        QTest::newRow("another section") << "[servidor]\nengine = sqlite\n" << QStringList()
                                         << "tiene la sección [servidor]; la única sección es [database].";
    }
    void read() {
        QFETCH(QString, file);
        QFETCH(QStringList, env);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(DatabaseSettings::fileName());
        // A row with an empty text leaves the folder without a file, which is a different case
        // from a file with nothing in it.
        if (!file.isEmpty()) TestFiles::writeFile(path, file.toUtf8());
        const DatabaseSettings s = DatabaseSettings::read(dir.path(), environment(env));
        // The bar tells the two kinds of row apart: with one, the settings must be read as listed;
        // without one, the text is a fragment of the problem. A new problem row must therefore
        // hold no '|'.
        if (expected.contains('|')) {
            // Compared before the fields, so a refused setting fails with its own words.
            QCOMPARE(s.problem, QString());
            // The markers are filled in three steps, lowest first: engine and host take %1 and %2,
            // the port %3, then database and user %4 and %5. The environment row ends as
            // "postgresql|b|0|uno|caja".
            QCOMPARE(QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(s.server() ? "postgresql" : "sqlite", s.host)
                         .arg(s.port)
                         .arg(s.database, s.user),
                     expected);
        } else {
            // arg() is called just for the rows that hold a %1, since Qt warns when there is no
            // marker to fill.
            const QString words =
                expected.contains(QLatin1String("%1")) ? expected.arg(QDir::toNativeSeparators(path)) : expected;
            QVERIFY2(s.problem.contains(words), qPrintable(s.problem));
            // A setting the program cannot use never leads it to a server.
            QVERIFY(!s.server() || !s.problem.isEmpty());
        }
    }

    // What the login window and every message call the database.
    void place_data() {
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QString>("place");
        QTest::newRow("file") << QStringList() << "%1/VELMORA_2003.mdb";
        QTest::newRow("server and port")
            << QStringList{"VELMORA_DB_ENGINE=postgresql", "VELMORA_DB_NAME=velmora", "VELMORA_DB_HOST=10.0.0.5",
                           "VELMORA_DB_PORT=6543"}
            << "velmora en el servidor 10.0.0.5 (puerto 6543)";
        // 5432 is PostgreSQL's usual port and is left out of the words, where 6543 in the row
        // above is told.
        QTest::newRow("usual port not named")
            << QStringList{"VELMORA_DB_ENGINE=postgresql", "VELMORA_DB_NAME=taller", "VELMORA_DB_HOST=caja",
                           "VELMORA_DB_PORT=5432"}
            << "taller en el servidor caja";
        // libpq takes a host that begins with a slash as a socket folder, so the place says
        // "local" and shows no path.
        QTest::newRow("local socket")
            << QStringList{"VELMORA_DB_ENGINE=postgresql", "VELMORA_DB_NAME=velmora",
                           "VELMORA_DB_HOST=/var/run/postgresql", "VELMORA_DB_PORT=5432"}
            << "velmora en el servidor local";
    }
    void place() {
        QFETCH(QStringList, env);
        QFETCH(QString, place);
        QTemporaryDir dir;
        // The program folder belongs to the whole process: it is set to the row's folder before
        // the place is asked for, and emptied afterwards for the next test.
        C_Connections::setProgramFolder(dir.path());
        if (place.contains(QLatin1String("%1"))) place = place.arg(dir.path());
        QCOMPARE(DatabaseSettings::read(dir.path(), environment(env)).place(), QDir::toNativeSeparators(place));
        C_Connections::setProgramFolder(QString());
    }

    // A setting that cannot be used is said when the program first reaches
    // its database, naming the file, and nothing is opened.
    void aWrongSettingIsToldAtOpening() {
        QTemporaryDir dir;
        // Both lines are wrong, postgres for postgresql and a port in letters; the message is
        // expected to begin with the port's.
        TestFiles::writeFile(dir.filePath(DatabaseSettings::fileName()), "engine = postgres\nport = cinco\n");
        // The environment wins over the file, so an engine set for the whole test run would take
        // the place of the one written here.
        const QByteArray engine = qgetenv("VELMORA_DB_ENGINE");
        qunsetenv("VELMORA_DB_ENGINE");
        C_Connections::setProgramFolder(dir.path());
        RecordingMessageService messages;
        DbError error;
        QVERIFY(!Database::probe(C_Connections::StringConnect_Access(), &error));
        QCOMPARE(error.kind, DbError::Unusable);
        ErrorReports::openError(error);
        // One box for both steps together: probe() hands its failure back in error, and
        // openError() puts it into words.
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.last().text.startsWith(
            QStringLiteral("La clave «port» de %1 dice «cinco»")
                .arg(QDir::toNativeSeparators(dir.filePath(DatabaseSettings::fileName())))));
        // A refused setting must not fall back to the SQLite file either, so none may appear in
        // the folder.
        QVERIFY(!QFile::exists(C_Connections::databasePath()));
        C_Connections::setProgramFolder(QString());
        qputenv("VELMORA_DB_ENGINE", engine);
    }

    // One description of the schema: SQLite's own words as they stand, the
    // server's with 64-bit identity keys, 64-bit integers, double floats
    // and text compared byte for byte.
    void schemaInTheServersWords() {
        // A sample with each form that changes: a drawn key, a plain integer, a float, text
        // compared without case, and a text key, which gets no identity. On the server the
        // collation moves ahead of NOT NULL.
        const QString table = QStringLiteral(
            "CREATE TABLE Receipt (Id INTEGER PRIMARY KEY AUTOINCREMENT, Amount INTEGER NOT NULL, Rate REAL, "
            "Method TEXT NOT NULL COLLATE NOCASE, Kind TEXT PRIMARY KEY)");
        QCOMPARE(SqlDialect::definition(table, DatabaseSettings::SQLite), table);
        QCOMPARE(SqlDialect::definition(table, DatabaseSettings::PostgreSQL),
                 QStringLiteral("CREATE TABLE Receipt (Id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
                                "Amount BIGINT NOT NULL, Rate DOUBLE PRECISION, Method TEXT COLLATE \"C\" NOT NULL, "
                                "Kind TEXT COLLATE \"C\" PRIMARY KEY)"));
        // Whole words only, so a longer name that merely contains one of them does not count.
        const QRegularExpression sqliteWords(QStringLiteral("\\b(INTEGER|REAL|AUTOINCREMENT|NOCASE)\\b"));
        // Goes over the real statements too, where a column may be written in a form the sample
        // lacks; the failing statement is printed.
        for (const QString& sql : Schema::tableStatements())
            QVERIFY2(!SqlDialect::definition(sql, DatabaseSettings::PostgreSQL).contains(sqliteWords),
                     qPrintable(sql));
        // Every table whose key the engine draws keeps counting after the
        // keys written with their rows.
        QCOMPARE(Schema::keyTables(),
                 (QStringList{"Users", "Client", "Provider", "Suppliers_List_Prices", "Project", "Project_Detail",
                              "OperatingValues_History", "Receipt", "Price_History", "Cut_Part", "Cut_Material", "Cost_Sum"}));
    }
};

QTEST_MAIN(TstDatabaseSettings)
#include "tst_database_settings.moc"
