-- The other-sums statements and summaries also count the hours paid by the hour, in plurality and
-- of I.D.D. that a person's pay row of the month holds without lines of that kind: a school types
-- them on the timesheet's page ("Ore plata cu ora" and "Suma plata cu ora", "Ore cumul" and
-- "Suma ore cumul"), a university through its lines, whose total the line window writes into the
-- same pay-row column. A person with lines of a kind is counted by his lines only, so no amount
-- counts twice. A pay-row line has no grid position and no base of its own: its function is the
-- person's, its salary the pay row's tariff, and its rate is left blank (norm hours 0) for hourly
-- pay and I.D.D.; for cumul the norm hours are those of the lines (working days x hours a day).

create or replace function :schema.zv_alte_sume_linii(p_luna integer, p_anul integer, p_tip integer)
returns table (idpers integer, idsectie integer, functia varchar, incadrare numeric, orenorma integer,
               cu115 boolean, ore numeric, oreseminar numeric, prspor1 numeric, suma numeric, idgrila integer,
               id integer)
language sql stable as $$
    select c.idpers, coalesce(c.idsectie, p.idsectie)::integer,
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
    union all
    select s.idpers, p.idsectie::integer, p.functia::varchar, coalesce(s.tarifar, 0)::numeric,
           (case when p_tip = 1
                 then greatest(coalesce(pa.zilelucratoare, 0)::integer * coalesce(p.orepezi, 0)::integer, 1)
                 else 0 end)::integer,
           false,
           (case p_tip when 0 then coalesce(s.oreplora, 0) when 1 then coalesce(s.orecumul, 0)
                       else coalesce(s.oremasterat, 0) end)::numeric,
           0::numeric, 0::numeric,
           (case p_tip when 0 then coalesce(s.sumaplora, 0) when 1 then coalesce(s.sumacumul, 0)
                       else coalesce(s.sumamasterat, 0) end)::numeric,
           null::integer, null::integer
      from :schema.salarizare s
      join :schema.personal p on p.id = s.idpers
      left join :schema.parametri pa on pa.luna = p_luna and pa.anul = p_anul
     where s.luna = p_luna and s.anul = p_anul and p_tip in (0, 1, 2)
       and (case p_tip when 0 then coalesce(s.sumaplora, 0) when 1 then coalesce(s.sumacumul, 0)
                       else coalesce(s.sumamasterat, 0) end) > 0
       and not exists (select from :schema.cumulsialtele c
                        where c.idpers = s.idpers and c.luna = p_luna and c.anul = p_anul and c.tip = p_tip)
$$;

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
