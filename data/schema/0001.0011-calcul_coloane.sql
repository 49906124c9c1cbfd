-- The columns that the declarations, the transfers, the card payments and the payslips read
-- from the pay-sheet functions, each computed from the same view stat_salarii: the pay sheet
-- gains the health base under the declarations' name, the OUG 6/2011 exemption, the full-time
-- day, the hours counted for the unemployment fund, the contract type, the cost centre and the
-- rest paid by card; the summary the tax debt and the two on-call sums; the bonus and deduction lists the type's key as
-- id; the deduction totals the type's key as idspor; the civil-contract sheet the contribution
-- flags, the bases and the lump-sum deduction.

-- One computed row per pay row of salarizare (every month). Read it filtered by luna and anul.
-- The columns after debit_urmator are read by the declarations, the transfers and the card
-- payments: the health base under the declarations' name (baza_sanatate, the same as baza_cass),
-- the amount exempted under OUG 6/2011 as the timesheet holds it (scutireog6), the length of a
-- full-time working day (orenorma, the personnel file's orenormale, 8 when empty), the contract's
-- hours in the month counted for the unemployment fund (norma_somaj: hours worked, paid leave
-- hours, and holiday and paid free days at the contract's hours a day, at most the month's norm),
-- the contract type (tip_contract, 1 when empty), the cost centre (id_centru_cost) and the rest
-- to pay that a card payment takes (restplata_cu_card: the rest to pay, the card part included).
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
    d.zilecmu, d.zilecmbfunass, d.zilecmfambp, d.zilecmriscu, d.zile_cml, d.zilecfs, d.zlp, d.zilenel,
    d.zilecmneplatit, d.zilecmfarasomaj, d.zile_st, d.zile_crestere_copil, d.startco, d.sfarsitco,
    d.oreplora, d.orecumul, d.oregarda1, d.oregarda2, d.oremasterat, d.oremasterat as oremaster, d.orepsiho,
    d.min_acord, d.min_pauza, d.min_regie,
    -- pay elements
    d.tarifar, d.tarifar::bigint::text as tarifarut, d.baza2009, e.salbaza, d.seflucrat, e.salbazalucrat,
    d.sporuri1, d.sporuri2, d.sumaoresuplim, d.sumanoapte, d.sumaoresd, d.sumastopproducetie, d.sumaacord,
    d.suma_min_acord, d.suma_min_pauza, d.suma_min_regie, e.sumaco, d.surplus_co, d.bazaco, d.suma_zlp,
    d.suma_cmu, d.suma_cma, d.suma_cmr, d.suma_cmru, d.suma_cml, d.suma_ingrijire_copil,
    d.primabruta, d.primaneta, d.primaneimpozabila, d.primavacanta, d.primavacantaacordata,
    d.salariul13, d.salariul13net, d.drepturibrute, d.diferente, d.diferentediurna, d.participarelaprofit,
    d.ajutordeces, d.ajutorunitate, d.sumaplora, d.sumacumul, d.sumagarda1, d.sumagarda2,
    d.sumacercetare, d.sumacercetareacordata, d.sumamasterat, d.sumamasterat as sumamaster, d.sumapsiho,
    d.venituriproprii, d.sumacursuri, d.sumacursuriacordata, d.indprofconsultanti, d.profesorconsultant,
    d.valoarecuponpensie, d.prima8, d.prima10, d.bonus, d.gratuitati, d.activitatiproprii,
    d.majorare_15, d.suma_majorare_15, d.penalizari_procent, d.penalizari_suma, d.cs_st, d.suma_st,
    d.numartichete, d.valoare_tichete, d.suma_tichete_compensate, d.tichete_cadou, d.tichete_cadou_salariati,
    d.pensiiocupationale as pensieocupationala,
    -- gross, contributions, tax, net
    f.salbrut, e.plusbazacas, g.baza_somaj, g.baza_cas, g.baza_cass, k.somaj, k.cas, k.cass,
    d.cassperantd, d.cassperantv, u.venitnet, d.nrdependenti, u.deducere, k.sindicat_deductibil,
    v.venitdebaza, d.debit_impozit, a.impozit, b.salnet,
    -- bonuses and incentives paid apart
    d.prima_somaj, d.prima_cas, d.prima_sanatate, d.prima_impozit,
    d.stimulente, d.stimulente_somaj, d.stimulente_cas, d.stimulente_sanatate, d.stimulente_impozit,
    d.stimulente_nete,
    -- advances, deductions, cards, amount paid
    d.avans, d.zi_avans, d.avansco, d.cardlichidare, d.cardavans, d.cardavansco, d.cardprime,
    d.cardsalariul13, d.cardstimulente, r.retineri, r.drnete, d.debit_anterior,
    case when d.restplata_pozitiv and t.rest < 0 then 0 else t.rest end as restplata,
    case when d.restplata_pozitiv and t.rest < 0 then -t.rest else 0 end as debit_urmator,
    -- read by the declarations, the transfers and the card payments
    g.baza_cass as baza_sanatate, d.scutireog6, d.orenorma,
    case when d.norma > 0 then least(d.norma, :schema.zv_r(d.orelucrate + d.ore_invoire_retribuite
                                                           + (d.zileco + d.zlp) * coalesce(d.orepezi, 0)))
         else :schema.zv_r(d.orelucrate + d.ore_invoire_retribuite + (d.zileco + d.zlp) * coalesce(d.orepezi, 0))
    end::integer as norma_somaj,
    d.tip_contract, d.id_centru_cost,
    case when d.restplata_pozitiv and t.rest < 0 then 0 else t.rest end as restplata_cu_card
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
           coalesce(s.cs_st, false) as cs_st, coalesce(s.suma_st, 0) as suma_st,
           coalesce(s.numartichete, 0) as numartichete,
           :schema.zv_r(coalesce(s.numartichete, 0) * coalesce(pr.tichetbrut, 0)) as valoare_tichete,
           -- meal tickets are taxable income from July 2010
           case when s.anul * 100 + s.luna >= 201007
                then :schema.zv_r(coalesce(s.numartichete, 0) * coalesce(pr.tichetbrut, 0)) else 0 end
               as tichete_impozabile,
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
           coalesce(p.tip_contract, 1) as tip_contract, p.id_centru_cost
    from :schema.salarizare s
    join :schema.personal p on p.id = s.idpers
    left join :schema.sectii sec on sec.id = p.idsectie
    left join :schema.parametri pr on pr.luna = s.luna and pr.anul = s.anul
    cross join lateral (
        select :schema.zv_norma(p.norma_inegala, s.normalunii, p.tarifarlamedie, pr.normamedie, pr.zilelucratoare,
                                p.orepezi) as norma) n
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
               coalesce(sum(c.zilecma) filter (where c.cod is distinct from '08'), 0)::integer as zilecmbfunass,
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
) d
cross join lateral (
    select
                                               d.tarifar_r + d.spor_permanent_intreg as salbaza,
                                               d.seflucrat + d.spor_permanent as salbazalucrat,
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
                                                    when d.anul >= 2011
                                                    then least(d.suma_cmu + d.suma_cma + d.suma_cml,
                                                               :schema.zv_r(0.35 * d.p_salmediu
                                                                            * (d.zilecmu + d.zilecmbfunass + d.zile_cml)
                                                                            / d.p_zilelucratoare))
                                                    else least(d.suma_cmu + d.suma_cma + d.suma_cml,
                                                               :schema.zv_r(d.p_salminim * (d.zilecmbfunass + d.zile_cml)
                                                                            / d.p_zilelucratoare)) end as plusbazacas,
                                               (d.procrealizari > 0 and d.tipsalarizare <> 2)
                                                   or (d.optiune_acord and d.sumaacord > 0) as inlocuit_de_realizari
    offset 0) e
