-- zv_divizor_grila: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0056-alte-sume.sql, line 24
create or replace function :schema.zv_divizor_grila(p_idgrila integer) returns integer
language sql immutable as $$
    select case p_idgrila when 2 then 36 when 3 then 44 when 4 then 44 when 5 then 44 when 6 then 44 else 28 end
$$;
