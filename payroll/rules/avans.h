#pragma once

// What the advance statements read: the deduction types they take from the advance, the option
// that puts the grade salary on the sheet, and the openings of their datasets.

#include <company.h>

#include <QStringList>

#include <optional>

class Tdm;
class Textra_dm;

namespace zv::payroll {

/// The names of the deduction types taken from the advance, in the order the advance statements
/// number them (`ret1` to `ret4`): the first four rows of `retineri` marked `dinavans`, by id.
QStringList RetineriDinAvans(const zv::core::Company &c);

/// The option `Configurari/tarifar_pe_avans` of the app.ini at `iniPath`, read each time: the
/// grade salary is shown on the advance sheet when it is "1".
bool TarifarPeAvans(const QString &iniPath);

/// `extra_dm.qrAvans` on the advance sheet of section `idsectie`, the rows above `cat`
/// (PragStatAvans).
void DeschideStatAvans(Textra_dm &x, int idsectie, int cat);
/// `extra_dm.qrCentralizatorAvans` reopened on its own statement.
void RedeschideCentralizatorAvans(Textra_dm &x);

/// The text of `qrAvansCo` for one printing: the design text (`sql`, ending on the test of the
/// advance and its order) restricted to the advances granted on day `:ziua` when `peZi`, ordered
/// by the employees' order number (`sortareListe`) or by name.
QString TextAvansCo(const QString &sql, bool peZi, bool sortareListe);

/// `extra_dm.qrAvansCo` for one printing: closed and its design text kept when made, opened on
/// the next month's advances (TextAvansCo), and closed on its design text again when it leaves.
class AvansCoDeschis {
public:
    explicit AvansCoDeschis(Textra_dm &x);
    ~AvansCoDeschis();
    AvansCoDeschis(const AvansCoDeschis &) = delete;
    AvansCoDeschis &operator=(const AvansCoDeschis &) = delete;

    /// Opens it on the advances of the month after `dm`'s (January of the next year after
    /// December), only those granted on `ziua` when given.
    void deschide(Tdm &dm, std::optional<int> ziua);

private:
    Textra_dm &m_x;
    QString m_text;
};

} // namespace zv::payroll

namespace zv::payroll::rules {

/// The month's pay rows whose advances the advances window edits (`dm.tSalarizare`), opened
/// when closed.
void deschideAvansurile(Tdm &dm);

} // namespace zv::payroll::rules
