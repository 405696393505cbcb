// Measures, offscreen, over a number of runs (median reported):
//  1. process start to login window shown (a fresh process each run, doing
//     what the program does at start-up: the list of nicks from a demo
//     database, the window painted);
//  2. login to main window shown: nick and password typed, Aceptar pressed
//     (the Argon2id check included), until the main window has painted its
//     stretched wallpaper at its maximised size; in one process, and in a
//     fresh process each run (the first login of a run, as a user meets it);
//  3. the peak resident memory (VmHWM) of a fresh process once the main
//     window is shown after the login.
// Usage: bench_startup [runs]   (default 20)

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
#include <functional>
#include <memory>

#include "c_connections.h"
#include "console_message_service.h"
#include "database.h"
#include "database_setup.h"
#include "frmlogin.h"
#include "menubrasko.h"
#include "password_hash.h"
#include "shell_startup.h"

namespace {

const QString kPassword = QStringLiteral("Bench-Clave-1");

// Calls back once on the first paint of the watched widget that passes the check.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, std::function<bool()> ready, std::function<void()> done)
        : m_ready(std::move(ready)), m_done(std::move(done)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_fired && (!m_ready || m_ready())) {
            m_fired = true;
            m_done();
        }
        return false;
    }
    bool fired() const { return m_fired; }

private:
    std::function<bool()> m_ready;
    std::function<void()> m_done;
    bool m_fired = false;
};

// The child process: the program's own start-up, ending once the login
// window has been painted.
int child(int argc, char* argv[], const QString& folder) {
    QApplication app(argc, argv);
    ShellStartup::setUpApplication(app);
    C_Connections::setProgramFolder(folder);
    ConsoleMessageService messages;
    const std::unique_ptr<frmLogin> login = ShellStartup::showLogin();
    PaintWatch watch(login.get(), nullptr, [] {
        std::printf("shown\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return app.exec();
}

// Peak resident memory of this process so far, in MiB.
double peakResidentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Logs in on a login window already shown; the time until the main window
// has painted its wallpaper at full size, or -1.
double timeLogin(frmLogin& login) {
    auto* nick = login.findChild<QComboBox*>(QStringLiteral("txtUserName"));
    auto* password = login.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    auto* ok = login.findChild<QPushButton*>(QStringLiteral("cmdOK"));

    QElapsedTimer timer;
    timer.start();
    nick->lineEdit()->selectAll();
    QTest::keyClicks(nick->lineEdit(), QStringLiteral("ADMIN"));
    QTest::keyClicks(password, kPassword);

    double elapsed = -1;
    QTest::mouseClick(ok, Qt::LeftButton);
    MenuBrasko* main = login.mainWindow();
    if (!main) return -1;
    // The watch goes on the main window's inner area as soon as it exists.
    QWidget* inner = main->mdiArea()->viewport();
    const QRect screen = main->screen()->availableGeometry();
    PaintWatch watch(
        inner,
        [main, inner, screen] {
            return main->isMaximized() && main->frameGeometry().size() == screen.size() &&
                   main->mdiArea()->background().texture().size() == inner->size();
        },
        [&] { elapsed = timer.nsecsElapsed() / 1e6; });
    inner->update();
    QElapsedTimer limit;
    limit.start();
    while (!watch.fired() && limit.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (elapsed < 0)
        std::fprintf(stderr, "main window %dx%d (frame %dx%d), screen %dx%d, wallpaper %dx%d, inner %dx%d\n",
                     main->width(), main->height(), main->frameGeometry().width(), main->frameGeometry().height(),
                     screen.width(), screen.height(), main->mdiArea()->background().texture().width(),
                     main->mdiArea()->background().texture().height(), inner->width(), inner->height());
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
    const double ms = timeLogin(*login);
    if (ms < 0) return 1;
    std::printf("login %.3f\npeak %.3f\n", ms, peakResidentMiB());
    return 0;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

void report(const char* what, const QList<double>& ms) {
    if (ms.isEmpty()) {
        std::printf("%-32s no successful run\n", what);
        return;
    }
    std::printf("%-32s median %7.1f ms   min %7.1f   max %7.1f   (%lld runs)\n", what, median(ms),
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()),
                static_cast<long long>(ms.size()));
}

QList<double> measureStartup(const QString& folder, int runs) {
    QList<double> out;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (int i = 0; i < runs; ++i) {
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
        process.waitForFinished(10000);
        if (!output.contains("shown")) {
            std::fprintf(stderr, "run %d: the login window was not shown: %s\n", i + 1,
                         process.readAllStandardError().constData());
            continue;
        }
        out << elapsed;
    }
    return out;
}

QList<double> measureLogin(int runs) {
    QList<double> out;
    ConsoleMessageService messages;
    for (int i = 0; i < runs; ++i) {
        frmLogin login;
        login.show();
        if (!QTest::qWaitForWindowExposed(&login)) continue;
        const double ms = timeLogin(login);
        if (ms >= 0) out << ms;
        else std::fprintf(stderr, "run %d: the main window was not shown\n", i + 1);
    }
    return out;
}

// A fresh process per run: login time and peak resident memory.
void measureFreshLogin(const QString& folder, int runs, QList<double>* ms, QList<double>* peakMiB) {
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
            if (line.startsWith("peak ")) *peakMiB << line.mid(5).toDouble();
        }
    }
}

// The share of the login that is the Argon2id check alone.
QList<double> measurePasswordCheck(int runs) {
    QList<double> out;
    const QString stored = PasswordHash::hash(kPassword);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (PasswordHash::verify(stored, kPassword)) out << timer.nsecsElapsed() / 1e6;
    }
    return out;
}

// Offscreen, on a full HD screen, so the wallpaper is stretched to a common
// desktop size.
void useFullHdScreen() {
    const QString config = QDir::temp().filePath(QStringLiteral("velmora-bench-screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return;
    }
    file.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,
                  "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=%1").arg(config).toLocal8Bit());
}

}  // namespace

int main(int argc, char* argv[]) {
    // The children inherit the screen set up below through the environment.
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc >= 3 && std::strcmp(argv[1], "--login-child") == 0)
        return loginChild(argc, argv, QString::fromLocal8Bit(argv[2]));

    useFullHdScreen();
    QApplication app(argc, argv);
    ShellStartup::setUpApplication(app);
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 20;

    QTemporaryDir dir;
    C_Connections::setProgramFolder(dir.path());
    QString password = kPassword;
    QString error;
    if (!DatabaseSetup::create(C_Connections::databasePath(), true, &password, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QFile::copy(QStringLiteral(VELMORA_WALLPAPER),
                QDir(dir.path()).filePath(DatabaseSetup::wallpaperFileName()));

    std::printf("Start-up benchmark, offscreen 1920x1080, demo database, %d runs each\n", runs);
    report("process start -> login shown", measureStartup(dir.path(), runs));
    report("login -> main window shown", measureLogin(runs));
    report("  of which the password check", measurePasswordCheck(runs));
    QList<double> freshMs, peakMiB;
    measureFreshLogin(dir.path(), runs, &freshMs, &peakMiB);
    report("login -> main, fresh process", freshMs);
    if (!peakMiB.isEmpty())
        std::printf("%-32s median %7.1f MiB max %7.1f   (%lld runs)\n", "peak resident memory after login",
                    median(peakMiB), *std::max_element(peakMiB.begin(), peakMiB.end()),
                    static_cast<long long>(peakMiB.size()));
    Database::closeAll();
    return 0;
}
