// Measures, offscreen, over a number of runs (median reported), each time
// as wall time and as the processor time the process spent:
//  1. process start to login window painted (a fresh process each run,
//     doing what the program does at start-up: the list of nicks from the
//     database, the window painted), on the first start of the day (no copy
//     of today in backups/, so the day's copy is made) and on later starts;
//     for the first start also until the day's copy is made and the process
//     has ended;
//  2. login to main window shown: nick and password typed, Aceptar pressed
//     (the Argon2id check included), until the main window has painted its
//     stretched wallpaper at its maximised size; in one process, and in a
//     fresh process each run (the first login of a run, as a user meets it);
//  3. the peak resident memory (VmHWM) of a fresh process once the main
//     window is shown after the login.
// Usage: bench_startup [runs] [--db FILE]   (default 20 runs, demo database;
// the file's first user must have the password BenchDatabase::password())

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>

#include "bench_database.h"
#include "bench_measure.h"
#include "bench_report.h"
#include "c_connections.h"
#include "console_message_service.h"
#include "daily_backup.h"
#include "database.h"
#include "database_setup.h"
#include "frmlogin.h"
#include "menubrasko.h"
#include "offscreen_display.h"
#include "password_hash.h"
#include "shell_startup.h"

namespace {

const QString kPassword = BenchDatabase::password();

// Calls back once, as soon as the first paint of the watched widget that
// passes the check has been made: the painting itself is timed too.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, std::function<bool()> ready, std::function<void()> done)
        : m_ready(std::move(ready)), m_done(std::move(done)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_fired || (m_ready && !m_ready())) return false;
        m_fired = true;
        // The widget paints now, through its other filters and its own
        // handler, and only then is the time taken.
        watched->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        m_done();
        return true;
    }
    bool fired() const { return m_fired; }

private:
    std::function<bool()> m_ready;
    std::function<void()> m_done;
    bool m_fired = false;
};

// The child process: the program's own start-up, ending once the login
// window has been painted and the day's copy, begun beside it, is over.
// Prints the processor time spent until the window was painted, and again
// once the program's end is over.
int child(int argc, char* argv[], const QString& folder) {
    QApplication app(argc, argv);
    ShellStartup::setUpApplication(app);
    C_Connections::setProgramFolder(folder);
    ConsoleMessageService messages;
    int code = 0;
    {
        const std::unique_ptr<frmLogin> login = ShellStartup::showLogin();
        auto* backup = login->findChild<DailyBackup*>(QStringLiteral("dailyBackup"));
        if (backup) QObject::connect(backup, &DailyBackup::finished, &app, [] { QCoreApplication::exit(0); });
        PaintWatch watch(login.get(), nullptr, [backup] {
            std::printf("shown %.3f\n", BenchMeasure::processCpuMs());
            std::fflush(stdout);
            if (!backup) QCoreApplication::exit(0);
        });
        code = app.exec();
    }
    std::printf("done %.3f\n", BenchMeasure::processCpuMs());
    std::fflush(stdout);
    return code;
}

// Logs in on a login window already shown; the time until the main window
// has painted its wallpaper at full size, or -1; cpuMs receives the CPU time
// spent meanwhile.
double timeLogin(frmLogin& login, double* cpuMs) {
    auto* nick = login.findChild<QComboBox*>(QStringLiteral("txtUserName"));
    auto* password = login.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    auto* ok = login.findChild<QPushButton*>(QStringLiteral("cmdOK"));

    // Nobody types at once: the window stays up a moment, its pending work
    // done, before the nick and the password go in.
    QTest::qWait(300);
    nick->lineEdit()->selectAll();
    QTest::keyClicks(nick->lineEdit(), QStringLiteral("ADMIN"));
    QTest::keyClicks(password, kPassword);

    // The wait the user sees: from pressing Aceptar.
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = BenchMeasure::processCpuMs();
    double elapsed = -1;
    QTest::mouseClick(ok, Qt::LeftButton);
    MenuBrasko* main = login.mainWindow();
    if (!main) return -1;
    // The watch goes on the main window's inner area as soon as it exists.
    QWidget* inner = main->mdiArea()->viewport();
    const QRect screen = main->screen()->availableGeometry();
    PaintWatch watch(
        inner, [main, screen] { return main->isMaximized() && main->frameGeometry().size() == screen.size(); },
        [&] {
            elapsed = timer.nsecsElapsed() / 1e6;
            *cpuMs = BenchMeasure::processCpuMs() - cpuStart;
        });
    inner->update();
    QElapsedTimer limit;
    limit.start();
    while (!watch.fired() && limit.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (elapsed < 0)
        std::fprintf(stderr, "main window %dx%d (frame %dx%d), screen %dx%d, inner %dx%d\n", main->width(),
                     main->height(), main->frameGeometry().width(), main->frameGeometry().height(), screen.width(),
                     screen.height(), inner->width(), inner->height());
    return elapsed;
}

// The child process of a fresh login: start-up, login, main window; prints
// the login time and the peak memory.
int loginChild(int argc, char* argv[], const QString& folder) {
    QApplication app(argc, argv);
    ShellStartup::setUpApplication(app);
    C_Connections::setProgramFolder(folder);
    ConsoleMessageService messages;
    const std::unique_ptr<frmLogin> login = ShellStartup::showLogin();
    if (!QTest::qWaitForWindowExposed(login.get())) return 1;
    double cpu = 0;
    const double ms = timeLogin(*login, &cpu);
    if (ms < 0) return 1;
    std::printf("login %.3f\ncpu %.3f\npeak %.3f\n", ms, cpu, BenchMeasure::peakResidentMiB());
    return 0;
}

void report(const char* what, const QList<double>& ms, double goal, const QList<double>& cpuMs = {}) {
    BenchReport::times(QString::fromLatin1(what), std::vector<double>(ms.begin(), ms.end()), goal,
                       std::vector<double>(cpuMs.begin(), cpuMs.end()));
}

// Process start to login window painted, a fresh process per run. On the
// first start of the day no copy of today is in backups/ (removed before each
// run): doneMs and doneCpuMs then receive the times until the process ended,
// the day's copy made.
struct StartTimes {
    QList<double> ms, cpuMs, doneMs, doneCpuMs;
};

StartTimes measureStartup(const QString& folder, int runs, bool firstOfDay) {
    StartTimes out;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (int i = 0; i < runs; ++i) {
        if (firstOfDay) QDir(QDir(folder).filePath(QStringLiteral("backups"))).removeRecursively();
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer timer;
        timer.start();
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), folder});
        QByteArray output;
        while (!output.contains("shown") && process.waitForReadyRead(10000))
            output += process.readAllStandardOutput();
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (!output.contains("shown")) {
            process.waitForFinished(60000);
            std::fprintf(stderr, "run %d: the login window was not shown: %s\n", i + 1,
                         process.readAllStandardError().constData());
            continue;
        }
        while (!output.contains("done") && process.waitForReadyRead(60000)) output += process.readAllStandardOutput();
        const double done = timer.nsecsElapsed() / 1e6;
        process.waitForFinished(60000);
        output += process.readAllStandardOutput();
        out.ms << elapsed;
        for (const QByteArray& line : output.split('\n')) {
            if (line.startsWith("shown ")) out.cpuMs << line.mid(6).toDouble();
            if (line.startsWith("done ")) out.doneCpuMs << line.mid(5).toDouble(), out.doneMs << done;
        }
    }
    if (firstOfDay && !QDir(QDir(folder).filePath(QStringLiteral("backups"))).entryList(QDir::Files).size())
        std::fprintf(stderr, "the first start of the day made no copy\n");
    return out;
}

