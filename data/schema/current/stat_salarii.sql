-- stat_salarii: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0077-stat-calcul-o-data.sql, line 24
-- The view of step 0001.0076, with the month's norm of each pay row and the values above computed
-- once.
create or replace view :schema.stat_salarii as
select
    -- identity
    d.idpers, d.idsal, d.luna, d.anul, d.idsectie, d.denumire, d.tipsectie, d.id_punctlucru, d.idcasaasigurari,
    d.nume, d.prenume, d.initiala, d.marca, d.ordine, d.functia, d.id_functie, d.cnp, d.cor,
    d.dataangajarii, d.dataplecarii, d.tipcadru, d.integrare, d.grupamunca, d.indcs, d.tip_asigurat, d.tasca,
    d.pensionar, d.efunctionarpublic, d.handicapat, d.arefunctiedebaza,
    d.platestesomaj, d.platestecas, d.platestecass, d.platesteimpozit, d.plateste_cci, d.plateste_fambp,
    d.plateste_garantare, d.orenormale, d.orepezi, d.norma,
    -- hours and days
    d.orelucrate, d.orelucrate_regie, d.orenemotivate, d.oreinvoire, d.ore_invoire_retribuite, d.orenoapte,
    d.orestopproductie, d.ziledelegatie, d.oresup1, d.oresup2, d.oresd, d.orel329, d.zileco, d.zileconeefectuat,
    y.zilecmu, y.zilecmbfunass, d.zilecmfambp, d.zilecmriscu, y.zile_cml, d.zilecfs, d.zlp, d.zilenel,
    d.zilecmneplatit, d.zilecmfarasomaj, d.zile_st, d.zile_crestere_copil, d.startco, d.sfarsitco,
    d.oreplora, d.orecumul, d.oregarda1, d.oregarda2, d.oremasterat, d.oremasterat as oremaster, d.orepsiho,
    d.min_acord, d.min_pauza, d.min_regie,
    -- pay elements
    d.tarifar, d.tarifar::bigint::text as tarifarut, d.baza2009, y.salbaza, y.seflucrat, y.salbazalucrat,
    d.sporuri1, d.sporuri2, d.sumaoresuplim, d.sumanoapte, d.sumaoresd, y.sumastopproducetie, d.sumaacord,
    y.suma_min_acord, y.suma_min_pauza, y.suma_min_regie, y.sumaco, d.surplus_co, d.bazaco, y.suma_zlp,
    y.suma_cmu, y.suma_cma, y.suma_cmr, y.suma_cmru, y.suma_cml, d.suma_ingrijire_copil,
    d.primabruta, d.primaneta, d.primaneimpozabila, d.primavacanta, d.primavacantaacordata,
    d.salariul13, d.salariul13net, d.drepturibrute, d.diferente, d.diferentediurna, d.participarelaprofit,
    d.ajutordeces, d.ajutorunitate, d.sumaplora, d.sumacumul, d.sumagarda1, d.sumagarda2,
    d.sumacercetare, d.sumacercetareacordata, d.sumamasterat, d.sumamasterat as sumamaster, d.sumapsiho,
    d.venituriproprii, d.sumacursuri, d.sumacursuriacordata, d.indprofconsultanti, d.profesorconsultant,
    d.valoarecuponpensie, d.prima8, d.prima10, d.bonus, d.gratuitati, d.activitatiproprii,
    d.majorare_15, d.suma_majorare_15, d.penalizari_procent, d.penalizari_suma, y.cs_st, d.suma_st,
    d.numartichete, d.valoare_tichete, d.suma_tichete_compensate, d.tichete_cadou, d.tichete_cadou_salariati,
    d.pensiiocupationale as pensieocupationala,
    -- gross, contributions, tax, net
    y.salbrut, y.plusbazacas, y.baza_somaj, y.baza_cas, y.baza_cass, y.somaj, y.cas, y.cass,
    d.cassperantd, d.cassperantv, y.venitnet, d.nrdependenti, y.deducere, y.sindicat_deductibil,
    y.venitdebaza, d.debit_impozit, y.impozit, y.salnet,
    -- bonuses and incentives paid apart
    d.prima_somaj, d.prima_cas, d.prima_sanatate, d.prima_impozit,
    d.stimulente, d.stimulente_somaj, d.stimulente_cas, d.stimulente_sanatate, d.stimulente_impozit,
    d.stimulente_nete,
    -- advances, deductions, cards, amount paid
    d.avans, d.zi_avans, d.avansco, d.cardlichidare, d.cardavans, d.cardavansco, d.cardprime,
    d.cardsalariul13, d.cardstimulente, y.retineri, y.drnete, d.debit_anterior,
    case when d.restplata_pozitiv and y.rest < 0 then 0 else y.rest end as restplata,
    case when d.restplata_pozitiv and y.rest < 0 then -y.rest else 0 end as debit_urmator,
    -- read by the declarations, the transfers and the card payments
    y.baza_cass as baza_sanatate, d.scutireog6, d.orenorma,
    case when d.norma > 0 then least(d.norma, :schema.zv_r(d.orelucrate + d.ore_invoire_retribuite
                                                           + (d.zileco + d.zlp) * coalesce(d.orepezi, 0)))
         else :schema.zv_r(d.orelucrate + d.ore_invoire_retribuite + (d.zileco + d.zlp) * coalesce(d.orepezi, 0))
    end::integer as norma_somaj,
    d.tip_contract, d.id_centru_cost,
    case when d.restplata_pozitiv and y.rest < 0 then 0 else y.rest end as restplata_cu_card,
    y.tichete_impozabile, y.cadou_impozabil, y.cadou_contributii, y.baza_minima, y.baza_fara_sindicat
