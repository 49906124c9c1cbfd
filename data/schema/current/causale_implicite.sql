-- causale_implicite: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0030-prezenta-causale.sql, line 17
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
