#include "screenshot_mode.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "c_connections.h"
#include "c_general_procedures.h"
#include "c_users.h"
#include "console_message_service.h"
#include "database.h"
#include "database_settings.h"
#include "database_setup.h"
#include "demo_data.h"
#include "flex_grid.h"
#include "paged_grid.h"
#include "formats.h"
#include "frmlogin.h"
#include "new_database_dialog.h"
#include "menubrasko.h"
#include "screen_catalog.h"
#include "screen_modes.h"

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class PictureWriter {
public:
    explicit PictureWriter(const QString& folder) : m_dir(folder) {}
    // The first page of a PDF file drawn by pdftoppm (poppler-utils) at 60
    // dots per inch, as name.png.
    void savePage(const QString& pdf, const QString& name) {
        const QString path = m_dir.filePath(name + QStringLiteral(".png"));
        QProcess render;
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                  QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                  QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                                                  m_dir.filePath(name)});
        if (!pdf.isEmpty() && render.waitForFinished(60000) && render.exitStatus() == QProcess::NormalExit &&
            render.exitCode() == 0 && QFileInfo::exists(path)) {
            std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
            return;
        }
        std::fprintf(stderr, "No se pudo dibujar la página del PDF %s en %s (¿está instalado poppler-utils?)\n",
                     qPrintable(QDir::toNativeSeparators(pdf)), qPrintable(QDir::toNativeSeparators(path)));
        m_failed = true;
    }
    void save(QWidget* widget, const QString& name) {
        settle();
        save(widget->grab(), name);
    }
    void save(const QPixmap& picture, const QString& name) {
        const QString path = m_dir.filePath(name + QStringLiteral(".png"));
        if (picture.save(path, "PNG")) {
            std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
        } else {
            std::fprintf(stderr, "No se pudo escribir %s\n",
                         qPrintable(QDir::toNativeSeparators(path)));
            m_failed = true;
        }
    }
    bool failed() const { return m_failed; }

private:
    QDir m_dir;
    bool m_failed = false;
};

template <class T>
T* control(QWidget* screen, const char* name) {
    return screen->findChild<T*>(QLatin1String(name));
}

void sendFocus(QWidget* w, QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(w, &event);
}

// The sales screen as the workshop uses it: the first client found, three
// lines from the first offers of a supply, the days and a deposit, so that
// its pictures show the totals. Driven through its controls, by name.
void fillSalesExample(QWidget* screen) {
    auto* search = control<QComboBox>(screen, "CbnSearch");
    auto* lines = control<FlexGrid>(screen, "GridList_Operative");
    if (!search || !lines || search->count() == 0) return;
    if (lines->Rows() == 1) {
        search->setCurrentIndex(0);
        control<QAbstractButton>(screen, "BtnSearch")->click();
        auto* supply = control<QComboBox>(screen, "CbnImputs");
        auto* measure = control<QComboBox>(screen, "CbnMeasure");
        sendFocus(supply, QEvent::FocusIn);
        supply->setCurrentIndex(0);
        sendFocus(supply, QEvent::FocusOut);
        measure->setCurrentIndex(qMin(2, measure->count() - 1));
        sendFocus(measure, QEvent::FocusOut);
        auto* offers = control<FlexGrid>(screen, "GridList_Input");
        const QList<QPair<const char*, int>> picks = {{"3", 1}, {"2", 2}, {"5", 1}};
        for (const auto& pick : picks) {
            if (pick.second >= offers->Rows()) continue;
            control<QLineEdit>(screen, "TxtQuanty")->setText(QString::fromLatin1(pick.first));
            emit offers->cellClicked(pick.second, 5);
        }
        control<QPlainTextEdit>(screen, "TxtDescripProject")
            ->setPlainText(QStringLiteral("COCINA INTEGRAL EN MDF CON PUERTAS LACADAS"));
        control<QLineEdit>(screen, "TxtDaysEnd")->setText(QStringLiteral("15"));
    }
    // A second mode refills the search list; the client stays the one found.
    search->setCurrentIndex(0);
    control<QLineEdit>(screen, "TxtCast")->setText(QStringLiteral("500000"));
}

