// Every screen of the main window, opened by its menu command after a login
// and put to its main use, each in a fresh process: the time the command
// takes to open it (goal: 50 ms), the time of the main use and of the slowest
// action it is made of (a click, a search, a list left; goal: 50 ms), and the
// peak resident memory (VmHWM) of the process afterwards. Then every screen
// in turn in one process, as a day's work would open them. What the main
// uses choose is read from the database before any clock starts.
//
// Main uses: a client, provider or user looked up from the search list; the
// quotation, invoice and quick sale filled for a client in the middle of the
// list (its number typed where the list is read a page at a time), with three
// lines of the supply offered most; on the payments screen the open invoice
// with the most lines chosen (the grid scrolled down to it before the clock
// starts, as the user scrolls to it); on the price screens the
// supply and measure chosen and, on the editing screen, the listing of the
// provider with the most entries. Nothing is stored.
//
// Usage: bench_screens [runs] [--db FILE]   (default 3 runs, demo database)

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "bench_database.h"
#include "bench_measure.h"
#include "bench_report.h"
#include "bench_widgets.h"
#include "c_connections.h"
#include "c_general_procedures.h"
#include "c_users.h"
#include "console_message_service.h"
#include "database.h"
#include "database_setup.h"
#include "flex_grid.h"
#include "frmlogin.h"
#include "menubrasko.h"
#include "offscreen_display.h"
#include "paged_grid.h"
#include "paged_list.h"
#include "screen_catalog.h"
#include "screen_modes.h"
#include "shell_startup.h"

