-- retineri_salarii: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0008-calcul_sumare.sql, line 388
create or replace view :schema.retineri_salarii as
select v.idpers, v.luna, v.anul, v.idsectie, v.denumire as denumiresectie, v.id_punctlucru, v.functia,
       v.marca, v.nume, v.prenume, v.salbrut, v.cas + v.cass + v.somaj + v.impozit as contributii,
       z.idretinere, z.denumire as denumireretinere, z.procent, z.suma, z.prioritate, z.dreptnet,
       z.edesindicat, z.sumastat
from :schema.stat_salarii v
cross join lateral :schema.zv_retineri(v.idpers, v.luna, v.anul, v.salnet - v.avans - v.avansco, v.tarifar,
                                       v.salbaza, v.salbrut, v.salnet, false) z;
