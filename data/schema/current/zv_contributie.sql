-- zv_contributie: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0062-contributie-minima.sql, line 5
-- An employee's contribution on a base above 0 is at least one leu, as the convention payments'
-- (zv_contributie_dda) and the employer's amounts already are: a day's pay of a departure on the
-- first day (90 lei) withholds 1 leu of unemployment contribution, not 0, and the declaration's
-- insured amount is round(base x rate) with that minimum, as the authority's kit computes it.
create or replace function :schema.zv_contributie(p_datorata boolean, p_baza numeric, p_procent numeric)
returns numeric language sql immutable parallel safe as $$
    select case when not (coalesce(p_datorata, false) and coalesce(p_procent, 0) > 0) then 0
                when :schema.zv_r(p_baza * p_procent / 100) = 0 and coalesce(p_baza, 0) > 0 then 1
                else :schema.zv_r(p_baza * p_procent / 100) end
$$;
