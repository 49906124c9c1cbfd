-- zv_suma_inclusa: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0019-prime_separate.sql, line 11
-- The contributions and tax that an amount held in the pay sheet row (p_suma) brings: those of
-- the row (the other arguments, as stat_salarii gives them) less those of the same row without
-- it. The union dues, the sick-leave CAS base, the minimum base and the tax debt stay as the
-- row has them.
create or replace function :schema.zv_suma_inclusa(p_luna integer, p_anul integer, p_suma numeric,
        p_baza_somaj numeric, p_cadou_contributii numeric, p_baza_minima numeric, p_plusbazacas numeric,
        p_platestecas boolean, p_platestecass boolean, p_platestesomaj boolean,
        p_cas numeric, p_cass numeric, p_somaj numeric, p_salbrut numeric, p_alte_impozabile numeric,
        p_functiedebaza boolean, p_dependenti integer, p_deducere numeric, p_venitnet numeric,
        p_baza_fara_sindicat numeric, p_sindicat numeric, p_platesteimpozit boolean, p_debit_impozit numeric,
        p_impozit numeric)
returns table (somaj numeric, cas numeric, cass numeric, impozit numeric)
language sql stable as $$
    select p_somaj - c.so, p_cas - c.ca, p_cass - c.sa,
           p_impozit - :schema.zv_impozit(p_platesteimpozit,
                                          greatest(0, p_baza_fara_sindicat + (n.venitnet - p_venitnet)
                                                      - (n.deducere - p_deducere) - p_sindicat),
                                          x.r_impozit, p_debit_impozit)
    from (select coalesce(max(pr.salmediu), 0) as r_salmediu, coalesce(max(pr.procentcasangajat), 0) as r_cas,
                 coalesce(max(pr.procentcassangajat), 0) as r_cass, coalesce(max(pr.procentsomajangajat), 0) as r_so,
                 coalesce(max(pr.procentimpozit), 0) as r_impozit, coalesce(max(pr.deducerepersonala), 0) as r_ded
          from :schema.parametri pr where pr.luna = p_luna and pr.anul = p_anul) x
    -- the salary part of the contribution bases without the amount (never below 0, as the row's)
    cross join lateral (
        select greatest(0, p_baza_somaj - coalesce(p_cadou_contributii, 0) - coalesce(p_suma, 0))
               + coalesce(p_cadou_contributii, 0) as baza) b
    cross join lateral (
        select :schema.zv_contributie(p_platestesomaj, b.baza, x.r_so) as so,
               :schema.zv_contributie(p_platestecas, :schema.zv_baza_cas(p_luna, p_anul, b.baza, p_baza_minima,
                                                                         p_plusbazacas, x.r_salmediu), x.r_cas) as ca,
               :schema.zv_contributie(p_platestecass, :schema.zv_baza_cass(p_luna, p_anul, b.baza, p_baza_minima,
                                                                           x.r_salmediu), x.r_cass) as sa) c
    cross join lateral (
        select p_salbrut - coalesce(p_suma, 0) - c.so - c.ca - c.sa as venitnet) n0
    cross join lateral (
        select n0.venitnet,
               :schema.zv_deducere_luna(p_functiedebaza, p_anul, p_salbrut + p_alte_impozabile - coalesce(p_suma, 0),
                                        p_dependenti, x.r_ded, n0.venitnet + p_alte_impozabile) as deducere) n
$$;
