-- calcul_stat_sectii: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0055-stat-sectii.sql, line 8
-- The pay sheet of several sections in one call: the rows of calcul_stat(section, ...) for every
-- section of p_sectii, computed in one pass over the month. The month-wide sums the sheet's rows
-- need (bonuses, sick leave, dependants, card accounts, deductions) are built once for the call,
-- where one call per section built them again for every section. Ordering 1 orders by the
-- employees' ordering number, 0 by name, as calcul_stat does; the rows of one section come in the
-- order calcul_stat gives them, so a reader that takes each section's rows in turn gets the
-- section's sheet as before, row for row.
create or replace function :schema.calcul_stat_sectii(p_sectii integer[], p_luna integer, p_anul integer,
        p_ordonare integer)
returns setof :schema.stat_salarii language plpgsql stable
set jit = off set enable_memoize = off set work_mem = '64MB' set plan_cache_mode = force_generic_plan
set max_parallel_workers_per_gather = 0 set enable_hashagg = off as $$
#variable_conflict use_column
begin
    if p_ordonare = 1 then
        return query
            select v.* from :schema.stat_salarii v
            where v.luna = p_luna and v.anul = p_anul and v.idsectie = any(p_sectii)
            order by v.ordine, v.nume, v.prenume, v.idpers;
    else
        return query
            select v.* from :schema.stat_salarii v
            where v.luna = p_luna and v.anul = p_anul and v.idsectie = any(p_sectii)
            order by v.nume, v.prenume, v.idpers;
    end if;
end
$$;