cross join lateral (
    select
                                           -- The gross pay of the month.
                                           (case when e.inlocuit_de_realizari then 0 else d.seflucrat end)
                                           + d.sporuri1 + d.sporuri2 + d.sumaoresuplim + d.sumanoapte + d.sumaoresd
                                           + d.sumastopproducetie + d.sumaacord + d.suma_min_acord + d.suma_min_pauza
                                           + d.suma_min_regie + e.sumaco + d.surplus_co + d.suma_zlp
                                           + d.suma_cmu + d.suma_cma + d.suma_cmr + d.suma_cmru + d.suma_cml
                                           + d.primabruta + d.primavacanta + d.salariul13 + d.drepturibrute
                                           + d.diferente + d.participarelaprofit + d.ajutorunitate + d.sumaplora
                                           + d.sumacumul + d.sumagarda1 + d.sumagarda2 + d.sumacercetare + d.prima8
                                           + d.bonus + d.suma_majorare_15 + d.suma_st + d.suma_tichete_compensate
                                           - d.penalizari_suma as salbrut,
                                           d.suma_cmu + d.suma_cma + d.suma_cmr + d.suma_cmru + d.suma_cml as cm_total,
                                           case when d.cs_st then 0 else d.suma_st end as st_fara_contributii
    offset 0) f
