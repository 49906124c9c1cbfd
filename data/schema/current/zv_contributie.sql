-- zv_contributie: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0077-stat-calcul-o-data.sql, line 15
-- An employee's contribution as in step 0001.0062: 0 when not due, at least one leu on a base above
-- 0, else the base times the rate rounded to the leu; the amount is rounded once. With a rate
-- above 0 and a base above 0 the rounded amount is never below 0, so the higher of it and 1 is the
-- rounded amount, or 1 when it rounds to 0.
create or replace function :schema.zv_contributie(p_datorata boolean, p_baza numeric, p_procent numeric)
returns numeric language sql immutable parallel safe as $$
    select case when not (coalesce(p_datorata, false) and coalesce(p_procent, 0) > 0) then 0
                when coalesce(p_baza, 0) > 0 then greatest(:schema.zv_r(p_baza * p_procent / 100), 1)
                else :schema.zv_r(p_baza * p_procent / 100) end
$$;