// The cut-list screen with the parts of a kitchen's base cabinets entered
// through its fields and laid out.
void fillCutListExample(QWidget* screen) {
    auto* board = control<QComboBox>(screen, "CbnBoard");
    auto* banding = control<QComboBox>(screen, "CbnBanding");
    if (!board || !banding || board->count() == 0) return;
    const int melamine = board->findText(QStringLiteral("MELAMÍNICO 18 MM 1.83"), Qt::MatchContains);
    struct Part {
        const char* name;
        int length, width, quantity, lengths, widths;
    };
    const Part parts[] = {{"COSTADO", 720, 560, 4, 1, 0},  {"PISO", 764, 560, 2, 1, 0},
                          {"ENTREPAÑO", 764, 520, 2, 1, 0}, {"PUERTA", 716, 396, 4, 2, 2},
                          {"FRENTE CAJÓN", 396, 180, 3, 2, 2}, {"FONDO CAJÓN", 450, 380, 3, 0, 0}};
    for (const Part& p : parts) {
        board->setCurrentIndex(melamine >= 0 ? melamine : 0);
        control<QLineEdit>(screen, "TxtPartDescription")->setText(QString::fromUtf8(p.name));
        control<QLineEdit>(screen, "TxtLength")->setText(QString::number(p.length));
        control<QLineEdit>(screen, "TxtWidth")->setText(QString::number(p.width));
        control<QLineEdit>(screen, "TxtPartQuantity")->setText(QString::number(p.quantity));
        control<QComboBox>(screen, "CbnBandLengths")->setCurrentIndex(banding->count() > 1 ? p.lengths : 0);
        control<QComboBox>(screen, "CbnBandWidths")->setCurrentIndex(banding->count() > 1 ? p.widths : 0);
        const int roll = banding->findText(QStringLiteral("ROLLO"), Qt::MatchContains);
        banding->setCurrentIndex(roll > 0 && (p.lengths || p.widths) ? roll : 0);
        control<QAbstractButton>(screen, "BtnAddPart")->click();
    }
    control<QAbstractButton>(screen, "BtnCalculate")->click();
}

// The payments screen with the first open invoice chosen and its first lines
// entered (one bought for less, one for more, one as invoiced); nothing is
// written. Without an open invoice the list alone is shown.
void fillPaymentsExample(QWidget* screen) {
    auto* invoices = control<PagedGrid>(screen, "GridList_Project");
    auto* detail = control<FlexGrid>(screen, "GridList_Detail");
    if (!invoices || !detail || invoices->Rows() < 2) return;
    emit invoices->clicked(invoices->model()->index(1, 3));
    const QList<double> share = {0.8, 1.1, 1.0};
    for (int r = 1; r < detail->Rows() && r <= share.size(); ++r) {
        emit detail->cellClicked(r, 5);
        const double invoiced = detail->TextMatrix(r, 4).toDouble();
        control<QLineEdit>(screen, "TxtFactPro")->setText(QString::number(4410 + r));
        control<QLineEdit>(screen, "TxtReal")->setText(QString::number(qRound64(invoiced * share[r - 1])));
        control<QAbstractButton>(screen, "BtnIn")->click();
    }
}

// The documents list with a reconciled invoice on view (its lines' real
// costs shown), or else the newest document.
void fillDocumentsExample(QWidget* screen) {
    auto* documents = control<PagedGrid>(screen, "GridDocuments");
    if (!documents || documents->Rows() < 2) return;
    int row = 1;
    for (int r = 1; r < documents->Rows(); ++r) {
        if (documents->TextMatrix(r, 0) == QLatin1String("Factura") &&
            documents->TextMatrix(r, 7) == QLatin1String("Cancelado")) {
            row = r;
            break;
        }
    }
    emit documents->clicked(documents->model()->index(row, documents->Cols() - 1));
}

// The newest quotation of the documents list turned into an invoice with
// "FACTURAR COTIZACIÓN" (its quoted prices kept): the invoice screen it fills
// comes to the front, nothing stored.
void invoiceNewestQuotation(QWidget* screen) {
    auto* type = control<QComboBox>(screen, "CbnType");
    auto* documents = control<PagedGrid>(screen, "GridDocuments");
    if (!type || !documents) return;
    const int quotations = type->findData(QStringLiteral("Cotización"));
    if (quotations < 0) return;
    type->setCurrentIndex(quotations);
    settle();
    if (documents->Rows() < 2) return;
    emit documents->clicked(documents->model()->index(1, documents->Cols() - 1));
    if (auto* invoice = control<QAbstractButton>(screen, "BtnInvoiceQuote"); invoice && invoice->isEnabled())
        invoice->click();
}

// The first invoice that owes chosen, and its first receipt selected; the
// client that owes most chosen, with its statement.
void fillCollectionsExample(QWidget* screen) {
    for (const char* name : {"GridInvoices", "GridAging"}) {
        auto* grid = control<FlexGrid>(screen, name);
        if (grid && grid->Rows() >= 2) emit grid->cellClickedAt(1, 0);
    }
    auto* receipts = control<FlexGrid>(screen, "GridReceipts");
    if (receipts && receipts->Rows() >= 2) receipts->setCurrentCell(1, 0);
    settle();
}

