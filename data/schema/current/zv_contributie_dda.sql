-- zv_contributie_dda: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0014-calcul_stat_dda.sql, line 10
-- A contribution of the civil-contract sheet: R(base x rate), 1 leu when that is 0 on a base
-- that is not 0; 0 when it is not due.
create or replace function :schema.zv_contributie_dda(p_datorat boolean, p_baza numeric, p_procent numeric)
returns numeric language sql immutable parallel safe as $$
    select case when not coalesce(p_datorat, false) then 0
                when :schema.zv_r(coalesce(p_baza, 0) * coalesce(p_procent, 0) / 100) = 0 and coalesce(p_baza, 0) > 0
                then 1
                else :schema.zv_r(coalesce(p_baza, 0) * coalesce(p_procent, 0) / 100) end
$$;
