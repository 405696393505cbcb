/*
 * Drives the main window through its menus, status bar, wallpaper and screen handling, and checks
 * what a user would see. A case prepares a message recorder and a test database, builds the window
 * over them, and then opens screens by triggering menu actions or through ScreenOpening::open.
 * Some cases put a FakeScreen in place of a real screen by registering a factory in ScreenCatalog,
 * which is state shared between cases and so is cleared after each one. The database and the fake
 * have to be ready before the window is built and loaded. Message boxes are recorded instead of
 * answered by hand, so a case also proves that no unexpected box appeared.
 */
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QtTest>
#include <memory>

#include "fake_screen.h"
#include "flex_grid.h"
#include "menubrasko.h"
#include "recording_message_service.h"
#include "screen_catalog.h"
#include "screen_opening.h"
#include "screen_support.h"
#include "screen_test.h"
#include "shell_artwork.h"
#include "test_database.h"
#include "twips.h"

using namespace ScreenTest;

namespace {

// Four upright bands: red, green, blue, yellow, on a 2:1 picture.
const QList<QColor> kBands = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

// Paints the bands and saves them under one fixed name, so a second call for the same folder
// replaces the first picture. The band width is a whole division: 200 / 4 gives 50 pixels, with
// bands starting at 0, 50, 100 and 150. Keep widths a multiple of four, because left-over columns
// on the right would never be painted and a QImage starts with undefined pixels.
QString writeBandsPicture(const QString& folder, const QSize& size = QSize(200, 100)) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    const int band = size.width() / kBands.size();
    for (int i = 0; i < kBands.size(); ++i) p.fillRect(i * band, 0, band, size.height(), kBands[i]);
    // Painting is finished before the image is written to disk.
    p.end();
    const QString path = folder + QStringLiteral("/bandas.png");
    image.save(path);
    return path;
}

// Allows each channel to be off by up to 39, which absorbs the blending that scaling causes. The
// bands still can't be mistaken for one another: green and yellow, for instance, differ by 255 in
// red.
bool near(QRgb pixel, const QColor& expected) {
    return qAbs(qRed(pixel) - expected.red()) < 40 && qAbs(qGreen(pixel) - expected.green()) < 40 &&
           qAbs(qBlue(pixel) - expected.blue()) < 40;
}

// What the inner area shows (with no screen open: the wallpaper).
QImage background(MenuBrasko& main) {
    // The grab paints the viewport together with its children, so an open screen would cover part
    // of the wallpaper in the result.
    return main.mdiArea()->viewport()->grab().toImage();
}

QLabel* label(MenuBrasko& main, const char* name) {
    return child<QLabel>(&main, name);
}
QAction* action(MenuBrasko& main, const char* name) {
    return child<QAction>(&main, name);
}

// Where a frame stands when centred in the main window's inner area.
QPoint centred(MenuBrasko& main, const QWidget* frame) {
    // Both halves are whole divisions, so an odd pixel is dropped: 1001 of room and a frame of 480
    // give 521 / 2 = 260. Cases compare positions exactly, so a different rounding in the window's
    // own centring would show up as a failure of one pixel.
    const QSize inner = main.mdiArea()->viewport()->size();
    return QPoint((inner.width() - frame->width()) / 2, (inner.height() - frame->height()) / 2);
}

}  // namespace

// Each private slot is a case of its own, and a slot with a matching _data function runs once per
// row. Cases don't rely on each other: the count of fakes restarts and the factories are removed
// around every run.
class TestMenuBrasko : public QObject {
    Q_OBJECT

    int m_made = 0;

    // The factory counts the screens it makes, which lets a case tell a reused screen from one
    // loaded again. It captures this object and stays in the catalog until it is replaced, hence
    // the removal in cleanup().
    void registerFake(const QString& screenClass) {
        ScreenCatalog::registerFactory(screenClass, [this](QWidget* parent) {
            ++m_made;
            return new FakeScreen(parent);
        });
    }

    // The wallpaper a program folder would hold beside the database.
    static void withWallpaper(const TestDatabase& db) {
        // There is no WHERE clause, so every Config row gets the path. Callers run this before
        // they build the window.
        db.exec("UPDATE Config SET WallPaper = ?", {writeBandsPicture(db.folder())});
    }

