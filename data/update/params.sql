-- Brings the law-fixed columns of the open month's payroll parameters to the values in force
-- in that month (minimum and average wage, contribution and tax rates, personal deduction).
-- The company's own choices (work-accident rate of its activity code, inspectorate commission,
-- overtime and night percentages, options, working days) are left alone, and so is a month
-- whose defaults were never loaded (salminim 0). Months outside 2009-2017 are not touched.
-- A column is written only while it holds what this script last wrote there (`parametri_lege`)
-- or the script never wrote it: a figure the clerk changed in the month is the clerk's.
with lege (dela, salminim, salmediu, casangajat, casangajator, casgrupa2, casgrupa1,
           cassangajat, cassangajator, somajangajat, somajangajator, garantare, cci, impozit, deducere) as (
    values (200901,  600, 1693,  9.5, 18.5, 23.5, 28.5, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 250),
           (200902,  600, 1693, 10.5, 20.8, 25.8, 30.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 250),
           (201001,  600, 1836, 10.5, 20.8, 25.8, 30.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 250),
           (201101,  670, 2022, 10.5, 20.8, 25.8, 30.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 250),
           (201201,  700, 2117, 10.5, 20.8, 25.8, 30.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 250),
           -- The 2013 budget law of social insurance took effect in February: January keeps 2117.
           (201302,  750, 2223, 10.5, 20.8, 25.8, 30.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 250),
           (201307,  800, 2223, 10.5, 20.8, 25.8, 30.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 250),
           (201401,  850, 2298, 10.5, 20.8, 25.8, 30.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 250),
           (201407,  900, 2298, 10.5, 20.8, 25.8, 30.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 250),
           (201410,  900, 2298, 10.5, 15.8, 20.8, 25.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 250),
           (201501,  975, 2415, 10.5, 15.8, 20.8, 25.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 250),
           (201507, 1050, 2415, 10.5, 15.8, 20.8, 25.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 250),
           (201601, 1050, 2681, 10.5, 15.8, 20.8, 25.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 300),
           (201605, 1250, 2681, 10.5, 15.8, 20.8, 25.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 300),
           (201702, 1450, 3131, 10.5, 15.8, 20.8, 25.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 300)
), deschisa as (
    select p.*, (select max(l.dela) from lege l where l.dela <= p.anul * 100 + p.luna) as dela
    from :schema.parametri p
    join public.scheme_zovirav z on z.nume = ':schema' and z.luna = p.luna and z.anul = p.anul
    where coalesce(p.salminim, 0) <> 0 and p.anul * 100 + p.luna between 200901 and 201712
), cifre as (
    select d.id, d.anul, d.luna, c.coloana, c.lege
    from deschisa d
    join lege v on v.dela = d.dela
    cross join lateral (values
        ('salminim', d.salminim, v.salminim::numeric), ('salmediu', d.salmediu, v.salmediu),
        ('procentcasangajat', d.procentcasangajat, v.casangajat),
        ('procentcasangajator', d.procentcasangajator, v.casangajator),
        ('procentcasgrupa2', d.procentcasgrupa2, v.casgrupa2), ('procentcasgrupa1', d.procentcasgrupa1, v.casgrupa1),
        ('procentcassangajat', d.procentcassangajat, v.cassangajat),
        ('procentcassangajator', d.procentcassangajator, v.cassangajator),
        ('procentsomajangajat', d.procentsomajangajat, v.somajangajat),
        ('procentsomajangajator', d.procentsomajangajator, v.somajangajator),
        ('procentgarantare', d.procentgarantare, v.garantare), ('procentcci', d.procentcci, v.cci),
        ('procentimpozit', d.procentimpozit, v.impozit), ('deducerepersonala', d.deducerepersonala, v.deducere)
    ) as c (coloana, actual, lege)
    left join :schema.parametri_lege s on s.anul = d.anul and s.luna = d.luna and s.coloana = c.coloana
    where s.coloana is null or c.actual is not distinct from s.valoare
), scrise as (
    insert into :schema.parametri_lege (anul, luna, coloana, valoare)
    select anul, luna, coloana, lege from cifre
    on conflict (anul, luna, coloana) do update set valoare = excluded.valoare
)
update :schema.parametri p
set salminim = coalesce(v.salminim, p.salminim), salmediu = coalesce(v.salmediu, p.salmediu),
    procentcasangajat = coalesce(v.procentcasangajat, p.procentcasangajat),
    procentcasangajator = coalesce(v.procentcasangajator, p.procentcasangajator),
    procentcasgrupa2 = coalesce(v.procentcasgrupa2, p.procentcasgrupa2),
    procentcasgrupa1 = coalesce(v.procentcasgrupa1, p.procentcasgrupa1),
    procentcassangajat = coalesce(v.procentcassangajat, p.procentcassangajat),
    procentcassangajator = coalesce(v.procentcassangajator, p.procentcassangajator),
    procentsomajangajat = coalesce(v.procentsomajangajat, p.procentsomajangajat),
    procentsomajangajator = coalesce(v.procentsomajangajator, p.procentsomajangajator),
    procentgarantare = coalesce(v.procentgarantare, p.procentgarantare),
    procentcci = coalesce(v.procentcci, p.procentcci),
    procentimpozit = coalesce(v.procentimpozit, p.procentimpozit),
    deducerepersonala = coalesce(v.deducerepersonala, p.deducerepersonala)
from (select id,
             max(lege) filter (where coloana = 'salminim') as salminim,
             max(lege) filter (where coloana = 'salmediu') as salmediu,
             max(lege) filter (where coloana = 'procentcasangajat') as procentcasangajat,
             max(lege) filter (where coloana = 'procentcasangajator') as procentcasangajator,
             max(lege) filter (where coloana = 'procentcasgrupa2') as procentcasgrupa2,
             max(lege) filter (where coloana = 'procentcasgrupa1') as procentcasgrupa1,
             max(lege) filter (where coloana = 'procentcassangajat') as procentcassangajat,
             max(lege) filter (where coloana = 'procentcassangajator') as procentcassangajator,
             max(lege) filter (where coloana = 'procentsomajangajat') as procentsomajangajat,
             max(lege) filter (where coloana = 'procentsomajangajator') as procentsomajangajator,
             max(lege) filter (where coloana = 'procentgarantare') as procentgarantare,
             max(lege) filter (where coloana = 'procentcci') as procentcci,
             max(lege) filter (where coloana = 'procentimpozit') as procentimpozit,
             max(lege) filter (where coloana = 'deducerepersonala') as deducerepersonala
      from cifre group by id) v
where p.id = v.id;
