-- zv_tichete_impozabile: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0061-cifre-lege.sql, line 170
create or replace function :schema.zv_tichete_impozabile(p_luna integer, p_anul integer, p_numar integer,
        p_tichetbrut numeric)
returns numeric language sql immutable parallel safe as $$
    select case when :schema.zv_cifra('tichete_impozabile', p_anul, p_luna) = 1
                then :schema.zv_r(coalesce(p_numar, 0) * coalesce(p_tichetbrut, 0)) else 0 end
$$;
