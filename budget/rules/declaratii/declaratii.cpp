/*
 * Fills the tables of two declarations from fixed row lists, totals their amounts to pay and turns
 * the totals into payment orders in the opeuri table. The same table then serves the last order
 * number of a month and the payments of a day. Other functions read what goes with a declaration:
 * the company's identity, the month's parameters, the signatory and the treasuries. State lives in
 * the company's database, so a declaration's amounts must be stored before orders are generated
 * from them. The two functions at the end wrap the writing steps for an open data set, which is
 * reopened so that it shows the new rows.
 */
#include "declaratii.h"

#include <buildlock.h>
#include <cifrelege.h>
#include <company.h>
#include <dataset.h>
#include <pgconnection.h>

namespace zv::budget {

// The row numbers are two digits with a leading zero, so they sort alike as text and as numbers,
// which the reading by rand relies on. The texts are converted with fromLatin1, so they must stay
// plain ASCII; Romanian letters with diacritics would come out garbled. The list is built once, on
// the first call, and callers share it by reference.
const QList<RandLista> &ListaD100()
{
    static const QList<RandLista> lista = {
        {"01", "20010102XX-102", "Imp.pe profit anual datorat de bancile comerciale (plati anticipate)"},
        {"02", "20010101XX-103", "Imp.pe profit datorat de PJ romane"},
        {"03", "20020105XX-106", "Imp.pe profit din asociere datorat de PF"},
        {"04", "20010101XX-105", "Imp.pe profit datorat de PJ straine"},
        {"05", "20020103XX-150", "Imp.pe ven.din dividende distribuite la PJ"},
        {"06", "20120101XX-710", "Imp.la titeiul din prod.interna"},
        {"07", "20030102XX-602", "Imp.pe ven.din salarii"},
        {"08", "20030111XX-611", "Imp.pe ven.din drepturi de prop.intelectuala"},
        {"09", "20030115XX-615", "Imp.pe ven.din expertiza contab./teh. si activ.jud./extrajud."},
        {"10", "20030116XX-616", "Imp.pe ven.din activ.in baza contractelor/conventiilor civile"},
        {"11", "20030114XX-614", "Imp.pe ven.in regim de consignatie/agent/comision/mandat com."},
        {"12", "20030104XX-604", "Imp.pe ven.din dividende distribuite la PF"},
        {"13", "20030105XX-605", "Imp.pe ven.din dobanzi"},
        {"14", "20030109XX-609", "Imp.pe castigurile din transferul dr.de proprit.asupra titl.de val."},
        {"15", "20030110XX-617", "Imp.pe castigurile din vanz.-cump.de valuta la termen"},
        {"16", "20030150XX-606", "Imp.pe ven. - lichidarea unei PJ"},
        {"17", "20030106XX-607", "Imp.pe ven. - pensii"},
        {"18", "20030107XX-608", "Imp.pe ven.din premii si din jocuri de noroc"},
        {"19", "20030118XX-620", "Imp.pe ven.din transferul propriet.imobiliare din patrimoniul personal"},
        {"20", "20470101XX-613", "Imp.pe ven.din transferul propriet.imobiliare din patrimoniul personal"},
        {"21", "20030150XX-690", "Imp.pe alte ven.ale PF"},
        {"22", "20030112XX-612", "Imp.pe ven.obt.din Romania de nerezidenti - PF"},
        {"23", "20020101XX-140", "Imp.pe ven.obt.din Romania de nerezidenti - PJ"},
        {"24", "20200105XX-810", "Varsam.de la PJ pt.pers.cu handicap neincadrate"},
        {"25", "20470101XX-750", "Taxa pe activ.de prospectiune exploare exploatare res.minerale"},
        {"26", "20300105XX-755", "Redevente miniere"},
        {"27", "20300105XX-756", "Redevente petroliere"},
        {"28", "20300101XX-780", "Varsaminte din profitul net"},
        {"29", "XXXXXXXXXX-111", "Impozit pe profit scutit - art.38 (1) din Codul fiscal"},
        {"30", "XXXXXXXXXX-113", "Impozit pe profit scutit - art.38 (8) din Codul fiscal"},
    };
    return lista;
}

// The same shape and the same constraints as the D100 list. A code may repeat, as in rows 25 and
// 26, so a row is identified by its number and not by its code.
const QList<RandLista> &ListaD102()
{
    static const QList<RandLista> lista = {
        {"01", "22210301XX-412", "CAS individ. - asigurati"},
        {"02", "2220030102-413", "CAS - someri"},
        {"03", "2220030402-418", "Contrib.de asig.pt.accid.de munca si boli prof.- someri"},
        {"04", "2220030101-411", "CAS - angajator"},
        {"05", "2220030401-416", "Contrib.de asig.pt.accid.de munca si boli prof.- angajator"},
        {"06", "2621050301-432", "CASS - asigurati"},
        {"07", "2620050302-433", "CAS Sanatate - someri"},
        {"08", "26430506XX-438", "CAS Sanatate - conced.med.pt.accid.de munca si boli prof."},
        {"09", "2621050304-441", "CAS Sanatate - pensionari"},
        {"10", "26420522XX-434", "CAS Sanatate - militari"},
        {"11", "26420523XX-435", "CAS Sanatate  - detinuti"},
        {"12", "26420527XX-437", "CAS Sanatate - pers.aflate in concediu pt.crest.copilului"},
        {"13", "2620050301-431", "CASS- angajator"},
        {"14", "2621050303-442", "Contrib.pt.concedii si indemnizatii(accid munca) - angajator"},
        {"15", "2621050303-443", "Contrib.pt.concedii si indemnizatii(accid munca) - FAAMBP"},
        {"16", "2620050305-440", "Contrib.pt.concedii si indemnizatii - someri"},
        {"17", "2620050304-439", "Contrib.pt.concedii si indemnizatii - angajator"},
        {"18", "2821040201-422", "Contrib.individ.de asig.pt.somaj - asigurati"},
        {"19", "2820040201-421", "Contrib.de asig.pt.somaj - angajator"},
        {"20", "2820040203-423", "Contrib.la Fd.de garantare pt.plata creantelor salariale - angajator"},
        {"21", "51161005XX-945", "Contrib.pt.finant.unor ch.de san.din publicitate la tutun si baut.alc."},
        {"22", "51141003XX-941", "Contrib.pt.finant.unor ch.de san.pt.prod.din tutun prod.interna"},
        {"23", "51141013XX-942", "Contrib.pt.finant.unor ch.de san.pt.prod.din tutun din achiz./import"},
        {"24", "51141002XX-943", "Contrib.pt.finant.unor ch.de san.pt.bauturi alcool.prod.interna"},
        {"25", "51141012XX-944", "Contrib.pt.finant.unor ch.de san.pt.bauturi alcool din achiz./import"},
        {"26", "51141012XX-944", "CAS Sanatate - ajutor social familie (venit minim garantat)"},
        {"27", "5502XXXXXX-419", "CAS individ. - pt.ven.de natura profesionala (altele decat salarii)"},
        {"28", "5502XXXXXX-424", "CA somaj individ. - pt.ven.de natura profesionala (altele decat salarii)"},
    };
    return lista;
}

// Each value other than D100 leads to d102, so a further form would need its own case here and in
// the choice of list in InitializeazaDeclaratia.
QString TabelDeclaratie(Formular formular) { return formular == Formular::D100 ? QStringLiteral("d100") : QStringLiteral("d102"); }

// Replaces the whole content of the form's table with the fixed list and zero amounts. The delete
// has no month condition, so every amount entered before is gone once this commits.
void InitializeazaDeclaratia(const zv::core::Company &company, Formular formular)
{
    const QString table = company.table(TabelDeclaratie(formular));
    // Declared before the transaction and so destroyed after it, on the normal path and on an
    // exception alike: the lock object outlives the transaction that it covers.
    const zv::core::BuildLock blocare(company, QStringLiteral("Initializarea declaratiei"), {TabelDeclaratie(formular)});
    // The delete and all the inserts belong to one transaction, committed only after the last row,
    // so other sessions do not see an empty or half-filled declaration.
    zv::db::Transaction tx(company.db());
    company.db().exec(QStringLiteral("delete from %1").arg(table));
    // The table name goes in through %1 because PostgreSQL takes no identifiers as bound
    // parameters; the values stay bound as $1 to $3, which arg() leaves alone.
    const QString insert = QStringLiteral("insert into %1 (rand, cod, denumire, val_nul, perioada, suma_datorata, "
                                          "suma_deductibila, suma_plata, suma_recuperat) values ($1, $2, $3, false, '0', 0, 0, 0, 0)")
                               .arg(table);
    for (const RandLista &r : formular == Formular::D100 ? ListaD100() : ListaD102())
        company.db().exec(insert, {QString::fromLatin1(r.rand), QString::fromLatin1(r.cod), QString::fromLatin1(r.denumire)});
    tx.commit();
}

QList<RandDeclaratie> CitesteDeclaratia(const zv::core::Company &company, Formular formular)
{
    // Nulls become 0 or false in the query, and the cast to bigint brings each amount to whole
    // units. The id settles the order of rows that share a number.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select rand, cod, denumire, coalesce(val_nul, false) as val_nul, coalesce(suma_datorata, 0)::bigint as d,"
                       " coalesce(suma_deductibila, 0)::bigint as e, coalesce(suma_plata, 0)::bigint as p,"
                       " coalesce(suma_recuperat, 0)::bigint as r from %1 order by rand, id")
            .arg(company.table(TabelDeclaratie(formular))));
    QList<RandDeclaratie> rows;
    for (int i = 0; i < r.rowCount(); ++i) {
        RandDeclaratie x;
        x.rand = r.text(i, "rand");
        x.cod = r.text(i, "cod");
        x.denumire = r.text(i, "denumire");
        x.valNul = r.toBool(i, "val_nul").value_or(false);
        x.datorata = r.toLongLong(i, "d").value_or(0);
        x.deductibila = r.toLongLong(i, "e").value_or(0);
        x.plata = r.toLongLong(i, "p").value_or(0);
        x.recuperat = r.toLongLong(i, "r").value_or(0);
        rows << x;
    }
    return rows;
}

