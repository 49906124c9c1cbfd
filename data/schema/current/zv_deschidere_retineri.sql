-- zv_deschidere_retineri: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0079-deschidere-proprietar.sql, line 193
create or replace function :schema.zv_deschidere_retineri(p_luna integer, p_anul integer) returns void language plpgsql
security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    v_inchisa constant pg_catalog.int4 := :schema.zv_deschidere_luna(p_luna, p_anul);
    v_anul constant pg_catalog.int4 := (v_inchisa - 1) / 12;
    v_luna constant pg_catalog.int4 := v_inchisa - v_anul * 12;
    v_anul_nou constant pg_catalog.int4 := v_inchisa / 12;
    v_luna_nou constant pg_catalog.int4 := v_inchisa + 1 - v_anul_nou * 12;
begin
    delete from :schema.persoaneretineri r
     where r.luna = v_luna_nou and r.anul = v_anul_nou and r.idpers in (select p.id from :schema.personal p);
    insert into :schema.persoaneretineri (idpers, luna, anul, idretinere, procent, suma)
    select r.idpers, v_luna_nou, v_anul_nou, :schema.zv_intreg(r.idretinere), coalesce(r.procent, 0), :schema.zv_intreg(r.suma)
      from :schema.persoaneretineri r
     where r.luna = v_luna and r.anul = v_anul and r.idpers in (select p.id from :schema.personal p)
       and r.idretinere in (select t.id from :schema.retineri t where t.sepastreaza)
     order by r.idpers, r.id;
end
$$;
