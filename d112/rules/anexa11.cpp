/*
 * Turns the employer elements of a declaration document into texts keyed by label number, and
 * picks the secondary offices out of the work points. eticheteAnexa11 walks the children of
 * `angajator`, and copiaza moves their attributes by fixed attribute-to-label lists into one map
 * per page. A label without a source attribute gets no map entry, so whoever fills the page has to
 * blank it first.
 */
#include "anexa11.h"

namespace zv::d112 {

namespace {

struct Camp {
    const char *atribut;
    int eticheta;
};

// A missing element or attribute adds nothing to the page, while an attribute present with empty
// text is inserted as empty text.
void copiaza(const Element &e, std::initializer_list<Camp> campuri, QMap<int, QString> &pagina)
{
    if (!e)
        return;
    for (const Camp &c : campuri)
        if (e.has(c.atribut))
            pagina.insert(c.eticheta, e.attr(c.atribut));
}

// Reads an attribute as a whole number: after round(0) no decimals are left, so the mantissa is
// the number itself. Empty or unparsable text gives 0 instead of an exception.
qint64 intreg(const Element &e, const char *atribut)
{
    const QString t = e.attr(atribut).trimmed();
    if (t.isEmpty())
        return 0;
    try {
        return Decimal::fromString(t).round(0).mantissa();
    } catch (const std::exception &) {
        return 0;
    }
}

} // namespace

QString faraFisierXml() { return QStringLiteral("Generati mai intai fisierul XML!!!"); }

Anexa11 eticheteAnexa11(const Element &radacina)
{
    const Element a = radacina.firstChild("angajator");
    if (!a)
        throw RunOprit(QStringLiteral("Fisierul declaratiei nu are datele angajatorului: generati-l din nou."));
    Anexa11 x;
    copiaza(a, {{"rgCom", 1}, {"caen", 2}, {"adrSoc", 3}, {"telSoc", 4}, {"mailFisc", 6}, {"casaAng", 7}, {"tRisc", 5}},
            x.pagina1);
    // Without the attribute label 8 stays unset; with it, every value other than "1" prints as N.
    if (a.has("dat"))
        x.pagina1.insert(8, a.attr("dat") == QLatin1String("1") ? QStringLiteral("D") : QStringLiteral("N"));
    copiaza(a.firstChild("angajatorB"), {{"B_cnp", 9}, {"B_sanatate", 10}, {"B_pensie", 11}, {"B_brutSalarii", 12}},
            x.pagina1);
    copiaza(a.firstChild("angajatorC1"),
            {{"C1_11", 13}, {"C1_21", 14}, {"C1_31", 15}, {"C1_T1", 16}, {"C1_12", 17}, {"C1_22", 18}, {"C1_32", 19},
             {"C1_T2", 20}, {"C1_13", 21}, {"C1_23", 22}, {"C1_33", 23}, {"C1_T", 24}, {"C1_T3", 25}, {"C1_5", 26},
             {"C1_6", 27}, {"C1_7", 28}},
            x.pagina1);
    copiaza(a.firstChild("angajatorC2"),
            {{"C2_11", 29}, {"C2_21", 30}, {"C2_31", 31}, {"C2_41", 32}, {"C2_51", 34}, {"C2_12", 35}, {"C2_22", 36},
             {"C2_32", 37}, {"C2_42", 38}, {"C2_52", 39}, {"C2_13", 40}, {"C2_14", 41}, {"C2_24", 42}, {"C2_34", 43},
             {"C2_44", 44}, {"C2_54", 45}, {"C2_15", 46}, {"C2_16", 47}, {"C2_26", 48}, {"C2_36", 49}, {"C2_46", 50},
             {"C2_56", 51}, {"C2_T6", 52}, {"C2_7", 53}, {"C2_8", 54}, {"C2_9", 55}, {"C2_10", 56}, {"C2_110", 57},
             {"C2_120", 58}, {"C2_130", 59}},
            x.pagina1);
    // From here the numbering starts again at 1, because these labels belong to the second page.
    copiaza(a.firstChild("angajatorC3"),
            {{"C3_11", 1}, {"C3_21", 2}, {"C3_31", 3}, {"C3_41", 4}, {"C3_12", 5}, {"C3_22", 6}, {"C3_32", 7},
             {"C3_42", 8}, {"C3_13", 9}, {"C3_23", 10}, {"C3_33", 11}, {"C3_43", 12}, {"C3_total", 13}, {"C3_14", 14},
             {"C3_24", 15}, {"C3_34", 16}, {"C3_44", 17}, {"C3_suma", 18}, {"C3_aj_nr", 19}, {"C3_aj_suma", 20}},
            x.pagina2);
    copiaza(a.firstChild("angajatorC4"), {{"C4_scutitaSo", 21}}, x.pagina2);
    for (const Element &c : a.children()) {
        if (c.name() != QLatin1String("angajatorC5"))
            continue;
        // The code picks the label pair: recovered amounts take 22 to 31, refunded ones 32 to 41,
        // so code 3 fills labels 24 and 34. The range check keeps other codes from overwriting
        // neighbouring labels; a missing code reads as 0 and is skipped too.
        const qint64 k = intreg(c, "C5_subv");
        if (k < 1 || k > 10)
            continue;
        x.pagina2.insert(int(21 + k), QString::number(intreg(c, "C5_recuperat")));
        x.pagina2.insert(int(31 + k), QString::number(intreg(c, "C5_restituit")));
    }
    copiaza(a.firstChild("angajatorC6"), {{"C6_baza", 42}, {"C6_ct", 44}}, x.pagina2);
    copiaza(a.firstChild("angajatorC7"), {{"C7_baza", 43}, {"C7_ct", 45}}, x.pagina2);
    copiaza(a.firstChild("angajatorD"), {{"D1", 46}, {"D2", 47}, {"D3", 48}, {"D4", 49}}, x.pagina2);
    copiaza(a.firstChild("angajatorE1"), {{"E1_venit", 50}, {"E1_baza", 51}, {"E1_ct", 52}}, x.pagina2);
    // The flag is kept apart from the amount, so that an element without F1_suma still counts as
    // present.
    if (const Element f1 = a.firstChild("angajatorF1")) {
        x.f1 = true;
        x.f1Suma = f1.attr("F1_suma");
    }
    return x;
}

std::vector<SediuSecundar> sediiSecundare(const std::vector<PunctLucruF> &puncte, const QString &cui)
{
    std::vector<SediuSecundar> out;
    // Both codes are trimmed before comparing, so padding alone does not make a secondary office.
    // Work points sharing a code stay separate entries.
    for (const PunctLucruF &p : puncte)
        if (p.codfiscal && p.codfiscal->trimmed() != cui.trimmed())
            out.push_back({p.codfiscal->trimmed(), p.impozit});
    return out;
}

} // namespace zv::d112
