-- zv_spor_baza: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0010-calcul_stat_multime.sql, line 47
-- A bonus's own base: the tariff salary, or the December 2009 base salary for a bonus marked
-- labaza2009.
create or replace function :schema.zv_spor_baza(p_labaza2009 boolean, p_tarifar numeric, p_baza2009 numeric)
returns numeric language sql immutable parallel safe as $$
    select case when p_labaza2009 then coalesce(p_baza2009, 0) else coalesce(p_tarifar, 0) end
$$;
