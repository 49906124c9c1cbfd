-- calcul_borderou_retinere: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0008-calcul_sumare.sql, line 420
-- One deduction type's statement: each employee's amount set (suma) and withheld (sumastat);
-- with p_proportie each withheld amount is shown as its share of the amount set, in percent.
create or replace function :schema.calcul_borderou_retinere(p_luna integer, p_anul integer, p_idretinere integer,
        p_functie boolean, p_proportie boolean)
returns table (idsectie integer, idpers integer, marca varchar, nume varchar, prenume varchar, functia varchar,
               procent numeric, suma numeric, sumastat numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select r.idsectie, r.idpers, r.marca, r.nume, r.prenume, r.functia, r.procent,
               r.suma,
               case when coalesce(p_proportie, false) and r.suma > 0 then round(r.sumastat * 100 / r.suma, 2)
                    else r.sumastat end
        from :schema.retineri_salarii r
        where r.luna = p_luna and r.anul = p_anul and r.idretinere = p_idretinere
        order by case when coalesce(p_functie, false) then r.functia end, r.nume, r.prenume, r.idpers;
end
$$;
