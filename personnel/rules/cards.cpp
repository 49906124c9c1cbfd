/*
 * Prepares what the employee cards need: the months and years offered for a period, facts read
 * from the cnp, and the queries of the record card. The period lists depend on the hire date, the
 * departure date and the working month passed in. The two interogare functions set up a query and
 * its parameters without opening it, while deschideFisaEvidenta sets up and opens both, so a
 * caller using them singly has to open the query itself.
 */
#include "cards.h"

#include <dataset.h>

namespace zv::personnel {

using zv::core::Company;

namespace {

QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

} // namespace

const QStringList &numeLuniFisa()
{
    static const QStringList names = {"Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",
                                      "Iulie",    "August",    "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
    return names;
}

ListePerioada listePerioada(const QDate &angajare, const QDate &plecare, int lunaLucru, int anulLucru)
{
    // The period ends with the departure or, without one, the working month; with no hire date it
    // starts in January of that end year.
    const int y1 = plecare.isValid() ? plecare.year() : anulLucru;
    const int m1 = plecare.isValid() ? plecare.month() : lunaLucru;
    const int y0 = angajare.isValid() ? angajare.year() : y1;
    const int m0 = angajare.isValid() ? angajare.month() : 1;
    ListePerioada l;
    if (y0 > y1 || (y0 == y1 && m0 > m1))
        return l;
    // Both month lists fit the first year. Hired in March 2009 and working in May 2011, they hold
    // 3 to 12 and the years 2009 to 2011; hired in March 2011, the months are 3 to 5.
    l.luniStart = range(m0, y0 == y1 ? m1 : 12);
    l.aniStart = range(y0, y1);
    l.aniSfarsit = l.aniStart;
    l.luniSfarsit = range(m0, y0 < y1 ? 12 : m1);
    return l;
}

QList<int> luniStartAn(int an, const QDate &angajare, int lunaLucru, int anulLucru)
{
    const int from = angajare.isValid() && an == angajare.year() ? angajare.month() : 1;
    return range(from, an == anulLucru ? lunaLucru : 12);
}

QList<int> luniSfarsitAn(int an, int lunaLucru, int anulLucru)
{
    return range(1, an == anulLucru ? lunaLucru : 12);
}

QDate ziuaFisei(int luna, int an)
{
    return QDate(an, luna, 12);
}

QDate dataNasteriiDinCnp(const QString &cnp, int anulLucru)
{
    if (cnp.size() < 7)
        return {};
    // isDigit also accepts digits of other scripts, so the comparison with 9 leaves just 0 to 9.
    for (int i = 0; i < 7; ++i)
        if (!cnp.at(i).isDigit() || cnp.at(i).unicode() > '9')
            return {};
    const int s = cnp.at(0).digitValue();
    const int yy = cnp.mid(1, 2).toInt();
    int century = 0;
    switch (s) {
    case 1: case 2: century = 1900; break;
    case 3: case 4: century = 1800; break;
    case 5: case 6: century = 2000; break;
    // Pivots on the working year: in 2011, 05 gives 2005 and 60 gives 1960.
    case 7: case 8: case 9: century = yy <= anulLucru % 100 ? 2000 : 1900; break;
    default: return {};
    }
    return QDate(century + yy, cnp.mid(3, 2).toInt(), cnp.mid(5, 2).toInt());
}

Sex sexDinCnp(const QString &cnp)
{
    if (cnp.isEmpty() || !cnp.at(0).isDigit() || cnp.at(0).unicode() > '9')
        return Sex::Necunoscut;
    const int s = cnp.at(0).digitValue();
    // Here 9 tells nothing about the sex, though it does yield a birth date above.
    if (s < 1 || s > 8)
        return Sex::Necunoscut;
    return s % 2 == 1 ? Sex::Barbat : Sex::Femeie;
}

QString stareCivila(bool casatorit, const QString &cnp)
{
    switch (sexDinCnp(cnp)) {
    case Sex::Barbat: return casatorit ? QStringLiteral("casatorit") : QStringLiteral("necasatorit");
    case Sex::Femeie: return casatorit ? QStringLiteral("casatorita") : QStringLiteral("necasatorita");
    case Sex::Necunoscut: break;
    }
    return {};
}

void interogareDateEvidenta(zv::data::Query &q, const Company &company, qlonglong idpers)
{
    QString languages;
    // A language's column holds its name when the flag is set and an empty text when it is false
    // or null.
    for (const char *l : {"engleza", "franceza", "germana", "italiana", "rusa"})
        languages += QStringLiteral(", case when p.%1 then '%1' else '' end as %1").arg(QLatin1String(l));
    q.close();
    // Left joins keep the employee's row when he has no locality or function; a dash then fills
    // those columns.
    q.setSql(QStringLiteral(
                 "select p.nume, p.prenume, p.cnp, p.seriabi, p.numarulbi, p.strada, p.nr, p.bloc, p.scara, p.etaj, "
                 "p.ap, p.sector, p.telefon, p.email, p.codpostal, p.elibde, p.elibla, "
                 "coalesce(p.starecivila, false) as starecivila, "
                 "case when p.idlocalitate is null then '-' else l.nume end as localitate, "
                 "case when p.idlocalitate is null then '-' else j.nume end as judet, "
                 "case when p.id_functie is null then '-' else f.denumire end as functie, "
                 "case when p.id_functie is null then '-' else f.gradatia::text end as gradatie%1 "
                 "from %2 p left join %3 l on l.id = p.idlocalitate left join %4 j on j.id = l.idjudet "
                 "left join %5 f on f.id = p.id_functie where p.id = :idpers")
                 .arg(languages, company.table(QStringLiteral("personal")), company.table(QStringLiteral("localitati")),
                      company.table(QStringLiteral("judete")), company.table(QStringLiteral("functii"))));
    q.setParam(QStringLiteral("idpers"), idpers);
}

void interogareRanduriEvidenta(zv::data::Query &q, const Company &company, qlonglong idpers)
{
    q.close();
    // The studies reuse the columns of the co-insured: specializare goes under prenume, localitate
    // under cnp, promotia under startintretinere. parte puts the co-insured first, then the one
    // separator row, then the studies, and the separator is present even with no rows around it.
    q.setSql(QStringLiteral(
                 "select * from (select 0 as parte, c.id, c.nume, c.prenume, c.cnp, "
                 "coalesce(to_char(c.startintretinere, 'DD.MM.YYYY'), '') as startintretinere, "
                 "coalesce(to_char(c.stopintretinere, 'DD.MM.YYYY'), '') as stopintretinere "
                 "from %1 c where c.idpers = :idpers "
                 "union all select 1, 0, '', '', :separator, ' ', ' ' "
                 "union all select 2, s.id, s.nume, s.specializare, s.localitate, coalesce(s.promotia, ''), ' ' "
                 "from %2 s where s.idpers = :idpers) r order by parte, id")
                 .arg(company.table(QStringLiteral("coasigurati")), company.table(QStringLiteral("studii"))));
    q.setParam(QStringLiteral("idpers"), idpers);
    q.setParam(QStringLiteral("separator"), QString::fromLatin1(kSeparatorStudii));
}

void deschideFisaEvidenta(zv::data::Query &date, zv::data::Query &randuri, const Company &company, qlonglong idpers)
{
    interogareDateEvidenta(date, company, idpers);
    date.open();
    interogareRanduriEvidenta(randuri, company, idpers);
    randuri.open();
}

} // namespace zv::personnel