cross join lateral (
    select
                                       -- Contribution bases: the gross less the sick-leave indemnities (and
                                       -- less technical-unemployment pay without contributions); the CAS base
                                       -- adds the sick-leave CAS base and is capped at 5 average wages up to
                                       -- January 2017, the CASS base only in January 2017.
                                       greatest(0, f.salbrut - f.cm_total - f.st_fara_contributii) as baza_somaj,
                                       -- the gross of the personal deduction
                                       f.salbrut + d.tichete_impozabile as vbl,
                                       case when d.anul * 100 + d.luna <= 201701 and d.p_salmediu > 0
                                            then least(greatest(0, f.salbrut - f.cm_total - f.st_fara_contributii)
                                                       + e.plusbazacas, 5 * d.p_salmediu)
                                            else greatest(0, f.salbrut - f.cm_total - f.st_fara_contributii)
                                                 + e.plusbazacas end as baza_cas,
                                       case when d.anul * 100 + d.luna = 201701 and d.p_salmediu > 0
                                            then least(greatest(0, f.salbrut - f.cm_total - f.st_fara_contributii),
                                                       5 * d.p_salmediu)
                                            else greatest(0, f.salbrut - f.cm_total - f.st_fara_contributii) end
                                           as baza_cass
    offset 0) g
cross join lateral (
    select
                                   case when d.platestecas and d.p_casangajat > 0
                                        then :schema.zv_r(g.baza_cas * d.p_casangajat / 100) else 0 end as cas,
                                   case when d.platestecass
                                        then :schema.zv_r(g.baza_cass * d.p_cassangajat / 100) else 0 end as cass,
                                   case when d.platestesomaj and not d.pensionar
                                        then :schema.zv_r(g.baza_somaj * d.p_somajangajat / 100) else 0 end as somaj,
                                   coalesce((select sum(:schema.zv_retinere_suma(r.einprocent, pr.procent, pr.suma,
                                                        r.seaplicala, d.tarifar, e.salbaza, f.salbrut, 0))
                                             from :schema.persoaneretineri pr
                                             join :schema.retineri r on r.id = pr.idretinere
                                             where pr.idpers = d.idpers and pr.luna = d.luna and pr.anul = d.anul
                                               and r.edesindicat and not coalesce(r.dreptnet, false)
                                               and coalesce(r.seaplicala, 0) <> 3), 0) as sindicat_deductibil
    offset 0) k
