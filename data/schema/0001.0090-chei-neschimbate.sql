-- The key of an employee (`personal.id`) and of a deduction type (`retineri.id`) is never changed
-- but by the owner of the company (its functions) and the server's administrator: the rules of
-- the closed months and of the payroll's part of the pay rows let the rows of an employee, or of a
-- deduction type, that is gone be removed with him, and a key moved away for the length of a
-- transaction would have made a kept employee's closed months, or the payroll's amounts, look
-- like his. Refused: 42501. A row written back whole with its key as it was passes.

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
