-- zv_baza_minima: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0061-cifre-lege.sql, line 177
create or replace function :schema.zv_baza_minima(p_luna integer, p_anul integer, p_salminim numeric,
        p_zilelucratoare integer, p_zile_active integer, p_exceptat boolean)
returns numeric language sql immutable parallel safe as $$
    select case when :schema.zv_cifra('baza_minima_salariu_minim', p_anul, p_luna) = 1 and not coalesce(p_exceptat, false)
                     and coalesce(p_zilelucratoare, 0) > 0
                then :schema.zv_r(coalesce(p_salminim, 0) * greatest(0, least(p_zile_active, p_zilelucratoare))
                                  / p_zilelucratoare)
                else 0 end
$$;