// The quick sale for the first client, stored with "VENTA" (on the copy the
// pictures work on), so that its outcome line is in view.
void fillQuickSaleExample(QWidget* screen) {
    auto* search = control<QComboBox>(screen, "CbnSearch");
    if (!search || search->count() == 0) return;
    search->setCurrentIndex(0);
    control<QAbstractButton>(screen, "BtnSearch")->click();
    control<QPlainTextEdit>(screen, "TxtDescripProject")
        ->setPlainText(QStringLiteral("AJUSTE DE BISAGRAS Y CAMBIO DE HALADERAS"));
    control<QLineEdit>(screen, "TxtValue")->setText(QStringLiteral("85000"));
    control<QAbstractButton>(screen, "BtnCreate")->click();
}

// The operating rates with the labour factor raised by 0,05 and stored with
// "GUARDAR" (on the copy the pictures work on), so that the last change and
// the history are in view.
void fillRatesExample(QWidget* screen) {
    auto* labour = control<QLineEdit>(screen, "TxtLaborFactor");
    double factor = 0;
    if (!labour || !Formats::parseNumber(labour->text(), &factor)) return;
    labour->setText(Formats::number(factor + 0.05));
    control<QAbstractButton>(screen, "BtnCreate")->click();
}

// The demo provider's price list read and previewed; the line of a supply
// the program lacks set to be created. Nothing is applied.
void fillImportExample(QWidget* screen) {
    QTemporaryDir folder;
    if (!folder.isValid()) return;
    const QString path = folder.filePath(DemoData::providerPriceListName());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(DemoData::providerPriceList()) < 0) return;
    file.close();
    auto* provider = control<QComboBox>(screen, "CbnProvider");
    if (!provider || provider->count() == 0) return;
    provider->setCurrentIndex(qMax(0, provider->findText(QStringLiteral("MADERAS Y TABLEROS DEL CENTRO"))));
    control<QLineEdit>(screen, "TxtFile")->setText(path);
    control<QAbstractButton>(screen, "BtnRead")->click();
    auto* grid = control<FlexGrid>(screen, "GridPreview");
    for (int r = 1; grid && r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, 7) == QLatin1String("OMITIR")) {
            emit grid->cellClickedAt(r, 7);
            break;
        }
    settle();
}

// The sales example stored as an invoice (on the copy the pictures work on)
// and written as a PDF with "PDF": the file written, or an empty text.
QString invoicePdf(QWidget* screen) {
    fillSalesExample(screen);
    control<QAbstractButton>(screen, "BtnCreate")->click();
    auto* pdf = control<QAbstractButton>(screen, "BtnPdf");
    if (!pdf || !pdf->isEnabled()) return QString();
    pdf->click();
    const QDir folder(C_Connections::dataFolder() + QStringLiteral("/PDF"));
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("FACTURA_*.PDF")}, QDir::Files, QDir::Time);
    return files.isEmpty() ? QString() : files.first().absoluteFilePath();
}

// The pictures work on a copy of the database: screens go without asking
// about what they hold unsaved.
void discardScreens(MenuBrasko* main) {
    for (QMdiSubWindow* frame : main->mdiArea()->subWindowList()) delete frame;
    settle();
}

// What the pictures change for their run: the database is a copy in a folder
// of its own, the locale Spanish (calendar names, grouping, dates), as the
// workshop sees the program. Both are put back when the run ends.
class PictureSession {
public:
    PictureSession() : m_folder(C_Connections::dataFolder()), m_locale() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
    }
    ~PictureSession() {
        Database::closeAll();
        C_Connections::setProgramFolder(m_folder);
        QLocale::setDefault(m_locale);
    }
    PictureSession(const PictureSession&) = delete;
    PictureSession& operator=(const PictureSession&) = delete;

    bool useCopy(QString* error) {
        if (!m_work.isValid()) {
            if (error) *error = m_work.errorString();
            return false;
        }
        // The pictures store documents: only ever in a copy of the file.
        if (DatabaseSettings::current().server()) {
            if (error)
                *error = QStringLiteral("las imágenes se hacen sobre una copia del archivo de la base de datos, y la "
                                        "configuración nombra un servidor (%1): no se hacen, para no escribir en "
                                        "su base de datos")
                             .arg(DatabaseSettings::current().place());
            return false;
        }
        const QString source = C_Connections::databasePath();
        Database::closeAll();
        C_Connections::setProgramFolder(m_work.path());
        return DatabaseSetup::copy(source, C_Connections::databasePath(), error);
    }

