-- The pay sheet computed for a whole month in a few passes over the month's rows: the bonuses,
-- the sick-leave certificates, the dependants, the card accounts and the leave base are each
-- summed once for the month and joined to the pay rows, instead of being looked up row by row.
-- The rules themselves are unchanged: every bonus figure comes from the small helpers below,
-- which both the month's pass and the one-employee function zv_sporuri use.

-- The month's norm of hours of a pay row: the row's own norm for an unequal schedule, the
-- average norm for employees paid at the average, else the working days times the hours a day.
create or replace function :schema.zv_norma(p_norma_inegala boolean, p_normalunii integer, p_tarifarlamedie boolean,
        p_normamedie integer, p_zilelucratoare integer, p_orepezi integer)
returns numeric language sql immutable parallel safe as $$
    select case when p_norma_inegala and coalesce(p_normalunii, 0) > 0 then p_normalunii::numeric
                when p_tarifarlamedie and coalesce(p_normamedie, 0) > 0 then p_normamedie::numeric
                else coalesce(p_zilelucratoare, 0) * coalesce(p_orepezi, 0)::numeric end
$$;

-- Personal deduction of a month at the main job (the same rule as before, written as one
-- expression so that the planner can inline it): p_vbl the month's gross income, p_dependenti
-- the supported persons, p_baza the basic amount. 2009-2015: full up to 1000 lei, degressive to
-- 0 at 3000, up to 4 dependants of 100 lei each; from 2016: the gross rounded to the leu, full up
-- to 1500 lei, degressive to 0 at 3000, amounts 300/400/500/600/800. The degressive amount is
-- raised to a multiple of 10 lei.
create or replace function :schema.zv_deducere(p_anul integer, p_vbl numeric, p_dependenti integer, p_baza numeric)
returns numeric language sql immutable parallel safe as $$
    select case
        when p_anul >= 2016 then
            case when floor(coalesce(p_vbl, 0) + 0.5) <= 1500
                 then coalesce(p_baza, 0) + case least(greatest(coalesce(p_dependenti, 0), 0), 4)
                          when 0 then 0 when 1 then 100 when 2 then 200 when 3 then 300 else 500 end
                 when floor(coalesce(p_vbl, 0) + 0.5) <= 3000
                 then ceil((coalesce(p_baza, 0) + case least(greatest(coalesce(p_dependenti, 0), 0), 4)
                                when 0 then 0 when 1 then 100 when 2 then 200 when 3 then 300 else 500 end)
                           * (1 - (floor(coalesce(p_vbl, 0) + 0.5) - 1500) / 1500.0) / 10) * 10
                 else 0 end
        else
            case when coalesce(p_vbl, 0) <= 1000
                 then coalesce(p_baza, 0) + 100 * least(greatest(coalesce(p_dependenti, 0), 0), 4)
                 when coalesce(p_vbl, 0) < 3000
                 then ceil((coalesce(p_baza, 0) + 100 * least(greatest(coalesce(p_dependenti, 0), 0), 4))
                           * (1 - (coalesce(p_vbl, 0) - 1000) / 2000.0) / 10) * 10
                 else 0 end
    end
$$;

-- A bonus's own base: the tariff salary, or the December 2009 base salary for a bonus marked
-- labaza2009.
create or replace function :schema.zv_spor_baza(p_labaza2009 boolean, p_tarifar numeric, p_baza2009 numeric)
returns numeric language sql immutable parallel safe as $$
    select case when p_labaza2009 then coalesce(p_baza2009, 0) else coalesce(p_tarifar, 0) end
$$;

-- What one bonus adds to a calculation base that lists it: its percent of its own base, or its sum.
create or replace function :schema.zv_spor_componenta(p_procent numeric, p_suma numeric, p_labaza2009 boolean,
        p_tarifar numeric, p_baza2009 numeric)
returns numeric language sql immutable parallel safe as $$
    select case when coalesce(p_procent, 0) <> 0
                then p_procent * :schema.zv_spor_baza(p_labaza2009, p_tarifar, p_baza2009) / 100
                else coalesce(p_suma, 0) end
$$;

-- A bonus for the whole month: a fixed sum (modcalcul 2, or no percent) or its percent of p_baza.
create or replace function :schema.zv_spor_intreaga(p_modcalcul integer, p_procent numeric, p_suma numeric,
        p_baza numeric)
