-- zv_cadou_peste_limita: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0013-calcul_reguli.sql, line 20
-- The part of the month's gift vouchers above the legal limit (Law 193/2006: 150 lei per person
-- and occasion, parametri.limita_impozit_tichete), which is salary income: the employee's own
-- vouchers above one limit, the vouchers for the children above one limit per child (at least
-- one). The month's vouchers count as one occasion.
create or replace function :schema.zv_cadou_peste_limita(p_copii numeric, p_salariati numeric, p_limita integer,
        p_nrcopii integer)
returns numeric language sql immutable parallel safe as $$
    select greatest(0, coalesce(p_salariati, 0) - coalesce(p_limita, 150))
           + greatest(0, coalesce(p_copii, 0) - coalesce(p_limita, 150) * greatest(coalesce(p_nrcopii, 0), 1))
$$;
