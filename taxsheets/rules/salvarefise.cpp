/*
 * Rebuilds the table ff for the company's working year and writes it out as the form-210 file.
 * salveazaFiseFiscale drives everything: it settles the file name and folder, takes the lock,
 * opens a transaction, inserts the company row and then the generated sheets, and reads the table
 * back to check and encode it. The file is written before the commit, so a refusal at any step
 * before that leaves the transaction uncommitted. The other functions supply the company's data
 * and the stored rows.
 */
#include "salvarefise.h"

#include "dec210.h"

#include <buildlock.h>
#include <company.h>
#include <pgconnection.h>

#include <QDir>

#include <stdexcept>

namespace zv::taxsheets {

FirmaFisa citesteFirma(const zv::core::Company &company)
{
    // read afresh: the sheets carry the company row as it is at the save
    const std::optional<zv::core::CompanyIdentity> id = zv::core::readCompanyIdentity(company.db(), company.schema());
    // A company missing from the list is an exception, while a missing working month only leaves
    // the year at 0.
    if (!id)
        throw std::runtime_error("Firma deschisa nu este in lista firmelor.");
    FirmaFisa f;
    f.cui = id->cui;
    f.numefirma = id->numefirma;
    f.registrucomertului = id->registrucomertului;
    f.judet = id->judet;
    f.localitate = id->localitate;
    f.strada = id->strada;
    f.nr = id->nr;
    f.bloc = id->bloc;
    f.scara = id->scara;
    f.etaj = id->etaj;
    f.apartament = id->apartament;
    f.codpostal = id->codpostal;
    f.telefon = id->telefon;
    f.email = id->email;
    const std::optional<zv::core::CompanyMonth> luna = zv::core::readCompanyMonth(company.db(), id->id);
    f.anul = luna ? luna->anul : 0;
    return f;
}

QString adresaFirma(const FirmaFisa &f)
{
    return f.judet + QStringLiteral(", ") + f.localitate + QStringLiteral(", ") + f.strada + QStringLiteral(", nr ") + f.nr +
           QStringLiteral(", bl ") + f.bloc + QStringLiteral(", sc ") + f.scara + QStringLiteral(", et ") + f.etaj +
           QStringLiteral(", ap ") + f.apartament + QStringLiteral(", cod ") + f.codpostal + QStringLiteral(", tel ") +
           f.telefon + QStringLiteral(", mail ") + f.email;
}

bool areRectificareFiscala(const zv::core::Company &company)
{
    // An empty table gives false, and a row whose mark is NULL does not count.
    return company.db()
        .scalar(QStringLiteral("select exists (select 1 from %1 where rectfiscala)").arg(company.table(QStringLiteral("rectificari"))))
        .toBool();
}

std::vector<RandFf> citesteFf(const zv::core::Company &company)
{
    // The column list is the one used to fill the table, which gives each value the position
    // form210Line expects. NULL stays an empty optional, distinct from an empty text.
    const zv::db::PgResult r =
        company.db().exec(QStringLiteral("select %1 from %2 order by id").arg(listaColoaneFisa(), company.table(QStringLiteral("ff"))));
    std::vector<RandFf> randuri;
    randuri.reserve(size_t(r.rowCount()));
    for (int i = 0; i < r.rowCount(); ++i) {
        RandFf rand(size_t(r.columnCount()));
        for (int c = 0; c < r.columnCount(); ++c)
            if (!r.isNull(i, c))
                rand[size_t(c)] = r.text(i, c);
        randuri.push_back(std::move(rand));
    }
    return randuri;
}

RezultatSalvare salveazaFiseFiscale(const zv::core::Company &company, const OptiuniSalvare &o)
{
    RezultatSalvare rez;
    zv::db::PgConnection &db = company.db();
    const FirmaFisa firma = citesteFirma(company);
    // Checked first, so that a fiscal code unfit for the file name stops the save before the clerk
    // is asked for a folder. Name and sheets both use the year of the open company, not the one in
    // firma.
    const std::optional<QString> nume = numeFisier210(company.anul(), firma.cui);
    if (!nume) {
        rez.mesaj = QStringLiteral("Codul fiscal al firmei (\"%1\") trebuie sa contina numai cifre: fisele fiscale nu pot fi salvate.")
                        .arg(cuiCurat(firma.cui));
        return rez;
    }

    // The folder is asked before anything is locked or written: no transaction waits for the clerk.
    const std::optional<QString> dosar = o.alegeDosar ? o.alegeDosar() : std::nullopt;
    // One save at a time in the company: a second clerk's would double every sheet.
    std::optional<zv::core::BuildLock> blocare;
    // The lock lives in an optional declared outside the try so that it outlasts this block. Being
    // declared before the transaction, it is also destroyed after it.
    try {
        blocare.emplace(company, QStringLiteral("Salvarea fiselor fiscale"), QStringList{QStringLiteral("ff")});
    } catch (const zv::core::BuildBusy &e) {
        rez.mesaj = e.message();
        return rez;
    }
    // Nothing of `ff` changes unless the save runs to its end (or to its end without a folder).
    zv::db::Transaction t(db);
    const QString ff = company.table(QStringLiteral("ff"));
    // The whole table is emptied, so each save replaces all earlier sheets, including those of
    // employees who no longer file one.
    if (!db.tryExec(QStringLiteral("delete from %1").arg(ff))) {
        rez.mesaj = QStringLiteral("Nu reusesc deschiderea bazei de date!!!");
        return rez;
    }
    // Type 0 sets the company row apart from the sheets, which have type 1 or 2; the wording of
    // the messages further down depends on it. This row is inserted before the sheets so that
    // reading by id can put it first.
    QString coloaneFirma = QStringLiteral("tip, cod, denumire, adresa, rectif, misdipl");
    QString valoriFirma = QStringLiteral("0, $1, $2, $3, $4, ''");
    for (int i = 1; i <= 7; ++i) {
        coloaneFirma += QStringLiteral(", tv%1").arg(i);
        valoriFirma += QStringLiteral(", ''");
    }
    // A name over 70 characters or an address over 100 is cut without a message.
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(ff, coloaneFirma, valoriFirma),
            {cuiCurat(firma.cui), firma.numefirma.left(70), adresaFirma(firma).left(100),
             areRectificareFiscala(company) ? QStringLiteral("X") : QString(QLatin1String(""))});

