-- zv_spor_intreaga: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0010-calcul_stat_multime.sql, line 62
-- A bonus for the whole month: a fixed sum (modcalcul 2, or no percent) or its percent of p_baza.
create or replace function :schema.zv_spor_intreaga(p_modcalcul integer, p_procent numeric, p_suma numeric,
        p_baza numeric)
returns numeric language sql immutable parallel safe as $$
    select case when coalesce(p_modcalcul, 0) = 2 or coalesce(p_procent, 0) = 0 then coalesce(p_suma, 0)
                else p_procent * p_baza / 100 end
$$;
