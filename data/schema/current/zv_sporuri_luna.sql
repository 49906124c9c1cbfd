-- zv_sporuri_luna: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0022-retineri_luna.sql, line 119
-- The bonuses of every pay row, as zv_sporuri gives them for the row's hours worked, norm, tariff
-- salary and December 2009 base salary, computed for the whole month at once (as before; the
-- whole-month amount is computed beside its base, in the same step).
create or replace view :schema.zv_sporuri_luna as
select s.idpers, s.luna, s.anul, ps.idspor, sp.denumire, coalesce(ps.procent, 0) as procent,
       coalesce(ps.suma, 0) as suma, coalesce(sp.modcalcul, 0) as modcalcul, coalesce(ps.nrore, 0) as nrore,
       coalesce(sp.permanent, false) as permanent, coalesce(sp.labaza2009, false) as labaza2009,
       coalesce(sp.intralaco, false) as intralaco, b.baza, b.intreaga as sumaintreaga,
       :schema.zv_spor_stat(sp.modcalcul, ps.procent, b.intreaga, ps.nrore, b.ore, b.norma) as sumastat
from :schema.salarizare s
join :schema.personal p on p.id = s.idpers
left join :schema.parametri pr on pr.luna = s.luna and pr.anul = s.anul
join :schema.persoanesporuri ps on ps.idpers = s.idpers and ps.luna = s.luna and ps.anul = s.anul
join :schema.sporuri sp on sp.id = ps.idspor
left join (
    select k.id, k.idpers, k.luna, k.anul,
           sum(:schema.zv_spor_componenta(c.procent, c.suma, cs.labaza2009, coalesce(s2.tarifar, 0),
                                          coalesce(s2.baza2009, 0))) as suma
    from :schema.persoanesporuri k
    join :schema.sporuri ks on ks.id = k.idspor
    join :schema.bazelasporuri bl on bl.idbaza = ks.idbazacalcul and bl.idspor <> ks.id
    join :schema.persoanesporuri c on c.idspor = bl.idspor and c.idpers = k.idpers and c.luna = k.luna
         and c.anul = k.anul
    join :schema.sporuri cs on cs.id = c.idspor
    join :schema.salarizare s2 on s2.idpers = k.idpers and s2.luna = k.luna and s2.anul = k.anul
    where ks.idbazacalcul > 0
    group by k.id, k.idpers, k.luna, k.anul) lb
    on lb.id = ps.id and lb.idpers = ps.idpers and lb.luna = ps.luna and lb.anul = ps.anul
cross join lateral (
    select coalesce(s.orelucrate, 0) as ore,
           :schema.zv_norma(p.norma_inegala, s.normalunii, p.tarifarlamedie, pr.normamedie, pr.zilelucratoare,
                            p.orepezi) as norma,
           :schema.zv_spor_baza(sp.labaza2009, coalesce(s.tarifar, 0), coalesce(s.baza2009, 0))
           + coalesce(lb.suma, 0) as baza,
           :schema.zv_spor_intreaga(sp.modcalcul, ps.procent, ps.suma,
                                    :schema.zv_spor_baza(sp.labaza2009, coalesce(s.tarifar, 0), coalesce(s.baza2009, 0))
                                    + coalesce(lb.suma, 0)) as intreaga
    offset 0) b;

-- step 0001.0065-judete-spor-vechime.sql, line 58
-- The staffing tables' seniority columns: the month's seniority bonus type (parametri.idsporvechime)
-- prints under "Spor vechime" (spor4 of the school table) and "Vechime" (of the inspectorate annex)
-- when the company has not named columns for it, as the row's total already counts it. A type with
-- columns of its own keeps them. Every other part of zv_sporuri_luna is unchanged.
create or replace function :schema.zv_sporuri_luna(p_luna integer, p_anul integer)
returns table (idpers integer, idspor integer, coloana_stat varchar, coloana_anexa varchar, suma numeric)
language sql stable
set jit = off as $$
    select s.idpers, z.idspor,
           coalesce(sp.coloana_stat, case when sp.id = pr.idsporvechime then 'spor4' end)::varchar,
           coalesce(sp.coloana_anexa, case when sp.id = pr.idsporvechime then 'vechime' end)::varchar,
           :schema.zv_r(z.sumastat)
    from :schema.salarizare s
    join :schema.personal p on p.id = s.idpers
    left join :schema.parametri pr on pr.luna = p_luna and pr.anul = p_anul
    cross join lateral :schema.zv_sporuri(p_luna, p_anul, s.idpers, coalesce(s.orelucrate, 0),
                                          coalesce(pr.zilelucratoare, 0) * coalesce(p.orepezi, 8),
                                          coalesce(s.tarifar, 0), coalesce(s.baza2009, 0)) z
    join :schema.sporuri sp on sp.id = z.idspor
    where s.luna = p_luna and s.anul = p_anul
$$;
