/*
 * Fills and styles the widgets the price screens share and turns stored prices into text. Nothing
 * is kept between calls: each screen passes in its own widgets, calling prepareGrid before it
 * fills the grid and finishGrid after. historyText builds its lines from shownPrice and
 * changePercent.
 */
#include "price_list_form.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QStringList>

#include "c_general_procedures.h"
#include "colors.h"
#include "flex_grid.h"
#include "formats.h"
#include "screen_support.h"
#include "supply_measure_lists.h"

void PriceListForm::fillProvidersAndSupplies(QComboBox* provider, QComboBox* imputs) {
    C_General_Procedures::FillList(provider, QStringLiteral("Provider"),
                                   QStringLiteral("Add_Name"));
    ScreenSupport::resetList(provider);
    SupplyMeasureLists::fillSupplies(imputs);
}

void PriceListForm::prepareGrid(FlexGrid* grid) {
    grid->setHeadings({QStringLiteral("Proveedor"), QStringLiteral("Insumo"),
                       QStringLiteral("Medida"), QStringLiteral("Descripción"),
                       QStringLiteral("Valor")});
    C_General_Procedures::spreadColumns(grid);
}

void PriceListForm::finishGrid(QWidget* screen, FlexGrid* grid) {
    C_General_Procedures::spreadColumns(grid, 400);
    // Every column in view when the main window has the room.
    ScreenSupport::widenForColumns(screen, grid);
    // Spread again, because widening the screen may have changed the width the columns have to
    // fill.
    C_General_Procedures::spreadColumns(grid, 400);
    C_General_Procedures::pvSetColors(grid, Palette::BandBase, Palette::BandStripe);
}

void PriceListForm::styleLabels(const QList<QLabel*>& help, QLabel* general) {
    for (QLabel* label : help) ScreenSupport::styleHelpLabel(label);
    ScreenSupport::styleGeneralLine(general);
}

QString PriceListForm::priceText(const QVariant& price) {
    bool ok = false;
    const double value = price.toDouble(&ok);
    // What does not convert to a number is given back as its own text, not as 0.
    return ok ? Formats::number(value) : price.toString();
}

QString PriceListForm::shownPrice(double price) {
    // A price equal to its own rounding is whole: 1500 gets no decimals, 1500.5 gets two.
    const bool whole = price == double(Formats::roundHalfEven(price));
    return QLocale().toString(price, 'f', whole ? 0 : 2);
}

QString PriceListForm::changePercent(double before, double after) {
    if (before <= 0) return QString();
    const double percent = (after - before) * 100.0 / before;
    // Only the plus is added by hand, since the locale writes the minus: 200 to 250 gives +25 with
    // one decimal, and no change gives zero without a sign.
    return (percent > 0 ? QStringLiteral("+") : QString()) + QLocale().toString(percent, 'f', 1) +
           QStringLiteral(" %");
}

QString PriceListForm::historyText(const RowTable& history) {
    QStringList lines;
    for (int r = 0; r < history.rowCount(); ++r) {
        const QString when = Formats::shortDateFromIso(history.text(0, r));
        const QString who = history.text(1, r).isEmpty() ? QStringLiteral("?") : history.text(1, r);
        const double after = history.value(3, r).toDouble();
        // A null earlier price would read as 0 below, so such an entry shows its one price and no
        // arrow.
        if (history.value(2, r).isNull()) {
            lines << QStringLiteral("%1 %2: %3").arg(when, who, shownPrice(after));
            continue;
        }
        const double before = history.value(2, r).toDouble();
        const QString percent = changePercent(before, after);
        // The texts go into one arg call, which replaces in a single pass, so a percent sign
        // inside a name is not taken for a placeholder.
        lines << QStringLiteral("%1 %2: %3 → %4%5")
                     .arg(when, who, shownPrice(before), shownPrice(after),
                          percent.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(percent));
    }
    return lines.join(QLatin1Char('\n'));
}
