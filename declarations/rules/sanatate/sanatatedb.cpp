/*
 * Moves one month's health-fund data between the company's tables and the plain structs of the
 * declaration. A build locks the output tables, reads the inputs, has calculeazaDeclaratiaSanatate
 * compute on them, then replaces the stored rows in one transaction. Rows go to the database as
 * positional value lists, so the column lists and the code that fills the rows have to keep the
 * same order. The rest serves the datasets: opening or rereading them after a build, and saving a
 * fund's edited sums together with its row in a3c. The two annex lists live in temporary tables,
 * so the datasets showing them need the connection on which a build has already run.
 */
#include "sanatatedb.h"

#include <somaj/valori.h>

#include <company.h>

#include <pgconnection.h>
#include <udm.h>
#include <uextra_dm.h>
#include <dataset.h>

namespace zv::declarations {

using zv::rtl::Decimal;

namespace {

// Keeps the first ten characters, so a timestamp such as "2011-03-05 00:00:00" still parses as
// 2011-03-05. Empty or malformed text gives an invalid QDate, which optional() later turns into an
// empty value.
QDate data(const QString &text) { return text.isEmpty() ? QDate() : QDate::fromString(text.left(10), Qt::ISODate); }
// Empty text becomes a default Decimal, so a caller that must tell "no value" from zero has to
// test the column for null itself, as the pay-row loop does.
Decimal exact(const QString &text) { return text.isEmpty() ? Decimal() : Decimal::fromString(text); }
// The three overloads turn "nothing there" (empty text, no number, invalid date) into an invalid
// QVariant, so the column is left without a value instead of holding an empty string or 0.
QVariant optional(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }
// The cast is needed because std::int64_t is long on some platforms, and QVariant has no
// unambiguous constructor for long.
QVariant optional(const std::optional<std::int64_t> &v) { return v ? QVariant(qlonglong(*v)) : QVariant(); }
QVariant optional(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); }

// A temporary table belongs to the database session that made it. "if not exists" lets a second
// build on the same connection reuse it, its rows being replaced each time. idcas is int2, so a
// house id above 32767 would make the insert fail.
constexpr const char *kAnexa1 = "create temporary table if not exists tabela_an1 (nume varchar(30), prenume varchar(30),"
                                " cnp varchar(13), ang date, idcas int2, nrep varchar(30), prep varchar(30), tip varchar(3))";
constexpr const char *kAnexa2 = "create temporary table if not exists tabela_an2 (numec varchar(30), prenumec varchar(30),"
                                " cnp varchar(13), cnpc varchar(30), tipc varchar(3), tip varchar(1), idcas int2,"
                                " nrep varchar(30), prep varchar(30))";

} // namespace

// A month without a parameter row and a row with a null cciant both give 0. If the month has
// several rows, the lowest id counts, the same row that citesteIntrariSanatate takes its
// parameters from.
qint64 citesteCciAnterior(const zv::core::Company &company)
{
    const QVariant cci =
        company.db().scalar(QStringLiteral("select coalesce(cciant, 0) from %1 where luna = $1 and anul = $2 order by id limit 1")
                                .arg(company.table(QStringLiteral("parametri"))),
                            {company.luna(), company.anul()});
    return cci.isValid() ? cci.toLongLong() : 0;
}

// The flag is stored as text. Blanks and case are ignored, so " T " becomes "t" and counts as
// true; any other text, empty included, is false. urmeazaCasaInA3c tests the same three words in
// SQL, so a change here has to be made there too.
bool casaAVirat(const QString &text)
{
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("1");
}

// The order is a contract with construiesteDeclaratiaSanatate: the first six names match its
// shared header values, the other eleven the values appended for each person. A column added here
// needs its value at the same position there.
const QStringList &coloaneA3a()
{
    static const QStringList c = {"ln", "an", "cf", "rj", "rn", "ra", "nume", "prenume", "cnp", "cat", "ang", "pl",
                                  "sdl", "svl", "nrep", "prep", "idcasaasigurari"};
    return c;
}

