/*
 * Fills the payroll reports (pay sheets, payslips, summaries, bonus breakdowns, deduction lists,
 * payment lists) and hands each to the `arata` callback. A run closes a query shared through `dm`
 * or `x`, sets its text or parameters, opens it, calls `arata` while the rows are available and
 * closes it again. Month, year and schema come from `dm`. Because queries and table positions are
 * shared with the rest of the program, a `QueryPastrata` or `PozitiePastrata` object is built
 * before the first change to them.
 */
#include "tiparire.h"

#include "pastrare.h"
#include "qrstatlichidare.h"
#include "qrstatlichidaretotal.h"
#include "qrfluturaslichidare.h"
#include "qrcentralizatorlichidare.h"
#include "qrliste.h"
#include "qrfluturasitabel.h"
#include "qruniv.h"

#include <company.h>

#include <udm.h>
#include <uextra_dm.h>
#include <uvextorpreview.h>

#include <dataset.h>
#include <messageboxes.h>
#include <pgresult.h>
#include <sqltext.h>

namespace zv::reports {

ArataRaportFn ArataInPrevizualizare()
{
    // `fVextorPreview` is tested when a report is shown, not when the callback is made, so the
    // callback may be created before the preview exists. Without a preview the report is not
    // shown.
    return [](zv::report::Report &r) {
        if (fVextorPreview)
            fVextorPreview->ArataRaport(&r);
    };
}

QStringList LiniiItm(Tdm &dm)
{
    // Reads from the current record of `tMonitor`; the trim makes a field of spaces count as empty
    // in the test below.
    const auto f = [&](const char *n) { return dm.tMonitor[QString::fromLatin1(n)].asString().trimmed(); };
    QString sediu = QStringLiteral("Sediu: ") + f("localitate");
    const std::pair<const char *, const char *> parti[] = {
        {"strada", " str. "}, {"nr", " nr. "}, {"bloc", " bl. "}, {"scara", " sc. "}, {"apartament", " ap. "}, {"judet", " jud. "}};
    // An empty part is left out together with its prefix. With street "Mare", number "5" and no
    // block, the text goes on as " str. Mare nr. 5", and a filled county would follow directly.
    for (const auto &[camp, text] : parti)
        if (!f(camp).isEmpty())
            sediu += QString::fromLatin1(text) + f(camp);
    // Must stay at three entries: `statePeSectii` reads positions 0 to 2 for the labels `t1` to
    // `t3`.
    return {sediu, QStringLiteral("CUI ") + f("cui") + QStringLiteral("  Reg.comert ") + f("registrucomertului"),
            QStringLiteral("cod ITM ") + f("coditm")};
}

namespace {

/// The section loop of the payroll sheets: `pregateste` sets what only one layout has.
void statePeSectii(Tdm &dm, Textra_dm &x, zv::report::Report &stat, const QList<int> &sectii, bool copieItm,
                   const ArataRaportFn &arata, const std::function<void(const QString &denumire)> &pregateste)
{
    QueryPastrata calcul(x.qCalcul);
    PozitiePastrata pozitie(dm.tSectii);
    const QString luna = dm.numeLuni.at(dm.luna) + QStringLiteral(" - ") + QString::number(dm.anul);
    const QStringList itm = copieItm ? LiniiItm(dm) : QStringList();
    for (int id : sectii) {
        // A section that is not found gets no sheet, and the loop goes on with the next. The
        // position found here also supplies the name used in the captions.
        if (!dm.tSectii.locate(QStringLiteral("id"), id))
            continue;
        const QString denumire = dm.tSectii[QStringLiteral("denumire")].asString();
        // The query is closed before its parameters change, so that `open` runs it again for this
        // section instead of keeping the previous section's rows.
        x.qCalcul.close();
        x.qCalcul.setParam(QStringLiteral("idsectie"), id);
        x.qCalcul.setParam(QStringLiteral("ordonare"), int(dm.sortareListe));
        x.qCalcul.open();
        stat.label(QStringLiteral("QRLabel2"))->setCaption(luna);
        stat.label(QStringLiteral("QRLabel49"))->setCaption(QStringLiteral("Total ") + denumire);
        for (int i = 0; i < 3; ++i) {
            // The same report object serves all the sections and may serve later runs, so the
            // labels are switched off and emptied as well as switched on. `itm` is empty when
            // `copieItm` is false, which is why `itm.at(i)` is evaluated only in the other case.
            zv::report::Label *t = stat.label(QStringLiteral("t%1").arg(i + 1));
            t->setEnabled(copieItm);
            t->setCaption(copieItm ? itm.at(i) : QString());
        }
        stat.label(QStringLiteral("Datal"))->setEnabled(dm.dataPeListe);
        // Runs after the common captions and just before the report is shown, so what a layout
        // sets here holds for this section's sheet.
        pregateste(denumire);
        // `arata` has to be done with the rows when it returns, because the query is closed right
        // after it.
        arata(stat);
        x.qCalcul.close();
    }
}

} // namespace

void TiparesteStatePlata(Tdm &dm, Textra_dm &x, TqrStatLichidare &stat, const QList<int> &sectii, bool copieItm,
                         const ArataRaportFn &arata)
{
    const QString versiune = QStringLiteral("Editat cu Stipra Norvale versiunea %1.%2")
                                 .arg(Tdm::programVersionMajor())
                                 .arg(Tdm::programVersionMinor());
    // The lambda captures by reference; this works because `statePeSectii` calls it only while it
    // runs and does not keep it.
    statePeSectii(dm, x, stat, sectii, copieItm, arata, [&](const QString &denumire) {
        stat.cuDetalii = dm.detaliiStat;
        stat.statDiferenta = false;
        stat.label(QStringLiteral("QRLabel157"))->setCaption(denumire + QStringLiteral(" - ") + dm.numeLuni.at(dm.luna) +
                                                            QLatin1Char(' ') + QString::number(dm.anul));
        stat.label(QStringLiteral("QRLabel163"))->setCaption(versiune);
    });
}

void TiparesteStatePlataUniv(Tdm &dm, Textra_dm &x, TqrStatLichidareUnivA3 &stat, const QList<int> &sectii, bool copieItm,
                             const ArataRaportFn &arata)
{
    // This layout needs nothing beyond the common captions, hence the empty step.
    statePeSectii(dm, x, stat, sectii, copieItm, arata, [](const QString &) {});
}

QString SchemaCitata(Tdm &dm)
{
    // `dm.schema` is expected with its trailing dot: "firma1." gives "firma1" in double quotes.
    // The result is pasted into SQL text, since a schema name cannot be a bound parameter, so the
    // name has to pass the check before it is quoted. A refused name throws
    // `std::invalid_argument`, which leaves the calling print function before it shows anything.
    const QString s = dm.schema.endsWith(QLatin1Char('.')) ? dm.schema.chopped(1) : QString();
    if (!zv::core::isCompanySchemaName(s))
        throw std::invalid_argument("Schema firmei deschise nu este o schema de firma.");
    return QLatin1Char('"') + s + QLatin1Char('"');
}

namespace {

// Works on `dm.qManevra`, not on the section query `x.qCalcul`, and takes no section list: the
// total covers whatever the database function returns for the month.
void totalGeneral(Tdm &dm, zv::report::Report &total, const ArataRaportFn &arata)
{
    QueryPastrata manevra(dm.qManevra);
    dm.qManevra.close();
    dm.qManevra.setSql(QStringLiteral("select * from %1.calcul_centralizator(:luna, :anul, :functie, 0)").arg(SchemaCitata(dm)));
    dm.qManevra.setParam(QStringLiteral("luna"), dm.luna);
    dm.qManevra.setParam(QStringLiteral("anul"), dm.anul);
    dm.qManevra.setParam(QStringLiteral("functie"), false);
    dm.qManevra.open();
    arata(total);
    dm.qManevra.close();
}

} // namespace

void TiparesteTotalGeneral(Tdm &dm, TqrStatLichidareTotal &total, const ArataRaportFn &arata) { totalGeneral(dm, total, arata); }

void TiparesteTotalGeneral(Tdm &dm, TqrStatLichidareUnivA3Total &total, const ArataRaportFn &arata)
{
    totalGeneral(dm, total, arata);
}

void TiparesteStatePlataSiTotal(Tdm &dm, Textra_dm &x, TqrStatLichidare &stat, TqrStatLichidareTotal &total,
                                const QList<int> &sectii, bool copieItm, const ArataRaportFn &arata)
{
    TiparesteStatePlata(dm, x, stat, sectii, copieItm, arata);
    // With no sections there are no sheets, so the total is not printed either. Otherwise it comes
    // once, after the last sheet, and is not narrowed to the sections in `sectii`.
    if (!sectii.isEmpty())
        TiparesteTotalGeneral(dm, total, arata);
}

// Writes the ids as a PostgreSQL array literal, to be bound as one text parameter and cast to
// `integer[]`. The list 3, 7 gives "{3,7}"; an empty list gives "{}", and `= any(...)` over that
// matches no row.
QString TablouIduri(const QList<int> &ids)
{
    QStringList parti;
    for (int id : ids)
        parti << QString::number(id);
    return QLatin1Char('{') + parti.join(QLatin1Char(',')) + QLatin1Char('}');
}

namespace {

/// The question before the payslips on pre-printed forms: true on OK.
bool IntrebareFormulare()
{
    zv::ui::Message m;
    m.type = zv::ui::MsgType::Confirmation;
    m.title = QStringLiteral("ATENTIE!");
    m.text = QStringLiteral("Listati in format autoimprimat. Imprimanat este pregatita?");
    m.buttons = zv::ui::Ok | zv::ui::Cancel;
    // Any answer other than OK counts as a refusal.
    return zv::ui::messageBoxes().show(m) == zv::ui::Answer::Ok;
}

void fluturasiPeSectii(Tdm &dm, Textra_dm &x, zv::report::Report &fluturas, const QList<int> &sectii,
                       const QList<int> &angajati, const ArataRaportFn &arata, const TiparesteFormulareFn &formulare,
                       const std::function<void()> &pregateste)
{
    QueryPastrata calcul(x.qCalcul);
    const QString text = x.qCalcul.sql();
    const bool una = sectii.size() == 1;
    // Chosen employees count only when exactly one section is printed; with several sections
    // `angajati` is ignored and whole sections come out.
    const bool alesi = una && !angajati.isEmpty();
    if (alesi) {
        x.qCalcul.close();
        // The original query becomes a subquery, so its own parameters stay in the text and can
        // still be set in the loop. For section 4 with employees 10 and 12, the section's rows are
        // computed as usual and then cut down to these two by "{10,12}".
        x.qCalcul.setSql(QStringLiteral("select * from (%1) c where c.idpers = any(cast(:angajati as integer[]))").arg(text));
        x.qCalcul.setParam(QStringLiteral("angajati"), TablouIduri(angajati));
    }
    const QString luna = dm.numeLuni.at(dm.luna) + QStringLiteral(" - ") + QString::number(dm.anul);
    for (int id : sectii) {
        x.qCalcul.close();
        x.qCalcul.setParam(QStringLiteral("idsectie"), id);
        // A single section uses ordering 0 whatever `sortareListe` says; the user's ordering
        // applies only when there are several sections or none.
        x.qCalcul.setParam(QStringLiteral("ordonare"), una ? 0 : int(dm.sortareListe));
        x.qCalcul.open();
        pregateste();
        fluturas.label(QStringLiteral("QRLabel3"))->setCaption(luna);
        arata(fluturas);
        x.qCalcul.close();
        // The question comes after the section's payslips have been shown and its query closed,
        // once for each section. It is not asked at all when the option is off or no `formulare`
        // was given. An empty employee list passed on stands for the whole section.
        if (dm.fluturasImprimat && formulare && IntrebareFormulare())
            formulare(id, alesi ? angajati : QList<int>());
    }
}

} // namespace

void TiparesteFluturasi(Tdm &dm, Textra_dm &x, TqrFluturasLichidare &fluturas, const QList<int> &sectii,
                        const QList<int> &angajati, const ArataRaportFn &arata, const TiparesteFormulareFn &formulare)
{
    // `cuDetalii` is read from `dm` again before each section's payslips, not once for the run.
    fluturasiPeSectii(dm, x, fluturas, sectii, angajati, arata, formulare,
                      [&] { fluturas.cuDetalii = dm.detaliiFluturas; });
}

void TiparesteFluturasiUniv(Tdm &dm, Textra_dm &x, TqrFluturasLichidateUniv &fluturas, const QList<int> &sectii,
                            const QList<int> &angajati, const ArataRaportFn &arata, const TiparesteFormulareFn &formulare)
{
    fluturasiPeSectii(dm, x, fluturas, sectii, angajati, arata, formulare, [] {});
}

// Builds the summary's text from the columns the database function really has, so that a column
// added there is summed here without a change to this code. `:luna` and `:anul` stay as parameters
// for the caller to set.
QString CentralizatorPuncteLucruSql(Tdm &dm)
{
    const QString schema = SchemaCitata(dm);
    // Only the column names of this result are used; `limit 0` keeps rows from coming back, so the
    // fixed month and year do not reach the report.
    const zv::db::PgResult r =
        dm.db.exec(QStringLiteral("select * from %1.calcul_centralizator(1, 2000, false, 0) limit 0").arg(schema), {});
    QStringList coloane;
    for (int i = 0; i < r.columnCount(); ++i) {
        const QString n = r.columnName(i);
        // Identifiers and names of persons make no sense as sums. `nume` is supplied by the work
        // point's name in the final text. A name that is not a plain identifier is skipped because
        // it would be pasted unquoted into the SQL.
        if (n == QLatin1String("idsectie") || n == QLatin1String("idpers") || n == QLatin1String("marca") ||
            n == QLatin1String("nume") || !zv::data::isPlainIdentifier(n))
            continue;
        coloane << QStringLiteral("sum(c.%1) as %1").arg(n);
    }
    // Grouping is by `pl.id`, so two work points with the same name keep separate lines; `min`
    // merely picks the one name in each group. The inner joins drop the rows of sections that have
    // no work point.
    return QStringLiteral("select min(pl.denumire)::varchar as nume, %1 from %2.calcul_centralizator(:luna, :anul, false, 0) c "
                          "join %2.sectii s on s.id = c.idsectie join %2.punctelucru pl on pl.id = s.id_punctlucru "
                          "group by pl.id order by 1")
        .arg(coloane.join(QStringLiteral(", ")), schema);
}

namespace {

void centralizator(Tdm &dm, Textra_dm &x, zv::report::Report &c, FelCentralizator fel, const QList<int> &sectii,
                   const ArataRaportFn &arata)
{
    zv::data::Query &q = x.qCentralizator;
    QueryPastrata pastrat(q);
    q.close();
    switch (fel) {
    // These two keep the query's own text and differ only in `functie`. The other two kinds
    // replace the text and have `false` written in it, so they set no such parameter.
    case FelCentralizator::General:
    case FelCentralizator::TipuriPersonal:
        q.setParam(QStringLiteral("functie"), fel == FelCentralizator::TipuriPersonal);
        break;
    case FelCentralizator::Selectiv:
        q.setSql(QStringLiteral("select * from %1.calcul_centralizator(:luna, :anul, false, 0) where idsectie = "
                                "any(cast(:sectii as integer[]))")
                     .arg(SchemaCitata(dm)));
        q.setParam(QStringLiteral("sectii"), TablouIduri(sectii));
        break;
    case FelCentralizator::PuncteLucru:
        q.setSql(CentralizatorPuncteLucruSql(dm));
        break;
    }
    // Set after the switch, so that they go to whichever text was chosen there.
    q.setParam(QStringLiteral("luna"), dm.luna);
    q.setParam(QStringLiteral("anul"), dm.anul);
    c.label(QStringLiteral("QRLabel2"))->setCaption(dm.numeLuni.at(dm.luna) + QStringLiteral(" - ") + QString::number(dm.anul));
    c.label(QStringLiteral("Datal"))->setEnabled(dm.dataPeListe);
    q.open();
    arata(c);
    q.close();
}

} // namespace

void TiparesteCentralizator(Tdm &dm, Textra_dm &x, TqrCentralizatorLichidare &c, FelCentralizator fel,
                            const QList<int> &sectii, const ArataRaportFn &arata)
{
    centralizator(dm, x, c, fel, sectii, arata);
}

void TiparesteCentralizator(Tdm &dm, Textra_dm &x, TqrCentralizatorLichidareUnivA3 &c, FelCentralizator fel,
                            const QList<int> &sectii, const ArataRaportFn &arata)
{
    centralizator(dm, x, c, fel, sectii, arata);
}

void TiparesteDesfasuratorSporuri(Tdm &dm, Textra_dm &x, TqrDetaliiSporuri &r, FelCentralizator fel,
                                  const QList<int> &sectii, const ArataRaportFn &arata)
{
    zv::data::Query &q = x.qDesfasuratorSporuri;
    QueryPastrata pastrat(q);
    PozitiePastrata sporuri(dm.tSporuri);
    q.close();
    // Only the selective kind replaces the text. The others keep the query's own, with `functie`
    // true for `TipuriPersonal` alone, so `PuncteLucru` gives the same rows as `General`.
    if (fel == FelCentralizator::Selectiv) {
        q.setSql(QStringLiteral("select * from %1.calcul_desfasurator_sporuri(:luna, :anul, false) where idsectie = "
                                "any(cast(:sectii as integer[]))")
                     .arg(SchemaCitata(dm)));
        q.setParam(QStringLiteral("sectii"), TablouIduri(sectii));
        q.setParam(QStringLiteral("luna"), dm.luna);
        q.setParam(QStringLiteral("anul"), dm.anul);
    } else {
        q.setParam(QStringLiteral("functie"), fel == FelCentralizator::TipuriPersonal);
    }
    // Must agree with the `functie` value above, and is set both ways because the report object
    // may have been used before for another kind.
    r.peTipuri = fel == FelCentralizator::TipuriPersonal;
    r.label(QStringLiteral("QRLabel3"))->setCaption(dm.numeLuni.at(dm.luna) + QStringLiteral(" - ") + QString::number(dm.anul));
    q.open();
    arata(r);
    q.close();
}

void TiparesteBorderouRetineri(Tdm &dm, Textra_dm &x, TqrBorderouRetineri &r, FelBorderou fel, int idretinere,
                               const QList<int> &sectii, const PunctLucru &punct, const ArataRaportFn &arata)
{
    zv::data::Query &q = x.qBorderouRetinere;
    QueryPastrata pastrat(q);
    PozitiePastrata retineri(dm.tRetineri);
    PozitiePastrata sectiiPastrate(dm.tSectii);
    q.close();
    // The rows by section (the report's groups), in the function's order within each section.
    QString sql = QStringLiteral("select b.* from %1.calcul_borderou_retinere(:luna, :anul, :idretinere, :functie, :proportie) "
                                 "with ordinality b")
                      .arg(SchemaCitata(dm));
    // The pieces are joined in SQL order: an optional filter or join goes between the function
    // call and the final `order by`. Joining `sectii` only narrows the rows, since `select b.*`
    // keeps its columns out of the result.
    if (fel == FelBorderou::Selectiv)
        sql += QStringLiteral(" where b.idsectie = any(cast(:sectii as integer[]))");
    else if (fel == FelBorderou::PuncteLucru)
        sql += QStringLiteral(" join %1.sectii s on s.id = b.idsectie and s.id_punctlucru = :id_punctlucru").arg(SchemaCitata(dm));
    q.setSql(sql + QStringLiteral(" order by b.idsectie, b.ordinality"));
    q.setParam(QStringLiteral("luna"), dm.luna);
    q.setParam(QStringLiteral("anul"), dm.anul);
    q.setParam(QStringLiteral("idretinere"), idretinere);
    // The kind is turned into two flags, of which at most one is true. `sectii` and
    // `id_punctlucru` are set below for all kinds, though the text names each of them for one kind
    // only.
    q.setParam(QStringLiteral("functie"), fel == FelBorderou::TipuriPersonal);
    q.setParam(QStringLiteral("proportie"), fel == FelBorderou::ConcediiAsigurari);
    q.setParam(QStringLiteral("sectii"), TablouIduri(sectii));
    q.setParam(QStringLiteral("id_punctlucru"), punct.id);
    q.open();
    // An unknown deduction leaves the caption empty, and the report is still shown.
    const QString denumire = dm.tRetineri.locate(QStringLiteral("id"), idretinere)
        ? dm.tRetineri[QStringLiteral("denumire")].asString()
        : QString();
    r.label(QStringLiteral("retinere"))->setCaption(denumire);
    r.label(QStringLiteral("QRLabel2"))->setCaption(dm.numeLuni.at(dm.luna) + QStringLiteral(" - ") + QString::number(dm.anul));
    zv::report::Label *dreapta = r.label(QStringLiteral("QRLabel8"));
    // The right-hand label appears for two kinds only. The others also receive the "medicale
    // asigurari" text below, but on a label that is switched off.
    dreapta->setEnabled(fel == FelBorderou::ConcediiAsigurari || fel == FelBorderou::PuncteLucru);
    dreapta->setCaption(fel == FelBorderou::PuncteLucru ? punct.denumire : QStringLiteral("medicale asigurari"));
    const bool debit = fel != FelBorderou::PuncteLucru;
    // The four items go on and off together, so that the column keeps its heading, values and
    // totals in step.
    for (const char *n : {"h5", "v5", "f5", "s5"})
        r.item(QString::fromLatin1(n))->setEnabled(debit);
    arata(r);
    q.close();
}

// Chooses who is on the payment list. For `tipsalarizare` 3, the rows come from `salarizare` and a
// person with a non-zero `sumalichidare` in that month is left out, null counting as zero; this
// text has no section filter.
QString ListaPlataSql(Tdm &dm, int tipsalarizare)
{
    const QString s = SchemaCitata(dm);
    if (tipsalarizare == 3)
        return QStringLiteral(
                   "select p.idsectie, p.nume, p.prenume, p.cnp, p.functia, z.restplata from %1.salarizare z "
                   "join %1.personal p on p.id = z.idpers join %1.sectii x on x.id = p.idsectie "
                   "where z.luna = :luna and z.anul = :anul and not exists (select 1 from %1.conturilabanci c "
                   "where c.idpers = z.idpers and c.luna = :luna and c.anul = :anul and coalesce(c.sumalichidare, 0) <> 0) "
                   "order by p.idsectie, p.nume, p.prenume")
            .arg(s);
    // Card amounts are added up per person before the comparison, so several accounts do not
    // multiply the rows. Accounts of 300 and 200 against a `restplata_cu_card` of 500 leave the
    // person out; 300 alone keeps them on the list, as does having no account row or only null
    // amounts.
    return QStringLiteral(
               "select c.idsectie, c.nume, c.prenume, c.cnp, c.functia, c.restplata from %1.calcul_stat(0, :luna, :anul, 0, 0, 1) c "
               "left join (select k.idpers, sum(k.sumalichidare) as card from %1.conturilabanci k where k.luna = :luna "
               "and k.anul = :anul group by k.idpers) k on k.idpers = c.idpers "
               "where c.idsectie = any(cast(:sectii as integer[])) and (k.idpers is null or k.card is null "
               "or k.card <> c.restplata_cu_card) order by c.idsectie, c.nume, c.prenume")
        .arg(s);
}

void TiparesteListaPlata(Tdm &dm, TqrListaPlata &r, const QList<int> &sectii, const ArataRaportFn &arata)
{
    QueryPastrata pastrat(dm.qManevra);
    PozitiePastrata sectiiPastrate(dm.tSectii);
    dm.qManevra.close();
    // The salary type is taken from the current record of `tParametrii`. It decides whether the
    // section list set below has any effect, since the text for type 3 does not name `:sectii`.
    dm.qManevra.setSql(ListaPlataSql(dm, dm.tParametrii[QStringLiteral("tipsalarizare")].asInteger()));
    dm.qManevra.setParam(QStringLiteral("luna"), dm.luna);
    dm.qManevra.setParam(QStringLiteral("anul"), dm.anul);
    dm.qManevra.setParam(QStringLiteral("sectii"), TablouIduri(sectii));
    dm.qManevra.open();
    r.label(QStringLiteral("luna"))->setCaption(QStringLiteral("pentru luna  ") + dm.numeLuni.at(dm.luna) + QLatin1Char(' ') +
                                                QString::number(dm.anul));
    arata(r);
    dm.qManevra.close();
}

namespace {

// `nrCurent` refers to the report's own counter, passed separately because the function sees the
// report only through its base class.
void fluturasiTabel(Tdm &dm, zv::report::Report &f, int &nrCurent, const QList<int> &sectii, const ArataRaportFn &arata,
                    const QString &sql)
{
    QueryPastrata manevra(dm.qManevra);
    PozitiePastrata pozitie(dm.tSectii);
    for (int id : sectii) {
        if (!dm.tSectii.locate(QStringLiteral("id"), id))
            continue;
        dm.qManevra.close();
        dm.qManevra.setSql(sql);
        dm.qManevra.setParam(QStringLiteral("luna"), dm.luna);
        dm.qManevra.setParam(QStringLiteral("anul"), dm.anul);
        dm.qManevra.setParam(QStringLiteral("idsectie"), id);
        dm.qManevra.setParam(QStringLiteral("ordonare"), int(dm.sortareListe));
        dm.qManevra.open();
        // Reset before each section is shown, so that numbering starts at 1 again instead of
        // running on from the previous section.
        nrCurent = 1;
        arata(f);
        dm.qManevra.close();
    }
}

} // namespace

void TiparesteFluturasiKerlado(Tdm &dm, TqrFlutKerlado &f, const QList<int> &sectii, const ArataRaportFn &arata)
{
    fluturasiTabel(dm, f, f.nrCurent, sectii, arata,
                   QStringLiteral("select * from %1.prepare_fluturasi_kerlado(:luna, :anul, :idsectie, :ordonare)")
                       .arg(SchemaCitata(dm)));
}

void TiparesteFluturasiVistrel(Tdm &dm, TqrFlutVistrel &f, const QList<int> &sectii, const ArataRaportFn &arata)
{
    // Same function as in `ListaPlataSql`, but called with one section's id where the payment list
    // passes 0 and filters the sections afterwards.
    fluturasiTabel(dm, f, f.nrCurent, sectii, arata,
                   QStringLiteral("select * from %1.calcul_stat(:idsectie, :luna, :anul, 0, :ordonare, 1)").arg(SchemaCitata(dm)));
}

} // namespace zv::reports
