-- calcul_total_sporuri: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0008-calcul_sumare.sql, line 441
-- Totals of each bonus type, for one work point (p_punctlucru > 0) or the whole company; the kind
-- 1 takes the permanent bonuses only, 2 the others, any other value all of them.
create or replace function :schema.calcul_total_sporuri(p_luna integer, p_anul integer, p_tip integer,
        p_punctlucru integer)
returns table (idspor integer, denumirespor varchar, sumastat numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select s.idspor, min(s.denumirespor)::varchar, sum(s.sumastat)
        from :schema.sporuri_salarii s
        where s.luna = p_luna and s.anul = p_anul
          and (coalesce(p_punctlucru, 0) <= 0 or s.id_punctlucru = p_punctlucru)
          and (p_tip not in (1, 2) or s.permanent = (p_tip = 1))
        group by s.idspor order by 2;
end
$$;
