-- stat_functii_invatamant: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0067-stat-tip-personal.sql, line 6
-- The school staffing table's staff type: a post of the salary grid whose staff type is set
-- ("Tip personal" of the grid, functii.tip) puts its holders in that group; a post without one
-- leaves the employee's own ("Tip salariat", personal.tipcadru), and 3 (non-teaching) without
-- either. The teaching staff of a school are thus set once per post, as the posts table groups
-- them; every other part of the function is unchanged.
create or replace function :schema.stat_functii_invatamant(p_luna integer, p_anul integer)
returns table (idpers integer, idsectie integer, tipcadru integer, tip_personal varchar, ordine integer,
               nume varchar, prenume varchar, functie varchar, studii varchar, grad varchar, transa varchar,
               postocupat numeric, postcumul numeric, postplora numeric, total numeric, norma_didactica numeric,
               ore_cumul numeric, ore_plora numeric, tarifar numeric, prima numeric,
               spor1 numeric, spor2 numeric, spor3 numeric, spor4 numeric, spor5 numeric, spor6 numeric,
               spor7 numeric, spor8 numeric, spor9 numeric, spor10 numeric, spor11 numeric, spor12 numeric,
               difsimultan numeric, difrural numeric, sumanoapte numeric, suma_plora numeric, suma_cumul numeric,
               total_drepturi numeric, total_drepturi_63 numeric)
language sql stable
set jit = off as $$
    with sp as (
        select z.idpers,
               sum(z.suma) filter (where z.coloana_stat = 'spor1') as s1,
               sum(z.suma) filter (where z.coloana_stat = 'spor2') as s2,
               sum(z.suma) filter (where z.coloana_stat = 'spor3') as s3,
               sum(z.suma) filter (where z.coloana_stat = 'spor4') as s4,
               sum(z.suma) filter (where z.coloana_stat = 'spor5') as s5,
               sum(z.suma) filter (where z.coloana_stat = 'spor6') as s6,
               sum(z.suma) filter (where z.coloana_stat = 'spor7') as s7,
               sum(z.suma) filter (where z.coloana_stat = 'spor8') as s8,
               sum(z.suma) filter (where z.coloana_stat = 'spor9') as s9,
               sum(z.suma) filter (where z.coloana_stat = 'spor10') as s10,
               sum(z.suma) filter (where z.coloana_stat = 'spor11') as s11,
               sum(z.suma) filter (where z.coloana_stat = 'spor12') as s12,
               sum(z.suma) filter (where z.coloana_stat = 'difsimultan') as dsim,
               sum(z.suma) filter (where z.coloana_stat = 'difrural') as drur,
               sum(z.suma) filter (where z.coloana_stat = 'sumanoapte') as noapte,
               sum(z.suma) filter (where z.coloana_stat = 'prima') as prima,
               sum(z.suma) filter (where z.coloana_stat is null) as altele
        from :schema.zv_sporuri_luna(p_luna, p_anul) z
        group by z.idpers),
    r as (
        select p.id, p.idsectie, coalesce(f.tip, p.tipcadru, 3) as tc, f.ordine, p.nume, p.prenume,
               coalesce(f.denumire, p.functia)::varchar as functie, f.studii, f.gradatia, t.denumire as transa,
               coalesce(p.postocupat, 0) as po, coalesce(p.postcumul, 0) as pc, coalesce(p.postplora, 0) as pp,
               coalesce(p.orepezi, 0) as norma, coalesce(s.orecumul, 0) as oc, coalesce(s.oreplora, 0) as op,
               coalesce(s.tarifar, 0) as tarifar, coalesce(x.prima, 0) as prima,
               coalesce(x.s1, 0) as s1, coalesce(x.s2, 0) as s2, coalesce(x.s3, 0) as s3, coalesce(x.s4, 0) as s4,
               coalesce(x.s5, 0) as s5, coalesce(x.s6, 0) as s6, coalesce(x.s7, 0) as s7, coalesce(x.s8, 0) as s8,
               coalesce(x.s9, 0) as s9, coalesce(x.s10, 0) as s10, coalesce(x.s11, 0) as s11,
               coalesce(x.s12, 0) as s12, coalesce(x.dsim, 0) as dsim, coalesce(x.drur, 0) as drur,
               coalesce(s.sumanoapte, 0) + coalesce(x.noapte, 0) as noapte, coalesce(x.altele, 0) as altele,
               coalesce(s.sumaplora, 0) as splo, coalesce(s.sumacumul, 0) as scum
        from :schema.salarizare s
        join :schema.personal p on p.id = s.idpers
        left join :schema.functii f on f.id = p.id_functie
        left join :schema.trepte_ierarhice t on t.id = f.id_treapta
        left join sp x on x.idpers = p.id
        where s.luna = p_luna and s.anul = p_anul)
    select r.id, r.idsectie, r.tc,
           (case r.tc when 1 then 'Personal didactic' when 2 then 'Personal didactic-auxiliar'
                      else 'Personal nedidactic' end)::varchar,
           r.ordine, r.nume, r.prenume, r.functie, r.studii, r.gradatia::varchar, r.transa,
           r.po, r.pc, r.pp, r.po + r.pp + r.pc, r.norma, r.oc, r.op, r.tarifar, r.prima,
           r.s1, r.s2, r.s3, r.s4, r.s5, r.s6, r.s7, r.s8, r.s9, r.s10, r.s11, r.s12, r.dsim, r.drur, r.noapte,
           r.splo, r.scum,
           r.tarifar + r.prima + r.s1 + r.s2 + r.s3 + r.s4 + r.s5 + r.s6 + r.s7 + r.s8 + r.s9 + r.s10 + r.s11
               + r.s12 + r.dsim + r.drur + r.noapte + r.altele + r.splo + r.scum,
           r.tarifar + r.prima + r.s1 + r.s2 + r.s3 + r.s4 + r.s5 + r.s6 + r.s7 + r.s8 + r.s9 + r.s10 + r.s11
               + r.s12 + r.dsim + r.drur + r.noapte + r.altele + r.splo + r.scum
    from r
$$;