returns numeric language sql immutable parallel safe as $$
    select case when coalesce(p_modcalcul, 0) = 2 or coalesce(p_procent, 0) = 0 then coalesce(p_suma, 0)
                else p_procent * p_baza / 100 end
$$;

-- The bonus on the pay sheet: a fixed sum whole; a percent bonus for the hours worked (modcalcul
-- 0) or for its own hours (modcalcul 1) out of the month's norm; rounded to the leu.
create or replace function :schema.zv_spor_stat(p_modcalcul integer, p_procent numeric, p_intreaga numeric,
        p_nrore numeric, p_ore numeric, p_norma numeric)
returns numeric language sql immutable parallel safe as $$
    select :schema.zv_r(case when coalesce(p_modcalcul, 0) = 2 or coalesce(p_procent, 0) = 0 then p_intreaga
                             when coalesce(p_norma, 0) > 0
                             then p_intreaga * (case when p_modcalcul = 1 then coalesce(p_nrore, 0)
                                                     else coalesce(p_ore, 0) end) / p_norma
                             else 0 end)
$$;

-- The bonuses of one employee in a month, for the given hours, norm, tariff salary and December
-- 2009 base salary. The base of a bonus is its own base plus, when the bonus names a calculation
-- base, the full-month amounts of the employee's bonuses that the base lists.
create or replace function :schema.zv_sporuri(p_luna integer, p_anul integer, p_idpers integer,
        p_ore numeric, p_norma numeric, p_tarifar numeric, p_baza2009 numeric)
returns table (idspor integer, denumire varchar, procent numeric, suma numeric, modcalcul integer,
               nrore numeric, permanent boolean, labaza2009 boolean, intralaco boolean,
               baza numeric, sumaintreaga numeric, sumastat numeric)
language sql stable as $$
    select ps.idspor, sp.denumire, coalesce(ps.procent, 0), coalesce(ps.suma, 0), coalesce(sp.modcalcul, 0),
           coalesce(ps.nrore, 0), coalesce(sp.permanent, false), coalesce(sp.labaza2009, false),
           coalesce(sp.intralaco, false), b.baza, f.intreaga,
           :schema.zv_spor_stat(sp.modcalcul, ps.procent, f.intreaga, ps.nrore, p_ore, p_norma)
    from :schema.persoanesporuri ps
    join :schema.sporuri sp on sp.id = ps.idspor
    cross join lateral (
        select :schema.zv_spor_baza(sp.labaza2009, p_tarifar, p_baza2009)
               + coalesce((select sum(:schema.zv_spor_componenta(c.procent, c.suma, cs.labaza2009, p_tarifar,
                                                                 p_baza2009))
                           from :schema.bazelasporuri bl
                           join :schema.persoanesporuri c on c.idspor = bl.idspor and c.idpers = ps.idpers
                                and c.luna = ps.luna and c.anul = ps.anul
                           join :schema.sporuri cs on cs.id = c.idspor
                           where sp.idbazacalcul > 0 and bl.idbaza = sp.idbazacalcul and bl.idspor <> sp.id), 0)
               as baza
        offset 0) b
    cross join lateral (
        select :schema.zv_spor_intreaga(sp.modcalcul, ps.procent, ps.suma, b.baza) as intreaga
        offset 0) f
    where ps.idpers = p_idpers and ps.luna = p_luna and ps.anul = p_anul
$$;

-- The bonuses of every pay row, as zv_sporuri gives them for the row's hours worked, norm, tariff
-- salary and December 2009 base salary, computed for the whole month at once.
create or replace view :schema.zv_sporuri_luna as
select s.idpers, s.luna, s.anul, ps.idspor, sp.denumire, coalesce(ps.procent, 0) as procent,
       coalesce(ps.suma, 0) as suma, coalesce(sp.modcalcul, 0) as modcalcul, coalesce(ps.nrore, 0) as nrore,
       coalesce(sp.permanent, false) as permanent, coalesce(sp.labaza2009, false) as labaza2009,
       coalesce(sp.intralaco, false) as intralaco, b.baza, f.intreaga as sumaintreaga,
       :schema.zv_spor_stat(sp.modcalcul, ps.procent, f.intreaga, ps.nrore, b.ore, b.norma) as sumastat
