-- The staffing tables of schools and hospitals.
--
-- functii: the post totals of a job function (occupied, paid by the hour, in plurality, vacant),
-- recomputed by the staffing tables' posts button from the employees' post counts and norm shares.
-- sporuri: total, the running total of an allowance type while the hospital staffing table prints;
-- coloana_stat and coloana_anexa, the column of the school staffing table and of the inspectorate
-- annex into which the company puts the type's amounts (null: the type's amounts go to no named
-- column of the school table, and to "Alte sp." of the annex).

alter table :schema.functii add column totalocupate numeric(10,2) default 0;
alter table :schema.functii add column totalplora numeric(10,2) default 0;
alter table :schema.functii add column totalcumul numeric(10,2) default 0;
alter table :schema.functii add column totalvacante numeric(10,2) default 0;

alter table :schema.sporuri add column total numeric(15,0) default 0;
alter table :schema.sporuri add column coloana_stat varchar(20)
    check (coloana_stat in ('spor1', 'spor2', 'spor3', 'spor4', 'spor5', 'spor6', 'spor7', 'spor8', 'spor9',
                            'spor10', 'spor11', 'spor12', 'difsimultan', 'difrural', 'sumanoapte', 'prima'));
alter table :schema.sporuri add column coloana_anexa varchar(20)
    check (coloana_anexa in ('conducere', 'merit', 'vechime', 'confidentialitate', 'doctor', 'conditii', 'zona',
                             'dirig', 'simultan', 'viza', 'calculator', 'special', 'pedag', 'compensatie'));

-- The month's allowance amounts of every employee with a pay row, as the pay sheet counts them
-- (zv_sporuri over the hours worked and the month's norm), with the two columns of their type.
create or replace function :schema.zv_sporuri_luna(p_luna integer, p_anul integer)
returns table (idpers integer, idspor integer, coloana_stat varchar, coloana_anexa varchar, suma numeric)
language sql stable
set jit = off as $$
    select s.idpers, z.idspor, sp.coloana_stat, sp.coloana_anexa, :schema.zv_r(z.sumastat)
    from :schema.salarizare s
    join :schema.personal p on p.id = s.idpers
    left join :schema.parametri pr on pr.luna = p_luna and pr.anul = p_anul
    cross join lateral :schema.zv_sporuri(p_luna, p_anul, s.idpers, coalesce(s.orelucrate, 0),
                                          coalesce(pr.zilelucratoare, 0) * coalesce(p.orepezi, 8),
                                          coalesce(s.tarifar, 0), coalesce(s.baza2009, 0)) z
    join :schema.sporuri sp on sp.id = z.idspor
    where s.luna = p_luna and s.anul = p_anul
$$;

-- The school staffing table of a month: one row per employee with a pay row of the month, the
-- post counts of the personnel file, the grid salary (tarifar) and the allowances by the column
-- that their type names (coloana_stat), the night sum and the hours paid by the hour and in
-- plurality of the pay row; total_drepturi adds every right of the row, total_drepturi_63 the
-- same rights (the table prints both).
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
        select p.id, p.idsectie, coalesce(p.tipcadru, 3) as tc, f.ordine, p.nume, p.prenume,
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

-- The inspectorate annex: every employee with a pay row in the month asked, his pay of December
-- 2009 beside that month's, element by element (the allowances by coloana_anexa of their type;
-- a type without one counts under "Alte sp."). The new base salary is the grid salary with the
-- management, seniority and stability allowances, which it includes; the transitional
-- compensation stays out of brut2010.
create or replace function :schema.statinspectorat(p_luna integer, p_anul integer)
returns table (idpers integer, idsectie integer, numesiprenume varchar, functia varchar,
               tarifar numeric, conducere numeric, merit numeric, vechime numeric, confidentialitate numeric,
               doctor numeric, conditii numeric, zona numeric, dirig numeric, simultan numeric, viza numeric,
               calculator numeric, special numeric, pedag numeric, altesporuri numeric, plo numeric, cumul numeric,
               noapte numeric, brut2009 numeric, nouabaza numeric, nouaconducere numeric, nouavechime numeric,
               nouaconfidentialitate numeric, nouldoctor numeric, noileconditii numeric, nouazona numeric,
               nouadirig numeric, noulsimultan numeric, nouaviza numeric, noulcalculator numeric,
               noulspecial numeric, nouapedag numeric, sporuriafara numeric, noulmerit numeric, nouaplo numeric,
               noulcumul numeric, nouanoapte numeric, compensatie numeric, brut2010 numeric)
