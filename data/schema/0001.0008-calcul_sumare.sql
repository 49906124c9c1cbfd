-- Summaries, statements and checks over the pay sheet of stat_salarii: every total here is the
-- sum of the same lines that calcul_stat returns.

-- Separately paid bonuses (kind 0: the bonus primabruta; kind 8: the holiday bonus primavacanta).
-- Contributions and tax are those stored with the row when the bonus was paid apart, else they
-- are computed on the bonus alone: each contribution where the employee pays it, the tax on the
-- bonus less the contributions, without a personal deduction.
create or replace view :schema.stat_prime as
select x.*, x.prima - x.prima_somaj - x.prima_cas - x.prima_sanatate - x.prima_impozit as prima_nete
from (
    select y.*,
           case when y.stocat then y.impozit_stocat
                when y.platesteimpozit then :schema.zv_r((y.prima - y.prima_somaj - y.prima_cas - y.prima_sanatate)
                                                         * y.p_impozit / 100)
                else 0 end as prima_impozit
    from (
        select v.idpers, v.idsectie, v.luna, v.anul, v.marca, v.nume, v.prenume, v.functia, v.denumire,
               v.platesteimpozit, k.tip, k.prima, coalesce(pr.procentimpozit, 0) as p_impozit,
               v.cardprime as prima_card_cont,
               (k.tip = 0 and (v.prima_somaj + v.prima_cas + v.prima_sanatate + v.prima_impozit) <> 0) as stocat,
               v.prima_impozit as impozit_stocat,
               case when k.tip = 0 and (v.prima_somaj + v.prima_cas + v.prima_sanatate + v.prima_impozit) <> 0
                    then v.prima_somaj
                    when v.platestesomaj and not v.pensionar
                    then :schema.zv_r(k.prima * coalesce(pr.procentsomajangajat, 0) / 100) else 0 end as prima_somaj,
               case when k.tip = 0 and (v.prima_somaj + v.prima_cas + v.prima_sanatate + v.prima_impozit) <> 0
                    then v.prima_cas
                    when v.platestecas then :schema.zv_r(k.prima * coalesce(pr.procentcasangajat, 0) / 100)
                    else 0 end as prima_cas,
               case when k.tip = 0 and (v.prima_somaj + v.prima_cas + v.prima_sanatate + v.prima_impozit) <> 0
                    then v.prima_sanatate
                    when v.platestecass then :schema.zv_r(k.prima * coalesce(pr.procentcassangajat, 0) / 100)
                    else 0 end as prima_sanatate
        from :schema.stat_salarii v
        cross join lateral (values (0, v.primabruta), (8, v.primavacanta)) k (tip, prima)
        left join :schema.parametri pr on pr.luna = v.luna and pr.anul = v.anul
    ) y
) x;

create or replace function :schema.calcul_stat_suma(p_idsectie integer, p_luna integer, p_anul integer,
        p_tip integer, p_netpecard integer, p_a integer, p_b integer, p_c integer)