qint64 TotalDePlata(const zv::core::Company &company, Formular formular)
{
    // The cast is applied to the sum and not to each row, so fractions, if there are any, are
    // added before they are rounded. On an empty table the sum is null and coalesce makes it 0.
    return company.db()
        .scalar(QStringLiteral("select coalesce(sum(d.suma_plata), 0)::bigint from %1 as d").arg(company.table(TabelDeclaratie(formular))))
        .toLongLong();
}

// Looks only at the orders of the company's current month and year, so the numbering starts again
// each month. The numbers are compared here as integers, because as text "7" would rank above
// "12".
int UltimulOp(const zv::core::Company &company)
{
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select numar from %1 where luna = $1 and an = $2").arg(company.table(QStringLiteral("opeuri"))),
        {company.luna(), company.anul()});
    int ultimul = 0; // none yet: the month's first order is number 1
    for (int i = 0; i < r.rowCount(); ++i) {
        bool ok = false;
        const int n = r.text(i, 0).trimmed().toInt(&ok);
        // A number that does not parse, an empty one included, counts as 1. The texts "7", "12"
        // and "A3" give 12; "A3" alone gives 1, so the month no longer looks unused.
        ultimul = std::max(ultimul, ok ? n : 1);
    }
    return ultimul;
}

// Totals both declarations, has the orders built from the two sums and stores them in one
// transaction. Returns the number of the last order stored, or ultimul unchanged when no order
// results. Without a treasury the orders are built with code 0 and stored with an empty bank name.
int GenereazaOrdinePlata(const zv::core::Company &company, int ultimul, int zi, const std::optional<Trezorerie> &trezorerie)
{
    const qint64 s100 = TotalDePlata(company, Formular::D100);
    const qint64 s102 = TotalDePlata(company, Formular::D102);
    const QList<OrdinGenerat> ordine = GenereazaOrdine(s100, s102, ultimul, trezorerie ? trezorerie->cod : 0);
    zv::db::Transaction tx(company.db());
    const QString insert = QStringLiteral("insert into %1 (numar, zi, luna, an, suma, beneficiar, iban, bic, banca, explicatie, fv)"
                                          " values ($1, $2, $3, $4, $5, $6, $7, 'TREZROBU', $8, $9, false)")
                               .arg(company.table(QStringLiteral("opeuri")));
    int numar = ultimul;
    for (const OrdinGenerat &o : ordine) {
        company.db().exec(insert, {o.numar, zi, company.luna(), company.anul(), QString::number(o.sumaLei), o.beneficiar,
                                   o.iban, trezorerie ? trezorerie->denumire : QString(), o.explicatie});
        // Keeps the number of the order just inserted, so the returned value relies on the list
        // being in ascending order. The text must be a plain integer, since toInt gives 0 for
        // anything else.
        numar = o.numar.toInt();
    }
    tx.commit();
    return numar;
}

