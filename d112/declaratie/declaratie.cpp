/*
 * Builds one declaration in memory from a request and, as a separate call, writes it to a folder
 * under its file name. The generator reads the values and the template before the header, passes
 * over each schema in turn, and then come the totals and the ordering of the root.
 */
#include "declaratie.h"

#include "pgsurse.h"
#include "validare.h"

#include <pgconnection.h>

#include <QDir>

#include <memory>

namespace zv::d112 {

RezultatRun genereazaDeclaratia(zv::db::PgConnection &db, const CerereRun &cerere)
{
    PgSursaFirma firma(db, cerere.schema, cerere.idFirma);
    const QStringList scheme = schemeleRunului(db, cerere.schema);
    // Owns the sources; lista holds plain pointers, which survive this vector's growth because
    // each source has its own allocation.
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
    g.incarcaSablon();
    g.scrieAntet();
    for (int i = 0; i < int(lista.size()); ++i)
        g.treceSchema(i);
    scrieImpozitPuncteLucru(db, scheme, g.impozitPuncteLucru());
    g.scrieConventii();
    g.totaluriSectiuneaB();
    ordoneazaPentruSchema(g.document().root());
    RezultatRun r{std::move(g.document()), g.totaluri(), scheme, firma.firma().text("cui").trimmed()};
    return r;
}

QString salveazaDeclaratia(const RezultatRun &rezultat, const QString &dosar, int luna, int anul)
{
    const QString nume = numeFisierDeclaratie(rezultat.cui, anul, luna);
    rezultat.document.save(QDir(dosar).filePath(nume));
    return nume;
}

} // namespace zv::d112
