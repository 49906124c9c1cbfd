-- calcul_stat: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0010-calcul_stat_multime.sql, line 513
create or replace function :schema.calcul_stat(p_idsectie integer, p_luna integer, p_anul integer,
        p_idpers integer, p_ordonare integer)
returns setof :schema.stat_salarii language plpgsql stable
set jit = off set enable_memoize = off set work_mem = '64MB' set plan_cache_mode = force_generic_plan as $$
#variable_conflict use_column
begin
    return query select * from :schema.calcul_stat(p_idsectie, p_luna, p_anul, p_idpers, p_ordonare, 1);
end
$$;

-- step 0001.0043-stat-memorie.sql, line 15
-- The pay sheet of a month: idsectie 0 for all sections, a section's id, or -1 for the employee
-- p_idpers only. Ordering 1 orders by the employees' ordering number, 0 by name. The kind is kept
-- for the callers (1 the pay sheet, 0 the declarations); both read the same rows. Each ordering is
-- its own query, so that the sheet's rows are sorted by their own columns and handed on as sorted.
create or replace function :schema.calcul_stat(p_idsectie integer, p_luna integer, p_anul integer,
        p_idpers integer, p_ordonare integer, p_tip integer)
returns setof :schema.stat_salarii language plpgsql stable
set jit = off set enable_memoize = off set work_mem = '64MB' set plan_cache_mode = force_generic_plan
set max_parallel_workers_per_gather = 0 set enable_hashagg = off as $$
#variable_conflict use_column
begin
    if p_idsectie = -1 then
        return query
            select v.* from :schema.stat_salarii v
            where v.luna = p_luna and v.anul = p_anul and v.idpers = p_idpers;
    elsif p_idsectie = 0 and p_ordonare = 1 then
        return query
            select v.* from :schema.stat_salarii v
            where v.luna = p_luna and v.anul = p_anul
            order by v.ordine, v.nume, v.prenume, v.idpers;
    elsif p_idsectie = 0 then
        return query
            select v.* from :schema.stat_salarii v
            where v.luna = p_luna and v.anul = p_anul
            order by v.nume, v.prenume, v.idpers;
    elsif p_ordonare = 1 then
        return query
            select v.* from :schema.stat_salarii v
            where v.luna = p_luna and v.anul = p_anul and v.idsectie = p_idsectie
            order by v.ordine, v.nume, v.prenume, v.idpers;
    else
        return query
            select v.* from :schema.stat_salarii v
            where v.luna = p_luna and v.anul = p_anul and v.idsectie = p_idsectie
            order by v.nume, v.prenume, v.idpers;
    end if;
end
$$;
