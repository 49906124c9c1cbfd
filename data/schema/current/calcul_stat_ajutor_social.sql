-- calcul_stat_ajutor_social: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0047-ajutor-social.sql, line 13
create function :schema.calcul_stat_ajutor_social(p_luna integer, p_anul integer)
returns table (id integer, nume varchar, prenume varchar, cnp varchar, serie varchar, numar varchar,
               date_angajarii date, idcasaasigurari integer, suma numeric, suma_calc numeric,
               incalzire numeric, diferente numeric, sanatate numeric, impozit numeric, restplata numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select y.id, y.nume, y.prenume, y.cnp, y.serie, y.numar, y.date_angajarii, y.idcasaasigurari,
               y.suma, y.suma_calc, y.incalzire, y.diferente, y.sanatate, y.impozit,
               y.total - y.sanatate - y.impozit
        from (
            select x.*, :schema.zv_r((x.total - x.sanatate) * x.procent_impozit / 100) as impozit
            from (
                select a.id, a.nume, a.prenume, a.cnp, a.serie, a.numar, a.date_angajarii, a.idcasaasigurari,
                       coalesce(a.suma, 0)::numeric as suma, coalesce(s.suma_calc, 0)::numeric as suma_calc,
                       coalesce(s.incalzire, 0)::numeric as incalzire, coalesce(s.diferente, 0)::numeric as diferente,
                       t.total, coalesce(a.procent_impozit, 0) as procent_impozit,
                       case when coalesce(a.plateste_sanatate, false)
                            then :schema.zv_r(t.total * case when coalesce(pr.sanatate_sase_virgula_cinci, false) then 6.5
                                                             else coalesce(pr.procentcassangajat, 5.5) end / 100)
                            else 0 end as sanatate
                from :schema.ajutor_social a
                join :schema.stat_social s on s.idpers = a.id and s.luna = p_luna and s.anul = p_anul
                left join :schema.parametri pr on pr.luna = p_luna and pr.anul = p_anul
                cross join lateral (select coalesce(s.suma_calc, 0) + coalesce(s.incalzire, 0)
                                           + coalesce(s.diferente, 0) as total) t
            ) x
        ) y
        order by y.nume, y.prenume, y.id;
end
$$;
