-- zv_deschidere_rezultate: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0077-deschidere-proprietar.sql, line 59
create or replace function :schema.zv_deschidere_rezultate(p_luna integer, p_anul integer, p_ordonare integer)
returns void language plpgsql
security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    v_inchisa constant pg_catalog.int4 := :schema.zv_deschidere_luna(p_luna, p_anul);
    v_anul constant pg_catalog.int4 := (v_inchisa - 1) / 12;
    v_luna constant pg_catalog.int4 := v_inchisa - v_anul * 12;
    v_sectii pg_catalog.int4[];
begin
    v_sectii := array(select s.id from :schema.sectii s where coalesce(s.tip, 0) <> 0 order by s.denumire, s.id);
    drop table if exists pg_temp.zv_rezultate;
    create temp table zv_rezultate (like :schema.stat_salarii) on commit drop;
    if pg_catalog.cardinality(v_sectii) > 0 then
        insert into pg_temp.zv_rezultate
        select r.* from :schema.calcul_stat_sectii(v_sectii, v_luna, v_anul, p_ordonare) r
          join pg_catalog.unnest(v_sectii) with ordinality s(id, k) on s.id = r.idsectie
         order by s.k, case when p_ordonare = 1 then r.ordine end, r.nume, r.prenume, r.idpers;
    end if;
    execute pg_catalog.format('grant select on pg_temp.zv_rezultate to %I', session_user);
end
$$;
