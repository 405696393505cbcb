#include "menubrasko.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTime>

#include "c_general_procedures.h"
#include "error_reports.h"
#include "screen_catalog.h"
#include "screen_modes.h"
#include "screen_support.h"
#include "screen_opening.h"
#include "shell_artwork.h"
#include "twips.h"
#include "c_cartera.h"
#include "formats.h"
#include "ui_menubrasko.h"
#include "wallpaper_cache.h"

namespace {

const int kStatusBarTwips = 495;

QLabel* statusLabel(QWidget* parent, const char* name, const QString& text, bool value) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(value ? 11.25 : 9.75);
    font.setBold(value);
    label->setFont(font);
    if (value) {
        // Bold dark blue on the bar's own background, in a thin box.
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Box);
        label->setStyleSheet(
            QStringLiteral("QLabel { color: rgb(0, 0, 64); background: transparent; "
                           "border: 1px solid rgb(120, 128, 140); padding: 0 8px; }"));
        label->setMinimumWidth(Twips::toPixelsX(1800, parent));
    } else {
        label->setStyleSheet(
            QStringLiteral("QLabel { background: transparent; padding: 0 2px 0 8px; }"));
    }
    return label;
}

// The locale's long time format without the time zone: hours, minutes and
// seconds as the user's regional settings write them.
QString clockFormat() {
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*\\(?\\bt+\\b\\)?")));
    return format.trimmed();
}

}  // namespace

MenuBrasko::MenuBrasko(QWidget* parent)
    : QMainWindow(parent), ui(new Ui::MenuBrasko), Tm_In(new QTimer(this)) {
    ui->setupUi(this);
    // The inner area shows the picture, painted by Resize as the area is.
    ui->mdiArea->setBackground(Qt::NoBrush);
    ui->mdiArea->viewport()->installEventFilter(this);

    Tm_In->setObjectName(QStringLiteral("Tm_In"));
    Tm_In->setInterval(1000);
    connect(Tm_In, &QTimer::timeout, this, &MenuBrasko::Tm_In_Timer);

    buildStatusBar();

    for (const ScreenMode& mode : ScreenModes::all()) {
        QAction* action = findChild<QAction*>(mode.command);
        if (!action) continue;
        const QString command = mode.command;
        connect(action, &QAction::triggered, this, [this, command] { openScreen(command); });
    }
    for (QMenu* m : ui->menubar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        connect(m, &QMenu::aboutToShow, this, &MenuBrasko::refreshCommands);
    // Ends the program (closing every screen), also for a role whose
    // menus hide the command: the window itself carries its shortcut.
    connect(ui->AppExit, &QAction::triggered, this, &QWidget::close);
    addAction(ui->AppExit);
    connect(ui->Client, &QMenu::aboutToShow, this, &MenuBrasko::rebuildWindowList);
    connect(ui->mdiArea, &QMdiArea::subWindowActivated, this, &MenuBrasko::rebuildWindowList);
    refreshCommands();

    ScreenOpening::setHandler([this](const QString& command) { return openScreen(command); });
    placeInitially();
}

MenuBrasko::~MenuBrasko() {
    ScreenOpening::setHandler(nullptr);
    // The frame hides its children as it goes; nothing may call back here.
    disconnect(ui->mdiArea, nullptr, this, nullptr);
    for (QMdiSubWindow* frame : ui->mdiArea->subWindowList()) disconnect(frame, nullptr, this, nullptr);
    ui->mdiArea->viewport()->removeEventFilter(this);
    delete ui;
}

void MenuBrasko::buildStatusBar() {
    QStatusBar* bar = ui->Status_Bar;
    bar->setFixedHeight(Twips::toPixelsY(kStatusBarTwips, this));
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setBrush(QPalette::Window, ShellArtwork::statusBarBrush());
    bar->setPalette(palette);
    bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
    bar->setContentsMargins(0, 0, Twips::toPixelsX(120, this), 0);

    bar->addWidget(statusLabel(bar, "LblUser", QStringLiteral("Usuario"), false));
    bar->addWidget(statusLabel(bar, "Lbl_Value_User", QString(), true));
    bar->addWidget(statusLabel(bar, "LblRoll", QStringLiteral("Perfil"), false));
    bar->addWidget(statusLabel(bar, "Lbl_Value_Roll", QString(), true));
    QLabel* glance = statusLabel(bar, "LblGlance", QString(), false);
    glance->hide();
    bar->addWidget(glance, 1);
    LblHours = statusLabel(bar, "LblHours", QString(), true);
    bar->addPermanentWidget(LblHours);
}

void MenuBrasko::showGlance(const QString& roleAlias) {
    m_glanceRole = roleAlias;
    auto* label = findChild<QLabel*>(QStringLiteral("LblGlance"));
    if (label && roleAlias == QLatin1String("CON")) label->hide();
    // Read after the inner area's next paint (see eventFilter), or now when
    // the window is not on screen.
    m_glanceDue = true;
    if (isVisible())
        ui->mdiArea->viewport()->update();
    else
        readGlance();
}

void MenuBrasko::readGlance() {
    m_glanceDue = false;
    auto* label = findChild<QLabel*>(QStringLiteral("LblGlance"));
    if (!label || m_glanceRole.isNull() || m_glanceRole == QLatin1String("CON")) return;
    const C_Cartera::Glance g = C_Cartera::Figures(QDate::currentDate());
    const auto pesos = [](qint64 v) { return v == 0 ? QStringLiteral("0") : Formats::money(v); };
    label->setText(QStringLiteral("Ventas hoy: $ %1 · Recibido hoy: $ %2 · Cartera: $ %3 · Por conciliar: %4")
                       .arg(pesos(g.salesToday), pesos(g.receivedToday), pesos(g.owed))
                       .arg(g.toReconcile));
    label->show();
}

void MenuBrasko::placeInitially() {
    resize(Twips::toPixelsX(initialWidthTwips, this), Twips::toPixelsY(initialHeightTwips, this));
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(), size());
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

void MenuBrasko::Load() {
    Tm_In->start();
    // A missing row has been reported by Config; the window keeps its
    // initial size and the built-in picture.
    const RowTable config = C_General_Procedures::Config();
    if (!config.isEmpty()) {
        // Without a window manager nothing honours the maximised state, so
        // the window also takes the whole available area itself.
        if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->availableGeometry());
        setWindowState(windowState() | Qt::WindowMaximized);
        loadPicture(config.text(0, 0));
    }
}