from (
    select s.id as idsal, s.idpers, s.luna, s.anul,
           p.idsectie, sec.denumire, coalesce(sec.tip, 0) as tipsectie, sec.id_punctlucru, p.idcasaasigurari,
           p.nume, p.prenume, p.initiala, p.marca, p.ordine, p.functia, p.id_functie, p.cnp, p.cor,
           p.dataangajarii, p.dataplecarii, p.tipcadru, coalesce(p.integrare, false) as integrare,
           p.grupamunca, p.indcs, p.tip_asigurat, p.tasca,
           coalesce(p.pensionar, false) as pensionar, coalesce(p.efunctionarpublic, false) as efunctionarpublic,
           coalesce(p.handicapat, false) as handicapat, coalesce(p.arefunctiedebaza, false) as arefunctiedebaza,
           coalesce(p.platestesomaj, false) as platestesomaj, coalesce(p.platestecas, false) as platestecas,
           coalesce(p.platestecass, false) as platestecass, coalesce(p.platesteimpozit, false) as platesteimpozit,
           coalesce(p.plateste_cci, false) as plateste_cci, coalesce(p.plateste_fambp, false) as plateste_fambp,
           coalesce(p.plateste_garantare, false) as plateste_garantare,
           p.orenormale, p.orepezi, n.norma,
           -- the month's parameters (0 when the month has no row)
           coalesce(pr.tipsalarizare, 0) as tipsalarizare, coalesce(pr.zilelucratoare, 0) as p_zilelucratoare,
           coalesce(pr.salminim, 0) as p_salminim, coalesce(pr.salmediu, 0) as p_salmediu,
           coalesce(pr.procentcasangajat, 0) as p_casangajat, coalesce(pr.procentcassangajat, 0) as p_cassangajat,
           coalesce(pr.procentsomajangajat, 0) as p_somajangajat, coalesce(pr.procentimpozit, 0) as p_impozit,
           coalesce(pr.deducerepersonala, 0) as p_deducere, coalesce(pr.acord, false) as optiune_acord,
           coalesce(pr.colasalariuldinluna, false) as colasalariuldinluna,
           coalesce(pr.restplata_pozitiv, false) as restplata_pozitiv,
           -- hours and days
           coalesce(s.orelucrate, 0) as orelucrate, coalesce(s.orelucrate_regie, 0) as orelucrate_regie,
           coalesce(s.orenemotivate, 0) as orenemotivate, coalesce(s.oreinvoire, 0) as oreinvoire,
           coalesce(s.ore_invoire_retribuite, 0) as ore_invoire_retribuite, coalesce(s.orenoapte, 0) as orenoapte,
           coalesce(s.orestopproductie, 0) as orestopproductie, coalesce(s.ziledelegatie, 0) as ziledelegatie,
           coalesce(s.oresup1, 0) as oresup1, coalesce(s.oresup2, 0) as oresup2, coalesce(s.oresd, 0) as oresd,
           coalesce(s.orel329, 0) as orel329, coalesce(s.zileco, 0) as zileco,
           coalesce(s.zileconeefectuat, 0) as zileconeefectuat,
           case when cm.n > 0 then cm.zilecmu else coalesce(s.zilecmu, 0) end as zilecmu,
           case when cm.n > 0 then cm.zilecmbfunass else coalesce(s.zilecmbfunass, 0) end as zilecmbfunass,
           case when cm.n > 0 then cm.zilecmfambp else coalesce(s.zilecmfambp, 0) end as zilecmfambp,
           case when cm.n > 0 then cm.zilecmriscu else coalesce(s.zilecmriscu, 0) end as zilecmriscu,
           case when cm.n > 0 then cm.zile_cml else coalesce(s.zile_cml, 0) end as zile_cml,
           coalesce(s.zilecfs, 0) as zilecfs, coalesce(s.zlp, 0) as zlp, coalesce(s.zilenel, 0) as zilenel,
           coalesce(s.zilecmneplatit, 0) as zilecmneplatit, coalesce(s.zilecmfarasomaj, 0) as zilecmfarasomaj,
           coalesce(s.zile_st, 0) as zile_st, coalesce(s.zile_crestere_copil, 0) as zile_crestere_copil,
           s.startco, s.sfarsitco,
           coalesce(s.oreplora, 0) as oreplora, coalesce(s.orecumul, 0) as orecumul,
           coalesce(s.oregarda1, 0) as oregarda1, coalesce(s.oregarda2, 0) as oregarda2,
           coalesce(s.oremasterat, 0) as oremasterat, coalesce(s.orepsiho, 0) as orepsiho,
           coalesce(s.min_acord, 0) as min_acord, coalesce(s.min_pauza, 0) as min_pauza,
           coalesce(s.min_regie, 0) as min_regie, coalesce(s.procrealizari, 0) as procrealizari,
           -- pay elements
           coalesce(s.tarifar, 0) as tarifar, :schema.zv_r(s.tarifar) as tarifar_r, coalesce(s.baza2009, 0) as baza2009,
           case when n.norma > 0
                then :schema.zv_r(coalesce(s.tarifar, 0) * (coalesce(s.orelucrate, 0)
                                   + coalesce(s.ore_invoire_retribuite, 0)) / n.norma)
                else 0 end as seflucrat,
           coalesce(sp.sporuri1, 0) as sporuri1, coalesce(sp.sporuri2, 0) as sporuri2,
           coalesce(sp.spor_permanent, 0) as spor_permanent,
           :schema.zv_r(coalesce(sp.spor_permanent_intreg, 0)) as spor_permanent_intreg,
           coalesce(sp.spor_co_intreg, 0) as spor_co_intreg,
           coalesce(s.sumaoresuplimentare, 0) as sumaoresuplim, coalesce(s.sumanoapte, 0) as sumanoapte,
           coalesce(s.sumaoresd, 0) as sumaoresd,
           case when coalesce(s.sumastopproducetie, 0) <> 0 then s.sumastopproducetie
                when coalesce(pr.valoareorastop, 0) > 0
                then :schema.zv_r(coalesce(s.orestopproductie, 0) * pr.valoareorastop)
                when n.norma > 0
                then :schema.zv_r(coalesce(s.orestopproductie, 0) * coalesce(s.tarifar, 0) / n.norma
                                  * coalesce(pr.procentorastop, 0) / 100)
                else 0 end as sumastopproducetie,
           coalesce(s.sumaacord, 0) as sumaacord,
           case when coalesce(s.suma_min_acord, 0) <> 0 then s.suma_min_acord
                else :schema.zv_r(coalesce(s.min_acord, 0) * coalesce(pr.valoare_minut_acord, 0)) end as suma_min_acord,
           case when n.norma > 0 then :schema.zv_r(coalesce(s.min_pauza, 0) * coalesce(s.tarifar, 0) / (n.norma * 60))
                else 0 end as suma_min_pauza,
           case when coalesce(s.suma_min_regie, 0) <> 0 then s.suma_min_regie
                when n.norma > 0 then :schema.zv_r(coalesce(s.min_regie, 0) * coalesce(s.tarifar, 0) / (n.norma * 60))
                else 0 end as suma_min_regie,
           coalesce(s.sumaco, 0) as sumaco_rand, coalesce(s.surplus_co, 0) as surplus_co,
           coalesce(s.bazaco, 0) as bazaco,
           coalesce(bc.co_baza, 0) as co_baza, coalesce(bc.co_zile, 0) as co_zile,
           case when coalesce(pr.zilelucratoare, 0) > 0
                then :schema.zv_r(coalesce(s.tarifar, 0) * coalesce(s.zlp, 0) / pr.zilelucratoare)
                else 0 end as suma_zlp,
           case when cm.n > 0 then cm.suma_cmu else coalesce(s.suma_cmu, 0) end as suma_cmu,
           case when cm.n > 0 then cm.suma_cma else coalesce(s.suma_cma, 0) end as suma_cma,
           case when cm.n > 0 then cm.suma_cmr else coalesce(s.suma_cmr, 0) end as suma_cmr,
           case when cm.n > 0 then cm.suma_cmru else coalesce(s.suma_cmru, 0) end as suma_cmru,
           case when cm.n > 0 then cm.suma_cml else coalesce(s.suma_cml, 0) end as suma_cml,
           coalesce(cm.suma_ingrijire_copil, 0) as suma_ingrijire_copil,
           coalesce(s.primabruta, 0) as primabruta, coalesce(s.primaneta, 0) as primaneta,
           coalesce(s.primaneimpozabila, 0) as primaneimpozabila, coalesce(s.primavacanta, 0) as primavacanta,
           coalesce(s.primavacantaacordata, 0) as primavacantaacordata, coalesce(s.salariul13, 0) as salariul13,
           coalesce(s.salariul13net, 0) as salariul13net, coalesce(s.drepturibrute, 0) as drepturibrute,
           coalesce(s.diferente, 0) as diferente, coalesce(s.diferentediurna, 0) as diferentediurna,
           coalesce(s.participarelaprofit, 0) as participarelaprofit, coalesce(s.ajutordeces, 0) as ajutordeces,
           coalesce(s.ajutorunitate, 0) as ajutorunitate, coalesce(s.sumaplora, 0) as sumaplora,
           coalesce(s.sumacumul, 0) as sumacumul, coalesce(s.sumagarda1, 0) as sumagarda1,
           coalesce(s.sumagarda2, 0) as sumagarda2, coalesce(s.sumacercetare, 0) as sumacercetare,
           coalesce(s.sumacercetareacordata, 0) as sumacercetareacordata,
           coalesce(s.sumamasterat, 0) as sumamasterat, coalesce(s.sumapsiho, 0) as sumapsiho,
           coalesce(s.venituriproprii, 0) as venituriproprii, coalesce(s.sumacursuri, 0) as sumacursuri,
           coalesce(s.sumacursuriacordata, 0) as sumacursuriacordata,
           coalesce(s.indprofconsultanti, 0) as indprofconsultanti,
           coalesce(s.profesorconsultant, false) as profesorconsultant,
           coalesce(s.valoarecuponpensie, 0) as valoarecuponpensie, coalesce(s.prima8, 0) as prima8,
           coalesce(s.prima10, 0) as prima10, coalesce(s.bonus, 0) as bonus, coalesce(s.gratuitati, 0) as gratuitati,
           coalesce(s.activitatiproprii, 0) as activitatiproprii,
           coalesce(s.majorare_15, 0) as majorare_15, coalesce(s.suma_majorare_15, 0) as suma_majorare_15,
           coalesce(s.penalizari_procent, 0) as penalizari_procent, coalesce(s.penalizari_suma, 0) as penalizari_suma,
           -- the pay bears contributions when marked so, and always once the exemption is over
           coalesce(s.cs_st, false) or coalesce(:schema.zv_cifra('scutire_somaj_tehnic', s.anul, s.luna), 0) = 0
               as cs_st,
           coalesce(s.suma_st, 0) as suma_st,
           coalesce(s.numartichete, 0) as numartichete,
           :schema.zv_r(coalesce(s.numartichete, 0) * coalesce(pr.tichetbrut, 0)) as valoare_tichete,
           :schema.zv_tichete_impozabile(s.luna, s.anul, coalesce(s.numartichete, 0) + coalesce(s.nrtichete_avans, 0),
                                         pr.tichetbrut) as tichete_impozabile,
           case when coalesce(pr.impozit_la_cadou, false)
                then :schema.zv_cadou_peste_limita(s.tichete_cadou, s.tichete_cadou_salariati, pr.limita_impozit_tichete,
                                                   p.nrcopii) else 0 end as cadou_impozabil,
           case when coalesce(pr.cas_la_cadou, false)
                then :schema.zv_cadou_peste_limita(s.tichete_cadou, s.tichete_cadou_salariati, pr.limita_impozit_tichete,
                                                   p.nrcopii) else 0 end as cadou_contributii,
           coalesce(s.imp_st, false) as imp_st,
           :schema.zv_baza_minima(s.luna, s.anul, pr.salminim, pr.zilelucratoare,
                                  coalesce(pr.zilelucratoare, 0) - coalesce(s.zilenel, 0) - coalesce(s.zilecfs, 0)
                                  - coalesce(s.zilecmneplatit, 0) - coalesce(s.zile_crestere_copil, 0)
                                  - coalesce(s.zile_st, 0)
                                  - case when cm.n > 0 then cm.zilecmu + cm.zilecmbfunass + cm.zilecmfambp
                                                            + cm.zilecmriscu + cm.zile_cml
                                         else coalesce(s.zilecmu, 0) + coalesce(s.zilecmbfunass, 0)
                                              + coalesce(s.zilecmfambp, 0) + coalesce(s.zilecmriscu, 0)
                                              + coalesce(s.zile_cml, 0) end,
                                  coalesce(p.pensionar, false) or coalesce(p.handicapat, false)
                                  or not coalesce(p.arefunctiedebaza, false)) as baza_minima,
           coalesce(s.suma_tichete_compensate, 0) as suma_tichete_compensate,
           coalesce(s.tichete_cadou, 0) as tichete_cadou, coalesce(s.tichete_cadou_salariati, 0) as tichete_cadou_salariati,
           coalesce(s.pensiiocupationale, 0) as pensiiocupationale,
           coalesce(s.cassperantd, 0) as cassperantd, coalesce(s.cassperantv, 0) as cassperantv,
           coalesce(dep.n, 0)::integer as nrdependenti, coalesce(s.debit_impozit, 0) as debit_impozit,
           coalesce(s.prima_somaj, 0) as prima_somaj, coalesce(s.prima_cas, 0) as prima_cas,
           coalesce(s.prima_sanatate, 0) as prima_sanatate, coalesce(s.prima_impozit, 0) as prima_impozit,
           coalesce(s.stimulente, 0) as stimulente, coalesce(s.stimulente_somaj, 0) as stimulente_somaj,
           coalesce(s.stimulente_cas, 0) as stimulente_cas, coalesce(s.stimulente_sanatate, 0) as stimulente_sanatate,
           coalesce(s.stimulente_impozit, 0) as stimulente_impozit, coalesce(s.stimulente_nete, 0) as stimulente_nete,
           coalesce(s.avans, 0) as avans, coalesce(s.zi_avans, 0) as zi_avans, coalesce(s.avansco, 0) as avansco,
           coalesce(cb.sumalichidare, 0) as cardlichidare,
           case when cb.n > 0 then cb.sumaavans else coalesce(s.cardavans, 0) end as cardavans,
           case when cb.n > 0 then cb.avansco else coalesce(s.cardavansco, 0) end as cardavansco,
           coalesce(cb.sumaprima, 0) as cardprime, coalesce(cb.sumasal13, 0) as cardsalariul13,
           coalesce(cb.sumastimulent, 0) as cardstimulente,
           coalesce(s.debit_anterior, 0) as debit_anterior,
           coalesce(s.scutireog6, 0) as scutireog6, coalesce(p.orenormale, 8) as orenorma,
           coalesce(p.tip_contract, 1) as tip_contract, p.id_centru_cost,
           coalesce(rt.n_sindicat, 0) as n_sindicat, rt.cu_plata as retineri_cu_plata,
           rt.din_avans as retineri_din_avans
    from :schema.salarizare s
    join :schema.personal p on p.id = s.idpers
    left join :schema.sectii sec on sec.id = p.idsectie
    left join :schema.parametri pr on pr.luna = s.luna and pr.anul = s.anul
    cross join lateral (
        select :schema.zv_norma(p.norma_inegala, s.normalunii, p.tarifarlamedie, pr.normamedie, pr.zilelucratoare,
                                p.orepezi) as norma offset 0) n
    left join (
        select z.idpers, z.luna, z.anul,
               sum(z.sumastat) filter (where not z.labaza2009) as sporuri1,
               sum(z.sumastat) filter (where z.labaza2009) as sporuri2,
               sum(z.sumastat) filter (where z.permanent) as spor_permanent,
               sum(z.sumaintreaga) filter (where z.permanent) as spor_permanent_intreg,
               sum(z.sumaintreaga) filter (where z.intralaco) as spor_co_intreg
        from :schema.zv_sporuri_luna z
        group by z.idpers, z.luna, z.anul) sp on sp.idpers = s.idpers and sp.luna = s.luna and sp.anul = s.anul
    left join (
        select c.idpers, c.luna, c.anul, count(*) as n,
               coalesce(sum(c.zilecmu), 0)::integer as zilecmu, coalesce(sum(c.sumacmu), 0) as suma_cmu,
               coalesce(sum(c.zilecma) filter (where c.cod is distinct from '08' and c.cod is distinct from '10'),
                        0)::integer as zilecmbfunass,
               coalesce(sum(c.sumacma) filter (where c.cod is distinct from '08'), 0) as suma_cma,
               coalesce(sum(c.zilecma) filter (where c.cod = '08'), 0)::integer as zile_cml,
               coalesce(sum(case when coalesce(c.sumacml, 0) <> 0 then c.sumacml else c.sumacma end)
                        filter (where c.cod = '08'), 0) as suma_cml,
               coalesce(sum(c.zilecmr), 0)::integer as zilecmfambp, coalesce(sum(c.sumacmr), 0) as suma_cmr,
               coalesce(sum(c.zilecmru), 0)::integer as zilecmriscu, coalesce(sum(c.sumacmru), 0) as suma_cmru,
               coalesce(sum(c.sumacma) filter (where c.cod = '09'), 0) as suma_ingrijire_copil
        from :schema.concediimedicale c
        group by c.idpers, c.luna, c.anul) cm on cm.idpers = s.idpers and cm.luna = s.luna and cm.anul = s.anul
    left join (
        select co.idpers, count(*) as n
        from :schema.coasigurati co
        where co.esteinintretinere
        group by co.idpers) dep on dep.idpers = s.idpers
    left join (
        select cl.idpers, cl.luna, cl.anul, count(*) as n, :schema.zv_r(sum(cl.sumalichidare)) as sumalichidare,
               :schema.zv_r(sum(cl.sumaavans)) as sumaavans, :schema.zv_r(sum(cl.avansco)) as avansco,
               :schema.zv_r(sum(cl.sumaprima)) as sumaprima, :schema.zv_r(sum(cl.sumasal13)) as sumasal13,
               :schema.zv_r(sum(cl.sumastimulent)) as sumastimulent
        from :schema.conturilabanci cl
        group by cl.idpers, cl.luna, cl.anul) cb on cb.idpers = s.idpers and cb.luna = s.luna and cb.anul = s.anul
    left join (
        select distinct on (b.idpers) b.idpers,
               coalesce(b.bazaco1, 0) + coalesce(b.bazaco2, 0) + coalesce(b.bazaco3, 0) as co_baza,
               coalesce(b.zco1, 0) + coalesce(b.zco2, 0) + coalesce(b.zco3, 0) as co_zile
        from :schema.bazacalcul b
        order by b.idpers, b.id) bc on bc.idpers = s.idpers
    left join (
        select x.idpers, x.luna, x.anul,
               count(*) filter (where x.edesindicat and not coalesce(x.dreptnet, false)) as n_sindicat,
               array_agg(x.rand) filter (where not coalesce(x.dinavans, false)) as cu_plata,
               array_agg(x.rand) filter (where coalesce(x.dinavans, false)) as din_avans
        from (
            -- the month's deductions in priority order, so that each pay row's lists are gathered
            -- in that order without a sort of their own
            select ps.idpers, ps.luna, ps.anul, r.edesindicat, r.dreptnet, r.dinavans,
                   cast(row(r.einprocent, ps.procent, ps.suma, r.seaplicala, coalesce(r.dreptnet, false),
                            coalesce(r.edesindicat, false)) as :schema.zv_retinere_rand) as rand
            from :schema.persoaneretineri ps
            join :schema.retineri r on r.id = ps.idretinere
            order by ps.idpers, ps.luna, ps.anul, coalesce(r.prioritate, 0), ps.id) x
        group by x.idpers, x.luna, x.anul) rt on rt.idpers = s.idpers and rt.luna = s.luna and rt.anul = s.anul
) d
cross join lateral (
    -- the steps of the computation, each from the ones before it
    select m.seflucrat, m.suma_cmu, m.suma_cma, m.suma_cmr, m.suma_cmru, m.suma_cml, m.tichete_impozabile,
           m.cadou_impozabil, m.cadou_contributii, m.baza_minima, m.zilecmu, m.zilecmbfunass, m.zile_cml,
           m.sumastopproducetie, m.suma_min_acord, m.suma_min_pauza, m.suma_min_regie, m.suma_zlp, m.cs_st,
           e.salbaza, e.salbazalucrat, e.sumaco, e.plusbazacas, f.salbrut, g.baza_somaj, g.baza_cas, g.baza_cass,
           k.somaj, k.cas, k.cass, u.venitnet, u.deducere, w.baza_fara_sindicat, q.sindicat_deductibil,
           v.venitdebaza, a.impozit, b.salnet, q.retineri, q.drnete, t.rest
    from (
        -- the pay row's values that the steps below use more than once, computed once
        select d.seflucrat, d.suma_cmu, d.suma_cma, d.suma_cmr, d.suma_cmru, d.suma_cml, d.tichete_impozabile,
               d.cadou_impozabil, d.cadou_contributii, d.baza_minima, d.zilecmu, d.zilecmbfunass, d.zile_cml,
               d.sumastopproducetie, d.suma_min_acord, d.suma_min_pauza, d.suma_min_regie, d.suma_zlp, d.cs_st
        offset 0) m
    cross join lateral (
        select
            d.tarifar_r + d.spor_permanent_intreg as salbaza,
            m.seflucrat + d.spor_permanent as salbazalucrat,
            case when d.sumaco_rand = 0 and d.zileco > 0 and d.p_zilelucratoare > 0
                 then case when d.colasalariuldinluna or d.co_zile = 0
                           then :schema.zv_r((d.tarifar + d.spor_co_intreg) * d.zileco
                                             / d.p_zilelucratoare)
                           else greatest(:schema.zv_r(d.co_baza / d.co_zile * d.zileco),
                                         :schema.zv_r((d.tarifar + d.spor_co_intreg)
                                                      * d.zileco / d.p_zilelucratoare))
                      end
                 else d.sumaco_rand end as sumaco,
            -- The sick-leave CAS base: from 2011 the indemnities of OUG 158/2005,
            -- at most 35 % of the average wage for the sick working days; before,
            -- the minimum wage for the days paid by the health fund.
            case when d.p_zilelucratoare <= 0 then 0
                 when :schema.zv_cifra('cas_cm_35_salariu_mediu', d.anul, d.luna) = 1
                 then least(m.suma_cmu + m.suma_cma + m.suma_cml,
                            :schema.zv_r(0.35 * d.p_salmediu
                                         * (m.zilecmu + m.zilecmbfunass + m.zile_cml)
                                         / d.p_zilelucratoare))
                 else least(m.suma_cmu + m.suma_cma + m.suma_cml,
                            :schema.zv_r(d.p_salminim * (m.zilecmbfunass + m.zile_cml)
                                         / d.p_zilelucratoare)) end as plusbazacas,
            (d.procrealizari > 0 and d.tipsalarizare <> 2)
                or (d.optiune_acord and d.sumaacord > 0) as inlocuit_de_realizari
        offset 0) e
    cross join lateral (
        select
            -- The gross pay of the month.
            (case when e.inlocuit_de_realizari then 0 else m.seflucrat end)
            + d.sporuri1 + d.sporuri2 + d.sumaoresuplim + d.sumanoapte + d.sumaoresd
            + m.sumastopproducetie + d.sumaacord + m.suma_min_acord + m.suma_min_pauza
            + m.suma_min_regie + e.sumaco + d.surplus_co + m.suma_zlp
            + m.suma_cmu + m.suma_cma + m.suma_cmr + m.suma_cmru + m.suma_cml
            + d.primabruta + d.primavacanta + d.salariul13 + d.drepturibrute
            + d.diferente + d.participarelaprofit + d.ajutorunitate + d.sumaplora
            + d.sumacumul + d.sumagarda1 + d.sumagarda2 + d.sumacercetare + d.prima8
            + d.bonus + d.suma_majorare_15 + d.suma_st + d.suma_tichete_compensate
            - d.penalizari_suma as salbrut
        offset 0) f0
    cross join lateral (
        select
            f0.salbrut,
            m.suma_cmu + m.suma_cma + m.suma_cmr + m.suma_cmru + m.suma_cml as cm_total,
            case when m.cs_st then 0 else d.suma_st end as st_fara_contributii,
            -- the salary part of the contribution bases
            greatest(0, f0.salbrut - (m.suma_cmu + m.suma_cma + m.suma_cmr + m.suma_cmru
                                       + m.suma_cml)
                        - case when m.cs_st then 0 else d.suma_st end)
            + m.cadou_contributii as baza_salariu
        offset 0) f
    cross join lateral (
        select
            -- Contribution bases: the gross less the sick-leave indemnities (and
            -- less technical-unemployment pay without contributions); the CAS base
            -- adds the sick-leave CAS base and is capped at 5 average wages up to
            -- January 2017, the CASS base only in January 2017.
            -- From August 2017 the CAS and CASS bases are at least the minimum
            -- wage for the contract's active days (baza_minima).
            f.baza_salariu as baza_somaj,
            -- the gross of the personal deduction
            f.salbrut + m.tichete_impozabile + m.cadou_impozabil as vbl,
            :schema.zv_baza_cas(d.luna, d.anul, f.baza_salariu, m.baza_minima,
                                e.plusbazacas, d.p_salmediu) as baza_cas,
            :schema.zv_baza_cass(d.luna, d.anul, f.baza_salariu, m.baza_minima,
                                 d.p_salmediu) as baza_cass
        offset 0) g
    cross join lateral (
        select
            :schema.zv_contributie(d.platestecas, g.baza_cas, d.p_casangajat) as cas,
            :schema.zv_contributie(d.platestecass, g.baza_cass, d.p_cassangajat) as cass,
            :schema.zv_contributie(d.platestesomaj and not d.pensionar, g.baza_somaj,
                                   d.p_somajangajat) as somaj
        offset 0) k
    cross join lateral (
        select
            f.salbrut - k.cas - k.cass - k.somaj as venitnet,
            :schema.zv_deducere_luna(d.arefunctiedebaza, d.anul, g.vbl, d.nrdependenti,
                                     d.p_deducere,
                                     f.salbrut - k.cas - k.cass - k.somaj + m.tichete_impozabile
                                     + m.cadou_impozabil) as deducere
        offset 0) u
    cross join lateral (
        select
            -- the taxable base before the union dues
            u.venitnet + m.tichete_impozabile + m.cadou_impozabil + d.gratuitati - u.deducere
            - :schema.zv_st_neimpozabil(d.imp_st, d.suma_st, m.cs_st,
                  case when d.platestecas then d.p_casangajat else 0 end
                  + case when d.platestecass then d.p_cassangajat else 0 end
                  + case when d.platestesomaj and not d.pensionar then d.p_somajangajat
                         else 0 end) as baza_fara_sindicat
        offset 0) w
    cross join lateral (
        -- the union dues withheld in the month, which lower the tax they depend on, and the
        -- deductions and net rights withheld from the net they leave
        select (z.sume).sindicat as sindicat_deductibil, (z.sume).retineri, (z.sume).drnete
        from (select case when d.retineri_cu_plata is null and d.retineri_din_avans is null
                          then cast(row(0, 0, 0) as :schema.zv_retineri_sume)
                          else :schema.zv_retineri_luna(d.retineri_cu_plata, d.retineri_din_avans, d.n_sindicat > 0,
                                                        w.baza_fara_sindicat, u.venitnet, d.platesteimpozit,
                                                        d.p_impozit, d.debit_impozit, d.avans, d.avansco,
                                                        d.tarifar, e.salbaza, f.salbrut) end as sume
              offset 0) z
        offset 0) q
    cross join lateral (
        select
            greatest(0, w.baza_fara_sindicat - q.sindicat_deductibil) as venitdebaza
        offset 0) v
    cross join lateral (
        select
            :schema.zv_impozit(d.platesteimpozit, v.venitdebaza, d.p_impozit, d.debit_impozit) as impozit
        offset 0) a
    cross join lateral (
        select
            u.venitnet - a.impozit as salnet
        offset 0) b
    cross join lateral (
        select b.salnet - d.avans - d.avansco - q.retineri + q.drnete - d.primaneta - d.primavacantaacordata
               - d.salariul13net - d.sumacercetareacordata - d.sumacursuriacordata - d.debit_anterior as rest
        offset 0) t
    offset 0) y;