returns table (idpers integer, idsectie integer, marca varchar, nume varchar, prenume varchar, functia varchar,
               denumire varchar, prima numeric, prima_somaj numeric, prima_cas numeric, prima_sanatate numeric,
               prima_impozit numeric, prima_nete numeric, prima_card numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select s.idpers, s.idsectie, s.marca, s.nume, s.prenume, s.functia, s.denumire, s.prima, s.prima_somaj,
               s.prima_cas, s.prima_sanatate, s.prima_impozit, s.prima_nete,
               case when p_netpecard = 1 and s.prima_card_cont > 0 then s.prima_nete
                    else least(s.prima_card_cont, s.prima_nete) end
        from :schema.stat_prime s
        where s.luna = p_luna and s.anul = p_anul and s.tip = case when p_tip = 8 then 8 else 0 end
          and (p_idsectie = 0 or s.idsectie = p_idsectie)
        order by s.nume, s.prenume, s.idpers;
end
$$;

create or replace function :schema.calcul_stat_suma(p_idsectie integer, p_luna integer, p_anul integer,
        p_tip integer, p_netpecard integer, p_a integer, p_b integer)
returns table (idpers integer, idsectie integer, marca varchar, nume varchar, prenume varchar, functia varchar,
               denumire varchar, prima numeric, prima_somaj numeric, prima_cas numeric, prima_sanatate numeric,
               prima_impozit numeric, prima_nete numeric, prima_card numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query select * from :schema.calcul_stat_suma(p_idsectie, p_luna, p_anul, p_tip, p_netpecard, p_a, p_b, 0);
end
$$;

create or replace function :schema.calcul_centralizator_prime(p_luna integer, p_anul integer, p_a integer,
        p_b integer, p_c integer)
returns table (idsectie integer, denumire varchar, prima numeric, prima_somaj numeric, prima_cas numeric,
               prima_sanatate numeric, prima_impozit numeric, prima_nete numeric, prima_card numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select s.idsectie, max(s.denumire)::varchar, sum(s.prima), sum(s.prima_somaj), sum(s.prima_cas),
               sum(s.prima_sanatate), sum(s.prima_impozit), sum(s.prima_nete), sum(s.prima_card)
        from :schema.calcul_stat_suma(0, p_luna, p_anul, 0, 0, 0, 0, 0) s
        where s.prima > 0
        group by s.idsectie order by 2;
end
$$;

-- Incentives: the contributions and tax stored with the row when they were paid apart, else
-- computed on the incentive alone like a separately paid bonus.
create or replace function :schema.calcul_stat_stimulente(p_idsectie integer, p_luna integer, p_anul integer)
returns table (idpers integer, idsectie integer, marca varchar, nume varchar, prenume varchar, functia varchar,
               denumire varchar, stimulente numeric, stimulente_somaj numeric, stimulente_cas numeric,
               stimulente_sanatate numeric, stimulente_impozit numeric, stimulente_nete numeric,
               stimulente_card numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select y.idpers, y.idsectie, y.marca, y.nume, y.prenume, y.functia, y.denumire, y.stimulente, y.so, y.ca,
               y.sa, y.im, y.stimulente - y.so - y.ca - y.sa - y.im, least(y.cardstimulente,
               y.stimulente - y.so - y.ca - y.sa - y.im)
        from (
            select z.*,
                   case when z.stocat then z.stimulente_impozit
                        when z.platesteimpozit then :schema.zv_r((z.stimulente - z.so - z.ca - z.sa) * z.p_impozit / 100)
                        else 0 end as im
            from (
                select v.idpers, v.idsectie, v.marca, v.nume, v.prenume, v.functia, v.denumire, v.stimulente,
                       v.stimulente_impozit, v.cardstimulente, v.platesteimpozit,
                       coalesce(pr.procentimpozit, 0) as p_impozit,
                       (v.stimulente_somaj + v.stimulente_cas + v.stimulente_sanatate + v.stimulente_impozit) <> 0
                           as stocat,
                       case when (v.stimulente_somaj + v.stimulente_cas + v.stimulente_sanatate
                                  + v.stimulente_impozit) <> 0 then v.stimulente_somaj
                            when v.platestesomaj and not v.pensionar
                            then :schema.zv_r(v.stimulente * coalesce(pr.procentsomajangajat, 0) / 100)
                            else 0 end as so,
                       case when (v.stimulente_somaj + v.stimulente_cas + v.stimulente_sanatate
                                  + v.stimulente_impozit) <> 0 then v.stimulente_cas
                            when v.platestecas then :schema.zv_r(v.stimulente * coalesce(pr.procentcasangajat, 0) / 100)
                            else 0 end as ca,
                       case when (v.stimulente_somaj + v.stimulente_cas + v.stimulente_sanatate
                                  + v.stimulente_impozit) <> 0 then v.stimulente_sanatate
                            when v.platestecass
                            then :schema.zv_r(v.stimulente * coalesce(pr.procentcassangajat, 0) / 100)
                            else 0 end as sa
                from :schema.stat_salarii v
                left join :schema.parametri pr on pr.luna = v.luna and pr.anul = v.anul
                where v.luna = p_luna and v.anul = p_anul and (p_idsectie = 0 or v.idsectie = p_idsectie)
            ) z
        ) y
        order by y.nume, y.prenume, y.idpers;
end
$$;

create or replace function :schema.calcul_centralizator_stimulente(p_luna integer, p_anul integer)
returns table (idsectie integer, nume varchar, stimulente numeric, stimulente_somaj numeric,
               stimulente_cas numeric, stimulente_sanatate numeric, stimulente_impozit numeric,
               stimulente_nete numeric, stimulente_card numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select s.idsectie, max(s.denumire)::varchar, sum(s.stimulente), sum(s.stimulente_somaj), sum(s.stimulente_cas),
               sum(s.stimulente_sanatate), sum(s.stimulente_impozit), sum(s.stimulente_nete), sum(s.stimulente_card)
        from :schema.calcul_stat_stimulente(0, p_luna, p_anul) s
        where s.stimulente > 0
        group by s.idsectie order by 2;
end
$$;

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
               debit_urmator numeric)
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
               sum(v.debit_urmator)::numeric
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

-- The bonuses and the deductions of every pay row, as the pay sheet computes them.
create or replace view :schema.sporuri_salarii as
select v.idpers, v.luna, v.anul, v.idsectie, v.denumire as denumiresectie, v.id_punctlucru, v.functia,
       v.marca, v.nume, v.prenume, z.idspor, z.denumire as denumirespor, z.procent, z.suma, z.modcalcul,
       z.nrore, z.permanent, z.sumastat
from :schema.stat_salarii v
cross join lateral :schema.zv_sporuri(v.luna, v.anul, v.idpers, v.orelucrate, v.norma, v.tarifar, v.baza2009) z;

create or replace view :schema.retineri_salarii as
select v.idpers, v.luna, v.anul, v.idsectie, v.denumire as denumiresectie, v.id_punctlucru, v.functia,
       v.marca, v.nume, v.prenume, v.salbrut, v.cas + v.cass + v.somaj + v.impozit as contributii,
       z.idretinere, z.denumire as denumireretinere, z.procent, z.suma, z.prioritate, z.dreptnet,
       z.edesindicat, z.sumastat
from :schema.stat_salarii v
cross join lateral :schema.zv_retineri(v.idpers, v.luna, v.anul, v.salnet - v.avans - v.avansco, v.tarifar,
                                       v.salbaza, v.salbrut, v.salnet, false) z;

-- Bonuses by section (or by job function) and bonus type.
create or replace function :schema.calcul_desfasurator_sporuri(p_luna integer, p_anul integer, p_functie boolean)
returns table (idsectie integer, denumiresectie varchar, idspor integer, denumirespor varchar, sumastat numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select min(g.sectie), min(g.eticheta)::varchar, g.idspor, min(g.denumirespor)::varchar, sum(g.sumastat)
        from (select s.*,
                     case when coalesce(p_functie, false) then null::integer else s.idsectie end as sectie,
                     case when coalesce(p_functie, false) then coalesce(s.functia, '')
                          else coalesce(s.idsectie, 0)::text end as grupa,
                     case when coalesce(p_functie, false) then s.functia else s.denumiresectie end as eticheta
              from :schema.sporuri_salarii s
              where s.luna = p_luna and s.anul = p_anul) g
        group by g.grupa, g.idspor
        order by 2, 4;
end
$$;

-- One deduction type's statement: each employee's amount set (suma) and withheld (sumastat);
-- with p_proportie each withheld amount is shown as its share of the amount set, in percent.
create or replace function :schema.calcul_borderou_retinere(p_luna integer, p_anul integer, p_idretinere integer,
        p_functie boolean, p_proportie boolean)
returns table (idsectie integer, idpers integer, marca varchar, nume varchar, prenume varchar, functia varchar,
               procent numeric, suma numeric, sumastat numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select r.idsectie, r.idpers, r.marca, r.nume, r.prenume, r.functia, r.procent,
               r.suma,
               case when coalesce(p_proportie, false) and r.suma > 0 then round(r.sumastat * 100 / r.suma, 2)
                    else r.sumastat end
        from :schema.retineri_salarii r
        where r.luna = p_luna and r.anul = p_anul and r.idretinere = p_idretinere
        order by case when coalesce(p_functie, false) then r.functia end, r.nume, r.prenume, r.idpers;
end
$$;

-- Totals of each bonus type, for one work point (p_punctlucru > 0) or the whole company; the kind
-- 1 takes the permanent bonuses only, 2 the others, any other value all of them.
create or replace function :schema.calcul_total_sporuri(p_luna integer, p_anul integer, p_tip integer,
        p_punctlucru integer)
returns table (idspor integer, denumirespor varchar, sumastat numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select s.idspor, min(s.denumirespor)::varchar, sum(s.sumastat)
        from :schema.sporuri_salarii s
        where s.luna = p_luna and s.anul = p_anul
          and (coalesce(p_punctlucru, 0) <= 0 or s.id_punctlucru = p_punctlucru)
          and (p_tip not in (1, 2) or s.permanent = (p_tip = 1))
        group by s.idspor order by 2;
end
$$;

-- Totals of each deduction type, for one work point (p_punctlucru > 0) or the company. Kind 100:
-- only the types shown on the transfer list; kind -2: net rights too; otherwise the deductions.
create or replace function :schema.calcul_total_retineri(p_luna integer, p_anul integer, p_tip integer,
        p_punctlucru integer)
returns table (id_retinere integer, denumirespor varchar, sumastat numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select r.idretinere, min(r.denumireretinere)::varchar, sum(r.sumastat)
        from :schema.retineri_salarii r
        join :schema.retineri t on t.id = r.idretinere
        where r.luna = p_luna and r.anul = p_anul
          and (coalesce(p_punctlucru, 0) <= 0 or r.id_punctlucru = p_punctlucru)
          and (p_tip = -2 or not r.dreptnet)
          and (p_tip <> 100 or coalesce(t.apare, false))
        group by r.idretinere order by 2;
end
$$;

-- Deduction totals with their obligation's accounts, for the accounting notes.
create or replace function :schema.calcul_total_retineri_nota(p_luna integer, p_anul integer, p_punctlucru integer)
returns table (id_retinere integer, denumire varchar, suma numeric, id_oblig integer, contd varchar, contc varchar)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select t.id_retinere, t.denumirespor, t.sumastat, o.id, o.contd, o.contc
        from :schema.calcul_total_retineri(p_luna, p_anul, 0, p_punctlucru) t
        left join lateral (select ob.id, ob.contd, ob.contc from :schema.obligatii ob
                           where ob.id_retinere = t.id_retinere order by ob.id limit 1) o on true
        order by t.denumirespor;
end
$$;

-- The deductions to transfer: types shown on the transfer list, with their obligation.
create or replace function :schema.calcul_total_retinere_viramente(p_luna integer, p_anul integer,
        p_punctlucru integer)
returns table (id_retinere integer, denumire varchar, suma numeric, id_oblig integer, beneficiar varchar,
               cont varchar, contd varchar, contc varchar)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select t.id_retinere, t.denumirespor, t.sumastat, o.id, o.beneficiar, o.cont, o.contd, o.contc
        from :schema.calcul_total_retineri(p_luna, p_anul, 100, p_punctlucru) t
        left join lateral (select ob.id, ob.beneficiar, ob.cont, ob.contd, ob.contc from :schema.obligatii ob
                           where ob.id_retinere = t.id_retinere order by ob.id limit 1) o on true
        where t.sumastat <> 0
        order by t.denumirespor;
end
$$;

-- Recapitulation of the month for the budget obligations: the whole payroll, with the parts that
-- fall on the sick-leave pay borne by the employer (suffix _cma) and by the funds (suffix _cmu);
-- the first ten bonus types and twelve deduction types (by id) with their names. p_idsursa > 0
-- takes the sections of that work point (financing source) only; the source kind is accepted for
-- the callers.
create or replace function :schema.calcul_recapitulatie(p_luna integer, p_anul integer, p_idsursa integer,
        p_tipsursa integer)
returns table (
        salbrut numeric,
        salbrut_cma numeric,
        salbrut_cmu numeric,
        somaj numeric,
        somaj_cma numeric,
        somaj_cmu numeric,
        cass numeric,
        cass_cma numeric,
        cass_cmu numeric,
        cas numeric,
        cas_cma numeric,
        cas_cmu numeric,
        impozit numeric,
        impozit_cma numeric,
        impozit_cmu numeric,
        deducere numeric,
        deducere_cma numeric,
        deducere_cmu numeric,
        restplata numeric,
        restplata_cma numeric,
        restplata_cmu numeric,
        cardlichidare numeric,
        cardlichidare_cma numeric,
        cardlichidare_cmu numeric,
        sindicat numeric,
        sindicat_cma numeric,
        sindicat_cmu numeric,
        alteretineri numeric,
        alteretineri_cma numeric,
        alteretineri_cmu numeric,
        retineri1 numeric,
        retineri1_cma numeric,
        retineri1_cmu numeric,
        retineri2 numeric,
        retineri2_cma numeric,
        retineri2_cmu numeric,
        retineri3 numeric,
        retineri3_cma numeric,
        retineri3_cmu numeric,
        retineri4 numeric,
        retineri4_cma numeric,
        retineri4_cmu numeric,
        retineri5 numeric,
        retineri5_cma numeric,
        retineri5_cmu numeric,
        retineri6 numeric,
        retineri6_cma numeric,
        retineri6_cmu numeric,
        retineri7 numeric,
        retineri7_cma numeric,
        retineri7_cmu numeric,
        retineri8 numeric,
        retineri8_cma numeric,
        retineri8_cmu numeric,
        retineri9 numeric,
        retineri9_cma numeric,
        retineri9_cmu numeric,
        retineri10 numeric,
        retineri10_cma numeric,
        retineri10_cmu numeric,
        retineri11 numeric,
        retineri11_cma numeric,
        retineri11_cmu numeric,
        retineri12 numeric,
        retineri12_cma numeric,
        retineri12_cmu numeric,
        cardlichidare1 numeric,
        cardlichidare1_cma numeric,
        cardlichidare1_cmu numeric,
        cardlichidare2 numeric,
        cardlichidare2_cma numeric,
        cardlichidare2_cmu numeric,
        cardlichidare3 numeric,
        cardlichidare3_cma numeric,
        cardlichidare3_cmu numeric,
        sporuri1 numeric,
        sporuri2 numeric,
        sporuri3 numeric,
        sporuri4 numeric,
        sporuri5 numeric,
        sporuri6 numeric,
        sporuri7 numeric,
        sporuri8 numeric,
        sporuri9 numeric,
        sporuri10 numeric,
        dens1 varchar,
        dens2 varchar,
        dens3 varchar,
        dens4 varchar,
        dens5 varchar,
        dens6 varchar,
        dens7 varchar,
        dens8 varchar,
        dens9 varchar,
        dens10 varchar,
        denr1 varchar,
        denr2 varchar,
        denr3 varchar,
        denr4 varchar,
        denr5 varchar,
        denr6 varchar,
        denr7 varchar,
        denr8 varchar,
        denr9 varchar,
        denr10 varchar,
        altesporuri numeric,
        avans numeric,
        avansco numeric,
        diferente numeric,
        penalizari_suma numeric,
        primabruta numeric,
        primaneta numeric,
        salariul13 numeric,
        salnet numeric,
        seflucrat numeric,
        suma_cma numeric,
        suma_cml numeric,
        suma_cmr numeric,
        suma_cmru numeric,
        suma_cmu numeric,
        sumaco numeric,
        sumacumul numeric,
        sumamasterat numeric,
        sumanoapte numeric,
        sumaoresuplim numeric,
        sumaplora numeric,
        venitnet numeric,
        retineri numeric,
        drnete numeric,
        sporuri_total numeric,
        majorari_15 numeric,
        numar bigint)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        with tipr as (select r.id, r.denumire, row_number() over (order by r.id) as k from :schema.retineri r
                      where not coalesce(r.edesindicat, false) and not coalesce(r.dreptnet, false)),
             tips as (select s.id, s.denumire, row_number() over (order by s.id) as k from :schema.sporuri s),
             banci3 as (select b.id, row_number() over (order by b.id) as k from :schema.banci b),
             emp as (select v.*, v.sporuri1 + v.sporuri2 as sporuri_total,
                            v.suma_cmu + v.suma_cmru as cm_a, v.suma_cma + v.suma_cml + v.suma_cmr as cm_u,
                            v.suma_cmu as cm_a_oug, v.suma_cma + v.suma_cml as cm_u_oug,
                            v.suma_cmu + v.suma_cma + v.suma_cml as cm_oug
                     from :schema.stat_salarii v
                     where v.luna = p_luna and v.anul = p_anul
                       and (coalesce(p_idsursa, 0) <= 0 or v.id_punctlucru = p_idsursa)),
             ret as (select r.idpers,
                   coalesce(sum(r.sumastat) filter (where t.k = 1), 0) as retineri1,
                   coalesce(sum(r.sumastat) filter (where t.k = 2), 0) as retineri2,
                   coalesce(sum(r.sumastat) filter (where t.k = 3), 0) as retineri3,
                   coalesce(sum(r.sumastat) filter (where t.k = 4), 0) as retineri4,
                   coalesce(sum(r.sumastat) filter (where t.k = 5), 0) as retineri5,
                   coalesce(sum(r.sumastat) filter (where t.k = 6), 0) as retineri6,
                   coalesce(sum(r.sumastat) filter (where t.k = 7), 0) as retineri7,
                   coalesce(sum(r.sumastat) filter (where t.k = 8), 0) as retineri8,
                   coalesce(sum(r.sumastat) filter (where t.k = 9), 0) as retineri9,
                   coalesce(sum(r.sumastat) filter (where t.k = 10), 0) as retineri10,
                   coalesce(sum(r.sumastat) filter (where t.k = 11), 0) as retineri11,
                   coalesce(sum(r.sumastat) filter (where t.k = 12), 0) as retineri12,
                   coalesce(sum(r.sumastat) filter (where t.k > 12), 0) as alteretineri,
                   coalesce(sum(r.sumastat) filter (where r.edesindicat), 0) as sindicat
                     from :schema.retineri_salarii r
                     left join tipr t on t.id = r.idretinere
                     where r.luna = p_luna and r.anul = p_anul and not r.dreptnet
                       and r.idpers in (select emp.idpers from emp)
                     group by r.idpers),
             spo as (select t.k, s.sumastat from :schema.sporuri_salarii s join tips t on t.id = s.idspor
                     where s.luna = p_luna and s.anul = p_anul and s.idpers in (select emp.idpers from emp)),
             card as (select cl.idpers,
                   :schema.zv_r(sum(cl.sumalichidare) filter (where b.k = 1)) as cardlichidare1,
                   :schema.zv_r(sum(cl.sumalichidare) filter (where b.k = 2)) as cardlichidare2,
                   :schema.zv_r(sum(cl.sumalichidare) filter (where b.k = 3)) as cardlichidare3
                      from :schema.conturilabanci cl join banci3 b on b.id = cl.idbanca
                      where cl.luna = p_luna and cl.anul = p_anul group by cl.idpers),
             e as (select emp.*, coalesce(ret.retineri1, 0) as retineri1, coalesce(ret.retineri2, 0) as retineri2, coalesce(ret.retineri3, 0) as retineri3, coalesce(ret.retineri4, 0) as retineri4, coalesce(ret.retineri5, 0) as retineri5, coalesce(ret.retineri6, 0) as retineri6, coalesce(ret.retineri7, 0) as retineri7, coalesce(ret.retineri8, 0) as retineri8, coalesce(ret.retineri9, 0) as retineri9, coalesce(ret.retineri10, 0) as retineri10, coalesce(ret.retineri11, 0) as retineri11, coalesce(ret.retineri12, 0) as retineri12,
                          coalesce(ret.alteretineri, 0) as alteretineri, coalesce(ret.sindicat, 0) as sindicat,
                          coalesce(card.cardlichidare1, 0) as cardlichidare1, coalesce(card.cardlichidare2, 0) as cardlichidare2, coalesce(card.cardlichidare3, 0) as cardlichidare3
                   from emp left join ret on ret.idpers = emp.idpers left join card on card.idpers = emp.idpers)
        select sum(e.salbrut),
               sum(e.cm_a),
               sum(e.cm_u),
               sum(e.somaj),
               0::numeric,
               0::numeric,
               sum(e.cass),
               0::numeric,
               0::numeric,
               sum(e.cas),
               sum(case when e.baza_cas > 0 and e.cm_oug > 0 then :schema.zv_r(e.cas * e.plusbazacas / e.baza_cas * e.cm_a_oug / e.cm_oug) else 0 end),
               sum(case when e.baza_cas > 0 and e.cm_oug > 0 then :schema.zv_r(e.cas * e.plusbazacas / e.baza_cas * e.cm_u_oug / e.cm_oug) else 0 end),
               sum(e.impozit),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.impozit * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.impozit * e.cm_u / e.salbrut) else 0 end),
               sum(e.deducere),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.deducere * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.deducere * e.cm_u / e.salbrut) else 0 end),
               sum(e.restplata),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.restplata * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.restplata * e.cm_u / e.salbrut) else 0 end),
               sum(e.cardlichidare),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.cardlichidare * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.cardlichidare * e.cm_u / e.salbrut) else 0 end),
               sum(e.sindicat),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.sindicat * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.sindicat * e.cm_u / e.salbrut) else 0 end),
               sum(e.alteretineri),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.alteretineri * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.alteretineri * e.cm_u / e.salbrut) else 0 end),
               sum(e.retineri1),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri1 * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri1 * e.cm_u / e.salbrut) else 0 end),
               sum(e.retineri2),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri2 * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri2 * e.cm_u / e.salbrut) else 0 end),
               sum(e.retineri3),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri3 * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri3 * e.cm_u / e.salbrut) else 0 end),
               sum(e.retineri4),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri4 * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri4 * e.cm_u / e.salbrut) else 0 end),
               sum(e.retineri5),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri5 * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri5 * e.cm_u / e.salbrut) else 0 end),
               sum(e.retineri6),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri6 * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri6 * e.cm_u / e.salbrut) else 0 end),
               sum(e.retineri7),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri7 * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri7 * e.cm_u / e.salbrut) else 0 end),
               sum(e.retineri8),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri8 * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri8 * e.cm_u / e.salbrut) else 0 end),
               sum(e.retineri9),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri9 * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri9 * e.cm_u / e.salbrut) else 0 end),
               sum(e.retineri10),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri10 * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri10 * e.cm_u / e.salbrut) else 0 end),
               sum(e.retineri11),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri11 * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri11 * e.cm_u / e.salbrut) else 0 end),
               sum(e.retineri12),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri12 * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.retineri12 * e.cm_u / e.salbrut) else 0 end),
               sum(e.cardlichidare1),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.cardlichidare1 * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.cardlichidare1 * e.cm_u / e.salbrut) else 0 end),
               sum(e.cardlichidare2),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.cardlichidare2 * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.cardlichidare2 * e.cm_u / e.salbrut) else 0 end),
               sum(e.cardlichidare3),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.cardlichidare3 * e.cm_a / e.salbrut) else 0 end),
               sum(case when e.salbrut <> 0 then :schema.zv_r(e.cardlichidare3 * e.cm_u / e.salbrut) else 0 end),
               coalesce((select sum(x.sumastat) from spo x where x.k = 1), 0),
               coalesce((select sum(x.sumastat) from spo x where x.k = 2), 0),
               coalesce((select sum(x.sumastat) from spo x where x.k = 3), 0),
               coalesce((select sum(x.sumastat) from spo x where x.k = 4), 0),
               coalesce((select sum(x.sumastat) from spo x where x.k = 5), 0),
               coalesce((select sum(x.sumastat) from spo x where x.k = 6), 0),
               coalesce((select sum(x.sumastat) from spo x where x.k = 7), 0),
               coalesce((select sum(x.sumastat) from spo x where x.k = 8), 0),
               coalesce((select sum(x.sumastat) from spo x where x.k = 9), 0),
               coalesce((select sum(x.sumastat) from spo x where x.k = 10), 0),
               (select t.denumire from tips t where t.k = 1)::varchar,
               (select t.denumire from tips t where t.k = 2)::varchar,
               (select t.denumire from tips t where t.k = 3)::varchar,
               (select t.denumire from tips t where t.k = 4)::varchar,
               (select t.denumire from tips t where t.k = 5)::varchar,
               (select t.denumire from tips t where t.k = 6)::varchar,
               (select t.denumire from tips t where t.k = 7)::varchar,
               (select t.denumire from tips t where t.k = 8)::varchar,
               (select t.denumire from tips t where t.k = 9)::varchar,
               (select t.denumire from tips t where t.k = 10)::varchar,
               (select t.denumire from tipr t where t.k = 1)::varchar,
               (select t.denumire from tipr t where t.k = 2)::varchar,
               (select t.denumire from tipr t where t.k = 3)::varchar,
               (select t.denumire from tipr t where t.k = 4)::varchar,
               (select t.denumire from tipr t where t.k = 5)::varchar,
               (select t.denumire from tipr t where t.k = 6)::varchar,
               (select t.denumire from tipr t where t.k = 7)::varchar,
               (select t.denumire from tipr t where t.k = 8)::varchar,
               (select t.denumire from tipr t where t.k = 9)::varchar,
               (select t.denumire from tipr t where t.k = 10)::varchar,
               coalesce((select sum(x.sumastat) from spo x where x.k > 10), 0),
               sum(e.avans),
               sum(e.avansco),
               sum(e.diferente),
               sum(e.penalizari_suma),
               sum(e.primabruta),
               sum(e.primaneta),
               sum(e.salariul13),
               sum(e.salnet),
               sum(e.seflucrat),
               sum(e.suma_cma),
               sum(e.suma_cml),
               sum(e.suma_cmr),
               sum(e.suma_cmru),
               sum(e.suma_cmu),
               sum(e.sumaco),
               sum(e.sumacumul),
               sum(e.sumamasterat),
               sum(e.sumanoapte),
               sum(e.sumaoresuplim),
               sum(e.sumaplora),
               sum(e.venitnet),
               sum(e.retineri),
               sum(e.drnete),
               sum(e.sporuri_total),
               sum(e.suma_majorare_15),
               count(e.idpers)
        from e;
