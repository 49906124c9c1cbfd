-- calcul_desfasurator_sporuri: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0008-calcul_sumare.sql, line 398
-- Bonuses by section (or by job function) and bonus type.
create or replace function :schema.calcul_desfasurator_sporuri(p_luna integer, p_anul integer, p_functie boolean)
returns table (idsectie integer, denumiresectie varchar, idspor integer, denumirespor varchar, sumastat numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select min(g.sectie), min(g.eticheta)::varchar, g.idspor, min(g.denumirespor)::varchar, sum(g.sumastat)
        from (select s.*,
                     case when coalesce(p_functie, false) then null::integer else s.idsectie end as sectie,
                     case when coalesce(p_functie, false) then coalesce(s.functia, '')
                          else coalesce(s.idsectie, 0)::text end as grupa,
                     case when coalesce(p_functie, false) then s.functia else s.denumiresectie end as eticheta
              from :schema.sporuri_salarii s
              where s.luna = p_luna and s.anul = p_anul) g
        group by g.grupa, g.idspor
        order by 2, 4;
end
$$;
