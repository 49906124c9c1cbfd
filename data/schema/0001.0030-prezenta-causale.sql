-- The breakdown of a worked day into kinds of hours, the attendance codes a new company starts
-- with, and the list of the codes each employee's attendance sheet uses in the company's month.

alter table :schema.justificari
    add column lucr integer default 0,
    add column suplim1 integer default 0,
    add column suplim2 integer default 0,
    add column noapte integer default 0,
    add column stp integer default 0,
    add column nem integer default 0,
    add column ivr integer default 0;

create index on :schema.justificari (idpers, anul, luna, ziua);

-- The default attendance codes, in their order: the one list that a new company gets and that
-- the data-repair tool writes back.
create or replace function :schema.causale_implicite() returns void
language sql as $$
    insert into :schema.causale (denumire, prescurtare) values
        ('Timp lucrat', 'LUC'),
        ('Odihna', 'CO'),
        ('Ore noapte', 'NP'),
        ('Invoire retribuita', 'IR'),
        ('Invoire neretribuita', 'IN'),
        ('Suplimentare', 'SP'),
        ('Suplimentare neplatite', 'NPL'),
        ('Ore Sambata/Duminica', 'OSD'),
        ('Stop productie', 'STP'),
        ('Ore sarbatoare', 'SRB'),
        ('Ore nelucrate', 'NL'),
        ('Medicale', 'BO'),
        ('Lehuzie', 'MT'),
        ('Crestere copil', 'CC'),
        ('Accident de munca', 'AM'),
        ('Libera decizie interna', 'LI'),
        ('Libera', 'L'),
        ('Weekend', 'S'),
        ('Weekend', 'D'),
        ('Libera platita', 'ZL'),
        ('Sarb.lucratoare', 'SL'),
        ('Somaj tehnic', 'ST'),
        ('CFS', 'CFS'),
        ('Nemotivate', 'N');
$$;

-- A company without attendance codes (a new one) gets the default ones.
do $$
begin
    if not exists (select 1 from :schema.causale) then
        perform :schema.causale_implicite();
    end if;
end
$$;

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
