-- calcul_total_retineri: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0033-viramente-o-citire.sql, line 153
-- Totals of each deduction type (as step 0001.0011), the month's deductions computed once.
create or replace function :schema.calcul_total_retineri(p_luna integer, p_anul integer, p_tip integer,
        p_punctlucru integer)
returns table (id_retinere integer, denumirespor varchar, sumastat numeric, idspor integer)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        with r as materialized (
            select r.idretinere, r.denumireretinere, r.sumastat, r.dreptnet
            from :schema.retineri_salarii r
            where r.luna = p_luna and r.anul = p_anul
              and (coalesce(p_punctlucru, 0) <= 0 or r.id_punctlucru = p_punctlucru))
        select r.idretinere, min(r.denumireretinere)::varchar, sum(r.sumastat), r.idretinere
        from r
        join :schema.retineri t on t.id = r.idretinere
        where (p_tip = -2 or not r.dreptnet)
          and (p_tip <> 100 or coalesce(t.apare, false))
        group by r.idretinere order by 2;
end
$$;
