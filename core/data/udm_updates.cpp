// The statements of the update objects of the main data module. The column lists are the
// company tables' columns; `:OLD_x` is the value before the edit. Several statements in one
// text run in order, in one transaction.

#include "udm.h"
#include "employeerows.h"

#include <QStringList>

#include <algorithm>

namespace {

// The timesheet and pay columns of a pay row, as the two pay-row update objects write them.
const char *const kPayRowAssignments =
    "tarifar = :tarifar, orelucrate = :orelucrate, orelucrate_regie = :orelucrate_regie, "
    "procrealizari = :procrealizari, min_acord = :min_acord, min_regie = :min_regie, "
    "min_pauza = :min_pauza, randament = :randament, normalunii = :normalunii, "
    "orenoapte = :orenoapte, oreinvoire = :oreinvoire, "
    "ore_invoire_retribuite = :ore_invoire_retribuite, zlp = :zlp, zilecfs = :zilecfs, "
    "orenemotivate = :orenemotivate, oresup1 = :oresup1, oresup2 = :oresup2, oresd = :oresd, "
    "ore_suplimentare_neplatite = :ore_suplimentare_neplatite, zilenel = :zilenel, "
    "ziledelegatie = :ziledelegatie, orestopproductie = :orestopproductie, orel329 = :orel329, "
    "zile_crestere_copil = :zile_crestere_copil, zilecmneplatit = :zilecmneplatit, "
    "zilecmfarasomaj = :zilecmfarasomaj, ore_penalizate = :ore_penalizate, oreavans = :oreavans, "
    "zile_st = :zile_st, zileco = :zileco, ziuaacordariiavansco = :ziuaacordariiavansco, "
    "zileconeefectuat = :zileconeefectuat, zilecmu = :zilecmu, zilecmbfunass = :zilecmbfunass, "
    "zilecmfambp = :zilecmfambp, zilecmriscu = :zilecmriscu, zile_cml = :zile_cml, "
    "oreplora = :oreplora, oreplora1 = :oreplora1, oreplora2 = :oreplora2, "
    "idgrilaplora = :idgrilaplora, idgrilaplora1 = :idgrilaplora1, "
    "idgrilaplora2 = :idgrilaplora2, orecumul = :orecumul, orecumul1 = :orecumul1, "
    "orecumul2 = :orecumul2, idgrilacumul = :idgrilacumul, idgrilacumul1 = :idgrilacumul1, "
    "idgrilacumul2 = :idgrilacumul2, oregarda1 = :oregarda1, oregarda2 = :oregarda2, "
    "oremasterat = :oremasterat, orepsiho = :orepsiho, majorare_15 = :majorare_15, "
    "penalizari_procent = :penalizari_procent, zi_avans = :zi_avans, "
    "numartichete = :numartichete, nrtichete_avans = :nrtichete_avans, "
    "tichete_retinute = :tichete_retinute, sumanoapte = :sumanoapte, "
    "sumaoresuplimentare = :sumaoresuplimentare, sumaoresd = :sumaoresd, "
    "diferentediurna = :diferentediurna, sumastopproducetie = :sumastopproducetie, "
    "sumacmfarasomaj = :sumacmfarasomaj, sumaco = :sumaco, avansco = :avansco, "
    "surplus_co = :surplus_co, bazaco = :bazaco, primavacanta = :primavacanta, "
    "primavacantaacordata = :primavacantaacordata, suma_cmu = :suma_cmu, suma_cma = :suma_cma, "
    "suma_cmr = :suma_cmr, suma_cmru = :suma_cmru, suma_cml = :suma_cml, salbaza = :salbaza, "
    "salbazalucrat = :salbazalucrat, seflucrat = :seflucrat, baza2009 = :baza2009, "
    "spor1 = :spor1, spor2 = :spor2, sporuri = :sporuri, "
    "participarelaprofit = :participarelaprofit, pensiiocupationale = :pensiiocupationale, "
    "valoarecuponpensie = :valoarecuponpensie, prima8 = :prima8, prima10 = :prima10, "
    "sumaacord = :sumaacord, suma_min_acord = :suma_min_acord, suma_min_regie = :suma_min_regie, "
    "val_min_acord = :val_min_acord, bonus = :bonus, activitatiproprii = :activitatiproprii, "
    "sumaplora = :sumaplora, bazaplora = :bazaplora, sumacumul = :sumacumul, "
    "bazacumul = :bazacumul, sumagarda1 = :sumagarda1, sumagarda2 = :sumagarda2, "
    "sumacercetare = :sumacercetare, sumacercetareacordata = :sumacercetareacordata, "
    "sumamasterat = :sumamasterat, sumapsiho = :sumapsiho, venituriproprii = :venituriproprii, "
    "sumacursuri = :sumacursuri, sumacursuriacordata = :sumacursuriacordata, "
    "indprofconsultanti = :indprofconsultanti, diferente = :diferente, "
    "drepturibrute = :drepturibrute, ajutordeces = :ajutordeces, ajutorunitate = :ajutorunitate, "
    "salariul13 = :salariul13, salariul13net = :salariul13net, difsimultan = :difsimultan, "
    "difrural = :difrural, gratuitati = :gratuitati, tichete_cadou = :tichete_cadou, "
    "tichete_cadou_salariati = :tichete_cadou_salariati, venitaltaunitate = :venitaltaunitate, "
    "scutireog6 = :scutireog6, suma_majorare_15 = :suma_majorare_15, "
    "penalizari_suma = :penalizari_suma, suma_st = :suma_st, primabruta = :primabruta, "
    "primaneta = :primaneta, primaneimpozabila = :primaneimpozabila, prima_somaj = :prima_somaj, "
    "prima_cas = :prima_cas, prima_sanatate = :prima_sanatate, prima_impozit = :prima_impozit, "
    "stimulente = :stimulente, stimulente_somaj = :stimulente_somaj, "
    "stimulente_cas = :stimulente_cas, stimulente_sanatate = :stimulente_sanatate, "
    "stimulente_impozit = :stimulente_impozit, stimulente_nete = :stimulente_nete, "
    "salbrut = :salbrut, somaj = :somaj, cas = :cas, cass = :cass, cassperantd = :cassperantd, "
    "cassperantv = :cassperantv, venitnet = :venitnet, deducere = :deducere, "
    "altededuceri = :altededuceri, venitdebaza = :venitdebaza, impozit = :impozit, tb = :tb, "
    "salnet = :salnet, retineri = :retineri, restplata = :restplata, "
    "debit_impozit = :debit_impozit, debit_cas = :debit_cas, debit_somaj = :debit_somaj, "
    "debit_sanatate = :debit_sanatate, debit_anterior = :debit_anterior, "
    "debit_urmator = :debit_urmator, avans = :avans, cardavans = :cardavans, "
    "cardlichidare = :cardlichidare, cardavansco = :cardavansco, cardprime = :cardprime, "
    "cardsalariul13 = :cardsalariul13, suma_tichete_compensate = :suma_tichete_compensate, "
    "suma_compensare_n = :suma_compensare_n, oslalunaanterioara = :oslalunaanterioara, "
    "cususpendare = :cususpendare, penalizarilabaza = :penalizarilabaza, cs_st = :cs_st, "
    "imp_st = :imp_st, profesorconsultant = :profesorconsultant, startco = :startco, "
    "sfarsitco = :sfarsitco";

// The personnel columns that the timesheet's rows carry and write back to the employee.
const char *const kTimesheetPersonnelAssignments =
    "vechime_ll = :vechime_ll, vechime_aa = :vechime_aa, vechime_invatamant_ll = :vechime_invatamant_ll, "
    "vechima_invatamant_aa = :vechima_invatamant_aa, vechime_munca_ll = :vechime_munca_ll, "
    "vechime_munca_aa = :vechime_munca_aa, tarifarlamedie = :tarifarlamedie, normaprescolar = :normaprescolar, "
    "normaprimar = :normaprimar, normagimnazial = :normagimnazial, normaliceal = :normaliceal, "
    "normaprofesional = :normaprofesional, normapostliceal = :normapostliceal, tipcadru = :tipcadru, "
    "integrare = :integrare, functieconducere = :functieconducere, datafunctieconducere = :datafunctieconducere, "
    "inacord = :inacord, postocupat = :postocupat, postplora = :postplora, postcumul = :postcumul, "
    "postvacant = :postvacant, bonus_dublu = :bonus_dublu";

// The shared pay-row list without the columns an update object leaves out.
QString payRowAssignments(std::initializer_list<const char *> leftOut)
{
    // Cuts the shared list into single assignments, drops the ones whose column is named in
    // `leftOut`, and joins the rest again in their old order. A column dropped here is absent from
    // the finished update, so a save leaves the value in the table as it stands instead of
    // overwriting it with the copy the dataset has loaded. That is how two update objects can
    // write the same pay row with different sets of columns.
    QStringList kept;
    // The cut is made at a comma followed by one space, so the shared list has to keep that exact
    // form, also where one source line joins the next. Written as `a = :a,b = :b`, two assignments
    // would stay one item known only as `a`: leaving out `b` would then have no effect, and
    // leaving out `a` would drop both.
    for (const QString &assignment : QString::fromLatin1(kPayRowAssignments).split(QStringLiteral(", "))) {
        // The column is the text before the first space: `tarifar = :tarifar` gives `tarifar`. An
        // assignment written without a space before the equals sign would give the whole item here
        // and could not be matched by its column name.
        const QString column = assignment.section(QLatin1Char(' '), 0, 0);
        // Whole names are compared, with case: leaving out `spor1` keeps `sporuri`, and `suma_cml`
        // does not touch `suma_cmu`. A name in `leftOut` that matches no column is passed over
        // without an error, so after a spelling mistake the column would still be written. Check
        // new names against the shared list.
        if (std::none_of(leftOut.begin(), leftOut.end(), [&column](const char *c) { return column == QLatin1String(c); }))
            kept.append(assignment);
    }
    // The result has no separator at either end. The callers supply what stands around it: the
    // text before it ends in `set ` or in a comma and a space, and the condition after it starts
    // with a space.
    return kept.join(QStringLiteral(", "));
}

} // namespace