end
$$;

-- The sick-leave pay sheet: the employees with sick-leave pay in the month, the amounts by payer,
-- and the contributions and tax that fall on them (the CAS of the sick-leave CAS base; the tax in
-- proportion to the sick-leave share of the gross). p_asigurari: only the leave paid by the funds.
create or replace function :schema.zv_stat_medicale(p_luna integer, p_anul integer, p_asigurari boolean)
returns table (idpers integer, idsectie integer, marca varchar, nume varchar, prenume varchar, functia varchar,
               salbrut numeric, somaj numeric, cas numeric, cass numeric, impozit numeric, suma_cma numeric,
               suma_cml numeric, suma_cmr numeric, suma_cmru numeric, suma_cmu numeric,
               suma_ingrijire_copil numeric, zilecmbfunass integer, zilecmfambp integer, zilecmriscu integer,
               zilecmu integer, zile_cml integer)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select v.idpers, v.idsectie, v.marca, v.nume, v.prenume, v.functia, x.cm, 0::numeric,
               case when v.baza_cas > 0 then :schema.zv_r(v.cas * least(v.plusbazacas, v.baza_cas) / v.baza_cas
                                                          * x.oug / nullif(v.suma_cmu + v.suma_cma + v.suma_cml, 0))
                    else 0 end,
               0::numeric,
               case when v.salbrut <> 0 then :schema.zv_r(v.impozit * x.cm / v.salbrut) else 0 end,
               v.suma_cma, v.suma_cml, v.suma_cmr,
               case when p_asigurari then 0 else v.suma_cmru end,
               case when p_asigurari then 0 else v.suma_cmu end,
               v.suma_ingrijire_copil, v.zilecmbfunass, v.zilecmfambp,
               case when p_asigurari then 0 else v.zilecmriscu end,
               case when p_asigurari then 0 else v.zilecmu end, v.zile_cml
        from :schema.stat_salarii v
        cross join lateral (
            select case when p_asigurari then v.suma_cma + v.suma_cml + v.suma_cmr
                        else v.suma_cmu + v.suma_cmru + v.suma_cma + v.suma_cml + v.suma_cmr end as cm,
                   case when p_asigurari then v.suma_cma + v.suma_cml
                        else v.suma_cmu + v.suma_cma + v.suma_cml end as oug) x
        where v.luna = p_luna and v.anul = p_anul and x.cm > 0
        order by v.nume, v.prenume, v.idpers;
