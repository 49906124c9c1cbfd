-- corespondente_implicite: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0034-corespondente.sql, line 6
-- The default items of the table-driven payslips: the 47 items of layout 1 in print order, and
-- the same in layouts 2, 3 and 4 with the employee's digit after each column name; layout 2 reads
-- "ORe accident" and "ORe CFS" in its items 9 and 11. corespondente_implicite gives the 188 rows
-- layout after layout, each in its order, so that rows inserted in that order get their keys in
-- print order; a company whose table is empty starts with them.
create or replace function :schema.corespondente_implicite()
returns table (denumire varchar, descriere varchar, fluturas integer)
language sql immutable as $$
    select (case when l.n = 1 then i.denumire else i.denumire || l.n end)::varchar,
           (case when l.n = 2 and i.nr = 9 then 'ORe accident'
                 when l.n = 2 and i.nr = 11 then 'ORe CFS'
                 else i.descriere end)::varchar,
           l.n
    from (values
        (1, 'tarifar', 'Salariu baza'),
        (2, 'orelucrate', 'Timp lucrat(ore)'),
        (3, 'seflucrat', 'Salariu efectiv'),
        (4, 'oresup1', 'Ore suplim. 100%'),
        (5, 'oresup2', 'Ore suplim.  50%'),
        (6, 'orenoapte', 'Ore noapte'),
        (7, 'zileco', 'Ore odihna'),
        (8, 'zilecmu', 'Ore medical'),
        (9, 'zilecmriscu', 'Ore accident numca'),
        (10, 'zilecc', 'Ore crestere copil'),
        (11, 'zilecfs', 'Ore CFS'),
        (12, 'sumaoresuplim', 'Spor ore suplim'),
        (13, 'sumanoapte', 'Spor ore noapte'),
        (14, 'primabruta', 'Prima'),
        (15, 'salariul13', 'Salariul 13'),
        (16, 'sumaco', 'Suma CO'),
        (17, 'drepturibrute', 'Alte drepturi brute'),
        (18, 'sumaacord', 'Majorari'),
        (19, 'diferente', 'Diferente'),
        (20, 'penalizari_suma', 'Penalizari'),
        (21, 'ajutordeces', 'Ajutor deces'),
        (22, 'sumacercetare', 'Suma cercetare'),
        (23, 'stimulente', 'Brut salarii'),
        (24, 'sumaplora', 'Plata cu ora'),
        (25, 'sumacumul', 'Cumul'),
        (26, 'sumamasterat', 'I.D.'),
        (27, 'brutfaramedicale', 'Total VBL'),
        (28, 'suma_cmu', 'Suma medical'),
        (29, 'suma_cmru', 'Suma accident munca'),
        (30, 'salbrut', 'Total VBL+CB'),
        (31, 'somaj', 'Ajutor somaj'),
        (32, 'cas', 'C.I.A.S'),
        (33, 'cass', 'C.A.S.S.'),
        (34, 'pensieocupationala', 'Pensie facultativa'),
        (35, 'venitnet', 'Venit net'),
        (36, 'deducere', 'Deducere'),
        (37, 'sindicat', 'Sindicat'),
        (38, 'venitdebaza', 'Venit baza calcul'),
        (39, 'impozit', 'Impozit'),
        (40, 'salnet', 'Salariu net'),
        (41, 'primaneta', 'Prima acordata'),
        (42, 'salariul13net', 'Salariul 13 acordat'),
        (43, 'avans', 'Avans'),
        (44, 'avansco', 'Avans CO'),
        (45, 'cardlichidare', 'CARD'),
        (46, 'drnete', 'Drepturi nete'),
        (47, 'restplata', 'Rest plata')
    ) i(nr, denumire, descriere)
    cross join generate_series(1, 4) l(n)
    order by l.n, i.nr
$$;
