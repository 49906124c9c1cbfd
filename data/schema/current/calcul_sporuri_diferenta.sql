-- calcul_sporuri_diferenta: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0048-stat-diferente.sql, line 50
-- The bonus lines of one employee of this schema as the other schema computes them for the same
-- person (matched by cnp, with that schema's own hours, tariff and staff type), less this schema's
-- lines for the figures the caller passes; a bonus type only one side has counts as 0 on the other.
create or replace function :schema.calcul_sporuri_diferenta(p_idpers integer, p_luna integer, p_anul integer,
        p_orelucrate numeric, p_orepezi numeric, p_tarifar numeric, p_tipcadru integer, p_schema text)
returns table (idspor integer, denumire varchar, procent numeric, suma numeric, modcalcul integer,
               nrore numeric, permanent boolean, baza numeric, sumastat numeric, id integer)
language plpgsql stable as $$
declare
    v_schema text := :schema.zv_schema_comparata(p_schema);
begin
    return query execute format(
        'with aici as (select * from :schema.calcul_sporuri($1, $2, $3, $4, $5, $6, $7, 0)), '
        'om as (select s.* from %1$I.stat_salarii s, :schema.personal p '
        '        where p.id = $1 and s.cnp = p.cnp and s.luna = $2 and s.anul = $3 limit 1), '
        'acolo as (select c.* from om, lateral %1$I.calcul_sporuri(om.idpers, $2, $3, '
        '        trunc(coalesce(om.orelucrate, 0) + coalesce(om.zlp, 0) * coalesce(om.orepezi, 0)), om.orepezi, '
        '        coalesce(om.tarifar, 0)::bigint::numeric, om.baza2009::integer, coalesce(om.sumaacord, 0)) c) '
        'select coalesce(a.idspor, b.idspor), coalesce(a.denumire, b.denumire), '
        '       coalesce(b.procent, 0) - coalesce(a.procent, 0), coalesce(b.suma, 0) - coalesce(a.suma, 0), '
        '       coalesce(a.modcalcul, b.modcalcul), coalesce(b.nrore, 0) - coalesce(a.nrore, 0), '
        '       coalesce(a.permanent, b.permanent), coalesce(b.baza, 0) - coalesce(a.baza, 0), '
        '       coalesce(b.sumastat, 0) - coalesce(a.sumastat, 0), coalesce(a.id, b.id) '
        '  from aici a full join acolo b on b.idspor = a.idspor '
        ' order by coalesce(a.idspor, b.idspor)',
        v_schema)
        using p_idpers, p_luna, p_anul, p_orelucrate, p_orepezi, p_tarifar, p_tipcadru;
end $$;
