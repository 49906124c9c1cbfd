-- The bonuses paid apart (the bonus primabruta and the holiday bonus primavacanta) are salary
-- income of the month and already part of the pay sheet's gross. Their statement charges the
-- share of the month's contributions and tax that the bonus brings: the sheet's figures less
-- those of the same month without the bonus, so that the CAS cap, the minimum base and the
-- personal deduction's gross act on the month's total, as for the incentives paid apart.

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

-- Separately paid bonuses (kind 0: the bonus primabruta; kind 8: the holiday bonus primavacanta).
-- Contributions and tax are those stored with the row when the bonus was paid apart, else the
-- share of the month's figures that the bonus brings (zv_suma_inclusa).
create or replace view :schema.stat_prime as
select x.*, x.prima - x.prima_somaj - x.prima_cas - x.prima_sanatate - x.prima_impozit as prima_nete
from (
    select v.idpers, v.idsectie, v.luna, v.anul, v.marca, v.nume, v.prenume, v.functia, v.denumire,
           v.platesteimpozit, k.tip, k.prima, coalesce(pr.procentimpozit, 0) as p_impozit,
           v.cardprime as prima_card_cont, z.stocat, v.prima_impozit as impozit_stocat,
           case when z.stocat then v.prima_somaj else coalesce(s.somaj, 0) end as prima_somaj,
           case when z.stocat then v.prima_cas else coalesce(s.cas, 0) end as prima_cas,
           case when z.stocat then v.prima_sanatate else coalesce(s.cass, 0) end as prima_sanatate,
           case when z.stocat then v.prima_impozit else coalesce(s.impozit, 0) end as prima_impozit
    from :schema.stat_salarii v
    cross join lateral (values (0, v.primabruta), (8, v.primavacanta)) k (tip, prima)
    cross join lateral (
        select k.tip = 0 and (v.prima_somaj + v.prima_cas + v.prima_sanatate + v.prima_impozit) <> 0 as stocat) z
    left join :schema.parametri pr on pr.luna = v.luna and pr.anul = v.anul
    left join lateral :schema.zv_suma_inclusa(v.luna, v.anul, k.prima, v.baza_somaj, v.cadou_contributii,
            v.baza_minima, v.plusbazacas, v.platestecas, v.platestecass, v.platestesomaj and not v.pensionar,
            v.cas, v.cass, v.somaj, v.salbrut, v.tichete_impozabile + v.cadou_impozabil,
            v.arefunctiedebaza, v.nrdependenti, v.deducere, v.venitnet, v.baza_fara_sindicat,
            v.sindicat_deductibil, v.platesteimpozit, v.debit_impozit, v.impozit) s
        on not z.stocat and k.prima <> 0
) x;
