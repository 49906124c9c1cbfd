-- calcul_total_retinere_viramente: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0008-calcul_sumare.sql, line 496
-- The deductions to transfer: types shown on the transfer list, with their obligation.
create or replace function :schema.calcul_total_retinere_viramente(p_luna integer, p_anul integer,
        p_punctlucru integer)
returns table (id_retinere integer, denumire varchar, suma numeric, id_oblig integer, beneficiar varchar,
               cont varchar, contd varchar, contc varchar)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select t.id_retinere, t.denumirespor, t.sumastat, o.id, o.beneficiar, o.cont, o.contd, o.contc
        from :schema.calcul_total_retineri(p_luna, p_anul, 100, p_punctlucru) t
        left join lateral (select ob.id, ob.beneficiar, ob.cont, ob.contd, ob.contc from :schema.obligatii ob
                           where ob.id_retinere = t.id_retinere order by ob.id limit 1) o on true
        where t.sumastat <> 0
        order by t.denumirespor;
end
$$;

-- step 0001.0033-viramente-o-citire.sql, line 127
-- The deductions to transfer (as step 0001.0021), the month's deductions computed once.
create or replace function :schema.calcul_total_retinere_viramente(p_luna integer, p_anul integer,
        p_punctlucru integer, p_idcentru integer)
returns table (id_retinere integer, denumire varchar, suma numeric, id_oblig integer, beneficiar varchar,
               cont varchar, contd varchar, contc varchar)
language sql stable
set jit = off set enable_memoize = off as $$
    with r as materialized (
        select r.idretinere, r.denumireretinere, r.sumastat, r.dreptnet
        from :schema.retineri_salarii r
        left join :schema.personal p on p.id = r.idpers
        where r.luna = p_luna and r.anul = p_anul
          and (coalesce(p_punctlucru, 0) <= 0 or r.id_punctlucru = p_punctlucru)
          and (coalesce(p_idcentru, 0) <= 0 or p.id_centru_cost = p_idcentru))
    select t.idretinere, t.denumire, t.suma, o.id, o.beneficiar, o.cont, o.contd, o.contc
    from (select r.idretinere, min(r.denumireretinere)::varchar as denumire, sum(r.sumastat) as suma
          from r
          join :schema.retineri rt on rt.id = r.idretinere
          where not r.dreptnet and coalesce(rt.apare, false) and not coalesce(rt.dinavans, false)
          group by r.idretinere) t
    left join lateral (select ob.id, ob.beneficiar, ob.cont, ob.contd, ob.contc from :schema.obligatii ob
                       where ob.id_retinere = t.idretinere order by ob.id limit 1) o on true
    where t.suma <> 0
    order by t.denumire, t.idretinere
$$;