    const DateFise date = citesteDateFise(company, company.anul());
    std::vector<FisaFiscala> fise;
    fise.reserve(date.persoane.size());
    const int total = int(date.persoane.size());
    // Shared empty values for employees without dependants or pay rows; such an employee still
    // gets a sheet, with empty months and zero totals.
    static const std::vector<Coasigurat> niciunul;
    static const LuniSalarizare faraLuni{};
    for (int i = 0; i < total; ++i) {
        const PersoanaFisa &p = date.persoane[size_t(i)];
        const auto c = date.intretinuti.find(p.id);
        const auto l = date.luni.find(p.id);
        // An employee who files no sheet yields nothing here, so the number of sheets can be lower
        // than the number of employees.
        if (auto f = GenereazaFisa(p, c == date.intretinuti.end() ? niciunul : c->second,
                                   l == date.luni.end() ? faraLuni : l->second, company.anul()))
            fise.push_back(std::move(*f));
        // Reports every hundredth employee and the last one: 250 employees give calls at 100, 200
        // and 250. Those without a sheet are counted too.
        if (o.progres && (i % 100 == 99 || i + 1 == total))
            o.progres(i + 1, total);
    }
    pregatesteDec210(db);
    adaugaInDec210(db, fise);
    const QString coloane = listaColoaneFisa();
    // The work table has to be prepared and filled before this and removed only after it. Ordering
    // by ctid, the physical row position, carries the order of the sheets over to ff.
    db.exec(QStringLiteral("insert into %1 (%2) select %2 from pg_temp.dec210 order by ctid").arg(ff, coloane));
    stergeDec210(db);
    rez.fise = int(fise.size());

    // The file is made from what the table now holds, not from the sheets in memory, so both carry
    // the same values.
    const std::vector<RandFf> randuri = citesteFf(company);
    std::vector<QString> cine;
    cine.reserve(randuri.size());
    for (const RandFf &r : randuri) {
        const QString n = r.size() > 2 && r[2] ? *r[2] : QString();
        // One label is added per row, which keeps cine aligned with randuri; continut210 picks the
        // name for its error by the same index.
        cine.push_back(r.size() > 0 && r[0] == QStringLiteral("0") ? QStringLiteral("a firmei %1").arg(n)
                                                                   : QStringLiteral("a salariatului %1").arg(n));
        if (std::optional<QString> m = verificaRand210(r, cine.back())) {
            rez.mesaj = *m;
            return rez;
        }
    }
    QString eroare;
    const std::optional<QByteArray> continut = continut210(randuri, cine, &eroare);
    if (!continut) {
        rez.mesaj = eroare;
        return rez;
    }

    // Without a folder the sheets are still kept in the table and only the file is left out. The
    // checks above have already run, so a text that the file could not hold refuses the save in
    // this case too.
    if (!dosar) {
        t.commit();
        rez.stare = StareSalvare::FaraDosar;
        return rez;
    }
    const QString cale = QDir(*dosar).filePath(*nume);
    // Returning here skips the commit, so a file that could not be written does not leave new
    // sheets in the table.
    if (!scrieFisierIntreg(cale, *continut, &eroare, o.scrie)) {
        rez.stare = StareSalvare::EroareFisier;
        rez.mesaj = eroare;
        return rez;
    }
    t.commit();
    rez.stare = StareSalvare::Salvat;
    rez.fisier = cale;
    rez.mesaj = QStringLiteral("Salvare incheiata cu succes!");
    return rez;
}

} // namespace zv::taxsheets
