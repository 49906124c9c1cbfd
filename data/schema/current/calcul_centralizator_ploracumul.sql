-- calcul_centralizator_ploracumul: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0066-plata-ora-pontaj.sql, line 63
create or replace function :schema.calcul_centralizator_ploracumul(p_luna integer, p_anul integer, p_tip integer,
        p_punctlucru integer)
returns table (idsectie integer, denumire varchar, ore1 numeric, oreseminar1 numeric, suma1 numeric,
               ore2 numeric, oreseminar2 numeric, suma2 numeric)
language sql stable as $$
    select se.id, se.denumire::varchar,
           coalesce(sum(l.ore) filter (where not l.extern), 0)::numeric,
           coalesce(sum(l.oreseminar) filter (where not l.extern), 0)::numeric,
           coalesce(sum(l.suma) filter (where not l.extern), 0)::numeric,
           coalesce(sum(l.ore) filter (where l.extern), 0)::numeric,
           coalesce(sum(l.oreseminar) filter (where l.extern), 0)::numeric,
           coalesce(sum(l.suma) filter (where l.extern), 0)::numeric
      from (select x.idsectie, coalesce(p.angajatextern, false) as extern, x.ore, x.oreseminar, x.suma
              from :schema.zv_alte_sume_linii(p_luna, p_anul, p_tip) x
              join :schema.personal p on p.id = x.idpers
             where x.suma > 0) l
      join :schema.sectii se on se.id = l.idsectie
     where p_punctlucru = -1 or se.id_punctlucru = p_punctlucru
     group by se.id, se.denumire
     order by se.denumire, se.id
$$;
