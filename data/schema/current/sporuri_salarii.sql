-- sporuri_salarii: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0008-calcul_sumare.sql, line 381
-- The bonuses and the deductions of every pay row, as the pay sheet computes them.
create or replace view :schema.sporuri_salarii as
select v.idpers, v.luna, v.anul, v.idsectie, v.denumire as denumiresectie, v.id_punctlucru, v.functia,
       v.marca, v.nume, v.prenume, z.idspor, z.denumire as denumirespor, z.procent, z.suma, z.modcalcul,
       z.nrore, z.permanent, z.sumastat
from :schema.stat_salarii v
cross join lateral :schema.zv_sporuri(v.luna, v.anul, v.idpers, v.orelucrate, v.norma, v.tarifar, v.baza2009) z;
