-- calcul_stat_stimulente: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0017-venit_separat.sql, line 477
-- Incentives: the contributions and tax stored with the row when they were paid apart, else the
-- difference between the month's figures with and without them (zv_venit_separat).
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
            select v.idpers, v.idsectie, v.marca, v.nume, v.prenume, v.functia, v.denumire, v.stimulente,
                   v.cardstimulente,
                   case when z.stocat then v.stimulente_somaj else coalesce(s.somaj, 0) end as so,
                   case when z.stocat then v.stimulente_cas else coalesce(s.cas, 0) end as ca,
                   case when z.stocat then v.stimulente_sanatate else coalesce(s.cass, 0) end as sa,
                   case when z.stocat then v.stimulente_impozit else coalesce(s.impozit, 0) end as im
            from :schema.stat_salarii v
            cross join lateral (
                select (v.stimulente_somaj + v.stimulente_cas + v.stimulente_sanatate + v.stimulente_impozit) <> 0
                           as stocat) z
            left join lateral :schema.zv_venit_separat(v.luna, v.anul, v.stimulente, v.baza_somaj, v.baza_minima,
                    v.plusbazacas, v.platestecas, v.platestecass, v.platestesomaj and not v.pensionar,
                    v.cas, v.cass, v.somaj, v.salbrut, v.tichete_impozabile + v.cadou_impozabil,
                    v.arefunctiedebaza, v.nrdependenti, v.deducere, v.venitnet, v.baza_fara_sindicat,
                    v.sindicat_deductibil, v.platesteimpozit, v.debit_impozit, v.impozit) s
                on not z.stocat and v.stimulente <> 0
            where v.luna = p_luna and v.anul = p_anul and (p_idsectie = 0 or v.idsectie = p_idsectie)
        ) y
        order by y.nume, y.prenume, y.idpers;
end
$$;
