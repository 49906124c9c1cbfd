-- sarbatori: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0008-calcul_sumare.sql, line 1079
-- Makes sure the public holiday calendar has a row for every day of the month of p_data (text
-- 'Y-M-D'); days added are not holidays. The integer is accepted for the callers.
create or replace function :schema.sarbatori(p_data text, p_tip integer) returns void
language plpgsql as $$
declare
    v_inceput date := date_trunc('month', p_data::date)::date;
begin
    insert into public.sarbatori (data, sarbatoare)
    select z::date, false
    from generate_series(v_inceput, (v_inceput + interval '1 month' - interval '1 day')::date, interval '1 day') z
    where not exists (select 1 from public.sarbatori s where s.data = z::date);
end
$$;
