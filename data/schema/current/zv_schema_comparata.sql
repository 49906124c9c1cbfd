-- zv_schema_comparata: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0048-stat-diferente.sql, line 10
create or replace function :schema.zv_schema_comparata(p_schema text) returns text
language plpgsql stable as $$
begin
    if p_schema is null or p_schema !~ '^zovirav[0-9]{4}$'
       or not exists (select 1 from pg_namespace n where n.nspname = p_schema) then
        raise exception 'Schema % nu este o schema de firma', coalesce(p_schema, '');
    end if;
    return p_schema;
end $$;
