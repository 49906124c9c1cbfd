-- zv_intreg: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0086-deschidere-o-data.sql, line 13
-- A whole number as the opening rounds it: half to even, an empty value 0.
create or replace function :schema.zv_intreg(p numeric) returns numeric language sql immutable as $$
    select case when p is null then 0
                when pg_catalog.scale(p) = 0 then p
                when pg_catalog.abs(p - pg_catalog.trunc(p)) = 0.5 and pg_catalog.mod(pg_catalog.trunc(p), 2) = 0
                    then pg_catalog.trunc(p)
                else pg_catalog.round(p) end
$$;