// Six header names, then eight filled from the co-insured row and the signatory, in exactly this
// order.
const QStringList &coloaneA3b()
{
    static const QStringList c = {"ln", "an", "cf", "rj", "rn", "ra", "cnp", "cnpc", "numec", "prenumec", "tipc",
                                  "nrep", "prep", "idcasaasigurari"};
    return c;
}

// There is no house id here: a row is tied to its house by the text in cas_asig, which
// urmeazaCasaInA3c compares with the house's abbreviation.
const QStringList &coloaneA3c()
{
    static const QStringList c = {"ln", "an", "cf", "rj", "rn", "ra", "cas_asig", "sdla", "svta", "sdl_asig", "svt_asig",
                                  "nrep", "prep"};
    return c;
}

// Unlike the a3 lists, these names are also the keys looked up in the computed map, so their
// spelling must match the keys calculeazaDeclaratiaSanatate sets. The order is free, since values
// and columns are both taken from this one list.
const QStringList &coloaneCm1()
{
    static const QStringList c = [] {
        QStringList l = {"cas_ang", "tipd", "ln", "an", "den_ang", "cui", "reg_com", "nr_angaj", "faambp", "c_faambp",
                         "tot_dud_br", "tot_contri", "fond_contr"};
        // Expands to caz_g1 to caz_g5, then zi_pre_g1 to zi_pre_g5; the later loop does the same
        // for zi_fn_g and fn_g.
        for (const char *g : {"caz_g", "zi_pre_g"})
            for (int k = 1; k <= 5; ++k)
                l << QString::fromLatin1(g) + QString::number(k);
        l << "tot_zi_pre" << "tot_sum";
        for (const char *g : {"zi_fn_g", "fn_g"})
            for (int k = 1; k <= 5; ++k)
                l << QString::fromLatin1(g) + QString::number(k);
        l << "tot_anter" << "tot_cuant_" << "compensat" << "tot_recup" << "tot_virat" << "adr_loc" << "adr_str" << "adr_nr"
          << "adr_bl" << "adr_sc" << "adr_et" << "adr_ap" << "adr_tel" << "adr_jud" << "adr_sect" << "e_mail" << "b1" << "f1"
          << "c1" << "b2" << "f2" << "c2" << "data_lichi";
        return l;
    }();
    return c;
}

// Keys of the certificate maps as well as columns. serie_ccm and serie_ccm_ are two different
// keys, as are numar_ccm and numar_ccm_, so the trailing underscore matters.
const QStringList &coloaneCm2()
{
    static const QStringList c = {"tipd", "ln", "an", "den_ang", "cui", "nr_crt", "tip_rectif", "nume_asig", "cnp", "cas_asig",
                                  "zi_lucrat", "tot_zi_luc", "serie_ccm", "numar_ccm", "zi_pre_ang", "zi_pre", "zi_fn",
                                  "cod_indemn", "serie_ccm_", "numar_ccm_", "fn", "sum_ang", "cod_urg", "cod_contag", "loc_pres",
                                  "data_acord", "data_inc", "data_sf", "cnp_copil", "baza_calc", "zi_bz_calc", "mzbci", "me_nr"};
    return c;
}

