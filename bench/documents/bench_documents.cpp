// "Documentos" at workshop scale: the generated database of one or ten years
// (--db FILE; without it, one year is generated here). Measures opening the
// screen (the first page of the list read, widened and coloured), each key
// typed in a filter, opening a document of 200 lines, and turning a
// quotation of 200 lines into a filled invoice screen. A quotation of 200
// lines (the lines of the longest invoice) is added to the copy measured, as
// the generator makes no quotation that long.
//
// Run: build-dir/bench/bench_documents [runs] [--db FILE]

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_database.h"
#include "bench_measure.h"
#include "bench_report.h"
#include "bench_widgets.h"
#include "current_user.h"
#include "database.h"
#include "documents.h"
#include "flex_grid.h"
#include "folded_text.h"
#include "invoiceandquotation.h"
#include "paged_grid.h"
#include "scale_data.h"
#include "screen_modes.h"
#include "screen_opening.h"
#include "silent_messages.h"

namespace {

using BenchWidgets::control;

// Statements on the copy measured, outside the program's classes.
bool runOn(const QString& path, const std::function<bool(QSqlDatabase&)>& work) {
    const QString name = QStringLiteral("bench-fill");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        DbError error;
        if (Database::openFile(db, path, false, &error)) {
            db.transaction();
            ok = work(db) && db.commit();
            if (!ok) std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// A new quotation, the newest document, holding the lines of the document
// with the most lines.
bool addLongQuotation(QSqlDatabase& db) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral(
               "INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, Description, "
               "CreateDate, TimeOfManufacture, VR_Inputs, VR_Labor, VR_Winner, VR_Subtotal, VR_Iva, VR_Total, "
               "VR_Abono, VR_Saldo, Id_User) SELECT 'Cotización', 'N/A', (SELECT coalesce(max(Id_Operator), 0) + 1 "
               "FROM Project WHERE CampoType_Operator = 'Cotización'), Id_Client, Description, (SELECT "
               "max(CreateDate) FROM Project), TimeOfManufacture, VR_Inputs, VR_Labor, VR_Winner, VR_Subtotal, "
               "VR_Iva, VR_Total, 0, 0, Id_User FROM Project WHERE Id = (SELECT Id_Project FROM Project_Detail "
               "GROUP BY Id_Project ORDER BY count(*) DESC, Id_Project LIMIT 1)")) &&
           q.exec(QStringLiteral(
               "INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, VR_Unit, "
               "VR_Total, Id_Price) SELECT (SELECT max(Id) FROM Project), 'Cotización', Description, Measure, "
               "Quantity, VR_Unit, VR_Total, Id_Price FROM Project_Detail WHERE Id_Project = (SELECT Id_Project "
               "FROM Project_Detail GROUP BY Id_Project ORDER BY count(*) DESC, Id_Project LIMIT 1) ORDER BY id"));
}

// Each key of text typed into box, one time each.
void typeKeys(QLineEdit* box, const QString& text, std::vector<double>* ms, std::vector<double>* cpu) {
    for (const QChar c : text) {
        BenchMeasure t;
        t.start();
        box->insert(QString(c));
        ms->push_back(t.wallMs());
        cpu->push_back(t.cpuMs());
    }
}

// The same keys taken back, unmeasured.
void clear(QLineEdit* box) { box->clear(); }

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchDatabase database(argc, argv, 21);
    const int runs = database.runs();

    SilentMessages messages;
    if (!database.prepare(false, [](const QString& path) {
            return runOn(path, [](QSqlDatabase& db) {
                QString error;
                const bool ok = ScaleData::insert(db, 1, ScaleData::defaultSeed(), BenchDatabase::password(), &error);
                if (!ok) std::fprintf(stderr, "%s\n", qPrintable(error));
                return ok;
            });
        }))
        return 1;
    if (!database.transaction(addLongQuotation)) return 1;
    database.describe();
    CurrentUser::setNick(QStringLiteral("ADMIN"));

    const qint64 documents = database.value(QStringLiteral("SELECT count(*) FROM Project")).toLongLong();
    const QList<QVariantList> longest = database.rows(QStringLiteral(
        "SELECT Project.Id, Project.CampoType_Operator, count(*) AS n FROM Project JOIN Project_Detail ON "
        "Project_Detail.Id_Project = Project.Id GROUP BY Project.Id ORDER BY n DESC, Project.Id DESC LIMIT 2"));
    const QList<QVariantList> quotation = database.rows(QStringLiteral(
        "SELECT Id, Id_Operator FROM Project WHERE CampoType_Operator = 'Cotización' ORDER BY Id DESC LIMIT 1"));
    qint64 longInvoice = 0;
    for (const QVariantList& row : longest)
        if (row.value(1).toString() != QLatin1String("Cotización")) longInvoice = row.value(0).toLongLong();
    if (longest.size() < 2 || quotation.isEmpty() || longInvoice == 0) {
        std::fprintf(stderr, "no document of 200 lines\n");
        return 1;
    }
    const int lineCount = longest.first().value(2).toInt();
    const qint64 quotationKey = quotation.first().value(0).toLongLong();
    // A client from the middle of the register, typed as the user would:
    // the start of its name, lower case, without accents.
    const qint64 clients = database.value(QStringLiteral("SELECT count(*) FROM Client")).toLongLong();
    const QString name =
        FoldedText::of(database.value(QStringLiteral("SELECT Name FROM Client ORDER BY Id LIMIT 1 OFFSET %1")
                                          .arg(clients / 2))
                           .toString())
            .left(10)
            .trimmed();
    const QString number = database.value(QStringLiteral("SELECT Id_Operator FROM Project WHERE Id = %1").arg(longInvoice))
                               .toString();
    BenchReport::note(QStringLiteral("%1 documents, %2 clients; documents of %3 lines; typed \"%4\", \"%5\", \"zqxj\"")
                          .arg(documents)
                          .arg(clients)
                          .arg(lineCount)
                          .arg(name, number));

