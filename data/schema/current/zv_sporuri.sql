-- zv_sporuri: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0010-calcul_stat_multime.sql, line 84
-- The bonuses of one employee in a month, for the given hours, norm, tariff salary and December
-- 2009 base salary. The base of a bonus is its own base plus, when the bonus names a calculation
-- base, the full-month amounts of the employee's bonuses that the base lists.
create or replace function :schema.zv_sporuri(p_luna integer, p_anul integer, p_idpers integer,
        p_ore numeric, p_norma numeric, p_tarifar numeric, p_baza2009 numeric)
returns table (idspor integer, denumire varchar, procent numeric, suma numeric, modcalcul integer,
               nrore numeric, permanent boolean, labaza2009 boolean, intralaco boolean,
               baza numeric, sumaintreaga numeric, sumastat numeric)
language sql stable as $$
    select ps.idspor, sp.denumire, coalesce(ps.procent, 0), coalesce(ps.suma, 0), coalesce(sp.modcalcul, 0),
           coalesce(ps.nrore, 0), coalesce(sp.permanent, false), coalesce(sp.labaza2009, false),
           coalesce(sp.intralaco, false), b.baza, f.intreaga,
           :schema.zv_spor_stat(sp.modcalcul, ps.procent, f.intreaga, ps.nrore, p_ore, p_norma)
    from :schema.persoanesporuri ps
    join :schema.sporuri sp on sp.id = ps.idspor
    cross join lateral (
        select :schema.zv_spor_baza(sp.labaza2009, p_tarifar, p_baza2009)
               + coalesce((select sum(:schema.zv_spor_componenta(c.procent, c.suma, cs.labaza2009, p_tarifar,
                                                                 p_baza2009))
                           from :schema.bazelasporuri bl
                           join :schema.persoanesporuri c on c.idspor = bl.idspor and c.idpers = ps.idpers
                                and c.luna = ps.luna and c.anul = ps.anul
                           join :schema.sporuri cs on cs.id = c.idspor
                           where sp.idbazacalcul > 0 and bl.idbaza = sp.idbazacalcul and bl.idspor <> sp.id), 0)
               as baza
        offset 0) b
    cross join lateral (
        select :schema.zv_spor_intreaga(sp.modcalcul, ps.procent, ps.suma, b.baza) as intreaga
        offset 0) f
    where ps.idpers = p_idpers and ps.luna = p_luna and ps.anul = p_anul
$$;
