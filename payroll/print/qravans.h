#pragma once

// The advance statements: "STAT DE PLATA AVANS" of one section over `extra_dm.qrAvans` and
// "CENTRALIZATOR AVANS" by section over `extra_dm.qrCentralizatorAvans`, each with one column
// per deduction type taken from the advance, the totals and the signature footer.

#include <semnaturi.h>
#include <tiparirerapoarte.h>

#include <datasetrows.h>
#include <decimal.h>
#include <report.h>

#include <QHash>
#include <QStringList>

#include <functional>

class Tdm;
class Textra_dm;

namespace zv::data {
class DataSet;
}

namespace zv::payroll {

/// What the two advance statements share: the company, title and period over a framed row of
/// column captions, a line per row of the dataset, the totals of the amount columns and the
/// signature footer. The columns are laid out again at each printing: the grade salary only when
/// `cuTarifar`, one column for each name of `retineri` (at most four, captioned with the names);
/// the flexible column takes the width the others leave.
class RaportAvans : public zv::report::Report {
public:
    /// Set before each showing by the printing functions.
    QStringList retineri;
    bool cuTarifar = false;

    /// A column of the statement.
    struct Coloana {
        QString cheie;
        QString titlu;
        /// Millimetres; 0 for the flexible column.
        double latime = 0;
        /// An amount of the row (right-aligned and totalled); empty for a text column.
        std::function<zv::rtl::Decimal(const zv::data::DataSet &)> suma;
        /// The text of a text column for the row and its running number.
        std::function<QString(const zv::data::DataSet &, int)> text;
        /// The k-th deduction type taken from the advance (1 to 4), 0 for none.
        int retinere = 0;
        bool tarifar = false;
    };

protected:
    RaportAvans(const QString &name, Tdm &dm, zv::data::DataSet &rows, const QString &titlu, QList<Coloana> coloane,
                zv::reports::TextAbsent regula);

    Tdm &m_dm;

private:
    bool vizibila(const Coloana &c) const;
    void aseaza();

    zv::data::DataSet &m_ds;
    zv::report::DataSetRows m_rows;
    QList<Coloana> m_coloane;
    QHash<QString, zv::rtl::Decimal> m_total;
};

/// "STAT DE PLATA AVANS" of one section: `sect` holds the section, `QRLabel9` the period, `Datal`
/// the date stamp; the signatories print when the closing text is shorter than 3 characters.
class TqrStatAvans : public RaportAvans {
public:
    TqrStatAvans(Tdm &dm, Textra_dm &extra);
};

/// "CENTRALIZATOR AVANS": one line per section; the signatories print when there is no closing
/// text at all.
class TqrCentralizatorAvans : public RaportAvans {
public:
    TqrCentralizatorAvans(Tdm &dm, Textra_dm &extra);
};

/// The lower bound of the advances the sheet lists (`:cat` of `qrAvans`, advances above it):
/// every pay row of the month when the month's `statavansinzero` is set, else the advances
/// above 0.
int PragStatAvans(bool statAvansInZero);

/// "Stat avans": for each section of `sectii` (in that order) `extra_dm.qrAvans` opened on it,
/// with the employees without an advance too when the month's `statavansinzero` is set, the
/// section, the period, the deduction types taken from the advance, the grade salary when the
/// app.ini option `tarifar_pe_avans` is "1" and "Listat la" when `dm.dataPeListe`; the report
/// shown and the query put back as it was, also when the preview fails.
void TiparesteStatAvans(Tdm &dm, Textra_dm &x, TqrStatAvans &r, const QList<int> &sectii,
                        const zv::reports::ArataRaportFn &arata);

/// "Centralizator avans": `extra_dm.qrCentralizatorAvans` opened, the period, the deduction types,
/// the report shown and the query put back as it was.
void TiparesteCentralizatorAvans(Tdm &dm, Textra_dm &x, TqrCentralizatorAvans &r, const zv::reports::ArataRaportFn &arata);

} // namespace zv::payroll
