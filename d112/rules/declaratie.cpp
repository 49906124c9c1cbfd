/*
 * Runs the declaration of one month against the database and saves the result. The run takes a
 * lock on the obligations, drives the generator step by step and places its refusals between the
 * steps, so that a bad parameter or code stops it before the first write. It then stores the work
 * points' tax and the obligation amounts, reads the obligations back and writes the employer's
 * sections from them. What does not justify stopping is collected as warnings in the result, and
 * saving to a folder is a separate call.
 */
#include "declaratie.h"

#include "angajator.h"
#include "obligatiidb.h"
#include "pgsurse.h"
#include "validare.h"

#include <buildlock.h>
#include <coduricaen.h>
#include <company.h>
#include <pgconnection.h>

#include <QDir>

#include <memory>

namespace zv::d112 {

namespace {

/// The company's sources, with a signatory given for a company that has none.
class SursaFirmaRun : public PgSursaFirma {
public:
    SursaFirmaRun(zv::db::PgConnection &db, const CerereRun &c)
        : PgSursaFirma(db, c.schema, c.idFirma), m_implicit(c.declarantImplicit)
    {
    }
    std::optional<Declarant> declarant() override
    {
        // The company's own signatory wins; the one from the request is used only when the company
        // has none.
        const auto d = PgSursaFirma::declarant();
        return d ? d : m_implicit;
    }

private:
    std::optional<Declarant> m_implicit;
};

/// The work-accident rate of the CAEN class in the installation's list, when it has one.
std::optional<Decimal> tarifClasaCaen(zv::db::PgConnection &db, const QString &caen)
{
    // to_regclass gives null for a table that does not exist, so an installation without the list
    // gets no rate here instead of an error from the query below.
    if (!db.scalar(QStringLiteral("select to_regclass('public.caen') is not null")).toBool())
        return std::nullopt;
    // The rate is read as text so that it becomes an exact decimal without passing through a
    // floating-point value. With several rows for a class the lowest id is taken.
    const QVariant v = db.scalar(QStringLiteral("select tarif::text from public.caen where btrim(caen) = $1 and tarif is "
                                                "not null order by id limit 1"),
                                 {caen.trimmed()});
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return Decimal::fromString(v.toString());
}

} // namespace

QString limitaFormat(int luna, int anul, const zv::core::CifreLege &cifre)
{
    // A figure below 3 means a layout the run writes, and the empty text tells the caller to go
    // on.
    if (cifre.valoare(QStringLiteral("d112_format"), anul, luna) < Decimal(3))
        return {};
    return QStringLiteral("Incepand cu ianuarie 2014 ANAF primeste declaratia 112 numai in formatul sau din 2014 "
                          "(spatiul de nume v2, atributul B_sal, sectiunea E a fiecarui asigurat), pe care aceasta "
                          "versiune a programului nu il scrie: pentru luna %1/%2 nu se genereaza niciun fisier. "
                          "Folositi programul de asistenta al ANAF.")
        .arg(luna, 2, 10, QLatin1Char('0'))
        .arg(anul);
}

RezultatRun genereazaDeclaratia(zv::db::PgConnection &db, const CerereRun &cerere)
{
    if (const QString limita = limitaFormat(cerere.luna, cerere.anul, zv::core::CifreLege::citeste(db, cerere.schema));
        !limita.isEmpty())
        throw RunOprit(limita);
    // the obligations the run reads and writes back are not initialised meanwhile by another clerk
    const zv::core::Company firmaRunului(db, cerere.schema, cerere.luna, cerere.anul);
    // The lock has to be a named local: it then lasts until the function ends, by return or by
    // exception, and covers both the reading and the writing back of the obligations.
    const zv::core::BuildLock blocare(firmaRunului, QStringLiteral("Declaratia 112"), {QStringLiteral("d100")});
    SursaFirmaRun firma(db, cerere);
    const QStringList scheme = schemeleRunului(db, cerere.schema);
    // surse owns the sources and lista only borrows them for the generator. Each source sits in
    // its own allocation, so the pointers stay valid while the vector grows, and surse is declared
    // before the generator so that it outlives it.
    std::vector<std::unique_ptr<PgSursaSchema>> surse;
    std::vector<SursaSchema *> lista;
    for (const QString &s : scheme) {
        surse.push_back(std::make_unique<PgSursaSchema>(db, s));
        lista.push_back(surse.back().get());
    }
    Intrare in;
    in.perioada = {cerere.luna, cerere.anul, zv::core::CifreLege::citeste(db, cerere.schema)};
    in.rectificativa = cerere.rectificativa;
    in.sablon = cerere.sablon;
    in.progres = cerere.progres;
    Generator g(in, firma, lista);
    // citesteValori returns quietly when the month has no parameters, so their absence is caught
    // here.
    if (!firma.parametri(cerere.luna, cerere.anul))
        throw RunOprit(QStringLiteral("Parametrii lunii %1/%2 nu sunt completati: completati-i (zilele lucratoare, "
                                      "salariile minim si mediu, procentele, codul CAEN), apoi generati din nou.")
                           .arg(cerere.luna, 2, 10, QLatin1Char('0'))
                           .arg(cerere.anul));
    g.citesteValori();
    // The activity code the authority's schema knows, asked for here in Romanian rather than
    // refused afterwards by the schema's own list.
    if (const QString caen = g.valori().caen.trimmed(); caen.isEmpty())
        throw RunOprit(QStringLiteral("Firma nu are cod CAEN pentru luna %1/%2: completati-l in %3, apoi generati din nou.")
                           .arg(cerere.luna)
                           .arg(cerere.anul)
                           .arg(QString::fromLatin1(zv::core::UndeSeCompleteazaCaen)));
    else if (!zv::core::CodCaenDeclarabil(caen))
        throw RunOprit(QStringLiteral("Codul CAEN %1 nu este o clasa CAEN rev. 2 pe care declaratia 112 o primeste: "
                                      "corectati-l in %2, apoi generati din nou.")
                           .arg(caen, QString::fromLatin1(zv::core::UndeSeCompleteazaCaen)));
    // randSalarizare refuses 0 working days too, but only when it meets a row; asked here, the
    // stop also covers a month without pay rows.
    if (g.valori().zilelucratoare == 0)
        throw RunOprit(QStringLiteral("Luna %1/%2 are 0 zile lucratoare in parametri: completati-le, apoi generati "
                                      "din nou.").arg(cerere.luna).arg(cerere.anul));
    const Perioada &per = in.perioada;
    std::vector<RandD100> obligatii = citesteObligatii(db, cerere.schema);
    // A foreign list or an empty table throws at this point, before the pay rows are read; only
    // missing rows come back as warnings.
    QStringList avertismente = verificaObligatii(obligatii, per);
    // the month's work-accident rate against its class's, where the list knows the year's rate
    if (per.cifre.regula(QString::fromLatin1(zv::core::RegulaTarifeCaenLista), per.anul, per.luna))
        if (const std::optional<Decimal> tarif = tarifClasaCaen(db, g.valori().caen))
            if (const QString a = zv::core::AvertismentTarifRisc(g.valori().caen, tarif, g.valori().procentfambp);
                !a.isEmpty())
                avertismente << a;
    // The steps from here to the section B totals keep the order of Generator::ruleaza. The totals
    // come last because they are read from the persons already in the document.
    g.incarcaSablon();
    g.scrieAntet();
    for (int i = 0; i < int(lista.size()); ++i)
        g.treceSchema(i);
    g.scrieConventii();
    g.totaluriSectiuneaB();
    // Every code is checked before anything of the run is stored.
    verificaCoduri(g.document().root());
    // A work point without a code passes. A code that is filled in may be a company's or a natural
    // person's.
    for (const PunctLucruF &p : citestePuncteLucru(db, cerere.schema))
        if (p.codfiscal && !p.codfiscal->trimmed().isEmpty() && !cuiValid(*p.codfiscal) && !cnpValid(*p.codfiscal))
            throw RunOprit(QStringLiteral("Punctul de lucru cu codul fiscal \"%1\" (campul F2_cif) nu are un cod fiscal "
                                          "valid (cifra de control, lungimea sau caracterele): corectati-l in "
                                          "nomenclatorul punctelor de lucru, apoi generati din nou.")
                               .arg(p.codfiscal->trimmed()));
    scrieImpozitPuncteLucru(db, scheme, g.impozitPuncteLucru());
    const Totaluri &t = g.totaluri();
    const SumeAngajator sume = sumeAngajator(t, g.valori(), per);
    const FiguriLuna figuri = citesteFiguri(db, cerere.schema, cerere.luna, cerere.anul);
    const std::vector<SumaD100> randuri =
        sumeObligatii(t, sume, per, figuri.a12.has(QStringLiteral("impozitzilieri")) ? figuri.a12.whole("impozitzilieri")
                                                                                      : Decimal(),
                      subventiiRecuperate(figuri.cap2));
    scrieSumeObligatii(db, cerere.schema, randuri);
    // Read again because the first copy dates from before the amounts were stored; the employer's
    // sections declare what the table now holds.
    obligatii = citesteObligatii(db, cerere.schema);
    const QString cui = firma.firma().cui.trimmed();
    ordoneazaPentruSchema(g.document().root());
    scrieAngajator(g.document().root(), t, sume, obligatii, figuri, citestePuncteLucru(db, cerere.schema), cui);
    if (!per.dinIulie2012() && !t.cass_dda_v1.isZero())
        avertismente << QStringLiteral("Contributia de sanatate de %1 lei retinuta in luna de la persoanele cu "
                                       "conventii civile sau drepturi de autor nu se declara: formatul declaratiei de "
                                       "pana in iunie 2012 nu are nici sectiune, nici cod de obligatie pentru ea, nici "
                                       "declaratia 100. Suma apare separat in lista viramentelor (\"CASS conventii, "
                                       "dda\").")
                            .arg(t.cass_dda_v1.toString());
    if (!g.conventiiNepotrivite().isEmpty())
        avertismente << QStringLiteral("Contributiile bifate la aceste conventii nu sunt cele datorate in luna %1/%2 "
                                       "(corectati-le la 9 \"Module\", E \"Conventii Cod Civil\", apoi generati din nou):\n")
                                .arg(cerere.luna, 2, 10, QLatin1Char('0'))
                                .arg(cerere.anul) +
                            g.conventiiNepotrivite().join(QLatin1Char('\n'));
    // The document is moved out of the generator, so this has to stay after everything that reads
    // or changes it.
    RezultatRun r{std::move(g.document()), t, scheme, cui, sume, avertismente};
    return r;
}

QString salveazaDeclaratia(const RezultatRun &rezultat, const QString &dosar, int luna, int anul)
{
    // The name is built by the function that also names the PDF in cd.cpp, so the two files of a
    // month match apart from the extension.
    const QString nume = numeFisierDeclaratie(rezultat.cui, anul, luna);
    rezultat.document.save(QDir(dosar).filePath(nume));
    return nume;
}

} // namespace zv::d112
