-- Brings the law-fixed columns of the open month's payroll parameters to the figures of the law
-- in that month (minimum and average wage, contribution and tax rates, personal deduction), as
-- the company's table of the law's figures (`cifre_lege`, read through `zv_cifra`) holds them.
-- The company's own choices (work-accident rate of its activity code, inspectorate commission,
-- overtime and night percentages, options, working days) are left alone, and so is a month
-- whose defaults were never loaded (salminim 0) or that the table does not cover (`params_lege`).
-- A column is written only while it holds what this script last wrote there (`parametri_lege`)
-- or the script never wrote it: a figure the clerk changed in the month is the clerk's.
with deschisa as (
    select p.*
    from :schema.parametri p
    join public.scheme_zovirav z on z.nume = ':schema' and z.luna = p.luna and z.anul = p.anul
    where coalesce(p.salminim, 0) <> 0 and :schema.zv_cifra('params_lege', p.anul, p.luna) = 1
), cifre as (
    select d.id, d.anul, d.luna, c.coloana, :schema.zv_cifra(c.coloana, d.anul, d.luna) as lege
    from deschisa d
    cross join lateral (values
        ('salminim', d.salminim), ('salmediu', d.salmediu), ('procentcasangajat', d.procentcasangajat),
        ('procentcasangajator', d.procentcasangajator), ('procentcasgrupa2', d.procentcasgrupa2),
        ('procentcasgrupa1', d.procentcasgrupa1), ('procentcassangajat', d.procentcassangajat),
        ('procentcassangajator', d.procentcassangajator), ('procentsomajangajat', d.procentsomajangajat),
        ('procentsomajangajator', d.procentsomajangajator), ('procentgarantare', d.procentgarantare),
        ('procentcci', d.procentcci), ('procentimpozit', d.procentimpozit), ('deducerepersonala', d.deducerepersonala)
    ) as c (coloana, actual)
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
