-- calcul_stat_ploracumul: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0066-plata-ora-pontaj.sql, line 49
create or replace function :schema.calcul_stat_ploracumul(p_idsectie integer, p_luna integer, p_anul integer,
        p_tip integer)
returns table (idpers integer, idsectie integer, marca varchar, nume varchar, prenume varchar, functia varchar,
               incadrare numeric, orenorma integer, cu115 boolean, ore numeric, oreseminar numeric,
               prspor1 numeric, suma numeric, idgrila integer, id integer)
language sql stable as $$
    select l.idpers, l.idsectie, p.marca::varchar, p.nume::varchar, p.prenume::varchar, l.functia, l.incadrare,
           l.orenorma, l.cu115, l.ore, l.oreseminar, l.prspor1, l.suma, l.idgrila, l.id
      from :schema.zv_alte_sume_linii(p_luna, p_anul, p_tip) l
      join :schema.personal p on p.id = l.idpers
     where p_idsectie = 0 or l.idsectie = p_idsectie
     order by p.nume, p.prenume, p.marca, l.id nulls last
$$;