    // Loaded and shown as the login does it.
    static void open(MenuBrasko& main) {
        main.Load();
        main.show();
        // A failure here returns from this helper and not from the calling case, which goes on
        // with the failure already recorded.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }

    // Where most cases start: the bands wallpaper, fakeClass (if any) opening
    // as a FakeScreen, and the main window opened over them.
    struct OpenShell {
        // The body runs after the members are built, so messages are already recorded and the
        // database exists when the wallpaper is set. The fake is registered next, and only then is
        // the window created and opened. The window is held by pointer because it has to wait for
        // those steps.
        explicit OpenShell(TestMenuBrasko* test, const char* fakeClass = nullptr) {
            withWallpaper(db);
            if (fakeClass) test->registerFake(fakeClass);
            main = std::make_unique<MenuBrasko>();
            open(*main);
        }
        // The order of these members matters. They are destroyed from last to first, so the window
        // goes while the database and the message recorder are still there.
        RecordingMessageService messages;
        TestDatabase db;
        std::unique_ptr<MenuBrasko> main;
    };

private slots:
    // QtTest calls this before every case and every data row, so m_made counts the screens of one
    // run.
    void init() { m_made = 0; }
    // Runs after a failed case too. Without it a fake would stay registered for later cases such
    // as createScreensAreCentred, which register none and open the same commands. A new class name
    // passed to registerFake has to be added to this list.
    void cleanup() {
        for (const char* c : {"Client_Crud", "InvoiceAndQuotation"})
            ScreenCatalog::registerFactory(c, nullptr);
    }

    // A screen opens ready for typing in its first field.
    void openScreenFocusesItsFirstField() {
        // No fake is given, since the real screen's field order is what counts here. Both commands
        // lead to the same widget, but the focus goes to TxtName when creating and to Opdoc when
        // changing. The focus checks retry because focus may arrive only after events are
        // processed.
        OpenShell shell(this);
        QWidget* created = ScreenOpening::open(QStringLiteral("ClientCreate"));
        QVERIFY(created);
        QTRY_COMPARE(QApplication::focusWidget(), created->findChild<QWidget*>(QStringLiteral("TxtName")));
        QWidget* changed = ScreenOpening::open(QStringLiteral("ClientChange"));
        QCOMPARE(changed, created);
        QTRY_COMPARE(QApplication::focusWidget(), created->findChild<QWidget*>(QStringLiteral("Opdoc")));
    }

    // The window is built but neither loaded nor shown, so this also proves that menus, titles and
    // enabled states are in place after the constructor alone.
    void menusAndCommands() {
        RecordingMessageService messages;
        TestDatabase db;
        withWallpaper(db);
        registerFake("Client_Crud");
        MenuBrasko main;

        // Each menu is its title plus its commands in order, with a command written as object
        // name, a space and its text. A separator has neither name nor text, so it comes out as
        // the single space seen before AppExit.
        const QList<QPair<QString, QStringList>> expected = {
            {"&Clientes",
             {"ClientCreate &Crear", "ClientChange &Modificar", "ClientDelete &Eliminar", " ",
              "AppExit &Salir"}},
            {"&Proveedores",
             {"CreateProvider &Crear", "UpdateProvider &Modificar", "DeleteProvider &Eliminar"}},
            {"&Listado de Materiales",
             {"InputsCreate &Crear Insumo", "InputsUpdate &Editar Insumo", "PriceImport &Importar lista de precios",
              "BoardFormats &Formatos de tablero"}},
            {"&Modulo de Venta",
             {"quotation &Cotización", "SaleEasy &Venta Minima", "invoice &Facturación",
              "EndProyect &Pagos ó Abonos"}},
            {"&Documentos", {"Documents &Buscar documentos"}},
            {"C&artera", {"CashReceipts &Recibos de caja", "Cartera &Cartera por edades"}},
            {"&Informes", {"RealCosts &Costos reales", "StaleQuotations Cotizaciones con precios &desactualizados"}},
            {"&Tarifas", {"OperatingRates &Parámetros de operación", "WorkshopData &Datos del taller"}},
            {"&Administración de Usuarios", {"CreateUsers Crear", "UpdateUsers &Modificar"}},
        };
        // Object names of the menus, in the same order as the titles above.
        const QStringList names = {"Client",  "provider", "ListPrices", "Module_sale", "Module_documents",
                                   "Module_collections", "Reports", "Rates", "AdminUsers"};
        QList<QPair<QString, QStringList>> actual;
        QStringList menuNames;
        // Flattens the real menu bar into the same shape as the expected list, so that one
        // comparison covers order, names, texts and accelerators. Every entry of the bar needs a
        // menu, because entry->menu() is used without a test for null.
        for (QAction* entry : main.menuBar()->actions()) {
            QStringList commands;
            for (QAction* a : entry->menu()->actions())
                commands << a->objectName() + ' ' + a->text();
            actual.append({entry->text(), commands});
            menuNames << entry->menu()->objectName();
        }
        QCOMPARE(menuNames, names);
        QCOMPARE(actual, expected);
        QCOMPARE(main.windowTitle(), QStringLiteral("POS Velmora 2015"));

        // Only the commands of a screen the program has can be chosen.
        QVERIFY(action(main, "ClientCreate")->isEnabled());
        QVERIFY(action(main, "ClientDelete")->isEnabled());
        QVERIFY(action(main, "CreateProvider")->isEnabled());
        QVERIFY(action(main, "InputsUpdate")->isEnabled());
        QVERIFY(action(main, "invoice")->isEnabled());
        QVERIFY(action(main, "SaleEasy")->isEnabled());
        QVERIFY(action(main, "EndProyect")->isEnabled());
        QVERIFY(action(main, "RealCosts")->isEnabled());
        QVERIFY(action(main, "OperatingRates")->isEnabled());
        // For a mode whose screen is not available, the menu action has to be disabled and opening
        // the command directly has to return null. The loop follows the catalog, so it needs no
        // change when a screen is added; that screen's modes are then simply skipped.
        for (const ScreenMode& mode : ScreenModes::all()) {
            if (ScreenCatalog::isAvailable(mode.screen)) continue;
            QVERIFY(!action(main, mode.command.toUtf8().constData())->isEnabled());
            QVERIFY(!ScreenOpening::open(mode.command));
        }
        // The refused commands must not leave an empty frame behind.
        QCOMPARE(main.mdiArea()->subWindowList().size(), 0);
    }

    void statusBarAndClock() {
        RecordingMessageService messages;
        TestDatabase db;
        withWallpaper(db);
        MenuBrasko main;
        QStatusBar* bar = main.findChild<QStatusBar*>(QStringLiteral("Status_Bar"));
        QVERIFY(bar);
        QCOMPARE(label(main, "LblUser")->text(), QStringLiteral("Usuario"));
        QCOMPARE(label(main, "LblRoll")->text(), QStringLiteral("Perfil"));
        // Checked before open(): the clock has no text until the window has been loaded and shown.
        QVERIFY(label(main, "LblHours")->text().isEmpty());
        open(main);

        // Left to right: user, nick, role, alias; the clock at the far right.
        const auto x = [&](const char* n) { return label(main, n)->mapTo(&main, QPoint()).x(); };
        // The labels' positions are mapped to the main window, so labels with different parents
        // can still be compared. They mean something only after open(), when the layout has placed
        // them.
        QVERIFY(x("LblUser") < x("Lbl_Value_User"));
        QVERIFY(x("Lbl_Value_User") < x("LblRoll"));
        QVERIFY(x("LblRoll") < x("Lbl_Value_Roll"));
        QVERIFY(x("Lbl_Value_Roll") < x("LblHours"));
        QVERIFY(x("LblHours") > main.width() / 2);
        QVERIFY(label(main, "Lbl_Value_User")->font().bold());

        // Up to three seconds are allowed for the clock's first text. The pattern is not anchored,
        // so text around the time is accepted: "9:05:07 p. m." and "21:05:07" both match, while
        // "21:05" without seconds does not.
        QTRY_VERIFY_WITH_TIMEOUT(!label(main, "LblHours")->text().isEmpty(), 3000);
        QVERIFY2(label(main, "LblHours")
                     ->text()
                     .contains(QRegularExpression(QStringLiteral("\\d{1,2}:\\d\\d:\\d\\d"))),
                 qPrintable(label(main, "LblHours")->text()));
        QCOMPARE(messages.count(), 0);
    }

    // The setting column is a keyword that wallpaper() turns into a file and a Config value. An
    // empty boxText means that no message box may appear, and title and icon are then not
    // compared.
    void wallpaper_data() {
        QTest::addColumn<QString>("setting");  // what Config holds
        QTest::addColumn<QString>("boxText");  // %1: the configured path
        QTest::addColumn<QString>("boxTitle");
        QTest::addColumn<int>("boxIcon");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("builtIn");

        // Held as int because the boxIcon column is int; the enumerator's own type would not match
        // the column.
        const int none = MessageService::NoIcon;
        const QString title = QStringLiteral("VELMORA_2015");
        const QString notFound =
            QStringLiteral("Ha ocurrido un error inesperado!\rError 53: No se ha encontrado el archivo %1");
        const QString notPicture = QStringLiteral("Ha ocurrido un error inesperado!\rError 481: Imagen no válida: %1");
        // clang-format off
        QTest::newRow("configured picture") << "picture" << "" << "" << none << true << false;
        QTest::newRow("file missing")       << "missing" << notFound << title << none << true << true;
        QTest::newRow("not a picture")      << "text" << notPicture << title << none << true << true;
        QTest::newRow("no wallpaper set")   << "empty" << "" << "" << none << true << true;
        // The one row in which the window stays at its initial size instead of being maximised.
        QTest::newRow("no configuration row") << "no row" << "la configuración inicial no esta!!!" << "Información!"
                                              << int(MessageService::Exclamation) << false << true;
        // clang-format on
    }

    void wallpaper() {
        QFETCH(QString, setting);
        QFETCH(QString, boxText);
        QFETCH(QString, boxTitle);
        QFETCH(int, boxIcon);
        QFETCH(bool, maximised);
        QFETCH(bool, builtIn);

        RecordingMessageService messages;
        TestDatabase db;
        QString path;
        // The word "empty" matches no branch, so path stays empty and is stored like that. For
        // "missing" the path is built but no file is written, and for "text" a file with a
        // picture's name holds plain words, so its extension can't give it away.
        if (setting == QLatin1String("picture")) {
            path = writeBandsPicture(db.folder());
        } else if (setting == QLatin1String("missing")) {
            path = db.folder() + QStringLiteral("/no-esta.png");
        } else if (setting == QLatin1String("text")) {
            path = db.folder() + QStringLiteral("/falso.png");
            // The file object ends with this block, which closes it and writes out the text before
            // the window tries to load it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("esto no es una imagen");
        }
        if (setting == QLatin1String("no row"))
            db.exec("DELETE FROM Config");
        else
            db.exec("UPDATE Config SET WallPaper = ?", {path});

        MenuBrasko main;
        open(main);

        if (boxText.isEmpty()) {
            QCOMPARE(messages.texts(), QStringList());
        } else {
            QCOMPARE(messages.count(), 1);
            // Only the two file errors carry a %1, filled with the path in the platform's own
            // separators. The text for a missing row has no place marker, and calling arg() on it
            // would just raise a warning.
            QCOMPARE(messages.last().text, boxText.contains(QLatin1String("%1"))
                                               ? boxText.arg(QDir::toNativeSeparators(path))
                                               : boxText);
            QCOMPARE(messages.last().title, boxTitle);
            QCOMPARE(int(messages.last().icon), boxIcon);
        }
        QCOMPARE(bool(main.windowState() & Qt::WindowMaximized), maximised);
        // The initial size is given in twips and converted with the window itself as reference, so
        // the expected pixels follow its resolution.
        if (!maximised)
            QCOMPARE(main.size(), QSize(Twips::toPixelsX(MenuBrasko::initialWidthTwips, &main),
                                        Twips::toPixelsY(MenuBrasko::initialHeightTwips, &main)));
        const QImage picture = main.picture().toImage();
        // Images are compared by content. The configured picture must differ from the built-in
        // one, and each failure must fall back to exactly that one.
        QCOMPARE(picture == ShellArtwork::background().toImage(), builtIn);
        // Whatever the picture, it covers the whole inner area: its corners
        // are the area's corners.
        const QImage shown = background(main);
        QCOMPARE(shown.size(), main.mdiArea()->viewport()->size());
        for (const QPoint& corner : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
            // Samples one pixel inside each corner. With an area 800 wide, x is 1 on the left and
            // 797 + 1 = 798 on the right, where the last column is 799. The picture itself is read
            // at its true corners, such as 0 and 199 for a width of 200.
            const QPoint at(corner.x() * (shown.width() - 3) + 1, corner.y() * (shown.height() - 3) + 1);
            const QPoint from(corner.x() * (picture.width() - 1), corner.y() * (picture.height() - 1));
            QVERIFY2(near(shown.pixel(at), picture.pixelColor(from)),
                     qPrintable(QStringLiteral("corner %1,%2").arg(at.x()).arg(at.y())));
        }
    }

    // Pictures smaller than the area, larger, and more than twice as large
    // (scaled once for the size rather than drawn stretched).
    void wallpaperIsStretchedNotCropped_data() {
        QTest::addColumn<QSize>("picture");
        QTest::newRow("enlarged") << QSize(200, 100);
        QTest::newRow("reduced") << QSize(1000, 500);
        QTest::newRow("reduced to less than half") << QSize(2400, 1200);
    }

    void wallpaperIsStretchedNotCropped() {
        QFETCH(QSize, picture);
        RecordingMessageService messages;
        TestDatabase db;
        db.exec("UPDATE Config SET WallPaper = ?", {writeBandsPicture(db.folder(), picture)});
        MenuBrasko main;
        open(main);

        // An invalid QSize() stands for maximised. The window thus goes from maximised to wide and
        // low, then to narrow and tall, and back to maximised, which shows that a picture once
        // scaled down is not what gets enlarged again.
        for (const QSize& size : {QSize(), QSize(700, 300), QSize(360, 520), QSize()}) {
            if (size.isValid()) {
                main.showNormal();
                main.resize(size);
            } else {
                main.showMaximized();
            }
            const QImage image = background(main);
            QCOMPARE(image.size(), main.mdiArea()->viewport()->size());
            // Samples lie 8 pixels or more inside each band, away from the blended borders. For a
            // width of 700, band 1 spans 175 to 349 and is read at 175 + 8 = 183 and 350 - 9 =
            // 341.
            const int w = image.width(), h = image.height();
            // Each band fills its quarter of the width, on the top and the
            // bottom row: distorted, neither cropped nor letter-boxed.
            for (int i = 0; i < kBands.size(); ++i)
                for (int x : {i * w / 4 + 8, (i + 1) * w / 4 - 9})
                    for (int y : {1, h - 2})
                        QVERIFY2(near(image.pixel(x, y), kBands[i]),
                                 qPrintable(QStringLiteral("band %1 at %2,%3 of %4x%5")
                                                .arg(i)
                                                .arg(x)
                                                .arg(y)
                                                .arg(w)
                                                .arg(h)));
        }
        // Minimising and restoring must raise no message either.
        main.showMinimized();
        main.showNormal();
        QCOMPARE(messages.count(), 0);
    }

    void openingAScreen() {
        OpenShell shell(this, "Client_Crud");
        MenuBrasko& main = *shell.main;

        action(main, "ClientCreate")->trigger();

        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QMdiSubWindow* frame = main.mdiArea()->subWindowList().first();
        auto* screen = qobject_cast<FakeScreen*>(frame->widget());
        QVERIFY(screen);
        // Screens are looked up by class name, not by the command that opened them.
        QCOMPARE(main.screenOf(QStringLiteral("Client_Crud")), screen);
        QVERIFY(frame->isVisible());
        QCOMPARE(main.mdiArea()->activeSubWindow(), frame);
        QCOMPARE(screen->windowTitle(), QStringLiteral("Nuevo Cliente"));
        QCOMPARE(child<QPushButton>(screen, "BtnCreate")->text(), QStringLiteral("CREAR CLIENTE"));
        QVERIFY(!shown(screen, "FrmClient"));

        // A fixed window without close, minimise or maximise buttons...
        QCOMPARE(screen->size(), QSize(480, 320));
        // Equal minimum and maximum sizes are what make the frame impossible to resize.
        QCOMPARE(frame->minimumSize(), frame->maximumSize());
        const Qt::WindowFlags buttons =
            Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
        QCOMPARE(frame->windowFlags() & buttons, Qt::WindowFlags());
        QVERIFY(frame->windowFlags() & Qt::WindowTitleHint);
        // ... centred in the inner area.
        QCOMPARE(frame->pos(), centred(main, frame));

        // A screen that changes its height takes its frame along.
        const int titleAndBorders = frame->height() - screen->height();
        // The height of title and borders was measured before this change, so the frame must grow
        // or shrink by exactly as much as the screen. At 96 dots per inch and 1440 twips per inch,
        // 6000 twips are 400 pixels.
        ScreenSupport::setScreenHeight(screen, 6000);
        QCOMPARE(screen->height(), Twips::toPixelsY(6000, screen));
        QTRY_COMPARE(frame->height(), screen->height() + titleAndBorders);
        // The fixed limits have to move with the new height; otherwise the frame could not have
        // followed, or would have become resizable.
        QCOMPARE(frame->minimumSize(), frame->maximumSize());

        // The Clientes menu lists the open screen, checked as the active one.
        emit main.menu(QStringLiteral("Client"))->aboutToShow();
        const QList<QAction*> entries = main.menu(QStringLiteral("Client"))->actions();
        // The menu's own five entries take indexes 0 to 4, then come a second separator and the
        // open screen. Emitting aboutToShow brings the list up to date without popping the menu
        // up.
        QCOMPARE(entries.size(), 7);
        QVERIFY(entries[3]->isSeparator());
        QCOMPARE(entries[4]->objectName(), QStringLiteral("AppExit"));
        QVERIFY(entries[5]->isSeparator());
        // Only the end of the text is compared, so something may stand before the title.
        QVERIFY(entries[6]->text().endsWith(QStringLiteral("Nuevo Cliente")));
        QVERIFY(entries[6]->isCheckable() && entries[6]->isChecked());
        QCOMPARE(shell.messages.count(), 0);
    }

    void openScreenIsReusedInTheNewMode() {
        OpenShell shell(this, "Client_Crud");
        MenuBrasko& main = *shell.main;

        action(main, "ClientChange")->trigger();
        auto* screen = qobject_cast<FakeScreen*>(main.screenOf(QStringLiteral("Client_Crud")));
        QVERIFY(screen);
        QCOMPARE(screen->searchFills, 1);
        // Selects another search option and moves the frame away, so that the later checks on
        // Opdoc and on the centred position can fail if switching modes resets nothing.
        child<QRadioButton>(screen, "OpName")->setChecked(true);
        QMdiSubWindow* frame = main.mdiArea()->subWindowList().first();
        frame->move(3, 4);  // moved away by the user

        action(main, "ClientCreate")->trigger();
        // The create command hides the search panel and leaves the rest.
        QCOMPARE(child<QPushButton>(screen, "BtnCreate")->text(), QStringLiteral("CREAR CLIENTE"));
        QVERIFY(!shown(screen, "FrmClient"));

        // Another command, through the handler the other screens use.
        QCOMPARE(ScreenOpening::open(QStringLiteral("ClientDelete")), screen);

        QCOMPARE(m_made, 1);
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QCOMPARE(screen->windowTitle(), QStringLiteral("Eliminar Datos del Cliente"));
        QCOMPARE(child<QPushButton>(screen, "BtnCreate")->text(),
                 QStringLiteral("ELIMINAR CLIENTE"));
        QVERIFY(shown(screen, "FrmClient"));
        QVERIFY(!shown(screen, "FrmBody"));
        QVERIFY(child<QRadioButton>(screen, "Opdoc")->isChecked());
        // The first fill came from ClientChange and the second from ClientDelete, so ClientCreate
        // in between did not fill the search.
        QCOMPARE(screen->searchFills, 2);
        QCOMPARE(frame->pos(), centred(main, frame));
        QCOMPARE(shell.messages.count(), 0);
    }

    void salesModeIsSetAfterShowing() {
        OpenShell shell(this, "InvoiceAndQuotation");
        MenuBrasko& main = *shell.main;

        action(main, "quotation")->trigger();
        auto* screen =
            qobject_cast<FakeScreen*>(main.screenOf(QStringLiteral("InvoiceAndQuotation")));
        QVERIFY(screen);
        // Without this check the next one would prove little, because the recorded type would also
        // be empty if the screen had never been shown.
        QVERIFY(screen->shownOnce);
        QVERIFY(screen->typeWhenFirstShown.isEmpty());  // the screen loaded before knowing its mode
        QCOMPARE(screen->GType_operation, QStringLiteral("Cotización"));
        QVERIFY(!shown(screen, "frmPagos"));

        // The same screen changes from quotation to invoice, and the payments frame that was
        // hidden for the quotation appears.
        action(main, "invoice")->trigger();
        QCOMPARE(main.screenOf(QStringLiteral("InvoiceAndQuotation")), screen);
        QCOMPARE(screen->GType_operation, QStringLiteral("Factura"));
        QCOMPARE(child<QPushButton>(screen, "BtnCreate")->text(), QStringLiteral("FACTURAR"));
        QVERIFY(shown(screen, "frmPagos"));
    }

    void closedScreenIsLoadedAgain() {
        OpenShell shell(this, "Client_Crud");
        MenuBrasko& main = *shell.main;

        QPointer<QWidget> first = ScreenOpening::open(QStringLiteral("ClientChange"));
        QVERIFY(first);
        ScreenSupport::closeScreen(first);  // its own SALIR button
        // The QPointer turns null when the widget is really deleted, which may happen only once
        // events are processed.
        QTRY_VERIFY(first.isNull());
        QVERIFY(!main.screenOf(QStringLiteral("Client_Crud")));
        emit main.menu(QStringLiteral("Client"))->aboutToShow();
        QCOMPARE(main.menu(QStringLiteral("Client"))->actions().size(), 5);  // no screen listed

        QWidget* second = ScreenOpening::open(QStringLiteral("ClientCreate"));
        QVERIFY(second);
        // Counting the fakes is more reliable than comparing pointers, since a new screen may get
        // the address of the deleted one.
        QCOMPARE(m_made, 2);
        QCOMPARE(second->windowTitle(), QStringLiteral("Nuevo Cliente"));
    }

    void closingTheMainWindowClosesItsScreens_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("close box") << "close";
        QTest::newRow("Salir command") << "command";
        QTest::newRow("Ctrl+Q") << "keys";
    }

