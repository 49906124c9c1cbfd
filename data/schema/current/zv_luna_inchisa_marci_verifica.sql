-- zv_luna_inchisa_marci_verifica: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0064-luna-inchisa-marca.sql, line 54
-- At the commit of a month opening's transaction: the company has left the month it was in.
create or replace function :schema.zv_luna_inchisa_marci_verifica() returns trigger language plpgsql
security definer set search_path = pg_catalog, pg_temp as $$
declare
    v_luna integer;
begin
    if new.motiv <> 'deschidere' or pg_catalog.to_regclass('public.scheme_zovirav') is null
       or not pg_catalog.has_table_privilege('public.scheme_zovirav', 'select') then
        return null;
    end if;
    select s.anul * 12 + s.luna into v_luna from public.scheme_zovirav s where s.nume = tg_table_schema;
    if v_luna is not null and v_luna <= new.luna_firmei then
        raise exception 'Deschiderea lunii nu a mutat firma in luna urmatoare: lunile inchise raman inchise.'
            using errcode = 'ZV001';
    end if;
    return null;
end
$$;

-- step 0001.0064-luna-inchisa-marca.sql, line 72
create constraint trigger zv_luna_inchisa_marci_verifica after insert on :schema.zv_luna_inchisa_marci
    deferrable initially deferred for each row execute function :schema.zv_luna_inchisa_marci_verifica();
