-- zv_deducere_vbl: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0061-cifre-lege.sql, line 262
-- The gross the deduction is read at (from 2016 rounded to the leu) and the full deduction of
-- the base with the dependants; the deduction's table changes with the year, so its figures are
-- those of January of the year.
create or replace function :schema.zv_deducere_vbl(p_anul integer, p_vbl numeric)
returns numeric language sql immutable parallel safe as $$
    select case when :schema.zv_cifra('deducere_vbl_la_leu', p_anul, 1) = 1 then floor(coalesce(p_vbl, 0) + 0.5)
                else coalesce(p_vbl, 0) end
$$;
