-- stat_prime: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0019-prime_separate.sql, line 50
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
