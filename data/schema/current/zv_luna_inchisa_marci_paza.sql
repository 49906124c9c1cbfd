-- zv_luna_inchisa_marci_paza: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0064-luna-inchisa-marca.sql, line 38
-- Only the owner of the table (the company's, through its function) or the server's administrator
-- writes a mark, whatever the grants of the table.
create or replace function :schema.zv_luna_inchisa_marci_paza() returns trigger language plpgsql
set search_path = pg_catalog, pg_temp as $$
begin
    if not exists (select from pg_catalog.pg_class c join pg_catalog.pg_roles r on r.oid = c.relowner
                   where c.oid = tg_relid and r.rolname = current_user)
       and not coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = current_user), false) then
        raise exception 'Semnul lunii inchise se da numai prin functia proprietarului firmei.' using errcode = '42501';
    end if;
    return case when tg_op = 'DELETE' then old else new end;
end
$$;

-- step 0001.0064-luna-inchisa-marca.sql, line 50
create trigger zv_luna_inchisa_marci_paza before insert or update or delete on :schema.zv_luna_inchisa_marci
    for each row execute function :schema.zv_luna_inchisa_marci_paza();