// Gathers everything the computation needs, so that it can run without a database. The month and
// year come from the open company; ordonare is passed on to the pay sheet function. Result columns
// are read by position, so a column added in the middle of a select shifts every index after it.
IntrariSanatate citesteIntrariSanatate(const zv::core::Company &c, int ordonare, bool punePlecatiInZero)
{
    zv::db::PgConnection &db = c.db();
    // A schema name cannot be bound as a query parameter, so it is quoted and placed into the text
    // of the two function calls.
    const QString schema = db.quoteIdentifier(c.schema());
    IntrariSanatate in;
    in.luna = c.luna();
    in.anul = c.anul();
    in.cifre = zv::core::CifreLege::citeste(c);
    in.punePlecatiInZero = punePlecatiInZero;
    const zv::db::PgResult p = db.exec(
        QStringLiteral("select zilelucratoare, procentcci::text, procentcassangajat::text, procentcassangajator::text, salminim::text,"
                       " coalesce(sanatate_profit, false), coalesce(tipsalarizare, 0), coalesce(ccifaracolaboratori, false),"
                       " coalesce(sanatatefaracodcivil, false) from %1 where luna = $1 and anul = $2 order by id limit 1")
            .arg(c.table(QStringLiteral("parametri"))),
        {c.luna(), c.anul()});
    // Without a row the defaults of ParametriSanatate stay, 6.5 and 6 among them. Once a row
    // exists, the fallback handed over for the percentages is Decimal() and no longer those
    // defaults.
    if (p.rowCount() > 0) {
        ParametriSanatate &m = in.parametri;
        m.zilelucratoare = int(intreg(p.text(0, 0)));
        m.procentcci = procentSau(p.text(0, 1), Decimal());
        m.procentcassangajat = procentSau(p.text(0, 2), Decimal());
        m.procentcassangajator = procentSau(p.text(0, 3), Decimal());
        m.salminim = intreg(p.text(0, 4));
        m.sanatate_profit = adevarat(p.text(0, 5));
        m.tipsalarizare = int(intreg(p.text(0, 6)));
        m.ccifaracolaboratori = adevarat(p.text(0, 7));
        m.sanatatefaracodcivil = adevarat(p.text(0, 8));
    }
    // A section with type null or 0 contributes no pay rows. Sorting by name and then id keeps the
    // sequence stable when two sections share a name, and the pay rows are appended in that
    // sequence.
    const zv::db::PgResult sections = db.exec(QStringLiteral("select id, tip from %1 where coalesce(tip, 0) <> 0 order by denumire, id")
                                                  .arg(c.table(QStringLiteral("sectii"))));
    // Three things run in step here: these names, the select's columns 1 to 7 and the pointers in
    // s7. Index k = 3 is suma_cma in all of them.
    static const char *const kS[] = {"salbrut", "stimulente", "suma_cmu", "suma_cma", "suma_cmru", "suma_cml", "suma_cmr"};
    const QString sheet = QStringLiteral(
                              "select platestecass, salbrut::text, stimulente::text, suma_cmu::text, suma_cma::text,"
                              " suma_cmru::text, suma_cml::text, suma_cmr::text, participarelaprofit::text, cass::text,"
                              " cassperantv::text, tip_contract::text, tipcadru::text, idcasaasigurari, nume, prenume, cnp,"
                              " dataangajarii, dataplecarii, zilecmfambp::text, zilecmriscu::text, zilecmu::text,"
                              " zilecmbfunass::text, zile_st::text, zilenel::text, idpers"
                              " from %1.calcul_stat($1, $2, $3, 0, $4, 0)")
                              .arg(schema);
    // The sheet function takes one section at a time, so it is called once per section and the
    // section's type is stamped on each row it returns.
    for (int s = 0; s < sections.rowCount(); ++s) {
        const int tip = int(intreg(sections.text(s, 1)));
        const zv::db::PgResult r = db.exec(sheet, {sections.text(s, 0).toLongLong(), c.luna(), c.anul(), ordonare});
        for (int i = 0; i < r.rowCount(); ++i) {
            RandPlataSanatate x;
            x.tipSectie = tip;
            x.platestecass = adevarat(r.text(i, 0));
            Decimal *s7[] = {&x.salbrut, &x.stimulente, &x.suma_cmu, &x.suma_cma, &x.suma_cmru, &x.suma_cml, &x.suma_cmr};
            for (int k = 0; k < 7; ++k) {
                // A null would otherwise look like a real zero. With a null suma_cma, the field
                // holds Decimal() and lipsa gains "suma_cma", so the computation can tell the two
                // apart.
                if (r.isNull(i, 1 + k))
                    x.lipsa << QString::fromLatin1(kS[k]);
                *s7[k] = exact(r.text(i, 1 + k));
            }
            x.participarelaprofit = exact(r.text(i, 8));
            x.cass = intreg(r.text(i, 9));
            x.cassperantv = intreg(r.text(i, 10));
            x.tip_contract = int(intreg(r.text(i, 11)));
            x.tipcadru = int(intreg(r.text(i, 12)));
            // Text that is not a number, empty text included, converts to 0, which the struct uses
            // for "no house".
            x.idcasaasigurari = r.text(i, 13).toLongLong();
            x.nume = r.text(i, 14);
            x.prenume = r.text(i, 15);
            x.cnp = r.text(i, 16);
            x.dataangajarii = data(r.text(i, 17));
            x.dataplecarii = data(r.text(i, 18));
            x.zilecmfambp = int(intreg(r.text(i, 19)));
            x.zilecmriscu = int(intreg(r.text(i, 20)));
            x.zilecmu = int(intreg(r.text(i, 21)));
            x.zilecmbfunass = int(intreg(r.text(i, 22)));
            x.zile_st = int(intreg(r.text(i, 23)));
            x.zilenel = int(intreg(r.text(i, 24)));
            x.idpers = r.text(i, 25).toLongLong();
            in.randuri.append(x);
        }
    }
    // The dependants are not tied to a month. A null seraporteazalacass is read as false, although
    // the struct's own default is true. Appending in query order keeps each employee's list sorted
    // by name, then id.
    const zv::db::PgResult co = db.exec(QStringLiteral("select idpers, nume, prenume, cnp, coalesce(tip, 0),"
                                                       " coalesce(seraporteazalacass, false) from %1 order by idpers, nume, id")
                                            .arg(c.table(QStringLiteral("coasigurati"))));
    for (int i = 0; i < co.rowCount(); ++i)
        in.coasigurati[co.text(i, 0).toLongLong()].append(
            {co.text(i, 1), co.text(i, 2), co.text(i, 3), co.text(i, 4).toInt(), adevarat(co.text(i, 5))});
    // A certificate whose dinaltaluna is null counts as belonging to this month; those marked true
    // are left out. Sorting by id fixes the order within each employee's list.
    const zv::db::PgResult cm = db.exec(
        QStringLiteral("select idpers, cod, serie, numar, seriei, numari, nrzile::text, zilecmu::text, zilecma::text, sumacmu::text,"
                       " sumacma::text, codurgent, codcontag, loc_pres, data_acord, dela, panala, cnp_copil, baza_calc::text,"
                       " zi_bz_calc::text, medie::text, nr_aviz, coalesce(rectificare, false), tipm from %1"
                       " where luna = $1 and anul = $2 and not coalesce(dinaltaluna, false) order by id")
            .arg(c.table(QStringLiteral("concediimedicale"))),
        {c.luna(), c.anul()});
    for (int i = 0; i < cm.rowCount(); ++i) {
        CertificatSanatate x;
        x.cod = cm.text(i, 1);
        x.serie = cm.text(i, 2);
        x.numar = cm.text(i, 3);
        x.seriei = cm.text(i, 4);
        x.numari = cm.text(i, 5);
        x.nrzile = int(intreg(cm.text(i, 6)));
        x.zilecmu = int(intreg(cm.text(i, 7)));
        x.zilecma = int(intreg(cm.text(i, 8)));
        x.sumacmu = intreg(cm.text(i, 9));
        x.sumacma = intreg(cm.text(i, 10));
        x.codurgent = cm.text(i, 11);
        x.codcontag = cm.text(i, 12);
        // Left unset on null, so that a stored 0 stays distinguishable from no value.
        if (!cm.isNull(i, 13))
            x.loc_pres = cm.text(i, 13).toInt();
        x.data_acord = data(cm.text(i, 14));
        x.dela = data(cm.text(i, 15));
        x.panala = data(cm.text(i, 16));
        x.cnp_copil = cm.text(i, 17);
        x.baza_calc = intreg(cm.text(i, 18));
        x.zi_bz_calc = int(intreg(cm.text(i, 19)));
        x.medie = exact(cm.text(i, 20));
        x.nr_aviz = cm.text(i, 21);
        x.rectificare = adevarat(cm.text(i, 22));
        x.tipm = cm.text(i, 23);
        in.certificate[cm.text(i, 0).toLongLong()].append(x);
    }
    // The first row by id wins for each employee: with id 3 true and id 8 false, true is kept. An
    // employee without a row gets no entry in the hash.
    const zv::db::PgResult rec = db.exec(QStringLiteral("select idpers, coalesce(rectconcedii, false) from %1 order by id")
                                             .arg(c.table(QStringLiteral("rectificari"))));
    for (int i = 0; i < rec.rowCount(); ++i)
        if (!in.rectconcedii.contains(rec.text(i, 0).toLongLong()))
            in.rectconcedii.insert(rec.text(i, 0).toLongLong(), adevarat(rec.text(i, 1)));
    // Persons whose contribution is null, zero or negative are dropped here, and their dependants
    // with them, since those are attached through the person.
    const zv::db::PgResult so = db.exec(QStringLiteral("select id, idcasaasigurari, nume, prenume, cnp, date_angajarii,"
                                                       " sanatate::text from %1.calcul_stat_ajutor_social($1, $2) where sanatate > 0")
                                            .arg(schema),
                                        {c.luna(), c.anul()});
    QHash<qint64, QList<CoasiguratSanatate>> dependenti;
    const zv::db::PgResult ds = db.exec(QStringLiteral("select idpers, nume, prenume, cnp, coalesce(tip, 0) from %1 order by idpers, id")
                                            .arg(c.table(QStringLiteral("coasigurati_sociali"))));
    // This table is read without a reporting flag, so these dependants are all marked as reported.
    for (int i = 0; i < ds.rowCount(); ++i)
        dependenti[ds.text(i, 0).toLongLong()].append({ds.text(i, 1), ds.text(i, 2), ds.text(i, 3), ds.text(i, 4).toInt(), true});
    for (int i = 0; i < so.rowCount(); ++i) {
        PersoanaSociala x;
        x.id = so.text(i, 0).toLongLong();
        x.idcasaasigurari = so.text(i, 1).toLongLong();
        x.nume = so.text(i, 2);
        x.prenume = so.text(i, 3);
        x.cnp = so.text(i, 4);
        x.date_angajarii = data(so.text(i, 5));
        x.sanatate = intreg(so.text(i, 6));
        // value() gives an empty list for a person without dependants and adds no entry to the
        // hash.
        x.dependenti = dependenti.value(x.id);
        in.sociali.append(x);
    }
    // The sums turn null into 0 so they can be added directly. casigvirat is fetched as it is
    // stored, because it is text and casaAVirat settles its null and its spellings.
    const zv::db::PgResult h = db.exec(QStringLiteral("select id, denumire, abreviere, coalesce(sediu, false), casigvirat,"
                                                      " coalesce(sdla, 0)::text, coalesce(svla, 0)::text, coalesce(sdta, 0)::text,"
                                                      " coalesce(svta, 0)::text, coalesce(sdl_asig, 0)::text,"
                                                      " coalesce(svt_asig, 0)::text from %1 order by denumire, id")
                                           .arg(c.table(QStringLiteral("casesanatate"))));
    for (int i = 0; i < h.rowCount(); ++i) {
        CasaSanatate x;
        x.id = h.text(i, 0).toLongLong();
        x.denumire = h.text(i, 1);
        x.abreviere = h.text(i, 2);
        x.sediu = adevarat(h.text(i, 3));
        x.casigvirat = casaAVirat(h.text(i, 4));
        x.sdla = intreg(h.text(i, 5));
        x.svla = intreg(h.text(i, 6));
        x.sdta = intreg(h.text(i, 7));
        x.svta = intreg(h.text(i, 8));
        x.sdl_asig = intreg(h.text(i, 9));
        x.svt_asig = intreg(h.text(i, 10));
        in.case_.append(x);
    }
    // The company can have left the list while it was open. The build is then refused, and since
    // this function only reads, no table has been changed.
    const auto &f = c.identity();
    if (!f)
        throw BuildRefused(QStringLiteral("Firma deschisa nu mai este in lista firmelor."));
    // The values fill the struct by position, so the two b, f, c triples are interleaved: index 0
    // gives b1, f1, c1 and index 1 gives b2, f2, c2. Nearly all the fields are strings, so a
    // changed field order would still compile and put values in the wrong place.
    in.firma = FirmaSanatate{f->numefirma, f->cui, f->registrucomertului, f->localitate, f->strada, f->nr, f->bloc,
                             f->scara, f->etaj, f->apartament, f->telefon, f->sector, f->email, f->b[0], f->f[0], f->c[0],
                             f->b[1], f->f[1], f->c[1], f->ziualichidarii, f->lichidareainluna};
    // The signatory is the first responsible person, by ordine, marked with declaratie = 1 and
    // present in the personnel table. If there is none, semnatar stays unset and the a3 tables get
    // no signatory name.
    const zv::db::PgResult s = db.exec(QStringLiteral("select p.nume, p.prenume from %1 r join %2 p on p.id = r.idpers"
                                                      " where r.declaratie = 1 order by r.ordine, r.id limit 1")
                                           .arg(c.table(QStringLiteral("responsabili")), c.table(QStringLiteral("personal"))));
    if (s.rowCount() > 0)
        in.semnatar = SemnatarSanatate{s.text(0, 0), s.text(0, 1)};
    // Counts personnel records through their section, not pay rows, so the figure does not depend
    // on what the sheet returned. A person without a section is not counted.
    in.nrAngajati = db.scalar(QStringLiteral("select count(*) from %1 p join %2 x on x.id = p.idsectie where x.tip > 0")
                                  .arg(c.table(QStringLiteral("personal")), c.table(QStringLiteral("sectii"))))
                        .toLongLong();
    return in;
}

