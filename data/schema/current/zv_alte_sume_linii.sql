-- zv_alte_sume_linii: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0066-plata-ora-pontaj.sql, line 10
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