end
$$;

create or replace function :schema.calcul_stat_medicale(p_luna integer, p_anul integer)
returns table (idpers integer, idsectie integer, marca varchar, nume varchar, prenume varchar, functia varchar,
               salbrut numeric, somaj numeric, cas numeric, cass numeric, impozit numeric, suma_cma numeric,
               suma_cml numeric, suma_cmr numeric, suma_cmru numeric, suma_cmu numeric,
               suma_ingrijire_copil numeric, zilecmbfunass integer, zilecmfambp integer, zilecmriscu integer,
               zilecmu integer, zile_cml integer)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query select * from :schema.zv_stat_medicale(p_luna, p_anul, false);
end
$$;

create or replace function :schema.calcul_stat_medicale_asigurari(p_luna integer, p_anul integer)
returns table (idpers integer, idsectie integer, marca varchar, nume varchar, prenume varchar, functia varchar,
               salbrut numeric, somaj numeric, cas numeric, cass numeric, impozit numeric, suma_cma numeric,
               suma_cml numeric, suma_cmr numeric, suma_cmru numeric, suma_cmu numeric,
               suma_ingrijire_copil numeric, zilecmbfunass integer, zilecmfambp integer, zilecmriscu integer,
               zilecmu integer, zile_cml integer)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query select * from :schema.zv_stat_medicale(p_luna, p_anul, true);