// Reading and computing both finish before the transaction opens, so a refused build leaves the
// stored declaration as it was. Progress steps 0, 1 and 2 announce reading, computing and writing;
// step 3 comes after the commit, when the rows are stored.
DeclaratieSanatate construiesteDeclaratiaSanatate(const zv::core::Company &c, const OptiuniSanatate &o, int ordonare,
                                                  bool punePlecatiInZero, const ProgresConstructie &progres)
{
    // From the first read to the last row written, one build of these tables at a time.
    const BlocareTabele blocare(c, QStringLiteral("Declaratia pentru casa de sanatate"), {"a3a", "a3b", "a3c", "cm1", "cm2"});
    pasConstructie(progres, 0);
    const IntrariSanatate in = citesteIntrariSanatate(c, ordonare, punePlecatiInZero);
    pasConstructie(progres, 1);
    const DeclaratieSanatate d = calculeazaDeclaratiaSanatate(in, o);
    pasConstructie(progres, 2);
    zv::db::PgConnection &db = c.db();
    // A part that is 0 is stored as no value, otherwise as text without leading zeros:
    // "J40/01234/2005" gives rn "1234" and ra "2005".
    const QVariant rn = d.registru.rn > 0 ? QVariant(QString::number(d.registru.rn)) : QVariant();
    const QVariant ra = d.registru.ra > 0 ? QVariant(QString::number(d.registru.ra)) : QVariant();
    const QVariant nrep = d.semnatar ? QVariant(d.semnatar->nume) : QVariant();
    const QVariant prep = d.semnatar ? QVariant(d.semnatar->prenume) : QVariant();
    // The six values that open each a3a, a3b and a3c row, in the order of the first six names in
    // those column lists.
    const QVariantList antet = {c.luna(), c.anul(), d.cf, d.registru.rj, rn, ra};
    QList<QVariantList> a3a, a3b, a3c, cm1, cm2, an1, an2;
    for (const RandA3a &r : d.a3a)
        a3a.append(antet + QVariantList{r.nume, r.prenume, optional(r.cnp), r.cat, optional(r.ang), optional(r.pl), qlonglong(r.sdl),
                                        qlonglong(r.svl), nrep, prep, r.idcasaasigurari});
    for (const RandA3b &r : d.a3b)
        a3b.append(antet + QVariantList{optional(r.cnp), optional(r.cnpc), r.numec, r.prenumec, r.tipc, nrep, prep, r.idcasaasigurari});
    for (const RandA3c &r : d.a3c)
        a3c.append(antet + QVariantList{r.cas_asig, qlonglong(r.sdla), qlonglong(r.svta), qlonglong(r.sdl_asig), qlonglong(r.svt_asig),
                                        nrep, prep});
    // Lays a map out in column order. A column without a key gets an invalid QVariant; a key that
    // is not in the column list is dropped silently, so a new computed value also has to be named
    // in coloaneCm1 or coloaneCm2.
    const auto row = [](const QVariantMap &m, const QStringList &columns) {
        QVariantList l;
        for (const QString &k : columns)
            l << m.value(k);
        return l;
    };
    // cm1 gets exactly one row per build, even if the map is empty.
    cm1.append(row(d.cm1, coloaneCm1()));
    for (const QVariantMap &m : d.cm2)
        cm2.append(row(m, coloaneCm2()));
    // The lists' names are as wide as the annexes print them (30 characters).
    const auto w = [](const QString &s) { return s.left(30); };
    // The cut is also needed by the database: PostgreSQL refuses text too long for varchar(30)
    // instead of shortening it. Without a signatory these are empty strings, where the a3 tables
    // get no value.
    const QString nrepText = w(d.semnatar ? d.semnatar->nume : QString()), prepText = w(d.semnatar ? d.semnatar->prenume : QString());
    for (const RandAnexa1 &r : d.anexa1)
        an1.append({w(r.nume), w(r.prenume), optional(r.cnp), optional(r.ang), r.idcas, nrepText, prepText, QStringLiteral("0")});
    // The constant "0" goes to tip, which stands before idcas in this table but last in
    // tabela_an1.
    for (const RandAnexa2 &r : d.anexa2)
        an2.append({w(r.numec), w(r.prenumec), optional(r.cnp), optional(r.cnpc), r.tipc, QStringLiteral("0"), r.idcas, nrepText,
                    prepText});

    // The tables change together: a failure in any statement before the commit keeps the previous
    // rows of all of them. Creating the temporary tables is covered too, since PostgreSQL rolls
    // back table creation.
    zv::db::Transaction transaction(db);
    inlocuiesteRandurile(db, c.table(QStringLiteral("a3a")), coloaneA3a(), a3a);
    inlocuiesteRandurile(db, c.table(QStringLiteral("a3b")), coloaneA3b(), a3b);
    inlocuiesteRandurile(db, c.table(QStringLiteral("a3c")), coloaneA3c(), a3c);
    inlocuiesteRandurile(db, c.table(QStringLiteral("cm1")), coloaneCm1(), cm1);
    inlocuiesteRandurile(db, c.table(QStringLiteral("cm2")), coloaneCm2(), cm2);
    // Writes the four sums a build recomputes. sdta, svta and casigvirat are not touched, so
    // values entered through salveazaSumeleCasei survive a rebuild.
    if (o.recalculeazaCase)
        for (const CasaSanatate &h : d.case_)
            db.exec(QStringLiteral("update %1 set sdla = $1, svla = $2, sdl_asig = $3, svt_asig = $4 where id = $5")
                        .arg(c.table(QStringLiteral("casesanatate"))),
                    {qlonglong(h.sdla), qlonglong(h.svla), qlonglong(h.sdl_asig), qlonglong(h.svt_asig), h.id});
    db.exec(QString::fromLatin1(kAnexa1));
    db.exec(QString::fromLatin1(kAnexa2));
    inlocuiesteRandurile(db, QStringLiteral("tabela_an1"), {"nume", "prenume", "cnp", "ang", "idcas", "nrep", "prep", "tip"}, an1);
    inlocuiesteRandurile(db, QStringLiteral("tabela_an2"),
                         {"numec", "prenumec", "cnp", "cnpc", "tipc", "tip", "idcas", "nrep", "prep"}, an2);
    transaction.commit();
    pasConstructie(progres, 3);
    return d;
}

