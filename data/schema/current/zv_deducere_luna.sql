-- zv_deducere_luna: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0017-venit_separat.sql, line 36
-- The personal deduction of the month at the main job, at most the income it comes off (p_venit:
-- the net income plus the taxable items outside the gross), rounded to the leu.
create or replace function :schema.zv_deducere_luna(p_functiedebaza boolean, p_anul integer, p_vbl numeric,
        p_dependenti integer, p_deducere numeric, p_venit numeric)
returns numeric language sql immutable parallel safe as $$
    select case when coalesce(p_functiedebaza, false)
                then :schema.zv_r(least(:schema.zv_deducere(p_anul, p_vbl, p_dependenti, p_deducere),
                                        greatest(0, p_venit)))
                else 0 end
$$;
