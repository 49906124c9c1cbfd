-- prezenta_pe_causale: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0030-prezenta-causale.sql, line 58
-- One row per employee and attendance code used in the attendance sheets of the company's open
-- month (the month of its row in public.scheme_zovirav; without one, the latest month that has
-- sheets): the employee's name, his id, the code and the code's name in causale.
create or replace function :schema.prezenta_pe_causale()
returns table(nume text, idpers integer, codice text, descrizione text)
language plpgsql stable as $$
declare
    v_luna integer;
    v_anul integer;
begin
    if to_regclass('public.scheme_zovirav') is not null then
        execute 'select luna, anul from public.scheme_zovirav where nume = $1'
            into v_luna, v_anul using ':schema';
    end if;
    if v_luna is null or v_anul is null then
        select p.luna, p.anul into v_luna, v_anul from :schema.prezenta p
        order by p.anul desc, p.luna desc limit 1;
    end if;
    return query
    select min(trim(coalesce(z.nume, '') || ' ' || coalesce(z.prenume, '')))::text, z.idpers, c.cod::text,
           (select min(k.denumire) from :schema.causale k where k.prescurtare = c.cod)::text
    from :schema.prezenta z
    cross join lateral unnest(array[z.causal_1, z.causal_2, z.causal_3, z.causal_4, z.causal_5, z.causal_6,
        z.causal_7, z.causal_8, z.causal_9, z.causal_10, z.causal_11, z.causal_12, z.causal_13, z.causal_14,
        z.causal_15, z.causal_16, z.causal_17, z.causal_18, z.causal_19, z.causal_20, z.causal_21, z.causal_22,
        z.causal_23, z.causal_24, z.causal_25, z.causal_26, z.causal_27, z.causal_28, z.causal_29, z.causal_30,
        z.causal_31]) as c(cod)
    where z.luna = v_luna and z.anul = v_anul and c.cod is not null and trim(c.cod) <> ''
    group by z.idpers, c.cod
    order by 1, z.idpers, c.cod;
end
$$;
