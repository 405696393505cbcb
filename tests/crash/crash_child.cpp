// The writer that the crash harness kills. It stores documents through the
// project store the way the screens do, one after another, and says on
// standard output what it is about to write and what the store reported done:
//
//   ready                      the database is open, the writes begin
//   start <type> <number>      a write begins
//   done <type> <number>       the store reported it stored (type Factura,
//                              Venta, or Cancelado for an invoice closed)
//
//   start Recibo <number>      a receipt (the next number) begins
//   done Recibo <number>       the receipt was stored under that number
//
// Run: crash_child FOLDER invoice|sale|close|receipt [COUNT]
// With COUNT the writer stops after that many writes (two writers at once).

#include <QCoreApplication>
#include <QDate>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "c_connections.h"
#include "c_general_procedures.h"
#include "c_project.h"
#include "c_receipts.h"
#include "data_access.h"
#include "database.h"
#include "message_service.h"

namespace {

const int kInvoiceLines = 200;   // an invoice of many lines
const int kClosingLines = 100;   // the invoices the closing loop works on
const int kOpenInvoicesLow = 20; // fewer open invoices than this: store more
const int kOpenInvoicesBatch = 40;

// A box means a write failed: the harness must hear of it.
class StderrMessages : public MessageService {
public:
    Answer ask(const QString& text, const QString& title, Icon, Buttons) override {
        std::fprintf(stderr, "box %s: %s\n", qPrintable(title), qPrintable(text));
        return Ok;
    }
};

void say(const char* what, const QString& type, qint64 number) {
    std::printf("%s %s %lld\n", what, qPrintable(type), static_cast<long long>(number));
    std::fflush(stdout);
}

[[noreturn]] void fail(const char* what) {
    std::printf("failed %s\n", what);
    std::fflush(stdout);
    std::exit(3);
}

// The next number as the sales screens show it: the count of the type plus 1.
qint64 nextNumber(const QString& type) { return C_Project::Q_Project(type) + 1; }

// An invoice as the quotation and invoice screen hands it to the store.
C_Project::Document invoice(qint64 number, int lines) {
    C_Project::Document d;
    d.CampoType_Operator = C_Project::invoice();
    d.Id_Operator = number;
    d.Id_Client = 1;
    d.Description = QStringLiteral("COCINA INTEGRAL %1").arg(number);
    d.CreateDate = QDate::currentDate().toString(Qt::ISODate);
    d.TimeOfManufacture = 15;
    for (int i = 0; i < lines; ++i) {
        const qint64 quantity = 1 + i % 7;
        d.lines << C_Project::Line{QStringLiteral("MDF CRUDO 15 MM LÍNEA %1").arg(i + 1),
                                   QStringLiteral("15 MM 1.83 X 2.44 M"), quantity, 98000, quantity * 98000};
        d.VR_Inputs += quantity * 98000;
    }
    d.VR_Subtotal = d.VR_Inputs;
    d.VR_Total = d.VR_Inputs;
    d.VR_Abono = d.VR_Total / 2;
    d.VR_Saldo = d.VR_Total - d.VR_Abono;
    d.Id_User = 1;
    return d;
}

// A quick sale as Sale_Easy hands it to the store: one placeholder line.
C_Project::Document sale(qint64 number) {
    return C_Project::Sale_Document(number, 1, QStringLiteral("VENTA DE RETAL %1").arg(number),
                                    QDate::currentDate().toString(Qt::ISODate), 450, 1);
}

void storeInvoice(int lines) {
    const qint64 number = nextNumber(C_Project::invoice());
    say("start", C_Project::invoice(), number);
    qint64 stored = 0;
    if (C_Project::Store_Project(invoice(number, lines), &stored) <= 0) fail("Factura");
    say("done", C_Project::invoice(), stored);
}

void storeSale() {
    const qint64 number = nextNumber(C_Project::sale());
    say("start", C_Project::sale(), number);
    qint64 stored = 0;
    if (C_Project::Store_Project(sale(number), &stored) <= 0) fail("Venta");
    say("done", C_Project::sale(), stored);
}

// Closes the oldest open invoice the way the payments screen does: its lines
// read by key, every line reconciled, then the invoice closed in one unit.
void closeOldestInvoice() {
    if (C_Project::Q_Charge_GProject() == 0) {
        storeInvoice(kClosingLines);
        return;
    }
    const RowTable open = C_Project::Charge_GProject();
    if (open.isEmpty()) fail("open invoices");
    const QString number = open.text(0, 0);
    const qint64 project = C_General_Procedures::Recover_Id(QStringLiteral("project"), QStringLiteral("project"), number);
    const RowTable keys = C_Project::SearchDetailsProject_ID(project);
    const RowTable lines = C_Project::SearchDetailsProject(project);
    QList<C_Project::Reconciliation> entries;
    for (int r = 0; r < keys.rowCount(); ++r) {
        const qint64 invoiced = lines.value(4, r).toLongLong();
        const qint64 real = invoiced - 1000 + (r % 3) * 1000;
        entries.append({keys.value(0, r).toLongLong(), QStringLiteral("FP-%1-%2").arg(number).arg(r + 1),
                        QString::number(real), QString::number(invoiced - real)});
    }
    say("start", QStringLiteral("Cancelado"), number.toLongLong());
    if (C_Project::Reconcile_Project(project, entries) != DataAccess::ok()) fail("Cancelado");
    say("done", QStringLiteral("Cancelado"), number.toLongLong());
}

// A payment on the oldest invoice that still owes, as the receipts screen
// records it; invoices are stored when none owes.
void recordReceipt() {
    for (;;) {
        RowTable owing = C_Receipts::Invoices(QString(), 1);
        if (owing.isEmpty()) {
            storeInvoice(kClosingLines);
            owing = C_Receipts::Invoices(QString(), 1);
            if (owing.isEmpty()) fail("invoice that owes");
        }
        C_Receipts::Receipt r;
        r.Id_Project = owing.value(C_Receipts::IKey, 0).toLongLong();
        r.CreateDate = QDate::currentDate().toString(Qt::ISODate);
        // Never above what it owes; the last payment settles it.
        r.Amount = qMin<qint64>(owing.value(C_Receipts::IBalance, 0).toLongLong(), 1'234'567);
        r.Method = C_Receipts::methods().at(r.Amount % 4);
        r.Id_User = 1;
        say("start", QStringLiteral("Recibo"), 0);
        qint64 number = 0;
        QString refusal;
        if (C_Receipts::Store_Receipt(r, &number, &refusal) <= 0) {
            // Another writer paid the invoice meanwhile: a refusal, not a
            // fault; the payment is tried again on what is owed now.
            if (!refusal.isEmpty()) continue;
            fail("Recibo");
        }
        say("done", QStringLiteral("Recibo"), number);
        return;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "uso: crash_child CARPETA invoice|sale|close|receipt [CANTIDAD]\n");
        return 2;
    }
    StderrMessages messages;
    MessageService::install(&messages);
    C_Connections::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    const QByteArray operation = argv[2];
    DbError error;
    if (!Database::connect(C_Connections::StringConnect_Access(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description));
        return 4;
    }
    if (operation == "close") {
        // Invoices to close, stored (and reported) before the kills may come.
        if (C_Project::Q_Charge_GProject() < kOpenInvoicesLow)
            for (int i = 0; i < kOpenInvoicesBatch; ++i) storeInvoice(kClosingLines);
    }
    const long long count = argc == 4 ? std::atoll(argv[3]) : -1;
    std::printf("ready\n");
    std::fflush(stdout);
    for (long long written = 0; count < 0 || written < count; ++written) {
        if (operation == "invoice")
            storeInvoice(kInvoiceLines);
        else if (operation == "sale")
            storeSale();
        else if (operation == "close")
            closeOldestInvoice();
        else if (operation == "receipt")
            recordReceipt();
        else
            fail("unknown operation");
    }
    return 0;
}