// Brings the house's a3c row in line with its saved sums, adding the two parts of each. With sdla
// 1000, sdta 50, svla 600 and svta 30, the row gets sdla 1050 and svta 630. svt_asig is kept if
// casigvirat is true and set to 0 otherwise; sdl_asig is left alone. Abbreviations are compared
// without regard to case, and if several houses share one, the first by name and id is used.
// Returns false, without an error, when a3c has no row for the house.
bool urmeazaCasaInA3c(const zv::core::Company &c, const QString &abreviere)
{
    return c.db()
               .scalar(QStringLiteral("with u as (update %1 a set sdla = coalesce(h.sdla, 0) + coalesce(h.sdta, 0),"
                                      " svta = coalesce(h.svla, 0) + coalesce(h.svta, 0),"
                                      " svt_asig = case when lower(trim(coalesce(h.casigvirat, ''))) in ('true', 't', '1')"
                                      " then a.svt_asig else 0 end"
                                      " from (select * from %2 where upper(abreviere) = upper($1) order by denumire, id limit 1) h"
                                      " where upper(a.cas_asig) = upper($1) returning 1) select count(*) from u")
                           .arg(c.table(QStringLiteral("a3c")), c.table(QStringLiteral("casesanatate"))),
                       {abreviere})
               .toLongLong() > 0;
}

