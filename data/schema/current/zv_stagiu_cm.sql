-- zv_stagiu_cm: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0061-cifre-lege.sql, line 187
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
              >= :schema.zv_cifra('stagiu_cm_luni', p_anul, p_luna)
$$;