// Gives each update object its name and the statements that write a dataset row back to the
// database. The texts are templates: `:schema.`, `:luna_curenta` and `:anul_curent` stand for the
// open company and its period, while the other names are values of the edited row. Updates and
// deletes find their row by the key it had before the edit, and none of the updates assigns `id`.
// Where a parent row has dependent rows, the same text removes them with it, so a new dependent
// table needs its statement here too.
void Tdm::setupUpdateTexts()
{
    // Employees. A save can reach further than the personnel table: an insert also creates rows
    // that other parts expect to find, and a delete clears the rows that hang on the employee. An
    // update stays within the one personnel row.
    uPersonal.setObjectName(QStringLiteral("uPersonal"));
    // Three statements whose order matters. `currval` gives the last number this session drew from
    // the sequence, so the personnel insert must come first; in a session that has drawn none,
    // PostgreSQL raises an error. Inserts by other sessions do not change the value. If the
    // employee gets key 57, both following rows get `idpers` 57, because the pay row's own key
    // does not come from the personnel sequence. The placeholder inside the quotes must be
    // replaced as text, since a bound parameter is not recognised within a quoted literal: with
    // schema `zovirav0003.` it reads `zovirav0003.personal`.
    uPersonal.insertSql = QStringLiteral(
        "insert into :schema.personal (nume, prenume, initiala, cnp, marca, ordine, poza, "
        "starecivila, nrcopii, handicapat, permisa, permisb, permisc, permisd, permise, engleza, "
        "franceza, germana, italiana, rusa, id_tip_act_identitate, seriabi, numarulbi, elibde, "
        "elibla, id_cetatenie, id_nationalitate, idlocalitate, strada, nr, bloc, scara, etaj, ap, "
        "sector, codpostal, telefon, email, numar_cartela, numar_vestiar, idsectie, idcompartiment, "
        "idformatie, id_centru_cost, id_functie, functia, cor, functieconducere, "
        "datafunctieconducere, idcategorie, tipcadru, integrare, inacord, tarifarlamedie, "
        "bonus_dublu, normaprescolar, normaprimar, normagimnazial, normaliceal, normaprofesional, "
        "normapostliceal, postocupat, postplora, postcumul, postvacant, dataangajarii, "
        "dataplecarii, venitdela, plecatla, tip_contract, serie_contract, nr_contract, serie_carte, "
        "nr_carte, nr_itm, data_itm, angajatperioadadeterminata, angajatextern, arefunctiedebaza, "
        "efunctionarpublic, orepezi, orenormale, norma_inegala, grupamunca, indcs, vechime_aa, "
        "vechime_ll, vechime_munca_aa, vechime_munca_ll, vechima_invatamant_aa, "
        "vechime_invatamant_ll, platesteimpozit, platestecas, platestecass, platestesomaj, "
        "plateste_cci, plateste_fambp, plateste_garantare, pensionar, idcasaasigurari, "
        "tip_asigurat, tasca, tipvenitff2, sedepuneff) values (:nume, :prenume, :initiala, :cnp, "
        ":marca, :ordine, :poza, :starecivila, :nrcopii, :handicapat, :permisa, :permisb, :permisc, "
        ":permisd, :permise, :engleza, :franceza, :germana, :italiana, :rusa, "
        ":id_tip_act_identitate, :seriabi, :numarulbi, :elibde, :elibla, :id_cetatenie, "
        ":id_nationalitate, :idlocalitate, :strada, :nr, :bloc, :scara, :etaj, :ap, :sector, "
        ":codpostal, :telefon, :email, :numar_cartela, :numar_vestiar, :idsectie, :idcompartiment, "
        ":idformatie, :id_centru_cost, :id_functie, :functia, :cor, :functieconducere, "
        ":datafunctieconducere, :idcategorie, :tipcadru, :integrare, :inacord, :tarifarlamedie, "
        ":bonus_dublu, :normaprescolar, :normaprimar, :normagimnazial, :normaliceal, "
        ":normaprofesional, :normapostliceal, :postocupat, :postplora, :postcumul, :postvacant, "
        ":dataangajarii, :dataplecarii, :venitdela, :plecatla, :tip_contract, :serie_contract, "
        ":nr_contract, :serie_carte, :nr_carte, :nr_itm, :data_itm, :angajatperioadadeterminata, "
        ":angajatextern, :arefunctiedebaza, :efunctionarpublic, :orepezi, :orenormale, "
        ":norma_inegala, :grupamunca, :indcs, :vechime_aa, :vechime_ll, :vechime_munca_aa, "
        ":vechime_munca_ll, :vechima_invatamant_aa, :vechime_invatamant_ll, :platesteimpozit, "
        ":platestecas, :platestecass, :platestesomaj, :plateste_cci, :plateste_fambp, "
        ":plateste_garantare, :pensionar, :idcasaasigurari, :tip_asigurat, :tasca, :tipvenitff2, "
        ":sedepuneff); "
        // the new employee's pay row of the working month (amounts 0 by their defaults) and his
        // leave calculation base row, tied to the key this session's insert just took
        "insert into :schema.salarizare (idpers, luna, anul, profesorconsultant) values "
        "(currval(pg_get_serial_sequence(':schema.personal', 'id')), :luna_curenta, :anul_curent, false); "
        "insert into :schema.bazacalcul (idpers) values "
        "(currval(pg_get_serial_sequence(':schema.personal', 'id')))");
    // Writes the same columns as the insert, all of them on each save, whether edited or not.
    // Among them are the seniority, teaching norm and post columns that `uqSalarizare` also writes
    // back from the timesheet. The later save wins, so a personnel row loaded before a timesheet
    // save and posted after it puts the older values back. A new personnel column has to be added
    // to the insert's column list, to its value list and to this text.
    uPersonal.modifySql = QStringLiteral(
        "update :schema.personal set nume = :nume, prenume = :prenume, initiala = :initiala, cnp = "
        ":cnp, marca = :marca, ordine = :ordine, poza = :poza, starecivila = :starecivila, nrcopii "
        "= :nrcopii, handicapat = :handicapat, permisa = :permisa, permisb = :permisb, permisc = "
        ":permisc, permisd = :permisd, permise = :permise, engleza = :engleza, franceza = "
        ":franceza, germana = :germana, italiana = :italiana, rusa = :rusa, id_tip_act_identitate = "
        ":id_tip_act_identitate, seriabi = :seriabi, numarulbi = :numarulbi, elibde = :elibde, "
        "elibla = :elibla, id_cetatenie = :id_cetatenie, id_nationalitate = :id_nationalitate, "
        "idlocalitate = :idlocalitate, strada = :strada, nr = :nr, bloc = :bloc, scara = :scara, "
        "etaj = :etaj, ap = :ap, sector = :sector, codpostal = :codpostal, telefon = :telefon, "
        "email = :email, numar_cartela = :numar_cartela, numar_vestiar = :numar_vestiar, idsectie = "
        ":idsectie, idcompartiment = :idcompartiment, idformatie = :idformatie, id_centru_cost = "
        ":id_centru_cost, id_functie = :id_functie, functia = :functia, cor = :cor, "
        "functieconducere = :functieconducere, datafunctieconducere = :datafunctieconducere, "
        "idcategorie = :idcategorie, tipcadru = :tipcadru, integrare = :integrare, inacord = "
        ":inacord, tarifarlamedie = :tarifarlamedie, bonus_dublu = :bonus_dublu, normaprescolar = "
        ":normaprescolar, normaprimar = :normaprimar, normagimnazial = :normagimnazial, normaliceal "
        "= :normaliceal, normaprofesional = :normaprofesional, normapostliceal = :normapostliceal, "
        "postocupat = :postocupat, postplora = :postplora, postcumul = :postcumul, postvacant = "
        ":postvacant, dataangajarii = :dataangajarii, dataplecarii = :dataplecarii, venitdela = "
        ":venitdela, plecatla = :plecatla, tip_contract = :tip_contract, serie_contract = "
        ":serie_contract, nr_contract = :nr_contract, serie_carte = :serie_carte, nr_carte = "
        ":nr_carte, nr_itm = :nr_itm, data_itm = :data_itm, angajatperioadadeterminata = "
        ":angajatperioadadeterminata, angajatextern = :angajatextern, arefunctiedebaza = "
        ":arefunctiedebaza, efunctionarpublic = :efunctionarpublic, orepezi = :orepezi, orenormale "
        "= :orenormale, norma_inegala = :norma_inegala, grupamunca = :grupamunca, indcs = :indcs, "
        "vechime_aa = :vechime_aa, vechime_ll = :vechime_ll, vechime_munca_aa = :vechime_munca_aa, "
        "vechime_munca_ll = :vechime_munca_ll, vechima_invatamant_aa = :vechima_invatamant_aa, "
        "vechime_invatamant_ll = :vechime_invatamant_ll, platesteimpozit = :platesteimpozit, "
        "platestecas = :platestecas, platestecass = :platestecass, platestesomaj = :platestesomaj, "
        "plateste_cci = :plateste_cci, plateste_fambp = :plateste_fambp, plateste_garantare = "
        ":plateste_garantare, pensionar = :pensionar, idcasaasigurari = :idcasaasigurari, "
        "tip_asigurat = :tip_asigurat, tasca = :tasca, tipvenitff2 = :tipvenitff2, sedepuneff = "
        ":sedepuneff where id = :OLD_id");
    // his rows go with him, the meal tickets of his pay rows among them, as with his section
    uPersonal.deleteSql = QStringLiteral("delete from :schema.personal where id = :OLD_id; ")
        + zv::core::employeeRowsDeletes([](const QString &table) { return QStringLiteral(":schema.") + table; },
                                        QStringLiteral(":OLD_id"))
              .join(QStringLiteral("; "));
    // Pay rows edited through the table dataset, one row per save. Unlike `uqSalarizare`, this
    // object can also insert and delete, and its update writes the row's identity: employee, month
    // and year.
    uSalarizare.setObjectName(QStringLiteral("uSalarizare"));
    // Employee, month and year come from the row itself and not from the open period, so the
    // caller must have filled them in. The insert names also the columns that the update below
    // leaves out, such as `zile_cml` and `cususpendare`: a new row gets its starting values for
    // them here, and later saves through this object do not touch them. The lists are written out
    // by hand and are not built from the shared assignments, so a new pay column belongs in both
    // places, at the same position among the columns and among the values.
    uSalarizare.insertSql = QStringLiteral(
        "insert into :schema.salarizare (idpers, luna, anul, tarifar, orelucrate, orelucrate_regie, "
        "procrealizari, min_acord, min_regie, min_pauza, randament, normalunii, orenoapte, "
        "oreinvoire, ore_invoire_retribuite, zlp, zilecfs, orenemotivate, oresup1, oresup2, oresd, "
        "ore_suplimentare_neplatite, zilenel, ziledelegatie, orestopproductie, orel329, "
        "zile_crestere_copil, zilecmneplatit, zilecmfarasomaj, ore_penalizate, oreavans, zile_st, "
        "zileco, ziuaacordariiavansco, zileconeefectuat, zilecmu, zilecmbfunass, zilecmfambp, "
        "zilecmriscu, zile_cml, oreplora, oreplora1, oreplora2, idgrilaplora, idgrilaplora1, "
        "idgrilaplora2, orecumul, orecumul1, orecumul2, idgrilacumul, idgrilacumul1, idgrilacumul2, "
        "oregarda1, oregarda2, oremasterat, orepsiho, majorare_15, penalizari_procent, zi_avans, "
        "numartichete, nrtichete_avans, tichete_retinute, sumanoapte, sumaoresuplimentare, "
        "sumaoresd, diferentediurna, sumastopproducetie, sumacmfarasomaj, sumaco, avansco, "
        "surplus_co, bazaco, primavacanta, primavacantaacordata, suma_cmu, suma_cma, suma_cmr, "
        "suma_cmru, suma_cml, salbaza, salbazalucrat, seflucrat, baza2009, spor1, spor2, sporuri, "
        "participarelaprofit, pensiiocupationale, valoarecuponpensie, prima8, prima10, sumaacord, "
        "suma_min_acord, suma_min_regie, val_min_acord, bonus, activitatiproprii, sumaplora, "
        "bazaplora, sumacumul, bazacumul, sumagarda1, sumagarda2, sumacercetare, "
        "sumacercetareacordata, sumamasterat, sumapsiho, venituriproprii, sumacursuri, "
        "sumacursuriacordata, indprofconsultanti, diferente, drepturibrute, ajutordeces, "
        "ajutorunitate, salariul13, salariul13net, difsimultan, difrural, gratuitati, "
        "tichete_cadou, tichete_cadou_salariati, venitaltaunitate, scutireog6, suma_majorare_15, "
        "penalizari_suma, suma_st, primabruta, primaneta, primaneimpozabila, prima_somaj, "
        "prima_cas, prima_sanatate, prima_impozit, stimulente, stimulente_somaj, stimulente_cas, "
        "stimulente_sanatate, stimulente_impozit, stimulente_nete, salbrut, somaj, cas, cass, "
        "cassperantd, cassperantv, venitnet, deducere, altededuceri, venitdebaza, impozit, tb, "
        "salnet, retineri, restplata, debit_impozit, debit_cas, debit_somaj, debit_sanatate, "
        "debit_anterior, debit_urmator, avans, cardavans, cardlichidare, cardavansco, cardprime, "
        "cardsalariul13, suma_tichete_compensate, suma_compensare_n, oslalunaanterioara, "
        "cususpendare, penalizarilabaza, cs_st, imp_st, profesorconsultant, startco, sfarsitco) "
        "values (:idpers, :luna, :anul, :tarifar, :orelucrate, :orelucrate_regie, :procrealizari, "
        ":min_acord, :min_regie, :min_pauza, :randament, :normalunii, :orenoapte, :oreinvoire, "
        ":ore_invoire_retribuite, :zlp, :zilecfs, :orenemotivate, :oresup1, :oresup2, :oresd, "
        ":ore_suplimentare_neplatite, :zilenel, :ziledelegatie, :orestopproductie, :orel329, "
        ":zile_crestere_copil, :zilecmneplatit, :zilecmfarasomaj, :ore_penalizate, :oreavans, "
        ":zile_st, :zileco, :ziuaacordariiavansco, :zileconeefectuat, :zilecmu, :zilecmbfunass, "
        ":zilecmfambp, :zilecmriscu, :zile_cml, :oreplora, :oreplora1, :oreplora2, :idgrilaplora, "
        ":idgrilaplora1, :idgrilaplora2, :orecumul, :orecumul1, :orecumul2, :idgrilacumul, "
        ":idgrilacumul1, :idgrilacumul2, :oregarda1, :oregarda2, :oremasterat, :orepsiho, "
        ":majorare_15, :penalizari_procent, :zi_avans, :numartichete, :nrtichete_avans, "
        ":tichete_retinute, :sumanoapte, :sumaoresuplimentare, :sumaoresd, :diferentediurna, "
        ":sumastopproducetie, :sumacmfarasomaj, :sumaco, :avansco, :surplus_co, :bazaco, "
        ":primavacanta, :primavacantaacordata, :suma_cmu, :suma_cma, :suma_cmr, :suma_cmru, "
        ":suma_cml, :salbaza, :salbazalucrat, :seflucrat, :baza2009, :spor1, :spor2, :sporuri, "
        ":participarelaprofit, :pensiiocupationale, :valoarecuponpensie, :prima8, :prima10, "
        ":sumaacord, :suma_min_acord, :suma_min_regie, :val_min_acord, :bonus, :activitatiproprii, "
        ":sumaplora, :bazaplora, :sumacumul, :bazacumul, :sumagarda1, :sumagarda2, :sumacercetare, "
        ":sumacercetareacordata, :sumamasterat, :sumapsiho, :venituriproprii, :sumacursuri, "
        ":sumacursuriacordata, :indprofconsultanti, :diferente, :drepturibrute, :ajutordeces, "
        ":ajutorunitate, :salariul13, :salariul13net, :difsimultan, :difrural, :gratuitati, "
        ":tichete_cadou, :tichete_cadou_salariati, :venitaltaunitate, :scutireog6, "
        ":suma_majorare_15, :penalizari_suma, :suma_st, :primabruta, :primaneta, "
        ":primaneimpozabila, :prima_somaj, :prima_cas, :prima_sanatate, :prima_impozit, "
        ":stimulente, :stimulente_somaj, :stimulente_cas, :stimulente_sanatate, "
        ":stimulente_impozit, :stimulente_nete, :salbrut, :somaj, :cas, :cass, :cassperantd, "
        ":cassperantv, :venitnet, :deducere, :altededuceri, :venitdebaza, :impozit, :tb, :salnet, "
        ":retineri, :restplata, :debit_impozit, :debit_cas, :debit_somaj, :debit_sanatate, "
        ":debit_anterior, :debit_urmator, :avans, :cardavans, :cardlichidare, :cardavansco, "
        ":cardprime, :cardsalariul13, :suma_tichete_compensate, :suma_compensare_n, "
        ":oslalunaanterioara, :cususpendare, :penalizarilabaza, :cs_st, :imp_st, "
        ":profesorconsultant, :startco, :sfarsitco)");
    // The table dataset leaves out the columns that other parts of the program keep (imports,
    // the sick-leave categories, the amounts already paid) and the stoppage's suspension.
    uSalarizare.modifySql = QStringLiteral("update :schema.salarizare set idpers = :idpers, luna = :luna, anul = :anul, ") +
                            payRowAssignments({"zile_cml", "suma_cml", "sumacercetareacordata", "sumacursuriacordata",
                                               "cususpendare", "activitatiproprii", "ore_suplimentare_neplatite"}) +
                            QStringLiteral(" where id = :OLD_id");
    // The meal tickets refer to the pay row through `idsalarizare`, so they are removed by the
    // same key. Both statements filter on the bound old key and not on a lookup in the pay table,
    // which is why the second still finds its rows after the first has removed the pay row.
    uSalarizare.deleteSql = QStringLiteral(
        "delete from :schema.salarizare where id = :OLD_id; delete from :schema.tichete where "
        "idsalarizare = :OLD_id");
    // The timesheet's rows join a pay row with its employee and so carry two keys: `id_1` is the
    // pay row's and `id` the employee's. Each of the two updates must keep its own key; exchanged,
    // they would write to unrelated rows that happen to have those numbers. Only the update text
    // is set here, none for insert or delete. The columns left out differ from those of
    // `uSalarizare`: `cususpendare` is written here but not there, while `bazaco`, `spor1` and
    // `spor2` are written there but not here.
    uqSalarizare.setObjectName(QStringLiteral("uqSalarizare"));
    // The timesheet leaves out the row's identity and what the month's other writers keep; then
    // the personnel columns its rows carry go back to the employee.
    uqSalarizare.modifySql =
        QStringLiteral("update :schema.salarizare set ") +
        payRowAssignments({"bazaco", "altededuceri", "salbazalucrat", "spor1", "spor2", "sumastopproducetie", "zile_cml",
                           "suma_cml", "sumacercetareacordata", "sumacursuriacordata", "activitatiproprii",
                           "ore_suplimentare_neplatite"}) +
        QStringLiteral(" where id = :OLD_id_1; update :schema.personal set ") +
        QLatin1String(kTimesheetPersonnelAssignments) + QStringLiteral(" where id = :OLD_id");
    // Kinds of deductions. Each one is paired with a row in `obligatii`, found through
    // `id_retinere`, and the three texts below keep the pair together when a kind is added,
    // renamed or removed.
    uRetineri.setObjectName(QStringLiteral("uRetineri"));
    // One value fills two columns: `:denumire` becomes the deduction's `denumire` and the `nume`
    // of its paired row. The `contd` and `contc` values are fixed texts, the same for each new
    // deduction, and do not come from the edited row.
    uRetineri.insertSql = QStringLiteral(
        "insert into :schema.retineri (denumire, edesindicat, einprocent, prioritate, seaplicala, "
        "dreptnet, sepastreaza, apare, dinavans, mandat) values (:denumire, :edesindicat, "
        ":einprocent, :prioritate, :seaplicala, :dreptnet, :sepastreaza, :apare, :dinavans, "
        ":mandat); insert into :schema.obligatii (nume, id_retinere, contd, contc) values "
        "(:denumire, :id, '421', '4281')");
    // The second statement carries a changed name over to the paired row, so both keep showing the
    // same text. It sets only `nume`: values of `contd` and `contc` that were changed after the
    // insert survive a later edit of the deduction. If no paired row exists, the statement changes
    // nothing and raises no error.
    uRetineri.modifySql = QStringLiteral(
        "update :schema.retineri set denumire = :denumire, edesindicat = :edesindicat, einprocent = "
        ":einprocent, prioritate = :prioritate, seaplicala = :seaplicala, dreptnet = :dreptnet, "
        "sepastreaza = :sepastreaza, apare = :apare, dinavans = :dinavans, mandat = :mandat where "
        "id = :OLD_id; update :schema.obligatii set nume = :denumire where id_retinere = :OLD_id");
    // Removes the kind, its assignments to employees in `persoaneretineri` and its paired row. The
    // link column is spelled `idretinere` in one table and `id_retinere` in the other, so the
    // conditions cannot be copied from one statement to the next.
    uRetineri.deleteSql = QStringLiteral(
        "delete from :schema.retineri where id = :OLD_id; delete from :schema.persoaneretineri "
        "where idretinere = :OLD_id; delete from :schema.obligatii where id_retinere = :OLD_id");
    // Pay supplements. Two other tables refer to them through `idspor`: `bazelasporuri`, which
    // links a supplement to its bases, and `persoanesporuri`, which links it to employees.
    uSporuri.setObjectName(QStringLiteral("uSporuri"));
    // Creates the supplement alone. Its rows in the two linking tables are not made here, so a new
    // supplement starts without linked bases and without employees until something else adds them.
    uSporuri.insertSql = QStringLiteral(
        "insert into :schema.sporuri (denumire, permanent, modcalcul, idbazacalcul, intralaco, "
        "intralaplora, intralacumul, selectat, innouabaza, labaza2009, la_limita, laminimrealizat) "
        "values (:denumire, :permanent, :modcalcul, :idbazacalcul, :intralaco, :intralaplora, "
        ":intralacumul, :selectat, :innouabaza, :labaza2009, :la_limita, :laminimrealizat)");
    // Writes the same twelve columns as the insert. The linking tables refer to the key, which
    // stays the same, so renaming a supplement or changing how it is calculated needs no change in
    // them.
    uSporuri.modifySql = QStringLiteral(
        "update :schema.sporuri set denumire = :denumire, permanent = :permanent, modcalcul = "
        ":modcalcul, idbazacalcul = :idbazacalcul, intralaco = :intralaco, intralaplora = "
        ":intralaplora, intralacumul = :intralacumul, selectat = :selectat, innouabaza = "
        ":innouabaza, labaza2009 = :labaza2009, la_limita = :la_limita, laminimrealizat = "
        ":laminimrealizat where id = :OLD_id");
    // Deletes the supplement and its links on both sides. The bases themselves in `bazesporuri`
    // stay, since other supplements may use them; only the linking rows with this `idspor` go.
    uSporuri.deleteSql = QStringLiteral(
        "delete from :schema.sporuri where id = :OLD_id; delete from :schema.bazelasporuri where "
        "idspor = :OLD_id; delete from :schema.persoanesporuri where idspor = :OLD_id");
    // The bases that supplements are linked to. Two table names here are easily confused:
    // `bazesporuri` holds the bases, while `bazelasporuri` holds the links, one `idspor` and one
    // `idbaza` in a row.
    uBazeSporuri.setObjectName(QStringLiteral("uBazeSporuri"));
    // Only the priority and the name are given; the key is left to the table. Links to supplements
    // are not created with the base.
    uBazeSporuri.insertSql = QStringLiteral(
        "insert into :schema.bazesporuri (prioritate, denumire) values (:prioritate, :denumire)");
    // Changes the base's own row only. The links hold `idbaza` and no copy of the name or the
    // priority, as far as these statements use them, so a renamed base keeps its supplements.
    uBazeSporuri.modifySql = QStringLiteral(
        "update :schema.bazesporuri set prioritate = :prioritate, denumire = :denumire where id = "
        ":OLD_id");
    // The counterpart of the supplement's delete: it clears the same linking table from the other
    // end, by `idbaza`. The supplements that used the base remain and only lose this link.
    uBazeSporuri.deleteSql = QStringLiteral(
        "delete from :schema.bazesporuri where id = :OLD_id; delete from :schema.bazelasporuri "
        "where idbaza = :OLD_id");
    // Recipients of social aid, kept apart from the employees. They have their own monthly rows in
    // `stat_social`, which play the part that `salarizare` plays for employees.
    uAjutor.setObjectName(QStringLiteral("uAjutor"));
    // Adds the recipient and then a monthly row for the open company's working month. With 3 and
    // 2009 open, the placeholders give that row `luna` 3 and `anul` 2009, whatever
    // `date_angajarii` says. The amounts of the monthly row are not named, so they start at the
    // table's defaults. No rows are made for earlier months.
    uAjutor.insertSql = QStringLiteral(
        "insert into :schema.ajutor_social (nume, prenume, cnp, serie, numar, adresa, suma, "
        "plateste_sanatate, procent_impozit, idcasaasigurari, date_angajarii) values (:nume, "
        ":prenume, :cnp, :serie, :numar, :adresa, :suma, :plateste_sanatate, :procent_impozit, "
        ":idcasaasigurari, :date_angajarii); insert into :schema.stat_social (idpers, luna, anul) "
        "values (:id, :luna_curenta, :anul_curent)");
    // Changes the recipient alone. Monthly rows already in `stat_social` are not touched, so a new
    // `suma` or `procent_impozit` does not alter them through this statement.
    uAjutor.modifySql = QStringLiteral(
        "update :schema.ajutor_social set nume = :nume, prenume = :prenume, cnp = :cnp, serie = "
        ":serie, numar = :numar, adresa = :adresa, suma = :suma, plateste_sanatate = "
        ":plateste_sanatate, procent_impozit = :procent_impozit, idcasaasigurari = "
        ":idcasaasigurari, date_angajarii = :date_angajarii where id = :OLD_id");
    // The condition on `stat_social` names no month, so the recipient's rows of all periods are
    // deleted, not just the one of the open month. The rows in `coasigurati_sociali` go by the
    // same key. In both tables `idpers` means the aid recipient's key and not an employee's.
    uAjutor.deleteSql = QStringLiteral(
        "delete from :schema.ajutor_social where id = :OLD_id; delete from :schema.stat_social "
        "where idpers = :OLD_id; delete from :schema.coasigurati_sociali where idpers = :OLD_id");
    // Working days per month. These three texts carry no `:schema.` placeholder, because the table
    // is not one of the company's own: an edit made while one company is open is seen by the
    // others as well. Adding the prefix would send the statements to a company schema instead.
    uzilelucratoare.setObjectName(QStringLiteral("uzilelucratoare"));
    // The month and the year are the row's own `:luna` and `:anul`, not the open period's
    // placeholders, so days can be entered for a month other than the working one. The table and
    // its last column share one name, which SQL accepts because their places in the statement
    // differ.
    uzilelucratoare.insertSql = QStringLiteral(
        "insert into zilelucratoare (luna, anul, zilelucratoare) values (:luna, :anul, "
        ":zilelucratoare)");
    // The row is found by its key, and month and year are ordinary columns here, so an edit can
    // move an entry to another month. The statement itself does not look for an entry that the
    // month may already have.
    uzilelucratoare.modifySql = QStringLiteral(
        "update zilelucratoare set luna = :luna, anul = :anul, zilelucratoare = :zilelucratoare "
        "where id = :OLD_id");
    // Removes a single month's entry by its key and nothing else; no other table is cleared along
    // with it.
    uzilelucratoare.deleteSql = QStringLiteral(
        "delete from zilelucratoare where id = :OLD_id");
}