namespace rules {

// Needs a finished build on the same connection, because tabela_an1 and tabela_an2 are created
// there. The names are set on the first call, and an1 stands for both tables in that test, so the
// two must be set up as a pair.
void deschideAnexe(Tdm &dm, Textra_dm &extra, zv::data::Table &an1, zv::data::Table &an2)
{
    if (an1.tableName().isEmpty()) {
        an1.setTableName(QStringLiteral("tabela_an1"));
        an2.setTableName(QStringLiteral("tabela_an2"));
    }
    // A build replaces rows by direct SQL, which an open dataset does not notice; refreshing makes
    // it show the new ones.
    for (zv::data::Table *t : {&an1, &an2})
        t->isActive() ? t->refresh() : t->open();
    // The datasets have different classes, so the casts give the list a single pointer type.
    for (zv::data::DataSet *t : {static_cast<zv::data::DataSet *>(&extra.ta3a), static_cast<zv::data::DataSet *>(&extra.ta3b),
                                 static_cast<zv::data::DataSet *>(&extra.ta3c), static_cast<zv::data::DataSet *>(&extra.tcm1),
                                 static_cast<zv::data::DataSet *>(&extra.tcm2), static_cast<zv::data::DataSet *>(&extra.top),
                                 static_cast<zv::data::DataSet *>(&dm.tCaseAsigurari)})
        t->isActive() ? t->refresh() : t->open();
    // Puts the funds on their first row whether they were just opened or only refreshed.
    dm.tCaseAsigurari.first();
}

// Makes sums changed by direct SQL visible in the funds. ta3c is reread if it is already open, but
// is not opened here.
void redeschideCaseAsigurari(Tdm &dm, Textra_dm &extra)
{
    dm.tCaseAsigurari.close();
    dm.tCaseAsigurari.open();
    if (extra.ta3c.isActive())
        extra.ta3c.refresh();
}

// Stores the edited sums in the fund's current row and carries them into a3c within one
// transaction, so the two cannot disagree. The result tells whether a3c had a row for the fund;
// false is no failure, and the sums are stored all the same.
bool salveazaSumeleCasei(const zv::core::Company &company, zv::data::DataSet &casa, const SumeCasa &sume)
{
    // Read before the post, so the a3c lookup does not depend on where the dataset stands
    // afterwards.
    const QString abreviere = casa[QStringLiteral("abreviere")].asString();
    try {
        zv::db::Transaction transaction(company.db());
        casa[QStringLiteral("sdta")].setValue(sume.sdta);
        casa[QStringLiteral("sdla")].setValue(sume.sdla);
        casa[QStringLiteral("svta")].setValue(sume.svta);
        casa[QStringLiteral("svla")].setValue(sume.svla);
        // Stored as one of the words that casaAVirat and the SQL of urmeazaCasaInA3c recognise.
        casa[QStringLiteral("casigvirat")].setValue(sume.casigvirat ? QStringLiteral("true") : QStringLiteral("false"));
        casa.post();
        // Has to follow the post, because it reads the sums back from the table and not from the
        // dataset.
        const bool found = urmeazaCasaInA3c(company, abreviere);
        transaction.commit();
        return found;
    } catch (...) {
        // nothing was stored: the funds show what the table holds, on the same fund
        if (casa.state() == zv::data::DataSetState::Edit || casa.state() == zv::data::DataSetState::Insert)
            casa.cancel();
        // The transaction object was destroyed before this handler began, so the reread runs
        // outside the failed transaction. The original exception then goes on to the caller.
        casa.refresh();
        throw;
    }
}

// Leaves an open dataset as it is, without rereading it, unlike deschideAnexe.
void deschideOrdine(Textra_dm &extra)
{
    if (!extra.top.isActive())
        extra.top.open();
}

} // namespace rules

} // namespace zv::declarations