namespace {

using BenchWidgets::control;
using BenchWidgets::sendFocus;

const double kPeakGoalMiB = 150;

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void click(QWidget* screen, const char* name) {
    if (auto* b = control<QAbstractButton>(screen, name); b && b->isEnabled()) b->click();
}

// What the main uses choose, read from the database before any clock starts.
struct Choices {
    QString middleClient, middleProvider;  // their document numbers
    QString longestInvoice;                // the open invoice with the most lines
    QVariantList mostOffered;              // supply index, measure, offers
    QVariantList mostEntries;              // provider name, supply index, measure, entries
};

Choices readChoices(const BenchDatabase& database) {
    Choices c;
    const QString middle = QStringLiteral("SELECT Documents FROM %1 ORDER BY Id LIMIT 1 OFFSET (SELECT count(*) / 2 FROM %1)");
    c.middleClient = database.value(middle.arg(QStringLiteral("Client"))).toString();
    c.middleProvider = database.value(middle.arg(QStringLiteral("Provider"))).toString();
    c.longestInvoice =
        database
            .value(QStringLiteral("SELECT p.Id_Operator FROM Project p JOIN Project_Detail d ON d.Id_Project = p.Id "
                                  "WHERE p.CampoType_Operator = 'Factura' AND p.State_Project = 'inicial' "
                                  "GROUP BY p.Id ORDER BY count(*) DESC, p.Id_Operator LIMIT 1"))
            .toString();
    c.mostOffered = database.rows(QStringLiteral(
        "SELECT s.Id_TC_Inputs, m.Description, count(*) AS n FROM Suppliers_List_Prices s "
        "JOIN TC_Measure m ON m.Id = s.Id_TC_Measure GROUP BY s.Id_TC_Inputs, s.Id_TC_Measure, m.Description "
        "ORDER BY n DESC, s.Id_TC_Inputs, s.Id_TC_Measure LIMIT 1")).value(0);
    c.mostEntries = database.rows(QStringLiteral(
        "SELECT p.Name, s.Id_TC_Inputs, m.Description, count(*) AS n FROM Suppliers_List_Prices s "
        "JOIN Provider p ON p.Id = s.Id_Provider JOIN TC_Measure m ON m.Id = s.Id_TC_Measure "
        "GROUP BY s.Id_Provider, s.Id_TC_Inputs, s.Id_TC_Measure, p.Name, m.Description ORDER BY n DESC, "
        "s.Id_Provider LIMIT 1")).value(0);
    return c;
}

// The slowest of the actions a main use is made of (each a key, a click or a
// leaving of a list, as the user makes them one by one).
class Actions {
public:
    void start() { m_clock.start(); }
    void done() {
        m_wall = qMax(m_wall, m_clock.wallMs());
        m_cpu = qMax(m_cpu, m_clock.cpuMs());
        m_clock.start();
    }
    double wall() const { return m_wall; }
    double cpu() const { return m_cpu; }

private:
    BenchMeasure m_clock;
    double m_wall = 0, m_cpu = 0;
};

// The entry in the middle of the search list, looked up. A list of clients
// or providers is read a page at a time: the middle record's number is typed.
void searchMiddle(QWidget* screen, const Choices& choices, Actions* actions) {
    auto* search = control<QComboBox>(screen, "CbnSearch");
    if (!search) return;
    if (search->count() == 0) click(screen, "Opdoc");
    if (search->count() == 0) return;
    if (qobject_cast<PagedList*>(search->model()))
        search->setEditText(screen->inherits("Provider_Crud") ? choices.middleProvider : choices.middleClient);
    else
        search->setCurrentIndex(search->count() / 2);
    actions->done();
    click(screen, "BtnSearch");
    actions->done();
}

// What the user does before the main use: scrolling the open invoices down
// to the one with the most lines. Its row, 0 when it is not listed.
int scrollToLongest(QWidget* screen, const Choices& choices) {
    auto* invoices = control<PagedGrid>(screen, "GridList_Project");
    return invoices ? BenchWidgets::pagedRow(invoices, 0, choices.longestInvoice) : 0;
}

// Supply and measure chosen on a screen with the two cascading lists.
void chooseSupply(QWidget* screen, int supplyIndex, const QString& measureText, Actions* actions) {
    auto* supply = control<QComboBox>(screen, "CbnImputs");
    auto* measure = control<QComboBox>(screen, "CbnMeasure");
    if (!supply || !measure) return;
    sendFocus(supply, QEvent::FocusIn);
    supply->setCurrentIndex(supplyIndex);
    sendFocus(supply, QEvent::FocusOut);
    actions->done();
    sendFocus(measure, QEvent::FocusIn);
    measure->setCurrentIndex(measure->findText(measureText));
    sendFocus(measure, QEvent::FocusOut);
    actions->done();
}

// row: what the user did before, as scrollToLongest gives it.
void mainUse(const QString& screenClass, QWidget* screen, const Choices& choices, int row, Actions* actions) {
    actions->start();
    if (screenClass == QLatin1String("PaymentsCredits")) {
        if (row > 0) BenchWidgets::clickCell(control<PagedGrid>(screen, "GridList_Project"), row, 3);
        actions->done();
        return;
    }
    if (screenClass == QLatin1String("List_PriceEdit") || screenClass == QLatin1String("List_Price")) {
        const QVariantList& most = choices.mostEntries;
        if (auto* provider = control<QComboBox>(screen, "CbnProvider")) provider->setEditText(most.value(0).toString());
        actions->done();
        chooseSupply(screen, most.value(1).toInt(), most.value(2).toString(), actions);
        return;
    }
    searchMiddle(screen, choices, actions);
    if (screenClass == QLatin1String("InvoiceAndQuotation")) {
        const QVariantList& most = choices.mostOffered;
        chooseSupply(screen, most.value(0).toInt(), most.value(1).toString(), actions);
        auto* offers = control<FlexGrid>(screen, "GridList_Input");
        for (int line = 1; offers && line <= 3 && line < offers->Rows(); ++line) {
            control<QLineEdit>(screen, "TxtQuanty")->setText(QString::number(line + 1));
            emit offers->cellClicked(line, 5);
            actions->done();
        }
    }
    if (screenClass == QLatin1String("Sale_Easy"))
        if (auto* value = control<QLineEdit>(screen, "TxtValue")) value->setText(QStringLiteral("85000"));
    actions->done();
}

// The child: login as the first user, then each command given, in turn.
int child(int argc, char* argv[], const QString& folder, const QStringList& commands) {
    QApplication app(argc, argv);
    ShellStartup::setUpApplication(app);
    BenchDatabase database(0, nullptr, 1);
    C_Connections::setProgramFolder(folder);
    ConsoleMessageService messages;

    frmLogin login;
    login.show();
    const QString firstNick =
        C_General_Procedures::Datos_Charge(QStringLiteral("Users"), QStringLiteral("User")).text(1, 0);
    const RowTable user = C_Users::User_Compary(firstNick);
    login.enterMainWindow(user.isEmpty() ? QStringLiteral("ADMIN") : user.text(0, 0), user.text(2, 0));
    MenuBrasko* main = login.mainWindow();
    if (!main) return 1;
    const Choices choices = readChoices(database);
    settle();
    for (const QString& command : commands) {
        const ScreenMode* mode = ScreenModes::find(command);
        BenchMeasure open;
        open.start();
        QWidget* screen = main->openScreen(command);
        if (!screen) {
            std::fprintf(stderr, "%s: no screen\n", qPrintable(command));
            return 1;
        }
        settle();
        const double openMs = open.wallMs(), openCpu = open.cpuMs();
        const int row = mode->screen == QLatin1String("PaymentsCredits") ? scrollToLongest(screen, choices) : 0;
        settle();
        BenchMeasure use;
        use.start();
        Actions actions;
        mainUse(mode->screen, screen, choices, row, &actions);
        settle();
        std::printf("%s open %.3f %.3f use %.3f %.3f peak %.3f slowest %.3f %.3f\n", qPrintable(command), openMs,
                    openCpu, use.wallMs(), use.cpuMs(), BenchMeasure::peakResidentMiB(), actions.wall(),
                    actions.cpu());
        std::fflush(stdout);
    }
    Database::closeAll();
    return 0;
}

struct Figures {
    std::vector<double> open, openCpu, use, useCpu, peak, slowest, slowestCpu;
};

// Runs a child over the commands; false when it failed.
bool runChild(const QString& folder, const QStringList& commands, std::map<QString, Figures>* out) {
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(),
                  QStringList{QStringLiteral("--child"), folder} + commands);
    if (!process.waitForFinished(300000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(commands.join(QLatin1Char(' '))),
                     process.readAllStandardError().constData());
        return false;
    }
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 12) continue;
        Figures& fig = (*out)[QString::fromLatin1(f[0])];
        fig.open.push_back(f[2].toDouble());
        fig.openCpu.push_back(f[3].toDouble());
        fig.use.push_back(f[5].toDouble());
        fig.useCpu.push_back(f[6].toDouble());
        fig.peak.push_back(f[8].toDouble());
        fig.slowest.push_back(f[10].toDouble());
        fig.slowestCpu.push_back(f[11].toDouble());
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        QStringList commands;
        for (int i = 3; i < argc; ++i) commands << QString::fromLocal8Bit(argv[i]);
        return child(argc, argv, QString::fromLocal8Bit(argv[2]), commands);
    }
    OffscreenDisplay::useFullHd();
    QApplication app(argc, argv);
    BenchDatabase database(argc, argv, 3);
    if (!database.prepare(true)) return 1;
    QFile::copy(QStringLiteral(VELMORA_WALLPAPER),
                QDir(database.folder()).filePath(DatabaseSetup::wallpaperFileName()));
    database.describe();

    // VELMORA_BENCH_SCREENS (commands, comma-separated) times those alone.
    const QStringList chosen =
        qEnvironmentVariable("VELMORA_BENCH_SCREENS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList commands;
    for (const ScreenMode& mode : ScreenModes::all())
        if (ScreenCatalog::isAvailable(mode.screen) && (chosen.isEmpty() || chosen.contains(mode.command)))
            commands << mode.command;

    std::map<QString, Figures> each, together;
    for (int r = 0; r < database.runs(); ++r) {
        for (const QString& command : commands)
            if (!runChild(database.folder(), {command}, &each)) return 1;
        if (!runChild(database.folder(), commands, &together)) return 1;
    }
    for (const QString& command : commands) {
        const Figures& f = each[command];
        BenchReport::times(QStringLiteral("screens: %1, opening").arg(command), f.open, 50, f.openCpu);
        BenchReport::times(QStringLiteral("screens: %1, main use").arg(command), f.use, 0, f.useCpu);
        BenchReport::times(QStringLiteral("screens: %1, main use, slowest action").arg(command), f.slowest, 50,
                           f.slowestCpu);
        BenchReport::memory(QStringLiteral("screens: %1, peak memory").arg(command), f.peak, kPeakGoalMiB);
    }
    BenchReport::memory(QStringLiteral("screens: every screen in turn, peak memory"),
                        together[commands.last()].peak, kPeakGoalMiB);
    Database::closeAll();
    return 0;
}