    // Opening the screen: the first page of the list read, widened and coloured.
    {
        std::vector<double> ms, cpu;
        for (int i = 0; i < runs; ++i) {
            BenchMeasure t;
            t.start();
            auto screen = std::make_unique<Documents>();
            ms.push_back(t.wallMs());
            cpu.push_back(t.cpuMs());
            if (control<PagedGrid>(screen.get(), "GridDocuments")->Rows() < 2) {
                std::fprintf(stderr, "documents not listed: %s\n", qPrintable(messages.last));
                return 1;
            }
        }
        BenchReport::times(QStringLiteral("documents: opening the screen (first page of every document)"), ms, 300,
                           cpu);
    }

    Documents screen;
    screen.show();
    auto* client = control<QLineEdit>(&screen, "TxtClient");
    auto* numberBox = control<QLineEdit>(&screen, "TxtNumber");
    auto* list = control<PagedGrid>(&screen, "GridDocuments");

    // Each key typed in a filter: a client's name, a document number, and a
    // text no client holds (every client read, no document found).
    {
        std::vector<double> nameMs, nameCpu, numberMs, numberCpu, noneMs, noneCpu;
        for (int i = 0; i < runs; ++i) {
            typeKeys(client, name, &nameMs, &nameCpu);
            if (list->Rows() < 2) {
                std::fprintf(stderr, "client \"%s\" not found\n", qPrintable(name));
                return 1;
            }
            clear(client);
            typeKeys(numberBox, number, &numberMs, &numberCpu);
            if (list->Rows() < 2) {
                std::fprintf(stderr, "number %s not found\n", qPrintable(number));
                return 1;
            }
            clear(numberBox);
            typeKeys(client, QStringLiteral("zqxj"), &noneMs, &noneCpu);
            clear(client);
        }
        BenchReport::times(QStringLiteral("documents: each key of a client's name typed"), nameMs, 50, nameCpu);
        BenchReport::times(QStringLiteral("documents: each key of a document number typed"), numberMs, 50, numberCpu);
        BenchReport::times(QStringLiteral("documents: each key of a text no client holds"), noneMs, 50, noneCpu);
    }

    // Opening a document of 200 lines, as a click on its row does.
    {
        std::vector<double> ms, cpu;
        for (int i = 0; i < runs; ++i) {
            BenchMeasure t;
            t.start();
            screen.showDocument(longInvoice);
            ms.push_back(t.wallMs());
            cpu.push_back(t.cpuMs());
            if (control<FlexGrid>(&screen, "GridLines")->Rows() != lineCount + 1) {
                std::fprintf(stderr, "document lines not shown\n");
                return 1;
            }
        }
        BenchReport::times(QStringLiteral("documents: opening a document of 200 lines"), ms, 50, cpu);
    }

    // A quotation of 200 lines turned into a filled invoice screen, opened
    // anew each time (the quoted prices kept: the boxes answer No).
    {
        std::unique_ptr<InvoiceAndQuotation> invoice;
        ScreenOpening::setHandler([&invoice](const QString& command) -> QWidget* {
            invoice = std::make_unique<InvoiceAndQuotation>();
            ScreenModes::apply(invoice.get(), command);
            return invoice.get();
        });
        auto* button = control<QPushButton>(&screen, "BtnInvoiceQuote");
        std::vector<double> ms, cpu, historyMs, historyCpu;
        for (int i = 0; i < runs; ++i) {
            screen.showDocument(quotationKey);
            invoice.reset();
            QApplication::processEvents();
            BenchMeasure t;
            t.start();
            button->click();
            ms.push_back(t.wallMs());
            cpu.push_back(t.cpuMs());
            if (!invoice || control<FlexGrid>(invoice.get(), "GridList_Operative")->Rows() != lineCount + 1) {
                std::fprintf(stderr, "invoice not filled: %s\n", qPrintable(messages.last));
                return 1;
            }
            // What follows at once: the lines' cost histories and "Costo esperado".
            BenchMeasure h;
            h.start();
            QApplication::processEvents();
            historyMs.push_back(h.wallMs());
            historyCpu.push_back(h.cpuMs());
        }
        BenchReport::times(QStringLiteral("documents: a quotation of 200 lines into a filled invoice screen"), ms,
                           100, cpu);
        BenchReport::times(QStringLiteral("documents: then its lines' cost history read (\"Costo esperado\")"),
                           historyMs, 0, historyCpu);
        invoice.reset();
        ScreenOpening::setHandler(nullptr);
    }
    Database::closeAll();
    return 0;
}
