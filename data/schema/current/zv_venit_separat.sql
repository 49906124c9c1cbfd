-- zv_venit_separat: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0017-venit_separat.sql, line 48
-- The contributions and tax of income paid apart (p_suma, salary income of the contract in the
-- month): those of the month's total less those of the pay sheet row (the other arguments, as
-- stat_salarii gives them). The union dues and the tax debt stay with the pay sheet.
create or replace function :schema.zv_venit_separat(p_luna integer, p_anul integer, p_suma numeric,
        p_baza_somaj numeric, p_baza_minima numeric, p_plusbazacas numeric,
        p_platestecas boolean, p_platestecass boolean, p_platestesomaj boolean,
        p_cas numeric, p_cass numeric, p_somaj numeric, p_salbrut numeric, p_alte_impozabile numeric,
        p_functiedebaza boolean, p_dependenti integer, p_deducere numeric, p_venitnet numeric,
        p_baza_fara_sindicat numeric, p_sindicat numeric, p_platesteimpozit boolean, p_debit_impozit numeric,
        p_impozit numeric)
returns table (somaj numeric, cas numeric, cass numeric, impozit numeric)
language sql stable as $$
    select c.so, c.ca, c.sa,
           :schema.zv_impozit(p_platesteimpozit,
                              greatest(0, p_baza_fara_sindicat + (n.venitnet - p_venitnet) - (n.deducere - p_deducere)
                                          - p_sindicat),
                              x.r_impozit, p_debit_impozit) - p_impozit
    from (select coalesce(max(pr.salmediu), 0) as r_salmediu, coalesce(max(pr.procentcasangajat), 0) as r_cas,
                 coalesce(max(pr.procentcassangajat), 0) as r_cass, coalesce(max(pr.procentsomajangajat), 0) as r_so,
                 coalesce(max(pr.procentimpozit), 0) as r_impozit, coalesce(max(pr.deducerepersonala), 0) as r_ded
          from :schema.parametri pr where pr.luna = p_luna and pr.anul = p_anul) x
    cross join lateral (
        select :schema.zv_contributie(p_platestesomaj, p_baza_somaj + coalesce(p_suma, 0), x.r_so) - p_somaj as so,
               :schema.zv_contributie(p_platestecas, :schema.zv_baza_cas(p_luna, p_anul,
                                          p_baza_somaj + coalesce(p_suma, 0), p_baza_minima, p_plusbazacas,
                                          x.r_salmediu), x.r_cas) - p_cas as ca,
               :schema.zv_contributie(p_platestecass, :schema.zv_baza_cass(p_luna, p_anul,
                                          p_baza_somaj + coalesce(p_suma, 0), p_baza_minima, x.r_salmediu),
                                      x.r_cass) - p_cass as sa) c
    cross join lateral (
        select p_venitnet + coalesce(p_suma, 0) - c.so - c.ca - c.sa as venitnet) n0
    cross join lateral (
        select n0.venitnet,
               :schema.zv_deducere_luna(p_functiedebaza, p_anul, p_salbrut + p_alte_impozabile + coalesce(p_suma, 0),
                                        p_dependenti, x.r_ded, n0.venitnet + p_alte_impozabile) as deducere) n
$$;
