-- calcul_total_retineri_nota: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0008-calcul_sumare.sql, line 480
-- Deduction totals with their obligation's accounts, for the accounting notes.
create or replace function :schema.calcul_total_retineri_nota(p_luna integer, p_anul integer, p_punctlucru integer)
returns table (id_retinere integer, denumire varchar, suma numeric, id_oblig integer, contd varchar, contc varchar)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select t.id_retinere, t.denumirespor, t.sumastat, o.id, o.contd, o.contc
        from :schema.calcul_total_retineri(p_luna, p_anul, 0, p_punctlucru) t
        left join lateral (select ob.id, ob.contd, ob.contc from :schema.obligatii ob
                           where ob.id_retinere = t.id_retinere order by ob.id limit 1) o on true
        order by t.denumirespor;
end
$$;

-- step 0001.0021-obligatii-viramente.sql, line 62
-- Deduction totals of one accounting-note type (p_idnota): each employee's withholdings weighted by
-- his share of that type (the first share row of the employee and type), summed exactly and rounded
-- to the leu once per deduction type; within a work point as the three-argument form takes it.
create or replace function :schema.calcul_total_retineri_nota(p_luna integer, p_anul integer, p_punctlucru integer,
        p_idnota integer)
returns table (id_retinere integer, denumire varchar, suma numeric, id_oblig integer, contd varchar, contc varchar,
               idspor integer, sumastat numeric)
language sql stable
set jit = off set enable_memoize = off as $$
    select t.idretinere, t.denumire, t.suma, o.id, o.contd, o.contc, t.idretinere, t.suma
    from (select r.idretinere, min(r.denumireretinere)::varchar as denumire,
                 round(sum(r.sumastat * s.procent::numeric / 100)) as suma
          from :schema.retineri_salarii r
          join lateral (select pn.procent from :schema.persoane_note pn
                        where pn.idpers = r.idpers and pn.idnota = p_idnota order by pn.id limit 1) s on true
          where r.luna = p_luna and r.anul = p_anul and not r.dreptnet
            and (coalesce(p_punctlucru, 0) <= 0 or r.id_punctlucru = p_punctlucru)
          group by r.idretinere) t
    left join lateral (select ob.id, ob.contd, ob.contc from :schema.obligatii ob
                       where ob.id_retinere = t.idretinere order by ob.id limit 1) o on true
    order by t.denumire, t.idretinere
$$;
