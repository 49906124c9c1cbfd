-- Brings the law-fixed columns of the open month's payroll parameters to the values in force
-- in that month (minimum and average wage, contribution and tax rates, personal deduction).
-- The company's own choices (work-accident rate of its activity code, inspectorate commission,
-- overtime and night percentages, options, working days) are left alone, and so is a month
-- whose defaults were never loaded (salminim 0). Months outside 2009-2017 are not touched.
with lege (dela, salminim, salmediu, casangajat, casangajator, casgrupa2, casgrupa1,
           cassangajat, cassangajator, somajangajat, somajangajator, garantare, cci, impozit, deducere) as (
    values (200901,  600, 1693,  9.5, 18.5, 23.5, 28.5, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 250),
           (200902,  600, 1693, 10.5, 20.8, 25.8, 30.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 250),
           (201001,  600, 1836, 10.5, 20.8, 25.8, 30.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 250),
           (201101,  670, 2022, 10.5, 20.8, 25.8, 30.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 250),
           (201201,  700, 2117, 10.5, 20.8, 25.8, 30.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 250),
           (201301,  700, 2223, 10.5, 20.8, 25.8, 30.8, 5.5, 5.2, 0.5, 0.5, 0.25, 0.85, 16, 250),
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
    select p.id, (select max(l.dela) from lege l where l.dela <= p.anul * 100 + p.luna) as dela
    from :schema.parametri p
    join public.scheme_zovirav z on z.nume = ':schema' and z.luna = p.luna and z.anul = p.anul
    where coalesce(p.salminim, 0) <> 0 and p.anul * 100 + p.luna between 200901 and 201712
)
update :schema.parametri p
set salminim = v.salminim, salmediu = v.salmediu,
    procentcasangajat = v.casangajat, procentcasangajator = v.casangajator,
    procentcasgrupa2 = v.casgrupa2, procentcasgrupa1 = v.casgrupa1,
    procentcassangajat = v.cassangajat, procentcassangajator = v.cassangajator,
    procentsomajangajat = v.somajangajat, procentsomajangajator = v.somajangajator,
    procentgarantare = v.garantare, procentcci = v.cci, procentimpozit = v.impozit,
    deducerepersonala = v.deducere
from deschisa d join lege v on v.dela = d.dela
where p.id = d.id;
