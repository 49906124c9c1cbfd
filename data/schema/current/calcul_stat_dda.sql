-- calcul_stat_dda: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0061-cifre-lege.sql, line 291
create or replace function :schema.calcul_stat_dda(p_luna integer, p_anul integer)
returns table (idpers integer, tip integer, idsectie integer, nume varchar, prenume varchar, cnp varchar,
               dataangajarii date, platestesomaj boolean, idcasaasigurari integer, idbanca integer,
               cont varchar, zile integer, venit numeric, somaj numeric, cas numeric, cass numeric,
               deducere numeric, impozit numeric, salnet numeric, suma_card numeric, restplata numeric,
               platestesanatate boolean, platestepensie boolean, baza numeric, baza_sanatate numeric,
               sumadeducere numeric)
language sql stable
set jit = off set enable_memoize = off as $$
    select d.id, d.tip, d.idsectie, d.nume, d.prenume, d.cnp, d.dataangajarii, coalesce(d.platestesomaj, false),
           d.idcasaasigurari, d.idbanca, d.cont::varchar, coalesce(s.zile, 0), g.venit, c.so, c.ca, c.sa, b.ded,
           t.im, g.venit - c.so - c.ca - c.sa - t.im, coalesce(s.suma_card, 0), g.venit - c.so - c.ca - c.sa - t.im,
           coalesce(d.platestesanatate, false), coalesce(d.platestepensie, false), b.baza, b.baza_sanatate, b.ded
    from :schema.dda d
    join :schema.sdda s on s.idpers = d.id and s.luna = p_luna and s.anul = p_anul
    left join :schema.parametri pr on pr.luna = p_luna and pr.anul = p_anul
    cross join lateral (select coalesce(s.venit, 0) as venit offset 0) g
    cross join lateral (
        select x.ded, x.baza,
               case coalesce(d.plafon_sanatate, 0)::integer
                    when 1 then least(x.baza, :schema.zv_r(pr.salminim))
                    when 2 then least(x.baza, :schema.zv_r(coalesce(pr.salminim, 0) / 3))
                    else x.baza end as baza_sanatate
        from (select :schema.zv_r(coalesce(d.deducere, 0) * g.venit / 100) as ded,
                     least(g.venit - :schema.zv_r(coalesce(d.deducere, 0) * g.venit / 100),
                           5 * :schema.zv_r(pr.salmediu)) as baza) x
        offset 0) b
    cross join lateral (
        select :schema.zv_contributie_dda(d.platestesomaj, b.baza, pr.procentsomajangajat) as so,
               :schema.zv_contributie_dda(d.platestepensie, b.baza, pr.procentcasangajat) as ca,
               :schema.zv_contributie_dda(d.platestesanatate, b.baza_sanatate, pr.procentcassangajat) as sa
        offset 0) c
    cross join lateral (
        select :schema.zv_r(trunc(coalesce(d.procentimpozit, 0))
                            * case when :schema.zv_cifra('dda_impozit_10_fara_contributii', p_anul, p_luna) = 1 and trunc(coalesce(d.procentimpozit, 0)) = 10
                                   then g.venit - c.so - c.ca - c.sa else g.venit end / 100) as im
        offset 0) t
    order by d.nume, d.prenume, d.id
$$;