private:
    QString m_folder;
    QLocale m_locale;
    QTemporaryDir m_work;
};

}  // namespace

QString ScreenshotMode::requestedFolder(int argc, char* argv[]) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0) return QString::fromLocal8Bit(argv[i + 1]);
    return QString();
}

void ScreenshotMode::prepareEnvironment() {
    const QString config = QDir::temp().filePath(QStringLiteral("velmora-screenshot-screen.json"));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(
            R"({"screens": [{"name": "screenshot", "x": 0, "y": 0, "width": 1366, "height": 768,
                      "logicalDpi": 96, "logicalBaseDpi": 96}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM",
                QStringLiteral("offscreen:configfile=%1").arg(config).toLocal8Bit());
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

int ScreenshotMode::run(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "No se pudo crear la carpeta %s\n", qPrintable(folder));
        return 1;
    }
    ConsoleMessageService messages;
    PictureSession session;
    QString error;
    if (!session.useCopy(&error)) {
        std::fprintf(stderr, "No se pudo copiar la base de datos: %s\n", qPrintable(error));
        return 1;
    }
    PictureWriter pictures(folder);

    // What the first start of an installed program offers.
    {
        NewDatabaseDialog offer;
        offer.show();
        pictures.save(&offer, QStringLiteral("new_database"));
    }

    frmLogin login;
    login.show();
    pictures.save(&login, QStringLiteral("login"));

    // The first user, as a login with its password would show it.
    const QString firstNick =
        C_General_Procedures::Datos_Charge(QStringLiteral("Users"), QStringLiteral("User"))
            .text(1, 0);
    const RowTable user = firstNick.isEmpty() ? RowTable() : C_Users::User_Compary(firstNick);
    login.enterMainWindow(user.isEmpty() ? QStringLiteral("ADMIN") : user.text(0, 0),
                          user.text(2, 0));
    MenuBrasko* main = login.mainWindow();
    main->Tm_In_Timer();
    pictures.save(main, QStringLiteral("main"));

    // The main window with each of its menus dropped down.
    QMenuBar* bar = main->menuBar();
    for (QAction* entry : bar->actions()) {
        QMenu* menu = entry->menu();
        if (!menu || !entry->isVisible()) continue;
        emit menu->aboutToShow();
        menu->adjustSize();
        settle();
        QPixmap picture = main->grab();
        QPainter painter(&picture);
        painter.drawPixmap(bar->mapTo(main, bar->actionGeometry(entry).bottomLeft()), menu->grab());
        painter.end();
        pictures.save(picture, QStringLiteral("menu_") + menu->objectName());
    }

    // Every screen the program has, in each of its modes. Modes of one screen
    // follow each other on the same open window, as the menu would do it.
    QString current;
    for (const ScreenMode& mode : ScreenModes::all()) {
        if (!ScreenCatalog::isAvailable(mode.screen)) continue;
        if (mode.screen != current) {
            discardScreens(main);
            current = mode.screen;
        }
        QWidget* screen = main->openScreen(mode.command);
        if (!screen) continue;
        if (mode.screen == QLatin1String("InvoiceAndQuotation")) fillSalesExample(screen);
        if (mode.screen == QLatin1String("PaymentsCredits")) fillPaymentsExample(screen);
        if (mode.screen == QLatin1String("Sale_Easy")) fillQuickSaleExample(screen);
        if (mode.screen == QLatin1String("OperatingRates")) fillRatesExample(screen);
        if (mode.screen == QLatin1String("Price_Import")) fillImportExample(screen);
        if (mode.screen == QLatin1String("Documents")) fillDocumentsExample(screen);
        if (mode.screen == QLatin1String("Despiece")) fillCutListExample(screen);
        if (mode.screen == QLatin1String("Receipts") || mode.screen == QLatin1String("Cartera"))
            fillCollectionsExample(screen);
        pictures.save(main, mode.command);
    }
    discardScreens(main);

    // A printed invoice: the first page of its PDF.
    if (QWidget* screen = main->openScreen(QStringLiteral("invoice")))
        pictures.savePage(invoicePdf(screen), QStringLiteral("invoice_pdf"));
    discardScreens(main);

    // A quotation invoiced in one step from "Documentos".
    if (QWidget* screen = main->openScreen(QStringLiteral("Documents"))) {
        invoiceNewestQuotation(screen);
        pictures.save(main, QStringLiteral("quotation_invoiced"));
    }
    discardScreens(main);
    return pictures.failed() ? 1 : 0;
}
