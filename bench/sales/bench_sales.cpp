// The quotation and invoice screen at workshop scale: 20,000 clients and 500
// offers of one supply and measure. Measures filling the client search list,
// leaving the measure list (the offer grid filled, widened and coloured) and
// adding the 200th material line (grid, widening, colours and totals).
//
// Run: build-dir/bench/bench_sales [runs]

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "c_connections.h"
#include "c_general_procedures.h"
#include "current_user.h"
#include "database.h"
#include "database_setup.h"
#include "flex_grid.h"
#include "invoiceandquotation.h"
#include "message_service.h"
#include "screen_modes.h"

namespace {

const int kClients = 20000;
const int kProviders = 50;
const int kOffers = 500;
const int kLines = 200;

// Boxes are counted, never shown.
class SilentMessages : public MessageService {
public:
    Answer ask(const QString& text, const QString&, Icon, Buttons) override {
        ++count;
        last = text;
        return Ok;
    }
    int count = 0;
    QString last;
};

bool run(QSqlQuery& q, const QVariantList& binds) {
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!q.exec()) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

bool populate(const QString& path) {
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-fill"));
        DbError error;
        if (!Database::openFile(db, path, false, &error)) return false;
        db.transaction();
        QSqlQuery client(db), provider(db), entry(db);
        const QString party = QStringLiteral(
            "INSERT INTO %1 (Name, IdDocument, Documents, StreetAddress, Phone, Email, Observations, Id_User, "
            "CreateDate) VALUES (?, 0, ?, 'CALLE 1', '6010000000', '', '', 1, '2026-01-01')");
        client.prepare(party.arg(QStringLiteral("Client")));
        for (int c = 1; ok && c <= kClients; ++c)
            ok = run(client, {QStringLiteral("CLIENTE %1").arg(c, 5, 10, QLatin1Char('0')), 10000000 + c});
        provider.prepare(party.arg(QStringLiteral("Provider")));
        for (int p = 1; ok && p <= kProviders; ++p)
            ok = run(provider, {QStringLiteral("PROVEEDOR %1").arg(p, 2, 10, QLatin1Char('0')), 900000000 + p});
        // Every offer for supply 0 in its measure 0.
        entry.prepare(QStringLiteral(
            "INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, Id_Provider, Description, Price, "
            "Id_User, CreateDate) VALUES (0, 0, ?, ?, ?, 1, '2026-01-01')"));
        for (int i = 0; ok && i < kOffers; ++i)
            ok = run(entry, {1 + i % kProviders,
                             QStringLiteral("TABLERO MDF CRUDO 3 MM REFERENCIA %1").arg(i, 3, 10, QLatin1Char('0')),
                             20000 + 37 * i});
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    return ok;
}

double medianMs(std::vector<qint64> ns) {
    std::sort(ns.begin(), ns.end());
    const size_t n = ns.size();
    const double mid = n % 2 ? double(ns[n / 2]) : (ns[n / 2 - 1] + ns[n / 2]) / 2.0;
    return mid / 1e6;
}

void report(const char* what, const std::vector<qint64>& ns, double goalMs) {
    const double median = medianMs(ns);
    const auto [lo, hi] = std::minmax_element(ns.begin(), ns.end());
    std::printf("%-52s median %7.2f ms  (min %.2f, max %.2f, %zu runs)  goal <= %.0f ms: %s\n", what, median,
                *lo / 1e6, *hi / 1e6, ns.size(), goalMs, median <= goalMs ? "met" : "NOT MET");
}

void sendFocus(QWidget* w, QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(w, &event);
}

template <class T>
T* control(QWidget* screen, const char* name) {
    return screen->findChild<T*>(QLatin1String(name));
}

// The supply and measure chosen as the user does; the offers are then listed.
void chooseOffers(QWidget* screen) {
    auto* supply = control<QComboBox>(screen, "CbnImputs");
    sendFocus(supply, QEvent::FocusIn);
    supply->setCurrentIndex(0);
    sendFocus(supply, QEvent::FocusOut);
    control<QComboBox>(screen, "CbnMeasure")->setCurrentIndex(0);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(3, QString::fromLocal8Bit(argv[1]).toInt()) : 21;

    SilentMessages messages;
    MessageService::install(&messages);
    QTemporaryDir dir;
    C_Connections::setProgramFolder(dir.path());
    QString password = QStringLiteral("Clave-Banco-1");
    QString error;
    if (!DatabaseSetup::create(C_Connections::databasePath(), false, &password, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (!populate(C_Connections::databasePath())) return 1;
    std::printf("database: %lld clients, %lld price entries\n", C_General_Procedures::Q_Combo(QStringLiteral("Client")),
                C_General_Procedures::Q_Combo(QStringLiteral("Suppliers_List_Prices")));
    CurrentUser::setNick(QStringLiteral("ADMIN"));

    // Filling the client search list (the "Documento" and "Nombre" options).
    {
        InvoiceAndQuotation screen;
        ScreenModes::apply(&screen, QStringLiteral("invoice"));
        auto* search = control<QComboBox>(&screen, "CbnSearch");
        std::vector<qint64> ns;
        for (int i = 0; i < runs; ++i) {
            auto* option = control<QAbstractButton>(&screen, i % 2 ? "OpName" : "Opdoc");
            QElapsedTimer t;
            t.start();
            option->click();
            ns.push_back(t.nsecsElapsed());
            if (search->count() != kClients) {
                std::fprintf(stderr, "client list holds %d entries\n", search->count());
                return 1;
            }
        }
        report("client search list, 20,000 clients", ns, 150);
    }

    // Leaving the measure list: 500 offers listed, widened and coloured.
    {
        InvoiceAndQuotation screen;
        ScreenModes::apply(&screen, QStringLiteral("invoice"));
        chooseOffers(&screen);
        auto* measure = control<QComboBox>(&screen, "CbnMeasure");
        auto* offers = control<FlexGrid>(&screen, "GridList_Input");
        std::vector<qint64> ns;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            sendFocus(measure, QEvent::FocusOut);
            ns.push_back(t.nsecsElapsed());
            if (offers->Rows() != kOffers + 1) {
                std::fprintf(stderr, "offer grid holds %d rows: %s\n", offers->Rows(), qPrintable(messages.last));
                return 1;
            }
        }
        report("leaving the measure list, 500 offers", ns, 100);
    }

    // Adding the 200th line to a document of 199 lines.
    {
        std::vector<qint64> ns;
        const int screens = qMax(3, runs / 2);
        for (int i = 0; i < screens; ++i) {
            InvoiceAndQuotation screen;
            ScreenModes::apply(&screen, QStringLiteral("invoice"));
            screen.show();
            chooseOffers(&screen);
            sendFocus(control<QComboBox>(&screen, "CbnMeasure"), QEvent::FocusOut);
            auto* offers = control<FlexGrid>(&screen, "GridList_Input");
            auto* quantity = control<QLineEdit>(&screen, "TxtQuanty");
            for (int line = 1; line <= kLines; ++line) {
                quantity->setText(QString::number(1 + line % 7));
                QElapsedTimer t;
                t.start();
                emit offers->cellClicked(1 + (line * 13) % kOffers, 5);
                if (line == kLines) ns.push_back(t.nsecsElapsed());
            }
            QApplication::processEvents();
            if (screen.Count_GOperative() != kLines + 1) {
                std::fprintf(stderr, "%lld lines added: %s\n", screen.Count_GOperative() - 1,
                             qPrintable(messages.last));
                return 1;
            }
        }
        report("adding the 200th line (grid, widening, totals)", ns, 30);
    }
    return 0;
}