cross join lateral (
    select
                               f.salbrut - k.cas - k.cass - k.somaj as venitnet,
                               case when d.arefunctiedebaza
                                    then :schema.zv_r(least(:schema.zv_deducere(d.anul, g.vbl, d.nrdependenti,
                                                                                d.p_deducere),
                                               greatest(0, f.salbrut - k.cas - k.cass - k.somaj + d.tichete_impozabile)))
                                    else 0 end as deducere
    offset 0) u
cross join lateral (
    select
                           greatest(0, u.venitnet + d.tichete_impozabile + d.gratuitati - u.deducere
                                       - k.sindicat_deductibil) as venitdebaza
    offset 0) v
cross join lateral (
    select
                       case when d.platesteimpozit
                            then :schema.zv_r(v.venitdebaza * d.p_impozit / 100) + d.debit_impozit else 0 end as impozit
    offset 0) a
cross join lateral (
    select
                   u.venitnet - a.impozit as salnet
    offset 0) b
left join lateral (
    select sum(z.sumastat) filter (where not z.dreptnet) as retineri,
           sum(z.sumastat) filter (where z.dreptnet) as drnete
    from :schema.zv_retineri(d.idpers, d.luna, d.anul, b.salnet - d.avans - d.avansco, d.tarifar, e.salbaza,
                             f.salbrut, b.salnet, false) z) r0 on true
cross join lateral (
    select coalesce(r0.retineri, 0) as retineri, coalesce(r0.drnete, 0) as drnete
    offset 0) r
cross join lateral (
    select b.salnet - d.avans - d.avansco - r.retineri + r.drnete - d.primaneta - d.primavacantaacordata
           - d.salariul13net - d.sumacercetareacordata - d.sumacursuriacordata - d.debit_anterior as rest
    offset 0) t;

drop function :schema.calcul_centralizator(integer, integer, boolean, integer);
drop function :schema.calcul_total_retineri(integer, integer, integer, integer);
drop function :schema.calcul_stat_dda(integer, integer);
drop function :schema.calcul_sporuri(integer, integer, integer, numeric, numeric, numeric, integer, numeric);
drop function :schema.calcul_sporuri(integer, integer, integer, numeric, numeric, numeric, numeric);
drop function :schema.calcul_retineri(integer, integer, integer, numeric, numeric, numeric, numeric, numeric,
        integer, boolean, boolean);

-- The month's summary: one row per section (nume: its name), per job function when p_functie is
-- true, or per employee for kind 1 (idpers, marca, nume), with the sums of the pay sheet.
create or replace function :schema.calcul_centralizator(p_luna integer, p_anul integer, p_functie boolean,
        p_tip integer)
