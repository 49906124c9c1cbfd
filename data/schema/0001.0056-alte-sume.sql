-- Other sums of universities: hourly pay (kind 0), cumulated pay for a substituted function
-- (kind 1) and I.D.D. (kind 2), one line per piece of work in `cumulsialtele`.
--
-- A line carries its grid position (`idgrila` 1 to 6 and its name), course and seminar hours, the
-- calculation base, the "divided by 1.15" flag and the section where the work is done. The
-- statement's hourly rate is `incadrare` / `orenorma`: for hourly pay and I.D.D. the line's base
-- over the grid position's divisor (28 for a professor, 36 for a reader, 44 for the others), for
-- cumul the substituted function's salary times the percent granted over the month's working
-- hours of the person (working days x the person's hours a day, 1 when that is 0).
--
-- A line counts for the section where the work is done, the person's own section when the line
-- names none; the statement and the summary use the same rule, so each summary line is the sum of
-- its section's statement. Internal staff are the people not marked external in the personnel
-- file (`angajatextern`); external staff are those marked.

alter table :schema.cumulsialtele add column if not exists idgrila integer default 1;
alter table :schema.cumulsialtele add column if not exists denumire_treapta varchar(50);
alter table :schema.cumulsialtele add column if not exists oreseminar numeric(10,2) default 0;
alter table :schema.cumulsialtele add column if not exists bazacalcul integer default 0;
alter table :schema.cumulsialtele add column if not exists cu115 boolean default false;
alter table :schema.cumulsialtele add column if not exists idsectie integer;
create index if not exists cumulsialtele_luna on :schema.cumulsialtele (anul, luna, tip, idpers);

create or replace function :schema.zv_divizor_grila(p_idgrila integer) returns integer
language sql immutable as $$
    select case p_idgrila when 2 then 36 when 3 then 44 when 4 then 44 when 5 then 44 when 6 then 44 else 28 end
$$;

create or replace function :schema.calcul_stat_ploracumul(p_idsectie integer, p_luna integer, p_anul integer,
        p_tip integer)
returns table (idpers integer, idsectie integer, marca varchar, nume varchar, prenume varchar, functia varchar,
               incadrare numeric, orenorma integer, cu115 boolean, ore numeric, oreseminar numeric,
               prspor1 numeric, suma numeric, idgrila integer, id integer)
language sql stable as $$
    select c.idpers, coalesce(c.idsectie, p.idsectie)::integer, p.marca::varchar, p.nume::varchar, p.prenume::varchar,
           (case when p_tip = 1 then p.venitdela else coalesce(nullif(c.denumire_treapta, ''), p.functia) end)::varchar,
           (case when p_tip = 1 then coalesce(p.idformatie, 0) else coalesce(c.bazacalcul, 0) end)::numeric,
           (case when p_tip = 1
                 then greatest(coalesce(pa.zilelucratoare, 0)::integer * coalesce(p.orepezi, 0)::integer, 1)
                 else :schema.zv_divizor_grila(c.idgrila) end)::integer,
           coalesce(c.cu115, false), coalesce(c.ore, 0)::numeric, coalesce(c.oreseminar, 0)::numeric,
           coalesce(p.postvacant, 0)::numeric, coalesce(c.suma, 0)::numeric, c.idgrila, c.id
      from :schema.cumulsialtele c
      join :schema.personal p on p.id = c.idpers
      left join :schema.parametri pa on pa.luna = p_luna and pa.anul = p_anul
     where c.luna = p_luna and c.anul = p_anul and c.tip = p_tip
       and (p_idsectie = 0 or coalesce(c.idsectie, p.idsectie) = p_idsectie)
     order by p.nume, p.prenume, p.marca, c.id
$$;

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
      from (select coalesce(c.idsectie, p.idsectie) as idsectie, coalesce(p.angajatextern, false) as extern,
                   coalesce(c.ore, 0) as ore, coalesce(c.oreseminar, 0) as oreseminar, coalesce(c.suma, 0) as suma
              from :schema.cumulsialtele c
              join :schema.personal p on p.id = c.idpers
             where c.luna = p_luna and c.anul = p_anul and c.tip = p_tip and coalesce(c.suma, 0) > 0) l
      join :schema.sectii se on se.id = l.idsectie
     where p_punctlucru = -1 or se.id_punctlucru = p_punctlucru
     group by se.id, se.denumire
     order by se.denumire, se.id
$$;
