#pragma once

#include <coloanestat.h>

#include <decimal.h>
#include <report.h>

#include <QHash>
#include <QRectF>

#include <functional>
#include <vector>

namespace zv::data {
class DataSet;
}

namespace zv::reports {

/// The font the layouts call Arial (Debian's metric-compatible face).
QFont fontRaport(double puncte, bool bold = false, bool italic = false);

/// The small scissors picture of the payslips' cut line.
QImage ImagineFoarfece();

/// The line of the printing date: "Listat la " and the date and time now.
QString ListatLa();

/// A page footer of `latime` design units with `text`, a blank and the page number, centred in
/// italic 8 point (the item "pagina").
void SubsolPagina(zv::report::Report &r, const QString &text, double latime);

/// Adds a label of the given font and alignment to a band.
zv::report::Label *eticheta(zv::report::Band *b, const QString &name, const QRectF &g, const QString &caption,
                            double puncte = 10, bool bold = false, bool italic = false,
                            Qt::Alignment align = Qt::AlignLeft);

/// The two numbers of a cell key ("b3r4" gives 3 and 4, "c2r6" 2 and 6, "g10r1" 10 and 1).
std::pair<int, int> PozitieCelula(const QString &cheie);

/// A code cell ("c<row>r<n>") of a first block: its caption and the columns it adds up.
Celula CelulaCod(int rand, int n, const char *titlu, const QStringList &campuri, double marime = 0);

/// The value of a cell for the current row of `ds`: the sum of its terms (see Celula).
zv::rtl::Decimal valoareCelula(const zv::data::DataSet &ds, const QStringList &campuri);

/// A grid of cells (captions over values over totals) laid out in a report: caption labels in the
/// header bands ("h_" + key in the title band, "p_" + key in the page header), value items in the
/// detail band ("v_", with "o_" and "s_" for a pair's first figure and its separator) and totals
/// in the summary band ("t_", "to_", "ts_"). Each preparation applies the cells of its run
/// (`aplica`, in the report's start handler), fills each row (`umpleRand`) and the totals.
class GrilaCelule {
public:
    using Loc = std::function<QRectF(const QString &cheie)>;

    void adaugaTitluri(zv::report::Band *b, const QString &prefix, const QList<Celula> &celule, const Loc &loc,
                       double puncte);
    void adaugaValori(zv::report::Band *b, const QString &prefix, const QList<Celula> &celule, const Loc &loc,
                      double puncte);

    /// Applies the run's cells: captions, visibility, fonts of the captions; clears the totals.
    void aplica(zv::report::Report &r, const QList<Celula> &celule);
    /// Prints the row's values in the items of `prefix` ("v") and adds them to the totals.
    void umpleRand(zv::report::Report &r, const zv::data::DataSet &ds);
    /// Prints the totals in the items of `prefix` ("t").
    void umpleTotaluri(zv::report::Report &r, const QString &prefix = QStringLiteral("t")) const;

    const QList<Celula> &celule() const { return m_celule; }
    zv::rtl::Decimal total(const QString &cheie) const { return m_total.value(cheie); }
    zv::rtl::Decimal totalOre(const QString &cheie) const { return m_totalOre.value(cheie); }

private:
    /// A term of a cell's value, read from its text once: `camp`, less when `minus`, counted only
    /// when the column `daca` (if any) is false.
    struct Termen {
        QString camp;
        QString daca;
        bool minus = false;
    };
    /// What each row of a run writes for a cell: found once per run instead of once per row.
    struct RandCelula {
        QList<Termen> termeni;
        zv::report::Label *valoare = nullptr;
        zv::report::Label *ore = nullptr;
        zv::rtl::Decimal *total = nullptr;
        zv::rtl::Decimal *totalOre = nullptr;
    };
    void pregatesteRanduri(zv::report::Report &r);

    QList<Celula> m_celule;
    QHash<QString, zv::rtl::Decimal> m_total, m_totalOre;
    QStringList m_prefixeTitlu, m_prefixeValori;
    std::vector<RandCelula> m_randuri;
    const zv::report::Report *m_randuriPentru = nullptr;
};

} // namespace zv::reports
