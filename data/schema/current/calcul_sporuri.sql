-- calcul_sporuri: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0011-calcul_coloane.sql, line 674
-- The bonuses of one employee for the given hours, norm of hours per day and tariff salary (the
-- staff category and the piece-work sum are accepted for the callers; the bonuses do not depend
-- on them). The norm of the month is the month's working days times the hours per day.
create or replace function :schema.calcul_sporuri(p_idpers integer, p_luna integer, p_anul integer,
        p_orelucrate numeric, p_orepezi numeric, p_tarifar numeric, p_tipcadru integer, p_sumaacord numeric)
returns table (idspor integer, denumire varchar, procent numeric, suma numeric, modcalcul integer,
               nrore numeric, permanent boolean, baza numeric, sumastat numeric, id integer)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
declare
    v_norma numeric;
    v_baza2009 numeric;
begin
    select coalesce(pr.zilelucratoare, 0) * coalesce(p_orepezi, 0) into v_norma
    from :schema.parametri pr where pr.luna = p_luna and pr.anul = p_anul;
    select coalesce(s.baza2009, 0) into v_baza2009
    from :schema.salarizare s where s.idpers = p_idpers and s.luna = p_luna and s.anul = p_anul;
    return query
        select z.idspor, z.denumire, z.procent, z.suma, z.modcalcul, z.nrore, z.permanent, z.baza, z.sumastat,
               z.idspor
        from :schema.zv_sporuri(p_luna, p_anul, p_idpers, p_orelucrate, coalesce(v_norma, 0), p_tarifar,
                                coalesce(v_baza2009, 0)) z
        order by z.denumire;
end
$$;

-- step 0001.0011-calcul_coloane.sql, line 699
-- The same with the hours worked plus paid leave hours and the December 2009 base salary given.
create or replace function :schema.calcul_sporuri(p_idpers integer, p_luna integer, p_anul integer,
        p_ore numeric, p_orepezi numeric, p_tarifar numeric, p_baza2009 numeric)
returns table (idspor integer, denumire varchar, procent numeric, suma numeric, modcalcul integer,
               nrore numeric, permanent boolean, baza numeric, sumastat numeric, sumai numeric, id integer)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
declare
    v_norma numeric;
begin
    select coalesce(pr.zilelucratoare, 0) * coalesce(p_orepezi, 0) into v_norma
    from :schema.parametri pr where pr.luna = p_luna and pr.anul = p_anul;
    return query
        select z.idspor, z.denumire, z.procent, z.suma, z.modcalcul, z.nrore, z.permanent, z.baza, z.sumastat,
               :schema.zv_r(z.sumaintreaga), z.idspor
        from :schema.zv_sporuri(p_luna, p_anul, p_idpers, p_ore, coalesce(v_norma, 0), p_tarifar, p_baza2009) z
        order by z.denumire;
end
$$;
