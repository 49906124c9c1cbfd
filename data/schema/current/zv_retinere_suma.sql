-- zv_retinere_suma: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0007-calcul_stat.sql, line 81
-- Amount of one deduction before its limit: a percent of its base (0 tariff salary, 1 base salary,
-- 2 gross salary, 3 net salary) or a sum.
create or replace function :schema.zv_retinere_suma(p_einprocent boolean, p_procent numeric, p_suma numeric,
        p_seaplicala integer, p_tarifar numeric, p_salbaza numeric, p_salbrut numeric, p_salnet numeric)
returns numeric language sql immutable parallel safe as $$
    select :schema.zv_r(case when p_einprocent then coalesce(p_procent, 0) *
                                 (case p_seaplicala when 1 then p_salbaza when 2 then p_salbrut
                                                    when 3 then p_salnet else p_tarifar end) / 100
                             else coalesce(p_suma, 0) end)
$$;