language sql stable
set jit = off as $$
    with luni as (
        select s.idpers, s.luna, s.anul, coalesce(s.tarifar, 0) as tarifar, coalesce(s.sumaplora, 0) as plo,
               coalesce(s.sumacumul, 0) as cumul, coalesce(s.sumanoapte, 0) as noapte
        from :schema.salarizare s
        where (s.luna = p_luna and s.anul = p_anul) or (s.luna = 12 and s.anul = 2009)),
    sp as (
        select z.idpers, z.luna, z.anul,
               sum(z.suma) filter (where z.coloana_anexa = 'conducere') as conducere,
               sum(z.suma) filter (where z.coloana_anexa = 'merit') as merit,
               sum(z.suma) filter (where z.coloana_anexa = 'vechime') as vechime,
               sum(z.suma) filter (where z.coloana_anexa = 'confidentialitate') as confidentialitate,
               sum(z.suma) filter (where z.coloana_anexa = 'doctor') as doctor,
               sum(z.suma) filter (where z.coloana_anexa = 'conditii') as conditii,
               sum(z.suma) filter (where z.coloana_anexa = 'zona') as zona,
               sum(z.suma) filter (where z.coloana_anexa = 'dirig') as dirig,
               sum(z.suma) filter (where z.coloana_anexa = 'simultan') as simultan,
               sum(z.suma) filter (where z.coloana_anexa = 'viza') as viza,
               sum(z.suma) filter (where z.coloana_anexa = 'calculator') as calculator,
               sum(z.suma) filter (where z.coloana_anexa = 'special') as special,
               sum(z.suma) filter (where z.coloana_anexa = 'pedag') as pedag,
               sum(z.suma) filter (where z.coloana_anexa = 'compensatie') as compensatie,
               sum(z.suma) filter (where z.coloana_anexa is null) as alte
        from (select p_luna as luna, p_anul as anul, y.* from :schema.zv_sporuri_luna(p_luna, p_anul) y
              union all
              select 12, 2009, y.* from :schema.zv_sporuri_luna(12, 2009) y) z
        group by z.idpers, z.luna, z.anul),
    v as (
        select l.idpers, l.luna, l.anul, l.tarifar, l.plo, l.cumul, l.noapte,
               coalesce(x.conducere, 0) as conducere, coalesce(x.merit, 0) as merit, coalesce(x.vechime, 0) as vechime,
               coalesce(x.confidentialitate, 0) as conf, coalesce(x.doctor, 0) as doctor,
               coalesce(x.conditii, 0) as conditii, coalesce(x.zona, 0) as zona, coalesce(x.dirig, 0) as dirig,
               coalesce(x.simultan, 0) as simultan, coalesce(x.viza, 0) as viza,
               coalesce(x.calculator, 0) as calculator, coalesce(x.special, 0) as special,
               coalesce(x.pedag, 0) as pedag, coalesce(x.compensatie, 0) as compensatie, coalesce(x.alte, 0) as alte
        from luni l
        left join sp x on x.idpers = l.idpers and x.luna = l.luna and x.anul = l.anul)
    select p.id, p.idsectie, (p.nume || ' ' || coalesce(p.prenume, ''))::varchar,
           coalesce(f.denumire, p.functia)::varchar,
           coalesce(o.tarifar, 0), coalesce(o.conducere, 0), coalesce(o.merit, 0), coalesce(o.vechime, 0),
           coalesce(o.conf, 0), coalesce(o.doctor, 0), coalesce(o.conditii, 0), coalesce(o.zona, 0),
           coalesce(o.dirig, 0), coalesce(o.simultan, 0), coalesce(o.viza, 0), coalesce(o.calculator, 0),
           coalesce(o.special, 0), coalesce(o.pedag, 0), coalesce(o.alte, 0) + coalesce(o.compensatie, 0),
           coalesce(o.plo, 0), coalesce(o.cumul, 0), coalesce(o.noapte, 0),
           coalesce(o.tarifar + o.conducere + o.merit + o.vechime + o.conf + o.doctor + o.conditii + o.zona
                    + o.dirig + o.simultan + o.viza + o.calculator + o.special + o.pedag + o.alte + o.compensatie
                    + o.plo + o.cumul + o.noapte, 0),
           n.tarifar + n.conducere + n.vechime + n.conf, n.conducere, n.vechime, n.conf,
           n.doctor, n.conditii, n.zona, n.dirig, n.simultan, n.viza, n.calculator, n.special, n.pedag, n.alte,
           n.merit, n.plo, n.cumul, n.noapte, n.compensatie,
           n.tarifar + n.conducere + n.vechime + n.conf + n.doctor + n.conditii + n.zona + n.dirig + n.simultan
               + n.viza + n.calculator + n.special + n.pedag + n.alte + n.merit + n.plo + n.cumul + n.noapte
    from v n
    join :schema.personal p on p.id = n.idpers
    left join :schema.functii f on f.id = p.id_functie
    left join v o on o.idpers = n.idpers and o.luna = 12 and o.anul = 2009
    where n.luna = p_luna and n.anul = p_anul
    order by p.nume, p.prenume, p.id
$$;
