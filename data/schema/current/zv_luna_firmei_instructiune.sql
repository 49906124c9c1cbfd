-- zv_luna_firmei_instructiune: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0072-luna-inchisa-instructiune.sql, line 24
create or replace function :schema.zv_luna_firmei_instructiune() returns trigger language plpgsql as $$
declare
    v_luna pg_catalog.int4;
begin
    if not (coalesce(pg_catalog.current_setting('zovirav.luna_inchisa_permisa', true), '') = 'da'
            and coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = session_user), false))
       and pg_catalog.to_regclass('public.scheme_zovirav') is not null then
        select s.anul * 12 + s.luna into v_luna from public.scheme_zovirav s where s.nume = tg_table_schema;
    end if;
    perform pg_catalog.set_config('zovirav.luna_firmei_' || tg_table_schema, coalesce(v_luna, 0)::pg_catalog.text, true);
    return null;
end
$$;
