/*
 * Runs the declaration's Generator on sources held in memory: Firma and Schema answer its source
 * interfaces from public fields that a case fills in, and rand() builds the pay rows those fields
 * hold. Rulare owns one company, three schemas and the run's settings, and ruleaza() takes a new
 * Generator over them through values, header, schemas, conventions and section B totals. Fields
 * therefore have to be set before ruleaza(), and the document read after it. The text helpers then
 * turn the resulting elements into strings to compare.
 */
#pragma once

// Sources of a run made by hand for the tests: pay rows with every column the declaration reads
// (an ordinary full-time contract unless a case says otherwise), and a printer of elements as
// short golden texts: <name a="v" ...>children</name>.

#include <cifrelegetest.h>
#include <generator.h>
#include <rand.h>
#include <surse.h>
#include <xmldoc.h>

#include <QMap>

#include <companyidentity.h>

#include <map>
#include <string>
#include <utility>

namespace zv::d112::test {

// Each of these columns starts as the text "0" in rand(), so a case names only the amounts, days
// and hours it is about.
inline const char *const coloaneZero[] = {
    "bonus", "ajutordeces", "salbrut", "ajutorunitate", "stimulente", "prima8", "participarelaprofit",
    "tichete_cadou", "tichete_cadou_salariati", "plusbazacas", "diferentediurna", "impozit", "cas", "cass", "somaj",
    "baza_cas", "baza_sanatate", "baza_somaj", "zile_st", "scutireog6", "suma_cmu", "suma_cma", "suma_cmr",
    "suma_cmru", "suma_cml", "orelucrate", "orestopproductie", "ore_invoire_retribuite", "orenormale", "zlp", "zileco",
    "zilecmu", "zilecmbfunass", "zile_cml", "zilecmfambp", "zilecmriscu", "zilenel", "zilecfs", "zile_crestere_copil",
    "norma_somaj", "indcs", "orenemotivate", "suma_st"};

/// The law's figures the run reads: the company schema's table as its steps write it.
inline zv::core::CifreLege cifreTest()
{
    // The static is built once, on the first call; callers get a copy, so a case can change its
    // figures without touching another's.
    static const zv::core::CifreLege cifre = zv::test::cifreLegeDinPasi();
    return cifre;
}

/// A pay row: CNP, name, record and section, with `valori` over the defaults.
inline Rand rand(const QString &cnp, const QString &nume, const QString &idpers,
                 std::initializer_list<std::pair<const char *, QString>> valori = {})
{
    Rand r;
    // The three passes go from general to particular, and the later value wins. Passing
    // {"orenorma", "4"} gives orenorma 4 but leaves orepezi at 8, so related columns have to be
    // overridden together.
    for (const char *c : coloaneZero)
        r.set(c, QStringLiteral("0"));
    const std::pair<const char *, QString> implicit[] = {
        {"cnp", cnp}, {"nume", nume}, {"prenume", QStringLiteral("ION")}, {"idpers", idpers}, {"idsectie", "1"},
        {"idcasaasigurari", "1"}, {"dataangajarii", ""}, {"dataplecarii", ""}, {"platestecass", "t"},
        {"platestecas", "t"}, {"plateste_fambp", "t"}, {"plateste_cci", "t"}, {"platestesomaj", "t"},
        {"plateste_garantare", "t"}, {"pensionar", "f"}, {"efunctionarpublic", "f"}, {"profesorconsultant", "f"},
        {"grupamunca", "3"}, {"tip_asigurat", "1"}, {"tasca", "1"}, {"orenorma", "8"}, {"orepezi", "8"},
        {"cs_st", "f"}};
    for (const auto &[c, v] : implicit)
        r.set(c, v);
    for (const auto &[c, v] : valori)
        r.set(c, v);
    return r;
}

// The methods ignore the month and year they are given and return the fields as they stand. An
// empty optional plays the part of a row that was not found.
class Firma : public SursaFirma {
public:
    // The spaces around cui are part of the default, so a case expecting the bare code relies on
    // the run to trim it.
    zv::core::CompanyIdentity identitate = [] {
        zv::core::CompanyIdentity f;
        f.cui = QStringLiteral(" 123456 ");
        f.registrucomertului = QStringLiteral("J12/34/2010");
        f.prefix = 1;
        f.sufix = 1;
        f.numefirma = QStringLiteral("ALFA");
        f.localitate = QStringLiteral("Cluj-Napoca");
        f.strada = QStringLiteral("Florilor");
        f.nr = QStringLiteral("3");
        f.sector = QStringLiteral("0");
        f.judet = QStringLiteral("Cluj");
        return f;
    }();
    /// A column of the company's row, by its name in the list of companies.
    void setFirma(const char *coloana, const QString &valoare)
    {
        const std::string c = coloana;
        // These two are integers, so they can't go through the table of text members below. Text
        // that is not a number becomes 0.
        if (c == "prefix" || c == "sufix") {
            (c == "prefix" ? identitate.prefix : identitate.sufix) = valoare.trimmed().toInt();
            return;
        }
        const std::map<std::string, QString zv::core::CompanyIdentity::*> texte = {
            {"cui", &zv::core::CompanyIdentity::cui},
            {"registrucomertului", &zv::core::CompanyIdentity::registrucomertului},
            {"numefirma", &zv::core::CompanyIdentity::numefirma},
            {"localitate", &zv::core::CompanyIdentity::localitate},
            {"strada", &zv::core::CompanyIdentity::strada},
            {"nr", &zv::core::CompanyIdentity::nr},
            {"bloc", &zv::core::CompanyIdentity::bloc},
            {"scara", &zv::core::CompanyIdentity::scara},
            {"etaj", &zv::core::CompanyIdentity::etaj},
            {"apartament", &zv::core::CompanyIdentity::apartament},
            {"sector", &zv::core::CompanyIdentity::sector},
            {"judet", &zv::core::CompanyIdentity::judet},
            {"telefon", &zv::core::CompanyIdentity::telefon},
            {"email", &zv::core::CompanyIdentity::email}};
        // at() throws std::out_of_range for a column not in the table, so a misspelt name stops
        // the test instead of being ignored.
        identitate.*texte.at(c) = valoare;
    }
    std::optional<Rand> param;
    std::optional<Declarant> semnatar = Declarant{QStringLiteral("POPESCU"), QStringLiteral("ANA"),
                                                  QStringLiteral("DIRECTOR")};
    QMap<QString, QString> case_{{QStringLiteral("1"), QStringLiteral("CJ")}, {QStringLiteral("2"), QStringLiteral("_B")}};
    std::optional<QString> sediu = QStringLiteral("CJ");
    QMap<QString, Rand> rectificari;
    std::vector<Rand> dda;