bool MenuBrasko::loadPicture(const QString& path) {
    // No wallpaper configured: the built-in picture stays, and there is
    // nothing to report.
    if (path.trimmed().isEmpty()) return false;
    DbError error;
    error.kind = DbError::Other;
    QPixmap picture;
    if (!QFileInfo(path).isFile()) {
        error.number = 53;
        error.description =
            QStringLiteral("No se ha encontrado el archivo %1").arg(QDir::toNativeSeparators(path));
    } else if ((picture = WallpaperCache::take(path)).isNull()) {
        error.number = 481;
        error.description =
            QStringLiteral("Imagen no válida: %1").arg(QDir::toNativeSeparators(path));
    }
    if (picture.isNull()) {
        ErrorReports::readError(error, QString());
        return false;
    }
    m_picture = picture;
    return true;
}

QPixmap MenuBrasko::picture() const {
    // The built-in one is painted only when it is shown.
    return m_picture.isNull() ? ShellArtwork::background() : m_picture;
}

void MenuBrasko::Resize(QPainter& painter) {
    // Drawn stretched where the area is being painted, rather than kept as a
    // stretched copy: a window passes through several sizes on its way to
    // the screen, and a copy of the whole picture costs more than painting
    // the area. A picture shrunk to less than half is scaled once for the
    // size instead, so that its detail is averaged rather than skipped.
    QWidget* viewport = ui->mdiArea->viewport();
    const QSize inner = viewport->size();
    const QPixmap shown = picture();
    if (inner.isEmpty() || shown.isNull()) return;
    if (inner.width() * 2 >= shown.width() && inner.height() * 2 >= shown.height()) {
        m_stretched = QPixmap();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(viewport->rect(), shown);
        return;
    }
    if (inner != m_stretched.size() || shown.cacheKey() != m_stretchedFrom) {
        m_stretched = shown.scaled(inner, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_stretchedFrom = shown.cacheKey();
    }
    painter.drawPixmap(0, 0, m_stretched);
}

bool MenuBrasko::eventFilter(QObject* watched, QEvent* event) {
    // Before the area paints its (empty) background and its screens' frames.
    if (watched == ui->mdiArea->viewport() && event->type() == QEvent::Paint) {
        QPainter painter(ui->mdiArea->viewport());
        Resize(painter);
        if (m_glanceDue) {
            m_glanceDue = false;
            QMetaObject::invokeMethod(this, &MenuBrasko::readGlance, Qt::QueuedConnection);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MenuBrasko::Tm_In_Timer() {
    // Worked out once: the program's locale does not change while it runs.
    static const QString format = clockFormat();
    LblHours->setText(QLocale().toString(QTime::currentTime(), format));
}

QMdiArea* MenuBrasko::mdiArea() const {
    return ui->mdiArea;
}

QMenu* MenuBrasko::menu(const QString& name) const {
    return ui->menubar->findChild<QMenu*>(name, Qt::FindDirectChildrenOnly);
}

QMdiSubWindow* MenuBrasko::frameFor(const QString& screenClass) const {
    QMdiSubWindow* frame = m_frames.value(screenClass);
    // A screen closed through its own button is gone (or about to go).
    if (!frame || !frame->widget() || frame->isHidden()) return nullptr;
    return frame;
}

QWidget* MenuBrasko::screenOf(const QString& screenClass) const {
    QMdiSubWindow* frame = frameFor(screenClass);
    return frame ? frame->widget() : nullptr;
}

QWidget* MenuBrasko::openScreen(const QString& command) {
    const ScreenMode* mode = ScreenModes::find(command);
    if (!mode) return nullptr;

    QMdiSubWindow* frame = frameFor(mode->screen);
    if (!frame) {
        QWidget* created = ScreenCatalog::create(mode->screen);
        if (!created) return nullptr;
        // The screen keeps the size it was drawn at; its frame follows it
        // and cannot be resized, minimised, maximised or closed by the user.
        created->setFixedSize(created->testAttribute(Qt::WA_Resized) ? created->size()
                                                                     : created->sizeHint());
        frame = new QMdiSubWindow(nullptr,
                                  Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setWidget(created);
        if (frame->layout()) frame->layout()->setSizeConstraint(QLayout::SetFixedSize);
        ui->mdiArea->addSubWindow(frame);
        m_frames.insert(mode->screen, frame);
        // Read once the screen has gone, not while it is being taken down.
        connect(frame, &QObject::destroyed, this, &MenuBrasko::readGlance, Qt::QueuedConnection);
    }
    centre(frame);

    QWidget* shown = frame->widget();
    ScreenModes::apply(shown, *mode, [this, frame, shown] {
        shown->show();
        frame->show();
        ui->mdiArea->setActiveSubWindow(frame);
    });
    // The mode may have changed the screen's size (a create mode hides the
    // search panel and shortens the screen): centred for the size it has now.
    centre(frame);
    ScreenSupport::focusFirstField(shown);
    rebuildWindowList();
    return shown;
}

void MenuBrasko::centre(QMdiSubWindow* frame) {
    frame->adjustSize();
    const QSize inner = ui->mdiArea->viewport()->size();
    frame->move((inner.width() - frame->width()) / 2, (inner.height() - frame->height()) / 2);
}

void MenuBrasko::refreshCommands() {
    for (const ScreenMode& mode : ScreenModes::all())
        if (QAction* action = findChild<QAction*>(mode.command))
            action->setEnabled(ScreenCatalog::isAvailable(mode.screen));
}

void MenuBrasko::rebuildWindowList() {
    // The old entries may be the one being triggered right now.
    for (QAction* a : m_windowList) {
        ui->Client->removeAction(a);
        a->deleteLater();
    }
    m_windowList.clear();

    QList<QMdiSubWindow*> frames;
    for (QMdiSubWindow* f : ui->mdiArea->subWindowList())
        if (!f->isHidden() && f->widget()) frames << f;
    if (frames.isEmpty()) return;

    auto* separator = new QAction(ui->Client);
    separator->setSeparator(true);
    ui->Client->addAction(separator);
    m_windowList << separator;
    int number = 1;
    for (QMdiSubWindow* f : frames) {
        auto* entry = new QAction(
            QStringLiteral("&%1 %2").arg(number++).arg(f->widget()->windowTitle()), ui->Client);
        entry->setCheckable(true);
        entry->setChecked(f == ui->mdiArea->activeSubWindow());
        QPointer<QMdiSubWindow> target(f);
        connect(entry, &QAction::triggered, this, [this, target] {
            if (target) ui->mdiArea->setActiveSubWindow(target);
        });
        ui->Client->addAction(entry);
        m_windowList << entry;
    }
}

void MenuBrasko::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The login hides itself right after showing this window: once that is
    // done, take the keyboard so the menus answer their Alt letters at once.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) return;
        activateWindow();
        raise();
        if (!ui->mdiArea->activeSubWindow()) setFocus(Qt::ActiveWindowFocusReason);
    });
}

void MenuBrasko::closeEvent(QCloseEvent* event) {
    // Every open screen closes with the main window; with no window left
    // the application ends. A screen with unsaved work asks first, and one
    // the user keeps open keeps the program running.
    ui->mdiArea->closeAllSubWindows();
    for (QMdiSubWindow* frame : ui->mdiArea->subWindowList()) {
        if (!frame->isHidden()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}
