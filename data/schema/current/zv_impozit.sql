-- zv_impozit: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0016-sindicat_retinut.sql, line 33
-- The tax on salaries of the month: 16 % (procentimpozit) of the taxable base rounded to the leu,
-- plus the tax debt carried into the month; 0 for an employee who does not pay it.
create or replace function :schema.zv_impozit(p_platesteimpozit boolean, p_venitdebaza numeric, p_procent numeric,
        p_debit numeric)
returns numeric language sql immutable parallel safe as $$
    select case when coalesce(p_platesteimpozit, false)
                then :schema.zv_r(greatest(0, p_venitdebaza) * coalesce(p_procent, 0) / 100) + coalesce(p_debit, 0)
                else 0 end
$$;
