-- Two things a new company needs for its documents.
--
-- The counties of Romania with their codes (the two-digit county codes of the authorities: the
-- trade register's J<code>, the labour-inspectorate and pension declarations' county code), for a
-- company whose county list is empty: the company-data window lists them and the declarations find
-- the company's county code by its name. A company that already has counties keeps its list.
insert into :schema.judete (nume, cod)
select v.nume, v.cod
from (values
    ('Alba', '01'),
    ('Arad', '02'),
    ('Arges', '03'),
    ('Bacau', '04'),
    ('Bihor', '05'),
    ('Bistrita-Nasaud', '06'),
    ('Botosani', '07'),
    ('Brasov', '08'),
    ('Braila', '09'),
    ('Buzau', '10'),
    ('Caras-Severin', '11'),
    ('Cluj', '12'),
    ('Constanta', '13'),
    ('Covasna', '14'),
    ('Dambovita', '15'),
    ('Dolj', '16'),
    ('Galati', '17'),
    ('Gorj', '18'),
    ('Harghita', '19'),
    ('Hunedoara', '20'),
    ('Ialomita', '21'),
    ('Iasi', '22'),
    ('Ilfov', '23'),
    ('Maramures', '24'),
    ('Mehedinti', '25'),
    ('Mures', '26'),
    ('Neamt', '27'),
    ('Olt', '28'),
    ('Prahova', '29'),
    ('Satu Mare', '30'),
    ('Salaj', '31'),
    ('Sibiu', '32'),
    ('Suceava', '33'),
    ('Teleorman', '34'),
    ('Timis', '35'),
    ('Tulcea', '36'),
    ('Vaslui', '37'),
    ('Valcea', '38'),
    ('Vrancea', '39'),
    ('Bucuresti', '40'),
    ('Calarasi', '51'),
    ('Giurgiu', '52')) as v(nume, cod)
where not exists (select from :schema.judete);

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