returns table (idsectie integer, idpers integer, marca varchar, nume varchar, numar bigint,
               orelucrate numeric,
               oreinvoire numeric,
               orenemotivate numeric,
               orenoapte numeric,
               orenormale numeric,
               oresd numeric,
               orestopproductie numeric,
               oresup1 numeric,
               oresup2 numeric,
               orel329 numeric,
               orelucrate_regie numeric,
               min_acord numeric,
               min_pauza numeric,
               min_regie numeric,
               zileco numeric,
               zilecfs numeric,
               zilecmu numeric,
               zilecmbfunass numeric,
               zilecmfambp numeric,
               zilecmriscu numeric,
               ziledelegatie numeric,
               zilenel numeric,
               zile_st numeric,
               zile_crestere_copil numeric,
               zlp numeric,
               tarifar numeric,
               seflucrat numeric,
               salbazalucrat numeric,
               sporuri1 numeric,
               sporuri2 numeric,
               sumaoresuplim numeric,
               sumanoapte numeric,
               sumaoresd numeric,
               sumastopproducetie numeric,
               sumaco numeric,
               surplus_co numeric,
               suma_cma numeric,
               suma_cml numeric,
               suma_cmr numeric,
               suma_cmru numeric,
               suma_cmu numeric,
               suma_ingrijire_copil numeric,
               suma_st numeric,
               suma_zlp numeric,
               suma_min_acord numeric,
               suma_min_pauza numeric,
               suma_min_regie numeric,
               suma_majorare_15 numeric,
               sumaacord numeric,
               sumaplora numeric,
               sumacumul numeric,
               primabruta numeric,
               primaneta numeric,
               prima8 numeric,
               prima_cas numeric,
               prima_impozit numeric,
               prima_sanatate numeric,
               primavacanta numeric,
               primavacantaacordata numeric,
               salariul13 numeric,
               salariul13net numeric,
               stimulente numeric,
               stimulente_impozit numeric,
               stimulente_nete numeric,
               stimulente_sanatate numeric,
               diferente numeric,
               diferentediurna numeric,
               drepturibrute numeric,
               participarelaprofit numeric,
               ajutordeces numeric,
               ajutorunitate numeric,
               activitatiproprii numeric,
               bonus numeric,
               gratuitati numeric,
               tichete_cadou numeric,
               tichete_cadou_salariati numeric,
               valoare_tichete numeric,
               suma_tichete_compensate numeric,
               salbrut numeric,
               somaj numeric,
               cas numeric,
               cass numeric,
               pensieocupationala numeric,
               venitnet numeric,
               deducere numeric,
               venitdebaza numeric,
               impozit numeric,
               salnet numeric,
               avans numeric,
               avansco numeric,
               cardlichidare numeric,
               retineri numeric,
               drnete numeric,
               restplata numeric,
               penalizari_suma numeric,
               debit_anterior numeric,
               debit_urmator numeric,
               debit_impozit numeric,
               sumagarda1 numeric,
               sumagarda2 numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select case when p_tip = 1 or not coalesce(p_functie, false) then min(v.idsectie) end,
               case when p_tip = 1 then min(v.idpers) end,
               case when p_tip = 1 then min(v.marca)::varchar end,
               min(v.eticheta)::varchar,
               count(*),
               sum(v.orelucrate)::numeric,
               sum(v.oreinvoire)::numeric,
               sum(v.orenemotivate)::numeric,
               sum(v.orenoapte)::numeric,
               sum(v.orenormale)::numeric,
               sum(v.oresd)::numeric,
               sum(v.orestopproductie)::numeric,
               sum(v.oresup1)::numeric,
               sum(v.oresup2)::numeric,
               sum(v.orel329)::numeric,
               sum(v.orelucrate_regie)::numeric,
               sum(v.min_acord)::numeric,
               sum(v.min_pauza)::numeric,
               sum(v.min_regie)::numeric,
               sum(v.zileco)::numeric,
               sum(v.zilecfs)::numeric,
               sum(v.zilecmu)::numeric,
               sum(v.zilecmbfunass)::numeric,
               sum(v.zilecmfambp)::numeric,
               sum(v.zilecmriscu)::numeric,
               sum(v.ziledelegatie)::numeric,
               sum(v.zilenel)::numeric,
               sum(v.zile_st)::numeric,
               sum(v.zile_crestere_copil)::numeric,
               sum(v.zlp)::numeric,
               sum(v.tarifar)::numeric,
               sum(v.seflucrat)::numeric,
               sum(v.salbazalucrat)::numeric,
               sum(v.sporuri1)::numeric,
               sum(v.sporuri2)::numeric,
               sum(v.sumaoresuplim)::numeric,
               sum(v.sumanoapte)::numeric,
               sum(v.sumaoresd)::numeric,
               sum(v.sumastopproducetie)::numeric,
               sum(v.sumaco)::numeric,
               sum(v.surplus_co)::numeric,
               sum(v.suma_cma)::numeric,
               sum(v.suma_cml)::numeric,
               sum(v.suma_cmr)::numeric,
               sum(v.suma_cmru)::numeric,
               sum(v.suma_cmu)::numeric,
               sum(v.suma_ingrijire_copil)::numeric,
               sum(v.suma_st)::numeric,
               sum(v.suma_zlp)::numeric,
               sum(v.suma_min_acord)::numeric,
               sum(v.suma_min_pauza)::numeric,
               sum(v.suma_min_regie)::numeric,
               sum(v.suma_majorare_15)::numeric,
               sum(v.sumaacord)::numeric,
               sum(v.sumaplora)::numeric,
               sum(v.sumacumul)::numeric,
               sum(v.primabruta)::numeric,
               sum(v.primaneta)::numeric,
               sum(v.prima8)::numeric,
               sum(v.prima_cas)::numeric,
               sum(v.prima_impozit)::numeric,
               sum(v.prima_sanatate)::numeric,
               sum(v.primavacanta)::numeric,
               sum(v.primavacantaacordata)::numeric,
               sum(v.salariul13)::numeric,
               sum(v.salariul13net)::numeric,
               sum(v.stimulente)::numeric,
               sum(v.stimulente_impozit)::numeric,
               sum(v.stimulente_nete)::numeric,
               sum(v.stimulente_sanatate)::numeric,
               sum(v.diferente)::numeric,
               sum(v.diferentediurna)::numeric,
               sum(v.drepturibrute)::numeric,
               sum(v.participarelaprofit)::numeric,
               sum(v.ajutordeces)::numeric,
               sum(v.ajutorunitate)::numeric,
               sum(v.activitatiproprii)::numeric,
               sum(v.bonus)::numeric,
               sum(v.gratuitati)::numeric,
               sum(v.tichete_cadou)::numeric,
               sum(v.tichete_cadou_salariati)::numeric,
               sum(v.valoare_tichete)::numeric,
               sum(v.suma_tichete_compensate)::numeric,
               sum(v.salbrut)::numeric,
               sum(v.somaj)::numeric,
               sum(v.cas)::numeric,
               sum(v.cass)::numeric,
               sum(v.pensieocupationala)::numeric,
               sum(v.venitnet)::numeric,
               sum(v.deducere)::numeric,
               sum(v.venitdebaza)::numeric,
               sum(v.impozit)::numeric,
               sum(v.salnet)::numeric,
               sum(v.avans)::numeric,
               sum(v.avansco)::numeric,
               sum(v.cardlichidare)::numeric,
               sum(v.retineri)::numeric,
               sum(v.drnete)::numeric,
               sum(v.restplata)::numeric,
               sum(v.penalizari_suma)::numeric,
               sum(v.debit_anterior)::numeric,
               sum(v.debit_urmator)::numeric,
               sum(v.debit_impozit)::numeric,
               sum(v.sumagarda1)::numeric,
               sum(v.sumagarda2)::numeric
        from (select w.*,
                     case when p_tip = 1 then w.idpers::text
                          when coalesce(p_functie, false) then coalesce(w.functia, '')
                          else coalesce(w.idsectie, 0)::text end as grupa,
                     case when p_tip = 1 then w.nume || ' ' || coalesce(w.prenume, '')
                          when coalesce(p_functie, false) then w.functia
                          else w.denumire end as eticheta
              from :schema.stat_salarii w
              where w.luna = p_luna and w.anul = p_anul) v
        group by v.grupa
        order by 4;
end
$$;

-- Totals of each deduction type, for one work point (p_punctlucru > 0) or the company. Kind 100:
-- only the types shown on the transfer list; kind -2: net rights too; otherwise the deductions.
create or replace function :schema.calcul_total_retineri(p_luna integer, p_anul integer, p_tip integer,
        p_punctlucru integer)
returns table (id_retinere integer, denumirespor varchar, sumastat numeric, idspor integer)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select r.idretinere, min(r.denumireretinere)::varchar, sum(r.sumastat), r.idretinere
        from :schema.retineri_salarii r
        join :schema.retineri t on t.id = r.idretinere
        where r.luna = p_luna and r.anul = p_anul
          and (coalesce(p_punctlucru, 0) <= 0 or r.id_punctlucru = p_punctlucru)
          and (p_tip = -2 or not r.dreptnet)
          and (p_tip <> 100 or coalesce(t.apare, false))
        group by r.idretinere order by 2;
end
$$;

-- Civil-law (tip 1) and copyright (tip 2) contracts of the month: each contribution where the
-- person pays it (the health one on at most plafon_sanatate when set), the tax at the person's
-- rate on the income less the lump-sum deduction (percent in deducere) and the contributions.
create or replace function :schema.calcul_stat_dda(p_luna integer, p_anul integer)
returns table (idpers integer, tip integer, idsectie integer, nume varchar, prenume varchar, cnp varchar,
               dataangajarii date, platestesomaj boolean, idcasaasigurari integer, idbanca integer,
               cont varchar, zile integer, venit numeric, somaj numeric, cas numeric, cass numeric,
               deducere numeric, impozit numeric, salnet numeric, suma_card numeric, restplata numeric,
               platestesanatate boolean, platestepensie boolean, baza numeric, baza_sanatate numeric,
               sumadeducere numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select y.id, y.tip, y.idsectie, y.nume, y.prenume, y.cnp, y.dataangajarii, y.platestesomaj,
               y.idcasaasigurari, y.idbanca, y.cont, y.zile, y.venit, y.so, y.ca, y.sa, y.ded, y.im,
               y.venit - y.so - y.ca - y.sa - y.im, y.suma_card, y.venit - y.so - y.ca - y.sa - y.im,
               y.platestesanatate, y.platestepensie, y.venit, y.baza_sanatate, y.ded
        from (
            select x.*, :schema.zv_r(greatest(0, x.venit - x.ded - x.so - x.ca - x.sa) * x.pimp / 100) as im
            from (
                select d.id, d.tip, d.idsectie, d.nume, d.prenume, d.cnp, d.dataangajarii,
                       coalesce(d.platestesomaj, false) as platestesomaj, coalesce(d.platestesanatate, false) as platestesanatate,
                       coalesce(d.platestepensie, false) as platestepensie, d.idcasaasigurari, d.idbanca,
                       d.cont::varchar as cont, coalesce(s.zile, 0) as zile, coalesce(s.venit, 0) as venit,
                       coalesce(s.suma_card, 0) as suma_card, coalesce(d.procentimpozit, 0) as pimp,
                       :schema.zv_r(coalesce(s.venit, 0) * coalesce(d.deducere, 0) / 100) as ded,
                       case when d.platestesomaj
                            then :schema.zv_r(coalesce(s.venit, 0) * coalesce(pr.procentsomajangajat, 0) / 100)
                            else 0 end as so,
                       case when d.platestepensie
                            then :schema.zv_r(coalesce(s.venit, 0) * coalesce(pr.procentcasangajat, 0) / 100)
                            else 0 end as ca,
                       case when coalesce(d.plafon_sanatate, 0) > 0
                            then least(coalesce(s.venit, 0), d.plafon_sanatate)
                            else coalesce(s.venit, 0) end as baza_sanatate,
                       case when d.platestesanatate
                            then :schema.zv_r(case when coalesce(d.plafon_sanatate, 0) > 0
                                                   then least(coalesce(s.venit, 0), d.plafon_sanatate)
                                                   else coalesce(s.venit, 0) end
                                              * coalesce(pr.procentcassangajat, 0) / 100)
                            else 0 end as sa
                from :schema.dda d
                join :schema.sdda s on s.idpers = d.id and s.luna = p_luna and s.anul = p_anul
                left join :schema.parametri pr on pr.luna = p_luna and pr.anul = p_anul
            ) x
        ) y
        order by y.nume, y.prenume, y.id;
end
$$;

-- The bonuses of one employee for the given hours, norm of hours per day and tariff salary (the
-- staff category and the piece-work sum are accepted for the callers; the bonuses do not depend
-- on them). The norm of the month is the month's working days times the hours per day.
create or replace function :schema.calcul_sporuri(p_idpers integer, p_luna integer, p_anul integer,
        p_orelucrate numeric, p_orepezi numeric, p_tarifar numeric, p_tipcadru integer, p_sumaacord numeric)
returns table (idspor integer, denumire varchar, procent numeric, suma numeric, modcalcul integer,
               nrore numeric, permanent boolean, baza numeric, sumastat numeric, id integer)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
declare
    v_norma numeric;
    v_baza2009 numeric;
begin
    select coalesce(pr.zilelucratoare, 0) * coalesce(p_orepezi, 0) into v_norma
    from :schema.parametri pr where pr.luna = p_luna and pr.anul = p_anul;
    select coalesce(s.baza2009, 0) into v_baza2009
    from :schema.salarizare s where s.idpers = p_idpers and s.luna = p_luna and s.anul = p_anul;
    return query
        select z.idspor, z.denumire, z.procent, z.suma, z.modcalcul, z.nrore, z.permanent, z.baza, z.sumastat,
               z.idspor
        from :schema.zv_sporuri(p_luna, p_anul, p_idpers, p_orelucrate, coalesce(v_norma, 0), p_tarifar,
                                coalesce(v_baza2009, 0)) z
        order by z.denumire;
end
$$;

-- The same with the hours worked plus paid leave hours and the December 2009 base salary given.
create or replace function :schema.calcul_sporuri(p_idpers integer, p_luna integer, p_anul integer,
        p_ore numeric, p_orepezi numeric, p_tarifar numeric, p_baza2009 numeric)
returns table (idspor integer, denumire varchar, procent numeric, suma numeric, modcalcul integer,
               nrore numeric, permanent boolean, baza numeric, sumastat numeric, sumai numeric, id integer)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
declare
    v_norma numeric;
begin
    select coalesce(pr.zilelucratoare, 0) * coalesce(p_orepezi, 0) into v_norma
    from :schema.parametri pr where pr.luna = p_luna and pr.anul = p_anul;
    return query
        select z.idspor, z.denumire, z.procent, z.suma, z.modcalcul, z.nrore, z.permanent, z.baza, z.sumastat,
               :schema.zv_r(z.sumaintreaga), z.idspor
        from :schema.zv_sporuri(p_luna, p_anul, p_idpers, p_ore, coalesce(v_norma, 0), p_tarifar, p_baza2009) z
        order by z.denumire;
end
$$;

-- The deductions of one employee: p_net is what is left to deduct from, the next four the bases
-- of percent deductions; p_avans true gives the deductions taken from the advance. The integer
-- and the first flag are accepted for the callers. sumamedical is the part of each deduction that
-- falls on the sick-leave pay when p_salbrut is the sick-leave gross (the sick-leave pay sheet).
create or replace function :schema.calcul_retineri(p_idpers integer, p_luna integer, p_anul integer,
        p_net numeric, p_tarifar numeric, p_salbaza numeric, p_salbrut numeric, p_salnet numeric,
        p_ore integer, p_toate boolean, p_avans boolean)
returns table (idretinere integer, denumire varchar, procent numeric, suma numeric, prioritate integer,
               dreptnet boolean, sumastat numeric, sumamedical numeric, id integer)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select z.idretinere, z.denumire, z.procent, z.suma, z.prioritate, z.dreptnet, z.sumastat, z.sumastat,
               z.idretinere
        from :schema.zv_retineri(p_idpers, p_luna, p_anul, p_net, p_tarifar, p_salbaza, p_salbrut, p_salnet,
                                 coalesce(p_avans, false)) z
        order by z.prioritate, z.denumire;
end
$$;