    void closingTheMainWindowClosesItsScreens() {
        QFETCH(QString, how);
        OpenShell shell(this, "Client_Crud");
        MenuBrasko& main = *shell.main;
        QPointer<QWidget> screen = ScreenOpening::open(QStringLiteral("ClientCreate"));
        QVERIFY(screen);

        if (how == QLatin1String("close")) {
            QVERIFY(main.close());
        } else if (how == QLatin1String("command")) {
            QCOMPARE(action(main, "AppExit")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
            action(main, "AppExit")->trigger();
        } else {
            // The command works from the keyboard, also with its menu hidden.
            main.menu(QStringLiteral("Client"))->menuAction()->setVisible(false);
            // A shortcut fires only in an active window, so the case waits for that. The key goes
            // to the focused widget, or to the main window when nothing has the focus.
            QVERIFY(QTest::qWaitForWindowActive(&main));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main, Qt::Key_Q,
                            Qt::ControlModifier);
        }

        QTRY_VERIFY(screen.isNull());
        QVERIFY(!main.isVisible());
        // Hiding the main window is not enough: another visible top-level window would keep the
        // program running.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        QCOMPARE(shell.messages.count(), 0);
    }

    // A create mode shortens its screen (the search panel is hidden); the
    // screen is centred at the size the mode gave it, also when an open
    // screen is switched to creating.
    void createScreensAreCentred_data() {
        // An empty "before" means that the command opens a fresh screen; the last row first opens
        // the same screen for modifying.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("command");
        QTest::newRow("client") << QString() << "ClientCreate";
        QTest::newRow("provider") << QString() << "CreateProvider";
        QTest::newRow("user") << QString() << "CreateUsers";
        QTest::newRow("client, from modifying") << "ClientChange" << "ClientCreate";
    }
    void createScreensAreCentred() {
        QFETCH(QString, before);
        QFETCH(QString, command);
        OpenShell shell(this);
        MenuBrasko& main = *shell.main;
        if (!before.isEmpty()) QVERIFY(ScreenOpening::open(before));
        QWidget* screen = ScreenOpening::open(command);
        QVERIFY(screen);
        QMdiSubWindow* frame = main.mdiArea()->activeSubWindow();
        QCOMPARE(frame->widget(), screen);
        // The search panel is called FrmUser on the user screen and FrmClient on the others, so
        // its name is chosen by looking for the first.
        QVERIFY(!shown(screen, screen->findChild<QWidget*>(QStringLiteral("FrmUser")) ? "FrmUser" : "FrmClient"));
        QCOMPARE(frame->pos(), centred(main, frame));
    }

