#include "declaratie.h"

#include "angajator.h"
#include "obligatiidb.h"
#include "pgsurse.h"
#include "validare.h"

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
        const auto d = PgSursaFirma::declarant();
        return d ? d : m_implicit;
    }

private:
    std::optional<Declarant> m_implicit;
};

} // namespace

RezultatRun genereazaDeclaratia(zv::db::PgConnection &db, const CerereRun &cerere)
{
    SursaFirmaRun firma(db, cerere);
    const QStringList scheme = schemeleRunului(db, cerere.schema);
    std::vector<std::unique_ptr<PgSursaSchema>> surse;
    std::vector<SursaSchema *> lista;
    for (const QString &s : scheme) {
        surse.push_back(std::make_unique<PgSursaSchema>(db, s));
        lista.push_back(surse.back().get());
    }
    Intrare in;
    in.perioada = {cerere.luna, cerere.anul};
    in.rectificativa = cerere.rectificativa;
    in.sablon = cerere.sablon;
    Generator g(in, firma, lista);
    g.citesteValori();
    if (g.valori().zilelucratoare == 0)
        throw RunOprit(QStringLiteral("Luna %1/%2 are 0 zile lucratoare in parametri: completati-le, apoi generati "
                                      "din nou.").arg(cerere.luna).arg(cerere.anul));
    const Perioada &per = in.perioada;
    std::vector<RandD100> obligatii = citesteObligatii(db, cerere.schema);
    QStringList avertismente = verificaObligatii(obligatii, per);
    g.incarcaSablon();
    g.scrieAntet();
    for (int i = 0; i < int(lista.size()); ++i)
        g.treceSchema(i);
    scrieImpozitPuncteLucru(db, scheme, g.impozitPuncteLucru());
    g.scrieConventii();
    g.totaluriSectiuneaB();
    const Totaluri &t = g.totaluri();
    const SumeAngajator sume = sumeAngajator(t, g.valori(), per);
    const FiguriLuna figuri = citesteFiguri(db, cerere.schema, cerere.luna, cerere.anul);
    const std::vector<SumaD100> randuri =
        sumeObligatii(t, sume, per, figuri.a12.has(QStringLiteral("impozitzilieri")) ? figuri.a12.whole("impozitzilieri")
                                                                                      : Decimal(),
                      subventiiRecuperate(figuri.cap2));
    scrieSumeObligatii(db, cerere.schema, randuri);
    obligatii = citesteObligatii(db, cerere.schema);
    const QString cui = firma.firma().cui.trimmed();
    ordoneazaPentruSchema(g.document().root());
    scrieAngajator(g.document().root(), t, sume, obligatii, figuri, citestePuncteLucru(db, cerere.schema), cui);
    RezultatRun r{std::move(g.document()), t, scheme, cui, sume, avertismente};
    return r;
}

QString salveazaDeclaratia(const RezultatRun &rezultat, const QString &dosar, int luna, int anul)
{
    const QString nume = numeFisierDeclaratie(rezultat.cui, anul, luna);
    rezultat.document.save(QDir(dosar).filePath(nume));
    return nume;
}

} // namespace zv::d112
