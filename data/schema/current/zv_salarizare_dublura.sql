-- zv_salarizare_dublura: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0089-luna-inchisa-marci.sql, line 38
-- Whether a pay row of the employee, month and year of the deleted pay row p_vechi with a smaller
-- key is there.
create or replace function :schema.zv_salarizare_dublura(p_vechi jsonb) returns boolean
language sql stable set search_path = pg_catalog, pg_temp as $$
    select exists (select from :schema.salarizare d
                    where d.idpers = (p_vechi ->> 'idpers')::pg_catalog.int8 and d.luna = (p_vechi ->> 'luna')::pg_catalog.int4
                      and d.anul = (p_vechi ->> 'anul')::pg_catalog.int4 and d.id < (p_vechi ->> 'id')::pg_catalog.int8)
$$;
