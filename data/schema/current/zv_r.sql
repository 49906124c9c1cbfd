-- zv_r: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0007-calcul_stat.sql, line 8
-- Half-up rounding to the leu: 73.50 -> 74, 73.49 -> 73.
create or replace function :schema.zv_r(x numeric) returns numeric
language sql immutable parallel safe as $$ select floor(coalesce(x, 0) + 0.5) $$;