// Day, month and year all come from zi and not from the company's current month, unlike in
// UltimulOp, so a date in another month finds that month's orders.
QList<PlataZi> PlatileZilei(const zv::core::Company &company, const QDate &zi)
{
    // The amount travels as text and is parsed into a Decimal, so it does not pass through binary
    // floating point and keeps its decimals exactly. A null amount reads as 0.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select numar, iban, explicatie, coalesce(suma, 0)::text as suma, coalesce(fv, false) as fv from %1"
                       " where zi = $1 and luna = $2 and an = $3 order by id")
            .arg(company.table(QStringLiteral("opeuri"))),
        {zi.day(), zi.month(), zi.year()});
    QList<PlataZi> plati;
    for (int i = 0; i < r.rowCount(); ++i)
        plati.append({r.text(i, "numar"), r.text(i, "iban"), r.text(i, "explicatie"),
                      zv::rtl::Decimal::fromString(r.text(i, "suma")), r.toBool(i, "fv").value_or(false)});
    return plati;
}

// An empty list gives the default Decimal, which is zero. The sum covers every payment passed in,
// whatever its fv flag.
zv::rtl::Decimal TotalPlati(const QList<PlataZi> &plati)
{
    zv::rtl::Decimal total;
    for (const PlataZi &p : plati)
        total += p.suma;
    return total;
}

