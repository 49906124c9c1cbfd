-- zv_st_neimpozabil: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0013-calcul_reguli.sql, line 30
-- Technical-unemployment pay that is not taxed (the timesheet's imp_st not set): the pay less
-- the employee contributions charged on it (p_procent: the sum of the rates the employee pays,
-- when the pay carries contributions, cs_st), taken out of the taxable base.
create or replace function :schema.zv_st_neimpozabil(p_imp_st boolean, p_suma_st numeric, p_cs_st boolean,
        p_procent numeric)
returns numeric language sql immutable parallel safe as $$
    select case when coalesce(p_imp_st, false) or coalesce(p_suma_st, 0) = 0 then 0
                else p_suma_st - case when coalesce(p_cs_st, false)
                                      then :schema.zv_r(p_suma_st * coalesce(p_procent, 0) / 100) else 0 end end
$$;