    // Inside the maximised main window on a 1366 x 768 screen, the payments
    // screen shows whole, its own title bar included. The offscreen window has
    // no title bar of its own and no desktop panel beside it: 62 pixels stand
    // for them.
    void paymentsScreenFitsA1366x768Screen() {
        OpenShell shell(this);
        MenuBrasko& main = *shell.main;
        // The window leaves the maximised state first, so that the geometry set next is the one in
        // force: 768 - 62 = 706 pixels high.
        main.showNormal();
        main.setGeometry(0, 0, 1366, 768 - 62);
        QTRY_COMPARE(main.height(), 768 - 62);
        QWidget* screen = ScreenOpening::open(QStringLiteral("EndProyect"));
        QVERIFY(screen);
        QMdiSubWindow* frame = main.mdiArea()->activeSubWindow();
        // A frame's geometry is relative to the viewport, so a rectangle starting at 0,0 can be
        // compared with it directly. Touching the edge still counts as inside.
        const QRect room(QPoint(), main.mdiArea()->viewport()->size());
        QVERIFY2(room.contains(frame->geometry()),
                 qPrintable(QStringLiteral("frame %1x%2 at %3,%4 in %5x%6")
                                .arg(frame->width())
                                .arg(frame->height())
                                .arg(frame->x())
                                .arg(frame->y())
                                .arg(room.width())
                                .arg(room.height())));
        QVERIFY(frame->height() > screen->height());  // the title bar is part of it
    }