QDate DataImplicitaBorderou(int luna, int an, bool lichidareInLuna, int ziuaLichidarii, const QDate &azi)
{
    // The increment runs only when lichidareInLuna is false, because && stops at a false left
    // side. Month 12 of 2010 with day 10 then becomes 13, wraps to 1 and gives 10 January 2011;
    // with the flag true it stays 10 December 2010.
    if (!lichidareInLuna && ++luna == 13) {
        luna = 1;
        ++an;
    }
    const QDate d(an, luna, ziuaLichidarii);
    // A day that the month does not have, such as 31 in April, or a day of 0 makes the date
    // invalid, and azi is used instead.
    return d.isValid() ? d : azi;
}

// Returns none when the company has no identity loaded, so callers must test the result before
// using a field. Only the first entry of each of the arrays b, c and f is taken over.
std::optional<DateFirma> CitesteFirma(const zv::core::Company &company)
{
    const auto &r = company.identity();
    if (!r)
        return std::nullopt;
    DateFirma f;
    f.numefirma = r->numefirma;
    f.cui = r->cui;
    f.prefix = r->prefix;
    f.sufix = r->sufix;
    f.localitate = r->localitate;
    f.strada = r->strada;
    f.nr = r->nr;
    f.bloc = r->bloc;
    f.scara = r->scara;
    f.apartament = r->apartament;
    f.judet = r->judet;
    f.codpostal = r->codpostal;
    // Text that is not a number, an empty one included, gives sector 0.
    f.sector = r->sector.toInt();
    f.telefon = r->telefon;
    f.email = r->email;
    f.b1 = r->b[0];
    f.c1 = r->c[0];
    f.f1 = r->f[0];
    f.lichidareainluna = r->lichidareainluna;
    f.ziualichidarii = r->ziualichidarii;
    return f;
}

