-- calcul_date_dud13: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0037-salariul13.sql, line 74
-- The 13th-salary rows of year p_an for the module's grid: of one section (0 for all) and one
-- base kind (p_index below 0 for any), by section and name.
create or replace function :schema.calcul_date_dud13(p_an integer, p_index integer, p_sectia integer)
returns table (id integer, idpers integer, marca varchar, nume varchar, prenume varchar, functia varchar,
               idsectie integer, denumire varchar, an integer, luna integer, anul integer, ind integer,
               baza numeric, luni integer, procent numeric, suma_bruta numeric)
language sql stable as $$
    select d.id, d.idpers, p.marca, p.nume, p.prenume, p.functia, p.idsectie, s.denumire, d.an, d.luna, d.anul,
           d.ind, d.baza, d.luni, d.procent, d.suma_bruta
    from :schema.dud13 d
    join :schema.personal p on p.id = d.idpers
    left join :schema.sectii s on s.id = p.idsectie
    where d.an = p_an
      and (coalesce(p_index, -1) < 0 or d.ind = p_index)
      and (coalesce(p_sectia, 0) = 0 or p.idsectie = p_sectia)
    order by s.denumire, p.nume, p.prenume, d.idpers
$$;