QList<double> measureLogin(int runs, QList<double>* cpuMs) {
    QList<double> out;
    ConsoleMessageService messages;
    for (int i = 0; i < runs; ++i) {
        frmLogin login;
        login.show();
        if (!QTest::qWaitForWindowExposed(&login)) continue;
        double cpu = 0;
        const double ms = timeLogin(login, &cpu);
        if (ms >= 0) out << ms, *cpuMs << cpu;
        else std::fprintf(stderr, "run %d: the main window was not shown\n", i + 1);
    }
    return out;
}

// A fresh process per run: login time and peak resident memory.
void measureFreshLogin(const QString& folder, int runs, QList<double>* ms, QList<double>* cpuMs,
                       QList<double>* peakMiB) {
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--login-child"), folder});
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            std::fprintf(stderr, "run %d: the fresh login failed: %s\n", i + 1,
                         process.readAllStandardError().constData());
            continue;
        }
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            if (line.startsWith("login ")) *ms << line.mid(6).toDouble();
            if (line.startsWith("cpu ")) *cpuMs << line.mid(4).toDouble();
            if (line.startsWith("peak ")) *peakMiB << line.mid(5).toDouble();
        }
    }
}

// The share of the login that is the Argon2id check alone.
QList<double> measurePasswordCheck(int runs, QList<double>* cpuMs) {
    QList<double> out;
    const QString stored = PasswordHash::hash(kPassword);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = BenchMeasure::processCpuMs();
        if (PasswordHash::verify(stored, kPassword)) out << timer.nsecsElapsed() / 1e6, *cpuMs << BenchMeasure::processCpuMs() - cpuStart;
    }
    return out;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The children inherit the screen set up below through the environment.
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc >= 3 && std::strcmp(argv[1], "--login-child") == 0)
        return loginChild(argc, argv, QString::fromLocal8Bit(argv[2]));

    OffscreenDisplay::useFullHd();
    QApplication app(argc, argv);
    ShellStartup::setUpApplication(app);
    BenchDatabase database(argc, argv, 20);
    const int runs = database.runs();
    if (!database.prepare(true)) return 1;
    const QString folder = database.folder();
    QFile::copy(QStringLiteral(VELMORA_WALLPAPER), QDir(folder).filePath(DatabaseSetup::wallpaperFileName()));

    std::printf("Start-up benchmark, offscreen 1920x1080, %d runs each\n", runs);
    database.describe();
    // The first start of the day before the others, which then find its copy.
    const StartTimes first = measureStartup(folder, runs, true);
    report("startup: first start of the day: process start -> login shown", first.ms, 150, first.cpuMs);
    report("startup:   the same until the day's copy is made and the process ended", first.doneMs, 0,
           first.doneCpuMs);
    const StartTimes later = measureStartup(folder, runs, false);
    report("startup: process start -> login shown", later.ms, 150, later.cpuMs);
    QList<double> loginCpu;
    const QList<double> login = measureLogin(runs, &loginCpu);
    report("startup: login -> main window shown", login, 150, loginCpu);
    QList<double> checkCpu;
    const QList<double> check = measurePasswordCheck(runs, &checkCpu);
    report("startup:   of which the password check", check, 0, checkCpu);
    QList<double> freshMs, freshCpu, peakMiB;
    measureFreshLogin(folder, runs, &freshMs, &freshCpu, &peakMiB);
    BenchReport::processorTimes(QStringLiteral("startup: login -> main, fresh process"),
                                std::vector<double>(freshMs.begin(), freshMs.end()),
                                std::vector<double>(freshCpu.begin(), freshCpu.end()), 60);
    BenchReport::memory(QStringLiteral("startup: peak resident memory after login"),
                        std::vector<double>(peakMiB.begin(), peakMiB.end()), 70);
    Database::closeAll();
    return 0;
}
