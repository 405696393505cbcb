#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPainter;

namespace Ui {
class MenuBrasko;
}

// The main window: a multiple-document frame whose menu commands open the
// working screens, with the wallpaper, the status bar and the clock.
class MenuBrasko : public QMainWindow {
    Q_OBJECT

public:
    explicit MenuBrasko(QWidget* parent = nullptr);
    ~MenuBrasko() override;

    // Runs once, before the window is first shown: starts the clock, reads
    // the configuration, maximises the window and loads the wallpaper.
    void Load();
    // Today's sales, money received today, what clients owe and the
    // invoices waiting for their reconciliation, in the status bar
    // (LblGlance); hidden for the query role, which does not sell.
    // The figures are read once the window has painted, so that it shows
    // at once, and again whenever a screen is closed, since it may have
    // recorded a sale or a payment.
    void showGlance(const QString& roleAlias);

    // Runs a menu command (the action's objectName, e.g. "ClientCreate"):
    // loads its screen if it is not open, centres it and puts it in the
    // command's mode. nullptr when the command's screen is not available.
    QWidget* openScreen(const QString& command);
    // The open screen of a class ("Client_Crud"), or nullptr.
    QWidget* screenOf(const QString& screenClass) const;

    QMdiArea* mdiArea() const;
    QMenu* menu(const QString& name) const;
    // The picture stretched over the inner area: the configured wallpaper,
    // or the built-in picture when that could not be loaded.
    QPixmap picture() const;

    // Initial size, in twips.
    static constexpr int initialWidthTwips = 12480;
    static constexpr int initialHeightTwips = 4710;

public slots:
    // Clock tick: the time of day into LblHours.
    void Tm_In_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildStatusBar();
    void placeInitially();
    bool loadPicture(const QString& path);
    // Stretches the picture over the inner area, ignoring its proportions,
    // as the area is painted.
    void Resize(QPainter& painter);
    void refreshCommands();
    void rebuildWindowList();
    QMdiSubWindow* frameFor(const QString& screenClass) const;
    // Centres the frame, at the size its screen has now, in the inner area.
    void centre(QMdiSubWindow* frame);

    Ui::MenuBrasko* ui;
    QTimer* Tm_In;
    QLabel* LblHours = nullptr;
    // The configured wallpaper once loaded; null for the built-in picture.
    QPixmap m_picture;
    // The picture scaled for an area less than half its size.
    QPixmap m_stretched;
    qint64 m_stretchedFrom = 0;
    QHash<QString, QPointer<QMdiSubWindow>> m_frames;
    // Reads the figures for m_glanceRole into LblGlance.
    void readGlance();
    // The role whose figures the status bar shows; null before the login.
    QString m_glanceRole;
    bool m_glanceDue = false;
    QList<QAction*> m_windowList;
};
