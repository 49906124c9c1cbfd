-- Rules of the law added to the pay sheet, each a function that the view stat_salarii uses:
-- the meal tickets given with the advance taxed like the month's others, the gift vouchers above
-- the legal limit, technical-unemployment pay that is not taxed, the minimum contribution base
-- from August 2017, and the six months of contributions that give the right to sick-leave pay.

-- The taxable value of meal tickets: taxable income from July 2010 (OUG 58/2010), counted in the
-- gross of the personal deduction; p_numar is every ticket of the month, those given with the
-- advance included.
create or replace function :schema.zv_tichete_impozabile(p_luna integer, p_anul integer, p_numar integer,
        p_tichetbrut numeric)
returns numeric language sql immutable parallel safe as $$
    select case when p_anul * 100 + p_luna >= 201007
                then :schema.zv_r(coalesce(p_numar, 0) * coalesce(p_tichetbrut, 0)) else 0 end
$$;

-- The part of the month's gift vouchers above the legal limit (Law 193/2006: 150 lei per person
-- and occasion, parametri.limita_impozit_tichete), which is salary income: the employee's own
-- vouchers above one limit, the vouchers for the children above one limit per child (at least
-- one). The month's vouchers count as one occasion.
create or replace function :schema.zv_cadou_peste_limita(p_copii numeric, p_salariati numeric, p_limita integer,
        p_nrcopii integer)
returns numeric language sql immutable parallel safe as $$
    select greatest(0, coalesce(p_salariati, 0) - coalesce(p_limita, 150))
           + greatest(0, coalesce(p_copii, 0) - coalesce(p_limita, 150) * greatest(coalesce(p_nrcopii, 0), 1))
$$;

