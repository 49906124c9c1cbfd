/*
 * Loads and saves the program options by walking one table of descriptions. citesteConfigurari
 * turns each stored value into a control state, kept by control name in ValoriConfigurari;
 * scrieConfigurari takes such a set back, writing first the ini file and the data module's copies,
 * then the settings document, and last the `parametri` row. That row must be on the working month
 * before either call, and posting it is left to the caller. The value rules of the two directions
 * mirror each other, so a change in one needs the same change in the other.
 */
#include "configurari.h"

#include <inifile.h>
#include <udm.h>

#include <dataset.h>
#include <pgconnection.h>
#include <pgresult.h>

namespace zv::admin {

namespace {

const QString kSection = QStringLiteral("Configurari");
const QString kDownload = QStringLiteral("aplicatie/descarcActualizarile");

QStringList itemsOf(const char *first, const char *second)
{
    return {QString::fromLatin1(first), QString::fromLatin1(second)};
}

// Describes a check box of the ini file. Without `member` the option lives in the file alone and
// no copy in the data module is set on saving.
Optiune ini(const char *name, const char *caption, const char *key, int implicit = 0, bool Tdm::*member = nullptr)
{
    return {name, caption, Magazie::AppIni, key, Control::Bifa, implicit, {}, member};
}

Optiune bifa(const char *name, const char *caption, const char *column)
{
    return {name, caption, Magazie::Parametri, column, Control::Bifa};
}

// Describes a two-way choice over a true/false column: the first item is index 0 and stands for
// false, the second is index 1 and stands for true. Swapping the texts would reverse the meaning
// of rows already stored.
Optiune grup(const char *name, const char *caption, const char *column, const char *first, const char *second)
{
    return {name, caption, Magazie::Parametri, column, Control::Grup, 0, itemsOf(first, second)};
}

const char *const kIncadrareBaza[] = {"Salariul de incadrare", "Salariul de baza"};
const char *const kNorma[] = {"la norma lunii", "la norma medie"};

} // namespace

const QList<Optiune> &optiuniConfigurari()
{
    // Built once, at the first call. The control name is the key under which a state travels in
    // ValoriConfigurari, so it must be unique, and the third text is the ini key or column itself:
    // renaming it detaches the option from what is already stored. A new option needs just a line
    // here, unless its value follows a rule of its own in scrieConfigurari.
    static const QList<Optiune> table = {
        ini("jcb1", "Detaliez &sporurire si retinerile pe statul de lichidare", "DetaliiStat", 0, &Tdm::detaliiStat),
        ini("jcb2", "Detaliez sporurire si retinerile pe &fluturasul de lichidare", "DetaliiFluturas", 0, &Tdm::detaliiFluturas),
        ini("jcb3", "Afisez data si &ora pe liste", "DataPeListe", 0, &Tdm::dataPeListe),
        ini("jcb4", "Acord stimulente in avans", "StimulenteAvans", 0, &Tdm::stimulenteAvans),
        ini("jcb5", "Acord prime in avans", "PrimeAvans", 0, &Tdm::primeAvans),
        ini("jcb7", "Atentionare cand pontajul este necorelat", "Atentionare", 1, &Tdm::atentionare),
        ini("jcb18", "Fluturasi in format pentru autoimprimat", "FluturasImprimat", 0, &Tdm::fluturasImprimat),
        ini("jcb19", "Declaratie de somaj fara sume nule", "DeclaratieSomajSumeNule", 0, &Tdm::declaratieSomajSumeNule),
        ini("jcb8", "Calcul net -> brut fara concedii si absente", "NetBrutFaraConcedii", 0, &Tdm::netBrutFaraConcedii),
        {"dud13", "Salariul 13 se calculeaza la", Magazie::AppIni, "Dud13", Control::Lista, 0,
         {QStringLiteral("Sal. baza integral"), QStringLiteral("Sal. incadrare"), QStringLiteral("Venitul brut"),
          QStringLiteral("Sal. baza lucrat")}},
        {"rg1", " Sortare liste selectie dupa ", Magazie::AppIni, "sortareselectie", Control::Grup, 1, itemsOf("Nume", "Cod ordine")},
        {"rg2", " Sortare rapoarte dupa ", Magazie::AppIni, "sortareliste", Control::Grup, 1, itemsOf("Nume", "Cod ordine")},
        grup("rg3", " Calcul ore suplimentare la ", "suplimlabaza", kIncadrareBaza[0], kIncadrareBaza[1]),
        grup("rg4", " Calcul ore de noapte la ", "noaptelabaza", kIncadrareBaza[0], kIncadrareBaza[1]),
        grup("rg5", " Calcul concediu de odihna ", "colasalariuldinluna",
             "Conform Codului Muncii (diferit pe personal contractual si pe functionari publici)",
             "La salariul de baza pentru toti salariatii"),
        grup("rg6", " Calcul concediu de medical", "medie_cm_fara_imprumut",
             "Media de calcul pe ultimele 6 luni intregi (cu imprumut din luna a 7-a)", "Media de calcul pe ultimele 6 luni"),
        grup("RadioGroup1", " Calcul ore suplimentare la ", "suplimlamedie", kNorma[0], kNorma[1]),
        grup("RadioGroup2", " Calcul ore noapte", "noaptelamedie", kNorma[0], kNorma[1]),
        grup("RadioGroup3", " Calcul ore Smb/Dum la ", "sdlabaza", kIncadrareBaza[0], kIncadrareBaza[1]),
        grup("RadioGroup4", " Calcul ore Smb/Dum la ", "sdlamedie", kNorma[0], kNorma[1]),
        ini("JvCheckBox9", "Culeg sume nete la conventii", "culegSumeNete"),
        bifa("JvCheckBox10", "Participarea salariatilor la profit cu toate contributiile sociale", "participare"),
        bifa("JvCheckBox11", "Nu retin FAMBP pentru indemnizatii CAR", "indemnizatiifarafambp"),
        bifa("JvCheckBox12", "Folosesc sectii la conventii", "folosescsectiiconventii"),
        bifa("JvCheckBox13", "Retin si contributii sociale la diferenta de diurna", "contributii_la_diurna"),
        bifa("jcb6", "Acord automat prima de vacanta ", "vacantaautomat"),
        ini("jcb10", "Initializare automata a pontajului ", "InitializarePontaj", 1, &Tdm::initializarePontaj),
        ini("jcb25", "Cumulez pe CNP in declaratia somaj", "AsiguratUnicLaSomaj", 0, &Tdm::asiguratUnicLaSomaj),
        bifa("jcb26", "Rest de plata intotdeauna pozitiv (debit luna urmatoare)", "restplata_pozitiv"),
        bifa("jcb11", "Nota contabila defalcata pe tipuri", "notedefalcate"),
        bifa("jcb12", "Acord fara regie", "acord"),
        bifa("jcb13", "Stat cu total brut zero (fara sume realizate)", "statinzero"),
        bifa("jcb17", "Stat avans cu suma zero (fara avans)", "statavansinzero"),
        ini("jcb14", "Afiseaza salariul de incadrare pe statul de avas", "tarifar_pe_avans"),
        bifa("jcb15", "Orele nemotivate anuleaza spor vechime", "nemotivate_taie_vechime"),
        bifa("jcb16", "Penalizarile diminueaza salariul de incadrare", "diminuari"),
        bifa("jcb20", "Cas la tichetele cadou (C)", "cas_la_cadou"),
        bifa("jcb21", "Impozit la tichete cadou la sume peste ", "impozit_la_cadou"),
        bifa("jcb22", "Intarzierile penalizeaza salariul pe zi", "intarzieri_penalizate"),
        bifa("jcb23", "Sanatate unitate pentru participare la profit?", "sanatate_profit"),
        bifa("jcb24", "Trec CO pe avans (invatamant)", "trec_co_pe_avans"),
        bifa("JvCheckBox1", "Calculez ore suplimentare la salariul de baza din Dec. 2009", "suplimlabaza2009"),
        bifa("JvCheckBox2", "Calculez ore Smb/Dum la salariul de baza din Dec. 2009", "sdlabaza2009"),
        bifa("JvCheckBox3", "Calculez ore noapte la salariul de baza din Dec. 2009", "noaptelabaza2009"),
        bifa("JvCheckBox4", "Limitare sporuri la 30% din baza 2009", "limitaresporuri"),
        ini("JvCheckBox5", "Permit adaos negativ", "AdaosNegativ", 0, &Tdm::adaosNegativ),
        ini("JvCheckBox6", "Pune in anexa 2a) plecatii in luna fara sume", "PunePlecatiInZero", 0, &Tdm::punePlecatiInZero),
        bifa("JvCheckBox7", "Calculez garzi la salariul de baza din Dec. 2009", "garda_la2009"),
        bifa("JvCheckBox8", "Penalizarile limitate la minim pe economie", "diminuarilimitate"),
        {"dn3", "Pastrez avans la deschidere luna", Magazie::Parametri, "pastrareavans", Control::DaNu, 0, itemsOf("Da", "Nu")},
        {"JvDBComboBox1", "Pastrez sume pensii ocupationale la deschidere luna", Magazie::Parametri, "pastrezpensii",
         Control::DaNu, 0, itemsOf("Da", "Nu")},
    };
    return table;
}

bool optiuneActiva(const QString &text)
{
    // The text is compared as it stands: "true", "01" or a "1" with a space beside it all count as
    // off.
    return text == QLatin1String("1");
}

QString textDud13(int index)
{
    // An index of -1, no item chosen, is stored as "3" and therefore comes back as the fourth item
    // at the next load.
    return index >= 0 && index <= 2 ? QString::number(index) : QStringLiteral("3");
}

ValoriConfigurari citesteConfigurari(Tdm &dm, const zv::data::DataSet &parametri)
{
    const IniFile file(dm.iniPath());
    ValoriConfigurari v;
    for (const Optiune &o : optiuniConfigurari()) {
        const QString key = QString::fromLatin1(o.key);
        int value = 0;
        if (o.store == Magazie::AppIni) {
            // An absent key yields the option's default as text, so the same conversion serves
            // both cases.
            const QString text = file.readString(kSection, key, QString::number(o.implicit));
            if (o.control == Control::Bifa) {
                value = optiuneActiva(text) ? 1 : 0;
            } else {
                bool ok = false;
                // The index has to fit the item list, since the stored text may be anything: "7"
                // for the two-item `rg1` falls back to its default 1, and so does "abc".
                value = text.trimmed().toInt(&ok);
                // A text that is no item's index shows the default.
                if (!ok || value < 0 || value >= o.items.size())
                    value = o.implicit;
            }
        } else {
            // A null column counts as false for check boxes and radio groups. For a Da/Nu list
            // null becomes -1, no choice, and the indexes run the other way: true is 0, false is
            // 1.
            const bool on = parametri[key].isNull() ? false : parametri[key].asBoolean();
            if (o.control == Control::DaNu)
                value = parametri[key].isNull() ? -1 : (on ? 0 : 1);
            else
                value = on ? 1 : 0;
        }
        v.valori.insert(QString::fromLatin1(o.name), value);
    }
    // The value is read before a missing attribute is created as "0", so loading the options can
    // itself change the settings document. A text that is no number counts as off.
    const QString download = dm.setting(kDownload);
    if (dm.settingsElement(kDownload).isNull())
        dm.setSetting(kDownload, QStringLiteral("0"));
    v.descarcaActualizari = download.trimmed().toInt() != 0;
    // Kept as text so that the form can hold whatever is typed; the conversion to a number waits
    // until saving.
    v.limitaImpozitTichete = parametri[QStringLiteral("limita_impozit_tichete")].asString();
    v.schemaContabilitate = file.readString(kSection, QStringLiteral("schemacontabilitate"), QString());
    return v;
}

void scrieConfigurari(Tdm &dm, zv::data::DataSet &parametri, const ValoriConfigurari &v)
{
    IniFile file(dm.iniPath());
    // A control missing from the set counts as 0, or as -1 for the combo box. For a Da/Nu list 0
    // means "Da", so a caller that builds the set by hand should fill in those two.
    const auto value = [&](const Optiune &o) { return v.valori.value(QString::fromLatin1(o.name), o.control == Control::Lista ? -1 : 0); };
    for (const Optiune &o : optiuniConfigurari()) {
        if (o.store != Magazie::AppIni)
            continue;
        const QString key = QString::fromLatin1(o.key);
        const int x = value(o);
        // The copy in the data module changes along with the file, so code that reads the member
        // sees the new choice without a restart.
        if (o.member)
            dm.*o.member = x == 1;
        // The two sort orders are numbers in the data module, not flags, so `member` cannot carry
        // them and they are set by key. An index of -1 becomes 0 here, while the file receives the
        // index itself.
        if (key == QLatin1String("sortareselectie"))
            dm.sortareSelectie = x == 1 ? 1 : 0;
        if (key == QLatin1String("sortareliste"))
            dm.sortareListe = x == 1 ? 1 : 0;
        if (o.control == Control::Bifa)
            file.writeString(kSection, key, x == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        else if (o.control == Control::Lista)
            file.writeString(kSection, key, textDud13(x));
        else
            file.writeString(kSection, key, QString::number(x));
    }
    // An empty name means that none was chosen and must not wipe the stored one.
    if (!v.schemaContabilitate.isEmpty())
        file.writeString(kSection, QStringLiteral("schemacontabilitate"), v.schemaContabilitate);
    QString problem;
    // Until here the new values are only in the IniFile object and the data module. A failed save
    // throws before the settings document and the `parametri` row are touched, but the data
    // module's members already hold the new choices.
    if (!file.save(&problem))
        throw std::runtime_error(QStringLiteral("Nu pot scrie %1: %2").arg(dm.iniPath(), problem).toStdString());
    dm.setSetting(kDownload, v.descarcaActualizari ? QStringLiteral("1") : QStringLiteral("0"));
    // Has to follow the loop above, which sets `sortareSelectie` from the form.
    dm.tPersonal.setSortedFields(dm.sortareSelectie != 0 ? QStringLiteral("ordine") : QStringLiteral("nume"));

    // A row that is already being edited or inserted stays as it is, together with its pending
    // changes.
    if (parametri.state() == zv::data::DataSetState::Browse)
        parametri.edit();
    // Read before the columns are set, because the cap on bonuses below depends on it.
    const int tip = parametri[QStringLiteral("tipsalarizare")].asInteger();
    for (const Optiune &o : optiuniConfigurari()) {
        if (o.store != Magazie::Parametri)
            continue;
        const QString column = QString::fromLatin1(o.key);
        const int x = value(o);
        bool on = x == 1;
        if (o.control == Control::DaNu) {
            if (x < 0)
                continue; // no choice: the column keeps its value
            // Reversed against the other controls: "Da" is the first item, so index 0 stores true.
            on = x == 0;
        } else if (column == QLatin1String("colasalariuldinluna") || column == QLatin1String("medie_cm_fara_imprumut")) {
            // These two columns differ from the rest when no item is chosen: -1 gives true here,
            // whereas the general test for 1 would give false. For 0 and 1 both tests agree.
            on = x != 0;
        } else if (column == QLatin1String("limitaresporuri") && tip == 1) {
            // Salary type 1 overrides the check box, so the column is false even when the box is
            // checked.
            on = false;
        }
        parametri[column].setValue(on);
    }
    // An empty text stores 0 and " 150 " stores 150, while "12a" throws. By then the other columns
    // are already set in the row in edit, so the caller has to cancel or correct it.
    const QString limit = v.limitaImpozitTichete.trimmed();
    bool ok = false;
    const int limita = limit.toInt(&ok);
    if (!limit.isEmpty() && !ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(v.limitaImpozitTichete).toStdString());
    parametri[QStringLiteral("limita_impozit_tichete")].setValue(limit.isEmpty() ? 0 : limita);
}

QStringList schemeContabilitate(zv::db::PgConnection &db)
{
    // The connection's exception is passed on, so an empty list means an empty table and not a
    // failed read.
    const zv::db::PgResult r = db.exec(QStringLiteral("select nume from public.scheme_contabilitate order by id"));
    QStringList nume;
    for (int i = 0; i < r.rowCount(); ++i)
        nume.append(r.text(i, 0));
    return nume;
}

namespace rules {

void redeschideDirectoare(Tdm &dm)
{
    // Closed folders stay closed; they will be read afresh when something opens them.
    if (dm.tDirectoare.isActive()) {
        dm.tDirectoare.close();
        dm.tDirectoare.open();
    }
}

} // namespace rules

} // namespace zv::admin
