-- calcul_stat_dud13: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0037-salariul13.sql, line 96
-- The 13th salary paid in month p_luna of year p_anul, per employee of section p_idsectie (0 for
-- all): the gross, the employee's contributions and tax of an amount paid apart from the month's
-- pay (zv_venit_separat against the month's pay sheet row; an employee without one is charged as
-- on a month with no other income), the card part (sumasal13 of the month's card accounts), the
-- net (rest) and the net less the card part (rest_fara_card). The payer flags are the
-- personnel file's.
create or replace function :schema.calcul_stat_dud13(p_idsectie integer, p_luna integer, p_anul integer)
returns table (idpers integer, idsectie integer, marca varchar, nume varchar, prenume varchar, functia varchar,
               denumire varchar, efunctionarpublic boolean, grupamunca integer, suma_bruta numeric,
               somaj numeric, pensii numeric, sanatate numeric, impozit numeric, card numeric, rest numeric,
               rest_fara_card numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select y.idpers, y.idsectie, y.marca, y.nume, y.prenume, y.functia, y.denumire, y.efunctionarpublic,
               y.grupamunca, y.suma_bruta, y.so, y.ca, y.sa, y.im, y.card,
               y.suma_bruta - y.so - y.ca - y.sa - y.im,
               y.suma_bruta - y.so - y.ca - y.sa - y.im - y.card
        from (
            select d.idpers, p.idsectie, p.marca, p.nume, p.prenume, p.functia, sec.denumire,
                   coalesce(p.efunctionarpublic, false) as efunctionarpublic, coalesce(p.grupamunca, 3) as grupamunca,
                   d.suma_bruta, coalesce(c.card, 0) as card,
                   coalesce(s.somaj, 0) as so, coalesce(s.cas, 0) as ca, coalesce(s.cass, 0) as sa,
                   coalesce(s.impozit, 0) as im
            from :schema.dud13 d
            join :schema.personal p on p.id = d.idpers
            left join :schema.sectii sec on sec.id = p.idsectie
            left join :schema.stat_salarii v on v.idpers = d.idpers and v.luna = d.luna and v.anul = d.anul
            left join (
                select cl.idpers, :schema.zv_r(sum(cl.sumasal13)) as card
                from :schema.conturilabanci cl
                where cl.luna = p_luna and cl.anul = p_anul
                group by cl.idpers) c on c.idpers = d.idpers
            left join (
                select co.idpers, count(*)::integer as n
                from :schema.coasigurati co
                where co.esteinintretinere
                group by co.idpers) dep on dep.idpers = d.idpers
            left join lateral :schema.zv_venit_separat(d.luna, d.anul, d.suma_bruta, coalesce(v.baza_somaj, 0),
                    coalesce(v.baza_minima, 0), coalesce(v.plusbazacas, 0),
                    coalesce(p.platestecas, true), coalesce(p.platestecass, true),
                    coalesce(p.platestesomaj, true) and not coalesce(p.pensionar, false),
                    coalesce(v.cas, 0), coalesce(v.cass, 0), coalesce(v.somaj, 0), coalesce(v.salbrut, 0),
                    coalesce(v.tichete_impozabile + v.cadou_impozabil, 0),
                    coalesce(p.arefunctiedebaza, true), coalesce(v.nrdependenti, dep.n, 0),
                    coalesce(v.deducere, 0), coalesce(v.venitnet, 0), coalesce(v.baza_fara_sindicat, 0),
                    coalesce(v.sindicat_deductibil, 0), coalesce(p.platesteimpozit, true),
                    coalesce(v.debit_impozit, 0), coalesce(v.impozit, 0)) s on d.suma_bruta <> 0
            where d.luna = p_luna and d.anul = p_anul
              and (coalesce(p_idsectie, 0) = 0 or p.idsectie = p_idsectie)
        ) y
        order by y.nume, y.prenume, y.idpers;
end
$$;