    zv::core::CompanyIdentity firma() override { return identitate; }
    std::optional<Rand> parametri(int, int) override { return param; }
    std::optional<Declarant> declarant() override { return semnatar; }
    std::optional<QString> casaSanatate(const QString &id) override
    {
        // value() alone would return an empty string for an unknown id, which the caller would
        // take for a fund that was found.
        if (!case_.contains(id))
            return std::nullopt;
        return case_.value(id);
    }
    std::optional<QString> casaSediu() override { return sediu; }
    std::optional<Rand> rectificare(const QString &idpers) override
    {
        if (!rectificari.contains(idpers))
            return std::nullopt;
        return rectificari.value(idpers);
    }
    std::vector<Rand> conventii(int, int) override { return dda; }
    QSet<QDate> zileLibere;
    QSet<QDate> sarbatori(int, int) override { return zileLibere; }
};

class Schema : public SursaSchema {
public:
    explicit Schema(QString nume = QStringLiteral("zovirav0001")) : m_nume(std::move(nume)) {}
    std::vector<Rand> randuri_;
    // Section 1 matches the default idsectie of rand(); a row in another section needs its own
    // entry here, or sectie() finds nothing.
    QMap<QString, Sectie> sectii{{QStringLiteral("1"), Sectie{1, 1}}};
    /// (cnp, id) of personnel records outside sections of type 0
    std::vector<std::pair<QString, QString>> persoane;
    // Both maps are keyed by idpers; a person without an entry gets an empty list.
    QMap<QString, std::vector<Rand>> coasig;
    QMap<QString, std::vector<Rand>> cm;

