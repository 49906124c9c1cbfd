-- The statutory obligations of the accounting note and the deduction totals the transfers read.
--
-- obligatii.identificator selects the statutory amount a note line receives (1 to 19; 0 for the
-- obligations that transfer a deduction, id_retinere = the deduction type). Every company gets one
-- statutory row per identificator, named after its amount; the debit and credit accounts are left
-- empty for the company to set in the account editor.
alter table :schema.obligatii add column identificator integer default 0;
update :schema.obligatii set identificator = 0 where identificator is null;

insert into :schema.obligatii (nume, id_retinere, identificator, contd, contc)
select s.nume, -1, s.identificator, '', ''
from (values (1, 'Salarii (fara concediile medicale suportate de unitate)'),
             (2, 'Concedii medicale suportate de unitate'),
             (3, 'Contributia unitatii la asigurarile de sanatate'),
             (4, 'Contributia unitatii la fondul de somaj'),
             (5, 'Fondul de garantare pentru plata creantelor salariale'),
             (6, 'Contributia unitatii la asigurarile sociale (CAS)'),
             (7, 'Contributia unitatii la FAMBP'),
             (8, 'Comision ITM'),
             (9, 'Fondul pentru persoanele cu handicap'),
             (10, 'CAS retinut salariatilor si colaboratorilor'),
             (11, 'Somaj retinut salariatilor si colaboratorilor'),
             (12, 'CASS retinut salariatilor si colaboratorilor'),
             (13, 'Impozit retinut salariatilor si colaboratorilor'),
             (14, 'Prestatii suportate din CCI'),
             (15, 'Obligatie fara suma calculata'),
             (16, 'CAS pe concediile medicale din FNUASS'),
             (17, 'Contributia pentru concedii si indemnizatii (CCI)'),
             (18, 'Impozit pe concediile medicale din FNUASS'),
             (19, 'Avansuri')) as s (identificator, nume)
where not exists (select 1 from :schema.obligatii o where o.identificator = s.identificator
                                                      and coalesce(o.id_retinere, -1) = -1);

-- The deductions to transfer of one cost centre's employees (p_idcentru > 0) or of all, within a work
-- point as the three-argument form takes it (0 for the company); types that come from the advance
-- are not transferred here.
create or replace function :schema.calcul_total_retinere_viramente(p_luna integer, p_anul integer,
        p_punctlucru integer, p_idcentru integer)
returns table (id_retinere integer, denumire varchar, suma numeric, id_oblig integer, beneficiar varchar,
               cont varchar, contd varchar, contc varchar)
language sql stable
set jit = off set enable_memoize = off as $$
    select t.idretinere, t.denumire, t.suma, o.id, o.beneficiar, o.cont, o.contd, o.contc
    from (select r.idretinere, min(r.denumireretinere)::varchar as denumire, sum(r.sumastat) as suma
          from :schema.retineri_salarii r
          join :schema.retineri rt on rt.id = r.idretinere
          left join :schema.personal p on p.id = r.idpers
          where r.luna = p_luna and r.anul = p_anul
            and (coalesce(p_punctlucru, 0) <= 0 or r.id_punctlucru = p_punctlucru)
            and (coalesce(p_idcentru, 0) <= 0 or p.id_centru_cost = p_idcentru)
            and not r.dreptnet and coalesce(rt.apare, false) and not coalesce(rt.dinavans, false)
          group by r.idretinere) t
    left join lateral (select ob.id, ob.beneficiar, ob.cont, ob.contd, ob.contc from :schema.obligatii ob
                       where ob.id_retinere = t.idretinere order by ob.id limit 1) o on true
    where t.suma <> 0
    order by t.denumire, t.idretinere
$$;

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
