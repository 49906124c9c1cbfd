-- zv_spor_componenta: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0010-calcul_stat_multime.sql, line 53
-- What one bonus adds to a calculation base that lists it: its percent of its own base, or its sum.
create or replace function :schema.zv_spor_componenta(p_procent numeric, p_suma numeric, p_labaza2009 boolean,
        p_tarifar numeric, p_baza2009 numeric)
returns numeric language sql immutable parallel safe as $$
    select case when coalesce(p_procent, 0) <> 0
                then p_procent * :schema.zv_spor_baza(p_labaza2009, p_tarifar, p_baza2009) / 100
                else coalesce(p_suma, 0) end
$$;
