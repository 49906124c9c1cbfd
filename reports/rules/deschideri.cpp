/*
 * Opens the datasets that the reports read: each query is closed, given a new text where the case
 * needs one, bound to its parameters and opened. Several functions share `dm.qManevra`, so opening
 * one of those lists replaces the rows of the previous one. Reports that go section by section
 * first get a CitireSectie describing the read and pass it to DeschideSectie for each section.
 * RanduriSectii can instead read all the sections at once and show them one at a time through a
 * filter.
 */
#include "deschideri.h"

#include "interogari.h"
#include "statmedicale.h"

#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>

namespace zv::reports {

void Deschisa(zv::data::DataSet &ds)
{
    // An open dataset is left alone, with its rows and current position unchanged.
    if (!ds.isActive())
        ds.open();
}

void Redeschisa(zv::data::DataSet &ds)
{
    // Closing first forces the rows to be read again, which Deschisa does not do.
    ds.close();
    ds.open();
    ds.first();
}

void DeschideRecapitulatie(Textra_dm &x, qint64 idsursa)
{
    zv::data::Query &q = x.qRecapitulatie;
    q.close();
    q.setParam(QStringLiteral("idsursa"), idsursa);
    q.setParam(QStringLiteral("tipsursa"), -1);
    q.open();
}

void DeschideFisaPrezenta(Textra_dm &x, qlonglong idsect)
{
    zv::data::Query &q = x.qPrezenta;
    q.close();
    q.setParam(QStringLiteral("id_sectie"), idsect);
    q.open();
}

void DeschideTotaluriSporuri(Textra_dm &x, int tip, int punctlucru)
{
    zv::data::Query &q = x.qCalculTotalSporuri;
    q.close();
    q.setParam(QStringLiteral("tip"), tip);
    q.setParam(QStringLiteral("punctlucru"), punctlucru);
    q.open();
    q.first();
}

void DeschideListaPersonal(Tdm &dm, Textra_dm &x, const QList<int> &sectii)
{
    zv::data::Query &q = x.qCalcul;
    q.close();
    q.setSql(ListaPersonalSql(dm));
    q.setParam(QStringLiteral("sectii"), TablouIduri(sectii));
    q.setParam(QStringLiteral("luna"), dm.luna);
    q.setParam(QStringLiteral("anul"), dm.anul);
    // Any nonzero setting is bound as 1, so the statement sees just two orders.
    q.setParam(QStringLiteral("ordonare"), dm.sortareListe != 0 ? 1 : 0);
    q.open();
}

void DeschideAngajatiPlecati(Tdm &dm)
{
    zv::data::Query &q = dm.qManevra;
    q.close();
    q.setSql(AngajatiPlecatiSql(dm));
    q.setParam(QStringLiteral("luna"), dm.luna);
    q.setParam(QStringLiteral("anul"), dm.anul);
    q.open();
}

void DeschideSporuriModificate(Tdm &dm, int idspor)
{
    zv::data::Query &q = dm.qManevra;
    q.close();
    q.setSql(SporuriModificateSql(dm));
    q.setParam(QStringLiteral("idspor"), idspor);
    q.setParam(QStringLiteral("luna"), dm.luna);
    q.setParam(QStringLiteral("anul"), dm.anul);
    // The previous month crosses the year in January: month 1 of 2024 is compared with month 12 of
    // 2023, while month 5 is compared with month 4 of the same year.
    q.setParam(QStringLiteral("lunap"), dm.luna == 1 ? 12 : dm.luna - 1);
    q.setParam(QStringLiteral("anulp"), dm.luna == 1 ? dm.anul - 1 : dm.anul);
    q.open();
}

void DeschideStatMedicale(Tdm &dm, Textra_dm &x, bool doarAsigurari)
{
    zv::data::Query &q = x.qCalculStatMedicale;
    q.close();
    q.setSql(StatMedicaleSql(dm, doarAsigurari));
    q.setParam(QStringLiteral("luna"), dm.luna);
    q.setParam(QStringLiteral("anul"), dm.anul);
    q.open();
}

void RedeschideTipuriRetineri(Textra_dm &x)
{
    // The text and parameters stay as they are; only the rows are read again.
    x.qRetineriLichidare.close();
    x.qRetineriLichidare.open();
}

bool DeschideStatPartial(Tdm &dm, int sectie, FelAlteSume fel)
{
    zv::data::Query &q = dm.qManevra;
    q.close();
    q.setSql(StatPartialSql(dm));
    q.setParam(QStringLiteral("idsectie"), sectie);
    q.setParam(QStringLiteral("luna"), dm.luna);
    q.setParam(QStringLiteral("anul"), dm.anul);
    q.setParam(QStringLiteral("tip"), int(fel));
    q.open();
    // The query stays open even when it has no rows; the result only tells the caller whether
    // there is something to print.
    return !q.isEmpty();
}

bool DeschideCentralizatorPartial(Tdm &dm, FelAlteSume fel, int punct)
{
    zv::data::Query &q = dm.qManevra;
    q.close();
    q.setSql(CentralizatorPartialSql(dm));
    q.setParam(QStringLiteral("luna"), dm.luna);
    q.setParam(QStringLiteral("anul"), dm.anul);
    q.setParam(QStringLiteral("tip"), int(fel));
    q.setParam(QStringLiteral("punct"), punct);
    q.open();
    return !q.isEmpty();
}

CitireSectie CitireStatPrime(Tdm &dm, bool primeVacanta, bool transferNet)
{
    // Holiday bonuses are tested first, so `primeAvans` has no effect on them, and `transferNet`
    // matters only here. In the last case the empty text tells DeschideSectie to keep the
    // statement already on the query.
    if (primeVacanta)
        return {SqlStatPrimeVacanta(SchemaCitata(dm), transferNet), {}};
    if (!dm.primeAvans)
        return {StatPrimeDinSalarizareSql(dm), {}};
    return {};
}

CitireSectie CitireFluturasiPrime(Tdm &dm, const QList<int> &angajati)
{
    // The text is asked to filter by employee exactly when the list is not empty, the same
    // condition under which DeschideSectie binds `angajati`. The two tests must change together.
    return {SqlStatPrimeSectie(SchemaCitata(dm), !angajati.isEmpty()), angajati};
}

void DeschideSectie(Tdm &dm, zv::data::Query &q, const CitireSectie &c, int idsectie)
{
    q.close();
    // Month and year are bound only along with a new text. When the query keeps its own, they must
    // already be set on it, and only the section changes from call to call.
    if (!c.sql.isEmpty()) {
        q.setSql(c.sql);
        q.setParam(QStringLiteral("luna"), dm.luna);
        q.setParam(QStringLiteral("anul"), dm.anul);
    }
    q.setParam(QStringLiteral("idsectie"), idsectie);
    if (!c.angajati.isEmpty())
        q.setParam(QStringLiteral("angajati"), TablouIduri(c.angajati));
    // Carries the parameters that only some statements have, such as `ordonare` from
    // CitireFluturasiTabel or `schema` from CitireStatDiferenta.
    for (auto p = c.parametri.cbegin(); p != c.parametri.cend(); ++p)
        q.setParam(p.key(), p.value());
    q.open();
}

namespace {

void centralizator(Tdm &dm, zv::data::Query &q, const QString &sql)
{
    q.close();
    // An empty text means the query keeps its statement and the parameters already bound to it.
    if (!sql.isEmpty()) {
        q.setSql(sql);
        q.setParam(QStringLiteral("luna"), dm.luna);
        q.setParam(QStringLiteral("anul"), dm.anul);
    }
    q.open();
}

} // namespace

void DeschideCentralizatorPrime(Tdm &dm, Textra_dm &x)
{
    // With `primeAvans` set the query runs its own statement; otherwise the bonuses are summed
    // from the pay rows.
    centralizator(dm, x.qCentralizatorPrime, dm.primeAvans ? QString() : CentralizatorPrimeDinSalarizareSql(dm));
}

void DeschideCentralizatorStimulente(Tdm &dm, Textra_dm &x)
{
    centralizator(dm, x.qCentralizatorStimulente, QString());
}

RanduriSectii::RanduriSectii(zv::data::Query &q, const QList<int> &sectii, int ordonare) : m_q(q), m_ordonare(ordonare)
{
    // The all-sections statement is derived from the text now on the query, so that text must be
    // set before this object is built. With one section, or when no such statement comes back,
    // `m_oData` stays false and each section is read separately.
    const QString odata = sectii.size() > 1 ? SqlStatSectiiDin(m_q.sql()) : QString();
    m_oData = !odata.isEmpty();
    if (!m_oData)
        return;
    m_q.close();
    m_q.setSql(odata);
    m_q.setParam(QStringLiteral("sectii"), TablouIduri(sectii));
    m_q.setParam(QStringLiteral("ordonare"), ordonare);
}

RanduriSectii::~RanduriSectii()
{
    try {
        // The filter refers to the query, so it is released before the query is closed. Errors are
        // swallowed because a destructor must not throw.
        m_filtru.reset();
        if (m_oData)
            m_q.close();
    } catch (...) {
    }
}

void RanduriSectii::deschide(int idsectie)
{
    // Without the common read, every section is a new run of the query with its own `idsectie`.
    if (!m_oData) {
        m_q.close();
        m_q.setParam(QStringLiteral("idsectie"), idsectie);
        m_q.setParam(QStringLiteral("ordonare"), m_ordonare);
        m_q.open();
        return;
    }
    // Only the first call reads from the database; later calls just move the filter. For section 7
    // the filter is "idsectie = 7", and the cursor goes to the first of its rows.
    if (!m_q.isActive())
        m_q.open();
    m_filtru.reset();
    m_filtru.emplace(m_q, QStringLiteral("idsectie = %1").arg(idsectie));
    m_q.first();
}

void RanduriSectii::inchide()
{
    // After a common read the query stays open, since closing it would make the next section read
    // everything again. The destructor closes it in that case.
    if (!m_oData)
        m_q.close();
}

void DoarAngajatii(zv::data::Query &q, const QList<int> &angajati)
{
    // The new statement is built from the current one, so the query needs its final text before
    // this call.
    const QString text = q.sql();
    q.close();
    q.setSql(SqlDoarAngajatii(text));
    q.setParam(QStringLiteral("angajati"), TablouIduri(angajati));
}

void DeschideTotalGeneral(Tdm &dm)
{
    zv::data::Query &q = dm.qManevra;
    q.close();
    q.setSql(SqlCentralizatorLuna(SchemaCitata(dm)));
    q.setParam(QStringLiteral("luna"), dm.luna);
    q.setParam(QStringLiteral("anul"), dm.anul);
    // With `functie` false this binds the same value as the General case of DeschideCentralizator.
    q.setParam(QStringLiteral("functie"), false);
    q.open();
}

void DeschideCentralizator(Tdm &dm, Textra_dm &x, FelCentralizator fel, const QList<int> &sectii)
{
    zv::data::Query &q = x.qCentralizator;
    q.close();
    switch (fel) {
    // These two kinds run the statement already on the query and differ only in `functie`. The
    // other two replace the text, which stays on the query afterwards, so a later General opening
    // needs the first text put back.
    case FelCentralizator::General:
    case FelCentralizator::TipuriPersonal:
        q.setParam(QStringLiteral("functie"), fel == FelCentralizator::TipuriPersonal);
        break;
    case FelCentralizator::Selectiv:
        q.setSql(SqlCentralizatorSectii(SchemaCitata(dm)));
        q.setParam(QStringLiteral("sectii"), TablouIduri(sectii));
        break;
    case FelCentralizator::PuncteLucru:
        q.setSql(CentralizatorPuncteLucruSql(dm));
        break;
    }
    q.setParam(QStringLiteral("luna"), dm.luna);
    q.setParam(QStringLiteral("anul"), dm.anul);
    q.open();
}

void DeschideDesfasuratorSporuri(Tdm &dm, Textra_dm &x, FelCentralizator fel, const QList<int> &sectii)
{
    zv::data::Query &q = x.qDesfasuratorSporuri;
    q.close();
    if (fel == FelCentralizator::Selectiv) {
        q.setSql(SqlDesfasuratorSporuriSectii(SchemaCitata(dm)));
        q.setParam(QStringLiteral("sectii"), TablouIduri(sectii));
        q.setParam(QStringLiteral("luna"), dm.luna);
        q.setParam(QStringLiteral("anul"), dm.anul);
    } else {
        // Here the query keeps its text, and month and year must already be bound. Every kind
        // other than TipuriPersonal binds `functie` as false.
        q.setParam(QStringLiteral("functie"), fel == FelCentralizator::TipuriPersonal);
    }
    q.open();
}

void DeschideBorderouRetineri(Tdm &dm, Textra_dm &x, FelBorderou fel, int idretinere, const QList<int> &sectii, int idPunct)
{
    zv::data::Query &q = x.qBorderouRetinere;
    q.close();
    // The rows by section (the report's groups), in the function's order within each section.
    const FiltruBorderou filtru = fel == FelBorderou::Selectiv      ? FiltruBorderou::Sectii
                                  : fel == FelBorderou::PuncteLucru ? FiltruBorderou::PunctLucru
                                                                    : FiltruBorderou::Toate;
    q.setSql(SqlBorderouRetineri(SchemaCitata(dm), filtru));
    q.setParam(QStringLiteral("luna"), dm.luna);
    q.setParam(QStringLiteral("anul"), dm.anul);
    q.setParam(QStringLiteral("idretinere"), idretinere);
    q.setParam(QStringLiteral("functie"), fel == FelBorderou::TipuriPersonal);
    q.setParam(QStringLiteral("proportie"), fel == FelBorderou::ConcediiAsigurari);
    q.setParam(QStringLiteral("sectii"), TablouIduri(sectii));
    q.setParam(QStringLiteral("id_punctlucru"), idPunct);
    q.open();
}

void DeschideListaPlata(Tdm &dm, const QList<int> &sectii)
{
    zv::data::Query &q = dm.qManevra;
    q.close();
    // The salary type shapes the statement itself, so `tParametrii` must be open on its record
    // before this call.
    q.setSql(ListaPlataSql(dm, dm.tParametrii[QStringLiteral("tipsalarizare")].asInteger()));
    q.setParam(QStringLiteral("luna"), dm.luna);
    q.setParam(QStringLiteral("anul"), dm.anul);
    q.setParam(QStringLiteral("sectii"), TablouIduri(sectii));
    q.open();
}

CitireSectie CitireFluturasiTabel(Tdm &dm, bool kerlado)
{
    const QString schema = SchemaCitata(dm);
    // The sort setting is passed on as its integer value, unlike in DeschideListaPersonal, which
    // reduces it to 0 or 1.
    return {kerlado ? SqlFluturasiKerlado(schema) : SqlStatSectie(schema), {},
            {{QStringLiteral("ordonare"), int(dm.sortareListe)}}};
}

CitireSectie CitireStatDiferenta(Tdm &dm, const QString &schemaComparata)
{
    // The company's own schema is written into the text, while the one compared with it travels as
    // a parameter value.
    return {SqlStatDiferente(SchemaCitata(dm)), {}, {{QStringLiteral("schema"), schemaComparata}}};
}

} // namespace zv::reports
