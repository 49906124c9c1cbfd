-- zv_deschidere_foaie_paza: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0087-deschidere-foaie-alaturi.sql, line 29
create or replace function :schema.zv_deschidere_foaie_paza() returns trigger language plpgsql
set search_path = pg_catalog, pg_temp as $$
begin
    if not exists (select from pg_catalog.pg_class c join pg_catalog.pg_roles r on r.oid = c.relowner
                   where c.oid = tg_relid and r.rolname = current_user)
       and not coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = current_user), false) then
        raise exception 'Foaia deschiderii lunii se scrie numai prin functia proprietarului firmei.' using errcode = '42501';
    end if;
    return null;
end
$$;

-- step 0001.0087-deschidere-foaie-alaturi.sql, line 41
create trigger zv_deschidere_foaie_paza before insert or update or delete or truncate on :schema.zv_deschidere_foaie
    for each statement execute function :schema.zv_deschidere_foaie_paza();
