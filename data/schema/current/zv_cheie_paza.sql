-- zv_cheie_paza: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0090-chei-neschimbate.sql, line 8
create or replace function :schema.zv_cheie_paza() returns trigger language plpgsql
set search_path = pg_catalog, pg_temp as $$
begin
    if new.id is distinct from old.id
       and current_user <> (select pg_catalog.pg_get_userbyid(c.relowner) from pg_catalog.pg_class c where c.oid = tg_relid)
       and not coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = current_user), false) then
        raise exception 'Cheia unui rand din "%" nu se schimba.', tg_table_name using errcode = '42501';
    end if;
    return new;
end
$$;

-- step 0001.0090-chei-neschimbate.sql, line 20
do $$
declare
    t pg_catalog.text;
begin
    foreach t in array array['personal', 'retineri'] loop
        execute pg_catalog.format('drop trigger if exists zv_cheie_paza on :schema.%I', t);
        execute pg_catalog.format('create trigger zv_cheie_paza before update of id on :schema.%I for each row '
                                  'when (new.id is distinct from old.id) execute function :schema.zv_cheie_paza()', t);
    end loop;
end
$$;