from :schema.salarizare s
join :schema.personal p on p.id = s.idpers
left join :schema.parametri pr on pr.luna = s.luna and pr.anul = s.anul
join :schema.persoanesporuri ps on ps.idpers = s.idpers and ps.luna = s.luna and ps.anul = s.anul
join :schema.sporuri sp on sp.id = ps.idspor
left join (
    select k.id, k.idpers, k.luna, k.anul,
           sum(:schema.zv_spor_componenta(c.procent, c.suma, cs.labaza2009, coalesce(s2.tarifar, 0),
                                          coalesce(s2.baza2009, 0))) as suma
    from :schema.persoanesporuri k
    join :schema.sporuri ks on ks.id = k.idspor
    join :schema.bazelasporuri bl on bl.idbaza = ks.idbazacalcul and bl.idspor <> ks.id
    join :schema.persoanesporuri c on c.idspor = bl.idspor and c.idpers = k.idpers and c.luna = k.luna
         and c.anul = k.anul
    join :schema.sporuri cs on cs.id = c.idspor
    join :schema.salarizare s2 on s2.idpers = k.idpers and s2.luna = k.luna and s2.anul = k.anul
    where ks.idbazacalcul > 0
    group by k.id, k.idpers, k.luna, k.anul) lb
    on lb.id = ps.id and lb.idpers = ps.idpers and lb.luna = ps.luna and lb.anul = ps.anul
cross join lateral (
    select coalesce(s.orelucrate, 0) as ore,
           :schema.zv_norma(p.norma_inegala, s.normalunii, p.tarifarlamedie, pr.normamedie, pr.zilelucratoare,
                            p.orepezi) as norma,
           :schema.zv_spor_baza(sp.labaza2009, coalesce(s.tarifar, 0), coalesce(s.baza2009, 0))
           + coalesce(lb.suma, 0) as baza
    offset 0) b
cross join lateral (
    select :schema.zv_spor_intreaga(sp.modcalcul, ps.procent, ps.suma, b.baza) as intreaga
    offset 0) f;

-- One computed row per pay row of salarizare (every month). Read it filtered by luna and anul;
-- the columns are those of the view it replaces, in the same order.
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
    case when d.restplata_pozitiv and t.rest < 0 then -t.rest else 0 end as debit_urmator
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
           coalesce(s.debit_anterior, 0) as debit_anterior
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

-- The pay sheet of a month: idsectie 0 for all sections, a section's id, or -1 for the employee
-- p_idpers only. Ordering 1 orders by the employees' ordering number, 0 by name. The kind is kept
-- for the callers (1 the pay sheet, 0 the declarations); both read the same rows.
create or replace function :schema.calcul_stat(p_idsectie integer, p_luna integer, p_anul integer,
        p_idpers integer, p_ordonare integer, p_tip integer)
returns setof :schema.stat_salarii language plpgsql stable
set jit = off set enable_memoize = off set work_mem = '64MB' set plan_cache_mode = force_generic_plan as $$
#variable_conflict use_column
begin
    if p_idsectie = -1 then
        return query
            select v.* from :schema.stat_salarii v
            where v.luna = p_luna and v.anul = p_anul and v.idpers = p_idpers;
    elsif p_idsectie = 0 then
        return query
            select v.* from :schema.stat_salarii v
            where v.luna = p_luna and v.anul = p_anul
            order by case when p_ordonare = 1 then v.ordine end, v.nume, v.prenume, v.idpers;
    else
        return query
            select v.* from :schema.stat_salarii v
            where v.luna = p_luna and v.anul = p_anul and v.idsectie = p_idsectie
            order by case when p_ordonare = 1 then v.ordine end, v.nume, v.prenume, v.idpers;
    end if;
end
$$;

create or replace function :schema.calcul_stat(p_idsectie integer, p_luna integer, p_anul integer,
        p_idpers integer, p_ordonare integer)
returns setof :schema.stat_salarii language plpgsql stable
set jit = off set enable_memoize = off set work_mem = '64MB' set plan_cache_mode = force_generic_plan as $$
#variable_conflict use_column
begin
    return query select * from :schema.calcul_stat(p_idsectie, p_luna, p_anul, p_idpers, p_ordonare, 1);
end
$$;
