-- zv_retinere_in_limita: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0022-retineri_luna.sql, line 16
-- What a deduction withholds: at most what is left of p_net after the amounts of the deductions
-- before it (p_inainte); a net right (p_dreptnet) is paid whole.
create or replace function :schema.zv_retinere_in_limita(p_dreptnet boolean, p_suma numeric, p_net numeric,
        p_inainte numeric)
returns numeric language sql immutable parallel safe as $$
    select case when p_dreptnet then p_suma
                else least(p_suma, greatest(0, coalesce(p_net, 0) - coalesce(p_inainte, 0))) end
$$;