-- Technical-unemployment pay that is not taxed (the timesheet's imp_st not set): the pay less
-- the employee contributions charged on it (p_procent: the sum of the rates the employee pays,
-- when the pay carries contributions, cs_st), taken out of the taxable base.
create or replace function :schema.zv_st_neimpozabil(p_imp_st boolean, p_suma_st numeric, p_cs_st boolean,
        p_procent numeric)
returns numeric language sql immutable parallel safe as $$
    select case when coalesce(p_imp_st, false) or coalesce(p_suma_st, 0) = 0 then 0
                else p_suma_st - case when coalesce(p_cs_st, false)
                                      then :schema.zv_r(p_suma_st * coalesce(p_procent, 0) / 100) else 0 end end
$$;

-- The minimum base of the employee's CAS and CASS from August 2017 (OG 4/2017): the minimum wage
-- for the working days in which the contract was active (not before hiring or after leaving, not
-- on unpaid leave, sick leave, child-care leave or technical unemployment), over the month's
-- working days. Not for pensioners, disabled employees, or a contract that is not the main job
-- (the person has another income that bears the contributions). 0 before August 2017.
create or replace function :schema.zv_baza_minima(p_luna integer, p_anul integer, p_salminim numeric,
        p_zilelucratoare integer, p_zile_active integer, p_exceptat boolean)
returns numeric language sql immutable parallel safe as $$
    select case when p_anul * 100 + p_luna >= 201708 and not coalesce(p_exceptat, false)
                     and coalesce(p_zilelucratoare, 0) > 0
                then :schema.zv_r(coalesce(p_salminim, 0) * greatest(0, least(p_zile_active, p_zilelucratoare))
                                  / p_zilelucratoare)
                else 0 end
$$;

-- The diseases for which sick-leave pay needs no minimum contribution record (OUG 158/2005 art. 7
-- as amended by OUG 36/2010; Law 346/2002 for work accidents and occupational diseases).
create table :schema.coduri_cm_fara_stagiu (
    cod varchar(2) primary key,
    boala varchar(100),
    sursa varchar(100)
);
insert into :schema.coduri_cm_fara_stagiu (cod, boala, sursa) values
    ('02', 'accident in timpul deplasarii la/de la locul de munca', 'Legea 346/2002'),
    ('03', 'accident de munca', 'Legea 346/2002'),
    ('04', 'boala profesionala', 'Legea 346/2002'),
    ('05', 'boala infectocontagioasa din grupa A', 'OUG 158/2005 art. 7'),
    ('06', 'urgenta medico-chirurgicala', 'OUG 158/2005 art. 7'),
    ('12', 'tuberculoza', 'OUG 158/2005 art. 7'),
    ('14', 'neoplazii, SIDA', 'OUG 158/2005 art. 7');

-- The right to sick-leave pay: from July 2010 at least 6 of the 12 months before the leave carry
-- contributions (contribution days in the slots of bazacalcul), before at least one, unless the
-- disease is one of coduri_cm_fara_stagiu.
create or replace function :schema.zv_stagiu_cm(p_idpers integer, p_luna integer, p_anul integer, p_cod varchar)
returns boolean language sql stable as $$
    select exists (select 1 from :schema.coduri_cm_fara_stagiu c where c.cod = p_cod)
           or coalesce((select (case when b.zc1 > 0 then 1 else 0 end) + (case when b.zc2 > 0 then 1 else 0 end)
                               + (case when b.zc3 > 0 then 1 else 0 end) + (case when b.zc4 > 0 then 1 else 0 end)
                               + (case when b.zc5 > 0 then 1 else 0 end) + (case when b.zc6 > 0 then 1 else 0 end)
                               + (case when b.zc7 > 0 then 1 else 0 end) + (case when b.zc8 > 0 then 1 else 0 end)
                               + (case when b.zc9 > 0 then 1 else 0 end) + (case when b.zc10 > 0 then 1 else 0 end)
                               + (case when b.zc11 > 0 then 1 else 0 end) + (case when b.zc12 > 0 then 1 else 0 end)
                        from :schema.bazacalcul b where b.idpers = p_idpers order by b.id limit 1), 0)
              >= case when p_anul * 100 + p_luna >= 201007 then 6 else 1 end
$$;

-- The daily average of the sick-leave base (the rule of calcul_mediecocm until now, kept whole):
-- the six most recent months with contribution days among the twelve slots, each month's income
-- at most 12 minimum wages.
create or replace function :schema.zv_mediecocm(p_idpers integer, p_luna integer, p_anul integer)
returns table (mediecm numeric, bazacm numeric, zilecm numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
declare
    v_fara_imprumut boolean;
    v_salminim numeric;
begin
    select coalesce(pr.medie_cm_fara_imprumut, false), coalesce(pr.salminim, 0) into v_fara_imprumut, v_salminim
    from :schema.parametri pr where pr.luna = p_luna and pr.anul = p_anul;
    return query
        with b as (select * from :schema.bazacalcul where idpers = p_idpers order by id limit 1),
             sloturi as (
                 select k.k, k.luna, k.anul, coalesce(k.baza, 0) as baza, coalesce(k.zc, 0) as zc
                 from b cross join lateral (values
                     (1, b.luna1, b.anul1, b.bazacm1, b.zc1), (2, b.luna2, b.anul2, b.bazacm2, b.zc2),
                     (3, b.luna3, b.anul3, b.bazacm3, b.zc3), (4, b.luna4, b.anul4, b.bazacm4, b.zc4),
                     (5, b.luna5, b.anul5, b.bazacm5, b.zc5), (6, b.luna6, b.anul6, b.bazacm6, b.zc6),
                     (7, b.luna7, b.anul7, b.bazacm7, b.zc7), (8, b.luna8, b.anul8, b.bazacm8, b.zc8),
                     (9, b.luna9, b.anul9, b.bazacm9, b.zc9), (10, b.luna10, b.anul10, b.bazacm10, b.zc10),
                     (11, b.luna11, b.anul11, b.bazacm11, b.zc11), (12, b.luna12, b.anul12, b.bazacm12, b.zc12))
                     k (k, luna, anul, baza, zc)),
             alese as (
                 select s.*, row_number() over (order by s.k) as rang
                 from sloturi s
                 where s.zc > 0 and (not coalesce(v_fara_imprumut, false) or s.k <= 6)),
             plafonate as (
                 select a.zc, case when coalesce(nullif(pm.salminim, 0), v_salminim, 0) > 0
                                   then least(a.baza, 12 * coalesce(nullif(pm.salminim, 0), v_salminim))
                                   else a.baza end as baza
                 from alese a
                 left join :schema.parametri pm on pm.luna = a.luna and pm.anul = a.anul
                 where a.rang <= 6)
        select case when coalesce(sum(p.zc), 0) = 0 then 0::numeric
                    when p_anul * 100 + p_luna >= 201103 then round(sum(p.baza) / sum(p.zc), 2)
                    else round(sum(p.baza) / sum(p.zc), 4) end,
               :schema.zv_r(coalesce(sum(p.baza), 0)),
               coalesce(sum(p.zc), 0)::numeric
        from plafonate p;
end
$$;

-- The sick-leave daily average for a certificate of the given disease code: 0 (with base and days
-- 0) when the contribution record does not give the right to it, else as calcul_mediecocm below.
create or replace function :schema.calcul_mediecocm(p_idpers integer, p_luna integer, p_anul integer, p_cod varchar)
returns table (mediecm numeric, bazacm numeric, zilecm numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    if not :schema.zv_stagiu_cm(p_idpers, p_luna, p_anul, p_cod) then
        return query select 0::numeric, 0::numeric, 0::numeric;
        return;
    end if;
    return query select * from :schema.zv_mediecocm(p_idpers, p_luna, p_anul);
end
$$;

-- The same for the leave of the month: the disease is that of the month's certificates (when one
-- of them needs no record, none is asked), and with no certificate yet the record is asked.
create or replace function :schema.calcul_mediecocm(p_idpers integer, p_luna integer, p_anul integer)
returns table (mediecm numeric, bazacm numeric, zilecm numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
declare
    v_cod varchar;
begin
    select c.cod into v_cod
    from :schema.concediimedicale c
    join :schema.coduri_cm_fara_stagiu f on f.cod = c.cod
    where c.idpers = p_idpers and c.luna = p_luna and c.anul = p_anul
    limit 1;
    return query select * from :schema.calcul_mediecocm(p_idpers, p_luna, p_anul, v_cod);
end
$$;

-- One computed row per pay row of salarizare (every month). Read it filtered by luna and anul.
-- The columns after debit_urmator are read by the declarations, the transfers and the card
-- payments: the health base under the declarations' name (baza_sanatate, the same as baza_cass),
-- the amount exempted under OUG 6/2011 as the timesheet holds it (scutireog6), the length of a
-- full-time working day (orenorma, the personnel file's orenormale, 8 when empty), the contract's
-- hours in the month counted for the unemployment fund (norma_somaj: hours worked, paid leave
-- hours, and holiday and paid free days at the contract's hours a day, at most the month's norm),
-- the contract type (tip_contract, 1 when empty), the cost centre (id_centru_cost) and the rest
-- to pay that a card payment takes (restplata_cu_card: the rest to pay, the card part included).
-- Then the taxable value of the meal tickets (those given with the advance included), the gift
-- vouchers above the limit that enter the tax base and the contribution bases, and the minimum
-- base of the CAS and CASS contributions from August 2017.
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
    case when d.restplata_pozitiv and t.rest < 0 then 0 else t.rest end as restplata_cu_card,
    d.tichete_impozabile, d.cadou_impozabil, d.cadou_contributii, d.baza_minima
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
                                           - d.penalizari_suma as salbrut
    offset 0) f0
cross join lateral (
    select
                                           f0.salbrut,
                                           d.suma_cmu + d.suma_cma + d.suma_cmr + d.suma_cmru + d.suma_cml as cm_total,
                                           case when d.cs_st then 0 else d.suma_st end as st_fara_contributii,
                                           -- the salary part of the contribution bases
                                           greatest(0, f0.salbrut - (d.suma_cmu + d.suma_cma + d.suma_cmr + d.suma_cmru
                                                                      + d.suma_cml)
                                                       - case when d.cs_st then 0 else d.suma_st end)
                                           + d.cadou_contributii as baza_salariu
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
                                       f.salbrut + d.tichete_impozabile + d.cadou_impozabil as vbl,
                                       case when d.anul * 100 + d.luna <= 201701 and d.p_salmediu > 0
                                            then least(greatest(f.baza_salariu, d.baza_minima)
                                                       + e.plusbazacas, 5 * d.p_salmediu)
                                            else greatest(f.baza_salariu, d.baza_minima) + e.plusbazacas end as baza_cas,
                                       case when d.anul * 100 + d.luna = 201701 and d.p_salmediu > 0
                                            then least(greatest(f.baza_salariu, d.baza_minima), 5 * d.p_salmediu)
                                            else greatest(f.baza_salariu, d.baza_minima) end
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
                                               greatest(0, f.salbrut - k.cas - k.cass - k.somaj + d.tichete_impozabile
                                                           + d.cadou_impozabil)))
                                    else 0 end as deducere
    offset 0) u
cross join lateral (
    select
                           greatest(0, u.venitnet + d.tichete_impozabile + d.cadou_impozabil + d.gratuitati
                                       - u.deducere - k.sindicat_deductibil
                                       - :schema.zv_st_neimpozabil(d.imp_st, d.suma_st, d.cs_st,
                                             case when d.platestecas then d.p_casangajat else 0 end
                                             + case when d.platestecass then d.p_cassangajat else 0 end
                                             + case when d.platestesomaj and not d.pensionar then d.p_somajangajat
                                                    else 0 end)) as venitdebaza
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

-- The employer's pension and work-accident bases take the gift vouchers above the limit, as the
-- employee's bases do (option cas_la_cadou).
create or replace function :schema.calcul_baze_angajator(p_luna integer, p_anul integer, p_idsectie integer)
returns table (idsal integer, idpers integer, idsectie integer, tipsectie integer, id_punctlucru integer,
               id_centru_cost integer, marca varchar, nume varchar, prenume varchar, colaborator boolean,
               grupa integer, baza_bruta numeric, asigurat_cas boolean, baza_cas numeric, plusbazacas numeric,
               baza_cas_fnuass numeric, baza_fambp numeric, grupa_somaj integer, baza_somaj numeric,
               baza_somaj_scutita numeric, baza_garantare numeric, baza_sanatate numeric, baza_cci numeric,
               asigurat_cci boolean, prestatii_cci numeric, indemnizatii_fambp numeric, baza_itm numeric,
               plafon_cas numeric, plafon_cci numeric)
language sql stable
set jit = off set enable_memoize = off as $$
    select v.idsal, v.idpers, v.idsectie, v.tipsectie, v.id_punctlucru, v.id_centru_cost, v.marca, v.nume,
           v.prenume, b.colaborator, b.grupa, b.baza_bruta, v.platestecas,
           case when v.platestecas then v.ajutorunitate + b.baza_bruta - v.suma_cmu - v.suma_cmru + b.tichet_cadou
                                        - v.scutireog6 else 0 end,
           case when v.platestecas then v.plusbazacas else 0 end,
           -- the part of the sick-leave pension base for the days paid by the health fund
           case when not v.platestecas or b.colaborator or b.zilelucratoare <= 0 then 0
                when v.anul >= 2011
                then least(v.suma_cma + v.suma_cml, :schema.zv_r(0.35 * b.salmediu * (v.zilecmbfunass + v.zile_cml)
                                                                 / b.zilelucratoare))
                else least(v.suma_cma + v.suma_cml, :schema.zv_r(b.salminim * (v.zilecmbfunass + v.zile_cml)
                                                                 / b.zilelucratoare)) end,
           case when not v.platestecas then 0
                when v.anul >= 2012 then case when v.plateste_fambp then b.fambp else 0 end
                when v.tipsectie = 2 and v.anul * 100 + v.luna >= 201107 and b.indemnizatiifarafambp then 0
                else b.fambp + case when v.anul between 2008 and 2010 then v.plusbazacas else 0 end end,
           b.grupa_somaj,
           case when v.platestesomaj then v.baza_somaj else 0 end,
           case when v.platestesomaj and v.tasca = 2 then v.baza_somaj else 0 end,
           case when v.anul >= 2012 then case when v.plateste_garantare then b.garantare else 0 end
                else case when b.grupa_somaj = 1 and v.tipsectie <> 2 then v.baza_somaj else 0 end
                     + case when not v.platestesomaj and v.pensionar and v.anul * 100 + v.luna >= 200906
                                 and v.tipsectie <> 2 and coalesce(v.tip_asigurat, 0) <> 4
                            then b.garantare else 0 end end,
           case when v.platestecass then b.baza_bruta else 0 end,
           case when b.in_cci then b.baza_bruta - case when v.anul < 2012 and b.contributii_la_diurna
                                                      then v.diferentediurna else 0 end
                else 0 end,
           b.in_cci and v.suma_cma + b.baza_bruta + v.suma_cmr + v.suma_cml > 0,
           v.suma_cma + v.suma_cml,
           v.suma_cmr,
           case when b.colaborator then 0 else v.suma_st + b.baza_bruta end,
           case when v.anul * 100 + v.luna between 201101 and 201701 and b.salmediu > 0 then 5 * b.salmediu end,
           12 * b.salminim
    from :schema.stat_salarii v
    left join :schema.parametri pr on pr.luna = v.luna and pr.anul = v.anul
    cross join lateral (
        select v.tipsectie in (2, 3, 4) as colaborator,
                     case v.grupamunca when 1 then 1 when 2 then 2 else 3 end as grupa,
                     v.salbrut - v.suma_cma - v.suma_cmr - v.suma_cml
                         - case when coalesce(pr.participare, false) then 0 else v.participarelaprofit end
                         + v.stimulente as baza_bruta,
                     v.cadou_contributii as tichet_cadou,
                     coalesce(pr.salmediu, 0) as salmediu, coalesce(pr.salminim, 0) as salminim,
                     coalesce(pr.zilelucratoare, 0) as zilelucratoare,
                     coalesce(pr.indemnizatiifarafambp, false) as indemnizatiifarafambp,
                     coalesce(pr.contributii_la_diurna, false) as contributii_la_diurna,
                     case when v.platestesomaj
                          then case when not v.efunctionarpublic and coalesce(pr.procentgarantare, 0) <> 0 then 1
                                    else 2 end end as grupa_somaj,
                     v.salbrut + v.ajutorunitate - v.suma_cml - v.suma_cma - v.suma_cmr + v.stimulente - v.prima8
                         - case when coalesce(pr.participare, false) then 0 else v.participarelaprofit end as garantare,
                     case when v.anul >= 2012 then v.plateste_cci
                          else v.platestecass
                               and not (coalesce(pr.ccifaracolaboratori, false) and v.tipsectie = 3)
                               and v.tip_contract <> 5 and coalesce(v.tip_asigurat, 0) <> 4 end as in_cci
        offset 0) b0
    cross join lateral (
        select b0.*, v.ajutorunitate + b0.baza_bruta - v.suma_cmu - v.suma_cmru + b0.tichet_cadou as fambp
        offset 0) b
    where v.luna = p_luna and v.anul = p_anul
      and (coalesce(p_idsectie, 0) = 0 or v.idsectie = p_idsectie)
    order by v.idsectie, v.nume, v.prenume, v.idpers
$$;