    QString nume() const override { return m_nume; }
    std::vector<Rand> randuri(int, int) override { return randuri_; }
    std::optional<Sectie> sectie(const QString &id) override
    {
        if (!sectii.contains(id))
            return std::nullopt;
        return sectii.value(id);
    }
    // With only (A, 1) in persoane, asking for A except 1 gives false, while no exception gives
    // true; adding (A, 2) makes the first answer true as well.
    bool areAltaInregistrare(const QString &cnp, const std::optional<QString> &except) override
    {
        for (const auto &[c, id] : persoane)
            if (c == cnp && (!except || *except != id))
                return true;
        return false;
    }
    std::vector<Rand> coasigurati(const QString &idpers) override { return coasig.value(idpers); }
    std::vector<Rand> concedii(const QString &idpers, int, int) override { return cm.value(idpers); }

private:
    QString m_nume;
};

// The root has no children, so the elements found under it after a run were put there by the run.
inline const char *sablonTest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<declaratieUnica xmlns=\"mfp:anaf:dgti:declaratie_unica:declaratie:v1\"/>\n";

/// An element as a short text, attributes in their order, children inside.
inline QString text(const Element &e)
{
    QString s = QLatin1Char('<') + e.name();
    // The two-argument arg() replaces both places in one pass, so a value that itself contains %1
    // or %2 stays as it is. Values are not escaped.
    for (const QString &n : e.attributeNames())
        s += QStringLiteral(" %1=\"%2\"").arg(n, e.attr(n.toLatin1().constData()));
    const auto copii = e.children();
    if (copii.empty())
        return s + QStringLiteral("/>");
    s += QLatin1Char('>');
    for (const Element &c : copii)
        s += text(c);
    return s + QStringLiteral("</") + e.name() + QLatin1Char('>');
}

/// The children of an element as texts.
inline QStringList texte(const Element &e)
{
    QStringList out;
    for (const Element &c : e.children())
        out << text(c);
    return out;
}

/// Names of the children.
inline QStringList nume(const Element &e)
{
    QStringList out;
    for (const Element &c : e.children())
        out << c.name();
    return out;
}

/// A run over the fakes, from the header up to (not including) the section B totals.
struct Rulare {
    Firma firma;
    Schema s0;
    Schema s1{QStringLiteral("zovirav0002")};
    Schema s2{QStringLiteral("zovirav0003")};
    int luna = 3, anul = 2011;
    zv::core::CifreLege cifre = cifreTest();
    bool rectificativa = false;
    // Must stay between 1 and 3: a larger number would make resize() add null pointers to the
    // list.
    int nrScheme = 1;
    // Declared last, so it is destroyed before the sources it was handed. It is null until
    // ruleaza() is called, and root() and asigurati() need it.
    std::unique_ptr<Generator> g;

    // Each call replaces the Generator, so a second run starts from a fresh document and the
    // reference returned earlier is no longer valid.
    Generator &ruleaza()
    {
        std::vector<SursaSchema *> l{&s0, &s1, &s2};
        l.resize(std::size_t(nrScheme));
        g = std::make_unique<Generator>(Intrare{Perioada{luna, anul, cifre}, rectificativa, QString()}, firma, l);
        g->citesteValori();
        g->incarcaDocument(Document::parse(sablonTest));
        g->scrieAntet();
        for (int i = 0; i < nrScheme; ++i)
            g->treceSchema(i);
        g->scrieConventii();
        g->totaluriSectiuneaB();
        return *g;
    }
    Element root() { return g->document().root(); }
    /// The `asigurat` elements.
    std::vector<Element> asigurati()
    {
        std::vector<Element> out;
        for (const Element &e : root().children())
            if (e.name() == QLatin1String("asigurat"))
                out.push_back(e);
        return out;
    }
};

} // namespace zv::d112::test
