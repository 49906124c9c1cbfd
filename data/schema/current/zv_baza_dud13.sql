-- zv_baza_dud13: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0037-salariul13.sql, line 23
-- The monthly base of one stored pay row, as the kind orders it (any other kind reads as 3).
create or replace function :schema.zv_baza_dud13(p_ind integer, p_salbaza numeric, p_tarifar numeric,
        p_salbrut numeric, p_salbazalucrat numeric)
returns numeric language sql immutable parallel safe as $$
    select coalesce(case p_ind when 0 then p_salbaza when 1 then p_tarifar when 2 then p_salbrut
                               else p_salbazalucrat end, 0)
$$;
