-- zv_retineri: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0022-retineri_luna.sql, line 27
-- The deductions and net rights of one employee in a month, in priority order. A deduction takes at
-- most what is left of p_net after the deductions before it; a net right (dreptnet) is added to the
-- amount paid and is not limited. p_avans: only the types taken from the advance; otherwise only
-- those that are not.
create or replace function :schema.zv_retineri(p_idpers integer, p_luna integer, p_anul integer, p_net numeric,
        p_tarifar numeric, p_salbaza numeric, p_salbrut numeric, p_salnet numeric, p_avans boolean)
returns table (idretinere integer, denumire varchar, procent numeric, suma numeric, prioritate integer,
               dreptnet boolean, edesindicat boolean, sumacalculata numeric, sumastat numeric)
language sql stable as $$
    select x.idretinere, x.denumire, x.procent, x.suma, x.prioritate, x.dreptnet, x.edesindicat, x.calc,
           :schema.zv_retinere_in_limita(x.dreptnet, x.calc, p_net,
                                         sum(x.calc) filter (where not x.dreptnet)
                                             over (order by x.prioritate, x.ord
                                                   rows between unbounded preceding and 1 preceding))
    from (select pr.idretinere, r.denumire, coalesce(pr.procent, 0) as procent, coalesce(pr.suma, 0) as suma,
                 coalesce(r.prioritate, 0) as prioritate, coalesce(r.dreptnet, false) as dreptnet,
                 coalesce(r.edesindicat, false) as edesindicat, pr.id as ord,
                 :schema.zv_retinere_suma(r.einprocent, pr.procent, pr.suma, r.seaplicala, p_tarifar, p_salbaza,
                                          p_salbrut, p_salnet) as calc
          from :schema.persoaneretineri pr
          join :schema.retineri r on r.id = pr.idretinere
          where pr.idpers = p_idpers and pr.luna = p_luna and pr.anul = p_anul
            and coalesce(r.dinavans, false) = coalesce(p_avans, false)) x
$$;
