-- statinspectorat: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0051-state-functii.sql, line 114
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
