-- The pay sheet of a month with less memory and no parallel worker, every figure as before.
-- The month's sums by pay row (bonuses, sick leave, dependants, card accounts) are aggregated over
-- their rows sorted by employee instead of in hash tables: a hash table keeps the running sums of
-- every pay row at once (about 13 MB for the bonuses and 17 MB for the card accounts of a
-- 10,000-employee month), and filling that much fresh memory on each call cost more than sorting
-- the rows; sorted, only the pay row at hand has running sums. The sheet's steps read the pay row
-- they compute, so the server runs them in the session's own process; only one small part of the
-- month's bonuses (those a calculation base lists) was planned for a parallel worker, and starting
-- that worker took longer than the part itself.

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