end
$$;

-- Civil-law (tip 1) and copyright (tip 2) contracts of the month: each contribution where the
-- person pays it (the health one on at most plafon_sanatate when set), the tax at the person's
-- rate on the income less the lump-sum deduction (percent in deducere) and the contributions.
create or replace function :schema.calcul_stat_dda(p_luna integer, p_anul integer)
returns table (idpers integer, tip integer, idsectie integer, nume varchar, prenume varchar, cnp varchar,
               dataangajarii date, platestesomaj boolean, idcasaasigurari integer, idbanca integer,
               cont varchar, zile integer, venit numeric, somaj numeric, cas numeric, cass numeric,
               deducere numeric, impozit numeric, salnet numeric, suma_card numeric, restplata numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select y.id, y.tip, y.idsectie, y.nume, y.prenume, y.cnp, y.dataangajarii, y.platestesomaj,
               y.idcasaasigurari, y.idbanca, y.cont, y.zile, y.venit, y.so, y.ca, y.sa, y.ded, y.im,
               y.venit - y.so - y.ca - y.sa - y.im, y.suma_card, y.venit - y.so - y.ca - y.sa - y.im
        from (
            select x.*, :schema.zv_r(greatest(0, x.venit - x.ded - x.so - x.ca - x.sa) * x.pimp / 100) as im
            from (
                select d.id, d.tip, d.idsectie, d.nume, d.prenume, d.cnp, d.dataangajarii,
                       coalesce(d.platestesomaj, false) as platestesomaj, d.idcasaasigurari, d.idbanca,
                       d.cont::varchar as cont, coalesce(s.zile, 0) as zile, coalesce(s.venit, 0) as venit,
                       coalesce(s.suma_card, 0) as suma_card, coalesce(d.procentimpozit, 0) as pimp,
                       :schema.zv_r(coalesce(s.venit, 0) * coalesce(d.deducere, 0) / 100) as ded,
                       case when d.platestesomaj
                            then :schema.zv_r(coalesce(s.venit, 0) * coalesce(pr.procentsomajangajat, 0) / 100)
                            else 0 end as so,
                       case when d.platestepensie
                            then :schema.zv_r(coalesce(s.venit, 0) * coalesce(pr.procentcasangajat, 0) / 100)
                            else 0 end as ca,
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

-- Social-aid beneficiaries of the month with the health contribution on their aid (5.5 %, or
-- 6.5 % when the month's parameters say so), where they pay it.
create or replace function :schema.calcul_stat_ajutor_social(p_luna integer, p_anul integer)
returns table (id integer, nume varchar, prenume varchar, cnp varchar, date_angajarii date,
               idcasaasigurari integer, suma numeric, sanatate numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select a.id, a.nume, a.prenume, a.cnp, a.date_angajarii, a.idcasaasigurari, x.suma,
               case when coalesce(a.plateste_sanatate, false)
                    then :schema.zv_r(x.suma * case when coalesce(pr.sanatate_sase_virgula_cinci, false) then 6.5
                                                    else coalesce(pr.procentcassangajat, 5.5) end / 100)
                    else 0 end
        from :schema.ajutor_social a
        join :schema.stat_social s on s.idpers = a.id and s.luna = p_luna and s.anul = p_anul
        left join :schema.parametri pr on pr.luna = p_luna and pr.anul = p_anul
        cross join lateral (select case when coalesce(s.suma, 0) <> 0 then s.suma else coalesce(a.suma, 0) end as suma) x
        order by a.nume, a.prenume, a.id;
end
$$;

-- Daily average of the sick-leave base from the employee's calculation-base row: the six most
-- recent months with contribution days among the twelve slots (only slots 1 to 6 when the month's
-- option medie_cm_fara_imprumut is set), each month's income taken at most at 12 minimum wages
-- (the minimum wage of that month when its parameters exist, else of the month asked).
create or replace function :schema.calcul_mediecocm(p_idpers integer, p_luna integer, p_anul integer)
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

-- Tidies the month's bonus rows before they are used: amounts left empty become 0, rows of
-- employees without a pay row in the month or of bonus types that no longer exist go, and of two
-- rows of the same employee and bonus type the later one stays.
create or replace function :schema.validare_sporuri(p_luna integer, p_anul integer) returns void
language plpgsql as $$
begin
    update :schema.persoanesporuri set procent = coalesce(procent, 0), suma = coalesce(suma, 0),
           nrore = coalesce(nrore, 0), nrzile = coalesce(nrzile, 0)
    where luna = p_luna and anul = p_anul
      and (procent is null or suma is null or nrore is null or nrzile is null);
    delete from :schema.persoanesporuri ps
    where ps.luna = p_luna and ps.anul = p_anul
      and (not exists (select 1 from :schema.salarizare s
                       where s.idpers = ps.idpers and s.luna = p_luna and s.anul = p_anul)
           or not exists (select 1 from :schema.sporuri sp where sp.id = ps.idspor)
           or exists (select 1 from :schema.persoanesporuri o
                      where o.idpers = ps.idpers and o.idspor = ps.idspor and o.luna = ps.luna
                        and o.anul = ps.anul and o.id > ps.id));
end
$$;

-- Check digit of a personal numeric code (13 digits, CNP) or of a company tax code (2 to 10
-- digits, CUI/CIF); false for anything else.
create or replace function :schema.check_cui(p_cod text) returns boolean
language plpgsql immutable as $$
declare
    v text := btrim(coalesce(p_cod, ''));
    s integer := 0;
    c integer;
    k text;
    i integer;
    n integer;
begin
    if v !~ '^[0-9]+$' then
        return false;
    end if;
    n := length(v);
    if n = 13 then
        k := '279146358279';
        for i in 1..12 loop
            s := s + substr(v, i, 1)::integer * substr(k, i, 1)::integer;
        end loop;
        c := s % 11;
        if c = 10 then c := 1; end if;
        return c = substr(v, 13, 1)::integer;
    elsif n between 2 and 10 then
        k := lpad('753217532', 9, '0');
        v := lpad(v, 10, '0');
        for i in 1..9 loop
            s := s + substr(v, i, 1)::integer * substr(k, i, 1)::integer;
        end loop;
        c := (s * 10) % 11;
        if c = 10 then c := 0; end if;
        return c = substr(v, 10, 1)::integer;
    end if;
    return false;
end
$$;

-- Makes sure the public holiday calendar has a row for every day of the month of p_data (text
-- 'Y-M-D'); days added are not holidays. The integer is accepted for the callers.
create or replace function :schema.sarbatori(p_data text, p_tip integer) returns void
language plpgsql as $$
declare
    v_inceput date := date_trunc('month', p_data::date)::date;
begin
    insert into public.sarbatori (data, sarbatoare)
    select z::date, false
    from generate_series(v_inceput, (v_inceput + interval '1 month' - interval '1 day')::date, interval '1 day') z
    where not exists (select 1 from public.sarbatori s where s.data = z::date);
end
$$;
