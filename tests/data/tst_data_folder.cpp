/*
 * Checks how DataFolder picks the data folder, finds the templates and creates the folder.
 * choose() receives the option, the program's folder, the environment and the home folder as
 * arguments, so the cases can pose as an installed program without touching the real system. Its
 * result carries the folder, the source that decided it and a problem text, which is empty when
 * the choice can be used. Temporary folders stand for the build tree and the home.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "data_folder.h"

// Where the program keeps its data, for each way of starting it.
class TstDataFolder : public QObject {
    Q_OBJECT

private slots:
    void choose_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("program");  // "build": a writable folder of its own
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("folder");   // "build", "home" or a path

        // The sources are held as int because the column is of type int; choose() below converts
        // its result the same way.
        const int option = DataFolder::Option, environment = DataFolder::Environment,
                  beside = DataFolder::BesideProgram, user = DataFolder::UserFolder;
        QTest::newRow("build tree") << "" << "" << "build" << beside << "build";
        QTest::newRow("installed under /usr") << "" << "" << "/usr/bin" << user << "home";
        QTest::newRow("installed under /usr/local") << "" << "" << "/usr/local/bin" << user << "home";
        QTest::newRow("installed, folder named by the variable")
            << "" << "/srv/taller" << "/usr/bin" << environment << "/srv/taller";
        // The trailing slash is expected to be dropped, so the same folder has one spelling
        // however it was typed.
        QTest::newRow("build tree, folder named by the variable")
            << "" << "/srv/taller/" << "build" << environment << "/srv/taller";
        QTest::newRow("--data wins over the variable")
            << "/srv/otra" << "/srv/taller" << "/usr/bin" << option << "/srv/otra";
        // The path is tidied as well: /srv/otra/../datos becomes /srv/datos, though neither folder
        // need exist.
        QTest::newRow("--data in the build tree") << "/srv/otra/../datos" << "" << "build" << option << "/srv/datos";
        // Three spaces count as no name at all, so the choice falls through to the user's folder.
        QTest::newRow("blank variable ignored") << "" << "   " << "/usr/bin" << user << "home";
    }
    void choose() {
        QFETCH(QString, option);
        QFETCH(QString, variable);
        QFETCH(QString, program);
        QFETCH(int, source);
        QFETCH(QString, folder);
        QTemporaryDir build, home;
        QProcessEnvironment env;
        // An empty column leaves the variable out of the environment altogether instead of setting
        // it to an empty text.
        if (!variable.isEmpty()) env.insert(DataFolder::variableName(), variable);
        const QString programFolder = program == "build" ? build.path() : program;
        const DataFolder::Choice c = DataFolder::choose(option, programFolder, env, home.path());
        QCOMPARE(int(c.source), source);
        // The temporary paths are known only at run time, so the words "build" and "home" in the
        // table are replaced here. The home case adds /velmora, while the build folder is used as
        // it is.
        const QString expected =
            folder == "build" ? build.path() : folder == "home" ? home.path() + "/velmora" : folder;
        QCOMPARE(c.folder, expected);
        QVERIFY2(c.problem.isEmpty(), qPrintable(c.problem));
    }

    // A relative --data is taken from the folder the command was given in.
    void relativeOptionFromTheCurrentFolder() {
        QTemporaryDir work, home;
        const QString before = QDir::currentPath();
        // The current folder belongs to the whole process. It is put back before the comparison,
        // because a failing QCOMPARE returns at once and would leave later tests in a folder about
        // to be deleted.
        QDir::setCurrent(work.path());
        const DataFolder::Choice c = DataFolder::choose("datos", "/usr/bin", {}, home.path());
        QDir::setCurrent(before);
        QCOMPARE(c.folder, QDir(work.path()).absoluteFilePath("datos"));
    }

    // A folder named by the user that is a file is refused, saying who named it.
    void aFileIsNoFolder_data() {
        QTest::addColumn<bool>("byOption");
        QTest::newRow("--data") << true;
        QTest::newRow("VELMORA_DATA") << false;
    }
    void aFileIsNoFolder() {
        QFETCH(bool, byOption);
        QTemporaryDir dir;
        const QString file = dir.filePath("notas.txt");
        QFile f(file);
        // Opening for writing creates the file, which is all the test needs; it stays empty.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QProcessEnvironment env;
        if (!byOption) env.insert(DataFolder::variableName(), file);
        // The same file is named either by the option or by the variable, never by both, so the
        // problem text must point to the one that was used.
        const DataFolder::Choice c = DataFolder::choose(byOption ? file : QString(), "/usr/bin", env, dir.path());
        QVERIFY(c.problem.contains(byOption ? "--data" : "VELMORA_DATA"));
        QVERIFY(c.problem.contains(QDir::toNativeSeparators(file)));
    }

    // The templates: beside the program as built, under share once installed.
    void resources() {
        QTemporaryDir build;
        QCOMPARE(DataFolder::resourceFolder(build.path()), build.path());
        QCOMPARE(DataFolder::resourceFolder("/usr/bin"), QStringLiteral("/usr/share/velmora"));
    }

    void ensureMakesTheFolderOrSaysWhy() {
        QTemporaryDir dir;
        // None of the three levels exists yet, so ensure() has to make the parents too.
        const QString nested = dir.filePath("a/b/velmora");
        QString error;
        QVERIFY(DataFolder::ensure(nested, &error));
        QVERIFY(QFileInfo(nested).isDir());
        QFile f(dir.filePath("archivo"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // archivo is a plain file, so no folder can be made under it, whatever the user's rights.
        // This gives a failure that does not depend on permissions.
        QVERIFY(!DataFolder::ensure(dir.filePath("archivo/velmora"), &error));
        QVERIFY(error.contains("No se pudo crear la carpeta de datos"));
    }
};

QTEST_GUILESS_MAIN(TstDataFolder)
#include "tst_data_folder.moc"