    // Ending the program asks for each screen with unsaved work; a screen the
    // user keeps open keeps the program running.
    void quittingAsksForEachUnsavedScreen() {
        // Set up by hand instead of with OpenShell, because this database is created with an
        // argument.
        RecordingMessageService messages;
        TestDatabase db(true);
        withWallpaper(db);
        MenuBrasko main;
        open(main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QWidget* sale = ScreenOpening::open(QStringLiteral("SaleEasy"));
        // Typing a description is enough to give the sale unsaved work.
        child<QPlainTextEdit>(sale, "TxtDescripProject")->setPlainText(QStringLiteral("AJUSTE DE PUERTA"));
        QWidget* quotation = ScreenOpening::open(QStringLiteral("quotation"));
        QPointer<QWidget> saleLeft(sale);
        QPointer<QWidget> quotationLeft(quotation);
        child<QComboBox>(quotation, "CbnSearch")->setEditText(QStringLiteral("80123456"));
        click(quotation, "BtnSearch");
        for (const auto& [name, text] : {std::pair{"CbnImputs", "TABLERO MDF"}, std::pair{"CbnMeasure", "15 MM 1.83 X 2.44 M"}}) {
            auto* list = child<QComboBox>(quotation, name);
            // The focus moves before the text is set, so the field filled before it receives its
            // focus-out event, as when a user tabs through the form. The move to TxtQuanty does
            // the same for CbnMeasure.
            list->setFocus(Qt::TabFocusReason);
            list->setEditText(QString::fromUtf8(text));
        }
        child<QLineEdit>(quotation, "TxtQuanty")->setFocus(Qt::TabFocusReason);
        child<QLineEdit>(quotation, "TxtQuanty")->setText(QStringLiteral("1"));
        auto* offers = child<FlexGrid>(quotation, "GridList_Input");
        QCOMPARE(offers->Rows(), 3);
        emit offers->cellClicked(1, 5);
        QCOMPARE(child<FlexGrid>(quotation, "GridList_Operative")->Rows(), 2);
        // With nothing recorded so far, the texts checked below are the closing questions alone.
        QCOMPARE(messages.count(), 0);

        // One No and one Yes: both screens are asked, the quotation closes and the sale stays, and
        // that one refusal keeps the main window open.
        messages.answers = {MessageService::No, MessageService::Yes};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(messages.texts(), (QStringList{"¿Desea salir sin guardar?", "¿Desea salir sin guardar?"}));
        QVERIFY(main.isVisible());
        QVERIFY(saleLeft && saleLeft->isVisible());
        QTRY_VERIFY(quotationLeft.isNull());

        messages.answers = {MessageService::Yes};
        QVERIFY(main.close());
        QTRY_VERIFY(saleLeft.isNull());
        // Two questions from the first attempt and one from the second, since only the sale was
        // still open.
        QCOMPARE(messages.count(), 3);
    }

    // Once shown, the main window holds the keyboard: Alt+C opens "&Clientes".
    void shownWindowTakesTheKeyboard() {
        OpenShell shell(this);
        MenuBrasko& main = *shell.main;
        // The key press below needs an active window, so activation is awaited first.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&main));
        QMenu* clients = main.menu(QStringLiteral("Client"));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main, Qt::Key_C,
                        Qt::AltModifier);
        QTRY_VERIFY(clients->isVisible());
        // An open popup takes keyboard and mouse input, so it is closed before the case ends.
        clients->close();
    }
};

// Supplies main() with a QApplication, which widgets need, and runs the cases. The .moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMenuBrasko)
#include "tst_menubrasko.moc"
