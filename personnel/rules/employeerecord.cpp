/*
 * Supplies the choice lists of the employee record, each caption paired with the number stored for
 * it, and the small rules that depend on those numbers. The lists are built anew on each call and
 * keep the order in which they are written. The numbers are shared with other code: the enabling
 * rules below, the defaults of a new employee and the texts of the employee file rely on them. A
 * caption's position is not its value, so entries may be reordered but not renumbered.
 */
#include "employeerecord.h"

namespace zv::personnel {

namespace {

QList<ListItem> items(std::initializer_list<std::pair<const char *, int>> list)
{
    QList<ListItem> out;
    for (const auto &[caption, value] : list)
        out.append({QString::fromUtf8(caption), value});
    return out;
}

} // namespace

QList<ListItem> staffCategoryItems(int tipsalarizare)
{
    // The same stored number means different things by salary type: 2 is "Personal TESA" under
    // type 3 but "Personal didactic-auxiliar" in the last list, which serves every type other than
    // 0 and 3. A stored value can therefore be read only together with the salary type.
    if (tipsalarizare == 0)
        return items({{"Direct productiv", 1}, {"Indirect productiv", 0}});
    if (tipsalarizare == 3)
        return items({{"Personal didactic", 1}, {"Personal TESA", 2}, {"Personal extern", 3}, {"Consultant", 4}});
    return items({{"Personal didactic", 1}, {"Personal didactic-auxiliar", 2}, {"Personal executie (nedidactic)", 3}});
}

QList<ListItem> workConditionItems()
{
    // The numbers run against the order shown: 3, the default of a new employee, is normal
    // conditions, and 1 is the value that specialConditionsEnabled tests.
    return items({{"Conditii normale", 3}, {"Conditii deosebite", 2}, {"Conditii speciale", 1}});
}

QList<ListItem> specialConditionItems()
{
    // The digit that opens each caption repeats the stored value, so the two must stay equal.
    return items({{"1-art.30 alin.(1) lit.a) din L263/2010", 1},
                  {"2-art.30 alin.(1) lit.b) din L263/2000 zona I  radiatii", 2},
                  {"3-art.30 alin.(1) lit.b) din L263/2000 zona II radiatii", 3},
                  {"4-art.30 alin.(1) lit.c) din L263/2000", 4},
                  {"5-art.30 alin.(1) lit.d) din L263/2000", 5},
                  {"6-art.30 alin.(1) lit.e) din L263/2000", 6},
                  {"7-art.30 alin.(1) lit.f) din L263/2000", 7},
                  {"0-Rest", 0}});
}

QList<ListItem> contractTypeItems()
{
    // The first five captions repeat those of textTipContract; 6 is the value that
    // contractTypeChanges acts on.
    return items({{"CONTRACT INDIVIDUAL DE MUNCA", 1},
                  {"CONTRACT DE UCENICIE LA LOCUL DE MUNCA", 2},
                  {"CONTRACT DE MUNCA LA DOMICILIU", 3},
                  {"CONTRACT DE MUNCA TEMPORARA", 4},
                  {"PERSONAL DETASAT (POLITISTI)", 5},
                  {"CONSILIERI LOCALI", 6}});
}

QList<ListItem> insuredTypeItems()
{
    // The numbers have gaps and are out of order, so an entry must be found by its value. The 19
    // must stay in the list because contractTypeChanges sets it.
    return items({{"Salariat", 1},
                  {"Salariat militar", 2},
                  {"Personal Monahal", 11},
                  {"Beneficiari de ajutor social", 14},
                  {"Alte categorii de persoane care realizeaza venituri asimilate salariilor - care nu au contract "
                   "individual de munca sau raport de servicii (nu este salariat)",
                   3},
                  {"Cenzori, membrii in consiliul de administratie", 4},
                  {"Persoane disponibilizate care beneficiaza de plati compensatorii", 5},
                  {"Consilieri locali", 19}});
}

QList<ListItem> tascaItems()
{
    return items({{"1-Normal ", 1}, {"2-Scutit ", 2}});
}

QList<ListItem> incomeKindItems()
{
    return items({{"venituri din salarii realizate in baza unui contr. individual de munca sau a unui statut special "
                   "prevazut de lege",
                   1},
                  {"indemnizatia lunara bruta, suma din profitul net si alte drepturi cuvenite administratorilor la "
                   "companii/societati nationale, societati comerciale, regii autonome, in baza contractului de "
                   "administrare",
                   2},
                  {"sume primite de membrii fondatori ai societatilor comerciale constituite prin subscriptie publica", 3},
                  {"sume primite de reprezentantii in organisme tripartite, potrivit legii;", 4},
                  {"sume platite reprezentantilor in AGA, in CA, in comitetul de directie si in comisia de cenzori;", 5},
                  {"indemnizatia lunara a asociatului unic;", 6},
                  {"alte drepturi de natura salariala", 7}});
}

QList<ListItem> dependantTypeItems()
{
    // interogareCoasigurati translates the same three numbers back into these captions.
    return items({{"Sot/Sotie", 1}, {"Copii", 2}, {"Alti intretinuti", 0}});
}

QList<ListItem> sectionTypeItems()
{
    // Two of these values steer other fields: 0 opens leftForEnabled and 2 shows tax10Visible.
    return items({{"Salariati", 1},
                  {"Indemnizatii (CAR)", 2},
                  {"Cenzori, alte sume fara contract", 3},
                  {"Administratori, manageri", 4},
                  {"Angajati pasivi", 0}});
}

QList<ListItem> deductionBaseItems()
{
    return items({{"Dud.Incadrare", 0}, {"Dud.baza", 1}, {"Dud.brut", 2}, {"Dud.net", 3}});
}

bool specialConditionsEnabled(int grupamunca) { return grupamunca == 1; }
bool incomeKindEnabled(bool arefunctiedebaza) { return !arefunctiedebaza; }
bool leftForEnabled(int sectionTip) { return sectionTip == 0; }
bool tax10Visible(int sectionTip) { return sectionTip == 2; }

QVariantMap contractTypeChanges(int tipContract)
{
    // For any other type the map is empty and the row keeps its values, so moving away from 6 does
    // not undo what choosing it set.
    if (tipContract != 6)
        return {};
    return {{QStringLiteral("platestesomaj"), false}, {QStringLiteral("tip_asigurat"), 19}};
}

QString composedFunctionListSql(const QString &quotedSchema)
{
    // Both tables take the same schema through %1. The join drops a function whose step is not
    // found. The cast column has no alias, so PostgreSQL names it varchar, and the final "order by
    // varchar" sorts by that composed text; giving it an alias would break the sort.
    return QStringLiteral("select id, CAST((denumire||' '||studii||' '||transa) as varchar(100)) from (select fc.id,"
                          "fc.denumire, studii, tr.denumire as transa  from %1.functii as fc join %1.trepte_ierarhice as tr"
                          " on fc.id_treapta = tr.id) as foo order by varchar")
        .arg(quotedSchema);
}

} // namespace zv::personnel
