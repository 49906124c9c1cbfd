-- zv_spor_stat: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0010-calcul_stat_multime.sql, line 71
-- The bonus on the pay sheet: a fixed sum whole; a percent bonus for the hours worked (modcalcul
-- 0) or for its own hours (modcalcul 1) out of the month's norm; rounded to the leu.
create or replace function :schema.zv_spor_stat(p_modcalcul integer, p_procent numeric, p_intreaga numeric,
        p_nrore numeric, p_ore numeric, p_norma numeric)
returns numeric language sql immutable parallel safe as $$
    select :schema.zv_r(case when coalesce(p_modcalcul, 0) = 2 or coalesce(p_procent, 0) = 0 then p_intreaga
                             when coalesce(p_norma, 0) > 0
                             then p_intreaga * (case when p_modcalcul = 1 then coalesce(p_nrore, 0)
                                                     else coalesce(p_ore, 0) end) / p_norma
                             else 0 end)
$$;