ParametriiDeclaratiei CitesteParametrii(const zv::core::Company &company)
{
    // With several rows for the month, the one with the lowest id is used. With none, the fields
    // of p keep their defaults.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select idtrez, coalesce(totaldiminuari, 0) as totaldiminuari, coalesce(neplatitor_tva, false) as neplatitor_tva"
                       " from %1 where luna = $1 and anul = $2 order by id limit 1")
            .arg(company.table(QStringLiteral("parametri"))),
        {company.luna(), company.anul()});
    ParametriiDeclaratiei p;
    if (r.rowCount() > 0) {
        // Assigned without a fallback, so a null idtrez stays empty and can be told apart from a
        // stored id; the other two fields turn null into 0 and false.
        p.idtrez = r.toLongLong(0, "idtrez");
        p.totalDiminuari = r.toLongLong(0, "totaldiminuari").value_or(0);
        p.neplatitorTva = r.toBool(0, "neplatitor_tva").value_or(false);
    }
    // Read outside the row test, so the rule is set even for a month without parameters. regula
    // takes the year before the month, the reverse of the order bound in the query above.
    p.evidentaPlataCuControl = zv::core::CifreLege::citeste(company).regula(QStringLiteral("evidenta_plata_cu_control"),
                                                                             company.anul(), company.luna());
    return p;
}

// This is an update only: a month without a row in parametri stays without one, and if there are
// several rows all of them change. An empty idtrez is bound as a null QVariant and stored as NULL,
// which CitesteParametrii reads back as empty.
void SalveazaParametrii(const zv::core::Company &company, const std::optional<qlonglong> &idtrez, qint64 totalDiminuari)
{
    company.db().exec(QStringLiteral("update %1 set idtrez = $3, totaldiminuari = $4 where luna = $1 and anul = $2")
                          .arg(company.table(QStringLiteral("parametri"))),
                      {company.luna(), company.anul(), idtrez ? QVariant(*idtrez) : QVariant(), totalDiminuari});
}

// Returns the full name and the function of the first person, by id, marked with declaratie = 1.
// The inner join skips an entry whose person no longer exists, and the next one is taken. Two
// empty texts mean that nobody was found.
QPair<QString, QString> Semnatar(const zv::core::Company &company)
{
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select p.nume, p.prenume, p.functia from %1 r join %2 p on p.id = r.idpers where r.declaratie = 1"
                       " order by r.id limit 1")
            .arg(company.table(QStringLiteral("responsabili")), company.table(QStringLiteral("personal"))));
    if (r.rowCount() == 0)
        return {};
    return {r.text(0, "nume") + QStringLiteral(" ") + r.text(0, "prenume"), r.text(0, "functia")};
}

QList<Trezorerie> Trezorerii(const zv::core::Company &company)
{
    // The table is named in the public schema and not through company.table, so the list does not
    // depend on the company. A null code becomes 0, the same value GenereazaOrdinePlata passes
    // when there is no treasury.
    const zv::db::PgResult r =
        company.db().exec(QStringLiteral("select id, coalesce(cod, 0) as cod, denumire from public.trezorerii order by denumire, id"));
    QList<Trezorerie> list;
    for (int i = 0; i < r.rowCount(); ++i)
        list.append({r.toLongLong(i, "id").value_or(0), int(r.toLongLong(i, "cod").value_or(0)), r.text(i, "denumire")});
    return list;
}

} // namespace zv::budget

namespace zv::budget::rules {

// Closes the data set, refills the declaration and opens the data set again. For D100 a given
// listaD100 runs instead of the built-in list; for D102 the callback is ignored, and an empty one
// leads to the built-in list too.
void initializeazaSiDeschide(zv::data::DataSet &tabel, const zv::core::Company &company, Formular formular,
                             const std::function<void()> &listaD100)
{
    tabel.close();
    try {
        if (formular == Formular::D100 && listaD100)
            listaD100();
        else
            InitializeazaDeclaratia(company, formular);
    } catch (...) {
        // Reopens before passing the error on; otherwise a failed refill, such as a refused lock,
        // would leave the data set closed for whoever handles the exception.
        tabel.open();
        throw;
    }
    tabel.open();
}

int genereazaOrdinelePlata(zv::data::DataSet &opeuri, const zv::core::Company &company, int ultimul, int zi,
                           const std::optional<Trezorerie> &trezorerie)
{
    // The orders are committed before the data set is touched, so closing and opening it makes it
    // read the new rows. If the generation throws, the data set stays as it was.
    const int numar = GenereazaOrdinePlata(company, ultimul, zi, trezorerie);
    opeuri.close();
    opeuri.open();
    return numar;
}

} // namespace zv::budget::rules
