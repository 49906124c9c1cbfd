-- null2numeric: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0007-calcul_stat.sql, line 11
create or replace function :schema.null2numeric(x numeric) returns numeric
language sql immutable parallel safe as $$ select coalesce(x, 0) $$;
