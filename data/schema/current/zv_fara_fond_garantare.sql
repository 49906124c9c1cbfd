-- zv_fara_fond_garantare: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0060-garantare-institutii.sql, line 8
-- Whether a month of this salary type (parametri.tipsalarizare) pays no wage-guarantee fund.
create or replace function :schema.zv_fara_fond_garantare(p_tipsalarizare integer)
returns boolean
language sql immutable as $$
    select coalesce(p_tipsalarizare, 0) in (1, 2, 3, 4)
$$;
